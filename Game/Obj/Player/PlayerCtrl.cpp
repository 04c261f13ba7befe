/*
 * Runs the three player slots: it builds their bodies in the cast pools, ties each to a brain and
 * to the field's collision, and hands them to the cast registry every update. Init publishes the
 * controller and SetCastPool supplies the bodies; only then can Appear fill the slots, choosing by
 * character id between a playable, a common-enemy and a boss body that share BuildBody.
 * m_bZakoBody and m_bBossBody record that choice, and GetActor and GetPlayable read them to find a
 * slot's body. Switching characters exchanges slots 0 and 1 over two calls of ChangePadMode. Exit
 * withdraws the controller and releases what the slots held.
 */
#include "Game/Obj/Player/PlayerCtrl.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/ActionCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Sound/CriSound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>

namespace {

using platform::os::DebugPrint;

// The published controller: set by Init, withdrawn by Exit, null in between.
std::atomic<CPlayerCtrl*> g_instance{nullptr};

constexpr SoundId kChangeSound = 0x10008;

// Looks the controller up on each call instead of keeping a pointer, so it gives null once the
// controller is withdrawn.
CActPlayable* PlayerOfSlot(std::int32_t index) {
    const CPlayerCtrl* ctrl = CPlayerCtrl::GetInstance();
    return ctrl != nullptr ? ctrl->GetPlayable(index) : nullptr;
}

bool IsPlayerBodyId(std::int32_t id) { return id >= 0 && id < 70; }

// The motion and visibility-animation files a body plays from: its own set's, then the common one.
void BindMotionResources(CActCharacter* chara, std::int32_t id) {
    // The file numbers follow from the id. Body 5 gets 10070 and 10141, body 80 gets 10288 and no
    // visibility file (-1), body 96 gets 10419 and 10421; 10064 is common to all. The last branch
    // is meant for ids from 95 up.
    if (IsPlayerBodyId(id)) {
        chara->SetMotionResources(id + 10065, 10064, id + 10136);
    } else if (id >= 70 && id < 95) {
        chara->SetMotionResources(id + 10208, 10064, -1);
    } else {
        chara->SetMotionResources(id - 95 + 10418, 10064, id - 95 + 10420);
    }
}

} // namespace

// Frees the scripts under the numbers BuildBody selects them by: the id plus 2 for a body's own, 0
// for the common one. Ids outside 0 to 69, such as -1 for an empty slot, are skipped.
void ReleasePartyScripts(const std::int32_t party[kPlayerSlotNum]) {
    for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
        if (IsPlayerBodyId(party[i])) {
            CActionCtrl::FreeScript(party[i] + 2);
        }
    }
    CActionCtrl::FreeScript(0);
}

CPlayerCtrl::~CPlayerCtrl() {
    // After an explicit Exit the published pointer is no longer this one, so the teardown does not
    // run twice.
    if (g_instance.load() == this) {
        Exit();
    }
}

CPlayerCtrl* CPlayerCtrl::GetInstance() { return g_instance.load(); }

// Only forgets pointers and zeroes state; it frees nothing. m_Work is left alone on purpose of
// ownership: those areas belong to the controller until Exit or BuildBody frees them.
void CPlayerCtrl::Clear() {
    m_Num = 0;
    m_PlayablePool = m_ZakoPool = m_BossPool = nullptr;
    m_PlayableNum = m_ZakoNum = m_BossNum = 0;
    std::fill(std::begin(m_Playable), std::end(m_Playable), nullptr);
    m_pLentFirst = nullptr;
    m_SetupStep = m_SetupSlot = 0;
    m_DrainTarget = m_DrainRate = 0.0f;
    m_bChangePhase = 0;
    std::fill(std::begin(m_bZakoBody), std::end(m_bZakoBody), std::uint8_t{0});
    std::fill(std::begin(m_bBossBody), std::end(m_bBossBody), std::uint8_t{0});
    m_Defeats.Clear();
}

