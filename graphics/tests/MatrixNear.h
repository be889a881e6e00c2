#pragma once

#include "graphics/Matrix4.h"

#include <gtest/gtest.h>

namespace Lumra::TestKit {

// Every element of a within tolerance of b's.
inline void ExpectMatrixNear(const cMatrix4& a, const cMatrix4& b, float tolerance)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "row " << r << " column " << c;
        }
    }
}

} // namespace Lumra::TestKit
