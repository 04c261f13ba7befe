// The flying special shared by teammates: the list of characters that launched one, kept on the cast
// manager's shared work under its lock. An entry's validity reads only what each character published
// about itself under the same lock (PublishHishouState, at the end of its own update), never another
// character's live fields.

#include "Game/Obj/Chara/ActCharacter.h"

#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Source_Dx11/System/Mutex.h"

namespace {

// Keeps a shared list of flying characters that teammates can join. CommandHishouReady publishes
// the caller's state and enters it, FindJoinableLeader looks for the nearest valid entry of the
// same team, and JoinHishou takes that entry out as it joins. The list, its count and the
// published fields share one lock. A character is judged alive by its published flag, while other
// casts are asked directly.
bool IsAliveCast(const CActCast* cast) {
    if (cast == nullptr) {
        return false;
    }
    if (const auto* chara = dynamic_cast<const CActCharacter*>(cast)) {
        return chara->m_pubAlive != 0;
    }
    return cast->IsActive() && cast->GetVitality() > 0.0f;
}

// Under the list's lock.
bool IsValidEntry(const CActCharacter* c) {
    // The target's published flag is read too, which the same lock covers. A null target makes the
    // entry invalid.
    return c != nullptr && c->m_pubAlive != 0 && c->m_pubFlying != 0 && IsAliveCast(c->m_pubHishouTarget);
}

} // namespace

void CActCharacter::PublishHishouState() {
    CastSubList* list = CActCastManager::GetSubList();
    const std::uint8_t alive = IsActive() && GetVitality() > 0.0f ? 1 : 0;
    const std::uint8_t flying = m_hishouTime > 0.0f ? 1 : 0;
    // Without a list there is no lock to take, so the fields are written directly.
    if (list == nullptr) {
        m_pubAlive = alive;
        m_pubFlying = flying;
        m_pubHishouTarget = m_pHishouTarget;
        m_pubPos = m_vPos;
        m_pubTeam = GetTeam();
        return;
    }
    // One guard spans all the writes, so a reader under the lock cannot pair a new flag with an
    // old target or position.
    Vyxlib::CMutexGuard guard(list->lock);
    m_pubAlive = alive;
    m_pubFlying = flying;
    m_pubHishouTarget = m_pHishouTarget;
    m_pubPos = m_vPos;
    m_pubTeam = GetTeam();
}

bool CActCastManager::AddHishouChara(CActCharacter* chara) {
    CastSubList* list = GetSubList();
    if (list == nullptr || chara == nullptr) {
        return false;
    }
    Vyxlib::CMutexGuard guard(list->lock);
    // Stale entries go first, since they would otherwise hold places and make the list look full.
    for (CActCast*& entry : list->listA) {
        if (entry != nullptr && !IsValidEntry(static_cast<CActCharacter*>(entry))) {
            entry = nullptr;
            --list->countA;
        }
    }
    // A character already listed is refused, so it holds at most one place. False also comes back
    // when no place is free.
    for (CActCast* entry : list->listA) {
        if (entry == chara) {
            return false;
        }
    }
    for (CActCast*& entry : list->listA) {
        if (entry == nullptr) {
            entry = chara;
            ++list->countA;
            return true;
        }
    }
    return false;
}

bool CActCastManager::RemoveHishouChara(CActCharacter* chara) {
    CastSubList* list = GetSubList();
    if (list == nullptr || chara == nullptr) {
        return false;
    }
    Vyxlib::CMutexGuard guard(list->lock);
    bool removed = false;
    // Only pointers are compared, so the entry need not be valid any more.
    for (CActCast*& entry : list->listA) {
        if (entry == chara) {
            entry = nullptr;
            --list->countA;
            removed = true;
        }
    }
    return removed;
}

std::int32_t CActCastManager::CountHishouChara() {
    CastSubList* list = GetSubList();
    if (list == nullptr) {
        return 0;
    }
    Vyxlib::CMutexGuard guard(list->lock);
    std::int32_t n = 0;
    for (CActCast* entry : list->listA) {
        // countA is not used because it still includes entries that went stale since the last add.
        n += entry != nullptr && IsValidEntry(static_cast<CActCharacter*>(entry)) ? 1 : 0;
    }
    return n;
}

