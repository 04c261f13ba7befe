// The stage's pick-ups without models: appearance and its refusals, the modes' motion, touch and
// attraction, what a taken item applies, expiry, respawn, the live count after a vanish, and Appear
// from many threads at once.
#include "Game/Obj/Item/ItemCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Placement/PlacementData.h"
#include "tools/datakit/PlacementWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace actvec;

// Points at the character that counts as the local player. The fixture sets it to m_player, one
// test repoints it to its own picker, and the fixture's destructor clears it so that no later test
// sees a dead character.
CActPlayable* g_local = nullptr;

// Only index 0 has a character, so a cast that g_local does not point to, such as m_partner, is a
// stranger to code that looks up the local player here.
CActPlayable* LocalSource(std::int32_t index) {
    return index == 0 ? g_local : nullptr;
}

// The record sits at the origin and attracts unless told otherwise, so a test names just the kind
// and mode it is about. The value matters to the piece tests, where it is the piece number.
ItemAppearRecord Record(ITEM_KIND kind, std::int32_t mode, std::uint8_t attract = 1, std::int32_t value = 0) {
    ItemAppearRecord record;
    record.position = {0.0f, 0.0f, 0.0f, 1.0f};
    record.kind = kind;
    record.mode = mode;
    record.attract = attract;
    record.value = value;
    return record;
}

// Each test gets a fresh controller, a hurt local player and a partner. The controller's Init and
// Exit run between those of MemoryCtrl, and PlayWork is reset at both ends because it is global
// and tests write to it, as the one that goes online does.
class Items : public testing::Test {
protected:
    Items() {
        MemoryCtrl::Init();
        GetPlayWork() = PlayWork{};
        // The unlock words are global too, and a piece whose bit is set is refused, so bits left
        // by an earlier test have to go before this one starts.
        std::fill(std::begin(GetGameWork().unlock), std::end(GetGameWork().unlock), 0u);
        m_ctrl->Init();
        m_player->SetObjType(OBJ_TYPE_PLAYER);
        m_player->SetMaxVitality(200.0f);
        // At 50 of 200 there is room for a heal to show in full instead of being cut off at the
        // maximum.
        m_player->SetVitality(50.0f);
        m_partner->SetObjType(OBJ_TYPE_PLAYER);
        g_local = m_player.get();
        SetPlayerSource(&LocalSource);
    }
    ~Items() override {
        SetPlayerSource(nullptr);
        g_local = nullptr;
        m_ctrl->Exit();
        MemoryCtrl::Exit();
        GetPlayWork() = PlayWork{};
    }
    // The registry's part of a frame for one item: its update, then its move.
    static void Step(CItem& item, float dt = 1.0f) {
        item.Update(0, dt, nullptr);
        item.UpdateMove();
    }
    // Stops as soon as the item ends, so a caller may pass more frames than the item has left.
    static void StepFrames(CItem& item, int frames) {
        for (int i = 0; i < frames && item.IsActive(); ++i) {
            Step(item);
        }
    }

    std::unique_ptr<CItemCtrl> m_ctrl = std::make_unique<CItemCtrl>();
    std::unique_ptr<CActPlayable> m_player = std::make_unique<CActPlayable>();
    std::unique_ptr<CActPlayable> m_partner = std::make_unique<CActPlayable>();
};

