/*
 * Checks quaternion rotations, their conversion to and from Euler angles in degrees, and two
 * helpers that keep angles or a rotation between calls. Many tests build a rotation, apply it to
 * axes or read its angles back, and compare rotations rather than raw numbers, since different
 * angles or opposite signs can describe the same turn. The order of composition, which runs z,
 * then x, then y for Euler angles, underlies most of the expected values. The remaining tests look
 * for finite, well-formed results where the maths breaks down: zero vectors, opposite directions,
 * the poles and extreme sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/euler_memo.h"
#include "engine/math/quaternion.h"
#include "math_expect.h"

namespace pw {
namespace {

using testing::IsUnit;
using testing::Near;
using testing::SameRotation;

// True when the three angles lie in [0, 360). The range is half-open, so 360 itself fails and must
// be reported as 0. NaN fails both comparisons and is rejected too.
bool InDegreeRange(Vector3 e) {
    for (int i = 0; i < 3; ++i)
        if (!(e[i] >= 0.0f && e[i] < 360.0f)) return false;
    return true;
}

// Known quaternions worked out by hand from qy * qx * qz, each factor (axis sin(a/2), cos(a/2)).
TEST(Quaternion, EulerMatchesHandComputedQuaternions) {
    // Sine and cosine of 45 degrees, the half angle of a quarter turn.
    const float h = std::sqrt(0.5f);
    struct Case {
        Vector3 euler;
        Quaternion expected;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0, 1}},
        {{90, 0, 0}, {h, 0, 0, h}},
        {{0, 90, 0}, {0, h, 0, h}},
        {{0, 0, 90}, {0, 0, h, h}},
        {{0, 180, 0}, {0, 1, 0, 0}},
        {{0, 0, 180}, {0, 0, 1, 0}},
        {{30, 0, 0}, {0.258819f, 0, 0, 0.965926f}},
        {{-30, 0, 0}, {-0.258819f, 0, 0, 0.965926f}},
        {{90, 90, 0}, {0.5f, 0.5f, -0.5f, 0.5f}},
        {{0, 90, 90}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{45, 45, 45}, {0.461940f, 0.191342f, 0.191342f, 0.844623f}},
        {{10, 20, 30}, {0.127679f, 0.144878f, 0.239298f, 0.951549f}},
        {{0, 370, 0}, {0, -0.087156f, 0, -0.996195f}},
        {{10, -20, 400}, {-0.021490f, 0.191911f, -0.349764f, -0.916719f}},
        {{30, 200, 300}, {0.514548f, -0.801336f, 0.136873f, 0.272703f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.euler));
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(IsUnit(q));
        // SameRotation accepts either sign, while the table also records the sign that the formula
        // gives. For 370 about y the half angle is 185 degrees, whose sine is -0.087 and cosine
        // -0.996, so both parts are negative although the turn is only 10 degrees.
        EXPECT_TRUE(SameRotation(q, c.expected, 0.001f));
        EXPECT_TRUE(q == c.expected);
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 input;
        Vector3 expected;  // the canonical triplet: x in [0, 90] or [270, 360)
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{45, 45, 45}, {45, 45, 45}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -1}, {0, 0, 359}},
        {{0, 370, 0}, {0, 10, 0}},
        {{10, -20, 400}, {10, 340, 40}},
        {{-45, 725, -370}, {315, 5, 350}},
        {{80, 350, 190}, {80, 350, 190}},
        // x beyond 90 reads back as the equivalent triplet (180 - x, y + 180, z + 180).
        {{120, 0, 0}, {60, 180, 180}},
        {{100, 30, 40}, {80, 210, 220}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.input));
        Vector3 e = Quaternion::Euler(c.input).EulerAngles();
        // Checked apart from the values, because the tolerance below would let -0.0005 pass for an
        // expected 0.
        EXPECT_TRUE(InDegreeRange(e)) << e;
        EXPECT_TRUE(Near(e, c.expected, 1e-3f));
    }
}

TEST(Quaternion, EulerAnglesNearTheGimbalPoleGiveTheSameRotation) {
    // Close to x = 90 or 270 the y and z turns act about nearly the same axis, so many pairs give
    // one rotation: {90, 30, 20} is the same turn as {90, 10, 0}. The read-back may therefore
    // differ from the input, and only the rotations are compared. Some inputs lie just past the
    // pole, where x has to fold back.
    const Vector3 cases[] = {
        {90, 0, 0},      {90, 30, 20},     {90, 200, 100},  {-90, 45, 10},  {270, 10, 300},
        {89.99f, 15, 5}, {90.01f, 15, 5},  {89.9999f, 60, 30}, {90.001f, 300, 200},
        {-89.999f, 123, 45}, {269.99f, 10, 20},
    };
    for (Vector3 input : cases) {
        SCOPED_TRACE(ToString(input));
        Quaternion q = Quaternion::Euler(input);
        Vector3 e = q.EulerAngles();
        EXPECT_TRUE(InDegreeRange(e)) << e;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.02f)) << "read back " << e;
    }
}

TEST(Quaternion, EulerAnglesAtThePolePutTheTurnInY) {
    // At x = 90 only y - z is defined: the read-back takes z = 0 and gives y the whole turn.
    struct Case {
        Vector3 input;
        float y;
    } cases[] = {{{90, 30, 0}, 30}, {{90, 0, 0}, 0}, {{90, 250, 0}, 250}, {{270, 40, 0}, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.input));
        Vector3 e = Quaternion::Euler(c.input).EulerAngles();
        EXPECT_NEAR(e.x, c.input.x, 1e-2f);
        // Compared as an angle difference, so a read-back of 359.999 counts as close to 0.
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.y), 0.0f, 1e-2f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0.0f, 1e-2f);
    }
}

TEST(Quaternion, EulerAnglesRoundTripOverAGridOfRotations) {
    int checked = 0;
    // Steps of 22.5 and 45 are exact in floating point, so x lands on -90 and 90 precisely and
    // both poles are covered. The 37 degree step keeps z mostly off the round angles.
    for (float x = -180.0f; x <= 180.0f; x += 22.5f) {
        for (float y = -360.0f; y <= 360.0f; y += 45.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 37.0f) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.EulerAngles();
                // ASSERT stops at the first bad rotation, which keeps one fault from printing
                // thousands of lines.
                ASSERT_TRUE(InDegreeRange(e)) << x << " " << y << " " << z << " -> " << e;
                // The heading and the bank alone are the same to the bit (the grid passes through
                // both poles).
                ASSERT_EQ(q.EulerAngleY(), e.y) << x << " " << y << " " << z;
                ASSERT_EQ(q.EulerAngleZ(), e.z) << x << " " << y << " " << z;
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.01f))
                    << x << " " << y << " " << z << " -> " << e;
                ++checked;
            }
        }
    }
    // The grid has 17 * 17 * 10 = 2890 points. This guards against a changed step or bound that
    // would leave the loops almost empty and the test passing for nothing.
    EXPECT_GT(checked, 1000);
}

TEST(Quaternion, AxisConventionIsLeftHanded) {
    // The single-axis rows fix the sign of each turn, and the combined rows fix the order. For
    // {90, 0, 90} applied to right, z goes first and turns right into up, then x turns up into
    // forward; the other order would leave right alone under x and end at up.
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{0, 90, 0}, Vector3::Right(), Vector3::Back()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        {{0, 0, 90}, Vector3::Up(), Vector3::Left()},
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        // Euler applies z, then x, then y.
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        {{90, 90, 0}, Vector3::Right(), Vector3::Back()},
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.euler) + " * " + ToString(c.input));
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
    // AngleAxis takes degrees and turns the same way round as Euler does about y.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
}

TEST(Quaternion, CompositionAppliesTheRightFactorFirst) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch first: forward goes down, and yaw leaves down alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
    // Yaw first: forward goes right, and pitch leaves right alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));

    const Quaternion rotations[] = {
        Quaternion::Euler(10, 20, 30), Quaternion::Euler(-75, 140, 5),
        Quaternion::AngleAxis(33, {1, 2, 3}), Quaternion::Euler(90, 0, 270)};
    const Vector3 v{0.3f, -2.0f, 1.5f};
    // Pairs each rotation with the others and with itself. Applying a product must equal applying
    // its factors one at a time, starting from the right.
    for (Quaternion a : rotations) {
        for (Quaternion b : rotations) {
            EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
        }
    }
    Vector3 e{25, -40, 70};
    // Because the right factor acts first, z stands last in the product and y first.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(0, e.y, 0) *
                                                       Quaternion::Euler(e.x, 0, 0) *
                                                       Quaternion::Euler(0, 0, e.z)));
}

TEST(Quaternion, LookRotationFacesTheDirectionAndStaysFinite) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    } cases[] = {
        {Vector3::Forward(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},
        {Vector3::Right(), Vector3::Up()},
        {Vector3::Left(), Vector3::Up()},
        {{1, 2, 3}, Vector3::Up()},
        {{-0.3f, -5, 0.01f}, Vector3::Up()},
        {{0, 1e-3f, 1}, Vector3::Up()},
        {{4, 0, -4}, {0, 10, 0}},
        {Vector3::Forward(), Vector3::Right()},
        // Forward parallel or antiparallel to up, or no up at all: any valid rotation.
        {Vector3::Up(), Vector3::Up()},
        {Vector3::Down(), Vector3::Up()},
        {{0, 7, 0}, {0, 0.5f, 0}},
        {{0, 0, 1}, {0, 0, -3}},
        {{1, 1, 0}, {2, 2, 0}},
        {{1, 2, 3}, Vector3::Zero()},
        {{0, 1, 1e-7f}, Vector3::Up()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.forward) + " up " + ToString(c.up));
        // Neither vector has to be of unit length, and up is only a hint: forward is matched
        // exactly, and up merely settles the roll around it.
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized()));
        // The rotated axes stay a right-angled frame.
        Vector3 r = q * Vector3::Right(), u = q * Vector3::Up(), f = q * Vector3::Forward();
        EXPECT_NEAR(Vector3::Dot(r, u), 0.0f, 1e-4f);
        // Dot products alone would also pass for a mirrored frame. The cross product tells them
        // apart, since a mirrored one would give -r.
        EXPECT_TRUE(Near(Vector3::Cross(u, f), r));
        // Points to the right when up and forward are independent, and shrinks to nothing when
        // they are parallel or up is zero. In that case the roll is arbitrary, so the checks on up
        // are skipped. The vectors are not normalised, so the threshold applies to the raw length.
        Vector3 side = Vector3::Cross(c.up, c.forward);
        if (side.Magnitude() > 1e-3f) {
            // A usable up: the rotated up leans toward it, and right is level with it.
            EXPECT_GT(Vector3::Dot(u, c.up), 0.0f);
            EXPECT_NEAR(Vector3::Dot(r, c.up), 0.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0)));
    // Here forward is parallel to the default up, and the result is still pinned to a plain pitch.
    // It is -90 because a positive pitch turns forward down.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Up()), Quaternion::Euler(-90, 0, 0)));
}

TEST(Quaternion, LookRotationOfZeroIsIdentity) {
    // A tolerance of 0 demands that the rotated axes show no measurable angle at all. The next
    // check treats a direction only 1e-7 long as zero as well.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity(), 0));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1e-7f, 0, 0}, Vector3::Up()),
                             Quaternion::Identity(), 0));
}

TEST(Quaternion, FromToRotationTurnsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    } cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), {1, 1, 1}},
        {{2, 0, 0}, {0, 0, 5}},
        {{1, 2, 3}, {1, 2, 3}},
        // opposite and nearly opposite
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Up(), Vector3::Down()},
        {Vector3::Right(), Vector3::Left()},
        {{1, 1, 1}, {-2, -2, -2}},
        {{0.3f, -0.7f, 2.0f}, {-0.3f, 0.7f, -2.0f}},
        {Vector3::Forward(), {1e-4f, 0, -1}},
    };
    // For opposite vectors the cross product, the usual source of the axis, is zero, so some
    // perpendicular axis must be picked instead. The nearly opposite pair tests the region next to
    // that, where the cross product is tiny and loses precision.
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.from) + " -> " + ToString(c.to));
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // The smallest turn: its angle is the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 0.05f);
    }
    // A zero vector has no direction to turn from, so nothing is turned.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()),
                             Quaternion::Identity(), 0));
}

TEST(Quaternion, AngleAxisRoundTripsThroughToAngleAxis) {
    struct Case {
        float degrees;
        Vector3 axis;
    } cases[] = {{90, Vector3::Up()}, {30, {1, 1, 0}}, {179, {0, 0, -1}}, {270, Vector3::Right()},
                 {45, {3, -4, 12}}};
    // The 270 degree case must return as 270 about the same axis, not as the equivalent 90 about
    // the opposite one. Axes come back at unit length: {3, -4, 12} is 13 long and is compared
    // after normalising.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        float degrees = 0;
        Vector3 axis;
        Quaternion q = Quaternion::AngleAxis(c.degrees, c.axis);
        q.ToAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.Normalized()));
    }
    // -1 is not a possible answer for the identity, so reading 0 afterwards shows that the output
    // was written.
    float degrees = -1;
    Vector3 axis;
    Quaternion::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    // No turn has no particular axis, so the only demand is that it be usable numbers.
    EXPECT_TRUE(axis.IsFinite());
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(40, Vector3::Zero()), Quaternion::Identity(), 0));
}

TEST(Quaternion, InverseUndoesTheRotation) {
    // The last two are not of unit length: they measure 2 and sqrt(30). They are normalised before
    // they rotate a vector, but the product with the inverse is checked on the raw values.
    const Quaternion cases[] = {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-170, 45, 300),
                                Quaternion{0, 0, 0, 2}, Quaternion{1, 2, 3, 4}};
    const Vector3 v{1, -2, 0.5f};
    for (Quaternion q : cases) {
        Quaternion unit = q.Normalized();
        EXPECT_TRUE(Near(Quaternion::Inverse(unit) * (unit * v), v));
        EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    }
    // The zero quaternion has no length to divide by, so a plain inverse or normalisation would
    // give NaN.
    EXPECT_TRUE(Quaternion::Inverse(Quaternion{0, 0, 0, 0}).IsFinite());
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).Normalized().IsFinite());
}

TEST(Quaternion, AngleSlerpAndRotateTowards) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 100, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, a), 0.0f, 1e-3f);
    // Either sign of a quaternion is the same rotation.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(a, negB), 90.0f, 1e-3f);
    EXPECT_TRUE(a != b);

    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)));
    // Without first flipping one sign, the blend would take the long way from 10 down to -260, and
    // the midpoint would be -125 instead of 55.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // Past the end it keeps turning at the same rate: 10 + 2 * 90 = 190. The clamped version above
    // stops at b.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 190, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 1.0f), b));
    // Blending two unit quaternions component by component gives a shorter one, so Lerp has to
    // normalise its result.
    EXPECT_TRUE(IsUnit(Quaternion::Lerp(a, b, 0.3f)));
    // Short way round: 350 -> 10 passes through 0, not 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
                             Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
                             Quaternion::Identity()));

    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 40, 0)));
    Quaternion current = a;
    int steps = 0;
    // Ends when the stepping reaches b; the cap stops a run that never arrives. Twelve steps cover
    // 84 of the 90 degrees, and the thirteenth is cut to the 6 that remain.
    while (!(current == b) && steps < 100) {
        current = Quaternion::RotateTowards(current, b, 7);
        ++steps;
    }
    EXPECT_EQ(steps, 13);  // 90 degrees at 7 per step, and never past b
    EXPECT_TRUE(SameRotation(current, b));
}

TEST(Quaternion, NothingIsNaNForExtremeFiniteInput) {
    // Squaring 1e30 overflows a float to infinity and squaring 1e-30 gives 0, so a length computed
    // directly is useless for these. The pairs also include vectors that are parallel or equal.
    const Vector3 vectors[] = {Vector3::Zero(), {1e-30f, 0, 0}, {1e30f, 1e30f, 0}, {0, -1e-20f, 1e-20f}};
    for (Vector3 a : vectors) {
        for (Vector3 b : vectors) {
            EXPECT_TRUE(Quaternion::LookRotation(a, b).IsFinite());
            EXPECT_TRUE(Quaternion::FromToRotation(a, b).IsFinite());
        }
        EXPECT_TRUE(Quaternion::AngleAxis(1e20f, a).IsFinite());
    }
    // At these sizes neighbouring floats are several degrees or more apart, so no particular
    // rotation is expected, only finite parts and angles in range.
    Quaternion huge = Quaternion::Euler(1e9f, -1e9f, 3e7f);
    EXPECT_TRUE(huge.IsFinite());
    EXPECT_TRUE(InDegreeRange(huge.EulerAngles()));
    // A quaternion that is no rotation at all must still read as ordinary angles.
    EXPECT_TRUE(InDegreeRange(Quaternion(0, 0, 0, 0).EulerAngles()));
}

// The angles an owner adds to frame after frame stay within a turn; a rotation turned by something
// else is read afresh.
TEST(EulerMemo, KeepsTheAnglesItSetWithinATurnAndReadsAnotherRotationAfresh) {
    EulerMemo memo;
    Quaternion q = Quaternion::Euler(10, 20, 30);
    for (int frame = 0; frame < 21; ++frame) {
        // The first pass comes before any Set, so the angles have to come from the rotation
        // itself. Later passes ask with the very rotation that was handed to Set.
        Vector3 e = memo.Angles(q);
        e.y += 100;
        q = Quaternion::Euler(e);
        // The angles go in together with the rotation just built from them. They must be a
        // matching pair, because the next Angles call answers for that rotation.
        memo.Set(e, q);
    }
    const Vector3 kept = memo.Angles(q);
    EXPECT_NEAR(kept.x, 10, 1e-3f);
    // 20 + 21 * 100 = 2120, and taking off five full turns leaves 320.
    EXPECT_NEAR(kept.y, 320, 1e-2f) << "20 + 2100 degrees, within a turn";
    EXPECT_NEAR(kept.z, 30, 1e-3f);
    // This rotation was never given to Set, so returning the kept angles would be wrong.
    const Vector3 other = memo.Angles(Quaternion::Euler(40, 50, 60));
    EXPECT_NEAR(other.x, 40, 1e-2f);
    EXPECT_NEAR(other.y, 50, 1e-2f);
    EXPECT_NEAR(other.z, 60, 1e-2f);
}

// A kept turn is always the Euler rotation of the angles asked for, repeated or changed.
TEST(EulerTurn, GivesTheEulerRotationOfEachAnglesAskedFor) {
    // One object serves the whole sequence, so what it keeps from one request is there for the
    // next.
    EulerTurn turn;
    // The list repeats some angles at once, changes one or two components between others, and
    // returns to the first triplet after leaving it. A stale result would show as a mismatch with
    // a freshly built rotation.
    const Vector3 asked[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 0}, {-30, 200, 45}};
    for (const Vector3& a : asked) {
        SCOPED_TRACE(ToString(a));
        EXPECT_TRUE(SameComponents(turn.Of(a), Quaternion::Euler(a)));
    }
}

}  // namespace
}  // namespace pw
