// A skinned character played by its "walk" motion through the blending instance draws with its lit
// material and its inverted-hull outline on the real GPU layer, and moves between frames 0 and 30.
#include "AppMaterial/AppMaterial.h"
#include "Engine/Motion/BlendRuvInstance.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Trace.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/RuvWriter.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

// A quad facing the camera, every vertex on the joint "mune" above the root "ido".
datakit::Gex2ModelDesc Character() {
    // The vertex layout named here has to cover what the two draw passes read. Only position,
    // weights, joints and normal get values below; the other attributes keep the writer's
    // defaults.
    datakit::Gex2ModelDesc model;
    model.attributes = kGex2Position | kGex2Skin | kGex2Normal | kGex2Tangent | kGex2Color | kGex2Uv0;
    for (int i = 0; i < 4; ++i) {
        datakit::Gex2VertexDesc v;
        // Bit 0 of i picks the x side and bit 1 the y side: i = 0 gives (-0.3, -1.3) and i = 3
        // gives (0.3, -0.7), a square 0.6 wide.
        v.position = {-0.3f + 0.6f * float(i & 1), -1.3f + 0.6f * float(i >> 1), 0.4f};
        v.weights = {255, 0, 0, 0};
        v.joints = {1, 0, 0, 0};
        v.normal = {0.0f, 0.0f, -1.0f};
        model.vertices.push_back(v);
    }
    // Two triangles share the edge from vertex 1 to vertex 2 and wind the same way, so culling
    // treats the whole quad alike.
    model.meshes.push_back({{0, 2, 1, 1, 2, 3}});
    model.materials.push_back({"CSB0", 0, 0, {}});
    datakit::Gex2ObjectDesc body;
    body.name = "body";
    body.flags = 0;
    body.bindings = {{2, 0}, {3, 0}};
    model.objects.push_back(body);
    // The last value is the parent's index: -1 marks the root, and 0 hangs "mune" one unit above
    // "ido".
    model.joints = {{"ido", {0, 0, 0}, -1}, {"mune", {0, 1, 0}, 0}};
    return model;
}

// "walk": the upper joint sways along x, 0 at frame 0 and 0.6 at frame 30.
datakit::RuvMotionDesc Walk() {
    datakit::RuvMotionDesc desc;
    desc.frameCount = 60;
    desc.joints = {{"ido", {}}, {"mune", {}}};
    // The loop includes frame 60, so there are 61 keys and the sway ends where it began. Frame 45
    // gives 0.6 * 15 / 30 = 0.3.
    for (std::uint16_t f = 0; f <= 60; ++f) {
        desc.joints[1].curves[0].keys.push_back({f, 0.6f * float(f <= 30 ? f : 60 - f) / 30.0f});
    }
    return desc;
}

// Fixture that owns a small colour target and draws an instance into it, so a test can compare the
// pixels of two poses.
class ModelRender : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        AppMaterial::Setup();
        m_Target = MakeColorTexture(64);
        // An ASSERT leaves SetUp at once, which keeps the next line from using a null texture.
        ASSERT_TRUE(m_Target);
        m_View = GetDeviceObject()->m_Device->CreateRenderTargetView(m_Target.get());
        ASSERT_TRUE(m_View);
    }
    void TearDown() override {
        // The view goes before its texture, and both go before the base class shuts the engine
        // down.
        m_View.reset();
        m_Target.reset();
        AppMaterial::Cleanup();
        // The registry keeps the entries of the released materials until it is cleared.
        ClearMaterials();
        EngineStart::TearDown();
    }

    // Draws both passes of the instance over a freshly cleared target and returns its pixels, four
    // bytes each. Every state the picture depends on is set again here, so two calls differ only
    // by the matrices the instance hands over.
    std::vector<std::uint8_t> Draw(CPhyGex2Instance& instance) {
        gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
        CDeferredRenderDevice device(&context);
        gpu::RenderTargetView* views[] = {m_View.get()};
        // No depth view is bound, so what is drawn later simply covers what was drawn before.
        context.OMSetRenderTargets(1, views, nullptr);
        gpu::Viewport viewport;
        viewport.width = viewport.height = 64.0f;
        context.RSSetViewports(1, &viewport);
        // As bytes this colour is 51, 102, 153 (0.2 * 255 = 51), the values the test takes for
        // background.
        const float clear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        context.ClearRenderTargetView(m_View.get(), clear);
        Matrix44 viewProject = kIdentityMatrix;
        // Halving the scale makes the 0.6 wide quad 0.3 of the 2 units across the view, about 9.6
        // of 64 pixels.
        viewProject.m[0][0] = viewProject.m[1][1] = viewProject.m[2][2] = 0.5f;
        SetShaderViewProjectMatrix(viewProject);
        SetShaderWorldMatrix(kIdentityMatrix);
        ForgetBoundRenderStates();
        instance.BeginDraw(device);
        instance.DrawObjects(device);
        instance.DrawObjectsFlipped(device);
        instance.EndDraw(device);
        return ReadPixels(*m_Target);
    }

    std::shared_ptr<gpu::Texture2D> m_Target;
    std::shared_ptr<gpu::RenderTargetView> m_View;
};

