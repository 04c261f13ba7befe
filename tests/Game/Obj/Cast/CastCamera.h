#pragma once
// A look-at camera with both value sets filled, as the sync walk leaves it for the draw side.

#include "Source_Dx11/Graphic/Camera.h"

namespace casttest {

inline void LookAt(Vyxlib::CCamera& camera, const Vector4& eye, const Vector4& target, float fov,
                   float aspect) {
    camera.Init();
    camera.SetViewMode(Vyxlib::kViewModeLookAt);
    camera.SetEye(eye);
    camera.SetTarget(target);
    camera.SetUp({0.0f, 1.0f, 0.0f, 0.0f});
    camera.SetNearFar(0.1f, 100.0f);
    camera.SetFov(fov);
    camera.SetAspect(aspect);
    camera.Calc(1.0f);
    camera.Flip();
}

} // namespace casttest
