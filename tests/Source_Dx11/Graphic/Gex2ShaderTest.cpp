// The model material base: texture binding by the mesh's references, shader binding and default states.
#include "Source_Dx11/Graphic/Gex2Shader.h"

#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Trace.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <vector>

namespace Vyxlib {
namespace {

Gex2TextureRef Ref(std::uint16_t image, std::uint8_t kind) {
    Gex2TextureRef ref{};
    ref.m_ImageIndex = image;
    ref.m_Kind = kind;
    return ref;
}

// Gives each test a started engine, a texture of four images and a device set from the immediate
// one. Bindings are judged by comparing image pointers in the pixel shader texture cache.
class ModelMaterial : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        m_device.SetFrom(CImmediateRenderDevice());
        std::vector<std::vector<std::uint8_t>> images;
        for (std::uint8_t i = 0; i < 4; ++i) {
            images.push_back(datakit::DdsFileBytes(datakit::RgbaDds(1, 1, {i, i, i, 255})));
        }
        const std::vector<std::uint8_t> pack = datakit::TexturePack(images);
        ASSERT_TRUE(m_texture.Construct(pack.data(), pack.size()));
    }
    void TearDown() override {
        // The cache slots point to the texture's images, so they are cleared before Destruct.
        ClearPsTextures(0, kPsTextureSlotCount, &m_device);
        m_texture.Destruct();
        EngineStart::TearDown();
    }

    sTextureImage* Slot(std::uint32_t slot) const { return PsTextureCache()[slot].m_Image; }

    CDeferredRenderDevice m_device{nullptr};
    CTexture m_texture;
    CGex2Shader m_material;
};

TEST_F(ModelMaterial, bindsEachReferenceToTheSlotOfItsKindAndSkipsOtherKinds) {
    // The mesh's references are 1..4 of the model's list.
    const std::vector<Gex2TextureRef> refs = {Ref(0, 0), Ref(3, 2), Ref(1, 0), Ref(2, 1), Ref(0, 5)};
    // The record starts at reference 1 and takes 4, leaving out the first. Kinds 2, 0 and 1 put
    // images 3, 1 and 2 into the slots of those numbers; kind 5 binds nothing.
    const Gex2MeshRecord mesh{1, 4};
    m_material.BindMeshTextures(&m_texture, &mesh, refs.data(), nullptr, 0, m_device);
    EXPECT_EQ(Slot(0), m_texture.GetImage(1));
    EXPECT_EQ(Slot(1), m_texture.GetImage(2));
    EXPECT_EQ(Slot(2), m_texture.GetImage(3));
    EXPECT_EQ(Slot(3), nullptr);
}

TEST_F(ModelMaterial, bindsKindZeroReferencesInOrderOfTheirPosition) {
    const std::vector<Gex2TextureRef> refs = {Ref(2, 0), Ref(1, 1), Ref(3, 0)};
    const Gex2MeshRecord mesh{0, 3};
    // With 1 as the fifth argument the slot is the reference's position. The kind 1 reference is
    // skipped but still uses up position 1, so image 3 lands in slot 2.
    m_material.BindMeshTextures(&m_texture, &mesh, refs.data(), nullptr, 1, m_device);
    EXPECT_EQ(Slot(0), m_texture.GetImage(2));
    EXPECT_EQ(Slot(1), nullptr);
    EXPECT_EQ(Slot(2), m_texture.GetImage(3));
}

TEST_F(ModelMaterial, bindsShadersOnlyWhenEnabledAndAppliesItsDefaultStates) {
    platform::gpu::CallTrace trace;
    GetDeviceObject()->m_ImmediateContext->SetTrace(&trace);
    ASSERT_TRUE(InitRenderStates(*GetDeviceObject()->m_Device));
    // Both values differ from the 2 and 3 expected below, so those checks pass only if Apply
    // changes them.
    SetCullMode(0);
    SetDepthFunc(7);
    m_material.Apply(nullptr, false, m_device);
    EXPECT_TRUE(trace.Calls("RSSetState").empty());
    m_material.Apply(nullptr, true, m_device);
    EXPECT_EQ(GetCullMode(), 2u);
    EXPECT_EQ(GetFrontFace(), 0u);
    EXPECT_EQ(GetDepthFunc(), 3u);
    EXPECT_EQ(trace.Calls("RSSetState").size(), 1u);
    // The trace is a local that the context was given by address, so it is detached before it goes
    // out of scope.
    GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
    ReleaseRenderStates();
}

} // namespace
} // namespace Vyxlib
