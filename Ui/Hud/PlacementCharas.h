#pragma once
// The characters one enemy block of the stage's placement names, in record order: a group's eight
// members (empty ones left out), any other record's enemy id.

#include "Game/Placement/PlacementData.h"

#include <cstdint>

template <typename F> void ForEachPlacementChara(const CPlacementData* placement, std::int32_t block, F&& f) {
    const CDataCast* cast = placement != nullptr ? placement->GetCast(0, block) : nullptr;
    const std::int32_t count = cast != nullptr ? cast->GetRecordNum() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        PlacementRecord record{};
        if (!cast->GetData(&record, i)) {
            continue;
        }
        if (record.head.kind != kPlacementGroupKind) {
            f(static_cast<std::int32_t>(record.enemy.Enemy));
            continue;
        }
        for (const stGroupMember& member : record.group.Member) {
            if (member.kind >= 0) {
                f(static_cast<std::int32_t>(member.kind));
            }
        }
    }
}
