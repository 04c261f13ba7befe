// The result screens on the sample program's files: each screen sets up on its layout with the joints
// it looks up, and the point gauge fills from the points before the mission to the points now.
#include "Menu/Ui/ResultUi.h"
#include "AppMaterial/AppMaterial.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "tests/Ui/LevelTableBlock.h"
#include "tests/Ui/UiFixture.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleResult.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class ResultScreens : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The screens take their layouts and models from these blocks, so they are built before a
        // test calls SetUp on a screen.
        Build(9227, *sampledata::SampleCommonUiBlock(9227));
        Build(kResultModelPack, *sampledata::SampleResultPack(kResultModelPack));
        for (const FileId id : {kResultLayouts, kResultWindowLayouts}) {
            Build(id, *sampledata::SampleResultBlock(id));
        }
        CGameCom::InitGameWork();
        Vyxlib::ResetPadWork();
    }
    // The gauge of character 0 opened on its points before (the status backup) and now.
    void OpenGauge(std::int32_t mode, std::uint32_t before, std::uint32_t now) {
        CharaRecord& record = GetGameWork().chara[0];
        // The two modes show different statistics of the same record, so the value written has to
        // be the one the mode reads.
        std::uint32_t& points =
            mode == CResultYinYangUiQVX::kModeYang ? record.statisticB : record.statisticC;
        // The order matters: the backup has to be taken between the two writes. It keeps the
        // earlier points as the start of the fill, while the record goes on to hold the target.
        points = before;
        CGameCom::BackupCharaStatus();
        points = now;
        m_gauge.Init();
        ASSERT_TRUE(m_gauge.SetUp(3, kResultModelPack, kResultWindowLayouts, false));
        m_gauge.SetMode(mode);
        m_gauge.SetChara(0);
        m_gauge.Open();
    }
    void TearDown() override {
        // Runs for tests that never opened the gauge and after one that has already exited it, so
        // Exit has to bear both.
        m_gauge.Exit();
        UiFixture::TearDown();
    }
    CResultYinYangUiQVX m_gauge;
};

TEST_F(ResultScreens, setUpOnTheirLayoutsWithTheirJoints) {
    CResultUiQVX result;
    CMedalUiQVX medal;
    CBonusUiQVX bonus;
    CUnlockListUiQVX unlock;
    CResultYinYangUiQVX gauge;
    struct Row {
        CUiBase* screen;
        std::int32_t layout;
        FileId file;
        std::int32_t castPart;
        const char* joint;
    };
    // The four window screens share one layout file and differ by their layout index; the result
    // screen has a file of its own. A joint is looked up by name within a cast part, and a
    // negative index means it was not found.
    const Row rows[] = {
        {&result, 0, kResultLayouts, 1, "j_font_getexpDATA"},
        {&medal, 0, kResultWindowLayouts, 2, "j_font_getInfo"},
        {&bonus, 1, kResultWindowLayouts, 2, "j_font_rankBonusDATA"},
        {&unlock, 2, kResultWindowLayouts, 2, "j_font_itemNAME09"},
        {&gauge, 3, kResultWindowLayouts, 2, "j_gauge_00"},
    };
    for (const Row& row : rows) {
        row.screen->Init();
        ASSERT_TRUE(row.screen->SetUp(row.layout, kResultModelPack, row.file, false)) << row.joint;
        EXPECT_GE(row.screen->GetJointIndexByName(row.castPart, row.joint), 0) << row.joint;
    }
    EXPECT_GE(result.GetJointIndexByName(2, "j_getEXP_top"), 0);
    EXPECT_EQ(result.GetPartCount(), 22);
    // The screens are left before they go out of scope, and before the fixture takes down what
    // they were set up on.
    for (const Row& row : rows) {
        row.screen->Exit();
    }
}

// The length of a joint's x axis in the part's model space as the instance last updated it.
float JointWidth(CUiBase& screen, std::int32_t castPart, const char* joint) {
    Matrix44 m;
    screen.GetJointModelMatrix(&m, castPart, screen.GetJointIndexByName(castPart, joint));
    // The axis is a row of the matrix, and its length is the scale along x even if the joint is
    // turned. A fill of 0 gives a length of 0.
    return std::hypot(m.m[0][0], m.m[0][1], m.m[0][2]);
}

