/*
 * Renders cascaded shadows in steps whose order matters. Setup cuts the main camera's view into
 * slices and measures each in light space; TestCaster then checks casts against the slices and
 * notes that something casts. BeginShadowPass fits the light cameras and opens the map,
 * EndShadowPass blurs it, and BindShadowMap hands the map, matrices and slice borders to the
 * receivers. The note of casters, cleared by Setup, steers both pass methods. The rest keeps the
 * one shared renderer and a scope that changes a shader constant and puts it back.
 */
#include "GameRender/CascadeVariantShadowRender.h"

#include "GameRender/ViewBounds.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/ShaderParams.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Bounds start inverted, the minimum at this value and the maximum at its negative, so the first
// point taken in replaces both.
constexpr float kLargestFloat = 3.4028235e38f;
// Per pair of cascades (0-1, 2-3): the least depth range of a light camera, and how far it reaches
// beyond the farthest receiver.
constexpr float kMinDepthRange[2] = {50.0f, 300.0f};
// Both arrays are indexed by cascade / 2.
constexpr float kFarMargin[2] = {3.0f, 0.0f};

float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

bool IsZeroXyz(const Vector4& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// All four components over the length of x, y and z; a zero vector stays zero.
Vector4 NormalizeByXyz(const Vector4& v) {
    const float lengthSq = Dot3(v, v);
    // Negated so that a NaN length also ends in the zero vector. (0, 3, 4, 10) has length 5 and
    // becomes (0, 0.6, 0.8, 2).
    if (!(lengthSq > 0.0f)) {
        return {};
    }
    const float length = std::sqrt(lengthSq);
    return {v.x / length, v.y / length, v.z / length, v.w / length};
}

Vector4 Add3(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w};
}

const Vyxlib::ShadowValues& DrawShadowSettings() {
    return Vyxlib::GetDrawRenderSettings().m_Shadow;
}

// The up vector of the light view: the view direction made perpendicular to the light. Normalises the
// light direction in place.
Vector4 CalcLightUpVector(const Vyxlib::CCamera& viewCamera, Vector4& lightDirection) {
    Vector4 eye;
    Vector4 target;
    viewCamera.GetEye(&eye, false);
    viewCamera.GetTarget(&target, false);
    const Vector4 v = NormalizeByXyz({target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f});
    lightDirection = NormalizeByXyz(lightDirection);
    // The second cross product is v less its part along the light: light (0, -1, 0) and view (0,
    // 0, 1) give side (-1, 0, 0) and up (0, 0, 1). If the two are exactly parallel, side and up
    // are zero and MakeLookAtView answers with the identity.
    const Vector4 side = NormalizeByXyz(Cross3(lightDirection, v));
    return NormalizeByXyz(Cross3(side, lightDirection));
}

void MakeLightView(Matrix44* out, const Vector4& eye, const Vector4& lightDirection, const Vector4& up) {
    MakeLookAtView(out, eye, Add3(eye, lightDirection), up);
}

void SetupCascadeVolume(CascadeVolume& volume, const Vyxlib::CCamera& viewCamera, Vector4& lightDirection) {
    lightDirection = NormalizeByXyz(lightDirection);
    Vector4 eye;
    viewCamera.GetEye(&eye, false);
    const Vector4 up = CalcLightUpVector(viewCamera, lightDirection);
    MakeLightView(&volume.m_LightView, eye, lightDirection, up);
    // The corners are turned from world into light space in place, so m_Corners, m_Min and m_Max
    // all belong to m_LightView, the space TestCast brings a cast into.
    Vyxlib::CalcFrustumCorners(volume.m_Corners, viewCamera);
    TransformPoints(volume.m_Corners, volume.m_LightView);
    volume.m_Min = {kLargestFloat, kLargestFloat, kLargestFloat, 1.0f};
    volume.m_Max = {-kLargestFloat, -kLargestFloat, -kLargestFloat, 1.0f};
    ExtendBounds(volume.m_Corners, volume.m_Min, volume.m_Max);
}

