/*
 * Stores a cast's hit shape as a kind plus one array of sizes whose slots change meaning with the
 * kind, and answers size and position queries from it. The setters write the kind with its sizes
 * and report whether the shape counts as small; the getters check the kind before reading a slot.
 * A sphere cast may instead carry hit part records, each with its own position and radius, and the
 * part queries fall back to the cast's own values when a record is not in use.
 */
#include "Game/Obj/ActCast/ActHitShape.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by both box kinds, which differ here only in the kind stored. The extents go into the
// value slots and into boxExtents, whose fourth component repeats y.
bool SetBox(ActHitShape& shape, std::int32_t kind, const Vector4& e) {
    shape.kind = kind;
    shape.value[0] = e.x;
    shape.value[1] = e.y;
    shape.value[2] = e.z;
    shape.boxExtents = {e.x, e.y, e.z, e.y};
    return e.x <= kSmallShapeSize && e.y <= kSmallShapeSize && e.z <= kSmallShapeSize;
}

// Tells whether a record replaces the sphere's own values. The range is tested before the array is
// indexed, so any hitPart may be passed.
bool IsUsedRecord(const ActShapeCast& cast, int hitPart) {
    return cast.shape->kind == HIT_SHAPE_SPHERE && cast.useHitParts && cast.hitParts != nullptr &&
           hitPart >= 0 && hitPart < kActHitPartCount && cast.hitParts[hitPart].inUse == 1;
}

} // namespace

bool IsHitPartSelectable(const ActHitPart* parts, int hitPart) {
    if (parts == nullptr || hitPart < 0 || hitPart >= kActHitPartCount || parts[hitPart].inUse != 1) {
        return false;
    }
    return parts[hitPart].selectable != 0;
}

// A part that cannot be selected leaves `current` as it was.
void SetCurHitPart(const ActHitPart* parts, int hitPart, std::int32_t& current) {
    if (IsHitPartSelectable(parts, hitPart)) {
        current = hitPart;
    }
}

bool SetHitSphere(ActHitShape& shape, float radius) {
    shape.kind = HIT_SHAPE_SPHERE;
    shape.value[0] = radius;
    return radius <= kSmallShapeSize;
}

bool SetHitCapsule(ActHitShape& shape, float radius, const Vector4& offsetA, const Vector4& offsetB,
                   const Vector4& position) {
    // The kind must be set before the offsets, because the offset setters ignore a shape that is
    // not a capsule.
    shape.kind = HIT_SHAPE_CAPSULE;
    shape.value[0] = radius;
    SetCapsuleOffsetA(shape, offsetA);
    SetCapsuleOffsetB(shape, offsetB);
    // The ends are worked out for this position. The offset setters do not touch them.
    shape.capsuleEndA = {position.x + offsetA.x, position.y + offsetA.y, position.z + offsetA.z, position.w};
    shape.capsuleEndB = {position.x + offsetB.x, position.y + offsetB.y, position.z + offsetB.z, position.w};
    // The length on an axis is the gap between the ends plus a radius on both sides: radius 0.5
    // with x offsets 1 and 3 gives 1 + 2 = 3. All three axes must fit.
    const auto fits = [&](float a, float b) { return 2.0f * radius + std::fabs(a - b) <= kSmallShapeSize; };
    return fits(offsetA.x, offsetB.x) && fits(offsetA.y, offsetB.y) && fits(offsetA.z, offsetB.z);
}

// Height goes in slot 0 and radius in slot 1, unlike the sphere and capsule, which keep the radius
// in slot 0. The small test uses castHeight; `height` is only stored.
bool SetHitCylinder(ActHitShape& shape, float radius, float height, float angle, float castHeight) {
    shape.kind = HIT_SHAPE_CYLINDER;
    shape.value[0] = height;
    shape.value[1] = radius;
    shape.value[2] = angle;
    return radius <= kSmallShapeSize && castHeight <= kSmallShapeSize;
}

bool SetHitBox(ActHitShape& shape, const Vector4& halfExtents) {
    return SetBox(shape, HIT_SHAPE_BOX, halfExtents);
}

bool SetHitRotBox(ActHitShape& shape, const Vector4& halfExtents) {
    return SetBox(shape, HIT_SHAPE_ROT_BOX, halfExtents);
}

bool SetHitShape(ActHitShape& shape, const ActHitShapeDesc& desc, const Vector4& position, float castHeight,
                 bool* smallShape) {
    const float* d = desc.d;
    bool small = false;
    switch (desc.kind) {
    case HIT_SHAPE_SPHERE:
        small = SetHitSphere(shape, d[0]);
        break;
    case HIT_SHAPE_CAPSULE:
        small = SetHitCapsule(shape, d[0], {d[1], d[2], d[3], 0.0f}, {d[4], d[5], d[6], 0.0f}, position);
        break;
    case HIT_SHAPE_CYLINDER:
        // The description lists height before radius, while SetHitCylinder takes the radius first,
        // hence the swapped order.
        small = SetHitCylinder(shape, d[1], d[0], d[2], castHeight);
        break;
    case HIT_SHAPE_BOX:
        small = SetHitBox(shape, {d[0], d[1], d[2], 0.0f});
        break;
    case HIT_SHAPE_ROT_BOX:
        small = SetHitRotBox(shape, {d[0], d[1], d[2], 0.0f});
        break;
    default:
        // An unknown kind leaves both the shape and *smallShape unchanged.
        return false;
    }
    *smallShape = small;
    return true;
}

