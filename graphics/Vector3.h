#pragma once

namespace Lumra {

class cMatrix4;

// Three floats; points are row vectors (see cMatrix4).
class cVector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr cVector3() = default;
    constexpr cVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // (x, y, z, 1) x matrix, divided by the resulting w.
    cVector3 TransformCoord(const cMatrix4& matrix) const;
    // (x, y, z, 0) x matrix: directions ignore the translation row.
    cVector3 TransformNormal(const cMatrix4& matrix) const;

    float Length() const;
    // A zero vector stays zero.
    cVector3 Normalized() const;

    constexpr cVector3 operator+(const cVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr cVector3 operator-(const cVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr cVector3 operator-() const { return {-x, -y, -z}; }
    constexpr cVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const cVector3&) const = default;
};

constexpr float Dot(const cVector3& a, const cVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr cVector3 Cross(const cVector3& a, const cVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Two floats: texture coordinates and 2D points.
struct cVector2 {
    float u = 0.0f;
    float v = 0.0f;
    constexpr bool operator==(const cVector2&) const = default;
};

} // namespace Lumra