// The light-space box of the points through m (divided by w), from the largest float.
void ProjectedBounds(const Vector4 corners[8], const Matrix44& m, Vector4& min, Vector4& max) {
    // Works on a copy, because ComputeCascadeShadowCamera needs the same world corners again after
    // the warp.
    Vector4 points[8];
    std::copy(corners, corners + 8, points);
    TransformPointsProject(points, m);
    min = {kLargestFloat, kLargestFloat, kLargestFloat, 1.0f};
    max = {-kLargestFloat, -kLargestFloat, -kLargestFloat, 1.0f};
    ExtendBounds(points, min, max);
}

// The main camera's draw-side values, as the render worker may read them.
void CopyDrawSideState(Vyxlib::CCamera& to, Vyxlib::CCamera& from) {
    // Eye, target, near and far are left to the caller, which also has to run Calc and Flip
    // afterwards.
    Vector4 v;
    from.GetUp(&v, true);
    to.SetUp(v);
    from.GetRotation(&v, true);
    to.SetRotation(v);
    // The getters of these four read the update side, which the update worker may be writing.
    const Vyxlib::CCamera::Set& drawn = from.GetSet(true);
    to.SetViewport(drawn.m_Viewport[0], drawn.m_Viewport[1], drawn.m_Viewport[2], drawn.m_Viewport[3]);
    to.SetRect4(drawn.m_Rect[0], drawn.m_Rect[1], drawn.m_Rect[2], drawn.m_Rect[3]);
    to.SetAspect(from.GetAspect(true));
    to.SetFov(from.GetFov(true));
    to.SetViewMode(drawn.m_ViewMode);
    to.SetProjMode(drawn.m_ProjMode);
}

// Raw bytes aligned for the class: the renderer is built here by placement new and ended by an
// explicit destructor call. sharedRenderer is null while no object lives here.
alignas(CCascadeVariantShadowRender) unsigned char sharedStorage[sizeof(CCascadeVariantShadowRender)];
CCascadeVariantShadowRender* sharedRenderer = nullptr;

} // namespace

void MakeLookAtView(Matrix44* out, const Vector4& eye, const Vector4& target, const Vector4& up) {
    if ((IsZeroXyz(eye) && IsZeroXyz(target)) || IsZeroXyz(up)) {
        *out = kIdentityMatrix;
        return;
    }
    MakeLookAtFromPoints(out, eye, target, up);
}

bool CascadeVolume::TestBox(const Vector4& boxMin, const Vector4& boxMax) const {
    // Light view z grows towards the light. With m_Min.z at -80, a box from z -120 to -90 fails,
    // while one from 10 to 20 passes even above m_Max.z. The comparisons are strict, so boxes that
    // merely touch do not overlap.
    return boxMax.x > m_Min.x && m_Max.x > boxMin.x && boxMax.y > m_Min.y && m_Max.y > boxMin.y &&
           boxMax.z > m_Min.z;
}

bool CascadeVolume::TestCast(CShadowCaster* cast, Vector4* boxMin, Vector4* boxMax) const {
    Vector4 worldMin;
    Vector4 worldMax;
    if (!cast->GetBoundingBox(&worldMin, &worldMax)) {
        return false;
    }
    Vector4 corners[8];
    // A world-aligned box is tilted in light space, so all eight corners are turned and boxed
    // again. That box can be larger than the cast, so a near miss may be accepted.
    MakeBoxCorners(corners, worldMin, worldMax);
    TransformPoints(corners, m_LightView);
    *boxMin = {kLargestFloat, kLargestFloat, kLargestFloat, 1.0f};
    *boxMax = {-kLargestFloat, -kLargestFloat, -kLargestFloat, 1.0f};
    ExtendBounds(corners, *boxMin, *boxMax);
    return TestBox(*boxMin, *boxMax);
}

