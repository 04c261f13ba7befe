#pragma once
// The scene's camera control as the action casts see it: the followed cast, the current camera, the
// impact a heavy hit starts and the screen shake. One control is active at a time (published by Init);
// the menu hub and the action stage grow the rest of it around these fields. Update worker only.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CCast;
namespace Vyxlib {
class CCamera;
}

// One shake channel: strength, remaining and total time, and a random direction.
struct CameraShake {
    float strength = 0.0f;
    float remaining = 0.0f;
    float total = 0.0f;
    Vector4 direction;
};

class CCameraCtrl {
public:
    // Becomes the active control, header fields cleared.
    void Init();
    // Clears the active pointer when it is this control.
    void Exit();
    static CCameraCtrl* GetActive();

    // Ignored while a stronger shake has run less than half of its time.
    void RequestShake(float strength, float time);

    const CCast* m_pTarget = nullptr;     // the followed cast
    Vyxlib::CCamera* m_pCamera = nullptr; // the current camera
    std::int32_t m_iMode = 0;             // non-zero: no impact is started
    float m_fImpact = 0.0f;               // impact strength the camera eases to
    float m_fImpactCur = 0.0f;            // its current strength
    float m_fImpactTime = 0.0f;
    float m_fImpactTime2 = 0.0f;
    CameraShake m_Shake;
};
