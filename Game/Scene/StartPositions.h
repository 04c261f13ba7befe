#pragma once
// Where the party stands when a stage starts, when a group comes in and on a retry, and the stage's
// winds: read from the area events, the resident start-point table (14205) and the wind table.
// Update worker only.

#include "Game/Physics/PhysicsForce.h"
#include "Source_Dx11/System/Vector4.h"

#include <array>
#include <cstdint>

class CEventCtrl;
struct StaticTableRef;

inline constexpr std::int32_t kWindRows = 30;
inline constexpr std::int32_t kWindColumns = 7;
using WindRow = std::array<float, kWindColumns>;
// The wind table, by a source record's generic value 0.
const std::array<WindRow, kWindRows>& WindTable();

// Member 0 stands at the base; members 1 and 2 stand 1.5 behind it, turned 30 degrees either way.
Vector4 OffsetStartPosition(const Vector4& base, const Vector4& rot, std::int32_t member);
// The nearest point of the stage number's start points in `points` (14205) to `ref`; false (outputs
// untouched) for a stage without points, or a table entry that points outside the file (logged).
bool FindNearestStartPoint(const StaticTableRef& points, std::int32_t stageNumber, const Vector4& ref,
                           Vector4* pos, Vector4* rot);
// The first area of kind 3 whose generic value 0 is `group` (-1: any), else the first of kind 3.
bool FindGroupStartPoint(const CEventCtrl& events, std::int32_t group, Vector4* pos, Vector4* rot);

struct StartQuery {
    std::int32_t stageNumber = 0;
    bool retry = false; // entry mode 1 or the special mode
};
// The party's base position and rotation (the rotation is kept where the stage starts at the origin).
void GetStartBase(const CEventCtrl& events, const StaticTableRef& points, const StartQuery& query, Vector4* pos,
                  Vector4* rot);

// One wind: the source's row of the wind table between the source and its target.
struct StageWind {
    WindRow row{};
    Vector4 source;
    Vector4 target;
    float radius = 0.0f;
    float last = -1.0f;
};
// The physics layer's force for a wind.
PhysicsForceParam WindForce(const StageWind& wind);
// The winds of the area's wind sources (kind 11) towards their targets (kind 12), at most `max`; the
// count. A source whose row is outside the table is skipped (logged).
std::int32_t CollectStageWinds(const CEventCtrl& events, StageWind* out, std::int32_t max);
// Phase 4: the area's winds join the physics layer's forces; the count added.
std::int32_t SetupStageForces(const CEventCtrl& events);
