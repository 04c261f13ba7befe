/*
 * Runs a boss through its phases. AddVitality holds the vitality at the phase's threshold and
 * steps m_phase; UpdatePhase sees that m_phase and m_prevPhase differ, switches hit parts and
 * effects and starts the opening cut-in. The cut-in field then starts an event action, and
 * EndEventAction applies the phase's set-up, turns on its motions and lets the vitality move
 * again. Thresholds, hit parts and openings come from the bound boss data, so binding comes first.
 * The camera turn and player placement after an opening are posted as requests.
 */
#include "Game/Obj/Boss/ActBossBase.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/CastCtrlBase.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Obj/OverlapRange.h"
#include "Game/Sound/DefSound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using platform::os::DebugPrint;

namespace {

constexpr std::int32_t kBlastReaction = 14;
// The last phase has no end test: AddVitality returns before the thresholds there, so the vitality
// can run down to zero.
constexpr std::int32_t kLastPhase = kBossPhaseCount - 1;

} // namespace

bool GetRangeOverlap(const float a[2], const float b[2], float out[2]) {
    OverlapRange overlap;
    if (!IsOverlapRange(a[0], a[1], b[0], b[1], &overlap)) {
        return false;
    }
    // `out` is written only when the ranges overlap; after a false result it still holds what the
    // caller put there.
    if (out != nullptr) {
        out[0] = overlap.low;
        out[1] = overlap.high;
    }
    return true;
}

bool MakePhaseName(const char* name, std::int32_t number, char* out, std::size_t size) {
    const char* at = std::strstr(name, "phase00");
    // The first "phase00" is cut out by its seven characters and the number put in its place:
    // "atk_phase00_a" with 3 gives "atk_phase03_a". The clamp keeps the number to two digits, so
    // -1 becomes 00 and 120 becomes 99.
    const int n = at == nullptr ? std::snprintf(out, size, "%s", name)
                                : std::snprintf(out, size, "%.*sphase%02d%s", static_cast<int>(at - name), name,
                                                std::clamp(number, 0, 99), at + 7);
    // snprintf returns the length the whole text needs, so a result equal to `size` has already
    // lost its last character to the terminator. After false, `out` may hold a cut name.
    return n >= 0 && static_cast<std::size_t>(n) < size;
}

CActBossBase::CActBossBase() {
    ClearBossFields();
}

CActBossBase::~CActBossBase() = default;

void CActBossBase::ClearBossFields() {
    // Equal values mean that no phase change is waiting; UpdatePhase and AddVitality both test for
    // that.
    m_phase = m_prevPhase = 0;
    m_bossData.Clear();
    m_blastCount = 0;
    m_bStagger = 0;
    std::fill(std::begin(m_bPhaseMotion), std::end(m_bPhaseMotion), std::uint8_t{0});
    m_phaseAction = -1;
    m_eventActNo = -1;
    // -1 tells readers on other threads that no update has published a phase since the reset.
    m_publishedPhase.store(-1, std::memory_order_release);
}

std::int32_t CActBossBase::ResetData() {
    ClearBossFields();
    m_role.Reset();
    // GetPartList is virtual, so the role gets the list of the derived boss.
    m_role.SetOwner(this, GetPartList());
    return CActCharacter::ResetData();
}

void CActBossBase::Exit() {
    m_role.Release();
    CActCharacter::Exit();
    ClearBossFields();
}

bool CActBossBase::BindBossData(const void* data, std::uint64_t size, std::int32_t fileId) {
    const bool bound = m_bossData.Bind(data, size, fileId);
    // Runs even when the bind fails: if no data is held, each phase then counts as having its own
    // motions ready.
    SetPhaseMotions();
    return bound;
}

void CActBossBase::SetPhaseMotions() {
    // A phase with an opening keeps the motions of the phase before until its event has ended.
    m_bPhaseMotion[0] = 1;
    for (std::int32_t i = 1; i < kBossPhaseCount; ++i) {
        // HasData comes first because Phase(i) is dereferenced without a null test.
        m_bPhaseMotion[i] = m_bossData.HasData() && m_bossData.Phase(i)->opening != 0 ? 0 : 1;
    }
}

