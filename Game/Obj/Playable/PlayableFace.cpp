// The player's face: the head act its face part plays for the current action, the embarrassed act a
// worse costume break starts, and the event faces. Runs on the character's cast update job.
#include "Engine/File/ResManager.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Graphic/Gex2/Ruv.h"

#include <cstdio>

namespace {

// UpdateHeadActByCostume counts this down by the frame step.
constexpr float kEmbarrassedTime = 180.0f;
constexpr std::int32_t kMotionKindFace = 1;

constexpr const char* kFaceMotions[] = {"_ct_face_00", "_ct_face_01", "_ct_face_02", "_ct_face_03", "_ct_face_04"};
constexpr const char* kFaceVisibility[] = {"_ct_face_defa", "_ct_face_tere", "_ct_face_tear", "_ct_face_tere_tear"};

// Head-act kinds.
enum : std::int32_t { kHeadIdle = 0, kHeadHurt = 1, kHeadFighting = 2, kHeadDamage = 3, kHeadEmbarrassed = 4 };

// In these category-15 actions SetHeadAct still chooses an act; in the others it clears the act
// and leaves the face to the event.
bool KeepsHeadActInEvent(std::int32_t number) {
    return number == 35 || number == 39 || number == 41 || number == 43;
}

} // namespace

// Chooses the head act from the current action, with kind as an override: -1 leaves the choice to
// the action, 4 starts the embarrassed act, and other values force the idle motion. It plays
// nothing if the same act is already running.
void CActPlayable::SetHeadAct(std::int32_t kind) {
    if (m_actKind == kActScript && !KeepsHeadActInEvent(m_actNo)) {
        m_HeadActKind = -1;
        m_HeadActTime = 0.0f;
        return;
    }
    const std::int32_t c = m_actKind;
    const std::int32_t n = m_actNo;
    char motion[32] = {};
    char visibility[32] = {};
    bool loop = false;
    // Starts from the current kind, so when no branch below chooses an act the recorded kind stays
    // and both names stay empty.
    std::int32_t k = m_HeadActKind;
    const auto name = [this](char* out, const char* suffix) { std::snprintf(out, 32, "pl%02d%s", m_charaId, suffix); };
    // An act uses one name for its motion and its visibility data: character 7 with "_headact_00"
    // gives "pl07_headact_00" for both.
    const auto one = [&](const char* suffix, bool looped, std::int32_t next) {
        name(motion, suffix);
        name(visibility, suffix);
        loop = looped;
        k = next;
    };
    if (kind == kHeadEmbarrassed) {
        one("_headact_04", false, kHeadEmbarrassed);
        // A new break during the act refills the timer, though the motion isn't restarted if it is
        // still playing.
        m_HeadActTime = kEmbarrassedTime;
    } else if (m_HeadActTime > 0.0f && c != kActDead) {
        // The embarrassed act holds, unless the character goes down.
    } else {
        if (c == kActStand) {
            one("_headact_00", true, kHeadIdle);
        } else if ((c >= 1 && c <= 12) || c == 16 || c == 19) {
            one("_headact_02", false, kHeadFighting);
        } else if (c == kActDamage) {
            // Damage numbers 12..59 loop the hurt act; the others play the damage act once.
            if (n >= 12 && n <= 59) {
                one("_headact_01", true, kHeadHurt);
            } else {
                one("_headact_03", false, kHeadDamage);
            }
        } else if (c == kActDead) {
            one("_headact_01", true, kHeadHurt);
        } else if (c == kActScript) {
            // Only the events that KeepsHeadActInEvent names get this far in category 15.
            name(motion, "_ct_face_02");
            name(visibility, "_ct_face_defa");
            loop = true;
            k = kHeadHurt;
        }
        // A given kind replaces what the action chose, except for a dead character. It plays
        // "_headact_00" and loops it only for kind 0; kind 2, for example, plays it once and is
        // recorded as 2.
        if (kind != -1 && c != kActDead) {
            one("_headact_00", kind == kHeadIdle, kind);
        }
    }
    const std::int32_t face = m_Role.GetMotionPart(kMotionKindFace);
    const CastParts* record = IsPartsCreated(face) ? GetPartsRecord(face) : nullptr;
    const bool running = record != nullptr && record->motion != nullptr && record->motion->IsPlaying();
    // Without this test each call for the same act would start its motion again from the
    // beginning.
    if (running && m_HeadActKind == k) {
        return;
    }
    // An empty name means the held embarrassed act, or an action that has no act of its own.
    if (record != nullptr && motion[0] != '\0') {
        PlayFaceMotion(face, motion, loop);
        PlayFaceVisibility(face, visibility, loop);
    }
    // Recorded even if the face part is missing. A later call still tries to play, because the
    // test above also needs a running motion.
    m_HeadActKind = k;
}

