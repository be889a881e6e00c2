#pragma once

// A control test whose pictures and layouts are files of its own: the
// interface's root as UiRootFixture sets it, and a folder the test writes them
// in.

#include "graphics/tests/SolidPng.h"
#include "UiRootFixture.h"

#include "framework/Text.h"
#include "framework/testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Lumra::TestKit {

class UiFilesFixture : public UiRootFixture {
protected:
    using UiRootFixture::UiRootFixture;

    // A picture of one colour in the folder.
    void WriteImage(const std::string& name, std::uint32_t w, std::uint32_t h, std::uint32_t argb)
    {
        ASSERT_TRUE(WriteSolidPng(dir.File(name), w, h, argb));
    }
    // A file's path in the folder, as the controls take it.
    std::u16string File(const std::string& name) const { return FromUtf8(dir.File(name)); }

    cTempDir dir;
};

} // namespace Lumra::TestKit
