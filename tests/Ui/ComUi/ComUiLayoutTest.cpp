// The common widgets on small generated layouts: what they show and select part by part.
#include "Ui/ComUi/ButtonUi.h"
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/ComUi/SaveUi.h"
#include "Ui/ComUi/SwapIllust.h"

#include "Game/Global/GameCom.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/PointerWork.h"
#include "tests/Ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pad bit that makes the save list ask its delete question on a used slot; on an empty slot it
// queues the error sound instead.
constexpr std::uint32_t kDelete = 0x0020;

// Fills the first entries of the part's anchors with the joint name "text". The count must not
// exceed the size of that array, as the index is not checked.
datakit::UiPartSpec AnchoredPart(const char* name, std::int32_t id, std::int32_t anchors = 1) {
    datakit::UiPartSpec part = TrackedPart(name, id);
    for (std::int32_t a = 0; a < anchors; ++a) {
        part.anchors[static_cast<std::size_t>(a)] = "text";
    }
    return part;
}

// Pad state is global, so it is cleared on both sides of a test; a press left over from one test
// would otherwise reach the first update of the next.
class WidgetLayouts : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Vyxlib::ResetPadWork();
    }
    void TearDown() override {
        Vyxlib::ResetPadWork();
        UiFixture::TearDown();
    }
    // Does not open the widget: the caller must have started the opening already. The 60 updates
    // bound the loop if the opening never ends. A failed ASSERT here returns from this helper
    // only, and the test goes on.
    template <typename W> void OpenToWait(W& widget) {
        for (int k = 0; k < 60 && widget.GetState() == kUiOpening; ++k) {
            widget.Update(1.0f);
        }
        ASSERT_EQ(widget.GetState(), kUiWaiting);
    }
    // Runs exactly one update with the given pad words and then clears them, so the updates that
    // follow see no input. The save list moves by the repeat word and decides, cancels or deletes
    // by the pressed word.
    template <typename W> void Press(W& widget, std::uint32_t pressed, std::uint32_t repeat = 0) {
        Vyxlib::SetPadPressed(pressed);
        Vyxlib::SetPadRepeat(repeat);
        widget.Update(1.0f);
        Vyxlib::SetPadPressed(0);
        Vyxlib::SetPadRepeat(0);
    }
};

// --- the save-slot list: header part 0, slot i on part i + 1 with id i ---

std::int32_t g_asked = 0;
// Set by the ask callback and cleared by Answer. The question callbacks capture nothing, so what
// they share with the tests lives at file scope.
bool g_questionOpen = false;
// 0 confirms the deletion, 1 declines it, and -1 stands until a test answers.
std::int32_t g_answer = -1;

class SaveList : public WidgetLayouts {
protected:
    void SetUp() override {
        WidgetLayouts::SetUp();
        std::vector<datakit::UiModelSpec> models;
        std::vector<datakit::UiPartSpec> parts{AnchoredPart("head", -1, 3)};
        models.push_back(QuadModel("head"));
        for (int i = 0; i < kGameSaveSlots; ++i) {
            const std::string name = "slot" + std::to_string(i);
            models.push_back(QuadModel(name.c_str()));
            parts.push_back(AnchoredPart(models.back().name.c_str(), i, 2));
            parts.back().name = name;
        }
        BuildUi(models, {ScreenLayout(parts)});
        m_list.Init();
        ASSERT_TRUE(m_list.SetUp(0, kPack, kLayouts, false));
        g_asked = 0;
        g_questionOpen = false;
        g_answer = -1;
        CSaveUI::SetQuestion({[](const char*) {
                                  ++g_asked;
                                  g_questionOpen = true;
                              },
                              [] { return g_questionOpen; }, [] { return g_answer; }});
    }
    void TearDown() override {
        // SetQuestion is static, so the callbacks would outlast m_list and stay in force for later
        // tests if they were not replaced by empty ones.
        CSaveUI::SetQuestion({});
        m_list.Exit();
        WidgetLayouts::TearDown();
    }
    // Builds slot data in which only the listed indices are used; the braces zero the rest.
    // Used({2, 5}) leaves slots 0, 1, 3 and 4 empty. An index outside the array is not checked.
    static std::array<SaveSlotInfo, kGameSaveSlots> Used(const std::vector<int>& used) {
        std::array<SaveSlotInfo, kGameSaveSlots> slots{};
        for (const int i : used) {
            slots[static_cast<std::size_t>(i)].used = 1;
            slots[static_cast<std::size_t>(i)].year = 2024;
        }
        return slots;
    }
    // Both values are in place before the update, so the list finds the question closed and the
    // answer ready in the same frame.
    void Answer(std::int32_t answer) {
        g_questionOpen = false;
        g_answer = answer;
        m_list.Update(1.0f);
    }

