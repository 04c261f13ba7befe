#pragma once
// The fighting character shared by the player, the common enemies, the rides and the bosses: an action
// cast with an action state machine (an action is a pair of category and number), commands from a
// brain, attack records from the character's action data, timers, gauges and effect and sound handles,
// and a fixed per-frame pipeline of step operations.
//
// Update and its pipeline run on the cast registry's update jobs, UpdateMove on its touch jobs (one
// thread per character at a time); Sync on the main thread while the workers wait. What a job would
// write into another object goes to the character's outbox, applied on the update worker after the
// registry's round (FlushOutbox); other casts' jobs may post into it too (a slot is claimed atomically).
// The draw passes read only what Sync copied.
//
// Hooks that the combat, effect, player and enemy code fill are virtual and empty (or answer a
// constant) here.

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/ActionData.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Physics/PhysicsAttach.h"
#include "Game/Obj/Chara/AttachEffectTable.h"
#include "Game/Obj/Chara/BoneLookAt.h"
#include "Game/Obj/Chara/HitPartFile.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class CBattleReferee;
namespace Vyxlib {
class CKaz;
} // namespace Vyxlib
class CPlacementData;
class CDefeatTally;
class CItem;
class CBrainBase;
class CAIData;
struct BulletParam;
struct BulletImpactParam;
class CActCharacter;


// Bits of m_cmdMask.
enum CommandFlag : std::uint32_t {
    kCmdMove = 0x1,
    kCmdMoveStart = 0x2,
    kCmdAction2 = 0x4,
    kCmdFlag8 = 0x8,
    kCmdJump = 0x10,
    kCmdStep = 0x20,
    kCmdHishou = 0x40,
    kCmdHold0 = 0x80,
    kCmdHold1 = 0x100,
    kCmdAttack = 0x200,
    kCmdFlag2000 = 0x2000,
    kCmdGuard = 0x4000,
    kCmdStruggle = 0x10000,
    kCmdFlag20000 = 0x20000,
    kCmdAppeal = 0x40000,
    kCmdLean = 0x80000,
    kCmdFlag100000 = 0x100000,
};

// One action's descriptor: its motion and two follow-ups (trigger 1 motion end, 2 on the ground, 3 on
// the ground or falling faster than 0.03).
struct sActionDesc {
    std::uint32_t motion = 0;
    std::uint32_t loop = 0;
    std::uint32_t triggerA = 0;
    std::uint32_t kindA = 0;
    std::uint32_t numberA = 0;
    std::uint32_t triggerB = 0;
    std::uint32_t kindB = 0;
    std::uint32_t numberB = 0;
};

// Per category, its descriptors by action number (null for a category without).
struct sActionDescTable {
    const sActionDesc* list[kActionKindCount] = {};
    std::uint32_t count[kActionKindCount] = {};
    const sActionDesc* Find(std::int32_t kind, std::int32_t number) const;
};
// While set (the in-mission story events), idle characters start no idle variations.
void SetNoIdleVariation(bool on);
bool IsNoIdleVariation();

// The common table every character starts from (about 308 descriptors).
const sActionDescTable* GetCommonActionTable();

inline constexpr int kCharaSeCount = 16;
inline constexpr int kCharaSeEventCount = 32;
inline constexpr int kCharaEffectCount = 32;
inline constexpr int kCharaCmdAttackCount = 8;
inline constexpr int kCharaAttrBits = 18;
inline constexpr int kCharaStatusCount = 11;
inline constexpr int kCharaOutboxSize = 8;

// A command attack: an action whose motion is an attack record's command motion.
struct CharaCmdAttack {
    std::int32_t kind = 0;
    std::int32_t number = 0;
    std::uint8_t transformedOnly = 0;
    const sAttackData* attack = nullptr;
};

inline constexpr int kCharaLiveHitCount = 32;

// One of the character's live attack hits: the hit control's object index and serial, and the hit
// record it came from (so the follow step keeps it on the body).
struct CharaLiveHit {
    CAtkHitObj* hit = nullptr;
    std::int32_t index = -1; // in the attack-hit pool
    std::uint32_t serial = 0;
    std::int32_t record = -1;
    sAtkShape shape;
};

// A cell of the combo lists: situation (list), row and column.
struct ComboRequest {
    std::int32_t situation = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;
};

// A request for another object, kept until the update worker applies it after the round.
struct CharaOutboxEntry {
    // Camera shakes: strength and time; the remote one weakens with the distance from `at` to the
    // followed cast over `range`. The object a smoke escape leaves: at `at`, turned by `rot`, of team
    // `value`. A voice of kind `value` for the character itself (posted by another cast's job). The
    // follow cameras' target `target` (value kCameraTargetBehind: the back camera placed behind it at once).
    enum Kind : std::int32_t {
        kNone = 0,
        kSetHitPart = 1,
        kCameraShake = 2,
        kRemoteShake = 3,
        kLeftObject = 4,
        kVoice = 5,
        kEventCamera = 6,
        kSideCamera = 7,
        kBackCameraTurn = 8,
        kPlacePlayer = 9,
        kCameraTarget = 10,
        kForcedTarget = 11,
        kCameraStepOut = 12,
        kGimmickRequest = 13,
        kCameraWork = 14,
        kCameraLookAt = 15,
        kTutorial = 16,    // the HUD's battle tutorial `value` is done
        kRefereeJoin = 17, // this character joined a flying special on `target`
    };
    // The back camera turns toward `at` over `time` (value 1: behind its target). The local player
    // `target` stands at `at` turned by `rot`. The side-view camera: its subject `target`, its point
    // `at` and its three values (strength, time, range). An event's camera: the stream origin `at`, the
    // followed cast `target`, a stream of `kaz` or the play camera, and the effects' show switch (-1
    // unchanged).
    struct EventCamera {
        std::uint8_t setOrigin = 0;
        std::uint8_t setTarget = 0;
        std::uint8_t stream = 0;
        std::uint8_t syncMotion = 0;
        std::uint8_t trackCast = 0;
        std::uint8_t playCamera = 0;
        std::uint8_t keepView = 0;
        std::int8_t show = -1;
        const Vyxlib::CKaz* kaz = nullptr;
    };
    // Camera work: `value` its kind (0..3), plus 4 when it ends; `range` the mode, `strength` the value,
    // `time` the blend frames, `at` the view offset, `rot` x and y the two switches. A look-at: from
    // `at` to `rot`, in over `strength`, held `time`, out over `range`; `value` leaves the field out.
    static constexpr std::int32_t kCameraWorkEnd = 4;
    static constexpr std::int32_t kCameraTargetBehind = 1;
    Kind kind = kNone;
    EventCamera camera;
    CActCast* target = nullptr;
    std::int32_t value = 0;
    float strength = 0.0f;
    float time = 0.0f;
    float range = 0.0f;
    Vector4 at;
    Vector4 rot;
};

inline constexpr int kCharaEffectElements = 64;
inline constexpr int kCharaLoopEffects = 4;
template <std::size_t N> constexpr std::array<std::int16_t, N> NoEffectSlots() {
    std::array<std::int16_t, N> slots{};
    slots.fill(-1);
    return slots;
}
// An effect that may outlive its action (state 0 in use, 1 released by the action's end).
struct SustainedEffect {
    EffectHandle handle = -1;
    std::int32_t element = -1;
    std::int32_t state = 0;
    char name[kMotionEffectNameSize] = {};
};

// What a cut-in's transform override saved: the cut-in (-1 none) and the vector it replaced.
struct CutinSaved {
    std::int32_t cutin = -1;
    Vector4 value;
};

// The character's own members, kept apart so that a reset is one assignment of their defaults.
struct CActCharacterFields {
    // Identity and set-up.
    std::int32_t m_charaId = 0;
    std::int32_t m_charaIdWork = 0;
    std::int32_t m_voiceRecord = -1;
    std::uint32_t m_voiceCounter = 0;
    std::int32_t m_costumeId = -1;
    std::int32_t m_colorId = 0;
    std::uint32_t m_appearKind = 0;
    // What a story event's motion command last gave the character (its motion number + 8), 0 none.
    std::int32_t m_eventValue = 0;
    std::uint8_t m_bDefaultAppear = 1;
    const sActionTable* m_pActData = nullptr;
    const CAnimInfo* m_pMotionSet = nullptr;
    const CAnimInfo* m_pMotionSetCmn = nullptr;
    const sActionDescTable* m_pActionTable = nullptr;
    const sActionParamTable* m_pActionEnableTable = nullptr;
    const sAnimVarRecord* m_pMotionAction = nullptr;
    const CAIData* m_pAIData = nullptr;
    const sCharaParamSub* m_pCharaParam = nullptr;
    const sLevelRow* m_pLevelParam = nullptr;
    std::int32_t m_level = 0;
    std::int32_t m_motionResId = -1;
    std::int32_t m_motionResIdCmn = -1;
    std::int32_t m_visAnimResId = -1;
    std::int32_t m_motionIndex = -1;

