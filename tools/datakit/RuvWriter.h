#pragma once
// Writes RUV motions in the compact layout the motion reader copies (header, descriptor, joint ids at
// 112, one group, nine curves per joint, the key pool) in any of the three key formats, and KAZ camera
// motions: the same container with the camera block at 112 and the joint ids at 192.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

// Values in the motion's units: translation, radians, scale factor (the writer turns them into the
// fixed-point form of 4-byte keys).
struct RuvKeyDesc {
    std::uint16_t frame = 0;
    float value = 0.0f;
    std::uint16_t mode = 0; // 16-byte keys: 2 or 3 blend linearly towards the next key
};

struct RuvCurveDesc {
    std::vector<RuvKeyDesc> keys;
    std::optional<std::uint16_t> endFrame; // default: the motion's frame count
};

// Curves in the order translation x, y, z, rotation x, y, z, scale x, y, z.
struct RuvJointDesc {
    std::string name;
    std::array<RuvCurveDesc, 9> curves;
};

enum RuvKeyBytes : std::int32_t { kRuvKeys4 = 0, kRuvKeys8 = 1, kRuvKeys16 = 2 };

struct KazCameraDesc {
    std::array<float, 3> values{};
    float apertureInches = 1.417f;
    float focalLength = 35.0f;
};

struct RuvMotionDesc {
    std::int32_t keyFormat = kRuvKeys8;
    float translationScale = 1.0f;
    std::uint16_t frameCount = 0;
    std::vector<RuvJointDesc> joints;
    std::optional<KazCameraDesc> camera; // a KAZ camera motion
};

Bytes RuvBytes(const RuvMotionDesc& motion);

} // namespace datakit