void CActBossBase::Create(std::int32_t id, void* work, std::uint64_t size) {
    // The data is bound before the rest: SetPhaseMotions reads its openings and SetMainHitPart its
    // first hit part.
    m_bossData.BindResident(id);
    SetPhaseMotions();
    if (m_role.CreateParts(id, work, static_cast<std::int64_t>(size))) {
        SetCharaId(id);
        SetMainHitPart();
    }
}

void CActBossBase::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    CActCharacter::Update(flags, dt, camera);
    if (m_actKind == kActScript) {
        UpdateEventAction();
    }
    // Comes after the base update and the event action, so a phase step or an event end from
    // either is handled in this same update and the value published below is up to date.
    UpdatePhase();
    // Nothing releases a stagger: a boss staggers once a life.
    m_publishedPhase.store(m_phase, std::memory_order_release);
}

std::int32_t CActBossBase::GetPartIndex(std::int32_t i) const {
    if (i == 0) {
        return 0;
    }
    // Inputs 3..10 map to 1..8, so 3 gives 1 and 10 gives 8; 1, 2 and anything above 10 have no
    // part and give -1.
    return i >= 3 && i <= 10 ? i - 2 : -1;
}

bool CActBossBase::IsPhaseHitPart(std::int32_t index) const {
    const BossPhaseRecord* phase = CurrentPhase();
    // Without a phase record no index matches, and MarkPhaseHitParts then leaves the parts in use
    // unselectable.
    return phase != nullptr && std::find(std::begin(phase->hitParts), std::end(phase->hitParts), index) !=
                                   std::end(phase->hitParts);
}

void CActBossBase::SetMainHitPart() {
    if (const BossPhaseRecord* phase = CurrentPhase()) {
        m_iCurHitPart = phase->hitParts[0];
    }
}

void CActBossBase::SetupHitPartsFrom(const CHitPartFile& file) {
    CActCharacter::SetupHitPartsFrom(file);
    MarkPhaseHitParts();
}

void CActBossBase::MarkPhaseHitParts() {
    // The parts the cast holds; of them only the current phase's are targets.
    for (std::int32_t i = 0; i < kActHitPartCount; ++i) {
        ActHitPart& part = m_HitParts[i];
        if (part.inUse != 0) {
            part.selectable = IsPhaseHitPart(i) ? 1 : 0;
        }
    }
    if (const BossPhaseRecord* phase = CurrentPhase()) {
        SetCurHitPart(phase->hitParts[0]);
    }
}

void CActBossBase::AddVitality(float v) {
    // While a phase change waits or an opening event runs, the vitality does not change at all.
    if (m_phase != m_prevPhase || m_phaseAction != -1) {
        return;
    }
    CActCharacter::AddVitality(v);
    const BossPhaseRecord* phase = CurrentPhase();
    // Tested again because the base call has run in between; a second step of m_phase before
    // UpdatePhase would skip a whole phase.
    if (phase == nullptr || m_phase != m_prevPhase || m_phase >= kLastPhase) {
        return;
    }
    const float value = static_cast<float>(phase->endValue);
    // Kind 1 ends at a percentage of the maximum. With a maximum of 2000 and endValue 50, a hit
    // that leaves 500 is at 25 percent, so the vitality goes back up to 1000 and the phase steps.
    // The test for a positive maximum guards the division.
    if (phase->endKind == 1 && GetMaxVitality() > 0.0f &&
        GetVitality() * 100.0f / GetMaxVitality() <= value) {
        SetVitality(GetMaxVitality() * value * 0.01f);
        ++m_phase;
    } else if (phase->endKind == 2 && GetVitality() <= value) {
        SetVitality(value);
        // From here until UpdatePhase catches up, the test at the top of this method blocks
        // further change, so one large hit cannot run through two phases.
        ++m_phase;
    }
}

