#pragma once

/** Marks a function whose loops vectorise: on x86-64 Linux with GCC it is also built for AVX2
    (eight floats at a time, not four), and the loader picks that build on processors that have
    it. AVX2 alone, without FMA: fused multiply-adds would round differently, and the output
    must be the same to the bit on every processor. The sanitizer builds keep one build. */
#if defined (__x86_64__) && defined (__linux__) && defined (__GNUC__) && ! defined (__clang__) \
    && ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
 #define NORVIK_WIDE_VECTOR_LOOPS __attribute__ ((target_clones ("avx2", "default")))
#else
 #define NORVIK_WIDE_VECTOR_LOOPS
#endif
