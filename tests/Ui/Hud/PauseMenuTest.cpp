// The pause menu inside the HUD controller on the sample HUD files: what keeps start from opening it,
// its entries in missions and training, resuming (voice, sounds, clock), the pages through the menu
// layer's seam, and retiring behind black.
#include "Ui/Hud/ActionUiCtrl.h"

#include "Engine/Effect/ScreenFade.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Source_Dx11/System/GameClock.h"
#include "tests/Ui/Hud/HudFixture.h"

namespace {

class FakePopupHud : public IMissionHud {
public:
    bool IsMessageIdle() const override { return true; }
    void StartMessage(std::int32_t) override {}
    void StopMessage() override {}
    bool IsPopupActive() const override { return popup; }
    bool popup = false;
};

class FakePages : public IPausePages {
public:
    bool OpenStatus() override {
        statusOpen = true;
        return true;
    }
    bool IsStatusOpen() const override { return statusOpen; }
    bool OpenOptions() override { return false; }
    bool IsOptionsOpen() const override { return false; }
    bool statusOpen = false;
};

struct Questions {
    static inline std::vector<std::pair<std::int32_t, std::int32_t>> asked;
    static inline std::int32_t answer = -1;
    static inline int quits = 0;
};

class PauseMenuTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        GetPlayWork() = PlayWork{};
        Vyxlib::SetGameSpeed(1.0f);
        ScreenFade::ClearFade(0);
        Questions::asked.clear();
        Questions::answer = -1;
        Questions::quits = 0;
        PauseMenuServices services;
        services.ask = [](std::int32_t table, std::int32_t entry) {
            Questions::asked.emplace_back(table, entry);
        };
        services.answer = [] { return Questions::answer; };
        services.quit = [] { ++Questions::quits; };
        SetPauseMenuServices(services);
        SetMissionHud(&m_popup);
        m_ctrl.Init();
        m_ctrl.SetUp();
        m_ctrl.ResetAllParts();
        m_view.player = &m_player;
    }
    void TearDown() override {
        // A test's pages live in its body: gone before the menu's Exit would reach them.
        SetPausePages(nullptr);
        m_ctrl.Release(m_files);
        SetPauseMenuServices({});
        SetMissionHud(nullptr);
        Vyxlib::SetGameSpeed(1.0f);
        ScreenFade::ClearFade(0);
        HudFixture::TearDown();
    }
    void Frame(std::uint32_t pressed = 0, std::uint32_t repeat = 0) {
        Vyxlib::SetPadPressed(pressed);
        Vyxlib::SetPadRepeat(repeat);
        m_ctrl.SetStageView(m_view);
        m_ctrl.Update(1.0f);
        ScreenFade::Update(1.0f);
        m_ctrl.UpdateLayout();
        m_ctrl.Draw();
        Release();
    }
    CPauseMenuUI& Menu() { return m_ctrl.PauseMenu(); }
    // Start, then frames until the main menu takes input.
    void OpenToMainMenu() {
        Frame(Vyxlib::kPadStart);
        for (int k = 0; k < 60 && Menu().GetStep() != 2; ++k) {
            Frame();
        }
        ASSERT_EQ(Menu().GetStep(), 2);
    }
    void MoveTo(std::int32_t entry) {
        for (int k = 0; k < 10 && Menu().GetCursor() != entry; ++k) {
            Frame(0, Vyxlib::kPadDown);
        }
        ASSERT_EQ(Menu().GetCursor(), entry);
    }

    CActionUiCtrl m_ctrl;
    ScriptedHudFiles m_files;
    CActCast m_player;
    PauseStageView m_view;
    FakePopupHud m_popup;
};

TEST_F(PauseMenuTest, startDoesNothingWhileSomethingElseHoldsTheScreen) {
    const struct {
        const char* what;
        void (*set)(PauseStageView&, FakePopupHud&);
    } rows[] = {
        {"no player", [](PauseStageView& view, FakePopupHud&) { view.player = nullptr; }},
        {"a scripted camera", [](PauseStageView& view, FakePopupHud&) { view.cameraBlocks = true; }},
        {"the special-move timer", [](PauseStageView& view, FakePopupHud&) { view.specialTimer = 10.0f; }},
        {"a tutorial pop-up", [](PauseStageView&, FakePopupHud& popup) { popup.popup = true; }},
    };
    for (const auto& row : rows) {
        m_view = {&m_player, false, 0.0f};
        m_popup.popup = false;
        row.set(m_view, m_popup);
        Frame(Vyxlib::kPadStart);
        Frame();
        EXPECT_FALSE(Menu().IsActive()) << row.what;
    }
    m_view = {&m_player, false, 0.0f};
    m_popup.popup = false;
    Frame(Vyxlib::kPadStart);
    EXPECT_TRUE(Menu().IsActive());
}

