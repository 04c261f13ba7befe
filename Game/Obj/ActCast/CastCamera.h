#pragma once
// What the action casts ask of the scene's active camera control: the cast it follows, the current
// camera's eye and target, shakes, and the impact the followed character starts. The control registers
// itself while it is active, so the casts need not know the cameras.

#include "Source_Dx11/System/Vector4.h"

class CCast;

class ICastCamera {
public:
    virtual ~ICastCamera() = default;
    virtual const CCast* GetFollowedCast() const = 0;
    // False without a current camera.
    virtual bool GetCurrentView(Vector4* eye, Vector4* target) const = 0;
    virtual void RequestShake(float strength, float time) = 0;
    // Eases the camera to `strength` unless impacts are off or a stronger one is still running.
    virtual void StartCastImpact(float strength) = 0;
};

// Null outside a scene's camera Init .. Exit.
ICastCamera* GetCastCamera();
void SetCastCamera(ICastCamera* camera);
