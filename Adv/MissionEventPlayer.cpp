/*
 * Runs a mission's story event on the live stage: it takes the event id from the placement
 * records, starts the event controller, and carries out the controller's requests on characters,
 * effects, sounds and files. CheckTrigger stores the id, TryStart uses it, and TakeFinished spends
 * it, so they belong in that order. TryStart also fills the cast table, which pairs character ids
 * with bodies this object does not own. Requests that name a character look it up through
 * FindChara, so what that returns decides whom the event acts on.
 */
#include "Adv/MissionEventPlayer.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Placement/DataCast.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Sound/CriSound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr std::int16_t kEventAreaType = 33;
constexpr std::int32_t kEventFileCategory = 7;
// The command file is also one of the boot's resident files: requested again, never freed here.
constexpr FileId kEventFiles[] = {kEventMotionList, kEventMotionTable, kEventMessageFile, kEventCameraFile};
constexpr const char* kEffectJoints[2] = {"ido", "hips"};

} // namespace

void CMissionEventPlayer::Init() {
    m_ctrl.SetStage(this);
    m_ctrl.Init();
    m_eventId = -1;
    // An emptied slot holds id -1 and no body; FindChara rejects negative ids, so it can never
    // match.
    std::fill(std::begin(m_cast), std::end(m_cast), CastMember{});
    m_castBound = false;
    m_eventCamera = false;
}

void CMissionEventPlayer::Exit() {
    // The controller exits while the cast is still bound, so a callback it makes on the way out
    // can still find its characters.
    m_ctrl.Exit();
    m_eventId = -1;
    std::fill(std::begin(m_cast), std::end(m_cast), CastMember{});
    m_castBound = false;
    if (m_stage == nullptr) {
        return;
    }
    // The layout's files and the camera file are shared with the story and the boot's resident set:
    // only the event's own tables go.
    for (FileId id : {kEventMotionList, kEventMotionTable, kEventMessageFile}) {
        m_stage->StageFiles().FreeData(id);
    }
}

void CMissionEventPlayer::PreloadFiles() {
    CMissionEventCtrl::PreloadFiles();
    // The controller's own preload has run by now; only the requests below need the stage's file
    // holder.
    if (m_stage == nullptr) {
        return;
    }
    m_stage->StageFiles().RequestLoad(kEventCommandFile, kEventFileCategory);
    for (FileId id : kEventFiles) {
        m_stage->StageFiles().RequestLoad(id, kEventFileCategory);
    }
}

void CMissionEventPlayer::SetData() {
    m_ctrl.SetData();
}

// Searches the blocks in order and stops at the first usable id. Event 0 is valid, since only
// negative values mean none. On false, *triggerIndex is left as the caller had it.
bool CMissionEventPlayer::CheckTrigger(std::int32_t* triggerIndex) {
    m_eventId = -1;
    if (m_stage == nullptr) {
        return false;
    }
    // The mission's first event area of type 33 names the event its trigger plays.
    const CPlacementData& placement = m_stage->Work().placement;
    for (std::int32_t block = 0; block < CPlacementData::kBlockCount && m_eventId < 0; ++block) {
        const CDataCast* cast = placement.GetCast(kPlacementCategoryEvents, block);
        const std::int32_t count = placement.GetRecordNum(kPlacementCategoryEvents, block);
        for (std::int32_t i = 0; cast != nullptr && i < count; ++i) {
            PlacementRecord record{};
            if (cast->GetData(&record, i) && record.event.EventType == kEventAreaType) {
                m_eventId = record.event.Value[0];
                // This leaves only the current block. A matching record whose value is negative
                // does not end the search: the outer loop goes on to the next block.
                break;
            }
        }
    }
    if (m_eventId < 0) {
        return false;
    }
    *triggerIndex = m_eventId;
    return true;
}

void CMissionEventPlayer::Update(float dt) {
    m_ctrl.Update(dt);
}

