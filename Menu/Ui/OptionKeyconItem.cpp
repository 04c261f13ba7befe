#include "Menu/Ui/OptionKeyconItem.h"

#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/SystemText.h"

#include <algorithm>

namespace {

constexpr std::array<KeyTableEntry, 24> BuildPadTable() {
    constexpr std::uint32_t kCodes[24] = {0,  1,  2,  4,  5,  3,  6,  7,  8,  9,  10, 11,
                                          12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    std::array<KeyTableEntry, 24> table{};
    for (std::uint32_t n = 0; n < 24; ++n) {
        table[n] = {kCodes[n], 1379 + n, 1};
    }
    return table;
}
constexpr std::array<KeyTableEntry, 24> kPadTable = BuildPadTable();

bool ReleasedWithoutDrag(int button) {
    // The button queries answer 0 while a button's hold-off runs.
    return Vyxlib::GetMouseButtonState(button) == Vyxlib::kMouseReleased &&
           Vyxlib::GetMouseDragDirection(button) != Vyxlib::kDragEnded;
}

} // namespace

const std::array<KeyTableEntry, 24>& GetPadKeyTable() {
    return kPadTable;
}

std::int32_t FindPressedPadKey() {
    const int pressed = Vyxlib::GetPressedPadInput();
    for (const KeyTableEntry& entry : kPadTable) {
        if (entry.assignable != 0 && static_cast<int>(entry.code) == pressed) {
            return static_cast<std::int32_t>(entry.code);
        }
    }
    return -1;
}

std::int32_t GetPressedMouseButton() {
    if (Vyxlib::IsPointerDisabled()) {
        return -1;
    }
    if (ReleasedWithoutDrag(Vyxlib::kMouseLeft)) {
        return 0;
    }
    if (ReleasedWithoutDrag(Vyxlib::kMouseRight)) {
        return 1;
    }
    return Vyxlib::GetMouseButtonState(Vyxlib::kMouseMiddle) == Vyxlib::kMouseReleased ? 2 : -1;
}

// --- the key page ---

namespace {

constexpr std::array<std::uint8_t, 144> kKeyboardCodes = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12,
    0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24,
    0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x56, 0x57, 0x58, 0x64, 0x65, 0x66, 0x70,
    0x73, 0x79, 0x7B, 0x7D, 0x7E, 0x8D, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x99, 0x9C, 0x9D, 0xA0,
    0xA1, 0xA2, 0xA4, 0xAE, 0xB0, 0xB2, 0xB3, 0xB5, 0xB7, 0xB8, 0xC5, 0xC7, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0,
    0xD1, 0xD2, 0xD3, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE3, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED,
};

constexpr bool IsUnassignableKey(std::uint32_t code) {
    constexpr std::uint8_t kNever[] = {0x28, 0x29, 0x38, 0x3A, 0x45, 0x46, 0x56, 0x64, 0x65, 0x66, 0x70, 0x73,
                                       0x79, 0x7B, 0x7D, 0x7E, 0x8D, 0x99, 0xA0, 0xA1, 0xA2, 0xA4, 0xAE, 0xB0,
                                       0xB2, 0xB3, 0xB7, 0xB8, 0xC5};
    for (const std::uint8_t never : kNever) {
        if (never == code) {
            return true;
        }
    }
    return (code >= 0x90 && code <= 0x97) || code >= 0xDB;
}

constexpr std::array<KeyTableEntry, 144> BuildKeyboardTable() {
    std::array<KeyTableEntry, 144> table{};
    for (std::uint32_t n = 0; n < 144; ++n) {
        const std::uint32_t code = kKeyboardCodes[n];
        table[n] = {code, 1235 + n, static_cast<std::uint8_t>(IsUnassignableKey(code) ? 0 : 1)};
    }
    return table;
}
constexpr std::array<KeyTableEntry, 144> kKeyboardTable = BuildKeyboardTable();
constexpr std::array<KeyTableEntry, 3> kMouseTable = {{{0, 1403, 1}, {1, 1404, 1}, {2, 1405, 1}}};

constexpr std::array<KeyconRow, kKeyconRows> kRows = {{
    {1179, 0, 16, false},  {1180, 1, 17, false},  {1181, 2, 18, false},  {1182, 3, 19, false},
    {1183, 4, 20, false},  {1184, 5, 21, false},  {1185, 6, 22, false},  {1186, 7, 23, false},
    {1187, 23, 11, true},  {1410, 10, 5, true},   {1409, 11, 3, true},   {1188, 8, 2, true},
    {1189, 9, 4, true},    {1190, 12, 15, true},  {1191, 13, 12, true},  {1192, 15, 14, true},
    {1193, 14, 13, true},  {1194, 16, 6, true},   {1195, 17, 7, true},   {1196, 22, 10, true},
    {1197, 18, 1, true},
}};

template <std::size_t N> const char* NameIn(const std::array<KeyTableEntry, N>& table, std::uint32_t code) {
    for (const KeyTableEntry& entry : table) {
        if (entry.code == code) {
            return Vyxlib::GetSystemText(0, static_cast<int>(entry.nameText));
        }
    }
    return Vyxlib::GetSystemText(0, static_cast<int>(table[0].nameText));
}

constexpr std::int32_t kTrackCapture = 3;

OptionTextPart MakeKeyconText(std::int32_t k) {
    if (k < 3) {
        constexpr const char* kHeads[3] = {"j_pnl_black_text_00", "j_pnl_black_text_01", "j_pnl_black_text_02"};
        return {2, kHeads[k]};
    }
    if (k < 13) {
        return {k, "j_config_text"};
    }
    return {k, "j_button_text"};
}

const std::array<OptionTextPart, OptionItemQvx::kMaxTextParts> kKeyconTexts = [] {
    std::array<OptionTextPart, OptionItemQvx::kMaxTextParts> table{};
    for (std::int32_t k = 0; k < OptionItemQvx::kMaxTextParts; ++k) {
        table[static_cast<std::size_t>(k)] = MakeKeyconText(k);
    }
    return table;
}();

} // namespace

