/*
 * Takes ten online slots from lent pool bodies to live characters. RequestAppear stores a record
 * and a delay, Update counts the delay down, and Appear then removes the slot's old body, picks a
 * player or enemy body by character id, builds it through CreateBody and gives it brain, place and
 * vitality; RegisterCasts passes the living ones on. Init comes first because it resets brain
 * modes and delays, then SetCastPool, then SetLocalSlot or SetAISlot, then RequestAppear: a number
 * reaches only bodies already lent, and the brain is chosen on appearing. The start records are
 * statics that neither Init nor Exit touches.
 */
#include "Game/Obj/NetChara/NetCharaCtrl.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/ActionCtrl.h"
#include "Game/Global/ActionData.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Item/ItemGimmicks.h"
#include "Game/Obj/Item/StageTouch.h"
#include "Game/Obj/NetChara/NetCharacter.h"
#include "Game/Obj/ObjUtil.h"
#include "platform/os/DebugLog.h"

#include <atomic>

namespace {

std::atomic<CNetCharaCtrl*> g_instance{nullptr};
NetStartRecord g_startRecords[CNetCharaCtrl::kSlotNum];

bool SetStartField(std::int32_t slot, std::int32_t field, std::int32_t value) {
    if (slot < 0 || slot >= CNetCharaCtrl::kSlotNum) {
        return false;
    }
    g_startRecords[slot].field[field] = value;
    return true;
}

// Ids 0 to 69 take the player body and 70 to 94 the enemy one. CreateBody casts to CActPlayable on
// the first limit alone, so Appear must pick its body by the same one.
constexpr std::uint32_t kPlayerBodyLimit = 70;
constexpr std::uint32_t kZakoBodyLimit = 95;
constexpr std::int32_t kSuspendedState = 6;

// Returns a copy, so Appear can still place the smoke once the old body has exited.
Vector4 CentreOf(const CActCharacter& body) {
    Vector4 p;
    body.GetPos(&p);
    return p;
}

void ResetRequestedCamera(CCameraCtrl& cameras) {
    switch (cameras.m_eRequest) {
    case CAMERA_KIND_BACK:
        cameras.m_BackCamera.Reset();
        break;
    case CAMERA_KIND_LOCKON:
        cameras.m_LockOnCamera.Reset();
        break;
    case CAMERA_KIND_HORIZONTAL:
        cameras.m_HorizontalCamera.Reset();
        break;
    default:
        break;
    }
}

} // namespace

const NetStartRecord& GetNetStartRecord(std::int32_t slot) {
    static const NetStartRecord kNone;
    return slot >= 0 && slot < CNetCharaCtrl::kSlotNum ? g_startRecords[slot] : kNone;
}
bool SetNetStartValue0(std::int32_t slot, std::int32_t value) { return SetStartField(slot, 0, value); }
bool SetNetStartValue1(std::int32_t slot, std::int32_t value) { return SetStartField(slot, 1, value); }
bool SetNetStartValue2(std::int32_t slot, std::int32_t value) { return SetStartField(slot, 2, value); }
bool SetNetStartValue3(std::int32_t slot, std::int32_t value) { return SetStartField(slot, 3, value); }
bool SetNetStartValue4(std::int32_t slot, std::int32_t value) { return SetStartField(slot, 4, value); }
bool SetNetStartValue5(std::int32_t slot, std::int32_t value) { return SetStartField(slot, 5, value); }
void ClearNetStartRecords() {
    for (NetStartRecord& record : g_startRecords) {
        record = {};
    }
}

CNetCharaCtrl::~CNetCharaCtrl() {
    if (g_instance.load() == this) {
        Exit();
    }
}

CNetCharaCtrl* CNetCharaCtrl::GetInstance() { return g_instance.load(); }

void CNetCharaCtrl::Init() {
    g_instance.store(this);
    m_pad.Init();
    for (CBrainAI& brain : m_brains) {
        brain.Init();
    }
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        m_charas[i] = nullptr;
        m_brainMode[i] = 0;
        m_delay[i] = -1;
        m_areas[i] = nullptr;
        m_physicsPending[i] = false;
    }
    m_live = 0;
    m_spare = -1;
    m_localIndex = -1;
    m_cameraSnap = 0;
    // One block holds ten areas of 4 MiB, 40 MiB in all, with slot 3 starting at 12 MiB. Without
    // it the areas stay null, so CreateBody refuses and no slot gets a body.
    m_block = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, kWorkBytes);
    if (m_block == nullptr) {
        platform::os::DebugPrint("CNetCharaCtrl::Init: no work block of %llu bytes\n",
                                 static_cast<unsigned long long>(kWorkBytes));
        return;
    }
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        m_areas[i] = static_cast<std::uint8_t*>(m_block) + static_cast<std::uint64_t>(i) * kAreaBytes;
    }
}