// Refuses while an event runs or while a finished one has not been collected by TakeFinished. On
// success the cast table stays bound until TakeFinished, Exit or Init empties it.
bool CMissionEventPlayer::TryStart(const MissionTriggerContext& context) {
    if (m_eventId < 0 || m_ctrl.IsRunning() || m_ctrl.IsFinished()) {
        return false;
    }
    MissionEventStart start;
    std::memcpy(start.pos, context.pos, sizeof(start.pos));
    start.eventId = m_eventId;
    // Slots the controller does not fill stay -1 and are skipped below. The initializer covers
    // four slots; if kCastCount grew, the added ones would start at 0, which passes for a
    // character id.
    std::int32_t cast[CMissionEventCtrl::kCastCount] = {-1, -1, -1, -1};
    m_ctrl.GetEventCast(cast, m_eventId, false);
    for (std::int32_t i = 0; i < CMissionEventCtrl::kCastCount; ++i) {
        m_cast[i] = CastMember{cast[i], nullptr};
        start.cast[i].chara = cast[i];
        if (cast[i] < 0) {
            continue;
        }
        // The party first: a player body may share the leader's id.
        for (CActCharacter* c : {context.player, context.partner}) {
            if (m_cast[i].body == nullptr && c != nullptr && c->GetCharaId() == cast[i]) {
                m_cast[i].body = c;
            }
        }
        // The loop condition skips the enemies altogether when the party supplied the body, and
        // otherwise stops at the first enemy with the id.
        for (std::int32_t e = 0; m_cast[i].body == nullptr && e < context.enemyNum; ++e) {
            CActCharacter* c = context.enemies[e];
            if (c != nullptr && c->GetCharaId() == cast[i]) {
                m_cast[i].body = c;
                // Only members taken from the enemy list carry this flag; party members and
                // missing ones keep the default.
                start.cast[i].flags = 1;
            }
        }
        // A missing character does not stop the event. Its slot keeps the id with a null body, and
        // requests for it find nobody.
        if (m_cast[i].body == nullptr) {
            platform::os::DebugPrint("CMissionEventPlayer: event %d: no character %d on the stage\n", m_eventId,
                                     cast[i]);
        }
    }
    // Set ahead of Start so that a callback made during it sees this cast and not FindChara's
    // fallback to the party.
    m_castBound = true;
    m_eventCamera = false;
    // A refused start undoes the binding but keeps m_eventId, so a later call can try the same
    // event again.
    if (!m_ctrl.Start(start)) {
        std::fill(std::begin(m_cast), std::end(m_cast), CastMember{});
        m_castBound = false;
        return false;
    }
    platform::os::DebugPrint("CMissionEventPlayer: event %d starts\n", m_eventId);
    return true;
}

// Reports the end of an event once. *music is written on every call: the controller's music when
// its flags say it took some, otherwise -1.
bool CMissionEventPlayer::TakeFinished(std::int32_t* music) {
    *music = -1;
    if (!m_ctrl.IsFinished()) {
        return false;
    }
    if ((m_ctrl.GetFlags() & CMissionEventCtrl::kMusicTaken) != 0) {
        *music = m_ctrl.GetMusic();
    }
    // Flags and music are read before this call, so the result does not depend on what clearing
    // resets.
    m_ctrl.ClearFinished();
    // One event a mission: its trigger is spent.
    m_eventId = -1;
    std::fill(std::begin(m_cast), std::end(m_cast), CastMember{});
    m_castBound = false;
    platform::os::DebugPrint("CMissionEventPlayer: the event finished: play resumes\n");
    return true;
}

// The bound cast comes first, and the first slot with both the id and a body wins. The player
// slots are tried only while no cast is bound.
CActCharacter* CMissionEventPlayer::FindChara(std::int32_t chara) {
    if (m_stage == nullptr || chara < 0) {
        return nullptr;
    }
    for (const CastMember& member : m_cast) {
        if (member.chara == chara && member.body != nullptr) {
            return member.body;
        }
    }
    // A member the trigger did not find stays absent; an event the stage started without its trigger
    // plays on the party.
    if (m_castBound) {
        return nullptr;
    }
    CPlayerCtrl& players = m_stage->Work().playerCtrl;
    for (std::int32_t i = 0; i < kPlayerSlotNum; ++i) {
        CActPlayable* p = players.GetPlayable(i);
        if (p != nullptr && p->GetCharaId() == chara) {
            return p;
        }
    }
    return nullptr;
}

CActPlayable* CMissionEventPlayer::FindPlayable(std::int32_t chara) {
    // Null both for an absent character and for one that is not playable, so callers need a single
    // test.
    return dynamic_cast<CActPlayable*>(FindChara(chara));
}

