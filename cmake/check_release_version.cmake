# The package's release notes begin with the version being built: the changelog's first entry and the
# metainfo's first release. Both are histories, each entry with its own date and words, so they are
# checked against project(VERSION) rather than made from it: a new version needs a new entry.
#   cmake -DVERSION=<x.y> -DCHANGELOG=<file> -DMETAINFO=<file> -P cmake/check_release_version.cmake
cmake_minimum_required(VERSION 3.25)

set(errors "")
file(STRINGS ${CHANGELOG} first LIMIT_COUNT 1)
if(NOT first MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\) ")
  string(APPEND errors "  ${CHANGELOG}: the first line is no changelog entry: ${first}\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  string(APPEND errors "  ${CHANGELOG}: the newest entry is ${CMAKE_MATCH_1}, the program is ${VERSION}\n")
endif()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release[ \t\n]+version=\"([^\"]+)\"")
  string(APPEND errors "  ${METAINFO}: no release\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  string(APPEND errors "  ${METAINFO}: the newest release is ${CMAKE_MATCH_1}, the program is ${VERSION}\n")
endif()

if(errors)
  message(FATAL_ERROR "The release notes do not begin with version ${VERSION} of project(VERSION):\n${errors}")
endif()
message(STATUS "The changelog and the metainfo begin with version ${VERSION}.")
