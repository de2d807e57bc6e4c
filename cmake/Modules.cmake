# A module's host backends live in subfolders named after the host: native/ (the desktop's
# libraries: ICU, fontconfig, flock) and web/ (the browser's services). Each build compiles its own.
function(drop_other_hosts out)
  set(kept ${ARGN})
  if(EMSCRIPTEN)
    list(FILTER kept EXCLUDE REGEX "/native/")
  else()
    list(FILTER kept EXCLUDE REGEX "/web/")
  endif()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# add_module(NAME DIR [DEPS ...]): a static library from every .cpp below DIR.
function(add_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  drop_other_hosts(sources ${sources})
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${ARGN})
endfunction()

# discover_tests(TARGET [SERIAL] [SERIAL_TESTS FILTER] [AS_USER_TESTS FILTER]): the GoogleTest
# program's tests, one CTest test each.
# SERIAL runs every one of them with nothing else beside them, SERIAL_TESTS only those the
# gtest filter names: for tests that hold real time to the millisecond or drive a window on a
# virtual screen, which a machine busy with the rest of the suite cannot promise.
# AS_USER_TESTS names the tests that mean something only without root's rights (a file of mode
# 000, a read-only folder): labelled as_user, so that scripts/test.sh, when run as root, runs
# them as an unprivileged user of their own.
function(discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SERIAL" "SERIAL_TESTS;AS_USER_TESTS" "")
  set(properties TIMEOUT 600)
  if(arg_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  include(GoogleTest)
  set(rest "")
  if(arg_SERIAL_TESTS)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${arg_SERIAL_TESTS}"
                         PROPERTIES ${properties} RUN_SERIAL TRUE)
    list(APPEND rest ${arg_SERIAL_TESTS})
  endif()
  if(arg_AS_USER_TESTS)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${arg_AS_USER_TESTS}"
                         PROPERTIES ${properties} LABELS as_user)
    list(APPEND rest ${arg_AS_USER_TESTS})
  endif()
  if(rest)
    list(JOIN rest ":" excluded)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "*-${excluded}" PROPERTIES ${properties})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  endif()
endfunction()

# add_module_tests(NAME DIR [SERIAL] [SERIAL_TESTS FILTER] [AS_USER_TESTS FILTER] [DEPS ...]):
# one GoogleTest program from every .cpp below DIR, its tests discovered as discover_tests says.
function(add_module_tests name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SERIAL" "SERIAL_TESTS;AS_USER_TESTS" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SPECTRAIL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SPECTRAIL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(how "")
  if(arg_SERIAL)
    list(APPEND how SERIAL)
  endif()
  if(arg_SERIAL_TESTS)
    list(APPEND how SERIAL_TESTS "${arg_SERIAL_TESTS}")
  endif()
  if(arg_AS_USER_TESTS)
    list(APPEND how AS_USER_TESTS "${arg_AS_USER_TESTS}")
  endif()
  discover_tests(${name} ${how})
endfunction()
