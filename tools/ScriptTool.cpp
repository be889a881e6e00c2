// Turns a UTF-8 tab-separated script source (event or adventure stage script)
// into the game's form: UTF-16 little-endian with a byte-order mark. The text
// is otherwise kept exactly, so the game reads the cells the author wrote.

#include "framework/FileUtil.h"
#include "framework/Text.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wyrm_script <source.tsv> <out.pest>\n");
        return 2;
    }
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!Lumra::LoadFileToMemory(std::string(argv[1]), buffer, &length)) {
        std::fprintf(stderr, "%s: cannot read the file\n", argv[1]);
        return 1;
    }
    std::string_view text(buffer.get(), length);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::u16string wide = Lumra::FromUtf8(text);
    if (Lumra::ToUtf8(wide) != text) {
        std::fprintf(stderr, "%s: not valid UTF-8\n", argv[1]);
        return 1;
    }
    if (wide.find(u'\0') != std::u16string::npos) {
        // The game's reader stops at the first zero unit.
        std::fprintf(stderr, "%s: holds a zero character\n", argv[1]);
        return 1;
    }
    std::string bytes;
    bytes.reserve(2 + wide.size() * 2);
    bytes.push_back(static_cast<char>(0xFF));
    bytes.push_back(static_cast<char>(0xFE));
    for (const char16_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    if (!Lumra::WriteFileAtomically(argv[2], bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
