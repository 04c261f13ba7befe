/*
 * Installs the callbacks through which the effect layer asks a cast for its state, joints and yaw.
 * They capture nothing and use the cast pointer they are given without testing it for null.
 */
#include "Game/Obj/Cast/CastEffectHooks.h"

#include "Engine/Effect/EffectOwner.h"
#include "Game/Obj/Cast/Cast.h"

void RegisterCastEffectHooks() {
    EffectOwnerHooks hooks;
    hooks.isActive = [](const CCast* cast) { return cast->IsActive(); };
    hooks.isHidden = [](const CCast* cast) { return !cast->IsDrawable(); };
    hooks.jointMatrix = [](const CCast* cast, std::int32_t part, std::int32_t joint, const Vector4* rotation,
                           Matrix44* out) {
        // GetJointMatrixRot writes identity for a bad part and reports no failure, so this test is
        // what tells the caller that the joint is missing.
        if (part < 0 || joint < 0 || joint >= cast->GetPartsJointNum(part)) {
            return false;
        }
        cast->GetJointMatrixRot(out, part, joint, rotation);
        return true;
    };
    hooks.jointByName = [](const CCast* cast, std::int32_t part, const char* name) {
        return cast->GetJointIndexByName(part, name);
    };
    hooks.yaw = [](const CCast* cast) {
        Vector4 rotation{};
        cast->GetRot(&rotation);
        return rotation.y;
    };
    SetEffectOwnerHooks(hooks);
}
