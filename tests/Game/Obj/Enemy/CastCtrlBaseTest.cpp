// The cast controller base's services over a controller's enumeration: the nearest character, the other
// team's count and the two broadcasts.
#include "Game/Obj/CastCtrlBase.h"
#include "Game/Obj/Chara/ActCharacter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Checks the controller base's searches, counts and broadcasts against a controller that lends out
// characters living on the test's stack. The characters count the calls that reach them, and the
// controller counts how often it is asked for one. Each test places characters, puts them in
// chosen slots, sets the managed count and reads the answers. Count and slots are set
// independently, so filled slots can stand beside a count of 0.
class RecordingChara : public CActCharacter {
public:
    RecordingChara() { ResetData(); }
    void StopSounds() override { ++stops; }
    void SetTouchData(const CPolyTouch* a, const CPolyTouch* b, const CPolyTouch* c) override {
        ++touches;
        lastThird = c;
        (void)a;
        (void)b;
    }
    // Puts the character on the line y = z = 0, so the distance between two of them is the plain
    // difference of their x.
    void Place(float x, std::int32_t team) {
        SetActive(1);
        SetPos(Vector4{x, 0.0f, 0.0f, 1.0f});
        SetTeam(team);
        SetVisible(true);
    }
    int stops = 0;
    int touches = 0;
    // Starts non-null, so a null read later proves that the broadcast passed null and not merely
    // that nothing was called.
    const CPolyTouch* lastThird = reinterpret_cast<const CPolyTouch*>(1);
};

// 200 indices over sparse slots, as the enemy controller has them.
class SparseCtrl : public CActCastCtrlBase {
public:
    std::int32_t GetNum() const override { return num; }
    std::int32_t GetMaxNum() const override { return 200; }
    // The index is not checked here, so callers have to stay below the 200 that GetMaxNum gives.
    CActCharacter* GetActor(std::int32_t index) const override {
        ++asked;
        return slots[index];
    }
    std::array<CActCharacter*, 200> slots{};
    std::int32_t num = 0;
    mutable int asked = 0;
};

TEST(CastCtrlBase, theBaseManagesNothingAndWantsNoPools) {
    CActCastCtrlBase base;
    std::int32_t counts[kCastPoolCount];
    // Filled with 7 first, so the zeros checked below must have been written by the call.
    std::fill(std::begin(counts), std::end(counts), 7);
    EXPECT_EQ(base.GetCastPoolRequest(counts), counts);
    for (const std::int32_t count : counts) {
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(base.GetNum(), 0);
    EXPECT_EQ(base.GetMaxNum(), 0);
    EXPECT_EQ(base.GetActor(0), nullptr);
    EXPECT_FLOAT_EQ(base.GetAttackWeight(nullptr, 70, nullptr), 1.0f);
    EXPECT_TRUE(base.IsEnable());
}

TEST(CastCtrlBase, nothingManagedAnswersNullWithoutAskingForACharacter) {
    SparseCtrl ctrl;
    RecordingChara c;
    c.Place(0.0f, 0);
    // Slot 0 is filled while num stays 0, so the count alone has to end the search.
    ctrl.slots[0] = &c;
    EXPECT_EQ(ctrl.SearchNearest(&c, false, false), nullptr);
    EXPECT_EQ(ctrl.asked, 0);
}

TEST(CastCtrlBase, theNearestIsNeverItselfAndTiesGoToTheLowerIndex) {
    SparseCtrl ctrl;
    std::array<RecordingChara, 4> charas;
    charas[0].Place(0.0f, 0);  // the one asking
    charas[1].Place(-3.0f, 1); // tie with index 3
    charas[2].Place(6.0f, 0);
    charas[3].Place(3.0f, 1);
    for (std::size_t i = 0; i < charas.size(); ++i) {
        // The slots are 0, 10, 20 and 30 with a count of 4: a search ending at index 4 would meet
        // only the one asking.
        ctrl.slots[i * 10] = &charas[i];
    }
    ctrl.num = 4;
    EXPECT_EQ(ctrl.SearchNearest(&charas[0], false, false), &charas[1]);
    // From x = -3 the other teams stand at 0 (distance 3) and at 6 (distance 9).
    EXPECT_EQ(ctrl.SearchNearest(&charas[1], false, true), &charas[0]) << "another team than 1";
    charas[1].SetVisible(false);
    EXPECT_EQ(ctrl.SearchNearest(&charas[0], true, false), &charas[3]) << "a hidden one is passed over";
    EXPECT_EQ(ctrl.SearchNearest(&charas[0], false, false), &charas[1]) << "unless drawable ones are asked";
    charas[3].SetActive(0);
    charas[1].SetActive(0);
    EXPECT_EQ(ctrl.SearchNearest(&charas[0], false, false), &charas[2]);
}

// With 3 managed characters the third sits at index 150: the counts and "stop all" reach it.
TEST(CastCtrlBase, aCharacterAboveTheManagedCountIsCountedAndSilenced) {
    SparseCtrl ctrl;
    std::array<RecordingChara, 3> charas;
    charas[0].Place(0.0f, 0);
    charas[1].Place(1.0f, 1);
    charas[2].Place(2.0f, 1);
    ctrl.slots[0] = &charas[0];
    ctrl.slots[5] = &charas[1];
    ctrl.slots[150] = &charas[2];
    ctrl.num = 3;
    EXPECT_EQ(ctrl.GetOtherTeamNum(&charas[0]), 2);
    EXPECT_EQ(ctrl.GetOtherTeamNum(nullptr), 0);
    charas[2].SetActive(0);
    EXPECT_EQ(ctrl.GetOtherTeamNum(&charas[0]), 2) << "inactive ones count too";
    // The character at index 150 was made inactive above and still has to get its call.
    ctrl.BroadcastB();
    for (const RecordingChara& c : charas) {
        EXPECT_EQ(c.stops, 1);
    }
    ctrl.BroadcastA(nullptr, nullptr);
    for (const RecordingChara& c : charas) {
        EXPECT_EQ(c.touches, 1);
        EXPECT_EQ(c.lastThird, nullptr);
    }
}

} // namespace
