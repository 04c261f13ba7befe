#pragma once
// The keyboard as a pad: four DirectInput key codes per binding entry give the pad word and stick bytes.

#include "Source_Dx11/Io/GamePad.h"

#include <array>
#include <cstdint>
#include <span>

namespace Vyxlib {

constexpr int kKeysPerEntry = 4;
using KeyCodes = std::array<std::uint32_t, kKeysPerEntry>;
using KeyBindingTable = std::array<KeyCodes, kBindingEntryCount>;

class CInputKeyboard {
public:
    // The pad word of the keys down now (entries 0 to 15 of the active table).
    static std::uint32_t Update();
    // Refused (false) for an entry outside 0 to 23.
    static bool SetInputDikData(int entry, const KeyCodes& codes);
    static bool SetInputDikData(std::span<const int> entries, std::span<const KeyCodes> codes);
    // Looks up the names of an entry's keys for the debug print, which shows nothing on this platform.
    static void DebugPrint_KeybordMap(int entry);
};

bool InitKeyboard();
void ExitKeyboard();
bool ReadKeyboardState();
StickBytes KeyboardSticks();
// Step 2 of the per-frame update: word and stick bytes reset, then built from a successful read.
void ReadKeyboard();
std::uint32_t GetKeyboardWord();
StickBytes GetKeyboardStickBytes();
bool IsKeyDown(std::uint32_t code);

void SetCustomKeyBindings(bool on);
bool GetCustomKeyBindings();
void ResetKeyBindings();
KeyBindingTable GetKeyBindings();
void SetKeyBindings(const KeyBindingTable& table);
bool GetInputDikData(int entry, KeyCodes& codes);
const KeyBindingTable& GetDefaultKeyBindings();
const KeyBindingTable& GetFixedKeyBindings();

struct KeyName {
    std::uint32_t code;
    const char* name; // Japanese ANSI code page
};

std::span<const KeyName> GetKeyNameTable();
// The first row with the code, else "-NO_KEY_MAP-".
const char* GetKeyName(std::uint32_t code);

} // namespace Vyxlib
