#pragma once
// The action cast: every cast that takes part in play (characters, attack-hit objects, bullets, items,
// breakable and physics objects). Over the cast it adds activation and enables, a team and flags, the
// object type's reactions, vitality, a hit shape with up to 64 per-joint hit parts, four velocity
// channels with a move against the field mesh through its own touch checker, the reaction to attack-hit
// objects, a coarse grid cell for pair pruning, and its own split of the frame time into whole frames.
//
// Update, the subclass logic, the pair tests and UpdateMove run on the update worker and the registry's
// jobs, one thread per cast at a time; Sync runs on the main thread while the workers wait. Slots marked
// as hooks are filled by the character classes; their bodies here are empty or constants.

#include "Engine/Touch/ChkPolyTch.h"
#include "Game/Obj/ActCast/ActHitShape.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Sound/CriSound.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

class CAtkHitObj;
class CVirtualFieldTouch;
using EffectId = std::uint32_t;

// Object types (m_iObjType).
enum OBJ_TYPE : std::int32_t {
    OBJ_TYPE_NONE = 0,
    OBJ_TYPE_PLAYER = 1,
    OBJ_TYPE_CHARA2 = 2,
    OBJ_TYPE_CHARA3 = 3,
    OBJ_TYPE_CHARA4 = 4,
    OBJ_TYPE_FIELD = 5,
    OBJ_TYPE_BREAK = 6,
    OBJ_TYPE_PHYSICS = 7,
    OBJ_TYPE_ITEM = 8,
    OBJ_TYPE_ATKHIT = 9,
    OBJ_TYPE_BULLET = 10,
    OBJ_TYPE_COUNTED = 11,
};

// Flag bits beyond the pair tests' soft, ghost and fixed (ActHitShape.h).
inline constexpr std::uint32_t kActFlagSameTeam = 8;   // no pair tests within one team
inline constexpr std::uint32_t kActFlagNotBoth = 16;   // no pair tests between two casts that both have it
inline constexpr std::uint32_t kActFlagDrawnOnly = 32; // no pair tests while not drawable

// A grid cell of 3-unit steps and the sum of its absolute coordinates.
struct ActCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t level = 0;
};

// The last serial numbers (low 16 bits) of attack-hit objects seen. Only written entries count, so
// a fresh ring does not hold serial 0.
template <int N> struct ActSerialRing {
    std::uint16_t serial[N] = {};
    std::int32_t pos = 0;   // next write
    std::int32_t count = 0; // entries written, at most N

    // Searched from the last written entry backwards.
    bool Contains(std::uint32_t id) const {
        const auto low = static_cast<std::uint16_t>(id);
        for (int i = 0; i < count; ++i) {
            if (serial[(pos - 1 - i + N) % N] == low) {
                return true;
            }
        }
        return false;
    }
    void Record(std::uint32_t id) {
        serial[pos] = static_cast<std::uint16_t>(id);
        pos = (pos + 1) % N;
        count = count < N ? count + 1 : N;
    }
};

class CActCast : public CCast {
public:
    static constexpr float kFrameTimeMax = 6.0f;
    static constexpr float kCellSize = 3.0f;
    static constexpr float kFallFloor = -30.0f;

    CActCast();
    ~CActCast() override;
    const char* GetClassName() const override { return "CActCast"; }

    // The cast's overrides.
    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void UpdateMove() override;
    void DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    std::int32_t GetJointIndex(std::int32_t part, std::uint32_t id) const override;
    std::int32_t GetJointIndexByName(std::int32_t part, const char* name) const override;
    Vector4* GetCenterPos(Vector4* out) const override;
    float GetHitRadius(std::int32_t hitPart) const override;
    float GetSizeValue() const override { return m_fPushScale; }
    void SetPos(const Vector4& p) override;

