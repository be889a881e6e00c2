/*
 * Keeps a frame's position, target and matrices in step when it is moved or set from a matrix.
 */
#include "graphics/Pivot.h"

namespace Lumra {

void cPivot::SetPosition(float x, float y, float z)
{
    position = {x, y, z};
    target = position + forward.TransformCoord(rotation);
    translation = MatrixTranslation(x, y, z);
}

void cPivot::SetFromMatrix(const cMatrix4& matrix)
{
    const auto& m = matrix.m;
    // Fills the fourth row and column, which the loop leaves alone, so rotation carries no
    // translation of its own.
    rotation.SetIdentity();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rotation.m[i][j] = m[i][j];
        }
    }
    right = {m[0][0], m[0][1], m[0][2]};
    up = {m[1][0], m[1][1], m[1][2]};
    forward = {m[2][0], m[2][1], m[2][2]};
    position = {m[3][0], m[3][1], m[3][2]};
    translation = MatrixTranslation(position.x, position.y, position.z);
    target = position + forward.TransformCoord(rotation);
}

} // namespace Lumra
