#pragma once
// The playable fighter on the action stage: the local player and the partners beside it under an AI
// brain. A fighting character with a role (model parts, costume, accessories, face, costume breaks) and
// soft-body physics, play counters, state flags, costume durability and the timers of the
// transformation and the event actions.
//
// Update runs on a cast update job, one character per job; Sync on the main thread while the workers
// wait (the physics buffers flip there and the draw copies are taken); the draw passes read only those
// copies. Lent from the cast manager's player pool (kCastPoolPlayable), never freed by itself.

#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/HeadTurn.h"
#include "Game/Obj/Role/RolePlayable.h"
#include "Game/Physics/ParticlePhysics.h"

#include <cstdint>
#include <initializer_list>

class CActPlayable;
struct ArtEffectRecord;
struct CastPoolKind;
class IPlayerCutinField;

inline constexpr std::int32_t kPlayCountSize = 108;

// State flags of m_StateFlags: 0 timed by m_StateTime (then 1), 2 a ground hit during 0, 4 no down
// action, 5 slowed by the time-slow mode.
inline constexpr std::int32_t kPlayerStateTimed = 0;
inline constexpr std::int32_t kPlayerStateTimedOut = 1;
inline constexpr std::int32_t kPlayerStateNoDown = 4;
inline constexpr std::int32_t kPlayerStateSlowed = 5;

// How long a ride taken away is kept (frame units).
inline constexpr float kPrevRideKeepTime = 30.0f;

// The queued scripted motion: motion, blend, start, loop end (-1.0 the motion's length) and loop.
struct PlayerScriptMotion {
    const Vyxlib::CRuv* motion = nullptr;
    float blend = 0.0f;
    float start = 0.0f;
    float loopEnd = -1.0f;
    std::uint8_t loop = 0;
};

// A story event's motion request: the motion, the event table's two values (start frame and loop end;
// a loop end not past the start plays to the motion's end), blend frames and loop.
struct PlayerEventMotion {
    const Vyxlib::CRuv* motion = nullptr;
    float start = 0.0f;
    float loopEnd = 0.0f;
    float blend = 0.0f;
    bool loop = false;
};

// The player's own members, kept apart so that clearing them is one assignment of their defaults.
struct CActPlayableFields {
    // Bookkeeping and links.
    std::uint32_t m_ModeCheckedForm = 0;
    std::int32_t m_HeadActKind = -1;
    std::int32_t m_PrevCosBreakLv = 0;
    std::uint32_t m_EarnedExp = 0;
    std::uint32_t m_PlayCount[kPlayCountSize] = {};
    std::uint32_t m_TotalExp = 0;
    // The mission's record of the fight: characters this one defeated and the damage it took.
    std::uint32_t m_KillCount = 0;
    float m_DamageTaken = 0.0f;
    CActPlayable* m_pCutinPartner = nullptr;
    std::uint8_t m_PartsRefreshReq = 0;

    // Costume durability.
    float m_CostumeHp = 0.0f;
    float m_CostumeHpMax = 0.0f;
    std::uint8_t m_CosBreakPending = 0;
    std::int32_t m_CosBreakLevelShown = 0;
    float m_CosBreakReactTime = 0.0f;

    // Head acting.
    float m_HeadActTime = 0.0f;
    CHeadTurn m_HeadTurn;

    // Transformation and timers.
    float m_CutinDelayTime = 0.0f;
    float m_StateTime = 0.0f;

    // Secret arts and charge.
    std::int32_t m_LoopCount = 0;
    std::int32_t m_HisyoEffectHandle = -1;
    std::uint8_t m_HisyoActive = 0;
    std::uint8_t m_HisyoActiveDraw = 0;
    std::uint8_t m_HisyoCutin = 0;
    float m_DoronTime = 0.0f;
    std::uint8_t m_DownVoiceDone = 0;
    std::uint32_t m_ScriptMotionMode = 0;
    PlayerScriptMotion m_NextScriptMotion;
    std::uint8_t m_GaugeOn = 0;
    float m_Gauge = 0.0f;
    std::int32_t m_GaugeEffectHandle = -1;
    std::int32_t m_GaugeEffectLevel = -1;

