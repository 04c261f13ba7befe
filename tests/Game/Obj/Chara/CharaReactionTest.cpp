// The helpers of the damage reaction and the AI: the carried drop, the counter window, the guard
// refill and the fighting-style statistics.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Item/ItemCtrl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ReactChara : public CActCharacter {
public:
    ReactChara() { ResetData(); }
    ~ReactChara() override { Exit(); }
    bool IsEnableAction(std::int32_t kind, std::int32_t number) const override {
        return counterAllowed || kind != kActGuard || number != 2;
    }
    void SetBattleStyle(std::int32_t style) override { m_battleStyle = style; }
    void SetCastVelocity(const Vector4& v) { m_vVel[3] = v; }
    bool counterAllowed = true;
};

class CharaDrops : public testing::Test {
protected:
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
        bool along;
        std::int32_t items;
    } rows[] = {{25, false, 1}, {25, true, 0}, {3, true, 1}, {-1, false, 0}};
    for (const Row& row : rows) {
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
    c.UpdateCounterWindow(4.0f);
    c.UpdateCounterWindow(5.5f);
    EXPECT_TRUE(c.IsCounterWindow());
    c.UpdateCounterWindow(0.5f);
    EXPECT_FALSE(c.IsCounterWindow());
    EXPECT_FLOAT_EQ(c.m_counterWindowTime, 0.0f);
}

TEST(CharaReaction, aStatisticAtTheTopRankSetsTheUpperStyleOfItsFamily) {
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
    c.SetStyleStat(3, 5);
    EXPECT_EQ(c.GetStyleStat(3), 0u);
}

} // namespace
