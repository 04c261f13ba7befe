#include "app/AppMain.h"

#include "Engine/File/FileNameInfo.h"
#include "Engine/File/FileSystem.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/IniFile.h"
#include "Game/Sound/CriSound.h"
#include "Game/Task/Control.h"
#include "Game/Task/LoadStaticData.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Io/Cursor.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/PasswordEntry.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "Source_Dx11/System/Random.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "Source_Dx11/System/Task.h"
#include "app/Composition.h"
#include "app/FrameWorker.h"
#include "app/PadScript.h"
#include "app/PreFrame.h"
#include "fx/Library.h"
#include "platform/audio/AudioOutput.h"
#include "platform/os/DebugLog.h"
#include "platform/os/DurableFile.h"
#include "platform/service/GameService.h"
#include "platform/window/Cursor.h"
#include "platform/window/Display.h"
#include "platform/window/MessageBox.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/WindowMessage.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

TControl* g_pControl = nullptr;

namespace {

namespace win = platform::window;

std::atomic<bool> g_endAtOnceAsked{false};
std::atomic<bool> g_running{false};

// Runs first of the exit handlers, as the last one registered. Only a raw write: the logger's own
// statics may already be gone.
void EndAtOnceIfRunning() {
    if (g_running.load()) {
        static constexpr char kLine[] = "AppMain: exit() called while running; ending at once\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
        std::_Exit(1);
    }
}

struct Platform {
    std::unique_ptr<win::SdlSystem> sdl;
    std::unique_ptr<win::SingleInstanceLock> instanceLock;
    bool quit = false;
    int exitCode = 0;
};

Platform g_platform;

void ShowStartMessage(const char* text) {
    win::ShowMessageBox(nullptr, text, kWindowTitle, win::MessageBoxButtons::kOk);
}

// A language whose folder the game data lacks would show blank texts: English stands in (false when
// English is missing too). Without game data at all the boot says so itself.
bool MarkMissingLanguages(std::int32_t language) {
    std::uint32_t missing = 0;
    if (std::filesystem::is_directory("GameData")) {
        for (std::int32_t k = 0; const char* folder = CFileNameInfo::GetLanguageFolder(k); ++k) {
            if (!std::filesystem::is_directory(std::filesystem::path("GameData/Localize") / folder)) {
                missing |= 1u << k;
            }
        }
    }
    const bool chosenMissing = language >= 0 && language < 32 && (missing >> language & 1u) != 0;
    if (chosenMissing && (missing & 1u) != 0) {
        platform::os::DebugPrint("AppInit: neither language %d nor English has a folder in GameData/Localize\n",
                                 language);
        return false;
    }
    if (chosenMissing) {
        platform::os::DebugPrint("AppInit: language %d has no folder GameData/Localize/%s; English is used\n",
                                 language, CFileNameInfo::GetLanguageFolder(language));
    }
    CFileNameInfo::SetMissingLanguages(missing);
    return true;
}

void ClipToWindow(const CursorRect* rect) {
    win::Window* window = GetWindowHandle();
    if (window == nullptr) {
        return;
    }
    if (rect == nullptr) {
        win::ClipCursor(*window);
        return;
    }
    const win::Rect clip{rect->left, rect->top, rect->right, rect->bottom};
    win::ClipCursor(*window, &clip);
}

// The cursor slots reach the system cursor, and the window procedure reaches the cursor slots.
void ConnectCursor() {
    SetCursorSystem(
        {[](bool show) { win::ShowCursor(show); }, [](void* handle) { win::SetCursorShape(handle); },
         [](void* handle) { win::DestroyCursor(handle); }, ClipToWindow, [] { win::ReleaseCursorClip(); }});
    WindowProcHooks hooks = GetWindowProcHooks();
    hooks.setCursorShapeLocked = SetCursorShapeLocked;
    hooks.applyCursor = [] { ApplyCursor(true); };
    hooks.showCursorResetIdle = ShowCursorResetIdle;
    SetWindowProcHooks(hooks);
}

void DisconnectCursor() {
    WindowProcHooks hooks = GetWindowProcHooks();
    hooks.setCursorShapeLocked = nullptr;
    hooks.applyCursor = nullptr;
    hooks.showCursorResetIdle = nullptr;
    SetWindowProcHooks(hooks);
    SetCursorSystem({});
}

} // namespace

namespace Vyxlib {

int PumpMessage() {
    if (g_platform.quit) {
        return 2;
    }
    win::WindowMessage message;
    if (!win::PeekWindowMessage(message)) {
        return 0;
    }
    if (message.message == win::kMessageQuit) {
        g_platform.quit = true;
        g_platform.exitCode = static_cast<int>(message.wParam);
        return 2;
    }
    win::DispatchWindowMessage(message);
    return 1;
}

} // namespace Vyxlib

