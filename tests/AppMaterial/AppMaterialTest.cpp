// The game's materials: the shader table's rows and the registry lookups after the set-up.
#include "AppMaterial/AppMaterial.h"

#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/platform/gpu/GpuFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads nothing but a position at location 0, so it does not depend on what else a row's vertex
// format holds.
constexpr std::string_view kAnyFormatVs = R"(#version 450
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }
)";
// Takes no input from the vertex stage, so it can be paired with any vertex shader.
constexpr std::string_view kWhitePs = R"(#version 450
layout(location = 0) out vec4 color;
void main() { color = vec4(1.0); }
)";

// The game's table with a shader pair for every row, as once every model shader is written.
std::vector<AppShaderRow> EveryRowWithShaders() {
    // Works on a copy, leaving the game's own table untouched for the other tests.
    std::vector<AppShaderRow> rows(AppShaderTable().begin(), AppShaderTable().end());
    for (AppShaderRow& row : rows) {
        // The rows hold plain pointers. They stay valid after the return because string literals
        // live as long as the program.
        row.m_VsBlob = kAnyFormatVs.data();
        row.m_VsSize = kAnyFormatVs.size();
        row.m_PsBlob = kWhitePs.data();
        row.m_PsSize = kWhitePs.size();
    }
    return rows;
}

class GameMaterials : public platform::gpu::testing::GpuTest {
protected:
    // The device comes first, then the memory tracker, without which no material can be made.
    void SetUp() override {
        GpuTest::SetUp();
        Vyxlib::InitMemoryTrack();
    }
    void TearDown() override {
        // Materials go while the tracker still exists, and the shaders while the device does; the
        // base class takes the device down last.
        AppMaterial::Cleanup();
        ClearMaterials();
        ReleaseShaders();
        Vyxlib::ExitMemoryTrack();
        GpuTest::TearDown();
    }
};

TEST_F(GameMaterials, theTableNamesEachMaterialAsOftenAsTheGameDoes) {
    ASSERT_EQ(AppShaderTable().size(), 212u);
    // An empty table makes the material objects without registering any row. It has to run before
    // the counting, because a row's material is looked up as the current instance.
    AppMaterial::Setup({}, Dev());
    std::map<Vyxlib::CGex2Shader*, int> counts;
    for (const AppShaderRow& row : AppShaderTable()) {
        ++counts[row.m_Material()];
    }
    // The five counts add up to the 212 rows, so no row names another material. CTIL has an
    // instance too but appears in no row.
    EXPECT_EQ(counts[AppMaterial::Instance<CBSD>()], 151);
    EXPECT_EQ(counts[AppMaterial::Instance<CTNN>()], 30);
    EXPECT_EQ(counts[AppMaterial::Instance<COLN>()], 16);
    EXPECT_EQ(counts[AppMaterial::Instance<CSHD>()], 14);
    EXPECT_EQ(counts[AppMaterial::Instance<CUI_UVOFS>()], 1);
    EXPECT_EQ(counts.count(AppMaterial::Instance<CTIL>()), 0u);
}

// What the landed passes draw: every engine key, and the pass rows (velocity, pre-pass and caster
// shaders of the shadow material) of the game's table, each on the device with its material entry.
TEST_F(GameMaterials, everyEngineShaderAndEveryPassRowDrawnTodayIsOnTheDevice) {
    ASSERT_TRUE(RegisterEngineShaders(Dev()));
    // The key says which stages it has. The comparison works both ways: a marked stage must be
    // found, and an unmarked one must not.
    for (const EngineShaderKey& key : EngineShaderKeys()) {
        // The four bytes of the tag are its characters, which makes a failure message readable.
        const std::string name(reinterpret_cast<const char*>(&key.m_Tag), 4);
        EXPECT_EQ(FindVsShader(key.m_Tag, key.m_Variant) != nullptr, key.m_Vertex)
            << name << " " << key.m_Variant;
        EXPECT_EQ(FindPsShader(key.m_Tag, key.m_Variant) != nullptr, key.m_Pixel)
            << name << " " << key.m_Variant;
    }
    AppMaterial::Setup(AppShaderTable(), Dev());
    int passRows = 0;
    for (const AppShaderRow& row : AppShaderTable()) {
        if (row.m_Material() != AppMaterial::Instance<CSHD>()) {
            continue;
        }
        ++passRows;
        const std::string name(reinterpret_cast<const char*>(&row.m_Tag), 4);
        const int entry = FindMaterialIndex(row.m_Tag, row.m_Variant);
        // Fatal, because the lookups that follow use the value as an index and a missing entry is
        // negative.
        ASSERT_GE(entry, 0) << name << " " << row.m_Variant;
        EXPECT_NE(GetMaterialVsShader(entry), nullptr) << name << " " << row.m_Variant;
        EXPECT_NE(GetMaterialPsShader(entry), nullptr) << name << " " << row.m_Variant;
    }
    // Shows that the loop did meet the shadow rows; if it had skipped them all, the checks inside
    // would have passed unseen.
    EXPECT_EQ(passRows, 14);
}

