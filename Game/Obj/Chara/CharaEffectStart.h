#pragma once
// What every character's effect start shares: a request on layer 0 draws on layer 1 while the
// character is in an event action (category 15) other than 8..10 and 37, and the effect starts at once
// through the effect controller, -1 without one or with 192 live effects.

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/ActionData.h"

#include <cstdint>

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
