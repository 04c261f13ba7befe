/*
 * Keeps three process-wide links (the player source, the cut-in field and the rides) and the
 * simpler rules of a player character: counters, state flags, vitality, scripted motions, mounting
 * and cut-ins. Other code installs the links through the setters, and each can be null, so the
 * methods that use them give up before changing the character. The rest works on the character's
 * own members, where flag 0 with its timer and the queued motion carry state from one update to
 * the next.
 */
#include "Game/Obj/Playable/ActPlayable.h"

#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/PlayableRides.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "Game/Obj/Zako/Ride.h"
#include "Game/Sound/DefSound.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>

namespace {

// The release store pairs with the acquire load: a thread that reads a pointer also sees the
// set-up its installer finished before storing it. The objects are borrowed, and nothing here
// deletes them.
std::atomic<PlayerSource> g_playerSource{nullptr};
std::atomic<IPlayerCutinField*> g_cutinField{nullptr};
std::atomic<IPlayableRides*> g_rides{nullptr};

// Each callback turns the raw pointer back into CActPlayable first, because a direct cast from
// void* to a base class would apply no base offset.
const CastPoolKind kPlayablePoolKind{
    sizeof(CActPlayable), [](void* place) { new (place) CActPlayable; },
    [](void* object) { static_cast<CActPlayable*>(object)->~CActPlayable(); },
    [](void* object) { return static_cast<CActCast*>(static_cast<CActPlayable*>(object)); }};

// Compares b with the room left above a, so the test itself cannot wrap: with a at 0xFFFFFFF0 the
// room is 15, and adding 32 gives the maximum.
std::uint32_t SaturatingAdd(std::uint32_t a, std::uint32_t b) {
    return b > std::numeric_limits<std::uint32_t>::max() - a ? std::numeric_limits<std::uint32_t>::max() : a + b;
}

} // namespace

void SetPlayerSource(PlayerSource source) {
    g_playerSource.store(source, std::memory_order_release);
}

CActPlayable* GetPlayerCharacter(std::int32_t index) {
    const PlayerSource source = g_playerSource.load(std::memory_order_acquire);
    return source != nullptr ? source(index) : nullptr;
}

CActPlayable* GetLocalPlayer() {
    return GetPlayerCharacter(0);
}

void SetPlayerCutinField(IPlayerCutinField* field) {
    g_cutinField.store(field, std::memory_order_release);
}

IPlayerCutinField* GetPlayerCutinField() {
    return g_cutinField.load(std::memory_order_acquire);
}

void SetPlayableRides(IPlayableRides* rides) {
    g_rides.store(rides, std::memory_order_release);
}

IPlayableRides* GetPlayableRides() {
    return g_rides.load(std::memory_order_acquire);
}

void RegisterPlayablePoolKind() {
    SetCastPoolKind(kCastPoolPlayable, &kPlayablePoolKind);
}

const CastPoolKind& CActPlayable::PoolKind() {
    return kPlayablePoolKind;
}

CActPlayable::CActPlayable() {
    m_NextScriptMotion = PlayerScriptMotion{};
}

CActPlayable::~CActPlayable() {
    m_Physics.Release();
}

void CActPlayable::ClearOwnFields() {
    // Assigns only the CActPlayableFields part; the role, the physics and the dress for the next
    // Create keep their values.
    static_cast<CActPlayableFields&>(*this) = CActPlayableFields{};
}

void CActPlayable::AddPlayCount(std::int32_t index, std::uint32_t n) {
    // A negative index would write before the counters.
    if (index < 0 || index >= kPlayCountSize) {
        return;
    }
    m_PlayCount[index] = SaturatingAdd(m_PlayCount[index], n);
}

std::uint32_t CActPlayable::GetPlayCount(std::int32_t index) const {
    return index >= 0 && index < kPlayCountSize ? m_PlayCount[index] : 0;
}

void CActPlayable::AddEarnedExp(std::uint32_t n) {
    m_EarnedExp = SaturatingAdd(m_EarnedExp, n);
    // The game total receives the full n even when this character's own sum has stopped at its
    // maximum.
    CGameCom::AddTotalExp(n);
}

void CActPlayable::SetStateFlag(std::int32_t bit) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such bits are
    // ignored.
    if (bit >= 0 && bit < 32) {
        m_StateFlags |= 1u << bit;
    }
}

void CActPlayable::ClearStateFlag(std::int32_t bit) {
    if (bit >= 0 && bit < 32) {
        m_StateFlags &= ~(1u << bit);
    }
}

bool CActPlayable::IsStateFlag(std::int32_t bit) const {
    return bit >= 0 && bit < 32 && (m_StateFlags >> bit & 1u) != 0;
}

// Counts down only while flag 0 is set. With 1.5 left and a dt of 2.0 the time falls to -0.5: flag
// 1 replaces flag 0 and the time returns to 0, so the expiry happens once.
void CActPlayable::UpdateStateTime(float dt) {
    if (!IsStateFlag(kPlayerStateTimed)) {
        return;
    }
    m_StateTime -= dt;
    if (m_StateTime <= 0.0f) {
        SetStateFlag(kPlayerStateTimedOut);
        ClearStateFlag(kPlayerStateTimed);
        m_StateTime = 0.0f;
    }
}