    // Action state.
    std::int32_t m_actKind = 0;
    std::int32_t m_actNo = 0;
    std::int32_t m_actKindCount = 0;
    std::int32_t m_actCount = 0;
    float m_actKindTime = 0.0f;
    float m_actTime = 0.0f;
    float m_activeTime = 0.0f;
    float m_moveStateTime = 0.0f;
    float m_downTime = 0.0f;
    float m_noDamageTime = 0.0f;
    std::uint8_t m_bActionStop = 0;
    std::uint8_t m_actionStopArg = 0;
    std::int32_t m_battleStyle = 0;
    std::uint32_t m_stateBits = 0;
    float m_statusTime[kCharaStatusCount] = {};
    float m_statusDamage[6] = {};
    std::uint32_t m_cmdMask = 0;
    Vector4 m_cmdDir;
    Vector4 m_cmdYaw;
    Vector4 m_newVelocity;
    Vector4 m_smoothVelocity;
    Vector4 m_cmdDirPrev;
    Vector4 m_storedDir;
    float m_transformTime = 0.0f;
    std::uint8_t m_bTransform = 0;
    std::uint8_t m_bTransformReady = 0;
    std::uint8_t m_bAppearFlag = 0;
    std::int32_t m_idleLoopCount = 0;

    // Body motion.
    float m_motFrame = 0.0f;
    float m_motFramePrev = 0.0f;
    float m_motEndFrame = 0.0f;
    float m_motStartFrame = 0.0f;
    float m_motLoopFrame = 0.0f;
    float m_motSpeed = 1.0f;
    float m_bodyClock = 0.0f;
    std::uint8_t m_bodyLoop = 0;

    // Attack state.
    const sAttackData* m_pAttack = nullptr;
    std::int32_t m_atkStep = 0;
    const std::uint8_t* m_pNextAttack = nullptr; // the combo list of m_atkStep
    sComboCell m_chargeCell;
    const sComboCell* m_pChargeInfo = nullptr;
    std::int32_t m_atkHitCount = 0;
    std::int32_t m_atkHitCount2 = 0;
    std::int32_t m_atkWork = 0;
    std::int32_t m_atkPhase = -1;
    std::int32_t m_atkPhase2 = -1;
    float m_holdTime[2] = {};
    float m_holdTime2[2] = {-1.0f, -1.0f};
    std::uint8_t m_bHoldCharge[2] = {};
    float m_holdFrame = 90.0f;
    CharaCmdAttack m_cmdAttack[kCharaCmdAttackCount];
    std::int32_t m_cmdAttackNum = 0;
    Vector4 m_snapPos;
    std::uint8_t m_bSnap = 0;
    std::uint8_t m_bHitConfirm = 0;
    std::uint8_t m_bHitConfirmPrev = 0;
    std::uint32_t m_attrFlags = 0;
    std::uint32_t m_attrFlagsDraw = 0;
    const float* m_pAttrParam[kCharaAttrBits] = {};
    sAtkAttrWindow m_attrWindow[kCharaAttrBits];

    // Vitality, gauges and counters.
    float m_lifeRegenMax = 0.0f;
    float m_heatGauge = 0.0f;
    std::int32_t m_heatStock = 0;
    std::int32_t m_heatStockMax = 0;
    float m_guardGauge = 0.0f;
    float m_guardGaugeMax = 0.0f;
    float m_stunGauge = 0.0f;
    float m_comboTime = 0.0f;
    // The trailing vitality: it stays where a hit left the vitality for a while, then runs down to it.
    float m_trailVitality = 0.0f;
    float m_trailHold = 0.0f;
    std::uint16_t m_comboCount = 0;
    std::uint16_t m_comboBest = 0;
    std::uint32_t m_styleStat0 = 0;
    std::uint32_t m_styleStat1 = 0;
    std::uint32_t m_styleStat2 = 0;
    // What the character drops when it falls (-1 none) and the counter window the AI opens.
    std::int32_t m_dropItemKind = -1;
    std::int32_t m_dropItemValue = -1;
    // The placement's sub-kind word and the mission's special flag as the controllers hand them over.
    std::uint32_t m_subKind = 0;
    std::uint8_t m_bSpecialFlag = 0;
    CPlacementData* m_pPlacement = nullptr;
    CDefeatTally* m_pDefeatTally = nullptr;
    std::int32_t m_placementBlock = 0;
    std::int32_t m_placementRecord = -1;
    std::uint8_t m_bCounterWindow = 0;
    float m_counterWindowTime = 0.0f;
    std::int32_t m_guardCount = 0;
    std::int16_t m_damageCount = 0;
    std::int32_t m_armorHitCount = 0;
    std::int32_t m_score = 0;
    std::int32_t m_score2 = 0;
    CBattleReferee* m_pReferee = nullptr;
    float m_versusFactor[3] = {1.0f, 1.0f, 1.0f};
    float m_specialTimer = 0.0f;
    std::uint8_t m_bFinalFinished = 0;
    std::int32_t m_levelExp = 0;
    std::int32_t m_heat = 0;
    float m_speedRate = 1.0f;
    float m_attackRate = 1.0f;
    float m_attackRate2 = 1.0f;
    float m_attackRate3 = 1.0f;
    float m_guardWaitTime = 0.0f;
    float m_gaugeWaitTime = 0.0f;
    float m_gaugeWaitTime2 = 0.0f;
    float m_hitStopTime = 0.0f;
    float m_hitStopRequest = 0.0f;
    float m_guardBreakTime = 0.0f;
    float m_dodgeWaitTime = 0.0f;
    float m_warpTime = 0.0f;
    std::int32_t m_airActCount = 0;
    std::int32_t m_dodgeCount = 0;
    std::int32_t m_hitReactId = -1;
    std::uint8_t m_bDodgeLock = 0;
    std::uint8_t m_bStepLock = 0;

    // Targets and partners.
    CBrainBase* m_pBrain = nullptr;
    CActCharacter* m_pLockOnTarget = nullptr;
    std::uint8_t m_bLockOnEnable = 1;
    CActCast* m_pHishouTarget = nullptr;
    // A taunt's pull: the AI goes for this character while the time runs (the timer step counts it down).
    CActCharacter* m_pForcedTarget = nullptr;
    float m_forcedTargetTime = 0.0f;
    std::int32_t m_hishouTargetSerial = 0;
    std::int32_t m_hishouTargetPart = -1;
    float m_hishouTime = -1.0f;
    float m_hishouChargeTime = 0.0f;
    std::int32_t m_hishouStock = 0;
    std::uint8_t m_bHishouNotified = 0;
    std::int32_t m_hishouChain = 0;
    CActCharacter* m_pGuardBreaker = nullptr;
    CActCast* m_pRide = nullptr;
    std::int32_t m_headJoint = 0;
    Vector4 m_lookAtPos;
    // The camera-work kinds active in the last update and the hold value each took.
    std::uint32_t m_cameraWorkBits = 0;
    float m_cameraWorkTime[4] = {};
    CBoneLookAt m_lookAt;
    // Head act: current x and y, limits min x, max x, max y, min y, the cone cosines for x >= 0 and
    // x < 0, the follow rate and the look range.
    float m_headAct[10] = {};

    // Body lean: state 0 none, 1 and 2 leaning either way, 3 and 4 coming back; the lean within the
    // limit, the step a frame (1 / frames), the roll at full lean (degrees), the table's value.
    std::int32_t m_leanState = 0;
    float m_lean = 0.0f;
    float m_leanLimit = 0.0f;
    float m_leanStep = 0.0f;
    float m_leanAngle = 0.0f;
    float m_leanTableValue = 0.0f;

