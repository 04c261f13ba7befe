// pl00 built from its sample files by the resource layer, as a three-part cast (body; face on the
// body's neck joint; hair on the face) playing "walk": it draws in the colour, character and shadow
// passes and moves; and its hair part reads the resident hair tables.
#include "AppMaterial/AppMaterial.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Cast/HairTable.h"
#include "Game/Task/Control.h"
#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"
#include "platform/gpu/Trace.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Obj/Cast/CastCamera.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/datakit/WoxWriter.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleHair.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace gpu = platform::gpu;

constexpr FileId kBody = sampledata::kSampleBodyFiles[0];
constexpr FileId kFace = sampledata::kSampleFaceFiles[0];
constexpr FileId kHair = sampledata::kSampleHairFiles[0];
constexpr FileId kMotions = sampledata::kSampleOwnMotionFile;

// A model file for the texture-animation rules: three objects, two texture packs (the second of one
// image), and two texture-animation tables. Table 0 lists id 0x51 (object 0: first frame 2) and names
// 0x52 for object 1, which only table 1 lists; object 2 has no entry.
constexpr FileId kAnimFile = 9001;
constexpr std::uint32_t kListedId = 0x51;
constexpr std::uint32_t kOtherId = 0x52;

// Builds the container in memory. The tests find its contents by position: the model is entry 0,
// the pack "base" is texture 0 and the pack "anim" is texture 1, so reordering the packs changes
// what they look up.
datakit::Bytes TextureAnimeFile() {
    // A single 8 x 8 image filled with one byte value. The three images get different fills, 10,
    // 20 and 30.
    const auto image = [](std::uint8_t fill) {
        return datakit::DdsBytes({8, 8, 1, datakit::DdsFormat::kRgba8, {}, fill});
    };
    return datakit::ContainerBlock({
        datakit::TypedBlock(Vyxlib::kBinGex2, {"anim"},
                            {datakit::Gex2Bytes(casttest::ChainModel(1, {"CSB0", "CSB0", "CSB0"}))}),
        datakit::PackBlock(Vyxlib::kBinTexturePack, {{{"base"}, datakit::TexturePack({image(10), image(20)})},
                                                     {{"anim"}, datakit::TexturePack({image(30)})}}),
        datakit::WoxBlock(
            {{{"anim"}, {kListedId}, {{2, kListedId}, {0, kOtherId}}}, {{"other"}, {kOtherId}, {}}}),
    });
}

