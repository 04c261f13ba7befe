// The stage field's model loaded the way the action scene loads it (the stage's three files requested,
// the touch table matched, the load block sized and filled): one cast part per model of the pack, each in
// the pass of its name's transparency class, "_s" parts held at the identity, the pack's motions looping,
// and both opaque passes drawing with the shadow renderer's shade brightness and handing it back.
#include "Game/Scene/FieldCtrl.h"
#include "GameRender/CascadeVariantShadowRender.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Engine/Touch/TouchTestMesh.h"
#include "tests/support/EngineFiles.h"
#include "tools/datakit/CollisionBlockWriter.h"
#include "tools/datakit/ModelPackWriter.h"
#include "tools/datakit/TouchTableWriter.h"
#include "tools/sampledata/SampleStage.h"
#include "tools/sampledata/SampleStageModel.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr FileId kModelFile = sampledata::kStageModelFile;

struct AlignedFree {
    void operator()(void* p) const { std::free(p); }
};

datakit::ModelPackPart Box(const char* name, bool moves = false) {
    datakit::ModelPackPart part;
    part.name = name;
    datakit::AddBoxQuads(part.quads, {-1, 0, -1}, {1, 1, 1});
    part.moves = moves;
    return part;
}

class FieldModel : public EngineFiles {
protected:
    void SetUp() override {
        EngineFiles::SetUp();
        GetDeviceObject()->m_ImmediateContext->SetTrace(&m_trace);
    }
    void TearDown() override {
        GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
        m_field.Exit();
        m_buffer.reset();
        EngineFiles::TearDown();
    }

    // Stage 0's touch table and stage file beside `pack` as its model pack; `slack` bytes off the load
    // block the field asks for.
    void LoadStage(const datakit::Bytes& pack, std::uint32_t slack = 0,
                   const datakit::Bytes& touch = sampledata::StageTouchFile()) {
        AddFile(kModelFile, "model.bin", pack);
        AddFile(sampledata::kStageTouchFile, "touch.bin", touch);
        AddFile(sampledata::kStageFile, "stage.bin", sampledata::StageFile());
        ASSERT_TRUE(m_folder->InstallTable());
        m_field.Init();
        m_field.SetStage(0, 0);
        ASSERT_TRUE(restest::WaitLoadEnd());
        ASSERT_TRUE(m_field.AfterLoad());
        const std::uint32_t size = m_field.GetLoadSize();
        m_buffer.reset(std::aligned_alloc(16, (size + 15u) / 16u * 16u));
        ASSERT_TRUE(m_field.Load(m_buffer.get(), size - slack));
    }
    CField& Field() { return *m_field.GetCurrent(); }
    std::size_t Draws() {
        const std::size_t n = m_trace.Calls("DrawIndexed").size();
        m_trace.Clear();
        return n;
    }

    std::unique_ptr<void, AlignedFree> m_buffer;
    CFieldCtrl m_field;
    platform::gpu::CallTrace m_trace;
};

TEST_F(FieldModel, eachPartDrawsInItsClassPassAndTheFixedPartsKeepTheIdentity) {
    struct Row {
        const char* name;
        std::int32_t pass;
        std::int32_t fixedSlot;
    };
    const Row rows[] = {{"f_floor", 0, -1},   {"f_glass_o", 1, -1}, {"f_veil_a", 2, -1},
                        {"f_sky_s", 0, 0},    {"f_rock_s_o", 1, 1}, {"f_mist_s_a", 2, 2},
                        {"f_ramp_oa", 1, -1}, {"f_gate_a_s", 2, 2}};
    std::vector<datakit::ModelPackPart> parts;
    for (const Row& row : rows) {
        parts.push_back(Box(row.name));
    }
    LoadStage(datakit::ModelPackFile(parts, {}));
    CField& field = Field();
    ASSERT_EQ(field.GetPartsNum(), static_cast<std::int32_t>(std::size(rows)));
    EXPECT_EQ(field.GetObjType(), OBJ_TYPE_FIELD);
    for (std::int32_t i = 0; i < field.GetPartsNum(); ++i) {
        EXPECT_EQ(field.GetPartsRecord(i)->drawPass, rows[i].pass) << rows[i].name;
    }
    EXPECT_EQ(field.GetFixedPart(0), 3);
    EXPECT_EQ(field.GetFixedPart(1), 4);
    EXPECT_EQ(field.GetFixedPart(2), 7) << "the later of two parts for one slot";
    // Moved and scaled, the field carries its parts but not the fixed ones.
    field.SetPos({10.0f, 0.0f, 0.0f, 1.0f});
    field.SetScale({2.0f, 2.0f, 2.0f, 0.0f});
    field.UpdateMatrix();
    for (std::int32_t i = 0; i < field.GetPartsNum(); ++i) {
        const Matrix44& m = *field.GetPartsMatrix(i);
        const bool fixed = i == 3 || i == 4 || i == 7;
        EXPECT_FLOAT_EQ(m.m[3][0], fixed ? 0.0f : 10.0f) << rows[i].name;
        EXPECT_FLOAT_EQ(m.m[0][0], fixed ? 1.0f : 2.0f) << rows[i].name;
    }
}

