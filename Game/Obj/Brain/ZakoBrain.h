#pragma once
// What the common enemies ask of their AI brain: the wake-up answer to a knock-down, the target the
// attacker table is held under, and the forwards of a linked object (path walk and ambush). The AI
// brain implements it beside CBrainBase; a brain without it (the pad brain, a test's) gets no call.
//
// Threads: called from the enemy's own update, on the cast registry's update jobs, as Think is.

#include <cstdint>

class CActCast;

class IZakoBrain {
public:
    virtual ~IZakoBrain() = default;

    // Which controller owns the brain (2 the enemy controller, 3 the player controller).
    virtual std::uint32_t GetCtrlKind() const = 0;
    virtual CActCast* GetTarget() const = 0;
    // The think state (the group enemies' tornado runs in 13, 15, 17 and 19) and the current rule's
    // value.
    virtual std::uint32_t GetState() const = 0;
    virtual std::uint32_t GetCurRuleValue() const = 0;
    // The first wake-up rule that fits `count` successive downs, -1 when none.
    virtual std::int32_t FindWakeUpRule(std::int32_t count) = 0;
    // The rule becomes the current one, its timer 0 and the think state the wake-up attack.
    virtual void StartWakeUpRule(std::int32_t rule) = 0;
    virtual bool CheckNear() = 0;
    virtual void UpdateTargetInfo(float frameTime) = 0;
    virtual void UpdateSituation() = 0;
    virtual void StartPath(std::int32_t id) = 0;
    virtual void SetPathWaitKind(std::int32_t kind) = 0;
    virtual void StartAmbush() = 0;
    // A solo dancer's fight: a rule of kind 38 by weight within the level range, facing the target.
    virtual void StartFestivalAttack() = 0;
};