int AppInit() {
    g_platform = Platform{};
    // The platform layer comes up first: the instance check, the message boxes and the desktop
    // metrics of the settings file need it.
    g_platform.sdl = std::make_unique<win::SdlSystem>();
    if (win::SingleInstanceLock::Acquire(kWindowClassName, kWindowTitle, g_platform.instanceLock) ==
        win::SingleInstanceLock::Result::kAlreadyRunning) {
        ShowStartMessage("Already running.");
        return 1;
    }
    // The sound output: the SDL device when audio came up, else the null sink.
    platform::audio::SetDeviceAvailable(g_platform.sdl->HasAudio());
    Vyxlib::InitTimer();
    if (!stw::isInitialized()) {
        stw::setInitialized(true);
        if (!stw::startService()) {
            ShowStartMessage("Failed to start game.");
            return 1;
        }
    }
    IniFile::ScreenMetrics metrics;
    if (g_platform.sdl->Ok()) {
        metrics.desktop = {static_cast<std::uint32_t>(win::DesktopWidth()),
                           static_cast<std::uint32_t>(win::DesktopHeight())};
    }
    IniFile::SetScreenMetrics(metrics);
    IniFile::SetupPath();
    // A save or settings write killed halfway leaves its temporary beside the files.
    if (!IniFile::GetFolderPath().empty()) {
        platform::os::RemoveStaleTemporaries(IniFile::GetFolderPath());
    }
    IniFile::Read();
    // Every path built from here on, the boot's fonts first, is in the settings' language.
    if (!MarkMissingLanguages(IniFile::GetLanguage())) {
        ShowStartMessage("The game data has no texts: GameData/Localize/EN is missing.");
        stw::shutdown();
        g_platform.instanceLock.reset();
        g_platform.sdl.reset();
        return 1;
    }
    CFileNameInfo::SetLanguage(IniFile::GetLanguage());
    SetScreenModeValue(IniFile::GetScreenType());
    SetResolutionIndex(IniFile::GetScreenSize());
    if (!Vyxlib::InitSystem()) {
        return 1;
    }
    // File-system errors reach the debug log as "CriFS error" lines.
    platform::kit::FsSetErrorCallback(CriLib::ErrorCallback);
    // The engine start's input step; the devices may be absent, which is no error.
    StartPadScript();
    Vyxlib::InitInput();
    ConnectCursor();
    ComposeProgram();
    g_pControl = new TControl;
    Fx::InitLibrary();
    SetSoundPauseHooks({[] { CriLib::CSound::PauseAll(); }, [] { CriLib::CSound::ResumeAll(); }});
    Vyxlib::SeedRand(Vyxlib::GetRandomTimeSeed());
    StartFrameWorkers();
    g_running.store(true);
    if (static bool registered = false; g_endAtOnceAsked.load() && !registered) {
        registered = std::atexit(EndAtOnceIfRunning) == 0;
    }
    return 0;
}

void EndAtOnceOnExitWhileRunning() {
    g_endAtOnceAsked.store(true);
}

void AppExit() {
    StopFrameWorkers();
    SetSoundPauseHooks({});
    g_pControl->m_state = Vyxlib::kTaskEnd;
    Vyxlib::CTask::ReapTree(g_pControl->m_child);
    Vyxlib::CTask::Remove(g_pControl);
    delete g_pControl;
    g_pControl = nullptr;
    Fx::ExitLibrary();
    ReleaseCursors();
    DisconnectCursor();
    Vyxlib::ExitInput();
    StopPadScript();
    Vyxlib::ExitSystem();
    stw::achieve::release();
    stw::shutdown();
    CFileNameInfo::SetMissingLanguages(0);
    g_platform.instanceLock.reset();
    g_platform.sdl.reset();
    g_running.store(false);
}

bool MainLoopStep() {
    const int pumped = Vyxlib::PumpMessage();
    if (pumped == 2) {
        return false;
    }
    if (pumped == 1) {
        return true;
    }
    // Idle: a pending password request is served before the frame.
    ServePasswordEntry(GetWindowHandle());
    RunFrame(true);
    SettlePadScriptFrame();
    return true;
}

void RunFrame(bool paced) {
    SyncFrame();
    DeviceDx11* device = GetDeviceObject();
    ExecuteCommandLists(device);
    PresentSwapChain(device);
    if (paced) {
        Vyxlib::WaitFrame();
    }
    Vyxlib::UpdateFrameTime();
    Vyxlib::CTask::ReapTree(g_pControl->m_child);
    platform::service::RunCallbacks();
    // A boot that cannot go on ends the program with its code.
    if (const int code = GetBootExitCode(); code != 0) {
        if (const char* why = GetBootFailureText(); why[0] != '\0') {
            ShowStartMessage(why);
        }
        ResetBootExitCode();
        win::PostQuitMessage(code);
    }
}

int AppMain() {
    if (const int result = AppInit(); result != 0) {
        return result;
    }
    platform::os::DebugPrint("AppMain: running\n");
    while (MainLoopStep()) {
    }
    AppExit();
    platform::os::DebugPrint("AppMain: quit\n");
    return g_platform.exitCode;
}
