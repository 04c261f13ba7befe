#pragma once
// The bust and hips spring points: a single point that hangs on a joint and lags behind it. The step
// writes the half m_iBuf ^ 1; the buffer swap flips m_iBuf and captures the joint frames.

#include "Game/Physics/PhysicsRecords.h"

class CCast;

// One step of `point`; spring, damping and limits come from `source` when useSource is set. Snap makes
// the spring 0.95; outside follow mode the spring is scaled by springScale.
void StepSpringPoint(PhysSpringPoint& point, const PhysSpringPoint& source, bool useSource, bool snap,
                     float springScale);
// Pushes the two points apart (through their velocities) when they come closer than 0.08.
void SeparateBustPoints(PhysSpringPoint& a, PhysSpringPoint& b);
// Main thread, in the sync walk: the inverse root, the joint and the second joint of the body part.
// A joint the model lacks leaves the joint matrices as they were.
void CaptureJointFrame(PhysSpringPoint& point, const CCast* cast, std::uint32_t jointHash);
