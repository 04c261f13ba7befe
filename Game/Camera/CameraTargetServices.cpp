/*
 * Answers the cameras' questions about casts through one shared table of function pointers, so
 * camera code need not know how a character keeps its state. The id and action helpers test both
 * cast and table entry and fall back to a neutral answer; the position helpers read the cast
 * itself and need no table.
 */
#include "Game/Camera/CameraTargetServices.h"

#include "Game/Obj/ActCast/ActCast.h"

namespace {
// Bound once at start-up (or by a test) before any camera runs.
CameraTargetServices g_targetServices;
} // namespace

void SetCameraTargetServices(const CameraTargetServices& services) {
    g_targetServices = services;
}

const CameraTargetServices& GetCameraTargetServices() {
    return g_targetServices;
}

const CActCast* CameraActCast(const CCast* cast) {
    return dynamic_cast<const CActCast*>(cast);
}

// The range test holds only while the object types from player to CHARA4 stay consecutive in their
// enum.
bool IsCameraCharaType(std::int32_t type) {
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}

std::int32_t CameraCharaId(const CActCast* cast) {
    return cast != nullptr && g_targetServices.charaId != nullptr ? g_targetServices.charaId(*cast) : -1;
}

CameraActionState CameraAction(const CActCast* cast) {
    return cast != nullptr && g_targetServices.action != nullptr ? g_targetServices.action(*cast)
                                                                 : CameraActionState{};
}

Vector4 CameraCastPos(const CCast& cast) {
    Vector4 p;
    cast.GetPos(&p);
    p.w = 0.0f;
    return p;
}

Vector4 CameraCastPrevPos(const CCast& cast) {
    Vector4 p;
    cast.GetPrevPos(&p);
    p.w = 0.0f;
    return p;
}

Vector4 CameraLockOnPos(const CCast& cast) {
    Vector4 p;
    if (const CActCast* act = CameraActCast(&cast)) {
        act->GetHitPos(&p, -1);
    } else {
        cast.GetPos(&p);
    }
    p.w = 0.0f;
    return p;
}
