#pragma once
// A colour render target that receives a full-screen copy of another target or of a texture: the
// depth copy, and later the focus blur's and effect capture's snapshots of the frame. Render worker.

#include "Source_Dx11/Graphic/RenderTarget.h"

namespace Vyxlib {

class CRenderDevice;
class CTextureBase;

class CResolve {
public:
    CResolve() = default;
    // Releases the target's device resources, then destroys it.
    virtual ~CResolve();
    CResolve(const CResolve&) = delete;
    CResolve& operator=(const CResolve&) = delete;

    // Copies the source target's texture into the own target (its Begin clears it first). The owner
    // sizes and creates the target beforehand.
    void Resolve(CRenderTarget* source, CRenderDevice* device);
    // The same from a texture object (image 0).
    void ResolveTexture(CTextureBase* texture, CRenderDevice* device);

    CColorRenderTarget m_Target;
};

} // namespace Vyxlib
