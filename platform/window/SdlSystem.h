#pragma once
// SDL start-up for video, audio and game controllers. With no display, and in every test, the
// offscreen video driver is used: windows and GL contexts are real but invisible.

namespace platform::window {

class SdlSystem {
public:
    SdlSystem();
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    bool Ok() const { return m_ok; }
    bool HasAudio() const { return m_audio; }
    bool Headless() const { return m_headless; }

private:
    bool m_ok = false;
    bool m_audio = false;
    bool m_headless = false;
};

// True when no X11 or Wayland display is reachable from the environment.
bool NoDisplayInEnvironment();

} // namespace platform::window
