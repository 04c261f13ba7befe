/*
 * Checks the small decisions the widgets hand to plain functions: which picture, sound or text
 * entry to use, how cursors and pages wrap, how far a list window stretches and when a caption
 * opens and ends. Most tests pass numbers in and compare numbers out. The page and the caption
 * timer carry state, so their tests make calls in sequence and check each step. The voice tests
 * also need the sound fixture, because that timer follows a cue that is really playing.
 */
#include "Ui/ComUi/WidgetRules.h"

#include "tests/Game/Sound/SoundWrapperFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using valkor::test::PrintTo;

struct GlyphCase {
    const char* name;
    std::int32_t glyph, mode, picture;
};

// Only glyphs 0 and 1 change with the device, and only in modes 0 and 2. In mode 1, glyph 0 comes
// back as it went in, as does glyph 3 in mode 2.
const GlyphCase kGlyphs[] = {
    {"keyboardDecideIs28", 0, 2, 28}, {"keyboardCancelIs29", 1, 2, 29}, {"xinputDecideIs26", 0, 0, 26},
    {"xinputCancelIs27", 1, 0, 27},   {"otherPadKeepsGlyph0", 0, 1, 0}, {"glyph3IsNotMapped", 3, 2, 3},
};

class ButtonGlyphRows : public testing::TestWithParam<GlyphCase> {};

TEST_P(ButtonGlyphRows, picksThePictureOfTheDevice) {
    EXPECT_EQ(MapButtonGlyph(GetParam().glyph, GetParam().mode), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Rows, ButtonGlyphRows, testing::ValuesIn(kGlyphs),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PushButtonRules, theFlashPictureIsUnmappedAndType2IsSilent) {
    EXPECT_EQ(ButtonEffectPicture(0), 12);
    EXPECT_EQ(PushButtonDecideSound(0), 0x10006);
    EXPECT_EQ(PushButtonDecideSound(1), 0x1000A);
    // The value -1 stands for no sound.
    EXPECT_EQ(PushButtonDecideSound(2), -1);
}

struct TutorialCase {
    const char* name;
    std::int32_t kind, mode;
    TutorialPictures pictures;
};

// The expected values are the texture file, then the pictures for slots 1 and 2. In mode 0, kind k
// gives 2k + 1 and 2k, so kind 2 gives 5 and 4. In mode 1 the kind first becomes a group g, giving
// 46 + 2g and 45 + 2g: kind 12 is group 7, so 60 and 59. A result of -1 throughout means the page
// keeps the pictures it has.
const TutorialCase kTutorials[] = {
    {"mode0Kind2", 2, 0, {634, 5, 4}},           {"mode0NegativeKindKeeps", -1, 0, {-1, -1, -1}},
    {"mode5ActsAsMode0", 1, 5, {634, 3, 2}},     {"mode1Kind0IsGroup0", 0, 1, {626, 46, 45}},
    {"mode1Kind9IsGroup1", 9, 1, {626, 48, 47}}, {"mode1Kind12IsGroup7", 12, 1, {626, 60, 59}},
    {"mode1Kind3Keeps", 3, 1, {-1, -1, -1}},     {"mode1Kind13Keeps", 13, 1, {-1, -1, -1}},
};

class TutorialPictureRows : public testing::TestWithParam<TutorialCase> {};

TEST_P(TutorialPictureRows, choosesTheTwoPictures) {
    const TutorialPictures got = TutorialPicturesOf(GetParam().kind, GetParam().mode);
    EXPECT_EQ(got.textureFile, GetParam().pictures.textureFile);
    EXPECT_EQ(got.slot1, GetParam().pictures.slot1);
    EXPECT_EQ(got.slot2, GetParam().pictures.slot2);
}

INSTANTIATE_TEST_SUITE_P(Rows, TutorialPictureRows, testing::ValuesIn(kTutorials),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TutorialTexts, menuPagesNameKinds11And12ApartAndOtherModesPrintNothing) {
    std::int32_t title = 0, description = 0;
    ASSERT_TRUE(TutorialTitleEntry(3, 1, &title));
    ASSERT_TRUE(TutorialDescriptionEntry(3, 1, &description));
    EXPECT_EQ(title, 334);
    EXPECT_EQ(description, 355);
    // The return values are not looked at here, but a call that wrote nothing would leave 334 and
    // 355 from above and fail the comparisons.
    TutorialTitleEntry(11, 1, &title);
    TutorialDescriptionEntry(12, 1, &description);
    EXPECT_EQ(title, 302);
    EXPECT_EQ(description, 319);
    TutorialTitleEntry(2, 0, &title);
    EXPECT_EQ(title, 303);
    EXPECT_FALSE(TutorialTitleEntry(0, 2, &title));
    EXPECT_FALSE(TutorialDescriptionEntry(0, 2, &description));
}

TEST(ListCursor, wrapsAtBothEnds) {
    EXPECT_EQ(WrapCursor(1, 1, 2), 0);
    EXPECT_EQ(WrapCursor(0, -1, 2), 1);
    EXPECT_EQ(WrapCursor(0, -1, 3), 2);
    // An empty list gives 0 whatever the step.
    EXPECT_EQ(WrapCursor(0, 1, 0), 0);
}

TEST(ListPage, fiveEntriesWrapFromTheFifthRowToTheFirst) {
    // The fields are the top entry, the selected row on the page and the number of entries. Five
    // entries fit on one page, so the top stays at 0 and only the row wraps.
    ListPage page{0, 4, 5};
    page.MoveDown();
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.selection, 0);
    page.MoveUp();
    EXPECT_EQ(page.selection, 4);
}

