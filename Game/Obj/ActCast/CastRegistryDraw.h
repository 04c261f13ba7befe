#pragma once
// The registry's draw passes: each walks the casts registered in the previous frame (the lists copied
// at the hand-over) and calls the matching draw slot of each, with the tags and renderers around them;
// the shadow pass also chooses the casters around the focus from the hand-over copy. Render worker
// only; it reads nothing the update worker writes.
//
// Beyond CastRegistryTraits<Cast>'s update operations, the passes use:
//   void DrawPass0/DrawPass1/DrawPass2(Cast&, const CCamera*, const CCamera*, const CCamera*);
//   void DrawExtra(Cast&, const CCamera*); void DrawOverlay(Cast&, const CCamera*);
//   void DrawShadow(Cast&, const CCamera*, std::int32_t pass); bool GetBoundingBox(Cast&, Vector4*,
//   Vector4*).

#include "Game/Obj/ActCast/CastRegistry.h"
#include "GameRender/ShadowCaster.h"
#include "GameRender/ShadowRender.h"
#include "Source_Dx11/Graphic/Camera.h"

#include <cstdint>

// Shadow-map box around the light cameras.
inline constexpr float kRegistryShadowBox = 25.0f;

template <class Cast> class CCastRegistryDraw {
    using Traits = CastRegistryTraits<Cast>;

public:
    explicit CCastRegistryDraw(CCastRegistry<Cast>& registry) : m_registry(registry) {}

    void SetDrawCamera(const Vyxlib::CCamera* camera) { m_camera = camera; }
    const Vyxlib::CCamera* GetDrawCamera() const { return m_camera; }
    void SetShadowRender(CShadowRender* renderer) { m_shadow = renderer; }

    // The shadow-caster choice around the focus (a previous-frame cast; with none, or without a draw
    // camera or casts, nothing is drawn), then the shadow render: the extra caster and, when full, the
    // chosen casts. Without `full` the cascades are set up but no cast is drawn.
    void DrawShadowMap(const Cast* focus, Cast* extra, bool full, const Vector4& lightDirection) {
        if (m_camera == nullptr || m_registry.GetPrevCount() == 0 || focus == nullptr ||
            m_shadow == nullptr) {
            return;
        }
        const auto* view = m_registry.FindHandOverView(focus);
        if (view == nullptr) {
            return;
        }
        if (full) {
            Vector4 eye;
            m_camera->GetEye(&eye, false);
            eye.w = 0.0f;
            m_registry.ChooseShadowCasters(view->pos, view->level, eye);
        }
        const Vector4 boxMin{-kRegistryShadowBox, -kRegistryShadowBox, -kRegistryShadowBox, 0.0f};
        const Vector4 boxMax{kRegistryShadowBox, kRegistryShadowBox, kRegistryShadowBox, 0.0f};
        m_shadow->Setup(const_cast<Vyxlib::CCamera*>(m_camera), lightDirection, boxMin, boxMax);
        const std::int32_t count = m_registry.GetPrevCount();
        for (std::int32_t i = 0; i < count; ++i) {
            m_casters[i].cast = m_registry.GetPrevUpdateCast(i);
            m_casterList[i] = &m_casters[i];
            m_drawFlags[i] =
                full && m_registry.GetShadowFlags()[i] != 0 && m_shadow->TestCaster(&m_casters[i]) ? 1 : 0;
        }
        ShadowPassScope scope(m_shadow, 0);
        if (full && extra != nullptr) {
            m_extra.cast = extra;
            DrawShadowCasterPasses(scope, &m_extra);
        }
        if (full) {
            DrawShadowCasters(scope, m_casterList, m_drawFlags, static_cast<std::uint32_t>(count));
        }
    }

    // The light camera handed to the colour passes, null without a shadow renderer.
    const Vyxlib::CCamera* LightCamera() const {
        return m_shadow != nullptr ? m_shadow->GetShadowCamera(0) : nullptr;
    }

    void DrawPass0() {
        ForEach([&](Cast& c) { Traits::DrawPass0(c, m_camera, nullptr, LightCamera()); });
    }
    // The shadow map is bound for each cast before it draws.
    void DrawPass1() {
        ForEach([&](Cast& c) {
            if (m_shadow != nullptr) {
                m_shadow->BindShadowMap();
            }
            Traits::DrawPass1(c, m_camera, nullptr, LightCamera());
        });
    }
    void DrawPass2() {
        ForEach([&](Cast& c) {
            if (m_shadow != nullptr) {
                m_shadow->BindShadowMap();
            }
            Traits::DrawPass2(c, m_camera, nullptr, LightCamera());
        });
    }
    void DrawExtra() {
        ForEach([&](Cast& c) { Traits::DrawExtra(c, m_camera); });
    }
    void DrawOverlay() {
        ForEach([&](Cast& c) { Traits::DrawOverlay(c, m_camera); });
    }

private:
    // What the shadow renderers see of a registered cast.
    class Caster : public CShadowCaster {
    public:
        bool GetBoundingBox(Vector4* min, Vector4* max) override {
            return Traits::GetBoundingBox(*cast, min, max);
        }
        void SetCascadeCount(std::uint32_t) override {}
        void DrawShadow(Vyxlib::CShadowCamera* camera, std::int32_t kind) override {
            Traits::DrawShadow(*cast, camera, kind);
        }
        Cast* cast = nullptr;
    };

    template <class Draw> void ForEach(Draw draw) {
        for (std::int32_t i = 0; i < m_registry.GetPrevCount(); ++i) {
            draw(*m_registry.GetPrevUpdateCast(i));
        }
    }

    CCastRegistry<Cast>& m_registry;
    const Vyxlib::CCamera* m_camera = nullptr; // set at the hand-over
    CShadowRender* m_shadow = nullptr;
    Caster m_casters[kRegistCastMax];
    CShadowCaster* m_casterList[kRegistCastMax] = {};
    std::uint8_t m_drawFlags[kRegistCastMax] = {};
    Caster m_extra;
};
