#include "fx/Library.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "fx/Kinds.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"

namespace Fx {

void InitLibrary() {
    DeviceDx11* object = GetDeviceObject();
    platform::gpu::Device* device = object != nullptr ? object->m_Device.get() : nullptr;
    // A program or buffer refused is logged; the effects it would draw are skipped.
    (void)InitShader(device);
    (void)InitRender(device);
    InitCircleTable();
}

void ExitLibrary() {
    ExitShader();
    ExitRender();
}

void FrameLibrary() {
    FrameShader();
    FrameRender();
}

} // namespace Fx