void CPlayerCtrl::Init() {
    // Clearing comes before publishing, so a caller of GetInstance finds empty slots rather than
    // leftovers.
    Clear();
    g_instance.store(this);
    SetPlayerSource(&PlayerOfSlot);
    m_PadBrain.Init();
    m_FriendAI.Init();
    m_AssaultBrain.Init();
}

void CPlayerCtrl::Exit() {
    // compare_exchange_strong overwrites its first argument when it fails, hence the local copy.
    // The player source is dropped only if this controller was the published one, so another
    // controller's registration survives.
    CPlayerCtrl* self = this;
    if (g_instance.compare_exchange_strong(self, nullptr)) {
        SetPlayerSource(nullptr);
    }
    for (void*& work : m_Work) {
        if (work != nullptr) {
            MemoryCtrl::Free(MemoryRegion::kGameCpu, work);
            work = nullptr;
        }
    }
    for (std::int32_t i = 0; i < m_PlayableNum; ++i) {
        PoolChara(kCastPoolPlayable, i)->Exit();
    }
    for (std::int32_t i = 0; i < m_ZakoNum; ++i) {
        PoolChara(kCastPoolZako, i)->Exit();
    }
    for (std::int32_t i = 0; i < m_BossNum; ++i) {
        PoolChara(kCastPoolZudize, i)->Exit();
    }
    m_PadBrain.Release();
    m_FriendAI.Release();
    m_AssaultBrain.Release();
    // Has to come last: the loops above need the pool pointers and counts that Clear resets.
    Clear();
}

// Asks for one body per slot of each of the three kinds, because any slot may turn out playable,
// common enemy or boss. The other kinds are asked for with 0.
std::int32_t* CPlayerCtrl::GetCastPoolRequest(std::int32_t out[kCastPoolCount]) const {
    std::fill(out, out + kCastPoolCount, 0);
    out[kCastPoolPlayable] = kPlayerSlotNum;
    out[kCastPoolZako] = kPlayerSlotNum;
    out[kCastPoolZudize] = kPlayerSlotNum;
    return out;
}

void CPlayerCtrl::SetCastPool(void* const pools[kCastPoolCount]) {
    // A pool counts as empty when its memory or its kind entry is missing. The rest of the class
    // tests these counts, not the pointers, before it touches a pool.
    const auto count = [pools](CAST_POOL kind) {
        return pools[kind] != nullptr && GetCastPoolKind(kind) != nullptr ? kPlayerSlotNum : 0;
    };
    m_PlayablePool = pools[kCastPoolPlayable];
    m_ZakoPool = pools[kCastPoolZako];
    m_BossPool = pools[kCastPoolZudize];
    m_PlayableNum = count(kCastPoolPlayable);
    m_ZakoNum = count(kCastPoolZako);
    m_BossNum = count(kCastPoolZudize);
    for (std::int32_t i = 0; i < m_PlayableNum; ++i) {
        PoolChara(kCastPoolPlayable, i)->ResetData();
    }
    for (std::int32_t i = 0; i < m_ZakoNum; ++i) {
        PoolChara(kCastPoolZako, i)->ResetData();
    }
    for (std::int32_t i = 0; i < m_BossNum; ++i) {
        PoolChara(kCastPoolZudize, i)->ResetData();
    }
    for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
        // Slots and pool indices start out equal; SwapPartner later exchanges the first two
        // entries, after which slot 0 may hold pool body 1.
        m_Playable[i] = i < m_PlayableNum ? PoolPlayable(i) : nullptr;
    }
}

// Steps through the pool by the size of the kind's objects. Neither the pool nor the kind entry is
// checked here, so callers must first compare the index with that kind's count.
void* CPlayerCtrl::PoolObject(CAST_POOL kind, std::int32_t i) const {
    void* pool = kind == kCastPoolPlayable ? m_PlayablePool : kind == kCastPoolZako ? m_ZakoPool : m_BossPool;
    const CastPoolKind* entry = GetCastPoolKind(kind);
    return static_cast<std::uint8_t*>(pool) + static_cast<std::uint64_t>(i) * entry->size;
}

