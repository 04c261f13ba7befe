// GEX2 drawing on the engine device: which material key each binding is drawn with in each pass, what
// is skipped, the joint palette level, instancing, texture animation, shader overrides, the input
// layout of a model with more attributes than its shader reads, and the joint matrices.
#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Gex2Instance.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Shader/EmbeddedShaders.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/Gex2Writer.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

using datakit::Gex2ModelDesc;

// Packs the first four characters into one integer with the first character in the lowest byte, so
// "CSB0" gives 0x30425343. The text must hold at least four characters. The cast through unsigned
// char keeps a byte of 0x80 or more from sign-extending into the bits of its neighbours.
std::uint32_t Tag(const std::string& text) {
    std::uint32_t tag = 0;
    for (int i = 0; i < 4; ++i) {
        tag |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return tag;
}

// A material that writes the key it was registered under into a shared log when applied.
class RecordingMaterial : public CGex2Shader {
public:
    // The log is held by reference, so the string vector must outlive the material. The fixture
    // owns both.
    RecordingMaterial(std::vector<std::string>& log, std::string key) : m_Log(log), m_Key(std::move(key)) {}
    void Apply(const Gex2MeshRecord*, bool, const CRenderDevice&) override { m_Log.push_back(m_Key); }
    void BindMeshTextures(CTextureBase* texture, const Gex2MeshRecord* mesh, const Gex2TextureRef* refs,
                          const void* passOn, std::int32_t mode, const CRenderDevice& device) override {
        // The pointer is kept without being read, so a test can check that the very same records
        // arrived. The call then goes on to the base class, which does the real binding; without
        // that the recording texture would see no binds.
        m_PassedOn = passOn;
        CGex2Shader::BindMeshTextures(texture, mesh, refs, passOn, mode, device);
    }
    const void* m_PassedOn = nullptr;

private:
    std::vector<std::string>& m_Log;
    std::string m_Key;
};

// Stands in for a texture and notes each bind as an (image, slot) pair. Its count of four images
// is the limit that the animation rows are measured against.
class RecordingTexture : public CTextureBase {
public:
    std::int32_t GetImageCount() const override { return 4; }
    void Bind(std::int32_t index, std::uint32_t slot, const CRenderDevice*) override {
        m_Binds.push_back({index, slot});
    }
    std::vector<std::pair<std::int32_t, std::uint32_t>> m_Binds;
};

// One triangle per mesh over `joints` joints, one object binding `materials` each with a mesh.
Gex2ModelDesc Model(const std::vector<std::string>& materials, int joints, std::uint16_t paletteMode = 0) {
    // Builds the smallest model that can be drawn. The joints form a chain: each has the one
    // before it as parent, the root has -1, and each sits one unit up in y from its parent, so
    // joint j rests at y = j + 1. The matrix tests take their expected numbers from this.
    Gex2ModelDesc model;
    // The skin flag is set just for models with joints, as it decides the joint bits of the
    // variant and the vertex layout.
    model.attributes = kGex2Position | kGex2Uv0 | (joints > 0 ? kGex2Skin : 0);
    model.paletteMode = paletteMode;
    for (int i = 0; i < 3; ++i) {
        datakit::Gex2VertexDesc v;
        v.position = {float(i & 1), float(i >> 1), 0.5f};
        v.weights = {255, 0, 0, 0};
        model.vertices.push_back(v);
    }
    datakit::Gex2ObjectDesc object;
    object.name = "body";
    // A non-zero palette mode puts a palette binding (kind 4) ahead of the materials and meshes,
    // and that palette lists the joints in their own order, 0 up to joints - 1.
    if (paletteMode != 0) {
        object.bindings.push_back({4, 0});
        model.palettes.push_back({});
        for (int j = 0; j < joints; ++j) {
            model.palettes[0].joints.push_back(std::uint8_t(j));
        }
    }
    for (std::size_t m = 0; m < materials.size(); ++m) {
        model.materials.push_back({materials[m], 0, 0, {}});
        model.meshes.push_back({{0, 1, 2}});
        // The material binding (kind 2) comes before the mesh binding (kind 3) because a mesh is
        // drawn with the material bound last before it. Material m and mesh m share an index, so
        // skipping one material costs exactly one draw.
        object.bindings.push_back({2, std::uint16_t(m)});
        object.bindings.push_back({3, std::uint16_t(m)});
    }
    model.objects.push_back(object);
    for (int j = 0; j < joints; ++j) {
        model.joints.push_back({"j" + std::to_string(j), {0, 1, 0}, j - 1});
    }
    return model;
}

// Runs a windowed engine device with a call trace attached and an empty material registry, so what
// a test sees in the log or the trace comes from its own materials and draws.
class Gex2Draw : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        ClearMaterials();
        m_Context = GetDeviceObject()->m_ImmediateContext;
        m_Device = std::make_unique<CDeferredRenderDevice>(m_Context);
        m_Context->SetTrace(&m_Trace);
    }
    void TearDown() override {
        // The trace is a member of the fixture, so the context must let go of it before the
        // fixture is gone.
        m_Context->SetTrace(nullptr);
        // The registry was given raw pointers, so it is emptied before the materials they point to
        // are destroyed.
        ClearMaterials();
        m_Materials.clear();
        // The caster tag is a global that the shadow tests change. Putting it back keeps one
        // test's caster out of the next test's depth pass.
        CasterShaderTag = MakeShaderTag("SHD0");
        EngineStart::TearDown();
    }

    // Registers a recording material whose log text is the tag and the decimal variant, for
    // example "CSB0/591". The materials are held by unique_ptr, so their addresses stay valid in
    // the registry when the vector grows.
    void Register(const std::string& tag, std::uint32_t variant) {
        m_Materials.push_back(
            std::make_unique<RecordingMaterial>(m_Log, tag + "/" + std::to_string(variant)));
        RegisterMaterial(m_Materials.back().get(), Tag(tag), variant, 0);
    }

    std::unique_ptr<CGex2> Build(const Gex2ModelDesc& desc) {
        // The bytes live in the fixture and not in a local, so the buffer given to Construct is
        // still there while the returned model is used. A second Build in the same test replaces
        // them.
        m_Bytes = datakit::Gex2Bytes(desc);
        auto model = std::make_unique<CGex2>();
        EXPECT_EQ(model->Construct(m_Bytes.data(), m_Bytes.size()), 1);
        return model;
    }

    // Counts the calls recorded under the whole name: "DrawIndexed" does not count
    // "DrawIndexedInstanced", which the instancing test depends on.
    std::size_t DrawCalls(const char* call) const { return m_Trace.Calls(call).size(); }

    platform::gpu::DeviceContext* m_Context = nullptr;
    std::unique_ptr<CDeferredRenderDevice> m_Device;
    platform::gpu::CallTrace m_Trace;
    std::vector<std::string> m_Log;
    std::vector<std::unique_ptr<RecordingMaterial>> m_Materials;
    datakit::Bytes m_Bytes;
};

