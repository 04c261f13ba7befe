/*
 * Converts an area's raw placement records into EnemyAppearRecord values and passes them to the
 * enemy controller one by one. AppearPlacedEnemies drives the loop; FillPlacedEnemyRecord is its
 * last filter and does the conversion, so a record it refuses is skipped without ending the loop.
 */
#include "Game/Obj/Enemy/EnemyPlacement.h"

#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Placement/PlacementData.h"

bool FillPlacedEnemyRecord(const PlacementRecord& placed, CPlacementData* placement, std::int32_t index,
                           EnemyAppearRecord* out) {
    const std::uint32_t kind = placed.head.kind;
    if (kind > 96) {
        return false;
    }
    const stEnemyData& enemy = placed.enemy;
    const bool common = kind >= static_cast<std::uint32_t>(kZakoKindFirst) &&
                        kind <= static_cast<std::uint32_t>(kZakoKindLast);
    // Built in a local and copied out at the end, so a refused record leaves *out untouched.
    EnemyAppearRecord record;
    record.CharaId = static_cast<std::int32_t>(kind);
    record.Pos = Vector4{placed.head.pos[0], placed.head.pos[1], placed.head.pos[2], 1.0f};
    record.Dir = Vector4{placed.head.rot[0], placed.head.rot[1], placed.head.rot[2], 1.0f};
    record.Level = common && enemy.SubKind >= 2 ? enemy.Level : 0;
    // The stored sub-kind is one higher than the record's: 3 gives SubKind 2 and keeps Level, 1
    // gives SubKind 0 with Level 0, and 0 gives 0 for both.
    record.SubKind = common && enemy.SubKind != 0 ? enemy.SubKind - 1 : 0;
    record.AppearMode = enemy.AppearPat;
    record.DropItem = enemy.DropItem;
    record.DropValue = -1;
    record.pPlacement = placement;
    record.PlacementIndex = index;
    record.PlacementAux = -1;
    record.StartParam = -1;
    record.RideIndex = 0;
    record.OptionA = common ? enemy.OptionA : -1;
    record.OptionB = -1;
    *out = record;
    return true;
}

std::int32_t AppearPlacedEnemies(CEnemyCtrl& enemies, CPlacementData& placement, std::int32_t block) {
    const CDataCast* cast = placement.GetCast(0, block);
    if (cast == nullptr || !cast->IsBound()) {
        return 0;
    }
    std::int32_t count = 0;
    const std::int32_t records = cast->GetRecordNum();
    for (std::int32_t r = 0; r < records; ++r) {
        // GetData has to come first in the test below, since the group check reads what it filled
        // in.
        PlacementRecord placed;
        EnemyAppearRecord record;
        // Records of a group are the area events' to place.
        if (!cast->GetData(&placed, r) || cast->IsDone(r) != 0 || placed.enemy.GroupID >= 0 ||
            !FillPlacedEnemyRecord(placed, &placement, r, &record)) {
            continue;
        }
        enemies.SetAppearPlacement(placed);
        count += enemies.Appear(record, -1, false) != nullptr ? 1 : 0;
    }
    return count;
}
