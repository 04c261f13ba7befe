/*
 * Checks the particle solver and the spring points one function at a time, on numbers that can be
 * worked out by hand. A particle carries its velocity as the gap between m_vPos and m_vPrevPos, so
 * a constraint can change its motion through either one. Link, bend and collision functions
 * correct positions in place, while spring points keep an explicit velocity and impulse. The
 * builders give a resting state, and a test then sets the fields it is about.
 */
#include "Game/Physics/PhysicsSolver.h"
#include "Game/Physics/SpringPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

PhysParticle At(float x, float y, float z, float weight = 1.0f) {
    PhysParticle p;
    p.m_vPos = p.m_vPrevPos = {x, y, z, 1.0f};
    p.m_fWeight = weight;
    return p;
}

PhysLink Distance(float rest, float stiffness) {
    PhysLink l;
    l.m_fRestLen = rest;
    l.m_fStiffness = stiffness;
    l.m_fMax = 10.0f;
    l.m_fMin = -10.0f;
    return l;
}

TEST(SolveDistance, aHeldEndLeavesTheWholeCorrectionToTheFreeOne) {
    const PhysLink link = Distance(1.0f, 0.5f);
    PhysParticle a = At(0, 0, 0), b = At(2, 0, 0);
    SolveDistance(link, a, b);
    // c = -(2 - 1) x 0.5 / 2 = -0.25; each moves 0.5 c toward the other.
    EXPECT_FLOAT_EQ(a.m_vPos.x, 0.125f);
    EXPECT_FLOAT_EQ(b.m_vPos.x, 1.875f);
    PhysParticle held = At(0, 0, 0), free = At(2, 0, 0);
    // m_bImpulse marks the particle as held. The free end then moves the stretch of 1 times the
    // stiffness 0.5, which is four times its share of 0.125 above.
    held.m_bImpulse = 1;
    SolveDistance(link, held, free);
    EXPECT_FLOAT_EQ(held.m_vPos.x, 0.0f);
    EXPECT_FLOAT_EQ(free.m_vPos.x, 1.5f);
}

TEST(SolveDistance, pairsCloserThanTheEpsilonAndWeightlessPairsStay) {
    const PhysLink link = Distance(1.0f, 0.5f);
    PhysParticle a = At(0, 0, 0), b = At(0.002f, 0, 0);
    SolveDistance(link, a, b);
    EXPECT_EQ(b.m_vPos.x, 0.002f);
    // With both weights 0 there is no weight sum to divide the correction by, so the pair keeps
    // its stretch.
    PhysParticle c = At(0, 0, 0, 0.0f), d = At(3, 0, 0, 0.0f);
    SolveDistance(link, c, d);
    EXPECT_EQ(d.m_vPos.x, 3.0f);
    PhysParticle e = At(0, 0, 0), f = At(0.002f, 0, 0);
    SolveSlack(link, e, f, 0.1f, -0.1f);
    EXPECT_EQ(f.m_vPos.x, 0.002f);
}

