/*
 * Builds rotations from half angles, computed in double and stored as float, and blends between
 * them.
 */
#include "graphics/Quaternion.h"

#include <cmath>

namespace Lumra {

float Length(const cQuaternion& q)
{
    return std::sqrt(Dot(q, q));
}

cQuaternion& QuaternionNormalize(cQuaternion& q)
{
    const float length = Length(q);
    if (length != 0.0f) {
        q.x /= length;
        q.y /= length;
        q.z /= length;
        q.w /= length;
    }
    return q;
}

cQuaternion QuaternionRotationZ(float angle)
{
    const double half = double(angle) / 2.0;
    return {0.0f, 0.0f, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))};
}

cQuaternion QuaternionRotationAxis(float ax, float ay, float az, float angle)
{
    const float length = std::sqrt(ax * ax + ay * ay + az * az);
    if (length == 0.0f) {
        return {};
    }
    const double half = double(angle) / 2.0;
    // Dividing by the length here normalises the axis in the same step. A zero axis has already
    // returned the identity.
    const float s = static_cast<float>(std::sin(half)) / length;
    return {ax * s, ay * s, az * s, static_cast<float>(std::cos(half))};
}

cQuaternion* QuaternionSlerp(const cQuaternion& from, float t, cQuaternion* out, const cQuaternion& to)
{
    cQuaternion target = to;
    float d = Dot(from, target);
    if (d < 0.0f) {
        d = -d;
        target = {-target.x, -target.y, -target.z, -target.w};
    }
    float a;
    float b;
    // Below this gap sin(theta) nears zero and the division would lose its precision. Halfway from
    // the identity to 90 degrees about z, d is 0.7071 and both weights are 0.5412, giving z 0.3827
    // and w 0.9239, which is 45 degrees.
    if (1.0f - d > 1e-5f) {
        const double theta = std::acos(double(std::fmin(d, 1.0f)));
        const double sinTheta = std::sin(theta);
        a = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
        b = static_cast<float>(std::sin(t * theta) / sinTheta);
    } else {
        a = 1.0f - t;
        b = t;
    }
    // Each component reads only its own inputs, and `to` was copied, so out may point at either
    // input.
    out->x = a * from.x + b * target.x;
    out->y = a * from.y + b * target.y;
    out->z = a * from.z + b * target.z;
    out->w = a * from.w + b * target.w;
    return out;
}

} // namespace Lumra
