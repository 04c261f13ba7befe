// pl00 built from its sample files by the resource layer, as a three-part cast (body; face on the
// body's neck joint; hair on the face) playing "walk": it draws in the colour, character and shadow
// passes and moves; and its hair part reads the resident hair tables.
#include "AppMaterial/AppMaterial.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Cast/HairTable.h"
#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Trace.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleHair.h"

#include <memory>
#include <vector>

namespace {

namespace gpu = platform::gpu;

constexpr FileId kBody = sampledata::kSampleBodyFiles[0];
constexpr FileId kFace = sampledata::kSampleFaceFiles[0];
constexpr FileId kHair = sampledata::kSampleHairFiles[0];
constexpr FileId kMotions = sampledata::kSampleOwnMotionFile;

class CastRender : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        AppMaterial::Setup();
        m_Folder = std::make_unique<restest::DataFolder>();
        m_Resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_Resources->Ready());
        for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
            m_Files.push_back(file.id);
            m_Folder->AddFile(file.id, "f" + std::to_string(file.id) + ".bin", file.bytes);
        }
        for (const FileId table : {kHairHighlightFile, kHairStyleFile}) {
            m_Files.push_back(table);
            m_Folder->AddFile(table, "f" + std::to_string(table) + ".bin",
                              datakit::RawBlock(*sampledata::SampleHairTable(table)));
        }
        ASSERT_TRUE(m_Folder->InstallTable());
        for (const FileId id : m_Files) {
            CLoadManager::RequestLoad(id, 7);
        }
        ASSERT_TRUE(restest::WaitLoadEnd());

        gpu::Device& device = *GetDeviceObject()->m_Device;
        gpu::Texture2DDesc desc;
        desc.width = desc.height = 64;
        desc.format = gpu::Format::kR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
        m_Target = device.CreateTexture2D(desc);
        ASSERT_TRUE(m_Target);
        m_View = device.CreateRenderTargetView(m_Target.get());

        m_Camera.Init();
        m_Camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_Camera.SetEye({0.0f, 1.2f, -4.0f, 1.0f});
        m_Camera.SetTarget({0.0f, 1.2f, 0.0f, 1.0f});
        m_Camera.SetUp({0.0f, 1.0f, 0.0f, 0.0f});
        m_Camera.SetNearFar(0.1f, 100.0f);
        m_Camera.SetFov(0.9f);
        m_Camera.SetAspect(1.0f);
        m_Camera.Calc(1.0f);
        m_Camera.Flip();
    }
    void TearDown() override {
        m_Cast.Exit();
        m_View.reset();
        m_Target.reset();
        for (const FileId id : m_Files) {
            CResManager::FreeData(id);
        }
        m_Resources.reset();
        m_Folder.reset();
        AppMaterial::Cleanup();
        ClearMaterials();
        EngineStart::TearDown();
    }

    Vyxlib::CGex2* ModelOf(FileId file, const char* name) {
        return CResManager::GetGex2(file, CResManager::GetGex2Index(file, name));
    }

    // Body, face on the body's "kubi", hair on the face's "atama", all playing "walk".
    void CreatePl00() {
        CastCreate create;
        create.iPartsNum = 3;
        create.bChara = 1;
        create.bShadow = 1;
        m_Cast.ResetData();
        ASSERT_TRUE(m_Cast.CreateCast(create, nullptr, 0));
        stCreateParts body;
        body.pModel = ModelOf(kBody, "unicos00_00");
        body.pTexture = CResManager::GetTexture(kBody, 0);
        body.bShadow = 1;
        body.sJointNum = static_cast<std::int16_t>(CResManager::GetMaxRuv());
        body.sResFile = static_cast<std::int16_t>(kBody);
        body.sResIndex = 0;
        ASSERT_NE(body.pModel, nullptr);
        ASSERT_TRUE(m_Cast.CreateParts(0, body, nullptr));
        stCreateParts face = body;
        face.pModel = ModelOf(kFace, "pl00_face");
        face.pTexture = CResManager::GetTexture(kFace, 0);
        face.sResFile = static_cast<std::int16_t>(kFace);
        face.sParentPart = 0;
        face.sParentJoint = static_cast<std::int16_t>(m_Cast.GetJointIndexByName(0, "kubi"));
        ASSERT_NE(face.pModel, nullptr);
        ASSERT_GE(face.sParentJoint, 0);
        ASSERT_TRUE(m_Cast.CreateParts(1, face, nullptr));
        stCreateParts hair = face;
        hair.pModel = ModelOf(kHair, "pl00_hair");
        hair.pTexture = CResManager::GetTexture(kHair, 0);
        hair.sResFile = static_cast<std::int16_t>(kHair);
        hair.sParentPart = 1;
        hair.sParentJoint = static_cast<std::int16_t>(m_Cast.GetJointIndexByName(1, "atama"));
        ASSERT_NE(hair.pModel, nullptr);
        ASSERT_TRUE(m_Cast.CreateParts(2, hair, nullptr));
        m_Cast.SetPartsColorIndex(2, 3, 1);
        CastAnimPlay play;
        play.pMotion = CResManager::GetRuv(kMotions, CResManager::GetRuvIndex(kMotions, "walk"));
        ASSERT_NE(play.pMotion, nullptr);
        for (std::int32_t part = 0; part < 3; ++part) {
            m_Cast.PlayAnim(part, play);
        }
    }

    // One frame: update and sync as the frame loop does, then the passes into the 64 x 64 target.
    std::vector<std::uint8_t> Frame(std::size_t* colour, std::size_t* extra, std::size_t* shadow) {
        m_Cast.Update(0, 1.0f, &m_Camera);
        m_Cast.Sync();
        gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
        gpu::RenderTargetView* views[] = {m_View.get()};
        context.OMSetRenderTargets(1, views, nullptr);
        Vyxlib::CImmediateRenderDevice device;
        Vyxlib::SetViewport(0.0f, 64.0f, 64.0f, 0.0f, 1.0f, &device);
        const float clear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        context.ClearRenderTargetView(m_View.get(), clear);
        Vyxlib::ResetRenderStates();
        Vyxlib::ForgetBoundRenderStates();
        gpu::CallTrace trace;
        context.SetTrace(&trace);
        m_Cast.DrawPass0(&m_Camera, nullptr, nullptr);
        *colour = trace.Calls("DrawIndexed").size();
        trace.Clear();
        m_Cast.DrawExtra(&m_Camera);
        *extra = trace.Calls("DrawIndexed").size();
        trace.Clear();
        CasterShaderTag = MakeShaderTag("VSA0");
        m_Cast.DrawShadow(&m_Camera, 0);
        *shadow = trace.Calls("DrawIndexed").size();
        context.SetTrace(nullptr);
        context.OMSetRenderTargets(1, views, nullptr);
        return ReadPixels(*m_Target);
    }

    std::unique_ptr<restest::DataFolder> m_Folder;
    std::unique_ptr<restest::ResourceEnvironment> m_Resources;
    std::vector<FileId> m_Files;
    std::shared_ptr<gpu::Texture2D> m_Target;
    std::shared_ptr<gpu::RenderTargetView> m_View;
    Vyxlib::CCamera m_Camera;
    CCast m_Cast;
};

