#pragma once
// The field effects' port over the current effect controller: looping effects by handle, moved through
// their update request and shown or hidden through the controller. Update side.

#include "Game/Obj/Field/FieldEffectCtrl.h"

namespace Vyxlib {
class CCamera;
}

class CFieldEffectPort : public IFieldEffectPort {
public:
    std::int32_t GetLiveCount() const override;
    std::int32_t Create(const char* name, const Vector4& pos, const Vector4& rot, const Vector4& scale) override;
    bool GetPos(std::int32_t handle, Vector4* out) const override;
    void SetTransform(std::int32_t handle, const Vector4& pos, const Vector4& rot) override;
    bool IsVisible(std::int32_t handle) const override;
    void SetVisible(std::int32_t handle, bool visible) override;
    void End(std::int32_t handle) override;
};

// The cull's camera questions, answered by the camera the stage shows (without one nothing is in view).
class CFieldEffectCameraView : public IFieldEffectView {
public:
    void SetCamera(const Vyxlib::CCamera* camera) { m_camera = camera; }
    Vector4 GetEye() const override;
    float GetYaw() const override;
    std::uint32_t TestSphere(const Vector4& centre, float radius, float nearDistance,
                             float farDistance) const override;
    float GetNear() const override;

private:
    const Vyxlib::CCamera* m_camera = nullptr;
};
