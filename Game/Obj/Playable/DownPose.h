#pragma once
// The lying body's fit to the stage: five short vertical probes (head, lower back, feet, both elbows)
// and two along the body (back to head, back to feet), and the bend angles taken from their hits.
#include "Engine/Touch/PolyTouch.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CChkPolyTch;
class ICastField;

// Probe points, in order.
enum DownProbePoint : int { kDownHead, kDownBack, kDownFeet, kDownElbowR, kDownElbowL, kDownPointCount };
// Hit bits 5 and 6: the segments from the back to the head and to the feet.
inline constexpr std::uint32_t kDownBackToHead = 1u << 5;
inline constexpr std::uint32_t kDownBackToFeet = 1u << 6;

struct DownProbes {
    std::uint32_t bits = 0;
    TouchHit ground[kDownPointCount];
    TouchHit toHead;
    TouchHit toFeet;
};

struct DownPoseAngles {
    float leg = 0.0f;
    float back = 0.0f;
    float elbowR = 0.0f;
    float elbowL = 0.0f;
};

// A side over a drop bends this far (63 degrees).
inline constexpr float kDownDropAngle = 1.0995574f;
// The joint limits written before the bends: the hips and the lower back.
inline constexpr float kDownHipLimitXY = 0.4712389f;
inline constexpr float kDownHipLimitZ = 0.2356194f;
inline constexpr float kDownBackLimit = 0.7853982f;

// Runs the seven probes. With a field, through its lines (each takes its own shared buffer); else
// through the checker on one shared buffer, waited for while all nine are taken.
DownProbes ProbeDownPose(const Vector4 (&points)[kDownPointCount], const ICastField* field, CChkPolyTch& checker);
DownPoseAngles DownPoseAnglesOf(const DownProbes& probes);
