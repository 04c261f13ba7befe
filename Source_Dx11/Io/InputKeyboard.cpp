/*
 * Turns a snapshot of key bytes into a pad word and stick bytes through a table of key codes.
 * ReadKeyboard drives a frame: it drops the last result, has the snapshot refilled, and builds
 * word and sticks from it when that succeeds. Both builders use the active table, either the
 * editable one or the fixed one with the menu keys. InitKeyboard needs the device source set
 * beforehand, and ExitKeyboard needs it still set to release the device.
 */
#include "Source_Dx11/Io/InputKeyboard.h"

#include "Source_Dx11/Io/InputDevices.h"
#include "platform/input/Dik.h"

namespace Vyxlib {

using platform::input::AcquireResult;
using platform::input::Device;
using platform::input::ReadResult;
using namespace platform::input;

namespace {

// The three slots left out of a row are zero, which means no key. The last eight rows follow the
// up, down, left, right order that KeyboardSticks steps through, so neither can be reordered
// alone.
constexpr KeyBindingTable kDefaultKeys = {{
    {kDikH}, {kDikTab},     {kDikUp}, {kDikRight}, {kDikDown},    {kDikLeft},    {kDikQ},       {kDikR},
    {kDikX}, {kDikNumpad2}, {kDik1},  {kDik4},     {kDikO},       {kDikL},       {kDikK},       {kDikI},
    {kDikW}, {kDikS},       {kDikA},  {kDikD},     {kDikNumpad8}, {kDikNumpad5}, {kDikNumpad4}, {kDikNumpad6},
}};

// Menus also take Backspace as circle and Enter as cross.
constexpr KeyBindingTable BuildFixedKeys() {
    // The second slot is free in the default rows, so the default key of circle and cross keeps
    // working beside the added one.
    KeyBindingTable table = kDefaultKeys;
    table[kBindCircle][1] = kDikBack;
    table[kBindCross][1] = kDikReturn;
    return table;
}

constexpr KeyBindingTable kFixedKeys = BuildFixedKeys();

// Texts in the Japanese ANSI code page: the numeric keypad's name and four arrows.
#define KEYPAD "\x83\x65\x83\x93\x83\x4C\x81\x5B "

// Row order matters where a code occurs twice, because GetKeyName stops at the first match.
// kDikMultiply gives DIK_MULTIPLY and not the keypad text, while kDikSubtract and kDikAdd give the
// keypad text, their DIK_ rows coming later.
constexpr KeyName kKeyNames[] = {
    {kDikEscape, "DIK_ESCAPE"},
    {kDik1, "DIK_1"},
    {kDik2, "DIK_2"},
    {kDik3, "DIK_3"},
    {kDik4, "DIK_4"},
    {kDik5, "DIK_5"},
    {kDik6, "DIK_6"},
    {kDik7, "DIK_7"},
    {kDik8, "DIK_8"},
    {kDik9, "DIK_9"},
    {kDik0, "DIK_0"},
    {kDikMinus, "DIK_MINUS"},
    {kDikEquals, "DIK_EQUALS"},
    {kDikBack, "KEY BackSpace"},
    {kDikTab, "DIK_TAB"},
    {kDikQ, "DIK_Q"},
    {kDikW, "DIK_W"},
    {kDikE, "DIK_E"},
    {kDikR, "DIK_R"},
    {kDikT, "DIK_T"},
    {kDikY, "DIK_Y"},
    {kDikU, "DIK_U"},
    {kDikI, "DIK_I"},
    {kDikO, "DIK_O"},
    {kDikP, "DIK_P"},
    {kDikLBracket, "DIK_LBRACKET"},
    {kDikRBracket, "DIK_RBRACKET"},
    {kDikReturn, "KEY Enter"},
    {kDikLControl, "DIK_LCONTROL"},
    {kDikRControl, "DIK_RCONTROL"},
    {kDikA, "DIK_A"},
    {kDikS, "DIK_S"},
    {kDikD, "DIK_D"},
    {kDikF, "DIK_F"},
    {kDikG, "DIK_G"},
    {kDikH, "DIK_H"},
    {kDikJ, "DIK_J"},
    {kDikK, "DIK_K"},
    {kDikL, "DIK_L"},
    {kDikSemicolon, "DIK_SEMICOLON"},
    {kDikApostrophe, "DIK_APOSTROPHE"},
    {kDikGrave, "DIK_GRAVE"},
    {kDikLShift, "DIK_LSHIFT"},
    {kDikBackslash, "DIK_BACKSLASH"},
    {kDikZ, "DIK_Z"},
    {kDikX, "DIK_X"},
    {kDikC, "DIK_C"},
    {kDikV, "DIK_V"},
    {kDikB, "DIK_B"},
    {kDikN, "DIK_N"},
    {kDikM, "DIK_M"},
    {kDikComma, "DIK_COMMA"},
    {kDikPeriod, "DIK_PERIOD"},
    {kDikSlash, "DIK_SLASH"},
    {kDikRShift, "DIK_RSHIFT"},
    {kDikMultiply, "DIK_MULTIPLY"},
    {kDikLMenu, "DIK_LMENU"},
    {kDikSpace, "DIK_SPACE"},
    {kDikCapital, "DIK_CAPITAL"},
    {kDikF1, "DIK_F1"},
    {kDikF2, "DIK_F2"},
    {kDikF3, "DIK_F3"},
    {kDikF4, "DIK_F4"},
    {kDikF5, "DIK_F5"},
    {kDikF6, "DIK_F6"},
    {kDikF7, "DIK_F7"},
    {kDikF8, "DIK_F8"},
    {kDikF9, "DIK_F9"},
    {kDikF10, "DIK_F10"},
    {kDikNumLock, "DIK_NUMLOCK"},
    {kDikScroll, "DIK_SCROLL"},
    {kDikNumpad0, KEYPAD "0"},
    {kDikNumpad1, KEYPAD "1"},
    {kDikNumpad2, KEYPAD "2"},
    {kDikNumpad3, KEYPAD "3"},
    {kDikNumpad4, KEYPAD "4"},
    {kDikNumpad5, KEYPAD "5"},
    {kDikNumpad6, KEYPAD "6"},
    {kDikNumpad7, KEYPAD "7"},
    {kDikNumpad8, KEYPAD "8"},
    {kDikNumpad9, KEYPAD "9"},
    {kDikDecimal, KEYPAD "."},
    {kDikNumpadEnter, KEYPAD "Enter"},
    {kDikDivide, KEYPAD "/"},
    {kDikMultiply, KEYPAD "*"},
    {kDikSubtract, KEYPAD "-"},
    {kDikAdd, KEYPAD "+"},
    {kDikSubtract, "DIK_SUBTRACT"},
    {kDikAdd, "DIK_ADD"},
    {kDikOem102, "DIK_OEM_102"},
    {kDikF11, "DIK_F11"},
    {kDikF12, "DIK_F12"},
    {kDikF13, "DIK_F13"},
    {kDikF14, "DIK_F14"},
    {kDikF15, "DIK_F15"},
    {kDikKana, "DIK_KANA"},
    {kDikPause, "DIK_PAUSE"},
    {kDikHome, "DIK_HOME"},
    {kDikUp, "KEY \x81\xAA"},
    {kDikPrior, "DIK_PRIOR"},
    {kDikLeft, "KEY \x81\xA9"},
    {kDikRight, "KEY \x81\xA8"},
    {kDikEnd, "DIK_END"},
    {kDikDown, "KEY \x81\xAB"},
    {kDikNext, "DIK_NEXT"},
    {kDikInsert, "DIK_INSERT"},
    {kDikDelete, "DIK_DELETE"},
};
static_assert(std::size(kKeyNames) == 107);

#undef KEYPAD

struct KeyboardState {
    // Edits go here and survive switching customBindings off and on; they reach the input only
    // while it is on.
    KeyBindingTable editable = kDefaultKeys;
    bool customBindings = false;
    bool present = false;
    KeyState keys{};
    std::uint32_t word = 0;
    StickBytes bytes;
};

KeyboardState g_keyboard;

const KeyBindingTable& ActiveKeys() {
    return g_keyboard.customBindings ? g_keyboard.editable : kFixedKeys;
}

// Zero slots are skipped, or a partly filled row would also test key code 0.
bool AnyDown(const KeyCodes& codes) {
    for (const std::uint32_t code : codes) {
        if (code != 0 && IsKeyDown(code)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Works on the snapshot already taken and reads no device, so ReadKeyboardState has to come first.
// Two keys of one entry held together set the same bit once.
std::uint32_t CInputKeyboard::Update() {
    const KeyBindingTable& table = ActiveKeys();
    std::uint32_t word = 0;
    for (int entry = 0; entry < kButtonEntryCount; ++entry) {
        if (AnyDown(table[static_cast<std::size_t>(entry)])) {
            word |= BindingEntryBit(entry);
        }
    }
    return word;
}

bool CInputKeyboard::SetInputDikData(int entry, const KeyCodes& codes) {
    if (entry < 0 || entry >= kBindingEntryCount) {
        return false;
    }
    g_keyboard.editable[static_cast<std::size_t>(entry)] = codes;
    return true;
}

bool CInputKeyboard::SetInputDikData(std::span<const int> entries, std::span<const KeyCodes> codes) {
    bool all = entries.size() == codes.size();
    for (std::size_t i = 0; i < entries.size() && i < codes.size(); ++i) {
        // The call stands before && so that one refusal does not stop the rest: entries 3, 24, 5
        // with three key sets store 3 and 5 and return false. With spans of unequal length the
        // common part is still stored.
        all = SetInputDikData(entries[i], codes[i]) && all;
    }
    return all;
}

void CInputKeyboard::DebugPrint_KeybordMap(int entry) {
    KeyCodes codes;
    if (!GetInputDikData(entry, codes)) {
        return;
    }
    for (const std::uint32_t code : codes) {
        static_cast<void>(GetKeyName(code));
    }
}

// State goes back to the defaults before the device is opened, so a failed open leaves no old
// keys, word or custom table behind.
bool InitKeyboard() {
    g_keyboard.word = 0;
    g_keyboard.bytes = StickBytes{};
    g_keyboard.customBindings = false;
    g_keyboard.editable = kDefaultKeys;
    g_keyboard.keys = {};
    g_keyboard.present = false;
    platform::input::Source* source = GetInputSource();
    if (source == nullptr || !source->OpenKeyboard()) {
        return false;
    }
    g_keyboard.present = true;
    // The result can be ignored: a later read that answers not acquired tries again.
    source->Acquire(Device::kKeyboard);
    return true;
}

void ExitKeyboard() {
    if (g_keyboard.present) {
        if (platform::input::Source* source = GetInputSource()) {
            source->Release(Device::kKeyboard);
        }
        g_keyboard.present = false;
    }
    g_keyboard.keys = {};
}

bool ReadKeyboardState() {
    g_keyboard.keys = {};
    platform::input::Source* source = GetInputSource();
    if (!g_keyboard.present || source == nullptr) {
        return false;
    }
    const ReadResult result = source->ReadKeyboard(g_keyboard.keys);
    if (result == ReadResult::kInputLost || result == ReadResult::kNotAcquired) {
        // Whatever the failed read may have written is dropped. The frame stays without keys even
        // when the device is regained here; the next read uses it.
        g_keyboard.keys = {};
        ReacquireDevice(Device::kKeyboard);
        return false;
    }
    return true;
}

StickBytes KeyboardSticks() {
    const KeyBindingTable& table = ActiveKeys();
    StickBytes bytes;
    // Opposite directions share an axis byte: even steps write 0 (up, left), odd steps 255 (down,
    // right). The later one wins, so W and S together give leftY 255, and an axis with no key down
    // keeps its initial value.
    std::uint8_t* const axes[8] = {&bytes.leftY,  &bytes.leftY,  &bytes.leftX,  &bytes.leftX,
                                   &bytes.rightY, &bytes.rightY, &bytes.rightX, &bytes.rightX};
    for (int direction = 0; direction < 8; ++direction) {
        if (AnyDown(table[static_cast<std::size_t>(kBindLeftStickUp + direction)])) {
            *axes[direction] = direction % 2 == 0 ? 0 : 255;
        }
    }
    return bytes;
}

void ReadKeyboard() {
    g_keyboard.word = 0;
    g_keyboard.bytes = StickBytes{};
    if (ReadKeyboardState()) {
        g_keyboard.word = CInputKeyboard::Update();
        g_keyboard.bytes = KeyboardSticks();
    }
}

std::uint32_t GetKeyboardWord() {
    return g_keyboard.word;
}
StickBytes GetKeyboardStickBytes() {
    return g_keyboard.bytes;
}

// The range check comes first because bindings accept arbitrary codes: 300 in a slot simply reads
// as not down.
bool IsKeyDown(std::uint32_t code) {
    return code < 256 && (g_keyboard.keys[code] & 0x80) != 0;
}

void SetCustomKeyBindings(bool on) {
    g_keyboard.customBindings = on;
}
bool GetCustomKeyBindings() {
    return g_keyboard.customBindings;
}
// Leaves the custom switch as it is; with it on, the defaults take effect without the Backspace
// and Enter extras.
void ResetKeyBindings() {
    g_keyboard.editable = kDefaultKeys;
}
KeyBindingTable GetKeyBindings() {
    return g_keyboard.editable;
}
void SetKeyBindings(const KeyBindingTable& table) {
    g_keyboard.editable = table;
}

// Answers from the editable table even while the fixed one drives the input; codes is left
// untouched on false.
bool GetInputDikData(int entry, KeyCodes& codes) {
    if (entry < 0 || entry >= kBindingEntryCount) {
        return false;
    }
    codes = g_keyboard.editable[static_cast<std::size_t>(entry)];
    return true;
}

const KeyBindingTable& GetDefaultKeyBindings() {
    return kDefaultKeys;
}
const KeyBindingTable& GetFixedKeyBindings() {
    return kFixedKeys;
}

std::span<const KeyName> GetKeyNameTable() {
    return kKeyNames;
}

const char* GetKeyName(std::uint32_t code) {
    for (const KeyName& row : kKeyNames) {
        if (row.code == code) {
            return row.name;
        }
    }
    return "-NO_KEY_MAP-";
}

} // namespace Vyxlib
