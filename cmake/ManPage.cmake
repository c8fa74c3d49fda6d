# A manual page installed compressed into man1, as Debian wants its manual pages; -n keeps the build's
# time out of the archive. PAGE is the page's source beside the calling CMakeLists.txt ("vantrel.1"),
# where @PROJECT_VERSION@ stands for the version of project(VERSION).
find_program(GZIP_PROGRAM gzip REQUIRED)

function(vantrel_man_page page)
  get_filename_component(name ${page} NAME_WE)
  set(built ${CMAKE_CURRENT_BINARY_DIR}/${page})
  configure_file(${page} ${built}.in @ONLY)
  add_custom_command(OUTPUT ${built}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${built}.in ${built}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${built}
    DEPENDS ${built}.in
    VERBATIM)
  add_custom_target(${name}-man ALL DEPENDS ${built}.gz)
  install(FILES ${built}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
