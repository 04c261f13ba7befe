#pragma once
// The debug camera: steers an engine camera freely with the first pad. The left stick moves, the right
// stick looks round, the four shoulder buttons speed the move up and change the roll and the field of
// view. Update worker (it reads the pad snapshot); PrintStatus on the render worker.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

namespace Vyxlib {

class CCamera;
class CRenderDevice;

class DCamera {
public:
    DCamera() = default;
    virtual ~DCamera() = default;
    DCamera(const DCamera&) = delete;
    DCamera& operator=(const DCamera&) = delete;

    virtual void Attach(CCamera* camera, const Vector4& eye, const Vector4& target);
    virtual void AttachDefault(CCamera* camera);
    virtual void Reserved() {}
    virtual void Update(float frameFactor);

    // Takes the camera's present eye and target as the steered ones; the roll starts again at 0.
    void ResetFromCamera();
    // "Pos[...] Rot[...]" in white at (x, y).
    void PrintStatus(float x, float y, const CRenderDevice* device) const;

    const Vector4& GetEye() const { return m_Eye; }
    const Vector4& GetTarget() const { return m_Target; }
    float GetRoll() const { return m_Roll; }
    bool IsEnabled() const { return m_Enabled != 0; }

private:
    void Steer(float frameFactor, float leftX, float leftY, float rightX, float rightY, std::uint32_t held);

    Vector4 m_Eye{};
    Vector4 m_Target{};
    std::uint32_t m_Enabled = 0;
    CCamera* m_pCamera = nullptr;
    std::uint32_t m_Mode = 0;
    float m_Roll = 0.0f;
};

} // namespace Vyxlib
