#pragma once
// The hair and cloth chains a playable role keeps on its model; the particle physics implements it, so
// the role settles them after a model change without knowing the simulation.

class IRoleChains {
public:
    virtual ~IRoleChains() = default;
    // After a mode change: back to the new pose, then two steps so the chains rest on the new model
    // before the next frame. Nothing while the chains are inactive.
    virtual void SettleOnNewPose() = 0;
    // After a form change: one update onto the new parts. Nothing while the chains are inactive.
    virtual void FollowNewPose() = 0;
};