    // Own operations, in slot order.
    virtual void Activate();
    virtual void UpdateLogic() {}
    virtual void DrawStatus(const Vyxlib::CCamera* camera);
    virtual bool IsInCameraFront(const Vyxlib::CCamera* camera) const;
    virtual void AddNextPos(const Vector4& v);
    virtual bool Hook90() { return true; }
    // The move from the position to `target`; see ActMove.h for the result bits.
    virtual std::uint32_t MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact,
                                        std::uint8_t unused, std::uint32_t mask,
                                        std::int32_t* floorAttribute);
    virtual void Damage(CActCast* other);
    virtual void SetPushVelocity(const Vector4& v, float damping);
    virtual void RequestHitStop(float duration, float scale);
    virtual bool IsNearCell(const ActCell& cell) const {
        return std::abs(cell.level - m_Cell.level) <= 3 && std::abs(cell.x - m_Cell.x) <= 1 &&
               std::abs(cell.y - m_Cell.y) <= 1 && std::abs(cell.z - m_Cell.z) <= 1;
    }
    virtual bool IsNearLevel(const ActCell& cell, float range) const;
    virtual void AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive);
    virtual bool IsNewAttack(const CAtkHitObj* hit) const;
    virtual void SetTouchData(const CPolyTouch* a, const CPolyTouch* b, const CPolyTouch* c);
    virtual void UseVirtualField(const CVirtualFieldTouch* field);
    virtual void UseObstacles(const CVirtualFieldTouch* field);
    // The virtual room's work in place of the three field parts; null leaves the cast no field.
    virtual void SetTouchDataAlt(const CVirtualFieldTouch* field);
    // The room's boxes as the cast's second collision, beside the field it moves on.
    virtual void SetTouchDataCommon(const CVirtualFieldTouch* field);
    // Other casts' jobs read the vitality while its owner's job changes it: whole reads and writes.
    virtual void SetVitality(float v) { std::atomic_ref<float>(m_fVitality).store(v, std::memory_order_relaxed); }
    // Capped at the maximum; no lower bound.
    virtual void AddVitality(float v);
    virtual void OnTrainingStep(std::int32_t, bool) {}
    virtual void Vanish();
    virtual float Hook106() { return 1.0f; }
    virtual float GetDefence() { return 1.0f; }
    virtual void Hook108() {}
    virtual void Hook109() {}
    virtual void OnStatusHit(std::int32_t /*status*/, float /*amount*/) {}
    virtual void Hook111() {}
    virtual bool Hook112() { return false; }
    virtual bool Hook113() { return false; }
    virtual void Hook114() {}
    virtual void Hook115() {}
    virtual void ClearVelocity0() { m_vVel[0] = {}; }
    virtual void ClearVelocity1() { m_vVel[1] = {}; }
    virtual void ClearVelocity2() { m_vVel[2] = {}; }
    virtual void ClearVelocity3() { m_vVel[3] = {}; }
    virtual void ClearVelocityAll();
    virtual void Hook121() {}
    virtual void Hook122() {}
    virtual void SetHitSphere(float radius);
    virtual void SetHitCapsule(float radius, const Vector4& offsetA, const Vector4& offsetB);
    virtual void SetHitCylinder(float radius, float height, float angle);
    virtual void SetHitBox(const Vector4& halfExtents);
    virtual void SetHitRotBox(const Vector4& halfExtents);
    virtual void SetHitShape(const ActHitShapeDesc& desc);
    virtual void SetCapsuleOffsetA(const Vector4& v) { ::SetCapsuleOffsetA(m_HitShape, v); }
    virtual void SetCapsuleOffsetB(const Vector4& v) { ::SetCapsuleOffsetB(m_HitShape, v); }
    virtual std::int32_t GetShapeKind() const { return m_HitShape.kind; }
    virtual float GetWeight() const { return m_fWeight; }
    virtual float GetCylinderHeight() const { return ::GetCylinderHeight(m_HitShape); }
    virtual float GetCylinderAngle() const { return ::GetCylinderAngle(m_HitShape); }
    virtual const Vector4* GetCapsuleEndA() const { return ::GetCapsuleEndA(m_HitShape); }
    virtual const Vector4* GetCapsuleEndB() const { return ::GetCapsuleEndB(m_HitShape); }
    virtual const Vector4* GetBoxExtents() const { return ::GetBoxExtents(m_HitShape); }
    virtual const ActHitShape* GetHitShapeData() const { return &m_HitShape; }
    virtual std::int32_t CountHitParts() const;
    virtual Vector4* GetHitPartPos(Vector4* out, std::int32_t hitPart) const;
    virtual bool IsHitPartValid(std::int32_t hitPart) const;
    // Main thread, in Sync: the hit parts' positions from the joints the draw side will show.
    virtual void UpdateHitParts();
    virtual bool UseHitParts() const { return m_bUseHitParts != 0; }
    virtual void SetupHitParts() {}
    virtual bool IsHitPartSelectable(std::int32_t hitPart) const;
    virtual void SetCurHitPart(std::int32_t hitPart);
    virtual std::int32_t GetCurHitPart() const { return m_iCurHitPart; }
    virtual std::int32_t GetTeam() const { return m_iTeam; }
    virtual std::uint32_t GetFlags() const { return m_uFlags; }
    virtual bool IsFlag(std::uint32_t mask) const { return (GetFlags() & mask) == mask; }
    virtual float GetHeightValue() const { return m_fHeight; }
    virtual Vector4* GetNextPos(Vector4* out) const;
    virtual bool IsMoveState(std::int32_t state) const { return m_iGroundState == state; }
    // hitPart -1: the selected one.
    virtual Vector4* GetHitPos(Vector4* out, std::int32_t hitPart) const;
    virtual Vector4* GetTopPos(Vector4* out) const;
    virtual bool IsSmallShape() const { return m_bSmallShape != 0; }
    virtual const ActCell* GetCell() const { return &m_Cell; }
    virtual float GetVitality() const {
        return std::atomic_ref<float>(const_cast<float&>(m_fVitality)).load(std::memory_order_relaxed);
    }
    virtual float GetMaxVitality() const { return m_fMaxVitality; }
    // 0 for a maximum of 0.
    virtual float GetVitalityPercent() const;
    virtual bool IsVitalityFull() const { return GetVitality() >= GetMaxVitality(); }
    virtual std::int32_t Hook162() { return -1; }
    // Hits this cast ignores now (asked before the ring of recent attacks).
    virtual bool IsHitImmune(const CAtkHitObj*) const { return false; }
    virtual bool IsUpdateEnable() const { return m_bUpdate != 0; }
    virtual bool IsDrawEnable() const { return m_bDraw != 0; }
    virtual bool IsGravity() const { return m_bGravity != 0; }
    virtual bool IsNoDamage() const { return m_bNoDamage != 0; }
    virtual bool IsSubFlag() const { return m_bSubFlag != 0; }
    virtual void Hook169() {}
    virtual Vector4* GetMoveStart(Vector4* out) const;
    virtual bool Hook171() { return true; }
    virtual bool IsOtherTeam(const CActCast* other) const { return other->GetTeam() != GetTeam(); }
    virtual bool Hook173() { return false; }
    virtual bool Hook174() { return false; }
    virtual bool IsEnemy(const CActCast* other) const { return IsOtherTeam(other); }
    virtual Vector4* GetOwnerVec3(Vector4* out) const;
    virtual bool Hook177() { return true; }
    virtual CChkPolyTch* GetTouchChk() { return &m_TouchChk; }
    virtual Vector4* GetDropGround(Vector4* out) const;
    // Percentages are whole numbers (50 = half).
    virtual float GetVitalityBlend(std::int32_t high, std::int32_t low) const;
    virtual bool IsVitalityBetween(std::int32_t high, std::int32_t low) const;
    virtual void SetTeam(std::int32_t team) { m_iTeam = team; }
    virtual void SetFlags(std::uint32_t flags) { m_uFlags = flags; }
    virtual void AddFlags(std::uint32_t flags) { m_uFlags |= flags; }
    virtual void ClearFlags(std::uint32_t flags) { m_uFlags &= ~flags; }
    virtual void SetHeightValue(float v) { m_fHeight = v; }
    virtual void SetWeight(float v) { m_fWeight = v; }
    virtual void SetPushScale(float v) { m_fPushScale = v; }
    virtual void SetUpdateEnable(bool on) { m_bUpdate = on ? 1 : 0; }
    virtual void SetDrawEnable(bool on) { m_bDraw = on ? 1 : 0; }
    virtual void SetGravity(bool on) { m_bGravity = on ? 1 : 0; }
    // Where a scene's performance puts the cast (a table event stands it there), and the position it
    // stood at when one began.
    void SetHome(const Vector4& pos, const Vector4& rot) {
        m_vHomePos = pos;
        m_vHomeRot = rot;
        m_bHome = 1;
    }
    bool HasHome() const { return m_bHome != 0; }
    // A parked fighter waits off the fight until it is placed again.
    void SetStandBy(bool on) { m_bStandBy = on ? 1 : 0; }
    bool IsStandBy() const { return m_bStandBy != 0; }
    void SetHideName(bool on) { m_bHideName = on ? 1 : 0; }
    bool IsNameHidden() const { return m_bHideName != 0; }
    // Where the cast entered play (a scene's performance keeps its own home above).
    void SetHomePos(const Vector4& pos) { m_vHomePos = pos; }
    // The stored home dropped onto the field below it; the stored one without a field or a floor.
    Vector4* GetHomePos(Vector4* out) const;
    const Vector4& GetSavedPos() const { return m_vSavedPos; }
    virtual void SetTouchField(bool on) { m_bTouchField = on ? 1 : 0; }
    virtual void SetNoDamage(bool on) { m_bNoDamage = on ? 1 : 0; }
    virtual void OnDamaged(float) {}
    virtual void AddDamageDealt(std::int32_t) {}
    virtual void AddAttackGain(std::int32_t) {}
    virtual void SetOwnerVec0(const Vector4& v);
    virtual void SetOwnerVec1(const Vector4& v);
    virtual void SetOwnerVec2(const Vector4& v);
    virtual void SetDropPoint(const Vector4& v) { m_vDropPoint = v; }
    virtual void SetGroundState(std::int32_t state);
    virtual void ApplyCameraEffect();
    virtual void UpdateFallRecovery();
    virtual void StopOnGround();
    virtual void UpdateGround();
    virtual void UpdateSpecial();
    virtual Vector4* GetFrameMove(Vector4* out) const;
    virtual void UpdateCell(const Vector4& p);
    virtual bool IsNewHit(const CAtkHitObj* hit) const;
    virtual void RecordHit(const CAtkHitObj* hit);
    virtual bool IsCountedAttack(std::int32_t) const { return false; }
    virtual void PlaySe(SoundId id, const CAtkHitObj* hit = nullptr);
    virtual bool PlayHitEffect(const CAtkHitObj* hit);
    virtual float GetHitEffectScale() const { return 1.0f; }
    virtual bool IsNotState2() const { return !IsMoveState(2); }
    virtual void Hook216() {}
    virtual void Hook217() {}
    virtual void Hook218() {}
    virtual void Hook219() {}
    virtual void Hook220() {}
    virtual void Hook221() {}
    virtual void Hook222() {}
    virtual void Hook223() {}
    virtual void Hook224() {}
    virtual void Hook225() {}
    virtual bool Hook226() { return false; }
    virtual void Hook227() {}
    // Update worker, after the registry's round: what this cast's update job asked of other objects.
    virtual void FlushOutbox() {}
    // A cast that carries a rider: where the rider sits (false for any other cast).
    virtual bool GetRiderSeat(Matrix44* /*out*/) const { return false; }
    // The final battle keeps the HUD's gauge off a cast that draws its own.
    virtual bool DrawsOwnGauge() const { return m_bOwnGauge != 0; }
    void SetDrawsOwnGauge(bool on) { m_bOwnGauge = on ? 1 : 0; }

    // The two halves of Damage for a hit object: the acceptance (false when this cast ignores the hit
    // or took it already; records it), then the loss `dmg`, knock-back, statuses, hit stop, effect, cue,
    // camera shake and the owner's notice.
    bool AcceptDamage(CAtkHitObj* hit);
    void ApplyDamage(CAtkHitObj* hit, bool wasAlive, float dmg);
    // An effect at a hit part (-1 the selected one) when that point is well in the camera's view.
    bool PlayEffectInView(EffectId id, std::int32_t hitPart);
    // Tests the two casts' shapes on their move targets and takes back the pushed targets.
    static bool CheckShapeHit(CActCast& a, CActCast& b, Vector4& contact, std::int32_t* hitPart);
    // The view of this cast the shape queries and pair tests read.
    void FillShapeView(ActShapeCast* view) const;

    Vector4* GetOwnerVec0(Vector4* out) const;
    Vector4* GetOwnerVec1(Vector4* out) const;
    Vector4* GetOwnerVec2(Vector4* out) const;

    std::int32_t GetGroundState() const { return m_iGroundState; }
    float GetFrameTime() const { return m_fFrameTime; }
    float GetPrevFrameTime() const { return m_fPrevFrameTime; }
    std::int32_t GetFrameCount() const { return m_iFrameCount; }
    float GetFrameFrac() const { return m_fFrameFrac; }
    const Vector4& GetVelocity(int channel) const { return m_vVel[channel & 3]; }
    void SetVelocity(int channel, const Vector4& v) { m_vVel[channel & 3] = v; }
    std::int32_t GetHitPower() const { return m_iHitPower; }
    float GetImpact() const { return m_fImpact; }
    ActHitPart* GetHitParts() { return m_HitParts; }
    void SetUseHitParts(bool on) { m_bUseHitParts = on ? 1 : 0; }
    void SetSafePos(const Vector4& v) { m_vSafePos = v; }
    const Vector4& GetSafePos() const { return m_vSafePos; }
    void SetMaxVitality(float v) { m_fMaxVitality = v; }
    bool IsDrawLatched() const { return m_bDrawLatch != 0; }
    const ActSerialRing<8>& GetAtkRing() const { return m_AtkRing; }