CActCharacter* CPlayerCtrl::PoolChara(CAST_POOL kind, std::int32_t i) const {
    return static_cast<CActCharacter*>(GetCastPoolKind(kind)->castPart(PoolObject(kind, i)));
}

CActPlayable* CPlayerCtrl::PoolPlayable(std::int32_t i) const {
    return static_cast<CActPlayable*>(PoolChara(kCastPoolPlayable, i));
}

// Finds the body of a slot whatever its kind. A slot flagged as common enemy or boss never falls
// back to the playable body, even when its own pool is too small. Unlike GetPlayable, it does not
// consider m_pLentFirst.
CActCharacter* CPlayerCtrl::GetActor(std::int32_t i) const {
    if (i < 0 || i >= kPlayerSlotNum) {
        return nullptr;
    }
    if (m_bZakoBody[i] != 0) {
        return i < m_ZakoNum ? PoolChara(kCastPoolZako, i) : nullptr;
    }
    if (m_bBossBody[i] != 0) {
        return i < m_BossNum ? PoolChara(kCastPoolZudize, i) : nullptr;
    }
    return i < m_PlayableNum ? m_Playable[i] : nullptr;
}

CActPlayable* CPlayerCtrl::GetPlayable(std::int32_t i) const {
    // The lent body takes precedence for slot 0 before the body flags are looked at, so it is
    // returned even when that slot holds an enemy body.
    if (i == 0 && m_pLentFirst != nullptr) {
        return m_pLentFirst;
    }
    if (i < 0 || i >= kPlayerSlotNum || m_bZakoBody[i] != 0 || m_bBossBody[i] != 0 || i >= m_PlayableNum) {
        return nullptr;
    }
    return m_Playable[i];
}

// The choice of brain per slot has to match the switch in AttachBrain; otherwise a body would
// point to one brain while another one drives it.
CBrainBase* CPlayerCtrl::SlotBrain(std::int32_t slot) {
    return slot == 0 ? static_cast<CBrainBase*>(&m_PadBrain)
                     : slot == 1 ? static_cast<CBrainBase*>(&m_FriendAI) : &m_AssaultBrain;
}

// The second half of the link: BuildBody tells the body its brain, this tells the brain its body.
// The slot's m_bZakoBody flag must already be set, since it picks the kind of attachment.
// `playable` vouches for the downcast, which is not checked at run time.
void CPlayerCtrl::AttachBrain(std::int32_t slot, CActCharacter* chara, bool playable) {
    auto* player = playable ? static_cast<CActPlayable*>(chara) : nullptr;
    switch (slot) {
    case 0:
        if (player != nullptr) {
            m_PadBrain.AttachPlayable(player);
        } else if (m_bZakoBody[0] != 0) {
            m_PadBrain.AttachZako(chara);
        } else {
            m_PadBrain.AttachCharacter(chara);
        }
        break;
    case 1:
        if (player != nullptr) {
            m_FriendAI.AttachPlayable(chara);
        } else if (m_bZakoBody[1] != 0) {
            m_FriendAI.AttachZako(chara);
        } else {
            m_FriendAI.AttachCharacter(chara);
        }
        break;
    default:
        if (player != nullptr) {
            m_AssaultBrain.AttachPlayable(player);
        } else if (m_bZakoBody[2] != 0) {
            m_AssaultBrain.AttachZako(chara);
        } else {
            m_AssaultBrain.AttachCharacter(chara);
        }
        break;
    }
}