// The three passes go through DrawObjects, DrawObjectsFlipped and DrawObjectsDepth, and match
// modes 0, 1 and 2 in the variant table further down.
enum class Pass { kNormal, kFlipped, kShadow };

struct KeyCase {
    const char* name;
    std::vector<std::string> materials;
    int joints;
    Pass pass;
    std::vector<std::string> applied; // keys in order
    std::size_t draws;
};

// The decimal variants are easier to follow in hex. 585 is 0x249, and 591 is the same with the
// joint bits 0x6. 16399 is 0x4009 with those bits, 8783 is 0x2249 with them, and 8199 is 0x2007.
// In the shadow row the ground material becomes VSG0 while the other one takes the caster tag.
const KeyCase kKeyCases[] = {
    {"remappedTagsDrawAsTheirBase", {"BDS2", "FRD3"}, 0, Pass::kNormal, {"BGS0/585", "FRR1/585"}, 2},
    {"skinnedAddsJointBits", {"CSB0"}, 2, Pass::kNormal, {"CSB0/591"}, 1},
    {"flippedPassSkipsWaterAndItsMeshes", {"WAT0", "CSB0"}, 2, Pass::kFlipped, {"CSB0/16399"}, 1},
    {"shadowPassDrawsGroundAsVsg0", {"BGG1", "CSB0"}, 2, Pass::kShadow, {"VSG0/8783", "VSM0/8199"}, 2},
};

