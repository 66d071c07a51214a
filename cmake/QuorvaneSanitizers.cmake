# Sanitizer flags for every target of the project when QUORVANE_SANITIZE is on.
# Any report aborts the process, so a finding fails the test that caused it.
if(QUORVANE_SANITIZE)
  set(_quorvane_san_flags
    -fsanitize=address,undefined
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${_quorvane_san_flags})
  add_link_options(${_quorvane_san_flags})
endif()

# Fuzzing instruments every library for coverage; only the fuzz targets link libFuzzer's main.
if(QUORVANE_FUZZ)
  set(_quorvane_fuzz_flags
    -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${_quorvane_fuzz_flags})
  add_link_options(-fsanitize=address,undefined)
endif()