    // Movement results.
    Vector4 m_groundNormal{0.0f, 1.0f, 0.0f, 0.0f};
    std::int32_t m_groundAttr = -1;
    std::uint8_t m_bWallTouch = 0;
    std::int16_t m_bounceCount = 0;
    std::uint8_t m_bBlowVelocity = 0;
    Vector4 m_blowVelocity;
    float m_blowGravity = 0.0f;
    std::uint8_t m_bBlown = 0;
    std::uint8_t m_bCounterReady = 0;
    Vector4 m_clingPoint;

    // Effects and sounds.
    std::int32_t m_effectHandle[kCharaEffectCount] = {};
    std::int32_t m_effectCount = 0;
    // Per attached-effect element of the motion: its entry of m_effectHandle, -1 none.
    std::array<std::int16_t, kCharaEffectElements> m_effectSlot = NoEffectSlots<kCharaEffectElements>();
    EffectHandle m_loopEffect[kCharaLoopEffects] = {-1, -1, -1, -1};
    std::int32_t m_loopEffectNum = 0;
    std::array<std::int16_t, kCharaEffectElements> m_loopEffectSlot = NoEffectSlots<kCharaEffectElements>();
    SustainedEffect m_loopEffect2[kCharaLoopEffects];
    std::int32_t m_loopEffect2Num = 0;
    // The ripple under a character standing in water near the camera (-1 none), and where it stood.
    EffectHandle m_rippleHandle = -1;
    Vector4 m_ripplePrevPos;
    std::int32_t m_drawEffect = -1;
    std::int32_t m_drawEffectDraw = -1;
    EffectHandle m_markerEffect = -1;
    // While above 0 the guard gauge loses nothing (the AI keeps a guard up with it).
    float m_guardKeepTime = 0.0f;
    // The effects the character carries by trigger (14210) and the handles of the running ones.
    AttachEffectRecord m_attachEffects[kCharaAttachEffectCount];
    std::int32_t m_attachEffectNum = 0;
    EffectHandle m_attachEffectHandle[kCharaAttachEffectCount] = {};
    SoundHandle m_seHandle[kCharaSeCount] = {};
    std::int32_t m_seCount = 0;
    // Per sound event of the motion: the entry of m_seHandle its sound holds, -1 none.
    std::int16_t m_seSlot[kCharaSeEventCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    SoundHandle m_voiceHandle = -1;
    char m_voiceName[kMotionCueNameSize] = {};
    // 0 the voice belongs to the running action, 1 its action was left, 2 it stops with its action.
    std::int32_t m_voiceMode = 0;
    SoundHandle m_voice3DHandle = -1;
    std::uint8_t m_bSeMute = 0;
    std::uint8_t m_bItemVoiceMute = 0;
    CharaSeState m_seRecord;
    CutinSaved m_cutinSaved[3]; // position, rotation, scale
    SoundHandle m_stunSeHandle = -1;
    std::int32_t m_statusEffect[6] = {-1, -1, -1, -1, -1, -1};
    std::int32_t m_statusScreenEffect[6] = {-1, -1, -1, -1, -1, -1};

    // Combat.
    CActCast* m_pHoldObject = nullptr;
    std::int32_t m_holdJoint = -1;
    std::int32_t m_holdJoint2 = -1;
    float m_hitStopAdd = 0.0f;
    std::uint32_t m_heatGain[3] = {};
    std::uint32_t m_comboKinds = 0;
    CharaLiveHit m_atkHit[kCharaLiveHitCount];
    std::int32_t m_atkHitLive = 0;
    std::uint8_t m_bKachidoki = 0;
    std::uint8_t m_bKachidokiForced = 0;
    std::uint8_t m_bKachidokiMaxSe = 0;
    std::int32_t m_kachidokiEffect = -1;
    SoundHandle m_kachidokiSe = -1;
    float m_kachidokiDrain = 0.0f;
    std::uint8_t m_bDropFallY = 0;
    std::int32_t m_slopeWeight[3] = {100, 0, 0}; // main, blend 0, blend 1 of the body motion
    // Draw side (written in Sync and by the render worker's passes).
    std::uint8_t m_bKachidokiColorDraw = 0;
    float m_kachidokiColorDraw[4] = {};
    std::uint8_t m_bSceneRimSaved = 0;
    Vector4 m_sceneRimSaved;
    // What the flying list reads, published by the character itself under the list's lock.
    std::uint8_t m_pubAlive = 0;
    std::uint8_t m_pubFlying = 0;
    CActCast* m_pubHishouTarget = nullptr;
    Vector4 m_pubPos;
    std::int32_t m_pubTeam = 0;
};

class CActCharacter : public CActCast, public CActCharacterFields, public IPhysicsAttachOwner {
public:
    CActCharacter();
    ~CActCharacter() override;
    const char* GetClassName() const override { return "CActCharacter"; }

    // Overrides of the cast and action cast, in slot order.
    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void UpdateAnim(float dt) override;
    void UpdateMove() override;
    void DrawPrePass(std::int32_t pass, const Vyxlib::CCamera* camera) override;
    void DrawShadow(const Vyxlib::CCamera* camera, std::int32_t pass) override;
    // Pass 0 and the extra step draw only while the draw value is nonzero.
    void DrawExtra(const Vyxlib::CCamera* camera) override;
    // Pass 0 draws in the kachidoki colour while the mode runs.
    void DrawPass0(const Vyxlib::CCamera* a, const Vyxlib::CCamera* b, const Vyxlib::CCamera* light) override;
    void SetAnimFrame(std::int32_t part, float frame) override;
    void SetAnimFrameAll(float frame) override;
    bool IsMainThreadUpdate() const override { return m_pRide != nullptr; }
    bool IsPartsAnimSkipped(std::int32_t part) const override;
    Vector4* GetUserVector(Vector4* out) const override;
    // Clinging (category 3) the body stands on its wall: up turned onto the ground normal.
    Matrix44* GetWorldMatrix(Matrix44* out, const Vector4* scale) const override;
    // Shown and not hidden by the draw side's attribute bit 16.
    // Every live effect of the character in draw group `from` draws in group `to`.
    virtual void MoveEffectGroup(std::int32_t from, std::int32_t to);
    bool IsShown() const { return m_bVisible != 0 && (m_attrFlagsDraw & (1u << 16)) == 0; }
    Vector4* GetLookAtPos(Vector4* out) const {
        *out = m_lookAtPos;
        return out;
    }
    void Activate() override;
    void UpdateLogic() override;
    void ClearVelocityAll() override;
    std::uint32_t GetFlags() const override;
    bool IsFlag(std::uint32_t mask) const override;
    void SetGroundState(std::int32_t state) override;
    // The frame-begin, gravity and after-move steps of the cast's update.
    void ApplyCameraEffect() override { BeginFrame(); }
    void UpdateGround() override { UpdateGravity(); }
    void UpdateSpecial() override;
    void PlayAnim(std::int32_t part, const CastAnimPlay& play) override { PlayCharaAnim(part, play, false); }
    Vector4* GetFrameMove(Vector4* out) const override;
    void PlayCharaAnim(std::int32_t part, const CastAnimPlay& play, bool forced);

