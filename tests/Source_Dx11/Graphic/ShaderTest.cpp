/*
 * Checks the shader registry, its vertex layouts, the binding calls and the material registry on a
 * real GPU test device. Tests register shader source under a pair of tag and variant, then look
 * the result up by key or by index. The registries are global state, so whatever a test adds has
 * to be emptied again before the next one counts entries or expects index 0. Binding is verified
 * through a call trace attached to the context, and refusals through a return value of -1 and
 * captured log text.
 */
#include "Source_Dx11/Graphic/Shader.h"

#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/TestShaders.h"
#include "tests/platform/gpu/GpuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

constexpr std::uint32_t kTest = MakeShaderTag("TST0");

// Position, colour and texture coordinate: variant 577.
constexpr std::string_view kTexturedVs = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 6) in vec4 color;
layout(location = 9) in vec2 uv;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = color * vec4(uv, 1.0, 1.0);
    gl_Position = vec4(position, 1.0);
}
)";

// Position and normal: variant 8201 (8192 keeps a pass apart, the layout is that of 9).
constexpr std::string_view kNormalVs = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 3) in vec3 normal;
void main() {
    gl_Position = vec4(position + normal, 1.0);
}
)";

using graphic_testing::kRedPs;

// Gives each test a device and empty registries. The two helpers pass the view's pointer and
// length, so a source needs no terminating null.
class Shaders : public platform::gpu::testing::GpuTest {
protected:
    void TearDown() override {
        // The context holds a raw pointer to the fixture's trace, so it is detached before the
        // shaders are released and before the fixture goes away.
        Context().SetTrace(nullptr);
        ReleaseShaders();
        ClearMaterials();
        GpuTest::TearDown();
    }

    int RegisterVs(std::uint32_t tag, std::uint32_t variant, std::string_view source) {
        return RegisterVsShader(tag, variant, source.data(), source.size(), Dev());
    }
    int RegisterPs(std::uint32_t tag, std::uint32_t variant, std::string_view source) {
        return RegisterPsShader(tag, variant, source.data(), source.size(), Dev());
    }

    platform::gpu::CallTrace trace;
};

// Traced by byte: 'P' is 0x50, 'E' is 0x45 and '0' is 0x30, which gives 0x30304550 with 'P'
// lowest.
TEST(ShaderTag, holdsTheFirstCharacterInTheLowestByte) {
    EXPECT_EQ(MakeShaderTag("PE00"), 0x30304550u);
}

TEST_F(Shaders, registeringAKeyTwiceKeepsTheFirstShader) {
    const int first = RegisterVs(kTest, 577, kTexturedVs);
    ASSERT_GE(first, 0);
    // The second call passes a different source under the same key. It still returns the first
    // index, so a changed source does not replace a registered shader.
    EXPECT_EQ(RegisterVs(kTest, 577, kNormalVs), first);
    EXPECT_EQ(GetVsShaderCount(), 1u);
    // The combined key carries the tag in its upper 32 bits and the variant in its lower 32.
    EXPECT_EQ(GetVsShader(0)->GetCombinedKey(), (std::uint64_t{kTest} << 32) | 577u);
    EXPECT_EQ(FindVsShader(kTest, 577), GetVsShader(0));
    // 65 is 577 without bit 9. Lookup wants the exact variant and does not fall back to one that
    // shares some bits.
    EXPECT_EQ(FindVsShader(kTest, 65), nullptr);
}

TEST_F(Shaders, engineShadersComeFromTheEmbeddedSourcesInTheirOrder) {
    ASSERT_TRUE(RegisterEngineShaders(Dev()));
    ASSERT_NE(FindVsShader(MakeShaderTag("PE00"), 0), nullptr);
    ASSERT_NE(FindPsShader(MakeShaderTag("CP00"), 0), nullptr);
    // Index 0 pins the order of the embedded list, beyond the mere presence of the shader.
    EXPECT_EQ(GetVsShader(0)->GetKey()->m_Tag, MakeShaderTag("PE00"));
    const std::size_t shaders = GetVsShaderCount() + GetPsShaderCount();
    // A second registration succeeds but adds nothing, because the keys are already taken.
    ASSERT_TRUE(RegisterEngineShaders(Dev()));
    EXPECT_EQ(GetVsShaderCount() + GetPsShaderCount(), shaders);
}

// One variant with the layout expected from it. Bit n of the variant stands for the input at
// location n: 577 is 512 + 64 + 1, so locations 0, 6 and 9. Offsets add up without padding: 12
// bytes of position, 16 of colour and 8 of texture coordinate make a stride of 36.
struct LayoutCase {
    const char* name;
    std::uint32_t variant;
    std::string_view source;
    std::vector<std::pair<int, std::uint32_t>> locationsAndOffsets;
    std::uint32_t stride;
};

