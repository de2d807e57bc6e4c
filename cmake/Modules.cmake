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

# add_module_tests(NAME DIR [SERIAL] [DEPS ...]): one GoogleTest program from every .cpp below DIR.
# SERIAL runs its tests with nothing else beside them: for tests that hold real time to the
# millisecond, which a machine busy with the rest of the suite cannot promise.
function(add_module_tests name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SERIAL" "" "")
  set(properties TIMEOUT 600)
  if(arg_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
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
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
