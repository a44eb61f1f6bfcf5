# Fails when code outside the Qt back-end includes Qt, or when an executable that does
# not use the back-end links a Qt library.
#   cmake -DSOURCE_DIR=<repo> -DEXECUTABLE_LIST=<file, one path a line> -DREADELF=<readelf> -P CheckQtBoundary.cmake
# Allowed to include Qt: src/platform/qt (the back-end), the GUI tests (tests/gui,
# tests/app_gui) and the benchmark that drives the main window as they do
# (bench/bench_window.cpp). The program's entry point (src/main) installs the back-end through its
# own headers, never Qt's.

foreach(var SOURCE_DIR EXECUTABLE_LIST READELF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckQtBoundary.cmake needs -D${var}=...")
  endif()
endforeach()

set(failures "")

# A Qt header (<QString>, <QtCore/...>, <qglobal.h>; not <queue>) or a back-end header.
set(include_pattern "^[ \t]*#[ \t]*include[ \t]*(<Q|<q[A-Za-z0-9_]*\\.h>|\"platform/qt/)")
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*" "${SOURCE_DIR}/tests/*" "${SOURCE_DIR}/bench/*")
set(checked 0)
foreach(path IN LISTS sources)
  if(NOT path MATCHES "\\.(h|hpp|cpp|cc|cxx|inl)$" OR path MATCHES "^(src/platform/qt|tests/gui|tests/app_gui)/"
     OR path STREQUAL "bench/bench_window.cpp")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  set(pattern "${include_pattern}")
  if(path MATCHES "^src/main/")
    set(pattern "^[ \t]*#[ \t]*include[ \t]*(<Q|<q[A-Za-z0-9_]*\\.h>)")
  endif()
  file(STRINGS "${SOURCE_DIR}/${path}" lines REGEX "${pattern}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND failures "  ${path}: ${line}\n")
  endforeach()
endforeach()
if(checked EQUAL 0)
  string(APPEND failures "  no source files found under ${SOURCE_DIR}\n")
endif()

file(STRINGS "${EXECUTABLE_LIST}" executables)
if(NOT executables)
  string(APPEND failures "  no executables listed in ${EXECUTABLE_LIST}\n")
endif()
foreach(exe IN LISTS executables)
  if(NOT EXISTS "${exe}")
    string(APPEND failures "  ${exe}: not built\n")
    continue()
  endif()
  # The dynamic section names the libraries the executable loads; a Qt library passed to
  # the linker but never used is not among them.
  execute_process(COMMAND "${READELF}" -d "${exe}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(APPEND failures "  ${exe}: readelf failed\n")
  elseif(dynamic MATCHES "Shared library: \\[(libQt[^]]*)\\]")
    string(APPEND failures "  ${exe}: links ${CMAKE_MATCH_1}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "Qt outside the Qt back-end:\n${failures}")
endif()
list(LENGTH executables count)
message(STATUS "Qt stays in src/platform/qt: ${checked} source files and ${count} executables checked")
