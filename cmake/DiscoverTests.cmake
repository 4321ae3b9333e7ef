# Run by CTest: registers each test of a GoogleTest program, so that every test has a process of its own.
#
# A suite that begins in lower case names its tests itself: TEST(journey, widgets) is "journey.widgets". Any other gets
# the name of its folder in front: TEST(Routines, StopsItself) is "platform.Routines.StopsItself". A test whose name
# holds "Soak" is labelled "long" and runs only with ./check --long. The journeys of the suite "match", which start match
# servers, run one at a time, and so do the journeys of whole matches that the fleet hosts (journey.ai_match,
# journey.reconnect, journey.ranked and journey.rejoin); all but the first also play on a slower clock.
function(discover_tests program folder)
    if(NOT EXISTS ${program})
        return()
    endif()
    execute_process(COMMAND ${program} --gtest_list_tests OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ ]+\\.)$")
            set(suite ${CMAKE_MATCH_1})
        elseif(line MATCHES "^  ([^ ]+)$")
            set(test ${suite}${CMAKE_MATCH_1})
            set(name ${test})
            if(NOT test MATCHES "^[a-z]")
                set(name ${folder}.${test})
            endif()
            add_test(${name} ${program} --gtest_filter=${test})
            if(test MATCHES "Soak")
                set_tests_properties(${name} PROPERTIES LABELS "${folder};long" TIMEOUT 3600)
            else()
                set_tests_properties(${name} PROPERTIES LABELS ${folder} TIMEOUT 300)
            endif()
            # The fleets of two local backends would offer their match servers the same first free port.
            if(folder STREQUAL "journeys" AND (test MATCHES "^match\\." OR test MATCHES "^journey\\.(ai_match|ai_matches_without_growth_Soak|friend_match|monkey)$"))
                set_tests_properties(${name} PROPERTIES RESOURCE_LOCK match-server-ports)
            endif()
            if(folder STREQUAL "journeys" AND test MATCHES "^journey\\.(reconnect|ranked.*|rejoin.*|quests|profile|first_start.*|ai_matches_without_growth)$" OR test MATCHES "^journey/first_start_restart_Soak\\.")
                set_tests_properties(${name} PROPERTIES RESOURCE_LOCK match-server-ports TIMEOUT 900)
            endif()
            # Some of the kills fall in computer matches, whose servers the backend's fleet starts.
            if(folder STREQUAL "journeys" AND test STREQUAL "journey.kills_Soak")
                set_tests_properties(${name} PROPERTIES RESOURCE_LOCK match-server-ports)
            endif()
            # A hundred thousand random actions under the sanitizers take about ten hours.
            if(folder STREQUAL "journeys" AND test STREQUAL "journey.monkey_Soak")
                set_tests_properties(${name} PROPERTIES RESOURCE_LOCK match-server-ports TIMEOUT 86400)
            endif()
        endif()
    endforeach()
endfunction()
