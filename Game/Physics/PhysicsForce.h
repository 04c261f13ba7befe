#pragma once
// World forces: the process-wide pool of winds, gusts, pushes and pulls that bend every character's
// chains. The stage fills it with its winds and advances it once a frame; attacks add short forces;
// every character's physics step samples it.
//
// Attacks add from the cast jobs while other characters' jobs sample, so an add never writes the pool:
// it reserves an entry and queues its description under a lock, and the next UpdatePhysicsForce (the
// stage's object update, no job running) fills the entry before it advances the pool.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

enum ePhysicsForceKind : std::uint32_t {
    kForceStream = 0,
    kForceLine = 1,
    kForcePush = 2,
    kForcePull = 3,
    kForceGust = 4,
};

struct alignas(16) PhysicsForceParam {
    std::uint32_t m_kind = kForceStream;
    std::uint32_t m_lifeMode = 0; // 1: m_life counts down; else the force stays until removed
    Vector4 m_start;
    Vector4 m_end;
    float m_radius = 0.0f;
    float m_strength = 0.0f;
    float m_nearScale = 0.0f;   // gust: ramp-in share of the life
    float m_farScale = 0.0f;    // gust: hold share
    float m_swing = 0.0f;       // gust: starting progress
    float m_swingPeriod = 0.0f; // frames, 0 none
    float m_pulsePeriod = 0.0f; // frames, 0 always on; gust: the duration
    float m_life = 0.0f;
    std::uint64_t m_owner = 0; // 0 touches everyone
    std::uint8_t m_toChannelA = 0;
    std::uint8_t m_toChannelB = 0; // wins over channel A
    std::uint8_t m_hasShelter = 0;
    float m_shelterHeight = 0.0f;
};

struct alignas(16) PhysicsForce {
    std::uint64_t m_owner = 0;
    std::uint8_t m_inUse = 0;
    std::uint32_t m_kind = 0;
    std::uint32_t m_lifeMode = 0;
    Vector4 m_start;
    Vector4 m_end;
    Vector4 m_dir;
    float m_lengthSq = 0.0f;
    float m_radius = 0.0f;
    float m_strength = 0.0f;
    float m_current = 0.0f;
    float m_nearScale = 0.0f;
    float m_farScale = 0.0f;
    float m_swing = 0.0f;
    float m_swingHalf = 0.0f;
    float m_life = 0.0f;
    float m_pulsePeriod = 0.0f;
    float m_swingTimer = 0.0f;
    float m_pulseTimer = 0.0f;
    float m_flutter = 0.0f;
    std::uint8_t m_rising = 0;
    std::uint8_t m_enabled = 0;
    std::uint8_t m_toChannelA = 0;
    std::uint8_t m_toChannelB = 0;
    std::uint8_t m_hasShelter = 0;
    float m_shelterHeight = 0.0f;
};

inline constexpr std::int32_t kPhysicsForceCount = 64;

// Any thread. The entry index the force will take (filled at the next update), -1 when all are taken.
std::int32_t AddPhysicsForce(const PhysicsForceParam& param);
// Update phase, no job sampling (the stage's object update): takes the queued adds, then advances
// every entry by dt frames.
void UpdatePhysicsForce(float dt);
// Stage side, no job sampling; also drops a queued add of that entry.
void RemovePhysicsForce(std::int32_t index);
// Stage init: every entry free and zeroed, the queue emptied.
void ClearPhysicsForce();
// Stage exit: the walks see nothing, the entries keep their flags.
void ResetPhysicsForceCount();

// Any number of physics jobs at once (reads only). True when a force touched the probe (sphere of
// centre `centre`, radius size / 2). Channel A and B are zeroed first; the mask is only ORed into.
bool SamplePhysicsForce(const Vector4& point, const Vector4& centre, float size, Vector4* sum,
                        Vector4& channelA, Vector4& channelB, std::uint64_t owner, std::uint64_t* touchedMask,
                        std::int32_t* gustFlag);
// Takes 0.9 of each touched sheltered gust off v while the point lies below its shelter height (y up).
bool ShelterPhysicsForce(Vector4* v, const float* point, const std::uint64_t* touchedMask);

// Read-only views for tests and the debug display.
const PhysicsForce& GetPhysicsForce(std::int32_t index);
std::int32_t GetPhysicsForceCount();
