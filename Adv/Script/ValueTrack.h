#pragma once
// Eased value tracks: a value moves from its start to its end over a number of frames along a
// trapezoidal speed profile (an acceleration share, a constant-speed share, a deceleration share).
// Each track counts updates, not time.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

inline constexpr std::int32_t kTrackCount = 6;
enum : std::int32_t {
    kTrackEye = 0,
    kTrackRotation = 1,
    kTrackBase = 2,
    kTrackOffset = 3,
    kTrackFov = 4,
    kTrackLighting = 5,
};

struct EaseSetting {
    std::int32_t frames = 0;
    float accel = 0.0f;
    float decel = 0.0f;
};

struct ValueTrack {
    std::uint32_t elapsed = 0;
    float ratio = 0.0f;
    std::int32_t frames = 0; // 0: idle
    float accel = 0.0f;
    float decel = 0.0f;

    bool IsRunning() const { return frames != 0; }
    // One update: the elapsed count and the eased ratio; the track goes idle at its end (ratio 1).
    void Step();
};

struct TrackEnds {
    float eyeStart[3] = {}, eyeEnd[3] = {};
    float rotStart[3] = {}, rotEnd[3] = {};
    float baseStart[4] = {}, baseEnd[4] = {};
    std::int32_t offsetStart[2] = {}, offsetEnd[2] = {};
    float fovStart = 0.0f, fovEnd = 0.0f;
};

// The eased ratio at t (0..1) with shares a and d; shares summing past 1 are scaled down to 1.
float EaseRatio(float t, float a, float d);
// One step into one turn for each component: <= -pi gains a turn, > pi loses one.
Vector4 WrapAngles(const Vector4& angles);
float WrapAngleOnce(float radians);
// The same in degrees (-180..180).
float WrapDegreesOnce(float degrees);

// The pivot of an orbiting eye move: the nearest points of the start and end lines of sight in the
// horizontal plane; `s` and `t` their parameters along each direction (false when the lines are
// parallel or a direction has no horizontal part: the caller moves the eye linearly).
bool OrbitNearestPoints(const float startEye[3], const Vector4& startDir, const float endEye[3],
                        const Vector4& endDir, float* s, float* t);
