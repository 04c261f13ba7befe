// Clears over the slot table, the viewport helpers, and the render devices around the context.
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "platform/gpu/Trace.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <ostream>

namespace {

namespace gpu = platform::gpu;

// Fixture for tests that need a started engine with a small window. It owns three off-screen
// targets and the device wrapper that is handed to the clears, so a test can choose which targets
// go into the slot table and read the others back to see that they kept their colour.
class Screen : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        // The engine has to be up before the next step: SetFrom takes its context from the
        // immediate render device, and m_device holds a null context until then.
        Start(kScreenWindowed, 0);
        // The render worker's device of this frame, made once the device exists.
        m_device.SetFrom(Vyxlib::CImmediateRenderDevice());
    }
    void TearDown() override {
        // The targets are given back while the engine is still up; only then does the base class
        // take it down.
        for (auto& target : m_targets) {
            target.Release();
        }
        EngineStart::TearDown();
    }

    // Makes target i at 64 by 36 pixels. The index goes into a three-element array unchecked, so
    // only 0 to 2 are valid. Making a target does not put it into a slot; the tests do that
    // themselves.
    Vyxlib::CColorRenderTarget& MakeTarget(std::size_t i) {
        Vyxlib::CColorRenderTarget& target = m_targets[i];
        target.Init();
        target.SetSize(64, 36, 0);
        EXPECT_EQ(target.Create(), 0);
        return target;
    }

    // Clears through the context directly and not through the slot table, so a target can be given
    // a known colour whether or not a slot holds it.
    static void Fill(Vyxlib::CColorRenderTarget& target, float r, float g, float b) {
        const float rgba[4] = {r, g, b, 1.0f};
        GetDeviceObject()->m_ImmediateContext->ClearRenderTargetView(target.m_Views.m_View.get(), rgba);
    }

    std::array<Vyxlib::CColorRenderTarget, 3> m_targets;
    Vyxlib::CDeferredRenderDevice m_device{nullptr};
};

// All three targets start red. Slots 0 and 2 hold targets and slot 1 holds none, so the clear has
// to step over the gap and go on to slot 2 instead of stopping there. Target 1 stays red because
// no slot refers to it. The clear also puts the alpha reference back from 0.5 to 0.
TEST_F(Screen, clearRenderTargetsClearsOnlyTheSlotsInUseThatHoldAView) {
    for (std::size_t i = 0; i < 3; ++i) {
        Fill(MakeTarget(i), 1.0f, 0.0f, 0.0f);
    }
    Vyxlib::SetRenderTarget(0, &m_targets[0]);
    Vyxlib::SetRenderTarget(1, nullptr);
    Vyxlib::SetRenderTarget(2, &m_targets[2]);
    Vyxlib::SetRenderTargetCount(3);
    SetAlphaRef(0.5f);
    ClearRenderTargets(0.0f, 1.0f, 0.0f, &m_device);
    EXPECT_EQ(GetAlphaRef(), 0.0f);
    ExpectEveryPixel(ReadPixels(*m_targets[0].m_Image.m_Texture), 0, 255, 0, 255);
    ExpectEveryPixel(ReadPixels(*m_targets[1].m_Image.m_Texture), 255, 0, 0, 255);
    ExpectEveryPixel(ReadPixels(*m_targets[2].m_Image.m_Texture), 0, 255, 0, 255);
}

