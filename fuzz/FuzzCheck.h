#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property stops the process: libFuzzer keeps the input as a crash
// and a corpus replay fails.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                              \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
