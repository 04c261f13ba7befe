/*
 * Answers camera queries about a CActCast by downcasting it to CActCharacter and reading the
 * character's state. The functions up to IsTransformed go through that cast, and a cast object
 * that is not a character gets a neutral answer instead of an error. BindCharaCameraServices puts
 * their addresses in one table and hands it to SetCameraTargetServices, so camera code can call
 * them without including the character class.
 */
#include "Game/Obj/Chara/CharaCameraServices.h"

#include "Game/Camera/CameraTargetServices.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"

namespace {

// Casting the address rather than the reference makes a mismatch return null; a failed reference
// cast would throw std::bad_cast.
const CActCharacter* Chara(const CActCast& cast) {
    return dynamic_cast<const CActCharacter*>(&cast);
}

bool LockOnEnabled(const CActCast& cast) {
    const CActCharacter* chara = Chara(cast);
    return chara != nullptr && chara->m_bLockOnEnable != 0;
}

std::int32_t CharaId(const CActCast& cast) {
    const CActCharacter* chara = Chara(cast);
    // -1 stands for "not a character", so callers must not use the result as an index untested.
    return chara != nullptr ? chara->GetCharaId() : -1;
}

// A character holding a target is in lock-on mode.
bool IsLockOnMode(const CActCast& cast) {
    const CActCharacter* chara = Chara(cast);
    return chara != nullptr && chara->HasLockOnTarget();
}

CActCast* LockOnTarget(const CActCast& cast) {
    const CActCharacter* chara = Chara(cast);
    return chara != nullptr ? chara->GetLockOnTarget() : nullptr;
}

void ClearLockOnTarget(CActCast& cast) {
    if (auto* chara = dynamic_cast<CActCharacter*>(&cast)) {
        chara->SetLockOnTarget(nullptr);
    }
}

CameraActionState Action(const CActCast& cast) {
    const CActCharacter* chara = Chara(cast);
    if (chara == nullptr) {
        return {};
    }
    return {chara->GetActKind(), chara->GetActNo(), chara->GetActTime(), chara->m_motEndFrame};
}

bool HasRoom(const CEnemyCtrl& enemies, const CActCast& cast) {
    const CActCharacter* chara = Chara(cast);
    return chara != nullptr && enemies.HasRoom(chara);
}

bool IsTransformed(const CActCast& cast) {
    const CActCharacter* chara = Chara(cast);
    return chara != nullptr && chara->IsTransform();
}

} // namespace

void BindCharaCameraServices() {
    CameraTargetServices services;
    services.lockOnEnabled = &LockOnEnabled;
    services.charaId = &CharaId;
    services.isLockOnMode = &IsLockOnMode;
    services.lockOnTarget = &LockOnTarget;
    services.clearLockOnTarget = &ClearLockOnTarget;
    services.action = &Action;
    services.isTransformed = &IsTransformed;
    services.hasRoom = &HasRoom;
    SetCameraTargetServices(services);
}
