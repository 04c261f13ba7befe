#pragma once
// The key-configuration page of the option screen: 21 game inputs with their keyboard key, pad button
// and mouse button, and the lookups of pressed keys, pad buttons and mouse clicks that the capture and
// the game data's input-mode switch ask.

#include "Menu/Ui/OptionItemQvx.h"
#include "Ui/MenuFont.h"

#include <array>
#include <cstdint>

struct KeyTableEntry {
    std::uint32_t code;
    std::uint32_t nameText; // SystemText table 0
    std::uint8_t assignable;
};

// The pad table: codes 0, 1, 2, 4, 5, 3, 6, 7, 8, ..., 23 (names 1379 + entry).
const std::array<KeyTableEntry, 24>& GetPadKeyTable();

// The code of the pad button pressed now when an assignable entry has it, else -1.
std::int32_t FindPressedPadKey();
// 0 left, 1 right (both: released this frame, not the end of a drag), 2 middle (released this frame);
// -1 while pointer input is off or for none.
std::int32_t GetPressedMouseButton();

// The keyboard table: the 144 DirectInput key codes in ascending order, names 1235 + entry; the keys
// the page never captures (locks, modifiers of the system, media and power keys) are not assignable.
const std::array<KeyTableEntry, 144>& GetKeyboardKeyTable();
const std::array<KeyTableEntry, 3>& GetMouseKeyTable();
// The first assignable key of the table that is down and not in `blocked` (256 bytes, non-zero for a
// key still held from before the capture began; null blocks none); -1 for none.
std::int32_t FindPressedKeyboardKey(const std::uint8_t* blocked = nullptr);
std::int32_t FindKeyboardKeyIndex(std::uint32_t code);
// The name texts of a code: the first entry with it, else the first entry's.
const char* GetKeyboardKeyName(std::uint32_t code);
const char* GetPadButtonName(std::uint32_t code);

// One line of the key page: its label (table 0), the binding slot of its keyboard and pad cells, the
// input id a mouse button takes for it, and whether the mouse column takes one.
struct KeyconRow {
    std::int32_t label;
    std::int32_t slot;
    std::uint32_t input;
    bool mouse;
};
inline constexpr std::int32_t kKeyconRows = 21;
inline constexpr std::int32_t kKeyconLines = 10;
const std::array<KeyconRow, kKeyconRows>& GetKeyconRows();

class OptionKeyconItemQvx : public OptionItemQvx {
public:
    static constexpr std::int32_t kColumns = 3;
    static constexpr std::int32_t kSlots = 24;

    void Init() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void UpdateLayout() override;
    void Open() override;
    void Close() override;
    void DrawText() override;

    bool MoveCursor(std::int32_t step) override;
    void SetEnable(std::int32_t row, bool on) override;
    bool IsEnable(std::int32_t row) override;
    std::int32_t GetValue(std::int32_t slot) override;
    void SetValue(std::int32_t slot, std::int32_t value) override;
    virtual void GetTable(std::int32_t* out, std::int32_t count, std::int32_t column);
    virtual void SetTable(const std::int32_t* in, std::int32_t count, std::int32_t column);

    bool MoveColumn(std::int32_t step);
    bool IsMouseCellAssignable() const;
    std::int32_t GetColumn() const { return m_column; }
    void SetColumn(std::int32_t column) { m_column = column; }
    std::int32_t GetFirstRow() const { return m_firstRow; }
    void SetFirstRow(std::int32_t row);
    void SetCapture(bool on) { m_capture = on ? 1 : 0; }
    bool IsCapture() const { return m_capture != 0; }
    // The value of a column's table (0 keyboard, 1 pad by slot; 2 mouse by button).
    std::int32_t GetCell(std::int32_t column, std::int32_t index) const;

protected:
    void AnimateParts() override;

private:
    void CellAnim(std::int32_t part, bool selected);

    std::uint32_t m_rowEnable = 0;
    std::uint32_t m_columnEnable = 0;
    std::int32_t m_keys[kSlots] = {};
    std::int32_t m_pads[kSlots] = {};
    std::int32_t m_mouse[3] = {};
    std::int32_t m_column = 0;
    std::int32_t m_firstRow = 0;
    std::uint8_t m_capture = 0;
    MenuFont m_linePrinters[kKeyconLines + 1];

    // Draw side, copied in UpdateLayout.
    struct DrawLine {
        std::int32_t row = 0;
        const char* label = nullptr;
        const char* cells[3] = {};
    };
    DrawLine m_drawLines[kKeyconLines];
    std::int32_t m_drawCurrentLine = -1;
    OptionTextPlace m_drawPlaces[kMaxTextParts];
};