CCascadeVariantShadowRender::CCascadeVariantShadowRender() {
    // Points into this object itself, so a copied renderer would still refer to the map of the
    // first.
    m_Map = &m_ShadowMap;
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        m_LightCameras[i].Init();
        m_LightCameras[i].SetFov(0.7853982f);
        m_LightCameras[i].SetNearFar(1.0f, 1000.0f);
        m_ViewCameras[i].Init();
    }
    m_ShadowMap.Create(CascadeMapSize(), CascadeMapSize());
    // Set-up runs on the update side: the render worker sees these after the next sync walk.
    Vyxlib::ShadowValues& shadow = Vyxlib::GetRenderSettings().m_Shadow;
    shadow.m_Bias = {0.000102f, 0.000022f, 0.000302f, 0.000002f};
    shadow.m_Blur = {3.0f, 3.0f, 3.0f, 3.0f};
    shadow.m_CamDivide = {0.05f, 0.15f, 0.3f, 1.0f};
    shadow.m_CamNear = 0.1f;
    shadow.m_CamFar = 200.0f;
    shadow.m_AuxSwitch = 1;
    shadow.m_CamAutoDivide = 0;
    CShaderParamSet& params = GetUpdateShaderParams();
    // Element 1 is read first so that its x and w survive the write.
    Vector4 exParam = params.Get(&ShaderGroupShadow::m_ExShadowParam)[1];
    exParam.y = 10.0f; // the power applied to depth before the exponential
    exParam.z = 20.0f; // the exponential constant
    params.SetAt(&ShaderGroupShadow::m_ExShadowParam, 1, exParam);
}

CCascadeVariantShadowRender::~CCascadeVariantShadowRender() {
    m_ShadowMap.Release();
}

void CCascadeVariantShadowRender::Setup(Vyxlib::CCamera* camera, const Vector4& lightDirection,
                                        const Vector4&, const Vector4&) {
    // The view cameras come first, since each volume takes its frustum from one of them.
    SetupCascadeCameras(*camera);
    m_LightDirection = NormalizeByXyz(lightDirection);
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        SetupCascadeVolume(m_Volumes[i], m_ViewCameras[i], m_LightDirection);
    }
    // TestCaster only raises this flag; without the reset a cast from an earlier frame would still
    // count.
    m_HasCasters = 0;
}

void CCascadeVariantShadowRender::SetupCascadeCameras(Vyxlib::CCamera& camera) {
    const Vyxlib::ShadowValues& settings = DrawShadowSettings();
    const float n = settings.m_CamNear;
    const float f = settings.m_CamFar;
    float nears[kShadowCascadeCount];
    float fars[kShadowCascadeCount];
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        nears[i] = n;
        fars[i] = f;
        if (settings.m_CamAutoDivide != 0) {
            Vyxlib::CalcCascadeSplit(nears[i], fars[i], static_cast<std::uint32_t>(i), 0.4f);
            continue;
        }
        // Each cascade starts 5 % before the previous one ends.
        if (i > 0) {
            // With the constructor's settings (0.1 to 200, first divide 0.05) cascade 0 ends at
            // 199.9 * 0.05 + 0.1 = 10.095 and cascade 1 starts at 199.9 * 0.05 * 0.95 + 0.1 =
            // 9.595. The last cascade keeps f as its far distance.
            nears[i] = (f - n) * settings.m_CamDivide[static_cast<std::size_t>(i - 1)] * 0.95f + n;
        }
        if (i < kShadowCascadeCount - 1) {
            fars[i] = (f - n) * settings.m_CamDivide[static_cast<std::size_t>(i)] + n;
        }
    }
    Vector4 eye;
    Vector4 target;
    camera.GetEye(&eye, true);
    camera.GetTarget(&target, true);
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        Vyxlib::CCamera& view = m_ViewCameras[i];
        CopyDrawSideState(view, camera);
        view.SetNear(nears[i]);
        view.SetFar(fars[i]);
        view.SetEye(eye);
        view.SetTarget(target);
        view.Calc(1.0f);
        view.Flip();
    }
}

bool CCascadeVariantShadowRender::TestCaster(CShadowCaster* cast) {
    if (cast == nullptr) {
        return false;
    }
    bool reached = false;
    // The loop goes on after a hit because the highest cascade reached decides the count. A cast
    // in cascades 1 and 2 is set to 2, then to 3, so cascade 0 draws it too. One that reaches none
    // keeps its former count.
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        Vector4 boxMin;
        Vector4 boxMax;
        if (m_Volumes[i].TestCast(cast, &boxMin, &boxMax)) {
            // The cast is drawn into every cascade up to the last one it reaches.
            m_HasCasters = 1;
            cast->SetCascadeCount(static_cast<std::uint32_t>(i + 1));
            reached = true;
        }
    }
    return reached;
}

