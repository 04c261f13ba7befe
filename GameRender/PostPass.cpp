/*
 * Gives full-screen passes their constant buffer, the switch to the next post-effect buffer, the
 * draw itself and the return to the regular targets. A pass creates its buffer once, uploads
 * values before drawing, and calls DrawPostPass with a target already bound. ReapplyRenderTargets
 * works on the immediate device, while the draw uses the device it is given.
 */
#include "GameRender/PostPass.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Context.h"

namespace gpu = platform::gpu;

std::int32_t CreatePassConstantBuffer(PassConstantBuffer& pass, std::uint32_t bytes) {
    constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x8007000Eu);
    // Dropping the old buffer first means a missing device leaves none behind.
    pass.m_Buffer.reset();
    DeviceDx11* object = GetDeviceObject();
    if (object == nullptr || object->m_Device == nullptr) {
        return kOutOfMemory;
    }
    // Direct3D 11 wants constant buffer sizes in multiples of 16: 20 bytes become 32, and 16 stay
    // 16.
    return CreateConstantBuffer(pass.m_Buffer, (bytes + 15u) & ~15u, *object->m_Device) ? 0 : kOutOfMemory;
}

void UploadPassConstantBuffer(PassConstantBuffer& pass, std::uint32_t reg, const void* data,
                              const Vyxlib::CRenderDevice& device) {
    UpdatePsConstantBuffer(pass.m_Buffer.get(), reg, data, device);
}

void ReleasePassConstantBuffer(PassConstantBuffer& pass) {
    pass.m_Buffer.reset();
}

void BeginNextPostEffectBuffer(gpu::DeviceContext* context) {
    // XOR with 1 swaps 0 and 1. The index has to change before GetPostEffectBuffer is asked, or
    // the old buffer would be begun again.
    SetPostEffectIndex(GetPostEffectIndex() ^ 1);
    Vyxlib::CDeferredRenderDevice device(context);
    GetPostEffectBuffer()->Begin(&device);
}

void ReapplyRenderTargets() {
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::ApplyRenderTargets(&device);
}

void DrawPostPass(void*, std::uint32_t pixelTag, bool clearTextures, Vyxlib::CRenderDevice* device) {
    SetDepthFunc(7);
    Vyxlib::SetDepthEnable(false);
    Vyxlib::SetDepthWrite(false);
    SetStencilEnable(false);
    // Blend settings are applied as the caller left them; depth and stencil stay switched off
    // afterwards.
    Vyxlib::SetBlendState(*device);
    Vyxlib::SetDepthStencilState(*device);
    Vyxlib::SetRasterizerState(*device);
    SetVsShader(MakeShaderTag("PE00"), 0, *device);
    SetPsShader(pixelTag, 0, *device);
    device->GetContext()->IASetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleStrip);
    DrawScreenQuad(device);
    if (clearTextures) {
        // Emptied slots let a later pass bind the same textures as targets.
        Vyxlib::ClearPsTextures(0, 3, device);
    }
}

void CopyFloat4(float* destination, const float* source) {
    for (int i = 0; i < 4; ++i) {
        destination[i] = source[i];
    }
}
