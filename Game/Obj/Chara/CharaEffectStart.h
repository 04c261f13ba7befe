#pragma once
// What every character's effect start shares: a request on layer 0 draws on layer 1 while the
// character is in an event action (category 15) other than 8..10 and 37, and the effect starts at once
// through the effect controller, -1 without one or with 192 live effects.

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/ActionData.h"

#include <cstdint>
#include <cstdio>

// The torn costume's fragments; the alternative effect sheds the costumes that tear otherwise, and the
// effect's own fragment texture is the one a costume's cloth replaces.
inline constexpr const char* kClothFragEffect = "com_cloth_frag00";
inline constexpr const char* kClothFragEffectAlt = "com_cloth_frag3";
inline constexpr const char* kClothFragSwap = "test_frag00";

// The fragments wear `textures` image `index` in place of their own scrap.
inline void SetClothFragEffect(EffectRequest& request, Vyxlib::CTextureBase* textures, std::int32_t index) {
    std::snprintf(request.swap[0].name, sizeof request.swap[0].name, "%s", kClothFragSwap);
    request.swap[0].textures = textures;
    request.swap[0].index = index;
}

inline EffectHandle StartCharaEffect(EffectRequest& request, std::int32_t kind, std::int32_t number) {
    if (request.layerMask == 0 && kind == kActScript && (number < 8 || number > 10) && number != 37) {
        request.layerMask = 1;
    }
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr || effects->GetLiveCount() >= CEffectCtrl::kMaxEffects) {
        return -1;
    }
    return effects->CreateEffect(request);
}

inline void StopCharaEffect(EffectHandle handle, bool immediate) {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr && handle >= 0) {
        effects->StopEffect(handle, immediate);
    }
}
