#pragma once
// The cast registry's road to the action cast: the operations the registry's update, pair step, moves
// and sync call, on every registered cast. CActCastThreadCtrl is the registry of the action stage.

#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/CastRegistry.h"
#include "Game/Obj/AtkHitObj.h"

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
    // The draw passes: each cast's own slots.
    static void DrawPass0(CActCast& c, const Vyxlib::CCamera* a, const Vyxlib::CCamera* b,
                          const Vyxlib::CCamera* light) {
        c.DrawPass0(a, b, light);
    }
    static void DrawPass1(CActCast& c, const Vyxlib::CCamera* a, const Vyxlib::CCamera* b,
                          const Vyxlib::CCamera* light) {
        c.DrawPass1(a, b, light);
    }
    static void DrawPass2(CActCast& c, const Vyxlib::CCamera* a, const Vyxlib::CCamera* b,
                          const Vyxlib::CCamera* light) {
        c.DrawPass2(a, b, light);
    }
    static void DrawExtra(CActCast& c, const Vyxlib::CCamera* camera) { c.DrawExtra(camera); }
    static void DrawOverlay(CActCast& c, const Vyxlib::CCamera* camera) { c.DrawOverlay(camera); }
    static void DrawShadow(CActCast& c, const Vyxlib::CCamera* camera, std::int32_t pass) {
        c.DrawShadow(camera, pass);
    }
    static bool GetBoundingBox(CActCast& c, Vector4* min, Vector4* max) { return c.GetBoundingBox(min, max); }
    static void DrawPrePass(CActCast& c, std::int32_t pass, const Vyxlib::CCamera* camera) {
        c.DrawPrePass(pass, camera);
    }
    static void DrawVelocity(CActCast& c, const Vyxlib::CCamera* camera) { c.DrawVelocity(camera); }
    static void DrawWater(CActCast& c, const Vyxlib::CCamera* camera) { c.DrawWater(camera); }
};

using CActCastThreadCtrl = CCastRegistry<CActCast>;
