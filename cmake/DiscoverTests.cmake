# Run by CTest: registers each test of a GoogleTest program, so that every test has a process of its own.
#
# A suite that begins in lower case names its tests itself: TEST(journey, widgets) is "journey.widgets". Any other gets
# the name of its folder in front: TEST(Routines, StopsItself) is "platform.Routines.StopsItself". A test whose name
# holds "Soak" is labelled "long" and runs only with ./check --long. The journeys that play whole matches on match
# servers run in three lanes, one at a time in each, so that the machine is never so loaded with matches that their
# clocks outrun them; a lane is chosen for each in `match_lane`, the longest spread over the three. The parts of the
# monkey's long run take none: they run side by side, on a clock that is not sped up.
function(match_lane test result)
    if(test MATCHES "^journey\\.(reconnect|first_start.*|ranked|kills_Soak)$" OR test MATCHES "^match\\.hostile$"
       OR test MATCHES "^journey/first_start_restart_Soak\\.")
        set(${result} match-lane-1 PARENT_SCOPE)
    elseif(test MATCHES "^journey\\.(quests|ai_match|rejoin_lost_server)$"
           OR test MATCHES "^match\\.(two_clients|two_clients_at_a_fifth_lost)$")
        set(${result} match-lane-2 PARENT_SCOPE)
    elseif(test MATCHES "^journey\\.(profile|ai_matches_without_growth.*|rejoin|friend_match|monkey|ranked_.*)$"
           OR test MATCHES "^match\\.")
        set(${result} match-lane-3 PARENT_SCOPE)
    else()
        set(${result} "" PARENT_SCOPE)
    endif()
endfunction()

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
            if(folder STREQUAL "journeys")
                match_lane(${test} lane)
                if(lane)
                    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${lane})
                endif()
                if(test MATCHES "^journey\\.(reconnect|ranked.*|rejoin.*|quests|profile|first_start.*|ai_matches_without_growth)$")
                    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
                endif()
                # Each part of the hundred thousand random actions takes about an hour under the sanitizers.
                if(test MATCHES "^journey/monkey_Soak\\.")
                    set_tests_properties(${name} PROPERTIES TIMEOUT 14400)
                endif()
            endif()
        endif()
    endforeach()
endfunction()
