# Capitals are for the given names: every identifier of src/ and tools/ written in capitals must be a line
# of src/given_names.txt, or a name of the system or of Qt that our code uses.
#   cmake -DSOURCE_DIR=<tree> -P cmake/check_names.cmake
# With -DPROBE_SOURCE=<file> that one file is checked instead of the tree (the check's own test).
cmake_minimum_required(VERSION 3.25)

# ---- Names from outside --------------------------------------------------------------------------------
# The system's constants and macros come in capitals; they are listed exactly, so that a name of our own
# cannot pass for one of them. Qt's come qualified (Qt::ALT, QStyle::SP_ArrowBack, QCP::iRangeDrag),
# which the check leaves out, or as macros with Qt's own prefixes Q_ and QT_ (Q_OBJECT). A macro of our
# own build carries VANTREL_: macros share one space with every header, and the prefix keeps ours apart.
set(OUTSIDE_NAMES
  # errno
  EACCES EAGAIN EDQUOT EINTR EINVAL EIO EISDIR ENOENT ENOSPC ENXIO EOPNOTSUPP EPERM EPIPE EROFS
  # open(), fcntl(), stat(), access(), lseek(), sync_file_range(), the *at() calls, readdir() and the standard descriptors
  O_ACCMODE O_APPEND O_CLOEXEC O_CREAT O_DIRECTORY O_EXCL O_NOCTTY O_NOFOLLOW O_NONBLOCK O_PATH O_RDONLY O_RDWR O_TMPFILE O_TRUNC O_WRONLY
  F_GETFL F_SETFL F_OFD_GETLK F_OFD_SETLK F_UNLCK F_WRLCK S_IFBLK S_IFCHR S_IFDIR S_IFIFO S_IFMT S_IFSOCK S_ISCHR S_ISDIR S_ISLNK S_ISREG S_ISSOCK S_ISVTX R_OK W_OK X_OK
  SEEK_END SEEK_SET STDERR_FILENO STDOUT_FILENO SYNC_FILE_RANGE_WRITE AT_SYMLINK_NOFOLLOW DIR
  # signals, signalfd(), sockets and poll()
  SIGHUP SIGINT SIGKILL SIGPIPE SIGTERM SIGXFSZ SIG_BLOCK SIG_DFL SIG_IGN SA_RESTART SFD_CLOEXEC SFD_NONBLOCK
  AF_UNIX SOCK_CLOEXEC SOCK_NONBLOCK SOCK_STREAM SOL_SOCKET SO_PEERCRED MSG_NOSIGNAL MSG_DONTWAIT POLLERR POLLHUP POLLIN POLLNVAL
  POLLOUT
  # termios and ioctl() of a serial line
  B4800 CLOCAL CREAD CRTSCTS CS8 CSIZE CSTOPB IXANY IXOFF IXON PARENB VMIN VTIME TCIFLUSH TCOFLUSH TCSANOW
  FIONREAD TIOCOUTQ
  # ioctl() of a terminal
  TIOCGWINSZ)
set(OUTSIDE_PREFIXES "^(Q_|QT_|VANTREL_)")
# -------------------------------------------------------------------------------------------------------