TEST_F(FieldModel, aPartWithAMotionOfItsNameLoopsIt) {
    LoadStage(datakit::ModelPackFile({Box("f_floor"), Box("f_flag", true)}, {30, 0.5f, 0.0f}));
    CField& field = Field();
    ASSERT_EQ(field.GetPartsNum(), 2);
    float last = field.GetAnimFrame(1);
    bool advanced = false;
    bool wrapped = false;
    for (int frame = 0; frame < 40; ++frame) {
        field.Update(0, 1.0f, nullptr);
        const float now = field.GetAnimFrame(1);
        advanced = advanced || now > last;
        wrapped = wrapped || now < last;
        last = now;
    }
    EXPECT_TRUE(advanced);
    EXPECT_TRUE(wrapped) << "30 frames played 40 times over start again";
    EXPECT_EQ(field.GetAnimFrame(0), 0.0f) << "the floor has no motion";
}

TEST_F(FieldModel, theSampleStageDrawsItsPassesWithTheShadeBrightnessAndHandsItBack) {
    LoadStage(sampledata::StageModelFile());
    CField& field = Field();
    ASSERT_EQ(field.GetPartsNum(), 9);
    EXPECT_EQ(field.GetFixedPart(0), 8) << "the backdrop";
    field.Update(0, 1.0f, nullptr);
    field.Sync();
    CShaderParamSet& params = GetDrawShaderParams();
    params.SetExShadowParamW(0.25f);
    Vyxlib::CCamera camera;
    camera.Init();
    camera.SetEye({0.0f, 30.0f, 40.0f, 1.0f});
    camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
    camera.Calc(1.0f);
    camera.Flip();
    Draws();
    field.DrawPass0(&camera, nullptr, nullptr);
    EXPECT_EQ(Draws(), 8u) << "floor, checker, pit, ramp, walls, pole, flag and backdrop: all but the water";
    EXPECT_FLOAT_EQ(params.Get(&ShaderGroupShadow::m_ExShadowParam)[0].w, 0.25f);
    field.DrawPass1(&camera, nullptr, nullptr);
    EXPECT_EQ(Draws(), 1u) << "the water";
    EXPECT_FLOAT_EQ(params.Get(&ShaderGroupShadow::m_ExShadowParam)[0].w, 0.25f);
    // The collision came with it: the floor stands at y 0, the pit opens at (15, 15).
    TouchHit hit;
    EXPECT_TRUE(m_field.CheckLineHit({0, 5, 0, 0}, {0, -5, 0, 0}, &hit, CFieldCtrl::kAllKinds, false));
    EXPECT_FALSE(m_field.HitFloorLine({15, 5, 15, 0}, {15, -5, 15, 0}, &hit));
}

TEST_F(FieldModel, aShortLoadBlockLeavesTheModelOutAndKeepsTheCollision) {
    LoadStage(sampledata::StageModelFile(), 16);
    EXPECT_EQ(Field().GetPartsNum(), 0);
    TouchHit hit;
    EXPECT_TRUE(m_field.CheckLineHit({0, 5, 0, 0}, {0, -5, 0, 0}, &hit, CFieldCtrl::kAllKinds, false));
}

// A floor grid of no columns and 855,638,016 rows agreed with its zero cells, and every query walked the
// rows: the stage loads without its floor, says which file lost it, and a query through it ends at once.
TEST_F(FieldModel, aFloorWhoseGridDoesNotFitItsBlockIsLeftOutWithItsFileNamed) {
    datakit::CollisionMesh mesh;
    mesh.materials = {{"g_stone", 1}};
    mesh.parts = {{{{0, {touchtest::UpQuad(mesh, -20, -20, 20, 20, 0)}}}}};
    datakit::CollisionBlockLayout layout;
    datakit::Bytes floor = datakit::CollisionBlock(mesh, {true, 10.0f}, &layout);
    const auto put = [&](std::size_t at, std::uint32_t value) { std::memcpy(floor.data() + at, &value, 4); };
    put(layout.grid + 12, 0);
    put(layout.grid + 16, 855638016u);
    put(layout.grid + 20, 0);
    std::string log;
    {
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        LoadStage(sampledata::StageModelFile(), 0,
                  datakit::TouchTableFile({{"touch_yuka", floor}, {"touch_kabe", sampledata::StageWallBlock()}}));
    }
    EXPECT_EQ(Field().GetPart(kFieldFloor), nullptr);
    EXPECT_NE(Field().GetPart(kFieldWall), nullptr);
    EXPECT_NE(log.find("CField: touch table 14015: its floor part is refused\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("its wall part"), std::string::npos);
    TouchHit hit;
    EXPECT_FALSE(m_field.CheckLineHit({0, 5, 0, 0}, {0, -5, 0, 0}, &hit, CFieldCtrl::kAllKinds, false));
}

} // namespace
