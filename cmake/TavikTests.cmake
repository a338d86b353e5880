# How tests are registered with ctest. GoogleTest executables get one ctest entry per suite
# (`Suite`, running `--gtest_filter=Suite.*`): a suite's cases share one process, and under
# Wine that spares a Wine start-up per case. A suite's fixtures isolate its cases.
#
# Windows tests run on "lanes": each lane is a Wine prefix with its own wineserver and its
# own Xvfb (scripts/test.sh sets them up, scripts/wine-env.sh picks the one ctest assigned),
# so tests on two lanes share no registry, clipboard, keyboard focus, pointer or screen.
# ctest hands lanes out as a resource (--resource-spec-file build/win/test-lanes.json): an
# ordinary test takes one of a lane's slots, a test that owns the pointer, the keyboard or
# the screen takes all of them.

# Slots of one lane: how many ordinary tests share a lane's desktop at a time.
set(TAVIK_LANE_SLOTS 2)
set(TAVIK_TEST_LANES 3 CACHE STRING "Lanes (Wine prefix and Xvfb pairs) the Windows tests run on")

if(CMAKE_CROSSCOMPILING)
  set(lanes_json)
  foreach(lane RANGE 1 ${TAVIK_TEST_LANES})
    list(APPEND lanes_json "{\"id\": \"${lane}\", \"slots\": ${TAVIK_LANE_SLOTS}}")
  endforeach()
  list(JOIN lanes_json ", " lanes_json)
  file(WRITE ${CMAKE_BINARY_DIR}/test-lanes.json
       "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"lanes\": [${lanes_json}]}]}\n")
endif()

# The ctest properties that give a Windows test its lane: `SHARED` one slot of a lane,
# `OWNED` a whole lane to itself. Natively there are no lanes.
function(tavik_lane_properties out_var kind)
  if(NOT CMAKE_CROSSCOMPILING)
    set(${out_var} "" PARENT_SCOPE)
  elseif(kind STREQUAL "OWNED")
    set(${out_var} RESOURCE_GROUPS lanes:${TAVIK_LANE_SLOTS} PARENT_SCOPE)
  else()
    set(${out_var} RESOURCE_GROUPS lanes:1 PARENT_SCOPE)
  endif()
endfunction()

# Adds one GoogleTest executable and an entry per suite. The suites are listed when ctest
# starts (under Wine for the Windows tree, through CMAKE_CROSSCOMPILING_EMULATOR), so the
# build needs no Wine; the listing is kept until the executable changes.
# SERIAL: its suites share something process-wide beyond their lane (the running program,
# the registry key) and never run beside another serial suite.
# ALONE: its suites own the pointer, the keyboard focus or read the screen back: each runs
# on a lane of its own with no other test running at the same time.
function(tavik_add_test name)
  cmake_parse_arguments(ARG "SERIAL;ALONE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tavik_gtest_main GTest::gtest)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TAVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAVIK_OUTPUT_DIR="${TAVIK_OUTPUT_DIR}")

  set(properties LABELS ${name} SKIP_RETURN_CODE 77)
  if(ARG_SERIAL)
    list(APPEND properties RESOURCE_LOCK tavik_program)
  endif()
  if(ARG_ALONE)
    # Its pictures hold timed content (a countdown, a drag on the tick): a busy machine
    # changes them, so nothing at all runs beside it.
    tavik_lane_properties(lane OWNED)
    list(APPEND properties RUN_SERIAL TRUE)
  else()
    tavik_lane_properties(lane SHARED)
  endif()
  list(APPEND properties ${lane})

  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"include([==[${PROJECT_SOURCE_DIR}/cmake/TavikSuites.cmake]==])
tavik_list_suites(
  TARGET [==[${name}]==]
  EXECUTABLE [==[$<TARGET_FILE:${name}>]==]
  EMULATOR [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==]
  WORKING_DIRECTORY [==[${CMAKE_BINARY_DIR}/tests]==]
  SUITES_FILE [==[${suites_file}]==]
  CONFIGURED_BY [==[${include_file}]==]
  PROPERTIES [==[${properties}]==])
if(EXISTS [==[${suites_file}]==])
  include([==[${suites_file}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Adds a test script that drives Windows programs end to end (xdotool input, screenshots):
# it runs on a lane of its own, with that lane's DISPLAY and Wine prefix in its environment,
# and starts the programs through scripts/wine-exec.sh. Exit code 77 reports it skipped.
#   tavik_add_e2e_test(NAME MainWindow.Views COMMAND python3 test.py ... [TIMEOUT 300]
#                      [LABELS label])
function(tavik_add_e2e_test)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT;WORKING_DIRECTORY" "COMMAND;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 180)
  endif()
  set(directory)
  if(ARG_WORKING_DIRECTORY)
    set(directory WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-lane.sh ${ARG_COMMAND}
           ${directory})
  tavik_lane_properties(lane OWNED)
  # They are the longest tests: started first, they leave no long tail at the end of a run.
  set_tests_properties(${ARG_NAME} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT} SKIP_RETURN_CODE 77 COST 100 ${lane}
    ENVIRONMENT TAVIK_WIN_OUTPUT_DIR=${TAVIK_OUTPUT_DIR})
  if(ARG_LABELS)
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