TEST_F(ResultScreens, theExperienceBarsTakeTheirFillsAsTheirJointsWidth) {
    const std::vector<std::uint8_t> levels = valkor::test::LevelTableBlock(1);
    CGameCom::BindStaticTable(14408, levels.data(), levels.size());
    // Level index 1 runs from 1000 to 2000: 1500 is half of it.
    GetGameWork().chara[0].level = 1;
    GetGameWork().chara[0].experience = 1500;
    CResultUiQVX result;
    result.Init();
    ASSERT_TRUE(result.SetUp(0, kResultModelPack, kResultLayouts, false));
    result.SetCharaStatus(0);
    // The fills reach the joint matrices with an animation update; without it JointWidth would
    // read the matrices from before SetCharaStatus.
    result.UpdateAnim(1.0f);
    EXPECT_NEAR(JointWidth(result, 2, "j_EXP_top"), 0.5f, 1e-5f);
    EXPECT_NEAR(JointWidth(result, 2, "j_getEXP_top"), 0.0f, 1e-5f);
    EXPECT_NEAR(JointWidth(result, 2, "j_EXP_end"), 1.0f, 1e-5f) << "the end joints are not scaled";
    result.Exit();
    // The level table is bound for the whole program and levels is local to this test, so the
    // binding is dropped before the test ends.
    CGameCom::ResetStaticTables();
}

TEST_F(ResultScreens, theLightsStampAndMarkShowOnlyWhenTheirMomentComes) {
    CResultUiQVX result;
    result.Init();
    ASSERT_TRUE(result.SetUp(0, kResultModelPack, kResultLayouts, false));
    result.Open();
    // Lists the visible parts from 8 up to and including the part count, each followed by a space,
    // so one comparison shows both what is missing and what is there too early. Parts below 8 are
    // left out of the check.
    const auto shown = [&result] {
        std::string parts;
        for (std::int32_t c = 8; c <= result.GetPartCount(); ++c) {
            parts += result.IsPartsVisible(c) ? std::to_string(c) + " " : "";
        }
        return parts;
    };
    EXPECT_EQ(shown(), "");
    result.UpdateAnim(1.0f);
    EXPECT_EQ(shown(), "") << "after a frame";
    // A failure's stamp: the no-rank picture, no mark.
    result.SetRankStamp(4, 0, false);
    result.UpdateAnim(1.0f);
    EXPECT_EQ(shown(), "8 ");
    // The stamp's loop once it has landed.
    result.PlayAnim(1, true, 7, 1.0f);
    result.PlayAnim(1, true, 8, 1.0f);
    // The loop runs on for thirty frames to show that playing it brings up none of the other
    // lights or the mark.
    for (int k = 0; k < 30; ++k) {
        result.UpdateAnim(1.0f);
    }
    EXPECT_EQ(shown(), "8 ") << "looping";
    result.Exit();
}

TEST_F(ResultScreens, theGaugeFillsInSixtyFramesAndLightsEachRankPassed) {
    OpenGauge(CResultYinYangUiQVX::kModeYang, 900, 5200);
    // The fill starts from the backup, not from empty: 900 points are 0.18.
    EXPECT_FLOAT_EQ(m_gauge.GetPosition(), 0.18f);
    int frames = 0;
    // Opening comes first and is not part of the fill, so its frames are counted apart. The limits
    // on both loops turn a gauge that hangs into a failed check.
    while (!m_gauge.IsState(kUiWaiting) && frames < 100) {
        m_gauge.Update(1.0f);
        ++frames;
    }
    m_gauge.Update(1.0f); // the gauge's loop starts
    int fill = 0;
    while (!m_gauge.IsFillFinished() && fill < 200) {
        m_gauge.Update(1.0f);
        ++fill;
    }
    // Sixty steps of a sixtieth; the float sum may fall a hair short and take one frame more.
    EXPECT_GE(fill, 60);
    EXPECT_LE(fill, 61);
    EXPECT_NEAR(m_gauge.GetPosition(), 0.408f, 1e-4f);
    // 0.408 has passed the ends of two bands, 0.2 and 0.4, so two ranks are lit.
    EXPECT_EQ(m_gauge.GetShownRank(), 2);
}

