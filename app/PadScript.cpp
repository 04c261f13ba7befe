#include "app/PadScript.h"

#include "Engine/File/LoadManager.h"
#include "Game/Global/GameSave.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/input/Dik.h"
#include "platform/input/ScriptedSource.h"
#include "platform/kit/Sound.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

struct ButtonName {
    std::string_view name;
    std::uint16_t bit;
};

constexpr ButtonName kButtons[] = {
    {"A", platform::input::kXInputA},
    {"B", platform::input::kXInputB},
    {"X", platform::input::kXInputX},
    {"Y", platform::input::kXInputY},
    {"START", platform::input::kXInputStart},
    {"BACK", platform::input::kXInputBack},
    {"UP", platform::input::kXInputDpadUp},
    {"DOWN", platform::input::kXInputDpadDown},
    {"LEFT", platform::input::kXInputDpadLeft},
    {"RIGHT", platform::input::kXInputDpadRight},
    {"LB", platform::input::kXInputLeftShoulder},
    {"RB", platform::input::kXInputRightShoulder},
};

// "KEY_<letter or digit>" or one of a few named keys: the DirectInput code, 0 for none.
std::uint8_t KeyOf(std::string_view name) {
    using namespace platform::input;
    constexpr std::string_view kPrefix = "KEY_";
    if (name.substr(0, kPrefix.size()) != kPrefix) {
        return 0;
    }
    name.remove_prefix(kPrefix.size());
    // The letter keys in keyboard order, as DirectInput numbers them row by row.
    constexpr std::string_view kRows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr std::uint8_t kRowStart[3] = {kDikQ, kDikA, kDikZ};
    if (name.size() == 1) {
        for (std::size_t r = 0; r < 3; ++r) {
            if (const std::size_t at = kRows[r].find(name[0]); at != std::string_view::npos) {
                return static_cast<std::uint8_t>(kRowStart[r] + at);
            }
        }
        if (name[0] >= '1' && name[0] <= '9') {
            return static_cast<std::uint8_t>(kDik1 + (name[0] - '1'));
        }
        if (name[0] == '0') {
            return kDik0;
        }
    }
    constexpr std::pair<std::string_view, std::uint8_t> kNamed[] = {
        {"ESC", kDikEscape}, {"ENTER", kDikReturn}, {"SPACE", kDikSpace}, {"TAB", kDikTab},
        {"UP", kDikUp},      {"DOWN", kDikDown},    {"LEFT", kDikLeft},   {"RIGHT", kDikRight}};
    for (const auto& [key, code] : kNamed) {
        if (key == name) {
            return code;
        }
    }
    return 0;
}

bool ReadNumber(std::string_view text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

bool ReadStickValue(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= -1.0f && value <= 1.0f;
}

// "<word>[*<frames>]": the word and its frame count (1 without one).
bool SplitHold(std::string_view text, std::string_view& word, std::int32_t& frames) {
    const std::size_t star = text.find('*');
    word = text.substr(0, star);
    frames = 1;
    return star == std::string_view::npos || (ReadNumber(text.substr(star + 1), frames) && frames > 0);
}

// The rates a script may name: up to four times the program's own.
constexpr std::int32_t kMaxRate = 240;

// The program's clock while a script with a rate plays: it moves only by the frame timer's sleeps (by
// the sleep, the stretch the timer spins after it and a microsecond, so the wait ends at once), so every
// frame is one period of game time however long it took. The wall clock is held to it too, so the
// script plays at its rate on a quick machine and slower, never differently, on a slow one; under a
// test's clock the test's time goes on instead.
class CSteadyClock {
public:
    CSteadyClock()
        : m_wallPaced(!platform::os::IsClockReplaced()), m_start(platform::os::MonotonicNanoseconds()),
          m_wallDue(std::chrono::steady_clock::now()),
          m_guard([this] { return m_start + m_moved.load(std::memory_order_relaxed); }, {},
                  [this](std::uint64_t micros) { Sleep(micros); }) {}

private:
    // Main thread: the frame timer's only sleep.
    void Sleep(std::uint64_t micros) {
        const std::uint64_t moved = (micros + Vyxlib::kFrameSpinMicroseconds + 1) * 1000u;
        m_moved.fetch_add(moved, std::memory_order_relaxed);
        if (!m_wallPaced) {
            return;
        }
        // A frame that took longer than its period is not made up for by shorter ones.
        const auto now = std::chrono::steady_clock::now();
        m_wallDue = std::max(m_wallDue + std::chrono::nanoseconds(moved), now);
        std::this_thread::sleep_until(m_wallDue);
    }

    const bool m_wallPaced;
    const std::uint64_t m_start;
    std::atomic<std::uint64_t> m_moved{0};
    std::chrono::steady_clock::time_point m_wallDue;
    platform::os::ScopedClock m_guard;
};

struct PadScriptState {
    std::unique_ptr<platform::input::ScriptedSource> source; // main thread at start and end
    std::unique_ptr<platform::input::ScopedSource> scoped;   // main thread at start and end
    std::optional<CPadScript> script;                        // update worker while frames run
    std::unique_ptr<CSteadyClock> clock;                     // main thread; with the script's rate
    std::int32_t rate = 0;                                   // main thread
};

PadScriptState g_padScript;

// How long a steady frame waits for its disk work before it goes on without it.
constexpr std::uint32_t kDiskWaitMs = 120000;

// The sound kit's clock while a script runs: frames of game time (the frame factor's sixtieths, slow
// motion aside), so a cue ends on the same frame in every run of the script, however loaded the machine.
std::atomic<std::uint64_t> g_scriptClockNs{0};

std::uint64_t ScriptClock() {
    return g_scriptClockNs.load(std::memory_order_relaxed);
}

} // namespace