    // Effect stops.
    std::uint8_t m_AuraRefreshReq = 0;

    // Event actions.
    Vector4 m_EventBackupVec;
    std::uint8_t m_EventCameraTaken = 0;
    Vector4 m_SavedScale;
    std::uint8_t m_ScaleSaved = 0;

    // Flags and queues.
    std::uint32_t m_StateFlags = 0;
    std::uint8_t m_bFinalBattle = 0;
    std::uint8_t m_bFinalBattle2 = 0;
    std::uint8_t m_PrevRideHold = 0;
    CActCast* m_pPrevRide = nullptr;
    float m_PrevRideTime = 0.0f;
    Vector4 m_QueuedMove;
    std::uint8_t m_QueuedMoveOn = 0;
    std::uint32_t m_QueuedMoveWords[2] = {};
    std::uint8_t m_AttackFlagOn = 0;
    std::uint8_t m_RideInReach = 0;
    std::uint8_t m_MosaicOffByMotion = 0;
    // The censor mosaics: the left bust, the right bust, the hips.
    std::int32_t m_MosaicHandle[3] = {-1, -1, -1};
    Vector4 m_LookVec[3];
    std::uint8_t m_AltFormVoice = 0;
    // Status effect 9 as Sync saw it, for the draw passes.
    std::uint8_t m_HiddenDraw = 0;
    // The game speed goes back to 1.0 in the next sync walk.
    std::uint8_t m_GameSpeedResetReq = 0;
    // The transformed face textures to put on (1) or take off (2) in the next sync walk, where the
    // draw side does not read them.
    std::uint8_t m_FaceChangeReq = 0;
    // The running event number (-1 none), whether it gave up its camera, and the partner whose defeat
    // cut-in the next sync walk starts.
    std::int32_t m_EventNo = -1;
    std::uint8_t m_EventCamReleased = 0;
    CActPlayable* m_pPartnerCutinReq = nullptr;
    // The field's colour fade the next sync walk starts (time -1: none).
    Vector4 m_FieldFadeColor;
    float m_FieldFadeTime = -1.0f;
};

class CActPlayable : public CActCharacter, public IPlayableRoleOwner, public CActPlayableFields {
public:
    CActPlayable();
    ~CActPlayable() override;
    const char* GetClassName() const override { return "CActPlayable"; }

