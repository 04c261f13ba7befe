#pragma once
// The game's folder in the user's data folder and the settings file "config.ini" in it: screen type,
// window size and interface language, read once at start before the window exists.

#include <cstdint>
#include <string>

namespace IniFile {

inline constexpr const char* kFolderName = "Valkor Quilax Vorne OvDarel";
inline constexpr const char* kFileName = "config.ini";
inline constexpr int kVersionNumber = 100;

struct WindowSize {
    std::uint32_t width;
    std::uint32_t height;
};
inline constexpr WindowSize kWindowSizes[10] = {{640, 360},   {854, 480},  {960, 540},  {1024, 576},
                                                {1280, 720},  {1440, 810}, {1600, 900}, {1920, 1080},
                                                {2560, 1440}, {3840, 2160}};

// What the display reports; the window layer fills it when it knows better than the defaults.
struct ScreenMetrics {
    WindowSize fullScreen{1280, 720};
    WindowSize desktop{0, 0}; // 0 x 0 = unknown: the full-screen size is used
};
void SetScreenMetrics(const ScreenMetrics& metrics);

struct Values {
    int screenType; // 0 window, 1 full screen, 2 borderless at the desktop size
    int screenSize; // 0..9 into kWindowSizes
    int language;   // LANGUAGE 0..5
};

// Builds (and creates) the folder and the settings path; without a user data folder both stay empty.
void SetupPath();
// Reads the file with its defaults and clamps, sets the window size, and rewrites the file.
bool Read();
void Write();
void WriteIfChanged();
bool IsUnchanged();
int DetectLanguage();

void SetScreenType(int type);
void SetScreenSize(int index);
void SetLanguage(int language);

int GetScreenType();
int GetScreenSize();
int GetLanguage();
int GetDetectedLanguage();
Values GetDefaults();
const std::string& GetFolderPath();
const std::string& GetSettingsPath();
std::uint32_t GetWindowWidth();
std::uint32_t GetWindowHeight();

void WriteSection(const char* section, const char* lines);
void WriteString(const char* section, const char* key, const char* value);
void WriteInt(const char* section, const char* key, int value);

} // namespace IniFile
