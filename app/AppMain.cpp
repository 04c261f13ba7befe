#include "app/AppMain.h"

#include "Game/Global/IniFile.h"
#include "Game/Task/Control.h"
#include "Game/Task/LoadStaticData.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Random.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "Source_Dx11/System/Task.h"
#include "app/FrameTimer.h"
#include "app/FrameWorker.h"
#include "app/PreFrame.h"
#include "platform/gpu/GlContextInfo.h"
#include "platform/os/DebugLog.h"
#include "platform/service/GameService.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <memory>

TControl* g_pControl = nullptr;

namespace {

constexpr const char* kWindowClass = "Application";
constexpr const char* kTitle = "VALKOR QUILAX Vorne Ov:Darel";

struct Platform {
    std::unique_ptr<platform::window::SdlSystem> sdl;
    std::unique_ptr<platform::window::Window> window;
    bool quit = false;
    int exitCode = 0;
};

Platform g_platform;

void ShowStartMessage(const char* text) {
    platform::os::DebugPrint("%s: %s\n", kTitle, text);
}

bool StartWindow() {
    using namespace platform;
    g_platform.sdl = std::make_unique<window::SdlSystem>();
    if (!g_platform.sdl->Ok()) {
        return false;
    }
    g_platform.window = window::Window::Create({kTitle, static_cast<int>(IniFile::GetWindowWidth()),
                                                static_cast<int>(IniFile::GetWindowHeight()), true, false});
    if (!g_platform.window || !g_platform.window->MakeCurrent()) {
        return false;
    }
    const gpu::GlContextInfo gl = gpu::QueryCurrentContext();
    os::DebugPrint("AppMain: OpenGL %d.%d on %s\n", gl.version / 10, gl.version % 10, gl.renderer.c_str());
    g_platform.window->SetSwapInterval(0);
    return true;
}

void StopWindow() {
    g_platform.window.reset();
    g_platform.sdl.reset();
}

} // namespace

namespace Vyxlib {

// One step of the message loop: 2 after the quit message, 1 when a message was handled, 0 when none waited.
int PumpMessage() {
    if (g_platform.quit) {
        return 2;
    }
    for (const platform::window::WindowEvent& event : platform::window::PollWindowEvents()) {
        if (event.kind == platform::window::WindowEventKind::kClose ||
            event.kind == platform::window::WindowEventKind::kQuit) {
            g_platform.quit = true;
            return 2;
        }
        return 1;
    }
    return 0;
}

} // namespace Vyxlib

int AppInit() {
    Vyxlib::InitTimer();
    if (!stw::isInitialized()) {
        stw::setInitialized(true);
        if (!stw::startService()) {
            ShowStartMessage("Failed to start game.");
            return 1;
        }
    }
    IniFile::SetupPath();
    IniFile::Read();
    // The memory regions of the top controller are tracked allocations.
    Vyxlib::InitMemoryTrack();
    if (!StartWindow()) {
        Vyxlib::ExitMemoryTrack();
        return 1;
    }
    g_pControl = new TControl;
    Vyxlib::SeedRand(Vyxlib::GetRandomTimeSeed());
    StartFrameWorkers();
    return 0;
}

void AppExit() {
    StopFrameWorkers();
    g_pControl->m_state = Vyxlib::kTaskEnd;
    Vyxlib::CTask::ReapTree(g_pControl->m_child);
    Vyxlib::CTask::Remove(g_pControl);
    delete g_pControl;
    g_pControl = nullptr;
    StopWindow();
    Vyxlib::ExitMemoryTrack();
    stw::achieve::release();
    stw::shutdown();
}

bool MainLoopStep() {
    const int pumped = Vyxlib::PumpMessage();
    if (pumped == 2) {
        return false;
    }
    if (pumped == 1) {
        return true;
    }
    SyncFrame();
    g_platform.window->SwapBuffers();
    Vyxlib::WaitFrame();
    Vyxlib::UpdateFrameTime();
    Vyxlib::CTask::ReapTree(g_pControl->m_child);
    platform::service::RunCallbacks();
    if (const int code = GetBootExitCode(); code != 0) {
        g_platform.exitCode = code;
        g_platform.quit = true;
    }
    return true;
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
