// The character select's parts on the sample layouts, packs and level tables: the wheel's rows find
// their joints, compute their stats and gauges and show each character's own icon; the standing
// picture's loads wait for the part to be hidden and bind the character's pictures; the level panel's
// logo shows the digit pictures.
#include "Menu/Ui/CharSelectCursorUi.h"
#include "Menu/Ui/CharSelectUi.h"

#include "AppMaterial/AppMaterial.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Ui/PictureIndex.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCharaSelect.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleGameTables.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleHubRoom.h"
#include "tools/sampledata/SampleResult.h"

#include <set>
#include <vector>

namespace {

using sampledata::kCharaSelectLayoutFile;

class CharaSelectLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        CGameCom::InitGameWork();
        for (const FileId id : {9227, 9255}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
        for (const FileId id : {kCharaSelectLayoutFile, sampledata::kStandPackFile, sampledata::kLevelDigitFile,
                                sampledata::kEmblemPictureFile}) {
            Build(id, *sampledata::SampleCharaSelectBlock(id));
        }
        Build(sampledata::kHubFaceFile, sampledata::SampleFacePack());
        m_growth = *sampledata::SampleGameTable(14408);
        CGameCom::BindStaticTable(14408, m_growth.data(), m_growth.size());
    }
    void TearDown() override {
        m_list.Exit();
        m_stand.Exit();
        m_panel.Exit();
        CGameCom::ResetStaticTables();
        CGameCom::InitGameWork();
        UiFixture::TearDown();
    }
    void SetUpList() {
        m_list.Init();
        ASSERT_TRUE(m_list.SetUp(1, 9255, kCharaSelectLayoutFile, false));
    }
    static std::int32_t PictureCount(FileId file) { return CResManager::GetTexture(file, 0)->GetImageCount(); }
    static const CastTexSwap& Swap(CUiBase& page, std::int32_t castPart, std::int32_t slot) {
        return page.GetPartsRecord(castPart)->texSwaps[static_cast<std::size_t>(slot)];
    }

    CCharSelectListUiQVX m_list;
    CCharStandUiQVX m_stand;
    CCharSelectCursorUiQVX m_panel;
    std::vector<std::uint8_t> m_growth;
};

TEST_F(CharaSelectLayout, theRowsFindEveryTextAndGaugeJoint) {
    SetUpList();
    std::set<std::int32_t> joints;
    for (std::int32_t k = 0; k < CCharSelectListUiQVX::kTextJoints; ++k) {
        EXPECT_GE(m_list.GetTextJoint(k), 0) << k;
        joints.insert(m_list.GetTextJoint(k));
    }
    EXPECT_EQ(joints.size(), 12u);
}

TEST_F(CharaSelectLayout, aRowsStatsAndGaugeComeFromItsLevelRows) {
    SetUpList();
    // The sample's level rows end level n at (n + 1) x (n + 1) x 1,000.
    struct Row {
        const char* name;
        std::int32_t chara;
        std::uint32_t level, experience;
        std::int32_t shownLevel;
        float gauge;
    };
    const Row rows[] = {
        {"halfway", 10, 3, 12500, 3, 0.5f},
        {"onThePreviousTotal", 10, 3, 9000, 3, 0.0f},
        {"pastTheNextTotal", 10, 3, 20000, 3, 1.0f},
        {"levelZero", 10, 0, 0, 0, 0.0f},
        {"theTopLevel", 10, 49, 5000000, 49, 0.0f},
        {"aLevelPastTheTable", 10, 200, 6500, 0, 0.0f},
        {"aCharacterPastTheTable", 500, 3, 6500, 0, 0.0f},
    };
    for (const Row& row : rows) {
        CGameCom::SetLevel(row.chara, row.level);
        CGameCom::SetExperience(row.chara, row.experience);
        m_list.SetRowChara(3, row.chara);
        m_list.ComputeRowStats(3);
        const CCharSelectListUiQVX::Row& got = m_list.GetRow(3);
        EXPECT_EQ(got.level, row.shownLevel) << row.name;
        EXPECT_FLOAT_EQ(got.gauge, row.gauge) << row.name;
        if (row.chara == 500 || row.level > 49) {
            EXPECT_EQ(got.vitality, 0) << row.name;
            EXPECT_EQ(got.levelEnd, 0) << row.name;
        } else if (row.level < 49) {
            EXPECT_EQ(got.levelEnd, static_cast<std::int32_t>((row.level + 1) * (row.level + 1) * 1000))
                << row.name;
        }
    }
}

