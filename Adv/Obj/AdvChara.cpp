/*
 * Runs one story character: it builds the character's parts into a buffer of its own, then moves,
 * turns, poses and animates them. Calls such as MoveToPoint, Turn, SetFace and SetMotion either
 * act at once or fill a record and raise a bit in m_flags. Update works off the flagged records,
 * then steps the animation, the role, the follow-up motion and the physics, in that order; Sync
 * passes depth, visibility and buffers on to the draw side. HasStoryRole decides throughout
 * whether m_role or m_zako does the work. CreateAfterLoad has to come first, since Update does
 * nothing without kCreated, and Exit takes it all down again.
 */
#include "Adv/Obj/AdvChara.h"

#include "Adv/Obj/AdvScriptQueries.h"
#include "Adv/Obj/AnimPlayRequest.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/AccessoryMeshTable.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Role/RoleRules.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Role part keys.
constexpr std::int32_t kKeyFace = 1;
// The part under this key drives the physics' second override motion, see PlayAnim.
constexpr std::int32_t kKeySecondMotion = 2;
// The part under this key is kept on the body's motion and frame by PlayAnim and SetAnimFrame.
constexpr std::int32_t kKeyBodyCompanion = 3;
// Keys 4 to 10 are slots 0 to 6 of ShowAccessory: slot 2 is key 6.
constexpr std::int32_t kKeyFirstAccessory = 4;
constexpr std::int32_t kKeyLastAccessory = 10;

// A squared distance, so arrival means within 0.01 units of the target.
constexpr float kArriveDistanceSq = 0.0001f;
constexpr float kTurnDone = 0.034906585f; // 2 degrees
// Shrinks the divisor after each eased step, so a growing share of the remaining way is covered.
// From 10 it goes to 8.5, then 7.225, and is below 1 after 15 steps, which makes the 16th call
// land at the latest.
constexpr float kEaseShrink = 0.85f;

// Both ends count. The result raises kEnemy, which keeps the character out of blinking and
// expressions.
bool IsEnemyChara(std::int32_t id) {
    return id >= 70 && id <= 94;
}

