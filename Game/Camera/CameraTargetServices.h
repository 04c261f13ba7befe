#pragma once
// What the cameras ask of a character; the character layer binds the table when the program starts
// (tests bind their own). Unset entries answer as a cast that is no character: no lock-on, id -1,
// action (0, 0), nothing transformed, no parameter row.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CActCast;
class CCast;
class CEnemyCtrl;

// A character's current action as the cameras read it.
struct CameraActionState {
    std::int32_t category = 0;
    std::int32_t number = 0;
    float time = 0.0f;         // time in the current action
    float motionLength = 0.0f; // frames of its body motion
};

struct CameraTargetServices {
    // Its lock-on flag; the searches add the vitality of the cast registry's hand-over copy.
    bool (*lockOnEnabled)(const CActCast& cast) = nullptr;
    std::int32_t (*charaId)(const CActCast& cast) = nullptr;
    // The followed character's lock-on mode and target; the control clears the target it lost.
    bool (*isLockOnMode)(const CActCast& cast) = nullptr;
    CActCast* (*lockOnTarget)(const CActCast& cast) = nullptr;
    void (*clearLockOnTarget)(CActCast& cast) = nullptr;
    CameraActionState (*action)(const CActCast& cast) = nullptr;
    bool (*isTransformed)(const CActCast& cast) = nullptr;
    // The lock-on camera distance of its parameter row in hundredths; false without a row.
    bool (*lockOnDistance)(const CActCast& cast, std::int32_t* hundredths) = nullptr;
    // Fewer than 35 active enemies within 8 units of the character.
    bool (*hasRoom)(const CEnemyCtrl& enemies, const CActCast& chara) = nullptr;
};
void SetCameraTargetServices(const CameraTargetServices& services);
const CameraTargetServices& GetCameraTargetServices();

// The cast as an action cast, null for a plain cast.
const CActCast* CameraActCast(const CCast* cast);
bool IsCameraCharaType(std::int32_t objType);
std::int32_t CameraCharaId(const CActCast* cast);
CameraActionState CameraAction(const CActCast* cast);
// The cast's position and its position of the previous frame (w 0).
Vector4 CameraCastPos(const CCast& cast);
Vector4 CameraCastPrevPos(const CCast& cast);
// The cast's lock-on position: that of its current hit part, or its centre without hit parts; a plain
// cast's position.
Vector4 CameraLockOnPos(const CCast& cast);
