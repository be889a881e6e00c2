#pragma once

#include "graphics/AnimationBox.h"

#include <map>
#include <string>
#include <utility>

namespace Lumra::TestKit {

// Image sizes read from the files themselves (sprite files or PNG), each
// file once.
class cFileImageSizes final : public cImageSource {
public:
    bool GetImageSize(const std::u16string& path, int& width, int& height) override;

private:
    std::map<std::u16string, std::pair<int, int>> m_sizes;
};

} // namespace Lumra::TestKit