TEST_F(PauseMenuTest, aMissionHasFiveEntriesAndTrainingSevenTheLastOneQuits) {
    OpenToMainMenu();
    EXPECT_EQ(Menu().GetEnabledCount(), 5);
    EXPECT_EQ(Menu().GetQuitItem(), 4);
    EXPECT_EQ(Vyxlib::GetGameTime().gameSpeed, 0.0f) << "the game stands still";
    // Down past the last entry wraps to the first, skipping the two training entries.
    MoveTo(4);
    Frame(0, Vyxlib::kPadDown);
    EXPECT_EQ(Menu().GetCursor(), 0);
    Frame(0, Vyxlib::kPadUp);
    EXPECT_EQ(Menu().GetCursor(), 4);
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(Menu().GetStep(), 21);
    ASSERT_FALSE(Questions::asked.empty());
    EXPECT_EQ(Questions::asked.back(), std::make_pair(0, 1203));
    Questions::answer = 1;
    Frame();
    EXPECT_EQ(Menu().GetStep(), 2) << "no: back to the menu";
    EXPECT_EQ(Menu().GetCursor(), 4) << "with the cursor where it was";
    EXPECT_EQ(Questions::quits, 0);
}

TEST_F(PauseMenuTest, trainingHasSevenEntries) {
    GetPlayWork().gameMode = 1;
    OpenToMainMenu();
    EXPECT_EQ(Menu().GetEnabledCount(), 7);
    EXPECT_EQ(Menu().GetQuitItem(), 6);
}

TEST_F(PauseMenuTest, backResumesWithTheVoiceAndTheClockRunsOnlyAfterTheClose) {
    OpenToMainMenu();
    EXPECT_TRUE(m_ctrl.IsPauseOverlayShown());
    EXPECT_EQ(m_ctrl.GetMask(), CActionUiCtrl::PresetMask(6));
    m_sounds.Clear();
    Frame(Vyxlib::kPadCircle);
    EXPECT_EQ(m_sounds.Count(kUiSeCancel), 1);
    EXPECT_TRUE(m_sounds.HasVoice(10));
    Frame();
    EXPECT_EQ(Menu().GetState(), kUiClosing);
    EXPECT_EQ(m_sounds.Count(kUiSeWindowClose), 2);
    EXPECT_EQ(Vyxlib::GetGameTime().gameSpeed, 0.0f) << "still closing";
    int frames = 0;
    while (Menu().IsActive() && frames < 60) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(Menu().IsActive());
    EXPECT_EQ(Vyxlib::GetGameTime().gameSpeed, 1.0f);
    EXPECT_TRUE(m_ctrl.IsPauseMenuActive()) << "the snapshot outlives the menu";
    for (int k = 0; k < 6; ++k) {
        Frame();
    }
    EXPECT_FALSE(m_ctrl.IsPauseMenuActive());
    EXPECT_EQ(m_ctrl.GetMask(), 0x1FFFu);
    // Start opens it again at once.
    Frame(Vyxlib::kPadStart);
    EXPECT_TRUE(Menu().IsActive());
}

TEST_F(PauseMenuTest, theStatusPageNeedsTheMenuLayersPages) {
    OpenToMainMenu();
    MoveTo(1);
    m_sounds.Clear();
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(m_sounds.Count(kUiSeError), 1) << "no pages registered";
    EXPECT_EQ(Menu().GetStep(), 2);

    FakePages pages;
    SetPausePages(&pages);
    Frame(Vyxlib::kPadCross);
    EXPECT_TRUE(pages.statusOpen);
    for (int k = 0; k < 30 && Menu().GetStep() != 5; ++k) {
        Frame();
    }
    EXPECT_EQ(Menu().GetStep(), 5) << "the page is open";
    pages.statusOpen = false;
    for (int k = 0; k < 30 && Menu().GetStep() != 2; ++k) {
        Frame();
    }
    EXPECT_EQ(Menu().GetStep(), 2) << "back in the main menu";
}

TEST_F(PauseMenuTest, retiringFadesToBlackAndClearsTheStayFlag) {
    OpenToMainMenu();
    EXPECT_TRUE(Menu().IsTalkAllowed());
    MoveTo(3);
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(Menu().GetStep(), 17);
    EXPECT_EQ(Questions::asked.back(), std::make_pair(1, 436));
    Questions::answer = 0;
    Frame();
    EXPECT_TRUE(m_sounds.HasVoice(13));
    for (int k = 0; k < 60 && Menu().GetStep() != kPauseStepRetired; ++k) {
        Frame();
    }
    EXPECT_EQ(Menu().GetStep(), kPauseStepRetired);
    EXPECT_FALSE(Menu().IsTalkAllowed());
    EXPECT_FLOAT_EQ(ScreenFade::GetFadeChannels().value[0], 1.0f);
    for (int k = 0; k < 60 && Menu().IsActive(); ++k) {
        Frame();
    }
    EXPECT_FALSE(Menu().IsActive());
    EXPECT_EQ(Menu().GetStep(), kPauseStepRetired) << "it stays there";
    Frame(Vyxlib::kPadStart);
    EXPECT_FALSE(Menu().IsActive());
}

} // namespace
