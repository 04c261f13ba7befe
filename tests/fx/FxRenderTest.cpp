// The effect shaders and renderer on the engine's device: registration, batching by the call trace,
// strip splitting and pixels read back from 64 x 64 targets.
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "fx/EmitterBase.h"
#include "fx/Model.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/fx/FxTestData.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/TexturePackWriter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace gpu = platform::gpu;

// The side of the square target in pixels. With the camera below, 5 units at the origin's depth
// fill half of it, so one unit there is 32 / 5 = 6.4 pixels; the pixel positions in the tests
// follow from this.
constexpr std::uint32_t kSize = 64;

// A camera 5 units back on -z looking along +z, 90 degrees, depth 1 to 100.
void SetCamera() {
    Matrix44 view = kIdentityMatrix;
    // Vectors are rows here, so the translation sits in the fourth row. Moving the world 5 along
    // +z is the same as an eye at z = -5, and the eye position set below has to agree with it.
    view.m[3][2] = 5.0f;
    const float n = 1.0f;
    const float f = 100.0f;
    Matrix44 proj{};
    proj.m[0][0] = 1.0f;
    proj.m[1][1] = 1.0f;
    proj.m[2][2] = f / (f - n);
    proj.m[2][3] = 1.0f;
    // Together with m[2][2] this maps depth 1 to 0 and depth 100 to 1 after the division by z. The
    // origin, 5 away, lands at (500/99 - 100/99) / 5 = 0.808, the depth the soft billboard cases
    // build on.
    proj.m[3][2] = -n * f / (f - n);
    Fx::GetShaderSet().SetViewMatrix(view);
    Fx::GetShaderSet().SetProjectionMatrix(proj);
    Fx::GetShaderSet().SetEyePosition({0.0f, 0.0f, -5.0f, 1.0f});
}

// Brings up the engine, the effect shaders and renderer, and a bound target with one white
// texture. Tests emit through a rig and draw its chain, then judge the result either by the draw
// calls recorded since Trace() or by the bytes Pixels() reads back.
class FxRender : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // Draws issued through this device reach the immediate context, which is where the trace
        // listens and where the target's pixels are produced before they are read back.
        m_device.SetFrom(Vyxlib::CImmediateRenderDevice());
        gpu::Device& device = *GetDeviceObject()->m_Device;
        ASSERT_TRUE(RegisterEngineShaders(device));
        ASSERT_TRUE(Vyxlib::InitRenderStates(device));
        ASSERT_TRUE(Fx::InitShader(&device));
        ASSERT_TRUE(Fx::InitRender(&device));
        SetCamera();
        m_target.SetSize(kSize, kSize, 0);
        ASSERT_EQ(m_target.Create(), 0);
        // The target is bound here, so a test can draw at once; a test that wants another clear
        // colour has to set it and begin the target again.
        m_target.Begin(&m_device);
        // One opaque white texel leaves the particle's own colour unchanged when the two are
        // multiplied, so the pixels read back show the look's colour.
        const auto white = datakit::DdsFileBytes(datakit::RgbaDds(1, 1, {255, 255, 255, 255}));
        const auto pack = datakit::TexturePack({white});
        ASSERT_TRUE(m_texture.Construct(pack.data(), pack.size()));
    }
    void TearDown() override {
        // The context holds a plain pointer to m_trace, a member of this fixture, so it is
        // detached before the fixture goes away. What follows unbinds the textures before
        // destroying them, and releases the renderer, shaders and states while the engine's device
        // still exists.
        Context().SetTrace(nullptr);
        Fx::ClearTextures();
        Vyxlib::ClearTextureSlots(&m_device);
        m_texture.Destruct();
        m_target.Release();
        Fx::ExitRender();
        Fx::ExitShader();
        Vyxlib::ReleaseRenderStates();
        ReleaseShaders();
        EngineStart::TearDown();
    }
    static gpu::DeviceContext& Context() { return *GetDeviceObject()->m_ImmediateContext; }
    // Calls are recorded from here on, so a test starts the trace after its emission or setup to
    // count just the draws it is about.
    void Trace() { Context().SetTrace(&m_trace); }
    // Four bytes a pixel, red first and rows from the top, so pixel (x, y) starts at (y * kSize +
    // x) * 4.
    std::vector<std::uint8_t> Pixels() { return ReadPixels(*m_target.m_Image.m_Texture); }
    std::size_t Draws() const { return m_trace.Calls("DrawIndexed").size(); }

    // The emitter rig's data set draws with the white texture.
    void UseWhite(fxtest::EmitterRig& rig) {
        // The rig's data set borrows the address of this array, so it lives in the fixture, which
        // outlasts a rig made inside a test body. Looks find the white texture at index 0.
        m_textures = {&m_texture};
        rig.set.textures = m_textures.data();
        rig.set.textureCount = 1;
    }

    Vyxlib::CColorRenderTargetVr m_target;
    Vyxlib::CDeferredRenderDevice m_device{nullptr};
    gpu::CallTrace m_trace;
    Vyxlib::CTexture m_texture;
    std::vector<Vyxlib::CTextureBase*> m_textures;
};

