// The option screen on the sample layouts: every text part of the panel and the pages finds its joint,
// the panel opens and the screen runs, rows settle on their tracks as the cursor moves, the key page
// shows its scroll bar, and a close hides every widget.
#include "Menu/Ui/OptionCtrlQvx.h"

#include "Game/Global/GameCom.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Ui/PointerWork.h"
#include "platform/input/ScriptedSource.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleHitAreas.h"
#include "tools/sampledata/SampleOptionUi.h"

namespace {

// Runs the option screen against built layout blocks, with a scripted mouse in place of the real
// one. SetUp builds the blocks first, then loads the hit areas, starts the input layer and sets
// the screen up. Tests reach the running state through OpenAndRun and advance with Step, which
// gives the screen one frame of pad bits. HoldOnScrollBar feeds the mouse button through the input
// layer but writes the pointer's hit and height straight into the shared pointer work, which
// TearDown partly resets for the next test.
class OptionLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        CGameCom::InitGameWork();
        Vyxlib::ResetPadWork();
        for (const FileId id : {9227, 9258}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
        Build(sampledata::kOptionLayoutFile, *sampledata::SampleOptionUiBlock(sampledata::kOptionLayoutFile));
        Build(sampledata::kSampleHitAreaFile, sampledata::SampleHitAreaBlock());
        // Comes after the hit area block is built, since the areas, 92 among them, come from it.
        LoadPointerHitArea();
        ASSERT_EQ(Vyxlib::InitInput(), 0);
        m_screen.Init();
        m_screen.SetUp();
    }
    void TearDown() override {
        m_screen.Exit();
        // The screen has left before the input layer it reads is shut down.
        Vyxlib::ExitInput();
        GetPointerWork().frame = PointerFrame{};
        UiFixture::TearDown();
    }
    // The pointer over area 92 at a height inside it (0 its top, 1 its bottom), the left button down
    // since `frames` input updates.
    void HoldOnScrollBar(float along, int frames) {
        const PointerHitArea* bar = GetPointerHitArea(92);
        ASSERT_NE(bar, nullptr) << "pointer screen 2 has the scroll bar's area";
        platform::input::MouseState mouse;
        mouse.buttons[0] = 0x80;
        m_mouse.SetMouse(mouse);
        // With one update the button is newly pressed when the screen steps; with six it has been
        // down for several updates, which tests the held case.
        for (int k = 0; k < frames; ++k) {
            Vyxlib::UpdateInput();
        }
        PointerWork& work = GetPointerWork();
        work.frame.pointerMode = true;
        work.frame.hit.fill(0);
        work.frame.hit[92] = 1;
        // Interpolates between the heights of corner 0 (top) and corner 3 (bottom), so 0.5 is the
        // middle of the bar wherever the layout puts it.
        work.cursorY = bar->corner[0][1] + along * (bar->corner[3][1] - bar->corner[0][1]);
        Step();
        m_mouse.SetMouse({});
        // The release needs an input update of its own, or the next call would continue this hold
        // instead of starting a new press.
        Vyxlib::UpdateInput();
        work.frame.hit.fill(0);
    }
    void Step(std::uint32_t pad = 0) {
        Vyxlib::SetPadPressed(pad);
        Vyxlib::SetPadRepeat(pad);
        m_screen.Update(1.0f);
        m_screen.MainSync();
        // Clearing the bits ends the press with this step, so one call moves a cursor or a tab
        // once.
        Vyxlib::SetPadPressed(0);
        Vyxlib::SetPadRepeat(0);
    }
    void OpenAndRun() {
        OptionEnableFlags flags{};
        OptionCtrlQvx::MakeEnableFlags(flags);
        m_screen.Open(&flags);
        // The limit of 40 steps keeps a screen that never finishes opening from hanging the test;
        // the assertion below then reports it.
        for (int f = 0; f < 40 && m_screen.GetState() != OptionCtrlQvx::kRunning; ++f) {
            Step();
        }
        ASSERT_EQ(m_screen.GetState(), OptionCtrlQvx::kRunning);
        // The screen can be running while its rows still play their way in, so more steps pass
        // before a test looks at tracks.
        for (int f = 0; f < 25; ++f) {
            Step();
        }
    }

    platform::input::ScriptedSource m_mouse;
    platform::input::ScopedSource m_scoped{m_mouse};
    OptionCtrlQvx m_screen;
};

