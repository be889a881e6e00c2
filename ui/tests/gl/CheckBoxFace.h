#pragma once

#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Lumra::TestKit {

// A check box or radio face: 24 x 24, paper with an ink rim; frames 3 to 5
// carry the gold mark, 6 is the grey disabled face.
inline ArgbImage CheckBoxFace(bool round, int frame)
{
    constexpr std::uint32_t kFaceInk = 0xFF3B2519u;
    constexpr std::uint32_t kFacePaper = 0xFFF7EBD3u;
    ArgbImage image;
    image.width = image.height = 24;
    image.pixels.assign(24 * 24, 0);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const double dx = x - 11.5, dy = y - 11.5;
            const double d = round ? std::sqrt(dx * dx + dy * dy) : std::max(std::fabs(dx), std::fabs(dy));
            std::uint32_t argb = 0;
            if (d <= 11.5) {
                argb = d > 9.5 ? kFaceInk
                               : (frame == 6                 ? 0xFFAAA59Bu
                                  : frame == 1 || frame == 4 ? 0xFFE6D1AAu
                                                             : kFacePaper);
                if (frame >= 3 && frame <= 5 && d <= 5.5) {
                    argb = 0xFFF2C14Eu;
                }
            }
            image.At(std::uint32_t(x), std::uint32_t(y)) = argb;
        }
    }
    return image;
}

// The seven faces of each kind in a folder: "check0.png" to "check6.png"
// and "radio0.png" to "radio6.png".
inline std::string CheckBoxFaceFile(const cTempDir& dir, bool round, int frame)
{
    return dir.File((round ? "radio" : "check") + std::to_string(frame) + ".png");
}
inline void WriteCheckBoxFaces(const cTempDir& dir)
{
    for (int i = 0; i < 7; ++i) {
        for (bool round : {false, true}) {
            ASSERT_TRUE(WritePngFile(CheckBoxFaceFile(dir, round, i), CheckBoxFace(round, i)));
        }
    }
}
// Gives a box its first `frames` faces of the kind.
template <typename Box> void LoadCheckBoxFaces(Box& box, const cTempDir& dir, bool round, int frames)
{
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(box.AddImageFile(FromUtf8(CheckBoxFaceFile(dir, round, i))));
    }
}

} // namespace Lumra::TestKit
