/*
 * Runs a screen effect as a small state machine: Start opens it or jumps to a variant's track,
 * Update turns a finished opening into the loop and advances the animation, and Stop hides or
 * closes it. The maker further down constructs such effects in memory the caller supplies.
 */
#include "Adv/Obj/AdvEffect.h"

#include <new>

bool CAdvEffect::SetUpEffect(std::uint32_t index) {
    m_index = index;
    return CUiBase::SetUp(10 + static_cast<std::int32_t>(index), kAdvLayoutTextures, kAdvEffectLayoutFile,
                          false);
}

void CAdvEffect::Start(std::int32_t variant) {
    m_draw = 1;
    if (variant < 1) {
        Open();
    } else {
        // Variant 1 plays track 2, variant 2 track 3, with no opening state.
        PlayAnim(variant + 1, true, -1, 1.0f);
        SetState(kUiWaiting);
    }
    // The first frame shows at once.
    UpdateAnim(0.0f);
}

void CAdvEffect::Stop() {
    if (GetState() == kUiHidden) {
        return;
    }
    if (m_index == 7) {
        SetState(kUiHidden);
    } else {
        Close();
    }
}

void CAdvEffect::Update(float frameFactor) {
    if (GetState() == kUiOpening) {
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
    } else if (GetState() != kUiWaiting && !StepCloseOrHide()) {
        return;
    }
    UpdateAnim(frameFactor);
}

void CAdvEffect::DestroyOverlay() {
    Exit();
    // Destroys without freeing, because MakeOverlay constructed the object in the caller's block.
    this->~CAdvEffect();
}

namespace {

IPostEffectOverlay* MakeOverlay(void* at, std::int32_t slot) {
    auto* effect = new (at) CAdvEffect;
    effect->Init();
    // Without its layout the overlay runs its states and draws nothing.
    effect->SetUpEffect(static_cast<std::uint32_t>(slot));
    return effect;
}

} // namespace

void RegisterPostEffectOverlays() {
    static_assert(alignof(CAdvEffect) <= 16, "the scene's block is 16-byte aligned");
    // Rounded up to a multiple of 16: 100 bytes would become 112.
    constexpr std::uint64_t bytes = (sizeof(CAdvEffect) + 15) / 16 * 16;
    SetPostEffectOverlayMaker({bytes, &MakeOverlay});
}
