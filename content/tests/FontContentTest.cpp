// Every font of the font table is in the game directory under its exact name,
// opens as a face, and has a glyph for every character of its language's texts.

#include "content/tests/ContentDb.h"

#include "framework/Text.h"
#include "graphics/Freetype2.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Lumra {
namespace {

using ContentTest::cDb;
using ContentTest::GameFile;

// A join pairs each font with the name of its language's text table; the font is loaded as a face
// and that table's strings are decoded one character at a time. Misses collect in a set, so a
// character that occurs many times is reported once.
TEST(FontContent, EveryFontHasTheGlyphsOfItsLanguage)
{
    cDb game(GameFile("DB/brisale.db"));
    ASSERT_TRUE(game.IsOpen());
    const auto fonts = game.Query("select f.filename, l.table_name from font f join language l on l.id = f.lang_type;");
    ASSERT_FALSE(fonts.empty());
    for (const cDb::Row& row : fonts) {
        ASSERT_TRUE(row[0] && row[1]);
        const std::string& file = *row[0];
        SCOPED_TRACE(file);
        cFreetype2 font;
        ASSERT_TRUE(font.Load(GameFile(file), 16, 8, 8));
        auto* face = const_cast<FT_Face>(font.GetFace());

        std::set<char32_t> missing;
        std::size_t checked = 0;
        for (const std::string& text : game.Column("select string from " + *row[1] + ";")) {
            const std::u16string wide = FromUtf8(text);
            for (std::size_t i = 0; i < wide.size(); ++i) {
                char32_t c = wide[i];
                // Characters beyond U+FFFF arrive as two UTF-16 units: D83D DE00 becomes 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600. The ++i consumes the second unit, which would
                // otherwise be looked up alone.
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size())
                    c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
                // Control characters such as line breaks need no glyph and don't count as checked.
                if (c < 0x20)
                    continue;
                ++checked;
                if (FT_Get_Char_Index(face, c) == 0)
                    missing.insert(c);
            }
        }
        std::string list;
        for (char32_t c : missing)
            list += ToUtf8(std::u16string(1, static_cast<char16_t>(c))) + " ";
        // Without this floor, an empty text table would pass with nothing looked up.
        EXPECT_GT(checked, 1000u);
        EXPECT_TRUE(missing.empty()) << "no glyph for: " << list;
    }
}

} // namespace
} // namespace Lumra
