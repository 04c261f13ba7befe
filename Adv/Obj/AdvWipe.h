#pragma once
// A story screen wipe: layout 5 + index of the story layouts, opening to cover the screen, waiting
// while covered and closing to reveal it again. Wipe 4's covering loop plays once and starts again: it
// reports covering on the frame each loop ends, which the script waits for.

#include "Adv/Obj/AdvScreenPart.h"

#include <cstdint>

class CAdvWipe : public CAdvScreenPart {
public:
    static constexpr std::int32_t kWipeCount = 5;

    // Update worker.
    virtual bool SetUpWipe(std::uint32_t index);
    virtual void Start(std::int32_t a, std::int32_t b, std::int32_t c);
    virtual void PlayOut();
    virtual void End();
    virtual bool IsCovering() const { return m_covering != 0; }
    virtual bool IsWait() { return GetState() == kUiWaiting; }
    void StartLoop() override;
    using CAdvScreenPart::Update;
    void Update(float frameFactor) override;

private:
    std::uint8_t m_covering = 0;
};