TEST_F(Items, aTouchOfTheLocalPlayerAttractsThenTakesTheItemAndHeals) {
    // The third argument of Appear is the network id, -1 for none, and the last is 1 for a request
    // made locally, 0 for one from the network. The result is the item's index, or -1 on refusal.
    const std::int32_t index = m_ctrl->Appear(Record(0, 1), 0, -1, 1);
    ASSERT_GE(index, 0);
    CItem& item = m_ctrl->GetItem(index);
    m_player->SetPos(Vector4{5.0f, 0.0f, 0.0f, 1.0f});
    // Touches in the first 30 frame units count for nothing.
    StepFrames(item, 29);
    item.Damage(m_player.get());
    EXPECT_EQ(item.GetPhase(), kItemActive);
    StepFrames(item, 2);
    item.Damage(m_player.get());
    ASSERT_EQ(item.GetPhase(), kItemFlying);
    // 0.001, then 0.0015 more each frame unit, never above 0.144.
    EXPECT_FLOAT_EQ(item.GetAttractSpeed(), 0.001f);
    // Update is called without UpdateMove from here, so the speed grows while the move half of the
    // frame is left out and the item is still on its way when the limit is checked.
    item.Update(0, 1.0f, nullptr);
    EXPECT_NEAR(item.GetAttractSpeed(), 0.0025f, 1e-6f);
    // The velocity still has the old speed of 0.001 although the stored speed is already 0.001 +
    // 0.0015 = 0.0025: an update uses the speed first and raises it afterwards.
    EXPECT_NEAR(Length3(item.GetItemVelocity()), 0.001f, 1e-6f);
    // From 0.001 to 0.144 at 0.0015 a step takes about 96 updates, so 200 are well past the limit.
    for (int i = 0; i < 200; ++i) {
        item.Update(0, 1.0f, nullptr);
    }
    EXPECT_FLOAT_EQ(item.GetAttractSpeed(), 0.144f);
    item.Damage(m_player.get());
    EXPECT_EQ(item.GetPhase(), kItemTaken);
    EXPECT_TRUE(item.IsMainThreadUpdate()) << "the picker is written on the registry's serial list";
    // The first step after the take applies the heal, 50 + 50 = 100, and the next one ends the
    // item. The two are checked apart because the item has to stay active until its effect has
    // been applied.
    Step(item);
    EXPECT_FLOAT_EQ(m_player->GetVitality(), 100.0f);
    EXPECT_TRUE(item.IsActive()) << "the item ends at its next update";
    Step(item);
    EXPECT_FALSE(item.IsActive());
    EXPECT_EQ(item.GetPhase(), kItemFree);
}

// Notes which casts an ended item let the stage's flag go from.
struct FlagWatch : IItemGimmicks {
    bool IsScapegoatBallPresent() const override { return false; }
    bool IsSpecialItemPresent() const override { return false; }
    void NotifyCreateScapegoatBall(CItem*) override {}
    void NotifyGetScapegoatBall(CActCast*) override {}
    CActCast* GetScapegoatBallHolder() const override { return nullptr; }
    // Keeps the bare pointer for comparison and never reads through it, so it does not matter that
    // the item has ended by then.
    void ReleaseFlagHolder(const CActCast* holder) override { released.push_back(holder); }
    void CheckScapegoatBall(float) override {}
    std::vector<const CActCast*> released;
};

TEST_F(Items, anItemsEndLetsTheStagesFlagGoFromTheItem) {
    FlagWatch watch;
    SetItemGimmicks(&watch);
    const std::int32_t index = m_ctrl->Appear(Record(0, 1), 0, -1, 1);
    ASSERT_GE(index, 0);
    CItem& item = m_ctrl->GetItem(index);
    m_player->SetPos(Vector4{5.0f, 0.0f, 0.0f, 1.0f});
    StepFrames(item, 31);
    item.Damage(m_player.get());
    for (int i = 0; i < 200; ++i) {
        item.Update(0, 1.0f, nullptr);
    }
    item.Damage(m_player.get());
    ASSERT_EQ(item.GetPhase(), kItemTaken);
    Step(item);
    EXPECT_TRUE(watch.released.empty()) << "not before the item's end";
    Step(item);
    EXPECT_EQ(watch.released, std::vector<const CActCast*>{&item});
    // The watch lives on this test's stack, so it is unregistered before it goes out of scope.
    ClearItemGimmicks(&watch);
}

// A pad-controlled picker that notes the voices it is asked for.
class VoicedPicker : public CActPlayable {
public:
    bool IsPadBrain() const override { return true; }
    bool PlayVoice(std::int32_t kind, std::uint32_t) override {
        voices.push_back(kind);
        return true;
    }
    std::vector<std::int32_t> voices;
};