// n vertices of a list in front of the camera, all on one degenerate point.
Fx::fxStreams Points(std::vector<float>& pos, std::vector<float>& col, std::vector<float>& uv, std::uint32_t n) {
    // The streams returned point into the caller's vectors: three floats of position, four of
    // colour and two of texture coordinates a vertex. They hold until the vectors are filled again
    // or destroyed, and the vertex count is passed separately to the draw.
    pos.assign(std::size_t{n} * 3, 0.0f);
    col.assign(std::size_t{n} * 4, 1.0f);
    uv.assign(std::size_t{n} * 2, 0.0f);
    Fx::fxStreams s;
    s.position = pos.data();
    s.color0 = col.data();
    s.uv0 = uv.data();
    return s;
}

TEST_F(FxRender, everyProgramIsRegisteredForItsTagAndMask) {
    for (std::int32_t i = 9; i <= 25; ++i) {
        const Fx::fxShaderEntry& e = Fx::GetShaderEntry(i);
        // An entry with mask 0 names no program, so there is nothing to look up for it.
        if (e.mask == 0) {
            continue;
        }
        EXPECT_NE(FindVsShader(e.tag, e.mask), nullptr) << i;
        EXPECT_NE(FindPsShader(e.tag, e.mask), nullptr) << i;
        // Entries with this mask need a second vertex shader under the same tag, for skinned
        // models, beside the one just checked.
        if (e.mask == 0x249) {
            EXPECT_NE(FindVsShader(e.tag, Fx::kMaskSkinnedModel), nullptr) << i;
        }
    }
}

TEST_F(FxRender, aMissingSourceOrARefusedCompileFailsWithTagAndMask) {
    std::string log;
    // The sink writes into log by reference and is declared after it, so it is removed before the
    // string is destroyed.
    platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    gpu::Device& device = *GetDeviceObject()->m_Device;
    EXPECT_FALSE(Fx::RegisterProgram(MakeShaderTag("fxps"), 0x2c1, device));
    EXPECT_NE(log.find("no vertex shader source for fxps mask 0x2c1"), std::string::npos) << log;
    // SetUp has already registered the programs. Emptying the registry makes InitShader create
    // them afresh, so it meets the refusal set up below; clearing the log keeps the first message
    // out of the second search.
    ReleaseShaders();
    log.clear();
    {
        // The refusal lasts for this block, so shader creation works again before the teardown.
        gpu::ScopedCreateFailure refuse(gpu::CreateCall::kPixelShader);
        EXPECT_FALSE(Fx::InitShader(&device));
    }
    EXPECT_NE(log.find("refused the pixel shader fxcl mask 0x41"), std::string::npos) << log;
}

TEST_F(FxRender, listsOfOneShaderBatchUpTo512Vertices) {
    std::vector<float> pos, col, uv;
    Fx::fxShaderAccessor& acc = Fx::SelectShader(Fx::kShaderFxct);
    Trace();
    Fx::fxStreams s = Points(pos, col, uv, 300);
    // The second list would bring the batch to 600 vertices, over the 512 limit, so it first
    // flushes the 300 already waiting. EndLook then draws the remainder, which makes two draws.
    Fx::DrawList(acc, s, 300);
    Fx::DrawList(acc, s, 300);
    Fx::EndLook();
    EXPECT_EQ(Draws(), 2u);
    m_trace.Clear();
    for (int i = 0; i < 3; ++i) {
        Fx::DrawList(acc, s, 100);
    }
    Fx::EndLook();
    const auto draws = m_trace.Calls("DrawIndexed");
    ASSERT_EQ(draws.size(), 1u);
    // The arguments are index count, first index and base vertex: three lists of 100 went out as a
    // single draw of 300.
    EXPECT_EQ(draws[0].args, "300, 0, 0");
    m_trace.Clear();
    Fx::DrawList(acc, s, 100);
    // A list of 0 vertices adds nothing to draw, yet it switches the shader. Points has also
    // refilled the vectors behind s for 100 vertices, so no later draw in this test may take more
    // than 100 from s.
    Fx::DrawList(Fx::SelectShader(Fx::kShaderFxcl), Points(pos, col, uv, 100).From(0), 0); // layout change
    Fx::fxStreams noUv = s;
    noUv.uv0 = nullptr;
    Fx::DrawList(Fx::SelectShader(Fx::kShaderFxcl), noUv, 100);
    Fx::EndLook();
    EXPECT_EQ(Draws(), 2u); // the tag change flushed the first batch
    m_trace.Clear();
    Fx::DrawStrip(Fx::SelectShader(Fx::kShaderFxct), s, 4);
    EXPECT_EQ(Draws(), 1u); // a strip is drawn at once
}