    // Operations added by the character, in slot order.
    virtual bool RequestCharaResource() { return false; }
    virtual void Create(std::int32_t /*id*/, void* /*work*/, std::uint64_t /*size*/) {}
    virtual void SetAction(std::int32_t kind, std::int32_t number);
    // The cut-in field's start of event n when its cut-in reaches the performance: here the plain
    // action (15, n); the player and the bosses set their events up.
    virtual void StartEventAction(std::int32_t n);
    bool IsAction(std::int32_t kind, std::int32_t number) const override;
    virtual bool IsDamageDown() const;
    virtual bool IsDamageStagger() const;
    virtual void UpdateCombo();
    // Sync walk: the gauge over the character (kind 1; 2 a playable's own), where the stage shows them.
    void ShowVitalityGauge(std::int32_t kind);
    virtual void PauseSounds();
    virtual void ResumeSounds();
    virtual void StopSounds();
    virtual void StopEffects();
    // The looped effects lose their keep flag and end once their particles are gone (before the stage's
    // effects are reloaded).
    void ReleaseLoopEffects() const;
    virtual void StartAttack(std::int32_t kind, std::int32_t row, std::int32_t column);
    virtual void SetAttackData(std::int32_t index, std::int32_t number);
    virtual void PlayAnimStop(std::int32_t part, const CastAnimPlay& play, std::uint8_t argument);
    virtual void ClearActionStop() { m_bActionStop = 0; }
    virtual void ClearInputVectors();
    virtual void SetBrain(CBrainBase* /*brain*/) {}
    virtual void ClearBrain() { m_pBrain = nullptr; }
    virtual CBrainBase* GetActiveBrain() const;
    virtual void SetActionData(const CAnimInfo* motionSet, const CAnimInfo* motionSetCmn,
                               const sActionTable* actData, const CAIData* aiData);
    virtual void StopSoundsSoft();
    virtual bool IsWallAction() const { return m_actKind == kActWall; }
    virtual bool GetDownOnIdle() const { return false; }
    virtual void SetRide(CActCast* ride) { m_pRide = ride; }
    CActCast* GetRideCast() const { return m_pRide; }
    virtual bool IsBrainActive() const;
    virtual float GetGuardRecover() const { return 0.2f; }
    virtual float GetMoveSpeedRate() const { return 1.0f; }
    virtual float GetComboTimeRate() const { return 1.0f; }
    virtual float GetLifeLimitFactor() const { return 1.0f; }
    virtual float GetHeatGainRate() const { return 1.0f; }
    virtual float GetTurnFactor() const { return 1.0f; }
    virtual std::int32_t GetLevel() const { return m_level; }
    virtual std::int32_t GetAttackPower() const;
    virtual std::int32_t GetDefencePower() const;
    virtual std::int32_t GetParam3() const;
    virtual std::int32_t GetParam4() const;
    virtual std::int32_t GetParamWord4() const;
    virtual std::uint32_t GetParamFlags() const;
    virtual float GetGuardRate() const;

    // Getters and setters of one member each.
    float GetActiveTime() const { return m_activeTime; }
    std::int32_t GetActKind() const { return m_actKind; }
    std::int32_t GetActNo() const { return m_actNo; }
    float GetActKindTime() const { return m_actKindTime; }
    float GetActTime() const { return m_actTime; }
    std::int32_t GetActKindCount() const { return m_actKindCount; }
    std::int32_t GetActCount() const { return m_actCount; }
    virtual float GetCancelWindowSpan() const;
    std::int32_t GetStyle() const { return m_battleStyle; }
    std::int32_t GetAtkPhase() const { return m_atkPhase; }
    const std::uint8_t* GetNextAttack() const { return m_pNextAttack; }
    std::int32_t GetAtkStep() const { return m_atkStep; }
    std::int32_t GetGuardCount() const { return m_guardCount; }
    float GetHoldTime(std::int32_t i) const { return m_holdTime[i & 1]; }
    void SetActKind(std::int32_t kind) { m_actKind = kind; }
    void SetActNo(std::int32_t number) { m_actNo = number; }

    virtual bool IsPadBrain() const;
    virtual bool HasLockOnTarget() const { return m_pLockOnTarget != nullptr; }
    CActCharacter* GetLockOnTarget() const { return m_pLockOnTarget; }
    void SetLockOnTarget(CActCharacter* target) { m_pLockOnTarget = target; }
    virtual bool IsInCancelWindow() const;
    virtual bool IsInCancelWindowEnd() const;
    // Also switches the parameter sub-table and restarts the guard endurance.
    virtual void SetTransform(bool on);
    bool IsTransform() const { return m_bTransform != 0; }
    void SetTransformReady(bool on) { m_bTransformReady = on ? 1 : 0; }
    bool IsTransformReady() const { return m_bTransformReady != 0; }
    virtual std::int32_t SetCharaId(std::int32_t id);
    std::int32_t GetCharaId() const { return m_charaId; }
    void SetEventValue(std::int32_t value) { m_eventValue = value; }
    std::int32_t GetEventValue() const { return m_eventValue; }
    void SetCostumeId(std::int32_t id) { m_costumeId = id; }
    std::int32_t GetCostumeId() const { return m_costumeId; }
    void SetColorId(std::int32_t id) { m_colorId = id; }
    std::int32_t GetColorId() const { return m_colorId; }
    const Vector4& GetGroundNormal() const { return m_groundNormal; }
    void SetGroundNormal(const Vector4& n) { m_groundNormal = n; }
    virtual std::int32_t MapMotionIndex(std::int32_t motion) const;

    virtual void SetBattleStyle(std::int32_t style);
    virtual bool IsStyleCondition(std::uint32_t code) const;
    virtual bool IsFlagCondition(std::uint32_t code) const;
    virtual bool IsReactCondition(std::uint32_t code, bool damaged, bool air) const;
    bool IsCondition(const sCondCodes& cond) const {
        return IsStyleCondition(cond.style) && IsFlagCondition(cond.flag1) && IsFlagCondition(cond.flag2);
    }
    void SetRotation(const Vector4& rotation);
    void SetBrainEnable(bool on);
    void SetLookAtPos(const Vector4& p) { m_lookAtPos = p; }
    Vector4* GetLookAtPosAddress() { return &m_lookAtPos; }
    std::int32_t GetActiveBrainKind() const;
    virtual void AddRecordCount(std::int32_t /*kind*/) {}
    virtual bool HasActionMotion(std::int32_t kind, std::int32_t number) const;
    virtual bool IsZeroArg(std::int32_t v) const { return v == 0; }
    bool GetWallTouch() const { return m_bWallTouch != 0; }
    void SetHitStopTime(float t) { m_hitStopTime = t; }
    std::int32_t GetBaseStyle() const;

    // Commands (each answers whether it started something).
    virtual void CommandMove(const Vector4& direction);
    virtual bool CommandMoveStart();
    virtual bool CommandAction2();
    virtual bool CommandAction2B();
    virtual bool CommandStep();
    virtual bool CommandJump(bool released);
    virtual bool CommandHold(std::int32_t input);
    virtual bool CommandAttack(std::int32_t kind);
    virtual bool CommandFlag8();
    virtual bool CommandGuard();
    virtual bool CommandHishou();
    virtual bool CommandStruggle(float amount);
    virtual void CommandFlag2000() { m_cmdMask |= kCmdFlag2000; }
    virtual void CommandFlag20000() { m_cmdMask |= kCmdFlag20000; }
    virtual void CommandFlag100000() { m_cmdMask |= kCmdFlag100000; }
    virtual bool CommandAppeal();
    virtual bool IsEnableAction(std::int32_t kind, std::int32_t number) const;
    virtual bool CommandSummon();
    // The scapegoat escape: a wait of 1.0, then the vanish; a pad-driven character's brain waits in
    // state 8 meanwhile.
    virtual void CommandVanishEscape();
    // A wait above 0 ends at the next step.
    void SetScapegoatWait(float time) { m_warpTime = time; }
    virtual bool CommandTaunt(std::int32_t v);
    virtual bool CommandKachidoki();

    // The action pipeline.
    virtual bool UpdateAction();
    virtual void UpdateBrain();
    virtual void BeginFrame();
    virtual void UpdateGravity();
    virtual void UpdateTimer();
    virtual void UpdateLifeRegen();
    virtual void UpdateMoveVelocity();
    virtual void UpdateTransform();
    virtual void UpdateEffect();
    virtual void UpdateMoveMotion();
    virtual void UpdateCameraWork();
    virtual void UpdateRemoteShake();
    virtual void UpdateScreenPulse() {}
    virtual void UpdateTransformEvent();
    virtual void UpdateHitParamEvent();
    virtual void UpdateAttrFlags();
    virtual void UpdateTurn();
    // The body lean (the roll) toward the lean command's turn.
    virtual void UpdateLean();
    virtual void UpdateAttack();
    virtual void UpdateActionState();
    virtual void HookActionBegin() {}
    virtual void HookActionLate() {}
    virtual bool HookActionResult() { return true; }
    virtual void UpdateBadStatus();
    virtual void UpdateKachidokiMode(float dt);
    // The counter window's time runs down by the timer step; at 0 it closes.
    virtual void UpdateCounterWindow(float dt);
    virtual void UpdateVanishEscape();