void CActPlayable::DrainVitality(float amount) {
    if (m_warpTime > 0.0f || GetVitality() <= 0.0f || amount <= 0.0f) {
        return;
    }
    SetVitality(std::min(GetVitality() - amount, GetMaxVitality()));
    // A drain also drops the regeneration limit, which PayLifeCost leaves alone.
    m_lifeRegenMax = 0.0f;
}

void CActPlayable::PayLifeCost(float amount) {
    if (m_warpTime > 0.0f || GetVitality() <= 0.0f) {
        return;
    }
    // Unlike DrainVitality, a negative amount passes here and raises vitality, which is why the
    // maximum caps the result.
    SetVitality(std::min(GetVitality() - amount, GetMaxVitality()));
}

bool CActPlayable::IsLoopAction() const {
    if (m_actKind == kActScript && m_actNo >= 8 && m_actNo <= 10) {
        return true;
    }
    return m_actKind == 5 || (m_actKind == kActAttack && m_actNo >= 6 && m_actNo <= 8);
}

bool CActPlayable::IsActionBreakable() const {
    const std::int32_t id = m_charaId;
    const bool lockedChara = id == 0 || id == 5 || id == 10 || id == 15 || id == 21;
    // Number 10 counts as a loop only in the script kind or in kind 5, since the attack range ends
    // at 8; the listed characters cannot be broken out of it.
    return !(IsLoopAction() && m_actNo == 10 && lockedChara);
}

bool CActPlayable::HasHisyoMotion(std::int32_t number) const {
    if (GetPlayWork().finalBattle != 0 && !IsPadBrain()) {
        return false;
    }
    return HasActionMotion(kActScript, number);
}

void CActPlayable::PlayScriptMotion(const PlayerScriptMotion* record, const PlayerScriptMotion* next) {
    if (record != nullptr) {
        CastAnimPlay play;
        play.pMotion = record->motion;
        play.fStart = record->start;
        play.fEnd = record->loopEnd;
        play.fBlend1Rate = record->blend;
        play.bLoop = record->loop;
        PlayAnim(GetBodyPart(), play);
    }
    // Without a next record the queue is emptied, even when no motion was started above.
    m_NextScriptMotion = next != nullptr ? *next : PlayerScriptMotion{};
}

void CActPlayable::UpdateScriptMotion() {
    if (IsAnimEnd(GetBodyPart()) && m_NextScriptMotion.motion != nullptr) {
        // The copy stays valid while PlayScriptMotion resets the member, and the null next makes a
        // queued motion start only once.
        const PlayerScriptMotion queued = m_NextScriptMotion;
        PlayScriptMotion(&queued, nullptr);
    }
}

bool CActPlayable::IsAction(std::int32_t kind, std::int32_t number) const {
    return CActCharacter::IsAction(kind, number);
}

std::int32_t CActPlayable::GetPartIndexByKind(std::int32_t kind) const {
    // The role's kinds here are its motion kinds (0 the body of the current form, 1 the face, 2 the hair,
    // 3 the costume layer, 4 to 10 the weapons), not the raw part slots of a model set.
    return m_Role.GetMotionPart(kind);
}

std::int32_t CActPlayable::GetPartIndex(std::int32_t entry) const {
    // The motion entries name role part kinds in this order.
    constexpr std::int32_t kEntryKinds[] = {0, 2, 1, 4, 5, 6, 7, 8, 9, 10, 11};
    if (entry < 0 || entry >= static_cast<std::int32_t>(std::size(kEntryKinds))) {
        return -1;
    }
    // Entries 1 and 2 swap kinds: entry 1 gives kind 2, the hair, and entry 2 gives kind 1, the
    // face.
    return entry == 0 ? GetBodyPart() : GetPartIndexByKind(kEntryKinds[entry]);
}

std::int32_t CActPlayable::GetCutinVoiceChara() const {
    return m_charaId == 11 && m_AltFormVoice != 0 ? 46 : m_charaId;
}

bool CActPlayable::TryRideOn() {
    const IPlayableRides* rides = GetPlayableRides();
    if (GetAttack() != nullptr || IsTransform() || rides == nullptr) {
        return false;
    }
    // The search answers only a waiting ride nobody rides; the mount is a request the ride takes in its
    // own update.
    CActRide* ride = rides->FindRideNear(this);
    if (ride == nullptr) {
        return false;
    }
    // Reached only with a ride found, so a failed search leaves the current action running.
    SetAction(kActStand, 16);
    ride->Mount(this);
    return true;
}

void CActPlayable::StartCutin(std::int32_t kind, bool flag) {
    IPlayerCutinField* field = GetPlayerCutinField();
    // Tested before anything changes, so a refused call leaves the voice and the action as they
    // were.
    if (field == nullptr || field->IsCutinCast(this, kind)) {
        return;
    }
    if (m_voiceHandle >= 0) {
        CDefSound::StopSound(m_voiceHandle);
    }
    m_voiceHandle = -1;
    m_voiceRecord = -1;
    SetAction(kActStand, 0);
    const bool stopStage = kind == 7 || kind == 17 || kind == 29 || kind == 30 || kind == 31;
    field->StartCutin(kind, this, GetLocalPlayer(), nullptr, 0, false, flag, stopStage);
    m_HeadActKind = -1;
    if (m_Physics.IsActive()) {
        m_Physics.Update(true);
    }
}
