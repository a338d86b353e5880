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
  # A failed listing (say, before the lane's Wine prefix existed) is tried again next time.
  if(NOT EXISTS "${ARG_SUITES_FILE}" OR EXISTS "${ARG_SUITES_FILE}.failed"
     OR "${ARG_EXECUTABLE}" IS_NEWER_THAN "${ARG_SUITES_FILE}"
     OR "${ARG_CONFIGURED_BY}" IS_NEWER_THAN "${ARG_SUITES_FILE}"
     OR "${tavik_suites_script}" IS_NEWER_THAN "${ARG_SUITES_FILE}")
    # The listing goes through files, not pipes: a Windows program that draws starts Wine's
    # desktop process, which would inherit a pipe and keep the listing waiting until it
    # leaves, some twenty seconds after the program has ended.
    set(listing_file "${ARG_SUITES_FILE}.listing")
    set(errors_file "${ARG_SUITES_FILE}.errors")
    execute_process(
      COMMAND ${ARG_EMULATOR} "${ARG_EXECUTABLE}" --gtest_list_tests
      WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
      TIMEOUT 120
      OUTPUT_FILE "${listing_file}"
      ERROR_FILE "${errors_file}"
      RESULT_VARIABLE result)
    set(listing "")
    set(errors "")
    if(EXISTS "${listing_file}")
      file(READ "${listing_file}" listing)
    endif()
    if(EXISTS "${errors_file}")
      file(READ "${errors_file}" errors)
    endif()
    file(REMOVE "${listing_file}" "${errors_file}")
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
      file(REMOVE "${ARG_SUITES_FILE}.failed")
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
