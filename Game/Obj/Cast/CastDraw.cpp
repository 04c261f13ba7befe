// Cast draw passes, render worker only: every pass reads the draw side (part matrix buffer [not bit 5],
// the instances' published joint arrays) and talks to the renderer through the shared constants, the
// render-state cache and the instances' draw operations.
#include "Game/Obj/Cast/Cast.h"

#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/HairTable.h"
#include "Source_Dx11/Debug/DFigure.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/Geometry.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

namespace {

// Draws a cast's parts in a run of passes: colour, flipped extra, depth, shadow, stencil, velocity
// and water. A pass loads camera constants, walks the drawable parts, sets the world matrix and
// brackets the mesh draws between BeginImmediateDraw and EndImmediateDraw. Masks choose the
// meshes, and shader tags, four characters packed with the first in the low byte, tell shadow,
// water and sun-stencil materials apart. CCastViewport holds the depth shifts and undoes them,
// while blend, depth and stencil settings live in the shared render-state cache. Parts are drawn
// in index order, which matters for hair that borrows from m_iOwnerId.
constexpr std::uint32_t Tag(const char (&s)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[3])) << 24;
}

constexpr Vector4 kDefaultShading{0.4f, 0.015f, 0.005f, 50000.0f};
// Differs from the 0 and 255 that SetupStencil writes, so sun meshes can be told from other cast
// pixels in the stencil.
constexpr std::uint32_t kSunStencilRef = 100;

// The material records a mesh binds (binding kinds 2, 5 and 6 name materials).
template <typename Visit> bool AnyMaterial(const Vyxlib::CGex2* model, std::int32_t mesh, Visit visit) {
    const Vyxlib::Gex2Object* object =
        model != nullptr && mesh >= 0 ? model->GetObject(static_cast<std::uint32_t>(mesh)) : nullptr;
    if (object == nullptr || model->GetBindings() == nullptr) {
        return false;
    }
    // A mesh's bindings are one consecutive run in the model's array. The walk ends at the first
    // record for which visit returns true, so a visitor that returns true at once picks the first
    // material, and one that returns false gets to see them all.
    for (std::uint32_t k = 0; k < object->m_BindingCount; ++k) {
        const Vyxlib::Gex2Binding& b = model->GetBindings()[object->m_FirstBinding + k];
        const bool material = b.m_Kind == Vyxlib::kGex2BindMaterial || b.m_Kind == 5 || b.m_Kind == 6;
        if (material && b.m_Address != nullptr &&
            visit(b, *static_cast<const Vyxlib::Gex2Material*>(b.m_Address))) {
            return true;
        }
    }
    return false;
}

bool IsSunStencilMesh(const Vyxlib::CGex2* model, std::int32_t mesh) {
    return AnyMaterial(model, mesh, [](const Vyxlib::Gex2Binding&, const Vyxlib::Gex2Material& m) {
        const std::uint32_t fourth = m.m_ShaderTag >> 24;
        // Compares the first three characters through the low 24 bits and the fourth as a range:
        // "SUN0" to "SUN3" match, "SUN4" does not.
        return (m.m_ShaderTag & 0xFFFFFFu) == (Tag("SUN0") & 0xFFFFFFu) && fourth >= '0' && fourth <= '3';
    });
}

// The draw-time stand-in of one material with another shader tag: the shared model's records stay as
// they are (other threads read them) while the water pass draws a mesh as "WTRR".
struct TagOverride {
    // The hook found in place is kept and asked first, so a replacement it makes still shows under
    // the new tag.
    Vyxlib::CGex2::MaterialHook m_Previous = nullptr;
    void* m_PreviousContext = nullptr;
    const Vyxlib::CGex2* m_Model = nullptr;
    std::uint32_t m_Material = 0;
    std::uint32_t m_Tag = 0;
    // Hook hands out a pointer to this copy, so the override must stay alive, and at the same
    // address, until the draw that uses it is done.
    Vyxlib::Gex2Material m_Copy{};

    static const Vyxlib::Gex2Material* Hook(std::uint32_t material, void* context) {
        auto* self = static_cast<TagOverride*>(context);
        const Vyxlib::Gex2Material* picked =
            self->m_Previous != nullptr ? self->m_Previous(material, self->m_PreviousContext) : nullptr;
        // Other materials of the mesh get whatever the earlier hook chose, or null when there was
        // none.
        if (material != self->m_Material) {
            return picked;
        }
        if (picked == nullptr) {
            if (material >= self->m_Model->m_MaterialCount || self->m_Model->GetMaterials() == nullptr) {
                return nullptr;
            }
            picked = &self->m_Model->GetMaterials()[material];
        }
        self->m_Copy = *picked;
        self->m_Copy.m_ShaderTag = self->m_Tag;
        return &self->m_Copy;
    }
};

