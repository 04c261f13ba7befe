// The flying enemy's hovering form: the height band, its walk and run while hovering, the actions it
// refuses, and the ends of the form.
#include "Game/Obj/Zako/FlyZako.h"

#include "Game/Obj/Brain/BrainAI.h"
#include "tests/Game/Obj/Zako/ZakoTestData.h"
#include "tools/datakit/AIFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace charatest;

// A test double of the hovering enemy is driven by hand here, with no frame loop: each test puts
// it in a state, calls the one update it checks and reads back speed or action. The ground probe
// is overridden to answer from two public fields, so a test picks the hover height directly. The
// command mask, walk level and ground height are inputs of the velocity update, so they are set
// before it is called. The last test runs a brain over an AI rule built in memory and follows the
// jump through both objects.
class TestFly : public CActFlyZako {
public:
    TestFly() { ResetData(); }
    ~TestFly() override { Exit(); }
    bool GroundHeight(float* height) override {
        *height = groundHeight;
        return groundFound;
    }
    void SetWalkLevel(std::uint32_t level) { m_pendingWalkLevel = level; }
    float groundHeight = 4.0f;
    bool groundFound = true;
};

class FlyFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.Ok());
        data.Bind(fly, 77);
        fly.SetAction(kActStand, 0);
    }
    // Hovering with speeds of 0.05 across and 0.5 up.
    void Hover() {
        fly.SetTransform(true);
        sCharaParamSub sub;
        // The words are scaled on the way in: 10 becomes the 0.05 across and 50 the 0.5 up that
        // the velocity tests expect.
        sub.word[3] = 10;
        sub.word[4] = 50;
        fly.SetCharaParam(&sub, nullptr);
        fly.SetAction(kActStand, 0);
    }
    zakotest::ZakoData data;
    TestFly fly;
};