    CSaveUI m_list;
};

TEST_F(SaveList, loadWithOnlySlot3StartsThereStaysThereAndClosesWhenItIsDeleted) {
    m_list.StartWithSlots(kSaveModeLoad, false, Used({3}));
    OpenToWait(m_list);
    EXPECT_EQ(m_list.GetSelectId(), 3);
    Press(m_list, 0, Vyxlib::kPadDown);
    EXPECT_EQ(m_list.GetSelectId(), 3) << "empty slots are passed over";
    Press(m_list, kDelete);
    EXPECT_EQ(g_asked, 1);
    EXPECT_TRUE(m_list.IsConfirming());
    Answer(0);
    EXPECT_FALSE(m_list.IsConfirming());
    EXPECT_EQ(m_list.GetSlot(3).used, 0);
    // Slot 3 was the only used one, so after the deletion nothing is left to load and the list
    // closes without further input. The loop gives the closing animation up to 60 updates.
    for (int k = 0; k < 60 && m_list.IsActive(); ++k) {
        m_list.Update(1.0f);
    }
    EXPECT_FALSE(m_list.IsActive());
    // IsBusy does not say whether the list is on screen: it stays true after closing without a
    // choice and turns false once a decide has chosen a slot.
    EXPECT_TRUE(m_list.IsBusy()) << "closed without a choice";
}

TEST_F(SaveList, answeringNoKeepsTheDataAndEndsTheQuestion) {
    m_list.StartWithSlots(kSaveModeLoad, false, Used({2, 5}));
    OpenToWait(m_list);
    Press(m_list, kDelete);
    Answer(1);
    EXPECT_FALSE(m_list.IsConfirming());
    EXPECT_EQ(m_list.GetSlot(m_list.GetSelectId()).used, 1);
    EXPECT_TRUE(m_list.IsActive());
}

TEST_F(SaveList, deletingInLoadModeMovesToTheNextUsedSlot) {
    // The last slot is static and decides where the list opens, so it is set before
    // StartWithSlots. From slot 2 the deletion passes the empty slots 3 and 4 and lands on 5.
    CSaveUI::SetLastSlot(2);
    m_list.StartWithSlots(kSaveModeLoad, false, Used({2, 5}));
    OpenToWait(m_list);
    ASSERT_EQ(m_list.GetSelectId(), 2);
    Press(m_list, kDelete);
    Answer(0);
    EXPECT_EQ(m_list.GetSelectId(), 5);
}

TEST_F(SaveList, saveWithSelectEmptyStartsOnTheFirstEmptySlotEvenWhenTheLastSlotIsUsed) {
    CSaveUI::SetLastSlot(1);
    m_list.StartWithSlots(kSaveModeSave, true, Used({0, 1}));
    OpenToWait(m_list);
    EXPECT_EQ(m_list.GetSelectId(), 2);
    // No button was pressed, so opening the list is enough to move the remembered slot from 1 to
    // 2.
    EXPECT_EQ(CSaveUI::GetLastSlot(), 2);
}

