// The profile pages on the sample layouts, packs and move lists: every joint the pages look up is
// there, the combo page attaches its steps to them, the tab's heads play the other page's tracks, and
// the yin-yang page finds its level marks.
#include "Menu/Ui/ProfilePage.h"

#include "AppMaterial/AppMaterial.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Progress.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "tests/Ui/UiFixture.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/sampledata/SampleCharaSelect.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleProfile.h"
#include "tools/sampledata/SampleResult.h"

#include <array>
#include <set>

namespace {

class ProfileLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        CGameCom::InitGameWork();
        for (const FileId id : {9227, 9255}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
        Build(sampledata::kCharaSelectLayoutFile, *sampledata::SampleCharaSelectBlock(sampledata::kCharaSelectLayoutFile));
        Build(sampledata::kComboPackFile, *sampledata::SampleProfileBlock(sampledata::kComboPackFile));
        Build(CGameCom::kComboDataFile, datakit::RawBlock(sampledata::SampleComboData()));
        Build(CProfileYinYang::kPictureFile, *sampledata::SampleResultPack(CProfileYinYang::kPictureFile));
        m_pages.Init();
        m_pages.SetUp();
    }
    void TearDown() override {
        m_pages.Exit();
        CGameCom::InitGameWork();
        UiFixture::TearDown();
    }

    CProfilePage m_pages;
};

TEST_F(ProfileLayout, theComboPageFindsEveryStepAndTextJoint) {
    CProfileCombo& combo = m_pages.GetCombo();
    ASSERT_EQ(combo.GetPartCount(), 150);
    std::set<std::int32_t> steps;
    for (std::int32_t k = 0; k < 64; ++k) {
        EXPECT_GE(combo.GetJoint(k), 0) << k;
        if (k < CProfileCombo::kSlots) {
            steps.insert(combo.GetJoint(k));
        }
    }
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(CProfileCombo::kSlots));
}

TEST_F(ProfileLayout, theSampleMoveListsOpenByLevelWithTheirDressing) {
    CProfileCombo& combo = m_pages.GetCombo();
    // Level index 4 opens values up to 5: the first four squares of row 0, the fifth a box.
    combo.SetData(10, 4, 0, 0, 0, 0);
    for (std::int32_t c = 0; c < 4; ++c) {
        EXPECT_TRUE(combo.IsPresent(c)) << c;
    }
    EXPECT_FALSE(combo.IsPresent(4));
    EXPECT_GE(combo.GetUsed(CProfileCombo::kBox), 1);
    EXPECT_EQ(combo.GetUsed(CProfileCombo::kHold), 1);
    EXPECT_GE(combo.GetUsed(CProfileCombo::kMark), 1);
    EXPECT_GE(combo.GetUsed(CProfileCombo::kLink1), 3);
    EXPECT_EQ(combo.GetAttachedSlot(CProfileCombo::GroupFirst(CProfileCombo::kHold)), 2);
    // Styles 1 and 2 open by rank: rank 0 shows only the steps that need none.
    combo.SetData(10, 4, 0, 5, 2, 0);
    EXPECT_TRUE(combo.IsPresent(0));
    EXPECT_TRUE(combo.IsPresent(8)) << "rank 5 opens the whole line";
    EXPECT_EQ(combo.GetUsed(CProfileCombo::kBox), 0);
}

TEST_F(ProfileLayout, theTabHeadsAndTheYinYangMarksAreFound) {
    CProfileTabUI& tab = m_pages.GetTab();
    ASSERT_EQ(tab.GetPartCount(), 3);
    tab.Open();
    // Page 0 current: its head opens on track 0, the other head on track 7.
    EXPECT_EQ(tab.GetPartTrack(1), 0);
    EXPECT_EQ(tab.GetPartTrack(2), 7);
    tab.SetCurrentPage(1);
    tab.PlaySwitchRight();
    EXPECT_EQ(tab.GetPartTrack(0), 4);
    EXPECT_EQ(tab.GetPartTrack(1), 8);
    EXPECT_EQ(tab.GetPartTrack(2), 1);
    CProfileYinYang& page = m_pages.GetYinYang();
    EXPECT_EQ(page.FindPictureSlot(CProfileYinYang::kFirstWindow, "skill_level_y_1"), 2);
    EXPECT_EQ(page.FindPictureSlot(CProfileYinYang::kSecondWindow, "skill_level_y_1"), 2);
}

// The yin-yang page drawn on the GPU over the sample files: each medal and level mark shows its own
// picture of pack 628, not the model's plain white slot.
TEST_F(ProfileLayout, theYinYangPageDrawsItsMedalAndMarkPictures) {
    AppMaterial::Setup();
    ReadBackTarget target;
    ASSERT_TRUE(target.Ok());
    CProfileYinYang& page = m_pages.GetYinYang();
    page.SetData(10, 5, 40000, 2, 5000);
    page.Open();
    page.SetCurrentPage(true);
    const std::vector<std::uint8_t> pixels = target.DrawnOnceWaiting(page);
    ASSERT_FALSE(pixels.empty()) << "the page never stood open";
    // Pixels of the target where the sample's open page puts each picture.
    struct Row {
        const char* what;
        std::size_t x, y;
        std::array<int, 3> rgb; // the sample picture's colour
    };
    const Row rows[] = {
        {"first medal (picture 15)", 84, 43, {225, 190, 60}},
        {"second medal (picture 19)", 84, 51, {245, 222, 60}},
        {"first total's first mark, lit (41)", 117, 28, {255, 230, 90}},
        {"second total's first mark, lit (46)", 167, 28, {190, 120, 255}},
        {"second total's last mark, dark (55)", 174, 28, {40, 40, 50}},
    };
    for (const Row& row : rows) {
        const std::size_t i = (row.y * ReadBackTarget::kWidth + row.x) * 4;
        const std::array<int, 3> rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(rgb[c], row.rgb[c], 30) << row.what << ", channel " << c;
        }
    }
    ClearMaterials();
    AppMaterial::Cleanup();
}

} // namespace