std::int16_t CPadScript::ThumbOf(float value) {
    if (value > 0.0f) {
        return static_cast<std::int16_t>(std::min(32767.0f, 1000.0f + value * 31767.0f));
    }
    if (value < 0.0f) {
        return static_cast<std::int16_t>(std::max(-32768.0f, -1000.0f + value * 31768.0f));
    }
    return 0;
}

bool CPadScript::ParseLine(const std::string& line) {
    std::istringstream words(line);
    std::string sceneWord;
    std::string frameWord;
    std::string inputWord;
    words >> sceneWord;
    Line base{};
    base.run = 1;
    base.frames = 1;
    const std::size_t hash = sceneWord.find('#');
    if (!(words >> frameWord) || !(words >> inputWord) ||
        !ReadNumber(std::string_view(sceneWord).substr(0, hash), base.scene) ||
        static_cast<std::size_t>(base.scene) >= kMaxScene ||
        (hash != std::string::npos &&
         !(ReadNumber(std::string_view(sceneWord).substr(hash + 1), base.run) && base.run > 0)) ||
        !ReadNumber(frameWord, base.frame)) {
        return false;
    }
    std::string extra;
    if (inputWord == "LS" || inputWord == "RS") {
        std::string xWord;
        std::string yWord;
        std::string_view yValue;
        Line stick = base;
        stick.stick = inputWord == "LS" ? Stick::kLeft : Stick::kRight;
        if (!(words >> xWord) || !(words >> yWord) || (words >> extra) || !SplitHold(yWord, yValue, stick.frames) ||
            !ReadStickValue(xWord, stick.x) || !ReadStickValue(yValue, stick.y)) {
            return false;
        }
        m_lines.push_back(stick);
        return true;
    }
    if (words >> extra) {
        return false;
    }
    std::string_view text = inputWord;
    while (true) {
        const std::size_t plus = text.find('+');
        std::string_view name;
        Line press = base;
        if (!SplitHold(text.substr(0, plus), name, press.frames)) {
            return false;
        }
        if (name == "LT" || name == "RT") {
            (name == "LT" ? press.leftTrigger : press.rightTrigger) = 255;
        } else if (const std::uint8_t key = KeyOf(name); key != 0) {
            press.key = key;
        } else {
            const auto button = std::find_if(std::begin(kButtons), std::end(kButtons),
                                             [name](const ButtonName& b) { return b.name == name; });
            if (button == std::end(kButtons)) {
                return false;
            }
            press.buttons = button->bit;
        }
        m_lines.push_back(press);
        if (plus == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(plus + 1);
        if (text.empty()) {
            return false;
        }
    }
}

std::optional<CPadScript> CPadScript::Parse(std::string_view text, std::string* error) {
    CPadScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') {
            continue;
        }
        if (first == "RATE") {
            std::string rate;
            std::string extra;
            if (script.m_rate == 0 && (words >> rate) && !(words >> extra) &&
                ReadNumber(rate, script.m_rate) && script.m_rate > 0 && script.m_rate <= kMaxRate) {
                continue;
            }
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + ": " + line;
            }
            return std::nullopt;
        }
        if (!script.ParseLine(line)) {
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + ": " + line;
            }
            return std::nullopt;
        }
        ++script.m_lineCount;
    }
    return script;
}