    // The state machine and motion start.
    virtual void LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t newKind,
                             std::int32_t newNumber);
    virtual bool IsComboFinished() const;
    virtual bool GetNextAction(std::int32_t kind, std::int32_t number, std::int32_t* trigger,
                               std::int32_t* nextKind, std::int32_t* nextNumber, bool first) const;
    virtual void PlayActionMotion(std::int32_t kind, std::int32_t number, bool preferCommon);
    virtual bool PlayAttackMotion(const sAttackData* attack);
    virtual std::int32_t GetTransformMotion(std::int32_t motion) const;
    virtual std::int32_t GetPartIndex(std::int32_t i) const { return i == 0 ? GetBodyPart() : -1; }
    virtual void OnMotionChange(std::int32_t /*previous*/, std::int32_t /*next*/) {}
    // The motion `name` in the bound motion file (own set first), null when neither has it.
    virtual const Vyxlib::CRuv* FindResourceName(const char* name, bool common) const;
    void SetMotionResources(std::int32_t own, std::int32_t common, std::int32_t visAnim);

    // The lean's angle, step and table value from the lean table (at activation); the lean command
    // (bit 0x80000): a turn below 0 leans one way, above 0 the other, the limit eased toward the
    // angle's weight; the reset at an action change.
    void InitLean();
    virtual void SetLean(float turn, float angle);
    virtual void ResetLean();
    std::int32_t GetLeanState() const { return m_leanState; }
    float GetLean() const { return m_lean; }

