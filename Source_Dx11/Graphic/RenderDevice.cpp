/*
 * Gives drawing code its device context, either looked up through ImmediateContext or copied out
 * of another render device by SetFrom.
 */
#include "Source_Dx11/Graphic/RenderDevice.h"

#include "Source_Dx11/Graphic/ContextDx11.h"

namespace Vyxlib {
namespace {

platform::gpu::DeviceContext* ImmediateContext() {
    const DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_ImmediateContext : nullptr;
}

} // namespace

// Does nothing, so a device that looks its context up keeps doing so.
void CRenderDevice::SetFrom(const CRenderDevice&) {}

platform::gpu::DeviceContext* CImmediateRenderDevice::GetContext() const {
    return ImmediateContext();
}

CDeferredRenderDevice::CDeferredRenderDevice() : m_Context(ImmediateContext()) {}

void CDeferredRenderDevice::SetFrom(const CRenderDevice& other) {
    m_Context = other.GetContext();
}

} // namespace Vyxlib