std::int32_t CMissionEventPlayer::GetPlayState() {
    return m_stage != nullptr ? m_stage->Work().playerCtrl.GetPadBrain().GetState() : 0;
}

void CMissionEventPlayer::SetPlayState(std::int32_t state) {
    if (m_stage != nullptr) {
        m_stage->Work().playerCtrl.GetPadBrain().SetState(state);
    }
}

// Slot 0 is the player asked for here; -1 stands for no stage or an empty slot, and FindChara
// turns that id away.
std::int32_t CMissionEventPlayer::GetPlayerChara() {
    CActPlayable* p = m_stage != nullptr ? m_stage->Work().playerCtrl.GetPlayable(0) : nullptr;
    return p != nullptr ? p->GetCharaId() : -1;
}

// On false, pos is left untouched, so the caller must test the result before using it.
bool CMissionEventPlayer::GetCharaPos(std::int32_t chara, float pos[3]) {
    CActCharacter* c = FindChara(chara);
    if (c == nullptr) {
        return false;
    }
    Vector4 p{};
    c->GetPos(&p);
    pos[0] = p.x;
    pos[1] = p.y;
    pos[2] = p.z;
    return true;
}

void CMissionEventPlayer::PlaceChara(std::int32_t chara, const float pos[3]) {
    if (CActCharacter* c = FindChara(chara)) {
        c->SetPos(Vector4{pos[0], pos[1], pos[2], 1.0f});
    }
}

// Moves by kWalkStep per call with no time scaling, and keeps the height. The direction is not
// normalized: (0.6, 0.8) moves 1.2 in x and 1.6 in z, a step of 2, while a longer vector moves
// further.
void CMissionEventPlayer::MoveChara(std::int32_t chara, float dirX, float dirZ) {
    CActCharacter* c = FindChara(chara);
    if (c == nullptr) {
        return;
    }
    Vector4 p{};
    c->GetPos(&p);
    c->SetPos(Vector4{p.x + dirX * kWalkStep, p.y, p.z + dirZ * kWalkStep, 1.0f});
}

bool CMissionEventPlayer::IsEventMode(std::int32_t chara) {
    const CActPlayable* p = FindPlayable(chara);
    return p != nullptr && p->IsEventMode();
}

void CMissionEventPlayer::SetEventMode(std::int32_t chara, bool on) {
    if (CActPlayable* p = FindPlayable(chara)) {
        p->SetEventMode(on);
    }
}

// Sets an absolute yaw and resets the other two angles to zero; it does not add to the current
// facing.
void CMissionEventPlayer::TurnChara(std::int32_t chara, float radians) {
    if (CActCharacter* c = FindChara(chara)) {
        c->SetRotation(Vector4{0.0f, radians, 0.0f, 0.0f});
    }
}

void CMissionEventPlayer::PlayEventMotion(std::int32_t chara, const MissionEventMotion* motions, std::int32_t count,
                                          std::int32_t coreMotion) {
    CActCharacter* c = FindChara(chara);
    if (c == nullptr || m_stage == nullptr) {
        return;
    }
    // Reaches every kind of character, before the cast that lets only playable ones go on to the
    // motions.
    c->SetEventValue(coreMotion);
    CActPlayable* p = dynamic_cast<CActPlayable*>(c);
    if (p == nullptr) {
        platform::os::DebugPrint("CMissionEventPlayer: character %d plays no event motions\n", chara);
        return;
    }
    PlayerEventMotion requests[2];
    const std::int32_t listed = m_stage->StageFiles().GetRuvCount(kEventMotionList);
    for (std::int32_t i = 0; i < count && i < 2; ++i) {
        const MissionEventMotion& m = motions[i];
        requests[i].motion = m_stage->StageFiles().GetRuv(kEventMotionList, m.motion);
        if (requests[i].motion == nullptr) {
            platform::os::DebugPrint("CMissionEventPlayer: file %d has no motion %d (%d listed)\n", kEventMotionList,
                                     m.motion, listed);
            // Only a missing first motion cancels the play. A missing second is logged and leaves
            // its request with a null motion.
            if (i == 0) {
                return;
            }
            continue;
        }
        requests[i].start = static_cast<float>(m.first);
        requests[i].loopEnd = static_cast<float>(m.second);
        requests[i].blend = static_cast<float>(m.blend);
        requests[i].loop = m.loop != 0;
    }
    p->PlayEventMotion(requests[0], count > 1 ? &requests[1] : nullptr);
    // Reached only once the motions have been handed over, so a play that was cancelled above does
    // not switch the character into event mode.
    p->SetEventMode(true);
}

