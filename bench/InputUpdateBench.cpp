// The per-frame input update with four pads, a keyboard and a mouse attached and in use.
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "platform/input/Dik.h"
#include "platform/input/ScriptedSource.h"
#include "platform/input/VirtualPad.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

void BM_UpdateInput(benchmark::State& state) {
    platform::input::ScriptedSource source;
    for (int user = 0; user < platform::input::kXInputUserCount; ++user) {
        source.ConnectXInput(user);
        platform::input::XInputState pad;
        pad.buttons = platform::input::kXInputA | platform::input::kXInputDpadLeft;
        pad.thumbLX = 20000;
        pad.thumbRY = -15000;
        pad.leftTrigger = 200;
        source.SetXInput(user, pad);
    }
    source.SetKeyDown(platform::input::kDikW, true);
    source.SetKeyDown(platform::input::kDikK, true);
    platform::input::MouseState mouse;
    mouse.x = 12;
    mouse.y = -7;
    mouse.buttons[0] = 0x80;
    source.SetMouse(mouse);
    const platform::input::ScopedSource scoped(source);
    Vyxlib::InitInput();
    Vyxlib::SetGameplayInputMode(state.range(0) != 0);
    int frame = 0;
    for (auto _ : state) {
        // Alternate the wheel so the mouse's wheel and history paths run too.
        source.Mouse().wheel = (++frame & 1) != 0 ? 120 : 0;
        benchmark::DoNotOptimize(Vyxlib::UpdateInput());
    }
    Vyxlib::ExitInput();
}
BENCHMARK(BM_UpdateInput)->Arg(0)->Arg(1)->ArgName("gameplay");

// The same on SDL itself: four virtual game controllers, and keyboard and mouse events between frames.
void BM_UpdateInputSdl(benchmark::State& state) {
    using platform::input::VirtualPad;
    std::vector<std::unique_ptr<VirtualPad>> pads;
    for (int user = 0; user < platform::input::kXInputUserCount; ++user) {
        pads.push_back(
            std::make_unique<VirtualPad>(VirtualPad::Kind::kGameController, 0x045E, 0x028E, "bench pad"));
        platform::input::XInputState pad;
        pad.buttons = platform::input::kXInputA;
        pad.thumbLX = 20000;
        pads.back()->Set(pad);
    }
    Vyxlib::InitInput();
    Vyxlib::SetGameplayInputMode(true);
    platform::input::PushKeyEvent(26, true); // W
    int frame = 0;
    for (auto _ : state) {
        if (state.range(0) != 0) {
            platform::input::PushMouseMotion((++frame & 1) != 0 ? 9 : -9, 3);
        }
        benchmark::DoNotOptimize(Vyxlib::UpdateInput());
    }
    Vyxlib::ExitInput();
}
BENCHMARK(BM_UpdateInputSdl)->Arg(0)->Arg(1)->ArgName("mouse_events");

} // namespace
