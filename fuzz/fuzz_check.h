#pragma once
// A property that fails stops the run, so libFuzzer keeps the input and the corpus replay fails.
#include <cstdio>
#include <cstdlib>

#define QRV_FUZZ_CHECK(condition)                                                                 \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