TEST_F(ResultScreens, aLowerTargetEndsTheFillAtOnce) {
    OpenGauge(CResultYinYangUiQVX::kModeYin, 3000, 2000);
    int frames = 0;
    while (!m_gauge.IsFillFinished() && frames < 200) {
        m_gauge.Update(1.0f);
        ++frames;
    }
    EXPECT_TRUE(m_gauge.IsFillFinished());
    // With fewer points now than before there is nothing to fill, and the gauge still has to end
    // on the present points, not on the 3000 it started from.
    EXPECT_NEAR(m_gauge.GetPosition(), GetGaugeFill(2000), 1e-5f);
}

// Frames of `screen` with `pressed` held on the frame after `frames` frames.
void Frames(CUiBase& screen, int frames, std::uint32_t pressed = 0) {
    for (int k = 0; k < frames; ++k) {
        screen.Update(1.0f);
    }
    // The press is seen by one Update and then cleared, so a call runs frames + 1 updates in all.
    // With frames at 0 it is a single frame with the button down.
    Vyxlib::SetPadPressed(pressed);
    screen.Update(1.0f);
    Vyxlib::SetPadPressed(0);
}

TEST_F(ResultScreens, theMedalWindowIgnoresDecideWhileOpening) {
    CMedalUiQVX medal;
    medal.Init();
    ASSERT_TRUE(medal.SetUp(0, kResultModelPack, kResultWindowLayouts, false));
    medal.SetMedal(2);
    medal.Open();
    // The press falls on the second frame, while the window is still opening, and must be dropped
    // rather than kept for later.
    Frames(medal, 1, Vyxlib::kPadCross);
    EXPECT_TRUE(medal.IsState(kUiOpening));
    // The same button after thirty more frames closes the window, which shows that it was the
    // opening that held it back.
    Frames(medal, 30, Vyxlib::kPadCross);
    EXPECT_TRUE(medal.IsState(kUiClosing));
    Frames(medal, 30);
    EXPECT_FALSE(medal.IsActive());
    medal.Exit();
}

struct PagingCase {
    const char* name;
    std::int32_t lines;
    std::uint32_t press;
    std::int32_t page;
    bool closing;
};
// A page takes ten lines, so ten close on decide and the eleventh makes a second page to turn to.
// Left on page 0 neither wraps round to the last page nor closes the window.
const PagingCase kPagingCases[] = {
    {"tenLinesCloseOnDecide", 10, Vyxlib::kPadCross, 0, true},
    {"elevenLinesTurnToPageTwo", 11, Vyxlib::kPadCross, 1, false},
    {"twentyLinesTurnRight", 20, Vyxlib::kPadRight, 1, false},
    {"leftOnTheFirstPageStays", 20, Vyxlib::kPadLeft, 0, false},
};
class ResultUnlockPaging : public ResultScreens, public testing::WithParamInterface<PagingCase> {};
TEST_P(ResultUnlockPaging, followsThePad) {
    const PagingCase& row = GetParam();
    CUnlockListUiQVX list;
    list.Init();
    ASSERT_TRUE(list.SetUp(2, kResultModelPack, kResultWindowLayouts, false));
    for (std::int32_t k = 0; k < row.lines; ++k) {
        ASSERT_TRUE(list.AddLine("line"));
    }
    list.Open();
    // Thirty frames let the window open first, as a press during the opening would be lost.
    Frames(list, 30, row.press);
    EXPECT_EQ(list.GetPage(), row.page);
    EXPECT_EQ(list.IsState(kUiClosing), row.closing);
    if (!row.closing) {
        // Decide on the last page closes.
        Frames(list, 0, Vyxlib::kPadCross);
        // The row that stayed on the first page needs both presses, one to turn and one to close.
        // The rows already on page two close on the first, and the second finds them closing.
        Frames(list, 0, Vyxlib::kPadCross);
        EXPECT_TRUE(list.IsState(kUiClosing));
    }
    list.Exit();
}
// The rows' names become the test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, ResultUnlockPaging, testing::ValuesIn(kPagingCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The printers are the draw side's: a print steps a printer's scroll (no font is loaded here, so every
// text fits and a print only counts), the sync walk hands texts over.
TEST_F(ResultScreens, unlockLinesReachTheirPrintersOnlyWhenTheyDiffer) {
    CUnlockListUiQVX list;
    list.Init();
    ASSERT_TRUE(list.SetUp(2, kResultModelPack, kResultWindowLayouts, false));
    for (int k = 0; k < 12; ++k) {
        ASSERT_TRUE(list.AddLine(("line " + std::to_string(k)).c_str()));
    }
    list.Open();
    list.UpdateLayout();
    // All lines are handed over at once, also those of the page that is not shown; a printer
    // beyond the last line stays empty.
    EXPECT_STREQ(list.GetPrinter(11).GetText(), "line 11");
    EXPECT_STREQ(list.GetPrinter(12).GetText(), "");
    list.DrawText();
    list.DrawText();
    const std::int32_t counter = list.GetPrinter(0).GetCounter();
    EXPECT_GT(counter, 0);
    EXPECT_EQ(list.GetPrinter(10).GetCounter(), 0) << "the second page is not printed on the first";
    list.UpdateLayout();
    EXPECT_EQ(list.GetPrinter(0).GetCounter(), counter) << "an unchanged line keeps its scroll";
    // Both pages read, the window closes and is emptied for the next category's page.
    Frames(list, 30, Vyxlib::kPadCross);
    // The press before this one turned to page two; this one closes the window from the last page.
    Frames(list, 0, Vyxlib::kPadCross);
    Frames(list, 30);
    ASSERT_FALSE(list.IsActive());
    // Empties the lines but not the printers. They keep their text until the next UpdateLayout
    // compares it, which is why an equal first line goes on scrolling below.
    list.ClearList();
    ASSERT_TRUE(list.AddLine("line 0"));
    ASSERT_TRUE(list.AddLine("other"));
    list.Open();
    list.UpdateLayout();
    EXPECT_EQ(list.GetPrinter(0).GetCounter(), counter) << "the same first line";
    EXPECT_STREQ(list.GetPrinter(1).GetText(), "other");
    EXPECT_EQ(list.GetPrinter(1).GetCounter(), 0);
    // The shorter list has to clear what the longer one left in the later printers.
    EXPECT_STREQ(list.GetPrinter(2).GetText(), "");
    list.Exit();
}

