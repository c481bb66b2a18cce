# erp_subsystem(NAME DEPS a b c [EXCLUDE file.cpp ...]): a folder of the system's own code whose units are
# every .cpp in it but the excluded ones (a library of their own) and whose tests are every *_test.cpp in its
# tests/ folder. A dependency the build does not have is an error
# (a target defined later in the folder order counts as missing: the order is bottom up).
function(erp_subsystem name)
    cmake_parse_arguments(S "" "" "DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(file IN LISTS S_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    if(NOT sources)
        return()
    endif()
    erp_library(${name} SOURCES ${sources})
    erp_require_targets(${name} ${S_DEPS})
    target_link_libraries(${name} PUBLIC ${S_DEPS})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
    if(tests AND ERP_BUILD_TESTS)
        erp_require_targets(${name}_tests ${S_TEST_DEPS})
        set(libs ${name} ${S_TEST_DEPS})
        get_filename_component(label ${CMAKE_CURRENT_SOURCE_DIR} NAME)
        erp_test(${name}_tests SOURCES ${tests} LIBS ${libs} LABEL ${label})
    endif()
endfunction()