set(given "")
file(STRINGS ${SOURCE_DIR}/src/given_names.txt lines)
foreach(line ${lines})
  if(line MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    list(APPEND given ${line})
  elseif(NOT line MATCHES "^(#.*)?$")
    message(FATAL_ERROR "src/given_names.txt: \"${line}\" is neither a name nor a comment")
  endif()
endforeach()

set(errors "")

# The line a word first stands on in a file, for the message.
function(line_of file word out)
  file(STRINGS ${file} file_lines)
  set(n 0)
  set(found "")
  foreach(l IN LISTS file_lines)
    math(EXPR n "${n} + 1")
    if(" ${l} " MATCHES "[^A-Za-z0-9_]${word}[^A-Za-z0-9_]")
      set(found ":${n}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(check_file file shown)
  file(READ ${file} text)
  # Digit separators (86'400'000) are no character literals.
  string(REGEX REPLACE "([0-9])'([0-9])" "\\1\\2" text "${text}")
  string(REGEX REPLACE "([0-9])'([0-9])" "\\1\\2" text "${text}")
  # Comments, string and character literals and include lines say nothing about names: object names and
  # texts shown to the user are in quotes. One pass from the left, so a quote in a comment or a // in a
  # string is taken for what it is.
  string(REGEX REPLACE
         "\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|#[ \t]*include[^\n]*"
         " " code "${text}")
  # Qt's own names, qualified by its namespaces and classes.
  string(REGEX REPLACE "(Qt|Q[A-Z][A-Za-z0-9]*)::[A-Za-z0-9_]+" " " code "${code}")

  string(REGEX MATCHALL "[A-Za-z0-9_]+" words "${code}")
  set(caps ${words})
  list(FILTER caps INCLUDE REGEX "^[A-Z][A-Z0-9_]*[A-Z0-9]$")
  # A name with a part in capitals and a part in lower case: the capitals must be a given name that
  # starts it (MIN_LBL_visible, SAMPLE_TIMER_Timer), or the whole name is given (GRAPH_CWGraph).
  set(mixed ${words})
  list(FILTER mixed INCLUDE REGEX "[a-z]")
  list(FILTER mixed INCLUDE REGEX "(^|_)[A-Z][A-Z0-9]+(_|$)")
  list(REMOVE_DUPLICATES caps)
  list(REMOVE_DUPLICATES mixed)

  set(bad "")
  foreach(w IN LISTS caps)
    if(NOT w IN_LIST given AND NOT w IN_LIST OUTSIDE_NAMES AND NOT w MATCHES "${OUTSIDE_PREFIXES}")
      list(APPEND bad ${w})
    endif()
  endforeach()
  foreach(w IN LISTS mixed)
    if(w IN_LIST given)
      continue()
    endif()
    # The parts in capitals that start the name, and whether one stands in the rest.
    string(REPLACE "_" ";" parts "${w}")
    set(lead "")
    set(in_lead TRUE)
    set(capitals_later FALSE)
    foreach(part IN LISTS parts)
      if(part MATCHES "^[A-Z][A-Z0-9]*$")
        if(in_lead)
          list(APPEND lead ${part})
        elseif(part MATCHES "^[A-Z][A-Z0-9]+$")
          set(capitals_later TRUE)
        endif()
      else()
        set(in_lead FALSE)
      endif()
    endforeach()
    list(JOIN lead "_" lead)
    if(lead STREQUAL "" OR NOT lead IN_LIST given OR capitals_later)
      list(APPEND bad ${w})
    endif()
  endforeach()
  foreach(w IN LISTS bad)
    line_of(${file} ${w} at)
    string(APPEND errors "  ${shown}${at}: ${w} is in capitals but no given name\n")
  endforeach()

  # A given name is the field's or the procedure's own: a parameter that carries it claims to be the
  # field, and is a copy or a reference. Parameters are found by their type before them: a builtin, a std:: type or
  # one of our own CamelCase types.
  set(type "(bool|char|int|long|unsigned|float|double|auto|qint[0-9]+|quint[0-9]+|qreal|qsizetype|std::[A-Za-z0-9_:]+|[A-Z][A-Za-z0-9_:]*[a-z][A-Za-z0-9_:]*)")
  # Each comma doubled, so that the comma ending one parameter can still begin the next.
  string(REPLACE "," ",," listed "${code}")
  string(REGEX MATCHALL
         "[(,][ \t\n]*(const[ \t\n]+)?${type}(<[^<>(){};]*>)?[ \t\n]*[&*]?[ \t\n]*[A-Z][A-Z0-9_]*[A-Z0-9][ \t\n]*[,)=]"
         params "${listed}")
  set(named "")
  foreach(p IN LISTS params)
    string(REGEX MATCH "([A-Z][A-Z0-9_]*[A-Z0-9])[ \t\n]*[,)=]$" m "${p}")
    if(CMAKE_MATCH_1 IN_LIST given)
      list(APPEND named ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES named)
  foreach(w IN LISTS named)
    string(APPEND errors "  ${shown}: ${w} names a parameter, which is not the field: it takes a name of its own\n")
  endforeach()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

if(PROBE_SOURCE)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${PROBE_SOURCE})
  check_file(${PROBE_SOURCE} ${rel})
else()
  file(GLOB_RECURSE tree_files LIST_DIRECTORIES false ${SOURCE_DIR}/src/* ${SOURCE_DIR}/tools/*)
  foreach(f ${tree_files})
    if(f MATCHES "\\.(h|hpp|cpp)$")
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
      check_file(${f} ${rel})
    endif()
  endforeach()
endif()

if(errors)
  # Indented lines, which the message leaves whole.
  message(FATAL_ERROR "Names in capitals that are no given names (src/given_names.txt):\n${errors}")
endif()
