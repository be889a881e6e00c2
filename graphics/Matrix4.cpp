/*
 * Builds, multiplies, inverts and takes apart 4x4 matrices for row vectors, where in a product the
 * left matrix acts first. The builders start from the identity a new matrix holds and write only
 * the cells that differ. Inverse and Determinant share one set of 2x2 minors. Results that may
 * land in one of their own inputs are gathered in a local array and copied out at the end.
 */
#include "graphics/Matrix4.h"

#include <cmath>
#include <numbers>

namespace Lumra {

void cMatrix4::Multiply(const cMatrix4& other, cMatrix4& out) const
{
    // Writing straight into out would spoil cells still to be read when out is one of the
    // operands, as it is in MultiplyAssign.
    float r[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i][j] =
                m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j] + m[i][3] * other.m[3][j];
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out.m[i][j] = r[i][j];
        }
    }
}

void cMatrix4::MultiplyAssign(const cMatrix4& other)
{
    Multiply(other, *this);
}

void cMatrix4::SetIdentity()
{
    *this = cMatrix4();
}

namespace {

// The 2x2 minors of rows 2 and 3 (and of rows 0 and 1) shared by all sixteen
// cofactors of the expansion.
struct Minors {
    // From rows 0 and 1; indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23.
    float s[6];
    // From rows 2 and 3, with the same column pairs in the same order.
    float c[6];
};

Minors MinorsOf(const float (&m)[4][4])
{
    Minors r;
    r.s[0] = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    r.s[1] = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    r.s[2] = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    r.s[3] = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    r.s[4] = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    r.s[5] = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    r.c[5] = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    r.c[4] = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    r.c[3] = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    r.c[2] = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    r.c[1] = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    r.c[0] = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return r;
}

float DeterminantOf(const Minors& n)
{
    // Each minor of the top rows meets the one over the two remaining columns, so the indices in
    // each product add up to 5: s[0] over columns 0 and 1 goes with c[5] over columns 2 and 3.
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] + n.s[5] * n.c[0];
}

} // namespace

float cMatrix4::Determinant() const
{
    return DeterminantOf(MinorsOf(m));
}

void cMatrix4::Inverse(cMatrix4& out) const
{
    const Minors n = MinorsOf(m);
    const float det = DeterminantOf(n);
    // The limit is on the determinant, not on the scale: a uniform scale of 0.02 has determinant
    // 0.000008 and gives zeros, while 0.03 has 0.000027 and is inverted.
    if (std::fabs(det) < 1e-5f) {
        for (auto& row : out.m) {
            for (float& v : row) {
                v = 0.0f;
            }
        }
        return;
    }
    const float inv = 1.0f / det;
    const auto& s = n.s;
    const auto& c = n.c;
    // Transposed cofactors divided by the determinant. Columns 0 and 1 of the result use the c
    // minors, columns 2 and 3 the s minors. The cells of m are read down to the last line, so out,
    // which may be this matrix, is written only afterwards.
    float r[4][4];
    r[0][0] = (m[1][1] * c[5] - m[1][2] * c[4] + m[1][3] * c[3]) * inv;
    r[0][1] = (-m[0][1] * c[5] + m[0][2] * c[4] - m[0][3] * c[3]) * inv;
    r[0][2] = (m[3][1] * s[5] - m[3][2] * s[4] + m[3][3] * s[3]) * inv;
    r[0][3] = (-m[2][1] * s[5] + m[2][2] * s[4] - m[2][3] * s[3]) * inv;

    r[1][0] = (-m[1][0] * c[5] + m[1][2] * c[2] - m[1][3] * c[1]) * inv;
    r[1][1] = (m[0][0] * c[5] - m[0][2] * c[2] + m[0][3] * c[1]) * inv;
    r[1][2] = (-m[3][0] * s[5] + m[3][2] * s[2] - m[3][3] * s[1]) * inv;
    r[1][3] = (m[2][0] * s[5] - m[2][2] * s[2] + m[2][3] * s[1]) * inv;

    r[2][0] = (m[1][0] * c[4] - m[1][1] * c[2] + m[1][3] * c[0]) * inv;
    r[2][1] = (-m[0][0] * c[4] + m[0][1] * c[2] - m[0][3] * c[0]) * inv;
    r[2][2] = (m[3][0] * s[4] - m[3][1] * s[2] + m[3][3] * s[0]) * inv;
    r[2][3] = (-m[2][0] * s[4] + m[2][1] * s[2] - m[2][3] * s[0]) * inv;

    r[3][0] = (-m[1][0] * c[3] + m[1][1] * c[1] - m[1][2] * c[0]) * inv;
    r[3][1] = (m[0][0] * c[3] - m[0][1] * c[1] + m[0][2] * c[0]) * inv;
    r[3][2] = (-m[3][0] * s[3] + m[3][1] * s[1] - m[3][2] * s[0]) * inv;
    r[3][3] = (m[2][0] * s[3] - m[2][1] * s[1] + m[2][2] * s[0]) * inv;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out.m[i][j] = r[i][j];
        }
    }
}

