/*
 * Runs a breakable stage object from its appear record to its destruction. Setup fills a free
 * object and picks the callbacks; Damage takes vitality off and hands the hit to the current hit
 * callback, which either shows a reaction or breaks the object, at once or after a delay run by
 * the update callback. Breaking drops the item, releases enemies and plays the effect and sound.
 * An object id of -1 marks the object as free, and Deactivate has to restore it before Setup works
 * again.
 */
#include "Game/Obj/CObj/BreakableObject.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/LotteryTable.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/CObj/ObjectAttack.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Obj/Item/StageTouch.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Sound/CriSound.h"
#include "Game/Task/SceneSwitch.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/System/Random.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

using namespace actvec;

namespace {

// Stored with release and loaded with acquire, so whatever was written before the keeper was
// registered is visible to the thread that calls it. Null means no keeper.
std::atomic<StatueKeeper> g_statueKeeper{nullptr};

constexpr std::int32_t kMenuHubScene = 13;

bool InMenuHub() {
    return GetCurrentScene() == kMenuHubScene;
}

} // namespace

void SetStatueKeeper(StatueKeeper keeper) {
    g_statueKeeper.store(keeper, std::memory_order_release);
}

CBreakableObject::CBreakableObject() {
    CBreakableObject::ResetData();
}

CBreakableObject::~CBreakableObject() {
    CActCast::Exit();
}

// -1 stands for an object without a parameter record, so comparisons with a real kind simply fail.
std::int32_t CBreakableObject::GetParamKind() const {
    const GimmickParamRecord* record = GetParam();
    return record != nullptr ? record->kind : -1;
}

std::int32_t CBreakableObject::ResetData() {
    const std::int32_t result = CActCast::ResetData();
    m_objectId = -1;
    m_itemKind = -1;
    m_enemyKind = -1;
    m_obstacle = -1;
    m_attacker = nullptr;
    m_active = 0;
    m_second = 0;
    m_breakable = 1;
    m_fixed = 0;
    m_ownMotion = nullptr;
    m_motionStarted = 0;
    return result;
}

void CBreakableObject::Exit() {
    m_fMaxVitality = 1.0f;
    m_fVitality = -1.0f;
    Deactivate();
    m_TouchChk.Release();
    CCast::Exit();
    m_ownMotion = nullptr;
    m_motionStarted = 0;
    m_enemyKind = -1;
    m_attacker = nullptr;
}

// Can be called repeatedly: the obstacle index is cleared after the first removal, and also when
// no field is active. The enemy kind, enemy count, variant and position are left alone, because
// ApplyHit still needs them afterwards.
void CBreakableObject::Deactivate() {
    if (m_obstacle >= 0) {
        if (CFieldCtrl* field = CFieldCtrl::GetActive()) {
            field->RemoveObstacle(m_obstacle);
        }
        m_obstacle = -1;
    }
    SetActive(0);
    m_objectId = -1;
    m_itemKind = -1;
    m_active = 0;
    m_second = 0;
}

