// The HUD controller on the sample HUD files: its visibility presets and one-level save, the walks that
// still reach an open pause menu, what it loads (boss pictures from the placement) and frees.
#include "Ui/Hud/ActionUiCtrl.h"

#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Placement/PlacementData.h"
#include "platform/os/DebugLog.h"
#include "tests/Ui/Hud/HudFixture.h"
#include "tools/datakit/PlacementWriter.h"

#include <string>

namespace {

constexpr FileId kPlacementFile = 13000;

// Sets one bit for each part id, so {2, 5, 8} gives 4 + 32 + 256 = 0x124. Ids must stay within 0
// to 31 for the shift to be valid; a repeated id changes nothing.
std::uint32_t Mask(std::initializer_list<std::int32_t> ids) {
    std::uint32_t mask = 0;
    for (const std::int32_t id : ids) {
        mask |= 1u << id;
    }
    return mask;
}

TEST(ActionUiCtrlPresets, eachPresetShowsItsParts) {
    const struct {
        std::int32_t preset;
        // Bit n stands for part n. 0x1FFF has the low 13 bits set, so preset 0 shows parts 0 to
        // 12, and preset 1 shows none.
        std::uint32_t mask;
    } rows[] = {
        {0, 0x1FFF},
        {1, 0},
        {2, Mask({5, 6, 9, 11, 12})},
        {3, Mask({5, 9, 11, 12})},
        {4, Mask({2, 5, 8})},
        {5, Mask({2})},
        {6, Mask({10})},
        {7, Mask({2, 5, 6, 9, 11, 12})},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CActionUiCtrl::PresetMask(row.preset), row.mask) << "preset " << row.preset;
    }
    // Each of the 13 part ids occurs exactly once, in an order that is not numeric. A new part
    // needs a place here as well as a bit in the masks.
    const std::int32_t order[] = {5, 6, 0, 2, 3, 4, 1, 7, 8, 9, 10, 11, 12};
    EXPECT_TRUE(std::equal(std::begin(order), std::end(order), CActionUiCtrl::kFrameOrder));
}

// Gives each test a controller that is initialised, set up and has all its parts reset, but has
// not yet had a frame or a sync. Tests that depend on the draw side have to call UpdateLayout or
// Frame themselves.
class ActionUiCtrlTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        GetPlayWork() = PlayWork{};
        m_ctrl.Init();
        m_ctrl.SetUp();
        m_ctrl.ResetAllParts();
    }
    void TearDown() override {
        // Some tests release the controller themselves to look at the freed files, so this can be
        // the second call and must be harmless.
        m_ctrl.Release(m_files);
        m_placement.Release();
        HudFixture::TearDown();
    }
    // One whole frame in the order the controller relies on: Draw works from the mask that
    // UpdateLayout took over. The Release() at the end is the fixture's counterpart of Press, not
    // the controller's Release, so a press made before a frame lasts for that frame only.
    void Frame() {
        m_ctrl.Update(1.0f);
        m_ctrl.UpdateLayout();
        m_ctrl.Draw();
        Release();
    }
    void BindPlacement(const datakit::PlacementWriter& writer) {
        // Replaces the bytes that an earlier Bind was given, so the new Bind has to follow at
        // once, before anything reads the placement.
        m_image = writer.Build();
        m_placement.Bind(kPlacementFile, m_image.data(), m_image.size());
    }
    // Reads up to the first negative slot or the end of the list, so it relies on the controller
    // filling the slots from the front without gaps.
    std::vector<std::int32_t> BossList() const {
        std::vector<std::int32_t> list;
        for (std::int32_t n = 0; n < kBossPictureCount && m_ctrl.GetBossPicture(n) >= 0; ++n) {
            list.push_back(m_ctrl.GetBossPicture(n));
        }
        return list;
    }
    static datakit::EnemyPlacement Enemy(std::int16_t chara) {
        datakit::EnemyPlacement e;
        // The character number goes into both the entry's kind and its enemy field, so the two
        // agree in each enemy these tests place.
        e.head.kind = static_cast<std::uint32_t>(chara);
        e.enemy = chara;
        return e;
    }

    CActionUiCtrl m_ctrl;
    ScriptedHudFiles m_files;
    CPlacementData m_placement;
    std::vector<std::uint8_t> m_image;
};

