// The layout readers: the first byte picks the box that reads the rest as its
// XML layout. 0: an image box; 1: a multi-image box; 2: a resizing frame;
// 3: an animation. Layouts name the pictures "a.png" (32 x 16) and "b.png"
// (8 x 8), which lie beside them; a box that loads is drawn once.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "FuzzTarget.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "graphics/Image.h"
#include "graphics/PngFile.h"
#include "graphics/AnimationBox.h"
#include "ui/ImageBox.h"
#include "ui/MultiImageBox.h"
#include "ui/ResizingBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"

#include <fstream>
#include <span>
#include <string>
#include <vector>

using namespace Lumra;

namespace {

// Hands fuzz bytes to one of four kinds of box as a layout file and draws the box if it loads. The
// pictures are written once, by a static object built on the first non-empty input, while the
// layout file is replaced for each input. The renderer is a local, so it is given to the shared
// manager before a box is made and taken back after the box is released.
struct Folder {
    std::string path = FuzzScratchDir() + "/";
    Folder()
    {
        for (auto [name, w, h] : {std::tuple{"a.png", 32u, 16u}, std::tuple{"b.png", 8u, 8u}}) {
            ArgbImage image;
            image.width = w;
            image.height = h;
            image.pixels.assign(std::size_t(w) * h, 0xFF336699u);
            FUZZ_CHECK(WritePngFile(path + name, image));
        }
    }
};

} // namespace

WYRM_FUZZ_TARGET(FuzzLayoutFile)
{
    if (size == 0) {
        return 0;
    }
    static const Folder folder;
    {
        // The stream is closed at the end of this block, so the bytes are in the file before a box
        // opens it. Truncating keeps the tail of a longer earlier layout out; a one-byte input
        // gives an empty file.
        std::ofstream out(folder.path + "layout.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    cRecordingRenderer renderer{640, 480};
    cUIManager& manager = *cSingleTone<cUIManager>::GetInstance();
    manager.SetRenderer(&renderer, 0);
    const std::u16string base = FromUtf8(folder.path);
    const std::u16string file = base + u"layout.xml";
    switch (data[0] % 4) {
    case 0: {
        cImageBox box;
        FUZZ_CHECK(box.Create(&renderer, 64, 64));
        std::vector<std::int32_t> ids;
        if (box.LoadXML(u"layout.xml", &ids, base.c_str())) {
            box.Render();
        }
        box.Release();
        break;
    }
    case 1: {
        cMultiImageBox box;
        FUZZ_CHECK(box.Create(&renderer));
        if (box.LoadXML(u"layout.xml", base.c_str())) {
            box.Render();
        }
        box.Release();
        break;
    }
    case 2: {
        cResizingBox box;
        if (box.LoadXML(&renderer, file.c_str(), 120, 40)) {
            box.Render();
        }
        box.Release();
        break;
    }
    default: {
        cAnimationBox box;
        FUZZ_CHECK(box.Create(nullptr, 64, 64));
        if (box.LoadXML(u"layout.xml", base.c_str())) {
            box.Render();
        }
        box.Release();
        break;
    }
    }
    // Runs after the switch on each path, so no box is left when the manager lets go. The renderer
    // must be detached here, because it is destroyed on return.
    manager.Release();
    manager.SetRenderer(nullptr, 4);
    return 0;
}
