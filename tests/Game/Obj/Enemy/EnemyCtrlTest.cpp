// The enemy controller: Appear's slots, pools, work areas and refusals, the set-up from the record, the
// frame's tables, the show choice and the living counts.
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/ActCast/CastWorkers.h"
#include "Game/Obj/Enemy/EnemyPlacement.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Engine/Effect/Effect.h"
#include "Game/Global/GameWork.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Obj/Enemy/EnemyFixture.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using enemytest::EnemyWorld;
using enemytest::Record;

// Takes enemies through their life in the controller: an appearance books a slot and leaves it
// pending, the next set-up builds the character, updates and the camera pass count and show it,
// and vanishing or removal gives the slot back. The tests work on one world held by the suite and
// steer the controller through stage links. Those links point at a test's own locals, so the tests
// that set them put empty ones back afterwards. Player bodies have a further stage: their
// animation data is built on workers or at once, and only then are they switched on.
class EnemyCtrlTest : public enemytest::EnemySuite {
protected:
    // Appears and sets up at once; the slot index.
    std::int32_t Place(const EnemyAppearRecord& record, std::int32_t team = 1) {
        // A refused appearance gives null, which becomes -1 here; otherwise the index is the
        // slot's distance from the first slot of the table.
        EnemySlot* slot = enemies->Appear(record, team, false);
        if (slot == nullptr) {
            return -1;
        }
        // Set-up builds whatever is pending, so enemies a test booked earlier by hand are built by
        // this call too.
        enemies->AppearSetup();
        s_world->Vitalize();
        return static_cast<std::int32_t>(slot - enemies->GetActorAddr(0));
    }
};

TEST_F(EnemyCtrlTest, asksItsPoolsAndIsPublishedWithItsBlocks) {
    std::int32_t request[kCastPoolCount];
    enemies->GetCastPoolRequest(request);
    // The position in the list is the pool kind, so a kind added in the middle shifts all numbers
    // after it. Kinds beyond the written ones would be expected to be 0.
    const std::int32_t expected[kCastPoolCount] = {0, 25, 200, 200, 200, 200, 200, 200, 200, 30, 0, 0, 1};
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        EXPECT_EQ(request[k], expected[k]) << "pool " << k;
    }
    EXPECT_EQ(CEnemyCtrl::GetInstance(), enemies);
    EXPECT_EQ(enemies->GetMaxNum(), 200);
    for (std::int32_t b = 0; b < 3; ++b) {
        EXPECT_NE(enemies->GetWorkBlock(b), nullptr) << b;
    }
}

TEST_F(EnemyCtrlTest, anEnemyIsBuiltInTheNextSetUpAndCountedThen) {
    EnemySlot* slot = enemies->Appear(Record(70, 1.0f, 0.0f, 2.0f), 1, false);
    ASSERT_NE(slot, nullptr);
    // While pending, the enemy is missing from the managed count but already part of the living
    // count. Set-up moves the managed count from 0 to 1 and leaves the living count at 1.
    EXPECT_EQ(enemies->GetState(0).bPending, 1);
    EXPECT_EQ(enemies->GetNum(), 0);
    EXPECT_EQ(enemies->GetAliveEnemyNum(), 1) << "a pending common enemy without sub-kind counts";
    enemies->AppearSetup();
    s_world->Vitalize();
    EXPECT_EQ(enemies->GetState(0).bPending, 0);
    EXPECT_EQ(slot->bSetupDone, 1);
    EXPECT_EQ(enemies->GetNum(), 1);
    EXPECT_EQ(slot->pChara->GetCharaId(), 70);
    EXPECT_EQ(slot->WorkSize, kEnemyZakoArea);
    // Slot 0 gets the start of block 1; player bodies get their areas from block 0 instead.
    EXPECT_EQ(slot->pWork, enemies->GetWorkBlock(1));
    // Wrapping one side in a string compares the text; two bare C strings would be compared by
    // address.
    EXPECT_EQ(std::string(slot->pChara->GetClassName()), "CActZako");
    EXPECT_EQ(enemies->GetAliveEnemyNum(), 1);
    EXPECT_EQ(enemies->GetSeparateEnemyNum(), 0);
}

TEST_F(EnemyCtrlTest, aCharacterThatIsNotBuiltFreesItsSlot) {
    // The appearance itself still succeeds. The failure comes in set-up, which then has to drop
    // both the character and the pending mark, or the slot would stay taken.
    enemies->failSlot = 0;
    ASSERT_NE(enemies->Appear(Record(70), 1, false), nullptr);
    enemies->AppearSetup();
    EXPECT_EQ(enemies->GetNum(), 0);
    EXPECT_EQ(enemies->GetActor(0), nullptr);
    EXPECT_EQ(enemies->GetState(0).bPending, 0);
}

