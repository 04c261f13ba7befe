// GEX2 set-up on the engine device: the converted forms, the sizes the resource layer reserves, the
// buffers made, and the refusal of data whose offsets, counts or indices do not hold together.
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Trace.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/Gex2Writer.h"

#include <cstring>
#include <functional>
#include <string>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

using datakit::Bytes;
using datakit::Gex2ModelDesc;

// Two triangles of a skinned quad over two joints, one material with a texture, one palette.
Gex2ModelDesc Quad() {
    Gex2ModelDesc model;
    model.attributes = kGex2Position | kGex2Skin | kGex2Uv0;
    // Bit 0 of i gives x and bit 1 gives y, so the corners run (0,0), (1,0), (0,1), (1,1) at z =
    // 0.5. Vertices 2 and 3 hang fully on joint 1, the other two on joint 0.
    for (int i = 0; i < 4; ++i) {
        datakit::Gex2VertexDesc v;
        v.position = {float(i & 1), float(i >> 1), 0.5f};
        v.weights = {255, 0, 0, 0};
        v.joints = {std::uint8_t(i >> 1), 0, 0, 0};
        v.uv[0] = {float(i & 1), float(i >> 1)};
        model.vertices.push_back(v);
    }
    model.meshes.push_back({{0, 1, 2, 2, 1, 3}});
    model.materials.push_back({"CSB0", 0, 1, {}});
    model.textureRefs.push_back({3, 0});
    datakit::Gex2ObjectDesc object;
    object.name = "body";
    // Each pair is a kind and an index: kind 4 is a palette, 2 a material and 3 a mesh. The edge
    // rows swap or drop entries here, and several refusals patch the codes written from this list.
    object.bindings = {{4, 0}, {2, 0}, {3, 0}};
    model.objects.push_back(object);
    // The last value is the parent's index, with -1 for the root. A parent has to come before its
    // child, and the second joint's height of 1 is what its inverse bind matrix later undoes.
    model.joints = {{"ido", {0, 0, 0}, -1}, {"mune", {0, 1, 0}, 0}};
    model.palettes.push_back({{0, 1}});
    return model;
}

// The header keeps a table of 64-bit section offsets from byte 40, eight bytes to a section. They
// are copied out with memcpy because a byte array promises no alignment for a 64-bit read.
std::uint64_t SectionOffset(const Bytes& bytes, std::uint32_t k) {
    std::uint64_t offset = 0;
    std::memcpy(&offset, bytes.data() + 40 + 8 * k, 8);
    return offset;
}
// The extended block has an offset table of its own from byte 224, indexed by its own section
// constants. Passing one of those to SectionOffset would read an unrelated entry.
std::uint64_t ExtendedOffset(const Bytes& bytes, std::uint32_t k) {
    std::uint64_t offset = 0;
    std::memcpy(&offset, bytes.data() + 224 + 8 * k, 8);
    return offset;
}
// The type argument sets how many bytes are overwritten, so it must match the width of the field.
// The offset is not checked and has to lie inside the data.
template <typename T> void Poke(Bytes& bytes, std::uint64_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Construct makes GPU buffers, so tests that expect it to succeed need the engine device started
// first. The base set-up has to run before Start.
class Gex2Setup : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
    }
};

// The change is made to the description before it is turned into bytes, so a row tests well-formed
// data. Damaged bytes belong to the refusal table further down.
struct EdgeCase {
    const char* name;
    std::function<void(Gex2ModelDesc&)> change;
    std::function<void(const CGex2&)> check;
};