TEST(ListPage, twentyEntriesScrollByOneAndWrapToTheLastPage) {
    // Row 8 is the last of the nine rows shown, so moving down scrolls the page by one and leaves
    // the selection on that row.
    ListPage page{0, 8, 20};
    page.MoveDown();
    EXPECT_EQ(page.top, 1) << "entries 2 to 10 shown";
    EXPECT_EQ(page.selection, 8);
    // Moving up from the very first entry jumps to the last full page: top 20 - 9 = 11 with row 8,
    // which is entry 11 + 8 = 19.
    page = {0, 0, 20};
    page.MoveUp();
    EXPECT_EQ(page.top, 11) << "entries 12 to 20 shown";
    EXPECT_EQ(page.selection, 8);
    EXPECT_EQ(page.Entry(), 19);
    page = {11, 8, 20};
    page.MoveDown();
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.selection, 0);
}

TEST(MessageList, frameScalesByTheLastRow) {
    // The argument is the last row counted from zero. The growth is not even: rows 0 to 5 add
    // 0.216 each on average, rows 5 to 8 about 0.273. Past row 8 the scale stays at 2.9.
    EXPECT_FLOAT_EQ(MessageListFrameScale(0), 1.0f);
    EXPECT_FLOAT_EQ(MessageListFrameScale(5), 2.08f);
    EXPECT_FLOAT_EQ(MessageListFrameScale(8), 2.9f);
    EXPECT_FLOAT_EQ(MessageListFrameScale(20), 2.9f);
}

class CaptionTimer : public soundtest::SoundWrapperFixture {};

// A 100 ms voice: the caption stays while it plays and ends in the update after it stopped.
TEST_F(CaptionTimer, endsWithItsVoice) {
    ASSERT_GE(Load(20, soundtest::ToneSheet("voice", 1, 100)), 0);
    // The voice is already playing when the timer is given its name. A name that is not playing
    // would end the caption in the first step, as the next test shows.
    ASSERT_GE(CriLib::CSound::PlayByName("voice00", 1.0f, 1), 0);
    CCaptionTimer timer;
    timer.StartVoice("voice00");
    int frames = 0;
    CCaptionTimer::Action action = CCaptionTimer::Action::kNone;
    while (action != CCaptionTimer::Action::kEnd && frames < 60) {
        // The sound moves on before the timer looks at it, so each Step judges the state of its
        // own frame. If the voice has stopped by then, that very Step must return kEnd, or the
        // check below fails.
        Frame();
        action = timer.Step(1.0f);
        if (action != CCaptionTimer::Action::kEnd) {
            EXPECT_TRUE(CriLib::CSound::IsPlay(CriLib::CSound::GetSoundId("voice00"))) << "frame " << frames;
        }
        ++frames;
    }
    EXPECT_EQ(action, CCaptionTimer::Action::kEnd);
    EXPECT_GE(frames, 6) << "100 ms is six frames";
    // Two frames are allowed on top of the six, as the voice need not stop exactly on a frame
    // boundary.
    EXPECT_LE(frames, 8);
    EXPECT_EQ(timer.GetPhase(), CCaptionTimer::kIdle);
}

TEST_F(CaptionTimer, aCueNoSheetHoldsEndsAtOnce) {
    CCaptionTimer timer;
    timer.StartVoice("nowhere");
    EXPECT_EQ(timer.Step(1.0f), CCaptionTimer::Action::kEnd);
}

TEST(CaptionTimerTimed, opensAfterItsDelayAndEndsAfterItsTime) {
    CCaptionTimer timer;
    // Each limit must be passed, not just reached. With a delay of 2 the third step opens the
    // caption, and with a time of 3 the fourth step after that ends it, seven steps in all.
    timer.StartTimed("x", 2.0f, 3.0f);
    EXPECT_EQ(timer.Step(1.0f), CCaptionTimer::Action::kNone);
    EXPECT_EQ(timer.Step(1.0f), CCaptionTimer::Action::kNone);
    EXPECT_EQ(timer.Step(1.0f), CCaptionTimer::Action::kOpen);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(timer.Step(1.0f), CCaptionTimer::Action::kNone) << i;
    }
    EXPECT_EQ(timer.Step(1.0f), CCaptionTimer::Action::kEnd);
}

} // namespace
