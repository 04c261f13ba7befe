/*
 * Holds the shader pair of a mesh draw and puts it, the mesh's textures and the default states on
 * the device. SetMaterialShaders or SetShaderPair chooses the pair first; Apply then binds it, and
 * BindMeshTextures picks one of two ways to map texture references to slots. The methods call each
 * other, so a derived class can override a single step and keep the rest.
 */
#include "Source_Dx11/Graphic/Gex2Shader.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"

namespace Vyxlib {

void CGex2Shader::Apply(const Gex2MeshRecord*, bool applyStates, const CRenderDevice& device) {
    BindShaders(device);
    if (applyStates) {
        SetDefaultRasterizer();
        // The defaults go into the state values before the three calls below apply them.
        // SetDefaultBlend is not called here, so blending stays as the caller left it.
        SetDefaultDepth();
        SetBlendState(device);
        SetDepthStencilState(device);
        SetRasterizerState(device);
    }
}

void CGex2Shader::BindMeshTextures(CTextureBase* texture, const Gex2MeshRecord* mesh,
                                   const Gex2TextureRef* refs, const void* passOn, std::int32_t mode,
                                   const CRenderDevice& device) {
    if (mode == 0) {
        BindTexturesByKind(texture, mesh, refs, passOn, device);
    } else {
        BindTexturesInOrder(texture, mesh, refs, passOn, device);
    }
}

void CGex2Shader::BindShaders(const CRenderDevice& device) {
    if (m_Enabled == 0) {
        return;
    }
    if (m_VsShader != nullptr) {
        m_VsShader->Apply(device);
    }
    if (m_PsShader != nullptr) {
        m_PsShader->Apply(device);
    }
}

void CGex2Shader::BindTexturesByKind(CTextureBase* texture, const Gex2MeshRecord* mesh,
                                     const Gex2TextureRef* refs, const void*, const CRenderDevice& device) {
    if (texture == nullptr || mesh == nullptr || refs == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < mesh->m_TextureCount; ++i) {
        // A mesh with first texture 10 and count 3 reads references 10 to 12; nothing here checks
        // that range against the length of refs.
        const Gex2TextureRef& ref = refs[mesh->m_FirstTexture + i];
        if (ref.m_Kind <= 2) {
            // The kind is the slot, so of two references with the same kind the later one is bound
            // last and stays.
            texture->Bind(ref.m_ImageIndex, ref.m_Kind, &device);
        }
    }
}

void CGex2Shader::BindTexturesInOrder(CTextureBase* texture, const Gex2MeshRecord* mesh,
                                      const Gex2TextureRef* refs, const void*,
                                      const CRenderDevice& device) {
    if (texture == nullptr || mesh == nullptr || refs == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < mesh->m_TextureCount; ++i) {
        const Gex2TextureRef& ref = refs[mesh->m_FirstTexture + i];
        if (ref.m_Kind == 0) {
            // The slot is the position in the list, not a running count of kind-0 references:
            // kinds 0, 1, 0 fill slots 0 and 2 and leave slot 1 as it was.
            texture->Bind(ref.m_ImageIndex, i, &device);
        }
    }
}

void CGex2Shader::SetDefaultRasterizer() {
    SetCullMode(2);
    SetFrontFace(0);
}

void CGex2Shader::SetDefaultBlend() {
    SetBlendEnable(true);
    SetBlendMode(0);
}

void CGex2Shader::SetDefaultDepth() {
    SetDepthEnable(true);
    SetDepthWrite(true);
    SetDepthFunc(3);
}

void CGex2Shader::SetMaterialShaders(std::uint32_t tag, std::uint32_t variant) {
    // Both pointers are replaced even when a lookup finds nothing. BindShaders then skips the null
    // one, so that stage keeps the shader bound before.
    SetShaderPair(FindVsShader(tag, variant), FindPsShader(tag, variant));
}

void CGex2Shader::SetShaderPair(CVsShader* vs, CPsShader* ps) {
    m_VsShader = vs;
    m_PsShader = ps;
}

} // namespace Vyxlib