void CBreakableObject::Setup(const FieldObjAppearRecord& record) {
    // An object still in use ignores a second record.
    if (m_objectId != -1) {
        return;
    }
    SetGroundState(kGroundAir);
    SetActive(1);
    m_physicsEnabled = 1;
    m_active = 1;
    m_objectId = record.objectId;
    m_itemKind = record.itemKind;
    m_enemyKind = record.enemyKind;
    m_variant = record.variant;
    m_valueC = record.valueC;
    m_valueD = static_cast<std::uint16_t>(record.valueD);
    m_enemyCount = record.enemyCount;
    m_linkId = 0xFFFFFFFFu;
    // Rotation and position come before SetupByParam, which copies both into the touch obstacle.
    SetRot(Vector4{record.rotation[0], record.rotation[1], record.rotation[2], 1.0f});
    SetPos(Vector4{record.position[0], record.position[1], record.position[2], 1.0f});
    if (m_objectId == kStatueId) {
        if (StatueKeeper keeper = g_statueKeeper.load(std::memory_order_acquire)) {
            keeper(this);
        }
    }
    // The defaults go in before SetupByParam, because that call may replace the hit callback with
    // the delayed one.
    m_hitCallback = &CBreakableObject::ApplyHit;
    m_updateCallback = &CBreakableObject::NoUpdate;
    // Stands for "not hit yet". Adding a frame time to FLT_MAX rounds back to FLT_MAX, so it stays
    // that way until HitReaction sets it to 0.
    m_timeSinceHit = FLT_MAX;
    m_restTimer = 0.0f;
    SetupByParam();
    m_fixed = GetParamKind() == 3 ? 1 : 0;
    // A vitality of 1 or more in the record replaces the one from the parameters; anything lower
    // keeps the parameter value. The team below works the same way, with negative values leaving
    // the -1 set by SetupByParam.
    if (record.vitality >= 1.0f) {
        m_fMaxVitality = record.vitality;
        m_fVitality = record.vitality;
    }
    if (record.team >= 0) {
        SetTeam(record.team);
    }
    if (!InMenuHub()) {
        SetStageTouch(*this);
    }
    Activate();
    m_drumTimer = 0.0f;
    m_motionStarted = 0;
}

void CBreakableObject::SetupByParam() {
    SetTeam(-1);
    SetFlags(2);
    SetObjType(OBJ_TYPE_BREAK);
    const GimmickParamRecord* record = GetParam();
    // Without parameters the object gets just its team, flags and type; vitality, hit sphere and
    // obstacle are left untouched.
    if (record == nullptr) {
        return;
    }
    m_fMaxVitality = m_fVitality = record->vitality;
    // Clamped to what 16 signed bits hold, so a large value can't turn negative in the cast.
    m_breakStages = static_cast<std::int16_t>(std::clamp(record->breakStages, 0, 0x7FFF));
    m_breakStage = 0;
    // Negative vitality marks an object that can't be broken. It gets a large positive value
    // instead, so that tests for "vitality used up" don't take it for destroyed.
    if (m_fVitality < 0.0f) {
        m_breakable = 0;
        m_fMaxVitality = m_fVitality = 100000.0f;
    } else {
        m_breakable = 1;
    }
    UpdateMeshMask();
    // The first size is a full width, so the sphere takes half of it as radius.
    SetHitSphere(record->size[0] * 0.5f);
    if (!InMenuHub()) {
        AddTouchObstacle(Vector4{1.0f, 1.0f, 1.0f, 0.0f});
        if (record->kind == 2) {
            m_hitCallback = &CBreakableObject::DelayedBreak;
        }
    }
}

void CBreakableObject::UpdateMeshMask() {
    const CastParts* parts = GetPartsRecord(0);
    if (parts == nullptr || parts->model == nullptr) {
        return;
    }
    // The mesh of the current stage shows: mesh 0 whole, mesh 1 cracked, and so on.
    const auto meshes = static_cast<std::int32_t>(parts->model->GetObjectCount());
    // Exactly one mesh is visible while the stage is below the mesh count: with 3 meshes at stage
    // 1, mesh 1 shows and meshes 0 and 2 are hidden. A stage past the last mesh hides them all.
    for (std::int32_t i = 0; i < meshes; ++i) {
        SetMeshVisible(0, i, i == m_breakStage);
    }
}

