#pragma once
// Scripted runs for developers: VALKOR_PAD_SCRIPT names a file of lines
//   <scene>[#<n>] <frame> <BUTTON>[*<frames>][+<BUTTON>[*<frames>]...]
//   <scene>[#<n>] <frame> LS|RS <x> <y>[*<frames>]
// each holding pad 0's buttons (one frame, or that many) or a stick once the n-th run (default the
// first) of that scene has run that many frames. Buttons: A B X Y START BACK UP DOWN LEFT RIGHT LB RB
// LT RT, and keyboard keys KEY_<letter or digit> and KEY_ESC ENTER SPACE TAB UP DOWN LEFT RIGHT. Stick
// values are -1..1 as the game reads them (y down positive: LS 0 -1 pushes up). Blank lines and lines
// starting with '#' are skipped. The script's pad replaces the SDL input source; unset, nothing changes.
// One line `RATE <frames a second>` runs the program on a steady clock at that rate while the script
// plays: every frame is one period of game time and each frame's disk work ends before the next, so
// the script's frames fall alike however the program is started and however loaded the machine.

#include "platform/input/Source.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CPadScript {
public:
    // Null and the first bad line in `error` when the text does not read as a script.
    static std::optional<CPadScript> Parse(std::string_view text, std::string* error);

    // Once a frame after the update walk, with the scene the controller runs: the pad state to hold for
    // this frame's input read.
    platform::input::XInputState Step(std::int32_t scene);

    std::size_t LineCount() const { return m_lineCount; }
    // Frames a second of the script's steady clock; 0 when it names none.
    std::int32_t Rate() const { return m_rate; }
    // The XInput thumb value a stick line's `value` (-1..1) holds.
    static std::int16_t ThumbOf(float value);
    // Whether the last Step holds keyboard key `dik` down.
    bool IsKeyHeld(std::size_t dik) const { return dik < m_keys.size() && m_keys[dik] != 0; }

private:
    enum class Stick : std::uint8_t { kNone, kLeft, kRight };
    struct Line {
        std::int32_t scene;
        std::int32_t run;
        std::int32_t frame;
        std::int32_t frames; // how long it holds
        std::uint16_t buttons;
        std::uint8_t key; // DirectInput code of a keyboard key, 0 for none
        std::uint8_t leftTrigger;
        std::uint8_t rightTrigger;
        Stick stick;
        float x;
        float y;
    };
    // Appends the line's entries (one a button); false for a bad line.
    bool ParseLine(const std::string& line);
    static constexpr std::size_t kMaxScene = 64;

    std::vector<Line> m_lines;
    std::size_t m_lineCount = 0;
    std::int32_t m_rate = 0;
    std::int32_t m_scene = -1;
    std::int32_t m_frames = 0;
    std::array<std::int32_t, kMaxScene> m_runs{};
    std::array<std::uint8_t, 256> m_keys{};
};

// The program's start and end: installs the script's pad when VALKOR_PAD_SCRIPT names a readable
// script (before the input layer starts), and removes it.
void StartPadScript();
void StopPadScript();
// Update worker, before the input read.
void StepPadScript();
// Main thread, after each paced frame: with a steady clock, the frame's disk work ends here and the
// script's rate holds again (the settings set the game's own).
void SettlePadScriptFrame();
