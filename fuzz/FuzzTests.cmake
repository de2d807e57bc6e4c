# The fuzz targets in the test suite: one test builds them with clang in a folder of its own
# (the suite itself is built with gcc), then each target runs 30 s on a copy of the seed corpus.
# A crash, a leak, undefined behaviour or a broken promise in a target fails its test.
find_program(SPECTRAIL_CLANGXX clang++)
if(SPECTRAIL_CLANGXX)
  set(fuzz_dir ${PROJECT_BINARY_DIR}/fuzz-build)
  add_test(NAME fuzz_build COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh build ${fuzz_dir})
  set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP fuzz_targets PROCESSORS 2 TIMEOUT 1800
                                             ENVIRONMENT "FUZZ_JOBS=2;SPECTRAIL_WERROR=${SPECTRAIL_WERROR}")
  foreach(target record_reader clip_bytes image_decoder tag_reader)
    add_test(NAME fuzz_${target}_30s COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh run ${target} 30 ${fuzz_dir})
    set_tests_properties(fuzz_${target}_30s PROPERTIES FIXTURES_REQUIRED fuzz_targets TIMEOUT 300)
  endforeach()
  # The long run (scripts/fuzz.sh long) runs every target, each for a second here, after the
  # 30 s runs so that no two use one corpus at once.
  add_test(NAME fuzz_long_runs_every_target
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/fuzz-long-runs-every-target.sh ${fuzz_dir})
  set_tests_properties(fuzz_long_runs_every_target PROPERTIES FIXTURES_REQUIRED fuzz_targets TIMEOUT 600
    DEPENDS "fuzz_record_reader_30s;fuzz_clip_bytes_30s;fuzz_image_decoder_30s;fuzz_tag_reader_30s")
else()
  message(STATUS "clang++ not found: the fuzz targets are not part of the test suite")
endif()
