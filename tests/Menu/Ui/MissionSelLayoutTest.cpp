// The mission select's carousel and information panel on the sample layout and picture pack: a plate's
// picture lands in the texture slot its picture object samples; the panel's experience bar takes the
// gauge and the gained-experience bar no width.
#include "Menu/Ui/MissionInfoUi.h"
#include "Menu/Ui/MissionSelUi.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Ui/PictureIndex.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleGameTables.h"
#include "tools/sampledata/SampleMissionSelect.h"
#include "tools/sampledata/SampleResult.h"

namespace {

class MissionSelLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        CGameCom::InitGameWork();
        Build(9227, *sampledata::SampleCommonUiBlock(9227));
        // The mission select's models join the resident pack with the result screen's.
        Build(9255, *sampledata::SampleResultPack(9255));
        for (const FileId id : {sampledata::kMissionSelectLayoutFile, sampledata::kMissionPictureFile}) {
            Build(id, *sampledata::SampleMissionSelectBlock(id));
        }
        m_carousel.Init();
        ASSERT_TRUE(m_carousel.SetUp(1, 9255, sampledata::kMissionSelectLayoutFile, false));
    }
    void TearDown() override {
        m_carousel.Exit();
        m_info.Exit();
        CGameCom::ResetStaticTables();
        CGameCom::InitGameWork();
        UiFixture::TearDown();
    }
    CMissionImgUiQVX m_carousel;
    CMissionInfoUiQVX m_info;
    std::vector<std::uint8_t> m_growth;
};

TEST_F(MissionSelLayout, aPlatesPictureIsBoundToTheSlotItsPictureSamples) {
    const std::int32_t castPart = CMissionImgUiQVX::kFirstPlatePart + 3 + 1;
    const CastParts* rec = m_carousel.GetPartsRecord(castPart);
    ASSERT_GT(rec->texSwapCount, CMissionImgUiQVX::kPlatePictureSlot);
    m_carousel.SetPlateImage(3, 111, true);
    const CastTexSwap& swap = rec->texSwaps[CMissionImgUiQVX::kPlatePictureSlot];
    EXPECT_EQ(swap.m_FileId, CMissionImgUiQVX::kPictureFile);
    EXPECT_EQ(swap.m_Slot, GetMissionImageIndex(111));
    EXPECT_NE(swap.m_Texture, nullptr);
}

TEST_F(MissionSelLayout, thePanelsExperienceBarTakesTheGaugeAndTheGainedBarNoWidth) {
    m_growth = *sampledata::SampleGameTable(14408);
    CGameCom::BindStaticTable(14408, m_growth.data(), m_growth.size());
    m_info.Init();
    ASSERT_TRUE(m_info.SetUp(2, 9255, sampledata::kMissionSelectLayoutFile, false));
    // The sample's level rows end level n at (n + 1) x (n + 1) x 1,000: halfway from 9,000 to 16,000.
    CGameCom::SetLevel(10, 3);
    CGameCom::SetExperience(10, 12500);
    m_info.SetCharacter(10);
    m_info.Open();
    m_info.Update(1.0f);
    const std::int32_t castPart = CMissionInfoUiQVX::kCharaPart + 1;
    const CastParts* rec = m_info.GetPartsRecord(castPart);
    ASSERT_NE(rec->jointScale, nullptr);
    const std::int32_t bar = m_info.GetJointIndexByName(castPart, "j_EXP_top");
    const std::int32_t gained = m_info.GetJointIndexByName(castPart, "j_getEXP_top");
    ASSERT_GE(bar, 0);
    ASSERT_GE(gained, 0);
    EXPECT_FLOAT_EQ(rec->jointScale[bar].m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(rec->jointScale[gained].m[0][0], 0.0f);
}

} // namespace
