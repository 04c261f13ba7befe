// The cut-in casts built from their files through the real loader and resource layer: a file with
// motions and models makes a cast with one part per model, a file with motions alone gives its motion but
// no cast, GetCutinCharaMotion past 114 is null; a started cast is released by the sync after its
// character's cut-in action ends below index 60 and stays shown from 60 on; a costume break swaps the
// damaged texture and a later start without damage is intact again.
#include "AppMaterial/AppMaterial.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Cutin/CutinCast.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/Matrix44.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Obj/Cast/CastCamera.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ModelPackWriter.h"
#include "tools/datakit/RuvWriter.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace gpu = platform::gpu;

// A square frame for a person to look at when VALKOR_SHOT_DIR names a folder (binary PPM).
void SaveShot(const char* name, const std::vector<std::uint8_t>& rgba, std::uint32_t size) {
    const char* dir = std::getenv("VALKOR_SHOT_DIR");
    if (dir == nullptr || rgba.size() < static_cast<std::size_t>(size) * size * 4) {
        return;
    }
    if (std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb"); f != nullptr) {
        std::fprintf(f, "P6 %u %u 255\n", size, size);
        for (std::size_t p = 0; p < static_cast<std::size_t>(size) * size; ++p) {
            std::fwrite(&rgba[p * 4], 1, 3, f);
        }
        std::fclose(f);
    }
}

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

// The skirt (cast 13): its intact texture on the box in view, its fourth damage stage's (blue) on a box
// far aside, so only the swap brings the blue into view.
datakit::Bytes SkirtPack() {
    std::vector<datakit::ModelPackPart> parts(2);
    parts[0].name = CostumeTextureName(kCostumeSkirt, 0);
    datakit::AddBoxQuads(parts[0].quads, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f});
    parts[1].name = CostumeTextureName(kCostumeSkirt, 4);
    datakit::AddBoxQuads(parts[1].quads, {40.0f, 0.0f, 40.0f}, {41.0f, 1.0f, 41.0f});
    parts[1].colour = {20, 60, 230};
    for (datakit::ModelPackPart& part : parts) {
        part.moves = true;
    }
    return datakit::ModelPackFile(parts, {60, 0.0f, 0.0f});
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
        m_folder->AddFile(GetCutinCastFileId(13), "ct13.bin", SkirtPack());
        m_folder->AddFile(GetCutinCastFileId(1), "ct1.bin", MotionOnly());
        m_folder->AddFile(CutinField::kBackgroundFile, "ctbg.bin", BackgroundPack());
        ASSERT_TRUE(m_folder->InstallTable());
        for (const std::int32_t i : {1, 10, 12, 13, 70}) {
            CLoadManager::RequestLoad(GetCutinCastFileId(i), 6);
        }
        CLoadManager::RequestLoad(CutinField::kBackgroundFile, 6);
        ASSERT_TRUE(restest::WaitLoadEnd());
        CutinField::InitCasts();
        CutinField::CreateCutinCasts();
    }
    void TearDown() override {
        CutinField::ReleaseCasts();
        for (const std::int32_t i : {1, 10, 12, 13, 70}) {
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

// The skirt drawn as the render worker draws it: intact, then at its fourth damage stage (damage 1450),
// whose texture takes the place of the intact one on the same part. With VALKOR_SHOT_DIR set both
// frames are saved for a person to look at.
TEST_F(CutinCastBuild, theFourthDamageStageDrawsItsOwnTextureOnTheSkirt) {
    AppMaterial::Setup();
    constexpr std::uint32_t kSize = 64;
    const std::shared_ptr<gpu::Texture2D> target = MakeColorTexture(kSize);
    ASSERT_TRUE(target);
    const auto view = GetDeviceObject()->m_Device->CreateRenderTargetView(target.get());
    Vyxlib::CCamera camera;
    casttest::LookAt(camera, {0.0f, 0.5f, -2.5f, 1.0f}, {0.0f, 0.5f, 0.0f, 1.0f}, 0.9f, 1.0f);
    Performer chara;
    const auto drawn = [&](std::int32_t damage) {
        CutinField::SetupCostumeBreak(13, &chara, damage);
        CutinField::UpdateCutinCast();
        CutinField::SyncCutinCast();
        gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
        gpu::RenderTargetView* views[] = {view.get()};
        context.OMSetRenderTargets(1, views, nullptr);
        Vyxlib::CImmediateRenderDevice device;
        Vyxlib::SetViewport(0.0f, static_cast<float>(kSize), static_cast<float>(kSize), 0.0f, 1.0f, &device);
        const float clear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        context.ClearRenderTargetView(view.get(), clear);
        Vyxlib::ResetRenderStates();
        Vyxlib::ForgetBoundRenderStates();
        CutinField::DrawCutinCast(&camera);
        return ReadPixels(*target);
    };
    // The share of the view whose blue clearly outweighs its red: the fourth stage's texture.
    const auto blueShare = [](const std::vector<std::uint8_t>& rgba) {
        std::size_t blue = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            blue += rgba[i + 2] > rgba[i] + 60 ? 1 : 0;
        }
        return blue * 4 * 100 / rgba.size();
    };
    const std::vector<std::uint8_t> intact = drawn(0);
    const std::vector<std::uint8_t> torn = drawn(1450);
    SaveShot("costume_intact", intact, kSize);
    SaveShot("costume_stage4", torn, kSize);
    EXPECT_EQ(CutinField::GetDrawnCutinCast(), 13);
    EXPECT_LT(blueShare(intact), 2u) << "the intact skirt is white";
    EXPECT_GT(blueShare(torn), 10u) << "the fourth stage's blue on the same box";
    AppMaterial::Cleanup();
    ClearMaterials();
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