TEST_F(CastRender, Pl00WalksAndDrawsInTheColourCharacterAndShadowPasses) {
    CreatePl00();
    std::size_t colour = 0;
    std::size_t extra = 0;
    std::size_t shadow = 0;
    const std::vector<std::uint8_t> first = Frame(&colour, &extra, &shadow);
    EXPECT_GE(colour, 3u);
    EXPECT_GE(extra, 1u);
    EXPECT_GE(shadow, 1u);
    // The face follows the body's neck: its matrix stands at the neck joint.
    Matrix44 neck;
    m_Cast.GetJointMatrix(&neck, 0, m_Cast.GetJointIndexByName(0, "kubi"), true);
    const Matrix44* faceWorld =
        &m_Cast.GetPartsRecord(1)->world[(m_Cast.GetPartsRecord(1)->flags & kCastPartBuffer) ? 0 : 1];
    EXPECT_NEAR(faceWorld->m[3][1], neck.m[3][1], 1e-4f);
    std::vector<std::uint8_t> later;
    for (int frame = 1; frame <= 30; ++frame) {
        later = Frame(&colour, &extra, &shadow);
    }
    std::size_t drawn = 0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < first.size(); i += 4) {
        drawn += (first[i] == 51 && first[i + 1] == 102 && first[i + 2] == 153) ? 0 : 1;
        changed += first[i] != later[i] || first[i + 1] != later[i + 1] || first[i + 2] != later[i + 2];
    }
    EXPECT_GT(drawn, 20u);
    EXPECT_GT(changed, 5u);
    EXPECT_EQ(m_Cast.m_iOwnerId[0], 0);
    EXPECT_EQ(m_Cast.m_iOwnerId[1], 2);
    EXPECT_EQ(m_Cast.m_iOwnerId[2], kHair);
}