void CActBossBase::UpdatePhase() {
    if (m_phase == m_prevPhase) {
        return;
    }
    MarkPhaseHitParts();
    // Takes the old phase's number, so it must run before m_prevPhase is overwritten.
    StopPhaseEffects(m_prevPhase);
    StartPhaseAction(m_phase);
    m_blastCount = 0;
    // Set last: by now StartPhaseAction has put the opening in m_phaseAction, so the hold on the
    // vitality passes from the waiting change to the running event without a gap.
    m_prevPhase = m_phase;
}

void CActBossBase::StartPhaseAction(std::int32_t phase) {
    const BossPhaseRecord* record = m_bossData.Phase(phase);
    if (record == nullptr || record->opening == 0) {
        return;
    }
    // The opening events by phase: 1..16 for phases 1..16, 20..22 for 17..19.
    const std::int32_t action = phase == 0 ? -1 : phase <= 16 ? phase : phase + 3;
    // Phase 0 has no opening event, even when its record names one.
    if (action == -1) {
        return;
    }
    if (StartPhaseCutin(action)) {
        // Holds the vitality until EndEventAction runs for this same number.
        m_phaseAction = action;
    } else {
        // No event will end it: the phase's own motions start now, and the phase-end test runs on.
        m_bPhaseMotion[phase] = 1;
    }
}

CutinField* CActBossBase::PrepareCutin(std::int32_t id) {
    CutinField* field = CutinField::GetActive();
    if (field == nullptr || field->IsCutinCast(this, id)) {
        return nullptr;
    }
    if (m_voice3DHandle >= 0) {
        CDefSound::StopSound(m_voice3DHandle);
    }
    // Dropping the handle keeps a later cut-in from stopping a sound that is no longer the boss's.
    m_voice3DHandle = -1;
    SetAction(kActStand, 0);
    return field;
}

void CActBossBase::StartCutin(std::int32_t id, bool flag) {
    if (CutinField* field = PrepareCutin(id)) {
        field->StartCutin(id, this, nullptr, 0, nullptr, false, flag, false, 2);
    }
}

bool CActBossBase::StartPhaseCutin(std::int32_t id) {
    StartCutin(id, false);
    const CutinField* field = CutinField::GetActive();
    // StartCutin returns nothing and a derived boss may queue the cut-in instead of starting it,
    // so the field itself is asked. The answer is also true when the boss was already casting this
    // cut-in.
    return field != nullptr && field->IsCutinCast(this, id);
}

namespace {

// The phase openings' event numbers and the events whose end applies the phase's set-up.
bool IsPhaseEventNumber(std::int32_t n) { return (n >= 0 && n <= 16) || (n >= 20 && n <= 22); }

} // namespace

void CActBossBase::StartEventAction(std::int32_t number) {
    if (!HasActionMotion(kActScript, number)) {
        // An opening without its event has nothing left to wait for: else the vitality would stay held
        // for good. The phase's own motions start now.
        if (number == m_phaseAction) {
            // EndEventAction works from m_eventActNo, so the number is set first; otherwise it
            // would not match m_phaseAction and the hold would stay.
            m_eventActNo = number;
            EndEventAction();
        }
        return;
    }
    for (const std::int32_t status : {3, 2, 5}) {
        if (IsState(status)) {
            ClearBadStatus(status);
        }
    }
    // The earlier event is ended while m_eventActNo still holds its number, so its own set-up and
    // release are applied before the new number replaces it.
    if (m_actKind == kActScript && m_eventActNo != -1) {
        CancelEventAction();
    }
    SetGroundState(0);
    // Attack state is dropped before the action changes, so no follow-up attack carries over into
    // the event.
    m_atkPhase = m_atkPhase2 = -1;
    m_pNextAttack = nullptr;
    SetAction(kActScript, number);
    m_eventActNo = number;
    StopAttachEffects(-1);
    ResetVelocity();
}

