// wyrm_petscript <script.lua> <pet.lub>: stores the dragon model script in
// the game's scrambled form.
#include "client/pets/PetScriptFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Reads the whole script, scrambles it in memory and stores it through a temporary file. Returns 2
// for a wrong number of arguments and 1 when a file cannot be read or written.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wyrm_petscript <script.lua> <pet.lub>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "wyrm_petscript: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::uint8_t> file = Lumra::ScramblePetScript(text);
    // Written beside the target first, so a write that fails here leaves an existing output file
    // as it was.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        // The block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (!out) {
            std::fprintf(stderr, "wyrm_petscript: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "wyrm_petscript: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