// The level panel's hint over the sample's level rows with a stock of 3 units of 10,000: the units a
// level-up takes, none when the whole stock falls short of the level's end, none at the top level.
TEST_F(CharaSelectLayout, theLevelPanelsHintCountsTheUnitsTheStockCanGive) {
    CGameCom::SetCollectCount(3);
    struct Row {
        const char* name;
        std::int32_t level;
        std::uint32_t experience;
        std::int32_t units;
        std::int32_t text;
    };
    const Row rows[] = {
        {"12,000 of level 5's 36,000", 5, 12000, 3, CCharSelectCursorUiQVX::kTextLevelUp},
        {"35,999 of 36,000", 5, 35999, 1, CCharSelectCursorUiQVX::kTextLevelUp},
        {"12,000 of level 6's 49,000", 6, 12000, 0, CCharSelectCursorUiQVX::kTextNoLevelUp},
        {"the top level", 49, 12000, 0, CCharSelectCursorUiQVX::kTextMaxLevel},
    };
    m_panel.Init();
    for (const Row& row : rows) {
        CGameCom::SetExperience(10, row.experience);
        m_panel.SetCharacter(10, row.level);
        EXPECT_EQ(m_panel.GetUnitsNeeded(), row.units) << row.name;
        EXPECT_EQ(m_panel.CanLevelUp(), row.units > 0) << row.name;
        EXPECT_EQ(m_panel.GetHintTextId(), row.text) << row.name;
    }
}