void CActBossBase::CancelEventAction() {
    // Ending first sets m_eventActNo to -1, so LeaveAction does not end the same event again when
    // the boss goes to stand.
    EndEventAction();
    SetAction(kActStand, 0);
}

namespace {

bool IsStreamKind() {
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    return control != nullptr && control->m_eKind == CAMERA_KIND_STREAM;
}

} // namespace

bool CActBossBase::IsEventCamera() const {
    return m_actKind == kActScript && IsStreamKind();
}

void CActBossBase::UpdateEventAction() {
    const std::int32_t n = m_eventActNo;
    // With progress bit 18 set, event cameras are held back except for event 18 and events
    // 106..160.
    const bool limited = (GetGameWork().progress & (1u << 18)) != 0 && n != 18 && !(n >= 106 && n <= 160);
    const bool stream = IsStreamKind();
    const Vyxlib::CKaz* kaz = nullptr;
    float windowA[2];
    float windowB[2];
    if (!limited && FindRecordCamera(&kaz, windowA, windowB)) {
        // The whole step from the previous frame to this one is tested, so a short window is not
        // jumped over: a step from 9 to 12 still meets a window of 10..11, which frame 12 alone
        // would miss.
        const bool inA = IsOverlapRange(m_motFramePrev, m_motFrame, windowA[0], windowA[1]);
        // The second window counts from five frames after its start: one of 40..60 opens the
        // stream at 45.
        const bool inB = IsOverlapRange(m_motFramePrev, m_motFrame, windowB[0] + 5.0f, windowB[1]);
        // Posted only while the camera is not streaming yet, so the request stops repeating once
        // the switch has happened.
        if ((inA || inB) && !stream) {
            CharaOutboxEntry::EventCamera request;
            request.setOrigin = request.setTarget = request.stream = 1;
            request.kaz = kaz;
            request.show = 0;
            PostEventCamera(request, this, GetBodyObjectOrigin());
        } else if (!inA && !inB && stream) {
            RequestPlayCamera(GetLocalPlayerChara(), IsPadBrain() && m_motFrame >= windowB[0], 1);
        }
    } else if (limited || !HasRecordCamera()) {
        // With no record camera, or with event cameras held back, a pad-controlled boss takes the
        // view out of the stream kind.
        if (IsPadBrain() && stream) {
            RequestPlayCamera(GetLocalPlayerChara(), true, 1);
        }
    }
    // `stream` was read at the top, so a camera change requested above affects control in a later
    // update. For events 26..28, or with reducedEnemy set, a running stream leaves control as it
    // was.
    if (stream && !(n >= 26 && n <= 28) && GetPlayWork().reducedEnemy == 0) {
        SetCharaControlEnable(0);
    } else if (!stream) {
        SetCharaControlEnable(1);
    }
}

bool CActBossBase::HasRecordCamera() const {
    // Both motion sets must hold a record at the current motion index; a null set counts as none.
    return m_pMotionSet != nullptr && m_pMotionSetCmn != nullptr &&
           HasMotionRecord(*m_pMotionSet, m_motionIndex, true) && HasMotionRecord(*m_pMotionSetCmn, m_motionIndex, true);
}