protected:
    CChkPolyTch m_TouchChk;
    std::int32_t m_iTeam = 0;
    std::int32_t m_iCharaWord = 0; // the character code's own
    std::uint32_t m_uFlags = 1;
    ActHitShape m_HitShape;
    std::uint8_t m_bSmallShape = 1;
    std::int32_t m_iGroundState = 0;
    float m_fHeight = 1.0f;
    float m_fWeight = 50.0f;
    float m_fSpare = 0.02f; // no operation of this layer reads it
    float m_fPushDamp = 0.0f;
    float m_fKnockDamp = 0.0f;
    Vector4 m_vNextPos;
    Vector4 m_vVel[4];
    Vector4 m_vBulletVec; // the bullets' own
    Vector4 m_vSafePos;
    Vector4 m_vMoveStart;
    Vector4 m_vSavedPos;
    Vector4 m_vHomePos;
    Vector4 m_vHomeRot;
    std::uint8_t m_bHome = 0;
    std::uint8_t m_bStandBy = 0;
    Vector4 m_vOwnerVec[3];
    Vector4 m_vOwnerVec3;
    ActSerialRing<8> m_AtkRing;  // own attack-hit objects that have hit
    ActSerialRing<32> m_HitRing; // attack-hit objects that have hit this cast
    ActCell m_Cell;
    float m_fMaxVitality = 50.0f;
    float m_fVitality = 50.0f;
    std::int32_t m_iHitPower = 0;
    float m_fImpact = 0.0f;
    float m_fPushScale = 1.0f;
    std::uint8_t m_bUpdate = 1;
    std::uint8_t m_bDraw = 1;
    std::uint8_t m_bTouchField = 1;
    std::uint8_t m_bGravity = 1;
    std::uint8_t m_bNoDamage = 0;
    std::uint8_t m_bDrawLatch = 0;
    std::uint8_t m_bSubFlag = 0;
    std::uint8_t m_bUseHitParts = 0;
    // Online play: the overlay over this cast is not shown.
    std::uint8_t m_bHideName = 0;
    std::uint8_t m_bOwnGauge = 0;
    ActHitPart m_HitParts[kActHitPartCount];
    // Per record, the length of its scale joint's third joint-scale row (taken in Sync).
    float m_fHitPartScale[kActHitPartCount] = {};
    std::int32_t m_iCurHitPart = -1;
    Vector4 m_vDropPoint;
    std::uint8_t m_CharaWords[16] = {}; // the character and boss code's own
    float m_fPrevFrameTime = 1.0f;
    float m_fFrameTime = 1.0f;
    std::int32_t m_iFrameCount = 1;
    float m_fFrameFrac = 0.0f;

private:
    void ResetActFields();
    bool IsCameraTarget() const;
};

// Enters the action cast as the pools' kind 0. Called at start-up, explicitly: a static library leaves
// out a unit no program refers to, and a registration from its static initializer with it.
void RegisterActCastPoolKind();