    // Own operations, in slot order.
    virtual std::uint32_t GetEarnedExp() const { return m_EarnedExp; }
    virtual void AddPlayCount(std::int32_t index, std::uint32_t n);
    virtual std::uint32_t GetPlayCount(std::int32_t index) const;
    // The face part's head act for the current action (kind -1), or kind 0 to 4; the event faces by
    // index: motions 0 to 4, visibility animations 0 to 3. A name the resources lack plays nothing.
    virtual void SetHeadAct(std::int32_t kind);
    virtual void SetFace(std::int32_t index);
    virtual void SetFaceVis(std::int32_t index);
    // Character 14's charge ends: level 0, no glow level.
    virtual void ResetCharge();
    virtual void RequestTenshin();
    // Told when this character destroys a field object (its id; value 1).
    virtual void OnObjectBroken(std::int32_t /*objectId*/, std::int32_t /*value*/) {}
    virtual bool TryRideOn();
    virtual void BindPhysics();
    virtual bool IsReactionSuppressed(const CAtkHitObj* /*hit*/) const { return false; }
    virtual std::int32_t GetFacePart() const { return GetPartIndexByKind(1); }
    // The extra part k (role kind k + 4); with `alternate`, character 16 out of dress 16 takes kind 6
    // for its first.
    std::int32_t GetPartByKind(std::int32_t k, bool alternate) const;
    // Shown and not hidden by the draw side's attribute bit 16; in an event action only while a
    // teleport art has it in view.
    bool IsShown() const;
    virtual float GetWetRate() const { return m_Role.GetWetRate(); }
    virtual std::int32_t GetCosBreakLevel() const { return m_Role.GetBreakState(); }
    // The cloth fragments wear the worn costume's cloth and stop once the costume is torn to its last
    // partial level; the cheering action (15, 7) draws its effects on layer 2.
    EffectHandle CreateEffect(EffectRequest& request) override;
    virtual bool HasHisyoMotion(std::int32_t number) const;
    virtual CParticlePhysics* GetPhysics() { return &m_Physics; }
    // The physics' anim info from this character's action tables and the two motion archives.
    std::uint8_t CreatePhysicsAnimInfo(std::int32_t ownArchive, std::int32_t commonArchive, std::uint8_t allAtOnce);
    // The staging of the secret arts (15, 33), (15, 34), (15, 37), the looped charges (15, 8..10) and the
    // downed smoke escape (14, 2), once per update before the common action-state step.
    virtual void UpdateSpecialAction();
    virtual void UpdateInochiEffect() {}
    // The body motion's range events crossed this update: faces, face visibility, mosaic lifts.
    virtual void UpdateMotionRangeEvent();
    virtual void UpdateStateTime(float dt);
    virtual void SetStateFlag(std::int32_t bit);
    virtual void ClearStateFlag(std::int32_t bit);
    virtual bool IsStateFlag(std::int32_t bit) const;
    // Stops every attached effect; the next sync walk starts the current style's again.
    virtual void StopInochiEffect();
    virtual void CreateBlowHit();
    virtual void SetSlowed() { SetStateFlag(kPlayerStateSlowed); }
    virtual void ClearSlowed() { ClearStateFlag(kPlayerStateSlowed); }
    virtual void DrainVitality(float amount);
    // The life an assault call costs: not during a wait nor once down; never above the maximum.
    virtual void PayLifeCost(float amount);
    virtual bool IsLoopAction() const;
    virtual bool IsActionBreakable() const;
    virtual bool IsScriptMotion() const { return m_ScriptMotionMode == 1; }
    virtual void SetScriptMotionMode(bool on) { m_ScriptMotionMode = on ? 1 : 0; }
    virtual void PlayScriptMotion(const PlayerScriptMotion* record, const PlayerScriptMotion* next);
    virtual void UpdateScriptMotion();
    // The story events' side of the scripted motions: event mode is the scripted-motion mode; the
    // second request follows the first once it ends.
    bool IsEventMode() const { return IsScriptMotion(); }
    void SetEventMode(bool on) { SetScriptMotionMode(on); }
    void PlayEventMotion(const PlayerEventMotion& first, const PlayerEventMotion* second);

