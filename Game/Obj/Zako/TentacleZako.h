#pragma once
// The tentacle (kind 94): a common enemy linked to a body that takes every loss of the tentacle's
// vitality as well; it dies into action (14, 1).
//
// Threads: the tentacle loses vitality in the registry's pair step and its own update, while its body
// runs on another job; the loss waits in the body's inbox until the body's next update takes it.

#include "Game/Obj/Zako/ActZako.h"

#include <atomic>

// What a tentacle's body offers: an inbox of vitality losses, taken by the body's own update.
class ITentacleBody {
public:
    virtual ~ITentacleBody() = default;
    // Any job: adds `loss` (positive) to the losses the body takes at its next update.
    virtual void PostTentacleLoss(float loss) = 0;
};

// The inbox a body embeds.
class CTentacleLossInbox {
public:
    void Post(float loss);
    // The body's update: the losses posted since the last take, and none left.
    float Take() { return m_pending.exchange(0.0f, std::memory_order_acq_rel); }

private:
    std::atomic<float> m_pending{0.0f};
};

class CActTentacleZako : public CActZako {
public:
    CActTentacleZako();
    const char* GetClassName() const override { return "CActTentacleZako"; }

    std::int32_t ResetData() override;
    void Exit() override;
    void Damage(CActCast* other) override;
    void AddVitality(float v) override;

    // Borrows `body` until the tentacle exits; a body that has no inbox takes no losses.
    void SetBody(CActCast* body) { m_pBody = body; }
    CActCast* GetBody() const { return m_pBody; }

private:
    CActCast* m_pBody = nullptr;
};

void RegisterTentacleZakoPoolKind();