void CBreakableObject::AddTouchObstacle(const Vector4& scale) {
    const GimmickParamRecord* record = GetParam();
    CFieldCtrl* field = CFieldCtrl::GetActive();
    if (record == nullptr) {
        return;
    }
    const float sx = record->size[0] * scale.x;
    const float sy = record->size[1] * scale.y;
    const float sz = record->size[2] * scale.z;
    // The height is set before the field is tested, since IsInCameraFront uses it whether or not
    // there is an obstacle.
    SetHeightValue(sy);
    if (field == nullptr) {
        return;
    }
    VirtualObstacle obstacle{};
    obstacle.position[0] = m_vPos.x;
    obstacle.position[1] = m_vPos.y;
    obstacle.position[2] = m_vPos.z;
    obstacle.rotation[0] = m_vRot.x;
    obstacle.rotation[1] = m_vRot.y;
    obstacle.rotation[2] = m_vRot.z;
    obstacle.height = sy;
    obstacle.width = sx;
    obstacle.depth = sz;
    // The new index overwrites the old one. Any earlier obstacle has to be removed first, or
    // nothing is left to remove it by.
    m_obstacle = field->AddObstacle(obstacle);
}

void CBreakableObject::MoveObstacle() {
    if (m_obstacle < 0) {
        return;
    }
    if (CFieldCtrl* field = CFieldCtrl::GetActive()) {
        // Under the field's whole lock: the other casts' moves query the room meanwhile.
        field->MoveObstacle(m_obstacle, m_vPos);
    }
}

void CBreakableObject::Update(std::uint32_t, float dt, const Vyxlib::CCamera* camera) {
    m_fPrevFrameTime = m_fFrameTime;
    // Splits time into whole steps and a carried rest. A dt of 1.5 with 0.7 left over gives 2.2: 2
    // steps now and about 0.2 kept for the next update. The cap below applies to m_fFrameTime
    // alone, not to this count.
    const float t = dt + m_fFrameFrac;
    m_iFrameCount = static_cast<std::int32_t>(t);
    m_fFrameFrac = t - static_cast<float>(m_iFrameCount);
    m_fFrameTime = std::min(dt, kFrameTimeMax);
    m_timeSinceHit += m_fFrameTime;
    m_drumTimer -= m_fFrameTime;
    ApplyCameraEffect();
    UpdateFallRecovery();
    StopOnGround();
    UpdateGround();
    Vector4 move;
    GetFrameMove(&move);
    m_vNextPos = Add3(m_vPos, move);
    UpdateCell(m_vNextPos);
    UpdateSpecial();
    UpdateAnim(dt);
    UpdateVisAnim(dt);
    if (camera != nullptr) {
        UpdateObjMask(camera);
    }
    (this->*m_updateCallback)();
    // Cleared last, so the attacker set by Damage can be read through this update, including by
    // the callback just run, and no longer.
    m_attacker = nullptr;
}

bool CBreakableObject::IsInCameraFront(const Vyxlib::CCamera* camera) const {
    // Objects within about 0.32 of the stage origin, measured without height, are accepted
    // whatever the camera does, as is id 97.
    if (m_vPos.x * m_vPos.x + m_vPos.z * m_vPos.z <= 0.1f || m_objectId == 97) {
        return true;
    }
    if (camera == nullptr) {
        return false;
    }
    Vector4 eye, target, centre;
    camera->GetEye(&eye, false);
    camera->GetTarget(&target, false);
    const float r = std::min(3.0f, 1.4142135f * GetHitRadius(0));
    Vector4 p = m_vPos;
    // Takes the point on the object's upright axis nearest to the eye's height, so a tall object
    // counts as close along its whole height and not just at its foot.
    p.y = std::clamp(eye.y, m_vPos.y, m_vPos.y + m_fHeight);
    // An eye this near the object gets false, whichever way it looks. The distance is the hit
    // radius times the square root of 2, capped at 3.
    if (LengthSq3(Sub3(p, eye)) <= r * r) {
        return false;
    }
    GetCenterPos(&centre);
    const Vector4 view = Sub3(target, eye);
    const Vector4 to = Sub3(centre, eye);
    const float lv = Length3(view);
    const float lt = Length3(to);
    if (lv <= 0.0f || lt <= 0.0f) {
        return true;
    }
    // A cosine of 0.3 accepts centres up to about 72 degrees off the view direction.
    return Dot3(view, to) / (lv * lt) >= 0.3f;
}

