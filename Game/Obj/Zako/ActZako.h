#pragma once
// The common enemy ("zako", kinds 70..94): a fighting character dressed by its own role, whose
// costume tears once per life, that counts its downs and may answer them with a wake-up attack its AI
// rules choose, holds an entry of the enemy controller's attacker table while it attacks, and slows
// down in the character production. The monkey, flying, group, festival, gimmick, tentacle and ride
// enemies derive from it.
//
// Threads: as any character (Update and the pipeline on the registry's jobs, Sync on the main thread
// while the workers wait). The costume step that rebuilds parts and materials runs in Sync.

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Obj/Chara/HeadTurn.h"
#include "Game/Obj/Role/RoleZako.h"

#include <cstdint>

class IZakoBrain;

// Bits of m_zakoFlags.
inline constexpr std::uint32_t kZakoIgnoreHits = 0x1;
inline constexpr std::uint32_t kZakoInert = 0x2; // not shown, no gravity step

// The attached-effect triggers kind 83 switches between as it transforms.
inline constexpr std::int32_t kAttachTriggerFirstForm = 5;
inline constexpr std::int32_t kAttachTriggerSecondForm = 6;

// The file of the cloth fragments' texture pack: the kind's own (its alternative with `alt`); kind 82
// owned by a character that has not transformed takes the shared pair.
std::int32_t ZakoClothTextureFile(std::int32_t kind, bool alt, bool untransformedOwner);

// The kachidoki screen effect's variant (0..7) of a playable id.
std::int32_t ZakoKachidokiVariant(std::int32_t charaId);

class CActZako : public CActCharacter, public IZakoRoleOwner {
public:
    CActZako();
    ~CActZako() override;
    const char* GetClassName() const override { return "CActZako"; }

    // Own operations, in slot order.
    virtual void BreakCostume();
    virtual void StartIdleAction(std::int32_t style);
    // The three forwards of the linked object (a brain's path walk and ambush; none for no brain).
    virtual void ForwardLinkA(std::int32_t pathId);
    virtual void ForwardLinkB(std::int32_t waitKind);
    virtual void ForwardLinkC();
    virtual bool IsExtraState() const { return false; }
    virtual bool StartHighJump() { return false; }
    // Borrows `link` until it is replaced or the enemy exits.
    virtual void SetLinkObject(CBrainBase* link) { m_pLinkObject = link; }
    // The hit-shape radius of the attack hit that fires this frame; 0 when none does.
    virtual float GetActiveHitRadius() const;
    virtual void SetCostumeVariant(std::int32_t variant);
    virtual void MarkHeld() { m_isMarked = 1; }
    // The reduced action change of the transformed kind 83.
    virtual void SetActionPlain(std::int32_t kind, std::int32_t number);
    virtual bool IsHighJump() const { return false; }
    virtual void SlowMoveSpeed();
    virtual void RestoreMoveSpeed();

    // Overrides of the cast and the character.
    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    bool IsDrawable() const override;
    // Shown: drawing enabled and not inert.
    bool IsShown() const { return IsDrawEnable() && (m_zakoFlags & kZakoInert) == 0; }
    std::int32_t GetBodyPart() const override { return m_role.GetBodyPart(); }
    void Activate() override;
    void SetTransform(bool on) override;
    void Damage(CActCast* other) override;
    bool IsHitImmune(const CAtkHitObj* hit) const override;
    void AddVitality(float v) override;
    void Release() override;
    void UpdateGravity() override;
    void Create(std::int32_t id, void* work, std::uint64_t size) override;
    void SetAction(std::int32_t kind, std::int32_t number) override;
    void SetBrain(CBrainBase* brain) override;
    bool IsReactCondition(std::uint32_t code, bool damaged, bool air) const override;
    bool CommandMoveStart() override;
    void LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t newKind,
                     std::int32_t newNumber) override;
    bool StartKachidokiMode() override;
    // Head and eye acting toward the look target (limits of the head-act table in degrees / 90).
    void InitHeadAct() override;
    void UpdateHeadAct() override;
    void InitEyeLookAt() override;
    void UpdateEyeLookAt() override;
    void UpdateAnim(float dt) override;
    // The living lock-on target in sight of the head, else the nearest living opponent within `range`.
    const CActCharacter* GetLookTarget(float range) const;

    // The character operations the zako fills that the character does not declare yet.
    virtual float GetTimeScale() const;
    // Queues the effect (cloth fragments textured by kind and costume); -1 when nothing starts.
    EffectHandle CreateEffect(EffectRequest& request) override;
    virtual std::int32_t GetCostumeState() const { return m_role.GetCostumeState(); }
    // Once per update: a type-2 event of the body motion crossed this update tears the costume.
    virtual void UpdateMotionEvent();

    // The role's questions about the kind-83 transformation.
    bool IsTransformed() const override { return IsTransform(); }
    void StartTransform() override;
    void FinishTransform() override;

    // A walk of level 0..3; false, with the level kept, when walking is not open now.
    bool CommandMoveStart(std::int32_t level);

    CRoleZako& GetRole() { return m_role; }
    const CRoleZako& GetRole() const { return m_role; }
    std::uint32_t GetZakoFlags() const { return m_zakoFlags; }
    void SetZakoFlags(std::uint32_t flags) { m_zakoFlags = flags; }
    std::uint32_t GetDownCount() const { return m_downCount; }
    std::int32_t GetAttackerEntry() const { return m_attackerEntry; }
    std::uint32_t GetPendingWalkLevel() const { return m_pendingWalkLevel; }
    bool IsMarked() const { return m_isMarked != 0; }
    CBrainBase* GetLinkObject() const { return m_pLinkObject; }

protected:
    IZakoBrain* GetZakoBrain() const;
    // The costume asks to tear, with the cloth fragments at the body part.
    void TearCostume(float scale);
    void CountDown(bool entered);
    void LeaveAttackerEntry();

    CRoleZako m_role;
    std::uint32_t m_pendingWalkLevel = 0;
    std::uint32_t m_zakoFlags = 0;
    std::uint32_t m_downCount = 0;
    std::int32_t m_attackerEntry = -1;
    float m_savedMoveSpeed = 0.0f;
    std::uint8_t m_isMarked = 0;
    CBrainBase* m_pLinkObject = nullptr;
    CHeadTurn m_headTurn;
};

// Registers the common enemy's class with the cast pools (kind kCastPoolZako).
void RegisterZakoPoolKind();
