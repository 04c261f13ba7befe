/*
 * Keeps the screen and language settings in one shared state and moves them between the ini file,
 * the setters and the window size derived from them. SetupPath and SetScreenMetrics belong before
 * Read, which uses the path and metrics as they stand, derives the window and writes the file
 * back. The setters change only the values in memory; WriteIfChanged saves them when they differ
 * from the last written set. Without a path, Read yields defaults and the writers do nothing to
 * disk.
 */
#include "Game/Global/IniFile.h"

#include "platform/os/DebugLog.h"
#include "platform/os/Locale.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/UserFolder.h"
#include "platform/service/GameService.h"

#include <algorithm>
#include <sstream>
#include <string_view>

namespace IniFile {
namespace {

constexpr int kDefaultScreenSize = 4;

struct Settings {
    std::string folderPath;
    std::string settingsPath;
    // What the last Read or Write left; IsUnchanged compares the current values with it.
    Values written{0, kDefaultScreenSize, 0};
    Values current{0, kDefaultScreenSize, 0};
    int detectedLanguage = 0;
    // Derived by ApplyWindowSize from the current values and the metrics; new metrics alone do not
    // change it.
    WindowSize window = kWindowSizes[kDefaultScreenSize];
    ScreenMetrics metrics;
};

Settings g_settings;

struct LanguageKey {
    std::string_view key;
    int language;
};

constexpr LanguageKey kServiceLanguages[] = {{"japanese", 5}, {"koreana", 2}, {"tchinese", 3},
                                             {"schinese", 4}, {"french", 1},  {"english", 0}};
constexpr LanguageKey kLocaleLanguages[] = {
    {"Japanese", 5}, {"Korean", 2}, {"Chinese", 3}, {"French", 1}, {"English", 0}};

// A case-sensitive substring search, so a name with a region after it, such as "French (Canada)",
// still gives 1. A name that matches no row gives 0, the same as English.
int FirstMatch(const std::string& name, const auto& table) {
    for (const LanguageKey& row : table) {
        if (name.find(row.key) != std::string::npos) {
            return row.language;
        }
    }
    return 0;
}

WindowSize DesktopSize() {
    const ScreenMetrics& metrics = g_settings.metrics;
    return metrics.desktop.width != 0 && metrics.desktop.height != 0 ? metrics.desktop : metrics.fullScreen;
}

// A window larger than the desktop cannot be seen whole: the largest size that fits is used, the chosen
// size stays in the file for a larger display.
WindowSize FittingWindowSize(int screenSize) {
    const WindowSize desktop = g_settings.metrics.desktop;
    const auto fits = [&](const WindowSize& size) {
        // With an unknown desktop every size counts as fitting, so the chosen one stands.
        return desktop.width == 0 || desktop.height == 0 ||
               (size.width <= desktop.width && size.height <= desktop.height);
    };
    int k = screenSize;
    // Relies on kWindowSizes growing with its index. On a 1366 x 768 desktop, index 7 (1920 x
    // 1080) steps down past 6 and 5 to 4 (1280 x 720). Index 0 is taken even where it does not
    // fit.
    while (k > 0 && !fits(kWindowSizes[k])) {
        --k;
    }
    if (k != screenSize) {
        platform::os::DebugPrint("IniFile: a %ux%u window does not fit the %ux%u desktop; %ux%u is used\n",
                                 kWindowSizes[screenSize].width, kWindowSizes[screenSize].height, desktop.width,
                                 desktop.height, kWindowSizes[k].width, kWindowSizes[k].height);
    }
    return kWindowSizes[k];
}

// Types 1 and 2 take their size from the metrics; the size index counts only for a window.
void ApplyWindowSize() {
    switch (g_settings.current.screenType) {
    case 1:
        g_settings.window = g_settings.metrics.fullScreen;
        break;
    case 2:
        g_settings.window = DesktopSize();
        break;
    default:
        g_settings.window = FittingWindowSize(g_settings.current.screenSize);
        break;
    }
}

// A missing key takes its default; a value that is no number or does not fit an int takes it too, with a
// log line (read as 0 it would pick the smallest window).
int ReadClamped(const char* section, const char* key, int fallback, int low, int high) {
    const std::optional<std::string> text =
        platform::os::ReadProfileString(g_settings.settingsPath, section, key);
    if (!text) {
        return fallback;
    }
    const std::optional<int> value = platform::os::ParseProfileInt(*text);
    if (!value) {
        platform::os::DebugPrint("IniFile::Read: %s %s \"%s\" is not a number in range; %d is used\n",
                                 section, key, text->c_str(), fallback);
        return fallback;
    }
    // A number out of range goes to the nearest limit, not to the fallback: a screen_size of 12 in
    // the file becomes 9, while SetScreenSize(12) picks the default 4.
    return std::clamp(*value, low, high);
}

bool HasPath() {
    return !g_settings.settingsPath.empty();
}

} // namespace

void SetScreenMetrics(const ScreenMetrics& metrics) {
    g_settings.metrics = metrics;
}

void SetupPath() {
    // Cleared first, so that a failed call leaves both paths empty, which HasPath takes as having
    // no file.
    g_settings.folderPath.clear();
    g_settings.settingsPath.clear();
    const auto folder = platform::os::ProgramDataFolder(kFolderName);
    if (!folder) {
        return;
    }
    g_settings.folderPath = folder->string() + "/";
    g_settings.settingsPath = g_settings.folderPath + kFileName;
}

int DetectLanguage() {
    int detected = 0;
    // The service's language goes first. The system locale is asked only when the service gives no
    // name; a name that is given but unknown ends as 0 without a look at the locale.
    if (const std::string name = platform::service::GetCurrentGameLanguage(); !name.empty()) {
        detected = FirstMatch(name, kServiceLanguages);
    } else if (const auto locale = platform::os::UserDefaultLocale(); locale) {
        detected = FirstMatch(locale->languageName, kLocaleLanguages);
        // The locale table has one row for Chinese, giving 3; code page 936, the simplified
        // Chinese one, turns it into 4.
        if (detected == 3 && locale->ansiCodePage == "936") {
            detected = 4;
        }
    }
    g_settings.detectedLanguage = detected;
    return detected;
}

bool Read() {
    // Has to run before the values are read, as the detected language is the fallback for a
    // missing or unreadable language key.
    DetectLanguage();
    Values values{0, kDefaultScreenSize, g_settings.detectedLanguage};
    if (HasPath()) {
        values.screenType = ReadClamped("screen_param", "screen_type", 0, 0, 2);
        values.screenSize = ReadClamped("screen_param", "screen_size", kDefaultScreenSize, 0, 9);
        values.language = ReadClamped("language_param", "language_type", g_settings.detectedLanguage, 0, 5);
    }
    g_settings.current = values;
    g_settings.written = values;
    ApplyWindowSize();
    // Puts defaults and clamped values into the file, so after the first start it holds every key.
    Write();
    return true;
}

void Write() {
    const Values& v = g_settings.current;
    WriteInt("version_param", "version_number", kVersionNumber);
    WriteInt("screen_param", "screen_type", v.screenType);
    WriteInt("screen_param", "screen_size", v.screenSize);
    WriteInt("language_param", "language_type", v.language);
    g_settings.written = v;
}

bool IsUnchanged() {
    const Values& a = g_settings.current;
    const Values& b = g_settings.written;
    return a.screenType == b.screenType && a.screenSize == b.screenSize && a.language == b.language;
}

void WriteIfChanged() {
    if (!IsUnchanged()) {
        Write();
    }
}

void SetScreenType(int type) {
    // An unknown type falls back to a window instead of being clamped.
    g_settings.current.screenType = type < 0 || type > 2 ? 0 : type;
    ApplyWindowSize();
}

void SetScreenSize(int index) {
    g_settings.current.screenSize = index < 0 || index > 9 ? kDefaultScreenSize : index;
    // In the other modes the index is only stored; it takes effect once SetScreenType goes back to
    // 0.
    if (g_settings.current.screenType == 0) {
        ApplyWindowSize();
    }
}

void SetLanguage(int language) {
    // The fallback is 0 until DetectLanguage or Read has run.
    g_settings.current.language = language < 0 || language > 5 ? g_settings.detectedLanguage : language;
}

int GetScreenType() {
    return g_settings.current.screenType;
}
int GetScreenSize() {
    return g_settings.current.screenSize;
}
int GetLanguage() {
    return g_settings.current.language;
}
int GetDetectedLanguage() {
    return g_settings.detectedLanguage;
}
Values GetDefaults() {
    return {0, kDefaultScreenSize, g_settings.detectedLanguage};
}
const std::string& GetFolderPath() {
    return g_settings.folderPath;
}
const std::string& GetSettingsPath() {
    return g_settings.settingsPath;
}
// The size in use, which can be smaller than the chosen entry of kWindowSizes when that did not
// fit the desktop.
std::uint32_t GetWindowWidth() {
    return g_settings.window.width;
}
std::uint32_t GetWindowHeight() {
    return g_settings.window.height;
}

// Write failures are ignored, as is a missing path.
void WriteSection(const char* section, const char* lines) {
    if (!HasPath()) {
        return;
    }
    platform::os::ProfileEntries entries;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". Lines without
        // one are dropped, and spaces are kept as they are.
        if (const auto equals = line.find('='); equals != std::string::npos) {
            entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    platform::os::WriteProfileSection(g_settings.settingsPath, section, entries);
}

void WriteString(const char* section, const char* key, const char* value) {
    if (HasPath()) {
        platform::os::WriteProfileString(g_settings.settingsPath, section, key, value);
    }
}

void WriteInt(const char* section, const char* key, int value) {
    WriteString(section, key, std::to_string(value).c_str());
}

} // namespace IniFile
