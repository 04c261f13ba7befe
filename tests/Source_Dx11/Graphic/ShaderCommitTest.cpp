/*
 * Commits shader parameter groups to GPU buffers and checks the result three ways: the recorded
 * context calls, the bytes copied back from the buffers, and the pixels of shaders that read them.
 * Setters change the draw side's groups and set bits in ShaderDirtyWord; CommitShaderParams
 * uploads and binds what is marked and zeroes the word. The groups, the word and the shadow option
 * are shared state, so the fixture resets them after each test. One test runs an update and a
 * render thread side by side, with SyncShaderParams between frames as the hand-over.
 */
#include "Source_Dx11/Graphic/ShaderParams.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/gpu/Trace.h"
#include "tests/platform/gpu/GpuFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using platform::gpu::Buffer;
using platform::gpu::CallTrace;

class ShaderCommit : public platform::gpu::testing::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        InitShaderParams(Dev());
        // Attached after InitShaderParams, so the text a test compares holds nothing from the
        // fixture's own buffer setup.
        Context().SetTrace(&trace);
    }
    void TearDown() override {
        // The trace is a member of the fixture, so the context must let go of its pointer before
        // the fixture is destroyed.
        Context().SetTrace(nullptr);
        ExitShaderParams();
        SetShaderParamDefaults();
        SetShadowOption(1);
        GpuTest::TearDown();
    }

    // Writes a buffer the way the trace does, so expected call texts can be put together from live
    // buffers.
    static std::string Id(const Buffer* buffer) { return "#" + std::to_string(buffer->Id()); }

    // The bytes the GPU holds for a buffer, through a staging copy.
    std::vector<std::uint8_t> Contents(Buffer& buffer) {
        // The CPU reads through a staging buffer of the same byte width, as a whole-resource copy
        // needs equal sizes. The copy and the map go through the context the trace is attached to,
        // so a test that compares the whole trace text should do so before it calls this.
        platform::gpu::BufferDesc desc;
        desc.byteWidth = buffer.Desc().byteWidth;
        desc.usage = platform::gpu::Usage::kStaging;
        desc.cpuAccessFlags = platform::gpu::kCpuAccessRead;
        auto staging = Dev().CreateBuffer(desc);
        EXPECT_NE(staging, nullptr);
        Context().CopyResource(staging.get(), &buffer);
        platform::gpu::MappedSubresource mapped;
        EXPECT_TRUE(Context().Map(staging.get(), 0, platform::gpu::MapType::kRead, &mapped));
        const auto* bytes = static_cast<const std::uint8_t*>(mapped.data);
        std::vector<std::uint8_t> contents(bytes, bytes + desc.byteWidth);
        Context().Unmap(staging.get(), 0);
        return contents;
    }

    CallTrace trace;
};

// With a clean word a commit makes no context call at all. The colour group is then marked first
// and the shadow group second, through the screen size, yet the shadow group is uploaded first:
// order follows the bits and not the calls. Each group gets one upload and one bind per stage, at
// register 2 for shadow and 5 for colour.
TEST_F(ShaderCommit, uploadsOnlyTheDirtyGroupsInBitOrder) {
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    EXPECT_TRUE(trace.Entries().empty());

    SetShaderDirty(kShaderGroupColor);
    SetScreenSizeParam(64.0f, 36.0f);
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    EXPECT_EQ(ShaderDirtyWord, 0u);
    Buffer* shadow = GetShaderGroupBuffer(kShaderGroupShadow);
    Buffer* color = GetShaderGroupBuffer(kShaderGroupColor);
    const std::string s = Id(shadow);
    const std::string c = Id(color);
    EXPECT_EQ(trace.Text(), "UpdateSubresource(" + s + ", 0, 0, 0)\nVSSetConstantBuffers(2, [" + s +
                                "])\nPSSetConstantBuffers(2, [" + s + "])\nUpdateSubresource(" + c +
                                ", 0, 0, 0)\nVSSetConstantBuffers(5, [" + c +
                                "])\nPSSetConstantBuffers(5, [" + c + "])\n");

    trace.Clear();
    SetShaderViewMatrix(kIdentityMatrix); // unchanged: nothing to upload
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    EXPECT_TRUE(trace.Entries().empty());
}

