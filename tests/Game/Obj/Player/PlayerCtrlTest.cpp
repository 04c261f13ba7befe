// The player controller over real cast pools: the pools it asks for and keeps, the bodies built from
// start records, the physics set-up steps, the drain, the two-call partner change and the fight's record
// written at the mission's end.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Zako/ActZako.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include "tests/app/LandedBlow.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

class PlayerCtrlPools : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        RegisterPlayablePoolKind();
        RegisterZakoPoolKind();
        ctrl.Init();
        manager.Init();
        std::int32_t counts[kCastPoolCount];
        ctrl.GetCastPoolRequest(counts);
        counts[kCastPoolZudize] = 0; // no boss class in this build
        ASSERT_TRUE(manager.Create(counts));
        void* pools[kCastPoolCount];
        manager.LendCastAll(pools, counts);
        ctrl.SetCastPool(pools);
        ctrl.AddNum();
    }
    void TearDown() override {
        ctrl.Exit();
        manager.Exit();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
    static EnemyAppearRecord Record(std::int32_t id, float x) {
        EnemyAppearRecord r;
        r.CharaId = id;
        r.Pos = Vector4{x, 0.0f, 2.0f, 1.0f};
        return r;
    }
    // The three player characters stand and live.
    void AppearParty() {
        const EnemyAppearRecord a = Record(0, 1.0f);
        const EnemyAppearRecord b = Record(1, 2.0f);
        const EnemyAppearRecord c = Record(2, 3.0f);
        ctrl.Appear(&a, &b, &c, false);
        for (int i = 0; i < 3; ++i) {
            ctrl.GetPlayable(i)->SetMaxVitality(100.0f);
            ctrl.GetPlayable(i)->SetVitality(100.0f);
        }
    }

    CActCastManager manager;
    CPlayerCtrl ctrl;
};

TEST(PlayerCtrlRequest, asksForThreeOfEachBodyKindAndNothingElse) {
    CPlayerCtrl ctrl;
    std::int32_t counts[kCastPoolCount];
    ctrl.GetCastPoolRequest(counts);
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        const bool body = k == kCastPoolPlayable || k == kCastPoolZako || k == kCastPoolZudize;
        EXPECT_EQ(counts[k], body ? 3 : 0) << k;
    }
    EXPECT_EQ(ctrl.GetMaxNum(), 3);
    EXPECT_EQ(ctrl.GetActor(0), nullptr) << "no pool lent";
}

TEST_F(PlayerCtrlPools, isPublishedAndKeepsThePlayerPoolInOrder) {
    EXPECT_EQ(CPlayerCtrl::GetInstance(), &ctrl);
    EXPECT_EQ(ctrl.GetNum(), 1);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ctrl.GetPlayable(i), manager.GetPoolObject(kCastPoolPlayable, i)) << i;
        EXPECT_EQ(ctrl.GetActor(i), ctrl.GetPlayable(i)) << i;
    }
    EXPECT_EQ(ctrl.GetActor(3), nullptr);
    EXPECT_EQ(ctrl.GetActor(-1), nullptr);
}

TEST_F(PlayerCtrlPools, appearBuildsThePartyWithItsBrainsAndHidesTheOtherTwo) {
    AppearParty();
    CActPlayable* p = ctrl.GetPlayable(0);
    EXPECT_EQ(p->GetBrain(), &ctrl.GetPadBrain());
    EXPECT_TRUE(p->IsPadBrain());
    EXPECT_EQ(ctrl.GetPadBrain().GetCharacter(), p);
    EXPECT_EQ(ctrl.GetPlayable(1)->GetBrain(), &ctrl.GetFriendAI());
    EXPECT_EQ(ctrl.GetPlayable(2)->GetBrain(), &ctrl.GetAssaultBrain());
    EXPECT_EQ(ctrl.GetAssaultBrain().GetCommanded(), ctrl.GetPlayable(2));
    EXPECT_EQ(GetLocalPlayer(), p);
    Vector4 at;
    p->GetPos(&at);
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_EQ(p->GetCharaId(), 0);
    EXPECT_TRUE(p->IsUpdateEnable());
    EXPECT_FALSE(ctrl.GetPlayable(1)->IsUpdateEnable());
    EXPECT_FALSE(ctrl.GetPlayable(2)->IsUpdateEnable());
}

