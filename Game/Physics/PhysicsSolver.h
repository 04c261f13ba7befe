#pragma once
// The numeric steps the chain step is built from: one particle's Verlet step with axis locks, the three
// link constraints, the sphere and capsule pushes and the split of a vector along a frame's axes. Each
// touches only what it is handed, so chains of different characters solve at once.

#include "Game/Physics/PhysicsRecords.h"

// Pairs and contacts closer than this (squared) are left alone. A constant: every character's step reads
// it while others are created.
inline constexpr float kPhysicsEpsilon = 1e-5f;

void IntegrateParticle(Matrix44* scratch, PhysParticle& particle, const Vector4& force, float dt,
                       float damping, bool skipAxisLocks);
// Kind 0: a damped spring toward m_fRestLen, the correction kept within the link's band.
void SolveDistance(const PhysLink& link, PhysParticle& a, PhysParticle& b);
// Kind 1: the distance kept within [rest + lower, rest + upper].
void SolveSlack(const PhysLink& link, PhysParticle& a, PhysParticle& b, float upper, float lower);
// Kind 2: the child kept between the link's lower and upper angle from the parent's rest direction.
void SolveAngleLimit(const PhysLink& link, PhysParticle& parent, PhysParticle& child);
// True when the particle was inside and was pushed out. With a frame the normal is first turned by it
// (and written back).
bool CollideSphere(PhysParticle& particle, const Vector4& centre, float radius, float stiffness,
                   Vector4* normal, const Matrix44* frame);
bool CollideCapsule(PhysParticle& particle, const Vector4& a, const Vector4& b, const Vector4& slideDir,
                    float slide, float radius, float stiffness, std::uint32_t hitId, Vector4* normal,
                    const Matrix44* frame);
// v's part along each axis of the frame (rows scaled by the longest, at least 1); each out may be null.
void ProjectOnAxes(const Matrix44& frame, const Vector4& v, Vector4* x, Vector4* y, Vector4* z);

// Offered beside the chain step, which does not call them.
// weight x force x dt^2 + (position - previous) x damping, w 0.
Vector4 CalcVerletStep(const Vector4& position, const Vector4& previous, const Vector4& force, float dt,
                       float damping, float weight);
// Keeps the particle at least `minDistance` on the normal's side of the plane, moving it by `factor` of
// the shortfall.
void CollidePlane(PhysParticle& particle, const Vector4& point, const Vector4& normal, float minDistance,
                  float factor);
// A bend at `parent` past the angle in params[3] (then, when at least 0.001, params[4]) turns the child
// back toward it by the blend in params[5].
void SolveBendLimit(const float* params, const PhysParticle& grandparent, const PhysParticle& parent,
                    PhysParticle& child);
