#pragma once
// The draw layer rule every character's effect start shares: a request on layer 0 draws on layer 1
// while the character is in an event action (category 15) other than 8..10 and 37.

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/ActionData.h"

#include <cstdint>

inline void RaiseEventEffectLayer(EffectRequest& request, std::int32_t kind, std::int32_t number) {
    if (request.layerMask == 0 && kind == kActScript && (number < 8 || number > 10) && number != 37) {
        request.layerMask = 1;
    }
}