struct BandCase {
    const char* name;
    float height;
    bool found;
    float rise; // in units of the horizontal speed, or 10 for the vertical speed
};
// The band is half open: 3.5 still keeps its height while 4.5 already sinks. Height 2 rises when
// ground is found but holds when none is, so the found flag outranks the height.
const BandCase kBandCases[] = {
    {"insideKeeps", 4.0f, true, 0.0f},  {"aboveSinks", 5.0f, true, -1.0f},   {"belowRises", 2.0f, true, 1.0f},
    {"lowEdgeKeeps", 3.5f, true, 0.0f}, {"highEdgeSinks", 4.5f, true, -1.0f}, {"onTheGroundLifts", 0.0f, true, 10.0f},
    {"noGroundHolds", 2.0f, false, 0.0f},
};
class FlyBand : public testing::TestWithParam<BandCase> {};
TEST_P(FlyBand, keepsTheHoverBetween3Point5And4Point5) {
    const BandCase& c = GetParam();
    const float rise = FlyHoverRise(c.height, c.found, 0.05f, 0.5f);
    // A rise of 10 is a marker that selects the vertical speed 0.5; the other values are factors,
    // so -1 expects -0.05.
    EXPECT_FLOAT_EQ(rise, c.rise == 10.0f ? 0.5f : c.rise * 0.05f);
}
INSTANTIATE_TEST_SUITE_P(Heights, FlyBand, testing::ValuesIn(kBandCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FlyFixture, hoveringItMovesByItsWalkLevelAtTheBandsVerticalSpeed) {
    Hover();
    const struct {
        std::uint32_t level;
        // Level 0 goes ahead along +z, 1 and 3 go sideways, and 2 backs off at a third of the
        // speed.
        float x, z;
    } walks[] = {{0, 0.0f, 0.05f}, {1, -0.05f, 0.0f}, {2, 0.0f, -0.05f / 3.0f}, {3, 0.05f, 0.0f}};
    for (const auto& w : walks) {
        fly.m_cmdMask = kCmdMoveStart;
        fly.SetWalkLevel(w.level);
        // Height 2 is below the band, so each level must also show the same climb of 0.05,
        // independent of its direction.
        fly.groundHeight = 2.0f;
        fly.UpdateMoveVelocity();
        EXPECT_NEAR(fly.GetNewVelocity().x, w.x, 1e-6f) << w.level;
        EXPECT_NEAR(fly.GetNewVelocity().z, w.z, 1e-6f) << w.level;
        EXPECT_FLOAT_EQ(fly.GetNewVelocity().y, 0.05f) << w.level;
    }
    // With no move command the level set last no longer matters, and at height 4 the band asks for
    // no climb.
    fly.m_cmdMask = 0;
    fly.groundHeight = 4.0f;
    fly.UpdateMoveVelocity();
    EXPECT_FLOAT_EQ(fly.GetNewVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(fly.GetNewVelocity().z, 0.0f);
    fly.groundHeight = -0.5f; // under the ground: up at the vertical speed
    fly.UpdateMoveVelocity();
    EXPECT_FLOAT_EQ(fly.GetNewVelocity().y, 0.5f);
}

TEST_F(FlyFixture, hoveringARunIsAWalkAtLevel0AndMostActionsAreClosed) {
    Hover();
    fly.CommandAction2();
    EXPECT_TRUE(fly.IsAction(kActMove, 0));
    EXPECT_NE(fly.GetCmdMask() & kCmdMoveStart, 0u);
    for (std::int32_t kind : {kActAction2, kActJump, kActStep, kActGuard, kActAirGuard, kActScript}) {
        EXPECT_FALSE(fly.IsEnableAction(kind, 0)) << kind;
    }
    EXPECT_TRUE(fly.IsEnableAction(kActStand, 0));
    // The same action is accepted once the form is off, so the refusals above come from the hover.
    fly.SetTransform(false);
    EXPECT_TRUE(fly.IsEnableAction(kActJump, 0));
}

TEST_F(FlyFixture, aStrikeOrALandingOutsideAnAttackEndsTheHover) {
    Hover();
    fly.SetAction(kActDamage, 0);
    EXPECT_FALSE(fly.IsHovering());
    // The damage ended the form, so it is entered again before the attack case.
    Hover();
    fly.SetAction(kActAttack, 0);
    // The state has to leave 0 first; going back to 0 is then a change, which counts as the
    // landing.
    fly.SetGroundState(1);
    fly.SetGroundState(0); // lands during the attack: the form lasts to its end
    EXPECT_TRUE(fly.HasLanded());
    EXPECT_TRUE(fly.IsHovering());
    fly.SetAction(kActStand, 0);
    EXPECT_FALSE(fly.IsHovering());
    EXPECT_FALSE(fly.HasLanded());
}

TEST_F(FlyFixture, theHighJumpCountsItsStepsOnlyWhileJumping) {
    EXPECT_TRUE(fly.StartHighJump());
    EXPECT_TRUE(fly.IsHighJump());
    // Standing ends the jump before its update runs, so the step count stays at 0.
    fly.SetAction(kActStand, 0);
    fly.UpdateHighJump();
    EXPECT_EQ(fly.GetJumpStep(), 0);
    EXPECT_FALSE(fly.IsHighJump());
}

TEST_F(FlyFixture, theBrainsOwnActionRuleStartsTheHighJumpAndLastsToItsEnd) {
    datakit::AIFileContent content;
    content.rules = {datakit::MakeAIRule(27, 10)};
    const std::vector<std::uint8_t> file = datakit::BuildAIFile(content);
    std::vector<sAIRule> rules(2);
    CAIData ai;
    ASSERT_TRUE(CAIData::CreateAIData(file.data(), file.size(), &ai, rules.data()));
    CBrainAI brain;
    brain.Init();
    brain.SetZako(&fly);
    brain.SetAIData(&ai, 0);
    brain.StartRule(0, false);
    EXPECT_EQ(brain.GetState(), AI_STATE_ZAKO_OWN);
    EXPECT_TRUE(fly.IsHighJump());
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_ZAKO_OWN) << "still in the air";
    // The jump is ended before the brain thinks again, since the brain holds its state for as long
    // as the jump lasts.
    fly.SetAction(kActStand, 0);
    fly.UpdateHighJump();
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
}

} // namespace