TEST_F(FxRender, aLongStripIsSplitOnEvenVerticesRepeatingTheLastTwo) {
    std::vector<float> pos, col, uv;
    Fx::fxShaderAccessor& acc = Fx::SelectShader(Fx::kShaderFxct);
    Fx::fxStreams s = Points(pos, col, uv, 1280);
    Trace();
    Fx::DrawStrip(acc, s, 1280);
    const auto draws = m_trace.Calls("DrawIndexed");
    ASSERT_EQ(draws.size(), 3u);
    // Each full piece takes 512 vertices but advances by 510, so the pieces start at 0, 510 and
    // 1020 and the last has 1280 - 1020 = 260. An odd start would reverse the winding of the
    // triangles after the cut.
    EXPECT_EQ(draws[0].args, "512, 0, 0");
    EXPECT_EQ(draws[1].args, "512, 0, 0");
    EXPECT_EQ(draws[2].args, "260, 0, 0"); // 510 + 510 + 260 = 1280, two shared at each cut
    m_trace.Clear();
    Fx::DrawList(acc, s, 1200);
    Fx::EndLook();
    const auto lists = m_trace.Calls("DrawIndexed");
    ASSERT_EQ(lists.size(), 3u);
    // A list shares no vertices between pieces and must be cut on whole triangles: 510 is the
    // largest multiple of 3 within 512, and 1200 = 510 + 510 + 180. The last piece waits in the
    // batch until EndLook.
    EXPECT_EQ(lists[0].args, "510, 0, 0");
    EXPECT_EQ(lists[2].args, "180, 0, 0");
}

TEST_F(FxRender, twoThousandBillboardsTakeTwentyFourDraws) {
    datakit::FxLookDesc look;
    look.kind = 1;
    // One emission fills the whole emitter. At two triangles, so 6 vertices, a billboard, 2000 of
    // them make 12,000, and 12,000 / 510 = 23.5 rounds up to 24 draws. No EndLook follows, so
    // DrawChain has to flush its own last batch.
    fxtest::EmitterRig rig(fxtest::OneEmitterWriter({.particleCount = 2000, .perEmission = 2000}, {}, look).Build());
    UseWhite(rig);
    rig.Emit();
    Trace();
    rig.Emitter().DrawChain(nullptr, 0);
    EXPECT_EQ(Draws(), 24u); // 12,000 list vertices in whole triangles of 510
}

// One particle drawn by a look at the origin, into a black target.
struct PixelCase {
    const char* name;
    datakit::FxLookDesc look;
    datakit::FxMotionDesc motion;
    int x, y;  // a pixel read
    int lit;   // 1: colour there, 0: dark
    datakit::FxVec3 velocity{};
};

// Blend 5 is the opaque selector in the blend table further down: the particle's colour replaces
// the target's whatever its alpha, which gives clear lit and dark readings.
datakit::FxLookDesc Look(std::uint8_t kind, datakit::FxVec3 size = {0.5f, 0.5f, 0.0f}) {
    datakit::FxLookDesc look;
    look.kind = kind;
    look.blend = 5;
    look.size = size;
    return look;
}

// The kinds drawn as rings read their inner radius from the curve named u2Scroll. With radii 1 and
// 2 the band covers 6.4 to 12.8 pixels from the centre, so a read 10 pixels out falls on it and
// one at the centre falls in the hole.
datakit::FxLookDesc Ring(float inner, std::uint8_t kind = 7) {
    datakit::FxLookDesc look = Look(kind, {1, 1, 1});
    look.u2Scroll = datakit::FxCurveDesc::Constant(inner);
    look.outerRadius = datakit::FxCurveDesc::Constant(2.0f);
    return look;
}

