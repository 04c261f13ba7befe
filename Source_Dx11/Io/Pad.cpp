/*
 * Copies the state of one pad into small objects that are read through getters. The constructors
 * take their values from GetPadWork, so an object keeps what the pad held when it was built, even
 * if the pad work changes later. The touch flags are the exception: CTouchPad::GetValue goes back
 * to the pad work on each call. A pad number outside the table reads pad 0, because GetPadWork
 * falls back to it.
 */
#include "Source_Dx11/Io/Pad.h"

namespace Vyxlib {
namespace {

std::uint32_t PerStick(const std::array<std::uint32_t, 2>& words, int stick) {
    return stick == 0 || stick == 1 ? words[static_cast<std::size_t>(stick)] : 0;
}

} // namespace

CPad::CPad(int pad)
    : m_pressed(GetPadWork(pad).pressed), m_held(GetPadWork(pad).held), m_repeat(GetPadWork(pad).repeat) {}

CAnalogPad::CAnalogPad(int pad)
    : m_leftX(GetPadWork(pad).leftX), m_leftY(GetPadWork(pad).leftY), m_rightX(GetPadWork(pad).rightX),
      m_rightY(GetPadWork(pad).rightY), m_dirPressed(GetPadWork(pad).dirPressed),
      m_dirHeld(GetPadWork(pad).dirHeld), m_dirRepeat(GetPadWork(pad).dirRepeat),
      m_dirReleased(GetPadWork(pad).dirReleased) {}

std::uint32_t CAnalogPad::GetDirPressed(int stick) const {
    return PerStick(m_dirPressed, stick);
}
std::uint32_t CAnalogPad::GetDirHeld(int stick) const {
    return PerStick(m_dirHeld, stick);
}
std::uint32_t CAnalogPad::GetDirRepeat(int stick) const {
    return PerStick(m_dirRepeat, stick);
}
std::uint32_t CAnalogPad::GetDirReleased(int stick) const {
    return PerStick(m_dirReleased, stick);
}

CPressPad::CPressPad() : CPressPad(0) {}

CPressPad::CPressPad(int pad) : m_left(GetLeftTrigger(pad)), m_right(GetRightTrigger(pad)) {}

// A single argument is the touch point here, on pad 0, whereas the single argument of CPad or
// CAnalogPad is the pad.
CTouchPad::CTouchPad(int point) : CTouchPad(0, point) {}

CTouchPad::CTouchPad(int pad, int point)
    : m_x(GetPadWork(pad).touch.x), m_y(GetPadWork(pad).touch.y), m_w(GetPadWork(pad).touch.w),
      m_h(GetPadWork(pad).touch.h), m_pad(pad), m_point(point) {}

void CTouchPad::GetPosition(float& x, float& y) const {
    x = m_x;
    y = m_y;
}

// A record of zero width or height gives 0 on that axis instead of a division by zero; x 240 of
// width 960 gives 0.25.
void CTouchPad::GetNormalisedPosition(float& x, float& y) const {
    x = m_w != 0.0f ? m_x / m_w : 0.0f;
    y = m_h != 0.0f ? m_y / m_h : 0.0f;
}

void CTouchPad::GetSize(float& w, float& h) const {
    w = m_w;
    h = m_h;
}

bool CTouchPad::IsTouched(int point) const {
    return GetValue(point) != 0;
}

// A valid point is its own id, so a result of 0 stands for point 0 as well as for a point out of
// range.
std::uint32_t CTouchPad::GetId(int point) const {
    return point >= 0 && point < 4 ? static_cast<std::uint32_t>(point) : 0;
}

std::uint32_t CTouchPad::GetValue(int point) const {
    const auto& flags = GetPadWork(m_pad).touch.flags;
    return point >= 0 && point < static_cast<int>(flags.size()) ? flags[static_cast<std::size_t>(point)] : 0;
}

CMotionPad::CMotionPad(const std::array<float, 3>& values) : m_x(values[0]), m_y(values[1]), m_z(values[2]) {}

// A null pointer skips that axis, so a caller can ask for just one.
void CMotionPad::GetXYZ(float* x, float* y, float* z) const {
    if (x != nullptr) {
        *x = m_x;
    }
    if (y != nullptr) {
        *y = m_y;
    }
    if (z != nullptr) {
        *z = m_z;
    }
}

Vector4* GetOrientation(Vector4* out, int pad) {
    const std::array<float, 3>& o = GetPadWork(pad).orientation;
    *out = {o[0], o[1], o[2], 1.0f};
    return out;
}

Vector4* ClearVector(Vector4* out) {
    *out = {};
    return out;
}

CAccelerationPad::CAccelerationPad(int pad) : CMotionPad(GetPadWork(pad).acceleration) {}
CVelocityPad::CVelocityPad(int pad) : CMotionPad(GetPadWork(pad).velocity) {}
COrientationPad::COrientationPad(int pad) : CMotionPad(GetPadWork(pad).orientation) {}

} // namespace Vyxlib