// Hands the body the collision of the active field: either the field's own pieces or, for a
// virtual field, the virtual one. The virtual collision is set as the common data in both cases.
// With no active field the body keeps what it had.
void CPlayerCtrl::TouchField(CActCharacter* chara, bool withThird) const {
    CFieldCtrl* field = CFieldCtrl::GetActive();
    if (field == nullptr) {
        return;
    }
    if (!field->IsVirtual()) {
        chara->SetTouchData(field->GetCollision0(), field->GetCollision1(),
                            withThird ? field->GetCollision2() : nullptr);
    } else {
        chara->SetTouchDataAlt(field->GetVirtualCollision());
    }
    chara->SetTouchDataCommon(field->GetVirtualCollision());
}

// The part of the construction common to all three kinds. It returns false only when the work area
// cannot be allocated; missing action data is tolerated and merely leaves SetActionData out.
bool CPlayerCtrl::BuildBody(CActCharacter* chara, const EnemyAppearRecord& record, std::int32_t slot,
                            CBrainBase* brain) {
    const std::int32_t id = record.CharaId;
    // The character's action data, when its files are loaded.
    const sActionScript* script = CActionCtrl::SetScript(id + 2) ? CActionCtrl::GetScript(id + 2) : nullptr;
    const sActionScript* common = CActionCtrl::SetScriptSpecial(0) ? CActionCtrl::GetScript(0) : nullptr;
    CActionCtrl::SetCmnDate(id);
    chara->SetCharaId(id);
    // A slot owns one work area, so the one from an earlier body goes first. If the new allocation
    // fails the entry is null, and Exit passes over it.
    if (m_Work[slot] != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_Work[slot]);
    }
    m_Work[slot] = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, kPlayerWorkBytes);
    if (m_Work[slot] == nullptr) {
        DebugPrint("CPlayerCtrl::Appear: no work area for character %d of slot %d\n", id, slot);
        return false;
    }
    chara->Create(id, m_Work[slot], kPlayerWorkBytes);
    BindMotionResources(chara, id);
    if (script != nullptr && script->main != nullptr) {
        chara->SetActionData(script->animInfo, common != nullptr ? common->animInfo : nullptr, script->actionTable,
                             script->aiData);
    }
    // Common-enemy and boss bodies get the player type and team 0 as well, so by type and team
    // they count as players, not as opponents.
    chara->m_iObjType = OBJ_TYPE_PLAYER;
    chara->SetTeam(0);
    chara->SetBrain(brain);
    chara->SetLevelParam(record.Level, false);
    chara->SetDropItem(-1, 0);
    // Filled after the level is applied, so a maximum that depends on the level is already the
    // right one.
    chara->SetVitality(chara->GetMaxVitality());
    Vector4 pos = record.Pos;
    pos.w = 1.0f;
    chara->SetPos(pos);
    chara->SetRotation(record.Dir);
    chara->SetActive(1);
    chara->Activate();
    chara->SetAction(kActStand, 0);
    chara->SetDefeatTally(&m_Defeats);
    return true;
}

void CPlayerCtrl::Create(const EnemyAppearRecord& record, std::int32_t slot) {
    CActPlayable* player = slot < m_PlayableNum ? PoolPlayable(slot) : nullptr;
    if (record.CharaId == -1 || player == nullptr) {
        return;
    }
    // The physics takes its owner before the body's creation builds the chains on its parts.
    player->BindPhysics();
    if (!BuildBody(player, record, slot, SlotBrain(slot))) {
        return;
    }
    AttachBrain(slot, player, true);
    TouchField(player, true);
    ApplyPlayerDressMode(*player, record.DressMode);
    DebugPrint("CPlayerCtrl::Appear: character %d in slot %d, %d parts\n", record.CharaId, slot,
               player->GetPartsNum());
}

