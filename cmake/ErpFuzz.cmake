# erp_fuzz(NAME SOURCES a.cpp LIBS lib1 CORPUS folder [DICT file])
# A fuzz target: the sources define LLVMFuzzerTestOneInput. The fuzz preset (ERP_FUZZ) links it with
# libFuzzer and scripts/fuzz runs it from its seed corpus, with the words of DICT (libFuzzer's dictionary
# format) to splice into its inputs; every other build links it with a plain driver
# and CTest replays every file under CORPUS (seeds, and the crash files scripts/fuzz saved in
# CORPUS/crashes), so an input that once crashed stays a test without libFuzzer.
function(erp_fuzz name)
    cmake_parse_arguments(F "" "CORPUS;DICT" "SOURCES;LIBS" ${ARGN})
    if(NOT IS_ABSOLUTE "${F_CORPUS}")
        set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/${F_CORPUS})
    endif()
    if(F_DICT AND NOT IS_ABSOLUTE "${F_DICT}")
        set(F_DICT ${CMAKE_CURRENT_SOURCE_DIR}/${F_DICT})
    endif()
    if(ERP_FUZZ)
        add_executable(${name} ${F_SOURCES})
        target_link_libraries(${name} PRIVATE ${F_LIBS})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        if(NOT TARGET fuzz_targets)
            add_custom_target(fuzz_targets)
        endif()
        add_dependencies(fuzz_targets ${name})
        # scripts/fuzz reads one line per target: the executable, its corpus folder, its dictionary (or none).
        file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets/${name}.txt
             CONTENT "$<TARGET_FILE:${name}>\n${F_CORPUS}\n${F_DICT}\n")
    elseif(ERP_BUILD_TESTS)
        add_executable(${name}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
        target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
        target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
        erp_folder_label(label)
        add_test(NAME ${name}.corpus COMMAND ${name}_replay ${F_CORPUS})
        set_tests_properties(${name}.corpus PROPERTIES LABELS "${label};fuzz"
                             ENVIRONMENT "ERP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
endfunction()