// Fixture that loads the sample files once per test and owns the cast drawn from them. Its tests
// depend on the files staying loaded, because the cast's parts point at models and textures that
// belong to the resource layer.
class CastRender : public EngineStart {
protected:
    // The order matters: device first, then materials and resource layer, then the file table,
    // then the loads. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        if (m_FrameLoop) {
            // The top controller starts the materials, the load manager and the resource layer itself.
            m_Control = std::make_unique<TControl>();
        } else {
            // Without the top controller the fixture starts these two itself, and TearDown takes
            // them down in reverse order.
            AppMaterial::Setup();
            m_Resources = std::make_unique<restest::ResourceEnvironment>();
            ASSERT_TRUE(m_Resources->Ready());
        }
        m_Folder = std::make_unique<restest::DataFolder>();
        for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
            // Each id is remembered as its file is added, so the load loop below and the freeing
            // in TearDown work from the same list.
            m_Files.push_back(file.id);
            m_Folder->AddFile(file.id, "f" + std::to_string(file.id) + ".bin", file.bytes);
        }
        m_Files.push_back(kAnimFile);
        m_Folder->AddFile(kAnimFile, "anim.bin", TextureAnimeFile());
        for (const FileId table : {kHairHighlightFile, kHairStyleFile}) {
            m_Files.push_back(table);
            m_Folder->AddFile(table, "f" + std::to_string(table) + ".bin",
                              datakit::RawBlock(*sampledata::SampleHairTable(table)));
        }
        // A load request carries just an id, so the table that gives the ids their files must be
        // in place before the first request.
        ASSERT_TRUE(m_Folder->InstallTable());
        for (const FileId id : m_Files) {
            CLoadManager::RequestLoad(id, 7);
        }
        // Requests do not finish on the spot. CreatePl00 looks models up right away, so SetUp
        // waits here until loading has ended.
        ASSERT_TRUE(restest::WaitLoadEnd());

        // The side of 64 must agree with the viewport in Frame().
        m_Target = MakeColorTexture(64);
        ASSERT_TRUE(m_Target);
        m_View = GetDeviceObject()->m_Device->CreateRenderTargetView(m_Target.get());

        // Eye and target share the height 1.2, so the view is level, from 4 units in front of the
        // origin along negative z.
        casttest::LookAt(m_Camera, {0.0f, 1.2f, -4.0f, 1.0f}, {0.0f, 1.2f, 0.0f, 1.0f}, 0.9f, 1.0f);
    }
    // Releases users before what they use: the cast goes before the files its parts point into,
    // the files before the resource layer, and the materials before the device.
    void TearDown() override {
        m_Cast.Exit();
        m_View.reset();
        m_Target.reset();
        for (const FileId id : m_Files) {
            CResManager::FreeData(id);
        }
        // The pointer is set just in the frame loop variant, so it also tells which of the two
        // start-up paths SetUp took.
        if (m_Control != nullptr) {
            m_Control.reset();
        } else {
            m_Resources.reset();
            AppMaterial::Cleanup();
        }
        m_Folder.reset();
        ClearMaterials();
        EngineStart::TearDown();
    }

    // Looks the name up to an index and then the index to a model that stays owned by the resource
    // layer. CreatePl00 checks the results for null before building parts from them.
    Vyxlib::CGex2* ModelOf(FileId file, const char* name) {
        return CResManager::GetGex2(file, CResManager::GetGex2Index(file, name));
    }

    // Body, face on the body's "kubi", hair on the face's "atama", all playing "walk".
    void CreatePl00() {
        CastCreate create;
        create.iPartsNum = 3;
        create.bChara = 1;
        create.bShadow = 1;
        // ResetData comes before CreateCast so that creation starts from known values.
        m_Cast.ResetData();
        // With a null buffer the cast takes a block of its own, which is why the CreateParts calls
        // below can pass null as well.
        ASSERT_TRUE(m_Cast.CreateCast(create, nullptr, 0));
        stCreateParts body;
        body.pModel = ModelOf(kBody, "unicos00_00");
        body.pTexture = CResManager::GetTexture(kBody, 0);
        body.bShadow = 1;
        // The joint number enlarges the part's buffers. It comes from the resource layer's maximum
        // and not from this one model, so a motion from another file has room.
        body.sJointNum = static_cast<std::int16_t>(CResManager::GetMaxRuv());
        body.sResFile = static_cast<std::int16_t>(kBody);
        body.sResIndex = 0;
        ASSERT_NE(body.pModel, nullptr);
        ASSERT_TRUE(m_Cast.CreateParts(0, body, nullptr));
        // Each further part hangs on a named joint of the part before it.
        const auto hang = [this, &body](std::int32_t part, FileId file, const char* name, const char* joint) {
            // Starting from the body's description carries over the shadow flag, the joint number
            // and the resource index; the lines below replace what differs.
            stCreateParts p = body;
            p.pModel = ModelOf(file, name);
            p.pTexture = CResManager::GetTexture(file, 0);
            p.sResFile = static_cast<std::int16_t>(file);
            p.sParentPart = static_cast<std::int16_t>(part - 1);
            // The joint is looked up by name on the parent part, so the parent has to be created
            // first. Parts are therefore built in the order 0, 1, 2.
            p.sParentJoint = static_cast<std::int16_t>(m_Cast.GetJointIndexByName(part - 1, joint));
            // An unknown joint name gives a negative index. The checks stop before CreateParts
            // then, and the caller's ASSERT reports the failure.
            return p.pModel != nullptr && p.sParentJoint >= 0 && m_Cast.CreateParts(part, p, nullptr);
        };
        ASSERT_TRUE(hang(1, kFace, "pl00_face", "kubi"));
        ASSERT_TRUE(hang(2, kHair, "pl00_hair", "atama"));
        // Colour 3 and variant 1 for the hair part. The hair test sets its own pairs over these.
        m_Cast.SetPartsColorIndex(2, 3, 1);
        CastAnimPlay play;
        play.pMotion = CResManager::GetRuv(kMotions, CResManager::GetRuvIndex(kMotions, "walk"));
        ASSERT_NE(play.pMotion, nullptr);
        // The three parts share one play record, so they start the same motion at the same frame.
        for (std::int32_t part = 0; part < 3; ++part) {
            m_Cast.PlayAnim(part, play);
        }
    }

    // One frame: update and sync as the frame loop does, then the passes into the 64 x 64 target.
    std::vector<std::uint8_t> Frame(std::size_t* colour, std::size_t* extra, std::size_t* shadow) {
        // Sync has to follow Update: the draw passes read the buffers that Sync publishes, not the
        // ones being updated.
        m_Cast.Update(0, 1.0f, &m_Camera);
        m_Cast.Sync();
        gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
        gpu::RenderTargetView* views[] = {m_View.get()};
        context.OMSetRenderTargets(1, views, nullptr);
        Vyxlib::CImmediateRenderDevice device;
        Vyxlib::SetViewport(0.0f, 64.0f, 64.0f, 0.0f, 1.0f, &device);
        // In 8 bits the clear colour is 51, 102, 153 (0.2, 0.4 and 0.6 times 255). The walking
        // test uses those bytes to tell background from drawn pixels, so both places must change
        // together.
        const float clear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        context.ClearRenderTargetView(m_View.get(), clear);
        Vyxlib::ResetRenderStates();
        Vyxlib::ForgetBoundRenderStates();
        gpu::CallTrace trace;
        // The trace is a local object, so it has to be taken off the context again before this
        // function returns.
        context.SetTrace(&trace);
        m_Cast.DrawPass0(&m_Camera, nullptr, nullptr);
        *colour = trace.Calls("DrawIndexed").size();
        // Clearing between the passes makes each count belong to one pass instead of adding up.
        trace.Clear();
        m_Cast.DrawExtra(&m_Camera);
        *extra = trace.Calls("DrawIndexed").size();
        trace.Clear();
        // The shadow pass draws its casters with the shader this tag names, so it is set before
        // DrawShadow.
        CasterShaderTag = MakeShaderTag("VSA0");
        m_Cast.DrawShadow(&m_Camera, 0);
        *shadow = trace.Calls("DrawIndexed").size();
        context.SetTrace(nullptr);
        context.OMSetRenderTargets(1, views, nullptr);
        return ReadPixels(*m_Target);
    }

    // SetUp reads this, so a derived fixture has to set it in its constructor; later is too late.
    bool m_FrameLoop = false;
    // Filled in the frame loop variant; m_Resources is filled in the other one.
    std::unique_ptr<TControl> m_Control;
    std::unique_ptr<restest::DataFolder> m_Folder;
    std::unique_ptr<restest::ResourceEnvironment> m_Resources;
    std::vector<FileId> m_Files;
    std::shared_ptr<gpu::Texture2D> m_Target;
    std::shared_ptr<gpu::RenderTargetView> m_View;
    Vyxlib::CCamera m_Camera;
    // Holds pointers into the loaded files, so Exit() must run before those are freed.
    CCast m_Cast;
};

