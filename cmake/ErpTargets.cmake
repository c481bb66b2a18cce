# Helpers shared by every folder's CMakeLists.txt.

# The CTest label of a test is the name of the folder that holds its tests/ folder
# (platform/rtl/tests -> rtl, print/entry_invoice/tests -> entry_invoice).
function(erp_folder_label out)
    get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    if(dir STREQUAL "tests" OR dir STREQUAL "bench")
        get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
        get_filename_component(dir ${parent} NAME)
    endif()
    set(${out} ${dir} PARENT_SCOPE)
endfunction()

# erp_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABEL label])
# A GoogleTest executable whose cases are registered with CTest under the folder's label.
# Cases are listed when CTest starts the executable's tests. A sanitizer build on a loaded machine can take
# far longer than CMake's default five seconds to start a binary and list its cases, and a listing that
# times out fails every case of the binary, so the listing gets minutes, like a test (ERP_DISCOVERY_TIMEOUT).
set(ERP_DISCOVERY_TIMEOUT 300 CACHE STRING "Seconds a test binary may take to list its cases")
function(erp_test name)
    if(NOT ERP_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT T_LABEL)
        erp_folder_label(T_LABEL)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    # A parameterised case is named by its suite, case and parameter's name alone (the value's text would
    # put blanks in the name, which CTest's record of test times cannot read).
    gtest_discover_tests(${name}
        NO_PRETTY_VALUES
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT ${ERP_DISCOVERY_TIMEOUT}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "ERP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# erp_bench(NAME SOURCES a.cpp LIBS lib1)
# A Google Benchmark executable; scripts/bench runs them all.
function(erp_bench name)
    if(NOT ERP_BUILD_BENCH)
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY ERP_BENCHMARKS ${name})
endfunction()

# erp_library(NAME SOURCES ... LIBS ...): a static layer or subsystem, included from the repository root.
function(erp_library name)
    cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(L_LIBS)
        target_link_libraries(${name} PUBLIC ${L_LIBS})
    endif()
endfunction()

# erp_require_targets(USER dep...): stops the configuration when a dependency is not a target of the build,
# instead of leaving it out and failing (or silently building less) later.
function(erp_require_targets user)
    foreach(dep IN LISTS ARGN)
        if(NOT TARGET ${dep})
            message(FATAL_ERROR "${user} needs the target ${dep}, which the build does not have")
        endif()
    endforeach()
endfunction()