TEST_F(ResultScreens, theClearConditionRestartsItsScrollWhenSet) {
    CResultUiQVX result;
    result.Init();
    ASSERT_TRUE(result.SetUp(0, kResultModelPack, kResultLayouts, false));
    result.SetDescription("Bring down every opponent.");
    result.Open();
    result.UpdateLayout();
    EXPECT_STREQ(result.GetClearPrinter().GetText(), "Bring down every opponent.");
    EXPECT_EQ(result.GetClearPrinter().GetMode(), MenuFont::kModeScroll);
    result.DrawText();
    result.DrawText();
    result.UpdateLayout();
    // Two draws, two steps: the UpdateLayout between them and this check does not hand the text
    // over again.
    EXPECT_EQ(result.GetClearPrinter().GetCounter(), 2) << "between settings the scroll runs on";
    // The same text on purpose: here the setting itself restarts the scroll, unlike the unlock
    // list, where an equal text keeps its counter.
    result.SetDescription("Bring down every opponent.");
    result.UpdateLayout();
    EXPECT_EQ(result.GetClearPrinter().GetCounter(), 0);
    // Null is a valid way to say that there is no condition, and it empties the printer.
    result.SetDescription(nullptr);
    result.UpdateLayout();
    EXPECT_STREQ(result.GetClearPrinter().GetText(), "");
    result.Exit();
}