    // Overrides of the cast and the character.
    std::int32_t ResetData() override;
    void UpdateAnim(float dt) override;
    // The motion advance's part hooks: no interpolation under the event camera, always for the pad
    // player; the face takes the body's eyes and jaw, except in the event camera's own-face events.
    bool IsPartsSubFrame(std::int32_t part, bool byStep) const override;
    void OnPartsMotionAdvanced(std::int32_t part) override;
    // Character 29's costume layer keeps its own placement in the table events under the event camera.
    void UpdateMatrix() override;
    // The look hooks: the head turns toward the look target within the head-act table's limits; the
    // bone look-at record follows the same target.
    void UpdateHeadAct() override;
    void InitEyeLookAt() override;
    void UpdateEyeLookAt() override;
    void InitHeadAct() override;
    // The pad player looks at the one its flying special holds, else its lock-on target, else the
    // nearest live opponent in range the stage does not hide; the AI only at a live, seen lock-on
    // target in range.
    CActCharacter* GetLookTarget(float range) const;
    CActCharacter* GetLookTargetPad(float range) const;
    CActCharacter* GetLookTargetAI(float range) const;
    // The body's "head" joint in the world, else the character's position (false).
    bool GetHeadPosition(Vector4* out) const;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    void DrawExtra(const Vyxlib::CCamera* camera) override;
    void DrawPrePass(std::int32_t pass, const Vyxlib::CCamera* camera) override;
    void DrawShadow(const Vyxlib::CCamera* camera, std::int32_t pass) override;
    void PlayAnim(std::int32_t part, const CastAnimPlay& play) override;
    void StopAnim(std::int32_t part) override;
    void SetAnimFrame(std::int32_t part, float frame) override;
    void SetAnimSpeed(std::int32_t part, float speed) override;
    Matrix44* GetWorldMatrix(Matrix44* out, const Vector4* scale) const override;
    std::int32_t GetBodyPart() const override { return m_Role.GetBodyPart(); }
    std::int32_t GetPartIndex(std::int32_t entry) const override;
    void Activate() override;
    // The mosaics follow the draw switch at once.
    void SetDrawEnable(bool on) override;
    void AddVitality(float value) override;
    void Damage(CActCast* other) override;
    void AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) override;
    void OnDamaged(float damage) override;
    void OnDefeated(const CActCharacter& loser) override;
    std::uint32_t GetKillCount() const { return m_KillCount; }
    float GetDamageTaken() const { return m_DamageTaken; }
    std::uint32_t GetTotalExp() const { return m_TotalExp; }
    // The defeat clean-up; Release(true) also takes the character out of play.
    void Release() override { Release(false); }
    void Release(bool leave);
    float GetDefenceRate() const override;
    bool IsHitImmune(const CAtkHitObj* hit) const override;
    // The cast's hit test against a volume from the camera's eye to its target: every volume touches
    // inside the event camera; else the start must lie a radius away (the full one in the moving,
    // jumping, stepping, flying and damage categories, 0.6 of it otherwise) and point at the centre.
    bool IsInCameraFront(const Vyxlib::CCamera* camera) const override;
    // The pad player's pick-ups of the first eight kinds go to the HUD's item notices.
    void OnItemPicked(CItem* item) override;
    bool IsBrainActive() const override;
    float GetHeatGainRate() const override;
    bool IsZeroArg(std::int32_t entry) const override;
    // The body's slope weights also go to the costume layer and the parts IsZeroArg accepts.
    std::int32_t SetSlopeBlend() override;
    // The transformed face textures go on the faces with the transformation and come off after it
    // (applied in the next Sync).
    void SetTransform(bool on) override;
    void UpdateTimer() override;
    // The pad player's ride-in-reach byte: a waiting ride within reach while it rides nothing and is
    // not transformed.
    void UpdateSpecial() override;
    void UpdateAttack() override;
    // The motion's accessory hide window (attribute bit 17): hidden on its start, shown by their records
    // on its end. StopEffects also stops character 14's charge glow.
    void UpdateAttrFlags() override;
    void StopEffects() override;
    void MoveEffectGroup(std::int32_t from, std::int32_t to) override;
    // Scripted motions (mode 1) replace the action machine; mode 0 stages the specials first.
    void UpdateActionState() override;
    // After the common effects: the charge glow and the arts' effect showers and special hits.
    void UpdateEffect() override;
    // Kind 0 gives back an air action, 2 and 3 start and end the charge.
    void OnTransformEvent(std::int32_t kind) override;
    // The charge's multipliers on top of the character's.
    float GetAttackRate() const override;
    float GetMoveSpeedRate() const override;
    void LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t newKind,
                     std::int32_t newNumber) override;

    void Create(std::int32_t id, void* work, std::uint64_t size) override;
    void SetAction(std::int32_t kind, std::int32_t number) override;
    bool IsAction(std::int32_t kind, std::int32_t number) const override;
    std::int32_t GetActionNumber() const override { return m_actNo; }
    void StartAttack(std::int32_t kind, std::int32_t row, std::int32_t column) override;
    void SetAttackData(std::int32_t index, std::int32_t number) override;
    void SetBrain(CBrainBase* brain) override;
    void SetRide(CActCast* ride) override;
    bool IsFlagCondition(std::uint32_t code) const override;
    bool IsReactCondition(std::uint32_t code, bool damaged, bool air) const override;
    void CommandMove(const Vector4& direction) override;
    bool CommandAttack(std::int32_t kind) override;
    void CommandFlag20000() override;
    bool IsEnableAction(std::int32_t kind, std::int32_t number) const override;

    // Character 11 with its alternate form unlocked names its cut-in voices 46; the player control,
    // which reads the unlock, sets it after the action set-up.
    void SetAltFormVoice(bool on) { m_AltFormVoice = on ? 1 : 0; }
    void AddEarnedExp(std::uint32_t n);
    void RequestPartsRefresh() { m_PartsRefreshReq = 1; }
    void QueueMove(const Vector4& direction);
    // The first step of the action pipeline: a queued move is issued once.
    void PreUpdateAction();
    void HookActionBegin() override { PreUpdateAction(); }
    void UpdatePhysics();
    void SaveScale();
    void RestoreScale();
    // Answers false here; the transformation, combat and event code fill them.
    virtual bool StartRankAttack();
    virtual bool StartKachidokiAttack();
    // Event actions (category 15): the start of event n, its step each update in category 15, its end
    // (also when category 15 is left) and the cancel that ends it and stands the character.
    void StartEventAction(std::int32_t n) override;
    virtual void UpdateEventAction();
    virtual void EndEventAction();
    void CancelEventAction();
    // In category 15 under the camera control's stream camera; and this character its target.
    virtual bool IsEventCamera() const;
    bool IsEventCameraTarget() const;
    // Whether event n shows the role's event parts: for the pad player's own events only.
    bool IsPadOnlyCutin(std::int32_t n) const;
    std::int32_t GetEventNo() const { return m_EventNo; }
    // Whether event n has its motion: below 46 the action (15, n), else the cut-in motion table's entry.
    bool HasEventMotion(std::int32_t n) const;
    // Outside category 15: the play camera again when an event took the camera.
    void RestoreEventCamera();
    // A worse costume break embarrasses the face for 180 units, then the idle act comes back.
    virtual void UpdateHeadActByCostume(float dt);
    // The three censor mosaics of the last costume-break stage: created while drawn at stage 4, hidden
    // while not drawn, stopped once the stage drops or the character leaves play.
    virtual void UpdateBustJoint();
    void HideMosaic();
    void StopMosaics();
    std::int32_t GetMosaicHandle(std::int32_t anchor) const {
        return anchor >= 0 && anchor < 3 ? m_MosaicHandle[anchor] : -1;
    }
    // The lying body (13, 54) and (13, 55) bent to the ground under it, before the character's update;
    // the wall probe of the event actions: any of eight directions blocked within `radius`.
    void FitDownPose();
    bool IsWallAround(float radius);
    // The pair finisher on a listed partner lying defeated in its pair action.
    virtual void TryPairFinish();
    // A cut-in of this character: its voice stops, it stands, the field starts the kind; dropped
    // without a field or while the character already plays that kind.
    virtual void StartCutin(std::int32_t kind, bool flag);
    // Whether the character's actions offer cut-in action (15, n).
    bool HasSpecialCutin(std::int32_t n) const {
        return m_pActionTable != nullptr && m_pActionTable->Find(kActScript, n) != nullptr;
    }
    // The mesh visibility of the costume pieces again, from the accessory mesh table.
    virtual void RefreshCostumeMeshes();
    // The group finishing cut-in `kind` (a table cut-in) with `first` at the head of its casts, while
    // this character lives outside the event camera, its flying special holds a live character and
    // the cut-in field is idle: the cast behind `first` is a player character thrown into the air
    // nearby, else the held one, then the enemies thrown into the air around (16 casts at most). The
    // performer stands at the second cast; a player second enters both in the pair list.
    bool StartGroupCutin(CActCast* first, std::int32_t kind);
    // The pad player with the taunt skill pulls every live opponent character that moves normally onto
    // itself for 300 units (their AI goes for it); applied after the round.
    void TauntEnemies();
    // The player's own requests after the round (the taunt's pull, the camera stepping out), then the
    // character's.
    void FlushOutbox() override;

    // Control modes: 0 the first costume record and style 0, 1 the second and style 1 or 2, 2 the
    // costume broken to level 3 and style 3 or 4 (the upper style once its statistic reaches 40000).
    std::int32_t GetControlMode() const;
    void SetControlMode(std::int32_t mode);
    // The short entry into mode 2 of the scene phases and the AI.
    void EnterRankedMode();
    bool SetCosBreak(std::int32_t level);
    void UpdateStyleByForm();
    void AddStyleGauge(std::int32_t n);
    void AddScore(std::int32_t n) override;
    // The heat stock left after paying secret art k (k + 1 stocks); -1 stocks while sealed.
    std::int32_t GetHeatStockLeft(std::int32_t k) const;
    bool CanStartSecretArt(std::int32_t k) const override;
    std::int32_t GetEndPoseKind() const;
    bool IsAction27() const { return m_actNo == 27; }
    void StartHisyo(std::int32_t kind) override;
    void StopKachidokiMode();
    bool KeepKachidokiMode() const override;

    // Costume durability: a break request of a heavy hit, the wear of an accepted hit, the ratio left
    // (1.0 without a full durability).
    void CheckCosBreak();
    void ReduceCostumeHp(const CAtkHitObj& hit);
    float GetCostumeHpRate() const;
    // The worn costume word (the dress's first with the costume set selector 0, else its second) and
    // whether that costume may break partly (levels 1 to 3).
    std::int32_t GetWornCostume() const;
    bool CanPartiallyBreak() const;
    // The costume events of the body motion at the frames crossed this update, then a break a hit asked
    // for, once the hit stop is over.
    void UpdateMotionEvent();
    // Cloth fragments at the thorax and hips; how many started.
    std::int32_t RequestClothFragments(float scale) { return RequestClothFragments(scale, scale); }
    std::int32_t RequestClothFragments(float thoraxScale, float hipsScale);
    // The costume's finishing break, level 4 as the role maps it, unless a costume that refuses partial
    // breaks would take a partial level or character 29 would go past level 3.
    void TakeFinishingBreak();
    // Clears state flags 1 to 4 and starts the 4-unit phase of flag 0.
    void ResetParts();

    // The selected special attack (4, 12), called by the pad brain, the AI and two scene phases.
    void StartSelectedAttack(bool pay);
    void AddVitalityChecked(float value);
    std::int32_t GetCutinVoiceChara() const;
    bool IsAltCostumeRule() const;
    virtual std::int32_t GetCosBreakStage() const { return m_Role.GetBreakState(); }
    std::int32_t GetPartIndexByKind(std::int32_t kind) const;
    // The default attack of a special action: the normal or transformed record index, -1 for none.
    std::int32_t GetDefaultAttack(std::int32_t normalValue, std::int32_t transformedValue) const;

    CRolePlayable& GetRole() { return m_Role; }
    const CRolePlayable& GetRole() const { return m_Role; }
    // The dress the next Create builds (null: the saved one).
    void SetCreateDress(const CharaDressData* dress) { m_pCreateDress = dress; }
    float GetCostumeHpMax() const { return m_CostumeHpMax; }
    float GetCutinDelayTime() const { return m_CutinDelayTime; }
    void SetCutinDelayTime(float t) { m_CutinDelayTime = t; }
    bool IsHiddenDraw() const { return m_HiddenDraw != 0; }
    bool IsHisyoActiveDraw() const { return m_HisyoActiveDraw != 0; }

    // The pool entry of the player characters, registered with the cast manager.
    static const CastPoolKind& PoolKind();

