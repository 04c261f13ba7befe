#pragma once
// The partner brain: takes over the player character the player switched away from and plays out its
// exit. It does not fight: once the exit action, the down action or a busy action is over it takes
// the character off the stage in a smoke puff and switches its update off. It keeps the rule-based
// brain's data, but its mode step replaces the decision step, so none of the AI rules run for it.

#include "Game/Obj/Brain/BrainAI.h"

#include <cstdint>

class CActPlayable;

inline constexpr std::int32_t kBrainKindFriend = 3;

// The partner brain's modes.
enum FriendMode : std::int32_t {
    kFriendHidden = 0,
    kFriendExit = 1, // the character leaves after its exit action
    kFriendDown = 2, // the character was defeated: it leaves after its down action
    kFriendBusy = 3, // the character was in its special state: it leaves once that ends
};

// How long a defeated partner lies in its down action before it leaves (frame units).
inline constexpr float kFriendDownTime = 210.0f;

class CFriendAI : public CBrainAI {
public:
    CFriendAI();

    // The AI's Init, then kind 3 and mode 0.
    void Init();
    void Think(CActCharacter& chara, float frameTime) override;

    virtual void SetMode(std::int32_t mode);
    virtual void StepHidden(float frameTime);
    virtual void StepExit(float frameTime);
    virtual void StepDown(float frameTime);
    virtual void StepBusy(float frameTime);
    // Off the stage: the smoke (when asked), the update off, its effects ended.
    virtual void Vanish(bool withSmoke);

    // The nearest living character of another team than the bound one and the local player's, drawn
    // from the brain's cast view; none: the local player, or null with noFollow. *flag becomes 1.
    CActCast* ChooseTarget(std::uint8_t* flag) const;
    void SetNoFollow(bool on) { m_bNoFollow = on ? 1 : 0; }

    std::int32_t GetMode() const { return m_mode; }
    float GetModeTime() const { return m_modeTime; }

private:
    using ModeStep = void (CFriendAI::*)(float);

    CActPlayable* BoundPlayer() const;

    std::int32_t m_mode = kFriendHidden;
    std::int32_t m_modeAux = 0;
    ModeStep m_modeStep = nullptr;
    std::uint8_t m_bNoFollow = 0;
    std::uint32_t m_spare = 0;
    float m_modeTime = 0.0f;
};

// The player character's busy actions: (15, 8..10), category 5, (4, 6..8).
bool IsPlayerBusyAction(const CActCharacter& chara);
