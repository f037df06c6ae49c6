# Installs the build into a fresh prefix, then runs the installed game and level tool from
# outside the source tree: both must find the installed assets.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_runs.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
set(assets "${PREFIX}/share/nectarwhirl/assets")
foreach(f levels/levels.json)
  if(NOT EXISTS "${assets}/${f}")
    message(FATAL_ERROR "not installed: ${assets}/${f}")
  endif()
endforeach()

set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{SDL_RENDER_DRIVER} software)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
unset(ENV{NECTARWHIRL_ASSETS})
execute_process(COMMAND "${PREFIX}/bin/nectarwhirl" --verbose --quit-after 0.5 --data-dir "${PREFIX}/data"
                WORKING_DIRECTORY "${PREFIX}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed game exited ${rc}:\n${out}\n${err}")
endif()
string(FIND "${err}${out}" "assets: ${assets}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "installed game did not use ${assets}:\n${err}")
endif()

execute_process(COMMAND "${PREFIX}/bin/nectarwhirl-level" check "${assets}/levels/levels.json"
                WORKING_DIRECTORY "${PREFIX}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed level tool exited ${rc}:\n${out}\n${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
