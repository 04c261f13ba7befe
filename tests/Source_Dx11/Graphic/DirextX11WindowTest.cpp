// The window object with a real device headless: modes, sizes, resizes, frames, the window
// procedure's close and activation paths, and a start without a device.
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Display.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <ostream>
#include <string>

namespace {

namespace win = platform::window;

// Starts the whole engine headless for one window mode and size index at a time, then compares the
// window, swap chain, screen targets and shader screen size, which must agree on one width and
// height. Most tests follow one path: Start brings the engine up, a setter or posted window
// message asks for something, and Pump or ApplyDisplayChangeAndQuitRequest carries it out. Until
// that second step a request only waits, so the tests check the state on both sides of it. The
// engine's objects are global, so the fixture resets them around each test.
struct ModeSize {
    std::int32_t mode;
    std::int32_t size;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row readably when a
    // case fails, instead of dumping its bytes.
    friend void PrintTo(const ModeSize& row, std::ostream* out) {
        *out << "mode " << row.mode << " size " << row.size;
    }
};

// Builds the full cross product, 3 modes by 10 sizes, so 30 rows. Each size is used as an index
// into ResolutionTable, so the table needs at least 10 entries.
std::vector<ModeSize> EveryModeAndSize() {
    std::vector<ModeSize> rows;
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        for (std::int32_t size = 0; size < 10; ++size) {
            rows.push_back({mode, size});
        }
    }
    return rows;
}

class OpensInEveryModeAndSize : public EngineStart, public testing::WithParamInterface<ModeSize> {};

TEST_P(OpensInEveryModeAndSize, withTheSwapChainTargetsAndScreenSizeOfThatSize) {
    const ModeSize row = GetParam();
    Start(row.mode, row.size);
    const CDirextX11Window& object = GetWindowObject();
    std::int32_t width = ResolutionTable[static_cast<std::size_t>(row.size)].width;
    std::int32_t height = ResolutionTable[static_cast<std::size_t>(row.size)].height;
    // Full screen ignores the table's size and takes the first display's bounds, so all ten size
    // rows of that mode expect the same width and height.
    if (row.mode == kScreenFullScreen) {
        width = win::Displays().front().bounds.Width();
        height = win::Displays().front().bounds.Height();
        EXPECT_EQ(object.m_FullScreenWidth, width);
    }
    EXPECT_EQ(object.m_Width, width);
    EXPECT_EQ(object.m_Height, height);
    // An assertion rather than an expectation, because the lines below dereference the window and
    // a null one would crash the run.
    ASSERT_NE(object.m_Window, nullptr);
    EXPECT_EQ(object.m_Window->Title(), kWindowTitle);

    const DeviceDx11* device = GetDeviceObject();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->m_SwapChain->Desc().width, static_cast<std::uint32_t>(width));
    EXPECT_EQ(device->m_SwapChain->Desc().height, static_cast<std::uint32_t>(height));
    EXPECT_EQ(device->m_FullScreenState, row.mode == kScreenFullScreen ? 1 : 0);
    EXPECT_EQ(device->m_FeatureLevel, kFeatureLevel11_0);

    EXPECT_EQ(GetBackBufferTarget()->m_Image.m_Width, static_cast<std::uint32_t>(width));
    EXPECT_EQ(GetMainDepthTarget()->m_Width, static_cast<std::uint32_t>(width));
    EXPECT_EQ(GetMainDepthTarget()->m_Height, static_cast<std::uint32_t>(height));
    EXPECT_EQ(GetCurrentRenderTarget(), GetBackBufferTarget());
    EXPECT_EQ(GetCurrentDepthTarget(), GetMainDepthTarget());
    const auto screenSize = GetScreenSizeParam();
    EXPECT_EQ(screenSize[0], static_cast<float>(width));
    EXPECT_EQ(screenSize[1], static_cast<float>(height));
    // The third value is the reciprocal of the width, for example 1/1280 for a 1280 wide screen.
    // It is compared with a float tolerance because it comes from a division.
    EXPECT_FLOAT_EQ(screenSize[2], 1.0f / static_cast<float>(width));

    EXPECT_TRUE(object.m_Window->Visible());
    if (row.mode == kScreenFullScreen) {
        EXPECT_TRUE(object.m_Window->FullScreen());
    } else {
        EXPECT_EQ(object.m_Window->Width(), width);
        EXPECT_EQ(object.m_Window->Height(), height);
        EXPECT_EQ(object.m_Window->Kind(),
                  row.mode == kScreenWindowed ? win::WindowKind::kBordered : win::WindowKind::kBorderless);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OpensInEveryModeAndSize, testing::ValuesIn(EveryModeAndSize()),
                         [](const testing::TestParamInfo<ModeSize>& row) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so the row becomes for example mode0size4.
                             return "mode" + std::to_string(row.param.mode) + "size" +
                                    std::to_string(row.param.size);
                         });