// Slot numbers are clamped into 0 to 7, so 9 lands in slot 7 and -1 in slot 0. The count is
// clamped into 1 to 8: 0 becomes 1 and 12 becomes 8. Passing a null target empties the slot's view
// as well.
TEST_F(Screen, slotNumbersAreClampedAndTheCountStaysWithinTheEightSlots) {
    Vyxlib::CColorRenderTarget& target = MakeTarget(0);
    Vyxlib::SetRenderTarget(9, &target);
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Color[7].m_Target, &target);
    Vyxlib::SetRenderTarget(-1, &target);
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Color[0].m_View, target.m_Views.m_View.get());
    Vyxlib::SetRenderTarget(0, nullptr);
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Color[0].m_View, nullptr);
    Vyxlib::SetRenderTargetCount(0);
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Count, 1);
    // More than eight would bind views past the table.
    Vyxlib::SetRenderTargetCount(12);
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Count, 8);
    Vyxlib::SetRenderTarget(0, &target);
    // Runs the clear at the full count of eight, where slots without a view have to be skipped on
    // the way.
    ClearRenderTargets(0.0f, 0.0f, 1.0f, &m_device);
    ExpectEveryPixel(ReadPixels(*target.m_Image.m_Texture), 0, 0, 255, 255);
}

TEST_F(Screen, theExtendedClearAlsoTurnsTheBlendOverrideOff) {
    Vyxlib::SetBlendEnable(true);
    ClearRenderTargetsEx(0.0f, 0.0f, 0.0f, &m_device);
    EXPECT_FALSE(Vyxlib::GetBlendEnable());
}

// The trace is attached before Fill, so Fill's own clear is colour clear 0, the stencil variant's
// is 1 and ClearScreen's is 2. ClearDepth adds no colour clear, which is why three are expected
// and not four.
TEST_F(Screen, clearsOfColourAndStencilLeaveTheDepthAlone) {
    gpu::CallTrace trace;
    GetDeviceObject()->m_ImmediateContext->SetTrace(&trace);
    Fill(MakeTarget(0), 0.0f, 0.0f, 0.0f);
    SetRenderTargetAndApply(&m_targets[0], &m_device);
    ClearRenderTargetsStencil(0.2f, 0.4f, 0.6f, 0.0f, &m_device);
    ClearDepth(0.25f, &m_device);
    ClearScreen(0.0f, 0.0f, 0.0f, &m_device);
    GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
    const auto depthClears = trace.Calls("ClearDepthStencilView");
    ASSERT_EQ(depthClears.size(), 3u);
    const std::string view = "#" + std::to_string(GetMainDepthTarget()->m_Views.m_View->Id());
    // The arguments are view, flags, depth and stencil. Flag 1 is depth and flag 2 is stencil, so
    // with 2 the depth value 1 is passed but ignored, while 3 clears both.
    EXPECT_EQ(depthClears[0].args, view + ", 2, 1, 0") << "stencil only";
    EXPECT_EQ(depthClears[1].args, view + ", 3, 0.25, 0");
    EXPECT_EQ(depthClears[2].args, view + ", 3, 1, 0");
    const auto colourClears = trace.Calls("ClearRenderTargetView");
    ASSERT_EQ(colourClears.size(), 3u);
    EXPECT_NE(colourClears[1].args.find("0.2 0.4 0.6 0"), std::string::npos) << colourClears[1].args;
}

// The back buffer is first made white so that black can only come from BeginScreen. Then another
// target is begun, which leaves the context bound to something other than the slot table; without
// a fresh bind the black clear would miss the back buffer.
TEST_F(Screen, beginScreenBindsTheSlotTableAndClearsTheBackBufferToBlack) {
    Vyxlib::CColorRenderTarget& other = MakeTarget(0);
    Vyxlib::SetRenderTarget(0, GetBackBufferTarget());
    ClearRenderTargets(1.0f, 1.0f, 1.0f, &m_device);
    other.Begin(&m_device);
    BeginScreen(&m_device);
    ExpectEveryPixel(ReadPixels(*GetDeviceObject()->m_SwapChain->GetBuffer()), 0, 0, 0, 255);
}

struct LayerCase {
    std::int32_t layer;
    float minDepth;
    float maxDepth;
};
// GoogleTest finds this by argument lookup and uses it to name the row in its output instead of
// dumping the struct's bytes.
void PrintTo(const LayerCase& row, std::ostream* out) {
    *out << "layer " << row.layer;
}