datakit::FxLookDesc Spiral() {
    datakit::FxLookDesc look = Look(11, {0.02f, 0.0f, 2.0f});
    look.u2Scroll = datakit::FxCurveDesc::Constant(0.5f); // inner radius
    look.v2Scroll = datakit::FxCurveDesc::Constant(1.0f); // outer size
    look.cellU = 1.5f;                                    // outer radius factor
    look.cellV = 0.0f;
    return look;
}

datakit::FxMotionDesc Moving() {
    datakit::FxMotionDesc motion;
    motion.motionMode = 1;
    return motion;
}

datakit::FxMotionDesc FacingCamera() {
    datakit::FxMotionDesc motion;
    // Equal ends of the range leave nothing to chance, so the particle gets exactly this rotation.
    motion.rotationMin = motion.rotationMax = {-kPi / 2.0f, 0.0f, 0.0f}; // the flare's y axis onto -z
    return motion;
}

// Rows of pixels run downwards, so the streak moving along +y is read at 32 - 10, about 1.6 units
// up and within its length of 2, and at 32 - 20, about 3.1 units up and past it. The corner read
// at (2, 2) lies far outside a particle of half a unit.
const PixelCase kPixelCases[] = {
    {"billboardCentre", Look(1), {}, 32, 32, 1},
    {"billboardOutside", Look(1), {}, 2, 2, 0},
    {"orientedQuad", Look(0), {}, 32, 32, 1},
    {"turnedBillboard", Look(16), {}, 32, 32, 1},
    {"ringBand", Ring(1.0f), {}, 32 + 10, 32, 1},
    {"ringHoleDark", Ring(1.0f), {}, 32, 32, 0},
    // The ground ring lies in its particle's frame: turned a quarter about x, it faces the camera.
    {"groundRingBand", Ring(1.0f, 6), FacingCamera(), 32 + 10, 32, 1},
    {"groundRingHoleDark", Ring(1.0f, 6), FacingCamera(), 32, 32, 0},
    {"shardCentre", Look(8), {}, 32, 32, 1},
    {"shardOutside", Look(8), {}, 2, 2, 0},
    {"flareFaceOn", Look(10, {1, 1, 1}), FacingCamera(), 32, 32, 1},
    {"flareEdgeOnBlack", Look(10, {1, 1, 1}), {}, 32, 32, 0},
    {"spiralBand", Spiral(), FacingCamera(), 32 + 6, 32, 1},
    {"spiralHoleDark", Spiral(), FacingCamera(), 32, 32, 0},
    {"streakAlongItsVelocity", Look(5, {0.5f, 2.0f, 0.0f}), Moving(), 32, 32 - 10, 1, {0, 1, 0}},
    {"streakEndsPastItsLength", Look(5, {0.5f, 2.0f, 0.0f}), Moving(), 32, 32 - 20, 0, {0, 1, 0}},
};

// FxRender is already a test fixture, so the parameter comes in through the interface class;
// TestWithParam would bring a second testing::Test base.
class FxPixelTest : public FxRender, public testing::WithParamInterface<PixelCase> {};

