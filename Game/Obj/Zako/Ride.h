#pragma once
// The ride (kind 89): a hovering war machine that fights as an enemy or waits for a rider. Mounted, it
// takes its rider's brain and team and fires the weapon of its ride kind with a cool-down; it smokes
// when damaged and destroys itself when abandoned or out of ride time.
//
// Threads: Mount, Dismount and the rider's poses (seated, thrown) come from other characters' updates or
// the ride's own job; they are kept as requests and carried out in the ride's Sync (main thread, while
// the workers wait), the only time the ride may write its rider. A rider runs in the registry's
// main-thread list after its ride.

#include "Game/Global/ActionCtrl.h"
#include "Game/Obj/Zako/ActZako.h"
#include "Source_Dx11/System/Mutex.h"

#include <atomic>
#include <cstdint>

inline constexpr std::int32_t kRideHostile = 0;
inline constexpr std::int32_t kRideWaiting = 1;
inline constexpr std::int32_t kRideMounted = 2;
inline constexpr std::int32_t kRideKeyTeam = 12;      // the only team whose hits reach a waiting ride
inline constexpr std::int32_t kRideBlastTeam = 10;    // the self-destruction's team
inline constexpr std::int32_t kRideWeaponAttack = 36; // CommandAttack kinds
inline constexpr std::int32_t kRideSelfDestruct = 37;
// m_moveState: 1..4 dashing forward, to one side, backward, to the other side; 5..7 the poses
// (13, 57..59).
inline constexpr std::int32_t kRideDashForward = 1;
inline constexpr std::int32_t kRideDashBack = 3;
inline constexpr std::int32_t kRideWaitPose = 6;
inline constexpr std::int32_t kRideHostilePose = 7;

// What network play keeps of a ride; offline the ride has none.
struct RideNetRecord {
    std::uint8_t state = 0; // 0: the ride thinks and runs its own action state
    CActCharacter* ride = nullptr;
    void* netSlot = nullptr; // the rider's slot of the online character controller
    std::uint8_t mark = 255;
    std::uint8_t aimFlag = 0; // 1: the aim direction drives shots and aimed hits
    float shoulderPitch = 0.0f;
    Vector4 aimDir;
    std::int32_t value = -1;
    std::uint8_t last = 0;
};

// The damage smoke's level (0..3) at `percent` of the maximum vitality: 1, 2, 3 below 75, 50, 25.
std::int32_t RideSmokeLevel(float vitality, float maxVitality);

class CActRide : public CActZako {
public:
    CActRide();
    const char* GetClassName() const override { return "CActRide"; }

    // Own operations, in slot order.
    virtual void RequestGetOff();
    virtual void ResetWaitingPose();
    // Any job: the rider gets on (or off) in the ride's next Sync.
    virtual void Mount(CActCharacter* rider);
    virtual void Dismount();
    // Only an active ride: a ridden one lets its rider off first (callers outside the ride's own job; its
    // own blast path gets the rider off in a sync walk before it gets here).
    void Release() override;
    virtual bool IsRidden() const { return m_isRidden != 0; }
    virtual bool IsWeaponFired() const { return m_isWeaponFired != 0; }
    virtual bool IsDestroyed() const { return m_isDestroyed != 0; }
    // The world matrix of the body's "thorax", where the rider sits.
    virtual Matrix44 GetSeatMatrix() const;
    bool GetRiderSeat(Matrix44* out) const override {
        *out = GetSeatMatrix();
        return true;
    }
    // The value a character keeps for this query is never set here: -1, as without a rider.
    virtual std::int32_t GetRiderValue() const { return -1; }
    virtual std::int32_t GetLastRiderValue() const { return -1; }

    void StartIdleAction(std::int32_t style) override;
    void SetCostumeVariant(std::int32_t variant) override;
    // A dash (1..4) is the walk action's transformed motion; 5..7 the poses (13, 57..59).
    void SetMoveState(std::int32_t move);
    // The weapon of ride kind `kind` (negative: this ride's; 5: the self-destruction) fires on the upper
    // body's layer (joints 4..12) over the running body motion.
    bool StartSubAttack(std::int32_t kind);
    // The layer runs until its motion's end.
    bool IsSubLayerRunning() const;
    const sAttackData* GetSubAttack() const { return m_pSubAttack; }
    float GetSubAttackFrame() const { return m_subAttackFrame; }
    // The weapon layer's live tracked effects and sounds.
    std::int32_t GetWeaponEffectCount() const { return m_subEffectCount; }
    std::int32_t GetWeaponSoundCount() const { return m_subSeCount; }