TEST_F(SaveList, theDeleteButtonOnAnEmptySlotQueuesTheErrorSoundOnceAndAsksNothing) {
    m_list.StartWithSlots(kSaveModeSave, false, Used({}));
    OpenToWait(m_list);
    Press(m_list, kDelete);
    // g_asked counts calls of the ask callback, so 0 shows that the question was never put up.
    EXPECT_EQ(g_asked, 0);
    EXPECT_EQ(GetUiSeQueue().count, 1);
    EXPECT_EQ(GetUiSeQueue().ids[0], kUiSeError);
}

TEST_F(SaveList, aDecideChoosesTheSlotForTheSaveSystem) {
    m_list.StartWithSlots(kSaveModeSave, false, Used({}));
    OpenToWait(m_list);
    // One step down has to end on slot 1, so the list must have opened on slot 0.
    Press(m_list, 0, Vyxlib::kPadDown);
    Press(m_list, Vyxlib::kPadCross);
    EXPECT_FALSE(m_list.IsBusy());
    EXPECT_EQ(CSaveUI::GetLastSlot(), 1);
    EXPECT_EQ(CGameSaveCtrl::GetSelectedSlot(), 1);
}

// The list shows its own pointer screen while it is open and gives the opener's back however it closes.
struct SaveListClose {
    const char* name;
    std::int32_t mode;
    std::vector<int> used;
    std::uint32_t press;
    std::int32_t answer;        // to the delete question; -1 none asked
    std::int32_t pointerScreen; // after the list has had 60 frames
};

// In the third row slot 3 is the only used one, so answering 0 empties the list, it closes and
// screen 2 returns. In the last row answer 1 keeps the slot, so the list stays open with its own
// pointer screen.
const SaveListClose kSaveListCloses[] = {
    {"decided", kSaveModeSave, {}, Vyxlib::kPadCross, -1, 2},
    {"cancelled", kSaveModeLoad, {4}, Vyxlib::kPadCircle, -1, 2},
    {"its last loadable slot deleted", kSaveModeLoad, {3}, kDelete, 0, 2},
    {"a delete answered no leaves it open", kSaveModeLoad, {3}, kDelete, 1, CSaveUI::kPointerScreen},
};

TEST_F(SaveList, givesThePointerScreenOfItsOpenerBackWhenItCloses) {
    for (const SaveListClose& row : kSaveListCloses) {
        // Plays the opener's screen. It must be set before StartWithSlots, which puts the list's
        // own screen in its place.
        GetPointerWork().currentScreen = 2;
        m_list.StartWithSlots(row.mode, false, Used(row.used));
        EXPECT_EQ(GetPointerWork().currentScreen, CSaveUI::kPointerScreen) << row.name;
        OpenToWait(m_list);
        Press(m_list, row.press);
        if (row.answer >= 0) {
            Answer(row.answer);
        }
        // Ends early for the rows that close; the row that stays open uses up all 60 updates.
        for (int k = 0; k < 60 && m_list.IsActive(); ++k) {
            m_list.Update(1.0f);
        }
        EXPECT_EQ(GetPointerWork().currentScreen, row.pointerScreen) << row.name;
        // All rows share m_list, and the last one leaves it open, so each row ends by putting the
        // list back to closed.
        m_list.ResetAllAnim();
    }
}

// --- the push-button prompt's pictures ---

TEST_F(WidgetLayouts, withTheKeyboardAPromptForGlyph0ShowsPicture28AndItsFlash12) {
    datakit::UiModelSpec model = QuadModel("prompt");
    model.textureSlots = {"ic_maru_64", "ic_maru_64_efe"};
    BuildUi({model}, {ScreenLayout({TrackedPart("prompt", -1)})});
    CPushButtonUi prompt;
    prompt.Init();
    ASSERT_TRUE(prompt.SetUp(0, kPack, kLayouts, false));
    // The input device mode is global, so it is saved here and put back right after the request.
    const int mode = Vyxlib::GetInputDeviceMode();
    Vyxlib::SetInputDeviceMode(2);
    prompt.Request({0, nullptr, -1, -1, 2});
    Vyxlib::SetInputDeviceMode(mode);
    // Read after the old mode is back, so Request itself must have settled the pictures from the
    // mode in force at that moment.
    EXPECT_EQ(prompt.GetButtonPicture(), 28);
    EXPECT_EQ(prompt.GetEffectPicture(), 12);
    EXPECT_TRUE(prompt.IsActive());
    prompt.Exit();
}