class ViewportLayer : public Screen, public testing::WithParamInterface<LayerCase> {};

// Layer 0 leaves the far tenth of the depth range free, while layers 1 and 2 keep the far end and
// start at 0.1 and 0.2. The result is read from viewport 0 of the slot table.
TEST_P(ViewportLayer, placesEachLayerInItsDepthRange) {
    SetViewportLayer(0.0f, 320.0f, 180.0f, GetParam().layer);
    const gpu::Viewport& viewport = Vyxlib::RenderTargetSlots().m_Viewports[0];
    EXPECT_FLOAT_EQ(viewport.minDepth, GetParam().minDepth);
    EXPECT_FLOAT_EQ(viewport.maxDepth, GetParam().maxDepth);
    EXPECT_EQ(viewport.width, 320.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewportLayer,
                         testing::ValuesIn(std::vector<LayerCase>{
                             {0, 0.0f, 0.9f}, {1, 0.1f, 1.0f}, {2, 0.2f, 1.0f}}));

TEST_F(Screen, theFullViewportUsesTheWindowSizeAndTheMaximumDepth) {
    SetViewportMaxDepth(0.5f);
    SetViewportFull(&m_device);
    const gpu::Viewport& viewport = Vyxlib::RenderTargetSlots().m_Viewports[0];
    EXPECT_EQ(viewport.width, 640.0f);
    EXPECT_EQ(viewport.height, 360.0f);
    EXPECT_EQ(viewport.minDepth, 0.0f);
    EXPECT_EQ(viewport.maxDepth, 0.5f);
    // The maximum depth outlives the call that sets it, as SetViewportFull has just shown, so it
    // goes back to 1 here.
    SetViewportMaxDepth(1.0f);
}

TEST_F(Screen, gettersReportTheWindowObject) {
    EXPECT_EQ(GetScreenWidth(), 640);
    EXPECT_EQ(GetScreenHeightF(), 360.0f);
    // The virtual size is separate from the window's: the window is 640 by 360 here, a third of
    // the virtual size each way.
    EXPECT_EQ(GetVirtualScreenWidth(), 1920);
    EXPECT_EQ(GetVirtualScreenHeight(), 1080);
    EXPECT_EQ(GetContextObject(), GetRenderDevice());
    EXPECT_EQ(GetDeviceObject(), &GetContextObject()->Device());
    EXPECT_EQ(GetWindowHandle(), GetWindowObject().m_Window.get());
    EXPECT_FALSE(IsFullScreen());
    EXPECT_FALSE(IsClosing());
    // These elements scale z by 0.5 and then add 0.5, which maps a depth of -1 to 0 and a depth of
    // 1 to 1.
    EXPECT_EQ(GetDepthRemapMatrix()[10], 0.5f);
    EXPECT_EQ(GetDepthRemapMatrix()[14], 0.5f);
    EXPECT_EQ(GetDepthRemapMatrix()[15], 1.0f);
}

// Wrapping a context makes no new one: each wrapper reports the same pointer, whether it got it
// from the constructor or through SetFrom. A wrapper built on null takes over the context of the
// device it is set from.
TEST_F(Screen, renderDevicesAroundOneContextRecordIntoIt) {
    Vyxlib::CImmediateRenderDevice immediate;
    Vyxlib::CDeferredRenderDevice wrapped(GetDeviceObject()->m_ImmediateContext);
    EXPECT_EQ(immediate.GetContext(), GetDeviceObject()->m_ImmediateContext);
    EXPECT_EQ(wrapped.GetContext(), immediate.GetContext());
    EXPECT_EQ(m_device.GetContext(), immediate.GetContext());
    Vyxlib::CDeferredRenderDevice empty(nullptr);
    empty.SetFrom(immediate);
    EXPECT_EQ(empty.GetContext(), immediate.GetContext());
}

} // namespace
