# Shared compile settings for every target of the project.
add_library(kvt_options INTERFACE)
target_compile_options(kvt_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports impossible overlaps inside std::string at -O2 and above (a known false positive).
  target_compile_options(kvt_options INTERFACE -Wno-restrict)
endif()
if(KVT_WERROR)
  target_compile_options(kvt_options INTERFACE -Werror)
endif()
target_include_directories(kvt_options INTERFACE ${PROJECT_SOURCE_DIR})
if(KVT_SANITIZE)
  # vptr checks need the type information of classes that plug-ins keep hidden behind their
  # one export, so they are left out.
  target_compile_options(kvt_options INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr
                                               -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kvt_options INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr)
endif()

# kvt_library(NAME SOURCES... [DEPS ...]): one static, position-independent library per folder.
function(kvt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC kvt_options ${ARG_DEPS})
endfunction()

# kvt_test(NAME SOURCES... [DEPS ...]): a GoogleTest program registered with CTest.
function(kvt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kvt_options ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  if(KVT_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/LeakSuppressions.cpp)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}:"
    PROPERTIES ENVIRONMENT "KVT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
