#pragma once
// The time scale of a hit stop: a heavy hit asks for a short stop, and the scale eases back to 1.0
// when it runs out. One controller is registered while the action stage that owns it runs.
// Start, Update and the scale getter run on the update worker.

#include <cstdint>

class CHitStopCtrl {
public:
    // Registers this controller and resets it.
    void Init();
    // Resets; clears the registration when it is this controller.
    void Exit();
    void Reset();
    // Durations in the stage's frame units; a request shorter than a running stop is dropped.
    void Start(float duration, float scale);
    // Once per stage update with the stage's current frame step.
    void Update(float dt);

    float GetTimeScale() const { return m_fTimeScale; }
    float GetRemaining() const { return m_fRemaining; }
    bool IsActive() const { return m_bActive != 0; }

    // Null while no action stage runs: casts then start no stop.
    static CHitStopCtrl* GetRegistered();

private:
    float m_fRemaining = 0.0f;
    float m_fTimeScale = 1.0f;
    std::uint8_t m_bActive = 0;
};