TEST_F(GameMaterials, anEngineShaderTheDeviceRefusesFailsTheRegistrationWithALogLine) {
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    {
        // The refusal lasts only for this block, so it is over before the lookups below.
        platform::gpu::ScopedCreateFailure refuse(platform::gpu::CreateCall::kPixelShader, 1);
        EXPECT_FALSE(RegisterEngineShaders(Dev()));
    }
    EXPECT_NE(log.find("RegisterEngineShaders: the device refused the pixel shader BRT0 0"),
              std::string::npos)
        << log;
    EXPECT_EQ(FindPsShader(MakeShaderTag("BRT0"), 0), nullptr);
    EXPECT_NE(FindPsShader(MakeShaderTag("HILM"), 0), nullptr); // the others are still registered
}

TEST_F(GameMaterials, rowsWithoutBothShadersRegisterNothing) {
    std::vector<AppShaderRow> rows = EveryRowWithShaders();
    // The row still has its vertex shader. Since not even that one is registered, both must be
    // present before either is created.
    rows[0].m_PsBlob = nullptr;
    AppMaterial::Setup(std::span(rows).first(1), Dev());
    EXPECT_EQ(MaterialRegistry.m_Count, 0u);
    EXPECT_EQ(GetVsShaderCount(), 0u);
}

TEST_F(GameMaterials, lookupsFindTheMaterialOfTheLastRowOfEachKey) {
    const std::vector<AppShaderRow> rows = EveryRowWithShaders();
    AppMaterial::Setup(rows, Dev());
    // Where two rows share a key, the later one decides the material. Tag and variant count
    // together: CSB0 gives CTNN for 18047 and COLN for 18041.
    EXPECT_EQ(GetMaterial(MakeShaderTag("UI99"), 591), AppMaterial::Instance<CUI_UVOFS>());
    EXPECT_EQ(GetMaterial(MakeShaderTag("CST0"), 1663), AppMaterial::Instance<CTNN>());
    EXPECT_EQ(GetMaterial(MakeShaderTag("CSHB"), 18047), AppMaterial::Instance<COLN>());
    EXPECT_EQ(GetMaterial(MakeShaderTag("CST0"), 18047), AppMaterial::Instance<CTNN>());
    EXPECT_EQ(GetMaterial(MakeShaderTag("CSB0"), 18047), AppMaterial::Instance<CTNN>());
    EXPECT_EQ(GetMaterial(MakeShaderTag("CSB0"), 18041), AppMaterial::Instance<COLN>());
    EXPECT_EQ(GetMaterialFlags(FindMaterialIndex(MakeShaderTag("PRN0"), 8201)), 9u);
    // Twelve keys are named twice; each has one entry and one shader per stage.
    EXPECT_EQ(MaterialRegistry.m_Count, 200u);
    EXPECT_EQ(GetVsShaderCount(), 200u);
    // Goes through every entry, since the lookups above touch only a few of the 200. Each must be
    // enabled and have a vertex shader, and none may belong to CTIL, which the table does not
    // name.
    for (std::uint32_t i = 0; i < MaterialRegistry.m_Count; ++i) {
        EXPECT_NE(GetMaterialByIndex(static_cast<int>(i)), AppMaterial::Instance<CTIL>());
        EXPECT_EQ(GetMaterialByIndex(static_cast<int>(i))->m_Enabled, 1u);
        EXPECT_NE(GetMaterialVsShader(static_cast<int>(i)), nullptr);
    }
}