TEST_P(FxPixelTest, drawsWhereTheKindPutsIt) {
    const PixelCase& row = GetParam();
    // The same velocity as minimum and maximum makes the particle's direction certain, as the
    // streak rows need.
    fxtest::EmitterRig rig(fxtest::OneEmitterWriter(
                               {.particleCount = 1, .velocityMin = row.velocity, .velocityMax = row.velocity},
                               row.motion, row.look)
                               .Build());
    ASSERT_TRUE(rig.holder.ok);
    UseWhite(rig);
    rig.Emit();
    Trace();
    rig.Emitter().DrawChain(nullptr, 0);
    const auto pixels = Pixels();
    // Red alone is enough to tell white from black. The wide gap between the limits 200 and 30
    // leaves room for filtering and rounding without letting a half-lit pixel pass as either.
    const std::size_t at = (std::size_t(row.y) * kSize + std::size_t(row.x)) * 4;
    if (row.lit != 0) {
        EXPECT_GT(pixels[at], 200) << "red at " << row.x << "," << row.y;
    } else {
        EXPECT_LT(pixels[at], 30) << "red at " << row.x << "," << row.y;
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, FxPixelTest, testing::ValuesIn(kPixelCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A model of five objects in front of the camera; object k draws k + 1 triangles.
std::vector<std::uint8_t> FiveObjectModel() {
    datakit::Gex2ModelDesc model;
    model.attributes = 0x2 | 0x4 | 0x10 | 0x80;
    // A single triangle around the origin, its normals towards the camera; the meshes below all
    // index these three vertices.
    for (const auto& p : {std::array<float, 3>{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}}) {
        datakit::Gex2VertexDesc v;
        v.position = p;
        v.normal = {0, 0, -1};
        model.vertices.push_back(v);
    }
    model.materials = {{"3d00", 0, 0, {}}};
    for (std::uint16_t k = 0; k < 5; ++k) {
        datakit::Gex2MeshDesc mesh;
        // Repeating the triangle gives object k an index count of 3 * (k + 1), so the count in a
        // recorded draw tells which object was drawn.
        for (int t = 0; t <= k; ++t) {
            mesh.indices.insert(mesh.indices.end(), {0, 1, 2});
        }
        model.meshes.push_back(mesh);
        datakit::Gex2ObjectDesc object;
        object.name = "shard" + std::to_string(k);
        object.flags = 0;
        object.bindings = {{2, 0}, {3, k}};
        model.objects.push_back(object);
    }
    return datakit::Gex2Bytes(model);
}

TEST_F(FxRender, aModelDrawsItsObjectModuloTheObjectCountRigidThroughTheEffectProgram) {
    const auto bytes = FiveObjectModel();
    Fx::fxModel model;
    model.Init();
    EXPECT_FALSE(model.IsReady());
    ASSERT_TRUE(model.SetUp(bytes.data(), bytes.size()));
    ASSERT_TRUE(model.IsReady());
    model.SetCullFlag(true);
    // The cull flag is bit 0 of every object's flags; setting it and then clearing it shows that
    // it works both ways.
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(model.Model().GetObject(i)->m_Flags & 1u, 1u) << i;
    }
    model.SetCullFlag(false);
    EXPECT_EQ(model.Model().GetObject(3)->m_Flags & 1u, 0u);
    Fx::fxShaderAccessor& acc = Fx::SelectShader(Fx::kShaderFtct);
    // The accessor is chosen before BeginDraw, and the matrix and colour are set between BeginDraw
    // and DrawMesh, the order the model's draw is exercised in.
    model.SetAccessor(&acc);
    Trace();
    model.BeginDraw(m_device);
    model.SetWorldMatrix(kIdentityMatrix);
    model.SetColorScale({1, 1, 1, 1});
    // The model has five objects, so 7 wraps to 7 % 5 = 2, whose three triangles make the 9
    // indices expected below.
    model.DrawMesh(7, m_device);
    model.EndDraw(m_device);
    const auto draws = m_trace.Calls("DrawIndexed");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, "9, 0, 0"); // object 2: three triangles
    const auto shaders = m_trace.Calls("VSSetShader");
    ASSERT_FALSE(shaders.empty());
    // The last vertex shader bound must be the one registered under mask 0x249 and not the skinned
    // variant, which shares the tag under another mask.
    EXPECT_EQ(shaders.back().args, "#" + std::to_string(FindVsShader(MakeShaderTag("ftct"), 0x249)->GetShader()->Id()));
}

TEST_F(FxRender, aModelTheReaderRefusesIsNeverReady) {
    std::vector<std::uint8_t> bytes = FiveObjectModel();
    // Cutting the file to 24 bytes leaves far less than the model needs; SetUp has to report this
    // and leave the model not ready.
    bytes.resize(24);
    Fx::fxModel model;
    model.Init();
    EXPECT_FALSE(model.SetUp(bytes.data(), bytes.size()));
    EXPECT_FALSE(model.IsReady());
}

TEST_F(FxRender, theModelKindDrawsAModelAtEachParticle) {
    const auto bytes = FiveObjectModel();
    Fx::fxModel model;
    model.Init();
    ASSERT_TRUE(model.SetUp(bytes.data(), bytes.size()));
    datakit::FxLookDesc look;
    look.kind = 4;
    look.texture = 0; // model 0, and its colour texture
    look.corner = -1; // every object
    look.blend = 5;
    fxtest::EmitterRig rig(fxtest::OneEmitterWriter({.particleCount = 1}, {}, look).Build());
    UseWhite(rig);
    // The data set borrows this array of pointers, as it does the texture array, so both the array
    // and the model must live until the chain is drawn.
    Fx::fxModelBase* models[] = {&model};
    rig.set.models = models;
    rig.set.modelCount = 1;
    rig.Emit();
    rig.Emitter().DrawChain(nullptr, 0);
    EXPECT_EQ(model.DrawnObjects(), 5u);
    const auto pixels = Pixels();
    EXPECT_GT(pixels[(32 * kSize + 32) * 4], 200);
    EXPECT_LT(pixels[(2 * kSize + 2) * 4], 30);
}

// A checker of 8-pixel cells, red and black, as the scene colour the distortion samples.
std::vector<std::uint8_t> CheckerPack() {
    // Filling with 255 also sets the alpha, which the loop leaves alone, so both colours are
    // opaque.
    std::vector<std::uint8_t> texels(kSize * kSize * 4, 255);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            // The parity of the cell's column plus row picks the colour. The pixel (36, 36) read
            // by the distortion test is in cell (4, 4), which is even and therefore red; one cell
            // sideways gives 4 + 5, odd and black.
            const bool red = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* t = &texels[(y * kSize + x) * 4];
            t[0] = red ? 255 : 0;
            t[1] = 0;
            t[2] = 0;
        }
    }
    return datakit::TexturePack({datakit::DdsFileBytes(datakit::RgbaDds(kSize, kSize, std::move(texels)))});
}