TEST_F(ModelRender, WalkDrawsTheCharacterAndItsOutlineAndMovesIt) {
    const datakit::Bytes modelBytes = datakit::Gex2Bytes(Character());
    CGex2 model;
    ASSERT_EQ(model.Construct(modelBytes.data(), modelBytes.size()), 1);
    datakit::Bytes walkBytes = datakit::RuvBytes(Walk());
    // The alignment of the element type makes the vector's storage 16-aligned. Dividing by 16 and
    // adding 1 rounds up: 40 bytes take 3 blocks.
    struct alignas(16) Block {
        std::uint8_t b[16];
    };
    std::vector<Block> walkCopy(CRuv::CalcDataSize(walkBytes.data(), walkBytes.size()) / 16 + 1);
    CRuv walk;
    ASSERT_EQ(walk.SetData(walkBytes.data(), walkBytes.size(), walkCopy.data()), 0);

    std::vector<Block> partBlock(CPhyGex2Instance::CalcBufferSize(&model, -1, true) / 16 + 1);
    CPhyGex2Instance instance;
    instance.Construct(&model, partBlock.data(), -1);
    instance.ConstructPhysics(&model, partBlock.data(), -1);
    std::vector<Block> blendBlock(CBlendRuvInstance::CalcBufferSize(2, 3) / 16 + 1);
    CBlendRuvInstance motion;
    motion.BlendConstruct(2, 3, blendBlock.data());
    // The motion writes straight into the instance's motion matrices, so each motion update has to
    // come before the instance update that reads them.
    motion.SetMatrices(instance.m_MotionMatrices);
    RuvBlendList list{};
    list.pRuvList[0] = &walk;
    list.weight[0] = 100;
    list.count = 1;
    ASSERT_TRUE(motion.SetRuvBlend(list));
    motion.BindModelJoints(model);

    motion.Update(1.0f);
    instance.Update(0, 0, 0);
    // The flip hands the updated matrices to the draw side; without it the draw would still show
    // the pose from before.
    instance.FlipMatrices();
    gpu::CallTrace trace;
    // Only the first draw is traced, so the counts below belong to one draw. The trace is a local
    // object and is taken off the context again right after.
    GetDeviceObject()->m_ImmediateContext->SetTrace(&trace);
    const std::vector<std::uint8_t> first = Draw(instance);
    GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
    // The lit pass and the outline pass each draw the mesh.
    EXPECT_EQ(trace.Calls("DrawIndexed").size(), 2u);
    EXPECT_GE(trace.Calls("PSSetShader").size(), 2u);
    // Thirty more updates bring the sway near its peak of 0.6, a full quad width.
    for (int frame = 1; frame <= 30; ++frame) {
        motion.Update(1.0f);
        instance.Update(0, 0, 0);
        instance.FlipMatrices();
    }
    const std::vector<std::uint8_t> later = Draw(instance);

    std::size_t drawn = 0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < first.size(); i += 4) {
        const bool background = first[i] == 51 && first[i + 1] == 102 && first[i + 2] == 153;
        drawn += background ? 0 : 1;
        changed += first[i] != later[i] || first[i + 1] != later[i + 1] || first[i + 2] != later[i + 2];
    }
    // The quad alone covers roughly 9.6 * 9.6 = 92 pixels, so 50 leaves room for edge rules while
    // an empty picture still fails.
    EXPECT_GT(drawn, 50u);
    EXPECT_GT(changed, 20u);
}

} // namespace
} // namespace Vyxlib