// Works in two rounds: the plain light view gives the extent that sizes the warp, then the corners
// are measured again through the warped view to size the projection. lightDirection is a copy, so
// normalising it in CalcLightUpVector leaves the member alone.
void CCascadeVariantShadowRender::ComputeCascadeShadowCamera(std::int32_t index, Vector4 lightDirection,
                                                             Vector4 corners[8]) {
    const Vyxlib::CCamera& view = m_ViewCameras[index];
    Vector4 eye;
    Vector4 target;
    view.GetEye(&eye, false);
    view.GetTarget(&target, false);
    const Vector4 v = NormalizeByXyz({target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f});
    Matrix44 warp = kIdentityMatrix;
    const Vector4 up = CalcLightUpVector(view, lightDirection);
    Matrix44 lightView;
    MakeLightView(&lightView, eye, lightDirection, up);
    Vector4 min;
    Vector4 max;
    ProjectedBounds(corners, lightView, min, max);
    // 0 with the light square to the view, 1 with the light along it from either end. v.w is 0, so
    // the last term adds nothing.
    const float cosine = std::fabs(Dot3(lightDirection, v) + lightDirection.w * v.w);

    // A light-space perspective warp gives near shadows of the two nearest cascades more texels.
    if (cosine < 1.0f && DrawShadowSettings().m_AuxSwitch != 0 && index < 2) {
        const float n = view.GetNear();
        const float nearWarp = n + (1.0f - n) * cosine;
        const float sine = std::sqrt(1.0f - cosine * cosine);
        const float d = std::fabs(max.y - min.y);
        const float z0 = nearWarp / sine;
        const float z1 = z0 + d * sine;
        // With cosine 0, near 0.1 and d 10, z0 is 0.1 and z1 is 10.1, so nOpt = 10 / (10.05 - 1) =
        // 1.105 and f = 11.105. A smaller nOpt means a stronger warp.
        const float nOpt = d / (std::sqrt(z1 / z0) - 1.0f);
        const float f = nOpt + d;
        const float a = f / (f - nOpt);
        const float b = -(f * nOpt) / (f - nOpt);
        // Points are rows, so w becomes y * (1 - cosine) + cosine. In the example y 1.105 lands on
        // 0 and y 11.105 on 1. Towards cosine 1 the matrix fades into the identity, so the warp
        // does not switch off abruptly.
        warp = {{{1.0f, 0.0f, 0.0f, 0.0f},
                 {0.0f, a + (1.0f - a) * cosine, 0.0f, 1.0f - cosine},
                 {0.0f, 0.0f, 1.0f, 0.0f},
                 {0.0f, b * (1.0f - cosine), 0.0f, cosine}}};
        // Moving the eye back along up raises the y of each corner, which brings the slice's near
        // edge to nOpt, where the warp expects it: 0.1 + 1.005 = 1.105 in the example.
        const float back = (nOpt - nearWarp) * (1.0f - cosine);
        eye = {eye.x - back * up.x, eye.y - back * up.y, eye.z - back * up.z, eye.w};
        MakeLightView(&lightView, eye, lightDirection, up);
    }

    Matrix44 warpedView;
    MatrixMultiply(&warpedView, lightView, warp);
    // The new eye and the warp both change the extents, so the first bounds no longer hold.
    ProjectedBounds(corners, warpedView, min, max);
    const std::size_t pair = static_cast<std::size_t>(index / 2);
    // Surplus range is added on the light side, which leaves room for casters in front of the
    // receivers. For pair 0 with z from -40 to -10, range is 50, farSide -43 and lightSide 10, so
    // the nearest receiver gets depth 20 / 53 = 0.38.
    const float range = std::max(max.z - min.z, kMinDepthRange[pair]);
    const float farSide = min.z - kFarMargin[pair];
    const float lightSide = min.z + range;
    // Depth 0 on the light side, 1 beyond the farthest receiver.
    const Matrix44 ortho{{{2.0f / (max.x - min.x), 0.0f, 0.0f, 0.0f},
                          {0.0f, 2.0f / (max.y - min.y), 0.0f, 0.0f},
                          {0.0f, 0.0f, 1.0f / (farSide - lightSide), 0.0f},
                          {-(max.x + min.x) / (max.x - min.x), -(max.y + min.y) / (max.y - min.y),
                           -lightSide / (farSide - lightSide), 1.0f}}};
    Matrix44 projection;
    // The warp goes into the projection, so the stored view stays a plain look-at and view times
    // projection still gives the warped result.
    MatrixMultiply(&projection, warp, ortho);
    Vyxlib::CShadowCamera& light = m_LightCameras[index];
    // Both sides are written, so UploadCascadeMatrices can read the draw side in this same pass
    // without a Flip.
    light.SetViewMatrix(lightView, true);
    light.SetViewMatrix(lightView, false);
    light.SetProjMatrix(projection, true);
    light.SetProjMatrix(projection, false);
}

