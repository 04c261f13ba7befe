/*
 * Creates the shadow map targets, runs the passes that draw casters into them, and computes
 * frustum corners, cascade splits and extents. A caster pass is either a BeginCaster and EndCaster
 * pair or a PushCaster and PopCaster pair, and the closing half must match the opening one because
 * both work on the same m_Map. Closing a pass of a blurred map also runs the blur, so receivers
 * read target A and not the raw map. Depth bias and blending are shared settings, which a pass
 * changes before it applies its states. Create must come before a pass.
 */
#include "Source_Dx11/Graphic/Shadow.h"

#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"

#include <algorithm>
#include <cmath>

namespace Vyxlib {

namespace {

// The bias and blend switches are set through calls that take no device, while these three receive
// it. A caster pass therefore sets its switches first and calls this last.
void ApplyCasterStates(CRenderDevice* device) {
    SetBlendState(*device);
    SetDepthStencilState(*device);
    SetRasterizerState(*device);
}

// Casters of a depth map are pushed back by a slope-scaled bias against acne.
void EnableCasterDepthBias() {
    SetDepthBiasEnable(true);
    SetDepthBias(5.0f, 6000.0f);
}

// A target that was never created (or failed to) has a record without a view: nothing to bind.
sTextureImage* BindRecord(sTextureImage* image, std::uint32_t slot, CRenderDevice* device) {
    // On a null return the slot keeps whatever it held, so the caller has to test the result
    // before receivers sample the slot.
    if (image == nullptr || !image->m_View) {
        return nullptr;
    }
    SetPsTexture(slot, image);
    CommitPsTextures(device);
    return image;
}

Vector4 Sub3(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

// The argument order matters: x cross y gives z, and swapping the two flips the result.
Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

Vector4 Normalize3(const Vector4& v) {
    const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
    // The negated comparison sends a NaN length down this branch as well as zero. Both give the
    // zero vector instead of a division that would spread NaN into the corners.
    if (!(lengthSq > 0.0f)) {
        return {};
    }
    const float length = std::sqrt(lengthSq);
    return {v.x / length, v.y / length, v.z / length, 0.0f};
}

// s is a distance in world units only while d has unit length. The w of 1 makes the result a
// point, so a matrix moves it as well as turning it.
Vector4 Along(const Vector4& origin, const Vector4& d, float s) {
    return {origin.x + d.x * s, origin.y + d.y * s, origin.z + d.z * s, 1.0f};
}

Vector4 Offset(const Vector4& centre, const Vector4& up, float upScale, const Vector4& right,
               float rightScale) {
    return {centre.x + up.x * upScale + right.x * rightScale,
            centre.y + up.y * upScale + right.y * rightScale,
            centre.z + up.z * upScale + right.z * rightScale, 1.0f};
}

// Columns 0..2 of (x, y, z, w) x m.
void TransformColumns(float out[3], const Matrix44& m, float x, float y, float z, float w) {
    // Vectors are rows, so the translation sits in row 3 and is scaled by w: with an identity
    // matrix whose row 3 starts with 5, the point (2, 0, 0, 1) gives x = 7. The fourth column is
    // not computed and nothing is divided by w, so the results are final coordinates only for an
    // affine matrix.
    for (int c = 0; c < 3; ++c) {
        out[c] = x * m.m[0][c] + y * m.m[1][c] + z * m.m[2][c] + w * m.m[3][c];
    }
}

// Both the drawn and the sampled view of a target to one slice.
template <typename Target> void SelectSlice(Target& target, std::uint32_t index) {
    target.m_Views.SetSliceRange(index, index);
    target.m_Image.SetSliceRange(index, index);
}

} // namespace

// Direct3D 11 does not let a shader read a resource while it is bound for writing, so the slot has
// to be emptied before the map is drawn into again.
void CShadowBase::UnbindMap(std::uint32_t slot, CRenderDevice* device) {
    ClearPsTextures(slot, 1, device);
}

CShadow::~CShadow() {
    m_Map.Release();
}

void CShadow::Create(std::uint32_t width, std::uint32_t height) {
    m_Map.Init();
    m_Map.SetSize(width, height, 0);
    m_Map.Create();
}

void CShadow::BeginCaster(CRenderDevice* device) {
    m_Map.Begin(device);
    EnableCasterDepthBias();
    ApplyCasterStates(device);
}

void CShadow::EndCaster(CRenderDevice* device) {
    m_Map.End(device);
    // Left enabled, the bias would also shift the depths of whatever is drawn after the casters.
    SetDepthBiasEnable(false);
}

void CShadow::ClearMap(CRenderDevice* device) {
    BeginCaster(device);
    EndCaster(device);
}

// Counterpart of BeginCaster that goes through the render target stack instead of m_Map.Begin. It
// must be closed with PopCaster, not EndCaster.
void CShadow::PushCaster(CRenderDevice* device) {
    PushRenderTarget(&m_Map);
    EnableCasterDepthBias();
    ApplyCasterStates(device);
}

void CShadow::PopCaster(CRenderDevice*) {
    PopRenderTarget(&m_Map);
    SetDepthBiasEnable(false);
}

sTextureImage* CShadow::BindMap(std::uint32_t slot, CRenderDevice* device) {
    return BindRecord(m_Map.GetTexture(), slot, device);
}

CShadowVsm::~CShadowVsm() {
    m_Map.Release();
}

void CShadowVsm::CreateMapTarget(std::uint32_t width, std::uint32_t height, std::uint32_t flags,
                                 platform::gpu::Format format, float clear) {
    // Size, format and array size are set before Create so that the target is built from them. The
    // same clear value goes to all three colour arguments, so both moments start out equal.
    m_Map.SetSize(width, height, flags);
    m_Map.m_Format = format;
    m_Map.m_ArraySize = 1;
    m_Map.Create();
    m_Map.SetClearColor(clear, clear, clear);
}

void CShadowVsm::Create(std::uint32_t width, std::uint32_t height) {
    m_Map.Init();
    CreateMapTarget(width, height, 0, platform::gpu::Format::kR32G32Float, 1.0f);
    SelectSlice(m_Map, 0);
}

void CShadowVsm::BeginCaster(CRenderDevice* device) {
    m_Map.Begin(device);
    // Moments must reach the target exactly as the shader writes them; blending would mix them
    // with the values already there.
    SetBlendEnable(false);
    ApplyCasterStates(device);
}

void CShadowVsm::ClearMap(CRenderDevice* device) {
    BeginCaster(device);
    EndCaster(device);
}

void CShadowVsm::PushCaster(CRenderDevice* device) {
    PushRenderTarget(&m_Map);
    SetBlendEnable(false);
    ApplyCasterStates(device);
}

void CShadowVsm::PopCaster(CRenderDevice*) {
    PopRenderTarget(&m_Map);
}

sTextureImage* CShadowVsm::BindMap(std::uint32_t slot, CRenderDevice* device) {
    return BindRecord(GetMapTexture(), slot, device);
}

void CShadowVsmCascade::Create(std::uint32_t width, std::uint32_t height) {
    CreateMapTarget(width, height, 0, platform::gpu::Format::kR32G32Float, 1.0f);
}

void CShadowVsmCascade::SelectCascadeSlice(std::uint32_t index) {
    SelectSlice(m_Map, index);
    m_CascadeIndex = index;
}

CShadowVsmBlur::~CShadowVsmBlur() {
    // Virtual dispatch inside a destructor stops at the class being destroyed, so the call names
    // its version outright. The base destructor then releases m_Map once more, which means
    // releasing a target has to be repeatable.
    CShadowVsmBlur::Release();
}

// Shared set-up of both blurred maps. The blur is reached through m_BlurInUse, which the cascade
// constructor points at m_CascadeBlur, so each class prepares its own blur here. Nothing is
// created yet: the callers add their remaining settings and then call Create.
void CShadowVsmBlur::InitBlurTargets(std::uint32_t width, std::uint32_t height) {
    m_Map.Init();
    m_TargetA.Init();
    m_BlurInUse->Init();
    m_TargetA.SetSize(width, height, 0);
    m_TargetA.m_Format = platform::gpu::Format::kR32G32Float;
    m_BlurInUse->SetFormat(platform::gpu::Format::kR32G32Float);
    m_BlurInUse->SetSize(width, height);
    // The blur takes its size both as integers and as floats, and the two forms have to agree.
    m_BlurInUse->SetWidth(static_cast<float>(width));
    m_BlurInUse->SetHeight(static_cast<float>(height));
}

void CShadowVsmBlur::Create(std::uint32_t width, std::uint32_t height) {
    InitBlurTargets(width, height);
    CreateMapTarget(width, height, 2, platform::gpu::Format::kR32G32Float, 1.0f);
    SelectSlice(m_Map, 0);
    m_TargetA.Create();
    m_Blur.Create(0);
    m_BlurInUse->SetSigma(5.0f);
}

void CShadowVsmBlur::Release() {
    m_TargetA.Release();
    m_Blur.Release();
    m_Map.Release();
}

void CShadowVsmBlur::EndCaster(CRenderDevice* device) {
    // The map has to stop being the output before the blur reads it as its source. A then holds
    // what GetMapTexture hands out.
    m_Map.End(device);
    m_Blur.DrawFromTarget(&m_TargetA, &m_Map, device);
}

void CShadowVsmBlur::ClearMap(CRenderDevice* device) {
    // This pass closes with m_Map.End directly and so skips the blur; the one below closes through
    // EndCaster and runs it.
    m_Map.Begin(device);
    SetBlendEnable(false);
    ApplyCasterStates(device);
    m_Map.End(device);
    // A receives the blurred empty map as well.
    BeginCaster(device);
    EndCaster(device);
}

void CShadowVsmBlur::PopCaster(CRenderDevice* device) {
    PopRenderTarget(&m_Map);
    // m_BlurInUse is m_Blur here, because the cascade class that repoints it overrides this
    // method. Both ways of closing a pass thus run the same blur.
    m_BlurInUse->DrawFromTarget(&m_TargetA, &m_Map, device);
}

CShadowVsmBlurCascade::~CShadowVsmBlurCascade() {
    CShadowVsmBlurCascade::Release();
}

void CShadowVsmBlurCascade::Create(std::uint32_t width, std::uint32_t height) {
    InitBlurTargets(width, height);
    m_TargetB.Init();
    m_TargetB.SetSize(width, height, 0);
    m_TargetB.m_Format = platform::gpu::Format::kR32G32Float;
    m_TargetA.m_ArraySize = 1;
    m_TargetB.m_ArraySize = 1;
    // The map has four channels, while A and B keep two each.
    CreateMapTarget(width, height, 3, platform::gpu::Format::kR32G32B32A32Float, kShadowCascadeClear);
    m_TargetA.Create();
    m_TargetB.Create();
    m_BlurInUse->Create(0);
    m_BlurInUse->SetSigma(5.0f);
}

void CShadowVsmBlurCascade::Release() {
    m_TargetB.Release();
    m_CascadeBlur.Release();
    CShadowVsmBlur::Release();
}

void CShadowVsmBlurCascade::BlurCascades(CRenderDevice* device) {
    // One call fills both outputs, so GetMapTexture and GetAuxTexture return results of the same
    // pass. Both sources belong to m_Map, so its caster pass must be closed first.
    m_CascadeBlur.DrawPair(&m_TargetA, &m_Map.m_Image, &m_TargetB, &m_Map.m_DepthImage, device);
}

void CShadowVsmBlurCascade::EndCaster(CRenderDevice* device) {
    m_Map.End(device);
    BlurCascades(device);
}

void CShadowVsmBlurCascade::ClearMap(CRenderDevice* device) {
    BeginCaster(device);
    // Ending the target directly avoids the blur, so A and B keep their earlier contents until a
    // caster pass closes.
    m_Map.End(device);
}

void CShadowVsmBlurCascade::PopCaster(CRenderDevice* device) {
    PopRenderTarget(&m_Map);
    BlurCascades(device);
}

void CShadowVsmBlurCascade::SelectCascadeSlice(std::uint32_t index) {
    // The three targets move together, so the blur writes to the slice index it reads from.
    SelectSlice(m_Map, index);
    SelectSlice(m_TargetA, index);
    SelectSlice(m_TargetB, index);
    m_CascadeIndex = index;
}

void CalcFrustumCorners(Vector4 corners[8], const CCamera& camera) {
    Vector4 eye;
    Vector4 target;
    camera.GetEye(&eye, false);
    camera.GetTarget(&target, false);
    const Vector4 d = Normalize3(Sub3(target, eye));
    const float nearClip = camera.GetNear();
    const float farClip = camera.GetFar();
    const Vector4 nc = Along(eye, d, nearClip);
    const Vector4 fc = Along(eye, d, farClip);
    // World y is only a reference for finding right. Up is then rebuilt from right and d, which
    // keeps the three perpendicular for a tilted camera.
    const Vector4 right = Normalize3(Cross3(d, {0.0f, 1.0f, 0.0f, 0.0f}));
    const Vector4 up = Normalize3(Cross3(right, d));
    // The field of view is the full vertical angle in radians, and the tangent of its half is the
    // half height per unit of distance. With 90 degrees, aspect 2 and near 1, t = 1, nh = 1 and nw
    // = 2.
    const float t = std::tan(camera.GetFov() * 0.5f);
    const float nh = nearClip * t;
    const float nw = camera.GetAspect() * nh;
    const float fh = farClip * t;
    const float fw = camera.GetAspect() * fh;
    // Both quads run lower left, upper left, upper right, lower right, so corners i and i + 4 lie
    // on the same edge of the frustum.
    corners[0] = Offset(nc, up, -nh, right, -nw);
    corners[1] = Offset(nc, up, nh, right, -nw);
    corners[2] = Offset(nc, up, nh, right, nw);
    corners[3] = Offset(nc, up, -nh, right, nw);
    corners[4] = Offset(fc, up, -fh, right, -fw);
    corners[5] = Offset(fc, up, fh, right, -fw);
    corners[6] = Offset(fc, up, fh, right, fw);
    corners[7] = Offset(fc, up, -fh, right, fw);
}

void CalcCascadeSplit(float& nearClip, float& farClip, std::uint32_t index, float lambda) {
    // The range is copied because nearClip is overwritten before the far end is worked out. The
    // near value must be above zero, since the logarithmic term divides by it.
    const float n = nearClip;
    const float f = farClip;
    // Lambda mixes a logarithmic split with an even one. For n = 1, f = 16, lambda = 0.5 and index
    // 1, near is 0.5 * 2 + 0.5 * 4.75 = 3.375 and far is 0.5 * 4 + 0.6 * 8.5 = 7.1, while cascade
    // 2 starts at 6.25.
    const auto logTerm = [&](float step) { return lambda * n * std::pow(f / n, step / 4.0f); };
    const auto uniformTerm = [&](float step) { return n + (f - n) * step / 4.0f; };
    const float i = static_cast<float>(index);
    // Cascade 0 keeps the given near and cascade 3 the given far, so the outer ends stay exact.
    if (index != 0) {
        nearClip = logTerm(i) + (1.0f - lambda) * uniformTerm(i);
    }
    // Only the uniform part of the far end grows, so consecutive cascades overlap.
    if (index != 3) {
        farClip = logTerm(i + 1.0f) + 1.2f * (1.0f - lambda) * uniformTerm(i + 1.0f);
    }
}

void CalcCornersExtent(float rect[4], const Matrix44& matrix, const Vector4 corners[8]) {
    for (int i = 0; i < 8; ++i) {
        const Vector4& p = corners[i];
        float t[3];
        TransformColumns(t, matrix, p.x, p.y, p.z, p.w);
        if (i == 0) {
            // The first corner seeds all four bounds; starting from zero would pull the origin
            // into the rectangle.
            rect[0] = rect[1] = t[0];
            rect[2] = rect[3] = t[1];
            continue;
        }
        rect[0] = std::min(rect[0], t[0]);
        rect[1] = std::max(rect[1], t[0]);
        rect[2] = std::max(rect[2], t[1]);
        rect[3] = std::min(rect[3], t[1]);
    }
}

void CalcPointsExtent(float rect[4], float* nearClip, float* farClip, const Matrix44& matrix,
                      const Vector4* points, std::uint32_t count) {
    // With a count of zero these values stand, and near and far come out as zero too.
    rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i) {
        float t[3];
        TransformColumns(t, matrix, points[i].x, points[i].y, points[i].z, 1.0f);
        if (i == 0) {
            rect[0] = rect[1] = t[0];
            rect[2] = rect[3] = t[1];
            minZ = maxZ = t[2];
            continue;
        }
        rect[0] = std::min(rect[0], t[0]);
        rect[1] = std::max(rect[1], t[0]);
        rect[2] = std::max(rect[2], t[1]);
        rect[3] = std::min(rect[3], t[1]);
        // Points at z = -50 and z = -10 give minZ = -50 and maxZ = -10, hence near 10 and far 50.
        minZ = std::min(minZ, t[2]);
        maxZ = std::max(maxZ, t[2]);
    }
    // The light view looks down -z.
    *nearClip = -maxZ;
    *farClip = -minZ;
}

} // namespace Vyxlib