TEST_F(EngineStart, aSizeChangeRebuildsTheTargetsAndTheScreenSizeBeforeTheNextFrame) {
    Start(kScreenWindowed, 4);
    // Cleared after the start, so that bit 4 checked below can only have been set by the size
    // change.
    ShaderDirtyWord = 0;
    // Only records the request: the width stays 1280 until ApplyDisplayChangeAndQuitRequest runs,
    // so a frame in progress keeps targets of one size.
    SetResolution(7);
    EXPECT_TRUE(IsDisplayChangePending());
    EXPECT_EQ(GetScreenWidth(), 1280);
    ApplyDisplayChangeAndQuitRequest();
    EXPECT_FALSE(IsDisplayChangePending());
    EXPECT_EQ(GetScreenWidth(), 1920);
    EXPECT_EQ(GetScreenHeight(), 1080);
    EXPECT_EQ(GetDeviceObject()->m_SwapChain->Desc().width, 1920u);
    EXPECT_EQ(GetBackBufferTarget()->m_Image.m_Width, 1920u);
    EXPECT_EQ(GetBackBufferTarget()->m_Image.m_Height, 1080u);
    EXPECT_EQ(GetMainDepthTarget()->m_Width, 1920u);
    EXPECT_EQ(GetScreenSizeParam(), (std::array<float, 4>{1920.0f, 1080.0f, 1.0f / 1920.0f, 1.0f / 1080.0f}));
    EXPECT_NE(ShaderDirtyWord & 4u, 0u);
    EXPECT_EQ(GetWindowObject().m_Window->Width(), 1920);
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Viewports[7].width, 1920.0f);
}

TEST_F(EngineStart, aResizeToTheSameSizeStillRebuildsTheTargets) {
    Start(kScreenWindowed, 0);
    platform::gpu::RenderTargetView* before = GetBackBufferTarget()->m_Views.m_View.get();
    ASSERT_NE(before, nullptr);
    // The id is copied before the resize, because the old view may be destroyed by it and the
    // pointer must not be read afterwards. Ids also tell a new view from an old one if the
    // allocator reuses the address.
    const std::uint64_t id = before->Id();
    ShaderDirtyWord = 0;
    Vyxlib::CImmediateRenderDevice immediate;
    GetWindowObject().Resize(&immediate);
    ASSERT_NE(GetBackBufferTarget()->m_Views.m_View, nullptr);
    EXPECT_NE(GetBackBufferTarget()->m_Views.m_View->Id(), id);
    EXPECT_NE(ShaderDirtyWord & 4u, 0u);
    EXPECT_EQ(GetScreenWidth(), 640);
}

TEST_F(EngineStart, aRefusedBufferResizeKeepsTheOldSize) {
    Start(kScreenWindowed, 0);
    SetResolution(2);
    {
        // The scope covers the apply call alone, so neither the start before it nor the checks and
        // teardown after it meet the forced failure.
        platform::gpu::ScopedCreateFailure refuse(platform::gpu::CreateCall::kTexture2D, 1);
        ApplyDisplayChangeAndQuitRequest();
    }
    EXPECT_EQ(GetScreenWidth(), 640);
    // After the refusal the screen width, swap chain and back buffer must still agree on 640, and
    // the view must exist so that drawing can go on.
    EXPECT_EQ(GetDeviceObject()->m_SwapChain->Desc().width, 640u);
    EXPECT_EQ(GetBackBufferTarget()->m_Image.m_Width, 640u);
    EXPECT_NE(GetBackBufferTarget()->m_Views.m_View, nullptr);
}