TEST_F(OptionLayout, everyTextPartFindsItsJoint) {
    struct Page {
        OptionItemQvx* page;
        std::int32_t texts;
    };
    // The second number is how many text parts the page has; the sound page's 10 are five labels
    // followed by five values.
    const Page pages[] = {{&m_screen.GetSoundPage(), 10},  {&m_screen.GetOperatePage(), 8},
                          {&m_screen.GetPerformPage(), 10}, {&m_screen.GetGraphicsPage(), 22},
                          {&m_screen.GetKeyPage(), 43}};
    for (const Page& p : pages) {
        ASSERT_GT(p.page->GetPartCount(), 0);
        for (std::int32_t k = 0; k < p.texts; ++k) {
            // A negative joint index means that the name was not found in the layout.
            EXPECT_GE(p.page->GetTextPlace(k).joint, 0) << "page layout " << p.page->GetLayoutIndex() << " text " << k;
        }
    }
    EXPECT_EQ(m_screen.GetPanel().GetPartCount(), 8);
    for (std::int32_t k = 0; k < 9; ++k) {
        EXPECT_GE(m_screen.GetPanel().GetTextPlace(k).joint, 0) << "panel text " << k;
    }
}

TEST_F(OptionLayout, theScreenOpensAndTheRowsFollowTheCursor) {
    OpenAndRun();
    OptionSoundItemQvx& sound = m_screen.GetSoundPage();
    // Part k + 1 belongs to row k here, so parts 1 and 2 are rows 0 and 1.
    EXPECT_EQ(sound.GetPartTrack(1), kUiTrackSelected) << "row 0 is current";
    EXPECT_EQ(sound.GetPartTrack(2), kUiTrackWait);
    Step(Vyxlib::kPadDown);
    for (int f = 0; f < 25; ++f) {
        Step();
    }
    EXPECT_EQ(sound.GetPartTrack(1), kUiTrackWait) << "row 0 went out";
    EXPECT_EQ(sound.GetPartTrack(2), kUiTrackSelected) << "row 1 came in";
    // The labels stand inside the layout space, left of their values.
    const OptionTextPlace& label = sound.GetTextPlace(0);
    const OptionTextPlace& value = sound.GetTextPlace(5);
    EXPECT_GT(label.x, 0.0f);
    EXPECT_LT(label.x, value.x);
    EXPECT_LT(value.x, 1920.0f);
    EXPECT_TRUE(m_screen.GetPanel().IsPrintingTexts());
    EXPECT_TRUE(sound.IsPrintingTexts());
    const OptionTextPlace& tab = m_screen.GetPanel().GetTextPlace(3);
    EXPECT_GT(tab.x, 0.0f) << "tab 1's label";
    EXPECT_GT(tab.y, 0.0f);
}

TEST_F(OptionLayout, theKeyPageOpensWithItsScrollBarAndACloseHidesAll) {
    OpenAndRun();
    // The screen opens on tab 1, so four steps to the right reach tab 5, the key page.
    for (int k = 0; k < 4; ++k) {
        Step(Vyxlib::kPadR1);
    }
    ASSERT_EQ(m_screen.GetPanel().GetTab(), 5);
    for (int f = 0; f < 25; ++f) {
        Step();
    }
    OptionKeyconItemQvx& keys = m_screen.GetKeyPage();
    EXPECT_TRUE(keys.IsActive());
    EXPECT_FALSE(m_screen.GetSoundPage().IsActive()) << "the sound page closed";
    // The first shown row can be 0 to 11, which makes 12 positions on a bar of 638 units. The
    // thumb takes 638 / 12 = 53.17 of them and the end offset is the rest, 584.83.
    EXPECT_NEAR(keys.GetScrollEnd(), 638.0f - 638.0f / 12.0f, 1e-3f);
    // Nothing was changed, so the screen closes without asking a question first.
    Step(Vyxlib::kPadCircle);
    for (int f = 0; f < 30 && m_screen.IsOpen(); ++f) {
        Step();
    }
    EXPECT_FALSE(m_screen.IsOpen());
    EXPECT_FALSE(m_screen.GetPanel().IsActive());
    EXPECT_FALSE(keys.IsActive());
}

// The key page's scroll bar under the pointer: its bottom shows the last eleven rows, its top the
// first, and a button held past its first frames keeps dragging.
TEST_F(OptionLayout, theScrollBarsThumbFollowsThePointer) {
    OpenAndRun();
    for (int k = 0; k < 4; ++k) {
        Step(Vyxlib::kPadR1);
    }
    ASSERT_EQ(m_screen.GetPanel().GetTab(), 5);
    OptionKeyconItemQvx& keys = m_screen.GetKeyPage();
    ASSERT_EQ(keys.GetFirstRow(), 0);
    HoldOnScrollBar(1.0f, 1);
    EXPECT_EQ(keys.GetFirstRow(), 11);
    // Each row scrolled moves the top by 53.17 units, and eleven of them give -584.83.
    EXPECT_NEAR(keys.GetScrollTop(), -11.0f * 638.0f / 12.0f, 1e-3f);
    EXPECT_GE(keys.GetCursor(), 11) << "the cursor stays on a shown row";
    // Half of the eleven scroll steps is 5.5, and the row expected is 5.
    HoldOnScrollBar(0.5f, 6);
    EXPECT_EQ(keys.GetFirstRow(), 5) << "held: half way down";
    HoldOnScrollBar(0.0f, 1);
    EXPECT_EQ(keys.GetFirstRow(), 0);
}

} // namespace
