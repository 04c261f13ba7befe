#pragma once
// The cloth of the flag battle's flag: nine points from the model's joint 3 (the cloth's root) to joint
// 11 swinging under gravity, one step a frame, with a fold limit that keeps each segment from turning
// back on the one before it. The flag steps it under its lock.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

struct FlagChain {
    static constexpr std::int32_t kPoints = 9;
    static constexpr std::int32_t kSegments = kPoints - 1;
    // The model joint the chain starts at, and the joints the flag needs.
    static constexpr std::int32_t kRootJoint = 3;
    static constexpr std::int32_t kJointsNeeded = kRootJoint + kPoints;
    static constexpr float kGravity = -0.048f;

    float damping = 0.96f;
    float speedLimit = 0.05f;
    Vector4 offsets[kPoints] = {}; // from each joint to its parent, from the root joint on
    Vector4 points[kPoints] = {};
    Vector4 velocities[kSegments] = {};
    float rest[kSegments] = {};

    // The chain hangs as the joints' offsets lay it out, still.
    void Setup(const Vector4 (&jointOffsets)[kPoints]);
    void AddWind(const Vector4& v);
    void AddGravity() { AddWind(Vector4{0.0f, kGravity, 0.0f, 0.0f}); }
    // The fold limit of segment i (1..8).
    static float FoldLimit(std::int32_t i);
    // One step with the root joint's world matrix.
    void Step(const Matrix44& root);
    // Bones 1..8 of `bones` (joint world matrices from the root joint on) follow the points.
    void WriteBack(Matrix44 (&bones)[kPoints]) const;
};