// One value sits below the diagonal and one above it, at different places, so a matrix transposed
// on the way to the GPU would fail the byte comparison.
TEST_F(ShaderCommit, uploadsTheGroupsAsStored) {
    Matrix44 view = kIdentityMatrix;
    view.m[3][0] = 2.0f;
    view.m[0][1] = 0.5f;
    SetShaderViewMatrix(view);
    SetShaderEyePos({1.0f, 2.0f, 3.0f, 1.0f});
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    const auto bytes = Contents(*GetShaderGroupBuffer(kShaderGroupConstants));
    ASSERT_EQ(bytes.size(), sizeof(ShaderGroupConstants));
    EXPECT_EQ(std::memcmp(bytes.data(), &GetDrawShaderParams().Groups().m_Constants, bytes.size()), 0);
}

// Two values are changed only in the uploaded copy. Depth is halved and moved up by a half: the
// cascade's 0.2 becomes 0.2 * 0.5 + 0.5 = 0.6, and the identity's z scale of 1 becomes 0.5. The
// extra shadow switch is uploaded as 0 while the shadow option is 2.
TEST_F(ShaderCommit, remapsCascadeDepthAndHoldsBackShadowReceivingUnlessTheOptionIs1) {
    Matrix44 cascade = kIdentityMatrix;
    cascade.m[3][2] = 0.2f;
    SetCascadeMatrix(1, cascade);
    GetDrawShaderParams().SetExShadowSwitch(0, true);
    SetShadowOption(2);
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    const auto bytes = Contents(*GetShaderGroupBuffer(kShaderGroupShadow));
    ShaderGroupShadow uploaded;
    ASSERT_EQ(bytes.size(), sizeof(uploaded));
    std::memcpy(&uploaded, bytes.data(), sizeof(uploaded));
    EXPECT_FLOAT_EQ(uploaded.m_CascadeMatrix[1].m[2][2], 0.5f);
    EXPECT_FLOAT_EQ(uploaded.m_CascadeMatrix[1].m[3][2], 0.2f * 0.5f + 0.5f);
    // Cascade 0 was not set and still gets the remap: 0 * 0.5 + 0.5 = 0.5.
    EXPECT_FLOAT_EQ(uploaded.m_CascadeMatrix[0].m[3][2], 0.5f);
    EXPECT_EQ(uploaded.m_ExShadowParam[0].x, 0.0f);
    // The stored switch stays on; option 1 lets it through.
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Shadow.m_ExShadowParam[0].x, 1.0f);
    SetShadowOption(1);
    // The first commit zeroed the word, so the group is marked again to have it uploaded a second
    // time.
    SetShaderDirty(kShaderGroupShadow);
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    std::memcpy(&uploaded, Contents(*GetShaderGroupBuffer(kShaderGroupShadow)).data(), sizeof(uploaded));
    EXPECT_EQ(uploaded.m_ExShadowParam[0].x, 1.0f);
}

// Twenty bones select the level of 32, so the buffer has 32 * 64 = 2048 bytes and bone 19 starts
// at byte 1216. The trace shows a bind at vertex register 1 and none for the pixel stage.
TEST_F(ShaderCommit, bonesUploadTheSelectedLevelToTheVertexStageOnly) {
    ASSERT_TRUE(SelectBoneLevel(20));
    Matrix44 bone = kIdentityMatrix;
    bone.m[3][1] = 9.0f;
    ASSERT_TRUE(SetBoneMatrix(19, bone));
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    Buffer* level = GetBoneChain().Selected().m_Buffer.get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Desc().byteWidth, 32u * 64u);
    EXPECT_EQ(trace.Text(), "UpdateSubresource(" + Id(level) + ", 0, 0, 0)\nVSSetConstantBuffers(1, [" +
                                Id(level) + "])\n");
    const auto bytes = Contents(*level);
    Matrix44 uploaded;
    std::memcpy(&uploaded, bytes.data() + 19 * sizeof(Matrix44), sizeof(uploaded));
    EXPECT_EQ(uploaded.m[3][1], 9.0f);
}