TEST_F(CharaSelectLayout, theExperienceBarGrowsByTheGaugeAndTheGainedBarHasNoWidth) {
    SetUpList();
    CGameCom::SetLevel(10, 3);
    CGameCom::SetExperience(10, 12500);
    for (std::int32_t r = 0; r < CCharSelectListUiQVX::kRecords; ++r) {
        m_list.SetRowChara(r, 10);
    }
    m_list.RefreshRows(true);
    m_list.Open();
    m_list.Update(1.0f);
    const std::int32_t castPart = CCharSelectListUiQVX::kFirstRowPart + 3 + 1;
    const CastParts* rec = m_list.GetPartsRecord(castPart);
    ASSERT_NE(rec->jointScale, nullptr);
    const std::int32_t bar = m_list.GetJointIndexByName(castPart, "j_EXP_top");
    const std::int32_t gained = m_list.GetJointIndexByName(castPart, "j_getEXP_top");
    ASSERT_GE(bar, 0);
    ASSERT_GE(gained, 0);
    EXPECT_FLOAT_EQ(rec->jointScale[bar].m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(rec->jointScale[gained].m[0][0], 0.0f);
}

TEST_F(CharaSelectLayout, everySampleCharacterAndVariantShowsAnIconOfItsOwn) {
    SetUpList();
    std::vector<std::int32_t> charas = {0};
    for (const std::int32_t member : sampledata::kSampleMembers) {
        if (member < 35) {
            charas.push_back(member);
        }
    }
    std::set<std::int32_t> icons;
    std::int32_t shown = Swap(m_list, CCharSelectListUiQVX::kFirstRowPart + 3 + 1, 0).m_Slot;
    for (const std::int32_t chara : charas) {
        const std::int32_t variants = chara <= 9 || chara == 25 ? 3 : 1;
        for (std::int32_t v = 0; v < variants; ++v) {
            GetGameWork().charaVariant[chara] = static_cast<std::int8_t>(v);
            m_list.SetRowChara(3, chara);
            m_list.RefreshRowIcon(3);
            const CastTexSwap& swap = Swap(m_list, CCharSelectListUiQVX::kFirstRowPart + 3 + 1, 0);
            // The render worker may be drawing the row: its icon changes in the sync walk.
            EXPECT_EQ(swap.m_Slot, shown) << chara << " variant " << v;
            m_list.UpdateLayout();
            shown = swap.m_Slot;
            EXPECT_EQ(swap.m_FileId, CCharSelectListUiQVX::kIconFile);
            EXPECT_EQ(swap.m_Slot, GetCharaIconTexIndex(chara)) << chara << " variant " << v;
            EXPECT_LT(swap.m_Slot, PictureCount(CCharSelectListUiQVX::kIconFile)) << chara;
            icons.insert(swap.m_Slot);
            // The room menu's face is the first variant's.
            if (v == 0) {
                EXPECT_EQ(swap.m_Slot, CGameCom::GetFacePictureIndex(chara)) << chara;
            }
        }
        GetGameWork().charaVariant[chara] = 0;
    }
    EXPECT_EQ(icons.size(), charas.size() + 2 * 6) << "characters 0..4 and 25 have three variants each";
}

TEST_F(CharaSelectLayout, aPictureRequestWaitsUntilTheStandingPictureIsHidden) {
    m_stand.Init();
    ASSERT_TRUE(m_stand.SetUp(4, sampledata::kStandPackFile, kCharaSelectLayoutFile, false));
    m_stand.SetShownChara(10);
    m_stand.Open();
    m_stand.RequestChara(12);
    m_stand.RequestChara(13); // ignored while the first one runs
    EXPECT_EQ(m_stand.GetRequestedChara(), 12);
    for (int f = 0; f < 5; ++f) {
        m_stand.UpdateLoad();
        m_stand.Update(1.0f);
        EXPECT_EQ(m_stand.GetLoadState(), 1) << "nothing is released while the picture shows";
    }
    for (int f = 0; f < 200 && m_stand.GetState() != kUiWaiting; ++f) {
        m_stand.Update(1.0f);
    }
    m_stand.Close();
    for (int f = 0; f < 200 && m_stand.GetLoadState() == 1; ++f) {
        m_stand.UpdateLoad();
        m_stand.Update(1.0f);
    }
    EXPECT_FALSE(m_stand.IsActive());
    EXPECT_FALSE(m_stand.IsPictureReady());
    EXPECT_EQ(m_stand.GetLoadState(), 2);
    EXPECT_TRUE(m_stand.IsLoading());
}

TEST_F(CharaSelectLayout, openBindsTheCharactersPicturesInTheSyncWalkAndReleaseFreesEveryLoadedOne) {
    m_stand.Init();
    ASSERT_TRUE(m_stand.SetUp(4, sampledata::kStandPackFile, kCharaSelectLayoutFile, false));
    for (const std::int32_t chara : {0, 10, 14}) {
        Build(CCharStandUiQVX::kStandFile + chara, *sampledata::SampleCharaSelectBlock(568 + chara));
        Build(CCharStandUiQVX::kSecondFile + chara, *sampledata::SampleCharaSelectBlock(517 + chara));
    }
    GetGameWork().charaVariant[0] = 2;
    m_stand.SetShownChara(0);
    m_stand.Open();
    EXPECT_TRUE(m_stand.IsPictureReady());
    // The render worker may still be drawing the old pictures: nothing changes before the sync walk.
    EXPECT_EQ(Swap(m_stand, 1, 1).m_FileId, -1);
    m_stand.UpdateLayout();
    EXPECT_EQ(Swap(m_stand, 1, 1).m_FileId, 568);
    EXPECT_EQ(Swap(m_stand, 1, 1).m_Slot, 2) << "the character's portrait variant";
    EXPECT_NE(Swap(m_stand, 1, 1).m_Texture, nullptr);
    EXPECT_EQ(Swap(m_stand, 1, 3).m_FileId, 517);
    EXPECT_EQ(Swap(m_stand, 1, 2).m_FileId, CCharStandUiQVX::kEmblemFile);
    EXPECT_EQ(Swap(m_stand, 1, 2).m_Slot, GetCharaSchoolIndex(0));
    CCharStandUiQVX::ReleasePictures();
    for (const std::int32_t chara : {0, 10, 14}) {
        EXPECT_FALSE(CResManager::IsBuilt(CCharStandUiQVX::kStandFile + chara)) << chara;
        EXPECT_FALSE(CResManager::IsBuilt(CCharStandUiQVX::kSecondFile + chara)) << chara;
    }
}

TEST_F(CharaSelectLayout, theLevelLogoShowsTheDigitPictures) {
    m_panel.Init();
    ASSERT_TRUE(m_panel.SetUp(2, 9255, kCharaSelectLayoutFile, false));
    // The ten digits lead the pack, which the result's pictures share.
    ASSERT_GE(PictureCount(CCharSelectCursorUiQVX::kDigitFile), 10);
    const std::int32_t tens = CCharSelectCursorUiQVX::kTensPart + 1, units = CCharSelectCursorUiQVX::kUnitsPart + 1;
    m_panel.SetCharacter(0, 8);
    // The render worker may be drawing the old digits: they change in the sync walk.
    EXPECT_EQ(Swap(m_panel, units, 0).m_Texture, nullptr);
    m_panel.UpdateLayout();
    EXPECT_FALSE(m_panel.IsPartVisible(tens));
    EXPECT_TRUE(m_panel.IsPartVisible(units));
    EXPECT_EQ(Swap(m_panel, units, 0).m_Slot, 9);
    EXPECT_NE(Swap(m_panel, units, 0).m_Texture, nullptr);
    m_panel.SetCharacter(0, 49);
    m_panel.UpdateLayout();
    EXPECT_TRUE(m_panel.IsPartVisible(tens));
    EXPECT_EQ(Swap(m_panel, tens, 0).m_Slot, 5);
    EXPECT_EQ(Swap(m_panel, units, 0).m_Slot, 0);
}

// A level-up turns the logo to the new level part-way through the tens digit's track (frame 140), not
// as the purchase starts: 92,000 of level index 9's 100,000 and one unit reach index 10, "10" to "11".
TEST_F(CharaSelectLayout, theLevelUpTurnsTheLogoToTheNewLevelAtFrame140) {
    CGameCom::SetCollectCount(3);
    CGameCom::SetExperience(10, 92000);
    m_panel.Init();
    ASSERT_TRUE(m_panel.SetUp(2, 9255, kCharaSelectLayoutFile, false));
    m_panel.SetCharacter(10, 9);
    ASSERT_EQ(m_panel.GetUnitsShown(), 0);
    m_panel.Open();
    for (int k = 0; k < 200 && m_panel.GetState() != kUiWaiting; ++k) {
        m_panel.Update(1.0f);
        m_panel.UpdateLayout();
    }
    ASSERT_EQ(m_panel.GetState(), kUiWaiting);
    m_panel.StartLevelUp();
    ASSERT_EQ(m_panel.GetNewLevel(), 10);
    const std::int32_t tens = CCharSelectCursorUiQVX::kTensPart + 1;
    float switchedAt = -1.0f;
    for (int k = 0; k < 400 && switchedAt < 0.0f && !m_panel.IsLevelUpDone(); ++k) {
        const float frame = m_panel.GetAnimFrame(tens);
        m_panel.Update(1.0f);
        m_panel.UpdateLayout();
        if (m_panel.GetUnitsShown() != 0) {
            switchedAt = frame;
        }
    }
    EXPECT_EQ(m_panel.GetTensShown(), 1);
    EXPECT_EQ(m_panel.GetUnitsShown(), 1) << "the logo turned to the new level";
    EXPECT_GE(switchedAt, CCharSelectCursorUiQVX::kDigitSwitchFrame - 1.0f);
    EXPECT_LE(switchedAt, CCharSelectCursorUiQVX::kDigitSwitchFrame);
}

// The level panel drawn on the GPU over the sample files: its digit tile shows the digit's segments on
// the panel, not a plain light square (pack 628 once held plain tiles where the digits go).
TEST_F(CharaSelectLayout, theLevelPanelDrawsItsDigitsShape) {
    // Pack 628 as the sample data writes it (the result's pack).
    CResManager::FreeData(CCharSelectCursorUiQVX::kDigitFile);
    Build(CCharSelectCursorUiQVX::kDigitFile, *sampledata::SampleResultPack(CCharSelectCursorUiQVX::kDigitFile));
    AppMaterial::Setup();
    ReadBackTarget target;
    ASSERT_TRUE(target.Ok());
    m_panel.Init();
    ASSERT_TRUE(m_panel.SetUp(2, 9255, kCharaSelectLayoutFile, false));
    m_panel.SetCharacter(0, 0);
    m_panel.Open();
    const std::vector<std::uint8_t> pixels = target.DrawnOnceWaiting(m_panel);
    ASSERT_FALSE(pixels.empty()) << "the panel never stood open";
    // Level index 0 prints "1": in the units tile (target pixels 30-33 of row 97) only its right
    // segments are lit; its left stays the panel's dark colour.
    const auto at = [&](std::size_t x, std::size_t y) { return pixels[(y * ReadBackTarget::kWidth + x) * 4]; };
    EXPECT_GT(at(33, 97), 200) << "the digit's right segments";
    EXPECT_LT(at(31, 97), 60) << "the tile left of them is clear";
    ClearMaterials();
    AppMaterial::Cleanup();
}

TEST_F(CharaSelectLayout, theWheelAndThePanelDrawNothingOnceTheyHaveClosed) {
    SetUpList();
    m_panel.Init();
    ASSERT_TRUE(m_panel.SetUp(2, 9255, kCharaSelectLayoutFile, false));
    for (CUiBase* page : {static_cast<CUiBase*>(&m_list), static_cast<CUiBase*>(&m_panel)}) {
        page->Open();
        for (int f = 0; f < 200 && page->GetState() == kUiOpening; ++f) {
            page->Update(1.0f);
            page->UpdateLayout();
        }
        page->Close();
        for (int f = 0; f < 200 && page->GetState() != kUiHidden; ++f) {
            page->Update(1.0f);
            page->UpdateLayout();
        }
        ASSERT_EQ(page->GetState(), kUiHidden);
        page->UpdateLayout();
        EXPECT_EQ(page->GetDrawState(), kUiHidden) << "the draw side still draws the closed page";
    }
}

} // namespace
