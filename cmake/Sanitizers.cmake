# ZL_SANITIZE=ON builds every target with AddressSanitizer and UndefinedBehaviorSanitizer. Any
# undefined behaviour aborts the process, so a test that meets one fails. Meant for a Debug build:
#   cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZL_SANITIZE=ON
option(ZL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Run-time options of the sanitizers for the tests (ZL_TEST_ENVIRONMENT, used by CTest).
set(ZL_TEST_ENVIRONMENT "")
if(ZL_SANITIZE)
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    add_compile_options(${flags} -fno-omit-frame-pointer)
    add_link_options(${flags})
    set(ZL_TEST_ENVIRONMENT
        "ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:detect_leaks=1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
endif()
