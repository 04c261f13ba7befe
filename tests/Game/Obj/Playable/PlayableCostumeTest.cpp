// The costume events of the body motion and the break a hit asked for, on motion data built in code.
#include "Game/Global/AccessoryMeshTable.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/System/StrCrc.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"
#include "tools/datakit/AccessoryMeshWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace charatest;
using namespace playertest;

using CostumeEvent = datakit::AnimInfoFile::MotionActionContent::CostumeEvent;

// Used both to write the motion data and to look it up again; the two must agree for the asserts
// on GetMotionAction to pass.
constexpr std::int32_t kEventSlot = 251;

// The common motions with costume events on motion 251.
datakit::AnimInfoFile MotionsWithEvents(const std::vector<CostumeEvent>& events) {
    // Each of the three lists gets one entry for the added motion, so that slot, counts and
    // content stay in step.
    datakit::AnimInfoFile file = CommonMotions();
    file.varSlots.push_back(kEventSlot);
    file.varCounts.push_back({});
    datakit::AnimInfoFile::MotionActionContent content;
    content.costumeEvents = events;
    file.varContent.push_back(content);
    return file;
}

using CostumePlayer = LentPlayer;

// The costume damage option lives in the global game work, so the flags are saved when the fixture
// is built, changed in SetUp or in a test, and put back in TearDown. As in any class, members are
// built in declaration order: params comes before the view made from it.
class PlayerCostume : public testing::Test {
protected:
    PlayerCostume() : actions(PlayerActionFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(actions.ok);
        // Bit 4 switches costume damage on. Without it the break events below would leave the
        // durability alone.
        GetGameWork().optionFlags |= 1u << 4;
    }
    void TearDown() override { GetGameWork().optionFlags = savedOptions; }
    // Runs the events of one motion over the frames (from, to] on a fresh player.
    void Run(CostumePlayer& p, const MotionSet& motions, float from, float to) {
        ASSERT_TRUE(motions.ok);
        BindPlayer(p, motions, actions, view);
        // The motion's events are attached by hand and the frames set directly, so no motion has
        // to be played to reach them.
        p.m_pMotionAction = GetMotionAction(*motions.info, kEventSlot);
        ASSERT_NE(p.m_pMotionAction, nullptr);
        p.m_motFramePrev = from;
        p.m_motFrame = to;
        p.UpdateMotionEvent();
    }

    // Read while the fixture is being built, before SetUp sets its bit, so it holds the flags as
    // they were before the test.
    std::uint32_t savedOptions = GetGameWork().optionFlags;
    PlayWorkGuard playWork;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
};

// With event value 0 the level comes from the durability left, and the durability is then set to
// that level's amount: full for level 0, 0.66 for level 1, 0.33 for level 2 and nothing for level
// 3. At a rate of 0.5 the level is 1, so the durability goes up to 0.66. The borders belong to the
// deeper level, as 0.66 and 0.33 stay where they are. Value 3, or style 3 with value 0, empties
// it, and value 4 leaves 0.8 as it was.
TEST_F(PlayerCostume, breakEventsTakeTheirLevelFromTheDurabilityLeft) {
    struct Row {
        const char* what;
        std::int32_t value;
        float hpRate; // of the durability before the event
        std::int32_t style;
        float hpAfter; // as a rate of the full durability, -1 when unchanged
    };
    const Row rows[] = {
        {"whole costume keeps the value", 0, 1.0f, 0, 1.0f},
        {"at exactly 0.66 level 1", 0, 0.66f, 0, 0.66f},
        {"at 0.5 level 1", 0, 0.5f, 0, 0.66f},
        {"at exactly 0.33 level 2", 0, 0.33f, 0, 0.33f},
        {"value 3 whatever the durability", 3, 1.0f, 0, 0.0f},
        {"ranked styles break to 3", 0, 1.0f, 3, 0.0f},
        {"value 4 leaves the durability", 4, 0.8f, 0, 0.8f},
    };
    const MotionSet motions(MotionsWithEvents({{1, 5.0f, 0}}));
    for (const Row& row : rows) {
        // Each row takes a new player, since a break changes the durability that the next row
        // would start from.
        CostumePlayer p;
        BindPlayer(p, motions, actions, view);
        // The event value differs from row to row, so the shared set above serves only to bind the
        // player. This one has to live until UpdateMotionEvent has read its events through
        // m_pMotionAction.
        const MotionSet own(MotionsWithEvents({{1, 5.0f, row.value}}));
        p.SetBattleStyle(row.style);
        p.m_pMotionAction = GetMotionAction(*own.info, kEventSlot);
        ASSERT_NE(p.m_pMotionAction, nullptr);
        p.m_CostumeHp = p.GetCostumeHpMax() * row.hpRate;
        // Going from 4 to 6 crosses the event at frame 5 once.
        p.m_motFramePrev = 4.0f;
        p.m_motFrame = 6.0f;
        p.UpdateMotionEvent();
        EXPECT_FLOAT_EQ(p.m_CostumeHp, p.GetCostumeHpMax() * row.hpAfter) << row.what;
    }
}

