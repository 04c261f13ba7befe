// The helpers of the damage reaction and the AI: the carried drop, the counter window, the guard
// refill and the fighting-style statistics; the hit parts from the character's file.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "tools/datakit/HitPartFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class ReactChara : public CActCharacter {
public:
    ReactChara() { ResetData(); }
    ~ReactChara() override { Exit(); }
    // Refuses just one action, guard number 2, and only while counterAllowed is off. This lets a
    // test close the counter without setting up the state the real check reads.
    bool IsEnableAction(std::int32_t kind, std::int32_t number) const override {
        return counterAllowed || kind != kActGuard || number != 2;
    }
    // Only stores the style, so the statistics tests see which style was chosen without anything
    // else a style change might do.
    void SetBattleStyle(std::int32_t style) override { m_battleStyle = style; }
    void SetCastVelocity(const Vector4& v) { m_vVel[3] = v; }
    bool counterAllowed = true;
};

class CharaDrops : public testing::Test {
protected:
    // The order counts: memory is ready before the item controller starts, and the destructor
    // stops the items before the memory goes. The play work is global, so it is cleared at both
    // ends to keep tests apart.
    CharaDrops() {
        MemoryCtrl::Init();
        GetPlayWork() = PlayWork{};
        m_items->Init();
    }
    ~CharaDrops() override {
        m_items->Exit();
        MemoryCtrl::Exit();
        GetPlayWork() = PlayWork{};
    }
    std::unique_ptr<CItemCtrl> m_items = std::make_unique<CItemCtrl>();
};

TEST_F(CharaDrops, aDropFallsOnceAndALotteryKindOnlyAsAPlainDrop) {
    struct Row {
        std::int32_t kind;
        // Kind 25 is a lottery kind: it falls as a plain drop but not along. Kind 3 falls along as
        // well, and -1 means nothing is carried.
        bool along;
        std::int32_t items;
    } rows[] = {{25, false, 1}, {25, true, 0}, {3, true, 1}, {-1, false, 0}};
    for (const Row& row : rows) {
        // Items from earlier rows are still live in the shared controller, so each row counts only
        // what it adds.
        const std::int32_t before = m_items->GetLiveCount();
        ReactChara c;
        c.SetPos({2.0f, 0.0f, 3.0f, 1.0f});
        c.SetCastVelocity({0.0f, 0.0f, 4.0f, 0.0f});
        c.SetDropItem(row.kind, 7);
        if (row.along) {
            c.DropItemAlong();
        } else {
            c.DropItem();
        }
        EXPECT_EQ(m_items->GetLiveCount() - before, row.items) << row.kind << " along " << row.along;
        if (row.items == 1) {
            EXPECT_EQ(c.m_dropItemKind, -1) << "dropped once";
            // The first drop set the kind to -1, so asking again must add no second item.
            c.DropItem();
            EXPECT_EQ(m_items->GetLiveCount() - before, 1);
        } else if (row.kind != -1) {
            EXPECT_EQ(c.m_dropItemKind, row.kind) << "kept for a plain drop";
        }
    }
}

TEST(CharaReaction, theCounterWindowOpensOnlyWhereTheCounterIsAllowedAndRunsOut) {
    ReactChara c;
    c.counterAllowed = false;
    c.OpenCounterWindow(10.0f);
    EXPECT_FALSE(c.IsCounterWindow());
    c.counterAllowed = true;
    c.OpenCounterWindow(10.0f);
    EXPECT_TRUE(c.IsCounterWindow());
    // 10 - 4 - 5.5 leaves 0.5, so the window is still open. The next 0.5 brings it to exactly 0,
    // which counts as closed.
    c.UpdateCounterWindow(4.0f);
    c.UpdateCounterWindow(5.5f);
    EXPECT_TRUE(c.IsCounterWindow());
    c.UpdateCounterWindow(0.5f);
    EXPECT_FALSE(c.IsCounterWindow());
    EXPECT_FLOAT_EQ(c.m_counterWindowTime, 0.0f);
}

TEST(CharaReaction, aStatisticAtTheTopRankSetsTheUpperStyleOfItsFamily) {
    // Family 1 covers styles 1 and 2, family 2 covers 3 and 4. From 40000 the upper style is set
    // and below it the lower, so 39999 takes style 2 back to 1. A style outside the family, such
    // as 3 with family 1, is left alone.
    struct Row {
        std::int32_t style;
        std::int32_t family;
        std::uint32_t value;
        std::int32_t after;
    } rows[] = {
        {1, 1, 40000, 2}, {1, 1, 39999, 1}, {2, 1, 39999, 1}, {3, 2, 40000, 4},
        {4, 2, 100, 3},   {0, 1, 40000, 0}, {3, 1, 40000, 3}, {0, 0, 40000, 0},
    };
    for (const Row& row : rows) {
        ReactChara c;
        c.m_battleStyle = row.style;
        c.SetStyleStat(row.family, row.value);
        EXPECT_EQ(c.GetStyle(), row.after) << row.style << " " << row.family << " " << row.value;
        EXPECT_EQ(c.GetStyleStat(row.family), row.value);
    }
    ReactChara c;
    // Family 3 is out of range: the value is dropped and reading it back gives 0.
    c.SetStyleStat(3, 5);
    EXPECT_EQ(c.GetStyleStat(3), 0u);
}