// The distortions bend what they sample by a normal map bending to +x ((1, 0.5) -> (1, 0) x
// strength): the billboard (kind 12) samples the screen's colour, the quad (kind 14) its own colour
// texture. Both see the red and black checker; one cell of bend turns a red pixel black or back.
struct DistortionCase {
    const char* name;
    std::uint8_t kind;
    datakit::FxVec3 size;
    float cell; // the bend of one checker cell
};

class FxDistortionTest : public FxRender, public testing::WithParamInterface<DistortionCase> {};

TEST_P(FxDistortionTest, theNormalMapShiftsTheCheckerItSamples) {
    Vyxlib::CTexture checker;
    const auto checkerPack = CheckerPack();
    ASSERT_TRUE(checker.Construct(checkerPack.data(), checkerPack.size()));
    Vyxlib::CTexture normal;
    // The green value 128 / 255 = 0.502 decodes to about 0.004, so a strength of 1/8 shifts the
    // sample along y by far less than a texel.
    const auto normalPack =
        datakit::TexturePack({datakit::DdsFileBytes(datakit::RgbaDds(1, 1, {255, 128, 255, 255}))});
    ASSERT_TRUE(normal.Construct(normalPack.data(), normalPack.size()));
    const std::uint8_t kind = GetParam().kind;
    if (kind == 12) {
        Fx::SetScreenMap(&checker);
    }
    // Draws one distorting particle at the given strength and returns the red of pixel (36, 36).
    // Both calls use the same target without clearing it between them, which works because the
    // opaque blend replaces what the first one drew there.
    const auto red = [&](float strength) {
        datakit::FxLookDesc look;
        look.kind = kind;
        look.blend = 5;
        look.size = GetParam().size;
        look.texture = 0;  // the normal map
        look.texture2 = 1; // the quad's colour texture
        look.outerRadius = datakit::FxCurveDesc::Constant(strength);
        fxtest::EmitterRig rig(fxtest::OneEmitterWriter({.particleCount = 1}, {}, look).Build());
        m_textures = {&normal, &checker};
        rig.set.textures = m_textures.data();
        rig.set.textureCount = 2;
        rig.Emit();
        rig.Emitter().DrawChain(nullptr, 0);
        return static_cast<int>(Pixels()[(36 * kSize + 36) * 4]);
    };
    const int still = red(0.0f);
    const int shifted = red(GetParam().cell);
    // The screen map is a borrowed pointer, so it is reset before the checker is destroyed. The
    // check comes after the cleanup, and no fatal assertion stands between setting the map and
    // resetting it.
    Fx::SetScreenMap(nullptr);
    checker.Destruct();
    normal.Destruct();
    // Just the size of the change counts, so the test does not depend on which of the two samples
    // is the red one.
    EXPECT_GT(std::abs(still - shifted), 200) << still << " then " << shifted;
}

