/*
 * Carries the saved options over to the sound, input and screen layers, and gives range-checked
 * access to the button assignments and the control type. The assignment setters only change the
 * saved work; BuildKeyboardMap, BuildPadMap and ApplyMouseAssign then push it to the input layer,
 * as ApplySoundVolume does for the volumes. SetupSoundDefaults has to run before volumes are
 * scaled, because a scale multiplies the default cached there. The button texts use a separate
 * draw copy of the assignments, which is refreshed only by SyncButtonAssignments once that has run
 * for the first time.
 */
#include "Game/Global/GameCom.h"

#include "Game/Global/IniFile.h"
#include "Game/Global/Progress.h"
#include "Game/Sound/DefSound.h"
#include "Game/Sound/SoundGameWork.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/ScreenOptions.h"
#include "Source_Dx11/System/FrameTimer.h"

#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/SystemText.h"

#include <array>

namespace {

using namespace Vyxlib;

// The input layer's entry of each of the 24 logical buttons of the saved assignments.
constexpr std::array<int, kLogicalButtons> kLogicalToEntry = {
    kBindLeftStickUp,
    kBindLeftStickDown,
    kBindLeftStickLeft,
    kBindLeftStickRight,
    kBindRightStickUp,
    kBindRightStickDown,
    kBindRightStickLeft,
    kBindRightStickRight,
    kBindUp,
    kBindDown,
    kBindLeft,
    kBindRight,
    kBindSquare,
    kBindTriangle,
    kBindCircle,
    kBindCross,
    kBindL1,
    kBindR1,
    kBindStart,
    kBindSelect,
    kBindL3,
    kBindR3,
    kBindL2,
    kBindR2,
};

// Category pairs of the three volume scales (music, effects, voice).
constexpr std::array<std::array<std::int32_t, 2>, 3> kVolumeCategories = {{{0, 68}, {1, 46}, {5, 47}}};
// Position n belongs to defaults[n] in OptionState, so the order and the length of both have to
// change together.
constexpr std::array<std::int32_t, 5> kCachedCategories = {0, 1, 46, 5, 47};

struct OptionState {
    // Update worker: the start-up default volumes of kCachedCategories.
    std::array<float, 5> defaults{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    // The assignments by input-layer entry: the update side the maps write, and the copy the button
    // texts read on the render worker, taken in the sync walk (before the first walk, at once).
    std::array<std::uint32_t, kBindingEntryCount> keysByEntry{};
    // Only set 0 of the assignments is kept by entry; the second set reaches the input layer but
    // not these arrays.
    std::array<std::uint32_t, kBindingEntryCount> padByEntry{};
    std::array<std::uint32_t, kBindingEntryCount> drawKeys{};
    std::array<std::uint32_t, kBindingEntryCount> drawPad{};
    // Set for good by the first SyncButtonAssignments; from then on PublishAssignments no longer
    // writes the draw copies itself.
    bool synced = false;
    // The update side has changed since the last copy was taken.
    bool pending = false;
};
OptionState g_options;

// A category outside the cached list gets 1.0, so a scale applied to it is passed on unchanged.
float CachedDefault(std::int32_t category) {
    // Category 68 has no default of its own: it shares music's.
    const std::int32_t looked = category == 68 ? 0 : category;
    for (std::size_t n = 0; n < kCachedCategories.size(); ++n) {
        if (kCachedCategories[n] == looked) {
            return g_options.defaults[n];
        }
    }
    return 1.0f;
}

// The control type sits in bits 10 to 12 of optionFlags: the mask is 7 << 10 = 0x1C00, and type 2
// is stored as 0x800.
constexpr std::uint32_t kControlTypeShift = 10;
constexpr std::uint32_t kControlTypeMask = 7u << kControlTypeShift;

// Both callbacks may stay unset; the helpers below then return -1, which UpdateInputMode takes as
// nothing pressed.
CGameCom::InputModeProbes g_probes;

std::int32_t PressedPadKey() {
    return g_probes.pressedPadKey != nullptr ? g_probes.pressedPadKey() : -1;
}

std::int32_t PressedMouseButton() {
    return g_probes.pressedMouseButton != nullptr ? g_probes.pressedMouseButton() : -1;
}

// Both map builders end here. The arrays handed over belong to a global, so their addresses stay
// the same for the whole run while SyncButtonAssignments changes their contents.
void PublishAssignments() {
    if (g_options.synced) {
        g_options.pending = true; // the render worker may be reading the draw copy now
    } else {
        g_options.drawKeys = g_options.keysByEntry;
        g_options.drawPad = g_options.padByEntry;
    }
    SetButtonAssignments(g_options.drawKeys.data(), g_options.drawPad.data());
}

} // namespace

namespace CGameCom {

// Takes the current volume of each cached category as its default, then writes the same value
// back. It belongs before the first SetSoundVolume: a volume already scaled by 0.5 would otherwise
// become the default, and the next scale would be applied on top of it.
void SetupSoundDefaults() {
    const GameSoundHooks& hooks = GetSoundHooks();
    for (std::size_t n = 0; n < kCachedCategories.size(); ++n) {
        g_options.defaults[n] =
            hooks.getCategoryVolume != nullptr ? hooks.getCategoryVolume(kCachedCategories[n]) : 1.0f;
        if (hooks.setCategoryVolume != nullptr) {
            hooks.setCategoryVolume(kCachedCategories[n], g_options.defaults[n]);
        }
    }
}

// The scale multiplies the cached default and not the current volume, so repeated calls do not add
// up. With a cached music default of 0.8, k = 0 and a scale of 0.5 set categories 0 and 68 both to
// 0.4.
void SetSoundVolume(std::int32_t k, float scale) {
    const GameSoundHooks& hooks = GetSoundHooks();
    if (k < 0 || k > 2 || hooks.setCategoryVolume == nullptr) {
        return;
    }
    for (const std::int32_t category : kVolumeCategories[static_cast<std::size_t>(k)]) {
        hooks.setCategoryVolume(category, CachedDefault(category) * scale);
    }
}

void ApplySoundVolume() {
    for (std::int32_t k = 0; k < 3; ++k) {
        SetSoundVolume(k, GetVolumeScale(k));
    }
}

// Reorders the assignments from logical buttons to input-layer entries. The two key sets fill the
// first two places of an entry and the other two stay 0, as do entries that no logical button maps
// to. It has to run again after SetKeyAssign for a new key to take effect.
void BuildKeyboardMap() {
    const GameWork& game = GetGameWork();
    KeyBindingTable table{};
    for (std::size_t b = 0; b < kLogicalButtons; ++b) {
        const auto entry = static_cast<std::size_t>(kLogicalToEntry[b]);
        table[entry] = {game.keyAssign[0][b], game.keyAssign[1][b], 0, 0};
        g_options.keysByEntry[entry] = game.keyAssign[0][b];
    }
    SetKeyBindings(table);
    PublishAssignments();
}

// Binds button by button and set by set, where the keyboard hands over one finished table.
void BuildPadMap() {
    const GameWork& game = GetGameWork();
    for (std::size_t b = 0; b < kLogicalButtons; ++b) {
        const int entry = kLogicalToEntry[b];
        for (int set = 0; set < kPadBindingSlots; ++set) {
            const std::uint32_t button = game.padAssign[set][b];
            // A stored value outside the pad's inputs binds nothing.
            SetPadBinding(button < kPhysicalInputCount ? static_cast<int>(button) : kPhysNone, entry, set);
        }
        g_options.padByEntry[static_cast<std::size_t>(entry)] = game.padAssign[0][b];
    }
    PublishAssignments();
}

// Overwrites the draw copies in place, so it must be called while the render worker is not reading
// them. Several builds between two calls end in one copy of the latest state.
void SyncButtonAssignments() {
    g_options.synced = true;
    if (g_options.pending) {
        g_options.drawKeys = g_options.keysByEntry;
        g_options.drawPad = g_options.padByEntry;
        g_options.pending = false;
    }
}

void ApplyMouseAssign() {
    const GameWork& game = GetGameWork();
    for (int k = 0; k < 3; ++k) {
        // SetMouseBinding binds nothing for a value outside the button entries.
        SetMouseBinding(k, static_cast<int>(game.mouseAssign[0][k]));
    }
}

// The input layer takes this setting as two opposite switches, so both are written from the one
// bit to keep them from disagreeing.
void MirrorOptionBit16() {
    const bool on = TestOptionBit(16);
    SetMouseStickEnabled(on);
    SetMouseStickDisabled(!on);
}

// Besides the volumes this resets the option flags, the system voice character and the input
// options. A volume of 1.0 is a scale and stands for the cached default; ApplySoundVolume is what
// passes the scales to the sound hooks.
void ResetSoundOptions() {
    GameWork& game = GetGameWork();
    std::fill(std::begin(game.volume), std::end(game.volume), 1.0f);
    game.optionFlags = ResetOptionFlags(game.optionFlags);
    game.sysVoiceChara = 0;
    ResetInputOptions();
}

// The old field is cleared before the new type goes in: setting 2 over 1 with an OR alone would
// leave 3. Values other than 0, 1 and 2 leave the flags as they are.
void SetControlType(std::int32_t type) {
    std::uint32_t& flags = GetGameWork().optionFlags;
    switch (type) {
    case 0:
        flags &= ~kControlTypeMask;
        break;
    case 1:
    case 2:
        flags = (flags & ~kControlTypeMask) | static_cast<std::uint32_t>(type) << kControlTypeShift;
        break;
    default:
        break;
    }
}

// The field is three bits wide, so flags that came from elsewhere can read as 3 to 7, although
// SetControlType stores only 0 to 2.
std::int32_t GetControlType() {
    return static_cast<std::int32_t>((GetGameWork().optionFlags & kControlTypeMask) >> kControlTypeShift);
}

bool IsControlTypeOne() {
    return GetControlType() == 1;
}

// Device 0 is the keyboard and 1 the pad; other devices are ignored. The value is stored
// unchecked, and BuildPadMap turns pad values out of range into no binding.
void SetKeyAssign(std::int32_t button, std::uint32_t value, std::int32_t device, std::int32_t set) {
    if (button < 0 || button >= kLogicalButtons || set < 0 || set > 1) {
        return;
    }
    GameWork& game = GetGameWork();
    if (device == 0) {
        game.keyAssign[set][button] = value;
    } else if (device == 1) {
        game.padAssign[set][button] = value;
    }
}

// Bad arguments give 0, which a caller cannot tell from a stored 0, so the range has to be kept by
// the caller where that matters.
std::uint32_t GetKeyAssign(std::int32_t button, std::int32_t device, std::int32_t set) {
    if (button < 0 || button >= kLogicalButtons || set < 0 || set > 1) {
        return 0;
    }
    const GameWork& game = GetGameWork();
    return device == 0 ? game.keyAssign[set][button] : device == 1 ? game.padAssign[set][button] : 0;
}

bool IsKeyAssigned(std::uint32_t code, std::int32_t device) {
    return FindAssignedButton(code, device) >= 0;
}

// Goes through the whole of set 0 before set 1, so a code present in both is reported at its set 0
// button. Pad code 24 is refused here, just as FindPadSlot refuses everything from 24 up.
std::int32_t FindAssignedButton(std::uint32_t code, std::int32_t device) {
    if ((device == 1 && code == 24) || device < 0 || device > 1) {
        return -1;
    }
    for (std::int32_t set = 0; set < 2; ++set) {
        for (std::int32_t b = 0; b < kLogicalButtons; ++b) {
            if (GetKeyAssign(b, device, set) == code) {
                return b;
            }
        }
    }
    return -1;
}

void SetMouseAssign(std::int32_t k, std::uint32_t button) {
    if (k >= 0 && k < 3) {
        GetGameWork().mouseAssign[0][k] = button;
    }
}

std::uint32_t GetMouseAssign(std::int32_t k) {
    return k >= 0 && k < 3 ? GetGameWork().mouseAssign[0][k] : 0;
}

// The reverse of GetMouseAssign; when two mouse buttons carry the same logical button, the lower
// index wins.
std::int32_t FindMouseButtonOf(std::uint32_t logical) {
    for (std::int32_t k = 0; k < 3; ++k) {
        if (GetGameWork().mouseAssign[0][k] == logical) {
            return k;
        }
    }
    return -1;
}

// Looks at set 0 only. Key 0 counts as no key, so that a button without a key is not returned as a
// match.
std::int32_t FindKeyboardSlot(std::uint32_t key) {
    if (key == 0) {
        return -1;
    }
    for (std::int32_t b = 0; b < kLogicalButtons; ++b) {
        if (GetGameWork().keyAssign[0][b] == key) {
            return b;
        }
    }
    return -1;
}

std::int32_t FindPadSlot(std::uint32_t code) {
    if (code >= 24) {
        return -1;
    }
    for (std::int32_t b = 0; b < kLogicalButtons; ++b) {
        if (GetGameWork().padAssign[0][b] == code) {
            return b;
        }
    }
    return -1;
}

void SetInputModeProbes(const InputModeProbes& probes) {
    g_probes = probes;
}

// Keyboard and mouse take precedence: any of their input switches to them at once, even while a
// pad button is held. From there only a pad press leads back. In a pad mode the last line runs on
// every call without such input, so a change between an XInput pad and another one is followed
// without a press.
void UpdateInputMode() {
    // Only rows marked switchesMode count. The call stands behind the word and motion tests, so
    // the table walk is skipped when one of those has already decided.
    const auto keyboardKeyDown = [] {
        for (const KeyGlyphRow& row : GetKeyGlyphTable()) {
            if (row.switchesMode && IsKeyDown(row.scanCode)) {
                return true;
            }
        }
        return false;
    };
    const bool mouseMoved = HasCursorMoved() || GetMouseMoveDirection() != kDragNone || IsMouseMovingX();
    if (GetKeyboardWord() != 0 || GetMouseWord() != 0 || mouseMoved || GetMouseWheel() != kWheelNone ||
        keyboardKeyDown() || PressedMouseButton() >= 0) {
        SetInputDeviceMode(kInputKeyboardMouse);
        return;
    }
    if (GetInputDeviceMode() == kInputKeyboardMouse && GetPadWord() == 0 && PressedPadKey() < 0) {
        return;
    }
    SetInputDeviceMode(HasXInputPad() ? kInputXInputPad : kInputOtherPad);
}

void ApplyScreenSettings() {
    // The window object compares and marks a change for the next display step itself.
    SetScreenMode(IniFile::GetScreenType());
    SetResolution(IniFile::GetScreenSize());
    if (GetAnisotropic()) {
        SetAnisotropicQuality();
    } else {
        SetNormalQuality();
    }
    ApplyRendererOptions();
    // Setting 0 means 30 frames and every other value 60.
    SetTargetFrameRate(GetFrameRate() == 0 ? 30 : 60);
}

void ApplyRendererOptions() {
    Vyxlib::SetShaderQuality(static_cast<std::uint32_t>(GetQualityLevel()));
    // Switch C is the option screen's post effects, switch D its vertical sync.
    Vyxlib::SetPostEffectSwitch(GetSwitchC() != 0);
    Vyxlib::SetVsyncRequest(GetSwitchD() != 0);
}

// The setting is not in the order of the levels: 0 gives level 1, 1 gives level 2 and everything
// else level 0.
std::int32_t GetQualityLevel() {
    switch (GetGraphicsA()) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

// Leaves the other fields alone, above all the language, which ResetSystemOptions still reads
// after this call.
void SetSystemOptionDefaults(SystemWork& system) {
    system.optionByte = 1;
    system.switchC = 1;
    system.preset = 1;
    system.graphicsA = 0;
    system.graphicsB = 0;
    system.frameRate = 1;
}

// The language is either detected or kept from the system work. Both ways it goes to the ini
// settings and to the running game, so that the two agree.
void ResetSystemOptions(bool detectLanguage) {
    IniFile::SetScreenSize(4);
    IniFile::SetScreenType(0);
    SystemWork& system = GetSystemWork();
    SetSystemOptionDefaults(system);
    const int language = detectLanguage ? IniFile::GetDetectedLanguage() : static_cast<int>(system.language);
    IniFile::SetLanguage(language);
    SetLanguage(static_cast<std::uint32_t>(language));
}

bool IsInterfaceLanguageNotJapanese() {
    return GetLanguage() != 5;
}

// Starts from the hooks already set and replaces only its own entries, so bindings made by other
// code survive.
void BindSoundLayer() {
    // The sound layer binds the category volumes itself once its configuration is loaded.
    GameSoundHooks hooks = GetSoundHooks();
    // The hook passes the cue name first while PlayVoiceByName takes the character first, hence
    // the swapped arguments.
    hooks.playVoiceByName = [](const char* cueName, std::int32_t chara) {
        CDefSound::PlayVoiceByName(chara, cueName);
    };
    SetSoundHooks(hooks);
    SoundGameWorkHooks work = GetSoundGameWorkHooks();
    // Room music follows the cleared missions of the group the room-music scene names.
    work.missionClearNum = [](std::int32_t scene) { return GetMissionClearNum(scene); };
    // With the alternate form asked for, character 11's alternate-form byte decides; the live
    // character's transformed flag (the other case) belongs to the character layer.
    work.alternateForm = [](bool withAltForm) { return withAltForm && GetGameWork().charaFlags[11] != 0; };
    SetSoundGameWorkHooks(work);
}

} // namespace CGameCom