// Event mode is dropped first and concerns playable characters only, while the action reset
// applies to any character found.
void CMissionEventPlayer::ReturnToAction(std::int32_t chara) {
    SetEventMode(chara, false);
    if (CActCharacter* c = FindChara(chara)) {
        c->SetAction(0, 0);
    }
}

// Switches updating and drawing together, unlike HideCharaParts, which hides a character that goes
// on updating.
void CMissionEventPlayer::SetCharaUpdate(std::int32_t chara, bool on) {
    if (CActCharacter* c = FindChara(chara)) {
        c->SetUpdateEnable(on);
        c->SetVisible(on);
    }
}

void CMissionEventPlayer::AddLiveEnemy() {
    if (m_stage != nullptr) {
        m_stage->Work().enemyCtrl.AddEventLiveEnemy();
    }
}

void CMissionEventPlayer::HideCharaParts(std::int32_t chara) {
    if (CActCharacter* c = FindChara(chara)) {
        c->SetVisible(false);
    }
}

void CMissionEventPlayer::RequestPlayCamera() {
    // Cleared even without a stage, so IsEventCamera stops reporting the event's camera either
    // way.
    m_eventCamera = false;
    if (m_stage != nullptr) {
        m_stage->RequestDefaultCamera();
    }
}

// An attached effect follows a joint of its character; a free one is only placed relative to it.
// If the character is missing, an attached request is treated as free and the offset is used as
// the position itself. Returns -1 when no effect controller is active or its limit is reached.
std::int32_t CMissionEventPlayer::CreateEffect(const char* name, std::int32_t chara, bool attached,
                                               std::int32_t joint, const float offset[3]) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr || effects->GetLiveCount() >= CEffectCtrl::kMaxEffects) {
        return -1;
    }
    CActCharacter* c = FindChara(chara);
    EffectRequest request;
    InitEffectParam(&request, attached && c != nullptr ? 1 : 0);
    // A longer name is cut to fit the field and is still zero-ended.
    std::snprintf(request.name, sizeof(request.name), "%s", name);
    std::memcpy(request.position, offset, sizeof(request.position));
    if (attached && c != nullptr) {
        request.owner = c;
        // Any nonzero joint value selects the second name of kEffectJoints, so an unexpected
        // number cannot index past the array.
        request.joint = c->GetJointIndexByName(0, kEffectJoints[joint != 0 ? 1 : 0]);
        request.follow = 1;
    } else if (c != nullptr) {
        // A free effect starts at its character.
        Vector4 p{};
        c->GetPos(&p);
        // An offset of (0, 1, 0) for a character at (10, 0, 5) gives (10, 1, 5).
        request.position[0] += p.x;
        request.position[1] += p.y;
        request.position[2] += p.z;
    }
    return effects->CreateEffect(request);
}

void CMissionEventPlayer::StopEffect(std::int32_t handle, bool immediate) {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        effects->StopEffect(handle, immediate);
    }
}

std::int32_t CMissionEventPlayer::PlayCue(const char* cue, std::int32_t player) {
    return CriLib::CSound::PlayByName(cue, 1.0f, player);
}

void CMissionEventPlayer::StopCue(const char* cue) {
    CriLib::CSound::StopByName(cue);
}

void CMissionEventPlayer::StopSheet(std::int32_t sheet) {
    CriLib::CSound::StopByAcb(sheet);
}

// A negative id starts nothing and returns -1 without reaching the sound library.
std::int32_t CMissionEventPlayer::PlayMusic(std::int32_t soundId) {
    return soundId >= 0 ? CriLib::CSound::PlayDefault(soundId, 1.0f, 2) : -1;
}

const std::uint8_t* CMissionEventPlayer::GetFile(FileId id, std::uint64_t* size) {
    *size = 0;
    return m_stage != nullptr ? m_stage->StageFiles().GetData(id, size) : nullptr;
}