INSTANTIATE_TEST_SUITE_P(Kinds, FxDistortionTest,
                         // The quad's texture spans the quad (8 units, 51 pixels): a cell is 1/8 of it.
                         testing::Values(DistortionCase{"billboardOverTheScreen", 12, {2, 2, 0}, 8.0f / 64.0f},
                                         DistortionCase{"quadOverItsTexture", 14, {4, 4, 1}, 1.0f / 8.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

// One white billboard of colour (1, 0.5, 0.25) and alpha 0.5 over a target cleared to
// (0.25, 0.5, 0.75): each blend selector and variant gives its own mix.
struct BlendCase {
    const char* name;
    std::uint8_t selector;
    std::uint8_t variant;
    // Gives one channel's expected result from the particle's channel s, its alpha a and the
    // target's channel d, before clamping.
    float (*mix)(float s, float a, float d);
};

const BlendCase kBlendCases[] = {
    {"alphaByColour", 0, 0, [](float s, float a, float d) { return s * s + d * (1 - a); }},
    {"alpha", 0, 1, [](float s, float a, float d) { return s * a + d * (1 - a); }},
    {"addByColour", 1, 0, [](float s, float, float d) { return s * s + d; }},
    {"add", 1, 1, [](float s, float a, float d) { return s * a + d; }},
    {"subtractByColour", 2, 0, [](float s, float, float d) { return d - s * s; }},
    {"subtract", 2, 1, [](float s, float a, float d) { return d - s * a; }},
    {"invertUnder", 3, 0, [](float s, float a, float d) { return s * (1 - d) + d * (1 - a); }},
    {"multiply", 4, 0, [](float s, float, float d) { return s * (1 - s) + d * d; }},
    {"opaque", 5, 0, [](float s, float, float) { return s; }},
};

class FxBlendTest : public FxRender, public testing::WithParamInterface<BlendCase> {};

TEST_P(FxBlendTest, theSelectorMixesTheParticleWithTheTarget) {
    const BlendCase& row = GetParam();
    // Green equals the alpha, so red and blue separate a ByColour variant from its plain one. For
    // selector 0, blue gives 0.0625 + 0.375 = 0.4375 by colour and 0.125 + 0.375 = 0.5 by alpha, a
    // gap of 16 steps against a tolerance of 4.
    const float source[3] = {1.0f, 0.5f, 0.25f};
    const float alpha = 0.5f;
    const float target[3] = {0.25f, 0.5f, 0.75f};
    m_target.SetClearColor(target[0], target[1], target[2]);
    // SetUp began the target with its earlier clear colour; beginning it again applies the new
    // one.
    m_target.Begin(&m_device);
    datakit::FxLookDesc look = Look(1);
    look.blend = row.selector;
    look.blendVariant = row.variant;
    look.red = datakit::FxCurveDesc::Constant(source[0]);
    look.green = datakit::FxCurveDesc::Constant(source[1]);
    look.blue = datakit::FxCurveDesc::Constant(source[2]);
    look.alpha = datakit::FxCurveDesc::Constant(alpha);
    fxtest::EmitterRig rig(fxtest::OneEmitterWriter({.particleCount = 1}, {}, look).Build());
    ASSERT_TRUE(rig.holder.ok);
    UseWhite(rig);
    rig.Emit();
    rig.Emitter().DrawChain(nullptr, 0);
    const auto pixels = Pixels();
    const std::size_t at = (std::size_t{32} * kSize + 32) * 4;
    for (int c = 0; c < 3; ++c) {
        // The target stores values from 0 to 1, so results outside saturate: addByColour on red
        // gives 1 + 0.25 and reads 255, subtractByColour gives 0.25 - 1 and reads 0.
        const float want = std::clamp(row.mix(source[c], alpha, target[c]), 0.0f, 1.0f) * 255.0f;
        EXPECT_NEAR(pixels[at + static_cast<std::size_t>(c)], want, 4.0f) << "channel " << c;
    }
    EXPECT_NEAR(pixels[(std::size_t{2} * kSize + 2) * 4], target[0] * 255.0f, 2.0f) << "outside the particle";
}

INSTANTIATE_TEST_SUITE_P(Selectors, FxBlendTest, testing::ValuesIn(kBlendCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A soft billboard at the origin (depth 400/99 / 5 = 0.808 from the camera) fades over 0.1 of depth
// as it nears the scene depth behind it: a plane far behind leaves it whole, one 0.043 behind it at
// 0.43, one in front hides it.
struct SoftCase {
    const char* name;
    std::uint8_t depth; // the depth map's value, x 255
    int low, high;      // the red read, drawn white by alpha over black
};

// Worked through for 217: 217 / 255 = 0.851 lies 0.043 behind the billboard, a fade of 0.43, so
// red is near 110. 190 / 255 = 0.745 is in front of 0.808 and hides it.
const SoftCase kSoftCases[] = {
    {"planeFarBehind", 255, 240, 255},
    {"planeJustBehind", 217, 80, 140},
    {"planeInFront", 190, 0, 8},
};

class FxSoftTest : public FxRender, public testing::WithParamInterface<SoftCase> {};

TEST_P(FxSoftTest, theBillboardFadesAtTheDepthPlane) {
    const SoftCase& row = GetParam();
    Vyxlib::CTexture depth;
    const auto depthPack =
        datakit::TexturePack({datakit::DdsFileBytes(datakit::RgbaDds(1, 1, {row.depth, row.depth, row.depth, 255}))});
    ASSERT_TRUE(depth.Construct(depthPack.data(), depthPack.size()));
    // The single texel puts the same depth behind the whole screen. The pointer is borrowed and is
    // reset below before the texture is destroyed.
    Fx::SetDepthMap(&depth);
    datakit::FxLookDesc look = Look(2);
    look.soft = 1;
    // Selector 0 with variant 1 blends by alpha, so over black the red read is the fade times 255;
    // the opaque blend that Look sets would not show it.
    look.blend = 0;
    look.blendVariant = 1;
    fxtest::EmitterRig rig(fxtest::OneEmitterWriter({.particleCount = 1}, {}, look).Build());
    UseWhite(rig);
    rig.Emit();
    rig.Emitter().DrawChain(nullptr, 0);
    const int red = Pixels()[(std::size_t{32} * kSize + 32) * 4];
    Fx::SetDepthMap(nullptr);
    depth.Destruct();
    EXPECT_GE(red, row.low);
    EXPECT_LE(red, row.high);
}

INSTANTIATE_TEST_SUITE_P(Planes, FxSoftTest, testing::ValuesIn(kSoftCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A trail (kinds 18, 19) of two particles is a band from the older, 1.5 units up, to the younger at
// the origin, as wide as the look's size.
class FxTrailTest : public FxRender, public testing::WithParamInterface<std::uint8_t> {};

TEST_P(FxTrailTest, theBandRunsBetweenItsParticles) {
    datakit::FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 10.0f;
    // One particle an emission lets the test move the first away before the second appears at the
    // origin.
    fxtest::EmitterRig rig(
        fxtest::OneEmitterWriter({.particleCount = 4, .perEmission = 1}, motion, Look(GetParam(), {0.3f, 0.3f, 0.3f}))
            .Build());
    ASSERT_TRUE(rig.holder.ok);
    UseWhite(rig);
    rig.Emit();
    Fx::fxCoreBase& older = rig.Emitter().Particle(0);
    older.life = 0.5f;
    older.position = {0.0f, 1.5f, 0.0f, 1.0f};
    rig.Emit();
    ASSERT_EQ(rig.Alive(), 2);
    rig.Emitter().DrawChain(nullptr, 0);
    const auto pixels = Pixels();
    const auto red = [&](int x, int y) { return pixels[(std::size_t(y) * kSize + std::size_t(x)) * 4]; };
    // The band reaches 1.5 * 6.4 = 9.6 pixels up, from row 32 to about row 22. Row 27 is within
    // it, rows 17 and 40 are beyond its ends, and column 40 is 1.25 units aside of a band 0.3 in
    // size.
    EXPECT_GT(red(32, 27), 200) << "between the two";
    EXPECT_LT(red(32, 40), 30) << "below the younger";
    EXPECT_LT(red(32, 17), 30) << "above the older";
    EXPECT_LT(red(40, 27), 30) << "beside the band";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FxTrailTest, testing::Values(std::uint8_t{18}, std::uint8_t{19}));

// A ray (kind 13) is a triangle from the emitter's origin out along its particle, 2 units long:
// here the particle lies on +x, so the ray covers the origin's right and ends 12.8 pixels out.
TEST_F(FxRender, aRayRunsFromItsOriginOutAlongItsParticle) {
    datakit::FxLookDesc look = Look(13, {1.0f, 2.0f, 0.0f});
    fxtest::EmitterRig rig(fxtest::OneEmitterWriter({.particleCount = 1}, {}, look).Build());
    ASSERT_TRUE(rig.holder.ok);
    rig.Emit();
    ASSERT_TRUE(rig.Emitter().particles[0].IsAlive());
    // The particle is placed by hand after the emission, which fixes the ray's direction; the
    // check above makes sure that this slot holds a live particle.
    rig.Emitter().particles[0].position = {1.0f, 0.0f, 0.0f, 1.0f};
    rig.Emitter().DrawChain(nullptr, 0);
    const auto pixels = Pixels();
    const auto red = [&](int x, int y) { return pixels[(std::size_t(y) * kSize + std::size_t(x)) * 4]; };
    // The tip lies at 32 + 12.8 = 44.8, so column 42 is inside and column 48 is past it. The ray
    // widens from the origin outwards, so near its start a pixel 8 rows down is already dark.
    EXPECT_GT(red(34, 32), 200) << "next to the origin";
    EXPECT_GT(red(42, 32), 200) << "towards the tip";
    EXPECT_LT(red(28, 32), 30) << "behind the origin";
    EXPECT_LT(red(48, 32), 30) << "past the tip";
    EXPECT_LT(red(34, 40), 30) << "outside the narrow end";
}

} // namespace