// A name with no resource leaves the face's present motion playing.
void CActPlayable::PlayFaceMotion(std::int32_t face, const char* name, bool loop) {
    const Vyxlib::CRuv* motion = FindResourceName(name, false);
    if (motion == nullptr) {
        return;
    }
    CastAnimPlay play;
    play.pMotion = motion;
    play.bLoop = loop ? 1 : 0;
    PlayCharaAnim(face, play, false);
}

void CActPlayable::PlayFaceVisibility(std::int32_t face, const char* name, bool loop) {
    const FileId file = static_cast<FileId>(m_visAnimResId);
    const std::int32_t index = m_visAnimResId >= 0 ? CResManager::GetPylIndex(file, name) : -1;
    // The archive id, the name lookup and the range are all checked, so a character without
    // visibility data still gets its face motion.
    CPyl* data = index >= 0 && index < CResManager::GetPylNum(file) ? CResManager::GetPyl(file, index) : nullptr;
    if (data == nullptr) {
        return;
    }
    CastVisAnimPlay play;
    play.pData = data;
    play.bLoop = loop ? 1 : 0;
    PlayVisAnim(face, play);
}

// Works in break states 1 and 2 only and ignores an index outside the table. The motion loops,
// whereas SetFaceVis plays its data once.
void CActPlayable::SetFace(std::int32_t index) {
    const std::int32_t state = m_Role.GetBreakState();
    if ((state != 1 && state != 2) || index < 0 || index >= static_cast<std::int32_t>(std::size(kFaceMotions))) {
        return;
    }
    const std::int32_t face = m_Role.GetMotionPart(kMotionKindFace);
    if (!IsPartsCreated(face)) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "pl%02d%s", m_charaId, kFaceMotions[index]);
    PlayFaceMotion(face, name, true);
}

void CActPlayable::SetFaceVis(std::int32_t index) {
    const std::int32_t state = m_Role.GetBreakState();
    if ((state != 1 && state != 2) || index < 0 || index >= static_cast<std::int32_t>(std::size(kFaceVisibility))) {
        return;
    }
    const std::int32_t face = m_Role.GetMotionPart(kMotionKindFace);
    if (!IsPartsCreated(face)) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "pl%02d%s", m_charaId, kFaceVisibility[index]);
    PlayFaceVisibility(face, name, false);
}

// Starts the embarrassed act when the break stage rises; a falling stage is just recorded. Update
// doesn't call this in category 15, so a break during an event shows on the first step after it.
void CActPlayable::UpdateHeadActByCostume(float dt) {
    const std::int32_t stage = GetCosBreakStage();
    if (stage != m_PrevCosBreakLv) {
        if (stage > m_PrevCosBreakLv) {
            SetHeadAct(kHeadEmbarrassed);
        }
        m_PrevCosBreakLv = stage;
    }
    if (m_HeadActTime > 0.0f) {
        m_HeadActTime -= dt;
        // The timer is at or below zero by now, so SetHeadAct no longer holds the act and can go
        // back to idle.
        if (m_HeadActTime <= 0.0f) {
            SetHeadAct(kHeadIdle);
        }
    }
}

void CActPlayable::SetTransform(bool on) {
    CActCharacter::SetTransform(on);
    // 1 asks for the changed face and 2 for the normal one; 0 means no request. Sync passes it to
    // the role.
    m_FaceChangeReq = on ? 1 : 2;
}
