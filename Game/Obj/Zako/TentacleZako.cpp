/*
 * Passes each drop in the tentacle's vitality on to its body through an atomic inbox, so the two
 * jobs share one running sum.
 */
#include "Game/Obj/Zako/TentacleZako.h"

#include "Game/Obj/Zako/ZakoPoolKind.h"

#include <algorithm>

void RegisterTentacleZakoPoolKind() {
    RegisterZakoClassPool<CActTentacleZako>(kCastPoolTentacleZako);
}

void CTentacleLossInbox::Post(float loss) {
    float old = m_pending.load(std::memory_order_relaxed);
    // A failed exchange reloads the current total into old, so the sum is rebuilt on it and a
    // concurrent post is kept.
    while (!m_pending.compare_exchange_weak(old, old + loss, std::memory_order_acq_rel)) {
    }
}

CActTentacleZako::CActTentacleZako() {
    CActTentacleZako::ResetData();
}

std::int32_t CActTentacleZako::ResetData() {
    CActZako::ResetData();
    m_pBody = nullptr;
    return 0;
}

void CActTentacleZako::Exit() {
    CActZako::Exit();
    m_pBody = nullptr;
}

void CActTentacleZako::Damage(CActCast* other) {
    if (GetVitality() <= 0.0f) {
        return;
    }
    CActZako::Damage(other);
    if (GetVitality() <= 0.0f) {
        SetAction(kActDead, 1);
    }
}

void CActTentacleZako::AddVitality(float v) {
    if (v > 0.0f) {
        return;
    }
    // Both readings are floored at zero: if the base call takes 10 down to -20, the body is posted
    // 10, not 30.
    const float before = std::max(GetVitality(), 0.0f);
    CActZako::AddVitality(v);
    const float after = std::max(GetVitality(), 0.0f);
    if (after < before) {
        // The body runs on another job: the loss waits in its inbox.
        if (auto* body = dynamic_cast<ITentacleBody*>(m_pBody)) {
            body->PostTentacleLoss(before - after);
        }
    }
    m_lifeRegenMax = after;
}
