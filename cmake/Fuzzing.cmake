# ZL_FUZZ=ON builds the libFuzzer targets of fuzz/ (target `fuzz`). Needs clang; every target is
# then compiled with the fuzzer's coverage hooks, AddressSanitizer and UndefinedBehaviorSanitizer:
#   CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZL_FUZZ=ON
#   cmake --build build-fuzz --target fuzz
option(ZL_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(ZL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZL_FUZZ needs clang: configure with CXX=clang++")
    endif()
    if(ZL_SANITIZE)
        message(FATAL_ERROR "ZL_FUZZ already builds with the sanitizers: leave ZL_SANITIZE off")
    endif()
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    add_compile_options(-fsanitize=fuzzer-no-link ${flags} -fno-omit-frame-pointer)
    add_link_options(${flags})
endif()
