# The allowed direction of includes and links, and the check of every source against it.
#   cmake -DSOURCE_DIR=<tree> -DMANIFEST=<build>/layer_manifest.cmake -P cmake/check_layers.cmake
# With -DPROBE_SOURCE=<file> -DPROBE_AS=<path in the tree> -DPROBE_TARGET=<target> a file is checked
# as if it were that source of that target (the check's own test).
cmake_minimum_required(VERSION 3.25)

# ---- The table --------------------------------------------------------------------------------------
# The folders of src/ in layers, lowest first. A folder includes its own files and those of the layers
# before it, never one of its own layer or above:
#   platform  the interfaces the core works through (dialogs, clock, program files, twips): nothing.
#   meter     frames, Reading, the port's use and the run: the meter knows nothing of logs or pictures.
#   display   LCD and gauge, from the Reading.
#   datalog   sample records, the buffer file, the schedule and the log window, from the Reading.
#             display and datalog are one layer: both hang off the Reading and neither knows the other.
#   graph     the plot of the samples; its cursors read times of day off the sampling schedule, so it
#             sits above datalog.
#   session   one logging session: the run, its schedule and its buffer, for every front end, above
#             meter and datalog. graph and session are one layer: neither knows the other.
#   settings  DEFAULT.CFG stores the sampling period (datalog's rate table) and the plot appearance,
#             which is put on the graph: it sits above both.
#   ui        the window that presents them all.
set(LAYERS platform meter display|datalog graph|session settings ui)
# Outside src/: the simulator plays a meter and needs nothing above the meter. Tests and benchmarks
# may reach every folder.
set(FOLDER_tools/meter-sim "platform;meter")
# The command-line logger is the window's second front end without the window: everything below ui/.
set(FOLDER_tools/vantrel-log "platform;meter;display;datalog;session")

# The library of a file of src/ follows its folder: a subsystem's rules are the core, the serial port
# is its own library, and what draws lives in widgets/ of its subsystem or in ui/. Checked for the
# libraries; a program's main() is its own.
set(FOLDER_LIBRARIES "^src/meter/serial/=vantrel_serial;^src/[^/]+/widgets/=vantrel_ui;^src/ui/=vantrel_ui;^src/=vantrel_core")
set(CHECKED_LIBRARIES "vantrel_core;vantrel_serial;vantrel_ui")

# What a library may link, exactly. The core is QtCore only; the serial layer adds QtSerialPort.
set(EXACT_LINKS_vantrel_core "Qt6::Core")
set(EXACT_LINKS_vantrel_serial "vantrel_core;Qt6::Core;Qt6::SerialPort")
# Every program and library under src/ or tools/ is free of widget code, so that a front end without
# a window links none; only these draw, print or ask. The icon renderer paints the window's own icon
# into the desktop's icon files at build time.
set(WIDGET_TARGETS "vantrel_ui;vantrel;vantrel-icon-render")
set(WIDGET_LIBRARIES "vantrel_ui;Qt6::Gui;Qt6::Widgets;Qt6::PrintSupport;Qt6::OpenGLWidgets;Qt6::Multimedia;QCustomPlotQt6::QCustomPlotQt6")
# Qt's header folders and the targets that provide them.
set(QT_MODULES "QtCore=Qt6::Core;QtGui=Qt6::Gui;QtWidgets=Qt6::Widgets;QtSerialPort=Qt6::SerialPort;QtNetwork=Qt6::Network;QtPrintSupport=Qt6::PrintSupport;QtMultimedia=Qt6::Multimedia;QtTest=Qt6::Test")
# ------------------------------------------------------------------------------------------------------

include(${MANIFEST})
set(errors "")
macro(fail message)
  string(APPEND errors "${message}\n")
endmacro()

# The layer number of every src/ folder.
set(level 0)
set(src_folders)
foreach(layer ${LAYERS})
  string(REPLACE "|" ";" folders "${layer}")
  foreach(folder ${folders})
    set(LEVEL_${folder} ${level})
    list(APPEND src_folders ${folder})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

