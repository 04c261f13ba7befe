/*
 * Sets up a cast without parts and places it from a yaw in degrees, leaving its world matrix
 * current for whoever is placed against it.
 */
#include "Adv/Obj/AdvTarget.h"

bool CAdvTarget::Create() {
    CastCreate create;
    create.iPartsNum = 0;
    create.bChara = 1;
    create.bVisible = 1;
    create.bShadow = 1;
    create.bStencil = 1;
    create.bShaderFlag = 1;
    create.bUpdateMatrix = 1;
    create.bSkipHiddenAnim = 1;
    return CreateCast(create, nullptr, 0);
}

void CAdvTarget::SetTransform(float x, float y, float z, float yawDegrees) {
    float yaw = yawDegrees * 0.017453292f;
    // One turn at most is taken off: 270 degrees is 4.712 radians and becomes -1.571.
    if (yaw > kPi) {
        yaw -= kTwoPi;
    } else if (yaw < -kPi) {
        yaw += kTwoPi;
    }
    SetPos(Vector4{x, y, z, 1.0f});
    SetRot(Vector4{0.0f, yaw, 0.0f, 1.0f});
    Update(0, 1.0f, nullptr);
    UpdateMatrix();
}

Vector4 CAdvTarget::GetPos() const {
    Vector4 v;
    CCast::GetPos(&v);
    return v;
}

float CAdvTarget::GetYaw() const {
    Vector4 v;
    GetRot(&v);
    return v.y;
}