TEST_F(CastRender, TheHairPartTakesItsStyleRowAndHighlightColumn) {
    CreatePl00();
    struct Row {
        const char* name;
        std::int16_t file;
        std::int16_t colour;
        std::int16_t variant;
        std::int32_t style;
        std::uint32_t queued;
    };
    const Row rows[] = {
        {"hair file 1500, variant 2", 1500, 4, 2, 17, 6}, {"style past the table", 1582, 4, 2, 99, 0},
        {"variant out of range", 1500, 4, 3, 17, 0},      {"colour out of range", 1500, 26, 0, 17, 0},
        {"not a hair file", 2073, 4, 0, -1, 0},
    };
    for (const Row& row : rows) {
        ClearMaterialParamQueue();
        m_Cast.GetPartsRecord(2)->resFile = row.file;
        m_Cast.SetPartsColorIndex(2, row.colour, row.variant);
        m_Cast.AddHairHighlightParam(2, 0);
        EXPECT_EQ(m_Cast.m_iOwnerId[0], row.style) << row.name;
        EXPECT_EQ(m_Cast.m_iOwnerId[2], row.file) << row.name;
        ASSERT_EQ(GetMaterialParamQueueCount(), row.queued) << row.name;
        if (row.queued > 0) {
            ApplyMaterialParamOverrides();
            EXPECT_FLOAT_EQ(GetMaterialParam(6), float(row.colour) / 255.0f) << row.name;
            EXPECT_FLOAT_EQ(GetMaterialParam(7), float(row.variant) / 255.0f) << row.name;
            EXPECT_FLOAT_EQ(GetMaterialParam(12), 1.0f) << row.name;
        }
    }
    // A part wearing the hair of the last hair part takes its style, and its colour from that file.
    m_Cast.GetPartsRecord(2)->resFile = 1483 + 5;
    m_Cast.AddHairHighlightParam(2, 0);
    ClearMaterialParamQueue();
    m_Cast.GetPartsRecord(2)->resFile = 5830;
    m_Cast.AddHairHighlightParam(2, 0);
    EXPECT_EQ(GetMaterialParamQueueCount(), 6u);
    ApplyMaterialParamOverrides();
    EXPECT_FLOAT_EQ(GetMaterialParam(6), 5.0f / 255.0f);
    EXPECT_FLOAT_EQ(GetMaterialParam(7), 0.0f);

    // The list holds 32 pairs: of six more after 30, two fit.
    ClearMaterialParamQueue();
    for (std::uint32_t k = 0; k < 30; ++k) {
        QueueMaterialParam(20, 0.5f);
    }
    m_Cast.GetPartsRecord(2)->resFile = 1500;
    m_Cast.SetPartsColorIndex(2, 1, 1);
    m_Cast.AddHairHighlightParam(2, 0);
    EXPECT_EQ(GetMaterialParamQueueCount(), 32u);
    ClearMaterialParamQueue();
    // A mesh past the style row, or not a hair mesh, adds nothing.
    m_Cast.AddHairHighlightParam(2, 1);
    m_Cast.AddHairHighlightParam(0, 0);
    EXPECT_EQ(GetMaterialParamQueueCount(), 0u);
}

TEST_F(CastRender, TextureSwapsOfBuiltFilesResolveTheirTextures) {
    CreatePl00();
    CastParts& body = *m_Cast.GetPartsRecord(0);
    ASSERT_GT(body.texSwapCount, 1);
    m_Cast.SetTexData(0, 0, kBody, 0, 0);
    ASSERT_NE(CResManager::GetTexture(kBody, 0), nullptr);
    EXPECT_EQ(body.texSwaps[0].m_Texture, CResManager::GetTexture(kBody, 0));
    m_Cast.SetTexData(0, 1, kBody, 9, 0);
    EXPECT_EQ(body.texSwaps[1].m_Texture, nullptr);
    m_Cast.ResetTexDataAll();
    EXPECT_EQ(body.texSwaps[0].m_FileId, -1);
    EXPECT_EQ(body.texSwaps[0].m_Texture, nullptr);
}

} // namespace
