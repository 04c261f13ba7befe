#include "Game/Obj/Brain/BrainSmoke.h"

#include "Engine/Effect/EffectCtrl.h"

#include <cstdio>

void RequestDoronSmoke(const Vector4& position, float scale) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return;
    }
    EffectRequest request;
    InitEffectParam(&request, 0);
    std::snprintf(request.name, sizeof(request.name), "%s", "com_doron00");
    request.position[0] = position.x;
    request.position[1] = position.y;
    request.position[2] = position.z;
    request.scale[0] = request.scale[1] = request.scale[2] = scale;
    effects->RequestEffect(request);
}