// Sizes follow from the quad: a position is three floats, so the stride is 12 and four vertices
// take 48 bytes. Six indices take 12 bytes at two each and 24 at four each.
const EdgeCase kEdgeCases[] = {
    {"positionsOnlyGiveStride12",
     [](Gex2ModelDesc& m) {
         m.attributes = kGex2Position;
         m.joints.clear();
         m.palettes.clear();
         m.objects[0].bindings = {{2, 0}, {3, 0}};
     },
     [](const CGex2& model) {
         EXPECT_EQ(model.GetStream(0).m_Stride, 12u);
         EXPECT_EQ(model.GetStream(0).m_Buffer->Desc().byteWidth, 48u);
     }},
    {"fourZeroWeightsBecomeOneFullWeight",
     [](Gex2ModelDesc& m) {
         m.vertices[2].weights = {0, 0, 0, 0};
     },
     [](const CGex2& model) {
         // Two strides lead to vertex 2, and 12 more bytes skip its position to reach the weights.
         // Four zero weights would collapse the vertex when skinned, so the first becomes 255.
         const std::uint8_t* weights = model.GetStagingVertices() + 2 * model.GetStream(0).m_Stride + 12;
         EXPECT_EQ(weights[0], 255);
         EXPECT_EQ(weights[1] + weights[2] + weights[3], 0);
     }},
    {"sixteenBitIndicesTakeTwoBytes", [](Gex2ModelDesc&) {},
     [](const CGex2& model) {
         EXPECT_EQ(model.GetMesh(0)->m_IndexCount, 6u);
         EXPECT_EQ(model.GetMesh(0)->m_IndexBuffer->Desc().byteWidth, 12u);
     }},
    {"thirtyTwoBitIndicesTakeFourBytes", [](Gex2ModelDesc& m) { m.index32 = true; },
     [](const CGex2& model) { EXPECT_EQ(model.GetMesh(0)->m_IndexBuffer->Desc().byteWidth, 24u); }},
    {"kindsSevenAndZeroDrawNothing",
     [](Gex2ModelDesc& m) {
         m.objects[0].bindings = {{7, 0}, {0, 5}, {3, 0}};
     },
     [](const CGex2& model) {
         EXPECT_EQ(model.GetBindings()[0].m_Kind, kGex2BindNothing);
         EXPECT_EQ(model.GetBindings()[1].m_Kind, kGex2BindNothing);
         // The index survives although the kind draws nothing. It is not checked against any
         // count, so an index of 5 does not cause a refusal here.
         EXPECT_EQ(model.GetBindings()[1].m_Index, 5u);
         EXPECT_EQ(model.GetBindings()[1].m_Address, nullptr);
         EXPECT_EQ(model.GetBindings()[2].m_Kind, kGex2BindMesh);
     }},
    {"noExtendedBlockMeansNoJoints",
     [](Gex2ModelDesc& m) {
         m.joints.clear();
         m.palettes.clear();
     },
     [](const CGex2& model) {
         EXPECT_EQ(model.GetJointCount(), 0u);
         EXPECT_EQ(model.GetInverseBinds(), nullptr);
         // The binding keeps its kind when there is no palette to point at. Code that walks the
         // bindings has to test the address for null and not rely on the kind.
         EXPECT_EQ(model.GetBindings()[0].m_Kind, kGex2BindPalette);
         EXPECT_EQ(model.GetBindings()[0].m_Address, nullptr);
     }},
    {"jointsGetTheOwnIndexMapAndPaletteListsAnAddress", [](Gex2ModelDesc&) {},
     [](const CGex2& model) {
         ASSERT_EQ(model.GetJointCount(), 2u);
         EXPECT_EQ(model.GetJoints()[1].m_MotionMap, 0xFFFF);
         // The joint stands at y = 1, so its inverse bind matrix moves by -1 in the translation
         // row.
         EXPECT_EQ(model.GetInverseBinds()[1].m[3][1], -1.0f);
         const auto* palette = static_cast<const Gex2SkinPalette*>(model.GetBindings()[0].m_Address);
         ASSERT_NE(palette, nullptr);
         EXPECT_EQ(palette->m_List[1], 1);
     }},
    {"aModelWithoutMeshesMakesOnlyTheVertexBuffer",
     [](Gex2ModelDesc& m) {
         m.meshes.clear();
         // The mesh binding has to go along with the meshes, since a binding code past the mesh
         // count gets the data refused.
         m.objects[0].bindings = {{2, 0}};
     },
     [](const CGex2& model) {
         EXPECT_NE(model.GetStream(0).m_Buffer, nullptr);
         EXPECT_EQ(model.GetMeshCount(), 0u);
     }},
    {"aModelWithoutVerticesMakesNoVertexBuffer",
     [](Gex2ModelDesc& m) {
         m.vertices.clear();
         // Without vertices any index would be past the vertex count, so the meshes and their
         // binding are cleared as well to keep the data valid.
         m.meshes.clear();
         m.objects[0].bindings = {{2, 0}};
     },
     [](const CGex2& model) {
         EXPECT_EQ(model.GetStream(0).m_Buffer, nullptr);
         EXPECT_EQ(model.GetMeshCount(), 0u);
     }},
};