TEST_F(PlayerCtrlPools, aCommonEnemyBodyTakesItsSlotAndAnIdOutsideMakesNone) {
    const EnemyAppearRecord zako = Record(70, 0.0f);
    const EnemyAppearRecord none = Record(97, 0.0f);
    ctrl.Appear(&zako, &none, nullptr, false);
    EXPECT_TRUE(ctrl.IsZakoBody(0));
    EXPECT_EQ(ctrl.GetPlayable(0), nullptr);
    ASSERT_NE(ctrl.GetActor(0), nullptr);
    EXPECT_EQ(ctrl.GetActor(0), manager.GetPoolObject(kCastPoolZako, 0));
    EXPECT_EQ(ctrl.GetPadBrain().GetState(), kPadStateZako);
    EXPECT_EQ(ctrl.GetActor(1)->GetCharaId(), 0) << "slot 1 untouched";
}

// The mission's player special flag reaches characters 0, 5, 10 and 15 of the party only, and a new
// party without it clears it; a common-enemy leader is sub-kind 1.
TEST_F(PlayerCtrlPools, theSpecialFlagGoesToItsFourCharactersAndACommonEnemyLeaderIsSubKind1) {
    struct Row {
        std::uint8_t special;
        std::int32_t ids[3];
        bool flagged[3];
    };
    for (const Row row : {Row{1, {5, 1, 15}, {true, false, true}}, Row{1, {0, 10, 2}, {true, true, false}},
                          Row{0, {0, 5, 10}, {false, false, false}}}) {
        sMsnWrk.playerSpecial = row.special;
        const EnemyAppearRecord a = Record(row.ids[0], 1.0f);
        const EnemyAppearRecord b = Record(row.ids[1], 2.0f);
        const EnemyAppearRecord c = Record(row.ids[2], 3.0f);
        ctrl.Appear(&a, &b, &c, true);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ctrl.GetActor(i)->GetSpecialFlag(), row.flagged[i])
                << int{row.special} << " character " << row.ids[i];
            ctrl.GetPlayable(i)->GetPhysics()->Release();
        }
    }
    sMsnWrk.playerSpecial = 0;
    const EnemyAppearRecord zako = Record(70, 0.0f);
    ctrl.Appear(&zako, nullptr, nullptr, false);
    ASSERT_TRUE(ctrl.IsZakoBody(0));
    EXPECT_EQ(ctrl.GetActor(0)->GetSubKind(), 1u);
}

TEST_F(PlayerCtrlPools, aBodyWithItsPhysicsBuiltKeepsItsPlaceUnlessTheLeaderIsToldNotTo) {
    AppearParty();
    ASSERT_TRUE(ctrl.GetPlayable(0)->GetPhysics()->IsActive());
    struct Row {
        bool keepPos;
        float leaderX; // the second record's, or the place the body had
        float partnerX;
    };
    for (const Row row : {Row{true, 1.0f, 7.0f}, Row{false, 6.0f, 7.0f}}) {
        ctrl.GetPlayable(0)->SetPos(Vector4{6.0f, 0.0f, 2.0f, 1.0f});
        ctrl.GetPlayable(1)->SetPos(Vector4{7.0f, 0.0f, 2.0f, 1.0f});
        const EnemyAppearRecord a = Record(0, 1.0f);
        const EnemyAppearRecord b = Record(1, 2.0f);
        ctrl.Appear(&a, &b, nullptr, row.keepPos);
        Vector4 at;
        ctrl.GetPlayable(0)->GetPos(&at);
        EXPECT_FLOAT_EQ(at.x, row.leaderX) << row.keepPos;
        ctrl.GetPlayable(1)->GetPos(&at);
        EXPECT_FLOAT_EQ(at.x, row.partnerX) << row.keepPos << ": the partner always keeps its place";
    }
}