void CCascadeVariantShadowRender::FitLightCameras() {
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        Vector4 corners[8];
        // World-space corners, as ProjectedBounds expects; those kept in m_Volumes are already in
        // light space.
        Vyxlib::CalcFrustumCorners(corners, m_ViewCameras[i]);
        ComputeCascadeShadowCamera(i, m_LightDirection, corners);
    }
}

// The casts have to be tested before this call, because m_HasCasters decides whether the map is
// opened for drawing. The index is not used.
void CCascadeVariantShadowRender::BeginShadowPass(std::int32_t) {
    Vyxlib::CImmediateRenderDevice device;
    // Fitted also when nothing casts, so the receivers project with this frame's cascades: a light
    // camera never fitted looks from the origin and gives their filtering huge footprints.
    FitLightCameras();
    if (m_HasCasters == 0) {
        // The blurred map would otherwise keep the last frame's shadows while still bound for the
        // receivers: the empty map goes through the blur too. Once it has, the targets keep it until
        // something casts again, so later empty frames draw nothing.
        if (!m_MapIsEmpty) {
            // Direct3D 11 does not allow a texture to be read by shaders and rendered to at once,
            // so the map is unbound before it becomes the target.
            UnbindShadowTextures();
            m_ShadowMap.BeginCaster(&device);
            m_ShadowMap.EndCaster(&device);
            m_MapIsEmpty = true;
        }
        return;
    }
    // Lets the next pass without casters empty the map once. After casters, none, none, the second
    // pass clears and blurs and the third leaves the map alone.
    m_MapIsEmpty = false;
    UnbindShadowTextures();
    m_ShadowMap.BeginCaster(&device);
    UploadCascadeMatrices();
}

void CCascadeVariantShadowRender::EndShadowPass() {
    // Without casters BeginShadowPass left no map open, so EndCaster would have no matching
    // BeginCaster.
    if (m_HasCasters == 0) {
        return;
    }
    const Vyxlib::ShadowValues& settings = DrawShadowSettings();
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        // The blur runs within EndCaster, so its widths have to be set before that call.
        m_ShadowMap.m_CascadeBlur.SetSigma(i, settings.m_Blur[static_cast<std::size_t>(i)]);
    }
    Vyxlib::CImmediateRenderDevice device;
    m_ShadowMap.EndCaster(&device);
    SetStencilEnable(false);
}

void CCascadeVariantShadowRender::UploadCascadeMatrices() {
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        Matrix44 viewProj;
        m_LightCameras[i].GetViewProjMatrix(&viewProj, true);
        SetCascadeMatrix(i, viewProj);
    }
}

