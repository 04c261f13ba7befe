// The result screens on the sample program's files: each screen sets up on its layout with the joints
// it looks up, and the point gauge fills from the points before the mission to the points now.
#include "Menu/Ui/ResultUi.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleResult.h"

#include <gtest/gtest.h>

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

} // namespace
