#pragma once
// The soft-body physics of a character (its hair and cloth chains), as the playable role sees it: a
// switch of model set or form re-seats the chains on the new model. The chains' simulation belongs to
// the character physics; these operations are where it plugs in.

class CParticlePhysics {
public:
    virtual ~CParticlePhysics() = default;

    virtual bool IsActive() const { return m_bActive; }
    void SetActive(bool on) { m_bActive = on; }
    // One frame's start: the chains' roots from the model's joints.
    virtual void BeginFrame() {}
    // One pass of the hip chains.
    virtual void SimulateHips() {}
    // One frame's step; paused keeps the chains where they are.
    virtual void Update(bool /*paused*/) {}

private:
    bool m_bActive = false;
};
