#pragma once
// What the story's screen wipes and screen effects share: a story layout part with an index, a draw
// flag the overlay switch sets (handed to the draw side in the sync walk), and the end of a close.

#include "Ui/UiBase.h"

#include <cstdint>

// The story layout's files, which the layout and its screen parts set up from.
inline constexpr std::int32_t kAdvLayoutFile = 9246;
inline constexpr std::int32_t kAdvLayoutTextures = 14356;
inline constexpr std::int32_t kAdvEffectLayoutFile = 9234;
inline constexpr std::int32_t kAdvLayoutFiles[6] = {9246, 14356, 14340, 609, 9234, 14341};

class CAdvScreenPart : public CUiBase {
public:
    void Init() override;
    void Exit() override;
    virtual void SetDraw(bool on) { m_draw = on ? 1 : 0; }
    // Main thread, in the sync walk.
    void UpdateLayout() override;
    // Render worker: only while its draw flag was on at the last sync.
    void Draw() override;
    std::uint32_t GetIndex() const { return m_index; }

protected:
    // Closing: hidden once no animation runs; any state but opening, waiting and closing: hidden.
    // True when the state was one of those three.
    bool StepCloseOrHide();

    std::uint32_t m_index = 0;
    std::uint8_t m_draw = 0;

private:
    std::uint8_t m_drawDraw = 0;
};
