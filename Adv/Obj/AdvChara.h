#pragma once
// A story character as the script commands drive it. The character set builds none yet: every
// character command on an absent character is done at once and does nothing.

#include <cstdint>

class CAdvChara {
public:
    static constexpr std::uint32_t kWalking = 0x4;
    static constexpr std::uint32_t kMoving = 0x8;

    virtual ~CAdvChara() = default;
    virtual void SetShow(bool show) = 0;
    virtual void MoveToPoint(std::int32_t mode, std::int32_t point, float frames) = 0;
    virtual void MoveToPos(float x, float y, float z, float frames) = 0;
    virtual void SetFace(std::int32_t expression, float delay) = 0;
    virtual void SetMotion(std::int32_t motion, float delay, std::int32_t mode) = 0;
    virtual void Turn(float yaw, float frames, float delay) = 0;
    virtual void SetCosBreak(std::int32_t value) = 0;
    virtual void SetForm(std::int32_t form) = 0;
    virtual void ShowAccessory(std::int32_t slot, bool show) = 0;
    virtual void SetChangeFace(bool on) = 0;
    virtual void ClearPending() {}
    virtual std::uint32_t GetFlags() const = 0;
    virtual std::int32_t GetCastNo() const = 0;
};
