/*
 * Writes a motion as one buffer whose block offsets are worked out before any output. Curve
 * records and the key pool go to separate writers first, because the descriptor near the front
 * needs the total key count and the pool's size. The blocks are then appended in exactly the order
 * the offsets assumed, so a change to any block's size must be made in both places.
 */
#include "tools/datakit/RuvWriter.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/Gex2Writer.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {

constexpr float kRotationUnit = 9.5875264e-5f;

std::int16_t Fixed(float value) {
    // Clamping comes before the narrowing cast, so 40000 is stored as 32767 and does not wrap to a
    // negative number.
    return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

// The stored 16-bit value of a 4-byte key of curve c (0-2 translation, 3-5 rotation, 6-8 scale).
std::int16_t FixedKey(float value, std::size_t curve, float translationScale) {
    if (curve < 3) {
        return Fixed(value * translationScale);
    }
    // A rotation of 1 radian is stored as 10430, and a scale of 1 as 100.
    return curve < 6 ? Fixed(value / kRotationUnit) : Fixed(value * 100.0f);
}

} // namespace

Bytes RuvBytes(const RuvMotionDesc& motion) {
    // An unrecognised format falls back to 4-byte keys here and to format 0 in the header, so the
    // two agree.
    const std::uint32_t keySize = motion.keyFormat == kRuvKeys16 ? 16 : motion.keyFormat == kRuvKeys8 ? 8 : 4;
    const std::size_t idsAt = motion.camera ? 192 : 112;
    const auto jointCount = static_cast<std::uint32_t>(motion.joints.size());
    // Rounds up to a multiple of 16. Three joints end at 112 + 12 = 124, so the group goes to 128,
    // the curves to 144 and the keys to 144 + 27 * 16 = 576.
    const std::size_t groupsAt = (idsAt + 4 * jointCount + 15) / 16 * 16;
    const std::size_t curvesAt = groupsAt + 16;
    const std::uint32_t curveCount = jointCount * 9;
    const std::size_t keysAt = curvesAt + 16 * std::size_t{curveCount};

    ByteWriter curves;
    ByteWriter keys;
    std::uint32_t keyCount = 0;
    for (const RuvJointDesc& joint : motion.joints) {
        for (std::size_t c = 0; c < 9; ++c) {
            const RuvCurveDesc& curve = joint.curves[c];
            // An index counted in keys, not bytes, into the pool shared by all joints. A curve
            // without keys stores the same start as the curve after it.
            curves.U32(keyCount);
            curves.U32(0);
            curves.U16(static_cast<std::uint16_t>(curve.keys.size()));
            curves.U16(0);
            curves.U16(curve.endFrame.value_or(motion.frameCount));
            curves.U16(0);
            for (const RuvKeyDesc& key : curve.keys) {
                keys.U16(key.frame);
                if (keySize == 4) {
                    keys.I16(FixedKey(key.value, c, motion.translationScale));
                    continue;
                }
                // The second half-word is the mode in 16-byte keys and zero in 8-byte ones; 4-byte
                // keys hold the value itself there.
                keys.U16(keySize == 16 ? key.mode : 0);
                keys.F32(key.value);
                if (keySize == 16) {
                    keys.Zeros(8);
                }
            }
            keyCount += static_cast<std::uint32_t>(curve.keys.size());
        }
    }

    ByteWriter out;
    out.Bytes("ruv1", 4);
    out.U32(16);
    out.U16(static_cast<std::uint16_t>(motion.keyFormat == kRuvKeys16  ? 2
                                       : motion.keyFormat == kRuvKeys8 ? 1
                                                                       : 0));
    out.U16(motion.camera ? 112 : 0);
    out.F32(motion.translationScale);
    // Descriptor: groups, joint ids, curves, key pool, and the eighth block (empty, at the end).
    out.U32(1);
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(groupsAt));
    out.U32(0);
    out.Zeros(24);
    out.U32(static_cast<std::uint32_t>(idsAt));
    out.U32(0);
    out.U32(curveCount);
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(curvesAt));
    out.U32(0);
    out.U32(keyCount);
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(keysAt));
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(keysAt + keys.Size()));
    out.U32(0);
    // The fields so far end at byte 104, so this adds 8 zeros to reach the joint ids or the camera
    // block.
    out.Zeros(112 - out.Size());
    if (motion.camera) {
        // The camera block takes 80 bytes, 48 of them these zeros, which puts the joint ids at 192
        // as idsAt expects.
        out.Zeros(48);
        for (float v : motion.camera->values) {
            out.F32(v);
        }
        out.F32(motion.camera->apertureInches);
        out.F32(0.0f);
        out.F32(motion.camera->focalLength);
        out.Zeros(8);
    }
    for (const RuvJointDesc& joint : motion.joints) {
        out.U32(NameHash(joint.name));
    }
    out.Zeros(groupsAt - out.Size());
    out.U16(motion.frameCount);
    out.I16(static_cast<std::int16_t>(jointCount));
    out.U32(0);
    out.U32(0);
    out.U32(0);
    out.Bytes(curves.Data().data(), curves.Size());
    out.Bytes(keys.Data().data(), keys.Size());
    return out.Take();
}

} // namespace datakit