// Draws one frame, checks the attachment of the face, then compares the picture with the one 30
// frames later.
TEST_F(CastRender, Pl00WalksAndDrawsInTheColourCharacterAndShadowPasses) {
    CreatePl00();
    std::size_t colour = 0;
    std::size_t extra = 0;
    std::size_t shadow = 0;
    const std::vector<std::uint8_t> first = Frame(&colour, &extra, &shadow);
    // The cast has three parts, so three indexed draws are the least when each part shows a mesh.
    EXPECT_GE(colour, 3u);
    EXPECT_GE(extra, 1u);
    EXPECT_GE(shadow, 1u);
    // The face follows the body's neck: its matrix stands at the neck joint.
    Matrix44 neck;
    m_Cast.GetJointMatrix(&neck, 0, m_Cast.GetJointIndexByName(0, "kubi"), true);
    // A part keeps two world matrices and Sync toggles the flag that tells them apart. After this
    // first Sync the flag is set, so world[0] is compared.
    const Matrix44* faceWorld =
        &m_Cast.GetPartsRecord(1)->world[(m_Cast.GetPartsRecord(1)->flags & kCastPartBuffer) ? 0 : 1];
    // Row 3 of a matrix holds the translation, so this compares heights.
    EXPECT_NEAR(faceWorld->m[3][1], neck.m[3][1], 1e-4f);
    std::vector<std::uint8_t> later;
    for (int frame = 1; frame <= 30; ++frame) {
        later = Frame(&colour, &extra, &shadow);
    }
    std::size_t drawn = 0;
    std::size_t changed = 0;
    // Four bytes per pixel, 64 x 64 pixels: 16384 bytes in all. Alpha is left out of both counts.
    for (std::size_t i = 0; i < first.size(); i += 4) {
        drawn += (first[i] == 51 && first[i + 1] == 102 && first[i + 2] == 153) ? 0 : 1;
        changed += first[i] != later[i] || first[i + 1] != later[i + 1] || first[i + 2] != later[i + 2];
    }
    // The limits are low on purpose of 4096 pixels: they ask for a visible, moving figure, not for
    // an exact picture.
    EXPECT_GT(drawn, 20u);
    EXPECT_GT(changed, 5u);
    EXPECT_EQ(m_Cast.m_iOwnerId[0], 0);
    EXPECT_EQ(m_Cast.m_iOwnerId[1], 2);
    EXPECT_EQ(m_Cast.m_iOwnerId[2], kHair);
}