bool CActCharacter::CommandHishouReady() {
    if (!IsHishouUnlocked() || m_pHishouTarget == nullptr || m_hishouTime <= 0.0f) {
        return false;
    }
    const std::int32_t type = m_pHishouTarget->GetObjType();
    const auto* target = dynamic_cast<const CActCharacter*>(m_pHishouTarget);
    if (type == OBJ_TYPE_COUNTED || (type == OBJ_TYPE_PLAYER && target != nullptr && target->IsTransform())) {
        return false;
    }
    // Publishing must come before the add. Otherwise the published state would still be that of an
    // earlier update, and another character's add could drop the entry as not flying.
    PublishHishouState();
    if (!CActCastManager::AddHishouChara(this)) {
        return false;
    }
    PlayCueAtPos("act_tame2");
    RequestCharaEffect("com_hishou_st00", -1, 1.5f, false);
    return true;
}

bool CActCharacter::IsCarriedByHishou() const {
    if (m_bBlown == 0 || m_actKind != kActDamage || m_pGuardBreaker == nullptr) {
        return false;
    }
    // The breaker's own state as it published it, not its live fields.
    CastSubList* list = CActCastManager::GetSubList();
    if (list == nullptr) {
        return m_pGuardBreaker->m_pubFlying != 0;
    }
    Vyxlib::CMutexGuard guard(list->lock);
    return m_pGuardBreaker->m_pubFlying != 0;
}

CActCharacter* CActCharacter::FindJoinableLeader(bool remove) const {
    CastSubList* list = CActCastManager::GetSubList();
    if (list == nullptr) {
        return nullptr;
    }
    Vyxlib::CMutexGuard guard(list->lock);
    CActCharacter* best = nullptr;
    CActCast** bestSlot = nullptr;
    float bestDistance = 1225.0f; // 35 units
    for (CActCast*& entry : list->listA) {
        auto* leader = static_cast<CActCharacter*>(entry);
        if (leader == nullptr || leader == this || !IsValidEntry(leader) || leader->m_pubTeam != GetTeam()) {
            continue;
        }
        const float dx = leader->m_pubPos.x - m_vPos.x;
        const float dy = leader->m_pubPos.y - m_vPos.y;
        const float dz = leader->m_pubPos.z - m_vPos.z;
        const float distance = dx * dx + dy * dy + dz * dz;
        // Squared distances are compared, and exactly 35 units still counts. Of two equally near
        // leaders the later place wins.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = leader;
            bestSlot = &entry;
        }
    }
    // Removal happens under the guard that covered the search, so two teammates cannot take the
    // same entry.
    if (remove && bestSlot != nullptr) {
        *bestSlot = nullptr;
        --list->countA;
    }
    return best;
}

bool CActCharacter::IsHishouJoinable() const {
    if (!HasActionMotion(kActScript, 34) || m_hishouTime > 0.0f ||
        !(m_actKind == kActGuard || IsEnableAction(kActAttack, 0))) {
        return false;
    }
    // Only a query: the leader found may be gone by the time JoinHishou searches again.
    return FindJoinableLeader(false) != nullptr;
}

bool CActCharacter::JoinHishou() {
    CActCharacter* leader = FindJoinableLeader(true);
    if (leader == nullptr || !OnJoinHishou(leader)) {
        return false;
    }
    AddRecordCount(11);
    if (m_pReferee != nullptr) {
        // The referee hears of the joined target after the round (it lives on the update worker).
        CharaOutboxEntry entry;
        entry.kind = CharaOutboxEntry::kRefereeJoin;
        // The guard from the search has been released, so the target is read under a new one,
        // which ends before the request is posted.
        if (CastSubList* list = CActCastManager::GetSubList()) {
            Vyxlib::CMutexGuard guard(list->lock);
            entry.target = leader->m_pubHishouTarget;
        } else {
            entry.target = leader->m_pubHishouTarget;
        }
        PostRequest(entry);
    }
    return true;
}
