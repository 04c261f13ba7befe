#pragma once
// The room's save/load menu: two items, save (0) and load (1), moved with up and down (wrapping), the
// selected one shown in white.
//
// Threads: Update on the update worker; UpdateLayout (sync walk) hands the label places over; DrawText
// (render worker) reads only those.

#include "Ui/UiBase.h"

#include <cstdint>

class CSaveLoadTopUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kItemCount = 2;

    void Open() override;
    using CUiBase::Update;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;
    // The selection change without a sound (the pointer moves it).
    void SetSelect(std::int32_t item);
    std::int32_t GetItem() const { return static_cast<std::int32_t>(m_flags & kItemMask); }

private:
    static constexpr std::uint32_t kItemMask = 0x7;
    void ChangeItem(std::int32_t item, bool sound);

    std::uint32_t m_flags = 0; // the selected item in the low three bits
    std::int32_t m_drawItem = 0;
    float m_labels[kItemCount][3] = {{-100.0f, -100.0f, 1.0f}, {-100.0f, -100.0f, 1.0f}}; // x, y, scale
};