const std::array<KeyTableEntry, 144>& GetKeyboardKeyTable() {
    return kKeyboardTable;
}

const std::array<KeyTableEntry, 3>& GetMouseKeyTable() {
    return kMouseTable;
}

const std::array<KeyconRow, kKeyconRows>& GetKeyconRows() {
    return kRows;
}

std::int32_t FindPressedKeyboardKey(const std::uint8_t* blocked) {
    for (const KeyTableEntry& entry : kKeyboardTable) {
        if (entry.assignable != 0 && (blocked == nullptr || blocked[entry.code] == 0) &&
            Vyxlib::IsKeyDown(entry.code)) {
            return static_cast<std::int32_t>(entry.code);
        }
    }
    return -1;
}

std::int32_t FindKeyboardKeyIndex(std::uint32_t code) {
    for (std::size_t n = 0; n < kKeyboardTable.size(); ++n) {
        if (kKeyboardTable[n].code == code) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

const char* GetKeyboardKeyName(std::uint32_t code) {
    return NameIn(kKeyboardTable, code);
}

const char* GetPadButtonName(std::uint32_t code) {
    return NameIn(kPadTable, code);
}

void OptionKeyconItemQvx::Init() {
    OptionItemQvx::Init();
    m_rowEnable = (1u << kKeyconRows) - 1u;
    m_columnEnable = 7u;
    m_column = 0;
    m_firstRow = 0;
    m_capture = 0;
    const std::int32_t width = Vyxlib::GetFontLanguage() <= 1 ? 250 : 220;
    for (std::int32_t k = 0; k < kKeyconLines; ++k) {
        m_linePrinters[k].SetText("", MenuFont::kModeCut, width);
    }
    m_linePrinters[kKeyconLines].SetText("", MenuFont::kModeScroll, width);
}

bool OptionKeyconItemQvx::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                                bool drawSideTexts) {
    SetTextParts(kKeyconTexts.data(), kMaxTextParts);
    const bool ok = OptionItemQvx::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    m_scrollPart = 1;
    m_scrollJoints[0] = ok ? GetJointIndexByName(1, "j_scbar_top") : -1;
    m_scrollJoints[1] = ok ? GetJointIndexByName(1, "j_scbar_end") : -1;
    return ok;
}

bool OptionKeyconItemQvx::MoveCursor(std::int32_t step) {
    if (!StepIndex(step, kKeyconRows)) {
        return false;
    }
    if (m_row - m_firstRow >= kKeyconLines) {
        m_firstRow = m_row - (kKeyconLines - 1);
    } else if (m_row < m_firstRow) {
        m_firstRow = m_row;
    }
    SetScrollBar(kKeyconRows, m_firstRow, kKeyconLines);
    return true;
}

void OptionKeyconItemQvx::SetFirstRow(std::int32_t row) {
    m_firstRow = std::clamp(row, 0, kKeyconRows - kKeyconLines);
}

void OptionKeyconItemQvx::SetEnable(std::int32_t row, bool on) {
    if (row >= 0 && row < kKeyconRows) {
        m_rowEnable = on ? m_rowEnable | 1u << row : m_rowEnable & ~(1u << row);
    }
}

bool OptionKeyconItemQvx::IsEnable(std::int32_t row) {
    return row >= 0 && row < kKeyconRows && (m_rowEnable >> row & 1u) != 0;
}

std::int32_t OptionKeyconItemQvx::GetCell(std::int32_t column, std::int32_t index) const {
    if (column == 2) {
        return index >= 0 && index < 3 ? m_mouse[index] : 0;
    }
    if (index < 0 || index >= kSlots) {
        return 0;
    }
    return column == 0 ? m_keys[index] : m_pads[index];
}

std::int32_t OptionKeyconItemQvx::GetValue(std::int32_t slot) {
    return GetCell(m_column, slot);
}

void OptionKeyconItemQvx::SetValue(std::int32_t slot, std::int32_t value) {
    if (m_column == 2) {
        if (slot >= 0 && slot < 3) {
            m_mouse[slot] = value;
        }
    } else if (slot >= 0 && slot < kSlots) {
        (m_column == 0 ? m_keys : m_pads)[slot] = value;
    }
}

void OptionKeyconItemQvx::GetTable(std::int32_t* out, std::int32_t count, std::int32_t column) {
    const std::int32_t* table = column == 0 ? m_keys : column == 1 ? m_pads : m_mouse;
    const std::int32_t n = std::min(count, column == 2 ? 3 : kSlots);
    std::copy(table, table + std::max(n, 0), out);
}

void OptionKeyconItemQvx::SetTable(const std::int32_t* in, std::int32_t count, std::int32_t column) {
    std::int32_t* table = column == 0 ? m_keys : column == 1 ? m_pads : m_mouse;
    const std::int32_t n = std::min(count, column == 2 ? 3 : kSlots);
    std::copy(in, in + std::max(n, 0), table);
}

bool OptionKeyconItemQvx::MoveColumn(std::int32_t step) {
    if (step == 0) {
        return false;
    }
    const std::int32_t start = m_column;
    m_column = StepWrapped(m_column, step, kColumns,
                           [this](std::int32_t column) { return (m_columnEnable >> column & 1u) != 0; });
    return m_column != start;
}

bool OptionKeyconItemQvx::IsMouseCellAssignable() const {
    return m_column != 2 || kRows[static_cast<std::size_t>(m_row)].mouse;
}

void OptionKeyconItemQvx::CellAnim(std::int32_t part, bool selected) {
    const std::int32_t track = GetPartTrack(part);
    switch (track) {
    case kUiTrackOpen:
        if (!IsAnimPlaying(part + 1)) {
            PlayAnim(selected ? kUiTrackSelected : kUiTrackWait, true, part, 1.0f);
        }
        break;
    case kUiTrackWait:
        if (selected) {
            PlayAnim(kUiTrackSelected, true, part, 1.0f);
        }
        break;
    case kUiTrackSelected:
        if (selected && m_capture != 0) {
            PlayAnim(kTrackCapture, true, part, 1.0f);
        } else if (!selected) {
            PlayAnim(kUiTrackWait, true, part, 1.0f);
        }
        break;
    case kTrackCapture:
        if (m_capture == 0) {
            PlayAnim(kUiTrackSelected, true, part, 1.0f);
        }
        break;
    default:
        break;
    }
}

void OptionKeyconItemQvx::AnimateParts() {
    for (std::int32_t part = 1; part <= 11; ++part) {
        const std::int32_t track = GetPartTrack(part);
        if (track == kUiTrackOpen && !IsAnimPlaying(part + 1)) {
            PlayAnim(kUiTrackWait, true, part, 1.0f);
        }
    }
    const std::int32_t line = m_row - m_firstRow;
    for (std::int32_t column = 0; column < kColumns; ++column) {
        for (std::int32_t k = 0; k < kKeyconLines; ++k) {
            CellAnim(12 + column * kKeyconLines + k, column == m_column && k == line);
        }
    }
}

void OptionKeyconItemQvx::Open() {
    m_state = kUiOpening;
    m_firstFrame = 1;
    m_openCounter = 0;
    for (std::int32_t k = 0; k <= 41; ++k) {
        PlayAnim(kUiTrackOpen, false, k, 1.0f);
    }
    m_shownRows = kKeyconRows;
    SetScrollBar(kKeyconRows, m_firstRow, kKeyconLines);
    SetObjectVisibleByName(1, "scBar_black", 0);
    SetObjectVisibleByName(1, "scBar", 0);
}

void OptionKeyconItemQvx::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, 0, 1.0f);
}