// Each event is a kind, a frame and a value. Kind 0 at frame 5 picks costume set 1, kind 9 is
// unknown, and kind 1 is a break that waits at frame 20. Frames 1 to 4 reach none of them, so the
// set stays at -1; frames 4 to 6 reach the first two, and only the set changes.
TEST_F(PlayerCostume, eventsAreReadOnlyAtTheFramesCrossedAndUnknownKindsDoNothing) {
    const MotionSet motions(MotionsWithEvents({{0, 5.0f, 1}, {9, 5.0f, 3}, {1, 20.0f, 3}}));
    CostumePlayer early;
    Run(early, motions, 1.0f, 4.0f);
    EXPECT_EQ(early.GetRole().GetCostumeSet(), -1);
    CostumePlayer p;
    Run(p, motions, 4.0f, 6.0f);
    EXPECT_EQ(p.GetRole().GetCostumeSet(), 1);
    EXPECT_FLOAT_EQ(p.m_CostumeHp, p.GetCostumeHpMax()) << "kind 9 and the break at frame 20 did nothing";
}

// A break of value 3 empties the durability when the option is on, so a full durability here shows
// that the event was refused.
TEST_F(PlayerCostume, withCostumeDamageOffOnlyCharacterThirteenBreaks) {
    GetGameWork().optionFlags &= ~(1u << 4);
    const MotionSet motions(MotionsWithEvents({{1, 5.0f, 3}}));
    CostumePlayer p;
    Run(p, motions, 4.0f, 6.0f);
    EXPECT_FLOAT_EQ(p.m_CostumeHp, p.GetCostumeHpMax());
}

TEST_F(PlayerCostume, aPendingBreakPlaysItsReactionOnceTheHitStopIsOver) {
    const MotionSet motions(MotionsWithEvents({}));
    CostumePlayer p;
    BindPlayer(p, motions, actions, view);
    // These two fields are what a heavy hit leaves behind: the request and the level it asks for.
    // Level 1 is above the whole costume's 0, so the reaction is due.
    p.m_CosBreakPending = 1;
    p.m_CosBreakLevelShown = 1;
    p.SetHitStopTime(5.0f);
    p.UpdateMotionEvent();
    EXPECT_EQ(p.m_CosBreakPending, 1) << "still in the hit stop";
    // With the hit stop gone, the next update uses the request up: it clears the flag, starts
    // damage action 46 with a reaction time of 40 and brings the durability to level 1's 0.66.
    p.SetHitStopTime(0.0f);
    p.UpdateMotionEvent();
    EXPECT_EQ(p.m_CosBreakPending, 0);
    EXPECT_TRUE(p.IsAction(kActDamage, 46));
    EXPECT_EQ(p.m_CosBreakReactTime, 40.0f);
    EXPECT_FLOAT_EQ(p.m_CostumeHp, p.GetCostumeHpMax() * 0.66f);

    // A level not above the current one is dropped without a reaction.
    CostumePlayer q;
    BindPlayer(q, motions, actions, view);
    // Level 0 asked of a whole costume is no step up. The flag is cleared all the same, so the
    // request does not come back at later updates, and the player keeps standing.
    q.m_CosBreakPending = 1;
    q.m_CosBreakLevelShown = 0;
    q.UpdateMotionEvent();
    EXPECT_EQ(q.m_CosBreakPending, 0);
    EXPECT_TRUE(q.IsAction(kActStand, 0));
}