// The camera's constants from its draw-side set; the eye and target from the set `eyePrev` names.
void LoadCameraBlock(const Vyxlib::CCamera& camera, bool eyePrev, bool projection) {
    Matrix44 m;
    camera.GetViewProjMatrix(&m, true);
    SetShaderViewProjectMatrix(m);
    camera.GetViewMatrix(&m, true);
    SetShaderViewMatrix(m);
    // Without `projection` the projection matrix and the clip parameters keep the values set by an
    // earlier load.
    if (projection) {
        camera.GetProjMatrix(&m, true);
        SetShaderProjectMatrix(m);
    }
    Vector4 eye;
    Vector4 target;
    camera.GetEye(&eye, eyePrev);
    camera.GetTarget(&target, eyePrev);
    eye.w = 1.0f;
    SetShaderEyePos(eye);
    // The view direction is a unit vector from eye to target with w 0, while the eye itself is a
    // point with w 1.
    SetShaderEyeDirection(Vec3Normalize({target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f}));
    if (projection) {
        const float nearClip = camera.GetNear(true);
        const float farClip = camera.GetFar(true);
        SetShaderParamXY(nearClip, farClip);
        // Grows in line with the far clip: a far clip of 1700 gives 1, and 8500 gives 5.
        SetShaderParamZW(0.0f, farClip * 5.0f / 8500.0f);
    }
}

// A null camera leaves the view-projection constant as the caller set it.
void LoadViewProj(const Vyxlib::CCamera* camera) {
    if (camera != nullptr) {
        Matrix44 m;
        camera->GetViewProjMatrix(&m, true);
        SetShaderViewProjectMatrix(m);
    }
}

// Stencil always passing with the reference (also the stencil value vector's w), applied at once.
void StencilOn(std::uint32_t ref) {
    SetStencilEnable(true);
    SetStencilFuncAlways();
    SetStencilRef(ref);
    const Vyxlib::CImmediateRenderDevice device;
    Vyxlib::ApplyRenderState(device);
}

// Unlike StencilOn, this changes the cached state without applying it here.
void BlendOverrideOff() {
    Vyxlib::SetBlendEnable(false);
    Vyxlib::SetBlendMode(Vyxlib::kBlendModeOpaque);
}

std::atomic<bool> g_hairStyleLogged{false};
std::atomic<bool> g_hairHighlightLogged{false};

// The exchange returns the old value, so exactly one caller sees true for a flag, even when
// threads race. It keeps a failed table lookup, repeated for each mesh and frame, to a single log
// line.
bool FirstTime(std::atomic<bool>& flag) {
    return !flag.exchange(true);
}

// Two blocks of 100 files map onto the same styles 0 to 99: 1483 and 1633 both give 0, 1582 gives
// 99. Any other file gives -1, meaning no hair style.
std::int32_t HairStyleOf(std::int32_t file) {
    if (file >= 1483 && file <= 1582) {
        return file - 1483;
    }
    if (file >= 1633 && file <= 1732) {
        return file - 1633;
    }
    return -1;
}

} // namespace

// The viewport a pass found and the depth shifts it makes; the found viewport comes back at the end,
// so a shift never outlives the cast that asked for it.
class CCastViewport {
public:
    // Remembers the viewport of slot 0 as it is now, so the object has to be built before the
    // first Shift of a pass.
    explicit CCastViewport(const CCast& cast)
        : m_Cast(cast), m_Found(Vyxlib::RenderTargetSlots().m_Viewports[0]) {}
    ~CCastViewport() {
        if (m_Changed) {
            Vyxlib::SetViewport(m_Found.topLeftX, m_Found.width, m_Found.height, m_Found.minDepth,
                                m_Found.maxDepth, &m_Device);
        }
    }
    // A copy would put the viewport back a second time, at a moment of its own.
    CCastViewport(const CCastViewport&) = delete;
    CCastViewport& operator=(const CCastViewport&) = delete;

    // Squeezes the cast into a depth window 0.9 wide whose start moves by a tenth of the offsets.
    // Offsets of 0 give 0.05 to 0.95; a cast offset of 1 with a mesh offset of 0.5 gives 0.2 to
    // 1.1, cut to 1. The mesh offset adds to the cast's own and does not replace it.
    void Shift(float meshOffset) {
        const float minDepth = std::clamp((m_Cast.m_fDepthOffset + 0.5f + meshOffset) * 0.1f, 0.0f, 1.0f);
        const float maxDepth = std::clamp(minDepth + 1.0f - 0.1f, 0.0f, 1.0f);
        Vyxlib::SetViewport(0.0f, GetScreenWidthF(), GetScreenHeightF(), minDepth, maxDepth, &m_Device);
        m_Changed = true;
    }
    // The cast's own range after a mesh's shift (the found viewport for a cast without one).
    void AfterMesh() {
        if (m_Cast.m_fDepthOffset != 0.0f) {
            Shift(0.0f);
        } else {
            Vyxlib::SetViewport(m_Found.topLeftX, m_Found.width, m_Found.height, m_Found.minDepth,
                                m_Found.maxDepth, &m_Device);
        }
    }
    const Vyxlib::CRenderDevice& Device() const { return m_Device; }

private:
    const CCast& m_Cast;
    platform::gpu::Viewport m_Found;
    Vyxlib::CImmediateRenderDevice m_Device;
    bool m_Changed = false;
};

