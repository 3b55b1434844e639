# With SORVANE_FUZZ everything is built for libFuzzer: coverage for the
# fuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and Qt's own
# assertions kept (no QT_NO_DEBUG, as in a Debug build).
if(SORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SORVANE_FUZZ needs clang (libFuzzer); configure with CXX=clang++-14 CC=clang-14")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1 -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
endif()