// --- the wallpaper kinds ---

TEST_F(WidgetLayouts, aWallpaperOpenedWithKind1ShowsOnlyItsSecondPart) {
    BuildUi({QuadModel("a"), QuadModel("b")}, {ScreenLayout({TrackedPart("a", -1), TrackedPart("b", -1)})});
    CKabegami00 wall;
    wall.Init();
    ASSERT_TRUE(wall.SetUp(0, kPack, kLayouts, false));
    wall.SetKind(1);
    wall.Open();
    // IsPartVisible takes 1 for the first part of the layout, so 1 is "a" and 2 is "b"; kind 1
    // shows "b".
    EXPECT_FALSE(wall.IsPartVisible(1));
    EXPECT_TRUE(wall.IsPartVisible(2));
    wall.Exit();
}

// --- the guide bar's position ---

TEST_F(WidgetLayouts, anEnglishGuideLineSitsSixtyFourFurtherRightThanAJapaneseOne) {
    BuildUi({QuadModel("bar")}, {ScreenLayout({AnchoredPart("bar", -1)})});
    const std::uint32_t language = CGameCom::GetLanguage();
    float x[2] = {};
    // The expected x[0] - x[1] = 64 makes language 0 the one further right, which the test's name
    // calls English, and 5 the Japanese one.
    const std::uint32_t languages[2] = {0, 5};
    for (int k = 0; k < 2; ++k) {
        CGameCom::SetLanguage(languages[k]);
        // A new bar for each language, created after SetLanguage, so its whole set-up and layout
        // run under that language and nothing carries over from the first pass.
        CHowToPanel bar;
        bar.Init();
        ASSERT_TRUE(bar.SetUp(0, kPack, kLayouts, false));
        bar.ResetLines(nullptr, true);
        bar.SetText(0, 0, "guide", false);
        bar.UpdateLayout();
        bar.UpdateLayout();
        x[k] = bar.GetTextX();
        bar.Exit();
    }
    CGameCom::SetLanguage(language);
    EXPECT_FLOAT_EQ(x[0] - x[1], 64.0f);
}

// The sync that moves the cycle on hands the next line over with the alpha it fades in from, so no
// frame shows the old line at the new line's alpha.
TEST_F(WidgetLayouts, theGuideBarsNextLineIsDrawnFromTheSyncThatMovesOnToIt) {
    BuildUi({QuadModel("bar")}, {ScreenLayout({AnchoredPart("bar", -1)})});
    CHowToPanel bar;
    bar.Init();
    ASSERT_TRUE(bar.SetUp(0, kPack, kLayouts, false));
    bar.ResetLines(nullptr, true);
    bar.SetText(0, 0, "one\ntwo", false);
    // There is no Open call: ResetLines and SetText are enough to start the opening. The cycle
    // does not run before the bar waits, so the syncs are counted from there.
    for (int k = 0; k < 200 && !bar.IsWait(); ++k) {
        bar.Update(1.0f);
    }
    ASSERT_TRUE(bar.IsWait());
    int syncs = 0;
    // The draw text runs from the current line to the end of the string, so index 0 gives
    // "one\ntwo" and index 1 gives "two". Each sync that leaves the index at 0 must still hand
    // over the old text; the limit of 1000 ends the loop if the cycle never moves.
    while (bar.GetCycle().index == 0 && syncs < 1000) {
        bar.UpdateLayout();
        ++syncs;
        if (bar.GetCycle().index == 0) {
            ASSERT_STREQ(bar.GetDrawText(0), "one\ntwo") << "sync " << syncs;
        }
    }
    ASSERT_EQ(bar.GetCycle().index, 1);
    EXPECT_STREQ(bar.GetDrawText(0), "two");
    // The index moves on in the sync where the fade-in starts, so the new line's first alpha is
    // exactly 0.
    EXPECT_EQ(bar.GetCycle().alpha, 0.0f);
    bar.Exit();
}

} // namespace

