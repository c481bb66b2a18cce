# cmake -DCHECK=<CheckLayers.cmake> -DTREES=<folder of trees> -P check_layers_test.cmake
# Runs the layers check on small trees, each holding one fault (or none), and expects its verdict.
cmake_minimum_required(VERSION 3.25)

# tree | expected: "" passes, else a text the failure must show
set(cases
    "down|"
    "circle|modules depend on each other in a circle: mod_a -> mod_b -> mod_a"
    "undeclared|mod_a/a.cpp (mod_a) includes mod_b/b.h (mod_b)"
    "engine|platform/dbengine/engine.cpp (platform/dbengine) includes platform/rtl/r.h (platform/rtl)"
    "test_host|mod_a/tests/a_test.cpp (mod_a) includes host/schema/schema.h (host)"
    "unused|mod_a declares rtl (platform/rtl), which none of its sources include"
    "empty|no source file to check"
    "relative:down|")
set(failed "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 tree)
    list(LENGTH parts n)
    set(expected "")
    if(n GREATER 1)
        list(GET parts 1 expected)
    endif()
    # "relative:TREE" names the tree relative to the working folder, as a hand-run check does.
    set(source_dir ${TREES}/${tree})
    if(tree MATCHES "^relative:(.*)")
        set(source_dir ${CMAKE_MATCH_1})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${source_dir} -P ${CHECK} WORKING_DIRECTORY ${TREES}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
    if(expected STREQUAL "")
        if(NOT rc EQUAL 0)
            list(APPEND failed "${tree}: expected to pass, the check said: ${said}")
        endif()
    elseif(rc EQUAL 0)
        list(APPEND failed "${tree}: expected to fail with \"${expected}\", the check passed")
    else()
        string(FIND "${said}" "${expected}" at)
        if(at EQUAL -1)
            list(APPEND failed "${tree}: expected \"${expected}\", the check said: ${said}")
        endif()
    endif()
endforeach()
if(failed)
    list(JOIN failed "\n  " text)
    message(FATAL_ERROR "The layers check gave the wrong verdict:\n  ${text}")
endif()