namespace {

// Every mesh of the part that the last sync's mask lets through, with its depth shift around it.
template <typename Draw> void ForMaskedMeshes(const CastParts& p, CCastViewport& viewport, Draw draw) {
    const auto meshes = static_cast<std::int32_t>(p.model->GetObjectCount());
    for (std::int32_t m = 0; m < meshes; ++m) {
        // A non-zero mask byte hides the mesh, and a part without a mask draws all of them.
        if (p.drawMask != nullptr && p.drawMask[m] != 0) {
            continue;
        }
        // Mesh depths count only together with a mask. A depth of 0 needs no shift, which saves
        // two viewport changes per mesh.
        const bool shifted = p.drawMask != nullptr && p.meshDepth != nullptr && p.meshDepth[m] != 0.0f;
        if (shifted) {
            viewport.Shift(p.meshDepth[m]);
        }
        draw(m);
        if (shifted) {
            viewport.AfterMesh();
        }
    }
}

// The flag names one of the two world buffers and drawing reads the other: set reads world[0],
// clear reads world[1].
const Matrix44& DrawSide(const CastParts& p) {
    return p.world[(p.flags & kCastPartBuffer) != 0 ? 0 : 1];
}

// Both flags must be set, hence the comparison with the full mask. Passing this test also lets the
// passes use model and instance without testing them again.
bool Drawable(const CastParts& p) {
    return (p.flags & (kCastPartCreated | kCastPartVisible)) == (kCastPartCreated | kCastPartVisible) &&
           p.model != nullptr && p.instance != nullptr;
}

} // namespace

// Expects the caller to have set the world matrix and begun the immediate draw. Mesh depth shifts
// are not applied here, unlike in ForMaskedMeshes.
void CCast::DrawShadowMeshes(const CastParts& p, const Vyxlib::CRenderDevice& device) {
    const auto meshes = static_cast<std::int32_t>(p.model->GetObjectCount());
    for (std::int32_t m = 0; m < meshes; ++m) {
        if ((p.drawMask == nullptr || p.drawMask[m] == 0) && HasShadowMaterial(p.model, m)) {
            p.instance->DrawObjectDepth(static_cast<std::uint32_t>(m), device);
        }
    }
}

bool CCast::HasShadowMaterial(const Vyxlib::CGex2* model, std::int32_t mesh) {
    return AnyMaterial(model, mesh, [](const Vyxlib::Gex2Binding&, const Vyxlib::Gex2Material& m) {
        // The top byte is the tag's fourth character, so "FRD0" casts a shadow here and "FRD2"
        // does not. One such material is enough for the whole mesh.
        const std::uint32_t fourth = m.m_ShaderTag >> 24;
        return fourth == '0' || fourth == '1';
    });
}

bool CCast::IsWaterMesh(const Vyxlib::CGex2* model, std::int32_t mesh) {
    return AnyMaterial(model, mesh, [](const Vyxlib::Gex2Binding&, const Vyxlib::Gex2Material& m) {
        return m.m_ShaderTag == Tag("WTR0") || m.m_ShaderTag == Tag("FLW0");
    });
}

// Gives the tag of the mesh's first material, or 0 when it has none.
std::uint32_t CCast::GetMeshShaderTag(const Vyxlib::CGex2* model, std::int32_t mesh) {
    std::uint32_t tag = 0;
    AnyMaterial(model, mesh, [&tag](const Vyxlib::Gex2Binding&, const Vyxlib::Gex2Material& m) {
        tag = m.m_ShaderTag;
        return true;
    });
    return tag;
}

// Writes the model's own record, so the new tag shows on every mesh that binds the same material.
// DrawWater goes through TagOverride instead, as its change must last for one draw.
bool CCast::SetMeshShaderTag(Vyxlib::CGex2* model, std::int32_t mesh, std::uint32_t tag) {
    return AnyMaterial(model, mesh, [model, tag](const Vyxlib::Gex2Binding&, const Vyxlib::Gex2Material& m) {
        // The binding's record, written through the model's own array.
        const std::ptrdiff_t index = &m - model->GetMaterials();
        // A record that lies outside the model's array is passed over by returning false, and the
        // walk goes on to the next material. The result is true only if a tag was written.
        if (model->m_Materials == nullptr || index < 0 || index >= std::ptrdiff_t{model->m_MaterialCount}) {
            return false;
        }
        model->m_Materials[index].m_ShaderTag = tag;
        return true;
    });
}

bool CCast::IsShadowModel(std::int32_t part) const {
    if (!ValidPart(part) || m_pParts[part].model == nullptr) {
        return false;
    }
    const Vyxlib::CGex2* model = m_pParts[part].model;
    return model->HasShaderTag(Tag("FRD0")) || model->HasShaderTag(Tag("FRD2")) ||
           model->HasShaderTag(Tag("BDS0")) || model->HasShaderTag(Tag("BDS2"));
}

