#include "platform/window/SdlSystem.h"

#include "platform/os/DebugLog.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace platform::window {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// ALSA's own error handler; SDL links the library, so it is looked up rather than linked again.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA writes its search for one on standard error. The player needs none of it
// (the null sink is said on the debug log); with the debug log on, ALSA speaks as it likes.
void SilenceAlsaUnlessLogging() {
    if (os::DebugEnabled()) {
        return;
    }
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")); set != nullptr) {
        set(&QuietAlsa);
    }
    dlclose(alsa);
}

} // namespace

bool NoDisplayInEnvironment() {
    return !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
}

SdlSystem::SdlSystem() {
    const bool driverChosen = Set("SDL_VIDEODRIVER");
    if (!driverChosen && NoDisplayInEnvironment()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Game controllers must be opened on the thread that pumps events; the input layer does so.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Closing the window is a message the program answers (it may ask first), not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        os::DebugPrint("SdlSystem: SDL_Init failed: %s\n", SDL_GetError());
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    m_headless = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
    // A display named in the environment that cannot be reached would otherwise leave the program
    // running without a visible window and without a word.
    if (m_headless && !driverChosen && !NoDisplayInEnvironment()) {
        std::fprintf(stderr, "valkor: the display in DISPLAY or WAYLAND_DISPLAY cannot be opened; running "
                             "without a visible window\n");
    }
    // No sound device is not an error: the audio layer falls back to its null sink.
    SilenceAlsaUnlessLogging();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        m_audio = true;
    } else {
        os::DebugPrint("SdlSystem: no audio device (%s); sound goes to the null sink\n", SDL_GetError());
    }
    os::DebugPrint("SdlSystem: video driver %s%s\n", driver ? driver : "?", m_headless ? " (headless)" : "");
    m_ok = true;
}

SdlSystem::~SdlSystem() {
    if (m_ok) {
        SDL_Quit();
    }
}

} // namespace platform::window
