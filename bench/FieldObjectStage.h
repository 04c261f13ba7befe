/*
 * Sets up a small field for a benchmark: the constructor installs the parameter table and readies
 * both controllers, and the caller then fills the objects, the items or both. The table and the
 * behaviour factory are reached through static functions of CGimmickParameter, so two stages must
 * not be alive at once. The destructor exits the controllers before it clears that shared state.
 */
#pragma once
// The benches' field objects and items: a parameter table of a three-stage barrel and a rolling
// physics barrel, the gimmick control's 128 slots filled (112 barrels, 16 rolling ones) on a 16-wide
// grid, and 96 floating items in a row. Built and torn down on one thread.
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "tools/datakit/GimmickParamWriter.h"

#include <memory>
#include <vector>

namespace bench {

class FieldObjectStage {
public:
    FieldObjectStage() {
        CGimmickParameter::Reset();
        RegisterPhysicsBehaviors();
        datakit::GimmickRecordDesc barrel;
        barrel.vitality = 30.0f;
        barrel.breakStages = 3;
        datakit::GimmickRecordDesc rolling;
        rolling.kind = 5;
        rolling.vitality = 20.0f;
        // The id list names the records by position: 0 is the barrel and 1 the rolling one, the
        // same numbers FillObjects uses as objectId.
        m_param = datakit::GimmickParamBlock({std::vector<datakit::GimmickIdList>{{-1, {0, 1}, std::nullopt}},
                                              std::vector<datakit::GimmickRecordDesc>{barrel, rolling},
                                              std::nullopt});
        // The table is installed before the gimmick control is reset and allocates.
        CGimmickParameter::Init(m_param.data(), m_param.size());
        gimmick->Reset();
        gimmick->AllocateAndAsignMemory();
        items->Init();
    }
    ~FieldObjectStage() {
        items->Exit();
        gimmick->Exit();
        CGimmickParameter::RegisterBehaviorFactory(nullptr);
        CGimmickParameter::Reset();
    }
    FieldObjectStage(const FieldObjectStage&) = delete;
    FieldObjectStage& operator=(const FieldObjectStage&) = delete;

    // Slot 115 lands at x = 6, z = 14 and, being past the 112 breakable ones, takes object 1.
    void FillObjects() {
        for (int i = 0; i < CFieldObjCtrl::kSlotCount; ++i) {
            FieldObjAppearRecord record{};
            record.position[0] = static_cast<float>(i % 16) * 2.0f;
            record.position[2] = static_cast<float>(i / 16) * 2.0f;
            record.position[3] = 1.0f;
            record.objectId = i < CFieldObjCtrl::kBreakableCount ? 0 : 1;
            record.team = -1;
            record.itemKind = -1;
            record.enemyKind = -1;
            record.vitality = -1.0f;
            gimmick->AppearObj(record);
        }
    }
    static ItemAppearRecord FloatingItem(float x) {
        ItemAppearRecord record;
        record.position = {x, 1.0f, 0.0f, 1.0f};
        record.kind = 5;
        record.mode = 3;
        record.attract = 1;
        return record;
    }
    void FillItems() {
        for (int i = 0; i < CItemCtrl::kItemCount; ++i) {
            items->Appear(FloatingItem(static_cast<float>(i)), 0, -1, 1);
        }
    }

    std::unique_ptr<CGimmickCtrl> gimmick = std::make_unique<CGimmickCtrl>();
    std::unique_ptr<CItemCtrl> items = std::make_unique<CItemCtrl>();

private:
    // Declared last and so destroyed first, before both controllers; the destructor body must
    // therefore have finished with the table by then.
    datakit::Bytes m_param;
};

} // namespace bench