// The item's update may run on another cast's job while the picker's own job plays its voices.
TEST_F(Items, thePickupVoiceWaitsInThePickersOutboxWhetherTakenOrVanishedInFlight) {
    // Both ways of ending have to give the voice: taken by the touch (mode 3), and swept away by
    // VanishAll while still flying to the picker (mode 1).
    for (const bool vanished : {false, true}) {
        VoicedPicker picker;
        picker.SetObjType(OBJ_TYPE_PLAYER);
        picker.SetMaxVitality(200.0f);
        picker.SetVitality(50.0f);
        g_local = &picker;
        // A floating item is taken at the touch; an attracting one flies to the picker first.
        CItem& item = m_ctrl->GetItem(m_ctrl->Appear(Record(0, vanished ? 1 : 3), 0, -1, 1));
        StepFrames(item, 31);
        item.Damage(&picker);
        ASSERT_EQ(item.GetPhase(), vanished ? kItemFlying : kItemTaken) << vanished;
        if (vanished) {
            m_ctrl->VanishAll();
        }
        StepFrames(item, 3);
        ASSERT_FALSE(item.IsActive()) << vanished;
        // Nothing is played while the item runs. The request sits in the picker's outbox, exactly
        // one of them, until FlushOutbox turns it into the PlayVoice call with kind 30.
        EXPECT_TRUE(picker.voices.empty()) << vanished;
        EXPECT_EQ(picker.GetOutboxCount(), 1) << vanished;
        picker.FlushOutbox();
        EXPECT_EQ(picker.voices, std::vector<std::int32_t>{30}) << vanished;
    }
}

TEST_F(Items, aPartnerTakesNothingFromAnAttractingItem) {
    const std::int32_t index = m_ctrl->Appear(Record(1, 1), 0, -1, 1);
    CItem& item = m_ctrl->GetItem(index);
    // 40 frames are past the time in which touches are ignored, so the refusal below comes from
    // who touches and not from when.
    StepFrames(item, 40);
    item.Damage(m_partner.get());
    EXPECT_EQ(item.GetPicker(), nullptr);
    EXPECT_NE(item.GetPhase(), kItemFlying);
    EXPECT_LT(item.GetPhase(), kItemTaken);
}

TEST_F(Items, aFloatingItemExpiresAfter1800FrameUnitsAndAPlacedOneNever) {
    CItem& tossed = m_ctrl->GetItem(m_ctrl->Appear(Record(2, 4), 0, -1, 1));
    CItem& placed = m_ctrl->GetItem(m_ctrl->Appear(Record(3, 0), 0, -1, 1));
    EXPECT_FLOAT_EQ(tossed.GetLifetime(), 1800.0f);
    EXPECT_FLOAT_EQ(placed.GetLifetime(), -1.0f);
    // The margins allow for rounding of a frame or so at either end: after 1795 steps the tossed
    // item must still be there, and within 10 more it must be gone.
    for (int i = 0; i < 1795; ++i) {
        Step(tossed);
        Step(placed);
    }
    EXPECT_TRUE(tossed.IsActive());
    StepFrames(tossed, 10);
    EXPECT_FALSE(tossed.IsActive());
    // A lifetime of -1 means no countdown. With the loop above the placed item has now run 4795
    // frames, far beyond 1800.
    StepFrames(placed, 3000);
    EXPECT_TRUE(placed.IsActive());
}

// One row of the piece test: the piece number, whether its unlock bit is set beforehand, and
// whether Appear should make it.
struct PieceCase {
    const char* name;
    std::int32_t value;
    bool unlocked;
    bool made;
};
// The first two rows share piece 12, so the unlock bit alone decides between them. The last two
// lie just outside the range on either side, with no bit set, so the range alone refuses them.
const PieceCase kPieceCases[] = {{"freePiece", 12, false, true},
                                 {"collectedBit14053Blocks", 12, true, false},
                                 {"below0", -1, false, false},
                                 {"past199", 200, false, false}};