bool CCast::CastsShadow(const CastParts& p) const {
    if ((p.flags & kCastPartShadow) != 0) {
        return true;
    }
    // The index comes from the address, so p has to be a reference into m_pParts, never a copy.
    // Parts of pass 2 can cast by their model's tags without carrying the shadow flag.
    return p.drawPass == 2 && IsShadowModel(static_cast<std::int32_t>(&p - m_pParts));
}

void CCast::SetupStencil() {
    StencilOn(m_bStencil != 0 ? 255 : 0);
}

void CCast::SetupStencilParam() {
    const float on = m_bStencil != 0 ? 1.0f : 0.0f;
    CShaderParamSet& set = GetDrawShaderParams();
    // Starts from the current vector because x belongs to DrawParts, which sets it just before
    // calling this; building a fresh vector would wipe it.
    Vector4 flags = set.Get(&ShaderGroupOutline::m_MaskParam);
    flags.y = on;
    flags.z = on;
    set.SetIfChanged(&ShaderGroupOutline::m_MaskParam, flags);
}

void CCast::SunStencilPreMesh(Vyxlib::CGex2* model, std::int32_t mesh) {
    if (IsSunStencilMesh(model, mesh)) {
        StencilOn(kSunStencilRef);
    }
}

// Runs after each mesh, whether or not SunStencilPreMesh turned the stencil on, so one sun mesh
// does not mark the meshes behind it.
void CCast::SunStencilPostMesh() {
    SetStencilEnable(false);
}

void CCast::ClearPartsDrawCallback() {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        // Empty functions rather than null pointers, since DrawParts calls both without a test.
        m_pParts[i].preMesh = &CCast::NoPreMesh;
        m_pParts[i].postMesh = &CCast::NoPostMesh;
    }
}

void CCast::SetPartsDrawCallback() {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        // Looks at the flags as they are now. A part created or shown later keeps its old
        // callbacks until this is called again.
        if ((m_pParts[i].flags & (kCastPartCreated | kCastPartVisible)) ==
            (kCastPartCreated | kCastPartVisible)) {
            m_pParts[i].preMesh = &CCast::SunStencilPreMesh;
            m_pParts[i].postMesh = &CCast::SunStencilPostMesh;
        }
    }
}

void CCast::DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                      const Vyxlib::CCamera* camera3) {
    DrawParts(0, camera, camera2, camera3);
}

void CCast::DrawPass1(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                      const Vyxlib::CCamera* camera3) {
    DrawParts(1, camera, camera2, camera3);
}

void CCast::DrawPass2(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                      const Vyxlib::CCamera* camera3) {
    DrawParts(2, camera, camera2, camera3);
}

void CCast::DrawPass3(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                      const Vyxlib::CCamera* camera3) {
    DrawParts(3, camera, camera2, camera3);
}

// In a character cast a negative file id means the part's own texture, placed in slot t; in other
// casts a negative slot means the same. Otherwise the entry names its own slot.
void CCast::AddPartTextures(const CastParts& p) const {
    Vyxlib::CGex2* model = p.model;
    for (std::int32_t t = 0; model != nullptr && p.texSwaps != nullptr && t < p.texSwapCount; ++t) {
        const CastTexSwap& swap = p.texSwaps[t];
        if (m_bChara != 0) {
            if (swap.m_FileId < 0) {
                model->AddTexture(p.texture, t);
            } else {
                // A file that is not built yet yields a null texture for the slot instead of a
                // lookup into it.
                Vyxlib::CTextureBase* texture = CResManager::IsBuilt(swap.m_FileId)
                                                    ? CResManager::GetTexture(swap.m_FileId, swap.m_Index)
                                                    : nullptr;
                model->AddTexture(texture, swap.m_Slot);
            }
        } else if (swap.m_Slot < 0) {
            model->AddTexture(p.texture, t);
        } else {
            model->AddTexture(swap.m_Texture, swap.m_Slot);
        }
    }
}

