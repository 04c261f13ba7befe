/*
 * Sorts the live effects into draw lists, then draws those lists pass by pass through the effect
 * library. SortDraw fills the lists under m_lock and the pass methods read them without it, so a
 * sort must not overlap drawing. Two flags limit the full-screen copies: m_sceneCaptured makes
 * BeginDraw return at once until a caller clears it, and m_drawnThisFrame does the same for the
 * depth copy in BindDrawState. Camera, maps and pass number are global library state, so a pass
 * sets them before its effects draw.
 */
#include "Engine/Effect/EffectDrawState.h"

#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/System/StrCrc.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"

#include <algorithm>
#include <cmath>

namespace {

// Empty hooks are valid: DrawLayerPass tests both pointers before it calls them.
EffectPassHooks g_passHooks; // set once by the composition root

constexpr std::uint32_t kMosaicId = CalcStrCrc("com_mosaic");

// Farthest first; NaN distances sort last.
bool Farther(float a, float b) {
    // With a plain a > b, a NaN would compare equal to every distance, which breaks the strict
    // weak ordering std::sort requires. Two NaNs give false both ways here and so count as equal.
    if (std::isnan(a)) {
        return false;
    }
    return std::isnan(b) || a > b;
}

} // namespace

void SetEffectPassHooks(const EffectPassHooks& hooks) { g_passHooks = hooks; }

namespace {

// The library's camera constants from the draw side of `camera` (identity without one).
void SetLibraryCamera(const Vyxlib::CCamera* camera) {
    Vector4 eye{};
    Matrix44 view = kIdentityMatrix;
    Matrix44 projection = kIdentityMatrix;
    if (camera != nullptr) {
        // True selects the draw side of the camera; SortDraw reads the other side with false.
        camera->GetEye(&eye, true);
        camera->GetViewMatrix(&view, true);
        camera->GetProjMatrix(&projection, true);
    }
    fxAppSystem::SetViewMatrix(view);
    Fx::GetShaderSet().SetProjectionMatrix(projection);
    Fx::GetShaderSet().SetEyePosition(eye);
}

} // namespace

const Vyxlib::CCamera& CEffectCtrl::GetScreenCamera() const { return m_draw->screenCamera; }

void CEffectCtrl::InitDrawState() {
    Vyxlib::CCamera& camera = m_draw->screenCamera;
    camera.Init();
    // Both sets alike: the draw side reads the one the flip hands it.
    for (int set = 0; set < 2; ++set) {
        // Screen effects are placed in a fixed 1920 by 1080 space, whatever the real screen size.
        // The eye at z 1500 puts the z 0 plane midway through the 0.1 to 3000 depth range.
        camera.SetNearFar(0.1f, 3000.0f);
        camera.SetProjMode(1);
        camera.SetRect4(0.0f, 1920.0f, 1080.0f, 0.0f);
        camera.SetEye({0.0f, 0.0f, 1500.0f, 1.0f});
        camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
        camera.CalcView();
        camera.CalcProjection();
        if (set == 0) {
            camera.Flip();
        }
    }
    // A repeated call keeps the existing capture at its first size until ExitDrawState releases
    // it.
    if (m_draw->capture == nullptr) {
        auto capture = std::make_unique<Vyxlib::CResolve>();
        capture->m_Target.Init();
        capture->m_Target.SetSize(static_cast<std::uint32_t>(std::max(1, GetScreenWidth())),
                                  static_cast<std::uint32_t>(std::max(1, GetScreenHeight())), 0);
        if (capture->m_Target.m_Views.m_Device != nullptr) {
            capture->m_Target.Create();
        }
        m_draw->capture = std::move(capture);
    }
    m_sceneCaptured = 0;
    m_drawnThisFrame = 0;
}

void CEffectCtrl::ExitDrawState() {
    // The library's hook is cleared before the capture goes, because screenMap refers to the
    // capture's texture.
    if (Fx::GetScreenMap() != nullptr && m_draw->capture != nullptr) {
        Fx::SetScreenMap(nullptr);
    }
    m_draw->capture.reset();
    m_drawCount = 0;
}

