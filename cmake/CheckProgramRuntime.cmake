# Fails when the program, built with the C++ runtime and the formatting library inside it,
# still loads their shared libraries at start, or offers their symbols to what it loads later:
# the window module and Qt link the shared C++ runtime, and a symbol of the runtime's taken
# from the program would mix the two copies' state (exceptions in flight, locales, streams).
#   cmake -DPROGRAM=<pux> -DREADELF=<readelf> -P CheckProgramRuntime.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM READELF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckProgramRuntime.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "${PROGRAM}: not built")
endif()

set(failures "")
execute_process(COMMAND "${READELF}" -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: readelf -d failed")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
if(NOT needed)
  string(APPEND failures "  no shared libraries named at all: not the dynamic program expected\n")
endif()
foreach(entry IN LISTS needed)
  if(entry MATCHES "\\[(libstdc\\+\\+|libgcc_s|libfmt)[.]")
    string(APPEND failures "  loads ${CMAKE_MATCH_1} at start (${entry})\n")
  endif()
endforeach()

# The runtime's own functions (throwing and catching, the classic locale, the unwinder) and the
# formatting library's must not be among the symbols the program defines for others.
execute_process(COMMAND "${READELF}" -W --dyn-syms "${PROGRAM}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: readelf --dyn-syms failed")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(private __cxa_throw __cxa_begin_catch __cxa_allocate_exception _Unwind_RaiseException _ZNSt6locale7classicEv
            _ZNSt8ios_base4InitC1Ev)
set(offered 0)
foreach(line IN LISTS lines)
  # "Num: Value Size Type Bind Vis Ndx Name": a defined symbol has a section number, not UND.
  if(NOT line MATCHES "^ *[0-9]+: [0-9a-f]+ +[0-9]+ [A-Z_]+ +[A-Z_]+ +[A-Z_]+ +([0-9A-Z]+) ([^ ]+)$")
    continue()
  endif()
  set(ndx "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if(ndx STREQUAL "UND")
    continue()
  endif()
  math(EXPR offered "${offered} + 1")
  if(name IN_LIST private OR name MATCHES "^_ZN3fmt2v[0-9]+7vformat")
    string(APPEND failures "  offers ${name}\n")
  endif()
endforeach()
# The window module uses the program's own symbols: they must still be there.
if(offered EQUAL 0)
  string(APPEND failures "  defines no symbols for others (the window module needs the program's)\n")
endif()

if(failures)
  message(FATAL_ERROR "${PROGRAM}: the C++ runtime is not the program's own:\n${failures}")
endif()
