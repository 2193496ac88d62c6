/*
 * Pins down the conventions of the math code with values that can be worked out by hand: rotation
 * order and handedness, culling and clipping, curves, colours, rounding and random ranges. The
 * tests share no state, and vectors are compared through IsAt, which allows a small distance for
 * rounding.
 */
#include "engine/math/curve.h"
#include "engine/math/geometry.h"
#include "engine/math/random.h"
#include "support/engine_test.h"

namespace noxa::test {
namespace {

MATCHER_P3(IsAt, x, y, z, "") {
    *result_listener << Format("({0}, {1}, {2})", arg.x, arg.y, arg.z);
    return glm::distance(arg, Vector3(x, y, z)) < 2e-3f;
}

TEST(Rotations, FollowTheLeftHandedConventions) {
    EXPECT_THAT(FromEuler({0, 90, 0}) * kForward, IsAt(1, 0, 0));
    EXPECT_THAT(FromEuler({90, 0, 0}) * kForward, IsAt(0, -1, 0));
    // The turns apply in the order z, x, y: right rolls to up, pitches to forward and yaws back to
    // right.
    EXPECT_THAT(FromEuler({90, 90, 90}) * kRight, IsAt(1, 0, 0));
    EXPECT_THAT(ToEuler(FromEuler({-30, 200, 10})), IsAt(330, 200, 10));
    // At a pitch of 90 yaw and roll turn about the same axis, so the angles are not unique and a
    // turned vector is compared instead. Only 40 - 10 = 30 degrees count: sine 0.5, cosine 0.866.
    EXPECT_THAT(FromEuler(ToEuler(FromEuler({90, 40, 10}))) * kUp, IsAt(0.5, 0, 0.866));
    EXPECT_THAT(ToEuler(LookRotation({-1, 0, 0})), IsAt(0, 270, 0));
    EXPECT_THAT(LookRotation(kUp) * kForward, IsAt(0, 1, 0));
    EXPECT_EQ(LookRotation({}), Quaternion());
    // Opposite directions have no single axis between them, yet a half turn must come out.
    EXPECT_THAT(FromToRotation(kUp, -kUp) * kUp, IsAt(0, -1, 0));
    EXPECT_NEAR(Angle(RotateTowards(Quaternion(), FromEuler({0, 90, 0}), 30), Quaternion()), 30, 0.01);
}

TEST(Geometry, FrustumsBoxesAndObliquePlanes) {
    const Matrix4 projection = Perspective(90, 1, 1, 10);
    const Frustum frustum = Frustum::Of(projection);
    // The view is as wide to each side as it is deep. The box reaches back to z -5.4, where the
    // limit is 5.4: its near side at 5.1 is inside, and the next box starts at 5.6.
    EXPECT_TRUE(frustum.Intersects(Bounds{{5.5f, 0, -5}, Vector3(0.4f)}));
    EXPECT_FALSE(frustum.Intersects(Bounds{{6, 0, -5}, Vector3(0.4f)}));
    EXPECT_FALSE(frustum.Intersects({0, 0, 1}, 1));
    // The plane is z = -3, and a point on it must land on the near depth, -1.
    EXPECT_NEAR(ProjectPoint(Oblique(projection, {0, 0, -1, -3}), {1, 1, -3}).z, -1, 1e-4);
    EXPECT_THAT((Bounds{{}, {2, 1, 0}}.Transformed(Trs({}, FromEuler({0, 90, 0}), Vector3(1))).extents), IsAt(0, 1, 2));
    EXPECT_TRUE((Rect{2, 2, -2, -2}.Overlaps({1, 1, 5, 5}, true)));
}

TEST(Values, CurvesColoursAndRandomRanges) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 10);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 2.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(9), 10);
    curve.postWrapMode = WrapMode::PingPong;
    // Half a unit past the end at 3 runs back to 2.5, which gives 7.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 7.5f);
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f);

    EXPECT_EQ(Color::FromHtml("#f80")->ToHtml(), "FF8800FF");
    EXPECT_FALSE(Color::FromHtml("#12345g"));
    EXPECT_EQ(RoundToInt(2.5), 2);
    // Floor and ceiling, against the library's, out to where they clamp.
    for (const double value : {-2.5, -2.0, -0.25, -0.0, 0.0, 0.75, 3.0, 7.5, -2147483648.5, 2147483647.5, 1e12, -1e12,
                               double(INFINITY), -double(INFINITY), double(NAN)}) {
        SCOPED_TRACE(value);
        // NaN is kept apart because a clamp does not turn it into a number that an int can hold.
        EXPECT_EQ(FloorToInt(value), std::isnan(value) ? 0 : Clamp(std::floor(value), -2147483648.0, 2147483647.0));
        EXPECT_EQ(CeilToInt(value), std::isnan(value) ? 0 : Clamp(std::ceil(value), -2147483648.0, 2147483647.0));
    }

    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(random.Range(-1, 2));
    // The upper end, 2, is never drawn.
    EXPECT_THAT(seen, testing::ElementsAre(-1, 0, 1));
}

}  // namespace
}  // namespace noxa::test