void CPlayerCtrl::CreateZK(const EnemyAppearRecord& record, std::int32_t slot) {
    // Set before anything can fail, because AttachBrain and GetActor depend on it. After a failure
    // the flag stays, and GetPlayable gives null for this slot.
    m_bZakoBody[slot] = 1;
    CActCharacter* zako = slot < m_ZakoNum ? PoolChara(kCastPoolZako, slot) : nullptr;
    if (zako == nullptr || !BuildBody(zako, record, slot, SlotBrain(slot))) {
        DebugPrint("CPlayerCtrl::Appear: no common-enemy body %d for slot %d\n", record.CharaId, slot);
        return;
    }
    AttachBrain(slot, zako, false);
    TouchField(zako, false);
    if (CCameraCtrl* cameras = CCameraCtrl::GetActive()) {
        cameras->SetTarget(static_cast<const CActCast*>(zako));
    }
}

// Takes the same path as CreateZK but from the boss pool. With the common-enemy flag clear,
// AttachBrain ends in AttachCharacter.
void CPlayerCtrl::CreateBS(const EnemyAppearRecord& record, std::int32_t slot) {
    m_bBossBody[slot] = 1;
    CActCharacter* boss = slot < m_BossNum ? PoolChara(kCastPoolZudize, slot) : nullptr;
    if (boss == nullptr || !BuildBody(boss, record, slot, SlotBrain(slot))) {
        DebugPrint("CPlayerCtrl::Appear: no boss body %d for slot %d\n", record.CharaId, slot);
        return;
    }
    AttachBrain(slot, boss, false);
    TouchField(boss, false);
    if (CCameraCtrl* cameras = CCameraCtrl::GetActive()) {
        cameras->SetTarget(static_cast<const CActCast*>(boss));
    }
}

// Fills the slots by id: 0 to 69 playable, 70 to 94 common enemy, 95 and 96 boss. Any other id
// makes no body, and only -1 does so without a debug message. A null record skips its slot, though
// its body flags have been cleared by then.
void CPlayerCtrl::Appear(const EnemyAppearRecord* player, const EnemyAppearRecord* partner,
                         const EnemyAppearRecord* third, bool bKeepPos) {
    std::fill(std::begin(m_bZakoBody), std::end(m_bZakoBody), std::uint8_t{0});
    std::fill(std::begin(m_bBossBody), std::end(m_bBossBody), std::uint8_t{0});
    const EnemyAppearRecord* records[kPlayerSlotNum] = {player, partner, third};
    for (std::int32_t slot = 0; slot < kPlayerSlotNum; ++slot) {
        const EnemyAppearRecord* record = records[slot];
        if (record == nullptr) {
            continue;
        }
        const std::int32_t id = record->CharaId;
        if (id >= 0 && id < 70) {
            // A body whose physics already exist keeps its place (slot 0 only without bKeepPos).
            CActPlayable* body = slot < m_PlayableNum ? PoolPlayable(slot) : nullptr;
            const bool built = body != nullptr && body->GetPhysics()->IsActive();
            Vector4 pos;
            Vector4 rot;
            if (built) {
                // The place is read before Create, which moves the body to the record's position.
                // With bKeepPos set, slot 0 stays at the record's position while slots 1 and 2 go
                // back to the saved one.
                body->GetPos(&pos);
                body->GetRot(&rot);
                body->GetPhysics()->Release();
            }
            Create(*record, slot);
            if (built && (slot != 0 || !bKeepPos)) {
                body->SetPos(pos);
                body->SetRotation(rot);
            }
        } else if (id >= 70 && id < 95) {
            CreateZK(*record, slot);
            if (CActCharacter* zako = slot == 0 ? GetActor(0) : nullptr) {
                zako->SetSubKind(1);
            }
        } else if (id == 95 || id == 96) {
            CreateBS(*record, slot);
        } else {
            if (id != -1) {
                DebugPrint("CPlayerCtrl::Appear: character %d of slot %d makes no body\n", id, slot);
            }
            continue;
        }
        if (CActCharacter* body = GetActor(slot)) {
            body->SetSpecialFlag(sMsnWrk.playerSpecial != 0 && IsSpecialFlagChara(id));
        }
        if (slot > 0) {
            if (CActCharacter* body = GetActor(slot)) {
                // Partners start hidden and with updates off, and Update does not register such
                // bodies. ChangePadMode turns updates on for the one that takes over.
                body->SetUpdateEnable(false);
                body->SetVisible(false);
                if (slot == 2) {
                    m_AssaultBrain.SetTouch(body->GetTouchChk());
                }
            }
        }
    }
}

