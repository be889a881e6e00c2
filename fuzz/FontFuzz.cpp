// The font reader: the input is a font file. One that loads lays out, measures
// and draws Latin, Japanese and wrapped text at two sizes; its face is let go
// again afterwards.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "FuzzTarget.h"
#include "graphics/Freetype2.h"
#include "graphics/Freetype2Manager.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace Lumra;

WYRM_FUZZ_TARGET(FuzzFontFile)
{
    // A new name each time: faces and font bytes are shared by path.
    static unsigned serial = 0;
    const std::string path = FuzzScratchDir() + "/font" + std::to_string(serial++) + ".ttf";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::size_t faces = cFreetype2Manager::GetInstance()->GetFaceCount();
    {
        cFreetype2 font;
        if (font.Load(path, 16, 96, 48)) {
            font.SetWordWrap(true);
            std::u16string laidOut;
            std::int32_t width = 0;
            font.Layout(0, 0, u"Wyrmhollow \u306e\u30c9\u30e9\u30b4\u30f3 AVA fi\U0001F409", laidOut, &width, nullptr);
            font.MeasureText(u"Ember 12,345 gold", nullptr, 0, 0, nullptr);
            font.DrawText(2, 2, u"Wyrmhollow \u30c9\u30e9\u30b4\u30f3\n\u00c9clat", false);
            font.DrawTextA(0, 20, "AVA Wj|", true);
            font.GetLineHeight();
            font.SetFontSize(40);
            font.DrawText(-5, 30, u"W\u3042", false);
        }
        font.Release();
    }
    FUZZ_CHECK(cFreetype2Manager::GetInstance()->GetFaceCount() == faces);
    std::remove(path.c_str());
    return 0;
}
