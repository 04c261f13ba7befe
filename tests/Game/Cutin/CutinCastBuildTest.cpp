// The cut-in casts built from their files through the real loader and resource layer: a file with
// motions and models makes a cast with one part per model, a file with motions alone gives its motion but
// no cast, GetCutinCharaMotion past 114 is null; a started cast is released by the sync after its
// character's cut-in action ends below index 60 and stays shown from 60 on; a costume break swaps the
// damaged texture and a later start without damage is intact again.
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Cutin/CutinCast.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/Matrix44.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ModelPackWriter.h"
#include "tools/datakit/RuvWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class Performer : public CActCharacter {
public:
    Performer() {
        ResetData();
        SetActive(1);
        m_iObjType = OBJ_TYPE_CHARA2;
        m_actKind = kCutinActionKind;
    }
    ~Performer() override { Exit(); }
    void KnockOut() { m_actKind = 6; }
};

// Two moving parts named as the clothes' intact and first damaged textures.
datakit::Bytes CostumePack() {
    std::vector<datakit::ModelPackPart> parts(2);
    parts[0].name = CostumeTextureName(kCostumeClothes, 0);
    parts[1].name = CostumeTextureName(kCostumeClothes, 1);
    for (datakit::ModelPackPart& part : parts) {
        datakit::AddBoxQuads(part.quads, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f});
        part.moves = true;
    }
    parts[1].colour = {200, 40, 40};
    return datakit::ModelPackFile(parts, {60, 0.2f, 0.0f});
}

datakit::Bytes MotionOnly() {
    datakit::RuvMotionDesc motion;
    motion.frameCount = 30;
    motion.joints.push_back({"root", {}});
    motion.joints[0].curves[1].keys = {{0, 0.0f}, {30, 1.0f}};
    return datakit::ContainerBlock({datakit::TypedBlock(Vyxlib::kBinRuv, {"ct_chara"}, {datakit::RuvBytes(motion)})});
}

// Four flat panels: the background's team pair and stage pair.
datakit::Bytes BackgroundPack() {
    std::vector<datakit::ModelPackPart> parts(4);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        parts[k].name = "ct_bg0" + std::to_string(k);
        datakit::AddBoxQuads(parts[k].quads, {-5.0f, -5.0f, 5.0f}, {5.0f, 5.0f, 5.1f});
    }
    return datakit::ModelPackFile(parts, {});
}

class CutinCastBuild : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        m_folder = std::make_unique<restest::DataFolder>();
        m_resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_resources->Ready());
        for (const std::int32_t i : {10, 12, 70}) {
            m_folder->AddFile(GetCutinCastFileId(i), "ct" + std::to_string(i) + ".bin", CostumePack());
        }
        m_folder->AddFile(GetCutinCastFileId(1), "ct1.bin", MotionOnly());
        m_folder->AddFile(CutinField::kBackgroundFile, "ctbg.bin", BackgroundPack());
        ASSERT_TRUE(m_folder->InstallTable());
        for (const std::int32_t i : {1, 10, 12, 70}) {
            CLoadManager::RequestLoad(GetCutinCastFileId(i), 6);
        }
        CLoadManager::RequestLoad(CutinField::kBackgroundFile, 6);
        ASSERT_TRUE(restest::WaitLoadEnd());
        CutinField::InitCasts();
        CutinField::CreateCutinCasts();
    }
    void TearDown() override {
        CutinField::ReleaseCasts();
        for (const std::int32_t i : {1, 10, 12, 70}) {
            CResManager::FreeData(GetCutinCastFileId(i));
        }
        CResManager::FreeData(CutinField::kBackgroundFile);
        m_resources.reset();
        m_folder.reset();
        EngineStart::TearDown();
    }
    std::unique_ptr<restest::DataFolder> m_folder;
    std::unique_ptr<restest::ResourceEnvironment> m_resources;
};