// Meant to be called repeatedly until it returns true; each call does at most one step or moves on
// one slot. With no playable bodies, three calls pass over the slots and the fourth returns true.
// The counters are then back at 0, so it can run again.
bool CPlayerCtrl::UpdateSetupStep() {
    if (m_SetupSlot > 2) {
        m_SetupSlot = m_SetupStep = 0;
        return true;
    }
    CActPlayable* body = GetPlayable(m_SetupSlot);
    if (body != nullptr && body->HasParts()) {
        if (m_SetupStep == kPlayerSetupSteps) {
            ++m_SetupSlot;
            m_SetupStep = 0;
        } else {
            // The body's physics anim info, spread over frames: a step counts when its stage moved on.
            const std::int32_t stage = body->GetPhysics()->GetAnimStage();
            const std::uint8_t done = body->CreatePhysicsAnimInfo(body->GetCharaId() + 10065, 10064, 0);
            // A call that neither finishes nor changes the stage is not counted, so the same step
            // is tried again next time.
            if (done != 0 || body->GetPhysics()->GetAnimStage() != stage) {
                ++m_SetupStep;
            }
        }
        return false;
    }
    ++m_SetupSlot;
    return false;
}

void CPlayerCtrl::Update(CActCastThreadCtrl* registry) {
    CActPlayable* player = GetPlayable(0);
    if (player != nullptr && player->IsStateFlag(1)) {
        ChangePadMode();
    }
    for (std::int32_t slot = 0; slot < kPlayerSlotNum && registry != nullptr; ++slot) {
        CActCharacter* body = GetActor(slot);
        if (body == nullptr || !body->IsUpdateEnable()) {
            continue;
        }
        // Enemy bodies are registered as they are, but a playable one has to have its parts first.
        if (m_bZakoBody[slot] != 0 || m_bBossBody[slot] != 0 || body->HasParts()) {
            registry->RegistCast(body);
        }
    }
    // A target of 0 means no drain is pending. With gradualDrain the vitality falls by m_DrainRate
    // per update and is then set to the exact target; without it, it drops there at once.
    if (m_DrainTarget > 0.0f && player != nullptr) {
        if (sMsnWrk.gradualDrain != 0) {
            player->DrainVitality(m_DrainRate);
        }
        if (sMsnWrk.gradualDrain == 0 || player->GetVitality() <= m_DrainTarget) {
            player->SetVitality(m_DrainTarget);
            m_DrainTarget = 0.0f;
        }
    }
}

void CPlayerCtrl::PostUpdate(const Vyxlib::CCamera*) {
    const std::int32_t count = std::min<std::int32_t>(static_cast<std::int32_t>(m_Num), kPlayerSlotNum);
    for (std::int32_t slot = 0; slot < count; ++slot) {
        CActCharacter* body = GetActor(slot);
        if (body != nullptr && body->IsActive()) {
            // Overwrites the visibility on each call, so a value set elsewhere on an active body
            // lasts only until the next pass over its slot.
            body->SetVisible(body->IsDrawEnable());
        }
    }
}

void CPlayerCtrl::RequestVitalityDrain() {
    CActPlayable* player = GetPlayable(0);
    if (player == nullptr) {
        return;
    }
    const float v = player->GetVitality();
    // Takes 30% of the current vitality but does not go below 3% of the maximum. With a maximum of
    // 1000, 1000 falls to 700 and 40 falls to 30; at 25 the floor of 30 is higher, so nothing is
    // requested.
    const float target = std::max(0.7f * v, 0.03f * player->GetMaxVitality());
    if (target < v) {
        m_DrainTarget = target;
        m_DrainRate = (v - target) / kPlayerDrainFrames;
    }
}

