// The UI element on small generated layouts: set-up from the layout file and the model pack, the state
// machine, selection by pad, texts and their draw-side copies, overrides and the frame's sound list.
#include "Ui/UiBase.h"

#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Ui/UiFixture.h"
#include "tests/support/NamedRows.h"

#include <cstring>
#include <string>
#include <thread>

namespace {

using valkor::test::PrintTo;

// Counts what the draw would print, without a font.
class CCountingUi : public CUiBase {
public:
    // Goes up once a call, whether or not a part has text, so it tells if Draw got as far as
    // printing, not what it would print.
    void DrawText() override { ++texts; }
    int texts = 0;
};

class UiBaseTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Vyxlib::ResetPadWork();
    }
    // The element lets go of its parts before the fixture takes down the data they were built
    // from.
    void TearDown() override {
        m_ui.Exit();
        UiFixture::TearDown();
    }
    void BuildParts(std::vector<datakit::UiPartSpec> parts) { BuildPartsFor(m_ui, std::move(parts)); }
    // Parts name their model, so a test can use "a", "b" and "c" only. An ASSERT in here ends this
    // helper, not the test that called it; the failure is recorded but the test's next lines still
    // run.
    void BuildPartsFor(CUiBase& element, std::vector<datakit::UiPartSpec> parts) {
        BuildUi({QuadModel("a"), QuadModel("b"), QuadModel("c")}, {ScreenLayout(std::move(parts))});
        element.Init();
        ASSERT_TRUE(element.SetUp(0, kPack, kLayouts, false));
    }
    // Updates until the element waits (at most 60 frames).
    void OpenToWait() {
        // The limit turns an element that never finishes opening into a failed assertion instead
        // of an endless loop. The decide test caps its loop for the same reason.
        m_ui.Open();
        for (int k = 0; k < 60 && m_ui.GetState() == kUiOpening; ++k) {
            m_ui.Update(1.0f);
        }
        ASSERT_EQ(m_ui.GetState(), kUiWaiting);
    }
    // The pad state is cleared after one update, so later updates in the same test do not see the
    // press again.
    void Press(std::uint32_t pressed, std::uint32_t repeat) {
        Vyxlib::SetPadPressed(pressed);
        Vyxlib::SetPadRepeat(repeat);
        m_ui.Update(1.0f);
        Vyxlib::SetPadPressed(0);
        Vyxlib::SetPadRepeat(0);
    }

    CCountingUi m_ui;
};

TEST_F(UiBaseTest, anElementDestroyedWithoutExitGivesBackItsCastParts) {
    BuildParts({TrackedPart("a", 3), TrackedPart("b", 7)});
    std::uint64_t parts = 0;
    {
        CUiBase element;
        element.Init();
        ASSERT_TRUE(element.SetUp(0, kPack, kLayouts, false));
        // The address is kept as a number because the element, and with it the pointer, is gone
        // when the record is looked up again. A found record gives an index of 0 or more, a
        // missing one -1.
        parts = reinterpret_cast<std::uint64_t>(element.m_pPartsBlock);
        ASSERT_GE(FindMemoryRecord(parts), 0);
    }
    EXPECT_EQ(FindMemoryRecord(parts), -1);
}

TEST_F(UiBaseTest, theLowestAndHighestIdsComeFromTheLayoutAndTheLowestIsSelectedWhenOpened) {
    // The part with -1 has no id: it counts as a part but must not become the lowest id, although
    // -1 is less than 3. Tracks are asked for by part index, so index 0 is the part with id 3.
    BuildParts({TrackedPart("a", 3), TrackedPart("b", 7), TrackedPart("c", -1)});
    EXPECT_EQ(m_ui.GetPartCount(), 3);
    EXPECT_EQ(m_ui.GetLowestId(), 3);
    EXPECT_EQ(m_ui.GetHighestId(), 7);
    EXPECT_EQ(m_ui.GetSelectId(), -1);
    OpenToWait();
    EXPECT_EQ(m_ui.GetSelectId(), 3);
    EXPECT_EQ(m_ui.GetPartTrack(0), kUiTrackSelected);
    EXPECT_EQ(m_ui.GetPartTrack(1), kUiTrackWait);
}