class ItemPieces : public Items, public testing::WithParamInterface<PieceCase> {};
TEST_P(ItemPieces, aPieceIsMadeOnlyWhenNotCollectedAndInRange) {
    const PieceCase& row = GetParam();
    if (row.unlocked) {
        // A piece's bit is its number added to kPieceUnlockBit. It has to be set before Appear,
        // which is where the refusal happens.
        CGameCom::SetUnlock(CItemCtrl::kPieceUnlockBit + row.value, true);
    }
    const std::int32_t index = m_ctrl->Appear(Record(kItemPiece, 0, 1, row.value), 0, -1, 1);
    EXPECT_EQ(index >= 0, row.made);
    if (row.made) {
        // The same piece twice: the second is refused.
        EXPECT_EQ(m_ctrl->Appear(Record(kItemPiece, 0, 1, row.value), 0, -1, 1), -1);
    }
}
// The row names become parts of the test names, so they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ItemPieces, testing::ValuesIn(kPieceCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Items, afterVanishAllTheLiveCountDropsAtOnceAndAppearWorksTheNextFrame) {
    for (int i = 0; i < CItemCtrl::kItemCount; ++i) {
        ASSERT_GE(m_ctrl->Appear(Record(0, 0), 0, -1, 1), 0);
    }
    // With all kItemCount items in use a further request is refused with -1 rather than replacing
    // an older item.
    EXPECT_EQ(m_ctrl->Appear(Record(0, 0), 0, -1, 1), -1);
    m_ctrl->VanishAll();
    // VanishAll is followed by one step for each item and one controller update. After that the
    // count has to be 0 and a new item has to fit.
    for (int i = 0; i < CItemCtrl::kItemCount; ++i) {
        Step(m_ctrl->GetItem(i));
    }
    m_ctrl->Update();
    EXPECT_EQ(m_ctrl->GetLiveCount(), 0);
    EXPECT_GE(m_ctrl->Appear(Record(0, 0), 0, -1, 1), 0);
}

TEST_F(Items, aPlacedRespawningItemComesBackItsTimeInUpdatesAfterItWasTaken) {
    datakit::PlacementWriter writer;
    PlacementRecord record{};
    record.item.Item = 1;
    const std::uint16_t respawn = 5;
    // The respawn time is a two-byte value at byte 50 of the record. It is copied as raw bytes,
    // and the offset must match where the placement reader looks for it.
    std::memcpy(record.bytes + 50, &respawn, 2);
    writer.AddRecord(2, 0, datakit::Bytes(record.bytes, record.bytes + sizeof(record.bytes)));
    datakit::Bytes file = writer.Build();
    CPlacementData placement;
    placement.Bind(1, file.data(), file.size());
    m_ctrl->SetupPlacementItems(placement);
    ASSERT_EQ(m_ctrl->GetLiveCount(), 1);
    // The first respawn entry refers to item 0. The item comes back under the same index, which is
    // why the reference taken below can be watched until it is active again.
    ASSERT_EQ(m_ctrl->GetRespawn(0).index, 0);
    CItem& item = m_ctrl->GetItem(0);
    StepFrames(item, 31);
    item.Damage(m_player.get());
    item.Damage(m_player.get());
    Step(item);
    Step(item);
    ASSERT_FALSE(item.IsActive());
    int updates = 0;
    // The limit of 20 turns a respawn that never comes into a failed check instead of an endless
    // loop.
    while (!item.IsActive() && updates < 20) {
        m_ctrl->Update();
        ++updates;
    }
    // With a respawn time of 5 the item is back on the sixth controller update, one more than the
    // time itself.
    EXPECT_EQ(updates, 1 + respawn);
    placement.Release();
}