TEST_F(EngineStart, aClearedFrameIsPresentedToTheWindow) {
    Start(kScreenWindowed, 0);
    Vyxlib::CDeferredRenderDevice device;
    BeginScreen(&device);
    ClearRenderTargets(0.25f, 0.5f, 0.75f, &device);
    DeviceDx11* object = GetDeviceObject();
    // The clear was recorded through the deferred device, so its commands have to be executed
    // before the present or the buffer would not hold the colour.
    ExecuteCommandLists(object);
    SetVsync(false);
    EXPECT_FALSE(IsVsync());
    PresentSwapChain(object);
    EXPECT_EQ(object->m_SwapChain->PresentCount(), 1u);
    // The clear colours scale by 255: 0.25 gives 63.75, so 64; 0.5 gives 127.5, so 128; 0.75 gives
    // 191.25, so 191. The helper allows a difference of 1 for rounding. The clear takes no alpha,
    // and 255 is expected for it.
    ExpectEveryPixel(ReadPixels(*object->m_SwapChain->GetBuffer()), 64, 128, 191, 255);
}

TEST_F(EngineStart, theEngineEndReleasesTheTargetsTheDeviceAndTheWindow) {
    Start(kScreenWindowed, 0);
    Vyxlib::ExitSystem();
    EXPECT_EQ(GetDeviceObject(), nullptr);
    EXPECT_EQ(GetContextObject(), nullptr);
    EXPECT_EQ(GetWindowHandle(), nullptr);
    // The target objects themselves outlive the engine; only their views and textures are
    // released, which is why they can still be queried here.
    EXPECT_EQ(GetBackBufferTarget()->m_Views.m_View, nullptr);
    EXPECT_EQ(GetBackBufferTarget()->m_Image.m_Texture, nullptr);
    EXPECT_EQ(GetMainDepthTarget()->m_Views.m_View, nullptr);
    EXPECT_EQ(GetCurrentRenderTarget(), nullptr);
    EXPECT_EQ(Vyxlib::CImmediateRenderDevice().GetContext(), nullptr);
    // And the engine starts again in the same process.
    Start(kScreenBorderless, 1);
    EXPECT_EQ(GetScreenWidth(), 854);
}

TEST_F(EngineStart, theSoftwareRasteriserCountsAsTheWarpDriver) {
    Start(kScreenWindowed, 0);
    const DeviceDx11* device = GetDeviceObject();
    // The expected driver type depends on the machine running the test: llvmpipe is Mesa's
    // software rasteriser, and any other renderer is expected to count as hardware.
    const bool software = device->m_Device->Info().renderer.find("llvmpipe") != std::string::npos;
    EXPECT_EQ(device->m_DriverType, software ? kDriverTypeWarp : kDriverTypeHardware);
}

class ClosePath : public EngineStart {
protected:
    // Only queues the close message; the window procedure sees it when the test calls Pump.
    void Close() { win::PostWindowMessage({GetWindowObject().m_Window.get(), win::kMessageClose, 0, 0}); }
};

TEST_F(ClosePath, withoutAConfirmationTextClosingQuitsWithoutAsking) {
    Start(kScreenWindowed, 0);
    // The scripted answer is Cancel on purpose: if a box were shown after all, its answer would
    // not lead to the quit expected below.
    win::ScopedMessageBoxAnswer script(win::MessageBoxAnswer::kCancel);
    Close();
    EXPECT_FALSE(Pump());
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_TRUE(IsQuitRequested()) << "the first seconds of the boot have no texts, and the window must still close";
    ApplyDisplayChangeAndQuitRequest();
    // The first Pump only led to a quit request. The apply step turns that into a real close, so
    // it takes this second Pump to destroy the window and deliver the quit message.
    EXPECT_TRUE(Pump());
    EXPECT_TRUE(GetWindowObject().m_Window->Destroyed());
}

TEST_F(ClosePath, cancelLeavesEverythingAsItWas) {
    Start(kScreenWindowed, 0);
    SetQuitConfirmText("Quit the game?");
    win::ScopedMessageBoxAnswer script(win::MessageBoxAnswer::kCancel);
    Close();
    EXPECT_FALSE(Pump());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Quit the game?");
    EXPECT_EQ(script.Shown()[0].caption, kWindowTitle);
    EXPECT_EQ(script.Shown()[0].buttons, win::MessageBoxButtons::kOkCancel);
    EXPECT_TRUE(script.Shown()[0].owned);
    EXPECT_FALSE(IsQuitRequested());
    EXPECT_FALSE(IsClosing());
}

