# One compiler policy for every target of the project.
add_library(qv_policy INTERFACE)
target_compile_features(qv_policy INTERFACE cxx_std_20)
target_compile_options(qv_policy INTERFACE -Wall -Wextra -Wpedantic -Winvalid-pch)
target_compile_definitions(qv_policy INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)
# lld links the hundred-odd test programs with their debug information several times faster than
# the default linker; the programs are the same.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QV_HAS_LLD)
if(QV_HAS_LLD)
    target_link_options(qv_policy INTERFACE -fuse-ld=lld)
endif()
if(QV_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a unity file every source but the first counts as a header to GCC, which then warns
    # about each class that holds a type of its own file's anonymous namespace.
    target_compile_options(qv_policy INTERFACE -Wno-subobject-linkage)
endif()
if(QV_WERROR)
    target_compile_options(qv_policy INTERFACE -Werror)
endif()
if(QV_SANITIZE)
    # Every report is fatal: a sanitizer finding fails the test that ran into it.
    target_compile_options(qv_policy INTERFACE -fsanitize=address,undefined
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(qv_policy INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(QV_SANITIZE_THREAD)
    target_compile_options(qv_policy INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(qv_policy INTERFACE -fsanitize=thread)
endif()
if(QV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QV_FUZZ needs clang (libFuzzer)")
    endif()
    # Coverage guides the fuzzers through the libraries they link (src/CMakeLists.txt); anywhere
    # else it would only slow the sanitizer build. The fuzzer programs alone link the engine.
    add_library(qv_fuzz_coverage INTERFACE)
    target_compile_options(qv_fuzz_coverage INTERFACE -fsanitize=fuzzer-no-link)
endif()