// A player whose break level and event camera the test sets.
class FragmentPlayer : public LentPlayer {
public:
    std::int32_t GetCosBreakLevel() const override { return level; }
    bool IsEventCamera() const override { return eventCamera; }
    std::int32_t level = 0;
    bool eventCamera = false;
};

// Below level 3 the fragments start whatever the action. At level 3 they need both the event
// camera and script action 50: action 40 with the camera fails, and so does 50 without it. At
// level 4 even the two together are not enough.
TEST_F(PlayerCostume, clothFragmentsStopAtTheLastPartialLevelButForATablePerformanceInView) {
    struct Row {
        const char* what;
        std::int32_t level;
        bool eventCamera;
        std::int32_t kind, number;
        bool started;
    };
    const Row rows[] = {
        {"a whole costume", 0, false, kActStand, 0, true},
        {"torn to level 2", 2, false, kActStand, 0, true},
        {"torn to level 3", 3, false, kActStand, 0, false},
        {"level 3 in a performance in view", 3, true, kActScript, 50, true},
        {"level 3, the camera on an ordinary event", 3, true, kActScript, 40, false},
        {"level 3, a performance without its camera", 3, false, kActScript, 50, false},
        {"level 4 in a performance in view", 4, true, kActScript, 50, false},
    };
    const MotionSet motions(MotionsWithEvents({}));
    for (const Row& row : rows) {
        // A new rig for each row keeps the effects of one row out of the next. It is declared
        // before the player, so it is destroyed after it.
        fxgametest::ControllerRig rig;
        ASSERT_GE(rig.Register({fxgametest::Named(kClothFragEffect)}), 0);
        FragmentPlayer p;
        BindPlayer(p, motions, actions, view);
        p.level = row.level;
        p.eventCamera = row.eventCamera;
        p.m_actKind = row.kind;
        p.m_actNo = row.number;
        EffectRequest request = fxgametest::Request(kClothFragEffect);
        // A refused effect gives a negative handle.
        EXPECT_EQ(p.CreateEffect(request) >= 0, row.started) << row.what;
    }
}

// Every row asks for the plain fragment effect, so the exchange happens inside CreateEffect.
// Costume 344 is 290 + 54 and counts as 54, so it sheds the other fragments, while the neighbours
// 53 and 56 keep the plain ones.
TEST_F(PlayerCostume, costumesFiftyFourAndFiftyFiveShedTheirOwnFragments) {
    struct Row {
        std::int32_t costume;
        const char* shed;
    };
    const CharaDressData savedDress = GetGameWork().chara[0].dress;
    const MotionSet motions(MotionsWithEvents({}));
    // Costume numbers count within their block of 290.
    for (const Row row : {Row{54, kClothFragEffectAlt}, Row{55, kClothFragEffectAlt}, Row{290 + 54, kClothFragEffectAlt},
                          Row{53, kClothFragEffect}, Row{56, kClothFragEffect}, Row{0, kClothFragEffect}}) {
        fxgametest::ControllerRig rig;
        ASSERT_GE(rig.Register({fxgametest::Named(kClothFragEffect), fxgametest::Named(kClothFragEffectAlt)}), 0);
        // The costume number has to be in the global record before LoadCharaRecord runs below, as
        // that is how the player's role comes to know it.
        GetGameWork().chara[0].dress.costume[0] = row.costume;
        FragmentPlayer p;
        BindPlayer(p, motions, actions, view);
        p.GetRole().LoadCharaRecord();
        EffectRequest request = fxgametest::Request(kClothFragEffect);
        const EffectHandle handle = p.CreateEffect(request);
        ASSERT_GE(handle, 0) << row.costume;
        // One frame is run before the effect is looked up by its handle. Its id is the checksum of
        // its name, which tells which of the two was really started.
        rig.Frame();
        ASSERT_NE(rig.ctrl.GetEffect(handle), nullptr) << row.costume;
        EXPECT_EQ(rig.ctrl.GetEffect(handle)->GetId(), CalcStrCrc(row.shed)) << row.costume;
    }
    // The dress record is global, so it is put back for the tests that follow.
    GetGameWork().chara[0].dress = savedDress;
}

