# Run by ctest when it starts (TEST_INCLUDE_FILES, written by tavik_add_test): lists the
# suites of one GoogleTest executable and writes one test entry per suite to SUITES_FILE,
# which the caller includes. The file is reused until the executable or its registration
# changes.

set(tavik_suites_script "${CMAKE_CURRENT_LIST_FILE}")

# A bracket argument that holds `text` whatever it contains.
function(tavik_bracket out_var text)
  set(equals "=")
  while(text MATCHES "\\]${equals}\\]")
    string(APPEND equals "=")
  endwhile()
  set(${out_var} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

function(tavik_list_suites)
  cmake_parse_arguments(ARG "" "TARGET;EXECUTABLE;WORKING_DIRECTORY;SUITES_FILE;CONFIGURED_BY"
    "EMULATOR;PROPERTIES" ${ARGN})
  if(NOT EXISTS "${ARG_EXECUTABLE}")
    # Not built (a subset of targets was built): nothing of it can run.
    file(REMOVE "${ARG_SUITES_FILE}")
    return()
  endif()
  if(NOT EXISTS "${ARG_SUITES_FILE}" OR "${ARG_EXECUTABLE}" IS_NEWER_THAN "${ARG_SUITES_FILE}"
     OR "${ARG_CONFIGURED_BY}" IS_NEWER_THAN "${ARG_SUITES_FILE}"
     OR "${tavik_suites_script}" IS_NEWER_THAN "${ARG_SUITES_FILE}")
    execute_process(
      COMMAND ${ARG_EMULATOR} "${ARG_EXECUTABLE}" --gtest_list_tests
      WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
      TIMEOUT 120
      OUTPUT_VARIABLE listing
      ERROR_VARIABLE errors
      RESULT_VARIABLE result)
    set(content "")
    if(NOT result EQUAL 0)
      # The entry fails and its output says why, instead of the whole run stopping here.
      set(reason_file "${ARG_SUITES_FILE}.failed")
      file(WRITE "${reason_file}"
           "${ARG_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}\n")
      tavik_bracket(reason_file "${reason_file}")
      tavik_bracket(entry "${ARG_TARGET}.listing")
      tavik_bracket(target "${ARG_TARGET}")
      string(APPEND content
        "add_test(${entry} sh -c [=[cat \"$0\"; exit 1]=] ${reason_file})\n"
        "set_tests_properties(${entry} PROPERTIES LABELS ${target})\n")
    else()
      string(REPLACE "\r" "" listing "${listing}")
      string(REPLACE ";" "\\;" listing "${listing}")
      string(REPLACE "\n" ";" lines "${listing}")
      tavik_bracket(executable "${ARG_EXECUTABLE}")
      tavik_bracket(directory "${ARG_WORKING_DIRECTORY}")
      set(emulator "")
      foreach(word IN LISTS ARG_EMULATOR)
        tavik_bracket(word "${word}")
        string(APPEND emulator " ${word}")
      endforeach()
      set(properties "")
      foreach(word IN LISTS ARG_PROPERTIES)
        tavik_bracket(word "${word}")
        string(APPEND properties " ${word}")
      endforeach()
      foreach(line IN LISTS lines)
        # A suite line has no indent and ends with "." (a typed suite's comment after it).
        if(NOT line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
          continue()
        endif()
        set(suite "${CMAKE_MATCH_1}")
        if(suite MATCHES "^DISABLED_|/DISABLED_")
          continue()
        endif()
        tavik_bracket(name "${suite}")
        tavik_bracket(filter "--gtest_filter=${suite}.*")
        string(APPEND content
          "add_test(${name}${emulator} ${executable} ${filter})\n"
          "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory}${properties})\n")
      endforeach()
    endif()
    file(WRITE "${ARG_SUITES_FILE}" "${content}")
  endif()
endfunction()