    std::int32_t ResetData() override;
    void Activate() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    bool IsHitImmune(const CAtkHitObj* hit) const override;
    bool IsEnemy(const CActCast* other) const override;
    void SetBrain(CBrainBase* brain) override;
    float GetTurnFactor() const override;
    // The rider's pose follows the ride's action: seated, walking, dashing, jumping.
    void SetAction(std::int32_t kind, std::int32_t number) override;
    // Driven at the pad, the stick moves the ride in its own frame while it faces its aim.
    void CommandMove(const Vector4& direction) override;
    bool CommandStep() override;
    // On the ground a jump takes off; in the air, while hover time lasts, it hovers and rises.
    bool CommandJump(bool released) override;
    bool IsEnableAction(std::int32_t kind, std::int32_t number) const override;
    Vector4 GetActionMoveVector(float walk, float run, float third4, float dash, float fourth,
                                bool* frameScaled) const override;
    void UpdateTurn() override;
    bool CommandAttack(std::int32_t kind) override;
    // Every hit meets a full guard gauge: the ride never breaks guard.
    void Damage(CActCast* other) override;
    // Destroyed or waiting it takes no change; a loss that would leave it below 0 blows it up instead.
    void AddVitality(float v) override;
    // The ride takes no status damage.
    void AddBadStatusDamage(std::int32_t, float) override {}
    void BeginFrame() override;
    // Driven at the pad, an attack starts facing the aim.
    // A rider on takes the firing pose (0, 18..22) of the weapon motions "zk19_atk_02".."zk19_atk_06".
    void StartAttack(std::int32_t kind, std::int32_t row, std::int32_t column) override;
    // While ridden (and not blowing up) the rider owns the ride's hits.
    std::int32_t RegistAttackHit(AtkHitParam& param) override;
    // Shots fly at a character target's centre; without one, at the pad, where the camera looks and a
    // little up.
    void GetShotLaunch(const sAtkShot& shot, Vector4* pos, Vector4* dir) const override;
    // Once its self-destruction's attack is over and its body motion has ended, the ride goes (its rider
    // got off first, in a sync walk).
    void UpdateAttack() override;
    // While the weapon layer runs, these steps read its record and its frames.
    void UpdateAttackPhase() override;
    void UpdateAttackHitShape() override;
    void UpdateAttackPost() override;
    // Every body motion keeps the weapon layer over it while the layer runs.
    void PlayActionMotion(std::int32_t kind, std::int32_t number, bool preferCommon) override;
    bool PlayAttackMotion(const sAttackData* attack) override;
    void UpdateTimer() override;
    void UpdateBrain() override;
    void UpdateActionState() override;
    // The character's step, the damage smoke, then the weapon layer's attached effects over its frames.
    void UpdateEffect() override;
    // The character's step, then the weapon layer's sounds over its frames at the ride's position.
    void UpdateMoveMotion() override;
    // A single shot is dropped at 270 live bullets; a volley is not. A rider owns the ride's shots.
    void ShootBullet(const BulletParam& shot, const BulletImpactParam* impact) override;
    void ShootBulletMulti(const BulletParam* shots, const BulletImpactParam* impact, std::int32_t count) override;

    std::int32_t GetMoveState() const { return m_moveState; }
    bool IsDashing() const { return m_moveState >= 1 && m_moveState <= 4; }
    float GetHoverTime() const { return m_hoverTime; }
    const Vector4& GetLocalMoveDir() const { return m_localMoveDir; }
    bool IsFirePose() const { return m_isFirePose != 0; }
    // Null offline.
    const RideNetRecord* GetNetRecord() const { return m_pNetRecord; }
    bool IsWaiting() const { return m_rideState == kRideWaiting; }
    bool IsRideMode2() const { return m_rideState == kRideMounted; }
    bool CanBeTargetedBy(const CActCast* other) const;