TEST_F(CutinCastBuild, filesWithMotionsAndModelsBecomeCasts) {
    EXPECT_TRUE(CutinField::AreCutinCastsCreated());
    EXPECT_EQ(CutinField::GetCutinCast(12)->GetPartsNum(), 2);
    EXPECT_NE(CutinField::GetCutinCharaMotion(12), nullptr);
    EXPECT_NE(CutinField::GetCutinCharaMotion(1), nullptr);
    EXPECT_EQ(CutinField::GetCutinCast(1)->GetPartsNum(), 0);
    EXPECT_EQ(CutinField::GetCutinCharaMotion(115), nullptr);
    EXPECT_EQ(CutinField::GetCutinCharaMotion(-1), nullptr);
    Performer chara;
    CutinField::SetupCostumeBreak(1, &chara, 0);
    EXPECT_EQ(CutinField::GetCutinCastIndex(), -1) << "no model: never started";
}

TEST_F(CutinCastBuild, belowIndex60TheSyncReleasesTheCastAfterTheActionFrom60ItStays) {
    Performer a;
    CutinField::SetupCostumeBreak(10, &a, 0);
    CutinField::UpdateCutinCast();
    CutinField::SyncCutinCast();
    EXPECT_EQ(CutinField::GetDrawnCutinCast(), 10);
    a.KnockOut();
    CutinField::SyncCutinCast();
    EXPECT_EQ(CutinField::GetCutinCastIndex(), -1);
    EXPECT_EQ(CutinField::GetDrawnCutinCast(), -1);
    Performer b;
    CutinField::SetupCostumeBreak(70, &b, 0);
    b.KnockOut();
    CutinField::SyncCutinCast();
    CutinField::SyncCutinCast();
    EXPECT_EQ(CutinField::GetCutinCastIndex(), 70);
    EXPECT_EQ(CutinField::GetDrawnCutinCast(), 70);
}

TEST_F(CutinCastBuild, aLaterStartWithoutDamageIsIntactAgain) {
    Performer chara;
    const CastParts* part = CutinField::GetCutinCast(12)->GetPartsRecord(0);
    ASSERT_NE(part, nullptr);
    ASSERT_GT(part->texSwapCount, 0);
    const struct {
        std::int32_t damage;
        bool swapped;
    } starts[] = {{289, false}, {290, true}, {0, false}};
    for (const auto& start : starts) {
        CutinField::SetupCostumeBreak(12, &chara, start.damage);
        bool swapped = false;
        for (std::int32_t t = 0; t < part->texSwapCount; ++t) {
            swapped = swapped || part->texSwaps[t].m_FileId == GetCutinCastFileId(12);
        }
        EXPECT_EQ(swapped, start.swapped) << start.damage;
    }
}

} // namespace

namespace {

// A team background shows parts 0 and 1; the next stage cut-in shows 2 and 3 on the same cast.
TEST_F(CutinCastBuild, theBackgroundShowsItsPairByModeWithoutARebuild) {
    CutinField field;
    field.Init();
    field.BuildWork(kIdentityMatrix, 1);
    ASSERT_EQ(field.GetWorkState(), CutinField::kWorkShown);
    const CCast& cast = field.GetWorkCast();
    ASSERT_EQ(cast.GetPartsNum(), 4);
    const CastParts* first = cast.GetPartsRecord(0);
    EXPECT_TRUE(cast.IsPartsVisible(0));
    EXPECT_TRUE(cast.IsPartsVisible(1));
    EXPECT_FALSE(cast.IsPartsVisible(2));
    field.SetWorkColour(0);
    field.HideWork();
    EXPECT_EQ(field.GetWorkState(), CutinField::kWorkHidden);
    field.BuildWork(kIdentityMatrix, 0);
    EXPECT_EQ(cast.GetPartsRecord(0), first) << "not rebuilt";
    EXPECT_FALSE(cast.IsPartsVisible(0));
    EXPECT_TRUE(cast.IsPartsVisible(2));
    EXPECT_TRUE(cast.IsPartsVisible(3));
    field.Exit();
    EXPECT_EQ(field.GetWorkState(), 0);
}

} // namespace
