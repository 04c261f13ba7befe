#pragma once
// Effect models: a GEX2 model and its instance drawn rigid through the effect library's shaders,
// constants and texture slots instead of the scene's material pipeline. Render worker, but Init and
// SetUp, which the loader calls.

#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Gex2Instance.h"
#include "fx/ModelBase.h"

#include <memory>

namespace platform::gpu {
class InputLayout;
}

namespace Fx {

class fxGex2 : public Vyxlib::CGex2 {
public:
    // Vertex buffer and triangle lists only: the effect's own render states stay as the kind set them.
    void BeginDraw(const Vyxlib::CRenderDevice& device) override;
    // With an accessor: the effect programs of (its tag, the model's mask), the effect textures and
    // constants; without one the engine's material.
    void ApplyMaterial(const Vyxlib::Gex2Binding& binding, const Vyxlib::CRenderDevice& device) override;
    void SetAccessor(fxShaderAccessorDx11* accessor) { m_accessor = accessor; }
    // 0x249 for a rigid model, 0x24f for a skinned one.
    std::uint32_t EffectMask() const;

private:
    fxShaderAccessorDx11* m_accessor = nullptr;
    std::shared_ptr<platform::gpu::InputLayout> m_effectLayout;
    std::uint32_t m_layoutMask = 0;
};

class fxGex2Instance : public Vyxlib::CGex2Instance {
public:
    // Like the engine's, without joint matrices: effect models are rigid.
    void BeginDraw(const Vyxlib::CRenderDevice& device) override;
    // Hidden objects skipped; an animated transform times the effect model matrix of the call's start.
    void DrawObject(std::uint32_t i, const Vyxlib::CRenderDevice& device) override;
    void DrawObjects(const Vyxlib::CRenderDevice& device) override;
    void EndDraw(const Vyxlib::CRenderDevice& device) override;

private:
    void DrawRigid(std::uint32_t first, std::uint32_t end, const Vyxlib::CRenderDevice& device);
};

class fxModelDx11 : public fxModelBase {
public:
    fxModelDx11();
    ~fxModelDx11() override;
    void Init() override { m_ready = false; }
    void Reset() override { m_ready = false; }
    bool SetUp(const void* data, std::size_t size) override;
    bool IsReady() const override { return m_ready; }
    void SetAccessor(fxShaderAccessorDx11* accessor) override { m_model.SetAccessor(accessor); }
    void SetRenderDevice(const Vyxlib::CRenderDevice* device) override { m_device = device; }
    void SetWorldMatrix(const Matrix44& m) override;
    void SetColorScale(const Vector4& c) override;
    void SetFrame(float frame) override;
    void BeginDraw(const Vyxlib::CRenderDevice& device) override;
    void DrawMesh(std::int32_t index, const Vyxlib::CRenderDevice& device) override;
    void DrawMeshes(const Vyxlib::CRenderDevice& device) override;
    void EndDraw(const Vyxlib::CRenderDevice& device) override;
    void SetCullFlag(bool on) override;

    fxGex2& Model() { return m_model; }
    // Objects drawn since the last BeginDraw (tests read it).
    std::uint32_t DrawnObjects() const { return m_drawn; }

private:
    fxGex2 m_model;
    fxGex2Instance m_instance;
    bool m_ready = false;
    const Vyxlib::CRenderDevice* m_device = nullptr;
    std::uint32_t m_drawn = 0;
};

class fxModel : public fxModelDx11 {
public:
    ~fxModel() override = default;
};

} // namespace Fx