// The fixture already derives from a GoogleTest test class, so the parameter comes in through the
// interface. TestWithParam would bring in a second test base.
class Gex2EdgeTest : public Gex2Setup, public testing::WithParamInterface<EdgeCase> {};
TEST_P(Gex2EdgeTest, setsUpAsTheFormatSays) {
    Gex2ModelDesc desc = Quad();
    GetParam().change(desc);
    const Bytes bytes = datakit::Gex2Bytes(desc);
    CGex2 model;
    ASSERT_EQ(model.Construct(bytes.data(), bytes.size()), 1);
    GetParam().check(model);
}
INSTANTIATE_TEST_SUITE_P(Rows, Gex2EdgeTest, testing::ValuesIn(kEdgeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Gex2Setup, writtenVerticesComeBackInTheirDrawnUnits) {
    Gex2ModelDesc desc = Quad();
    desc.attributes = kGex2Position | kGex2Normal | kGex2Color | kGex2Uv0;
    desc.vertices[1].normal = {0.6f, -0.8f, 0.0f};
    desc.vertices[1].color = {0.2f, 0.4f, 0.6f, 1.0f};
    desc.vertices[1].uv[0] = {0.25f, 0.75f};
    const Bytes bytes = datakit::Gex2Bytes(desc);
    CGex2 model;
    ASSERT_EQ(model.Construct(bytes.data(), bytes.size()), 1);
    // One stride into the staging copy is vertex 1, the one given distinct values above. Position,
    // normal, colour and one texture coordinate make 3 + 3 + 4 + 2 = 12 floats.
    const auto* v = reinterpret_cast<const float*>(model.GetStagingVertices() + model.GetStream(0).m_Stride);
    const float expected[] = {1.0f, 0.0f, 0.5f, 0.6f, -0.8f, 0.0f, 0.2f, 0.4f, 0.6f, 1.0f, 0.25f, 0.75f};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(v[i], expected[i], 2.0f / 255.0f) << i; // one step of the byte encoding
    }
}

TEST(Gex2VertexConversion, unpacksDirectionsColoursAndTextureCoordinates) {
    // normal, colour, uv0, uv1 of one vertex in the file form.
    const std::uint8_t in[] = {255, 0, 128, 9, 255, 0, 51, 255, 0, 0, 0, 0, 0, 4, 0, 252};
    float out[3 + 4 + 2 + 2];
    ConvertGex2Vertices(reinterpret_cast<std::uint8_t*>(out), in, 1,
                        kGex2Normal | kGex2Color | kGex2Uv0 | kGex2Uv1);
    // Normal bytes map 0..255 to -1..1, and the fourth byte (9) is dropped. Colour bytes are
    // divided by 255, so 51 gives 0.2. Texture coordinates are signed 16-bit numbers over 1024
    // with v offset by 1: raw 0 gives v = 1, raw 1024 gives u = 1, and raw -1024 gives v = 1 - 1 =
    // 0.
    const float expected[] = {1.0f, -1.0f, 128 / 255.0f * 2 - 1, 1.0f, 0.0f, 0.2f, 1.0f, 0.0f, 1.0f,
                              1.0f, 0.0f};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    }
    EXPECT_EQ(Gex2ConvertedStride(kGex2Normal | kGex2Color | kGex2Uv0 | kGex2Uv1), sizeof(out));
}

TEST(Gex2VertexConversion, extraAttributesFillTheSixteenBytesTheStrideGivesThem) {
    const std::uint8_t in[] = {255, 0, 0, 255, 0, 255, 0, 0};
    float out[8] = {};
    ConvertGex2Vertices(reinterpret_cast<std::uint8_t*>(out), in, 1, kGex2Extra0 | kGex2Extra1);
    EXPECT_EQ(Gex2ConvertedStride(kGex2Extra0 | kGex2Extra1), 32u);
    // Each extra attribute grows from four bytes to four floats. The 255 in byte 3 lands in float
    // 3, the one in byte 5 in float 5, which shows that the second attribute starts right after
    // the first.
    EXPECT_EQ(out[3], 1.0f);
    EXPECT_EQ(out[5], 1.0f);
}

