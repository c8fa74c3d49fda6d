# Writes down what the include-direction check needs to know about the build (every target's sources,
# its link line, the Qt headers' folder) and registers the check as a test. The rules themselves are in
# cmake/check_layers.cmake. Include this after every add_subdirectory, so that all targets exist.

function(vantrel_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    vantrel_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Only plain names of targets; generator expressions and link flags say nothing about layers.
function(vantrel_plain_links in out)
  set(plain)
  foreach(item ${in})
    if(item MATCHES "^[A-Za-z0-9_:.+-]+$")
      list(APPEND plain ${item})
    endif()
  endforeach()
  set(${out} ${plain} PARENT_SCOPE)
endfunction()

function(vantrel_write_layer_manifest file)
  vantrel_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(text "# Written by cmake/Layers.cmake at configure time.\n")
  set(checked)
  set(imported)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    get_target_property(links ${t} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    vantrel_plain_links("${links}" links)
    set(absolute)
    foreach(s ${sources})
      if(s MATCHES "^\\$<")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${s})
        set(s ${dir}/${s})
      endif()
      cmake_path(NORMAL_PATH s)
      list(APPEND absolute ${s})
    endforeach()
    list(APPEND checked ${t})
    string(APPEND text "set(T_${t}_DIR \"${dir}\")\nset(T_${t}_SOURCES \"${absolute}\")\nset(T_${t}_LINKS \"${links}\")\n")
    foreach(l ${links})
      if(TARGET ${l})
        get_target_property(is_imported ${l} IMPORTED)
        if(is_imported)
          list(APPEND imported ${l})
        endif()
      endif()
    endforeach()
  endforeach()
  # What the imported libraries bring along, so a link to QCustomPlot counts as a link to the widgets.
  list(REMOVE_DUPLICATES imported)
  set(seen)
  while(imported)
    list(POP_FRONT imported l)
    if(l IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${l})
    get_target_property(links ${l} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    vantrel_plain_links("${links}" links)
    string(APPEND text "set(T_${l}_LINKS \"${links}\")\n")
    foreach(next ${links})
      if(TARGET ${next})
        list(APPEND imported ${next})
      endif()
    endforeach()
  endwhile()
  # Qt's headers sit in one folder per module under a common one.
  get_target_property(core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(d ${core_dirs})
    if(d MATCHES "/QtCore$")
      get_filename_component(qt_base ${d} DIRECTORY)
    endif()
  endforeach()
  string(APPEND text "set(TARGETS \"${checked}\")\nset(QT_INCLUDE_BASE \"${qt_base}\")\n")
  file(WRITE ${file} "${text}")
endfunction()

set(VANTREL_LAYER_MANIFEST ${CMAKE_BINARY_DIR}/layer_manifest.cmake)
vantrel_write_layer_manifest(${VANTREL_LAYER_MANIFEST})

add_test(NAME include_direction_test
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DMANIFEST=${VANTREL_LAYER_MANIFEST}
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
# The check must see a wrong include: a meter source that asks for the window's dialogs, and a core
# source that draws.
add_test(NAME include_direction_refuses_test
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DMANIFEST=${VANTREL_LAYER_MANIFEST}
                 -DPROBE_SOURCE=${CMAKE_SOURCE_DIR}/tests/cmake/bad_includes.cpp
                 -DPROBE_AS=src/meter/bad_includes.cpp -DPROBE_TARGET=vantrel_core
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
# And a file built into a library that is not its folder's: a widget of the graph put into the core.
add_test(NAME folder_library_refuses_test
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DMANIFEST=${VANTREL_LAYER_MANIFEST}
                 -DPROBE_SOURCE=${CMAKE_SOURCE_DIR}/tests/cmake/bad_includes.cpp
                 -DPROBE_AS=src/graph/widgets/bad_includes.cpp -DPROBE_TARGET=vantrel_core
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
set_tests_properties(folder_library_refuses_test PROPERTIES
  PASS_REGULAR_EXPRESSION "src/graph/widgets/bad_includes.cpp: built into vantrel_core, but its[^a-z]+folder's library[^a-z]+is vantrel_ui")
set_tests_properties(include_direction_refuses_test PROPERTIES
  PASS_REGULAR_EXPRESSION "src/meter/bad_includes.cpp: meter may not include ui/dialogs.h.*src/meter/bad_includes.cpp \\(vantrel_core\\): <QWidget> is QtWidgets")