void CNetCharaCtrl::Exit() {
    CNetCharaCtrl* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
    // The bodies were built on areas of the block, so they exit before it is freed.
    ReleaseCastPool();
    if (m_block != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_block);
        m_block = nullptr;
    }
}

std::int32_t* CNetCharaCtrl::GetCastPoolRequest(std::int32_t out[kCastPoolCount]) const {
    CActCastCtrlBase::GetCastPoolRequest(out);
    out[kCastPoolNetPlayable] = kSlotNum;
    out[kCastPoolNetZako] = kSlotNum;
    return out;
}

// Slot i's body lies i times the kind's size into its pool, and castPart turns that raw address
// into the cast. A missing pool or kind leaves the entry null.
void CNetCharaCtrl::SetCastPool(void* const pools[kCastPoolCount]) {
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        m_playables[i] = nullptr;
        m_zakos[i] = nullptr;
    }
    const CastPoolKind* playable = GetCastPoolKind(kCastPoolNetPlayable);
    const CastPoolKind* zako = GetCastPoolKind(kCastPoolNetZako);
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        if (pools[kCastPoolNetPlayable] != nullptr && playable != nullptr) {
            m_playables[i] = static_cast<CNetPlayable*>(playable->castPart(
                static_cast<std::uint8_t*>(pools[kCastPoolNetPlayable]) + static_cast<std::uint64_t>(i) * playable->size));
        }
        if (pools[kCastPoolNetZako] != nullptr && zako != nullptr) {
            m_zakos[i] = static_cast<CNetZako*>(zako->castPart(
                static_cast<std::uint8_t*>(pools[kCastPoolNetZako]) + static_cast<std::uint64_t>(i) * zako->size));
        }
        // A lent body starts from its cleared state: its role knows its cast only after the reset.
        if (m_playables[i] != nullptr) {
            m_playables[i]->ResetData();
        }
        if (m_zakos[i] != nullptr) {
            m_zakos[i]->ResetData();
        }
    }
}

// Both bodies of a slot exit, in use or not. Brain modes and the local slot stay, so GetLocalChara
// returns null until a body appears there again.
void CNetCharaCtrl::ReleaseCastPool() {
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        if (m_playables[i] != nullptr) {
            m_playables[i]->Exit();
        }
        if (m_zakos[i] != nullptr) {
            m_zakos[i]->Exit();
        }
        m_playables[i] = nullptr;
        m_zakos[i] = nullptr;
        m_charas[i] = nullptr;
        m_delay[i] = -1;
        m_physicsPending[i] = false;
    }
    m_live = 0;
}

// Goes to both bodies because the character id, which decides between them, comes only with the
// appearance record.
void CNetCharaCtrl::GiveNumber(std::int32_t slot, std::int32_t number) {
    if (number < 0) {
        return;
    }
    if (m_playables[slot] != nullptr) {
        m_playables[slot]->SetNumber(number);
    }
    if (m_zakos[slot] != nullptr) {
        m_zakos[slot]->SetNumber(number);
    }
}

void CNetCharaCtrl::SetLocalSlot(std::int32_t slot, std::int32_t number) {
    if (slot < 0 || slot >= kSlotNum) {
        return;
    }
    m_localIndex = slot;
    m_brainMode[slot] = 1;
    GiveNumber(slot, number);
}

// Modes 2 and 3 give the same brain in Appear; any other mode is refused and leaves the slot as it
// was.
void CNetCharaCtrl::SetAISlot(std::int32_t slot, std::int32_t number, std::uint32_t mode) {
    if (slot < 0 || slot >= kSlotNum || (mode != 2 && mode != 3)) {
        return;
    }
    m_brainMode[slot] = mode;
    GiveNumber(slot, number);
}

// A delay of 0 or more marks the slot as taken until Update puts back -1. The record is copied,
// but its dressData is only a pointer and must stay valid until the body appears.
bool CNetCharaCtrl::RequestAppear(std::int32_t slot, const NetAppearRecord& record, std::int8_t delay) {
    if (slot < 0 || slot >= kSlotNum || m_delay[slot] >= 0) {
        return false;
    }
    m_records[slot] = record;
    m_delay[slot] = delay;
    return true;
}

