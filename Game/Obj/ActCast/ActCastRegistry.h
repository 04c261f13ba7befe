#pragma once
// The cast registry's road to the action cast: the operations the registry's update, pair step, moves,
// sync and draw passes call, on every registered cast. CActCastThreadCtrl is the registry of the scenes
// that run casts, with its draw passes and the shared renderers they use.

#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/ActCast/CastRegistry.h"
#include "Game/Obj/ActCast/CastRegistryDraw.h"
#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/LensFlare.h"
#include "GameRender/VelocityBlurRender.h"

// The pair step asks these of every pair of the hit list: those that no subclass replaces are called
// without the virtual dispatch (the character classes replace the flag reads, so those stay virtual).
template <> struct CastRegistryTraits<CActCast> {
    static bool IsMainThreadUpdate(CActCast& c) { return c.IsMainThreadUpdate(); }
    static void Update(CActCast& c, float step, Vyxlib::CCamera* camera) { c.Update(0, step, camera); }
    static void Sync(CActCast& c) { c.Sync(); }
    static bool IsActive(CActCast& c) { return c.IsActive(); }
    static bool IsDrawable(CActCast& c) { return c.IsDrawable(); }
    static std::int32_t GetObjType(CActCast& c) { return c.GetObjType(); }
    static std::int32_t GetTeam(CActCast& c) { return c.CActCast::GetTeam(); }
    static std::int32_t GetShapeKind(CActCast& c) { return c.CActCast::GetShapeKind(); }
    static bool IsFlag(CActCast& c, std::uint32_t flag) { return c.IsFlag(flag); }
    static bool IsSmallShape(CActCast& c) { return c.CActCast::IsSmallShape(); }
    static bool IsNearCell(CActCast& b, CActCast& a) {
        return b.CActCast::IsNearCell(*a.CActCast::GetCell());
    }
    static void UpdateMove(CActCast& c) { c.UpdateMove(); }
    static void Damage(CActCast& target, CActCast& other) { target.Damage(&other); }
    static void FlushOutbox(CActCast& c) { c.FlushOutbox(); }
    static bool ShapeTest(CActCast& first, CActCast& second, std::int32_t* touchedPart) {
        Vector4 contact;
        std::int32_t part = -1; // the caller's record never reaches the out-of-line test
        const bool hit = CActCast::CheckShapeHit(first, second, contact, &part);
        *touchedPart = part;
        return hit;
    }
    // Only ever called on an attack-hit object.
    static void RecordTouchedPart(CActCast& c, std::int32_t part) {
        static_cast<CAtkHitObj&>(c).SetTouchedHitPart(part);
    }
    // The character classes keep their state value; a plain action cast has none.
    static std::int32_t GetCharaState(CActCast&) { return 0; }
    // The hand-over copy that the searches and the shadow choice read.
    static bool IsShadow(CActCast& c) { return c.IsShadow(); }
    static Vector4 GetPos(CActCast& c) {
        Vector4 pos;
        c.GetPos(&pos);
        return pos;
    }
    static std::int32_t GetCellLevel(CActCast& c) { return c.CActCast::GetCell()->level; }
    static Vector4 GetCenterPos(CActCast& c) {
        Vector4 pos;
        c.GetCenterPos(&pos);
        return pos;
    }
    static Vector4 GetTopPos(CActCast& c) {
        Vector4 pos;
        c.GetTopPos(&pos);
        return pos;
    }
    static float GetHeightValue(CActCast& c) { return c.GetHeightValue(); }
    static float GetVitality(CActCast& c) { return c.GetVitality(); }

    // The draw passes.
    using Camera = const Vyxlib::CCamera*;
    static void DrawPass0(CActCast& c, Camera a, Camera b, Camera light) { c.DrawPass0(a, b, light); }
    static void DrawPass1(CActCast& c, Camera a, Camera b, Camera light) { c.DrawPass1(a, b, light); }
    static void DrawPass2(CActCast& c, Camera a, Camera b, Camera light) { c.DrawPass2(a, b, light); }
    static void DrawExtra(CActCast& c, Camera camera) { c.DrawExtra(camera); }
    static void DrawOverlay(CActCast& c, Camera camera) { c.DrawOverlay(camera); }
    static void DrawShadow(CActCast& c, Camera light, std::int32_t pass) { c.DrawShadow(light, pass); }
    static bool GetBoundingBox(CActCast& c, Vector4* min, Vector4* max) { return c.GetBoundingBox(min, max); }
    static void DrawPrePass(CActCast& c, std::int32_t pass, Camera camera) { c.DrawPrePass(pass, camera); }
    static void DrawVelocity(CActCast& c, Camera camera) { c.DrawVelocity(camera); }
    static void DrawWater(CActCast& c, Camera camera) { c.DrawWater(camera); }
};

