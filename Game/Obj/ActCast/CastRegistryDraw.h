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
//   Vector4*); void DrawPrePass(Cast&, std::int32_t pass, const CCamera*);
//   void DrawVelocity(Cast&, const CCamera*) (its own previous matrices included);
//   void DrawWater(Cast&, const CCamera*).

#include "Game/Obj/ActCast/CastRegistry.h"
#include "Game/Obj/GlobalLight.h"
#include "GameRender/BlobShadowList.h"
#include "GameRender/LensFlare.h"
#include "GameRender/PrePass.h"
#include "GameRender/ShadowCaster.h"
#include "GameRender/ShadowRender.h"
#include "GameRender/VelocityBlurRender.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/Geometry.h"

#include <algorithm>
#include <cstdint>

// Shadow-map box around the light cameras.
inline constexpr float kRegistryShadowBox = 25.0f;
// Object types the velocity pass may add: enemies and the field's objects.
inline constexpr std::int32_t kObjTypeVelocityEnemy = 2;
// The shadow focus point sits above the focus's top, along the light, by (L.y + 2) heights.
inline constexpr float kShadowFocusLift = 2.0f;

template <class Cast> class CCastRegistryDraw {
    using Traits = CastRegistryTraits<Cast>;

public:
    explicit CCastRegistryDraw(CCastRegistry<Cast>& registry) : m_registry(registry) {}

    void SetDrawCamera(const Vyxlib::CCamera* camera) { m_camera = camera; }
    const Vyxlib::CCamera* GetDrawCamera() const { return m_camera; }
    void SetShadowRender(CShadowRender* renderer) { m_shadow = renderer; }
    void SetVelocityRender(CVelocityBlurRender* renderer) { m_velocity = renderer; }
    void SetLensFlare(const LensFlareState* state) { m_lensFlare = state; }

    // The shadow-caster choice around the focus (with none given, the local player's character of
    // the hand-over; with neither, or without a draw camera or casts, nothing is drawn), then the
    // shadow render: the extra caster and, when full, the chosen casts. Without `full` the cascades are
    // set up but no cast is drawn and nothing is published. The light is the scene's drawn one.
    void DrawShadowMap(const Cast* focus, Cast* extra, bool full) {
        if (m_camera == nullptr || m_registry.GetPrevCount() == 0 || m_shadow == nullptr) {
            return;
        }
        if (focus == nullptr) {
            focus = m_registry.GetPrevLocalPlayer();
        }
        // The focus's positions come from the hand-over: its own fields move on the update worker.
        const auto* view = focus != nullptr ? m_registry.FindHandOverView(focus) : nullptr;
        if (view == nullptr) {
            return;
        }
        const Vector4 light = Vec3Normalize(GlobalLight::DirectionOf(GlobalLight::GetDrawn().m_Rotation));
        if (full) {
            CShaderParamSet& params = GetDrawShaderParams();
            params.SetIfChanged(&ShaderGroupShadow::m_ShadowCenter, view->centre);
            Vector4 eye;
            m_camera->GetEye(&eye, false);
            eye.w = 0.0f;
            const float reach = (light.y + kShadowFocusLift) * view->height;
            const Vector4 point{view->top.x + light.x * reach, view->top.y + light.y * reach,
                                view->top.z + light.z * reach, view->top.w};
            params.SetIfChanged(&ShaderGroupColor::m_CharaPosition, point);
            m_registry.ChooseShadowCasters(view->centre, view->level, eye);
        }
        const Vector4 boxMin{-kRegistryShadowBox, -kRegistryShadowBox, -kRegistryShadowBox, 0.0f};
        const Vector4 boxMax{kRegistryShadowBox, kRegistryShadowBox, kRegistryShadowBox, 0.0f};
        m_shadow->Setup(const_cast<Vyxlib::CCamera*>(m_camera), light, boxMin, boxMax);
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

    // The depth pre-pass (only with its setting on): every cast's opaque parts with "PRN0", then its
    // alpha-tested ones with "PRA0"; the frame's targets are bound again afterwards.
    void DrawPrePass() {
        const std::int32_t count = m_registry.GetPrevCount();
        for (std::int32_t i = 0; i < count; ++i) {
            m_casters[i].cast = m_registry.GetPrevUpdateCast(i);
            m_casters[i].camera = m_camera;
            m_preList[i] = &m_casters[i];
        }
        ::DrawPrePass(m_preList, static_cast<std::uint32_t>(count));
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
    // Pass 2 draws with the colour scale's w at 1; the scene's value comes back afterwards.
    void DrawPass2() {
        CShaderParamSet& params = GetDrawShaderParams();
        const Vector4 scale = params.Get(&ShaderGroupColor::m_ColorScale);
        params.SetIfChanged(&ShaderGroupColor::m_ColorScale, Vector4{scale.x, scale.y, scale.z, 1.0f});
        ForEach([&](Cast& c) {
            if (m_shadow != nullptr) {
                m_shadow->BindShadowMap();
            }
            Traits::DrawPass2(c, m_camera, nullptr, LightCamera());
        });
        params.SetIfChanged(&ShaderGroupColor::m_ColorScale, scale);
    }
    void DrawExtra() {
        ForEach([&](Cast& c) { Traits::DrawExtra(c, m_camera); });
    }
    // The velocity map (only with its setting on): the local player's character of the hand-over, then
    // the enemies and the field's objects when their settings ask for them. Types are the hand-over's.
    void DrawVelocity() {
        Cast* player = m_registry.GetPrevLocalPlayer();
        if (m_camera == nullptr) {
            return;
        }
        std::uint32_t enemies = 0;
        std::uint32_t background = 0;
        const std::int32_t count = m_registry.GetPrevCount();
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t type = m_registry.GetHandOverView(i).objType;
            m_casters[i].cast = m_registry.GetPrevUpdateCast(i);
            m_casters[i].camera = m_camera;
            if (type == kObjTypeVelocityEnemy) {
                m_velocityList[enemies++] = &m_casters[i];
            } else if (type == kObjTypeField) {
                m_velocityList[kRegistCastMax - 1 - background++] = &m_casters[i];
            }
        }
        std::reverse(m_velocityList + kRegistCastMax - background, m_velocityList + kRegistCastMax);
        m_player.cast = player;
        m_player.camera = m_camera;
        VelocityPassCasts casts;
        casts.m_Player = player != nullptr ? &m_player : nullptr;
        casts.m_Enemies = m_velocityList;
        casts.m_EnemyCount = enemies;
        casts.m_Background = m_velocityList + kRegistCastMax - background;
        casts.m_BackgroundCount = background;
        DrawVelocityPass(m_velocity, *m_camera, casts);
    }

    // The water: the frame's colour so far copied into the post-effect buffer for the casts to sample,
    // the frame's targets bound again, then every cast's water parts.
    void DrawWater() {
        if (m_registry.GetPrevCount() == 0) {
            return;
        }
        Vyxlib::RenderTargetSlotTable& slots = Vyxlib::RenderTargetSlots();
        Vyxlib::CRenderTarget* frame = slots.m_Color[0].m_Target;
        Vyxlib::CColorRenderTarget* copy = GetPostEffectBuffer();
        if (frame != nullptr && copy != nullptr) {
            Vyxlib::CImmediateRenderDevice device;
            const Vyxlib::RenderTargetSlotTable saved = slots;
            Vyxlib::SetRenderTargetCount(1);
            Vyxlib::SetRenderTarget(0, copy);
            Vyxlib::SetDepthTarget(nullptr, &device);
            Vyxlib::ApplyRenderTargets(&device);
            RenderCopy(MakeShaderTag("PE00"), frame, &device);
            slots = saved;
            Vyxlib::ApplyRenderTargets(&device);
        }
        ForEach([&](Cast& c) { Traits::DrawWater(c, m_camera); });
    }

    // The lens flare first (it draws even without casts), then every cast's overlay.
    void DrawOverlay() {
        if (m_lensFlare != nullptr) {
            Vyxlib::CImmediateRenderDevice device;
            DrawLensFlare(m_lensFlare, device);
        }
        ForEach([&](Cast& c) { Traits::DrawOverlay(c, m_camera); });
    }

    // Blob shadows are not drawn for the registry's casts: the list stays empty.
    void DrawBlobShadow() {
        BlobShadowList list;
        InitBlobShadowList(&list);
        DrawBlobShadows(&list, const_cast<Vyxlib::CCamera*>(m_camera));
    }

private:
    // What the shadow, pre-pass and velocity renderers see of a registered cast.
    class Caster : public CShadowCaster, public CPrePassCaster, public CVelocityCaster {
    public:
        bool GetBoundingBox(Vector4* min, Vector4* max) override {
            return Traits::GetBoundingBox(*cast, min, max);
        }
        void SetCascadeCount(std::uint32_t) override {}
        void DrawShadow(Vyxlib::CShadowCamera* light, std::int32_t kind) override {
            Traits::DrawShadow(*cast, light, kind);
        }
        void DrawPrePass(std::int32_t kind) override { Traits::DrawPrePass(*cast, kind, camera); }
        // The cast's velocity slot uploads its own previous matrices.
        void UploadVelocityHistory() override {}
        void DrawVelocity() override { Traits::DrawVelocity(*cast, camera); }
        Cast* cast = nullptr;
        const Vyxlib::CCamera* camera = nullptr; // the draw camera of the pass
    };

    template <class Draw> void ForEach(Draw draw) {
        for (std::int32_t i = 0; i < m_registry.GetPrevCount(); ++i) {
            draw(*m_registry.GetPrevUpdateCast(i));
        }
    }

    CCastRegistry<Cast>& m_registry;
    const Vyxlib::CCamera* m_camera = nullptr; // set at the hand-over
    CShadowRender* m_shadow = nullptr;
    CVelocityBlurRender* m_velocity = nullptr;
    const LensFlareState* m_lensFlare = nullptr;
    Caster m_casters[kRegistCastMax];
    CShadowCaster* m_casterList[kRegistCastMax] = {};
    CPrePassCaster* m_preList[kRegistCastMax] = {};
    // Enemies from the front, the field's objects from the back.
    CVelocityCaster* m_velocityList[kRegistCastMax] = {};
    Caster m_player;
    std::uint8_t m_drawFlags[kRegistCastMax] = {};
    Caster m_extra;
};