class Gex2DrawKeys : public Gex2Draw, public testing::WithParamInterface<KeyCase> {};

TEST_P(Gex2DrawKeys, AppliesTheMaterialOfEachKey) {
    const KeyCase& row = GetParam();
    // All the keys are registered for each row, not just the expected ones, so choosing another
    // key of this set shows up in the log as a wrong name and not merely as a missing entry.
    for (const auto& [tag, variant] : std::vector<std::pair<const char*, std::uint32_t>>{
             {"BGS0", 585}, {"FRR1", 585}, {"CSB0", 591}, {"CSB0", 16399}, {"VSG0", 8783}, {"VSM0", 8199}}) {
        Register(tag, variant);
    }
    auto model = Build(Model(row.materials, row.joints));
    // A model without joints still gets one matrix, so the pointer handed over refers to real
    // storage. The model keeps the pointer and does not copy the matrices, so the vector has to
    // live until the draw is done.
    std::vector<Matrix44> skin(std::max(row.joints, 1), kIdentityMatrix);
    model->SetSkinMatrices(skin.data());
    model->BeginDraw(*m_Device);
    // Cleared after BeginDraw, so the count below covers the pass itself.
    m_Trace.Clear();
    switch (row.pass) {
    case Pass::kNormal:
        model->DrawObjects(*m_Device);
        break;
    case Pass::kFlipped:
        model->DrawObjectsFlipped(*m_Device);
        break;
    case Pass::kShadow:
        CasterShaderTag = MakeShaderTag("VSM0");
        model->DrawObjectsDepth(*m_Device);
        break;
    }
    EXPECT_EQ(m_Log, row.applied);
    EXPECT_EQ(DrawCalls("DrawIndexed"), row.draws);
    // Whichever pass ran, the model must be back in mode 0 afterwards, or the next plain draw
    // would ask for the variants of the wrong pass.
    EXPECT_EQ(model->m_DrawMode, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, Gex2DrawKeys, testing::ValuesIn(kKeyCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Drawn, the mesh would take whatever program the last draw left bound (a whole stage frame went black
// under a model whose tag had no shader): it is not drawn, and the tag is logged once.
TEST_F(Gex2Draw, AMissingKeyLeavesTheMaterialUnappliedAndItsMeshUndrawn) {
    std::string logged;
    // Declared after the string it writes to, so the sink is removed before the string is
    // destroyed.
    const platform::os::ScopedDebugSink sink([&logged](std::string_view line) { logged.append(line); });
    auto model = Build(Model({"QQQ0"}, 0));
    model->BeginDraw(*m_Device);
    model->DrawObjects(*m_Device);
    model->DrawObjects(*m_Device);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(DrawCalls("DrawIndexed"), 0u);
    // The whole text is compared after two draws, so a second report of the same tag would fail
    // here. 0x249 is the plain variant, 585.
    EXPECT_EQ(logged, "CGex2: no shader for tag QQQ0 variant 0x249; its meshes are not drawn\n");
}

struct PaletteCase {
    const char* name;
    int joints;
    std::uint16_t paletteMode;
    std::uint32_t capacity;
};

const PaletteCase kPaletteCases[] = {
    {"threeJointsTakeTheSixteenLevel", 3, 0, 16},
    {"seventeenJointsTakeThirtyTwo", 17, 0, 32},
    {"aPaletteOfFortyTakesSixtyFour", 40, 1, 64},
};

class Gex2DrawPalettes : public Gex2Draw, public testing::WithParamInterface<PaletteCase> {};

// No material is registered here, so the mesh itself is not drawn, yet the level must still be
// chosen and filled with the skin matrices.
TEST_P(Gex2DrawPalettes, SelectsTheSmallestLevelThatHoldsTheJoints) {
    const PaletteCase& row = GetParam();
    auto model = Build(Model({"CSB0"}, row.joints, row.paletteMode));
    std::vector<Matrix44> skin(row.joints, kIdentityMatrix);
    // Marks one matrix so that the upload can be recognised in the chosen level. Index 2 exists in
    // every row, as the smallest model has three joints.
    skin[2].m[3][0] = 7.0f;
    model->SetSkinMatrices(skin.data());
    // Starts from a level that no row expects, so a pass means that the draw made the choice and
    // did not just find it already set.
    SelectBoneLevel(256);
    model->BeginDraw(*m_Device);
    model->DrawObjects(*m_Device);
    CMatrixCBuffer& level = GetBoneChain().Selected();
    EXPECT_EQ(level.m_Capacity, row.capacity);
    // Rows go up as they are: the shaders read the block row-major.
    EXPECT_EQ(level.m_Matrices[2].m[3][0], 7.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, Gex2DrawPalettes, testing::ValuesIn(kPaletteCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Gex2Draw, InstancedDrawsEveryMeshWithTheCount) {
    Register("BGS0", 585);
    auto model = Build(Model({"BGS0"}, 0));
    model->m_DrawInstanceCount = 2;
    model->BeginDraw(*m_Device);
    m_Trace.Clear();
    model->DrawObjects(*m_Device);
    const auto calls = m_Trace.Calls("DrawIndexedInstanced");
    ASSERT_EQ(calls.size(), 1u);
    // The instance count is the second argument, after the index count of 3, so it is looked for
    // between two commas.
    EXPECT_NE(calls[0].args.find(", 2,"), std::string::npos) << calls[0].args;
    EXPECT_EQ(DrawCalls("DrawIndexed"), 0u);
}

struct AnimeCase {
    const char* name;
    // The image bound is first + offset, and the offset counts from first. With 4 frames starting
    // at 1, offset 2 gives image 3. Offset 3 gives 4, which is past the end, so it goes back to
    // first, image 1, and not to image 0.
    std::int32_t frames, first, offset;
    std::vector<std::pair<std::int32_t, std::uint32_t>> binds;
};

const AnimeCase kAnimeCases[] = {
    {"offsetPastTheEndWrapsToTheFirst", 4, 1, 3, {{1, 0}}},
    {"offsetInsideBindsFirstPlusOffset", 4, 1, 2, {{3, 0}}},
    {"moreFramesThanImagesBindsNothing", 5, 0, 1, {}},
    {"firstAtTheFrameCountBindsNothing", 4, 4, 0, {}},
};

class Gex2DrawAnime : public Gex2Draw, public testing::WithParamInterface<AnimeCase> {};

TEST_P(Gex2DrawAnime, FlippedPassBindsTheFrame) {
    const AnimeCase& row = GetParam();
    // 16399 is the flipped variant with joint bits, matching the two-joint model. Without this key
    // the mesh would be skipped and no frame could be bound.
    Register("CSB0", 16399);
    auto model = Build(Model({"CSB0"}, 2));
    std::vector<Matrix44> skin(2, kIdentityMatrix);
    model->SetSkinMatrices(skin.data());
    RecordingTexture texture;
    model->SetTextureAnime(&texture, row.frames, row.first, row.offset);
    model->BeginDraw(*m_Device);
    model->DrawObjectsFlipped(*m_Device);
    EXPECT_EQ(texture.m_Binds, row.binds);
}

INSTANTIATE_TEST_SUITE_P(Rows, Gex2DrawAnime, testing::ValuesIn(kAnimeCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct UploadCase {
    const char* name;
    bool tracks;
    // Each reference is an image index followed by its kind. Without tracks the kind serves as the
    // slot, so {3, 2} binds image 3 to slot 2, while kind 5 binds nothing. With tracks {3, 0} goes
    // to slot 1, being second in the list.
    std::vector<datakit::Gex2TextureRefDesc> refs;
    std::vector<std::pair<std::int32_t, std::uint32_t>> binds;
};

const UploadCase kUploadCases[] = {
    // With tracks only kind-0 references bind, each to the slot of its place in the material's list.
    {"tracksBindKindZeroInOrder", true, {{2, 0}, {3, 0}, {1, 1}}, {{2, 0}, {3, 1}}},
    {"noTracksBindByKind", false, {{2, 0}, {3, 2}, {1, 5}}, {{2, 0}, {3, 2}}},
};

class Gex2DrawUpload : public Gex2Draw, public testing::WithParamInterface<UploadCase> {};

// Without textures added for the draw, the material's upload takes the user value with the model's
// section-11 records and its tracks.
TEST_P(Gex2DrawUpload, UserValueTexturesBindByTheModelsTracksAndTheRecordsArePassedOn) {
    const UploadCase& row = GetParam();
    Register("CSB0", 585);
    Gex2ModelDesc desc = Model({"CSB0"}, 0);
    // The references are one list for the whole model, and the material claims its share by this
    // count, so the two must agree.
    desc.materials[0].textureCount = static_cast<std::uint16_t>(row.refs.size());
    desc.textureRefs = row.refs;
    desc.section11.push_back({});
    desc.section11[0][0] = 7;
    // A single parameter entry on the material is enough to give the model tracks and switch the
    // binding rule.
    if (row.tracks) {
        desc.materials[0].params.push_back({0.5f, {}, {}});
    }
    auto model = Build(desc);
    RecordingTexture texture;
    model->SetUserData(&texture);
    model->BeginDraw(*m_Device);
    model->DrawObjects(*m_Device);
    EXPECT_EQ(texture.m_Binds, row.binds);
    // Stops the test here when there are no records, since the last check reads through this
    // pointer.
    ASSERT_NE(model->m_Section11, nullptr);
    EXPECT_EQ(m_Materials.back()->m_PassedOn, model->m_Section11);
    EXPECT_EQ(model->m_Section11[0], 7);
}

INSTANTIATE_TEST_SUITE_P(Rows, Gex2DrawUpload, testing::ValuesIn(kUploadCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Overrides are numbered from 1 and a model holds eight. MT00 takes 1, and the seven XX00 variants
// 0 to 6 take 2 to 8, so an entry is told apart by tag and variant together. One more returns -1.
TEST_F(Gex2Draw, ShaderOverridesRegisterOnceAndRefuseANinth) {
    auto model = Build(Model({"CSB0"}, 0));
    EXPECT_TRUE(model->SelectShaderTag(MakeShaderTag("MT00")));
    EXPECT_TRUE(model->SelectShaderTag(MakeShaderTag("MT00")));
    EXPECT_EQ(model->m_OverrideCount, 1u);
    EXPECT_EQ(model->m_SelectedOverride, 1u);
    for (std::uint32_t v = 0; v < 7; ++v) {
        EXPECT_EQ(model->RegisterShaderOverride(MakeShaderTag("XX00"), v), static_cast<std::int32_t>(v + 2));
    }
    EXPECT_EQ(model->RegisterShaderOverride(MakeShaderTag("XX00"), 99), -1);
    EXPECT_FALSE(model->SelectShaderOverrideIndex(9));
    // Variant 3 of XX00 was the fourth one added after MT00, hence index 5.
    EXPECT_TRUE(model->SelectShaderOverride(MakeShaderTag("XX00"), 3));
    EXPECT_EQ(model->m_SelectedOverride, 5u);

    // The override's tag draws with the variant of the pass, not the stored one.
    Register("MT00", 585);
    model->SelectShaderOverrideIndex(1);
    model->BeginDraw(*m_Device);
    model->DrawObjects(*m_Device);
    EXPECT_EQ(m_Log, std::vector<std::string>{"MT00/585"});
}

// One call to GetShaderVariant: the model's attribute flags and joints, plus the tag and mode that
// are passed in.
struct VariantCase {
    const char* name;
    std::uint16_t attributes;
    bool joints;
    const char* tag;
    std::uint32_t mode;
    std::uint32_t variant;
};

// Joints add 0x6 and, in mode 0, tangents add 0x30, turning 0x249 into 0x279. The second row has
// no uv 0 flag and still carries all of 0x249. In mode 1 tangents change more, 0x4679 against
// 0x4009. In mode 2 the tag decides the base value: 0x2249 for VSG0, 0x2007 for skinned PRN0 and
// 0x2009 for plain CSB0.
const VariantCase kVariantCases[] = {
    {"plain", kGex2Position | kGex2Uv0, false, "CSB0", 0, 0x249},
    {"tangentsAndExtras", kGex2Position | kGex2Tangent | kGex2Extra0 | kGex2Extra1 | kGex2Uv1 | kGex2Uv2,
     false, "CSB0", 0, 0x279 | 0x80 | 0x100 | 0x400 | 0x800},
    {"flippedWithTangents", kGex2Position | kGex2Tangent, true, "CSB0", 1, 0x4679 | 0x6},
    {"flippedPlain", kGex2Position, false, "CSB0", 1, 0x4009},
    {"depthGround", kGex2Position, false, "VSG0", 2, 0x2249},
    {"depthOpaque", kGex2Position, true, "PRN0", 2, 0x2007},
    {"depthOther", kGex2Position, false, "CSB0", 2, 0x2009},
};

class Gex2DrawVariants : public Gex2Draw, public testing::WithParamInterface<VariantCase> {};

TEST_P(Gex2DrawVariants, VariantFollowsFlagsAndMode) {
    const VariantCase& row = GetParam();
    Gex2ModelDesc desc = Model({"CSB0"}, row.joints ? 1 : 0);
    // Replaces the flags that Model chose, so the row alone decides them. The skin flag is added
    // back when there are joints, to keep flags and joints in step.
    desc.attributes = row.attributes | (row.joints ? kGex2Skin : 0);
    auto model = Build(desc);
    // The tag comes from the row and not from the model's material, since a pass may ask for a
    // variant under a replaced tag.
    EXPECT_EQ(model->GetShaderVariant(Tag(row.tag), row.mode), row.variant);
}

INSTANTIATE_TEST_SUITE_P(Rows, Gex2DrawVariants, testing::ValuesIn(kVariantCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The alpha-tested skinned caster reads position, skin, normal, colour and uv 0; a model with tangents
// holds them between normal and colour, so the packed layout of the caster's mask would read the
// tangent as colour.
TEST_F(Gex2Draw, LayoutFollowsTheModelsAttributeOffsets) {
    // The real vertex shader is needed here, as the input layout is made to fit what that shader
    // reads. 8783 is the skinned depth variant 0x224F, the same one the pass will ask for.
    const EmbeddedShader* vs = FindEmbeddedShader("VSA0", 8783, false);
    ASSERT_NE(vs, nullptr);
    ASSERT_GE(RegisterVsShader(MakeShaderTag("VSA0"), 8783, vs->m_Source, std::strlen(vs->m_Source),
                               *GetDeviceObject()->m_Device),
              0);
    m_Materials.push_back(std::make_unique<RecordingMaterial>(m_Log, "VSA0"));
    RegisterMaterial(m_Materials.back().get(), MakeShaderTag("VSA0"), 8783, 0);

    Gex2ModelDesc desc = Model({"CSB0"}, 2);
    // The tangent flag brings in both tangent and binormal, 12 bytes each, between the normal at
    // 20 and the colour. That moves the colour from 32 to 56 and uv 0 to 72, for a stride of 80.
    desc.attributes = kGex2Position | kGex2Skin | kGex2Normal | kGex2Tangent | kGex2Color | kGex2Uv0;
    auto model = Build(desc);
    std::vector<Matrix44> skin(2, kIdentityMatrix);
    model->SetSkinMatrices(skin.data());
    CasterShaderTag = MakeShaderTag("VSA0");
    model->BeginDraw(*m_Device);
    model->DrawObjectsDepth(*m_Device);
    ASSERT_EQ(m_Log, std::vector<std::string>{"VSA0"});
    const platform::gpu::InputLayout* layout = model->GetInputLayout();
    ASSERT_NE(layout, nullptr);
    std::vector<std::pair<int, std::uint32_t>> offsets;
    for (const auto& element : layout->Elements()) {
        offsets.push_back({element.location, element.offset});
    }
    // position, weights, indices, normal, tangent, binormal, colour, uv 0.
    const std::vector<std::pair<int, std::uint32_t>> expected = {{0, 0},  {1, 12}, {2, 16}, {3, 20},
                                                                 {4, 32}, {5, 44}, {6, 56}, {9, 72}};
    EXPECT_EQ(offsets, expected);
    EXPECT_EQ(model->GetStream(0).m_Stride, 80u);
}

TEST_F(Gex2Draw, JointWorldAndSkinFollowParentsAndInverseBinds) {
    auto model = Build(Model({"CSB0"}, 3));
    std::vector<Matrix44> motion(3, kIdentityMatrix);
    motion[1].m[3][0] = 2.0f; // joint 1 moves along x
    std::vector<Matrix44> world(3), skin(3);
    // World matrices accumulate down the chain: joint 2 ends at y = 1 + 1 + 1 = 3 and takes x = 2
    // from joint 1. Skinning then removes the rest pose, so y returns to 0 and the x move stays.
    model->CalcMatricesDirect(skin.data(), world.data(), motion.data());
    // Rest offsets are (0, 1, 0) each; joint 2 inherits joint 1's move.
    EXPECT_FLOAT_EQ(world[2].m[3][0], 2.0f);
    EXPECT_FLOAT_EQ(world[2].m[3][1], 3.0f);
    // At rest the skinning is the identity; joint 1's move shows in 1 and 2.
    EXPECT_FLOAT_EQ(skin[0].m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(skin[2].m[3][0], 2.0f);
    EXPECT_NEAR(skin[2].m[3][1], 0.0f, 1e-5f);

    // Mapped: an undriven joint stands at its rest offset.
    const std::int32_t map[3] = {0, -1, 1};
    model->CalcMatrices(skin.data(), world.data(), motion.data(), map);
    EXPECT_FLOAT_EQ(world[1].m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(world[2].m[3][0], 2.0f);

    // A name's place in this list becomes the motion index of the joint it names: j2 gets 0 and j0
    // gets 1. j1 is not listed and gets 0xFFFF.
    const std::uint32_t hashes[2] = {datakit::NameHash("j2"), datakit::NameHash("j0")};
    model->BindJointNames(hashes, 2);
    EXPECT_EQ(model->GetJoints()[0].m_MotionMap, 1);
    EXPECT_EQ(model->GetJoints()[1].m_MotionMap, 0xFFFF);
    EXPECT_EQ(model->GetJoints()[2].m_MotionMap, 0);
    EXPECT_EQ(model->FindJointByName("j1"), 1);
    EXPECT_EQ(model->FindJointByName(nullptr), -1);
}

TEST_F(Gex2Draw, OneJointAtATimeMatchesTheWholeEvaluation) {
    auto model = Build(Model({"CSB0"}, 3));
    std::vector<Matrix44> motion(3, kIdentityMatrix);
    motion[1].m[3][0] = 2.0f;
    // Joints 1 and 2 share motion 1, so the x moves add up to 4 at joint 2.
    const std::int32_t map[3] = {0, 1, 1};
    std::vector<Matrix44> world(3), skin(3);
    model->CalcMatrices(skin.data(), world.data(), motion.data(), map);
    // Joint 2 evaluated alone from its parent's world matrix and the local matrix its map names.
    Matrix44 one;
    // Takes the joint's local matrix itself, not the whole motion array, and needs the parent's
    // world matrix to be ready in the array.
    model->CalcJointWorld(&one, world.data(), &motion[1], map, 2);
    EXPECT_FLOAT_EQ(one.m[3][0], world[2].m[3][0]);
    EXPECT_FLOAT_EQ(one.m[3][1], world[2].m[3][1]);
    Matrix44 oneSkin;
    model->CalcSkinMatrix(&oneSkin, one, 2);
    EXPECT_FLOAT_EQ(oneSkin.m[3][0], skin[2].m[3][0]);
    EXPECT_NEAR(oneSkin.m[3][1], skin[2].m[3][1], 1e-5f);
    // Without a map the joint stands at its rest offset on its parent; the root has no parent.
    model->CalcJointWorld(&one, world.data(), &motion[1], nullptr, 2);
    // With no map the motion matrix passed in is ignored: x stays at the parent's 2 and does not
    // become 4.
    EXPECT_FLOAT_EQ(one.m[3][0], world[1].m[3][0]);
    model->CalcJointWorld(&one, world.data(), nullptr, nullptr, 0);
    EXPECT_FLOAT_EQ(one.m[3][1], 1.0f);
    // Joints past the model leave the output alone.
    one.m[3][0] = 9.0f;
    model->CalcJointWorld(&one, world.data(), nullptr, nullptr, 3);
    model->CalcSkinMatrix(&one, world[0], 3);
    EXPECT_EQ(one.m[3][0], 9.0f);
}

TEST_F(Gex2Draw, InstanceOfFortyJointsTakes7840BytesAndMapsEachJointToItself) {
    auto model = Build(Model({"CSB0"}, 40));
    // Declared after the model it points to, so the instance is destroyed first.
    CGex2Instance instance;
    instance.Construct(model.get(), nullptr, -1);
    // 7840 bytes is 196 for each of the 40 joints.
    EXPECT_EQ(CGex2Instance::CalcBufferSize(40), 7840u);
    EXPECT_NE(instance.m_OwnedBuffer, nullptr);
    ASSERT_EQ(instance.GetJointCount(), 40u);
    for (std::int32_t j = 0; j < 40; ++j) {
        EXPECT_EQ(instance.m_JointMap[j], j);
    }
}

TEST_F(Gex2Draw, InstanceDisabledJointStandsAtItsRestOffset) {
    auto model = Build(Model({"CSB0"}, 3));
    CGex2Instance instance;
    instance.Construct(model.get(), nullptr, -1);
    for (int j = 0; j < 3; ++j) {
        // Sets just the z translation, so the sums below rely on Construct having left the rest of
        // each matrix as the identity.
        instance.m_MotionMatrices[j].m[3][2] = 5.0f;
    }
    const std::uint32_t hash = datakit::NameHash("j1");
    // Must come before Update, which works out the joint matrices from the motion. Were j1 still
    // driven, its z would be 10.
    instance.DisableJointsByHash(&hash, 1);
    instance.Update(0, 0, 0);
    Matrix44 joint;
    instance.GetJointMatrix(&joint, 1);
    EXPECT_FLOAT_EQ(joint.m[3][1], 2.0f);
    EXPECT_FLOAT_EQ(joint.m[3][2], 5.0f); // only its parent's motion
    instance.GetJointMatrix(&joint, 2);
    // The root's 5 plus joint 2's own 5: disabling a joint drops its own motion and not that of
    // its children.
    EXPECT_FLOAT_EQ(joint.m[3][2], 10.0f);
}

TEST_F(Gex2Draw, InstanceDrawHandsItsMatricesAndHookToTheModel) {
    Register("CSB0", 591);
    auto model = Build(Model({"CSB0"}, 2));
    CGex2Instance instance;
    instance.Construct(model.get(), nullptr, -1);
    instance.Update(0, 0, 0);
    instance.BeginDraw(*m_Device);
    // The model borrows the instance's matrices by pointer, so the instance must stay alive until
    // its draw has ended.
    EXPECT_EQ(model->m_SkinMatrices, instance.m_SkinMatrices);
    EXPECT_NE(model->m_MaterialHook, nullptr);
    instance.DrawObjects(*m_Device);
    EXPECT_EQ(m_Log, std::vector<std::string>{"CSB0/591"});
    instance.EndDraw(*m_Device);
    // EndDraw takes the hook and the user value off again, so a model shared between instances
    // does not carry one instance's state into the next draw.
    EXPECT_EQ(model->m_MaterialHook, nullptr);
    EXPECT_EQ(model->GetUserData(), nullptr);
}

} // namespace
} // namespace Vyxlib