void CEffectCtrl::SortDraw(const Vyxlib::CCamera* camera, bool mosaicsApart) {
    Vyxlib::CMutexGuard guard(m_lock);
    // Zeroing both counts before the early return leaves the passes nothing to draw when no effect
    // is live, so old list entries are not read.
    m_drawCount = 0;
    m_screenCount = 0;
    // The passes test this copy, so a SetShow call after the sort takes effect at the next sort
    // and cannot split a frame.
    m_drawShow = m_show;
    if (m_liveCount <= 0) {
        return;
    }
    Vector4 eye{};
    if (camera != nullptr) {
        camera->GetEye(&eye, false);
    }
    const bool apart = mosaicsApart && m_mosaicGroupingOff == 0;
    std::int32_t mosaics = 0;
    std::int32_t sorted = 0;
    ForLive([&](CEffect& e) {
        // The range test comes first because the group indexes the three entries of m_groups.
        if (!e.IsActive() || e.GetGroup() < 0 || e.GetGroup() > 2 || m_groups[e.GetGroup()] == 0) {
            return;
        }
        if (e.GetKind() == 2) {
            m_screenList[static_cast<std::size_t>(m_screenCount++)] = &e;
            return;
        }
        // Grouped mosaics fill the front of the list in live order. With 80 of them, 75 go there
        // and the other 5 fall through to be sorted by distance like ordinary effects.
        if (apart && e.GetId() == kMosaicId && mosaics < kMosaicMax) {
            m_drawList[static_cast<std::size_t>(mosaics++)] = &e;
            return;
        }
        const Matrix44& m = e.GetWorldMatrix();
        const float dx = m.m[3][0] - eye.x;
        const float dy = m.m[3][1] - eye.y;
        const float dz = m.m[3][2] - eye.z;
        m_draw->sorted[static_cast<std::size_t>(sorted)] = &e;
        // The squared distance gives the same order without a root. It is stored by pool index, so
        // the comparison still finds it while the sort moves the pointers.
        m_draw->distance[static_cast<std::size_t>(e.GetPoolIndex())] = dx * dx + dy * dy + dz * dz;
        ++sorted;
    });
    const auto& distance = m_draw->distance;
    std::sort(m_draw->sorted.begin(), m_draw->sorted.begin() + sorted, [&](const CEffect* a, const CEffect* b) {
        return Farther(distance[static_cast<std::size_t>(a->GetPoolIndex())],
                       distance[static_cast<std::size_t>(b->GetPoolIndex())]);
    });
    for (std::int32_t i = 0; i < sorted; ++i) {
        // Sorted effects follow the mosaics: with 3 mosaics and 5 others, they take entries 3 to 7
        // and m_drawCount becomes 8.
        m_drawList[static_cast<std::size_t>(mosaics + i)] = m_draw->sorted[static_cast<std::size_t>(i)];
    }
    m_drawCount = mosaics + sorted;
}

void CEffectCtrl::DrawSetup(const Vyxlib::CCamera* camera) {
    SetLibraryCamera(camera);
    BindDrawState();
}

void CEffectCtrl::BindDrawState() {
    Vyxlib::CImmediateRenderDevice device;
    if (device.GetContext() != nullptr && IsPostEffectsCreated() && m_drawnThisFrame == 0) {
        ++m_depthCopyCount;
        CopyDepthToTarget(&device);
        Vyxlib::ApplyRenderTargets(&device);
        if (Vyxlib::CColorRenderTarget* depth = GetDepthCopyTarget()) {
            m_draw->depthMap.SetImage(depth->GetTexture());
            Fx::SetDepthMap(&m_draw->depthMap);
        }
    }
    // Set even when no copy was made, so later passes do not try again while the flag stands.
    m_drawnThisFrame = 1;
}

void CEffectCtrl::BeginDraw() {
    if (m_sceneCaptured != 0) {
        return;
    }
    // Set before the tests below, so a capture that cannot be made is not retried until a caller
    // clears the flag.
    m_sceneCaptured = 1;
    ++m_captureCount;
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::CRenderTarget* scene = Vyxlib::RenderTargetSlots().m_Color[0].m_Target;
    if (device.GetContext() == nullptr || m_draw->capture == nullptr || scene == nullptr ||
        scene->GetTexture() == nullptr) {
        return;
    }
    m_draw->capture->Resolve(scene, &device);
    // Binds the engine's current target slots again after the copy, so the effects draw into the
    // scene.
    Vyxlib::ApplyRenderTargets(&device);
    m_draw->screenMap.SetImage(m_draw->capture->m_Target.GetTexture());
    Fx::SetScreenMap(&m_draw->screenMap);
}

