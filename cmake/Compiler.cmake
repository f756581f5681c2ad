find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(NORVIK_SANITIZER STREQUAL "address")
    # UBSan findings stay recoverable so that tests/sanitizers/ubsan.supp can name the few in
    # the framework's own code; UBSAN_OPTIONS=halt_on_error=1 makes every other one fatal.
    set(_norvik_san_flags -fsanitize=address,undefined -fno-omit-frame-pointer)
elseif(NORVIK_SANITIZER STREQUAL "thread")
    set(_norvik_san_flags -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT NORVIK_SANITIZER STREQUAL "")
    message(FATAL_ERROR "NORVIK_SANITIZER must be empty, address or thread")
endif()

if(_norvik_san_flags)
    add_compile_options(${_norvik_san_flags})
    add_link_options(${_norvik_san_flags})
endif()

if(NORVIK_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzzers need clang (libFuzzer)")
    endif()
    # Coverage feedback for libFuzzer in all code; only the fuzzer programs link its main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
