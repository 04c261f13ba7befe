// The network character controller over bodies the test lends it: appearances after their delays,
// the body, level, heat, costume set and brain each character id gets, the slots' start records, the
// local-player lookups that ask it first, and the bodies' attacks refused while they play an art their
// data does not hold.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Obj/NetChara/NetCharaCtrl.h"
#include "Game/Obj/NetChara/NetCharacter.h"
#include "tests/Game/Obj/Chara/TestHitPool.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the real controller over bodies owned by the fixture. Lend puts them into the slots, and
// CreateBody sets just the character id and notes it, so no character data has to be loaded.
class LentNetCtrl : public CNetCharaCtrl {
public:
    void Lend(std::int32_t slot, CNetPlayable* playable, CNetZako* zako) {
        m_playables[slot] = playable;
        m_zakos[slot] = zako;
    }
    // The ids CreateBody was called with, in order. An id that is missing here was turned away
    // before a body was set up.
    std::vector<std::int32_t> built;

protected:
    bool CreateBody(CActCharacter& body, const NetAppearRecord& record, std::int32_t) override {
        body.SetCharaId(static_cast<std::int32_t>(record.charaId));
        built.push_back(static_cast<std::int32_t>(record.charaId));
        return true;
    }
};

class NetPlayer : public CNetPlayable {
public:
    NetPlayer() { ResetData(); }
    ~NetPlayer() override { Exit(); }
    // Writes the action fields directly, so a test can put the body into an action its data does
    // not hold without going through the rules for changing actions.
    void Play(std::int32_t kind, std::int32_t number) {
        m_actKind = kind;
        m_actNo = number;
    }
};

class NetZakoBody : public CNetZako {
public:
    NetZakoBody() { ResetData(); }
    ~NetZakoBody() override { Exit(); }
    void Play(std::int32_t kind, std::int32_t number) {
        m_actKind = kind;
        m_actNo = number;
    }
};

// The data members come before the controller and the bodies because view is built from params and
// the bodies are bound to all of them. Members are destroyed in reverse order, so the data
// outlasts its users.
class NetSlots : public testing::Test {
protected:
    NetSlots() : motions(charatest::CommonMotions()), actions(playertest::PlayerActionFile(false)),
                 params(charatest::OpenParams()), view(charatest::ViewOf(params)) {
        MemoryCtrl::Init();
    }
    void SetUp() override {
        // The ASSERT checks return from the function they stand in, which a constructor does not
        // allow, so the data is checked and bound in SetUp.
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        // Each slot is lent a player body and a zako body, and the character id in the request
        // decides which of the two is used.
        for (std::int32_t i = 0; i < 3; ++i) {
            playertest::BindPlayer(players[i], motions, actions, view);
            zakos[i].SetActionTables(GetCommonActionTable(), &view);
            ctrl.Lend(i, &players[i], &zakos[i]);
        }
        ctrl.Init();
    }
    ~NetSlots() override {
        ctrl.Exit();
        MemoryCtrl::Exit();
    }
    static NetAppearRecord Record(std::uint32_t id, std::int32_t aiLevel = 0, std::uint8_t dress = 0) {
        NetAppearRecord r;
        r.charaId = id;
        r.pos = {1.0f, 0.0f, 2.0f, 0.0f};
        r.aiLevel = aiLevel;
        r.dress = dress;
        return r;
    }

    playertest::PlayWorkGuard playWork;
    charatest::MotionSet motions;
    charatest::ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    // The brains outlive the bodies that hold them.
    LentNetCtrl ctrl;
    NetPlayer players[3];
    NetZakoBody zakos[3];
};

TEST_F(NetSlots, aSlotAppearsOnTheUpdateItsDelayRunsOutAndTakesNoSecondRequestBefore) {
    // The second value, 7, is the number the body must report once it has appeared.
    ctrl.SetLocalSlot(0, 7);
    ASSERT_TRUE(ctrl.RequestAppear(0, Record(0), 3));
    EXPECT_FALSE(ctrl.RequestAppear(0, Record(1), 1)) << "one appearance pending at a time";
    // The delay of 3 drops to 2 and then 1 with no character yet. The third update makes it appear
    // and sets the delay to -1, which stands for nothing pending.
    ctrl.Update();
    ctrl.Update();
    EXPECT_EQ(ctrl.GetChara(0), nullptr);
    EXPECT_EQ(ctrl.GetDelay(0), 1);
    ctrl.Update();
    ASSERT_EQ(ctrl.GetChara(0), &players[0]) << "the third update";
    EXPECT_EQ(ctrl.GetDelay(0), -1);
    EXPECT_EQ(ctrl.GetNum(), 1);
    EXPECT_EQ(players[0].GetNumber(), 7);
    EXPECT_EQ(ctrl.GetLocalChara(), &players[0]);
    EXPECT_TRUE(players[0].IsPadBrain());
    EXPECT_EQ(GetLocalPlayerChara(), &players[0]) << "the local player is the network controller's";
    EXPECT_EQ(GetOnlineChara(0), &players[0]);
    // kSlotNum is the first index past the slots and answers null.
    EXPECT_EQ(ctrl.GetChara(CNetCharaCtrl::kSlotNum), nullptr);
}