platform::input::XInputState CPadScript::Step(std::int32_t scene) {
    if (scene != m_scene) {
        m_scene = scene;
        m_frames = 0;
        if (scene >= 0 && static_cast<std::size_t>(scene) < kMaxScene) {
            ++m_runs[static_cast<std::size_t>(scene)];
        }
    } else {
        ++m_frames;
    }
    platform::input::XInputState state;
    m_keys.fill(0);
    if (scene < 0 || static_cast<std::size_t>(scene) >= kMaxScene) {
        return state;
    }
    for (const Line& line : m_lines) {
        if (line.scene != scene || line.run != m_runs[static_cast<std::size_t>(scene)] || m_frames < line.frame ||
            m_frames - line.frame >= line.frames) {
            continue;
        }
        state.buttons |= line.buttons;
        if (line.key != 0) {
            m_keys[line.key] = 1;
        }
        state.leftTrigger = std::max(state.leftTrigger, line.leftTrigger);
        state.rightTrigger = std::max(state.rightTrigger, line.rightTrigger);
        // XInput's y is up positive; the script's is the game's (down positive).
        if (line.stick == Stick::kLeft) {
            state.thumbLX = ThumbOf(line.x);
            state.thumbLY = ThumbOf(-line.y);
        } else if (line.stick == Stick::kRight) {
            state.thumbRX = ThumbOf(line.x);
            state.thumbRY = ThumbOf(-line.y);
        }
    }
    return state;
}

void StartPadScript() {
    const char* path = std::getenv("VALKOR_PAD_SCRIPT");
    if (path == nullptr || path[0] == '\0') {
        return;
    }
    std::ifstream in(path);
    if (!in) {
        platform::os::DebugPrint("PadScript: cannot read %s; the pad stays as it is\n", path);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<CPadScript> script = CPadScript::Parse(text.str(), &error);
    if (!script.has_value()) {
        platform::os::DebugPrint("PadScript: %s: bad %s; the pad stays as it is\n", path, error.c_str());
        return;
    }
    if (const std::int32_t rate = script->Rate(); rate > 0) {
        platform::os::DebugPrint("PadScript: %s, %zu lines, %d frames a second on a steady clock\n", path,
                                 script->LineCount(), rate);
        g_padScript.clock = std::make_unique<CSteadyClock>();
        g_padScript.rate = rate;
        // The timer starts afresh on the new clock, or its first frame would read as a long one.
        Vyxlib::ResetFrameRate();
        Vyxlib::SetTargetFrameRate(rate);
    } else {
        platform::os::DebugPrint("PadScript: %s, %zu lines\n", path, script->LineCount());
    }
    g_padScript.script = std::move(script);
    g_padScript.source = std::make_unique<platform::input::ScriptedSource>();
    g_padScript.source->ConnectXInput(0);
    g_padScript.scoped = std::make_unique<platform::input::ScopedSource>(*g_padScript.source);
    g_scriptClockNs.store(0, std::memory_order_relaxed);
    platform::kit::SoundSetClock(&ScriptClock);
}

void StopPadScript() {
    if (g_padScript.script.has_value()) {
        platform::kit::SoundSetClock(nullptr);
    }
    g_padScript.scoped.reset();
    g_padScript.source.reset();
    g_padScript.script.reset();
    if (g_padScript.clock != nullptr) {
        g_padScript.clock.reset();
        g_padScript.rate = 0;
        Vyxlib::ResetFrameRate();
    }
}

void SettlePadScriptFrame() {
    if (g_padScript.clock == nullptr) {
        return;
    }
    // Between frames both workers wait: nothing else touches the save job or adds loader requests.
    if (CGameSaveCtrl::IsJobRunning() && !CGameSaveCtrl::WaitJobEnd(kDiskWaitMs)) {
        platform::os::DebugPrint("PadScript: the save still runs %u ms after its frame\n", kDiskWaitMs);
    }
    if (!CLoadManager::WaitIdle(kDiskWaitMs)) {
        platform::os::DebugPrint("PadScript: the loader still works %u ms after its frame\n", kDiskWaitMs);
    }
    Vyxlib::SetTargetFrameRate(g_padScript.rate);
}

void StepPadScript() {
    if (!g_padScript.script.has_value()) {
        return;
    }
    constexpr double kSixtiethNs = 1.0e9 / 60.0;
    const double frame = static_cast<double>(Vyxlib::GetGameTime().frameFactorCopy) * kSixtiethNs;
    g_scriptClockNs.fetch_add(static_cast<std::uint64_t>(frame), std::memory_order_relaxed);
    g_padScript.source->SetXInput(0, g_padScript.script->Step(GetCurrentScene()));
    for (std::size_t key = 1; key < 256; ++key) {
        g_padScript.source->SetKeyDown(static_cast<std::uint8_t>(key), g_padScript.script->IsKeyHeld(key));
    }
}
