// The mission select's carousel on the sample layout and picture pack: a plate's picture lands in the
// texture slot its picture object samples.
#include "Menu/Ui/MissionSelUi.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Ui/PictureIndex.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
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
        UiFixture::TearDown();
    }
    CMissionImgUiQVX m_carousel;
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

} // namespace