std::uint32_t CBreakableObject::MoveCollision(Vector4& target, Vector4*, TouchHit* contact, std::uint8_t,
                                              std::uint32_t, std::int32_t*) {
    if (m_fixed != 0) {
        return kMoveStand;
    }
    // A standing object skips the line probe until kRestInterval has built up and reports that it
    // still stands. The probe then runs once more, so an object whose support has gone is noticed
    // after that wait.
    if (IsMoveState(kGroundStand) && m_restTimer + m_fFrameTime < kRestInterval) {
        m_restTimer += m_fFrameTime;
        return kMoveStand;
    }
    m_vMoveStart = m_vPos;
    std::uint32_t bits = 0;
    const Vector4 d = Sub3(target, m_vPos);
    // Moves shorter than 0.001 are skipped, which also keeps Unit3 from being given a zero vector.
    if (LengthSq3(d) >= 0.000001f) {
        // The probe starts 0.001 behind the object, so a surface it already touches lies ahead of
        // the start and can be hit.
        const Vector4 start = AddScaled(m_vPos, Unit3(d), -0.001f);
        TouchHit hit;
        Vector4 end = target;
        if (ProbeLine(m_TouchChk, start, target, &hit)) {
            end = hit.point;
            // Any surface met counts as standing, whatever its slope, and the object stops at the
            // contact point.
            bits = kMoveStand;
            if (contact != nullptr) {
                *contact = hit;
            }
        }
        end.w = 1.0f;
        SetPos(end);
    }
    // The obstacle has to follow the object, or other casts would go on colliding with the place
    // it left.
    if (m_active != 0) {
        MoveObstacle();
    }
    // Landing, or finding the support still there, starts a new rest period.
    if ((bits & kMoveStand) != 0) {
        m_restTimer = 0.0f;
    }
    return bits;
}

void CBreakableObject::Damage(CActCast* other) {
    if (other == nullptr || other->GetObjType() != OBJ_TYPE_ATKHIT) {
        return;
    }
    auto* hit = static_cast<CAtkHitObj*>(other);
    // A hit that isn't new stops here and causes neither damage nor a drum sound.
    if (!IsNewHit(hit)) {
        return;
    }
    RecordHit(hit);
    const AtkHitParam& a = hit->GetParam();
    if (m_active != 0 && m_breakable != 0) {
        AddVitality(-a.m_damage);
        CCameraCtrl* cameras = CCameraCtrl::GetActive();
        // The camera shakes just for the player it is following, by a hundredth of the attack's
        // value: 50 asks for a strength of 0.5.
        if (a.m_pOwner != nullptr && a.m_pOwner->GetObjType() == OBJ_TYPE_PLAYER && cameras != nullptr &&
            cameras->m_pTarget == a.m_pOwner) {
            cameras->RequestShake(a.m_ownerShake * 0.01f, 16.0f);
        }
        // Set before the hit callback runs, and dropped again at the end of the next Update.
        m_attacker = a.m_pOwner;
        Vector4 at;
        hit->GetPos(&at);
        (this->*m_hitCallback)(at, a.m_pOwner, a.m_effectId);
        return;
    }
    // Reached when the object is inactive or can't be broken. The timer has to be below zero, so
    // after a beat the drum stays silent until Update has counted kDrumInterval down.
    if (m_objectId == kDrumId && m_drumTimer < 0.0f) {
        static constexpr const char* kDrums[3] = {"act_taiko1", "act_taiko2", "act_taiko3"};
        PlayCue(kDrums[Vyxlib::Rand() % 3], false);
        m_drumTimer = kDrumInterval;
    }
}

void CBreakableObject::PlayCue(const char* cue, bool positioned) {
    if (positioned) {
        ObjectPlayCue(*this, cue);
    } else {
        PlayFlatCue(cue);
    }
}

