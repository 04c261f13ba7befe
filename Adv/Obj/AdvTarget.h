#pragma once
// The story target: a cast without parts that carries the scene's base position and yaw. Camera
// streams and camera-relative stage points are placed against its world matrix.

#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/System/Vector4.h"

class CAdvTarget : public CCast {
public:
    const char* GetClassName() const override { return "CAdvTarget"; }
    virtual bool Create();
    // Yaw in degrees; the world matrix is current when it returns.
    virtual void SetTransform(float x, float y, float z, float yawDegrees);

    Vector4 GetPos() const;
    // Radians, in -pi..pi.
    float GetYaw() const;
};