TEST_F(ClosePath, okQuitsInTwoRounds) {
    Start(kScreenWindowed, 0);
    SetQuitConfirmText("Quit the game?");
    win::ScopedMessageBoxAnswer script(win::MessageBoxAnswer::kOk);
    Close();
    EXPECT_FALSE(Pump()) << "the first round only asks and requests the quit";
    EXPECT_TRUE(IsQuitRequested());
    EXPECT_FALSE(IsClosing());

    ApplyDisplayChangeAndQuitRequest(); // the next frame's pre-frame step
    EXPECT_FALSE(IsQuitRequested());
    EXPECT_TRUE(IsClosing());
    EXPECT_TRUE(Pump()) << "the posted close destroys the window, whose destroy posts the quit";
    EXPECT_TRUE(GetWindowObject().m_Window->Destroyed());
    // The close that really destroys the window goes through the same procedure but must not ask
    // again, so one box is the total for both rounds.
    EXPECT_EQ(script.Shown().size(), 1u);
}

TEST_F(ClosePath, quittingFromFullScreenLeavesFullScreenBeforeTheWindowCloses) {
    Start(kScreenFullScreen, 4);
    SetQuitConfirmText("Quit the game?");
    win::ScopedMessageBoxAnswer script(win::MessageBoxAnswer::kOk);
    Close();
    Pump();
    // Handling the close already switches the mode value to windowed; the window and the device
    // state are checked after the apply step below.
    EXPECT_EQ(GetScreenMode(), kScreenWindowed);
    ApplyDisplayChangeAndQuitRequest();
    EXPECT_FALSE(GetWindowObject().m_Window->FullScreen());
    EXPECT_EQ(GetDeviceObject()->m_FullScreenState, 0);
    // Full screen used the display's size, but the windowed size comes from index 4, which is 1280
    // wide.
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_TRUE(Pump());
}

TEST_F(EngineStart, leavingFullScreenByDeactivationDropsToBorderlessAndReactivationRestoresIt) {
    Start(kScreenFullScreen, 4);
    win::Window* window = GetWindowObject().m_Window.get();
    win::PostWindowMessage({window, win::kMessageActivate, win::kActivateInactive, 0});
    win::PostWindowMessage({window, win::kMessageKillFocus, 0, 0});
    // Pump alone has to carry out the mode change here; no apply step follows, unlike a change of
    // resolution.
    Pump();
    EXPECT_EQ(GetScreenMode(), kScreenBorderless);
    // This flag separates a drop caused by losing activation from a mode the player chose, and the
    // later activation relies on it to return to full screen.
    EXPECT_TRUE(GetRestoreFullScreen());
    EXPECT_FALSE(GetActiveLatch());
    EXPECT_TRUE(IsWindowInactive());
    EXPECT_FALSE(window->FullScreen());
    EXPECT_EQ(GetWindowObject().m_Style, kPopupStyle);

    win::PostWindowMessage({window, win::kMessageActivate, win::kActivateActive, 0});
    Pump();
    EXPECT_EQ(GetScreenMode(), kScreenFullScreen);
    EXPECT_TRUE(GetActiveLatch());
    EXPECT_FALSE(IsWindowInactive());
    EXPECT_TRUE(window->FullScreen());
    EXPECT_EQ(GetDeviceObject()->m_FullScreenState, 1);
}

// The hook lambdas capture nothing, so they record into this static list. It outlives a single
// test, so a test has to clear it before use.
struct HookLog {
    static inline std::vector<std::string> calls;
};