void CBreakableObject::PlayEffect(EffectId effect) {
    RequestObjectEffect(effect, m_vPos, m_vRot, m_vScale);
}

// Returns true when the hit moved the object on to its next break stage. ApplyHit uses it for hits
// the object survives, DelayedBreak for every hit.
bool CBreakableObject::HitReaction(EffectId effect, const Vector4&) {
    m_timeSinceHit = 0.0f;
    const float max = m_fMaxVitality;
    const std::int32_t n = m_breakStages;
    const char* cue = nullptr;
    bool passed = false;
    // No stages: no stage ever passes (a divide by zero otherwise).
    if (n <= 0 || max - (max / static_cast<float>(n)) * static_cast<float>(m_breakStage + 1) <= m_fVitality) {
        cue = CGimmickParameter::GetHitSound(m_objectId);
    } else {
        ++m_breakStage;
        UpdateMeshMask();
        PlayEffect(CGimmickParameter::GetStageEffect(m_objectId));
        cue = CGimmickParameter::GetStageSound(m_objectId);
        passed = true;
    }
    PlayCue(cue, true);
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    if (camera != nullptr && effect != 0) {
        Vector4 eye, target, centre;
        camera->GetEye(&eye, false);
        camera->GetTarget(&target, false);
        GetCenterPos(&centre);
        const Vector4 to = Sub3(centre, eye);
        const Vector4 view = Sub3(target, eye);
        const float lt = Length3(to);
        const float lv = Length3(view);
        // The attack's effect needs the object at least 1 away from the eye and within about 45
        // degrees of the view direction.
        if (lt >= 1.0f && lv > 0.0f && Dot3(to, view) / (lt * lv) >= 0.7f) {
            PlayEffectInView(effect, -1);
        }
    }
    return passed;
}

void CBreakableObject::ApplyHit(const Vector4& position, CActCast* attacker, EffectId effect) {
    if (m_fVitality > 0.0f) {
        Vector4 rot{};
        if (attacker != nullptr) {
            attacker->GetRot(&rot);
        }
        HitReaction(effect, rot);
        return;
    }
    // Copied first, because Deactivate resets both to -1 and the drop, effects and break report
    // below need the old values.
    const std::int32_t itemKind = m_itemKind;
    const std::int32_t objectId = m_objectId;
    const EffectId breakEffect = CGimmickParameter::GetBreakEffect(objectId);
    const char* breakSound = CGimmickParameter::GetBreakSound(objectId);
    Deactivate();
    DropItem(position, itemKind);
    // Works after Deactivate because the enemy kind, count and position survive it.
    ReleaseEnemies();
    PlayEffect(breakEffect);
    PlayCue(breakSound, true);
    // The broken object is credited to a player in offline play alone, and just when the cast
    // manager finds a playable for the attacker.
    if (GetPlayWork().onlineMode == 0 && attacker != nullptr && attacker->GetObjType() == OBJ_TYPE_PLAYER) {
        const CActCastManager* casts = CActCastManager::GetInstance();
        if (CActPlayable* player = casts != nullptr ? casts->SearchPlayable(attacker) : nullptr) {
            player->OnObjectBroken(objectId, 1);
        }
    }
}

void CBreakableObject::DelayedBreak(const Vector4& position, CActCast* attacker, EffectId effect) {
    Vector4 rot{};
    if (attacker != nullptr) {
        attacker->GetRot(&rot);
    }
    HitReaction(effect, rot);
    // The last hit doesn't break the object yet. Clearing m_breakable keeps further hits from
    // taking vitality or restarting the delay, and a vitality of 1 makes Vanish refuse it while
    // the timer runs.
    if (m_fVitality <= 0.0f) {
        m_breakable = 0;
        m_fVitality = 1.0f;
        m_savedHitPos = position;
        m_savedAttacker = attacker;
        m_savedEffect = effect;
        m_delayTimer = kDelayedBreak;
        m_updateCallback = &CBreakableObject::DelayedBreakTimer;
    }
}

