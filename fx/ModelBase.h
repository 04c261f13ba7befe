#pragma once
// The interface of an effect model: a small GEX2 model that the model kind draws once per particle,
// rigid, through the effect shaders. Render worker (but Init and SetUp, which the loader calls).

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"
#include "fx/CoreBase.h"

#include <cstddef>
#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
}

namespace Fx {

class fxShaderAccessorDx11;

class fxModelBase : public fxMemory {
public:
    virtual ~fxModelBase() = default;
    virtual void Init() = 0;
    virtual void Reset() = 0;
    // False, and never ready, when the model data is refused.
    virtual bool SetUp(const void* data, std::size_t size) = 0;
    virtual bool IsReady() const = 0;
    virtual void SetAccessor(fxShaderAccessorDx11* accessor) = 0;
    virtual void SetRenderDevice(const Vyxlib::CRenderDevice* device) = 0;
    virtual void SetWorldMatrix(const Matrix44& m) = 0;
    virtual void SetColorScale(const Vector4& c) = 0;
    virtual void SetFrame(float frame) = 0;
    virtual void BeginDraw(const Vyxlib::CRenderDevice& device) = 0;
    // Mesh `index` modulo the model's mesh count.
    virtual void DrawMesh(std::int32_t index, const Vyxlib::CRenderDevice& device) = 0;
    virtual void DrawMeshes(const Vyxlib::CRenderDevice& device) = 0;
    virtual void EndDraw(const Vyxlib::CRenderDevice& device) = 0;
    virtual void SetCullFlag(bool on) = 0;
};

} // namespace Fx
