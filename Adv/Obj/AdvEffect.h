#pragma once
// A story screen effect: layout 10 + index of the story effect layouts, a looping overlay over the
// scene. Variant 0 opens it; a higher variant plays its own track at once. Effect 7 vanishes on the
// frame it is stopped; the others play their close track first.

#include "Adv/Obj/AdvScreenPart.h"
#include "GameRender/GamePostEffect.h"

#include <cstdint>

// Also the action stage's post-effect overlays: the post effect builds its own ten through the maker
// RegisterPostEffectOverlays gives it.
class CAdvEffect : public CAdvScreenPart, public IPostEffectOverlay {
public:
    static constexpr std::int32_t kEffectCount = 10;

    void StartOverlay(std::int32_t variant) override { Start(variant); }
    void HideOverlay() override { ResetAllAnim(); }
    bool IsOverlayActive() const override { return IsActive(); }
    void SetOverlayScale(const Vector4& v) override { SetScale(v); }
    Vector4 GetOverlayScale() const override {
        Vector4 scale;
        GetScale(&scale);
        return scale;
    }
    void StepOverlayLayout() override { UpdateLayout(); }
    void DrawScreenOverlay() override { Draw(); }
    void DestroyOverlay() override;

    // Update worker.
    virtual bool SetUpEffect(std::uint32_t index);
    virtual void Start(std::int32_t variant);
    virtual void Stop();
    using CAdvScreenPart::Update;
    void Update(float frameFactor) override;
};

// Gives the post-effect layer the maker of its overlays; once at start-up.
void RegisterPostEffectOverlays();