TEST_F(PlayerCtrlPools, theSetUpTakesElevenStepsABuiltBodyAndAnswersTrueAfterTheThirdSlot) {
    struct Row {
        bool parts[3];
        int falses; // calls answering false before the first true
    };
    // A built body: nine calls of sizing over the 603 actions (80 a call) before its first step, the
    // eleven steps, and the call that moves on.
    const Row rows[] = {{{false, false, false}, 3}, {{true, false, false}, 23}, {{true, true, true}, 63}};
    AppearParty();
    for (const Row& row : rows) {
        for (int i = 0; i < 3; ++i) {
            ctrl.GetPlayable(i)->m_iPartsNum = row.parts[i] ? 1 : 0;
        }
        int falses = 0;
        while (!ctrl.UpdateSetupStep() && falses < 100) {
            ++falses;
        }
        EXPECT_EQ(falses, row.falses);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ctrl.GetPlayable(i)->GetPhysics()->IsAnimInfoReady(), row.parts[i]) << i;
            ctrl.GetPlayable(i)->GetPhysics()->Release();
        }
    }
    for (int i = 0; i < 3; ++i) {
        ctrl.GetPlayable(i)->m_iPartsNum = 0;
    }
}

TEST_F(PlayerCtrlPools, theDrainTakesThirtyPercentAtOnceOrOverThreeHundredFramesAndNothingNearTheFloor) {
    AppearParty();
    CActPlayable* p = ctrl.GetPlayable(0);
    p->SetVitality(3.0f);
    ctrl.RequestVitalityDrain();
    EXPECT_FLOAT_EQ(ctrl.GetDrainTarget(), 0.0f) << "at 3 % of the maximum";
    struct Row {
        std::uint8_t gradual;
        int frames; // updates until the drain ends
    };
    for (const Row row : {Row{0, 1}, Row{1, 300}}) {
        sMsnWrk.gradualDrain = row.gradual;
        p->SetVitality(100.0f);
        ctrl.RequestVitalityDrain();
        EXPECT_FLOAT_EQ(ctrl.GetDrainTarget(), 70.0f);
        EXPECT_FLOAT_EQ(ctrl.GetDrainRate(), 0.1f);
        int frames = 0;
        while (ctrl.GetDrainTarget() > 0.0f && frames < 400) {
            ctrl.Update(nullptr);
            ++frames;
        }
        EXPECT_NEAR(frames, row.frames, 1) << int{row.gradual};
        EXPECT_FLOAT_EQ(p->GetVitality(), 70.0f) << int{row.gradual};
    }
    sMsnWrk.gradualDrain = 0;
}

TEST_F(PlayerCtrlPools, theStartRecordsDressModeChoosesTheCostumeSetAndItsBreak) {
    struct Row {
        std::int32_t mode;
        std::int32_t costumeSet; // -1: left as it was
        std::int32_t breakStage; // once the role applies it
    };
    for (const Row row : {Row{2, 0, 3}, Row{0, 0, 0}, Row{1, 1, 0}, Row{-1, -1, 0}, Row{3, -1, 0}}) {
        CActPlayable* body = ctrl.GetPlayable(0);
        body->GetRole().SetCostumeSet(-1);
        EnemyAppearRecord a = Record(0, 1.0f);
        a.DressMode = row.mode;
        ctrl.Appear(&a, nullptr, nullptr, true);
        EXPECT_EQ(body->GetRole().GetCostumeSet(), row.costumeSet) << row.mode;
        body->GetRole().UpdateCostume();
        EXPECT_EQ(body->GetCosBreakStage(), row.breakStage) << row.mode;
        body->GetPhysics()->Release();
    }
}

