# The check that only the Qt back-end needs Qt: a CTest test (qt_boundary) that runs
# CheckQtBoundary.cmake over the sources and over every executable of the build that
# does not link the back-end.

# Appends the executable targets defined in dir and the folders below it to out_var.
function(pux_collect_executables dir out_var)
  set(found ${${out_var}})
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    pux_collect_executables("${subdir}" found)
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

function(pux_add_qt_boundary_test)
  set(executables)
  pux_collect_executables("${PROJECT_SOURCE_DIR}" executables)
  set(content "")
  foreach(target IN LISTS executables)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT "pux_platform_qt" IN_LIST libs)
      string(APPEND content "$<TARGET_FILE:${target}>\n")
    endif()
  endforeach()
  set(list_file "${CMAKE_BINARY_DIR}/qt_boundary_executables.txt")
  file(GENERATE OUTPUT "${list_file}" CONTENT "${content}")
  find_program(READELF_PROGRAM readelf REQUIRED)
  add_test(NAME qt_boundary
           COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DEXECUTABLE_LIST=${list_file}"
                   "-DREADELF=${READELF_PROGRAM}" -P "${PROJECT_SOURCE_DIR}/cmake/CheckQtBoundary.cmake")
  set_tests_properties(qt_boundary PROPERTIES TIMEOUT 120)
endfunction()