void CEffectCtrl::UnbindTextures() {
    Fx::ClearTextures();
}

void CEffectCtrl::DrawMosaic(const Vyxlib::CCamera* camera) {
    if (m_drawCount <= 0 || m_drawShow == 0) {
        return;
    }
    DrawSetup(camera);
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (CEffect* e = m_drawList[static_cast<std::size_t>(i)]) {
            e->DrawMosaic(0);
        }
    }
    UnbindTextures();
}

void CEffectCtrl::DrawPass(const Vyxlib::CCamera* camera) {
    if (m_drawCount <= 0 || m_drawShow == 0) {
        return;
    }
    BeginDraw();
    DrawSetup(camera);
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        if (CEffect* e = m_drawList[static_cast<std::size_t>(i)]) {
            e->Draw(0);
        }
    }
    UnbindTextures();
}

void CEffectCtrl::DrawPass0(const Vyxlib::CCamera* camera) {
    // Clearing the flag forces a new capture, even with an empty draw list. The BeginDraw inside
    // DrawPass then returns at once.
    m_sceneCaptured = 0;
    BeginDraw();
    fxAppSystem::SetPassNumber(0);
    DrawPass(camera);
    fxAppSystem::SetPassNumber(-1);
}

void CEffectCtrl::DrawPass1(const Vyxlib::CCamera* camera) {
    // The capture flag is left alone, so after DrawPass0 this pass samples the scene as it was
    // before pass 0 drew.
    fxAppSystem::SetPassNumber(1);
    DrawPass(camera);
    fxAppSystem::SetPassNumber(-1);
}

void CEffectCtrl::DrawPass2(const Vyxlib::CCamera* camera) {
    m_sceneCaptured = 0;
    BeginDraw();
    fxAppSystem::SetPassNumber(2);
    DrawPass(camera);
    fxAppSystem::SetPassNumber(-1);
}

void CEffectCtrl::DrawLayerPass(const Vyxlib::CCamera* camera) {
    if (g_passHooks.begin != nullptr) {
        g_passHooks.begin();
    }
    fxAppSystem::SetLayerMode(true);
    fxAppSystem::SetPassNumber(1);
    DrawPass(camera);
    // Pass number and layer mode are global to the library and must be reset, or the next draw
    // would inherit them.
    fxAppSystem::SetPassNumber(-1);
    fxAppSystem::SetLayerMode(false);
    if (g_passHooks.end != nullptr) {
        g_passHooks.end();
    }
}

void CEffectCtrl::DrawScreenPass() {
    if (m_screenCount <= 0 || m_drawShow == 0) {
        return;
    }
    m_sceneCaptured = 0;
    BeginDraw();
    SetLibraryCamera(&m_draw->screenCamera);
    if (m_drawnThisFrame == 0) {
        BindDrawState();
    }
    // In live-list order, as the last sort found them.
    for (std::int32_t i = 0; i < m_screenCount; ++i) {
        // No null test is needed: SortDraw stores only addresses of live effects below
        // m_screenCount.
        m_screenList[static_cast<std::size_t>(i)]->DrawScreen(-1, 0);
    }
    UnbindTextures();
}

void CEffectCtrl::Draw(const Vyxlib::CCamera* camera) {
    // The sort ran in the sync walk.
    DrawMosaic(camera);
    // Captured after the mosaics, so distortion samples them too. Pass 0, pass 1 and the layer
    // pass share this copy; DrawPass2 takes another, and DrawScreenPass a third if it has effects
    // to draw.
    m_sceneCaptured = 0;
    BeginDraw();
    fxAppSystem::SetPassNumber(0);
    DrawPass(camera);
    fxAppSystem::SetPassNumber(1);
    DrawPass(camera);
    fxAppSystem::SetPassNumber(-1);
    DrawLayerPass(camera);
    DrawPass2(camera);
    DrawScreenPass();
}
