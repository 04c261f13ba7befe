#include "app/AppMain.h"

#include "platform/gpu/GlContextInfo.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

} // namespace

int AppMain() {
    using namespace platform;

    window::SdlSystem sdl;
    if (!sdl.Ok()) {
        return 1;
    }
    auto mainWindow = window::Window::Create({"Application", kWindowWidth, kWindowHeight, true, false});
    if (!mainWindow || !mainWindow->MakeCurrent()) {
        return 1;
    }
    const gpu::GlContextInfo gl = gpu::QueryCurrentContext();
    os::DebugPrint("AppMain: OpenGL %d.%d on %s\n", gl.version / 10, gl.version % 10, gl.renderer.c_str());
    mainWindow->SetSwapInterval(1);

    bool running = true;
    while (running) {
        for (const window::WindowEvent& event : window::PollWindowEvents()) {
            if (event.kind == window::WindowEventKind::kClose || event.kind == window::WindowEventKind::kQuit) {
                running = false;
            }
        }
        mainWindow->SwapBuffers();
        // The offscreen driver does not wait for a vertical blank; hold the loop near 60 frames a second.
        if (sdl.Headless()) {
            os::SleepMilliseconds(16);
        }
    }
    os::DebugPrint("AppMain: quit\n");
    return 0;
}
