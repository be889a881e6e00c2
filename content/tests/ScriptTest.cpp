// Event and stage scripts ship as UTF-16LE with a byte-order mark and hold
// exactly the text of their UTF-8 sources.

#include "content/tests/ContentDb.h"

#include "framework/FileUtil.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Lumra {
namespace {

std::string ReadAll(const std::string& path)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(path, buffer, &length)) {
        return {};
    }
    return std::string(buffer.get(), length);
}

TEST(ContentScripts, EveryScriptIsUtf16WithAByteOrderMarkAndReadsBackAsItsSource)
{
    int checked = 0;
    for (const auto& [sourceDir, outDir] : {std::pair{"events", "Events"}, std::pair{"stages", "Stages"}}) {
        for (const auto& entry : std::filesystem::directory_iterator(ContentTest::SourceFile(sourceDir))) {
            if (entry.path().extension() != ".tsv") {
                continue;
            }
            const std::string source = ReadAll(entry.path().string());
            ASSERT_FALSE(source.empty()) << entry.path();
            const std::string built =
                ReadAll(ContentTest::GameFile(std::string(outDir) + "/" + entry.path().stem().string() + ".pest"));
            ASSERT_GE(built.size(), 2u) << entry.path();
            EXPECT_EQ(static_cast<unsigned char>(built[0]), 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(built[1]), 0xFE);
            ASSERT_EQ(built.size() % 2, 0u);
            std::u16string wide;
            for (std::size_t i = 2; i + 1 < built.size(); i += 2) {
                wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(built[i]) |
                                                     (static_cast<unsigned char>(built[i + 1]) << 8)));
            }
            EXPECT_EQ(ToUtf8(wide), source) << entry.path();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace Lumra