TEST_F(PlayerCtrlPools, theBodiesCarryNoDropAndLeaveTheirDressInThePlayWorkFirstBodyLast) {
    GetPlayWork().chara[0] = PlayCharaRecord{};
    GetGameWork().chara[0].dress.costume[0] = 41;
    // Objects 0 and 2 play the same character: object 0's is what stays.
    const EnemyAppearRecord a = Record(0, 1.0f);
    const EnemyAppearRecord b = Record(1, 2.0f);
    const EnemyAppearRecord c = Record(0, 3.0f);
    ctrl.GetPlayable(0)->SetDropItem(7, 3);
    ctrl.Appear(&a, &b, &c, false);
    EXPECT_EQ(ctrl.GetPlayable(0)->m_dropItemKind, -1) << "a drop left from an earlier body";
    CActPlayable* first = ctrl.GetPlayable(0);
    CActPlayable* third = ctrl.GetPlayable(2);
    ASSERT_TRUE(first->HasParts());
    first->m_CostumeHpMax = third->m_CostumeHpMax = 100.0f;
    first->m_CostumeHp = 25.0f;
    third->m_CostumeHp = 90.0f;
    ctrl.SwapPartner();
    ctrl.StoreCharaState();
    const PlayCharaRecord& stored = GetPlayWork().chara[0];
    EXPECT_FLOAT_EQ(stored.damage, 0.75f) << "the first start record's body, written last";
    EXPECT_EQ(stored.mode, static_cast<std::uint32_t>(first->GetRole().GetForm()));
    EXPECT_EQ(stored.costumeState, static_cast<std::uint32_t>(first->GetCosBreakStage()));
    EXPECT_EQ(stored.dress.costume[0], 41) << "the saved dress comes along";
    GetGameWork().chara[0] = CharaRecord{};
    GetPlayWork().chara[0] = PlayCharaRecord{};
}

TEST_F(PlayerCtrlPools, hidingThePartnersKeepsTheirMotionsWhereTheyWere) {
    AppearParty();
    for (const bool show : {true, false, true}) {
        ctrl.ShowPartners(show);
        EXPECT_EQ(ctrl.GetActor(1)->IsDrawable(), show);
        EXPECT_EQ(ctrl.GetActor(2)->IsDrawable(), show);
        EXPECT_TRUE(ctrl.GetActor(0)->IsDrawable()) << "the player is never touched";
    }
}

TEST_F(PlayerCtrlPools, aChangeAtVitalityZeroDownsTheOutgoingCharacterAndTheSecondCallSwapsThem) {
    AppearParty();
    CActPlayable* a = ctrl.GetPlayable(0);
    CActPlayable* b = ctrl.GetPlayable(1);
    a->SetVitality(0.0f);
    ctrl.ChangePadMode();
    EXPECT_TRUE(ctrl.IsChangePhase());
    EXPECT_EQ(ctrl.GetFriendAI().GetMode(), kFriendDown);
    EXPECT_TRUE(a->IsAction(kActDead, 0));
    EXPECT_EQ(a->GetBrain(), &ctrl.GetFriendAI());
    EXPECT_EQ(b->GetBrain(), &ctrl.GetPadBrain());
    EXPECT_FALSE(ctrl.GetPadBrain().IsEnable()) << "the pad waits for the second half";
    EXPECT_TRUE(b->IsUpdateEnable());
    EXPECT_EQ(ctrl.GetPlayable(0), a) << "the slots swap in the second half";
    ctrl.ChangePadMode();
    EXPECT_FALSE(ctrl.IsChangePhase());
    EXPECT_TRUE(ctrl.GetPadBrain().IsEnable());
    EXPECT_EQ(ctrl.GetPlayable(0), b);
    EXPECT_EQ(ctrl.GetPlayable(1), a);
    EXPECT_EQ(GetLocalPlayer(), b);
}

TEST_F(PlayerCtrlPools, aLivingPlayerLeavesThroughTheExitMode) {
    AppearParty();
    ctrl.ChangePadMode();
    EXPECT_EQ(ctrl.GetFriendAI().GetMode(), kFriendExit);
}