struct SlackCase {
    const char* name;
    float stretch;
    float prevShare; // of the correction carried by the previous position
};
class SolveSlackTest : public testing::TestWithParam<SlackCase> {};
TEST_P(SolveSlackTest, onlyBMovesAndALargeCorrectionKeepsItsVelocitySmall) {
    PhysLink link = Distance(1.0f, 0.0f);
    PhysParticle a = At(0, 0, 0), b = At(1.1f + GetParam().stretch, 0, 0);
    a.m_uParentHash = b.m_uParentHash = 5; // the same parent bone: not a cross link
    SolveSlack(link, a, b, 0.1f, -0.1f);
    EXPECT_EQ(a.m_vPos.x, 0.0f);
    EXPECT_NEAR(b.m_vPos.x, 1.1f, 1e-5f);
    // Slack 0.1 on a rest length of 1 lets b out to 1.1. Small: b goes from 1.15 to 1.1 and
    // m_vPrevPos stays, a velocity of -0.05. Large: b goes from 1.3 to 1.1 and m_vPrevPos follows
    // by 0.8 x 0.2 to 1.14, so the velocity is -0.04 and not -0.2.
    EXPECT_NEAR(b.m_vPrevPos.x, 1.1f + GetParam().stretch * (1.0f - GetParam().prevShare), 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(Rows, SolveSlackTest,
                         testing::Values(SlackCase{"small", 0.05f, 0.0f}, SlackCase{"large", 0.2f, 0.8f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SolveSlack, aCrossLinkSharesTheCorrectionByWeight) {
    PhysLink link = Distance(1.0f, 0.0f);
    PhysParticle a = At(0, 0, 0, 1.0f), b = At(1.5f, 0, 0, 3.0f);
    a.m_uParentHash = 1;
    b.m_uParentHash = 2;
    SolveSlack(link, a, b, 0.1f, -0.1f);
    // The ends are 1.5 apart and may be 1.1, so 0.4 has to go: a takes 1/4 and b 3/4. A larger
    // m_fWeight means a larger move, not a heavier particle.
    EXPECT_NEAR(a.m_vPos.x, 0.1f, 1e-5f);
    EXPECT_NEAR(b.m_vPos.x, 1.2f, 1e-5f);
}

TEST(SolveAngleLimit, aChildPastTheUpperAngleMovesHalfwayBackAtBlendHalf) {
    const float deg = 3.1415927f / 180.0f;
    PhysParticle parent = At(0, 0, 0), child = At(std::sin(40.0f * deg), -std::cos(40.0f * deg), 0);
    parent.m_vToChild = parent.m_vToChildN = {0.0f, -1.0f, 0.0f, 0.0f};
    PhysLink link;
    // An angle link keeps its limits, in radians, in the fields a distance link uses for rest
    // length and stiffness.
    link.m_fRestLen = 30.0f * deg;    // upper
    link.m_fStiffness = -30.0f * deg; // lower
    link.m_fMax = 1.0f;
    link.m_fAngleStiffness = 0.5f;
    SolveAngleLimit(link, parent, child);
    const float bx = std::sin(30.0f * deg), by = -std::cos(30.0f * deg);
    // The child moves along the straight line between its places at 40 and 30 degrees, not along
    // the arc, so its distance from the parent shrinks slightly, to about 0.996.
    EXPECT_NEAR(child.m_vPos.x, (std::sin(40.0f * deg) + bx) * 0.5f, 1e-5f);
    EXPECT_NEAR(child.m_vPos.y, (-std::cos(40.0f * deg) + by) * 0.5f, 1e-5f);
    PhysParticle inside = At(std::sin(20.0f * deg), -std::cos(20.0f * deg), 0);
    SolveAngleLimit(link, parent, inside);
    EXPECT_FLOAT_EQ(inside.m_vPos.x, std::sin(20.0f * deg));
}

TEST(CollideCapsule, coincidentEndsActAsASphereAroundA) {
    PhysParticle p = At(1.5f, 1.0f, 0.0f);
    const Vector4 a{1.0f, 1.0f, 0.0f, 1.0f};
    // Equal ends give an axis without a direction. The particle is 0.5 from the centre, inside the
    // radius of 1, and is pushed along +x to 1 + 1 = 2.
    EXPECT_TRUE(CollideCapsule(p, a, a, {}, 0.0f, 1.0f, 1.0f, 7, nullptr, nullptr));
    EXPECT_NEAR(p.m_vPos.x, 2.0f, 1e-5f);
    EXPECT_EQ(p.m_uHitId, 7u);
    PhysParticle outside = At(3.0f, 1.0f, 0.0f);
    EXPECT_FALSE(CollideCapsule(outside, a, a, {}, 0.0f, 1.0f, 1.0f, 9, nullptr, nullptr));
    EXPECT_EQ(outside.m_uHitId, 0u);
}

TEST(CollideSphere, theNormalIsTurnedOnlyWhenAFrameIsGiven) {
    Matrix44 quarter{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    Vector4 normal{1.0f, 0.0f, 0.0f, 0.0f};
    PhysParticle p = At(0.5f, 0.0f, 0.0f);
    // The frame maps +x to +y and normal is rewritten in place. The depth of 0.5 is applied along
    // the turned normal, which is why p rises in y.
    EXPECT_TRUE(CollideSphere(p, {0, 0, 0, 1}, 1.0f, 1.0f, &normal, &quarter));
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(p.m_vPos.y, 0.5f, 1e-6f);
    PhysParticle q = At(0.5f, 0.0f, 0.0f);
    // normal still holds +y from the call above; another quarter turn would make it -x, so y
    // staying 1 shows that a null frame leaves it alone.
    EXPECT_TRUE(CollideSphere(q, {0, 0, 0, 1}, 1.0f, 1.0f, &normal, nullptr));
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);
}

TEST(IntegrateParticle, aLockedAxisReturnsToTheAnimatedPosition) {
    PhysParticleParam param;
    param.m_bFreeX = 0;
    PhysParticle p = At(0.3f, 1.0f, 0.0f);
    p.m_vPrevPos = {0.2f, 1.1f, 0.0f, 1.0f};
    p.m_vStepAnimPos = {0.0f, 1.0f, 0.0f, 1.0f};
    p.m_mJointA = kIdentityMatrix;
    p.m_pParam = &param;
    Matrix44 scratch;
    // x is locked, so its velocity of 0.1 and the force of 1 are dropped and it takes the 0 of
    // m_vStepAnimPos. y is free and coasts by -0.1 to 0.9.
    IntegrateParticle(&scratch, p, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, false);
    EXPECT_NEAR(p.m_vPos.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.m_vPos.y, 0.9f, 1e-6f);
    PhysParticle free = At(0.3f, 1.0f, 0.0f);
    free.m_vPrevPos = {0.2f, 1.1f, 0.0f, 1.0f};
    IntegrateParticle(&scratch, free, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, false);
    // No m_pParam is set here and x is free: 0.3 + 0.1 of velocity + 1 of force = 1.4.
    EXPECT_NEAR(free.m_vPos.x, 1.4f, 1e-6f);
}

TEST(IntegrateParticle, aHeldParticleDoesNotMoveAgainstItsTouch) {
    PhysParticle p = At(0.0f, 1.0f, 0.0f);
    p.m_vPrevPos = {0.0f, 1.2f, 0.0f, 1.0f};
    p.m_vImpulse = {0.0f, 1.0f, 0.0f, 0.0f};
    p.m_bImpulse = 1;
    Matrix44 scratch;
    // The velocity of -0.2 and the force of -5 both point against m_vImpulse, so neither may move
    // the held particle.
    IntegrateParticle(&scratch, p, {0.0f, -5.0f, 0.0f, 0.0f}, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(p.m_vPos.y, 1.0f);
}

PhysSpringPoint Spring(float spring, float damping) {
    PhysSpringPoint s;
    s.m_mtxJoint = kIdentityMatrix;
    s.m_vRestOfs[0] = s.m_vRestOfs[1] = {0.0f, 0.0f, 0.0f, 1.0f};
    s.m_vPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    s.m_fSpring = spring;
    s.m_fDamping = damping;
    s.m_fMinX = s.m_fMinY = s.m_fMinZ = -1.0f;
    s.m_fMaxX = s.m_fMaxY = s.m_fMaxZ = 1.0f;
    return s;
}

TEST(CalcVerletStep, addsTheWeightedForceOverDtSquaredToTheDampedVelocity) {
    const Vector4 d = CalcVerletStep({1.0f, 2.0f, 0.0f, 1.0f}, {0.5f, 2.0f, 0.0f, 1.0f}, {0.0f, -4.0f, 0.0f, 0.0f},
                                     0.5f, 0.9f, 2.0f);
    // x: the velocity of 0.5 is damped by 0.9. y has no velocity, so -2 is the force alone: -4 x 2
    // x 0.5 x 0.5. The w of the two points cancels, which leaves a step that can be added to a
    // point.
    EXPECT_FLOAT_EQ(d.x, 0.45f);
    EXPECT_FLOAT_EQ(d.y, -2.0f);
    EXPECT_FLOAT_EQ(d.w, 0.0f);
}

TEST(CollidePlane, aParticleShortOfTheDistanceMovesByTheFactorOfItsShortfall) {
    struct Row {
        float y;
        float expected;
    };
    // At 0.05 the shortfall to 0.1 is 0.05, and half of it gives 0.075. At -1, behind the plane,
    // it is 1.1 and gives -0.45.
    for (const Row row : {Row{0.05f, 0.075f}, Row{-1.0f, -0.45f}, Row{0.2f, 0.2f}}) {
        PhysParticle p = At(0.0f, row.y, 0.0f);
        CollidePlane(p, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.1f, 0.5f);
        EXPECT_FLOAT_EQ(p.m_vPos.y, row.expected) << row.y;
    }
}

TEST(SolveBendLimit, aBendPastTheLimitTurnsTheChildBackByTheBlend) {
    const PhysParticle grand = At(0.0f, 2.0f, 0.0f);
    const PhysParticle parent = At(0.0f, 1.0f, 0.0f);
    struct Row {
        float second;   // params[4]
        float expected; // bend after (degrees)
    };
    // A 90 degree bend, a limit of 30 degrees, blend 0.5: half way back to 60; a second limit of 30
    // takes half of what is left.
    for (const Row row : {Row{0.0f, 60.0f}, Row{0.5235988f, 45.0f}}) {
        // params[3] and params[4] are limits in radians and params[5] is the blend; a second limit
        // of 0 has no effect. When set, it finds the 60 degrees left by the first 30 too many and
        // takes off 15.
        const float params[6] = {0.0f, 0.0f, 0.0f, 0.5235988f, row.second, 0.5f};
        PhysParticle child = At(1.0f, 1.0f, 0.0f);
        SolveBendLimit(params, grand, parent, child);
        const float bend = std::atan2(child.m_vPos.x, 1.0f - child.m_vPos.y) * 57.29578f;
        EXPECT_NEAR(bend, row.expected, 1e-3f) << row.second;
        EXPECT_NEAR(std::hypot(child.m_vPos.x, child.m_vPos.y - 1.0f), 1.0f, 1e-5f) << "the length is kept";
    }
    // 1.6 radians is just above the 90 degree bend of 1.5708.
    const float params[6] = {0.0f, 0.0f, 0.0f, 1.6f, 0.0f, 0.5f};
    PhysParticle straight = At(1.0f, 1.0f, 0.0f);
    SolveBendLimit(params, grand, parent, straight);
    EXPECT_FLOAT_EQ(straight.m_vPos.x, 1.0f) << "within the limit nothing moves";
}

TEST(StepSpringPoint, snapUsesASpringOf095InBothModes) {
    for (const std::uint8_t follow : {0, 1}) {
        PhysSpringPoint s = Spring(0.1f, 0.0f);
        s.m_bFollow = follow;
        // Follow mode takes m_fMaxZ as its allowed distance; 10 keeps that limit from acting on a
        // point 1 away.
        s.m_fMaxZ = 10.0f;
        s.m_vPoint = {1.0f, 0.0f, 0.0f, 1.0f};
        StepSpringPoint(s, s, false, true, 0.3f);
        EXPECT_NEAR(s.m_vVelocity.x, -0.95f, 1e-6f) << int(follow);
    }
}

TEST(StepSpringPoint, anImpulseIsCappedThenDecaysByDampingLessSpring) {
    PhysSpringPoint s = Spring(0.2f, 0.9f);
    s.m_vImpulse = {1.0f, 0.0f, 0.0f, 0.0f};
    StepSpringPoint(s, s, false, false, 1.0f);
    // The impulse is cut to 0.0125 and enters the velocity whole; only then is it multiplied by
    // 0.9 - 0.2 = 0.7 for the next step.
    EXPECT_NEAR(s.m_vVelocity.x, 0.0125f, 1e-7f);
    EXPECT_NEAR(s.m_vImpulse.x, 0.0125f * 0.7f, 1e-7f);
    EXPECT_NEAR(s.m_vImpulseOut.x, 0.0125f * 0.7f, 1e-7f);
}

TEST(StepSpringPoint, theBoxPutsAPointPastItsUpperXOnTheLimit) {
    PhysSpringPoint s = Spring(0.0f, 1.0f);
    s.m_vPoint = {0.0f, 0.3f, 0.2f, 1.0f};
    s.m_vVelocity = {2.0f, 0.0f, 0.0f, 0.0f};
    // Spring 0 and damping 1 keep the velocity, so x would reach 2 and only the box stops it.
    StepSpringPoint(s, s, false, false, 1.0f);
    EXPECT_FLOAT_EQ(s.m_vPoint.x, 1.0f);
    EXPECT_FLOAT_EQ(s.m_vPoint.y, 0.3f);
    EXPECT_FLOAT_EQ(s.m_vPoint.z, 0.2f);
    EXPECT_FLOAT_EQ(s.m_vOffset[1].x, 1.0f);
}

TEST(StepSpringPoint, followModeHoldsThePointWithinItsDistance) {
    PhysSpringPoint s = Spring(0.0f, 1.0f);
    s.m_bFollow = 1;
    s.m_fMaxZ = 0.5f;
    s.m_vVelocity = {1.0f, 0.0f, 0.0f, 0.0f};
    StepSpringPoint(s, s, false, false, 1.0f);
    EXPECT_FLOAT_EQ(s.m_vPoint.x, 0.5f);
    EXPECT_FLOAT_EQ(s.m_vOffset[1].x, 0.5f);
    // The velocity becomes the 0.5 really travelled, not the 1 the point started with.
    EXPECT_FLOAT_EQ(s.m_vVelocity.x, 0.5f);
}

TEST(SeparateBustPoints, pointsCloserThan008PushApart) {
    struct Row {
        float gap, push;
    };
    for (const Row row : {Row{0.06f, 0.01f}, Row{0.08f, 0.0f}, Row{0.1f, 0.0f}}) {
        PhysSpringPoint a = Spring(0, 0), b = Spring(0, 0);
        a.m_vPoint.x = row.gap;
        SeparateBustPoints(a, b);
        // A gap of 0.06 is 0.02 short, and each point takes half of that as velocity, in opposite
        // directions.
        EXPECT_NEAR(a.m_vVelocity.x, row.push, 1e-6f) << row.gap;
        EXPECT_NEAR(b.m_vVelocity.x, -row.push, 1e-6f) << row.gap;
    }
}

} // namespace
