#pragma once
// The enemies an area's placement block names, made to appear at once. Until the area events place
// the stage's groups as the player walks in, the scene starts play with these.

#include <cstdint>

class CEnemyCtrl;
class CPlacementData;
struct EnemyAppearRecord;
union PlacementRecord;

// The appear record of placed enemy record `index` (kinds 0..96); false for any other record.
bool FillPlacedEnemyRecord(const PlacementRecord& placed, CPlacementData* placement, std::int32_t index,
                           EnemyAppearRecord* out);
// Every enemy record of category 0, block `block` that is not done and belongs to no group (the
// groups are the area events'): the count that appeared.
std::int32_t AppearPlacedEnemies(CEnemyCtrl& enemies, CPlacementData& placement, std::int32_t block);