void CNetCharaCtrl::Update() {
    // A delay of 3 goes to 2, then 1, and the body appears in the third call. The delay returns to
    // -1 only after Appear, which frees the slot for a new request.
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        if (m_delay[i] <= 0) {
            continue;
        }
        if (--m_delay[i] == 0) {
            Appear(i, m_records[i]);
            m_delay[i] = -1;
        }
    }
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        CNetCharacter* net = nullptr;
        if (m_charas[i] != nullptr) {
            net = m_charas[i] == m_playables[i] ? static_cast<CNetCharacter*>(m_playables[i]) : m_zakos[i];
        }
        if (net != nullptr && net->TakeBallTest()) {
            if (IItemGimmicks* gimmicks = GetItemGimmicks()) {
                gimmicks->CheckScapegoatBall(CNetCharacter::kScapegoatBallChange);
            }
        }
    }
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        if (!m_physicsPending[i]) {
            continue;
        }
        CNetPlayable* body = m_playables[i];
        // A result of 0 asks for another call next frame; anything else ends the work, as does a
        // body that has left the slot or has no parts.
        m_physicsPending[i] = body != nullptr && m_charas[i] == body && body->HasParts() &&
                              body->CreatePhysicsAnimInfo(body->GetCharaId() + 10065, 10064, 0) == 0;
    }
    if (m_cameraSnap != 0) {
        m_cameraSnap = 0;
        if (CCameraCtrl* cameras = CCameraCtrl::GetActive()) {
            ResetRequestedCamera(*cameras);
        }
    }
}

// Visibility is set for every body in use, but registration also needs a slot with no pending
// delay, so a body about to be replaced can stay visible without being registered.
void CNetCharaCtrl::RegisterCasts(CActCastThreadCtrl& registry) {
    for (std::int32_t i = 0; i < kSlotNum; ++i) {
        CActCharacter* body = m_charas[i];
        if (body == nullptr) {
            continue;
        }
        body->SetVisible(body->IsDrawEnable());
        if (body->GetVitality() > 0.0f && body->IsUpdateEnable() && m_delay[i] < 0) {
            registry.RegistCast(body);
        }
    }
}

CActCharacter* CNetCharaCtrl::GetChara(std::int32_t i) const {
    return i >= 0 && i < kSlotNum ? m_charas[i] : nullptr;
}

// Suspend and resume must alternate, since each suspend overwrites the one saved state.
void CNetCharaCtrl::SuspendPad(bool resume) {
    if (resume) {
        m_pad.SetState(m_padStateBefore);
        return;
    }
    m_padStateBefore = m_pad.GetState();
    m_pad.SetState(kSuspendedState);
}

// Without a work area nothing is touched and false returns. Missing action data does not fail the
// build: the body is created all the same and just gets no SetActionData call.
bool CNetCharaCtrl::CreateBody(CActCharacter& body, const NetAppearRecord& record, std::int32_t slot) {
    if (m_areas[slot] == nullptr) {
        return false;
    }
    const auto id = static_cast<std::int32_t>(record.charaId);
    const bool playerBody = record.charaId < kPlayerBodyLimit;
    // The character's own and the common action data, as far as its set has loaded them.
    const sActionScript* own = CActionCtrl::SetScript(id + 2) ? CActionCtrl::GetScript(id + 2) : nullptr;
    const sActionScript* common = CActionCtrl::SetScriptSpecial(0) ? CActionCtrl::GetScript(0) : nullptr;
    CActionCtrl::SetCmnDate(id);
    body.SetCharaId(id);
    if (playerBody) {
        // The physics takes its owner before the body's creation builds the chains on its parts.
        static_cast<CActPlayable&>(body).BindPhysics();
        // The dress is lent for the Create call alone and set back to null after it, so the
        // record's pointer is not left for a later creation.
        static_cast<CActPlayable&>(body).SetCreateDress(record.dressData);
    }
    body.Create(id, m_areas[slot], kAreaBytes);
    if (playerBody) {
        static_cast<CActPlayable&>(body).SetCreateDress(nullptr);
        body.SetMotionResources(id + 10065, 10064, id + 10136);
    } else {
        body.SetMotionResources(id + 10208, 10064, -1);
    }
    if (own != nullptr && own->main != nullptr) {
        body.SetActionData(own->animInfo, common != nullptr ? common->animInfo : nullptr, own->actionTable,
                           own->aiData);
    }
    return true;
}

