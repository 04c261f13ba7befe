/*
 * Runs a hit stop controller through registration, competing requests and the return of the time
 * scale to 1. Start sets a duration and a scale, and Update counts the duration down by the step
 * it is given. The fixture registers its controller with Init before each test and calls Exit
 * afterwards.
 */
#include "Game/Global/HitStopCtrl.h"

#include <gtest/gtest.h>

namespace {

class HitStop : public testing::Test {
protected:
    void SetUp() override { m_ctrl.Init(); }
    void TearDown() override { m_ctrl.Exit(); }
    void Frames(int n, float dt = 1.0f) {
        for (int i = 0; i < n; ++i) {
            m_ctrl.Update(dt);
        }
    }
    CHitStopCtrl m_ctrl;
};

TEST_F(HitStop, initRegistersAndExitClearsOnlyItsOwnRegistration) {
    EXPECT_EQ(CHitStopCtrl::GetRegistered(), &m_ctrl);
    CHitStopCtrl other;
    other.Exit();
    EXPECT_EQ(CHitStopCtrl::GetRegistered(), &m_ctrl);
    // TearDown calls Exit again, so a repeated Exit must do no harm.
    m_ctrl.Exit();
    EXPECT_EQ(CHitStopCtrl::GetRegistered(), nullptr);
}

TEST_F(HitStop, aShorterRequestDuringAStopIsDroppedAndALongerOneReplacesIt) {
    m_ctrl.Start(10.0f, 0.1f);
    Frames(3);
    // 7 of the 10 are left, so 4 is dropped and the later 20 wins.
    m_ctrl.Start(4.0f, 0.5f);
    EXPECT_FLOAT_EQ(m_ctrl.GetRemaining(), 7.0f);
    EXPECT_FLOAT_EQ(m_ctrl.GetTimeScale(), 0.1f);
    m_ctrl.Start(20.0f, 0.2f);
    EXPECT_FLOAT_EQ(m_ctrl.GetRemaining(), 20.0f);
    EXPECT_FLOAT_EQ(m_ctrl.GetTimeScale(), 0.2f);
}

TEST_F(HitStop, aTinyRequestIsIgnored) {
    m_ctrl.Start(0.00005f, 0.1f);
    EXPECT_FALSE(m_ctrl.IsActive());
    EXPECT_FLOAT_EQ(m_ctrl.GetTimeScale(), 1.0f);
}

TEST_F(HitStop, theScaleHoldsThenEasesOnALongStepAndEndsOnTheNextUpdate) {
    m_ctrl.Start(2.5f, 0.2f);
    Frames(2);
    EXPECT_FLOAT_EQ(m_ctrl.GetTimeScale(), 0.2f); // held while the stop outlasts the step
    m_ctrl.Update(2.0f);                          // 0.5 left of a 2.0 step: a quarter of the way back
    EXPECT_FLOAT_EQ(m_ctrl.GetTimeScale(), 0.2f + 0.8f * 0.25f);
    EXPECT_TRUE(m_ctrl.IsActive());
    m_ctrl.Update(1.0f);
    EXPECT_FLOAT_EQ(m_ctrl.GetTimeScale(), 1.0f);
    EXPECT_FALSE(m_ctrl.IsActive());
}

TEST_F(HitStop, aShortStepPastTheEndRestoresTheScaleAtOnce) {
    m_ctrl.Start(0.3f, 0.2f);
    // The easing used for the long step would give 0.2 + 0.8 * 0.6 = 0.68 here; a short step goes
    // straight to 1.
    m_ctrl.Update(0.5f);
    EXPECT_FLOAT_EQ(m_ctrl.GetTimeScale(), 1.0f);
    m_ctrl.Update(0.5f);
    EXPECT_FALSE(m_ctrl.IsActive());
}

} // namespace