TEST_F(UiBaseTest, aLayoutWithoutIdsSelectsNothingAndIgnoresThePad) {
    BuildParts({TrackedPart("a", -1), TrackedPart("b", -1)});
    EXPECT_EQ(m_ui.GetLowestId(), -1);
    EXPECT_EQ(m_ui.GetHighestId(), -1);
    OpenToWait();
    // Decide and down are sent together; with nothing to select, neither may change the selection
    // or the state.
    Press(Vyxlib::kPadCross, Vyxlib::kPadDown);
    EXPECT_EQ(m_ui.GetSelectId(), -1);
    EXPECT_EQ(m_ui.GetState(), kUiWaiting);
}

struct MoveCase {
    const char* name;
    std::int32_t from;
    std::uint32_t repeat;
    std::uint8_t middleSelectable;
    std::int32_t to;
};

// With three ids 0 to 2, down from 2 gives 0 and up from 0 gives 2. When the middle part is
// unselectable the search goes on the same way, so down from 0 lands on 2 and does not turn back.
const MoveCase kMoves[] = {
    {"downFromTheHighestWrapsToTheLowest", 2, Vyxlib::kPadDown, 1, 0},
    {"upFromTheLowestWrapsToTheHighest", 0, Vyxlib::kPadUp, 1, 2},
    {"downPassesOverAnUnselectablePart", 0, Vyxlib::kPadDown, 0, 2},
    {"upPassesOverAnUnselectablePart", 2, Vyxlib::kPadUp, 0, 0},
};

class UiBaseMoves : public UiBaseTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(UiBaseMoves, moveTheSelectionByIdInTheDirectionOfTravel) {
    const MoveCase& row = GetParam();
    BuildParts({TrackedPart("a", 0), TrackedPart("b", 1), TrackedPart("c", 2)});
    OpenToWait();
    // Ids and part indices are the same here, so index 1 is the part with id 1. It is never the
    // starting part of a row.
    m_ui.SetPartFlag(1, row.middleSelectable);
    m_ui.ChangeSelect(row.from, false);
    // The move comes from the repeat bits alone; no button is passed as newly pressed.
    Press(0, row.repeat);
    EXPECT_EQ(m_ui.GetSelectId(), row.to);
}

