#pragma once
// The hit-sway pool: a hit character sways a joint of its body model (the upper back) from the hit
// angles back to rest while it stays in its hit reaction. One pool per process; the action scene
// enables it, advances it in its object update, and each character applies its own entries.
//
// Hits land in the cast jobs while other characters apply theirs, so an add reserves its entry and
// queues the request under a lock; the next UpdatePhysicsAttach (no job running) fills the entry.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CPhyGex2Instance;

// What the pool asks of the character that owns an entry.
class IPhysicsAttachOwner {
public:
    virtual ~IPhysicsAttachOwner() = default;
    // The action test: category and number, -1 for any number of the category.
    virtual bool IsAction(std::int32_t category, std::int32_t number) const = 0;
    virtual std::int32_t GetActionNumber() const = 0;
    // The model instance of the character's body part; null without one.
    virtual CPhyGex2Instance* GetBodyInstance() const = 0;
};

struct PhysicsAttachRequest {
    Vector4 m_to;
    Vector4 m_from;
    std::int32_t m_joint = -1;
    float m_duration = 0.0f; // frames
};

struct alignas(16) PhysicsAttach {
    std::uint8_t m_inUse = 0;
    std::uint16_t m_phase = 0;
    Vector4 m_current;
    Vector4 m_target;
    Vector4 m_from;
    Vector4 m_to;
    std::int32_t m_joint = -1;
    const IPhysicsAttachOwner* m_owner = nullptr;
    CPhyGex2Instance* m_instance = nullptr;
    float m_time = 0.0f;
    float m_duration = 0.0f;
};

inline constexpr std::int32_t kPhysicsAttachCount = 64;
// The hit reaction's category and the first of its numbers that no longer sways.
inline constexpr std::int32_t kHitActionCategory = 13;
inline constexpr std::int32_t kHitSwayNumberEnd = 8;

// A hit's sway of a character's joint, back to rest over 90 frames: from a tilt of (tilt % 12580 - 6290)
// x 0.0001 about x and, about y, up to 2.042035 x (0.5 + (spread % 50) x 0.01) on the side the hit came
// from, scaled by how far from the centre (within `radius`) it landed. `toHit` is the hit's position
// less the character's, `yaw` the character's facing.
PhysicsAttachRequest MakeHitJolt(const Vector4& toHit, float yaw, float radius, std::int32_t joint,
                                 std::uint32_t tilt, std::uint32_t spread);

// Any thread. The entry the request will take: the owner's own entry first, else the first free one;
// -1 when all belong to others, or for a joint the model lacks (-1) or an owner without a body model.
std::int32_t AddPhysicsAttach(const PhysicsAttachRequest& request, const IPhysicsAttachOwner* owner);
// The action scene's object update, no job running: takes the queued adds, then blends every entry.
void UpdatePhysicsAttach(float frames);
// The owner's update: its entries' current angles onto its body instance.
void ApplyPhysicsAttach(CPhyGex2Instance* instance);
void InitPhysicsAttach();
void ExitPhysicsAttach();
bool IsPhysicsAttachEnabled();
// No job running.
void RemovePhysicsAttach(std::int32_t index);
// An owner that is released or goes back to its pool takes its entries (and queued adds) with it.
void ReleasePhysicsAttach(const IPhysicsAttachOwner* owner);

const PhysicsAttach& GetPhysicsAttach(std::int32_t index);
std::int32_t GetPhysicsAttachCount();
