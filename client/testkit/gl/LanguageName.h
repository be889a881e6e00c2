#pragma once

#include <gtest/gtest.h>

#include <string>

namespace Lumra::TestKit {

// Names a test after its language parameter (2 English, 3 Japanese), so a
// failing shot says which language it was drawn in.
struct LanguageName {
    template <typename Param> std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        return info.param == 3 ? "Japanese" : "English";
    }
};

} // namespace Lumra::TestKit