// The pass's buffer takes pixel register 0, which the shared constants also use. The update
// therefore marks the constants group as dirty although none of its values changed; without that
// mark the next commit would leave the pass's buffer bound.
TEST_F(ShaderCommit, aPassBufferInB0IsReplacedByTheSharedConstantsAtTheNextCommit) {
    std::shared_ptr<Buffer> pass;
    ASSERT_TRUE(CreateConstantBuffer(pass, 16, Dev()));
    const float values[4] = {1, 2, 3, 4};
    UpdatePsConstantBuffer(pass.get(), 3, values, Vyxlib::CDeferredRenderDevice(&Context()));
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupConstants);
    // Cleared so that the first bind found below is the commit's and not the one made for the
    // pass.
    trace.Clear();
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    const std::string constants = Id(GetShaderGroupBuffer(kShaderGroupConstants));
    EXPECT_EQ(trace.Calls("PSSetConstantBuffers").at(0).args, "0, [" + constants + "]");
}

// After a failed creation the buffers already made stay usable and the later ones are null. SetUp
// has made a full set, so that set is dropped first.
TEST_F(ShaderCommit, aRefusedBufferLeavesItAndTheLaterOnesAbsent) {
    ExitShaderParams();
    {
        // The failure object lives for this block only, so it covers InitShaderParams and nothing
        // after it.
        platform::gpu::ScopedCreateFailure failure(platform::gpu::CreateCall::kBuffer, 1, 2);
        InitShaderParams(Dev());
    }
    EXPECT_NE(GetShaderGroupBuffer(kShaderGroupConstants), nullptr);
    EXPECT_NE(GetShaderGroupBuffer(kShaderGroupShadow), nullptr);
    EXPECT_EQ(GetShaderGroupBuffer(kShaderGroupOutline), nullptr);
    EXPECT_EQ(GetShaderGroupBuffer(kShaderGroupBlur), nullptr);
    // In binary this is 1111101: bits 0 and 2 to 6 are set and bit 1 is left out. Six groups are
    // marked but only two have buffers, so two uploads follow. The word still ends at 0, so a
    // group without a buffer does not stay marked.
    ShaderDirtyWord = 0x7D; // every plain group
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
    EXPECT_EQ(trace.Calls("UpdateSubresource").size(), 2u);
    EXPECT_EQ(ShaderDirtyWord, 0u);
}

// The update worker advances the clock while the render worker commits; the sync walk between frames
// is the only hand-over, so each frame draws exactly the previous update frame's clock.
TEST_F(ShaderCommit, eachFrameCommitsTheClockOfThePreviousUpdateFrame) {
    // The commits run on a worker thread here and the test compares no calls, so the trace is
    // taken off.
    Context().SetTrace(nullptr);
    GameTimeState time;
    Buffer* color = GetShaderGroupBuffer(kShaderGroupColor);
    for (int frame = 0; frame < 20; ++frame) {
        // This thread gives the device up so that the render worker can make it current, and takes
        // it back after the joins to read the buffer.
        ASSERT_TRUE(Dev().MakeCurrent(false));
        std::thread updateWorker([&] {
            CShaderParamSet& update = GetUpdateShaderParams();
            AdvanceGameClock(time, 1.0f, update.GameClock(), update.DirtyWord());
        });
        std::thread renderWorker([&] {
            if (Dev().MakeCurrent(true)) {
                CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));
                Dev().MakeCurrent(false);
            }
        });
        // Both workers must have ended before the sync, which touches both sides' groups and dirty
        // words without a worker running beside it.
        updateWorker.join();
        renderWorker.join();
        ASSERT_TRUE(Dev().MakeCurrent(true));
        ShaderGroupColor uploaded;
        std::memcpy(&uploaded, Contents(*color).data(), sizeof(uploaded));
        // Frame 0 has nothing handed over yet and commits nothing.
        if (frame > 0) {
            // In frame 3, for example, the update worker moves its clock on to 4 steps while the
            // commit uploads the 3 steps handed over after frame 2, so about 0.05 is expected.
            EXPECT_NEAR(uploaded.m_SasParameter.x, float(frame) * 0.016667f, 1e-5f) << "frame " << frame;
        }
        SyncShaderParams();
    }
}