    // Hooks filled by the effect code.
    // A random variation of voice `kind` (by the fighting style); false when none plays.
    virtual bool PlayVoice(std::int32_t kind, std::uint32_t argument = 0);
    virtual bool PlayVoiceId(std::int32_t number, std::uint32_t argument = 0);
    bool IsVoicePlaying() const;
    // An effect through the effect controller; -1 for a hidden enemy (unless attribute bit 16 shows
    // it), without a controller or with 192 live effects. Event actions draw on layer 1.
    virtual EffectHandle CreateEffect(EffectRequest& request);
    // The attached effects: copied from the table at activation, started and stopped by trigger (-1
    // stops all). A running loop is not started again; trigger 3's are made each time and not kept.
    virtual void LoadAttachEffects();
    virtual void StartAttachEffects(std::int32_t trigger);
    virtual void StopAttachEffects(std::int32_t trigger);
    // True when `point` is at least 100 units from the body's hips (the position without them).
    bool IsFarFromHips(const Vector4& point) const;
    // The value the enemy controller keeps for the character (-1: none).
    virtual std::int32_t GetEnemyValue() const { return -1; }
    // Field line tests: from the body centre to `point` (the hit point in `hit` when given), and from
    // `from` straight down by `length`. False without a field.
    bool CheckLineToPoint(const Vector4& point) const { return CheckLineHit(point, nullptr); }
    bool CheckLineHit(const Vector4& point, Vector4* hit) const;
    bool CheckLineDown(const Vector4& from, float length, Vector4* hit) const;
    // The gimmick carrier's two flags (in use; asking for its gimmick state); false for every other body.
    virtual bool IsGimmickBusy() const { return false; }
    virtual bool IsGimmickRequest() const { return false; }
    // The cast a gimmick carrier pushes with (null for every other body).
    virtual CActCast* GetGimmickPartner() const { return nullptr; }
    virtual void SetGimmickRequest(bool /*request*/) {}
    // Back to the home position with the teleport effect of `kind` (only 0), standing and taunting;
    // variant 1 also heals to the maximum. False for any other kind or variant.
    virtual bool CommandTeleport(std::int32_t kind, std::int32_t variant);
    // The marker state hides the character behind the marker effect; false when it is already in it
    // (or, for the end, not in it).
    bool StartMarker();
    bool EndMarker();
    bool IsMarkerState() const { return m_drawEffect == 0; }
    // A common enemy's largest scale by its kind's record, 1.0 for everyone else.
    float GetKindMaxScale() const;
    void SetGuardKeepTime(float time) { m_guardKeepTime = std::max(time, 0.0f); }
    void SetForcedTarget(CActCharacter* target, float time) {
        m_pForcedTarget = target;
        m_forcedTargetTime = time;
    }
    CActCast* GetForcedTarget() const { return m_pForcedTarget; }
    float GetForcedTargetTime() const { return m_forcedTargetTime; }
    float GetGuardKeepTime() const { return m_guardKeepTime; }
    // A lock-on or AI target: alive and drawn.
    virtual bool IsTargetable() const { return GetVitality() > 0.0f && m_drawEffect != 0; }
    // `name` with its first "embxx" made the character's emblem ("emb02").
    void MakeEmblemName(const char* name, char* out, std::size_t size) const;
    // Cut-in 40 hides characters 0 and 5 (scale, and 5's position and rotation, zero) until restored.
    void ApplyCutinTransform(std::int32_t cutin);
    void RestoreCutinTransform();
    // The look hooks, empty here but the release: the head turn runs from the per-part callback after
    // each part's model update; activation sets up the head act and then the eye look-at; the action
    // update follows the look target once per update. The release takes back any adjustment the bone
    // look-at holds and zeroes the record.
    virtual void UpdateHeadAct() {}
    virtual void InitEyeLookAt() {}
    virtual void ExitEyeLookAt();
    virtual void UpdateEyeLookAt() {}
    virtual void InitHeadAct() {}
    // The camera's own character and the (15, 44/45) events are heard without position.
    virtual bool IsSeNonPositional() const;
    // A positional request of the sound layer; -1 when refused.
    virtual std::int32_t PlaySeOnce(SoundId id, std::int32_t flag, const Vector4* position);
    // A one-shot at `position` (null: none); -1 past 70 units from the camera.
    virtual SoundHandle PlaySe(SoundId id, std::int32_t kind, const Vector4* position);
    // The hit sound: at the touched hit part when the character has parts.
    void PlaySe(SoundId id, const CAtkHitObj* hit) override;
    // Footwear kind 1 varies the footsteps by the wooden-sandal cues.
    virtual std::int32_t GetFootwearKind() const { return 0; }
    void SetSeMute(bool on) { m_bSeMute = on ? 1 : 0; }
    SoundHandle GetVoiceHandle() const { return m_voiceHandle; }
    std::int32_t GetVoiceMode() const { return m_voiceMode; }
    std::int32_t GetSeCount() const { return m_seCount; }
    virtual void StartHisyo(std::int32_t /*kind*/) {}
    // The hit sway of the upper back: a jolt from the side the hit came from, back to rest over 90
    // frames while the hit reaction lasts. Cast jobs; the entry index, -1 when none was taken.
    std::int32_t AddHitJolt(const Vector4& hitPos);
    // The update's first step: this character's sways onto its body model before the matrices.
    void ApplyHitJolts();
    std::int32_t GetActionNumber() const override { return m_actNo; }
    CPhyGex2Instance* GetBodyInstance() const override { return GetPartsInstance(GetBodyPart()); }
    // Hits and damage. Damage and AcceptHit run in the registry's pair step, one pair at a time.
    void Damage(CActCast* other) override;
    void AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) override;
    void AddVitality(float v) override;
    bool IsHitImmune(const CAtkHitObj* hit) const override;
    // The defence rate the cast divides damage by (1.0 for a rate of 0 from the data).
    float GetDefence() override;
    void OnStatusHit(std::int32_t status, float amount) override { AddBadStatusDamage(status, amount); }
    // Defeat clean-up: effects, sounds, the held object, then the cast leaves.
    virtual void Release();
    virtual void PlayVanishEffect();
    virtual void PlayAppearSound();
    virtual void SetHoldObject(CActCast* object) { m_pHoldObject = object; }
    virtual void SetHoldJoint(std::int32_t joint) { m_holdJoint = joint; }
    virtual void SetHoldJoint2(std::int32_t joint) { m_holdJoint2 = joint; }
    CActCast* GetHoldObject() const { return m_pHoldObject; }
    std::int32_t GetHoldJoint2() const { return m_holdJoint2; }
    virtual std::int32_t GetDamageCount() const { return m_damageCount; }
    // The nearest live character of another team within `radius` (at its hit parts when it has them);
    // `part` gets the part (-1 without parts). A cosine limit above -1 keeps only points ahead.
    CActCharacter* FindNearestTarget(float radius, float cosLimit, std::int32_t* part, bool enabledOnly) const;
    virtual void VanishEscape();
    virtual bool CommandHishouReady();
    virtual bool IsHishouJoinable() const;
    virtual bool JoinHishou();
    virtual bool IsCarriedByHishou() const;
    virtual std::int32_t GetHishouStockMax() const;
    // Hooks the player and enemy classes fill: armour, hit confirmation, counter, flying-special join.
    virtual bool IsArmored() const { return false; }
    virtual void OnHitConfirm() {}
    virtual void OnCounter() {}
    virtual bool OnJoinHishou(CActCharacter* /*leader*/) { return false; }
    // One of the game work's unlock bits of the flying special (none is kept yet: locked).
    virtual bool IsHishouUnlocked() const { return false; }
    // Copies what the flying list reads of this character (its own update, under the list's lock).
    void PublishHishouState();
    // The nearest valid flying-list entry of this team within 35 units (taken off the list with
    // `remove`), null when none.
    CActCharacter* FindJoinableLeader(bool remove) const;
    // The character whose hit defeated this one (also the kachidoki defeat hooks).
    virtual void OnDefeat(CActCharacter* /*winner*/) {}
    // The winner's side of it: a character this one's hit defeated (the player keeps its kills).
    virtual void OnDefeated(const CActCharacter& /*loser*/) {}
    // Where this character's own defeat is counted: its controller's tally (null: nowhere).
    void SetDefeatTally(CDefeatTally* tally) { m_pDefeatTally = tally; }
    // The drop the character carries, once: placed where it stands, or tossed along its fourth
    // velocity (lottery kinds from 20 only placed).
    virtual void DropItem() { DropItemAt(false); }
    virtual void DropItemAlong() { DropItemAt(true); }
    // The sub-kind word from the character's placement record (the zone count takes enemies above 0).
    void SetSubKind(std::uint32_t word) { m_subKind = word; }
    std::uint32_t GetSubKind() const { return m_subKind; }
    // The special flag: on the local player it asks for the stage's transformed start, on a player-bodied
    // enemy for its special entrance.
    void SetSpecialFlag(bool on) { m_bSpecialFlag = on ? 1 : 0; }
    bool GetSpecialFlag() const { return m_bSpecialFlag != 0; }
    void SetDropItem(std::int32_t kind, std::int32_t value) {
        m_dropItemKind = kind;
        m_dropItemValue = value;
    }
    // The placement record the enemy controller made this character from (null: none).
    void SetPlacement(CPlacementData* placement, std::int32_t block, std::int32_t record) {
        m_pPlacement = placement;
        m_placementBlock = block;
        m_placementRecord = record;
    }
    // Out of play: effects and sounds stop, a common enemy's drop goes to the items, its placement
    // record is done (unless excluded) and forgotten, and the cast leaves. The flag changes nothing here.
    virtual void Disappear(bool flag);
    // The AI's counter window (only where the counter action (16, 2) is allowed) and guard refill.
    void OpenCounterWindow(float time);
    void CloseCounterWindow();
    bool IsCounterWindow() const { return m_bCounterWindow != 0; }
    void RecoverGuard();
    // The hit parts from the character's hit-part file (14470 + id), at activation: every entry
    // cleared, the file's records in use with only the main part targetable; off without a file.
    void SetupHitParts() override;
    virtual void SetupHitPartsFrom(const CHitPartFile& file);
    // The three fighting-style statistics (family 0 of style 0, 1 of styles 1 and 2, 2 of styles 3
    // and 4); setting one in the character's own family sets the upper style at its top rank.
    void SetStyleStat(std::int32_t family, std::uint32_t value);
    std::uint32_t GetStyleStat(std::int32_t family) const;
    // Armoured against damage: an appear record's flag, or character 41.
    bool IsDamageArmor() const { return m_bAppearFlag != 0 || m_charaId == 41; }
    // With `flag`, a hit on common-enemy kind `id` is marked in the play work's kind word.
    static void MarkZakoKindHit(std::int32_t id, bool flag);

    // Parameters, levels, gauges and combo.
    void SetLevelParam(std::int32_t level, bool full);
    void SetLevelParamNoBrain(std::int32_t level);
    virtual float GetAttackRate() const;
    virtual float GetDefenceRate() const;
    virtual float GetSpecialSpeedRate() const;
    virtual void SetSpeedRate(float rate) { m_speedRate = rate; }
    virtual void AddHeatGauge(float amount, bool voice);
    virtual void AddHeatStock(std::int32_t count, bool voice);
    virtual void SetHeatGauge(float v) { m_heatGauge = v; }
    virtual void SetHeatStock(std::int32_t v) { m_heatStock = v; }
    virtual float GetHeatGauge() const { return m_heatGauge; }
    virtual std::int32_t GetHeatStock() const { return m_heatStock; }
    std::int32_t GetHeatStockMax() const { return m_heatStockMax; }
    virtual float GetHeatTotal() const { return GetHeatGauge() + static_cast<float>(GetHeatStock()); }
    void AddGuardGauge(float amount);
    float GetGuardGauge() const { return m_guardGauge; }
    float GetGuardGaugeMax() const { return m_guardGaugeMax; }
    float GetStunGauge() const { return m_stunGauge; }
    void AddComboCount();
    std::int32_t GetComboCount() const { return m_comboCount; }
    std::int32_t GetComboBest() const { return m_comboBest; }
    float GetComboTime() const { return m_comboTime; }
    float GetTrailVitality() const { return m_trailVitality; }
    // The trail's hold after a drop (frame units) and how fast it then runs down (share of the maximum
    // vitality a frame unit).
    static constexpr float kTrailHold = 30.0f;
    static constexpr float kTrailRate = 0.01f;
    void UpdateTrailVitality();
    virtual void AddScore(std::int32_t v);
    virtual void AddScore2(std::int32_t v);
    virtual std::int32_t GetScore() const { return m_score; }
    virtual std::int32_t GetScore2() const { return m_score2; }
    // 0 (no rank) below 1000 points, then one level per threshold reached, at most 4.
    std::int32_t GetRank() const {
        static constexpr std::int32_t kRankScores[] = {1000, 5000, 10000, 20000, 40000};
        std::int32_t rank = 0;
        for (const std::int32_t threshold : kRankScores) {
            rank += m_score >= threshold ? 1 : 0;
        }
        return rank > 4 ? 4 : rank;
    }
    // A production of its own that the final battle's cut-in watch leaves running (none here; the
    // bosses' classes answer for theirs).
    virtual bool IsInSpecialProduction() const { return false; }
    // The final battle's form change sets the new form's special-state timer; its finish marks the
    // first form.
    float GetSpecialTimer() const { return m_specialTimer; }
    void SetSpecialTimer(float time) { m_specialTimer = time; }
    bool IsFinalFinished() const { return m_bFinalFinished != 0; }
    void SetFinalFinished() { m_bFinalFinished = 1; }
    // Versus battles: the referee the observer gave (null: none) and three factors, the first of
    // which scales the attack value.
    CBattleReferee* GetReferee() const { return m_pReferee; }
    void SetReferee(CBattleReferee* referee) { m_pReferee = referee; }
    float GetVersusFactor(std::int32_t i) const { return i >= 0 && i < 3 ? m_versusFactor[i] : 1.0f; }
    void SetVersusFactor(std::int32_t i, float value) {
        if (i >= 0 && i < 3) {
            m_versusFactor[i] = value;
        }
    }
    virtual std::int32_t GetLevelExp() const { return m_levelExp; }
    const sLevelRow* GetLevelRow() const { return m_pLevelParam; }
    const sCharaParamSub* GetCharaParam() const { return m_pCharaParam; }

    // Status effects (0 burn, 1 poison, 2 shock, 3 freeze, 4 seal, 5 stun, 6/7 boosts, 8 invisible,
    // 9 smoke cover, 10 network).
    virtual void SetBadStatus(std::int32_t status);
    virtual void AddBadStatusDamage(std::int32_t status, float amount);
    virtual void ClearBadStatus(std::int32_t status);
    void ClearAllBadStatus();
    virtual bool IsInvisible() const { return IsState(8); }
    virtual bool HasAnyBadStatus() const;
    virtual void SetHitReactId(std::int32_t reaction, bool force);
    virtual void ClearHitReactId() { m_hitReactId = -1; }
    // The held ninja item (the hit-reaction id, 9 and up): kinds 9..13 start the throwing action,
    // the others are thrown at once; false when nothing was taken.
    virtual bool CommandInteract();
    // Ran after a picked-up item was applied.
    virtual void OnItemPicked(CItem* /*item*/) {}
    // While set, a picked-up item plays neither voice nor sound.
    void SetItemVoiceMute(bool on) { m_bItemVoiceMute = on ? 1 : 0; }
    bool IsItemVoiceMuted() const { return m_bItemVoiceMute != 0; }
    // The therapy bomb's own heal in the special mode (none here).
    virtual void OwnTherapy() {}
    float GetStatusTime(std::int32_t status) const;
    float GetStatusDamage(std::int32_t status) const;
    virtual void ResetVelocity();

    // Combo and attack search: the cell that answers command kind `kind` now; `request` (may be null)
    // is written either way.
    virtual bool SearchComboAttack(std::int32_t kind, ComboRequest* request) const;
    // The combo situation of the present state (and of the ground alone).
    std::int32_t GetComboSituation() const;
    std::int32_t GetGroundComboSituation() const;
    virtual void SetComboAttack(std::int32_t slot);
    void ScanComboKinds();
    bool HasComboKind(std::int32_t kind) const { return kind >= 0 && kind < 32 && (m_comboKinds >> kind & 1u) != 0; }

    // The attack step: buffered combo input, pushes, hits due this frame, the live hits kept on the
    // body, the shots.
    virtual bool UpdateComboInput();
    virtual void UpdateAttackImpulse();
    virtual void UpdateAttackPhase();
    virtual void UpdateAttackHitShape();
    virtual void UpdateAttackPost();

    // Attack hits.
    virtual void CreateAttackHit(std::int32_t record, float life, float rate);
    virtual void CreateBlastHit();
    // An area hit of the given radius around the character that blows the near ones away; the callers
    // set its damage and reaction.
    AtkHitParam BlowHitAround(float radius);
    virtual void CreateSpecialHit(bool last, std::int32_t index);
    // The hit control's object index, -1 when there is no hit control or it is full.
    virtual std::int32_t RegistAttackHit(AtkHitParam& param);
    // 1 when the ground is too steep for the slope blend, else 0.
    virtual std::int32_t SetSlopeBlend();
    virtual float GetFirstHoldFrame() const;
    bool IsInHoldWindow(bool* started) const;
    virtual float GetHoldFrame() const;
    float GetHoldValue(std::int32_t input) const;
    std::int32_t GetLiveHitCount() const { return m_atkHitLive; }

    // Kachidoki mode and heat.
    virtual bool StartKachidokiMode();
    virtual bool IsKachidokiMode() const { return m_bKachidoki != 0 || IsKachidokiForced() != 0; }
    virtual float GetKachidokiRate() const;
    virtual void ApplyKachidokiColor();
    virtual void RestoreSceneColor();
    virtual void EndKachidokiMode();
    // While forced the mode neither drains nor ends by itself.
    virtual void SetKachidokiForced(bool on);
    virtual std::uint8_t IsKachidokiForced() const { return m_bKachidokiForced; }
    // The player class keeps the mode past its drain (the keep-kachidoki hook).
    virtual bool KeepKachidokiMode() const { return false; }
    virtual void AddHeat(std::int32_t delta);
    virtual void SetHeat(std::int32_t value);
    virtual std::int32_t GetHeat() const { return m_heat; }
    virtual float GetHeatRate() const;
    virtual std::int32_t GetHeatMax() const;
    virtual std::int32_t GetKachidokiThreshold() const;

    // Attack shots: one record's shot, or a volley with up to ten follow-up records.
    virtual void ShootAttack(std::int32_t record, float rate);
    // Fills the blocks of one shot record; false when it yields no shot. `impact` is filled (and
    // `built` set) when the record has impact data.
    bool BuildShotParam(std::int32_t record, BulletParam* shot, BulletImpactParam* impact, float rate,
                        bool* built) const;
    virtual void GetShotLaunch(const sAtkShot& shot, Vector4* pos, Vector4* dir) const;
    virtual void ShootBullet(const BulletParam& shot, const BulletImpactParam* impact);
    virtual void ShootBulletMulti(const BulletParam* shots, const BulletImpactParam* impact, std::int32_t count);

    // Hooks filled by the character-effects code.
    virtual bool CanStartSecretArt(std::int32_t /*n*/) const { return true; }
    virtual void ThrowShinobiDama(std::int32_t id);
    virtual void OnRevive() {}
    virtual void OnTransformEvent(std::int32_t /*k*/) {}
    virtual void AddVitalityHook(float v) { AddVitality(v); }
    virtual bool TrySummonScapegoat(std::int32_t zako, std::int32_t number);

    // 6.127's walking helpers.
    virtual Vector4 GetActionMoveVector(float walk, float run, float third4, float dash, float fourth,
                                        bool* frameScaled) const;
    virtual Vector4 GetMoveVelocity() const;
    float GetMoveSpeed() const;

    // Status.
    bool IsState(std::int32_t status) const { return status >= 0 && status < 32 && (m_stateBits >> status & 1u) != 0; }
    void SetStateBit(std::int32_t status, bool on, float time);
    float GetLifeRate() const;
    std::int32_t GetHitReactId() const { return m_hitReactId; }

    // Whether a frame of a list is reached in this update (a frame equal to both the last and the
    // current body frame counts, one equal to the current frame only counts in the next update).
    bool ReachedFrame(float frame) const;

    // The character's own random stream.
    virtual std::uint32_t Rand();
    static void SetStageSeed(std::uint32_t seed);

    // Requests for other objects, applied by the update worker after the round. Any job may post.
    void PostHitPart(CActCast* target, std::int32_t hitPart);
    void PostRequest(const CharaOutboxEntry& entry);
    // The update worker, after the round: the camera takes the shake or the new target.
    static void FlushCameraShake(const CharaOutboxEntry& entry);
    // The update worker, after the round: the field objects show the smoke escape's object.
    static void FlushLeftObject(const CharaOutboxEntry& entry);
    // The update worker, after the round: the camera control takes an event's camera request.
    static void FlushEventCamera(const CharaOutboxEntry& entry);
    static void FlushCameraWork(const CharaOutboxEntry& entry);
    // `op` on each live sound record and the voice.
    void ForEachOwnSound(std::int32_t (*op)(SoundHandle)) const;
    void PostCameraWork(const sMotionCameraWork& work, bool end);
    // A joint's point of part code `code` (1..8 an attached part, else the body) plus `offset` x 0.01
    // turned by the facing; false without the joint.
    bool MotionJointPoint(std::int32_t code, const char* joint, const float (&offset)[3], Vector4* out) const;
    static void FlushSideCamera(const CharaOutboxEntry& entry);
    static void FlushStagePlacement(const CharaOutboxEntry& entry);
    void FlushOutbox() override;
    // The event camera of the player and the bosses: the category-15 records' camera motion and its
    // windows (a negative end: the motion's length), the root object the stream is placed from (zero
    // without a body model), and the camera requests handed to the outbox; the followed cast after an
    // event (the local player, or what it rides).
    bool FindRecordCamera(const Vyxlib::CKaz** kaz, float windowA[2], float windowB[2]) const;
    Vector4 GetBodyObjectOrigin() const;
    void PostEventCamera(const CharaOutboxEntry::EventCamera& request, const CActCast* target, const Vector4& origin);
    void RequestPlayCamera(const CActCast* target, bool keepView, std::int8_t show);
    void PostEventCameraTarget();
    std::int32_t GetOutboxCount() const { return std::min(m_outboxCount.load(), kCharaOutboxSize); }
    const CharaOutboxEntry& GetOutboxEntry(std::int32_t i) const { return m_outbox[i]; }

    // The state the draw passes read (copied in Sync).
    std::int32_t GetDrawEffect() const { return m_drawEffectDraw; }
    std::uint32_t GetAttrFlagsDraw() const { return m_attrFlagsDraw; }

    // Test and controller access.
    void SetBrainPtr(CBrainBase* brain) { m_pBrain = brain; }
    CBrainBase* GetBrain() const { return m_pBrain; }
    void SetCharaParam(const sCharaParamSub* sub, const sLevelRow* row);
    void SetActionTables(const sActionDescTable* actions, const sActionParamTable* params) {
        m_pActionTable = actions;
        m_pActionEnableTable = params;
    }
    const sAttackData* GetAttack() const { return m_pAttack; }
    const sActionTable* GetActData() const { return m_pActData; }
    std::uint32_t GetCmdMask() const { return m_cmdMask; }
    std::uint32_t GetAttrFlags() const { return m_attrFlags; }
    float GetMotFrame() const { return m_motFrame; }
    float GetMotFramePrev() const { return m_motFramePrev; }
    float GetMotEndFrame() const { return m_motEndFrame; }
    std::int32_t GetMotionIndex() const { return m_motionIndex; }
    const sAnimVarRecord* GetMotionAction() const { return m_pMotionAction; }
    const Vector4& GetNewVelocity() const { return m_newVelocity; }
    const Vector4& GetCmdYaw() const { return m_cmdYaw; }
    float GetFrameStep() const { return m_fFrameTime; }