void OptionKeyconItemQvx::UpdateLayout() {
    OptionItemQvx::UpdateLayout();
    // What the render worker prints: the lines as this sync sees them, names taken from the loaded texts
    // (a language reload swaps them in this walk too).
    for (std::int32_t k = 0; k < kKeyconLines; ++k) {
        const std::int32_t r = std::min(m_firstRow + k, kKeyconRows - 1);
        const KeyconRow& row = kRows[static_cast<std::size_t>(r)];
        DrawLine& line = m_drawLines[k];
        line.row = r;
        line.label = Vyxlib::GetSystemText(0, row.label);
        line.cells[0] = GetKeyboardKeyName(static_cast<std::uint32_t>(m_keys[row.slot]));
        line.cells[1] = GetPadButtonName(static_cast<std::uint32_t>(m_pads[row.slot]));
        line.cells[2] = "-";
        for (std::int32_t b = 0; b < 3; ++b) {
            if (static_cast<std::uint32_t>(m_mouse[b]) == row.input) {
                line.cells[2] = Vyxlib::GetSystemText(0, static_cast<int>(kMouseTable[b].nameText));
                break;
            }
        }
    }
    m_drawCurrentLine = m_row - m_firstRow;
    std::copy(std::begin(m_places), std::end(m_places), std::begin(m_drawPlaces));
}

