# Each layer compiles against an include root of its own, a folder in the build tree that holds links
# to the layers it may use and to nothing else. A header included across a forbidden boundary then
# fails to build ("No such file or directory") instead of compiling by habit.
#
#   crema_layer(<target> <layer> [USES <layer>...])
#
# gives <target> (PUBLIC) the root ${CMAKE_BINARY_DIR}/include/<layer>, with links <layer> and each
# used layer to the source folders of the same names.
function(crema_layer target layer)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  set(root "${CMAKE_BINARY_DIR}/include/${layer}")
  file(MAKE_DIRECTORY "${root}")
  foreach(visible ${layer} ${ARG_USES})
    if(NOT EXISTS "${root}/${visible}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${visible}" "${root}/${visible}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()
