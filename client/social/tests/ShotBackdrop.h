#pragma once

// The picture the off-screen shots of the portraits and the library are
// drawn over: screen-sized, behind everything.

#include "ui/ImageBox.h"

#include <cstdint>

namespace Lumra::SocialTest {

inline bool MakeShotBackdrop(cImageBox& backdrop, cRenderer* renderer, const char16_t* picture, std::uint32_t width,
                             std::uint32_t height)
{
    if (!backdrop.Create(renderer, 1, 1) || !backdrop.AddImageFile(picture) || !backdrop.SetSize(width, height)) {
        return false;
    }
    backdrop.SetDepth(-100);
    return true;
}

} // namespace Lumra::SocialTest