TEST_F(Gex2Setup, carvesExactlyTheSizesItReports) {
    for (const int meshCount : {1, 2, 17}) {
        SCOPED_TRACE(meshCount);
        Gex2ModelDesc desc = Quad();
        desc.meshes.resize(static_cast<std::size_t>(meshCount), desc.meshes[0]);
        const Bytes bytes = datakit::Gex2Bytes(desc);
        const std::uint64_t setupSize = CGex2::CalcSetupSize(bytes.data(), bytes.size());
        const std::uint64_t gpuSize = CGex2::CalcGpuDataSize(bytes.data(), bytes.size());
        Gex2SectionInfo info;
        ASSERT_TRUE(CGex2::GetSections(bytes.data(), bytes.size(), &info));
        // The index and vertex parts are each rounded up to 16 bytes before they are added.
        // Rounding the sum instead could reserve too little.
        EXPECT_EQ(gpuSize, (info.m_IndexBytes + 15) / 16 * 16 + (info.m_VertexBytes + 15) / 16 * 16);
        constexpr std::uint8_t kGuard = 0xA5;
        alignas(16) std::uint8_t setup[8192];
        alignas(16) std::uint8_t staging[2048];
        // At least 16 guard bytes must remain behind the reported size in both arrays, or an
        // overrun would have nothing to show up in. A larger quad or more meshes may need bigger
        // arrays.
        ASSERT_LT(setupSize + 16, sizeof(setup));
        ASSERT_LT(gpuSize + 16, sizeof(staging));
        std::memset(setup, kGuard, sizeof(setup));
        std::memset(staging, kGuard, sizeof(staging));
        {
            CGex2 model;
            ASSERT_EQ(model.Construct(bytes.data(), bytes.size(), setup, staging), 1);
            EXPECT_EQ(model.m_OwnedSetup, nullptr);
            const auto* end =
                reinterpret_cast<const std::uint8_t*>(model.m_PaletteLists) + info.m_PaletteListBytes;
            EXPECT_LE(end, setup + setupSize);
            EXPECT_EQ(std::memcmp(setup, bytes.data(), 40), 0);
            // The copied header is 40 bytes long and the meshes start at the next multiple of 16,
            // which is 48.
            EXPECT_EQ(reinterpret_cast<std::uint8_t*>(model.m_Meshes), setup + 48);
        }
        // The model has gone out of scope by now, so a stray write from its destructor would be
        // caught as well as one from Construct.
        for (std::uint64_t i = setupSize; i < sizeof(setup); ++i) {
            ASSERT_EQ(setup[i], kGuard) << "set-up byte " << i;
        }
        for (std::uint64_t i = gpuSize; i < sizeof(staging); ++i) {
            ASSERT_EQ(staging[i], kGuard) << "staging byte " << i;
        }
    }
}

TEST_F(Gex2Setup, aRefusedIndexBufferReturnsZeroAndTheDestructorReleasesEverything) {
    const Bytes bytes = datakit::Gex2Bytes(Quad());
    std::uint64_t owned[2] = {};
    {
        CGex2 model;
        // The first buffer creation goes through and the second fails. The vertex buffer is made
        // first, so it exists afterwards while the index buffer does not.
        platform::gpu::ScopedCreateFailure failure(platform::gpu::CreateCall::kBuffer, 1, 1);
        EXPECT_EQ(model.Construct(bytes.data(), bytes.size()), 0);
        EXPECT_EQ(failure.Failures(), 1);
        EXPECT_NE(model.GetStream(0).m_Buffer, nullptr);
        // Given no memory, Construct allocates both blocks itself, and a failed call keeps them
        // until the destructor runs. The addresses are stored as numbers so that they can still be
        // looked up after the release.
        owned[0] = reinterpret_cast<std::uint64_t>(model.m_OwnedSetup);
        owned[1] = reinterpret_cast<std::uint64_t>(model.m_OwnedStaging);
        ASSERT_GE(FindMemoryRecord(owned[0]), 0);
        ASSERT_GE(FindMemoryRecord(owned[1]), 0);
    }
    EXPECT_EQ(FindMemoryRecord(owned[0]), -1);
    EXPECT_EQ(FindMemoryRecord(owned[1]), -1);
}

TEST_F(Gex2Setup, givesOutEachObjectsBoxAndFindsItByNameHash) {
    const Bytes bytes = datakit::Gex2Bytes(Quad());
    CGex2 model;
    ASSERT_EQ(model.Construct(bytes.data(), bytes.size()), 1);
    Vector4 lo, hi;
    ASSERT_TRUE(model.GetObjectBox(0, &lo, &hi));
    EXPECT_EQ(lo.x, 0.0f);
    EXPECT_EQ(hi.y, 1.0f);
    EXPECT_EQ(hi.z, 0.5f);
    EXPECT_EQ(model.FindObjectByHash(datakit::NameHash("body")), 0);
    EXPECT_EQ(model.FindObjectByHash(datakit::NameHash("head")), -1);
}

struct RefusalCase {
    const char* name;
    std::function<void(Bytes&)> corrupt;
};