void cMatrix4::Decompose(cVector3& scale, cVector3& angles, cVector3& translation, int rendererKind) const
{
    translation = {m[3][0], m[3][1], m[3][2]};
    // Each of the first three rows is a rotated unit axis times its scale, so its length is that
    // scale. A length carries no sign: a negative scale comes back positive.
    const auto rowLength = [this](int i) {
        return std::sqrt(m[i][0] * m[i][0] + m[i][1] * m[i][1] + m[i][2] * m[i][2]);
    };
    scale = {rowLength(0), rowLength(1), rowLength(2)};
    const float s = m[2][1] / scale.z;
    // Rounding can push |s| a hair past 1 at a quarter turn; that is the
    // quarter-turn branch, not a square root of a negative number.
    const float c = std::sqrt(std::fmax(0.0f, 1.0f - s * s));
    float pitch;
    float yaw;
    float roll;
    if (c < 1e-5f) {
        pitch = static_cast<float>(s > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
        yaw = static_cast<float>(std::atan2(double(m[2][0] / scale.z), double(m[0][0] / scale.x)));
        roll = 0.0f;
    } else {
        pitch = static_cast<float>(std::atan2(double(s), double(c)));
        yaw = static_cast<float>(std::atan2(double(-m[2][0] / scale.z), double(m[2][2] / scale.z)));
        roll = static_cast<float>(std::atan2(double(-m[0][1] / scale.x), double(m[1][1] / scale.y)));
    }
    if (rendererKind == 0) {
        // The angles found above run opposite to MatrixRotationYawPitchRoll, whose m[2][1] is
        // minus the sine of pitch. For a pitch short of a quarter turn and positive scales,
        // negating all three gives back the angles passed to that builder.
        angles = {-pitch, -yaw, -roll};
    } else {
        angles = {pitch, yaw, -roll};
    }
}

void cMatrix4::SetFromQuaternion(cQuaternion& q)
{
    // The formulas below give a pure rotation only for a unit quaternion.
    QuaternionNormalize(q);
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    // Every cell is written, so the previous contents do not matter. A quarter turn about z, with
    // z and w both about 0.7071, gives m[0][0] = 0 and m[0][1] = 1, matching MatrixRotationZ.
    m[0][0] = 1 - 2 * y * y - 2 * z * z;
    m[0][1] = 2 * x * y + 2 * w * z;
    m[0][2] = 2 * x * z - 2 * w * y;
    m[0][3] = 0;
    m[1][0] = 2 * x * y - 2 * w * z;
    m[1][1] = 1 - 2 * x * x - 2 * z * z;
    m[1][2] = 2 * y * z + 2 * w * x;
    m[1][3] = 0;
    m[2][0] = 2 * x * z + 2 * w * y;
    m[2][1] = 2 * y * z - 2 * w * x;
    m[2][2] = 1 - 2 * x * x - 2 * y * y;
    m[2][3] = 0;
    m[3][0] = 0;
    m[3][1] = 0;
    m[3][2] = 0;
    m[3][3] = 1;
}

cMatrix4 MatrixIdentity()
{
    return cMatrix4();
}

cMatrix4 MatrixTranslation(float x, float y, float z)
{
    cMatrix4 r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

cMatrix4 MatrixScaling(float x, float y, float z)
{
    cMatrix4 r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

namespace {
struct SinCos {
    // The rotation builders unpack this by position, so the sine must stay declared before the
    // cosine.
    float s;
    float c;
};
SinCos SinCosOf(float angle)
{
    // Computed in double and rounded to float once, at the end.
    return {static_cast<float>(std::sin(double(angle))), static_cast<float>(std::cos(double(angle)))};
}
} // namespace

// A positive angle turns +y towards +z.
cMatrix4 MatrixRotationX(float angle)
{
    const auto [s, c] = SinCosOf(angle);
    cMatrix4 r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

// A positive angle turns +z towards +x, which is why the minus sign sits in the upper row here and
// in the lower one for x and z.
cMatrix4 MatrixRotationY(float angle)
{
    const auto [s, c] = SinCosOf(angle);
    cMatrix4 r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

// A positive angle turns +x towards +y.
cMatrix4 MatrixRotationZ(float angle)
{
    const auto [s, c] = SinCosOf(angle);
    cMatrix4 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

cMatrix4 MatrixRotationYawPitchRoll(float yaw, float pitch, float roll)
{
    const auto [sy, cy] = SinCosOf(yaw);
    const auto [sp, cp] = SinCosOf(pitch);
    const auto [sr, cr] = SinCosOf(roll);
    cMatrix4 r;
    // The product MatrixRotationZ(roll) * MatrixRotationX(pitch) * MatrixRotationY(yaw) written
    // out; a change to the sign of one of those builders has to be repeated here.
    r.m[0][0] = cr * cy + sr * sp * sy;
    r.m[0][1] = sr * cp;
    r.m[0][2] = sr * sp * cy - cr * sy;
    r.m[1][0] = cr * sp * sy - sr * cy;
    r.m[1][1] = cr * cp;
    r.m[1][2] = cr * sp * cy + sr * sy;
    r.m[2][0] = cp * sy;
    r.m[2][1] = -sp;
    r.m[2][2] = cp * cy;
    return r;
}

cMatrix4 MatrixTranspose(const cMatrix4& matrix)
{
    cMatrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = matrix.m[j][i];
        }
    }
    return r;
}

cMatrix4 MatrixLookAtLH(const cVector3& eye, const cVector3& at, const cVector3& up)
{
    cVector3 zaxis = (at - eye).Normalized();
    cVector3 xaxis = Cross(up, zaxis).Normalized();
    if (zaxis == cVector3() || xaxis == cVector3()) {
        // Looking nowhere, or along up: keep the axes rather than divide by zero.
        zaxis = {0, 0, 1};
        xaxis = {1, 0, 0};
    }
    // Taken from the final two axes, so it also fits the fallback pair, for which it is (0, 1, 0).
    // Unit axes at right angles need no further normalising.
    const cVector3 yaxis = Cross(zaxis, xaxis);
    cMatrix4 r;
    // The axes go into the columns, which makes this the inverse of the camera's own rotation.
    r.m[0][0] = xaxis.x;
    r.m[0][1] = yaxis.x;
    r.m[0][2] = zaxis.x;
    r.m[1][0] = xaxis.y;
    r.m[1][1] = yaxis.y;
    r.m[1][2] = zaxis.y;
    r.m[2][0] = xaxis.z;
    r.m[2][1] = yaxis.z;
    r.m[2][2] = zaxis.z;
    // Moves the eye to the origin along the new axes: from (0, 0, -5) looking at the origin,
    // m[3][2] is 5, so the target lies at depth 5.
    r.m[3][0] = -Dot(xaxis, eye);
    r.m[3][1] = -Dot(yaxis, eye);
    r.m[3][2] = -Dot(zaxis, eye);
    return r;
}

cMatrix4 MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    // fovY is the full vertical angle in radians; a quarter turn gives a scale of 1. The aspect is
    // width over height.
    const float yScale = static_cast<float>(1.0 / std::tan(double(fovY) / 2.0));
    const float xScale = yScale / aspect;
    cMatrix4 r;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    // With near 1 and far 101 this is 1.01 and m[3][2] is -1.01: depth 1 maps to 0, and depth 101
    // to (102.01 - 1.01) / 101 = 1. Near and far must differ.
    r.m[2][2] = zFar / (zFar - zNear);
    // Copies the view depth into w, so that the later divide by w shrinks distant points; m[3][3]
    // must be 0 for w to be the depth alone.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    r.m[3][3] = 0.0f;
    return r;
}

cMatrix4 MatrixOrthoLH(float width, float height, float zNear, float zFar)
{
    cMatrix4 r;
    // The view is centred on the origin: with width 800, x from -400 to 400 maps to -1 to 1. Here
    // w stays 1, so depth is linear.
    r.m[0][0] = 2.0f / width;
    r.m[1][1] = 2.0f / height;
    r.m[2][2] = 1.0f / (zFar - zNear);
    r.m[3][2] = -zNear / (zFar - zNear);
    return r;
}

cMatrix4 MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar)
{
    cMatrix4 r;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = 1.0f / (zFar - zNear);
    // Shifts the middle of the range to 0: with left 0 and right 800 the scale is 0.0025 and this
    // is -1, so x = 0 lands on -1 and x = 800 on 1. With bottom 600 and top 0, y grows downwards
    // and y = 0 lands on 1.
    r.m[3][0] = (left + right) / (left - right);
    r.m[3][1] = (top + bottom) / (bottom - top);
    r.m[3][2] = -zNear / (zFar - zNear);
    return r;
}

} // namespace Lumra