function(allowed_folders rel out)
  set(result "*")
  if(rel MATCHES "^src/([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
    if(NOT DEFINED LEVEL_${folder})
      set(result "?${folder}")
    else()
      set(result ${folder})
      foreach(other ${src_folders})
        if(LEVEL_${other} LESS LEVEL_${folder})
          list(APPEND result ${other})
        endif()
      endforeach()
    endif()
  else()
    foreach(key tools/meter-sim tools/vantrel-log)
      if(rel MATCHES "^${key}/")
        set(result ${FOLDER_${key}})
      endif()
    endforeach()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Which target lists a file among its sources.
foreach(t ${TARGETS})
  foreach(s ${T_${t}_SOURCES})
    set(OWNER_${s} ${t})
  endforeach()
endforeach()

# Everything a target links, directly or through what it links.
function(link_closure target out)
  set(todo ${T_${target}_LINKS})
  set(seen)
  while(todo)
    list(POP_FRONT todo l)
    if(l IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${l})
    list(APPEND todo ${T_${l}_LINKS})
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

function(qt_module header out)
  set(result "")
  if(header MATCHES "^(Qt[A-Za-z]+)/")
    set(dir ${CMAKE_MATCH_1})
    foreach(pair ${QT_MODULES})
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 name)
      if(name STREQUAL dir)
        set(result ${dir})
      endif()
    endforeach()
  elseif(header STREQUAL "qcustomplot.h")
    set(result "QCustomPlot")
  elseif(header MATCHES "^Q")
    foreach(pair ${QT_MODULES})
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 name)
      if(EXISTS ${QT_INCLUDE_BASE}/${name}/${header})
        set(result ${name})
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(module_target module out)
  set(result "")
  if(module STREQUAL "QCustomPlot")
    set(result "QCustomPlotQt6::QCustomPlotQt6")
  endif()
  foreach(pair ${QT_MODULES})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 target)
    if(name STREQUAL module)
      set(result ${target})
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The includes of one file: "quoted" and <angled>, one entry each, as q:name or a:name.
function(read_includes file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(result)
  foreach(line ${lines})
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      list(APPEND result "q:${CMAKE_MATCH_1}")
    elseif(line MATCHES "include[ \t]*<([^>]+)>")
      list(APPEND result "a:${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(resolve_quoted file name out)
  get_filename_component(dir ${file} DIRECTORY)
  set(result "")
  foreach(base ${dir} ${SOURCE_DIR}/src)
    if(EXISTS ${base}/${name} AND NOT IS_DIRECTORY ${base}/${name})
      set(result ${base}/${name})
      cmake_path(NORMAL_PATH result)
      break()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The folder rule: every file of src/ and tools/, whether a target lists it or not.
function(check_folders file shown)
  allowed_folders(${shown} allowed)
  if(allowed STREQUAL "*")
    return()
  endif()
  if(allowed MATCHES "^\\?")
    fail("${shown}: the folder is not in the table of layers (cmake/check_layers.cmake)")
    set(errors "${errors}" PARENT_SCOPE)
    return()
  endif()
  list(GET allowed 0 own)
  read_includes(${file} includes)
  foreach(inc ${includes})
    if(inc MATCHES "^q:([^/]+)/")
      set(folder ${CMAKE_MATCH_1})
      if(folder IN_LIST src_folders AND NOT folder IN_LIST allowed)
        string(SUBSTRING "${inc}" 2 -1 name)
        if(shown MATCHES "^src/")
          fail("${shown}: ${own} may not include ${name}")
        else()
          fail("${shown}: may include only ${allowed} of src/, not ${name}")
        endif()
      endif()
    endif()
  endforeach()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# The library rule: a target's sources include only Qt modules and project headers of what it links.
# A header that no target lists belongs to whoever includes it, so its own includes count for them.
function(check_target_file target file shown)
  link_closure(${target} closure)
  set(todo ${file})
  set(seen)
  while(todo)
    list(POP_FRONT todo f)
    if(f IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${f})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    if(f STREQUAL file)
      set(rel ${shown})
    endif()
    read_includes(${f} includes)
    foreach(inc ${includes})
      string(SUBSTRING "${inc}" 2 -1 name)
      if(inc MATCHES "^a:")
        qt_module(${name} module)
        if(module)
          module_target(${module} needed)
          if(NOT needed IN_LIST closure)
            fail("${rel} (${target}): <${name}> is ${module}, which ${target} does not link")
          endif()
        endif()
      else()
        resolve_quoted(${f} ${name} header)
        if(NOT header)
          continue()  # generated: a .moc or a ui header of the build tree
        endif()
        if(DEFINED OWNER_${header})
          set(owner ${OWNER_${header}})
          if(NOT owner STREQUAL target AND NOT owner IN_LIST closure)
            fail("${rel} (${target}): \"${name}\" belongs to ${owner}, which ${target} does not link")
          endif()
        else()
          list(APPEND todo ${header})
        endif()
      endif()
    endforeach()
  endwhile()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# The library rule by folder: the first pattern of FOLDER_LIBRARIES that the path matches names it.
function(check_folder_library target shown)
  if(NOT target IN_LIST CHECKED_LIBRARIES OR NOT shown MATCHES "^src/")
    return()
  endif()
  foreach(pair ${FOLDER_LIBRARIES})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 pattern)
    list(GET pair 1 library)
    if(shown MATCHES "${pattern}")
      if(NOT library STREQUAL target)
        fail("${shown}: built into ${target}, but its folder's library is ${library}")
      endif()
      break()
    endif()
  endforeach()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# ---- Folders
file(GLOB_RECURSE tree_files LIST_DIRECTORIES false ${SOURCE_DIR}/src/* ${SOURCE_DIR}/tools/*)
foreach(f ${tree_files})
  if(f MATCHES "\\.(h|hpp|cpp)$")
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    check_folders(${f} ${rel})
  endif()
endforeach()

# ---- Libraries and programs
foreach(t ${TARGETS})
  foreach(s ${T_${t}_SOURCES})
    if(s MATCHES "^${SOURCE_DIR}/" AND EXISTS ${s})
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${s})
      check_target_file(${t} ${s} ${rel})
      check_folder_library(${t} ${rel})
    endif()
  endforeach()
endforeach()

# ---- Link lines
foreach(t ${TARGETS})
  if(DEFINED EXACT_LINKS_${t})
    set(have ${T_${t}_LINKS})
    set(want ${EXACT_LINKS_${t}})
    list(SORT have)
    list(SORT want)
    if(NOT have STREQUAL want)
      fail("${t} links ${T_${t}_LINKS}; it may link exactly ${EXACT_LINKS_${t}}")
    endif()
  endif()
  file(RELATIVE_PATH dir ${SOURCE_DIR} ${T_${t}_DIR})
  if(dir MATCHES "^(src|tools)(/|$)" AND NOT t IN_LIST WIDGET_TARGETS)
    link_closure(${t} closure)
    foreach(w ${WIDGET_LIBRARIES})
      if(w IN_LIST closure)
        fail("${t} (${dir}) links ${w}: only ${WIDGET_TARGETS} may link widget code")
      endif()
    endforeach()
  endif()
endforeach()

# ---- The check's own test: one file taken as a source of the tree
if(PROBE_SOURCE)
  check_folders(${PROBE_SOURCE} ${PROBE_AS})
  # Quoted includes resolve as they would from the pretended place.
  check_target_file(${PROBE_TARGET} ${PROBE_SOURCE} ${PROBE_AS})
  check_folder_library(${PROBE_TARGET} ${PROBE_AS})
endif()

if(errors)
  message(FATAL_ERROR "Includes or links against the direction of the layers:\n${errors}")
endif()
message(STATUS "Every include and link follows the direction of the layers.")