// Each row spoils one thing and leaves the rest sound. Most of the wrong values sit just past the
// limit: index 4 with four vertices, joint 2 with two joints, four codes where three exist. In
// 0x3001 the top four bits are the kind (3, mesh) and the rest the index, 1, with one mesh
// present. The largest vertex count checks that the size calculation cannot wrap round to
// something that fits.
const RefusalCase kRefusals[] = {
    {"truncatedHeader", [](Bytes& b) { b.resize(200); }},
    {"truncatedExtendedHeader", [](Bytes& b) { b.resize(240); }},
    {"sectionPastTheEnd", [](Bytes& b) { b.resize(SectionOffset(b, kGex2Vertices) + 10); }},
    {"sectionInsideTheHeader", [](Bytes& b) { Poke<std::uint64_t>(b, 40 + 8 * kGex2Materials, 100); }},
    {"overlappingSections",
     [](Bytes& b) { Poke<std::uint64_t>(b, 40 + 8 * kGex2Materials, SectionOffset(b, kGex2Objects) + 8); }},
    {"bindingCodePastTheMeshes",
     [](Bytes& b) { Poke<std::uint16_t>(b, SectionOffset(b, kGex2BindingCodes) + 4, 0x3001); }},
    {"bindingCodePastTheMaterials",
     [](Bytes& b) { Poke<std::uint16_t>(b, SectionOffset(b, kGex2BindingCodes) + 2, 0x5002); }},
    {"paletteCodePastThePalettes",
     [](Bytes& b) { Poke<std::uint16_t>(b, SectionOffset(b, kGex2BindingCodes), 0x4001); }},
    {"objectCodesPastTheCodes",
     [](Bytes& b) { Poke<std::uint16_t>(b, SectionOffset(b, kGex2Objects) + 24, 4); }},
    {"objectCodesNotFollowingOn",
     [](Bytes& b) { Poke<std::uint64_t>(b, SectionOffset(b, kGex2Objects) + 32, 1); }},
    {"trianglesPastTheIndexSection",
     [](Bytes& b) { Poke<std::uint32_t>(b, SectionOffset(b, kGex2Meshes), 3); }},
    {"indexNotBelowTheVertexCount",
     [](Bytes& b) { Poke<std::uint16_t>(b, SectionOffset(b, kGex2Indices) + 10, 4); }},
    {"textureReferenceOf256",
     [](Bytes& b) { Poke<std::uint16_t>(b, SectionOffset(b, kGex2TextureRefs) + 4, 256); }},
    {"materialTexturesPastTheReferences",
     [](Bytes& b) { Poke<std::uint16_t>(b, SectionOffset(b, kGex2Materials) + 10, 2); }},
    {"materialTracksPastTheTracks",
     [](Bytes& b) { Poke<std::uint16_t>(b, SectionOffset(b, kGex2Materials) + 14, 1); }},
    {"parentAfterItsChild", [](Bytes& b) { Poke<std::int32_t>(b, ExtendedOffset(b, kGex2Joints) + 16, 1); }},
    {"paletteListPastTheLists", [](Bytes& b) { Poke<std::int32_t>(b, ExtendedOffset(b, kGex2Palettes), 5); }},
    {"paletteJointNotInTheSkeleton",
     [](Bytes& b) { Poke<std::uint8_t>(b, ExtendedOffset(b, kGex2PaletteLists) + 1, 2); }},
    {"inverseBindsNotOnePerJoint", [](Bytes& b) { Poke<std::uint32_t>(b, 256 + 4 * kGex2InverseBinds, 1); }},
    {"hugeCountWraps", [](Bytes& b) { Poke<std::uint32_t>(b, 168 + 4 * kGex2Vertices, 0xFFFFFFFFu); }},
};

// This suite does not start the engine, unlike the edge rows, so a refusal has to happen before
// any buffer is made.
class Gex2RefusalTest : public testing::TestWithParam<RefusalCase> {};
TEST_P(Gex2RefusalTest, refusesWithoutTouchingTheDevice) {
    Bytes bytes = datakit::Gex2Bytes(Quad());
    Gex2SectionInfo info;
    // The untouched bytes must pass first. Otherwise a mistake in the quad itself would make every
    // row look like a correct refusal.
    ASSERT_TRUE(CGex2::GetSections(bytes.data(), bytes.size(), &info));
    GetParam().corrupt(bytes);
    EXPECT_FALSE(CGex2::GetSections(bytes.data(), bytes.size(), &info));
    EXPECT_EQ(CGex2::CalcSetupSize(bytes.data(), bytes.size()), 0u);
    CGex2 model;
    EXPECT_EQ(model.Construct(bytes.data(), bytes.size()), 0);
    // Nothing was allocated either: the checks come before the model takes memory of its own.
    EXPECT_EQ(model.m_OwnedSetup, nullptr);
}
INSTANTIATE_TEST_SUITE_P(Rows, Gex2RefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace Vyxlib