protected:
    float SlowedFrameTime(float dt) const;
    bool IsNoKillHit(const CActCharacter* attacker) const;
    // The looped charge attacks (15, 8..10) ignore the hits up to their loop step.
    bool IsLoopImmune(const CAtkHitObj* hit) const;
    bool InGroupCutin(const IPlayerCutinField& field) const;
    void ApplyCostumeEventBreak(std::int32_t value, bool blocked);
    void FaceTheCamera();
    void OnPlayerDefeated(const CAtkHitObj& hit, const CActCharacter* attacker, bool breakable, bool heavy,
                          bool attackerSpecial);
    void ClearOwnFields();
    static constexpr std::int32_t kGroupCutinCasts = 16;
    std::int32_t CollectGroupCutinCasts(CActCast* first, CActCast* list[kGroupCutinCasts]) const;
    void PullOpponents(float time);
    // The pad player's hurt with the back or lock-on camera close to it: the lock-on lets go and the
    // back camera turns, after the round, to a yaw whose line from the character is clear of the field.
    void StepCameraOutOfTheField();
    static void FlushCameraStepOut(const CharaOutboxEntry& entry);
    // The event camera's pieces: a table event's start and whether event e wants its camera motion
    // (and the stream's two flags).
    void StartTableEvent(std::int32_t n);
    // The field's colour fade to the grey level over `time`, started in the next sync walk.
    void RequestFieldFade(float grey, float time);
    // The model instances' object animation of the parts back to frame 0.
    void RewindModelPlayers(std::initializer_list<std::int32_t> parts);
    // The charges (15, 8..10) take the attack record that plays their motion.
    void SetChargeAttack(std::int32_t motion);
    bool WantsEventStream(std::int32_t e, bool pad, bool* streamFlags);
    void PlayFaceMotion(std::int32_t face, const char* name, bool loop);
    void PlayFaceVisibility(std::int32_t face, const char* name, bool loop);
    // The arts' pieces: an attached request on a body joint, a start that bypasses the character's
    // effect rules, the two clocks' mark tests, and the steps of UpdateSpecialAction and UpdateEffect.
    EffectRequest ArtRequest(const char* name, const char* joint) const;
    static EffectHandle StartArtEffectDirect(EffectRequest& request);
    bool MotionCrossed(float mark) const;
    bool ActionCrossed(float mark) const;
    void UpdateSmokeEscape();
    void UpdateChargeLoop();
    void Teleport(bool on);
    void UpdateLongArt();
    void StartArtRecord(const ArtEffectRecord& record);
    void UpdateChargeGlow();
    // Shows or hides the live mosaics of the anchor bits in `which`.
    void ShowMosaics(std::uint32_t which, bool shown);

    CRolePlayable m_Role;
    CParticlePhysics m_Physics;
    const CharaDressData* m_pCreateDress = nullptr;
};

// How far a costume with heels lifts the body (world units; 0 when none applies): the costume number
// (modulo 290) at a costume-break stage of 2 or less, outside the lying damage actions.
float PlayerHeelLift(std::int32_t charaId, std::int32_t costume, std::int32_t stage, std::int32_t kind,
                     std::int32_t number);

// Whether an accessory whose record says `attach` (0 form 0 only, 1 form 1 only, else both) is worn in
// `form`.
bool IsAccessoryWornInForm(std::int32_t attach, std::int32_t form);

// The player control's player characters by index (0 the local user's, 1 the partner), null for none.
// The player control sets the source when it exists.
using PlayerSource = CActPlayable* (*)(std::int32_t index);
void SetPlayerSource(PlayerSource source);
CActPlayable* GetPlayerCharacter(std::int32_t index);
// The local user's player character, or null.
CActPlayable* GetLocalPlayer();

// Registers the player characters' pool kind (the composition root calls it; repeated calls do nothing).
void RegisterPlayablePoolKind();