// Draws the parts whose drawPass equals `pass`. The second and third cameras supply only the two
// shadow matrices, and one that is null leaves its matrix as it was.
void CCast::DrawParts(std::int32_t pass, const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                      const Vyxlib::CCamera* camera3) {
    if (!IsDrawSideVisible()) {
        return;
    }
    CCastViewport viewport(*this);
    // Without a camera the constants stay as they are, and the cast's depth offset and outline
    // parameter are not set either.
    if (camera != nullptr) {
        LoadCameraBlock(*camera, true, true);
        if (m_fDepthOffset != 0.0f) {
            viewport.Shift(0.0f);
        }
        SetShaderOutlineParam(m_iObjType == 1 ? Vector4{m_fDrawParam, 0.0f, 0.0f, 0.0f} : kDefaultShading);
    }
    CShaderParamSet& params = GetDrawShaderParams();
    Matrix44 light;
    if (camera2 != nullptr) {
        camera2->GetViewProjMatrix(&light, true);
        params.Set(&ShaderGroupShadow::m_ShadowMatrix, light);
    }
    if (camera3 != nullptr) {
        camera3->GetViewProjMatrix(&light, true);
        params.Set(&ShaderGroupShadow::m_ShadowFieldMatrix, light);
    }
    // Only x changes here; SetupStencilParam then fills y and z of the same vector, each step
    // keeping what the other wrote.
    Vector4 flags = params.Get(&ShaderGroupOutline::m_MaskParam);
    flags.x = IsShaderFlag() ? 1.0f : 0.0f;
    params.SetIfChanged(&ShaderGroupOutline::m_MaskParam, flags);
    SetupStencilParam();
    const Vyxlib::CRenderDevice& device = viewport.Device();
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if (!Drawable(p) || p.drawPass != pass) {
            continue;
        }
        Vyxlib::CGex2* model = p.model;
        SetShaderParamVector(p.color);
        SetShaderWorldMatrix(DrawSide(p));
        p.instance->BeginImmediateDraw();
        AddPartTextures(p);
        if (pass == 0 || pass == 1) {
            BlendOverrideOff();
        } else if (pass == 2) {
            // Pass 2 blends over what is already drawn, so it tests depth without writing it and
            // meshes behind are not cut out by those in front.
            Vyxlib::SetBlendEnable(true);
            Vyxlib::SetBlendMode(0);
            Vyxlib::SetDepthWrite(false);
            model->m_DrawFlags[0] = 0;
            model->m_DrawFlags[1] = 1;
        }
        if (m_bChara == 0 && (pass == 3 || pass == 4)) {
            if (pass == 3) {
                Vyxlib::SetDepthEnable(false);
            } else {
                Vyxlib::SetDepthWrite(false);
            }
            // Pushes the cached change to the device before the first mesh is drawn.
            Vyxlib::ApplyRenderState(device);
            model->m_DrawFlags[0] = 0;
        }
        ForMaskedMeshes(p, viewport, [&](std::int32_t m) {
            // Characters queue the hair parameters for this one mesh and clear the queue after the
            // draw, so they cannot reach the next mesh. Other casts wrap the draw in the part's
            // two callbacks instead.
            if (m_bChara != 0) {
                AddHairHighlightParam(i, m);
                p.instance->DrawObjectThird(static_cast<std::uint32_t>(m), device);
                ClearMaterialParamQueue();
            } else {
                (this->*p.preMesh)(model, m);
                p.instance->DrawObject(static_cast<std::uint32_t>(m), device);
                (this->*p.postMesh)();
            }
        });
        p.instance->EndImmediateDraw();
    }
}

// Limited to character casts with m_bExtraDraw set, and within them to parts of pass 0.
void CCast::DrawExtra(const Vyxlib::CCamera* camera) {
    if (!IsDrawSideVisible() || m_bChara == 0 || m_bExtraDraw == 0) {
        return;
    }
    CCastViewport viewport(*this);
    if (camera != nullptr) {
        LoadCameraBlock(*camera, true, true);
        if (m_fDepthOffset != 0.0f) {
            viewport.Shift(0.0f);
        }
        Vector4 shading = kDefaultShading;
        if (m_iObjType == 1 || m_iObjType == 2) {
            shading = {m_fDrawParam, 0.0f, 0.0f, 0.0f};
        } else if (m_iObjType == 8) {
            shading = {1.2f, 0.0f, 0.0f, 0.0f};
        }
        SetShaderOutlineParam(shading);
    }
    BlendOverrideOff();
    const Vyxlib::CRenderDevice& device = viewport.Device();
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if (!Drawable(p) || p.drawPass != 0) {
            continue;
        }
        SetShaderParamVector(p.color);
        SetShaderWorldMatrix(DrawSide(p));
        p.instance->BeginImmediateDraw();
        ForMaskedMeshes(p, viewport, [&](std::int32_t m) {
            // Both calls prepare state for the draw that follows, so they have to run for each
            // mesh ahead of DrawObjectFlipped.
            ApplyTextureAnime(i, m);
            AddHairHighlightParam(i, m);
            p.instance->DrawObjectFlipped(static_cast<std::uint32_t>(m), device);
            ClearMaterialParamQueue();
        });
        p.instance->EndImmediateDraw();
    }
}

// Lays down depth for the parts of one pass, with the same mask and mesh shifts as the colour
// draw. Textures, part colour and the outline constants are not touched.
void CCast::DrawPrePass(std::int32_t pass, const Vyxlib::CCamera* camera) {
    if (!IsDrawSideVisible()) {
        return;
    }
    LoadViewProj(camera);
    CCastViewport viewport(*this);
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if (!Drawable(p) || p.drawPass != pass) {
            continue;
        }
        SetShaderWorldMatrix(DrawSide(p));
        p.instance->BeginImmediateDraw();
        ForMaskedMeshes(p, viewport, [&](std::int32_t m) {
            p.instance->DrawObjectDepth(static_cast<std::uint32_t>(m), viewport.Device());
        });
        p.instance->EndImmediateDraw();
    }
}

