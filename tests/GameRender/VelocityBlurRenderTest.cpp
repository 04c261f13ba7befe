// The velocity pass on the engine's device: "VELO" into a small velocity target, read back, and the
// camera hand-over from one pass to the next.
#include "GameRender/VelocityBlurRender.h"
#include "GameRender/ShadowCaster.h"
#include "GameRender/VelocityHistory.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/VelocityBlur.h"
#include "platform/os/DebugLog.h"
#include "tests/GameRender/ShadowScene.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"
#include "tests/support/NamedRows.h"

#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;

constexpr std::uint32_t kRigid = 8201;
constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 36;

Matrix44 Translation(float x, float y, float z) {
    Matrix44 m = kIdentityMatrix;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

bool SameMatrix(const Matrix44& a, const Matrix44& b) {
    return std::memcmp(&a, &b, sizeof(Matrix44)) == 0;
}

constexpr std::uint32_t kSkinned = 8207;

// The quad's six corners.
const std::vector<Vector4> kQuadCorners = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1},
                                           {-1, -1, 0, 1}, {1, 1, 0, 1},  {-1, 1, 0, 1}};

// The quad in the skinned format, every corner fully on bone 0.
std::shared_ptr<gpu::Buffer> MakeSkinnedQuad(gpu::Device& device) {
    return shadow_scene::MakeVertexBuffer(device, kQuadCorners, kSkinned,
                                          std::array<std::uint8_t, 8>{255, 0, 0, 0, 0, 0, 0, 0});
}

// A 2 x 2 quad in the z = 0 plane whose velocity draw moves it from last frame's place to this one's;
// the skinned one moves by its bone instead, the world matrix staying.
class MovingQuad : public CVelocityCaster {
public:
    MovingQuad(gpu::Buffer* quad, const Matrix44& previous, const Matrix44& current,
               const Matrix44* previousBone = nullptr)
        : m_Quad(quad), m_Current(current), m_Bones(previousBone != nullptr ? 1u : 0u) {
        m_History = VelocityHistory::Construct(m_Block, m_Bones);
        m_History->m_PrevWorld = previous;
        if (previousBone != nullptr) {
            m_History->StoreBones(previousBone, 1);
        }
    }
    void UploadVelocityHistory() override { m_History->Upload(m_Bones); }
    void DrawVelocity() override {
        m_Tags.push_back(CasterShaderTag);
        Vyxlib::CImmediateRenderDevice device;
        const std::uint32_t variant = m_Bones != 0 ? kSkinned : kRigid;
        SetShaders(CasterShaderTag, variant, device);
        SetShaderWorldMatrix(m_Current);
        if (m_Bones != 0) {
            SelectBoneLevel(m_Bones);
            SetBoneMatrix(0, kIdentityMatrix);
        }
        shadow_scene::DrawBuffer(m_Quad, variant, 6, 1);
    }

    gpu::Buffer* m_Quad;
    Matrix44 m_Current;
    std::uint32_t m_Bones;
    alignas(16) unsigned char m_Block[256];
    VelocityHistory* m_History;
    std::vector<std::uint32_t> m_Tags;
};

