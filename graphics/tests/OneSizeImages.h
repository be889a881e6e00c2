#pragma once

#include "graphics/AnimationBox.h"

#include <string>

namespace Lumra::TestKit {

// A frame source that gives every image one size: the tests' parts need no
// files.
class cOneSizeImages final : public cImageSource {
public:
    cOneSizeImages(int width, int height) : m_width(width), m_height(height) {}
    bool GetImageSize(const std::u16string&, int& width, int& height) override
    {
        width = m_width;
        height = m_height;
        return true;
    }

private:
    int m_width;
    int m_height;
};

} // namespace Lumra::TestKit
