// The result screens on the sample program's files: each screen sets up on its layout with the joints
// it looks up, and the point gauge fills from the points before the mission to the points now.
#include "Menu/Ui/ResultUi.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleResult.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResultScreens : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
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
        std::uint32_t& points =
            mode == CResultYinYangUiQVX::kModeYang ? record.statisticB : record.statisticC;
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
    for (const Row& row : rows) {
        row.screen->Exit();
    }
}

TEST_F(ResultScreens, theGaugeFillsInSixtyFramesAndLightsEachRankPassed) {
    OpenGauge(CResultYinYangUiQVX::kModeYang, 900, 5200);
    EXPECT_FLOAT_EQ(m_gauge.GetPosition(), 0.18f);
    int frames = 0;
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
    EXPECT_NEAR(m_gauge.GetPosition(), GetGaugeFill(2000), 1e-5f);
}

// Frames of `screen` with `pressed` held on the frame after `frames` frames.
void Frames(CUiBase& screen, int frames, std::uint32_t pressed = 0) {
    for (int k = 0; k < frames; ++k) {
        screen.Update(1.0f);
    }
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
    Frames(medal, 1, Vyxlib::kPadCross);
    EXPECT_TRUE(medal.IsState(kUiOpening));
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
    Frames(list, 30, row.press);
    EXPECT_EQ(list.GetPage(), row.page);
    EXPECT_EQ(list.IsState(kUiClosing), row.closing);
    if (!row.closing) {
        // Decide on the last page closes.
        Frames(list, 0, Vyxlib::kPadCross);
        Frames(list, 0, Vyxlib::kPadCross);
        EXPECT_TRUE(list.IsState(kUiClosing));
    }
    list.Exit();
}
INSTANTIATE_TEST_SUITE_P(Rows, ResultUnlockPaging, testing::ValuesIn(kPagingCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