// GoogleTest finds this overload by argument lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already brings the test base class, so the parameter comes from WithParamInterface;
// TestWithParam would add a second test base.
class ShaderInputLayout : public Shaders, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ShaderInputLayout, isBuiltFromTheVertexFormatMask) {
    const LayoutCase& c = GetParam();
    ASSERT_GE(RegisterVs(kTest, c.variant, c.source), 0);
    const auto& elements = FindVsShader(kTest, c.variant)->GetLayout()->Elements();
    ASSERT_EQ(elements.size(), c.locationsAndOffsets.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i].location, c.locationsAndOffsets[i].first) << "element " << i;
        EXPECT_EQ(elements[i].offset, c.locationsAndOffsets[i].second) << "element " << i;
        EXPECT_EQ(elements[i].inputSlot, 0u);
        EXPECT_FALSE(elements[i].perInstance);
    }
    // For 8201 (8192 + 8 + 1) the stride is 24, position plus normal: bit 13 adds neither an
    // element nor bytes.
    EXPECT_EQ(platform::gpu::VertexFormatStride(c.variant), c.stride);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ShaderInputLayout,
    ::testing::Values(
        LayoutCase{"positionColorTexcoord577", 577, kTexturedVs, {{0, 0}, {6, 12}, {9, 28}}, 36},
        LayoutCase{"positionNormalPass8201", 8201, kNormalVs, {{0, 0}, {3, 12}}, 24}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Shaders, aRefusedShaderOrLayoutRegistersNothing) {
    std::string log;
    // The sink writes into log by reference, so log is declared first and outlives it.
    platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    EXPECT_EQ(RegisterVs(kTest, 577, "#version 450\nthis is not glsl\n"), -1);
    // The shader reads a normal that variant 1 (position only) does not carry.
    EXPECT_EQ(RegisterVs(kTest, 1, kNormalVs), -1);
    EXPECT_EQ(RegisterPs(kTest, 0, "#version 450\nvoid main() { broken }\n"), -1);
    EXPECT_EQ(GetVsShaderCount(), 0u);
    EXPECT_EQ(GetPsShaderCount(), 0u);
    EXPECT_EQ(RegisterCsShader(kTest, 0, "", 0, Dev()), -1);
    EXPECT_FALSE(log.empty());
}

TEST_F(Shaders, bindByKeyAndAnUnknownKeyLeavesTheBoundShader) {
    ASSERT_GE(RegisterVs(kTest, 577, kTexturedVs), 0);
    ASSERT_GE(RegisterPs(kTest, 577, kRedPs), 0);
    // Attached after registration, so the trace holds binding calls and nothing from shader
    // creation.
    Context().SetTrace(&trace);
    const Vyxlib::CDeferredRenderDevice device(&Context());
    SetShaders(kTest, 577, device);
    ASSERT_EQ(trace.Entries().size(), 3u);
    EXPECT_EQ(trace.Entries()[0].call, "IASetInputLayout");
    EXPECT_EQ(trace.Entries()[1].call, "VSSetShader");
    EXPECT_EQ(trace.Entries()[2].call, "PSSetShader");
    // Emptied so that the last check sees just the two lookups that follow. Neither key is
    // registered, and neither may issue a call, not even one that binds null.
    trace.Clear();
    SetPsShader(MakeShaderTag("NONE"), 0, device);
    SetVsShader(kTest, 65, device);
    EXPECT_TRUE(trace.Entries().empty());
}

// The registry only holds material pointers; any distinct addresses stand in for materials here.
Vyxlib::CGex2Shader* FakeMaterial(std::uintptr_t n) {
    // The result is not dereferenced, just compared. Callers start at 1, since 0 would give a null
    // pointer, which the tests read as "no material".
    return reinterpret_cast<Vyxlib::CGex2Shader*>(n * 16);
}

TEST_F(Shaders, materialRegistrationResolvesTheShadersOfItsKey) {
    ASSERT_GE(RegisterVs(kTest, 577, kTexturedVs), 0);
    ASSERT_GE(RegisterPs(kTest, 577, kRedPs), 0);
    const int index = RegisterMaterial(FakeMaterial(1), kTest, 577, 9);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(GetMaterialVsShader(index), FindVsShader(kTest, 577));
    EXPECT_EQ(GetMaterialPsShader(index), FindPsShader(kTest, 577));
    EXPECT_EQ(GetMaterialFlags(index), 9u);
    EXPECT_EQ(GetMaterial(kTest, 577), FakeMaterial(1));
    // A key without shaders still registers, with null shaders.
    const int bare = RegisterMaterial(FakeMaterial(2), kTest, 65, 0);
    EXPECT_EQ(GetMaterialVsShader(bare), nullptr);
    // Two materials are registered, at indices 0 and 1, so -1 and 2 are the nearest indices
    // outside the range.
    EXPECT_EQ(GetMaterialByIndex(-1), nullptr);
    EXPECT_EQ(GetMaterialByIndex(2), nullptr);
}

// Runs without the fixture because no device is involved, so it clears the shared registry itself
// at both ends.
TEST(MaterialRegistry, replacesTheMaterialOfAnExistingKeyAndRefusesThe257th) {
    ClearMaterials();
    for (std::uint32_t i = 0; i < kMaterialRegistrySize; ++i) {
        ASSERT_EQ(RegisterMaterial(FakeMaterial(i + 1), kTest, i, 0), static_cast<int>(i));
    }
    // With the table full, a new key gets -1, the count stays put and the key cannot be found
    // afterwards.
    EXPECT_EQ(RegisterMaterial(FakeMaterial(999), kTest, 1000, 0), -1);
    EXPECT_EQ(MaterialRegistry.m_Count, kMaterialRegistrySize);
    EXPECT_EQ(FindMaterialIndex(kTest, 1000), -1);
    ClearMaterials();
    ASSERT_EQ(RegisterMaterial(FakeMaterial(1), kTest, 5, 0), 0);
    // The same key returns the same index 0 with the new material in it, so indices already handed
    // out stay valid and the count stays 1.
    EXPECT_EQ(RegisterMaterial(FakeMaterial(2), kTest, 5, 3), 0);
    EXPECT_EQ(MaterialRegistry.m_Count, 1u);
    EXPECT_EQ(GetMaterialByIndex(0), FakeMaterial(2));
    ClearMaterialEntry(0);
    EXPECT_EQ(GetMaterialByIndex(0), nullptr);
    ClearMaterials();
}

} // namespace
