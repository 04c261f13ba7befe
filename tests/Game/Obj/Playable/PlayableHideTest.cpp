// The player's accessories across the motion's hide windows, and its effect stops: character 14's
// charge glow, the attached effects before the effect system reloads.
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Role/RoleRules.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace playertest;

// Attack motion 250 hides the accessories over frames 5..9 and the attached effects over 12..14.
datakit::AnimInfoFile HidingMotions() {
    datakit::AnimInfoFile file = charatest::CommonMotions();
    file.varContent[0].hides = {{0, 5.0f, 9.0f, 1}, {0, 12.0f, 14.0f, 0}};
    return file;
}


class PlayerHide : public testing::Test {
protected:
    PlayerHide() {
        BindPlayer(player, motions, actions, view);
        // The parts up to the last accessory.
        EXPECT_TRUE(parts.Give(player));
        for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
            player.SetPartsVisible(player.GetRole().GetAccessoryPart(slot), true);
        }
        player.StartAttack(0, 0, 0);
    }
    // Passes the frames prev..now and answers whether the first and last accessories show.
    std::tuple<bool, bool> Pass(float prev, float now) {
        player.m_motFramePrev = prev;
        player.m_motFrame = now;
        player.UpdateAttrFlags();
        return {player.IsPartsVisible(player.GetRole().GetAccessoryPart(0)),
                player.IsPartsVisible(player.GetRole().GetAccessoryPart(kAccessorySlotCount - 1))};
    }

    PlayWorkGuard guard;
    charatest::MotionSet motions{HidingMotions()};
    charatest::ActionTable actions{PlayerActionFile()};
    std::array<std::vector<sActionParam>, kActionKindCount> params = charatest::OpenParams();
    sActionParamTable view = charatest::ViewOf(params);
    PartRecords parts{kRoleAccessoryPart + kAccessorySlotCount};
    LentPlayer player;
};

TEST_F(PlayerHide, theAccessoryWindowHidesThemOnItsStartAndShowsThemByTheirRecordsOnItsEnd) {
    ASSERT_EQ(player.GetMotionIndex(), 250);
    EXPECT_EQ(Pass(0.0f, 4.0f), std::tuple(true, true));
    EXPECT_EQ(Pass(4.0f, 6.0f), std::tuple(false, false));
    EXPECT_NE(player.GetAttrFlags() & (1u << 17), 0u);
    // Shown by hand inside the window: only the window's edges touch them.
    player.SetPartsVisible(player.GetRole().GetAccessoryPart(0), true);
    EXPECT_EQ(Pass(6.0f, 8.0f), std::tuple(true, false));
    // Out of the window: the empty records (worn in form 0) show again in form 0.
    EXPECT_EQ(Pass(9.5f, 11.0f), std::tuple(true, true));
}

TEST_F(PlayerHide, theEffectWindowLeavesTheAccessoriesAlone) {
    player.SetPartsVisible(player.GetRole().GetAccessoryPart(0), false);
    EXPECT_EQ(Pass(11.0f, 13.0f), std::tuple(false, true));
    EXPECT_NE(player.GetAttrFlags() & (1u << 16), 0u);
    EXPECT_EQ(Pass(14.5f, 16.0f), std::tuple(false, true));
}

TEST(AccessoryForms, eachRecordIsWornInItsForms) {
    for (const auto& [attach, form, worn] :
         {std::tuple{0, 0, true}, std::tuple{0, 1, false}, std::tuple{1, 0, false}, std::tuple{1, 1, true},
          std::tuple{2, 0, true}, std::tuple{2, 1, true}, std::tuple{-1, 1, true}}) {
        EXPECT_EQ(IsAccessoryWornInForm(attach, form), worn) << attach << " in form " << form;
    }
}

class PlayerEffectStops : public testing::Test {
protected:
    PlayerEffectStops() {
        EXPECT_EQ(rig.Register({fxgametest::Named("fx_a")}), 0);
        EffectRequest loop = fxgametest::Request("fx_a");
        loop.loop = 1;
        glow = rig.ctrl.CreateEffect(loop);
        rig.Frame();
    }
    fxgametest::ControllerRig rig;
    EffectHandle glow = -1;
    LentPlayer player;
};

TEST_F(PlayerEffectStops, theChargeGlowStopsAtOnceWhateverItsHandle) {
    player.SetCharaId(14);
    // Handle 0 names a live effect as much as any other.
    player.m_GaugeEffectHandle = 0;
    player.StopEffects();
    EXPECT_EQ(player.m_GaugeEffectHandle, -1);
    player.m_GaugeEffectHandle = glow;
    player.StopEffects();
    rig.Frame();
    EXPECT_FALSE(rig.ctrl.IsEffectActive(glow));
    EXPECT_EQ(player.m_GaugeEffectHandle, -1);
}

TEST_F(PlayerEffectStops, anotherCharacterStopsOnlyItsOwnLists) {
    player.SetCharaId(13);
    player.m_GaugeEffectHandle = glow;
    player.StopEffects();
    EXPECT_TRUE(rig.ctrl.IsEffectActive(glow));
    EXPECT_EQ(player.m_GaugeEffectHandle, glow);
}

// A draw-group move takes character 14's glow with the character's own effects; another character's
// glow handle is not its own.
TEST_F(PlayerEffectStops, aGroupMoveTakesTheChargeGlowOfCharacterFourteenOnly) {
    const auto group = [&] {
        const CEffect* e = rig.ctrl.GetEffect(glow);
        return e != nullptr ? e->GetGroup() : -1;
    };
    ASSERT_EQ(group(), 0);
    struct Row {
        std::int32_t chara;
        std::int32_t from;
        std::int32_t to;
        std::int32_t expected;
    } rows[] = {{13, 0, 2, 0}, {14, 1, 2, 0}, {14, 0, 2, 2}, {14, 2, 1, 1}};
    for (const Row& row : rows) {
        player.SetCharaId(row.chara);
        player.m_GaugeEffectHandle = glow;
        player.MoveEffectGroup(row.from, row.to);
        EXPECT_EQ(group(), row.expected) << row.chara << ": " << row.from << " to " << row.to;
    }
    player.m_GaugeEffectHandle = -1;
}

TEST_F(PlayerEffectStops, beforeAReloadTheAttachedEffectsStopUntilTheNextSyncStartsThemAgain) {
    player.StopInochiEffect();
    EXPECT_EQ(player.m_AuraRefreshReq, 1);
}

} // namespace
