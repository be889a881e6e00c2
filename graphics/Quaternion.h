#pragma once

namespace Lumra {

// x, y, z and the scalar part w.
class cQuaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr cQuaternion() = default;
    constexpr cQuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr bool operator==(const cQuaternion&) const = default;
};

constexpr float Dot(const cQuaternion& a, const cQuaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Length(const cQuaternion& q);
// Divides by the 4-component length; a zero quaternion is left as it is.
cQuaternion& QuaternionNormalize(cQuaternion& q);
// The unit rotation by `angle` radians about z: (0, 0, sin(angle/2), cos(angle/2)).
cQuaternion QuaternionRotationZ(float angle);
// The unit rotation by `angle` radians about a (not necessarily unit) axis.
cQuaternion QuaternionRotationAxis(float ax, float ay, float az, float angle);

// Spherical blend from `from` (t = 0) to `to` (t = 1), the shorter way round:
// a negative dot product flips `to`. Nearly equal rotations blend linearly.
// The result is not normalised. Returns `out`.
cQuaternion* QuaternionSlerp(const cQuaternion& from, float t, cQuaternion* out, const cQuaternion& to);

} // namespace Lumra
