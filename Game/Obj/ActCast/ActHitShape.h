#pragma once
// The hit shape every action cast carries, the per-joint hit parts a sphere may use instead, and the
// set-ups and queries on them. The cast fills an ActShapeCast view of itself for the queries and the
// pair tests, so the same code serves the cast and anything else that owns a shape.

#include "Source_Dx11/System/Vector4.h"

#include <cstddef>
#include <cstdint>

enum HIT_SHAPE : std::int32_t {
    HIT_SHAPE_SPHERE = 0,   // radius, or the hit parts when they are in use
    HIT_SHAPE_CAPSULE = 1,  // radius and two end offsets from the position
    HIT_SHAPE_CYLINDER = 2, // upright sector: height, radius, opening angle about the yaw
    HIT_SHAPE_BOX = 3,      // axis-aligned, three half extents
    HIT_SHAPE_ROT_BOX = 4,  // the same data; the pair tests turn it with the cast
    HIT_SHAPE_SWEPT = 5,    // the segment from the move start to the move target
};

inline constexpr int kHitShapeKindCount = 6;
inline constexpr int kActHitPartCount = 64;
// A shape that fits in this many units is tested only against neighbouring grid cells.
inline constexpr float kSmallShapeSize = 3.0f;

// The shape block. value: sphere {radius}; capsule {radius, offset A xyz, offset B xyz};
// cylinder {height, radius, angle}; boxes {half extents xyz}.
struct ActHitShape {
    std::int32_t kind = HIT_SHAPE_SPHERE;
    float value[7] = {0.5f};
    Vector4 capsuleEndA; // world ends, capsule only
    Vector4 capsuleEndB;
    Vector4 boxExtents; // (x, y, z, y), boxes only
};

// A shape as per-character and attack data describe it: the kind and up to seven values, in the
// block's order (a cylinder gives height, radius, angle).
struct ActHitShapeDesc {
    std::int32_t kind = 0;
    float d[7] = {};
};
static_assert(sizeof(ActHitShapeDesc) == 32 && offsetof(ActHitShapeDesc, d) == 4);

// One sphere fixed between two joints of a model part.
struct ActHitPart {
    std::uint8_t inUse = 0;
    std::uint8_t selectable = 0; // may become the current hit part
    std::int32_t part = -1;
    std::int32_t jointA = -1; // below 0: never placed
    std::int32_t jointB = -1; // -1: at joint A
    float blend = 0.0f;       // 0 at joint A, 1 at joint B
    std::int32_t scaleJoint = -1;
    float radius = 0.0f;
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f}; // world, written when the cast syncs
};

// False outside the records or for a record not in use.
bool IsHitPartSelectable(const ActHitPart* parts, int hitPart);
// current (m_iCurHitPart) takes hitPart only when that record is selectable.
void SetCurHitPart(const ActHitPart* parts, int hitPart, std::int32_t& current);

// The set-ups give m_bSmallShape. The capsule's world ends take the offsets unturned; the cast's
// SetPos turns them.
bool SetHitSphere(ActHitShape& shape, float radius);
bool SetHitCapsule(ActHitShape& shape, float radius, const Vector4& offsetA, const Vector4& offsetB,
                   const Vector4& position);
// castHeight is the cast's m_fHeight, which the registry's grid uses, not the cylinder's.
bool SetHitCylinder(ActHitShape& shape, float radius, float height, float angle, float castHeight);
bool SetHitBox(ActHitShape& shape, const Vector4& halfExtents);
bool SetHitRotBox(ActHitShape& shape, const Vector4& halfExtents);
// Returns false and leaves the shape and *smallShape alone for a kind without a set-up.
bool SetHitShape(ActHitShape& shape, const ActHitShapeDesc& desc, const Vector4& position, float castHeight,
                 bool* smallShape);
// Capsules only; the world ends follow on the next SetPos.
void SetCapsuleOffsetA(ActHitShape& shape, const Vector4& offset);
void SetCapsuleOffsetB(ActHitShape& shape, const Vector4& offset);

float GetCylinderHeight(const ActHitShape& shape);
float GetCylinderAngle(const ActHitShape& shape);
// Null for another kind.
const Vector4* GetCapsuleEndA(const ActHitShape& shape);
const Vector4* GetCapsuleEndB(const ActHitShape& shape);
const Vector4* GetBoxExtents(const ActHitShape& shape);

// Action-cast flag bits the pair tests read.
inline constexpr std::uint32_t kActFlagSoft = 1;  // a pair of two soft casts shares half the depth
inline constexpr std::uint32_t kActFlagGhost = 2; // never pushed, never pushes
inline constexpr std::uint32_t kActFlagFixed = 4; // takes no share of a push

// What the queries and pair tests read of a cast; the cast fills it from its own fields, and after a
// pair test takes nextPos back as its move target (which also moves its grid cell).
struct ActShapeCast {
    const ActHitShape* shape = nullptr;
    const ActHitPart* hitParts = nullptr; // kActHitPartCount records, or null
    // Per record, the length of its scale joint's third joint-scale row; null = 1 for every record.
    const float* hitPartScale = nullptr;
    bool useHitParts = false;
    std::uint32_t flags = 0;
    std::int32_t objType = 0;
    float weight = 1.0f;
    float pushScale = 1.0f; // widens the radii of two characters' spheres
    float height = 0.0f;    // m_fHeight
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 rotation;
    Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 nextPos{0.0f, 0.0f, 0.0f, 1.0f};   // move target; pushes move it
    Vector4 moveStart{0.0f, 0.0f, 0.0f, 1.0f}; // position before the move
};

// 1 for a shape without hit parts in use.
int CountHitParts(const ActShapeCast& cast);
// True for everything but an unused record of a sphere that uses hit parts.
bool IsHitPartValid(const ActShapeCast& cast, int hitPart);
// (0, 0, 0, 1) for another kind than a sphere; the move target raised to mid height without a record.
Vector4 GetHitPartPos(const ActShapeCast& cast, int hitPart);
float GetHitRadius(const ActShapeCast& cast, int hitPart);
// The point with y raised by half the scaled height.
Vector4 RaiseToMidHeight(const ActShapeCast& cast, const Vector4& point);