void CCast::DrawShadow(const Vyxlib::CCamera* camera, std::int32_t pass) {
    if (!IsDrawSideVisible() || m_bShadow == 0) {
        return;
    }
    LoadViewProj(camera);
    SetupStencil();
    const Vyxlib::CImmediateRenderDevice device;
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if (!Drawable(p) || !CastsShadow(p) || p.drawPass != pass) {
            continue;
        }
        SetShaderWorldMatrix(DrawSide(p));
        p.instance->BeginImmediateDraw();
        // The mode sits on the model, not on the part, so it is set just before the draws and goes
        // back to 1 straight after them.
        p.model->m_ShadowShaderMode = m_uShadowShaderMode;
        if (pass == 0 || pass == 1) {
            BlendOverrideOff();
        } else if (pass == 2) {
            // Blended parts must write depth here, or they would leave nothing in the shadow map;
            // DrawParts turns the same setting off for pass 2.
            Vyxlib::SetDepthWrite(true);
            p.model->m_DrawFlags[0] = 0;
            p.model->m_DrawFlags[1] = 1;
        }
        DrawShadowMeshes(p, device);
        p.model->m_ShadowShaderMode = 1;
        p.instance->EndImmediateDraw();
    }
}

// Like DrawShadow, but takes shadow casters of all passes in one go and leaves blend and depth
// settings alone.
void CCast::DrawStencil(const Vyxlib::CCamera* camera) {
    if (!IsDrawSideVisible() || m_bShadow == 0) {
        return;
    }
    LoadViewProj(camera);
    SetupStencil();
    const Vyxlib::CImmediateRenderDevice device;
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if (!Drawable(p) || !CastsShadow(p)) {
            continue;
        }
        SetShaderWorldMatrix(DrawSide(p));
        p.instance->BeginImmediateDraw();
        Vyxlib::CGex2* model = p.instance->GetModel();
        if (model != nullptr) {
            model->m_ShadowShaderMode = m_uShadowShaderMode;
        }
        DrawShadowMeshes(p, device);
        if (model != nullptr) {
            model->m_ShadowShaderMode = 1;
        }
        p.instance->EndImmediateDraw();
    }
}

void CCast::DrawVelocity(const Vyxlib::CCamera* camera) {
    // A negative count ends the pass before StorePrevMatrix is called. When that call returns
    // true, nothing is drawn this time either.
    if (m_iPrevMatrixCount < 0 || StorePrevMatrix()) {
        return;
    }
    if (camera != nullptr) {
        // The velocity pass takes the eye and target of the camera's current set.
        LoadCameraBlock(*camera, false, false);
    }
    SetShaderOutlineParam({m_fDrawParam, 0.0f, 0.0f, 0.0f});
    const Vyxlib::CImmediateRenderDevice device;
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if (!Drawable(p) || !CastsShadow(p)) {
            continue;
        }
        // The earlier pose must be in the constants before the draw. The count is capped at
        // kMaxBoneMatrices, and if SelectPrevBoneLevel refuses it no matrix is written.
        if (p.prevMatrix != nullptr && p.prevMatrix->m_Joints != nullptr) {
            const std::uint32_t joints = std::min(p.model->GetJointCount(), kMaxBoneMatrices);
            if (SelectPrevBoneLevel(joints)) {
                for (std::uint32_t j = 0; j < joints; ++j) {
                    SetPrevBoneMatrix(j, p.prevMatrix->m_Joints[j]);
                }
            }
        }
        SetShaderWorldMatrix(DrawSide(p));
        p.instance->BeginImmediateDraw();
        if (p.drawMask == nullptr) {
            p.instance->DrawObjectsDepth(device);
        } else {
            const auto meshes = static_cast<std::int32_t>(p.model->GetObjectCount());
            for (std::int32_t m = 0; m < meshes; ++m) {
                if (p.drawMask[m] == 0) {
                    p.instance->DrawObjectDepth(static_cast<std::uint32_t>(m), device);
                }
            }
        }
        p.instance->EndImmediateDraw();
        // Comes after the draw, so what it stores cannot disturb the earlier pose this part was
        // just drawn with.
        StorePartsMatrixOne(i);
    }
}

