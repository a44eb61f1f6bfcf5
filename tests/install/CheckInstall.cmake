# Installs the build into a fresh prefix and checks the installed layout: the program,
# its data (found by the installed program itself), the menu entry and the MIME type.
# Arguments: -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/pux share/pux/lang/lang.tyv share/pux/demos/demo.pux share/applications/pux.desktop
          share/mime/packages/pux.xml)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/pux.desktop" desktop)
if(NOT desktop MATCHES "MimeType=application/x-pux-timetable;" OR NOT desktop MATCHES "Exec=pux /dde %f")
  message(FATAL_ERROR "the desktop entry does not open timetables")
endif()
if(NOT desktop MATCHES "Actions=substitutions;" OR NOT desktop MATCHES "Exec=pux -Z1")
  message(FATAL_ERROR "the desktop entry has no way into the substitution planner")
endif()
file(READ "${PREFIX}/share/mime/packages/pux.xml" mime)
if(NOT mime MATCHES "application/x-pux-timetable" OR NOT mime MATCHES "\\*\\.pux")
  message(FATAL_ERROR "the MIME type does not name *.pux")
endif()
# The installed program finds its own data: a start without a display reads the
# installed language file (no message about a missing one) and ends.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=PUX_DATA_DIR --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=QT_QPA_PLATFORM "PUX_CONFIG_HOME=${PREFIX}/config" "PUX_USER_DATA_DIR=${PREFIX}/user"
                        "PUX_TEMP_DIR=${PREFIX}/tmp" "${PREFIX}/bin/pux" /dde
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT err MATCHES "no display")
  message(FATAL_ERROR "unexpected start without a display: ${rc} ${out} ${err}")
endif()
file(READ "${PREFIX}/config/pux.ini" profile)
if(NOT profile MATCHES "lastversion=")
  message(FATAL_ERROR "the installed program did not start up: ${profile}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=PUX_DATA_DIR "${PREFIX}/bin/pux" "${PREFIX}/share/pux/demos/demo.pux"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Cards:")
  message(FATAL_ERROR "the installed program cannot read the installed demo: ${rc} ${out}")
endif()