TEST_F(EngineStart, theProcedureHandsMouseFocusAndDeviceNoticesToTheInstalledHooks) {
    Start(kScreenWindowed, 0);
    HookLog::calls.clear();
    WindowProcHooks hooks;
    hooks.mouseMove = [](int x, int y, std::uint64_t, std::int64_t) {
        HookLog::calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    hooks.setMouseInactive = [](bool inactive) {
        HookLog::calls.push_back(inactive ? "inactive" : "active");
    };
    hooks.activateInput = [](bool on) { HookLog::calls.push_back(on ? "input on" : "input off"); };
    hooks.devicesChanged = [] { HookLog::calls.push_back("devices"); };
    SetWindowProcHooks(hooks);
    win::Window* window = GetWindowObject().m_Window.get();
    // The negative x checks that the sign survives packing two coordinates into one message value.
    win::PostWindowMessage({window, win::kMessageMouseMove, 0, win::PackPoint(-3, 40)});
    win::PostWindowMessage({window, win::kMessageActivate, win::kActivateInactive, 0});
    win::PostWindowMessage({window, win::kMessageDeviceChange, win::kDeviceNodesChanged, 0});
    // A device notice with another code must not reach the hook: the expected list holds a single
    // "devices" entry for the two notices posted.
    win::PostWindowMessage({window, win::kMessageDeviceChange, 3, 0});
    Pump();
    EXPECT_EQ(HookLog::calls, (std::vector<std::string>{"move -3,40", "inactive", "input off", "devices"}));
    EXPECT_EQ(GetScreenMode(), kScreenWindowed) << "deactivation changes the mode only in full screen";
    EXPECT_FALSE(GetRestoreFullScreen());
}

TEST_F(EngineStart, drawAreaOfASixteenByNineWindowIsTheWholeWindow) {
    Start(kScreenWindowed, 4);
    // Both offsets start at -1 to show whether they are written. When the area fills the window
    // they must be left untouched, so callers have to initialise them.
    std::int32_t x = -1;
    std::int32_t y = -1;
    EXPECT_EQ(GetDrawAreaWidth(&x, false), 1280);
    EXPECT_EQ(GetDrawAreaHeight(&y, false), 720);
    EXPECT_EQ(GetDrawAreaWidth(&x, true), 1280);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(EngineStart, drawAreaOfAFullScreenFourByThreeDisplayIsCentredVertically) {
    Start(kScreenBorderless, 4);
    // A 1024 x 768 picture (the offscreen driver's display) inside a borderless window.
    CDirextX11Window& object = GetWindowObject();
    // The requested size is set directly and Resize is called at once, which gives a 4:3 picture
    // without going through a size index.
    object.m_RequestWidth = 1024;
    object.m_RequestHeight = 768;
    Vyxlib::CImmediateRenderDevice immediate;
    object.Resize(&immediate);
    std::int32_t y = -1;
    // A 16:9 area 1024 wide is 1024 * 9 / 16 = 576 high. The 768 - 576 = 192 rows left over are
    // split evenly, so the area starts at row 96.
    EXPECT_EQ(GetDrawAreaHeight(&y, false), 576);
    EXPECT_EQ(y, 96);
    std::int32_t x = -1;
    EXPECT_EQ(GetDrawAreaWidth(&x, false), 1024);
}

// Uses a plain test instead of the fixture, whose Start asserts that the engine comes up. It
// therefore creates its own SDL system and resets the window object itself.
TEST(EngineStartFailure, withoutADeviceTheStartFailsWithAReasonAndTheStartMessage) {
    win::SdlSystem sdl;
    ASSERT_TRUE(sdl.Ok());
    ResetWindowObject();
    std::string log;
    // The sink appends to log by reference, so log is declared first and is destroyed after the
    // sink.
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    win::ScopedMessageBoxAnswer script(win::MessageBoxAnswer::kOk);
    {
        platform::gpu::ScopedCreateFailure noDevice(platform::gpu::CreateCall::kDevice);
        EXPECT_FALSE(Vyxlib::InitSystem());
    }
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Failed to start game.");
    EXPECT_EQ(script.Shown()[0].caption, kWindowTitle);
    EXPECT_NE(log.find("no OpenGL 4.5 core device could be created"), std::string::npos) << log;
    // A failed start must leave nothing half built: no window, no device and no context.
    EXPECT_EQ(GetWindowObject().m_Window, nullptr);
    EXPECT_EQ(GetDeviceObject(), nullptr);
    Vyxlib::CImmediateRenderDevice immediate;
    EXPECT_EQ(immediate.GetContext(), nullptr);
    // Shutting down after a failed start has to work too, although there is no window or device to
    // release.
    Vyxlib::ExitSystem();
}

} // namespace