// Leaves w out, because positions carry w = 1 while m_moveTarget is stored with w = 0. Compare the
// result with squared limits only.
float DistanceSq(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Copies the bytes instead of casting the pointer, so an entry needs no alignment.
std::int16_t I16(const std::uint8_t* p, std::int32_t at) {
    std::int16_t v = 0;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// The words of an expression record are read unsigned, so an index taken from one is never
// negative.
std::uint16_t U16(const std::uint8_t* p, std::int32_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

} // namespace

CAdvChara::CAdvChara() {
    ClearOwnFields();
}

CAdvChara::~CAdvChara() {
    FreeBuffer();
}

// Nulling the pointer lets the destructor call this again after Exit without a second free.
void CAdvChara::FreeBuffer() {
    if (m_buffer != nullptr) {
        Vyxlib::MemoryFree(m_buffer);
        m_buffer = nullptr;
    }
}

// -1 stands for "none" in the ids and indices. m_buffer is not touched here, as only FreeBuffer
// gives it back, and m_random is seeded anew by CreateAfterLoad.
void CAdvChara::ClearOwnFields() {
    m_chara = -1;
    m_motion = -1;
    m_phase = 0;
    m_point = -1;
    m_castNo = -1;
    m_partSize = 0;
    m_expression = -1;
    m_faceIndex[0] = m_faceIndex[1] = m_faceIndex[2] = -1;
    m_faceMeshes = 0;
    // No face file has the id -1, so the first gap found is logged.
    m_faceGapLogged = -1;
    m_voice = -1;
    m_walk = {};
    m_move = {};
    m_turn = {};
    for (FaceRecord& r : m_faces) {
        r = {};
    }
    for (MotionRecord& r : m_motions) {
        r = {};
    }
    m_moveTarget = {0.0f, 0.0f, 0.0f, 0.0f};
    m_script = nullptr;
    m_blinkTimer = 0.0f;
    m_talkTimer = 0.0f;
    m_depthBias = 0.0f;
    m_altModel = 0;
    m_enemyBreak = 0;
    m_flags = 0;
    m_enemyRole = 0;
    m_physicsSetUp = false;
}

// The cast's own reset runs first and supplies the result. Both roles are bound to this cast again
// after their reset, whichever of them the next character uses.
std::int32_t CAdvChara::ResetData() {
    const std::int32_t result = CCast::ResetData();
    ClearOwnFields();
    m_role.Reset();
    m_role.SetCast(this);
    m_zako.Reset();
    m_zako.SetCast(this);
    m_physics.Clear();
    SetScale(Vector4{1.0f, 1.0f, 1.0f, 1.0f});
    return result;
}

// Mosaic, roles and physics are released while the cast still has its parts. ResetData comes last
// and leaves the object ready for another CreateAfterLoad.
void CAdvChara::Exit() {
    m_role.RemoveMosaic();
    m_role.Release();
    m_zako.Release();
    m_physics.Release();
    CCast::Exit();
    // The part records live in the buffer: it goes only once the cast has let go of them.
    FreeBuffer();
    ResetData();
}

void CAdvChara::ClearCharacter() {
    Exit();
}

// Lets PlayMotion send its request without knowing which kind of role the character has.
CRoleBase& CAdvChara::BoundRole() {
    if (HasStoryRole()) {
        return m_role;
    }
    return m_zako;
}

// Gives -1 for a character without a story role as well as for a part that was not built, so
// callers need only test for a negative part.
std::int32_t CAdvChara::RolePart(std::int32_t key) const {
    if (!HasStoryRole()) {
        return -1;
    }
    // A key is a motion kind of the role (1 face, 2 hair, 3 lingerie, 4 to 10 weapons): its part under
    // the role's mode and form, not the part kind of the same number.
    const std::int32_t part = m_role.GetMotionPart(key);
    return m_role.IsPartBuilt(part) ? part : -1;
}

// Measures the role's parts, allocates and zeroes one buffer, creates the role in it, then sets
// pose, costume, physics and accessories. The result is true only when the buffer exists; without
// one the later steps still run and kCreated is still set.
bool CAdvChara::CreateAfterLoad(const AdvCharaCreate& create) {
    if (create.chara < 0 || create.chara > 101) {
        platform::os::DebugPrint("CAdvChara::CreateAfterLoad: character %d outside 0-101: not built\n",
                                 create.chara);
        return false;
    }
    // Has to precede the assignments below, which it would otherwise wipe.
    ResetData();
    m_chara = create.chara;
    m_script = create.script;
    m_castNo = create.castNo;
    m_enemyRole = IsEnemyChara(m_chara) ? 1 : 0;
    if (m_enemyRole != 0) {
        m_flags |= kEnemy;
    }
    // Each character its own blink stream: the casts update on the workers at once.
    m_random.seed(static_cast<std::uint32_t>(1000 + m_chara * 7 + (m_castNo < 0 ? 0 : m_castNo)));
    const PlayCharaRecord& play = GetPlayWork().chara[m_chara];
    if (HasStoryRole()) {
        m_role.SetPhysics(&m_physics);
        // Create below gets the same dress record, so the size is measured for the clothes that
        // are then built.
        m_partSize = m_role.CalcBufferSize(m_chara, &play.dress, true);
    } else {
        m_partSize = m_zako.CalcBufferSize(m_chara);
    }
    // A size of zero or less allocates nothing; m_buffer stays null and the function ends with
    // false.
    if (m_partSize > 0) {
        m_buffer = Vyxlib::MemoryAllocAlign(16, static_cast<std::uint64_t>(m_partSize), __FILE__, __func__, __LINE__);
        if (m_buffer == nullptr) {
            platform::os::DebugPrint("CAdvChara::CreateAfterLoad: no %lld bytes for character %d: it stays "
                                     "away\n",
                                     static_cast<long long>(m_partSize), m_chara);
            // Create takes pointer and size together, so a null buffer must go with size 0.
            m_partSize = 0;
        } else {
            std::memset(m_buffer, 0, static_cast<std::size_t>(m_partSize));
        }
    }
    // The alternative model set needs the game data's second-appearance flag, which the game work does not
    // keep yet: every character takes its first set.
    m_altModel = 0;
    if (HasStoryRole()) {
        // The story's characters load and show the second model set only (mode 1).
        m_role.Create(m_chara, m_buffer, m_partSize, create.form, 1, &play.dress, 0, true);
        // Cast numbers from 102 up start with the changed face.
        if (m_castNo >= 102) {
            m_role.SetChangeFace(true);
        }
        // The face's layered motions are read in the model's joint order.
        const std::int32_t face = RolePart(kKeyFace);
        if (const CastParts* record = face >= 0 ? GetPartsRecord(face) : nullptr; record != nullptr) {
            record->motion->SetOutputMode(false);
        }
    } else {
        m_zako.Create(m_chara, m_buffer, m_partSize);
    }
    SetPos(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    SetRot(Vector4{0.0f, 0.0f, 0.0f, 0.0f});
    // From here on Update and SetupPhysics treat the character as built.
    m_flags |= kCreated;
    if (HasStoryRole()) {
        // The physics is given the cast and the role only now, after the role has been created and
        // the cast has its start position and rotation.
        m_physics.SetOwner(this, &m_role);
        m_physics.Create(m_chara, 0, &play.dress);
    }
    // costumeState is already a level, so it skips the division by 5 that SetCosBreak does.
    DecideCosBreak(static_cast<std::int32_t>(play.costumeState));
    if (HasStoryRole()) {
        m_physics.SetWorldPos(0);
        m_physics.SetWorldRot(0);
    }
    ResetAccessories();
    // With no motion on record, the first PlayMotion starts without a blend.
    m_motion = -1;
    if (HasStoryRole()) {
        m_role.StartPartsAnim();
    }
    return m_buffer != nullptr;
}

// Takes a level: 0 is intact, 1 to 3 partial, 4 and up full. Without a story role the level is
// passed on unchanged. For character 29, level 4 becomes 0, while level 2 stays if the costume can
// break.
void CAdvChara::DecideCosBreak(std::int32_t level) {
    if (!HasStoryRole()) {
        m_enemyBreak = level;
        m_zako.RequestCostumeState(level);
        m_zako.ApplyCostume();
        return;
    }
    // A costume that cannot break shows no partial break, and character 29 no full one; the role then
    // refuses what its costume cannot show.
    if ((level >= 1 && level <= 3 && !role_rules::CanCostumeBreak(m_role.GetCurrentCostume())) ||
        (m_chara == 29 && level >= 4)) {
        level = 0;
    }
    // The request alone only records the level; UpdateCostume follows directly so that the costume
    // is brought up to date in the same call.
    m_role.SetCosBreak(level, true);
    m_role.UpdateCostume();
}

std::int32_t CAdvChara::CountBuiltParts() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < GetPartsNum(); ++i) {
        n += IsPartsCreated(i) ? 1 : 0;
    }
    return n;
}

// For a story role this is the level last requested from the role; otherwise it is the copy
// DecideCosBreak kept.
std::int32_t CAdvChara::GetBreakLevel() const {
    return HasStoryRole() ? m_role.GetPendingBreak() : m_enemyBreak;
}

// Five steps of the script's value make one level, rounded toward zero: 4 gives 0, 5 to 9 give 1,
// and 20 gives 4.
void CAdvChara::SetCosBreak(std::int32_t value) {
    DecideCosBreak(value / 5);
}

// A partial break carried over from the previous form is dropped when the new form's costume
// cannot break. Levels of 4 and up are kept, and forms other than 0 and 1 are not checked.
void CAdvChara::SetForm(std::int32_t form) {
    if (!HasStoryRole()) {
        return;
    }
    m_role.SetForm(form);
    if ((form == 0 || form == 1) && !role_rules::CanCostumeBreak(m_role.GetCostume(form))) {
        const std::int32_t level = m_role.GetPendingBreak();
        if (level >= 1 && level <= 3) {
            DecideCosBreak(0);
        }
    }
}

// Only sets the flag; Sync makes the cast visible or not. The mosaic is removed at once when
// hiding, because Update, which refreshes it, stops for a hidden character.
void CAdvChara::SetShow(bool show) {
    if (show) {
        m_flags |= kShown;
    } else {
        m_flags &= ~kShown;
        m_role.RemoveMosaic();
    }
}

// Ids 0 to 5 have a bias of their own, so id 2 gives -0.03. Another id keeps the current value: id
// 7 changes nothing.
float CAdvChara::PointBias(std::int32_t pointId, float current) {
    static constexpr float kBias[6] = {-0.04f, -0.035f, -0.03f, -0.025f, -0.02f, 0.0f};
    return pointId >= 0 && pointId < 6 ? kBias[pointId] : current;
}

void CAdvChara::SetPointBias(std::int32_t pointId) {
    // The draw reads the cast's depth offset: it takes the bias in the sync walk.
    m_depthBias = PointBias(pointId, m_depthBias);
}

// Checks that the point exists before the walk starts; UpdateWalk looks it up again on each step.
// `frames` is the first easing divisor rather than an exact duration, and below 1 the character is
// put on the point at once. A new call replaces a walk in progress.
void CAdvChara::MoveToPoint(std::int32_t, std::int32_t point, float frames) {
    Vector4 target{};
    const std::int32_t id = m_script != nullptr ? m_script->GetPointPos(&target, point, false) : -1;
    if (id < 0) {
        // Without that point in the stage data the character stays where it stands.
        platform::os::DebugPrint("CAdvChara::MoveToPoint: character %d has no stage point %d: it stays\n", m_chara,
                                 point);
        m_walk = {};
        m_flags &= ~kWalking;
        return;
    }
    m_walk = {};
    m_walk.target = point;
    m_walk.delay = 0.0f;
    m_walk.divisor = frames;
    m_flags |= kWalking;
    if (frames < 1.0f) {
        SetPointBias(id);
        target.w = 1.0f;
        SetPos(target);
        // m_point changes on arrival only, so during a walk it still names the point left behind.
        m_point = point;
        m_walk = {};
        m_flags &= ~kWalking;
    }
}

// Works apart from the walk, with a record and flag of its own, and changes neither m_point nor
// the depth bias. As with the walk, `frames` is a divisor and a value below 1 jumps.
void CAdvChara::MoveToPos(float x, float y, float z, float frames) {
    m_moveTarget = {x, y, z, 0.0f};
    m_move = {};
    m_move.divisor = frames;
    m_flags |= kMoving;
    if (frames < 1.0f) {
        SetPos(Vector4{x, y, z, 1.0f});
        m_move = {};
        m_flags &= ~kMoving;
    }
}

// Takes one step and returns true once the cast stands on the target; clearing record and flag is
// left to the caller. With 10 units to go and divisor 5 it moves 2 and sets the divisor to 4.25,
// so the next step covers 8 / 4.25, about 1.88.
bool CAdvChara::EaseTowards(const Vector4& target, EaseRecord& record) {
    Vector4 pos{};
    GetPos(&pos);
    const float d = DistanceSq(pos, target);
    // Below 1 the step would pass the target (and below 0.5 a long one grows without end): land.
    if (d <= kArriveDistanceSq || record.divisor < 1.0f) {
        SetPos(Vector4{target.x, target.y, target.z, 1.0f});
        return true;
    }
    pos.x += (target.x - pos.x) / record.divisor;
    pos.y += (target.y - pos.y) / record.divisor;
    pos.z += (target.z - pos.z) / record.divisor;
    pos.w = 1.0f;
    SetPos(pos);
    record.divisor *= kEaseShrink;
    return false;
}

// Steps once per call and does not scale by the frame factor. A delay of 3 skips three calls, a
// delay below 1 skips none.
void CAdvChara::UpdateWalk() {
    if ((m_flags & kWalking) == 0) {
        return;
    }
    if (m_walk.delay >= 1.0f) {
        m_walk.delay -= 1.0f;
        return;
    }
    Vector4 target{};
    const std::int32_t id = m_script != nullptr ? m_script->GetPointPos(&target, m_walk.target, false) : -1;
    // If the point can no longer be found, the walk ends where the character stands and m_point
    // keeps its old value.
    if (id < 0) {
        m_walk = {};
        m_flags &= ~kWalking;
        return;
    }
    // Applied from the first step on, so the depth already matches the destination while the
    // character is under way.
    SetPointBias(id);
    if (EaseTowards(target, m_walk)) {
        platform::os::DebugPrint("CAdvChara: character %d arrived at point %d\n", m_chara, m_walk.target);
        // Must be read before the next line clears the record that holds the target.
        m_point = m_walk.target;
        m_walk = {};
        m_flags &= ~kWalking;
    }
}

void CAdvChara::UpdateMovePos() {
    if ((m_flags & kMoving) == 0) {
        return;
    }
    if (EaseTowards(m_moveTarget, m_move)) {
        m_move = {};
        m_flags &= ~kMoving;
    }
}

// The yaw is in radians and `frames` is again a divisor. It snaps at once only if there is no
// delay either; with a delay, a divisor below 1 waits and then snaps in UpdateTurn.
void CAdvChara::Turn(float yaw, float frames, float delay) {
    // The record takes the delay before the divisor, the reverse of the parameter order.
    m_turn = {yaw, delay, frames, true};
    m_flags |= kTurning;
    if (frames < 1.0f && delay <= 0.0f) {
        SetRot(Vector4{0.0f, yaw, 0.0f, 1.0f});
        m_turn = {};
        m_flags &= ~kTurning;
    }
}

// Eases all four components, but yaw alone decides when the turn is done. Angles are not wrapped:
// going from 3.0 to -3.0 passes back through 0, so the caller's choice of yaw sets the direction.
void CAdvChara::UpdateTurn() {
    if ((m_flags & kTurning) == 0) {
        return;
    }
    if (m_turn.delay >= 1.0f) {
        m_turn.delay -= 1.0f;
        return;
    }
    Vector4 rot{};
    GetRot(&rot);
    // The same landing rule as the walk: a divisor below 1 would swing past the target.
    if (m_turn.divisor >= 1.0f && std::fabs(rot.y - m_turn.yaw) >= kTurnDone) {
        const Vector4 to{0.0f, m_turn.yaw, 0.0f, 1.0f};
        rot.x += (to.x - rot.x) / m_turn.divisor;
        rot.y += (to.y - rot.y) / m_turn.divisor;
        rot.z += (to.z - rot.z) / m_turn.divisor;
        rot.w += (to.w - rot.w) / m_turn.divisor;
        SetRot(rot);
        m_turn.divisor *= kEaseShrink;
        return;
    }
    // Writes the exact target, which also removes what is left of pitch and roll.
    SetRot(Vector4{0.0f, m_turn.yaw, 0.0f, 1.0f});
    m_turn = {};
    m_flags &= ~kTurning;
}

// Returns -1 when the queue is full, otherwise the slot used, or 0 for a face applied at once. The
// free slot is looked for first, so a full queue refuses an undelayed face too.
std::int32_t CAdvChara::SetFace(std::int32_t expression, float delay) {
    // A raised kDropFaces is honoured here: the waiting faces go before the new one is taken, and
    // the pending bit goes with them.
    if ((m_flags & kDropFaces) != 0) {
        for (FaceRecord& r : m_faces) {
            r = {};
        }
        m_flags &= ~(kDropFaces | kFacePending);
    }
    std::int32_t free = -1;
    for (std::int32_t i = 0; i < kQueueSize && free < 0; ++i) {
        free = m_faces[i].active ? -1 : i;
    }
    if (free < 0) {
        return -1;
    }
    if (delay <= 0.0f) {
        ApplyExpression(expression);
        return 0;
    }
    m_faces[free] = {expression, delay, true};
    m_flags |= kFacePending;
    return free;
}

// Queues like SetFace, with the same return values. The mode travels with the record: 1 starts
// without a blend, 2 starts in phase 1.
std::int32_t CAdvChara::SetMotion(std::int32_t motion, float delay, std::int32_t mode) {
    if ((m_flags & kDropMotions) != 0) {
        for (MotionRecord& r : m_motions) {
            r = {};
        }
        m_flags &= ~(kDropMotions | kMotionPending);
    }
    std::int32_t free = -1;
    for (std::int32_t i = 0; i < kQueueSize && free < 0; ++i) {
        free = m_motions[i].active ? -1 : i;
    }
    if (free < 0) {
        return -1;
    }
    if (delay <= 0.0f) {
        PlayMotion(motion, 0, mode);
        return 0;
    }
    m_motions[free] = {motion, delay, mode, true};
    m_flags |= kMotionPending;
    return free;
}

// Counts calls. A delay of 3 becomes 2, then 1, then 0 and fires on the third call; a delay of 1
// or less fires on the first.
void CAdvChara::UpdateFaceQueue() {
    bool waiting = false;
    for (FaceRecord& r : m_faces) {
        if (!r.active) {
            continue;
        }
        r.delay -= 1.0f;
        if (r.delay < 1.0f) {
            const std::int32_t e = r.expression;
            r = {};
            ApplyExpression(e);
        } else {
            waiting = true;
        }
    }
    // The bit may fall only when no slot is waiting, because Update stops calling this once it is
    // clear.
    if (!waiting) {
        m_flags &= ~kFacePending;
    }
}

void CAdvChara::UpdateMotionQueue() {
    bool waiting = false;
    for (MotionRecord& r : m_motions) {
        if (!r.active) {
            continue;
        }
        r.delay -= 1.0f;
        if (r.delay < 1.0f) {
            // Copied out first, since clearing the slot wipes the values PlayMotion needs. If
            // several records fall due together they play in slot order and the last one that can
            // play stays.
            const MotionRecord m = r;
            r = {};
            PlayMotion(m.motion, 0, m.mode);
        } else {
            waiting = true;
        }
    }
    if (!waiting) {
        m_flags &= ~kMotionPending;
    }
}

// Looks up the record for motion and phase in the script's table and plays its frame range on role
// key 0. When the script, record or motion data is missing it returns before m_motion and m_phase
// change, so the state still describes what was last played.
void CAdvChara::PlayMotion(std::int32_t motion, std::int32_t phase, std::int32_t mode) {
    if (motion < 0 || m_script == nullptr) {
        return;
    }
    // Mode 2 overrides the phase passed in.
    const std::int32_t usedPhase = mode == 2 ? 1 : phase;
    const AdvMotionRecord* record = m_script->GetTableRecord(GetMotionKey(motion, usedPhase));
    if (record == nullptr || record->motion < 0) {
        return;
    }
    const Vyxlib::CRuv* ruv = CResManager::GetRuv(kMotionArchive, record->motion);
    if (ruv == nullptr) {
        platform::os::DebugPrint("CAdvChara::PlayMotion: file %d has no motion %d\n", kMotionArchive,
                                 record->motion);
        return;
    }
    CastAnimPlay play;
    InitAnimPlayRequest(&play);
    play.pMotion = ruv;
    play.fStart = static_cast<float>(record->start);
    play.fEnd = static_cast<float>(record->end);
    play.fSpeed = 1.0f;
    play.bLoop = record->loop != 0 ? 1 : 0;
    // Blends from the pose before, unless nothing has played yet or mode 1 asks for a hard cut.
    play.fInterpolate = m_motion < 0 || mode == 1 ? 0.0f : static_cast<float>(record->blend);
    BoundRole().PlayAnim(0, &play);
    if (motion != m_motion || usedPhase != m_phase) {
        platform::os::DebugPrint("CAdvChara: character %d plays motion %d phase %d\n", m_chara, motion, usedPhase);
    }
    m_motion = motion;
    m_phase = usedPhase;
}

// Chooses what follows a finished body motion. Phase 0 goes to the idle motion if its record says
// so, otherwise to phase 1; phase 1 leads to phase 2, and phase 2 back to motion 0.
void CAdvChara::UpdateMotionState() {
    if (m_motion < 0 || !IsAnimEnd(GetBodyPart())) {
        return;
    }
    switch (m_phase) {
    case 0: {
        const AdvMotionRecord* record =
            m_script != nullptr ? m_script->GetTableRecord(GetMotionKey(m_motion, 0)) : nullptr;
        if (record != nullptr && record->toIdle != 0) {
            // Character 27 returns to motion 59 after motions 60 to 62; otherwise the idle is
            // motion 0.
            PlayMotion(m_chara == 27 && m_motion >= 60 && m_motion <= 62 ? 59 : 0, 0, 0);
        } else {
            PlayMotion(m_motion, 1, 0);
        }
        break;
    }
    case 1:
        PlayMotion(m_motion, 2, 0);
        break;
    default:
        PlayMotion(0, 0, 0);
        break;
    }
}

// Adds the role's side effects to the cast's own playing: the body's motion is repeated on its
// companion part, and the physics is told which motion now drives body or second part. The
// companion goes through CCast directly, so this override is not entered again.
void CAdvChara::PlayAnim(std::int32_t part, const CastAnimPlay& play) {
    CCast::PlayAnim(part, play);
    if (!HasStoryRole()) {
        return;
    }
    if (part == GetBodyPart()) {
        const std::int32_t companion = RolePart(kKeyBodyCompanion);
        // The key may resolve to the body part itself, which has already been started.
        if (companion >= 0 && companion != part) {
            CCast::PlayAnim(companion, play);
        }
        m_physics.SetOverrideAnim(0, play.pMotion);
    } else if (part == RolePart(kKeySecondMotion)) {
        m_physics.SetOverrideAnim(1, play.pMotion);
    }
}

// Before a character is set there is no role to ask, so part 0 is given.
std::int32_t CAdvChara::GetBodyPart() const {
    if (m_chara < 0) {
        return 0;
    }
    return HasStoryRole() ? m_role.GetBodyPart() : m_zako.GetBodyPart();
}

// Without this the companion part would drift from the body when the frame is set by hand.
void CAdvChara::SetAnimFrame(std::int32_t part, float frame) {
    CCast::SetAnimFrame(part, frame);
    if (HasStoryRole() && part == GetBodyPart()) {
        const std::int32_t companion = RolePart(kKeyBodyCompanion);
        if (companion >= 0 && companion != part) {
            CCast::SetAnimFrame(companion, frame);
        }
    }
}

// A null result means no script, no index or no such entry; the callers then leave the request's
// frame range alone.
const std::uint8_t* CAdvChara::FaceEntry(std::int32_t table, std::int32_t index) const {
    return m_script != nullptr && index >= 0 ? m_script->GetLookupEntry(table, index) : nullptr;
}

// 300 up to 599.7 in steps of 0.3: a remainder of 500 gives 450.
float CAdvChara::DrawBlinkTimer() {
    return static_cast<float>(m_random() % 1000u) * 0.001f * 300.0f + 300.0f;
}

// Joins up to three face motions in one request, one as the main motion and the rest as blends. It
// returns false without a built face part or motions, and leaves the eye and talk flags to its
// callers.
bool CAdvChara::PoseFace(bool blink, bool talk) {
    const std::int32_t face = RolePart(kKeyFace);
    if (face < 0) {
        return false;
    }
    // Character 5 uses file 10315 and character 98 file 10381.
    const std::int32_t fileId = m_chara >= 97 ? m_chara + 10283 : m_chara + 10310;
    // The layers in play order: the first (entry 2), the second (entry 0), the mouth (entry 1), each
    // with its table entry.
    struct Layer {
        const Vyxlib::CRuv* motion;
        const std::uint8_t* entry;
    };
    Layer layers[3] = {{CResManager::GetRuv(fileId, 2), FaceEntry(0, m_faceIndex[0])},
                       {CResManager::GetRuv(fileId, 0), FaceEntry(1, m_faceIndex[1])},
                       {CResManager::GetRuv(fileId, 1), FaceEntry(2, m_faceIndex[2])}};
    if (layers[0].motion == nullptr && layers[1].motion == nullptr && layers[2].motion == nullptr) {
        return false;
    }
    const int held = (layers[0].motion != nullptr) + (layers[1].motion != nullptr) + (layers[2].motion != nullptr);
    if (held < 3 && m_faceGapLogged != fileId) {
        m_faceGapLogged = fileId;
        platform::os::DebugPrint("CAdvChara: face file %d holds %d of its 3 motions: the missing layers are left out\n",
                                 fileId, held);
    }
    // A range of the first two tables: the open pose at bytes 0 and 2, the blink pose at 4 and 6.
    auto range = [&](const std::uint8_t* e, float* start, float* end) {
        if (e == nullptr) {
            return;
        }
        // An entry with a negative word at byte 4 has no blink pose and keeps the open one. For
        // the words 10, 20, 30, 34 the open range is 10 to 20 and the blink 30 to 34.
        const std::int32_t at = blink && I16(e, 4) >= 0 ? 4 : 0;
        *start = static_cast<float>(I16(e, at));
        *end = static_cast<float>(I16(e, at + 2));
    };
    CastAnimPlay play;
    InitAnimPlayRequest(&play);
    // Without the first layer the second one takes the request's main place.
    const bool second = layers[0].motion != nullptr;
    const Layer& main = second ? layers[0] : layers[1];
    play.pMotion = main.motion;
    range(main.entry, &play.fStart, &play.fEnd);
    // `second` is false when the second layer already is the main motion, so it is not blended
    // onto itself.
    if (second && layers[1].motion != nullptr) {
        play.pBlend1 = layers[1].motion;
        play.fBlend1Rate = 1.0f;
        range(layers[1].entry, &play.fBlend1Start, &play.fBlend1End);
    }
    if (play.pMotion == nullptr) {
        // The mouth alone.
        play.pMotion = layers[2].motion;
    } else if (layers[2].motion != nullptr) {
        play.pBlend2 = layers[2].motion;
        play.fBlend2Rate = 1.0f;
        // A talking mouth loops between its two frames; a silent one has equal start and end and
        // holds the first frame.
        play.bBlend2Loop = talk ? 1 : 0;
        if (layers[2].entry != nullptr) {
            play.fBlend2Start = static_cast<float>(I16(layers[2].entry, 0));
            play.fBlend2End = static_cast<float>(I16(layers[2].entry, talk ? 2 : 0));
        }
    }
    // True when the mouth had to take the main place; it then needs its loop and range in the main
    // fields instead of the blend ones.
    if (play.pMotion == layers[2].motion) {
        play.bLoop = talk ? 1 : 0;
        if (layers[2].entry != nullptr) {
            play.fStart = static_cast<float>(I16(layers[2].entry, 0));
            play.fEnd = static_cast<float>(I16(layers[2].entry, talk ? 2 : 0));
        }
    }
    CCast::PlayAnim(face, play);
    return true;
}

// The indices are stored first because PoseFace reads them. The pose is open-eyed and silent, so
// both flags are cleared to match and a new blink wait is drawn. m_voice is left as it was.
void CAdvChara::SetFacePose(std::int32_t first, std::int32_t second, std::int32_t mouth, std::int32_t meshes) {
    m_faceIndex[0] = first;
    m_faceIndex[1] = second;
    m_faceIndex[2] = mouth;
    m_faceMeshes = meshes;
    PoseFace(false, false);
    SetFaceMeshes(meshes);
    m_flags &= ~(kEyesClosed | kTalking);
    m_blinkTimer = DrawBlinkTimer();
}

// 1 hides mesh 3, 2 hides mesh 4, 3 hides both, and another value shows both.
void CAdvChara::SetFaceMeshes(std::int32_t value) {
    const std::int32_t face = RolePart(kKeyFace);
    if (face < 0) {
        return;
    }
    SetMeshVisible(face, 3, value != 1 && value != 3);
    SetMeshVisible(face, 4, value != 2 && value != 3);
}

// An enemy character or an expression without a record keeps the face it has.
void CAdvChara::ApplyExpression(std::int32_t expression) {
    if (m_script == nullptr || (m_flags & kEnemy) != 0) {
        return;
    }
    const std::uint8_t* record = m_script->GetLookupRecord(m_chara, expression);
    if (record == nullptr) {
        return;
    }
    m_expression = expression;
    // SetFacePose clears kTalking, so a running talk is noted here and started again with its
    // voice afterwards.
    const bool talking = (m_flags & kTalking) != 0;
    const std::int32_t voice = m_voice;
    SetFacePose(U16(record, 0), U16(record, 2), U16(record, 2), U16(record, 6));
    if (talking) {
        SetTalk(false, voice);
    }
}

// Poses with the current talk state, so a blink does not stop the mouth.
void CAdvChara::SetEyes(bool open) {
    if (open) {
        PoseFace(false, (m_flags & kTalking) != 0);
        m_flags &= ~kEyesClosed;
        return;
    }
    PoseFace(true, (m_flags & kTalking) != 0);
    m_flags |= kEyesClosed;
}

// Open eyes count the timer down and then close; closed eyes wait for the blink pose to play out.
// Faces whose second-layer entry has no usable blink range are skipped.
void CAdvChara::UpdateBlink(float factor) {
    const std::uint8_t* second = FaceEntry(1, m_faceIndex[1]);
    const bool hasBlink = second != nullptr && I16(second, 4) >= 0 && I16(second, 6) > 0;
    if (!hasBlink) {
        return;
    }
    if ((m_flags & kEyesClosed) == 0) {
        m_blinkTimer -= factor;
        if (m_blinkTimer < 0.0f) {
            SetEyes(false);
        }
        return;
    }
    const std::int32_t face = RolePart(kKeyFace);
    const float end = static_cast<float>(I16(second, 6));
    // Blend 0 is the second layer, the one that carries the blink. The wait also ends with the
    // whole animation, so a frame that stops short of `end` cannot keep the eyes shut.
    if (face >= 0 && GetBlendFrame(face, 0) < end && !IsAnimEnd(face)) {
        return;
    }
    const std::uint32_t r = m_random() % 100u;
    // Rolls 6 to 99 open the eyes; 0 to 5, six in a hundred, blink once more straight away.
    if (r > 5) {
        SetEyes(true);
    } else {
        SetEyes(false);
    }
    m_blinkTimer = DrawBlinkTimer();
}

// With `stop` false it starts or restarts the mouth. The timer is 150 for a talk without a voice,
// which is its whole length, and 30 with one, which is only the wait before the voice is first
// queried.
void CAdvChara::SetTalk(bool stop, std::int32_t voice) {
    if (!stop) {
        m_flags |= kTalking;
        m_voice = voice;
        m_talkTimer = voice >= 0 ? 30.0f : 150.0f;
        if (PoseFace(false, true) && FaceEntry(2, m_faceIndex[2]) != nullptr) {
            platform::os::DebugPrint("CAdvChara: character %d talks (mouth frames %d to %d)\n", m_chara,
                                     I16(FaceEntry(2, m_faceIndex[2]), 0), I16(FaceEntry(2, m_faceIndex[2]), 2));
        }
        return;
    }
    m_flags &= ~kTalking;
    m_voice = -1;
    m_talkTimer = 0.0f;
    // Stills the mouth but keeps the eyes in the state they were in.
    PoseFace((m_flags & kEyesClosed) != 0, false);
}

// A talk without a voice ends when the timer runs out; one with a voice goes on until its handle
// stops playing.
void CAdvChara::UpdateTalk(float factor) {
    m_talkTimer -= factor;
    if (m_talkTimer > 0.0f) {
        return;
    }
    if (m_voice >= 0) {
        // Held at zero so that the voice is asked again on the next update.
        m_talkTimer = 0.0f;
        // The sound layer's query takes its own lock: the casts ask from the workers.
        if (CriLib::CSound::IsHandlePlaying(m_voice)) {
            return;
        }
    }
    SetTalk(true, -1);
}

// Slots outside 0 to 6 and pieces that were not built are ignored.
void CAdvChara::ShowAccessory(std::int32_t slot, bool show) {
    if (slot < 0 || slot > 6) {
        return;
    }
    const std::int32_t part = RolePart(slot + kKeyFirstAccessory);
    if (part < 0) {
        return;
    }
    SetPartsVisible(part, show);
    std::array<std::int16_t, 8> meshes{};
    const CastParts* record = GetPartsRecord(part);
    // Without a mesh list the part is simply shown, with its meshes as they were.
    if (!show || record == nullptr || record->model == nullptr || !GetAccessoryMeshList(m_chara, slot, &meshes)) {
        return;
    }
    // A listed piece shows only its listed meshes.
    const auto count = static_cast<std::int32_t>(record->model->GetObjectCount());
    for (std::int32_t m = 0; m < count; ++m) {
        SetMeshVisible(part, m, false);
    }
    for (const std::int16_t m : meshes) {
        // Skips negative list entries and numbers beyond the model's meshes.
        if (m >= 0 && m < count) {
            SetMeshVisible(part, m, true);
        }
    }
}

// Hides the accessory parts and then brings back the pieces that characters 11 and 21 wear as
// standard. The numbers passed to RolePart are keys, not slots: key 6 is slot 2, key 8 is slot 4.
// Character 16 is left untouched.
void CAdvChara::ResetAccessories() {
    if (!HasStoryRole() || m_chara == 16) {
        return;
    }
    for (std::int32_t key = kKeyFirstAccessory; key <= kKeyLastAccessory; ++key) {
        const std::int32_t part = RolePart(key);
        if (part >= 0) {
            SetPartsVisible(part, false);
        }
    }
    if (m_chara == 11) {
        const std::int32_t part = RolePart(6);
        if (part >= 0) {
            SetPartsVisible(part, true);
        }
    }
    if (m_chara == 17) {
        const std::int32_t face = RolePart(kKeyFace);
        if (face >= 0) {
            SetMeshVisible(face, 7, m_altModel == 1);
        }
    }
    if (m_chara == 21 && m_altModel == 0) {
        const std::int32_t part = RolePart(8);
        if (part >= 0) {
            SetPartsVisible(part, true);
            SetMeshVisible(part, 0, false);
            SetMeshVisible(part, 1, true);
        }
    }
}

// ResetAccessories must run before the swap below, as it sets the same two meshes of character 21
// the other way round. It also hides pieces that ShowAccessory had turned on.
void CAdvChara::SetChangeFace(bool on) {
    if (!HasStoryRole()) {
        return;
    }
    m_role.SetChangeFace(on);
    ResetAccessories();
    if (m_chara == 21 && on) {
        const std::int32_t part = RolePart(8);
        if (part >= 0) {
            SetMeshVisible(part, 0, true);
            SetMeshVisible(part, 1, false);
        }
    }
}

void CAdvChara::SetupPhysics() {
    if (!HasStoryRole() || m_physicsSetUp || (m_flags & kCreated) == 0) {
        // Marks characters with nothing to set up as done, so that IsPhysicsReady does not hold up
        // a caller.
        m_physicsSetUp = true;
        return;
    }
    // The physics borrows the motions the story's table names (each record's first word).
    std::int32_t indices[256];
    std::int32_t count = 0;
    // Stops at the first missing record or after 256 entries; without a script the list stays
    // empty.
    for (std::int32_t i = 0; m_script != nullptr && count < 256; ++i) {
        const AdvMotionRecord* record = m_script->GetTableRecord(i);
        if (record == nullptr) {
            break;
        }
        indices[count++] = record->motion;
    }
    m_physics.Setup(indices, count, 0);
    m_physicsSetUp = true;
}

// A character that was not created counts as ready.
bool CAdvChara::IsPhysicsReady() const {
    return m_physicsSetUp || (m_flags & kCreated) == 0;
}

// Spring points and collision are refreshed before the simulation step that follows them.
void CAdvChara::UpdatePhysics(float dt) {
    if (!HasStoryRole() || !m_physics.IsActive()) {
        return;
    }
    m_physics.UpdateSpringPoints(dt, dt);
    m_physics.UpdateCollision();
    m_physics.Simulate(dt, dt, 1, 0, 0, 0);
}

// A hidden character is frozen: walks, queues, talk and animation all stop and resume when it is
// shown. Moves and queues run first, so a motion that starts now is already advanced by UpdateAnim
// in the same call.
void CAdvChara::Update(std::uint32_t, float dt, const Vyxlib::CCamera* camera) {
    if ((m_flags & kShown) == 0 || (m_flags & kCreated) == 0) {
        return;
    }
    // Scales the blink and talk timers only; walk, turn and queue delays count updates.
    const float factor = Vyxlib::GetGameTime().scaledFactor;
    if ((m_flags & kWalking) != 0) {
        UpdateWalk();
    }
    if ((m_flags & kMoving) != 0) {
        UpdateMovePos();
    }
    if ((m_flags & kTurning) != 0) {
        UpdateTurn();
    }
    if ((m_flags & kFacePending) != 0) {
        UpdateFaceQueue();
    }
    if ((m_flags & kMotionPending) != 0) {
        UpdateMotionQueue();
    }
    if ((m_flags & kEnemy) == 0) {
        UpdateBlink(factor);
    }
    if ((m_flags & kTalking) != 0) {
        UpdateTalk(factor);
    }
    if (HasParts()) {
        UpdateAnim(dt);
        UpdateVisAnim(dt);
        if (camera != nullptr) {
            UpdateObjMask(camera);
        }
    }
    if (HasStoryRole()) {
        m_role.Update();
        m_role.UpdateMosaic(true);
    }
    // Follows UpdateAnim so that a motion ending in this frame gets its successor in the same
    // frame. The physics comes last and works on the resulting state.
    UpdateMotionState();
    UpdatePhysics(dt);
}

// Runs for hidden characters too, otherwise the change to hidden would not reach the cast.
void CAdvChara::Sync() {
    SetDepthOffset(m_depthBias);
    // Hidden characters do not simulate, so their physics buffers are not swapped.
    if ((m_flags & kShown) != 0) {
        if (HasStoryRole()) {
            m_physics.SwapBuffer();
        }
    }
    const bool shown = (m_flags & kShown) != 0;
    // Touches the cast's visibility only when it differs from the flag.
    if (shown != IsDrawable()) {
        SetVisible(shown);
    }
    if (HasParts()) {
        CCast::Sync();
    }
}

void CAdvChara::DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                          const Vyxlib::CCamera* camera3) {
    // The physics draws ahead of the cast's own pass, and only while it is active.
    if (HasStoryRole() && m_physics.IsActive()) {
        m_physics.Draw(0, 0);
    }
    CCast::DrawPass0(camera, camera2, camera3);
}
