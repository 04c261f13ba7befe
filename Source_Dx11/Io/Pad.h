#pragma once
// Snapshots of the pad state: game code builds one on the stack each frame and reads it.

#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/System/Vector4.h"

namespace Vyxlib {

class CPad {
public:
    explicit CPad(int pad = 0);
    virtual ~CPad() = default;

    std::uint32_t m_pressed;
    std::uint32_t m_held;
    std::uint32_t m_repeat;
    std::uint32_t m_reserved = 0;
};

class CAnalogPad {
public:
    explicit CAnalogPad(int pad = 0);
    virtual ~CAnalogPad() = default;
    virtual float GetLeftX() const { return m_leftX; }
    virtual float GetLeftY() const { return m_leftY; }
    virtual float GetRightX() const { return m_rightX; }
    virtual float GetRightY() const { return m_rightY; }
    // stick: 0 left, 1 right (anything else reads 0).
    virtual std::uint32_t GetDirPressed(int stick) const;
    virtual std::uint32_t GetDirHeld(int stick) const;
    virtual std::uint32_t GetDirRepeat(int stick) const;
    virtual std::uint32_t GetDirReleased(int stick) const;

    float m_leftX;
    float m_leftY;
    float m_rightX;
    float m_rightY;
    std::array<std::uint32_t, 2> m_dirPressed;
    std::array<std::uint32_t, 2> m_dirHeld;
    std::array<std::uint32_t, 2> m_dirRepeat;
    std::array<std::uint32_t, 2> m_dirReleased;
};

class CPressPad {
public:
    CPressPad();
    explicit CPressPad(int pad);
    virtual ~CPressPad() = default;
    virtual float GetLeft() const { return m_left; }
    virtual float GetRight() const { return m_right; }

    float m_left;
    float m_right;
};

// No device here vibrates; the request is kept for the code that asks.
class CVibratePad {
public:
    virtual ~CVibratePad() = default;

    std::uint32_t m_request = 0;
};

class CTouchPad {
public:
    explicit CTouchPad(int point);
    CTouchPad(int pad, int point);
    virtual ~CTouchPad() = default;
    virtual void GetPosition(float& x, float& y) const;
    virtual void GetNormalisedPosition(float& x, float& y) const;
    virtual void GetSize(float& w, float& h) const;
    virtual bool IsTouched(int point) const;
    virtual std::uint32_t GetId(int point) const;
    virtual std::uint32_t GetValue(int point) const;

    float m_x;
    float m_y;
    float m_w;
    float m_h;
    int m_pad;
    int m_point;
};

// One of the three motion vectors (nothing on this platform fills them).
class CMotionPad {
public:
    virtual ~CMotionPad() = default;
    virtual void GetXYZ(float* x, float* y, float* z) const;
    virtual float GetX() const { return m_x; }
    virtual float GetY() const { return m_y; }
    virtual float GetZ() const { return m_z; }

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;

protected:
    explicit CMotionPad(const std::array<float, 3>& values);
};

class CAccelerationPad : public CMotionPad {
public:
    explicit CAccelerationPad(int pad = 0);
};

class CVelocityPad : public CMotionPad {
public:
    explicit CVelocityPad(int pad = 0);
};

class COrientationPad : public CMotionPad {
public:
    explicit COrientationPad(int pad = 0);
};

// The pad work's orientation as (x, y, z, 1).
Vector4* GetOrientation(Vector4* out, int pad = 0);
Vector4* ClearVector(Vector4* out);

class CInputPad {
public:
    virtual ~CInputPad() = default;
};

} // namespace Vyxlib