TEST_F(Items, aFloatingItemBouncesHarderAndStopsDriftingOnTheFloor) {
    CItem& floating = m_ctrl->GetItem(m_ctrl->Appear(Record(5, 3), 0, -1, 1));
    CItem& hopping = m_ctrl->GetItem(m_ctrl->Appear(Record(5, 1), 0, -1, 1));
    TouchHit floor;
    floor.normal = {0.0f, 1.0f, 0.0f, 0.0f};
    floating.SetItemVelocity({0.1f, -0.2f, 0.0f, 0.0f});
    hopping.SetItemVelocity({0.1f, -0.2f, 0.0f, 0.0f});
    // Both items hit a level floor at the same speed. Mode 3 keeps 0.86 of the sideways speed (0.1
    // to 0.086) and loses its fall and drift. Mode 1 keeps half sideways (0.1 to 0.05) and
    // rebounds at half its fall (-0.2 to 0.1).
    floating.Bounce(1, floor);
    hopping.Bounce(1, floor);
    EXPECT_NEAR(floating.GetItemVelocity().x, 0.086f, 1e-6f);
    EXPECT_FLOAT_EQ(floating.GetItemVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(Length3(floating.GetDrift()), 0.0f);
    EXPECT_NEAR(hopping.GetItemVelocity().x, 0.05f, 1e-6f);
    EXPECT_NEAR(hopping.GetItemVelocity().y, 0.1f, 1e-6f);
}

TEST_F(Items, theNetworkOperationsFindEndAndTakeByNetId) {
    GetPlayWork().onlineMode = 1;
    // On a guest only value items are made locally; the network's requests (local 0) are.
    EXPECT_EQ(m_ctrl->Appear(Record(0, 0), 0, 7, 1), -1);
    const std::int32_t a = m_ctrl->Appear(Record(0, 0), 0, 7, 0);
    const std::int32_t b = m_ctrl->Appear(Record(kItemValue, 0), 0, 8, 1);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_TRUE(m_ctrl->IsNetIdAlive(7));
    EXPECT_FALSE(m_ctrl->IsNetIdAlive(9));
    // The take by id needs no touch and no waiting time: the item has not run a single frame yet
    // and goes straight to the taken phase.
    m_ctrl->TakeByNetId(8);
    EXPECT_TRUE(m_ctrl->GetItem(b).IsNetTaken());
    EXPECT_EQ(m_ctrl->GetItem(b).GetPhase(), kItemTaken);
    // Vanishing by id takes effect in the item's own update, so the id is looked up again only
    // after a step.
    m_ctrl->VanishByNetId(7);
    Step(m_ctrl->GetItem(a));
    EXPECT_FALSE(m_ctrl->IsNetIdAlive(7));
    // The taken one is not vanished by id: it ends through its apply step.
    m_ctrl->VanishByNetId(8);
    EXPECT_EQ(m_ctrl->GetItem(b).GetState(), &CItemCtrl::StateApply);
}

TEST_F(Items, appearFromEightThreadsLendsEachItemOnceAndMakesOneBall) {
    CGimmickCtrl gimmick;
    gimmick.Reset();
    std::atomic<int> balls{0};
    // Each thread appends to its own list and the lists are read after the joins, so they need no
    // lock.
    std::vector<std::int32_t> got[8];
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 16; ++i) {
                got[t].push_back(m_ctrl->Appear(Record(i == 0 ? kItemScapegoatBall : 0, 0), 0, -1, 1));
            }
            // The ball is each thread's first request, so the front of its list tells whether that
            // thread got one.
            balls += got[t].front() >= 0 ? 1 : 0;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<std::int32_t> all;
    for (const auto& list : got) {
        for (const std::int32_t index : list) {
            if (index >= 0) {
                all.push_back(index);
            }
        }
    }
    // Sorting puts equal indices side by side, so one pass over neighbours finds an item that was
    // lent twice.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an item lent twice";
    EXPECT_EQ(static_cast<std::int32_t>(all.size()), m_ctrl->GetLiveCount());
    // The threads make 128 requests, of which seven balls must be refused. That leaves 121 that
    // can succeed, so the pool fills up as long as kItemCount is no larger than that.
    EXPECT_EQ(static_cast<std::int32_t>(all.size()), CItemCtrl::kItemCount);
    EXPECT_EQ(balls.load(), 1);
    EXPECT_TRUE(gimmick.IsScapegoatBallPresent());
    // The controller is closed while the gimmick control still exists, since the fixture's
    // destructor runs after this body's locals are gone. Init then gives that destructor an open
    // controller to close.
    m_ctrl->Exit();
    m_ctrl->Init();
}

} // namespace
