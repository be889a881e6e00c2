/*
 * Collects and sorts all paths before running any, so the replay order does not hang on the
 * directory walk. The target's return value is ignored.
 */
#include "FuzzCorpus.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

std::size_t ReplayFuzzCorpus(const std::string& folder, FuzzTargetFunction target)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overload makes a missing folder a plain false instead of an exception.
    if (!fs::is_directory(folder, error)) {
        return 0;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Named before it runs: a crash leaves the name as the last line.
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.string().c_str(), input.size());
        // Stream iterators cannot tell the size ahead, so `input` may have grown with spare
        // capacity that would hide a short overrun.
        std::vector<std::uint8_t> exact(input.begin(), input.end());
        target(exact.data(), exact.size());
    }
    return files.size();
}
