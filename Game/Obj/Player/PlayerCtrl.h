#pragma once
// The player side of a mission: three player slots (the player, the partner and the assault
// character), their bodies and the three brains that drive them. A slot's body is a player character,
// or on some stages a common-enemy or a boss body. The controller builds the bodies from start records,
// steps their physics set-up over several frames, registers them with the cast registry each frame,
// performs the partner change and a gradual vitality drain, and publishes itself between Init and Exit.
//
// Threads: everything here runs on the update worker; the bodies themselves are updated by the cast
// registry's jobs, their brains inside those updates.

#include "Game/Obj/Brain/BrainAssault.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/Brain/FriendAI.h"
#include "Game/Obj/CastCtrlBase.h"

#include <cstdint>

class CActCastThreadCtrl;
class CActPlayable;
struct EnemyAppearRecord;
namespace Vyxlib {
class CCamera;
}

inline constexpr std::int32_t kPlayerSlotNum = 3;
// Each slot's work area (what the enemy controller gives a player body).
inline constexpr std::uint64_t kPlayerWorkBytes = 768u * 1024u;
// Physics set-up steps of one player character.
inline constexpr std::int32_t kPlayerSetupSteps = 11;
// How long a gradual drain takes (frames).
inline constexpr float kPlayerDrainFrames = 300.0f;
// Control modes the scene's productions set.
inline constexpr std::int32_t kControlModeProduction = 6;
inline constexpr std::int32_t kControlModeTransform = 7;

// Lets go of what the party's bodies bound of their sets' action data (before the sets are freed).
void ReleasePartyScripts(const std::int32_t party[kPlayerSlotNum]);

class CPlayerCtrl : public CActCastCtrlBase {
public:
    CPlayerCtrl() = default;
    ~CPlayerCtrl() override;

    // Cleared and published; the brains' Init.
    void Init();
    // Unpublished (when this one), the work areas freed, every pool object's Exit.
    void Exit();
    static CPlayerCtrl* GetInstance();

    std::int32_t* GetCastPoolRequest(std::int32_t out[kCastPoolCount]) const override;
    void SetCastPool(void* const pools[kCastPoolCount]) override;
    std::int32_t GetNum() const override { return static_cast<std::int32_t>(m_Num); }
    std::int32_t GetMaxNum() const override { return kPlayerSlotNum; }
    CActCharacter* GetActor(std::int32_t index) const override;
    // The player character of slot i; null for a common-enemy or boss body.
    virtual CActPlayable* GetPlayable(std::int32_t i) const;

    // The scene's pool step counts the player once the pools are lent.
    void AddNum() { ++m_Num; }
    // Builds the bodies of the given records (any may be null).
    void Appear(const EnemyAppearRecord* player, const EnemyAppearRecord* partner, const EnemyAppearRecord* third,
                bool bKeepPos);
    // One physics set-up step; true on the call after the third slot finished.
    bool UpdateSetupStep();
    // Registration with `registry` (the stage's cast registry), the partner change, the drain.
    void Update(CActCastThreadCtrl* registry);
    void PostUpdate(const Vyxlib::CCamera* camera);
    void RequestVitalityDrain();
    void ChangePadMode();
    void StartArt();
    bool SwapPartner();
    // The field's collision again for each body (after a stage-field change).
    void ResetTouchData();
    // The mission's end: player object 0 (the first start record's body, also after a partner change)
    // writes its character's ten words of the result record (kills, best combo, damage taken,
    // experience, combo bonus, maximum vitality, the three points, its action). Nothing without a body.
    void ResetPlayer();
    // Player objects 2, 1 and 0 (the third, second and first start record's bodies, whatever partner
    // changes did) with parts write their dress selection into their characters' play dress records.
    void StoreCharaState() const;
    // Shows or hides the partner and the third character; their motions pick up where they were hidden.
    void ShowPartners(bool bShow);
    // Points player object 0 at a body another controller lends (null: none); a body of this
    // controller's own stays in its pool.
    void SetFirstPlayer(CActPlayable* body) { m_pLentFirst = body; }

    // The scene's control mode (6 while a production runs, 7 in a transformation). A restore gives the
    // saved mode back only while the production's 6 still stands.
    void SaveControlMode(std::int32_t mode) {
        m_SavedControlMode = m_ControlMode;
        m_ControlMode = mode;
    }
    void RestoreControlMode() {
        if (m_ControlMode == kControlModeProduction) {
            m_ControlMode = m_SavedControlMode;
        }
    }
    std::int32_t GetControlMode() const { return m_ControlMode; }

    CBrainPad& GetPadBrain() { return m_PadBrain; }
    CFriendAI& GetFriendAI() { return m_FriendAI; }
    CBrainAssault& GetAssaultBrain() { return m_AssaultBrain; }
    bool IsChangePhase() const { return m_bChangePhase != 0; }
    float GetDrainTarget() const { return m_DrainTarget; }
    float GetDrainRate() const { return m_DrainRate; }
    bool IsZakoBody(std::int32_t slot) const { return m_bZakoBody[slot] != 0; }
    bool IsBossBody(std::int32_t slot) const { return m_bBossBody[slot] != 0; }

private:
    void Clear();
    void Create(const EnemyAppearRecord& record, std::int32_t slot);
    void CreateZK(const EnemyAppearRecord& record, std::int32_t slot);
    void CreateBS(const EnemyAppearRecord& record, std::int32_t slot);
    // What the three bodies share: action data, work area, the character's Create, the set-up from the
    // record and the field's collision. False when no body could be built.
    bool BuildBody(CActCharacter* chara, const EnemyAppearRecord& record, std::int32_t slot, CBrainBase* brain);
    void* PoolObject(CAST_POOL kind, std::int32_t i) const;
    CActCharacter* PoolChara(CAST_POOL kind, std::int32_t i) const;
    CActPlayable* PoolPlayable(std::int32_t i) const;
    CBrainBase* SlotBrain(std::int32_t slot);
    void AttachBrain(std::int32_t slot, CActCharacter* chara, bool playable);
    void TouchField(CActCharacter* chara, bool withThird) const;

    CBrainPad m_PadBrain;
    CFriendAI m_FriendAI;
    CBrainAssault m_AssaultBrain;
    std::uint32_t m_Num = 0;
    void* m_Work[kPlayerSlotNum] = {};
    void* m_PlayablePool = nullptr;
    void* m_ZakoPool = nullptr;
    void* m_BossPool = nullptr;
    std::int32_t m_PlayableNum = 0;
    std::int32_t m_ZakoNum = 0;
    std::int32_t m_BossNum = 0;
    CActPlayable* m_Playable[kPlayerSlotNum] = {};
    CActPlayable* m_pLentFirst = nullptr; // ahead of slot 0 while set
    std::int32_t m_SetupStep = 0;
    std::int32_t m_SetupSlot = 0;
    float m_DrainTarget = 0.0f;
    float m_DrainRate = 0.0f;
    std::uint8_t m_bChangePhase = 0;
    std::int32_t m_ControlMode = 0;
    std::int32_t m_SavedControlMode = 0;
    std::uint8_t m_bZakoBody[kPlayerSlotNum] = {};
    std::uint8_t m_bBossBody[kPlayerSlotNum] = {};
};
