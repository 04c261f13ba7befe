#pragma once
// KAZ camera motions: a RUV container whose joint 0 is the camera (eye and up), joint 1 the look-at
// target and joint 2 an animated focal length, with a camera block of film values. CKazInstance plays
// one into matrices of its own and reads eye, target, up and field of view off them.

#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "Source_Dx11/Graphic/Gex2/RuvInstance.h"

#include <cstdint>

namespace Vyxlib {

inline constexpr std::uint32_t kKazCameraBlockSize = 80;

class CKaz : public CRuv {
public:
    // 0, or -1 for data that is not a camera motion or does not hold together. The data is relocated
    // in place without a copy, so a second set-up of the same bytes finds addresses where offsets were
    // and is refused by the bounds checks.
    std::int32_t SetData(void* data, std::uint64_t size, void* copy = nullptr) override;
    void Evaluate(RuvJointState* states, Matrix44* out, float frame, bool interpolate) const override;
    void EvaluateOrdered(RuvJointState* states, Matrix44* out, float frame, bool interpolate,
                         bool byOutput) const override;
    // Per-axis maximum of the eye over every frame.
    virtual void CalcBounds();
    virtual float GetFov() const { return m_Fov; }
    virtual float GetCameraValue0() const { return m_Values[0]; }
    virtual float GetCameraValue1() const { return m_Values[1]; }
    virtual float GetCameraValue2() const { return m_Values[2]; }
    virtual const Vector4* GetBounds() const { return &m_Bounds; }

    // The motion's bytes plus the camera block; 0 for data CalcDataSize refuses.
    static std::uint64_t CalcDataSize(const void* data, std::uint64_t size);

private:
    void UpdateFov(const Matrix44* out) const;

    float m_Values[3] = {};
    float m_ApertureMm = 0.0f;
    float m_FocalLength = 0.0f;
    mutable float m_Fov = 0.0f;
    Vector4 m_Bounds{0, 0, 0, 1};
};

class CKazInstance : public CRuvInstance {
public:
    // Output matrices, then the joint states: 64 x n + (56 x n rounded up to 32) bytes, 32-aligned.
    void Construct(std::int32_t joints, void* buffer) override;
    // Plays backwards too: below 0 the frame loops to the end or stops at 0.
    void Update(float dt) override;
    // A camera motion is bound with SetKaz and plays into the instance's own matrices.
    void SetMotion(const CRuv*, float, std::uint32_t) override {}
    void SetMotionNoBlend(const CRuv*) override {}
    void SetMatrices(Matrix44*) override {}
    virtual void SetKaz(const CKaz* kaz);
    virtual void GetEye(Vector4* out) const;
    virtual void GetUp(Vector4* out) const;
    virtual void GetTarget(Vector4* out) const;
    virtual float GetFov() const { return m_Kaz != nullptr ? m_Kaz->GetFov() : 0.0f; }
    virtual float GetCameraValue0() const { return m_Kaz != nullptr ? m_Kaz->GetCameraValue0() : 0.0f; }
    virtual float GetCameraValue1() const { return m_Kaz != nullptr ? m_Kaz->GetCameraValue1() : 0.0f; }
    virtual float GetCameraValue2() const { return m_Kaz != nullptr ? m_Kaz->GetCameraValue2() : 0.0f; }
    virtual const Vector4* GetBounds() const { return m_Kaz != nullptr ? m_Kaz->GetBounds() : nullptr; }

    static std::uint64_t CalcBufferSize(std::int32_t joints);

private:
    const CKaz* m_Kaz = nullptr;
};

} // namespace Vyxlib