TEST_F(ActionUiCtrlTest, afterInitEveryPartIsVisibleAndPublished) {
    EXPECT_EQ(m_ctrl.GetMask(), 0x1FFFu);
    EXPECT_EQ(g_pActionUiCtrl, &m_ctrl);
    for (std::int32_t id = 0; id < kHudPartCount; ++id) {
        ASSERT_NE(m_ctrl.GetPart(id), nullptr);
        EXPECT_GT(m_ctrl.GetPart(id)->GetPartCount(), 0) << "part " << id << " has no layout";
    }
    EXPECT_EQ(m_ctrl.GetPart(kHudPauseMenu), &m_ctrl.PauseMenu());
}

TEST_F(ActionUiCtrlTest, twoSavesAndARestoreGiveTheFirstMaskAndTheLockKeepsBoth) {
    m_ctrl.SetVisiblePreset(2);
    m_ctrl.SaveVisible();
    m_ctrl.SetVisiblePreset(4);
    // A copy of preset 2 is already held, so this save is ignored instead of replacing it with
    // preset 4. The restore below brings back 2 and uses the copy up, which is why the next
    // restore leaves preset 5 alone.
    m_ctrl.SaveVisible();
    m_ctrl.SetVisiblePreset(1);
    m_ctrl.RestoreVisible();
    EXPECT_EQ(m_ctrl.GetMask(), CActionUiCtrl::PresetMask(2));
    m_ctrl.SetVisiblePreset(5);
    m_ctrl.RestoreVisible();
    EXPECT_EQ(m_ctrl.GetMask(), CActionUiCtrl::PresetMask(5)) << "a second restore does nothing";

    m_ctrl.SaveVisible();
    // The lock makes a restore do nothing at all: it neither changes the mask nor uses up the
    // copy. Once unlocked, the same call still finds preset 5.
    m_ctrl.SetRestoreLock(true);
    m_ctrl.SetVisiblePreset(6);
    m_ctrl.RestoreVisible();
    EXPECT_EQ(m_ctrl.GetMask(), CActionUiCtrl::PresetMask(6)) << "locked: the mask stays";
    m_ctrl.SetRestoreLock(false);
    m_ctrl.RestoreVisible();
    EXPECT_EQ(m_ctrl.GetMask(), CActionUiCtrl::PresetMask(5)) << "and the copy was kept";
}

TEST_F(ActionUiCtrlTest, theDrawSideReadsTheMaskOfTheLastSync) {
    m_ctrl.SetVisiblePreset(5);
    // No sync has run since the set-up, so the draw side still has an empty mask although the
    // preset is already set.
    EXPECT_EQ(m_ctrl.GetDrawMask(), 0u);
    m_ctrl.UpdateLayout();
    EXPECT_EQ(m_ctrl.GetDrawMask(), CActionUiCtrl::PresetMask(5));
}

// The update worker sets the parts up while the render worker draws the frame before: the draw side
// walks them only from the sync after the set-up, and no longer from the sync after the release.
using ActionUiCtrlDraw = HudFixture;

TEST_F(ActionUiCtrlDraw, takesThePartsOnlyFromTheSyncAfterTheirSetUp) {
    // Made locally because the other fixture's controller is already set up, and this test needs
    // the state before that.
    CActionUiCtrl ctrl;
    ctrl.Init();
    ctrl.UpdateLayout();
    EXPECT_FALSE(ctrl.IsDrawReady()) << "not set up";
    ctrl.SetUp();
    EXPECT_FALSE(ctrl.IsDrawReady()) << "set up, no sync since";
    ctrl.UpdateLayout();
    EXPECT_TRUE(ctrl.IsDrawReady());
    ScriptedHudFiles files;
    ctrl.Release(files);
    // Readiness changes only in UpdateLayout, in both directions. Neither SetUp nor Release may
    // change it directly, since the draw side could be in the middle of a frame.
    EXPECT_TRUE(ctrl.IsDrawReady()) << "the frame drawn now was laid out before the release";
    ctrl.UpdateLayout();
    EXPECT_FALSE(ctrl.IsDrawReady());
}