void CCast::DrawWater(const Vyxlib::CCamera* camera) {
    if (!IsDrawSideVisible()) {
        return;
    }
    CCastViewport viewport(*this);
    if (camera != nullptr) {
        LoadCameraBlock(*camera, true, true);
        if (m_fDepthOffset != 0.0f) {
            viewport.Shift(0.0f);
        }
    }
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if (!Drawable(p)) {
            continue;
        }
        Vyxlib::CGex2* model = p.model;
        SetShaderParamVector(p.color);
        SetShaderWorldMatrix(DrawSide(p));
        p.instance->BeginImmediateDraw();
        // Fills each slot with the part's own texture; the swap entries give only the number of
        // slots here.
        for (std::int32_t t = 0; p.texSwaps != nullptr && t < p.texSwapCount; ++t) {
            model->AddTexture(p.texture, t);
        }
        ForMaskedMeshes(p, viewport, [&](std::int32_t m) {
            // IsWaterMesh looks at all materials of the mesh, while the tag is replaced on the
            // material of its first binding, whose index lands in `first`.
            std::uint32_t first = 0;
            const bool water =
                IsWaterMesh(model, m) &&
                AnyMaterial(model, m, [&first](const Vyxlib::Gex2Binding& b, const Vyxlib::Gex2Material&) {
                    first = b.m_Index;
                    return true;
                });
            if (!water) {
                return;
            }
            TagOverride tag;
            tag.m_Previous = model->m_MaterialHook;
            tag.m_PreviousContext = model->m_MaterialHookContext;
            tag.m_Model = model;
            tag.m_Material = first;
            tag.m_Tag = Tag("WTRR");
            // The override is a local, so the previous hook and context go back right after the
            // draw, before the pointer to it goes stale.
            model->SetMaterialHook(&TagOverride::Hook, &tag);
            p.instance->DrawObject(static_cast<std::uint32_t>(m), viewport.Device());
            model->SetMaterialHook(tag.m_Previous, tag.m_PreviousContext);
        });
        p.instance->EndImmediateDraw();
    }
}

// Tries three sources in order: the mesh's own entry in the part's file, an id searched for in the
// texture-swap files, and last a plain two-texture file. The first that applies ends the search,
// even if it sets no animation.
void CCast::ApplyTextureAnime(std::int32_t part, std::int32_t mesh) {
    if (!ValidPart(part) || m_pParts[part].model == nullptr) {
        return;
    }
    const CastParts& p = m_pParts[part];
    const std::int32_t f = p.resFile;
    const std::int32_t w = p.resIndex;
    if (f < 0 || w < 0) {
        return;
    }
    // A negative colour variant counts as 0.
    const std::int32_t offset = std::max<std::int32_t>(0, p.colorVariant);
    if (CResManager::HasWoxValue(f, w, mesh)) {
        const std::int32_t n = CResManager::GetTextureNum(f);
        if (n < 2) {
            return;
        }
        // The animation texture is the last one in the file, index 2 of 3, and its info value is
        // used as the frame count. A byte of 255 means this mesh has no animation.
        const auto frames = static_cast<std::int32_t>(CResManager::GetTextureInfo(f, n - 1));
        const std::uint32_t first = CResManager::GetWoxByte(f, w, mesh);
        if (frames < 1 || first == 255) {
            return;
        }
        p.model->SetTextureAnime(CResManager::GetTexture(f, n - 1), frames, static_cast<std::int32_t>(first),
                                 offset);
        return;
    }
    if (const std::uint32_t v = CResManager::GetWoxValue(f, w, mesh); v != 0) {
        for (std::int32_t t = 0; p.texSwaps != nullptr && t < p.texSwapCount; ++t) {
            const std::int32_t g = p.texSwaps[t].m_FileId;
            // Looks each file up once: swap files 12, 12 and 40 are searched as 12 and 40.
            // Starting with g < 0 also passes over entries that name no file.
            bool seen = g < 0;
            for (std::int32_t k = 0; !seen && k < t; ++k) {
                seen = p.texSwaps[k].m_FileId == g;
            }
            if (seen) {
                continue;
            }
            const std::int32_t n = CResManager::GetTextureNum(g);
            std::int32_t table = -1;
            std::int32_t entry = -1;
            if (n >= 2 && CResManager::FindWoxId(g, v, &table, &entry)) {
                const auto frames = static_cast<std::int32_t>(CResManager::GetTextureInfo(g, n - 1));
                p.model->SetTextureAnime(CResManager::GetTexture(g, n - 1), frames, entry, offset);
                return;
            }
        }
        // An id that no swap file knows ends here and does not fall through to the two-texture
        // case.
        return;
    }
    if (CResManager::GetTextureNum(f) == 2 && p.objMask == nullptr &&
        CResManager::GetTextureInfo(f, 1) == 1) {
        p.model->SetTextureAnime(CResManager::GetTexture(f, 1), 1, 0, 0);
    }
}