// Switches the controlled character in two calls told apart by m_bChangePhase. The first exchanges
// the brains and brings the partner in; the second exchanges the slots and gives the pad back.
// Between them slot 0 still holds the old character, and Update makes the second call only while
// that one has state flag 1.
void CPlayerCtrl::ChangePadMode() {
    CActPlayable* a = GetPlayable(0);
    CActPlayable* b = GetPlayable(1);
    if (a == nullptr || b == nullptr) {
        return;
    }
    if (m_bChangePhase == 0) {
        m_PadBrain.SetEnable(false);
        const bool downed = a->GetVitality() <= 0.0f;
        const bool special = a->IsStateFlag(3);
        // Being down outranks the special state when both apply.
        m_FriendAI.SetMode(downed ? kFriendDown : special ? kFriendBusy : kFriendExit);
        Vector4 pos;
        Vector4 rot;
        a->GetPos(&pos);
        a->GetRot(&rot);
        m_FriendAI.AttachPlayable(a);
        m_PadBrain.AttachPlayable(b);
        a->SetBrain(&m_FriendAI);
        b->SetBrain(&m_PadBrain);
        a->SetFlags(2);
        if (a->IsMoveState(0)) {
            if (!special) {
                a->SetAction(kActRecover, 1);
            }
            b->SetAction(kActAction2, 2);
        } else if (a->IsMoveState(1)) {
            b->SetAction(kActRecover, 0);
            a->SetAction(kActStand, 0);
        }
        // Comes after the move-state actions so that a character without vitality ends in
        // kActDead, whatever was chosen above.
        if (downed) {
            a->SetAction(kActDead, 0);
        }
        if (a->IsStateFlag(2)) {
            b->SetAction(kActGuard, 2);
        }
        // The partner takes over the place saved from the old character, then gets one update,
        // move and sync by hand so that its state matches the new place at once.
        b->SetPos(pos);
        b->SetRotation(rot);
        b->SetUpdateEnable(true);
        b->Update(0, 1.0f, nullptr);
        b->UpdateMove();
        b->Sync();
        m_bChangePhase = 1;
        if (CEnemyCtrl* enemies = CEnemyCtrl::GetInstance()) {
            enemies->Retarget(a, b);
        }
        return;
    }
    StartArt();
    m_PadBrain.SetEnable(true);
    // StartArt has exchanged the slots, so index 1 is now the character just left and index 0 the
    // new one.
    GetPlayable(1)->SetVisible(true);
    m_bChangePhase = 0;
    GetPlayable(0)->CommandHishou();
    CriLib::CSound::PlayDefault(kChangeSound, 1.0f, 0);
}

// Passes rotation and heat on to the partner and completes the exchange. The copying has to
// precede SwapPartner, the camera target has to follow it: only then does slot 0 give the new
// character.
void CPlayerCtrl::StartArt() {
    CActPlayable* a = GetPlayable(0);
    CActPlayable* b = GetPlayable(1);
    if (a == nullptr || b == nullptr) {
        return;
    }
    Vector4 rot;
    a->GetRot(&rot);
    b->SetRotation(rot);
    b->SetHeatGauge(a->GetHeatGauge());
    b->SetHeatStock(a->GetHeatStock());
    b->SetFlags(33);
    Vector4 at;
    a->GetPos(&at);
    // The effect appears 1.0 above the old character's position. Without an active effect control
    // just the effect is left out.
    at.y += 1.0f;
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        EffectRequest request;
        InitEffectParam(&request, 0);
        std::snprintf(request.name, sizeof(request.name), "%s", "com_art_hatudou");
        request.position[0] = at.x;
        request.position[1] = at.y;
        request.position[2] = at.z;
        effects->RequestEffect(request);
    }
    SwapPartner();
    if (CCameraCtrl* cameras = CCameraCtrl::GetActive()) {
        cameras->SetTarget(static_cast<const CActCast*>(GetPlayable(0)));
    }
}