void CActBossBase::EndEventAction() {
    const std::int32_t n = m_eventActNo;
    CharaOutboxEntry::EventCamera origin;
    origin.setOrigin = 1;
    PostEventCamera(origin, nullptr, {});
    if (IsStreamKind()) {
        // IsStreamKind has just shown that a camera control exists, so the pointer is used without
        // a test. A stream aimed at this boss goes back to the play camera; one aimed elsewhere is
        // only asked to show again.
        if (CCameraCtrl::GetActive()->m_pTarget == this) {
            RequestPlayCamera(GetLocalPlayerChara(), false, 1);
        } else {
            CharaOutboxEntry::EventCamera shown;
            shown.show = 1;
            PostEventCamera(shown, nullptr, {});
        }
        SetCharaControlEnable(1);
    }
    // The event number decides whether a set-up applies, but the set-up itself is that of the
    // current m_phase. The range test protects both the record and m_bPhaseMotion.
    if (IsPhaseEventNumber(n) && m_bossData.HasData() && m_phase >= 0 && m_phase < kBossPhaseCount) {
        ApplyPhaseSetup(*m_bossData.Phase(m_phase));
        m_bPhaseMotion[m_phase] = 1;
    } else if (n == 41) {
        for (std::int32_t status = 0; status < kCharaStatusCount; ++status) {
            if (IsState(status)) {
                ClearBadStatus(status);
            }
        }
    }
    PostEventCameraTarget();
    m_eventActNo = -1;
    // Only the opening that holds the vitality releases it; another event ending in the meantime
    // leaves the hold in place.
    if (m_phaseAction == n) {
        m_phaseAction = -1;
    }
}

void CActBossBase::ApplyPhaseSetup(const BossPhaseRecord& phase) {
    // The camera and the player are the stage's: both move after the round.
    if (phase.cameraSetup != 0 && CCameraCtrl::GetActive() != nullptr) {
        CharaOutboxEntry turn;
        turn.kind = CharaOutboxEntry::kBackCameraTurn;
        turn.at = {phase.cameraPoint[0], phase.cameraPoint[1], phase.cameraPoint[2], 1.0f};
        turn.time = static_cast<float>(phase.cameraTime);
        PostRequest(turn);
    }
    CActCharacter* player = GetLocalPlayerChara();
    if (phase.placePlayer != 0 && player != nullptr) {
        CharaOutboxEntry place;
        place.kind = CharaOutboxEntry::kPlacePlayer;
        place.target = player;
        place.at = {phase.playerPos[0], phase.playerPos[1], phase.playerPos[2], 1.0f};
        // The record's yaw is in degrees and the request takes radians: 90 becomes about 1.571.
        place.rot = {0.0f, phase.playerYaw * 3.14159265f / 180.0f, 0.0f, 1.0f};
        PostRequest(place);
    }
}

void CActBossBase::LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t newKind,
                               std::int32_t newNumber) {
    CActCharacter::LeaveAction(oldKind, oldNumber, newKind, newNumber);
    // A change from one event to another is left to StartEventAction, and -1 means the event has
    // already been ended.
    if (oldKind == kActScript && newKind != kActScript && m_eventActNo != -1) {
        EndEventAction();
    }
}

bool CActBossBase::GetNextAction(std::int32_t kind, std::int32_t number, std::int32_t* trigger,
                                 std::int32_t* nextKind, std::int32_t* nextNumber, bool first) const {
    // Event 0 goes to the base rule, although IsPhaseEventNumber accepts it for the set-up at its
    // end.
    if (kind == kActScript && IsPhaseEventNumber(number) && number != 0) {
        if (trigger != nullptr) {
            *trigger = 1;
        }
        if (nextKind != nullptr) {
            *nextKind = kActStand;
        }
        if (nextNumber != nullptr) {
            *nextNumber = 0;
        }
        return true;
    }
    return CActCharacter::GetNextAction(kind, number, trigger, nextKind, nextNumber, first);
}

void CActBossBase::Damage(CActCast* other) {
    const CAtkHitObj* hit = other != nullptr && other->GetObjType() == OBJ_TYPE_ATKHIT
                                ? static_cast<const CAtkHitObj*>(other)
                                : nullptr;
    // Judged before the base handles the hit, because that may change both whether the hit is new
    // and the vitality.
    const bool blast = hit != nullptr && IsNewHit(hit) && hit->GetParam().m_reactClass == kBlastReaction &&
                       GetVitality() > 0.0f;
    CActCharacter::Damage(other);
    const BossPhaseRecord* phase = CurrentPhase();
    if (!blast || GetVitality() <= 0.0f || m_bStagger == 1 || phase == nullptr || phase->blastsPerStagger == 0) {
        return;
    }
    // With blastsPerStagger 3 the third blast staggers the boss. m_bStagger then stays 1, so later
    // blasts return above and are not counted; a record value of 0 turns staggering off.
    if (++m_blastCount >= phase->blastsPerStagger) {
        m_blastCount = 0;
        m_bStagger = 1;
        SetAction(kActTaunt, 3);
    }
}

