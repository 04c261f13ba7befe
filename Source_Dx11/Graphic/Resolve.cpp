/*
 * Draws a full-screen copy of a texture into a colour target the object owns.
 */
#include "Source_Dx11/Graphic/Resolve.h"

#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/Texture.h"

namespace Vyxlib {

CResolve::~CResolve() {
    m_Target.Release();
}

void CResolve::Resolve(CRenderTarget* source, CRenderDevice* device) {
    CTextureUser texture(source != nullptr ? source->GetTexture() : nullptr);
    ResolveTexture(&texture, device);
}

void CResolve::ResolveTexture(CTextureBase* texture, CRenderDevice* device) {
    // The copy must sit between these calls: Begin binds the target, End restores the slot table's
    // binding.
    m_Target.Begin(device);
    RenderCopyTexture(nullptr, texture, device);
    m_Target.End(device);
}

} // namespace Vyxlib