// One kind with the class and the work area size expected for it. 0xC0000 is 786432 bytes and
// 0x400000 is 4194304, so a player body takes more than five times the area of the other kinds
// listed.
struct KindCase {
    const char* name;
    std::int32_t id;
    const char* className;
    std::uint32_t area;
};
const KindCase kKindCases[] = {
    {"commonEnemy", 71, "CActZako", 0xC0000},        {"groupEnemy", 82, "CActGrpZako", 0xC0000},
    {"festivalEnemy", 85, "CActFestivalZako", 0xC0000}, {"ride", 89, "CActRide", 0xC0000},
    {"tentacle", 94, "CActTentacleZako", 0xC0000},   {"playerBody", 3, "CActPlayable", 0x400000},
};
class EnemyKindTest : public EnemyCtrlTest, public testing::WithParamInterface<KindCase> {};
TEST_P(EnemyKindTest, takesItsClassPoolAndArea) {
    const std::int32_t i = Place(Record(GetParam().id));
    ASSERT_GE(i, 0);
    const EnemySlot* slot = enemies->GetActorAddr(i);
    EXPECT_EQ(std::string(slot->pChara->GetClassName()), GetParam().className);
    EXPECT_EQ(slot->WorkSize, GetParam().area);
}
INSTANTIATE_TEST_SUITE_P(Rows, EnemyKindTest, testing::ValuesIn(kKindCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct RefusalCase {
    const char* name;
    std::int32_t id;
    // -1 asks for no particular ride object. The pool has 30, so 29 is the last valid index and 30
    // the first refused one.
    std::int8_t ride;
};
// Ids outside 0..96, a ride index past the pool, kinds whose classes are not registered here (the
// gimmick enemy and the boss have no pool).
const RefusalCase kRefusals[] = {{"negativeId", -1, -1}, {"idPast96", 97, -1}, {"rideIndex30", 89, 30},
                                 {"gimmickWithoutClass", 78, -1}, {"bossWithoutClass", 95, -1}};
class EnemyRefusalTest : public EnemyCtrlTest, public testing::WithParamInterface<RefusalCase> {};
TEST_P(EnemyRefusalTest, isNullAndTakesNoSlot) {
    EnemyAppearRecord record = Record(GetParam().id);
    record.RideIndex = GetParam().ride;
    EXPECT_EQ(enemies->Appear(record, 1, false), nullptr);
    // Slot 0 is the first to be handed out, so a refusal that had booked anything would show
    // there.
    EXPECT_EQ(enemies->GetState(0).bPending, 0);
    EXPECT_EQ(enemies->GetActor(0), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Rows, EnemyRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EnemyCtrlTest, eachPlayerBodyTakesTheNextAreaAndA26thIsRefused) {
    std::vector<EnemySlot*> slots;
    for (std::int32_t n = 0; n < kEnemyPlayableNum; ++n) {
        // With 25 bodies the remainder is n itself, so the ids are 0 to 24, each a different
        // character.
        slots.push_back(enemies->Appear(Record(n % 70), 1, false));
        ASSERT_NE(slots.back(), nullptr) << n;
    }
    // Nothing has been set up yet: area and object are assigned by the appearance, not by the
    // later build.
    const auto* block = static_cast<std::uint8_t*>(enemies->GetWorkBlock(0));
    EXPECT_EQ(slots[0]->pWork, block);
    EXPECT_EQ(slots[1]->pWork, block + kEnemyPlayableArea) << "the second body takes area 1";
    EXPECT_NE(slots[0]->pChara, slots[1]->pChara);
    // The table of 200 slots still has room here; it is the supply of player bodies that has run
    // out.
    EXPECT_EQ(enemies->Appear(Record(5), 1, false), nullptr);
    EXPECT_EQ(enemies->GetPlayableNum(), 25);
}

TEST_F(EnemyCtrlTest, ridesAreTakenInOrderOrByTheirIndex) {
    EnemyAppearRecord next = Record(89);
    next.RideIndex = -1;
    EnemySlot* first = enemies->Appear(next, 1, false);
    EnemySlot* second = enemies->Appear(next, 1, false);
    next.RideIndex = 7;
    EnemySlot* seventh = enemies->Appear(next, 1, false);
    ASSERT_TRUE(first != nullptr && second != nullptr && seventh != nullptr);
    // Three rides were booked, but the one asked for by its index does not raise this count.
    EXPECT_EQ(enemies->GetRideNum(), 2);
    const auto* pool = static_cast<std::uint8_t*>(s_world->manager.GetPool(kCastPoolRide));
    const std::uint64_t size = GetCastPoolKind(kCastPoolRide)->size;
    EXPECT_EQ(first->pObject, pool);
    EXPECT_EQ(second->pObject, pool + size);
    // The index counts from 0, so index 7 lies seven object sizes into the pool.
    EXPECT_EQ(seventh->pObject, pool + 7 * size);
}

TEST_F(EnemyCtrlTest, aRideIndexInPlayTakesTheNextFreeRideAndPastThePoolIsRefused) {
    // The area events give every placed ride index 0.
    EnemyAppearRecord placed = Record(89);
    placed.RideIndex = 0;
    EnemySlot* first = enemies->Appear(placed, 1, false);
    EnemySlot* second = enemies->Appear(placed, 1, false);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    const auto* pool = static_cast<std::uint8_t*>(s_world->manager.GetPool(kCastPoolRide));
    const std::uint64_t size = GetCastPoolKind(kCastPoolRide)->size;
    EXPECT_EQ(first->pObject, pool);
    EXPECT_EQ(second->pObject, pool + size) << "object 0 waits to be built: the next is lent";
    for (std::int32_t n = 2; n < kEnemyRideNum; ++n) {
        ASSERT_NE(enemies->Appear(placed, 1, false), nullptr) << n;
    }
    // All 30 appearances named index 0. The index is therefore a preference while other objects
    // are free, and the refusal comes only when none is left.
    EXPECT_EQ(enemies->Appear(placed, 1, false), nullptr) << "every ride object is held";
}

// A placement of two kind-70 enemies in block 0, the second excluded.
std::vector<std::uint8_t> PlacedAndExcluded() {
    datakit::PlacementWriter writer;
    datakit::EnemyPlacement placed;
    placed.head.kind = 70;
    writer.AddEnemy(0, 0, placed);
    // Copied from the first, so the two records differ in the excluded mark alone.
    datakit::EnemyPlacement excluded = placed;
    excluded.head.excluded = 1;
    writer.AddEnemy(0, 0, excluded);
    return writer.Build();
}

TEST_F(EnemyCtrlTest, the201stAppearMarksItsPlacementRecordForARetry) {
    std::vector<std::uint8_t> file = PlacedAndExcluded();
    CPlacementData placement;
    placement.Bind(1, file.data(), file.size());
    for (std::int32_t n = 0; n < kEnemySlotNum; ++n) {
        ASSERT_NE(enemies->Appear(Record(70), 1, false), nullptr) << n;
    }
    EnemyAppearRecord record = Record(70);
    record.pPlacement = &placement;
    // The record names its placement so that a refusal has something to mark. Index 0 is the
    // ordinary enemy and index 1 the excluded one.
    record.PlacementIndex = 0;
    EXPECT_EQ(enemies->Appear(record, 1, false), nullptr);
    EXPECT_EQ(placement.IsRecordDone(0, 0), 1);
    record.PlacementIndex = 1;
    EXPECT_EQ(enemies->Appear(record, 1, false), nullptr);
    EXPECT_EQ(placement.IsRecordDone(0, 1), 0) << "an excluded record keeps no done mark";
    // The block holds records 0 and 1, so 9 has no record that could be marked.
    record.PlacementIndex = 9;
    EXPECT_EQ(enemies->Appear(record, 1, false), nullptr) << "an index past the block is left alone";
    placement.Init();
}

// An appearance of kind 71 with `summoned` as the gimmicks' list of 32.
EnemySlot* AppearBeside(CEnemyCtrl& enemies, std::atomic<EnemySlot*>* summoned) {
    EnemyStageLinks links;
    links.summoned = summoned;
    links.summonedCount = 32;
    // The links are in place for this one appearance only, because summoned points into an array
    // that ends with the calling test.
    enemies.SetStageLinks(links);
    EnemySlot* slot = enemies.Appear(Record(71), 1, false);
    enemies.SetStageLinks(EnemyStageLinks{});
    return slot;
}

TEST_F(EnemyCtrlTest, aFullTableTakesBackASummonedEnemy) {
    for (std::int32_t n = 0; n < kEnemySlotNum; ++n) {
        ASSERT_NE(enemies->Appear(Record(70), 1, false), nullptr);
    }
    enemies->AppearSetup();
    std::atomic<EnemySlot*> summoned[32] = {};
    // All 200 slots are taken, and slot 42 is the only one the gimmicks' list offers to take back.
    summoned[3] = enemies->GetActorAddr(42);
    EnemySlot* slot = AppearBeside(*enemies, summoned);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, enemies->GetActorAddr(42));
    // Were the entry left in place, the gimmicks would go on treating the new enemy in slot 42 as
    // their own.
    EXPECT_EQ(summoned[3], nullptr);
    EXPECT_EQ(enemies->GetState(42).Record.CharaId, 71);
}

TEST_F(EnemyCtrlTest, aSlotGivenToANewEnemyIsNoLongerASummonedOne) {
    for (std::int32_t n = 0; n < kEnemySlotNum; ++n) {
        ASSERT_NE(enemies->Appear(Record(70), 1, false), nullptr);
    }
    enemies->AppearSetup();
    // Opens the one gap in the full table while the gimmicks' list, filled below, still names that
    // slot.
    ASSERT_TRUE(enemies->RemoveChara(enemies->GetActorAddr(42)->pChara));
    std::atomic<EnemySlot*> summoned[32] = {};
    summoned[5] = enemies->GetActorAddr(42); // its scapegoat left, the gimmicks have not seen it yet
    summoned[6] = enemies->GetActorAddr(7);
    // A free slot goes before taking back a summoned enemy, so the new one gets 42 and the enemy
    // in slot 7 is left in play.
    EnemySlot* slot = AppearBeside(*enemies, summoned);
    EXPECT_EQ(slot, enemies->GetActorAddr(42));
    EXPECT_EQ(summoned[5], nullptr) << "the new enemy is not the gimmicks' to send back";
    EXPECT_EQ(summoned[6], enemies->GetActorAddr(7)) << "a live summoned enemy stays theirs";
}

// A slot's work area serves each class that takes the slot: the group enemy built there before leaves
// it (its parts), so the common enemy's parts are not destroyed twice when the pools exit.
TEST_F(EnemyCtrlTest, aSlotsAreaTakenByAnotherClassIsLeftByTheBodyBuiltThereBefore) {
    ASSERT_EQ(Place(Record(82, 1.0f, 0.0f, 2.0f)), 0);
    CActCharacter* group = enemies->GetActor(0);
    ASSERT_NE(group, nullptr);
    group->m_iPartsNum = 1; // as a body built from its files
    ASSERT_TRUE(enemies->RemoveChara(group));
    ASSERT_EQ(Place(Record(70, 1.0f, 0.0f, 2.0f)), 0) << "the freed slot";
    // Slot and area are the same, but the object is another one. The group enemy's object stays in
    // its own pool, which is why it can still be asked about its parts.
    EXPECT_NE(enemies->GetActor(0), group);
    EXPECT_FALSE(group->HasParts()) << "its parts lay where the new body's are";
    // The count was set by hand with no parts built, so it is cleared before the object is used or
    // ended by anything else.
    group->m_iPartsNum = 0;
}

TEST_F(EnemyCtrlTest, anEnemyTakenOutOfPlayMarksItsPlacementRecordDoneUnlessExcluded) {
    std::vector<std::uint8_t> file = PlacedAndExcluded();
    CPlacementData placement;
    placement.Bind(1, file.data(), file.size());
    EnemySlot* slots[2] = {};
    for (std::int32_t i = 0; i < 2; ++i) {
        EnemyAppearRecord record = Record(70);
        record.pPlacement = &placement;
        record.PlacementIndex = i;
        slots[i] = enemies->Appear(record, 1, false);
        ASSERT_NE(slots[i], nullptr);
    }
    enemies->AppearSetup();
    ASSERT_TRUE(slots[0]->pChara->IsActive());
    // Building the enemy leaves its record open; it is leaving play that marks it done.
    EXPECT_EQ(placement.IsRecordDone(0, 0), 0);
    enemies->VanishAll(false);
    EXPECT_FALSE(slots[0]->pChara->IsActive());
    EXPECT_FALSE(slots[1]->pChara->IsActive());
    EXPECT_EQ(placement.IsRecordDone(0, 0), 1);
    EXPECT_EQ(placement.IsRecordDone(0, 1), 0);
    // Its record is forgotten: a second disappearance marks nothing.
    placement.SetRecordDone(0, 0, 0);
    slots[0]->pChara->Disappear(false);
    EXPECT_EQ(placement.IsRecordDone(0, 0), 0);
    placement.Init();
}

TEST_F(EnemyCtrlTest, teamsAbove12AndNoneBecome11) {
    // Teams 0 and 12 are the ends of the range that is kept, and -1 and 13 lie just outside it.
    for (const auto& [team, expected] : {std::pair{13, 11}, std::pair{-1, 11}, std::pair{12, 12}, std::pair{0, 0}}) {
        const std::int32_t i = Place(Record(70), team);
        ASSERT_GE(i, 0);
        EXPECT_EQ(enemies->GetActor(i)->GetTeam(), expected) << team;
    }
}

TEST_F(EnemyCtrlTest, playerBodiesWearTheMissionsEnemyDressMode) {
    struct Row {
        std::int32_t mode;
        std::int32_t costumeSet; // -1: left as it was
    };
    for (const Row row : {Row{0, 0}, Row{1, 1}, Row{2, 0}, Row{5, -1}}) {
        s_world->Reset();
        EnemyStageLinks links;
        links.enemyDressMode = row.mode;
        enemies->SetStageLinks(links);
        EnemySlot* slot = enemies->Appear(Record(3), 1, false);
        ASSERT_NE(slot, nullptr);
        // Written between appearance and set-up, so a value still at -1 afterwards shows that
        // set-up did not touch the costume set. That is what mode 5 expects, while modes 0 and 2
        // both give set 0.
        slot->pPlayable->GetRole().SetCostumeSet(-1);
        enemies->AppearSetup();
        EXPECT_EQ(slot->pPlayable->GetRole().GetCostumeSet(), row.costumeSet) << row.mode;
    }
    enemies->SetStageLinks(EnemyStageLinks{});
}

// Player bodies with parts, and the boss when one stands, are listed and leave their dress behind; the
// bodies' looped effects lose their keep flag.
TEST_F(EnemyCtrlTest, playerBodiesAreListedStoreTheirDressAndLetTheirLoopsEnd) {
    const std::int32_t a = Place(Record(3));
    const std::int32_t b = Place(Record(4));
    const std::int32_t zako = Place(Record(70));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(zako, 0);
    CActPlayable* withParts = enemies->Slot(a).pPlayable;
    withParts->m_iPartsNum = 1; // the list and the dress read nothing of the parts themselves
    CharaBodyEntry list[kPlayersAndBossesMax];
    // Starts at -1 so that the count read below must have been written by the call.
    std::int32_t count = -1;
    enemies->ListPlayersAndBosses(list, &count);
    ASSERT_EQ(count, 1) << "the body without parts and the common enemy are left out";
    EXPECT_EQ(list[0].chara, enemies->GetActor(a));
    EXPECT_EQ(list[0].playable, withParts);

    GetPlayWork().chara[3] = PlayCharaRecord{};
    GetPlayWork().chara[4] = PlayCharaRecord{};
    // The dress is set in the game work, and storing has to carry it over to the play work's
    // record of the same character.
    GetGameWork().chara[3].dress.costume[1] = 17;
    withParts->m_CostumeHpMax = 100.0f;
    withParts->m_CostumeHp = 40.0f;
    enemies->StoreCharaState();
    // What is stored is the lost share of the costume's strength: 1 - 40 / 100 = 0.6.
    EXPECT_FLOAT_EQ(GetPlayWork().chara[3].damage, 0.6f);
    EXPECT_EQ(GetPlayWork().chara[3].dress.costume[1], 17);
    EXPECT_EQ(GetPlayWork().chara[4].dress.costume[1], 0) << "a body without parts writes nothing";

    fxgametest::ControllerRig rig;
    ASSERT_GE(rig.Register({fxgametest::Named("fx_loop")}), 0);
    EffectRequest request;
    InitEffectParam(&request, 0);
    std::snprintf(request.name, sizeof(request.name), "%s", "fx_loop");
    const EffectHandle handle = rig.ctrl.CreateEffect(request);
    rig.Frame();
    CEffect* effect = rig.ctrl.GetEffect(handle);
    ASSERT_NE(effect, nullptr);
    effect->SetLoop(true);
    // The body knows its effect only by the handle, and ReleaseEffects has to find the effect
    // through it. The effect was given its loop flag just before, so the flag falling is the
    // controller's doing.
    withParts->m_loopEffect[1] = handle;
    enemies->ReleaseEffects();
    EXPECT_FALSE(effect->IsLoop());
    // The effect controller ends with this test while the body stays in the pool, so the handle
    // must not be left behind. The parts count and the global records are put back for the same
    // reason.
    withParts->m_loopEffect[1] = -1;
    withParts->m_iPartsNum = 0;
    GetGameWork().chara[3] = CharaRecord{};
    GetPlayWork().chara[3] = PlayCharaRecord{};
}

TEST_F(EnemyCtrlTest, entranceModesWithoutTheirActionStartTheStand) {
    for (std::int32_t mode = 6; mode <= 10; ++mode) {
        EnemyAppearRecord record = Record(70);
        record.AppearMode = mode;
        const std::int32_t i = Place(record);
        ASSERT_GE(i, 0);
        const CActCharacter* chara = enemies->GetActor(i);
        EXPECT_EQ(chara->GetActKind(), 0) << mode;
        EXPECT_EQ(chara->GetActNo(), 0) << mode;
        // The slot keeps the mode that was asked for, even though the character runs the stand
        // instead.
        EXPECT_EQ(enemies->GetActorAddr(i)->AppearMode, static_cast<std::uint32_t>(mode));
    }
}

TEST_F(EnemyCtrlTest, dropKind7IsTheMissionTablesOrNone) {
    // The table is a count followed by entries of three words: 4 + 12 * 2 = 28 bytes.
    std::vector<std::uint8_t> table(4 + 12 * 2);
    // After the count of 2, each entry gives mission, placement index and drop value: mission 5,
    // index 3, value 40, then mission 6, index 4, value 41. With mission 6 in the links, only
    // index 4 finds an entry.
    const std::int32_t words[] = {2, 5, 3, 40, 6, 4, 41};
    std::memcpy(table.data(), words, sizeof(words));
    EnemyStageLinks links;
    links.missionId = 6;
    links.dropTable = table.data();
    links.dropTableSize = table.size();
    enemies->SetStageLinks(links);
    EnemyAppearRecord record = Record(70);
    record.DropItem = 7;
    record.PlacementIndex = 4;
    ASSERT_NE(enemies->Appear(record, 1, false), nullptr);
    EXPECT_EQ(enemies->GetState(0).Record.DropItem, 7);
    EXPECT_EQ(enemies->GetState(0).Record.DropValue, 41);
    record.PlacementIndex = 3; // mission 5's entry
    ASSERT_NE(enemies->Appear(record, 1, false), nullptr);
    EXPECT_EQ(enemies->GetState(1).Record.DropItem, -1);
    // Two entries need 28 bytes, and the one wanted here spans bytes 16 to 27. With a size of 20
    // the lookup has to give up instead of reading past the end.
    links.dropTableSize = 20; // a count past the table
    enemies->SetStageLinks(links);
    record.PlacementIndex = 4;
    ASSERT_NE(enemies->Appear(record, 1, false), nullptr);
    EXPECT_EQ(enemies->GetState(2).Record.DropItem, -1);
    enemies->SetStageLinks(EnemyStageLinks{});
}

TEST_F(EnemyCtrlTest, setUpPutsTheEnemyOnTheGroundFoundWithin10) {
    const datakit::Bytes floor = sampledata::StageFloorBlock();
    const datakit::Bytes wall = sampledata::StageWallBlock();
    CFieldTouch touch;
    ASSERT_TRUE(touch.Setup(floor.data(), floor.size(), wall.data(), wall.size()));
    CFieldCtrl field;
    field.Init(&touch);
    struct GroundCase {
        std::int32_t id;
        std::int32_t mode;
        float y;
        float expected;
    };
    // From height 4 the floor at 0 is within reach and the enemy is put on it; from 30 it is too
    // far and the height stays. Kind 80 keeps its height with mode 5 but is put down with mode 0,
    // so the kind alone does not decide.
    const GroundCase cases[] = {{70, 0, 4.0f, 0.0f}, {70, 0, 30.0f, 30.0f}, {80, 5, 4.0f, 4.0f}, {80, 0, 4.0f, 0.0f}};
    for (const GroundCase& c : cases) {
        EnemyAppearRecord record = Record(c.id, 1.0f, c.y, 1.0f);
        record.AppearMode = c.mode;
        const std::int32_t i = Place(record);
        ASSERT_GE(i, 0);
        Vector4 at;
        enemies->GetActor(i)->GetPos(&at);
        EXPECT_NEAR(at.y, c.expected, 1e-3f) << c.id << " mode " << c.mode << " from " << c.y;
    }
    // Ends the field before the touch data it was given goes out of scope.
    field.Exit();
}

class EnemyShowTest : public EnemyCtrlTest {
protected:
    void SetUp() override {
        EnemyCtrlTest::SetUp();
        camera.Init();
        // The eye looks along +z from z = -10, so enemy k of the line is 10 + k ahead of it and
        // the one at z = -30 is 20 behind.
        camera.SetEye(Vector4{0.0f, 2.0f, -10.0f, 1.0f});
        camera.SetTarget(Vector4{0.0f, 2.0f, 0.0f, 1.0f});
    }
    // n enemies in a line ahead of the camera, nearest first, and one behind it.
    void PlaceLine(std::int32_t n) {
        for (std::int32_t k = 0; k < n; ++k) {
            ASSERT_NE(enemies->Appear(Record(70, 0.0f, 0.0f, static_cast<float>(k)), 1, false), nullptr);
        }
        // Slots are handed out in order, so the enemy behind the camera always has index n.
        ASSERT_NE(enemies->Appear(Record(70, 0.0f, 0.0f, -30.0f), 1, false), nullptr);
        enemies->AppearSetup();
    }
    Vyxlib::CCamera camera;
};

TEST_F(EnemyShowTest, below100DisplayableEveryEnemyInViewIsShown) {
    // 98 in the line and one behind make 99, one short of the number from which the nearest are
    // chosen.
    PlaceLine(98);
    enemies->PostUpdate(&camera);
    EXPECT_EQ(enemies->CountShown(), 98);
    EXPECT_EQ(enemies->GetSlot(98).bShow, 0) << "the one behind the camera";
}

TEST_F(EnemyShowTest, from100TheNearestHundredInViewAreShownAndType11Always) {
    PlaceLine(140);
    enemies->Slot(139).pChara->SetObjType(OBJ_TYPE_COUNTED); // the farthest
    enemies->PostUpdate(&camera);
    // Of the 140 in view, slot 139 is shown for its type, which leaves 99 places for the nearest:
    // slots 0 to 98.
    EXPECT_EQ(enemies->CountShown(), 100);
    EXPECT_EQ(enemies->GetSlot(0).bShow, 1);
    EXPECT_EQ(enemies->GetSlot(98).bShow, 1);
    EXPECT_EQ(enemies->GetSlot(99).bShow, 0) << "the hundredth nearest gave way to type 11";
    EXPECT_EQ(enemies->GetSlot(139).bShow, 1);
    // The choice has to reach the characters too, not only the marks in the slots.
    EXPECT_FALSE(enemies->GetActor(120)->IsDrawable());
    EXPECT_TRUE(enemies->GetActor(5)->IsDrawable());
}

TEST_F(EnemyCtrlTest, updateCountsTargetsAndLetsTheManagedCountFollowTheLeft) {
    CActZako target;
    target.ResetData();
    for (std::int32_t n = 0; n < 3; ++n) {
        ASSERT_GE(Place(Record(70)), 0);
    }
    // Slots 0 and 2 aim at the target and slot 1 does not, so a count of all enemies would give 3
    // instead of 2.
    enemies->Slot(0).Brain.SetTarget(&target);
    enemies->Slot(2).Brain.SetTarget(&target);
    enemies->Update(1.0f);
    EXPECT_EQ(enemies->GetTargetCount(&target), 2);
    EXPECT_EQ(enemies->GetNum(), 3);
    EXPECT_EQ(enemies->GetOtherTeamCount(), 3) << "no local player: none is friendly";
    // Switched off on the character itself, without telling the controller. The next update has to
    // notice it, lower the managed count and free the slot.
    enemies->GetActor(1)->SetActive(0);
    enemies->Update(1.0f);
    EXPECT_EQ(enemies->GetNum(), 2);
    EXPECT_EQ(enemies->GetAliveEnemyNum(), 2);
    EXPECT_NE(enemies->Appear(Record(70), 1, false), nullptr);
    EXPECT_EQ(enemies->GetState(1).bPending, 1) << "the left slot is taken again at once";
}

TEST_F(EnemyCtrlTest, theEnemyHoldFlagTakesEnemiesOutOfTheFrame) {
    ASSERT_GE(Place(Record(70)), 0);
    std::uint8_t hold = 1;
    EnemyStageLinks links;
    links.enemyHold = &hold;
    enemies->SetStageLinks(links);
    enemies->Update(1.0f);
    // The links hold the address of a local flag, so they are cleared as soon as the update has
    // read it.
    enemies->SetStageLinks(EnemyStageLinks{});
    EXPECT_FALSE(enemies->GetActor(0)->IsActive());
    EXPECT_FALSE(enemies->GetActor(0)->IsUpdateEnable());
}

TEST_F(EnemyCtrlTest, separateEnemiesAreCountedApart) {
    ASSERT_NE(enemies->Appear(Record(70), 1, true), nullptr);
    EnemyAppearRecord sub = Record(71);
    sub.SubKind = 2;
    ASSERT_NE(enemies->Appear(sub, 1, false), nullptr);
    // Two enemies are waiting and the count is 1: before set-up the sub-kind decides, and the true
    // passed with the first appearance does not count yet.
    EXPECT_EQ(enemies->GetSeparateEnemyNum(), 1) << "the pending one with a sub-kind";
    enemies->AppearSetup();
    s_world->Vitalize();
    EXPECT_EQ(enemies->GetSeparateEnemyNum(), 1);
    EXPECT_EQ(enemies->GetAliveEnemyNum(), 1);
    // The two living counts are disjoint, and together they make up this one: 1 + 1 = 2.
    EXPECT_EQ(enemies->CountOtherTeamAlive(), 2);
}

TEST_F(EnemyCtrlTest, vanishAllKeepsPlayerBodiesAndBossesUnlessAsked) {
    ASSERT_GE(Place(Record(70)), 0);
    ASSERT_GE(Place(Record(4)), 0);
    // With true the common enemy leaves and the player body stays.
    enemies->VanishAll(true);
    EXPECT_FALSE(enemies->GetActor(0)->IsActive());
    EXPECT_TRUE(enemies->GetActor(1)->IsActive());
    // Despite its name, the call takes the remaining player body out of play as well, which brings
    // both counts below to 0.
    enemies->SetEnableAll(true);
    EXPECT_FALSE(enemies->GetActor(1)->IsActive());
    EXPECT_EQ(enemies->GetPlayableNum(), 0);
    EXPECT_EQ(enemies->GetNum(), 0);
}

} // namespace

namespace {

// Two flags that each go from false to true once: entered tells the test that the round has begun,
// and open lets the round end.
struct Gate {
    std::atomic<bool> entered{false};
    std::atomic<bool> open{false};
};
// Runs as the job of a round and keeps that round open until the test opens the gate; argument has
// to point at a Gate that outlives the job. Each flag is stored before its waiters are notified,
// and open is read again after every wake-up, so a gate opened early is not missed and a wake-up
// without a change does not end the wait.
void HoldRound(void* argument, std::int32_t) {
    Gate& gate = *static_cast<Gate*>(argument);
    gate.entered.store(true);
    gate.entered.notify_all();
    while (!gate.open.load()) {
        gate.open.wait(false);
    }
}

// The 25 bodies' builds wait on the lane while a round is open; WaitAnimInfo leaves them off until
// every build has ended, then switches them on.
TEST_F(EnemyCtrlTest, bodiesAreBuiltOnTheLaneAndSwitchedOnOnceAllHaveEnded) {
    CCastWorkers workers;
    ASSERT_GE(workers.Init(), 2);
    EnemyStageLinks links;
    links.workers = &workers;
    enemies->SetStageLinks(links);
    for (std::int32_t n = 0; n < kEnemyPlayableNum; ++n) {
        ASSERT_GE(Place(Record(n)), 0);
    }
    ASSERT_EQ(enemies->GetLivePlayableNum(), 25);
    EXPECT_FALSE(enemies->GetActor(0)->IsUpdateEnable()) << "bodies wait with their update off";
    Gate gate;
    // The job blocks until the gate opens, so it is run from a thread of its own. The test thread
    // stays free to look at the bodies and to open the gate.
    std::thread round([&] { workers.Run(&HoldRound, &gate, 1); });
    // Returns at once if the round has already set the flag, so it does not matter which thread
    // gets there first.
    gate.entered.wait(false);
    EXPECT_FALSE(enemies->CreateAnimInfo());
    EXPECT_FALSE(enemies->CreateAnimInfo()) << "started once";
    // The builds cannot have ended yet, so this call has to come back without switching on a
    // single body.
    enemies->WaitAnimInfo(true);
    EXPECT_EQ(enemies->GetLivePlayableNum(), 25) << "nothing is built while the round is open";
    EXPECT_FALSE(enemies->GetActor(3)->IsUpdateEnable());
    gate.open.store(true);
    gate.open.notify_all();
    // The round's thread uses gate and workers, both locals here, so it is joined before either
    // can go.
    round.join();
    // The wait is limited to 30 seconds, so a build that never ends fails the assertion below
    // instead of hanging the run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!enemies->IsAnimInfoBuilt() && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(enemies->IsAnimInfoBuilt());
    // The same call as before, now with all builds ended: this time it switches on the 25 bodies
    // and the waiting count drops from 25 to 0.
    enemies->WaitAnimInfo(true);
    EXPECT_EQ(enemies->GetLivePlayableNum(), 0);
    EXPECT_FALSE(enemies->IsAnimInfoRunning());
    for (std::int32_t n = 0; n < kEnemyPlayableNum; ++n) {
        EXPECT_TRUE(enemies->GetActorAddr(n)->pPlayable->GetPhysics()->IsAnimInfoReady()) << n;
        EXPECT_TRUE(enemies->GetActor(n)->IsUpdateEnable()) << n;
    }
    workers.Exit();
    enemies->SetStageLinks(EnemyStageLinks{});
}

// Released bodies enter with cut-in 0 when asked to, except those that appear by mode 4.
TEST_F(EnemyCtrlTest, releasedBodiesEnterWithTheirCutinUnlessTheyAppearByMode4) {
    CCastWorkers idle; // never started: the bodies are built at once
    EnemyStageLinks links;
    links.workers = &idle;
    enemies->SetStageLinks(links);
    for (const bool startAction : {true, false}) {
        s_world->Reset();
        enemies->SetStageLinks(links);
        playertest::FakeCutinField field;
        std::vector<const CActCast*> entering;
        for (const std::int32_t mode : {0, 4, 7}) {
            // Gives ids 10, 14 and 17, so each mode has a character of its own.
            EnemyAppearRecord record = Record(10 + mode);
            record.AppearMode = mode;
            const std::int32_t i = Place(record);
            ASSERT_GE(i, 0);
            if (mode != 4) {
                entering.push_back(enemies->GetActor(i));
            }
        }
        EXPECT_FALSE(enemies->CreateAnimInfo());
        enemies->WaitAnimInfo(startAction);
        std::vector<const CActCast*> started;
        for (const auto& start : field.starts) {
            EXPECT_EQ(start.kind, kEntranceCutin);
            started.push_back(start.caster);
        }
        // The sequences are compared, so the cut-ins have to start in the order the bodies were
        // placed. Without the start action no cut-in may start at all.
        EXPECT_EQ(started, startAction ? entering : std::vector<const CActCast*>{}) << startAction;
    }
    enemies->SetStageLinks(EnemyStageLinks{});
}

// With the mission's enemy special flag, characters 0, 5, 10 and 15 carry it and enter with the special
// cut-in their actions offer; the others, and every body without the flag, with the usual one.
TEST_F(EnemyCtrlTest, bodiesWithTheSpecialFlagEnterWithTheSpecialCutin) {
    CCastWorkers idle; // never started: the bodies are built at once
    for (const std::uint8_t special : {std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(special));
        s_world->Reset();
        EnemyStageLinks links;
        links.workers = &idle;
        links.enemySpecial = special;
        enemies->SetStageLinks(links);
        playertest::FakeCutinField field;
        // Keyed by character id, so the order of the cut-ins plays no part here, unlike in the
        // test above.
        std::map<std::int32_t, std::int32_t> expected;
        for (const std::int32_t id : {0, 5, 10, 15, 3, 11}) {
            const std::int32_t i = Place(Record(id));
            ASSERT_GE(i, 0);
            // Ids 3 and 11 are the counter-check: they must stay without the flag even when the
            // mission sets it.
            const bool flagged = special != 0 && (id == 0 || id == 5 || id == 10 || id == 15);
            EXPECT_EQ(enemies->GetActor(i)->GetSpecialFlag(), flagged) << id;
            expected[id] = flagged ? kSpecialEntranceCutin : kEntranceCutin;
        }
        EXPECT_FALSE(enemies->CreateAnimInfo());
        enemies->WaitAnimInfo(true);
        std::map<std::int32_t, std::int32_t> started;
        for (const auto& start : field.starts) {
            started[static_cast<const CActCharacter*>(start.caster)->GetCharaId()] = start.kind;
        }
        EXPECT_EQ(started, expected);
    }
    enemies->SetStageLinks(EnemyStageLinks{});
}

// The record's sub-kind is the character's; a ride's outside 0..4 is 0.
TEST_F(EnemyCtrlTest, theCharacterTakesItsRecordsSubKindAndARidesIsOneOfFive) {
    struct Case {
        std::int32_t id;
        std::int32_t subKind;
        std::uint32_t taken;
    };
    // Kind 72 takes its sub-kind unchanged. For kind 89, 4 is the last one kept, and 5 and -1 on
    // either side of the range become 0.
    for (const Case c : {Case{72, 3, 3u}, Case{72, 0, 0u}, Case{89, 4, 4u}, Case{89, 5, 0u}, Case{89, -1, 0u}}) {
        EnemyAppearRecord record = Record(c.id);
        record.SubKind = c.subKind;
        const std::int32_t i = Place(record);
        ASSERT_GE(i, 0);
        EXPECT_EQ(enemies->GetActor(i)->GetSubKind(), c.taken) << c.id << " " << c.subKind;
    }
}

TEST_F(EnemyCtrlTest, withoutARunningWorkerTheBodiesAreBuiltAtOnce) {
    CCastWorkers idle; // never started
    EnemyStageLinks links;
    links.workers = &idle;
    std::uint8_t hold = 1;
    links.enemyHold = &hold;
    enemies->SetStageLinks(links);
    ASSERT_GE(Place(Record(8)), 0);
    EXPECT_FALSE(enemies->CreateAnimInfo());
    // True straight after the call, with no wait between: without a running worker the build is
    // done inside CreateAnimInfo.
    EXPECT_TRUE(enemies->IsAnimInfoBuilt());
    enemies->WaitAnimInfo(false);
    // The wait ends by releasing the built bodies, and the hold flag has to win over that release.
    EXPECT_FALSE(enemies->GetActor(0)->IsActive()) << "held enemies stay out";
    enemies->SetStageLinks(EnemyStageLinks{});
}

} // namespace

namespace {

// Only the ungrouped enemy records that are not done appear; their record carries the placement's
// values.
TEST_F(EnemyCtrlTest, theAreasPlacedEnemiesAppearWithoutTheirGroups) {
    datakit::PlacementWriter writer;
    datakit::EnemyPlacement alone;
    alone.head.kind = 72;
    alone.head.pos = {1.0f, 2.0f, 3.0f};
    alone.subKind = 3;
    alone.level = 7;
    alone.appearPat = 1;
    alone.optionA = 5;
    writer.AddEnemy(0, 0, alone);
    // This copy and the next share all other values with the first, so only the group id or the
    // done mark can be what keeps them out.
    datakit::EnemyPlacement grouped = alone;
    grouped.groupId = 1;
    writer.AddEnemy(0, 0, grouped);
    datakit::EnemyPlacement done = alone;
    done.done = 1;
    writer.AddEnemy(0, 0, done);
    datakit::GroupPlacement group;
    group.members[0] = {70, 3};
    writer.AddGroup(0, 0, group);
    std::vector<std::uint8_t> file = writer.Build();
    CPlacementData placement;
    placement.Bind(1, file.data(), file.size());
    // Three enemy records and a group lie in the block, and only the first record leads to an
    // appearance.
    EXPECT_EQ(AppearPlacedEnemies(*enemies, placement, 0), 1);
    const EnemyAppearRecord& record = enemies->GetState(0).Record;
    EXPECT_EQ(record.CharaId, 72);
    EXPECT_FLOAT_EQ(record.Pos.z, 3.0f);
    // The placement's sub-kind 3 arrives as 2, one lower, while level and mode are carried over as
    // they are.
    EXPECT_EQ(record.SubKind, 2);
    EXPECT_EQ(record.Level, 7);
    EXPECT_EQ(record.AppearMode, 1);
    EXPECT_EQ(record.OptionA, 5);
    EXPECT_EQ(record.PlacementIndex, 0);
    // With this pointer and the index, the controller can find the placement record again when the
    // enemy leaves play and has to be marked done.
    EXPECT_EQ(record.pPlacement, &placement);
    EXPECT_EQ(enemies->GetAppearPlacement().head.kind, 72u);
    EXPECT_EQ(AppearPlacedEnemies(*enemies, placement, 5), 0) << "an empty block";
    placement.Init();
}

} // namespace
