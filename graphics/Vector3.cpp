/*
 * Applies 4x4 matrices to row vectors, as points or as directions, and measures and normalizes
 * them.
 */
#include "graphics/Vector3.h"

#include "graphics/Matrix4.h"

#include <cmath>

namespace Lumra {

cVector3 cVector3::TransformCoord(const cMatrix4& matrix) const
{
    const auto& m = matrix.m;
    // With a last column of 0, 0, 0, 1 this is 1 and the division changes nothing; a perspective
    // matrix makes it vary by point.
    const float w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    return {(x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0]) / w,
            (x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1]) / w,
            (x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]) / w};
}

cVector3 cVector3::TransformNormal(const cMatrix4& matrix) const
{
    const auto& m = matrix.m;
    return {x * m[0][0] + y * m[1][0] + z * m[2][0], x * m[0][1] + y * m[1][1] + z * m[2][1],
            x * m[0][2] + y * m[1][2] + z * m[2][2]};
}

float cVector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

cVector3 cVector3::Normalized() const
{
    const float length = Length();
    // Dividing by zero would give NaNs; (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (length == 0.0f) {
        return {};
    }
    return {x / length, y / length, z / length};
}

} // namespace Lumra
