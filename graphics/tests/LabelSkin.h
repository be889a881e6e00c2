#pragma once

// The puppet tests' skin with a text: its "label" part hung on the "body"
// bone of a skeleton of two bones.

#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PuppetFiles.h"
#include "graphics/SkelAnimSkin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra::TestKit {

inline const std::string kLabelSkinFont = std::string(WYRM_GAME_DIR) + "/ResourceFiles/Fonts/DejaVuSans.ttf";

// Hangs the "label" part on a "body" bone 30 long at (x, y) from "root",
// turned by angle, loads that skeleton from a file in dir and shows the
// parts.
inline void HangLabelOnBody(cSkelAnimSkin& skin, const cTempDir& dir, float x, float y, float angle)
{
    skin.FindPart(u"label")->parentName = u"body";
    SkeletonFile file;
    file.bones.resize(2);
    file.bones[0].name = "root";
    file.bones[1] = {{x, y, 30, angle, 1, 1, 0}, 0, "body", "root", {}};
    const std::vector<std::uint8_t> bytes = WriteSkeletonFile(file);
    ASSERT_TRUE(skin.LoadSkeleton(FromUtf8(dir.Write("s.lskl", std::string(bytes.begin(), bytes.end())))));
    skin.ShowParts();
}

} // namespace Lumra::TestKit