class VelocityPass : public PostEffectFixture {
protected:
    void SetUp() override {
        PostEffectFixture::SetUp();
        gpu::Device& device = *GetDeviceObject()->m_Device;
        ASSERT_TRUE(shadow_scene::RegisterEmbeddedPass("VELO", kRigid, device));
        ResizeVelocityBlur(kWidth, kHeight);
        Vyxlib::ResetRenderSettings();
        Vyxlib::SetCullMode(0);
        m_Quad = shadow_scene::MakeVertexBuffer(
            device,
            {{-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}},
            kRigid);
        ASSERT_TRUE(m_Quad);
        shadow_scene::SetLookAtCamera(m_Camera, {0.0f, 0.0f, 10.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f,
                                      100.0f, static_cast<float>(kWidth) / kHeight);
        m_Renderer = CVelocityBlurRender::Create();
        // The camera's drawn set into the constants, as the casts' draws set them.
        shadow_scene::SetCameraConstants(m_Camera);
        SetShaderParamXY(1.0f, 100.0f);
        // A first pass leaves this camera behind as last frame's.
        m_Renderer->Begin();
        m_Renderer->End(m_Camera);
    }
    void TearDown() override {
        CVelocityBlurRender::Destroy();
        m_Quad.reset();
        EngineStart::TearDown();
    }

    // The signed channels of the velocity target as -1..1, rows top first.
    std::vector<float> ReadVelocity() {
        const std::vector<std::uint8_t> bytes =
            ReadPixels(*Vyxlib::GetVelocityBlur().m_Target.m_Image.m_Texture);
        std::vector<float> v(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            v[i] = std::max(static_cast<float>(static_cast<std::int8_t>(bytes[i])) / 127.0f, -1.0f);
        }
        return v;
    }
    static const float* Texel(const std::vector<float>& v, std::uint32_t x, std::uint32_t y) {
        return &v[(std::size_t{y} * kWidth + x) * 4];
    }

    std::shared_ptr<gpu::Buffer> m_Quad;
    Vyxlib::CCamera m_Camera;
    CVelocityBlurRender* m_Renderer = nullptr;
};

struct MotionCase {
    const char* m_Name;
    float m_Dx, m_Dy;       // world motion of the quad since last frame
    float m_SignU, m_SignV; // expected sign of the texture-space velocity (v grows downwards)
};

class QuadVelocity : public VelocityPass, public testing::WithParamInterface<MotionCase> {};

// The quad's centre pixel holds its screen motion; the pixels it does not cover stay at rest.
TEST_P(QuadVelocity, pointsInTheMotionDirectionAndIsZeroAroundIt) {
    const MotionCase& c = GetParam();
    MovingQuad quad(m_Quad.get(), Translation(-c.m_Dx, -c.m_Dy, 0.0f), kIdentityMatrix);
    ASSERT_TRUE(DrawVelocityPass(m_Renderer, m_Camera, {&quad, nullptr, 0, nullptr, 0}));
    const std::vector<float> v = ReadVelocity();
    const float* centre = Texel(v, kWidth / 2, kHeight / 2);
    const auto expect = [](float value, float sign) {
        if (sign == 0.0f) {
            EXPECT_NEAR(value, 0.0f, 0.01f);
        } else {
            EXPECT_GT(value * sign, 0.02f);
        }
    };
    expect(centre[0], c.m_SignU);
    expect(centre[1], c.m_SignV);
    EXPECT_NEAR(centre[2], 1.0f, 0.01f);
    // Linear depth of the plane 10 units away between near 1 and far 100, one 8-bit step further.
    EXPECT_NEAR(centre[3], 9.0f / 99.0f + 1.0f / 127.0f, 0.006f);
    const float* corner = Texel(v, 0, 0);
    EXPECT_NEAR(corner[0], 0.0f, 0.01f);
    EXPECT_NEAR(corner[1], 0.0f, 0.01f);
    EXPECT_NEAR(corner[3], 1.0f, 0.01f);
    EXPECT_EQ(quad.m_Tags, std::vector<std::uint32_t>{MakeShaderTag("VELO")});
}

const MotionCase kMotions[] = {
    {"still", 0.0f, 0.0f, 0.0f, 0.0f}, {"right", 0.5f, 0.0f, 1.0f, 0.0f}, {"left", -0.5f, 0.0f, -1.0f, 0.0f},
    {"up", 0.0f, 0.5f, 0.0f, -1.0f},   {"down", 0.0f, -0.5f, 0.0f, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Motions, QuadVelocity, testing::ValuesIn(kMotions),
                         [](const testing::TestParamInfo<MotionCase>& row) { return row.param.m_Name; });

// The screen motion is half the clip-space step: 0.5 units at 10 units with this projection.
TEST_F(VelocityPass, aStillQuadUnderAMovingCameraMovesAgainstTheCamera) {
    m_Camera.SetEye({0.5f, 0.0f, 10.0f, 1.0f});
    m_Camera.SetTarget({0.5f, 0.0f, 0.0f, 1.0f});
    m_Camera.Calc(1.0f);
    m_Camera.Flip();
    shadow_scene::SetCameraConstants(m_Camera);
    MovingQuad quad(m_Quad.get(), kIdentityMatrix, kIdentityMatrix);
    ASSERT_TRUE(DrawVelocityPass(m_Renderer, m_Camera, {&quad, nullptr, 0, nullptr, 0}));
    Matrix44 proj;
    m_Camera.GetProjMatrix(&proj, true);
    const float expected = -0.5f * proj.m[0][0] / 10.0f * 0.5f;
    const std::vector<float> v = ReadVelocity();
    EXPECT_NEAR(Texel(v, kWidth / 2 - 4, kHeight / 2)[0], expected, 0.01f);
}

// A skinned quad reads its previous bones from the previous-bone level its record uploaded.
TEST_F(VelocityPass, aSkinnedQuadMovesWithItsBones) {
    gpu::Device& device = *GetDeviceObject()->m_Device;
    ASSERT_TRUE(shadow_scene::RegisterEmbeddedPass("VELO", kSkinned, device));
    const auto skinned = MakeSkinnedQuad(device);
    ASSERT_TRUE(skinned);
    const Matrix44 previousBone = Translation(-0.5f, 0.0f, 0.0f);
    MovingQuad quad(skinned.get(), kIdentityMatrix, kIdentityMatrix, &previousBone);
    ASSERT_TRUE(DrawVelocityPass(m_Renderer, m_Camera, {&quad, nullptr, 0, nullptr, 0}));
    const std::vector<float> v = ReadVelocity();
    const float* centre = Texel(v, kWidth / 2, kHeight / 2);
    Matrix44 proj;
    m_Camera.GetProjMatrix(&proj, true);
    EXPECT_NEAR(centre[0], 0.5f * proj.m[0][0] / 10.0f * 0.5f, 0.01f);
    EXPECT_NEAR(centre[1], 0.0f, 0.01f);
}

// The map feeds the engine's velocity blur: inside the moving quad the blur averages fine stripes
// along the motion; where nothing moved, and on the background, it leaves them as they are.
TEST_F(VelocityPass, feedsTheVelocityBlurWhichSmearsOnlyTheMovingSurface) {
    // 9.8 units away: a linear depth that the target's 8 bits round down.
    MovingQuad quad(m_Quad.get(), Translation(-2.0f, 0.0f, 0.2f), Translation(0.0f, 0.0f, 0.2f));
    ASSERT_TRUE(DrawVelocityPass(m_Renderer, m_Camera, {&quad, nullptr, 0, nullptr, 0}));
    const std::vector<float> velocity = ReadVelocity();
    // Stripes one pixel wide; the linear depth of the quad where it covers, far elsewhere.
    std::vector<float> stripes(std::size_t{kWidth} * kHeight * 4);
    std::vector<float> depth(stripes.size());
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const std::size_t i = (std::size_t{y} * kWidth + x) * 4;
            const float shade = static_cast<float>(x % 2);
            stripes[i] = stripes[i + 1] = stripes[i + 2] = shade;
            stripes[i + 3] = 1.0f;
            const bool covered = Texel(velocity, x, y)[3] < 0.5f;
            depth[i] = covered ? 8.8f / 99.0f : 1.0f;
        }
    }
    // The fixture keeps one source: the depth is a copy that holds its texture past the next one.
    Vyxlib::sTextureImage linearDepth = MakeSource(kWidth, kHeight, depth);
    Vyxlib::sTextureImage& colour = MakeSource(kWidth, kHeight, stripes);
    Vyxlib::CColorRenderTarget result;
    MakeFloatTarget(result, kWidth, kHeight);
    Vyxlib::GetDrawRenderSettings().m_VelocityBlur = {10.0f, 0.1f};
    DrawVelocityBlur(&result, &colour, &linearDepth, &m_device);
    const std::vector<float> blurred = ReadFloats(*result.m_Image.m_Texture);
    ReleaseTextureImage(&linearDepth);
    result.Release();
    const auto at = [&blurred](std::uint32_t x, std::uint32_t y) {
        return blurred[(std::size_t{y} * kWidth + x) * 4];
    };
    // The quad's left half: its taps stay on the quad and mix both shades.
    EXPECT_NEAR(at(28, kHeight / 2), 0.5f, 0.2f);
    EXPECT_NEAR(at(29, kHeight / 2), 0.5f, 0.2f);
    // At rest: the stripes as they were.
    EXPECT_EQ(at(2, kHeight / 2), 0.0f);
    EXPECT_EQ(at(3, kHeight / 2), 1.0f);
    EXPECT_EQ(at(32, 1), 0.0f);
    EXPECT_EQ(at(33, 1), 1.0f);
}