TEST_F(ActionUiCtrlTest, withEverythingHiddenAnOpenPauseMenuStillRunsAndBacksOut) {
    CActCast player;
    m_ctrl.SetStageView({&player, false, 0.0f});
    Frame();
    Press(Vyxlib::kPadStart);
    Frame();
    ASSERT_TRUE(m_ctrl.IsPauseMenuActive());
    Frame();
    EXPECT_EQ(m_ctrl.GetMask(), CActionUiCtrl::PresetMask(6)) << "the snapshot shows only the menu";
    // The stage takes every part out: the menu is busy, every input reads as back, so it closes.
    m_ctrl.SetVisiblePreset(1);
    // The menu's own bit, part 10, is now clear. The frame must still update it, or it would stay
    // open with nothing able to close it.
    Frame();
    EXPECT_TRUE(m_ctrl.PauseMenu().IsBusy());
    int frames = 0;
    // Closing takes several frames, as the menu backs out step by step. The cap of 200 turns a
    // menu that never closes into a failed expectation rather than a hang.
    while (m_ctrl.IsPauseMenuActive() && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(m_ctrl.IsPauseMenuActive()) << "the busy menu backed out and closed";
    EXPECT_TRUE(m_sounds.HasVoice(10));
    EXPECT_FALSE(m_ctrl.PauseMenu().IsBusy());
    // Closing restores the copy taken when the menu opened, so it also replaces the empty mask of
    // preset 1 that was set in between.
    EXPECT_EQ(m_ctrl.GetMask(), 0x1FFFu) << "the mask of before the menu comes back";
}

TEST_F(ActionUiCtrlTest, theBossListPutsThePlayerFirstOnlyForItsOwnCharacters) {
    const struct {
        std::int32_t player;
        // The limit lies between 34 and 35: player 34 still goes in front of the placed enemy 12,
        // while 35, 40 and the empty slot -1 leave 12 alone in the list.
        std::vector<std::int32_t> list;
    } rows[] = {{5, {5, 12}}, {34, {34, 12}}, {35, {12}}, {40, {12}}, {-1, {12}}};
    for (const auto& row : rows) {
        datakit::PlacementWriter writer;
        writer.AddEnemy(0, 0, Enemy(12));
        BindPlacement(writer);
        GetPlayWork().party[0] = row.player;
        m_ctrl.SetBossPictureList(&m_placement);
        EXPECT_EQ(BossList(), row.list) << "player " << row.player;
    }
}

TEST_F(ActionUiCtrlTest, duplicatesAreListedOncePartnersTwiceAnd95OnlyLoadsItsPictures) {
    datakit::PlacementWriter writer;
    writer.AddEnemy(0, 0, Enemy(12));
    writer.AddEnemy(0, 3, Enemy(12));
    writer.AddEnemy(0, 3, Enemy(95));
    datakit::GroupPlacement group;
    group.members[0] = {20, 2};
    group.members[1] = {12, 1};
    group.members[2] = {80, 1}; // a character of 70 and up has no pictures
    writer.AddGroup(0, 5, group);
    BindPlacement(writer);
    PlayWork& play = GetPlayWork();
    play.party[0] = 3;
    play.party[1] = 20;
    play.party[2] = -1;
    m_ctrl.SetBossPictureList(&m_placement);
    // All areas count here, not just the current one. The player 3 comes first, 12 appears once
    // despite three placements, and 20, both a group member and party slot 1, stands twice. 80 and
    // 95 are not listed; 95 only sets the flag checked next.
    EXPECT_EQ(BossList(), (std::vector<std::int32_t>{3, 12, 20, 20}));
    EXPECT_TRUE(m_ctrl.HasBoss95Pictures());

    m_ctrl.RequestLoad(m_files);
    // A listed character has two files, 415 and 466 plus its number: 418 and 469 for character 3.
    // For 95 the file 510 must not be requested.
    for (const FileId id : {9249, 14358, 626, 638, 415 + 3, 466 + 3, 415 + 12, 466 + 20}) {
        EXPECT_TRUE(m_files.Requested(id)) << id;
    }
    EXPECT_FALSE(m_files.Requested(415 + 95));
    m_ctrl.Release(m_files);
    EXPECT_TRUE(m_files.Freed(638));
    EXPECT_TRUE(m_files.Freed(466 + 20));
}

TEST_F(ActionUiCtrlTest, residentFilesAreNeitherRequestedNorFreed) {
    m_files.resident = {626, 415 + 3};
    GetPlayWork().party[0] = 3;
    // Without a placement the list is built from the party alone, so a null pointer is valid input
    // here.
    m_ctrl.SetBossPictureList(nullptr);
    m_ctrl.RequestLoad(m_files);
    EXPECT_FALSE(m_files.Requested(626));
    EXPECT_FALSE(m_files.Requested(415 + 3));
    EXPECT_TRUE(m_files.Requested(466 + 3));
    m_ctrl.Release(m_files);
    // The controller frees only what it requested itself. 626 was resident before the load, so it
    // belongs to someone else, whereas 9249 was requested here and goes.
    EXPECT_FALSE(m_files.Freed(626)) << "the boot's number pack stays";
    EXPECT_TRUE(m_files.Freed(9249));
}

TEST_F(ActionUiCtrlTest, aPlacementOfMoreThanTenCharactersStopsAtTenWithOneLine) {
    std::vector<std::string> log;
    // The sink writes to the log by reference, so the log is declared first and outlives it.
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log.emplace_back(line); });
    datakit::PlacementWriter writer;
    for (std::int16_t c = 0; c < 14; ++c) {
        // Fourteen different characters spread over areas 0 to 2. With player 30 in front, only
        // nine places are left for them, so the list must overflow without any help from
        // duplicates.
        writer.AddEnemy(0, c % 3, Enemy(c));
    }
    BindPlacement(writer);
    GetPlayWork().party[0] = 30;
    GetPlayWork().party[1] = 31;
    m_ctrl.SetBossPictureList(&m_placement);
    const std::vector<std::int32_t> list = BossList();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), 30);
    // Counts only lines that name the method, so other output does not matter. Several characters
    // are dropped, yet the message must come once per list, not once per character.
    const auto lines = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("SetBossPictureList") != std::string::npos;
    });
    EXPECT_EQ(lines, 1);
}