// Exchanges table entries only; the bodies stay where they are in the pool, and m_Work stays
// matched to the pool index. Both entries are then tied to their slot's brain again, in both
// directions, and either may be null.
bool CPlayerCtrl::SwapPartner() {
    std::swap(m_Playable[0], m_Playable[1]);
    if (m_Playable[0] != nullptr) {
        m_PadBrain.AttachPlayable(m_Playable[0]);
        m_Playable[0]->SetBrain(&m_PadBrain);
    }
    if (m_Playable[1] != nullptr) {
        m_FriendAI.AttachPlayable(m_Playable[1]);
        m_Playable[1]->SetBrain(&m_FriendAI);
    }
    return true;
}

// Gives bodies that have their parts the active field's collision again, for use once the field
// has changed.
void CPlayerCtrl::ResetTouchData() {
    for (std::int32_t slot = 0; slot < kPlayerSlotNum; ++slot) {
        CActCharacter* body = GetActor(slot);
        if (body != nullptr && body->HasParts()) {
            TouchField(body, true);
        }
    }
}

// Copies the results of the first pool body into the profile entry of its character. It does
// nothing if slot 0 holds an enemy body, the parts are missing or the id lies outside the table.
void CPlayerCtrl::ResetPlayer() {
    CActPlayable* player = m_PlayableNum > 0 ? PoolPlayable(0) : nullptr;
    if (player == nullptr || m_bZakoBody[0] != 0 || m_bBossBody[0] != 0 || !player->HasParts()) {
        return;
    }
    const std::int32_t id = player->GetCharaId();
    ProfileWork& profile = GetProfileWork();
    if (id < 0 || id >= static_cast<std::int32_t>(std::size(profile.entry))) {
        return;
    }
    const float damage = std::max(player->GetDamageTaken(), 0.0f);
    std::uint32_t* word = profile.entry[id].word;
    word[0] = player->GetKillCount();
    word[1] = static_cast<std::uint32_t>(player->GetComboBest());
    // Converting a float that does not fit is undefined, so the value is capped. 4294967040 is the
    // largest float below 2^32; from there on UINT32_MAX is stored.
    word[2] = damage < 4294967040.0f ? static_cast<std::uint32_t>(damage) : UINT32_MAX;
    // Negative scores become 0; converted directly they would wrap to huge values.
    word[3] = static_cast<std::uint32_t>(std::max(player->GetScore(), 0));
    word[4] = static_cast<std::uint32_t>(std::max(player->GetScore2(), 0));
    // Stores the float's bits, not a rounded number: 1.0 becomes 0x3F800000. A reader has to
    // convert the bits back.
    word[5] = std::bit_cast<std::uint32_t>(player->GetMaxVitality());
    for (std::int32_t k = 0; k < 3; ++k) {
        word[6 + k] = player->GetStyleStat(k);
    }
    word[9] = static_cast<std::uint32_t>(player->GetActKind());
    DebugPrint(
        "CPlayerCtrl::ResetPlayer: character %d, %u defeated, best combo %u, damage %u, experience %u\n", id,
        word[0], word[1], word[2], word[3]);
}

// Goes through the pool rather than the slots, so a switch of characters does not change the
// order; pool body 0 is stored last.
void CPlayerCtrl::StoreCharaState() const {
    for (std::int32_t i = std::min(m_PlayableNum, kPlayerSlotNum) - 1; i >= 0; --i) {
        const CActPlayable* body = PoolPlayable(i);
        if (body->HasParts()) {
            StorePlayDress(*body);
        }
    }
}

// Slot 0 is left out. For active bodies PostUpdate may set the visibility again.
void CPlayerCtrl::ShowPartners(bool bShow) {
    for (std::int32_t slot = 1; slot < kPlayerSlotNum; ++slot) {
        if (CActCharacter* body = GetActor(slot)) {
            body->SetVisible(bShow);
        }
    }
}