INSTANTIATE_TEST_SUITE_P(Rows, UiBaseMoves, testing::ValuesIn(kMoves),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(UiBaseTest, decideRunsTheDecideTrackThenReturnsToWaitingOnTheSamePart) {
    BuildParts({TrackedPart("a", 0), TrackedPart("b", 1)});
    OpenToWait();
    m_ui.ChangeSelect(1, false);
    m_ui.SetUiSounds(true, kUiSeCursor, kUiSeDecide, kUiSeCancel);
    // Cleared after the selection has been set up, so the one sound counted below can come only
    // from the decide press.
    ClearUiSe();
    Press(Vyxlib::kPadCross, 0);
    EXPECT_EQ(m_ui.GetState(), kUiDecide);
    EXPECT_EQ(m_ui.GetPartTrack(1), kUiTrackDecide);
    EXPECT_EQ(GetUiSeQueue().count, 1);
    EXPECT_EQ(GetUiSeQueue().ids[0], kUiSeDecide);
    for (int k = 0; k < 30 && m_ui.GetState() == kUiDecide; ++k) {
        m_ui.Update(1.0f);
    }
    EXPECT_EQ(m_ui.GetState(), kUiWaiting);
    EXPECT_EQ(m_ui.GetSelectId(), 1);
}

TEST_F(UiBaseTest, changingToTheSelectedPartInItsLoopDoesNotRestartTheLoop) {
    BuildParts({TrackedPart("a", 0), TrackedPart("b", 1)});
    OpenToWait();
    // Moves the loop on from its first frame; otherwise a restart could not be told from a loop
    // left alone. Part 0 is already selected, having the lowest id.
    for (int k = 0; k < 3; ++k) {
        m_ui.Update(1.0f);
    }
    const float before = m_ui.GetAnimFrame(1);
    m_ui.ChangeSelect(0, false);
    EXPECT_FLOAT_EQ(m_ui.GetAnimFrame(1), before);
    m_ui.ChangeSelect(0, true);
    EXPECT_FLOAT_EQ(m_ui.GetAnimFrame(1), 20.0f) << "forced: the selected loop starts again";
}

TEST_F(UiBaseTest, anElementWhoseOpenTrackLoopsFinishesOpeningInItsFirstUpdate) {
    datakit::UiPartSpec part = TrackedPart("a", 0);
    BuildParts({part});
    m_ui.Open();
    // A looping track never comes to an end, so an element that waited for the end of its open
    // track would stay in the opening state for good.
    m_ui.PlayAnim(kUiTrackOpen, true, -1, 1.0f);
    m_ui.Update(1.0f);
    EXPECT_EQ(m_ui.GetState(), kUiWaiting);
}

TEST_F(UiBaseTest, theFirstFrameAfterOpenIsNotDrawn) {
    BuildParts({TrackedPart("a", 0)});
    m_ui.Open();
    m_ui.UpdateLayout();
    m_ui.Draw();
    EXPECT_EQ(m_ui.texts, 0);
    // The render worker only reads what the sync handed over: a second draw of that frame skips too.
    m_ui.Draw();
    EXPECT_EQ(m_ui.texts, 0);
    // It takes both an update and a sync after Open before the draw prints; the sync alone, as
    // above, is not enough.
    m_ui.Update(1.0f);
    m_ui.UpdateLayout();
    m_ui.Draw();
    EXPECT_EQ(m_ui.texts, 1);
}

// A text has two copies. SetText writes the update's copy, and UpdateLayout hands it to the draw,
// so "first" stays on the draw side until the second UpdateLayout brings "second" over.
TEST_F(UiBaseTest, theDrawSidePrintsTheTextOfTheLastSyncWhileTheUpdateRewritesIt) {
    datakit::UiPartSpec anchored = TrackedPart("a", 0);
    anchored.anchors[0] = "text";
    BuildParts({anchored, TrackedPart("b", 1)});
    m_ui.SetText(0, 0, "first");
    m_ui.SetText(1, 0, "ignored");
    m_ui.UpdateLayout();
    m_ui.SetText(0, 0, "second");
    ASSERT_NE(m_ui.GetDrawText(0), nullptr);
    EXPECT_STREQ(m_ui.GetDrawText(0), "first");
    EXPECT_STREQ(m_ui.GetPartText(0), "second");
    EXPECT_EQ(m_ui.GetPartText(1), nullptr) << "a part without anchors has no text buffer";
    EXPECT_EQ(m_ui.GetTextAnchor(1), -1);
    m_ui.UpdateLayout();
    EXPECT_STREQ(m_ui.GetDrawText(0), "second");
}

// Records what the base draw prints ("part:text;"), at the point it sets the part's print block.
class CPrintRecordingUi : public CUiBase {
public:
    // Takes the text from the draw-side copy, the one a real print would use, so a text that
    // reached the draw before its sync would show up in the record.
    void SetTextDrawParam(Vyxlib::CFontParam&, std::int32_t k) override {
        printed += std::to_string(k) + ":" + GetDrawText(k) + ";";
    }
    std::string printed;
};

// The frame loop runs the next frame's update while the render worker draws what the last sync handed
// over; the sync walk then takes the update's texts for the frame after.
class UiDrawTextTest : public UiBaseTest {
protected:
    void SetUp() override {
        // The base fixture's own element is not set up in these tests, yet its TearDown still
        // calls Exit on it, so Exit has to cope with an element that has no layout.
        UiBaseTest::SetUp();
        datakit::UiPartSpec anchored = TrackedPart("a", 0);
        anchored.anchors[0] = "text";
        BuildPartsFor(m_printer, {anchored, TrackedPart("b", 1)});
    }
    void TearDown() override {
        m_printer.Exit();
        UiBaseTest::TearDown();
    }
    // Calls DrawText directly instead of Draw, because the printer is never opened and the skipped
    // first frame is not what is tested here. The record is emptied first, so the result covers
    // one draw.
    std::string Draw() {
        m_printer.printed.clear();
        m_printer.DrawText();
        return m_printer.printed;
    }

    CPrintRecordingUi m_printer;
};

struct DrawTextCase {
    const char* name;
    const char* synced;       // the part's text at the sync, null for none
    void (*update)(CUiBase&); // the next frame's update, beside the draw
    const char* drawn;        // what that draw prints
    const char* drawnAfterNextSync;
};

// Clearing follows the same rule as setting: "shown" is printed once more after ClearText and is
// gone after the next sync. Part 1 has no anchors and so no buffer, and its text is dropped at
// once.
const DrawTextCase kDrawTexts[] = {
    {"aRewrittenTextShowsTheSyncedOneUntilTheNextSync", "old", [](CUiBase& ui) { ui.SetText(0, 0, "new"); },
     "0:old;", "0:new;"},
    {"aTextClearedAfterTheSyncIsStillShownThisFrame", "shown", [](CUiBase& ui) { ui.ClearText(0); },
     "0:shown;", ""},
    {"aTextSetAfterTheSyncWaitsForTheNextOne", nullptr, [](CUiBase& ui) { ui.SetText(0, 0, "new"); }, "",
     "0:new;"},
    {"aPartWithoutABufferNeverPrints", nullptr, [](CUiBase& ui) { ui.SetText(1, 0, "ignored"); }, "", ""},
};

class UiDrawTexts : public UiDrawTextTest, public testing::WithParamInterface<DrawTextCase> {};

// The update runs between the sync and the draw, the order in which a text shared by both sides
// would show the wrong frame.
TEST_P(UiDrawTexts, theDrawPrintsWhatTheLastSyncHandedOver) {
    const DrawTextCase& row = GetParam();
    if (row.synced != nullptr) {
        m_printer.SetText(0, 0, row.synced);
    }
    m_printer.UpdateLayout();
    row.update(m_printer);
    EXPECT_EQ(Draw(), row.drawn);
    m_printer.UpdateLayout();
    EXPECT_EQ(Draw(), row.drawnAfterNextSync);
}

INSTANTIATE_TEST_SUITE_P(Rows, UiDrawTexts, testing::ValuesIn(kDrawTexts),
                         [](const auto& row) { return std::string(row.param.name); });

// The update rewrites, clears and sets the text on this thread while a second thread draws; each frame
// prints exactly the text of its sync.
TEST_F(UiDrawTextTest, theDrawOnAnotherThreadPrintsEachFramesSyncedTextWhileTheUpdateRewritesIt) {
    constexpr int kFrames = 60;
    std::string expected, drawn;
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::string synced = "frame " + std::to_string(frame);
        // Every third frame syncs an empty text and adds nothing to the expected string, so 40 of
        // the 60 frames print. A draw that reused an older text would add an extra entry.
        if (frame % 3 == 2) {
            m_printer.ClearText(0);
        } else {
            m_printer.SetText(0, 0, synced.c_str());
            expected += "0:" + synced + ";";
        }
        m_printer.UpdateLayout();
        // The thread starts after the sync and is joined before the next one, so UpdateLayout
        // never runs beside a draw; only SetText and ClearText do. The join also makes it possible
        // to use the drawn string without a lock.
        std::thread render([&] { drawn += Draw(); });
        for (int k = 0; k < 20; ++k) {
            m_printer.SetText(0, 0, k % 2 == 0 ? "rewritten" : "rewritten again");
            m_printer.ClearText(0);
        }
        render.join();
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(UiBaseTest, aTextAnchorIsProjectedIntoLayoutSpace) {
    datakit::UiPartSpec anchored = TrackedPart("a", 0);
    anchored.anchors[0] = "text";
    BuildParts({anchored});
    m_ui.SetText(0, 0, "at the anchor");
    // Poses the joints without moving time on, so that the sync has an anchor position to project.
    m_ui.UpdateAnim(0.0f);
    m_ui.UpdateLayout();
    const UiPartInfo* info = m_ui.GetPartInfo(0);
    ASSERT_NE(info, nullptr);
    // The joint sits 10 right and 20 up of the root at the screen centre.
    EXPECT_NEAR(info->anchorX, 970.0f, 0.01f);
    // The centre is (960, 540) and layout y runs downwards, so 20 up is 540 - 20 = 520, while 10
    // right is 970.
    EXPECT_NEAR(info->anchorY, 520.0f, 0.01f);
}

TEST_F(UiBaseTest, textsAreCutToTheirBuffer) {
    datakit::UiPartSpec anchored = TrackedPart("a", 0);
    anchored.anchors[0] = "text";
    BuildParts({anchored});
    const std::string longText(600, 'x');
    m_ui.SetText(0, 0, longText.c_str());
    // 511 characters and the terminator fill 512 bytes; the other 89 characters are dropped.
    EXPECT_EQ(std::strlen(m_ui.GetPartText(0)), 511u);
}

TEST_F(UiBaseTest, objectOverridesByNameChangeOnlyFoundObjects) {
    BuildParts({TrackedPart("a", 0)});
    m_ui.SetObjectColorScale(0, "missing", 10, 20, 30);
    EXPECT_EQ(m_ui.GetOverrideCount(), 0);
    const float colour[4] = {1.0f, 0.5f, 0.0f, 0.25f};
    m_ui.SetObjectColorScaleF(0, "panel_Icon_L", colour);
    ASSERT_TRUE(m_ui.HasObjectColor(0, 1));
    EXPECT_FLOAT_EQ(m_ui.GetObjectColor(0, 1)->w, 1.0f) << "the alpha is not taken";
    // The float colour goes through whole steps of 255 and is rounded down: 0.5 * 255 = 127.5
    // becomes 127.
    EXPECT_NEAR(m_ui.GetObjectColor(0, 1)->y, 127.0f / 255.0f, 1e-6f);
    m_ui.SetObjectUVOffset(0, "panel", 0.5f, 0.0f);
    EXPECT_EQ(m_ui.GetOverrideCount(), 2);
    // A part of -1 stands for all parts; together the two resets leave no override behind.
    m_ui.ResetObjectColorScale(-1);
    m_ui.ResetObjectUVOffset(-1, -1);
    EXPECT_EQ(m_ui.GetOverrideCount(), 0);
}

TEST_F(UiBaseTest, setObjectVisibleHidesWithOneAndShowsWithZero) {
    BuildParts({TrackedPart("a", 0)});
    m_ui.SetObjectVisible(1, 1, 1);
    EXPECT_FALSE(m_ui.IsMeshVisible(1, 1));
    // A mesh and its part are hidden separately, so hiding the mesh leaves the part visible. It is
    // hidden by index and shown again by name, which must reach the same mesh.
    EXPECT_TRUE(m_ui.IsPartVisible(1));
    m_ui.SetObjectVisibleByName(1, "panel_Icon_L", 0);
    EXPECT_TRUE(m_ui.IsMeshVisible(1, 1));
}

// Ten rows with four shown leave six steps of 10, so the knob gives up 60 of the track's 708. With
// row 2 at the top it has moved 2 * 10 down, as -20, and at row 6 it has used the whole 60 and
// meets the end of the track.
TEST(UiScrollBar, tenRowsWithFourShownOnTheStandardTrack) {
    CUiBase ui;
    Vector4 t{}, s{};
    ui.CalcScrollBarKnob(10, 2, 4, &t, &s, 708.0f);
    EXPECT_NEAR(s.y, (708.0f - 60.0f) / 708.0f, 1e-6f);
    EXPECT_NEAR(t.y, -20.0f, 1e-4f) << "steps of 10";
    ui.CalcScrollBarKnob(10, 6, 4, &t, &s, 708.0f);
    EXPECT_NEAR(t.y, -(708.0f - s.y * 708.0f), 1e-3f) << "at the end";
}

// The list keeps the order of the requests and holds four. The repeat and the -1 take no place, so
// decide, cursor, cancel and error fill it, and the window sound is dropped without pushing out
// error. It is shared between tests, hence the clearing at both ends.
TEST(UiSeList, aSoundRequestedTwicePlaysOnceAndAFifthIsDropped) {
    ClearUiSe();
    RequestUiSe(kUiSeDecide);
    RequestUiSe(kUiSeDecide);
    RequestUiSe(-1);
    EXPECT_EQ(GetUiSeQueue().count, 1);
    RequestUiSe(kUiSeCursor);
    RequestUiSe(kUiSeCancel);
    RequestUiSe(kUiSeError);
    RequestUiSe(kUiSeWindowOpen);
    EXPECT_EQ(GetUiSeQueue().count, 4);
    EXPECT_EQ(GetUiSeQueue().ids[3], kUiSeError);
    ClearUiSe();
    EXPECT_EQ(GetUiSeQueue().count, 0);
}

} // namespace