using actiontest::Strike;

TEST_F(PlayerCtrlPools, theMissionsEndWritesTheFirstBodysFightIntoItsCharactersResultRecord) {
    GetProfileWork() = ProfileWork{};
    CharaRecord& saved = GetGameWork().chara[0];
    saved.statusA = 1200;
    saved.statisticB = 5100;
    saved.statisticC = 40000;
    AppearParty();
    CActPlayable* a = ctrl.GetPlayable(0);
    CActPlayable* b = ctrl.GetPlayable(1);
    CActPlayable* c = ctrl.GetPlayable(2);
    ASSERT_TRUE(a->HasParts());
    Strike(*a, nullptr, 12.5f);
    Strike(*a, nullptr, 20.0f);
    const float lost = 100.0f - a->GetVitality();
    // Two of its blows down the others (brainless: a partner's brain takes no hits); a blow on one
    // already down lands not at all. The two landed blows and five more make a combo of seven.
    b->SetBrain(nullptr);
    c->SetBrain(nullptr);
    Strike(*b, a, 1000.0f);
    Strike(*c, a, 1000.0f);
    Strike(*c, a, 1000.0f);
    for (int i = 0; i < 5; ++i) {
        a->AddComboCount();
    }
    // The partner change leaves the record with the first start record's body.
    ctrl.SwapPartner();
    ASSERT_NE(ctrl.GetPlayable(0), a);
    ctrl.ResetPlayer();
    const std::uint32_t* word = GetProfileWork().entry[0].word;
    EXPECT_EQ(word[0], 2u) << "kills";
    EXPECT_EQ(word[1], 7u) << "best combo";
    EXPECT_GT(lost, 0.0f);
    EXPECT_EQ(word[2], static_cast<std::uint32_t>(lost)) << "damage taken";
    // Without level rows every level is reached at once, and the level set-up starts the score again.
    EXPECT_EQ(word[3], static_cast<std::uint32_t>(a->GetScore())) << "experience";
    EXPECT_EQ(word[4], 60u) << "combo bonus: ten a hit from the combo's second";
    EXPECT_EQ(std::bit_cast<float>(word[5]), a->GetMaxVitality());
    EXPECT_EQ(word[6], 1200u) << "the saved points came in with the body and go back out";
    EXPECT_EQ(word[7], 5100u);
    EXPECT_EQ(word[8], 40000u);
    EXPECT_EQ(word[9], static_cast<std::uint32_t>(a->GetActKind()));
    for (int other = 1; other < 70; ++other) {
        EXPECT_EQ(GetProfileWork().entry[other].word[0], 0u) << "only the first body's character " << other;
    }
    EXPECT_EQ(ctrl.GetDefeatTally().GetCount(), 2) << "both fell on the player's side";
    EXPECT_EQ(ctrl.GetDefeatTally().GetCount(1), 1);
    EXPECT_EQ(ctrl.GetDefeatTally().GetCount(2), 1);
    saved = CharaRecord{};
}

TEST_F(PlayerCtrlPools, withoutABuiltFirstBodyTheResultRecordIsLeftAlone) {
    GetProfileWork() = ProfileWork{};
    GetProfileWork().entry[0].word[6] = 77;
    ctrl.ResetPlayer();
    EXPECT_EQ(GetProfileWork().entry[0].word[6], 77u) << "no start record has built a body yet";
    const EnemyAppearRecord none = Record(-1, 0.0f);
    ctrl.Appear(&none, nullptr, nullptr, false);
    ctrl.ResetPlayer();
    EXPECT_EQ(GetProfileWork().entry[0].word[6], 77u) << "a record of character -1 builds none";
    CPlayerCtrl unlent;
    unlent.Init();
    unlent.ResetPlayer();
    unlent.Exit();
    EXPECT_EQ(GetProfileWork().entry[0].word[6], 77u);
}

} // namespace