// Gives one hair part different file numbers and colour pairs, and reads back what it queues for
// the material.
TEST_F(CastRender, TheHairPartTakesItsStyleRowAndHighlightColumn) {
    CreatePl00();
    struct Row {
        const char* name;
        std::int16_t file;
        std::int16_t colour;
        std::int16_t variant;
        // Equals the file number less 1483: file 1500 gives 17 and file 1582 gives 99. A file that
        // is not hair gives -1.
        std::int32_t style;
        // Six pairs when file, colour and variant are all in range, otherwise none. The style is
        // still recorded when the colour or the variant is refused.
        std::uint32_t queued;
    };
    const Row rows[] = {
        {"hair file 1500, variant 2", 1500, 4, 2, 17, 6}, {"style past the table", 1582, 4, 2, 99, 0},
        {"variant out of range", 1500, 4, 3, 17, 0},      {"colour out of range", 1500, 26, 0, 17, 0},
        {"not a hair file", 2073, 4, 0, -1, 0},
    };
    for (const Row& row : rows) {
        // The count is checked per row, so pairs left by the row before must go first.
        ClearMaterialParamQueue();
        // Changing the number in the record is enough to pass for another file; the model itself
        // stays the one already loaded.
        m_Cast.GetPartsRecord(2)->resFile = row.file;
        m_Cast.SetPartsColorIndex(2, row.colour, row.variant);
        m_Cast.AddHairHighlightParam(2, 0);
        EXPECT_EQ(m_Cast.m_iOwnerId[0], row.style) << row.name;
        EXPECT_EQ(m_Cast.m_iOwnerId[2], row.file) << row.name;
        ASSERT_EQ(GetMaterialParamQueueCount(), row.queued) << row.name;
        // For the first row parameter 6 becomes 4/255 and parameter 7 becomes 2/255. Refused rows
        // queue no values to compare.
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
    // Drops the pairs of the call above. That call was needed just to make its file the last hair
    // seen.
    ClearMaterialParamQueue();
    m_Cast.GetPartsRecord(2)->resFile = 5830;
    m_Cast.AddHairHighlightParam(2, 0);
    EXPECT_EQ(GetMaterialParamQueueCount(), 6u);
    ApplyMaterialParamOverrides();
    // The part's colour index is still 4 from the last row, so 5/255 cannot have come from it.
    EXPECT_FLOAT_EQ(GetMaterialParam(6), 5.0f / 255.0f);
    EXPECT_FLOAT_EQ(GetMaterialParam(7), 0.0f);

    // The list holds 32 pairs: of six more after 30, two fit.
    ClearMaterialParamQueue();
    // Thirty filler pairs leave room for two. The hair then offers six, and the count stops at 32
    // instead of reaching 36.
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
    // Part 0 is the body, whose file is not a hair file.
    m_Cast.AddHairHighlightParam(0, 0);
    EXPECT_EQ(GetMaterialParamQueueCount(), 0u);
}

TEST_F(CastRender, TextureSwapsOfBuiltFilesResolveTheirTextures) {
    CreatePl00();
    CastParts& body = *m_Cast.GetPartsRecord(0);
    // Entries 0 and 1 are both used below, so the pack must give at least two.
    ASSERT_GT(body.texSwapCount, 1);
    m_Cast.SetTexData(0, 0, kBody, 0, 0);
    ASSERT_NE(CResManager::GetTexture(kBody, 0), nullptr);
    EXPECT_EQ(body.texSwaps[0].m_Texture, CResManager::GetTexture(kBody, 0));
    // The pack index 9 does not exist in the body's file, so the entry resolves to no texture.
    m_Cast.SetTexData(0, 1, kBody, 9, 0);
    EXPECT_EQ(body.texSwaps[1].m_Texture, nullptr);
    m_Cast.ResetTexDataAll();
    // A file id of -1 marks an entry without a swap.
    EXPECT_EQ(body.texSwaps[0].m_FileId, -1);
    EXPECT_EQ(body.texSwaps[0].m_Texture, nullptr);
}

} // namespace