void SetCapsuleOffsetA(ActHitShape& shape, const Vector4& offset) {
    if (shape.kind == HIT_SHAPE_CAPSULE) {
        shape.value[1] = offset.x;
        shape.value[2] = offset.y;
        shape.value[3] = offset.z;
    }
}

void SetCapsuleOffsetB(ActHitShape& shape, const Vector4& offset) {
    if (shape.kind == HIT_SHAPE_CAPSULE) {
        shape.value[4] = offset.x;
        shape.value[5] = offset.y;
        shape.value[6] = offset.z;
    }
}

// The kind check matters because slot 0 is a radius or an extent in the other kinds.
float GetCylinderHeight(const ActHitShape& shape) {
    return shape.kind == HIT_SHAPE_CYLINDER ? shape.value[0] : 0.0f;
}

float GetCylinderAngle(const ActHitShape& shape) {
    return shape.kind == HIT_SHAPE_CYLINDER ? shape.value[2] : 0.0f;
}

// Points into the shape, so it lasts as long as the shape does and shows later changes.
const Vector4* GetCapsuleEndA(const ActHitShape& shape) {
    return shape.kind == HIT_SHAPE_CAPSULE ? &shape.capsuleEndA : nullptr;
}

const Vector4* GetCapsuleEndB(const ActHitShape& shape) {
    return shape.kind == HIT_SHAPE_CAPSULE ? &shape.capsuleEndB : nullptr;
}

const Vector4* GetBoxExtents(const ActHitShape& shape) {
    const bool box = shape.kind == HIT_SHAPE_BOX || shape.kind == HIT_SHAPE_ROT_BOX;
    return box ? &shape.boxExtents : nullptr;
}

// Without records the shape itself counts as one part. With them the result may be 0, and it is
// not an index limit: records 0 and 3 in use give 2.
int CountHitParts(const ActShapeCast& cast) {
    if (!cast.useHitParts || cast.hitParts == nullptr) {
        return 1;
    }
    return static_cast<int>(std::count_if(cast.hitParts, cast.hitParts + kActHitPartCount,
                                          [](const ActHitPart& part) { return part.inUse == 1; }));
}

// Answers true where no record applies, including a hitPart out of range such as -1, and false
// only for an existing record not in use. IsUsedRecord answers false in those cases instead.
bool IsHitPartValid(const ActShapeCast& cast, int hitPart) {
    if (cast.shape->kind != HIT_SHAPE_SPHERE || !cast.useHitParts || cast.hitParts == nullptr ||
        hitPart < 0 || hitPart >= kActHitPartCount) {
        return true;
    }
    return cast.hitParts[hitPart].inUse == 1;
}

// Lifts the point by half the scaled height: height 2 with scale.y 1.5 adds 1.5 to y.
Vector4 RaiseToMidHeight(const ActShapeCast& cast, const Vector4& point) {
    Vector4 raised = point;
    raised.y += cast.height * 0.5f * cast.scale.y;
    return raised;
}

Vector4 GetHitPartPos(const ActShapeCast& cast, int hitPart) {
    // Other kinds get the origin with w = 1, not the cast's position.
    if (cast.shape->kind != HIT_SHAPE_SPHERE) {
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    if (IsUsedRecord(cast, hitPart)) {
        return cast.hitParts[hitPart].position;
    }
    // Reached without records, with hitPart out of range, or with a record not in use.
    return RaiseToMidHeight(cast, cast.nextPos);
}

float GetHitRadius(const ActShapeCast& cast, int hitPart) {
    const ActHitShape& shape = *cast.shape;
    switch (shape.kind) {
    case HIT_SHAPE_SPHERE:
        if (IsUsedRecord(cast, hitPart)) {
            const ActHitPart& record = cast.hitParts[hitPart];
            // scaleJoint only decides whether scaling applies; the factor is looked up by hitPart.
            // A radius of 0.5 with factor 2 gives 1.
            const bool scaled = record.scaleJoint >= 0 && cast.hitPartScale != nullptr;
            return scaled ? record.radius * cast.hitPartScale[hitPart] : record.radius;
        }
        return shape.value[0];
    case HIT_SHAPE_CAPSULE:
        return shape.value[0];
    case HIT_SHAPE_CYLINDER:
        return shape.value[1];
    case HIT_SHAPE_BOX:
    case HIT_SHAPE_ROT_BOX:
        // A box answers with its largest extent, so 1, 2, 3 gives 3.
        return std::max({shape.value[0], shape.value[1], shape.value[2]});
    default:
        return 0.0f;
    }
}
