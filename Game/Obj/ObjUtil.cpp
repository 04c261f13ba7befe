/*
 * Starts one-shot world effects by name; both public calls go through RequestAt, so their result
 * is false without an active controller or a name, and otherwise the controller's own answer.
 */
#include "Game/Obj/ObjUtil.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Source_Dx11/System/StrCrc.h"

#include <cstdio>

namespace {

bool RequestAt(const char* name, const Vector4& position, const Vector4& scale) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr || name == nullptr) {
        return false;
    }
    EffectRequest request;
    InitEffectParam(&request, 0);
    // The id comes from the full name, while the copy below is cut to the buffer's size.
    request.id = CalcStrCrc(name);
    std::snprintf(request.name, sizeof(request.name), "%s", name);
    request.position[0] = position.x;
    request.position[1] = position.y;
    request.position[2] = position.z;
    request.scale[0] = scale.x;
    request.scale[1] = scale.y;
    request.scale[2] = scale.z;
    return effects->RequestEffect(request);
}

} // namespace

bool PlayEffectAtPos(const char* name, const Vector4& position) {
    // RequestAt reads only x, y and z, so w has no effect.
    return RequestAt(name, position, Vector4{1.0f, 1.0f, 1.0f, 0.0f});
}

bool PlaySmokeScaled(const Vector4& position, const Vector4& scale) {
    return RequestAt("com_doron00", position, scale);
}