bool CActBossBase::PlayHitEffect(const CAtkHitObj* hit) {
    if (hit == nullptr) {
        return false;
    }
    Vector4 at;
    const std::int32_t part = hit->GetTouchedHitPart();
    if (part >= 0 && IsHitPartValid(part)) {
        GetHitPartPos(&at, part);
        // A large part shows the hit most of the way toward the attack.
        if (GetHitRadius(part) >= 1.0f) {
            Vector4 centre;
            hit->GetCenterPos(&centre);
            // Goes 0.7 of the way to the attack's centre: a part at x 0 and an attack at x 2 put
            // the effect at x 1.4.
            at = {at.x + (centre.x - at.x) * 0.7f, at.y + (centre.y - at.y) * 0.7f, at.z + (centre.z - at.z) * 0.7f,
                  1.0f};
        }
    } else {
        // Without a valid touched part the effect falls back to the part now targeted.
        GetHitPos(&at, m_iCurHitPart);
    }
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return false;
    }
    EffectRequest request;
    InitEffectParam(&request, 0);
    request.id = hit->GetParam().m_effectId;
    request.position[0] = at.x;
    request.position[1] = at.y;
    request.position[2] = at.z;
    request.scale[0] = request.scale[1] = request.scale[2] = 1.0f;
    return effects->RequestEffect(request);
}

std::int32_t CActBossBase::GetPhaseMotionNumber() const {
    const std::int32_t phase = std::clamp(m_phase, 0, kLastPhase);
    // While its opening is pending, phase 3 still uses the motions of phase 2. Before
    // SetPhaseMotions has run, phase 0 gives -1, which MakePhaseName clamps to 00.
    return m_bPhaseMotion[phase] != 0 ? phase : phase - 1;
}

const Vyxlib::CRuv* CActBossBase::FindResourceName(const char* name, bool common) const {
    char phased[kMotionNameSize + 8];
    if (name != nullptr && MakePhaseName(name, GetPhaseMotionNumber(), phased, sizeof(phased))) {
        // The phase's own motion is tried first; if it is missing, or the name does not fit the
        // buffer, the name as given is looked up instead.
        if (const Vyxlib::CRuv* motion = CActCharacter::FindResourceName(phased, common)) {
            return motion;
        }
    }
    return CActCharacter::FindResourceName(name, common);
}

void CActBossBase::EffectElementName(const char* name, char* out, std::size_t size) const {
    std::snprintf(out, size, "%s", name);
}

bool CActBossBase::IsAttachElementAllowed(const sMotionAttachEffect& e) const {
    if (std::strstr(e.name, "phase") == nullptr) {
        return true;
    }
    char mark[16];
    // Unlike the motions, effects follow m_phase directly: one named with "phase03" is allowed as
    // soon as m_phase is 3, even while the motions are still those of phase 2.
    std::snprintf(mark, sizeof(mark), "phase%02d", std::clamp(m_phase, 0, kLastPhase));
    return std::strstr(e.name, mark) != nullptr;
}

void CActBossBase::StopPhaseEffects(std::int32_t phase) {
    char mark[16];
    std::snprintf(mark, sizeof(mark), "phase%02d", std::clamp(phase, 0, kLastPhase));
    for (SustainedEffect& entry : m_loopEffect2) {
        // Entries with a negative handle are skipped, and effects without the phase's mark in
        // their name play on across the change.
        if (entry.handle >= 0 && std::strstr(entry.name, mark) != nullptr) {
            EndSustained(entry);
        }
    }
}