void CNetCharaCtrl::Appear(std::int32_t slot, const NetAppearRecord& record) {
    CActCharacter* old = m_charas[slot];
    if (old != nullptr) {
        // The old body goes in a puff of smoke; a player body's effects stay with its owner.
        const Vector4 at = CentreOf(*old);
        if (old != m_playables[slot]) {
            old->StopEffects();
        }
        // The old body exits before the new one is built: both use the slot's area, and they are
        // the same object when player follows player or enemy follows enemy.
        old->Exit();
        PlayEffectAtPos("com_doron00", at);
        m_charas[slot] = nullptr;
    } else {
        ++m_live;
    }
    // The copy lets the level be fixed by body kind, so the level the request carries has no
    // effect.
    NetAppearRecord r = record;
    CActCharacter* body = nullptr;
    const bool playerBody = r.charaId < kPlayerBodyLimit;
    if (playerBody) {
        body = m_playables[slot];
        r.level = kPlayerLevel;
    } else if (r.charaId < kZakoBodyLimit) {
        body = m_zakos[slot];
        r.level = kZakoLevel;
    } else {
        platform::os::DebugPrint("CNetCharaCtrl::Appear: character %u of slot %d has no body\n", r.charaId, slot);
    }
    if (body == nullptr || !CreateBody(*body, r, slot)) {
        return;
    }
    // Mode 1 takes the pad brain, 2 and 3 the slot's own AI brain. Mode 0 gives none, and then the
    // level parameters are not set either.
    CBrainBase* brain = m_brainMode[slot] == 1                              ? static_cast<CBrainBase*>(&m_pad)
                        : m_brainMode[slot] == 2 || m_brainMode[slot] == 3 ? &m_brains[slot]
                                                                            : nullptr;
    if (brain != nullptr) {
        body->SetBrain(brain);
        if (brain == &m_pad) {
            // The pad brain is shared, so with an enemy body it is attached to null rather than
            // left on an earlier player body.
            m_pad.AttachPlayable(playerBody ? static_cast<CActPlayable*>(body) : nullptr);
        } else if (playerBody) {
            m_brains[slot].AttachPlayable(body);
        } else {
            m_brains[slot].AttachZako(body);
        }
        body->SetLevelParam(r.level, false);
        if (brain != &m_pad) {
            // The character's own AI rules, at the slot's AI level.
            const sActionScript* own = CActionCtrl::GetScript(static_cast<std::int32_t>(r.charaId) + 2);
            m_brains[slot].SetAIData(own != nullptr && own->main != nullptr ? own->aiData : nullptr,
                                     kAiLevelBase + r.aiLevel, own != nullptr ? own->actionTable : nullptr);
        }
    }
    Vector4 pos = r.pos;
    pos.w = 1.0f;
    body->SetPos(pos);
    body->SetRotation(r.rot);
    if (old != nullptr) {
        // A replacement shows two puffs, one where the old body stood and one here; a first
        // appearance shows none.
        PlayEffectAtPos("com_doron00", pos);
    }
    body->SetActive(1);
    body->Activate();
    body->SetAction(kActStand, 0);
    if (playerBody) {
        auto* playable = static_cast<CNetPlayable*>(body);
        // The chains were built where the body was made: they start at its place.
        playable->GetPhysics()->ResetToPose();
        playable->GetRole().SetCostumeSet(r.dress != 0 ? 1 : 0);
        playable->ResetBrainTarget();
    }
    body->SetHeatStock(kHeatLevel);
    SetStageTouch(*body);
    // Every slot is its own side; the local one plays as the player.
    body->m_iObjType = OBJ_TYPE_PLAYER;
    body->SetTeam(slot);
    body->SetDropItem(-1, 0);
    body->SetVitality(body->GetMaxVitality());
    // For an enemy body this also clears a flag left by an earlier player body in the slot.
    m_physicsPending[slot] = playerBody;
    if (brain == &m_pad) {
        if (CCameraCtrl* cameras = CCameraCtrl::GetActive()) {
            cameras->SetTarget(static_cast<const CActCast*>(body));
            cameras->RequestDefaultCamera(false);
        }
    }
    // Stored last, so GetChara returns null for the slot while the body is being set up, and an
    // early return above leaves the slot empty.
    m_charas[slot] = body;
}
