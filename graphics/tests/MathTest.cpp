#include "graphics/Matrix4.h"
#include "graphics/tests/MatrixNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Lumra {
namespace {

constexpr float kMathPi = std::numbers::pi_v<float>;

void ExpectNear(const cMatrix4& a, const cMatrix4& b, float tolerance = 1e-5f)
{
    TestKit::ExpectMatrixNear(a, b, tolerance);
}

cMatrix4 Make(std::initializer_list<float> values)
{
    cMatrix4 r;
    int k = 0;
    for (float v : values) {
        r.m[k / 4][k % 4] = v;
        ++k;
    }
    return r;
}

TEST(MatrixTest, MultiplyIsRowTimesColumnAndAppliesLeftFirst)
{
    const cMatrix4 a = Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const cMatrix4 b = Make({17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
    cMatrix4 out;
    a.Multiply(b, out);
    EXPECT_EQ(out.m[0][0], 1 * 17 + 2 * 21 + 3 * 25 + 4 * 29);
    EXPECT_EQ(out.m[3][2], 13 * 19 + 14 * 23 + 15 * 27 + 16 * 31);
    cMatrix4 same = a;
    same.MultiplyAssign(b);
    EXPECT_EQ(same, out);
    // Aliased output.
    cMatrix4 c = b;
    a.Multiply(c, c);
    EXPECT_EQ(c, out);

    // Scale then translate: the point is scaled first (row vectors).
    const cVector3 p = cVector3(1, 2, 3).TransformCoord(MatrixScaling(2, 2, 2) * MatrixTranslation(10, 0, 0));
    EXPECT_EQ(p, cVector3(12, 4, 6));
}

TEST(MatrixTest, InverseUndoesAGeneralMatrixAndZeroesANearSingularOne)
{
    cMatrix4 identityInverse;
    MatrixIdentity().Inverse(identityInverse);
    EXPECT_EQ(identityInverse, MatrixIdentity());

    const cMatrix4 m =
        MatrixRotationYawPitchRoll(0.3f, -1.1f, 2.0f) * MatrixScaling(2, 3, 0.5f) * MatrixTranslation(5, -7, 9);
    cMatrix4 inv;
    m.Inverse(inv);
    ExpectNear(m * inv, MatrixIdentity());
    ExpectNear(inv * m, MatrixIdentity());

    // A full matrix with a non-trivial fourth column.
    const cMatrix4 full = Make({2, 0, 1, 3, 1, 1, 0, 2, 0, 4, 1, 1, 3, 0, 2, 5});
    cMatrix4 fullInv;
    full.Inverse(fullInv);
    ExpectNear(full * fullInv, MatrixIdentity(), 1e-4f);
    // Inverse in place.
    cMatrix4 inPlace = full;
    inPlace.Inverse(inPlace);
    EXPECT_EQ(inPlace, fullInv);

    // Determinant 1e-6: below the threshold, so all zeros.
    const cMatrix4 tiny = MatrixScaling(0.01f, 0.01f, 0.01f);
    EXPECT_NEAR(tiny.Determinant(), 1e-6f, 1e-9f);
    cMatrix4 zero = MatrixIdentity();
    tiny.Inverse(zero);
    for (const auto& row : zero.m) {
        for (float v : row) {
            EXPECT_EQ(v, 0.0f);
        }
    }
    // Just above the threshold still inverts.
    const cMatrix4 small = MatrixScaling(0.1f, 0.1f, 0.01f);
    cMatrix4 smallInv;
    small.Inverse(smallInv);
    EXPECT_NEAR(smallInv.m[2][2], 100.0f, 1e-2f);
}

TEST(MatrixTest, DecomposeIdentityGivesUnitScaleAndZeroAngles)
{
    for (int kind : {0, 1}) {
        cVector3 scale;
        cVector3 angles{9, 9, 9};
        cVector3 translation{9, 9, 9};
        MatrixIdentity().Decompose(scale, angles, translation, kind);
        EXPECT_EQ(scale, cVector3(1, 1, 1));
        EXPECT_EQ(translation, cVector3(0, 0, 0));
        // Negative zero compares equal.
        EXPECT_EQ(angles, cVector3(0, 0, 0));
    }
}

TEST(MatrixTest, DecomposeRecoversScaleTranslationAndAnglesWithEachSignConvention)
{
    const float yaw = 0.4f;
    const float pitch = -0.7f;
    const float roll = 1.2f;
    const cMatrix4 m =
        MatrixScaling(2, 3, 4) * MatrixRotationYawPitchRoll(yaw, pitch, roll) * MatrixTranslation(1, -2, 3);
    cVector3 scale;
    cVector3 angles;
    cVector3 translation;
    m.Decompose(scale, angles, translation, 0);
    EXPECT_NEAR(scale.x, 2, 1e-5f);
    EXPECT_NEAR(scale.y, 3, 1e-5f);
    EXPECT_NEAR(scale.z, 4, 1e-5f);
    EXPECT_EQ(translation, cVector3(1, -2, 3));
    // The raw angles are the builder's negated; kind 0 negates all three back.
    EXPECT_NEAR(angles.x, pitch, 1e-5f);
    EXPECT_NEAR(angles.y, yaw, 1e-5f);
    EXPECT_NEAR(angles.z, roll, 1e-5f);

    // Any other kind negates only roll.
    cVector3 other;
    m.Decompose(scale, other, translation, 3);
    EXPECT_NEAR(other.x, -pitch, 1e-5f);
    EXPECT_NEAR(other.y, -yaw, 1e-5f);
    EXPECT_NEAR(other.z, roll, 1e-5f);
}

TEST(MatrixTest, DecomposeQuarterTurnAboutXTakesTheGimbalBranch)
{
    // +90 degrees about x: m21 = -1 after scale, so c = 0.
    for (float angle : {kMathPi / 2, -kMathPi / 2}) {
        const cMatrix4 m = MatrixScaling(2, 2, 2) * MatrixRotationX(angle);
        cVector3 scale;
        cVector3 angles;
        cVector3 translation;
        m.Decompose(scale, angles, translation, 1);
        EXPECT_EQ(angles.z, 0.0f);
        EXPECT_FALSE(std::isnan(angles.x) || std::isnan(angles.y));
        // s = m21 / scale.z = -sin(angle).
        EXPECT_NEAR(angles.x, angle > 0 ? -kMathPi / 2 : kMathPi / 2, 1e-6f);
        EXPECT_NEAR(angles.y, 0.0f, 1e-6f);
    }
    // Rounding past |s| = 1 stays in that branch instead of a square root of a
    // negative number.
    cMatrix4 over;
    over.m[2][1] = 1.0000001f;
    over.m[2][2] = 0.0f;
    cVector3 scale;
    cVector3 angles;
    cVector3 translation;
    over.Decompose(scale, angles, translation, 1);
    EXPECT_FALSE(std::isnan(angles.x) || std::isnan(angles.y) || std::isnan(angles.z));
    EXPECT_NEAR(angles.x, kMathPi / 2, 1e-6f);
}

TEST(QuaternionTest, SetFromQuaternionNormalisesTheCallersQuaternion)
{
    cQuaternion q{0, 0, 0, 2};
    cMatrix4 m = MatrixScaling(5, 5, 5);
    m.SetFromQuaternion(q);
    EXPECT_EQ(m, MatrixIdentity());
    EXPECT_EQ(q, cQuaternion(0, 0, 0, 1));

    cQuaternion z = QuaternionRotationZ(0.8f);
    m.SetFromQuaternion(z);
    ExpectNear(m, MatrixRotationZ(0.8f));
    cQuaternion axis = QuaternionRotationAxis(0, 3, 0, -1.3f);
    m.SetFromQuaternion(axis);
    ExpectNear(m, MatrixRotationY(-1.3f));
}

TEST(QuaternionTest, SlerpOfEqualAndOppositeQuaternionsBlendsLinearly)
{
    const cQuaternion q = QuaternionRotationZ(1.0f);
    cQuaternion out;
    EXPECT_EQ(QuaternionSlerp(q, 0.3f, &out, q), &out);
    EXPECT_NEAR(out.z, q.z, 1e-7f);
    EXPECT_NEAR(out.w, q.w, 1e-7f);

    // Dot product -1: the second is negated and lands on the first.
    const cQuaternion opposite{-q.x, -q.y, -q.z, -q.w};
    QuaternionSlerp(q, 0.3f, &out, opposite);
    EXPECT_NEAR(out.z, q.z, 1e-7f);
    EXPECT_NEAR(out.w, q.w, 1e-7f);

    // Not normalised in the linear branch: 0.7 q + 0.3 q of a non-unit q.
    const cQuaternion big{0, 0, 0, 2};
    QuaternionSlerp(big, 0.3f, &out, big);
    EXPECT_NEAR(out.w, 2.0f, 1e-6f);
}

TEST(QuaternionTest, SlerpTakesTheShorterWayAtConstantSpeed)
{
    const cQuaternion a = QuaternionRotationZ(0.0f);
    const cQuaternion b = QuaternionRotationZ(kMathPi / 2);
    cQuaternion out;
    QuaternionSlerp(a, 0.5f, &out, b);
    const cQuaternion mid = QuaternionRotationZ(kMathPi / 4);
    EXPECT_NEAR(out.z, mid.z, 1e-6f);
    EXPECT_NEAR(out.w, mid.w, 1e-6f);
    EXPECT_NEAR(Length(out), 1.0f, 1e-6f);

    // From 170 degrees to -170 degrees goes through 180, not through 0.
    const cQuaternion from = QuaternionRotationZ(170.0f * kMathPi / 180);
    const cQuaternion to = QuaternionRotationZ(-170.0f * kMathPi / 180);
    QuaternionSlerp(from, 0.5f, &out, to);
    cMatrix4 m;
    m.SetFromQuaternion(out);
    EXPECT_NEAR(m.m[0][0], -1.0f, 1e-5f);
}

TEST(VectorTest, TransformCoordDividesByW)
{
    cMatrix4 m = MatrixTranslation(2, 4, 6);
    m.m[3][3] = 2.0f;
    EXPECT_EQ(cVector3(2, 4, 6).TransformCoord(m), cVector3(2, 4, 6));
    cMatrix4 half;
    half.m[3][3] = 2.0f;
    EXPECT_EQ(cVector3(3, -5, 8).TransformCoord(half), cVector3(1.5f, -2.5f, 4));
    // w from the fourth column of every row.
    cMatrix4 perspective;
    perspective.m[2][3] = 1.0f;
    perspective.m[3][3] = 0.0f;
    EXPECT_EQ(cVector3(4, 8, 2).TransformCoord(perspective), cVector3(2, 4, 1));
    // Directions ignore translation.
    EXPECT_EQ(cVector3(1, 0, 0).TransformNormal(MatrixTranslation(5, 5, 5)), cVector3(1, 0, 0));
}

TEST(BuilderTest, RotationsAreLeftHandedAndYawPitchRollComposesRollPitchYaw)
{
    // Left-handed: +90 degrees about y turns +z into +x... and x into -z.
    const cVector3 x = cVector3(1, 0, 0).TransformCoord(MatrixRotationY(kMathPi / 2));
    EXPECT_NEAR(x.z, -1.0f, 1e-6f);
    const cVector3 y = cVector3(1, 0, 0).TransformCoord(MatrixRotationZ(kMathPi / 2));
    EXPECT_NEAR(y.y, 1.0f, 1e-6f);
    ExpectNear(MatrixRotationYawPitchRoll(0.5f, -0.25f, 1.5f),
               MatrixRotationZ(1.5f) * MatrixRotationX(-0.25f) * MatrixRotationY(0.5f));
    ExpectNear(MatrixTranspose(MatrixRotationX(0.7f)), MatrixRotationX(-0.7f));
}

TEST(BuilderTest, LookAtAndPerspectiveMapTheViewVolume)
{
    // The game's UI camera: from (0, 0, -50) at the origin.
    const cMatrix4 view = MatrixLookAtLH({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(cVector3(0, 0, 0).TransformCoord(view), cVector3(0, 0, 50));
    EXPECT_EQ(cVector3(3, 4, 0).TransformCoord(view), cVector3(3, 4, 50));
    // Looking down +x: world +x is ahead, world +z is to the left.
    const cMatrix4 side = MatrixLookAtLH({0, 0, 0}, {10, 0, 0}, {0, 1, 0});
    const cVector3 ahead = cVector3(5, 0, 0).TransformCoord(side);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-6f);
    EXPECT_NEAR(cVector3(0, 0, 1).TransformCoord(side).x, -1.0f, 1e-6f);
    // Degenerate: no not-a-number values.
    const cMatrix4 stuck = MatrixLookAtLH({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
    EXPECT_FALSE(std::isnan(stuck.m[0][0]));

    const cMatrix4 proj = MatrixPerspectiveFovLH(kMathPi / 4, 4.0f / 3.0f, 1.0f, 1000.0f);
    EXPECT_NEAR(cVector3(0, 0, 1).TransformCoord(proj).z, 0.0f, 1e-6f);
    EXPECT_NEAR(cVector3(0, 0, 1000).TransformCoord(proj).z, 1.0f, 1e-5f);
    // The top edge of the field of view at depth 10 lands on y = 1.
    EXPECT_NEAR(cVector3(0, 10 * std::tan(kMathPi / 8), 10).TransformCoord(proj).y, 1.0f, 1e-5f);

    const cMatrix4 ortho = MatrixOrthoOffCenterLH(0, 800, 600, 0, 0, 1);
    const cVector3 corner = cVector3(800, 600, 0.5f).TransformCoord(ortho);
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-6f);
    EXPECT_NEAR(corner.z, 0.5f, 1e-6f);
    EXPECT_EQ(MatrixOrthoLH(2, 2, 0, 1), MatrixIdentity());
}

} // namespace
} // namespace Lumra