// The layer depends on the action at the moment of CreateEffect, so each row sets the action
// first. The request is the same in every row, and only the action number moves the mask between
// 2, 1 and 0.
TEST_F(PlayerCostume, theCheeringActionDrawsItsEffectsOnLayerTwo) {
    const MotionSet motions(MotionsWithEvents({}));
    fxgametest::ControllerRig rig;
    ASSERT_GE(rig.Register({fxgametest::Named("fx_a")}), 0);
    FragmentPlayer p;
    BindPlayer(p, motions, actions, view);
    struct Row {
        std::int32_t number;
        std::uint32_t layer;
    };
    // (15, 7) cheers; other event actions draw on layer 1, but 8..10 and 37.
    for (const Row row : {Row{7, 2}, Row{20, 1}, Row{9, 0}, Row{37, 0}}) {
        p.m_actKind = kActScript;
        p.m_actNo = row.number;
        EffectRequest request = fxgametest::Request("fx_a");
        const EffectHandle handle = p.CreateEffect(request);
        ASSERT_GE(handle, 0) << row.number;
        rig.Frame();
        ASSERT_NE(rig.ctrl.GetEffect(handle), nullptr) << row.number;
        EXPECT_EQ(rig.ctrl.GetEffect(handle)->GetLayerMask(), row.layer) << row.number;
    }
}

TEST(AccessoryMeshes, listedPiecesShowTheirMeshesAndAShortTableShowsEveryMesh) {
    const datakit::Bytes table = datakit::BuildAccessoryMeshTable(
        {{0, 0, {0, 2, -1, -1, -1, -1, -1, -1}}, {69, 7, {5, -3, 40, -1, -1, -1, -1, -1}}});
    // The size fits 70 characters with 8 pieces each at 20 bytes a piece. The short table of 30
    // bytes below therefore holds the first piece whole and only half of the second.
    ASSERT_EQ(table.size(), 11200u);
    BindAccessoryMeshTable(table.data(), table.size());
    std::array<std::int16_t, 8> list{};
    ASSERT_TRUE(GetAccessoryMeshList(0, 0, &list));
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(list[2], -1);
    ASSERT_TRUE(GetAccessoryMeshList(69, 7, &list));
    EXPECT_EQ(list[1], -3) << "negative entries are kept for the caller to skip";
    // False means that there is no list and the caller shows every mesh. Piece (0, 1) lies within
    // the table but was not listed; the other three have a character or a piece out of range.
    EXPECT_FALSE(GetAccessoryMeshList(0, 1, &list));
    EXPECT_FALSE(GetAccessoryMeshList(70, 0, &list));
    EXPECT_FALSE(GetAccessoryMeshList(-1, 0, &list));
    EXPECT_FALSE(GetAccessoryMeshList(0, 8, &list));
    // Cut short after the first piece: the rest shows every mesh.
    BindAccessoryMeshTable(table.data(), 30);
    EXPECT_TRUE(GetAccessoryMeshList(0, 0, &list));
    EXPECT_FALSE(GetAccessoryMeshList(69, 7, &list));
    // Binding null takes the table away, so even piece (0, 0), found a moment ago, has no list any
    // more.
    BindAccessoryMeshTable(nullptr, 0);
    EXPECT_FALSE(GetAccessoryMeshList(0, 0, &list));
}

// The player is not bound to any data and has no parts. The request is still cleared, so it does
// not stay pending for a model that is not there.
TEST(AccessoryMeshes, aPlayerWithoutPartsRefreshesNothingButItsRequest) {
    CostumePlayer p;
    p.RequestPartsRefresh();
    p.RefreshCostumeMeshes();
    EXPECT_EQ(p.m_PartsRefreshReq, 0);
}

} // namespace
