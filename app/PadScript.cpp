#include "app/PadScript.h"

#include "Game/Task/Control.h"
#include "platform/input/ScriptedSource.h"
#include "platform/os/DebugLog.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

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

bool ReadNumber(std::string_view text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

bool ReadButtons(std::string_view text, std::uint16_t& buttons) {
    buttons = 0;
    while (!text.empty()) {
        const std::size_t plus = text.find('+');
        const std::string_view name = text.substr(0, plus);
        bool known = false;
        for (const ButtonName& button : kButtons) {
            if (button.name == name) {
                buttons |= button.bit;
                known = true;
            }
        }
        if (!known) {
            return false;
        }
        if (plus == std::string_view::npos) {
            break;
        }
        text.remove_prefix(plus + 1);
        if (text.empty()) {
            return false;
        }
    }
    return buttons != 0;
}

struct PadScriptState {
    std::unique_ptr<platform::input::ScriptedSource> source; // main thread at start and end
    std::unique_ptr<platform::input::ScopedSource> scoped;   // main thread at start and end
    std::optional<CPadScript> script;                        // update worker while frames run
};

PadScriptState g_padScript;

} // namespace

std::optional<CPadScript> CPadScript::Parse(std::string_view text, std::string* error) {
    CPadScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string sceneWord;
        std::string frameWord;
        std::string buttonWord;
        std::string extra;
        if (!(words >> sceneWord) || sceneWord[0] == '#') {
            continue;
        }
        Line parsed{};
        parsed.run = 1;
        const std::size_t hash = sceneWord.find('#');
        const bool ok =
            (words >> frameWord) && (words >> buttonWord) && !(words >> extra) &&
            ReadNumber(std::string_view(sceneWord).substr(0, hash), parsed.scene) &&
            static_cast<std::size_t>(parsed.scene) < kMaxScene &&
            (hash == std::string::npos ||
             (ReadNumber(std::string_view(sceneWord).substr(hash + 1), parsed.run) && parsed.run > 0)) &&
            ReadNumber(frameWord, parsed.frame) && ReadButtons(buttonWord, parsed.buttons);
        if (!ok) {
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + ": " + line;
            }
            return std::nullopt;
        }
        script.m_lines.push_back(parsed);
    }
    return script;
}

std::uint16_t CPadScript::Step(std::int32_t scene) {
    if (scene != m_scene) {
        m_scene = scene;
        m_frames = 0;
        if (scene >= 0 && static_cast<std::size_t>(scene) < kMaxScene) {
            ++m_runs[static_cast<std::size_t>(scene)];
        }
    } else {
        ++m_frames;
    }
    if (scene < 0 || static_cast<std::size_t>(scene) >= kMaxScene) {
        return 0;
    }
    std::uint16_t buttons = 0;
    for (const Line& line : m_lines) {
        if (line.scene == scene && line.run == m_runs[static_cast<std::size_t>(scene)] &&
            line.frame == m_frames) {
            buttons |= line.buttons;
        }
    }
    return buttons;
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
    platform::os::DebugPrint("PadScript: %s, %zu lines\n", path, script->LineCount());
    g_padScript.script = std::move(script);
    g_padScript.source = std::make_unique<platform::input::ScriptedSource>();
    g_padScript.source->ConnectXInput(0);
    g_padScript.scoped = std::make_unique<platform::input::ScopedSource>(*g_padScript.source);
}

void StopPadScript() {
    g_padScript.scoped.reset();
    g_padScript.source.reset();
    g_padScript.script.reset();
}

void StepPadScript() {
    if (!g_padScript.script.has_value()) {
        return;
    }
    platform::input::XInputState state;
    state.buttons = g_padScript.script->Step(GetCurrentScene());
    g_padScript.source->SetXInput(0, state);
}