void CCascadeVariantShadowRender::BindShadowMap() {
    BindCascadeMapTextures();
    // Needed here too, because BeginShadowPass returns before its own upload when nothing casts.
    UploadCascadeMatrices();
    const Vyxlib::ShadowValues& settings = DrawShadowSettings();
    Vector4 borders[2];
    float* nearBorder = &borders[0].x;
    float* farBorder = &borders[1].x;
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        // The two borders enclose the overlap with the next cascade: 9.595 and 10.095 for cascade
        // 0 under the constructor's settings. The last cascade has no successor, so both are its
        // far distance.
        nearBorder[i] =
            i < kShadowCascadeCount - 1 ? m_ViewCameras[i + 1].GetNear() : m_ViewCameras[i].GetFar();
        farBorder[i] = m_ViewCameras[i].GetFar();
    }
    CShaderParamSet& params = GetDrawShaderParams();
    params.SetAt(&ShaderGroupShadow::m_CascadeBorder, 0, borders[0]);
    params.SetAt(&ShaderGroupShadow::m_CascadeBorder, 1, borders[1]);
    const auto vectorOf = [](const std::array<float, 4>& values) {
        return Vector4{values[0], values[1], values[2], values[3]};
    };
    params.Set(&ShaderGroupShadow::m_ShadowParam, vectorOf(settings.m_Bias));
    params.Set(&ShaderGroupShadow::m_VariantPower, vectorOf(settings.m_Power));
    params.SetCascadeCount(GetCascadeCount());
    params.Set(&ShaderGroupShadow::m_ShadowDir, settings.m_Dir);
}

void CCascadeVariantShadowRender::DrawDebugMap() {
    DrawMapQuads(1344.0f, 344.0f, 512.0f, 512.0f, 1);
}

std::uint32_t CascadeMapSize() {
    // The four cascades share the map as quadrants, so each gets 256 or 768 texels a side. The
    // constructor reads this when it creates the map.
    return Vyxlib::IsSoftwareTier() ? 512 : 1536;
}

CCascadeVariantShadowRender* GetSharedCascadeShadowRender() {
    // Building runs the constructor, so the first call after a release also writes the shadow
    // settings and shader constants back to their starting values.
    if (sharedRenderer == nullptr) {
        sharedRenderer = new (sharedStorage) CCascadeVariantShadowRender();
    }
    return sharedRenderer;
}

void ReleaseSharedCascadeShadowRender(CCascadeVariantShadowRender*& renderer) {
    if (renderer == nullptr || renderer != sharedRenderer) {
        return;
    }
    // Other copies of the pointer, such as one from PeekSharedCascadeShadowRender, no longer refer
    // to a live renderer after this.
    sharedRenderer->~CCascadeVariantShadowRender();
    sharedRenderer = nullptr;
    renderer = nullptr;
}

CCascadeVariantShadowRender* PeekSharedCascadeShadowRender() {
    // Does not build: null before the first use and after a release.
    return sharedRenderer;
}

void PlaceShadowCamera(CShadowRender* renderer, const Vector4& eye, const Vector4& target) {
    // With the cascade renderer this placement lasts until the next BeginShadowPass, which fits
    // light camera 0 anew.
    Vyxlib::CShadowCamera* camera = renderer->GetShadowCamera(0);
    camera->SetEye(eye);
    camera->SetTarget(target);
    camera->Calc(1.0f);
    camera->Flip();
}

namespace {

// Compared first, within the smallest normal float.
void WriteShadeBrightness(float value) {
    CShaderParamSet& params = GetDrawShaderParams();
    const float stored = params.Get(&ShaderGroupShadow::m_ExShadowParam)[0].w;
    // With so small a threshold, practically any real change is written and only a repeat of the
    // stored value is skipped.
    if (std::fabs(stored - value) > 1.1754944e-38f) {
        params.SetExShadowParamW(value);
    }
}

} // namespace

ShadeBrightnessScope::ShadeBrightnessScope() : ShadeBrightnessScope(DrawShadowSettings().m_ShadeBrightness) {}

// The initialiser reads the old value before the body overwrites it. Nested scopes have to end in
// reverse order: with 0.5 outside and 0.2 inside, leaving the inner one writes 0.5 back.
ShadeBrightnessScope::ShadeBrightnessScope(float value)
    : m_Saved(GetDrawShaderParams().Get(&ShaderGroupShadow::m_ExShadowParam)[0].w) {
    WriteShadeBrightness(value);
}

ShadeBrightnessScope::~ShadeBrightnessScope() {
    WriteShadeBrightness(m_Saved);
}