// The shaders' view of the committed groups: std140 blocks at the group registers, row-major
// matrices multiplied as v * M.
constexpr std::string_view kParamRowPs = R"(#version 450
layout(std140, row_major, binding = 20) uniform PsParam {
    mat4 m_ModelMatrix;
    vec4 m_Param[8];
    vec4 m_AlphaParam;
};
layout(location = 0) out vec4 color;
void main() { color = vec4(1.0, 0.0, 0.0, 0.0) * m_ModelMatrix + vec4(0.0, 0.0, m_Param[7].w, 0.0); }
)";

// The twelve vectors before m_RimParam are declared to put it at byte 192, where the C++ group
// must hold it too. If the two layouts drift apart, the drawn colour changes.
constexpr std::string_view kColorRimPs = R"(#version 450
layout(std140, binding = 21) uniform PsColor {
    vec4 m_ColorScale;
    vec4 m_LightDirection;
    vec4 m_HighLightDirection;
    vec4 m_HighLightColor;
    vec4 m_FieldShadowColor;
    vec4 m_FieldColorScale;
    vec4 m_CharaParameter;
    vec4 m_NearFogColor;
    vec4 m_FarFogColor;
    vec4 m_FogParameter;
    vec4 m_SasParameter;
    vec4 m_CharaPosition;
    vec4 m_RimParam;
};
layout(location = 0) out vec4 color;
void main() { color = m_RimParam; }
)";

// Row 0 of the model matrix gives 0.2, 0.4, 0 and 1, and material float 31 adds 0.6 to the third
// channel. The pixel is then 0.2, 0.4, 0.6, 1, or 51, 102, 153, 255 in bytes.
TEST_F(ShaderCommit, shadersReadTheCommittedGroupsAtTheirRegisters) {
    auto target = MakeTarget();
    BindTargets({target.view.get()});
    Matrix44 model{};
    model.m[0][0] = 0.2f;
    model.m[0][1] = 0.4f;
    model.m[1][2] = 0.9f; // not in row 0: must not show
    model.m[0][3] = 1.0f;
    SetShaderWorldMatrix(model);
    // Float 31 is the w of vector 7, as 7 * 4 + 3 = 31. Queuing alone does not change the group;
    // the apply call writes the value into it.
    ASSERT_TRUE(QueueMaterialParam(31, 0.6f));
    ApplyMaterialParamOverrides();
    GetDrawShaderParams().Set(&ShaderGroupColor::m_RimParam, Vector4{0.8f, 0.6f, 0.4f, 1.0f});
    CommitShaderParams(Vyxlib::CDeferredRenderDevice(&Context()));

    auto paramPs = CompilePs(kParamRowPs);
    auto colorPs = CompilePs(kColorRimPs);
    ASSERT_NE(paramPs, nullptr);
    ASSERT_NE(colorPs, nullptr);
    DrawFullScreen(*paramPs);
    EXPECT_TRUE(
        platform::gpu::testing::PixelNear(Pixel(ReadBack(*target.texture), 5, 5), {51, 102, 153, 255}));
    // The second draw relies on the same commit: both groups stay bound at their own registers
    // while the pixel shader changes. The rim value 0.8, 0.6, 0.4 reads back as 204, 153, 102.
    DrawFullScreen(*colorPs);
    EXPECT_TRUE(
        platform::gpu::testing::PixelNear(Pixel(ReadBack(*target.texture), 5, 5), {204, 153, 102, 255}));
}

} // namespace
