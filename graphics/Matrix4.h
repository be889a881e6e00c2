#pragma once

#include "graphics/Quaternion.h"
#include "graphics/Vector3.h"

namespace Lumra {

// 4x4 floats, row-major, used with row vectors: a point is point x matrix and
// the translation sits in the fourth row (m[3][0..2]). Builders are
// left-handed, as the game's renderer expects.
class cMatrix4 {
public:
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    constexpr cMatrix4() = default;

    float* Data() { return &m[0][0]; }
    const float* Data() const { return &m[0][0]; }

    void Copy(const cMatrix4& source) { *this = source; }
    // out = this x other; out may be this or other.
    void Multiply(const cMatrix4& other, cMatrix4& out) const;
    // this = this x other.
    void MultiplyAssign(const cMatrix4& other);
    void SetIdentity();
    // out = the inverse; all zeros when |determinant| < 1e-5. out may be this.
    void Inverse(cMatrix4& out) const;
    float Determinant() const;
    // Translation, per-axis scale and the (pitch, yaw, roll) angles of a
    // scale-rotate-translate matrix. With renderer kind 0 all three angles are
    // negated, with any other kind only roll.
    void Decompose(cVector3& scale, cVector3& angles, cVector3& translation, int rendererKind) const;
    // Normalises q in place first (the caller's quaternion changes).
    void SetFromQuaternion(cQuaternion& q);

    cMatrix4 operator*(const cMatrix4& other) const
    {
        cMatrix4 out;
        Multiply(other, out);
        return out;
    }
    bool operator==(const cMatrix4&) const = default;
};

// Builders in place of the platform's matrix helpers (all left-handed,
// row-vector convention).
cMatrix4 MatrixIdentity();
cMatrix4 MatrixTranslation(float x, float y, float z);
cMatrix4 MatrixScaling(float x, float y, float z);
cMatrix4 MatrixRotationX(float angle);
cMatrix4 MatrixRotationY(float angle);
cMatrix4 MatrixRotationZ(float angle);
// Roll about z, then pitch about x, then yaw about y.
cMatrix4 MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
cMatrix4 MatrixTranspose(const cMatrix4& matrix);
// View matrix looking from eye at `at`; a degenerate direction or up vector
// gives a view without rotation rather than not-a-number values.
cMatrix4 MatrixLookAtLH(const cVector3& eye, const cVector3& at, const cVector3& up);
// Projection onto depth 0..1 between the near and far planes.
cMatrix4 MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
cMatrix4 MatrixOrthoLH(float width, float height, float zNear, float zFar);
cMatrix4 MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);

} // namespace Lumra
