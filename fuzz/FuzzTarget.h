#pragma once

#include <cstddef>
#include <cstdint>

// A fuzz target that lives in a test program: `WYRM_FUZZ_TARGET(FuzzPuppetFiles) { ... }`
// defines the entry as an ordinary function, so several targets share one test
// program, and in the libFuzzer build (WYRM_FUZZ_MAIN) also as libFuzzer's entry.
#ifdef WYRM_FUZZ_MAIN
#define WYRM_FUZZ_ENTRY(name)                                                                                          \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                                  \
    {                                                                                                                  \
        return name(data, size);                                                                                       \
    }
#else
#define WYRM_FUZZ_ENTRY(name)
#endif

#define WYRM_FUZZ_TARGET(name)                                                                                         \
    int name(const std::uint8_t* data, std::size_t size);                                                              \
    WYRM_FUZZ_ENTRY(name)                                                                                              \
    int name(const std::uint8_t* data, std::size_t size)

using FuzzTargetFunction = int (*)(const std::uint8_t* data, std::size_t size);