    std::int32_t GetRideState() const { return m_rideState; }
    std::int32_t GetRideKind() const { return m_rideKind; }
    CActCharacter* GetRider() const { return m_pRider; }
    CActCharacter* GetLastRider() const { return m_pLastRider; }
    float GetRideTime() const { return m_rideTime; }
    float GetWeaponCooldown() const { return m_weaponCooldown; }
    std::int32_t GetDamageLevel() const { return m_damageLevel; }
    std::int32_t GetRideWarnings() const { return m_rideWarnings; }
    void SetLookYaw(float yaw) { m_lookYaw = yaw; }
    float GetLookYaw() const { return m_lookYaw; }
    // While ridden: the upper body's aim follows a lock-on target that is a character (a target of any
    // other object type leaves the last aim); without one a pad-driven ride aims where `camera` looks.
    void UpdateLookYaw(const Vyxlib::CCamera* camera = nullptr);
    float GetAimPitch() const { return m_aimPitch; }
    // The parts callback: after the body part's model update its "thorax" turns about the up axis to
    // the aim and "shoulder_R" and "shoulder_L" pitch to it (not in an attack or a pose).
    void UpdateHeadAct() override;
    // Activate takes the bound block; a test or a mode with its own block sets it after.
    void SetRideParam(const CActionCtrl::RideParam& param) { m_rideParam = param; }

private:
    enum class Request : std::uint8_t { kNone, kMount, kDismount };
    void ApplyMount(CActCharacter* rider);
    void ApplyDismount();
    // The play cameras follow `chara` from the next round on (the ride while the pad drives it).
    // `behind`: the back camera is placed behind the new target at once (a mount).
    void FollowWithCameras(CActCharacter* chara, bool behind);
    void SelfDestruct();
    void StopSmoke();
    void PlayRideSound(std::int32_t index);
    void SeatRider();
    // Plays the body request `base` with the weapon motion over it from `layerFrame`.
    void PlayWithSubLayer(const CastAnimPlay& base, float layerFrame);
    void KeepBodyRequest();
    void StopSubLayer();
    // Runs an attack step on the current record, or while the weapon layer runs on its record and
    // frames.
    template <typename Step> void RunAttackStep(Step step);
    // The weapon layer's effect slots trade places with the character's while its events run.
    void SwapWeaponEffectSlots();
    void UpdateDamageSmoke();
    // The weapon's attached effects by the character's rule over the layer's frames.
    void UpdateWeaponEffects();
    void UpdateWeaponSounds();
    // At the layer's end its tracked effects and sounds stop, its sustained ones are released and
    // its voice is let go.
    void EndWeaponEvents();
    CActCast* GetShotOwner();
    bool IsPadDriven() const { return m_rideState != kRideHostile && IsPadBrain(); }
    // The lock-on target when it is a character (its aim point), else null.
    const CActCharacter* GetAimTarget() const;
    // The rider's stand number that follows the ride's action (kind, number); -1 leaves it.
    std::int32_t RiderPoseFor(std::int32_t kind, std::int32_t number, std::int32_t current) const;
    std::int32_t GetRiderNumber();
    void RequestRiderPose(std::int32_t pose);

    // Its own job moves it (waiting -> mounted, back to waiting) while other jobs ask IsWaiting.
    std::atomic<std::int32_t> m_rideState{kRideHostile};
    std::int32_t m_rideKind = 0;
    float m_rideTime = 0.0f;
    float m_weaponCooldown = 0.0f;
    float m_hoverTime = 0.0f;
    std::int32_t m_moveState = 0;
    float m_lookYaw = 0.0f;
    Vector4 m_localMoveDir;
    CActCharacter* m_pRider = nullptr;
    CActCharacter* m_pLastRider = nullptr;
    std::uint32_t m_riderFlags = 0;
    std::uint8_t m_isRidden = 0;
    std::uint8_t m_isWeaponFired = 0;
    std::uint8_t m_isDestroyed = 0;
    std::uint8_t m_wasTransformed = 0;
    std::uint8_t m_isFirePose = 0; // the rider is in its firing pose for the current weapon attack
    std::int32_t m_damageEffect = -1;
    std::int32_t m_damageLevel = 0;
    std::int32_t m_savedTeam = 0;
    std::int32_t m_rideWarnings = 0;
    float m_lookYawPrev = 0.0f;
    const sAttackData* m_pSubAttack = nullptr;
    const sAnimVarRecord* m_pSubMotAct = nullptr;
    CastAnimPlay m_subMotionReq;
    CastAnimPlay m_bodyMotionReq;
    float m_subAttackFrame = 0.0f;
    float m_subAttackPrevFrame = 0.0f;
    std::uint8_t m_isSubAttackStarting = 0;
    std::int32_t m_subEffectHandle[kCharaEffectCount] = {};
    std::int32_t m_subEffectCount = 0;
    std::array<std::int16_t, kCharaEffectElements> m_subEffectSlot = NoEffectSlots<kCharaEffectElements>();
    SustainedEffect m_subLoopEffect[kCharaLoopEffects];
    std::int32_t m_subLoopEffectNum = 0;
    SoundHandle m_subSeHandle[kCharaSeCount] = {};
    std::int32_t m_subSeCount = 0;
    std::int16_t m_subSeSlot[kCharaSeEventCount] = {};
    SoundHandle m_subVoiceHandle = -1;
    std::int32_t m_subVoiceMode = 0; // 1: let go, ended at the end of the next sound step
    std::uint8_t m_subLayerOn = 0;
    float m_aimPitch = 0.0f;
    Vector4 m_aimView; // the camera's unit view direction of this update
    std::uint8_t m_aimViewSet = 0;
    std::uint8_t m_aimOn = 0;
    std::uint8_t m_aimSet = 0;
    Matrix44 m_aimThorax;   // the thorax pose this update's turn left
    Matrix44 m_aimShoulder; // and the right shoulder's
    RideNetRecord m_netRecord;
    RideNetRecord* m_pNetRecord = nullptr;
    std::uint8_t m_isNetMode6 = 0;
    CActionCtrl::RideParam m_rideParam;

    // Requests for the sync walk: written from any job under the lock, taken in Sync.
    Vyxlib::CMutex m_requestLock;
    Request m_request = Request::kNone;             // under m_requestLock
    CActCharacter* m_pRequestRider = nullptr;       // under m_requestLock
    std::int32_t m_riderPose = -1;                  // under m_requestLock: the rider's next stand number
};

void RegisterRidePoolKind();
