#pragma once
// The story target: the scene's base transform that characters and the camera are placed against.

#include "Source_Dx11/System/Vector4.h"

class CAdvTarget {
public:
    virtual ~CAdvTarget() = default;
    virtual void ResetData();
    virtual void SetTransform(float x, float y, float z, float yawDegrees);
    Vector4 GetPos() const { return m_pos; }
    // Radians.
    float GetYaw() const { return m_yaw; }

private:
    Vector4 m_pos{0.0f, 0.0f, 0.0f, 1.0f};
    float m_yaw = 0.0f;
};