protected:
    // A one-shot cue at the cast's position; -1 when the cue is unknown.
    virtual SoundHandle PlayCueAtPos(const char* cue);
    // Copies what the kachidoki colour of the draw passes reads (the sync walk).
    void SyncKachidokiColor();
    // The reaction number (category 13) of a hit from `hitPos`, -1 for an unknown kind; `turned` when
    // the kind turned the character first.
    std::int32_t ChooseDamageReaction(const AtkHitParam& a, const Vector4& hitPos, bool* turned);
    void FaceToward(const Vector4& point, float minDistance2);
    bool PassesRequirement(std::int32_t situation, std::uint32_t requirement) const;
    // Whether a frame event of an attack fires in this update (following the motion across a loop).
    bool ReachedLoopFrame(float frame) const;
    void TrackHit(CAtkHitObj* hit, std::int32_t index, std::int32_t record, const sAtkShape& shape);
    void PlaceHit(CharaLiveHit& live);
    // Hold input 0 or 1 of a hold window's input field.
    std::int32_t HoldInputOf(std::uint32_t input) const;
    float ClampLoss(float loss, bool nonLethal) const;
    // The clean-up of the hit that brought the vitality to 0.
    void OnDowned(CActCharacter* attacker);
    // An effect on joint `joint` (of the joint-name table) of the body, or at the centre for -1, through
    // the effect controller; 0 when queued, -1 without a controller or with a full queue.
    std::int32_t RequestCharaEffect(const char* name, std::int32_t joint, float scale, bool loop);
    // The action's follow-up whose trigger holds now; false when none.
    bool FindFollowUp(std::int32_t* kind, std::int32_t* number) const;
    bool IsTriggerReached(std::uint32_t trigger) const;
    bool IsMotionEnded() const;
    void SetNextAction(std::int32_t kind, std::int32_t number);
    // SetAction's shared steps: the range test (logged as `who`), and the counts and times of a new
    // action (false when it is the current one).
    bool IsActionInTable(std::int32_t kind, std::int32_t number, const char* who) const;
    bool EnterAction(std::int32_t kind, std::int32_t number);
    // The window test of the enabling rules' last stage.
    bool IsEnableByWindows(std::int32_t kind, std::int32_t number) const;
    bool OverlapsFrames(float start, float end) const;
    void ApplyAttackBinding(std::int32_t kind, std::int32_t number);
    void StartCategoryStep(std::int32_t kind, std::int32_t number);
    void LaunchVertical(const Vector4& direction, float speed);
    void UpdateCling(std::uint32_t bits, const Vector4& wallNormal);
    void StartBodyFrames(const CastAnimPlay& play);
    bool IsVelocityStopReached() const;
    const sAnimVarRecord* FindMotionAction(std::int32_t motion) const;
    float FallVelocityY() const { return m_vVel[1].y + m_vVel[3].y; }

    // The body part's frame, or the kept one of a character without a body motion.
    float BodyFrame() const;
    bool HasBodyMotion() const;

    // The sounds the motion's events track: stopped (with `stop`) and forgotten.
    void ForgetMotionSounds(bool stop);
    // Where a motion's sound events keep what they play: each event's slot in the handles (-1 none), the
    // handles (kCharaSeCount) and their count, the voice, its mode and (when given) its cue's name.
    struct MotionSoundTrack {
        std::int16_t* slots;
        SoundHandle* handles;
        std::int32_t* count;
        SoundHandle* voice;
        std::int32_t* voiceMode;
        char* voiceName;
    };
    // Event `i`'s tracked sound at `frame`: stopped once past its end or when the motion wrapped. True
    // while the event holds a slot (it starts nothing then).
    bool StepTrackedSound(const sMotionSound& e, std::uint32_t i, float frame, bool wrapped,
                          const MotionSoundTrack& track);
    // Event `i` reached now plays `id` at `at`: once (end -2), as the voice (end -3), or tracked while a
    // handle is free (a sound that could not be tracked would never be stopped by its event).
    void StartMotionSound(const sMotionSound& e, std::uint32_t i, SoundId id, const Vector4& at,
                          const MotionSoundTrack& track);
    // The SoundId an event's cue plays on the present ground, -1 for none.
    SoundId MotionCueId(const char* cue) const;
    void UpdateVoiceControl(const sMotionSound& e);
    // The head joint's world position and the facing, where the character's voice sounds.
    void VoiceSource(CriLib::SoundVector* at, CriLib::SoundVector* dir) const;
    void UpdateVoiceEvents(const sAnimVarRecord& record);
    // The effects step's hooks: the name an element's effect plays under, whether an attached element
    // may play now (the enemy value, the bosses' phase names).
    virtual void EffectElementName(const char* name, char* out, std::size_t size) const {
        MakeEmblemName(name, out, size);
    }
    virtual bool IsAttachElementAllowed(const sMotionAttachEffect& e) const;
    // Every effect the motion's elements started, ended; sustained ones released (state 1).
    void LeaveMotionEffects();
    void UpdateScreenEffects(const sAnimVarRecord& record, bool wrapped);
    void UpdateAttachEffects(const sAnimVarRecord& record, bool wrapped, const Vector4& eye);
    void UpdateSustainedControl(const sMotionAttachEffect& e);
    void UpdateRipple(const Vector4& eye);
    void EndSustained(SustainedEffect& entry);