void OptionKeyconItemQvx::DrawText() {
    if (!ReadyToPrint()) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    const auto param = [&](const OptionTextPlace& place, std::int32_t alignH) {
        Vyxlib::CFontParam p;
        InitFontParam(&p);
        Vyxlib::SetEffectColor(p.m_Color, 1.0f, 1.0f, 1.0f, 1.0f);
        p.m_fScaleX = p.m_fScaleY = 1.2f;
        p.m_iAlignH = alignH;
        p.m_iAlignV = 2;
        p.m_fX = place.x;
        p.m_fY = place.y;
        return p;
    };
    for (std::int32_t k = 0; k < 3; ++k) {
        if (m_drawPlaces[k].joint >= 0) {
            Vyxlib::CFontParam p = param(m_drawPlaces[k], 2);
            if (const char* text = Vyxlib::GetSystemText(0, 1176 + k); text != nullptr) {
                Vyxlib::FontPrintParam(text, &p, &device);
            }
        }
    }
    for (std::int32_t k = 0; k < kKeyconLines; ++k) {
        const DrawLine& line = m_drawLines[k];
        const OptionTextPlace& labelPlace = m_drawPlaces[3 + k];
        if (labelPlace.joint >= 0 && line.label != nullptr) {
            MenuFont& printer = m_linePrinters[k == m_drawCurrentLine ? kKeyconLines : k];
            printer.SetTextIfChanged(line.label, true);
            printer.Print(param(labelPlace, 0), 0);
        }
        for (std::int32_t column = 0; column < kColumns; ++column) {
            const OptionTextPlace& place = m_drawPlaces[13 + column * kKeyconLines + k];
            if (place.joint >= 0 && line.cells[column] != nullptr) {
                Vyxlib::CFontParam p = param(place, 2);
                Vyxlib::FontPrintParam(line.cells[column], &p, &device);
            }
        }
    }
}