// The camera matrices a pass keeps for the next are those of the set the frame draws; the update
// side may already be writing the other set for the next frame.
TEST_F(VelocityPass, keepsTheDrawnCameraSetEvenWhenTheUpdateSetHasMovedOn) {
    Matrix44 drawnView;
    Matrix44 drawnViewProj;
    m_Camera.GetViewMatrix(&drawnView, true);
    m_Camera.GetViewProjMatrix(&drawnViewProj, true);
    m_Camera.SetEye({30.0f, 5.0f, 2.0f, 1.0f});
    m_Camera.Calc(1.0f);
    Matrix44 updateView;
    m_Camera.GetViewMatrix(&updateView, false);
    ASSERT_FALSE(SameMatrix(updateView, drawnView));

    m_Renderer->Begin();
    m_Renderer->End(m_Camera);
    m_Renderer->Begin();
    EXPECT_TRUE(SameMatrix(GetShaderBlur().m_ViewMatrixPre, drawnView));
    EXPECT_TRUE(SameMatrix(GetShaderBlur().m_ViewProjectMatrixPre, drawnViewProj));
    m_Renderer->End(m_Camera);

    // And in pixels: a still quad under a camera whose update set moved reads no motion.
    MovingQuad quad(m_Quad.get(), kIdentityMatrix, kIdentityMatrix);
    ASSERT_TRUE(DrawVelocityPass(m_Renderer, m_Camera, {&quad, nullptr, 0, nullptr, 0}));
    const std::vector<float> v = ReadVelocity();
    const float* centre = Texel(v, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(centre[0], 0.0f, 0.01f);
    EXPECT_NEAR(centre[1], 0.0f, 0.01f);
}

TEST_F(VelocityPass, opensWithTheBlurGroupDirtyAndClosesBackOnTheSceneTag) {
    ShaderDirtyWord = 0;
    {
        CVelocityMapRender scope(m_Renderer, &m_Camera);
        EXPECT_EQ(CasterShaderTag, MakeShaderTag("VELO"));
        EXPECT_NE(ShaderDirtyWord & (1u << kShaderGroupBlur), 0u);
    }
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
}

TEST_F(VelocityPass, closesAlsoWhenADrawThrows) {
    class Throwing : public CVelocityCaster {
    public:
        void UploadVelocityHistory() override {}
        void DrawVelocity() override { throw std::runtime_error("draw"); }
    } cast;
    EXPECT_THROW(DrawVelocityPass(m_Renderer, m_Camera, {&cast, nullptr, 0, nullptr, 0}), std::runtime_error);
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
}

// A cast that records which list it was drawn from.
class Recorder : public CVelocityCaster {
public:
    Recorder(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    void UploadVelocityHistory() override { m_Log.push_back("upload " + m_Name); }
    void DrawVelocity() override { m_Log.push_back("draw " + m_Name); }
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

struct ListCase {
    const char* m_Name;
    bool m_Enemies;
    bool m_Background;
    std::vector<std::string> m_Log;
};

class VelocityLists : public VelocityPass, public testing::WithParamInterface<ListCase> {};

TEST_P(VelocityLists, drawThePlayerAndTheListsTheSettingsAskFor) {
    Vyxlib::GetDrawRenderSettings().m_Switch.m_VelocityBlurEnemyEnable = GetParam().m_Enemies ? 1 : 0;
    Vyxlib::GetDrawRenderSettings().m_Switch.m_VelocityBlurBackgroundEnable = GetParam().m_Background ? 1 : 0;
    std::vector<std::string> log;
    Recorder player("player", log);
    Recorder enemy("enemy", log);
    Recorder field("field", log);
    CVelocityCaster* enemies[] = {&enemy};
    CVelocityCaster* background[] = {&field};
    ASSERT_TRUE(DrawVelocityPass(m_Renderer, m_Camera, {&player, enemies, 1, background, 1}));
    EXPECT_EQ(log, GetParam().m_Log);
}

const ListCase kLists[] = {
    {"playerOnly", false, false, {"upload player", "draw player"}},
    {"enemies", true, false, {"upload player", "draw player", "upload enemy", "draw enemy"}},
    {"background", false, true, {"upload player", "draw player", "upload field", "draw field"}},
    {"all",
     true,
     true,
     {"upload player", "draw player", "upload enemy", "draw enemy", "upload field", "draw field"}},
};
INSTANTIATE_TEST_SUITE_P(Settings, VelocityLists, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<ListCase>& row) { return row.param.m_Name; });

TEST_F(VelocityPass, withTheBlurOffDrawsNothingAndKeepsTheStoredMatrices) {
    Vyxlib::GetDrawRenderSettings().m_Switch.m_VelocityBlurEnable = 0;
    const Matrix44 view = m_Renderer->m_ViewMatrix;
    m_Camera.SetEye({3.0f, 3.0f, 3.0f, 1.0f});
    m_Camera.Calc(1.0f);
    m_Camera.Flip();
    std::vector<std::string> log;
    Recorder player("player", log);
    EXPECT_FALSE(DrawVelocityPass(m_Renderer, m_Camera, {&player, nullptr, 0, nullptr, 0}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(SameMatrix(m_Renderer->m_ViewMatrix, view));
}

TEST_F(VelocityPass, creationSetsTheBlurValuesAndANewInstanceCarriesOnFromTheLastPass) {
    EXPECT_EQ(GetVelocityBlurSampling(), 5);
    EXPECT_FLOAT_EQ(GetVelocityBlurScale(), 0.03f);
    EXPECT_EQ(CVelocityBlurRender::Create(), m_Renderer);
    const Matrix44 view = m_Renderer->m_ViewMatrix;
    CVelocityBlurRender::Destroy();
    EXPECT_EQ(CVelocityBlurRender::Get(), nullptr);
    m_Renderer = CVelocityBlurRender::Create();
    EXPECT_TRUE(SameMatrix(m_Renderer->m_ViewMatrix, view));
}

// Every velocity and pre-pass shader builds its input layout from its own vertex format and links
// with its pixel stage.
TEST_F(VelocityPass, everyPassShaderDrawsWithItsVertexFormat) {
    gpu::Device& device = *GetDeviceObject()->m_Device;
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    struct PassKey {
        char m_Tag[5];
        std::uint32_t m_Variant;
    };
    const PassKey keys[] = {{"VELO", 8201}, {"VELO", 8207}, {"PRN0", 8201}, {"PRN0", 8207},
                            {"PRA0", 8777}, {"PRA0", 8783}, {"PRG0", 8777}, {"PRG0", 8783}};
    Vyxlib::CImmediateRenderDevice immediate;
    Vyxlib::GetVelocityBlur().m_Target.Begin(&immediate);
    for (const auto& [tag, variant] : keys) {
        ASSERT_TRUE(shadow_scene::RegisterEmbeddedPass(tag, variant, device)) << tag << " " << variant;
        const auto quad =
            shadow_scene::MakeVertexBuffer(device, {{-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}}, variant);
        SelectBoneLevel(16);
        SelectPrevBoneLevel(16);
        SetShaderDirty(kShaderGroupBones);
        SetShaderDirty(kShaderGroupBonesPre);
        SetShaders(MakeShaderTag(tag), variant, immediate);
        shadow_scene::DrawBuffer(quad.get(), variant, 3, 1);
    }
    Vyxlib::GetVelocityBlur().m_Target.End(&immediate);
    EXPECT_EQ(log, "");
}

} // namespace