TEST_F(ActionUiCtrlTest, anUnlistedCharacterCallsOutThreeAndTwoRequestsInAFramePlayOnce) {
    m_ctrl.ShowMissionCall(500, false);
    // The second request arrives before any frame has run, so it must merge with the first; the
    // sound and voice counts below would otherwise be 2.
    m_ctrl.ShowMissionCall(500, false);
    EXPECT_TRUE(m_ctrl.IsMissionCallActive());
    Frame();
    EXPECT_EQ(m_ctrl.MissionCall().GetCurrent(), 3);
    EXPECT_EQ(m_sounds.Count(0x10020), 1);
    EXPECT_EQ(m_sounds.voices.size(), 1u);
    EXPECT_TRUE(m_sounds.HasVoice(98));
    int frames = 0;
    while (m_ctrl.IsMissionCallActive() && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(m_ctrl.IsMissionCallActive()) << "the call-out hides after its animation";
}

TEST_F(ActionUiCtrlTest, talkTextIsTakenOnlyWhileTheWindowWaitsAndIsCutTo511) {
    const std::string line(600, 'a');
    // The window is hidden, so this text is dropped, not kept for later. The same call after the
    // window has reached its waiting state is accepted.
    m_ctrl.SetTalkText(line.c_str());
    EXPECT_EQ(m_ctrl.TalkWindow().GetFadeState(), 0) << "dropped while hidden";
    m_ctrl.TalkWindow().SetSpeaker(21, "hello");
    EXPECT_EQ(m_ctrl.TalkWindow().GetFramePicture(), 22);
    for (int k = 0; k < 30 && m_ctrl.TalkWindow().GetState() != kUiWaiting; ++k) {
        Frame();
    }
    ASSERT_EQ(m_ctrl.TalkWindow().GetState(), kUiWaiting);
    m_ctrl.SetTalkText(line.c_str());
    // A fade state of 0 means no text change is running, so the loop waits until the new text has
    // fully replaced "hello". Only then can its length, 600 cut to 511, and its full alpha be
    // checked.
    for (int k = 0; k < 40 && m_ctrl.TalkWindow().GetFadeState() != 0; ++k) {
        Frame();
    }
    EXPECT_EQ(std::string(m_ctrl.TalkWindow().GetMessage()).size(), 511u);
    EXPECT_FLOAT_EQ(m_ctrl.TalkWindow().GetTextAlpha(), 1.0f);
    m_ctrl.CloseTalkWindow();
    EXPECT_EQ(m_ctrl.TalkWindow().GetState(), kUiClosing);
}

} // namespace
