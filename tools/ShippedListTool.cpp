// Writes the list of shipped files: each file the content build made in the
// game directory, with its size and the hash of its bytes, so the game names
// any of them that is later damaged or cut short.
//   wyrm_shippedlist <game dir> <list of made files, one absolute path a line> <out list>

#include "framework/FileUtil.h"
#include "framework/ShippedFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: wyrm_shippedlist <game dir> <made files> <out list>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = fs::path(argv[1]).lexically_normal();
    std::ifstream made(argv[2]);
    if (!made) {
        std::fprintf(stderr, "%s: cannot read the file\n", argv[2]);
        return 1;
    }
    std::map<std::string, Lumra::ShippedEntry> files;
    for (std::string line; std::getline(made, line);) {
        if (line.empty()) {
            continue;
        }
        const fs::path relative = fs::path(line).lexically_normal().lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") {
            std::fprintf(stderr, "%s: not in the game directory %s\n", line.c_str(), argv[1]);
            return 1;
        }
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        if (!Lumra::LoadFileToMemory(line, bytes, &size)) {
            std::fprintf(stderr, "%s: cannot read the file\n", line.c_str());
            return 1;
        }
        files[relative.generic_string()] = {size, Lumra::ShippedHash(bytes.get(), size)};
    }
    const std::string text = Lumra::FormatShippedList(files);
    std::map<std::string, Lumra::ShippedEntry> again;
    if (std::string why; !Lumra::ParseShippedList(text, again, why) || again.size() != files.size()) {
        std::fprintf(stderr, "%s: a path cannot be listed (%s)\n", argv[3], why.c_str());
        return 1;
    }
    if (!Lumra::WriteFileAtomically(argv[3], text.data(), text.size())) {
        std::fprintf(stderr, "%s: cannot write\n", argv[3]);
        return 1;
    }
    return 0;
}
