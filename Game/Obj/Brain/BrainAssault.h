#pragma once
// The assault brain drives the player side's third character: hidden and switched off until the
// player calls it, then it appears beside the caller in a smoke puff, performs one short combo or one
// commanded attack and leaves again in smoke.

#include "Game/Obj/Brain/BrainBase.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CActCharacter;
class CActPlayable;
class CChkPolyTch;

inline constexpr std::int32_t kBrainKindAssault = 4;

// A call of the assault character, built by the caller.
struct AssaultRequest {
    std::int16_t spare0 = 0;
    std::int16_t command = 0;    // 0 plain combo; 1..8 attack commands; 9..11 art commands
    std::int16_t appearFlag = 0; // 0: appears standing
    std::int16_t costKind = 0;   // 0 heat gauge, else a share of the caller's maximum vitality
    std::int16_t costAmount = 0;
    std::int16_t spare1 = 0;
    std::int16_t shareLockOn = 0;
    std::int16_t spare2 = 0;
    float offset[3] = {}; // relative to the caller
};

class CBrainAssault : public CBrainBase {
public:
    CBrainAssault() : CBrainBase(kBrainKindAssault) {}

    // Kind 4, every own field cleared.
    void Init();
    void AttachZako(CActCharacter* zako);
    void AttachPlayable(CActPlayable* player);
    void AttachCharacter(CActCharacter* chara);
    // The third character's polygon-touch member, for the placement test.
    void SetTouch(CChkPolyTch* touch) { m_pTouch = touch; }
    void Think(CActCharacter& chara, float frameStep) override;

    virtual void Start(const AssaultRequest& request, CActCharacter* caller);
    virtual void Leave();
    virtual bool IsReady() const;
    virtual float GetRemainSeconds() const;
    virtual bool IsActive() const { return m_remainTime >= 0.0001f; }
    virtual float GetProgress() const;
    virtual void StepIdle();
    virtual void StepAttack(float frameStep);
    virtual void EndPattern() { Leave(); }
    virtual void ExecuteCommand();
    virtual CActCharacter* GetCommanded() const;

    std::int32_t GetState() const { return m_state; }
    // Where a call with offset `o` puts the character beside a caller at `pos` turned by `yaw`.
    Vector4 CalcAppearPos(const Vector4& pos, float yaw, const Vector4& centre, const float o[3]) const;

private:
    std::int32_t m_bodyKind = 0; // 1 on a common-enemy body
    std::int32_t m_state = 0;    // 0 idle (hidden), 1 attacking
    std::int32_t m_subStep = 0;
    std::int32_t m_pattern = 0; // 0 plain combo, 1 command
    std::int32_t m_command = 0;
    CActCharacter* m_pCommanded = nullptr;
    CActPlayable* m_pPlayable = nullptr;
    CActCharacter* m_pZako = nullptr;
    CChkPolyTch* m_pTouch = nullptr;
    float m_fullTime = 0.0f;
    float m_remainTime = 0.0f;
};
