// The physics of the player-bodied enemies, built as items of the cast workers' background lane: the
// builds run beside the frames, the bodies stay off meanwhile, and WaitAnimInfo switches them on only
// once every item has ended. Nothing here ever waits for a worker.
#include "Game/Obj/Enemy/EnemyCtrl.h"

#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Boss/ActBossBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "platform/os/DebugLog.h"

using platform::os::DebugPrint;

void CEnemyCtrl::PhysicsJob(void* argument, std::int32_t item) {
    EnemyPhysicsJob& job = static_cast<CEnemyCtrl*>(argument)->m_Jobs[item];
    const bool built = job.playable->CreatePhysicsAnimInfo(job.fileA, job.fileB, 1) != 0;
    if (!built) {
        DebugPrint("CEnemyCtrl: the physics of body %d was not built; it plays without\n",
                   job.playable->GetCharaId());
    }
    job.built = built ? 1 : 0;
}

namespace {
CCastWorkers* LaneOf(const EnemyStageLinks& links) {
    if (links.workers != nullptr) {
        return links.workers;
    }
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    return registry != nullptr ? &registry->Workers() : nullptr;
}
} // namespace

bool CEnemyCtrl::IsAnimInfoBuilt() const {
    const CCastWorkers* lane = LaneOf(m_links);
    for (std::int32_t k = 0; k < m_JobNum; ++k) {
        const std::int32_t ticket = m_Jobs[k].ticket;
        if (ticket >= 0 && (lane == nullptr || lane->GetBackgroundState(ticket) != CCastWorkers::kBackgroundDone)) {
            return false;
        }
    }
    return true;
}

bool CEnemyCtrl::CreateAnimInfo() {
    if (m_PoolCount[kCastPoolPlayable] == 0) {
        return true;
    }
    if (m_JobNum > 0) {
        return false;
    }
    CCastWorkers* lane = LaneOf(m_links);
    for (std::int32_t k = 0; k < m_LivePlayableNum; ++k) {
        EnemyPhysicsJob& job = m_Jobs[k];
        job.playable = m_LivePlayables[k];
        job.fileA = job.playable->GetCharaId() + 10065;
        job.fileB = 10064;
        job.built = 0;
        job.ticket = lane != nullptr ? lane->QueueBackground(&PhysicsJob, this, k) : -1;
        // A job the lane cannot take is built here at once.
        if (job.ticket < 0) {
            PhysicsJob(this, k);
        }
    }
    m_JobNum = m_LivePlayableNum;
    return false;
}

const EnemySlot* CEnemyCtrl::SlotOf(const CActCharacter* chara) const {
    for (const EnemySlot& slot : m_Slots) {
        if (slot.pChara == chara) {
            return &slot;
        }
    }
    return nullptr;
}

void CEnemyCtrl::WaitAnimInfo(bool bStartAction) {
    if (!IsAnimInfoBuilt()) {
        return;
    }
    CCastWorkers* lane = LaneOf(m_links);
    for (std::int32_t k = 0; k < m_JobNum; ++k) {
        if (m_Jobs[k].ticket >= 0) {
            (void)lane->ReleaseBackground(m_Jobs[k].ticket);
        }
        m_Jobs[k] = EnemyPhysicsJob{};
    }
    m_JobNum = 0;
    const bool hold = m_links.enemyHold != nullptr && *m_links.enemyHold != 0;
    // Switched on, or kept off and out of play while the enemies are held; a body that does not
    // appear by mode 4 enters with its cut-in, the special one when its flag asks for it and it has it.
    auto release = [&](CActCharacter* chara) {
        if (hold) {
            chara->SetUpdateEnable(false);
            chara->SetActive(0);
            return false;
        }
        chara->SetUpdateEnable(true);
        const EnemySlot* slot = SlotOf(chara);
        return bStartAction && slot != nullptr && slot->AppearMode != 4;
    };
    for (std::int32_t k = 0; k < m_LivePlayableNum; ++k) {
        if (release(m_LivePlayables[k])) {
            CActPlayable* body = m_LivePlayables[k];
            body->StartCutin(body->GetSpecialFlag() && body->HasSpecialCutin(kSpecialEntranceCutin)
                                 ? kSpecialEntranceCutin
                                 : kEntranceCutin,
                             false);
        }
        m_LivePlayables[k] = nullptr;
    }
    m_LivePlayableNum = 0;
    if (m_pBoss != nullptr) {
        if (release(m_pBoss)) {
            static_cast<CActBossBase*>(m_pBoss)->StartCutin(kEntranceCutin, false);
        }
        m_pBoss = nullptr;
    }
}