// The registry of the scene that runs casts, published between Init and Exit. Its draw passes use the
// shared shadow and velocity renderers and the lens-flare state, made on first use by Init and
// destroyed by Exit, so the next Init makes them anew.
class CActCastThreadCtrl : public CCastRegistry<CActCast> {
public:
    CActCastThreadCtrl() : m_draw(*this) {}
    // A program that ends during play deletes the stage without its Exit: the shared renderers hold
    // objects of the device about to go, and the next start would borrow them.
    ~CActCastThreadCtrl() {
        if (s_instance == this) {
            s_instance = nullptr;
        }
        ReleaseRenderers();
    }

    void Init() {
        CCastRegistry<CActCast>::Init();
        s_instance = this;
        m_shadowRender = GetSharedCascadeShadowRender();
        m_velocityRender = CVelocityBlurRender::Create();
        m_lensFlare = GetLensFlareState();
        m_draw.SetShadowRender(m_shadowRender);
        m_draw.SetVelocityRender(m_velocityRender);
        m_draw.SetLensFlare(m_lensFlare);
        m_draw.SetDrawCamera(nullptr);
    }
    void Exit() {
        CCastRegistry<CActCast>::Exit();
        if (s_instance == this) {
            s_instance = nullptr;
        }
        ReleaseRenderers();
    }

    // Update side, once a frame while the shadow map is drawn in full: the lens flare follows the
    // camera; SyncLensFlare hands the result to the overlay pass in the sync walk.
    void UpdateLensFlare(const Vyxlib::CCamera* camera, float step) { ::UpdateLensFlare(m_lensFlare, camera, step); }
    void SyncLensFlare() { ::SyncLensFlare(m_lensFlare); }

    // The instance between Init and Exit, null otherwise.
    static CActCastThreadCtrl* GetInstance() { return s_instance; }

    // Main thread, in the sync walk: the camera the next frame's passes draw with.
    void SetDrawCamera(const Vyxlib::CCamera* camera) { m_draw.SetDrawCamera(camera); }
    // Render worker: the passes (see CCastRegistryDraw).
    CCastRegistryDraw<CActCast>& Draw() { return m_draw; }

    CCascadeVariantShadowRender* GetShadowRender() const { return m_shadowRender; }
    CVelocityBlurRender* GetVelocityRender() const { return m_velocityRender; }
    LensFlareState* GetLensFlare() const { return m_lensFlare; }

private:
    void ReleaseRenderers() {
        ReleaseSharedCascadeShadowRender(m_shadowRender);
        if (m_velocityRender != nullptr && m_velocityRender == CVelocityBlurRender::Get()) {
            CVelocityBlurRender::Destroy();
        }
        m_velocityRender = nullptr;
        ReleaseLensFlareState(&m_lensFlare);
        m_draw.SetShadowRender(nullptr);
        m_draw.SetVelocityRender(nullptr);
        m_draw.SetLensFlare(nullptr);
        m_draw.SetDrawCamera(nullptr);
    }

    inline static CActCastThreadCtrl* s_instance = nullptr;
    CCastRegistryDraw<CActCast> m_draw;
    CCascadeVariantShadowRender* m_shadowRender = nullptr;
    CVelocityBlurRender* m_velocityRender = nullptr;
    LensFlareState* m_lensFlare = nullptr;
};

// What one cast's job reads of another: the other's own job may be moving it meanwhile, so it is read
// from the last hand-over. Without a registry no job runs beside the caller and the cast is read as it
// stands. False when the registry did not hold it last frame.
struct CastPlace {
    Vector4 pos;
    Vector4 centre;
    float vitality = 0.0f;
};
inline bool ReadHandOverPlace(const CActCast& other, CastPlace* out) {
    if (const CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance()) {
        const auto* view = registry->FindHandOverView(&other);
        if (view == nullptr) {
            return false;
        }
        *out = {view->pos, view->centre, view->vitality};
        return true;
    }
    other.GetPos(&out->pos);
    other.GetCenterPos(&out->centre);
    out->vitality = other.GetVitality();
    return true;
}