TEST_F(ResultScreens, theSkillPrintersTakeTheModesTextsAndScrollAgainTogether) {
    datakit::SystemTextFileWriter language(datakit::kLanguageTextTableCount);
    sampledata::AddSampleResultTexts(language);
    const std::vector<std::uint8_t> languageFile = language.Build();
    const std::vector<std::uint8_t> commonFile =
        datakit::SystemTextFileWriter(datakit::kCommonTextTableCount).Build();
    // The gauge takes its names and descriptions from the system text, so the tables have to be in
    // before OpenGauge. The texts are in the language file; the common file is built empty.
    ASSERT_TRUE(Vyxlib::SetupSystemTextData(0, languageFile, commonFile));
    for (const std::int32_t mode : {CResultYinYangUiQVX::kModeYang, CResultYinYangUiQVX::kModeYin}) {
        OpenGauge(mode, 900, 5200);
        m_gauge.UpdateLayout();
        const bool yang = mode == CResultYinYangUiQVX::kModeYang;
        // The group and the entry both depend on what is shown: names come from group 2,
        // descriptions from group 1, with separate entries for each mode.
        EXPECT_STREQ(m_gauge.GetNamePrinter(0).GetText(), Vyxlib::GetSystemText(2, yang ? 3096 : 3095));
        EXPECT_STREQ(m_gauge.GetDescriptionPrinter(4).GetText(), Vyxlib::GetSystemText(1, yang ? 455 : 460));
        // Each shows its whole once (here at the first print), then all scroll once more together.
        m_gauge.DrawText();
        // Cut mode holds until every printer has shown its whole text. The change to one more
        // scroll is made in UpdateLayout, for all ten printers in the same call, so they start
        // together.
        for (std::int32_t k = 0; k < 5; ++k) {
            EXPECT_EQ(m_gauge.GetNamePrinter(k).GetMode(), MenuFont::kModeCut);
            EXPECT_EQ(m_gauge.GetDescriptionPrinter(k).GetMode(), MenuFont::kModeCut);
        }
        m_gauge.UpdateLayout();
        for (std::int32_t k = 0; k < 5; ++k) {
            EXPECT_EQ(m_gauge.GetNamePrinter(k).GetMode(), MenuFont::kModeScrollOnce);
            EXPECT_EQ(m_gauge.GetDescriptionPrinter(k).GetMode(), MenuFont::kModeScrollOnce);
        }
        // OpenGauge calls Init again for the second mode, so the gauge is left at the end of each
        // turn.
        m_gauge.Exit();
    }
    Vyxlib::ClearSystemText();
}

// The bonus window drawn on the GPU over the sample files: its middle shows the picture of the money's
// grade (once a light stood there and the picture had no place in the panel).
TEST_F(ResultScreens, theBonusWindowShowsTheGradeOfTheMoneyEarned) {
    struct Row {
        std::uint32_t money;
        std::array<int, 3> picture; // the sample's bronze, silver and gold
    };
    // One amount for each result of MoneyGrade: 0, 1 and 2.
    const Row rows[] = {{0, {205, 127, 50}}, {50000, {200, 200, 210}}, {200000, {255, 215, 0}}};
    AppMaterial::Setup();
    Build(628, *sampledata::SampleResultPack(628));
    ReadBackTarget target;
    ASSERT_TRUE(target.Ok());
    for (const Row& row : rows) {
        // Written before the window is set up and opened, since the picture is chosen from this
        // value.
        GetPlayWork().bonus[kBonusTotalMoney] = row.money;
        CBonusUiQVX bonus;
        bonus.Init();
        ASSERT_TRUE(bonus.SetUp(1, kResultModelPack, kResultWindowLayouts, false));
        bonus.Open();
        // Update moves the opening on and UpdateLayout carries it to what is drawn; the pixel is
        // read once the window has left its opening state.
        for (int k = 0; k < 120 && bonus.GetState() == kUiOpening; ++k) {
            bonus.Update(1.0f);
            bonus.UpdateLayout();
        }
        bonus.UpdateLayout();
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const std::vector<std::uint8_t> pixels = target.Drawn(black, [&] { bonus.Draw(); });
        // Four bytes a pixel: the middle column, two rows below the middle of the target.
        const std::size_t at = (std::size_t{ReadBackTarget::kHeight / 2 + 2} * ReadBackTarget::kWidth +
                                ReadBackTarget::kWidth / 2) * 4;
        for (std::size_t c = 0; c < 3; ++c) {
            // A tolerance of 30 still keeps the grades apart: bronze and silver differ by 160 in
            // blue, silver and gold by 55 in red. A pixel left black fails on red in all three
            // rows.
            EXPECT_NEAR(pixels[at + c], row.picture[c], 30) << "money " << row.money << ", channel " << c;
        }
        bonus.Exit();
    }
    // The play work is shared with other tests, so the money does not stay behind.
    GetPlayWork().bonus[kBonusTotalMoney] = 0;
    ClearMaterials();
    AppMaterial::Cleanup();
}

} // namespace