namespace {

// A hidden part normally skips its animation, but one that drives root motion must keep going or
// the character would stop travelling.
TEST_F(CastRender, ARootMotionPartKeepsPlayingWhileHidden) {
    CreatePl00();
    stCreateParts body;
    body.pModel = ModelOf(kBody, "unicos00_00");
    body.sJointNum = static_cast<std::int16_t>(CResManager::GetMaxRuv());
    // Naming a movable joint is what gives the part its root motion tracker. Part 0 is built anew
    // here because CreatePl00 left this unset.
    body.sMovableJoint = 0;
    ASSERT_TRUE(m_Cast.CreateParts(0, body, nullptr));
    ASSERT_NE(m_Cast.GetPartsRecord(0)->rootMotion, nullptr);
    CastAnimPlay play;
    play.pMotion = CResManager::GetRuv(kMotions, CResManager::GetRuvIndex(kMotions, "walk"));
    m_Cast.PlayAnim(0, play);
    EXPECT_NE(m_Cast.GetPartsRecord(0)->flags & kCastPartRootMotion, 0);
    m_Cast.SetPartsVisible(0, false);
    // Part 0 is hidden but carries root motion, so it is not skipped. Part 1 is not skipped while
    // visible, and is once hidden.
    EXPECT_FALSE(m_Cast.IsPartsAnimSkipped(0));
    EXPECT_FALSE(m_Cast.IsPartsAnimSkipped(1));
    m_Cast.SetPartsVisible(1, false);
    EXPECT_TRUE(m_Cast.IsPartsAnimSkipped(1));
    // Ten steps of 1.0 bring the motion from frame 0 to frame 10. No camera is needed for an
    // update.
    for (int frame = 0; frame < 10; ++frame) {
        m_Cast.Update(0, 1.0f, nullptr);
    }
    EXPECT_NEAR(m_Cast.GetPartsRecord(0)->motion->GetFrame(), 10.0f, 1e-4f);
    // The movable joint stands at identity in the instance's motion input.
    const Matrix44& ido = m_Cast.GetPartsInstance(0)->m_MotionMatrices[0];
    // Ten frames of walking leave no z offset in the pose, since the movement is handed out
    // through the tracker.
    EXPECT_EQ(ido.m[3][2], 0.0f);
    m_Cast.StopAnim(0);
    EXPECT_EQ(m_Cast.GetPartsRecord(0)->flags & kCastPartRootMotion, 0);
}

} // namespace

namespace {

// A stage stand-in holding pl00's cast in the real frame loop: the update worker updates it, the sync
// walk hands it over, the render worker draws its passes.
class CastStage : public Vyxlib::CTask {
public:
    // Keeps references and owns neither object. Both are fixture members, so they outlive the
    // control that holds this task.
    CastStage(CCast& cast, Vyxlib::CCamera& camera) : m_Cast(cast), m_Camera(camera) { m_sync = 1; }
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override {
        m_UpdateThread = std::this_thread::get_id();
        m_Cast.Update(0, Vyxlib::GetGameTime().frameFactorCopy, &m_Camera);
        ++m_Updates;
        return Vyxlib::kTaskRun;
    }
    void Sync() override { m_Cast.Sync(); }
    void Draw() override {
        m_DrawThread = std::this_thread::get_id();
        // Local again, as in Frame(), and detached below before it goes out of scope. One trace
        // covers all three passes, so m_Draws is their total.
        gpu::CallTrace trace;
        gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
        context.SetTrace(&trace);
        m_Cast.DrawPass0(&m_Camera, nullptr, nullptr);
        m_Cast.DrawExtra(&m_Camera);
        CasterShaderTag = MakeShaderTag("VSA0");
        m_Cast.DrawShadow(&m_Camera, 0);
        context.SetTrace(nullptr);
        m_Draws += static_cast<int>(trace.Calls("DrawIndexed").size());
    }