void CBreakableObject::DelayedBreakTimer() {
    m_delayTimer -= m_fFrameTime;
    if (m_delayTimer >= 0.0f) {
        return;
    }
    // The timer callback is removed before the break, so it runs once. The negative vitality sends
    // ApplyHit down its breaking branch with the hit saved earlier.
    m_updateCallback = &CBreakableObject::NoUpdate;
    m_fVitality = -100.0f;
    ApplyHit(m_savedHitPos, m_savedAttacker, m_savedEffect);
}

void CBreakableObject::DropItem(const Vector4& from, std::int32_t kind) {
    if (kind < 0) {
        return;
    }
    // Kinds 0 to 19 are items themselves; from 20 up they name a lottery table, so 23 draws from
    // table 3. A negative draw drops nothing.
    if (kind > 19) {
        kind = DrawLotteryItem(kind - 20);
        if (kind < 0) {
            return;
        }
    }
    const Vector4 d = Sub3(m_vPos, from);
    // The item leaves away from the hit. A hit exactly at the object's position gives no
    // direction, and the height is removed after normalising, so a hit from above or below leaves
    // a shorter vector.
    Vector4 away = LengthSq3(d) > 0.0f ? Unit3(d) : Vector4{};
    away.y = 0.0f;
    CItemCtrl::Drop(m_vPos, away, kind, 1, m_variant);
}

void CBreakableObject::ReleaseEnemies() {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    if (m_enemyKind < 0 || enemies == nullptr) {
        return;
    }
    EnemyAppearRecord record;
    record.CharaId = m_enemyKind;
    record.Pos = m_vPos;
    record.AppearMode = 1;
    for (std::int32_t i = 0; i < m_enemyCount; ++i) {
        // The first enemy refused ends the loop, as the rest would ask with the same record. Fewer
        // than m_enemyCount may therefore appear.
        if (enemies->Appear(record, -1, false) == nullptr) {
            break;
        }
    }
}

bool CBreakableObject::StartMotion(bool loop, float start, float end) {
    // A motion already playing isn't cut off; the caller gets false and may try again once it has
    // ended.
    if (m_ownMotion == nullptr || (m_motionStarted != 0 && !IsAnimEnd(0))) {
        return false;
    }
    CastAnimPlay play;
    play.pMotion = m_ownMotion;
    play.bLoop = loop ? 1 : 0;
    play.fStart = start;
    play.fEnd = end;
    play.fSpeed = 1.0f;
    play.fInterpolate = 5.0f;
    PlayAnim(0, play);
    m_motionStarted = 1;
    return true;
}

// Takes a used-up object away without effect, sound, drop or enemies, and hands the item and enemy
// kinds to the caller. They are read before Deactivate, which clears the item kind.
bool CBreakableObject::Vanish(std::int32_t* itemKind, std::int32_t* enemyKind) {
    if (m_fVitality > 0.0f) {
        return false;
    }
    if (itemKind != nullptr) {
        *itemKind = m_itemKind;
    }
    if (enemyKind != nullptr) {
        *enemyKind = m_enemyKind;
    }
    Deactivate();
    return true;
}

float CBreakableObject::GetAnimPercent() const {
    if (m_motionStarted == 0) {
        return 0.0f;
    }
    if (IsAnimEnd(0)) {
        return 100.0f;
    }
    const CastAnimPlay* play = GetPartsAnimPlay(0);
    const float end = play != nullptr ? play->fEnd : 0.0f;
    // Frame 15 of a motion ending at 60 gives 25. An end of zero or a missing play record gives 0
    // rather than a division by zero.
    return end > 0.0f ? GetAnimFrame(0) / end * 100.0f : 0.0f;
}