private:
    // Pad only: the battle tutorial steps a landed hit of this reaction class completes.
    void MarkHitTutorial(std::int32_t reactClass) const;
    // From the character's own job: the pad's tutorial step `kind` is marked after the round.
    void PostTutorialStep(std::int32_t kind);
    void FlushRefereeJoin(CActCast* target) const;
    void ResetCharaFields();
    // The cast's per-part callback runs the head turn after each part's model update.
    void InstallHeadActCallback();
    void DropItemAt(bool along);
    void PlayParts(const sMotionRecord* own, const sMotionRecord* common, bool preferCommon, const CastAnimPlay& body,
                   std::int32_t kind);
    // Entry `i`'s motion from the preferred set, else the other; `fromCommon` tells which one gave it.
    const Vyxlib::CRuv* PickPartMotion(std::int32_t i, const sMotionRecord* own, const sMotionRecord* common,
                                       bool preferCommon, bool* fromCommon) const;
    // False when the body part exists but its motion does not resolve: such a start plays nothing.
    bool BodyMotionResolves(const sMotionRecord* own, const sMotionRecord* common, bool preferCommon) const;
    // Entry `i`'s motion of the category-3 action `number` from the own or the common set.
    const Vyxlib::CRuv* FindSlopeMotion(std::int32_t i, std::int32_t number, bool common) const;

    // A free outbox entry for `who`'s request, null (logged) when full.
    CharaOutboxEntry* ClaimOutbox(const char* who);

    std::uint32_t m_randState = 1;
    CharaOutboxEntry m_outbox[kCharaOutboxSize];
    // Counts claims, also refused ones until they give theirs back; FlushOutbox resets it.
    std::atomic<std::int32_t> m_outboxCount{0};
    const sCharaParamSub* m_pCharaParamOwn = nullptr;
    sCharaParamSub m_charaParam;
    sLevelRow m_levelRow;
};

// Binds the cast pools' character services (the sound broadcasts) to the character's operations; the
// composition root calls it with the pool kinds.
void RegisterCharaPoolServices();
