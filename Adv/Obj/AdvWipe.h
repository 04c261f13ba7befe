#pragma once
// A story screen wipe: layout 5 + index of the story layouts, opening to cover the screen, waiting
// while covered and closing to reveal it again. Wipe 4's covering loop plays once and starts again: it
// reports covering on the frame each loop ends, which the script waits for.

#include "Ui/UiBase.h"

#include <cstdint>

class CAdvWipe : public CUiBase {
public:
    static constexpr std::int32_t kWipeCount = 5;

    void Init() override;
    void Exit() override;
    // Update worker.
    virtual bool SetUpWipe(std::uint32_t index);
    virtual void Start(std::int32_t a, std::int32_t b, std::int32_t c);
    virtual void PlayOut();
    virtual void End();
    virtual void SetDraw(bool on) { m_draw = on ? 1 : 0; }
    virtual bool IsCovering() const { return m_covering != 0; }
    virtual bool IsWait() { return GetState() == kUiWaiting; }
    void StartLoop() override;
    using CUiBase::Update;
    void Update(float frameFactor) override;
    // Main thread, in the sync walk: what the draw side draws.
    void UpdateLayout() override;
    // Render worker.
    void Draw() override;
    std::uint32_t GetIndex() const { return m_index; }

private:
    std::uint32_t m_index = 0;
    std::uint8_t m_draw = 0;
    std::uint8_t m_covering = 0;
    std::uint8_t m_drawDraw = 0;
};
