/*
 * Translates SDL scancodes to DirectInput key codes through a table indexed by scancode. The pair
 * list is the one place to edit: BuildTable spreads it into a flat array at compile time, and
 * ScancodeToDik does a bounds check and a single array read. Nothing is written at run time, so
 * lookups need no lock and no setup call.
 */
#include "platform/input/Dik.h"

#include <SDL.h>
#include <array>

namespace platform::input {
namespace {

// One row of the mapping. Rows may stand in any order, since BuildTable places each by its
// scancode and not by its position in the list.
struct Pair {
    // The table index, so it should appear in one row only; with two rows for the same scancode
    // the later would win silently.
    SDL_Scancode scancode;
    // May repeat: SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give kDikBackslash, and
    // SDL_SCANCODE_MUTE and SDL_SCANCODE_AUDIOMUTE both give kDikMute. The mapping therefore has
    // no unique inverse, and a caller cannot tell from the code which of the two keys was pressed.
    Dik dik;
};

// Every SDL scancode that has a DirectInput counterpart; the ISO and JIS keys map to the codes that
// DirectInput gives the same physical keys.
constexpr Pair kPairs[] = {
    {SDL_SCANCODE_A, kDikA},
    {SDL_SCANCODE_B, kDikB},
    {SDL_SCANCODE_C, kDikC},
    {SDL_SCANCODE_D, kDikD},
    {SDL_SCANCODE_E, kDikE},
    {SDL_SCANCODE_F, kDikF},
    {SDL_SCANCODE_G, kDikG},
    {SDL_SCANCODE_H, kDikH},
    {SDL_SCANCODE_I, kDikI},
    {SDL_SCANCODE_J, kDikJ},
    {SDL_SCANCODE_K, kDikK},
    {SDL_SCANCODE_L, kDikL},
    {SDL_SCANCODE_M, kDikM},
    {SDL_SCANCODE_N, kDikN},
    {SDL_SCANCODE_O, kDikO},
    {SDL_SCANCODE_P, kDikP},
    {SDL_SCANCODE_Q, kDikQ},
    {SDL_SCANCODE_R, kDikR},
    {SDL_SCANCODE_S, kDikS},
    {SDL_SCANCODE_T, kDikT},
    {SDL_SCANCODE_U, kDikU},
    {SDL_SCANCODE_V, kDikV},
    {SDL_SCANCODE_W, kDikW},
    {SDL_SCANCODE_X, kDikX},
    {SDL_SCANCODE_Y, kDikY},
    {SDL_SCANCODE_Z, kDikZ},
    {SDL_SCANCODE_1, kDik1},
    {SDL_SCANCODE_2, kDik2},
    {SDL_SCANCODE_3, kDik3},
    {SDL_SCANCODE_4, kDik4},
    {SDL_SCANCODE_5, kDik5},
    {SDL_SCANCODE_6, kDik6},
    {SDL_SCANCODE_7, kDik7},
    {SDL_SCANCODE_8, kDik8},
    {SDL_SCANCODE_9, kDik9},
    {SDL_SCANCODE_0, kDik0},
    {SDL_SCANCODE_RETURN, kDikReturn},
    {SDL_SCANCODE_ESCAPE, kDikEscape},
    {SDL_SCANCODE_BACKSPACE, kDikBack},
    {SDL_SCANCODE_TAB, kDikTab},
    {SDL_SCANCODE_SPACE, kDikSpace},
    {SDL_SCANCODE_MINUS, kDikMinus},
    {SDL_SCANCODE_EQUALS, kDikEquals},
    {SDL_SCANCODE_LEFTBRACKET, kDikLBracket},
    {SDL_SCANCODE_RIGHTBRACKET, kDikRBracket},
    {SDL_SCANCODE_BACKSLASH, kDikBackslash},
    {SDL_SCANCODE_NONUSHASH, kDikBackslash},
    {SDL_SCANCODE_SEMICOLON, kDikSemicolon},
    {SDL_SCANCODE_APOSTROPHE, kDikApostrophe},
    {SDL_SCANCODE_GRAVE, kDikGrave},
    {SDL_SCANCODE_COMMA, kDikComma},
    {SDL_SCANCODE_PERIOD, kDikPeriod},
    {SDL_SCANCODE_SLASH, kDikSlash},
    {SDL_SCANCODE_CAPSLOCK, kDikCapital},
    {SDL_SCANCODE_F1, kDikF1},
    {SDL_SCANCODE_F2, kDikF2},
    {SDL_SCANCODE_F3, kDikF3},
    {SDL_SCANCODE_F4, kDikF4},
    {SDL_SCANCODE_F5, kDikF5},
    {SDL_SCANCODE_F6, kDikF6},
    {SDL_SCANCODE_F7, kDikF7},
    {SDL_SCANCODE_F8, kDikF8},
    {SDL_SCANCODE_F9, kDikF9},
    {SDL_SCANCODE_F10, kDikF10},
    {SDL_SCANCODE_F11, kDikF11},
    {SDL_SCANCODE_F12, kDikF12},
    {SDL_SCANCODE_PRINTSCREEN, kDikSysRq},
    {SDL_SCANCODE_SCROLLLOCK, kDikScroll},
    {SDL_SCANCODE_PAUSE, kDikPause},
    {SDL_SCANCODE_INSERT, kDikInsert},
    {SDL_SCANCODE_HOME, kDikHome},
    {SDL_SCANCODE_PAGEUP, kDikPrior},
    {SDL_SCANCODE_DELETE, kDikDelete},
    {SDL_SCANCODE_END, kDikEnd},
    {SDL_SCANCODE_PAGEDOWN, kDikNext},
    {SDL_SCANCODE_RIGHT, kDikRight},
    {SDL_SCANCODE_LEFT, kDikLeft},
    {SDL_SCANCODE_DOWN, kDikDown},
    {SDL_SCANCODE_UP, kDikUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, kDikNumLock},
    {SDL_SCANCODE_KP_DIVIDE, kDikDivide},
    {SDL_SCANCODE_KP_MULTIPLY, kDikMultiply},
    {SDL_SCANCODE_KP_MINUS, kDikSubtract},
    {SDL_SCANCODE_KP_PLUS, kDikAdd},
    {SDL_SCANCODE_KP_ENTER, kDikNumpadEnter},
    {SDL_SCANCODE_KP_1, kDikNumpad1},
    {SDL_SCANCODE_KP_2, kDikNumpad2},
    {SDL_SCANCODE_KP_3, kDikNumpad3},
    {SDL_SCANCODE_KP_4, kDikNumpad4},
    {SDL_SCANCODE_KP_5, kDikNumpad5},
    {SDL_SCANCODE_KP_6, kDikNumpad6},
    {SDL_SCANCODE_KP_7, kDikNumpad7},
    {SDL_SCANCODE_KP_8, kDikNumpad8},
    {SDL_SCANCODE_KP_9, kDikNumpad9},
    {SDL_SCANCODE_KP_0, kDikNumpad0},
    {SDL_SCANCODE_KP_PERIOD, kDikDecimal},
    {SDL_SCANCODE_NONUSBACKSLASH, kDikOem102},
    {SDL_SCANCODE_APPLICATION, kDikApps},
    {SDL_SCANCODE_POWER, kDikPower},
    {SDL_SCANCODE_KP_EQUALS, kDikNumpadEquals},
    {SDL_SCANCODE_F13, kDikF13},
    {SDL_SCANCODE_F14, kDikF14},
    {SDL_SCANCODE_F15, kDikF15},
    {SDL_SCANCODE_STOP, kDikStop},
    {SDL_SCANCODE_MUTE, kDikMute},
    {SDL_SCANCODE_VOLUMEUP, kDikVolumeUp},
    {SDL_SCANCODE_VOLUMEDOWN, kDikVolumeDown},
    {SDL_SCANCODE_KP_COMMA, kDikNumpadComma},
    {SDL_SCANCODE_INTERNATIONAL1, kDikAbntC1},
    {SDL_SCANCODE_INTERNATIONAL2, kDikKana},
    {SDL_SCANCODE_INTERNATIONAL3, kDikYen},
    {SDL_SCANCODE_INTERNATIONAL4, kDikConvert},
    {SDL_SCANCODE_INTERNATIONAL5, kDikNoConvert},
    {SDL_SCANCODE_SYSREQ, kDikSysRq},
    {SDL_SCANCODE_LCTRL, kDikLControl},
    {SDL_SCANCODE_LSHIFT, kDikLShift},
    {SDL_SCANCODE_LALT, kDikLMenu},
    {SDL_SCANCODE_LGUI, kDikLWin},
    {SDL_SCANCODE_RCTRL, kDikRControl},
    {SDL_SCANCODE_RSHIFT, kDikRShift},
    {SDL_SCANCODE_RALT, kDikRMenu},
    {SDL_SCANCODE_RGUI, kDikRWin},
    {SDL_SCANCODE_AUDIONEXT, kDikNextTrack},
    {SDL_SCANCODE_AUDIOPREV, kDikPrevTrack},
    {SDL_SCANCODE_AUDIOSTOP, kDikMediaStop},
    {SDL_SCANCODE_AUDIOPLAY, kDikPlayPause},
    {SDL_SCANCODE_AUDIOMUTE, kDikMute},
    {SDL_SCANCODE_MEDIASELECT, kDikMediaSelect},
    {SDL_SCANCODE_MAIL, kDikMail},
    {SDL_SCANCODE_CALCULATOR, kDikCalculator},
    {SDL_SCANCODE_COMPUTER, kDikMyComputer},
    {SDL_SCANCODE_AC_SEARCH, kDikWebSearch},
    {SDL_SCANCODE_AC_HOME, kDikWebHome},
    {SDL_SCANCODE_AC_BACK, kDikWebBack},
    {SDL_SCANCODE_AC_FORWARD, kDikWebForward},
    {SDL_SCANCODE_AC_STOP, kDikWebStop},
    {SDL_SCANCODE_AC_REFRESH, kDikWebRefresh},
    {SDL_SCANCODE_AC_BOOKMARKS, kDikWebFavorites},
    {SDL_SCANCODE_SLEEP, kDikSleep},
};

// Runs in the compiler, where an index outside the array is an error, so a bad row in the pair
// list stops the build instead of corrupting memory.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> BuildTable() {
    // The empty braces set every entry to 0. This is what gives scancodes without a row, such as
    // SDL_SCANCODE_UNKNOWN, a defined result.
    std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
    for (const Pair& pair : kPairs) {
        // For the first row SDL_SCANCODE_A is 4, so table[4] becomes kDikA. The entry is one byte
        // wide, so a code has to fit in 0 to 255.
        table[pair.scancode] = pair.dik;
    }
    return table;
}

// Being constexpr, it is ready before any dynamic initializer runs, so even static objects in
// other files may look keys up.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> kTable = BuildTable();

} // namespace

// Takes a plain int, so callers need not check the range first. A result of 0 means no
// counterpart, whether the scancode is out of range or merely has no row; callers must not use it
// as a key.
std::uint8_t ScancodeToDik(int scancode) {
    // The negative test has to come before the cast to std::size_t below, which would turn -1 into
    // a huge index. SDL_NUM_SCANCODES is itself out of range, being the array's length.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    return kTable[static_cast<std::size_t>(scancode)];
}

} // namespace platform::input