TEST_F(GameMaterials, cleanupTwiceReleasesEachMaterialOnce) {
    AppMaterial::Setup({}, Dev());
    ASSERT_NE(AppMaterial::Instance<CTIL>(), nullptr);
    // The record is found by address while the material is alive; afterwards the same index is
    // read again, and its address of 0 shows that the memory was given back.
    const int record = FindMemoryRecord(reinterpret_cast<std::uint64_t>(AppMaterial::Instance<CTIL>()));
    EXPECT_GE(record, 0);
    AppMaterial::Cleanup();
    EXPECT_EQ(AppMaterial::Instance<CBSD>(), nullptr);
    EXPECT_EQ(AppMaterial::Instance<CUI_UVOFS>(), nullptr);
    EXPECT_EQ(GetMemoryRecord(record).address, 0u);
    // The first call left the instances null, so the second finds nothing to free.
    AppMaterial::Cleanup();
    EXPECT_EQ(AppMaterial::Instance<CTIL>(), nullptr);
}

TEST_F(GameMaterials, cleanupLeavesNoRegistryEntryOnAFreedMaterial) {
    AppMaterial::Setup(EveryRowWithShaders(), Dev());
    ASSERT_NE(GetMaterial(MakeShaderTag("CSB0"), 18047), nullptr);
    AppMaterial::Cleanup();
    // The registry holds plain material pointers. If Cleanup freed the materials and left the
    // entries, this lookup would return a dangling one.
    EXPECT_EQ(GetMaterial(MakeShaderTag("CSB0"), 18047), nullptr);
    EXPECT_EQ(MaterialRegistry.m_Count, 0u);
}

TEST_F(GameMaterials, noMaterialIsMadeWithoutTheMemoryTracker) {
    Vyxlib::ExitMemoryTrack();
    EXPECT_EQ(AppMaterial::Init<CBSD>(), nullptr);
    EXPECT_EQ(AppMaterial::Instance<CBSD>(), nullptr);
    // Started again because the fixture's TearDown shuts the tracker down once more.
    Vyxlib::InitMemoryTrack();
}

TEST_F(GameMaterials, theUvOffsetMaterialCopiesTheOffsetIntoTheFirstTwoParameters) {
    const std::vector<AppShaderRow> rows = EveryRowWithShaders();
    AppMaterial::Setup(rows, Dev());
    GetDrawShaderParams().Set(&ShaderGroupOutline::m_UVOffset, Vector4{0.25f, 0.5f, 0.0f, 0.0f});
    // The order matters: parameters are zeroed and the dirty word is cleared after the offset is
    // set, so the values and the dirty bit checked below can come only from BindShaders.
    ResetMaterialParams();
    GetDrawShaderParams().DirtyWord() = 0;
    Vyxlib::CDeferredRenderDevice device(&Context());
    CUI_UVOFS* material = AppMaterial::Instance<CUI_UVOFS>();
    // Chooses the shader pair that BindShaders then binds, so it has to come first.
    material->SetMaterialShaders(MakeShaderTag("UI99"), 591);
    material->BindShaders(device);
    EXPECT_EQ(GetMaterialParam(0), 0.25f);
    EXPECT_EQ(GetMaterialParam(1), 0.5f);
    EXPECT_NE(GetDrawShaderParams().DirtyWord() & (1u << kShaderGroupParam), 0u);
    // The parameters count as written again, so the next reset zeroes them.
    ResetMaterialParams();
    EXPECT_EQ(GetMaterialParam(0), 0.0f);
}

TEST_F(GameMaterials, theTwoLayerMaterialKeepsATextureIndexPerSource) {
    AppMaterial::Setup({}, Dev());
    CTIL* material = AppMaterial::Instance<CTIL>();
    material->SetTextureSource(1, nullptr, 7);
    material->SetTextureSource(2, nullptr, 9);
    // Source 1 keeps its 7 after source 2 was given 9, and source 0, never set, reads 0. The null
    // textures show that the index is stored without one.
    EXPECT_EQ(material->GetTextureIndex(1), 7);
    EXPECT_EQ(material->GetTextureIndex(0), 0);
}

} // namespace