namespace {

// --- buttons ---

TEST_F(WidgetLayouts, aButtonsDecideFlashKeepsItWaitingAndFallsBackToTheWaitLoop) {
    BuildUi({QuadModel("button")}, {ScreenLayout({TrackedPart("button", -1)})});
    CButtonUi button;
    button.Init();
    // CButtonUi declares its own SetUp, which hides the base class's, so the layout version has to
    // be named in full.
    ASSERT_TRUE(button.CUiBase::SetUp(0, kPack, kLayouts, false));
    // Nothing else here opens the button, so this call has to start the opening that OpenToWait
    // then runs to its end.
    button.SetUp(ButtonUiParam{});
    OpenToWait(button);
    button.PlayDecide();
    EXPECT_EQ(button.GetState(), kUiWaiting);
    // The decide flash changes the part's track and not the button's state. GetPartTrack counts
    // parts from 0, while GetPartsMatrix below takes 1 for the first part.
    EXPECT_EQ(button.GetPartTrack(0), kUiTrackDecide);
    for (int k = 0; k < 30 && button.GetPartTrack(0) == kUiTrackDecide; ++k) {
        button.Update(1.0f);
    }
    EXPECT_EQ(button.GetPartTrack(0), kUiTrackWait);
    button.Exit();
}

TEST_F(WidgetLayouts, anAttachedPromptFollowsItsTargetsJointAndAnUnattachedOneStaysAtItsLayoutPlace) {
    datakit::UiModelSpec model = QuadModel("prompt");
    model.textureSlots = {"ic_maru_64", "ic_maru_64_efe"};
    BuildUi({model}, {ScreenLayout({TrackedPart("prompt", -1)})});
    CUiBase target;
    target.Init();
    ASSERT_TRUE(target.SetUp(0, kPack, kLayouts, false));
    target.SetPos(Vector4{300.0f, -100.0f, 0.0f, 1.0f});
    target.Update(1.0f);
    // Brings the target's matrices up to date with the new position before a joint is read from
    // them.
    target.RequestUpdateMatrix();
    CPushButtonUi prompt;
    prompt.Init();
    ASSERT_TRUE(prompt.SetUp(0, kPack, kLayouts, false));
    // With no target the prompt keeps its layout place, which the checks below expect at x = 0 and
    // y = 0.
    prompt.Request({1, nullptr, -1, -1, 0});
    prompt.RequestUpdateMatrix();
    // Copied by value, because the pointer leads to the prompt's own matrix and the second request
    // moves the prompt.
    Matrix44 alone = *prompt.GetPartsMatrix(1);
    prompt.ResetAllAnim();
    const std::int32_t joint = target.GetJointIndexByName(1, "text");
    ASSERT_GE(joint, 0);
    prompt.Request({1, &target, 1, joint, 0});
    prompt.RequestUpdateMatrix();
    Matrix44 expected;
    target.GetJointMatrix(&expected, 1, joint, false);
    const Matrix44 placed = *prompt.GetPartsMatrix(1);
    // Row 3 of the matrix holds the translation, with x in column 0 and y in column 1. Comparing
    // it with the target's joint matrix avoids assuming where the joint sits within the part.
    EXPECT_FLOAT_EQ(placed.m[3][0], expected.m[3][0]);
    EXPECT_FLOAT_EQ(placed.m[3][1], expected.m[3][1]);
    EXPECT_FLOAT_EQ(alone.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(alone.m[3][1], 0.0f);
    prompt.Exit();
    target.Exit();
}

} // namespace