TEST_F(NetSlots, eachCharacterIdGetsItsBodyLevelAndBrain) {
    // A row with neither player nor zako set expects no body at all.
    const struct {
        std::uint32_t id;
        std::int32_t aiLevel;
        bool player;
        bool zako;
        std::int32_t level;
    } rows[] = {
        {0, 0, true, false, CNetCharaCtrl::kPlayerLevel},
        {70, 2, false, true, CNetCharaCtrl::kZakoLevel},
        {95, 0, false, false, 0},
    };
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        ctrl.SetAISlot(slot, slot, 2);
        // The request is accepted for id 95 as well. That it has no body shows only at the update,
        // where the slot stays empty.
        ASSERT_TRUE(ctrl.RequestAppear(slot, Record(rows[slot].id, rows[slot].aiLevel, 1), 1));
    }
    ctrl.Update();
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(rows[slot].id);
        CActCharacter* body = ctrl.GetChara(slot);
        if (rows[slot].player) {
            EXPECT_EQ(body, &players[slot]);
        } else if (rows[slot].zako) {
            EXPECT_EQ(body, &zakos[slot]);
        } else {
            EXPECT_EQ(body, nullptr) << "ids from 95 have no body";
            continue;
        }
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetLevel(), rows[slot].level);
        EXPECT_EQ(body->GetHeatStock(), CNetCharaCtrl::kHeatLevel);
        if (rows[slot].player) {
            EXPECT_EQ(players[slot].GetRole().GetCostumeSet(), 1) << "the record's dress flag";
        }
        EXPECT_EQ(body->GetBrain(), &ctrl.GetSlotBrain(slot));
        // The brain's level is the base plus the record's level, so the second row, with 2, must
        // give kAiLevelBase + 2.
        EXPECT_EQ(ctrl.GetSlotBrain(slot).GetLevel(), CNetCharaCtrl::kAiLevelBase + rows[slot].aiLevel);
    }
    EXPECT_EQ(ctrl.built, (std::vector<std::int32_t>{0, 70}));
    EXPECT_EQ(ctrl.GetLocalChara(), nullptr) << "no local slot";
}

TEST_F(NetSlots, withoutTheControllerTheLookupsFallBack) {
    // Exit withdraws the instance the lookups ask first. It is opened again at the end because the
    // fixture's destructor calls Exit once more.
    ctrl.Exit();
    EXPECT_EQ(CNetCharaCtrl::GetInstance(), nullptr);
    EXPECT_EQ(GetOnlineChara(0), nullptr);
    EXPECT_EQ(GetLocalPlayerChara(), GetLocalPlayer());
    ctrl.Init();
}

TEST(NetStartRecords, eachSetterWritesItsOwnFieldOfItsSlotOnly) {
    using Setter = bool (*)(std::int32_t, std::int32_t);
    // The setters stand in the order of the fields they write, since the loop uses one index for
    // both.
    const Setter setters[NetStartRecord::kFieldNum] = {SetNetStartValue0, SetNetStartValue1, SetNetStartValue2,
                                                      SetNetStartValue3, SetNetStartValue4, SetNetStartValue5};
    for (std::int32_t field = 0; field < NetStartRecord::kFieldNum; ++field) {
        SCOPED_TRACE(field);
        ClearNetStartRecords();
        // The value differs by field, 42 for field 2 for instance, and the records are cleared on
        // each pass. A setter that writes the wrong field or slot therefore shows up in the full
        // comparison below.
        EXPECT_TRUE(setters[field](3, 40 + field));
        EXPECT_FALSE(setters[field](-1, 1));
        EXPECT_FALSE(setters[field](CNetCharaCtrl::kSlotNum, 1));
        for (std::int32_t slot = 0; slot < CNetCharaCtrl::kSlotNum; ++slot) {
            for (std::int32_t f = 0; f < NetStartRecord::kFieldNum; ++f) {
                EXPECT_EQ(GetNetStartRecord(slot).field[f], slot == 3 && f == field ? 40 + field : 0)
                    << slot << " " << f;
            }
        }
    }
    ClearNetStartRecords();
}

TEST_F(NetSlots, anArtItsDataDoesNotHoldMakesNoAttackWhereOtherActionsMakeTheirs) {
    charatest::TestHitPool pool;
    // The sink is global and the pool is local to this test, so it is taken out again at the end.
    SetAtkHitSink(&pool);
    const struct {
        const char* name;
        std::int32_t kind;
        std::int32_t number;
        // The number of hits the two calls below must add together. It is measured as a difference
        // because the pool's counter runs on over all rows and bodies.
        int made;
    } rows[] = {
        {"standing", kActStand, 0, 2},
        {"an art without data", kActScript, 99, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (CActCharacter* body : {static_cast<CActCharacter*>(&players[0]), static_cast<CActCharacter*>(&zakos[0])}) {
            if (body == &players[0]) {
                players[0].Play(row.kind, row.number);
            } else {
                zakos[0].Play(row.kind, row.number);
            }
            const int before = pool.created.load();
            body->CreateBlastHit();
            body->CreateSpecialHit(true, 0);
            EXPECT_EQ(pool.created.load() - before, row.made) << body->GetClassName();
        }
    }
    SetAtkHitSink(nullptr);
}

TEST_F(NetSlots, aSuspendedPadResumesInTheStateItLeft) {
    ctrl.SetPadState(3);
    // False suspends the pad and puts its brain in state 6. True resumes it and brings back the
    // state it had before, 3 here.
    ctrl.SuspendPad(false);
    EXPECT_EQ(ctrl.GetPadBrain().GetState(), 6);
    ctrl.SuspendPad(true);
    EXPECT_EQ(ctrl.GetPadBrain().GetState(), 3);
}

} // namespace
