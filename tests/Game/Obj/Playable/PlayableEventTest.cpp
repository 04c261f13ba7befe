// The player's event actions: which events exist, their end by motion frame, a second event under the
// event camera, the end of the transformation, and the partner's defeat cut-in after a pair finisher.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

namespace {

using namespace charatest;
using namespace playertest;

using EventPlayer = LentPlayer;

// The common motions with the event motions (15, 0), (15, 7) and (15, 38).
datakit::AnimInfoFile EventMotions() {
    datakit::AnimInfoFile file = CommonMotions();
    for (const std::int32_t n : {0, 7, 38}) {
        file.secondSlots.push_back(442 + n);
        file.seconds.push_back(Motion(("e" + std::to_string(n)).c_str(), 2000.0f));
    }
    return file;
}

class PlayerEvents : public testing::Test {
protected:
    PlayerEvents() : motions(EventMotions()), actions(PlayerActionFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        BindPlayer(player, motions, actions, view);
    }
    void TearDown() override {
        player.SetBrainPtr(nullptr);
        cameras.Exit();
    }
    // The camera control with its stream camera current, as while an event's camera motion runs.
    void StreamCamera() {
        cameras.Init();
        cameras.m_eKind = CAMERA_KIND_STREAM;
    }

    PlayWorkGuard playWork;
    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    EventPlayer player;
    CBrainBase pad{kBrainKindPad};
    CBrainBase ai{2};
    CCameraCtrl cameras;
};

TEST_F(PlayerEvents, anEventWithoutMotionOrOutsideTheTableIsRefused) {
    for (const std::int32_t n : {3, 50, 160, 161, -1}) {
        player.StartEventAction(n);
        EXPECT_TRUE(player.IsAction(kActStand, 0)) << n;
        EXPECT_EQ(player.GetEventNo(), -1) << n;
    }
    player.StartEventAction(0);
    EXPECT_TRUE(player.IsAction(kActScript, 0));
    EXPECT_EQ(player.GetEventNo(), 0);
    EXPECT_EQ(player.m_HisyoActive, 1);
}

TEST_F(PlayerEvents, thePoseOfAnAiCharacterEndsAtItsFrame) {
    struct Row {
        std::int32_t chara;
        bool padBrain;
        float frame;
        bool ended;
    };
    const Row rows[] = {{0, false, 349.0f, false}, {0, false, 350.0f, true}, {41, false, 350.0f, false},
                        {41, false, 1100.0f, true}, {0, true, 350.0f, false}};
    for (const Row& row : rows) {
        EventPlayer p;
        BindPlayer(p, motions, actions, view);
        p.SetCharaId(row.chara);
        p.SetBrainPtr(row.padBrain ? &pad : &ai);
        p.StartEventAction(0);
        ASSERT_TRUE(p.IsAction(kActScript, 0));
        p.m_motFrame = row.frame;
        p.UpdateEventAction();
        EXPECT_EQ(p.IsAction(kActStand, 0), row.ended) << row.chara << " " << row.frame;
        EXPECT_EQ(p.GetEventNo(), row.ended ? -1 : 0);
        p.SetBrainPtr(nullptr);
    }
}

TEST_F(PlayerEvents, aSecondEventUnderTheEventCameraEndsTheFirst) {
    StreamCamera();
    player.StartEventAction(7);
    EXPECT_TRUE(player.IsEventCamera());
    player.SetVitality(100.0f);
    player.StartEventAction(0);
    EXPECT_EQ(player.GetEventNo(), 0);
    EXPECT_FLOAT_EQ(player.GetVitality(), 300.0f) << "the transformation's end ran first";
    EXPECT_EQ(player.GetRole().GetCostumeSet(), 1);
}

TEST_F(PlayerEvents, theEndOfTheTransformationRefillsTheVitalityInTheSecondCostume) {
    player.StartEventAction(7);
    player.SetVitality(10.0f);
    player.CancelEventAction();
    EXPECT_FLOAT_EQ(player.GetVitality(), 300.0f);
    EXPECT_EQ(player.GetRole().GetCostumeSet(), 1);
    EXPECT_TRUE(player.IsAction(kActStand, 0));
    EXPECT_EQ(player.GetEventNo(), -1);
}

TEST_F(PlayerEvents, onlyThePadPlayersOwnEventsShowTheirParts) {
    player.SetBrainPtr(&ai);
    EXPECT_FALSE(player.IsPadOnlyCutin(8));
    EXPECT_FALSE(player.IsPadOnlyCutin(43));
    EXPECT_TRUE(player.IsPadOnlyCutin(7));
    EXPECT_TRUE(player.IsPadOnlyCutin(41));
    player.SetBrainPtr(&pad);
    EXPECT_TRUE(player.IsPadOnlyCutin(8));
}

TEST_F(PlayerEvents, thePairFinishersEndStartsThePartnersDefeatCutInInTheSyncWalk) {
    FakeCutinField field;
    EventPlayer partner;
    BindPlayer(partner, motions, actions, view);
    StreamCamera();
    player.SetBrainPtr(&pad);
    player.StartEventAction(38);
    ASSERT_EQ(player.GetEventNo(), 38);
    player.m_pCutinPartner = &partner;
    player.CancelEventAction();
    EXPECT_EQ(player.m_pCutinPartner, nullptr);
    EXPECT_TRUE(field.starts.empty()) << "not from the player's job";
    player.Update(0, 1.0f, nullptr);
    player.Sync();
    ASSERT_EQ(field.starts.size(), 1u);
    EXPECT_EQ(field.starts[0].kind, 17);
    EXPECT_EQ(field.starts[0].caster, &partner);
}

TEST_F(PlayerEvents, leavingPlayInsideAnEventEndsItFirst) {
    player.StartEventAction(7);
    player.SetVitality(10.0f);
    player.Release(true);
    EXPECT_EQ(player.GetEventNo(), -1);
    EXPECT_FALSE(player.IsActive());
    EXPECT_EQ(player.GetVitality(), 0.0f) << "the event's end does not outlive the defeat";
}

} // namespace