TEST(CharaReaction, armourAndTheHitKindsOfCommonEnemies) {
    ReactChara c;
    EXPECT_FALSE(c.IsDamageArmor());
    // Id 41 has armour by itself. Character 0 does not, and gets it only from the appear flag set
    // below.
    c.m_charaId = 41;
    EXPECT_TRUE(c.IsDamageArmor());
    c.m_charaId = 0;
    c.m_bAppearFlag = 1;
    EXPECT_TRUE(c.IsDamageArmor());

    // The hit marks are in the global play work, so the old value is kept here and put back at the
    // end.
    const std::uint32_t saved = GetPlayWork().zakoKindHits;
    // Ids do not map to bits by a plain offset: 70 sets bit 4, 76 bit 10, but 78 sets bit 11 and
    // 81 bit 13. 77, 79 and 82 have no bit, and a false flag marks nothing.
    struct Row {
        std::int32_t id;
        bool flag;
        std::uint32_t bit;
    } rows[] = {{70, true, 0x10}, {76, true, 0x400}, {78, true, 0x800}, {81, true, 0x2000},
                {77, true, 0},    {79, true, 0},     {82, true, 0},      {71, false, 0}};
    for (const Row& row : rows) {
        GetPlayWork().zakoKindHits = 0;
        CActCharacter::MarkZakoKindHit(row.id, row.flag);
        EXPECT_EQ(GetPlayWork().zakoKindHits, row.bit) << row.id;
    }
    GetPlayWork().zakoKindHits = 0x10;
    CActCharacter::MarkZakoKindHit(80, true);
    // 80 sets 0x1000, and the 0x10 already there stays: together 0x1010.
    EXPECT_EQ(GetPlayWork().zakoKindHits, 0x1010u) << "marks add up";
    GetPlayWork().zakoKindHits = saved;
}

// Radius and valueC are whole hundredths in the file: 150 becomes a radius of 1.5 and 25 a blend
// of 0.25 once set up.
HitPartRecord Part(std::int32_t radius, std::int32_t valueC) {
    HitPartRecord r;
    r.part = 0;
    std::snprintf(r.jointA, sizeof(r.jointA), "hips");
    r.radius = radius;
    r.valueC = valueC;
    return r;
}

TEST(CharaHitParts, theFilesRecordsAreInUseAndOnlyTheMainPartIsATarget) {
    ReactChara c;
    // The first argument is the index of the main part. All three records come into use, but only
    // part 1 can be selected, and it is also the current part.
    const std::vector<std::uint8_t> bytes = datakit::BuildHitPartFile(1, {Part(150, 0), Part(50, 25), Part(80, 100)});
    CHitPartFile file;
    ASSERT_TRUE(file.Bind(bytes.data(), bytes.size(), kHitPartFileBase));
    c.GetHitParts()[9].inUse = 1; // left from before: cleared
    c.SetupHitPartsFrom(file);
    const ActHitPart* parts = c.GetHitParts();
    EXPECT_TRUE(c.UseHitParts());
    EXPECT_EQ(c.GetCurHitPart(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[i].inUse, 1) << i;
        EXPECT_EQ(parts[i].selectable, i == 1 ? 1 : 0) << i;
    }
    EXPECT_FLOAT_EQ(parts[0].radius, 1.5f);
    EXPECT_FLOAT_EQ(parts[1].blend, 0.25f);
    EXPECT_EQ(parts[1].jointA, -1) << "a joint the body does not have";
    EXPECT_EQ(parts[9].inUse, 0);
    const std::vector<std::uint8_t> none = datakit::BuildHitPartFile(0, {});
    ASSERT_TRUE(file.Bind(none.data(), none.size(), kHitPartFileBase));
    c.SetupHitPartsFrom(file);
    EXPECT_FALSE(c.UseHitParts()) << "no records: hit parts off";
}

TEST(CharaHitParts, aBadHitPartFileIsCutToTheRecordsItHolds) {
    const std::vector<HitPartRecord> two = {Part(100, 0), Part(100, 0)};
    const std::vector<std::uint8_t> full = datakit::BuildHitPartFile(0, two);
    std::vector<std::uint8_t> negative = full;
    const std::int32_t minus = -6;
    // The record count is at byte 8 of the 16-byte header.
    std::memcpy(negative.data() + 8, &minus, 4);
    // The count is held to what the bytes can back: a count of 80 over two records gives 2, a last
    // record one byte short gives 1, and 70 whole records stop at 64. Only a file shorter than the
    // header, here 15 bytes, fails to bind.
    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool bound;
        std::int32_t count;
    } rows[] = {
        {"as written", full, true, 2},
        {"a count past the records", datakit::BuildHitPartFile(0, two, 80), true, 2},
        {"a negative count", negative, true, 0},
        {"above the cast's 64", datakit::BuildHitPartFile(0, std::vector<HitPartRecord>(70), 70), true, 64},
        {"the last record short", std::vector<std::uint8_t>(full.begin(), full.end() - 1), true, 1},
        {"short of the header", std::vector<std::uint8_t>(full.begin(), full.begin() + 15), false, 0},
    };
    for (const Row& row : rows) {
        CHitPartFile file;
        EXPECT_EQ(file.Bind(row.bytes.data(), row.bytes.size(), kHitPartFileBase), row.bound) << row.what;
        EXPECT_EQ(file.Count(), row.count) << row.what;
    }
    std::vector<std::uint8_t> unterminated = full;
    // Past the 16-byte header, the first record's jointA starts 4 bytes in and takes 32. Filling
    // it all leaves no null, so the reader must cut the name to 31 characters.
    std::memset(unterminated.data() + 16 + 4, 'j', 32);
    CHitPartFile file;
    ASSERT_TRUE(file.Bind(unterminated.data(), unterminated.size(), kHitPartFileBase));
    EXPECT_EQ(std::strlen(file.Record(0).jointA), 31u);
    EXPECT_EQ(file.Record(5).radius, 0) << "past the count: an empty record";
}

} // namespace
