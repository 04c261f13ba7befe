/*
 * Hands a cast the active field's collision, ordinary or virtual, plus the room in both cases;
 * without an active field the cast is left untouched.
 */
#include "Game/Obj/Item/StageTouch.h"

#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Scene/FieldCtrl.h"

void SetStageTouch(CActCast& cast) {
    CFieldCtrl* field = CFieldCtrl::GetActive();
    if (field == nullptr) {
        return;
    }
    CVirtualFieldTouch* room = field->GetVirtualCollision();
    if (!field->IsVirtual()) {
        cast.SetTouchData(field->GetCollision0(), field->GetCollision1(), field->GetCollision2());
    } else {
        cast.SetTouchDataAlt(room);
    }
    cast.SetTouchDataCommon(room);
}