    CCast& m_Cast;
    Vyxlib::CCamera& m_Camera;
    // Plain ids written on the worker threads; the test reads them after the workers have stopped.
    std::thread::id m_UpdateThread;
    std::thread::id m_DrawThread;
    std::atomic<int> m_Updates{0};
    std::atomic<int> m_Draws{0};
};

class CastFrames : public CastRender {
protected:
    // Set in the constructor because the test framework calls SetUp right after it.
    CastFrames() { m_FrameLoop = true; }
};

TEST_F(CastFrames, TheWorkersUpdateAndDrawTheCastAndTheSyncWalkHandsItOver) {
    CreatePl00();
    g_pControl = m_Control.get();
    // Takes out scene factory 0 for the length of the test; the old one is kept and put back at
    // the end.
    const SceneTaskFactory loader = ReplaceSceneTaskFactory(0, nullptr);
    auto* stage =
        static_cast<CastStage*>(Vyxlib::CTask::AddChild(m_Control.get(), new CastStage(m_Cast, m_Camera), 5));
    // The stage is already in the task tree, so the workers find it from their first frame.
    StartFrameWorkers();
    for (int frame = 0; frame < 20; ++frame) {
        SyncFrame();
        Vyxlib::CTask::ReapTree(m_Control->m_child);
    }
    // Must come before the checks: it ends the threads that write the stage's members and the
    // cast.
    StopFrameWorkers();
    // One update fewer than the 20 frames is accepted, as the workers need not have finished the
    // last one.
    EXPECT_GE(stage->m_Updates, 19);
    EXPECT_NE(stage->m_UpdateThread, std::this_thread::get_id());
    EXPECT_NE(stage->m_DrawThread, std::this_thread::get_id());
    // More than 80 draws in 20 frames. A full frame has at least five (3 colour, 1 character, 1
    // shadow), so a few undrawn frames still pass.
    EXPECT_GT(stage->m_Draws, 20 * 4);
    EXPECT_GT(m_Cast.GetAnimFrame(0), 10.0f);
    // Cleared before TearDown destroys the control, so that the global is not left pointing at it.
    g_pControl = nullptr;
    ReplaceSceneTaskFactory(0, loader);
}

} // namespace

namespace {

// Checks which texture, first frame and offset a mesh gets, depending on the table that lists its
// id.
TEST_F(CastRender, TextureAnimationsFollowTheTablesOfThePartsFile) {
    ASSERT_TRUE(CResManager::IsBuilt(kAnimFile));
    ASSERT_EQ(CResManager::GetTextureNum(kAnimFile), 2);
    Vyxlib::CGex2* model = CResManager::GetGex2(kAnimFile, 0);
    ASSERT_NE(model, nullptr);
    stCreateParts part = casttest::PartOf(model);
    part.pTexture = CResManager::GetTexture(kAnimFile, 0);
    part.sResFile = static_cast<std::int16_t>(kAnimFile);
    part.sResIndex = 0;
    CastCreate create;
    create.bChara = 1;
    ASSERT_TRUE(casttest::MakeCast(m_Cast, 1, 0, part, create));
    // Variant 2 comes back as the offset of the two rows that find an entry; the row without one
    // expects 0.
    m_Cast.SetPartsColorIndex(0, 0, 2);
    // The second search looks through the files of the part's swaps.
    m_Cast.SetTexData(0, 0, kAnimFile, 0, 0);
    // Texture 1 is the pack with a single image, hence the frame count of 1 in every row.
    Vyxlib::CTextureBase* last = CResManager::GetTexture(kAnimFile, 1);
    struct Row {
        const char* name;
        std::int32_t mesh;
        std::int32_t first;
        std::int32_t offset;
    };
    const Row rows[] = {
        {"listed: the table's first frame, the variant as offset", 0, 2, 2},
        {"named by another table: its position there", 1, 0, 2},
        {"no entry, two textures, one image: the second texture still", 2, 0, 0},
    };
    for (const Row& row : rows) {
        // Cleared each time, so a pointer left by the row before cannot satisfy the check.
        model->m_TextureAnime = nullptr;
        m_Cast.ApplyTextureAnime(0, row.mesh);
        EXPECT_EQ(model->m_TextureAnime, last) << row.name;
        EXPECT_EQ(model->m_TextureAnimeFrames, 1) << row.name;
        EXPECT_EQ(model->m_TextureAnimeFirst, row.first) << row.name;
        EXPECT_EQ(model->m_TextureAnimeOffset, row.offset) << row.name;
    }
    // Without a file or an index, or with a mask, nothing is set.
    model->m_TextureAnime = nullptr;
    m_Cast.GetPartsRecord(0)->resIndex = -1;
    m_Cast.ApplyTextureAnime(0, 0);
    // The cast has a single part, so part 1 is out of range.
    m_Cast.ApplyTextureAnime(1, 0);
    EXPECT_EQ(model->m_TextureAnime, nullptr);
}

} // namespace