// Finds the style, colour and variant for a hair mesh and queues six parameters for its draw. The
// caller must clear the queue afterwards. Each early return leaves the mesh without a highlight.
void CCast::AddHairHighlightParam(std::int32_t part, std::int32_t mesh) {
    if (m_bChara == 0 || !ValidPart(part) || m_pParts[part].model == nullptr || mesh < 0 ||
        !m_pParts[part].model->HasHRH0Material(static_cast<std::uint32_t>(mesh))) {
        return;
    }
    const std::int32_t f = m_pParts[part].resFile;
    std::int32_t style = HairStyleOf(f);
    std::int32_t owner = part;
    std::int32_t colour = -1;
    std::int32_t variant = -1;
    if (f == 1360 || f == 1430) {
        style = 16;
    }
    if (f >= 5823 && f <= 5852) {
        // Hair worn from another part: the style, part and file of the last hair part drawn. They stay
        // stored, so every mesh of this part resolves alike.
        style = m_iOwnerId[0];
        owner = m_iOwnerId[1];
        // The file of the lending part picks the colour: 1490 gives style 7 and so colour 7, 1567
        // gives 84, which maps to colour 25. Other styles leave -1, and the owner's own colour and
        // variant are used below.
        const std::int32_t k = HairStyleOf(m_iOwnerId[2]);
        if (k >= 0 && k < 33) {
            colour = k;
            variant = 0;
        } else if (k == 84) {
            colour = 25;
            variant = 0;
        }
    } else {
        // Recorded before any test of the style, so a borrowing part drawn later takes over the
        // last hair part even if that one had no highlight itself.
        m_iOwnerId[0] = style;
        m_iOwnerId[1] = owner;
        m_iOwnerId[2] = f;
    }
    if (style < 0 || !CResManager::IsBuilt(kHairStyleFile) || !CResManager::IsBuilt(kHairHighlightFile)) {
        return;
    }
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(kHairStyleFile, &size);
    CHairStyleTable styles;
    std::uint8_t marked = 0;
    if (!styles.Bind(data, size) || !styles.Get(style, mesh, &marked)) {
        if (FirstTime(g_hairStyleLogged)) {
            platform::os::DebugPrint("CCast::AddHairHighlightParam: no style %d row for mesh %d\n", style,
                                     mesh);
        }
        return;
    }
    // The style table marks which meshes take a highlight; zero means this one does not.
    if (marked == 0) {
        return;
    }
    // The owner may come from m_iOwnerId, stored in an earlier call, so it is checked before it
    // indexes m_pParts.
    if (!ValidPart(owner)) {
        return;
    }
    if (colour < 0) {
        colour = m_pParts[owner].hairColor;
    }
    if (variant < 0) {
        variant = m_pParts[owner].colorVariant;
    }
    data = CResManager::GetData(kHairHighlightFile, &size);
    CHairHighlightTable highlights;
    const std::uint8_t* entry = highlights.Bind(data, size) ? highlights.Get(colour, variant) : nullptr;
    if (entry == nullptr) {
        if (FirstTime(g_hairHighlightLogged)) {
            platform::os::DebugPrint("CCast::AddHairHighlightParam: no highlight for colour %d variant %d\n",
                                     colour, variant);
        }
        return;
    }
    static constexpr std::uint32_t kIds[kHairHighlightParams] = {6, 7, 8, 10, 11, 12};
    for (std::uint32_t k = 0; k < kHairHighlightParams; ++k) {
        // Turns a byte into the range 0 to 1: 51 gives 0.2 and 255 gives 1. The ids above pair up
        // with the entry's bytes by position.
        QueueMaterialParam(kIds[k], static_cast<float>(entry[k]) / 255.0f);
    }
}

void CCast::DrawDebugBox(const Vyxlib::CCamera& camera, const Vector4& boxMin, const Vector4& boxMax,
                         const Vector4& color) {
    // The shared figures are built on first use, so the caller need not prepare anything.
    if (!IsDebugFigureCreated()) {
        Vyxlib::CreateFigureMeshes();
    }
    Vyxlib::DBox& box = Vyxlib::SharedBox();
    Matrix44 m;
    camera.GetViewProjMatrix(&m, true);
    box.SetViewProjMatrix(m);
    // The figure is the cube of edge 1 about the origin.
    Matrix44 scaled;
    // Corners (0, 0, 0) and (2, 4, 6) give a scale of 2, 4, 6 and a centre of (1, 2, 3). The box
    // is shared, so its matrices and colour are set again on each call.
    MatrixScale(&scaled, kIdentityMatrix,
                {boxMax.x - boxMin.x, boxMax.y - boxMin.y, boxMax.z - boxMin.z, 1.0f});
    MatrixTranslate(
        &m, scaled,
        {(boxMin.x + boxMax.x) * 0.5f, (boxMin.y + boxMax.y) * 0.5f, (boxMin.z + boxMax.z) * 0.5f, 1.0f});
    box.SetWorldMatrix(m);
    box.SetColor(color.x, color.y, color.z, color.w);
    box.Draw(Vyxlib::CImmediateRenderDevice());
}

// The shared box has no vertices until the figure meshes are created, so its count serves as the
// flag.
bool CCast::IsDebugFigureCreated() {
    return Vyxlib::SharedBox().GetVertexCount() != 0;
}

// Resets the record in place and returns the same pointer. The matrix becomes the identity, not
// zero, so an untouched record transforms nothing. The pointer must not be null.
CastTransform* CCast::InitTransform(CastTransform* record) {
    record->m_Word[0] = 0;
    record->m_Word[1] = 0;
    record->m_Vector = Vector4{};
    record->m_Matrix = kIdentityMatrix;
    record->m_Extra[0] = Vector4{};
    record->m_Extra[1] = Vector4{};
    return record;
}
