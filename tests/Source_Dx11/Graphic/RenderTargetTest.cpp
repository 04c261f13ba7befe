// Render targets, the slot table and the target stack, on the engine's device.
#include "Source_Dx11/Graphic/RenderTarget.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <string>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

// Runs the engine in a window and lends each test colour targets, a device and a trace. The trace
// is not attached in SetUp: a test attaches it when its preparations are done, so that only the
// binds of interest are recorded.
class RenderTargets : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // The member is built before the engine starts and so begins with a null context; it takes
        // over the immediate one here.
        m_device.SetFrom(CImmediateRenderDevice());
    }
    void TearDown() override {
        Context().SetTrace(nullptr);
        // The stack is shared and holds plain pointers to targets. A test may end with some still
        // pushed, so it is emptied before they are released.
        RenderTargetStack() = {};
        for (auto& target : m_targets) {
            // The targets own device objects, so they go before the engine shuts its device down.
            target.Release();
        }
        EngineStart::TearDown();
    }

    static gpu::DeviceContext& Context() { return *GetDeviceObject()->m_ImmediateContext; }

    // Builds target i as a 64 by 36 colour target. Init comes first because it resets the format
    // and the array size; anything set before it would be lost, and anything set after Create
    // would come too late for the texture.
    CColorRenderTarget& Make(std::size_t i, float r, float g, float b, std::uint32_t arraySize = 1) {
        CColorRenderTarget& target = m_targets[i];
        target.Init();
        target.SetSize(64, 36, 0);
        target.m_ArraySize = arraySize;
        EXPECT_EQ(target.Create(), 0);
        target.SetClearColor(r, g, b);
        return target;
    }

    // Writes an object the way the trace does. The void pointer is cast without adjustment, so it
    // must point to an object whose DeviceChild part lies at its start.
    static std::string Id(const void* object) {
        return "#" + std::to_string(static_cast<const gpu::DeviceChild*>(object)->Id());
    }

    // The colour view of the last render-target bind.
    std::string LastBoundColour() const {
        // The text has the colour views in brackets and then the depth view. With no bind recorded
        // it is empty, so a comparison fails instead of reading the back of an empty list.
        const auto binds = m_trace.Calls("OMSetRenderTargets");
        return binds.empty() ? "" : binds.back().args;
    }

    std::array<CColorRenderTarget, 6> m_targets;
    CDeferredRenderDevice m_device{nullptr};
    gpu::CallTrace m_trace;
};

TEST_F(RenderTargets, beginClearsToAlphaOneWhateverTheClearColour) {
    CColorRenderTarget& target = Make(0, 0.2f, 0.4f, 0.6f);
    target.Begin(&m_device);
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. The clear colour has no alpha of its own,
    // and 255 is expected.
    ExpectEveryPixel(ReadPixels(*target.m_Image.m_Texture), 51, 102, 153, 255);
}

TEST_F(RenderTargets, initResetsTheFormatSoItIsSetAfterInit) {
    CColorRenderTarget& target = m_targets[0];
    target.m_Format = gpu::Format::kR16G16B16A16Float;
    target.m_ArraySize = 3;
    target.Init();
    EXPECT_EQ(target.m_Format, gpu::Format::kR8G8B8A8Unorm);
    EXPECT_EQ(target.m_ArraySize, 1u);
}

TEST_F(RenderTargets, anArrayTargetDrawsIntoSliceZeroAndIsSampledWhole) {
    CColorRenderTarget& target = Make(0, 0.0f, 0.0f, 0.0f, 4);
    // Drawing and sampling choose their views separately: after Create the target draws through
    // the view of slice 0, while the image is read through a view of all four slices.
    EXPECT_EQ(target.m_Views.CurrentView(), target.m_Views.m_SliceViews[0].get());
    EXPECT_EQ(target.m_Image.CurrentView(), target.m_Image.m_View.get());
    EXPECT_EQ(target.m_Image.m_View->Desc().arraySize, 4u);
    // A range of one slice selects that slice's own view, on each side by its own call.
    target.m_Views.SetSliceRange(2, 2);
    target.m_Image.SetSliceRange(2, 2);
    EXPECT_EQ(target.m_Views.CurrentView(), target.m_Views.m_SliceViews[2].get());
    EXPECT_EQ(target.m_Image.CurrentView(), target.m_Image.m_SliceViews[2].get());
    // Both ranges are refused: 3 to 1 runs backwards, and 0 to 4 ends past the last slice, 3. The
    // view chosen before stays current.
    for (const auto& [first, last] : {std::pair{3u, 1u}, std::pair{0u, 4u}}) {
        target.m_Views.SetSliceRange(first, last);
        EXPECT_EQ(target.m_Views.CurrentView(), target.m_Views.m_SliceViews[2].get());
    }
}

TEST_F(RenderTargets, applyingWithSlotZeroEmptyBindsOnlyTheDepthAndLeavesTheViewports) {
    SetRenderTarget(0, nullptr);
    Context().SetTrace(&m_trace);
    ApplyRenderTargets(&m_device);
    EXPECT_EQ(LastBoundColour(), "[null], " + Id(RenderTargetSlots().m_DepthView));
    EXPECT_TRUE(m_trace.Calls("RSSetViewports").empty());
}

TEST_F(RenderTargets, viewportDepthsAreClampedIntoZeroToOne) {
    // Depths of -0.5 and 1.5 are stored as 0 and 1.
    SetViewport(0.0f, 64.0f, 36.0f, -0.5f, 1.5f, &m_device);
    EXPECT_EQ(RenderTargetSlots().m_Viewports[0].minDepth, 0.0f);
    EXPECT_EQ(RenderTargetSlots().m_Viewports[0].maxDepth, 1.0f);
}

TEST_F(RenderTargets, aPairBindsTwoTargetsWithoutDepthAndEndPairRestoresTheSlots) {
    CColorRenderTarget& first = Make(0, 1.0f, 0.0f, 0.0f);
    CColorRenderTarget& second = Make(1, 0.0f, 1.0f, 0.0f);
    CRenderTarget* before = RenderTargetSlots().m_Color[0].m_Target;
    CRenderTarget* depth = RenderTargetSlots().m_DepthTarget;
    // Needed because the last check reads through this pointer, and because a null depth before
    // the pair would not show that EndPair restores it.
    ASSERT_NE(depth, nullptr);
    Context().SetTrace(&m_trace);
    first.BeginPair(&second, &m_device);
    EXPECT_EQ(RenderTargetSlots().m_Count, 2);
    // The depth is null even though a depth target was set before the pair began.
    EXPECT_EQ(LastBoundColour(),
              "[" + Id(first.m_Views.m_View.get()) + ", " + Id(second.m_Views.m_View.get()) + "], null");
    first.EndPair(&m_device);
    EXPECT_EQ(RenderTargetSlots().m_Count, 1);
    EXPECT_EQ(RenderTargetSlots().m_Color[0].m_Target, before);
    EXPECT_EQ(RenderTargetSlots().m_DepthTarget, depth);
    // The view has to come back along with the target, since later binds take the view from the
    // slot.
    EXPECT_EQ(RenderTargetSlots().m_DepthView, depth->GetDepthBuffer()->m_View.get());
}

TEST_F(RenderTargets, aColourDepthTargetClearsBothPlanesOnBegin) {
    CColorDepthRenderTargetVr target;
    target.SetSize(64, 36, 0);
    ASSERT_EQ(target.Create(), 0);
    ASSERT_NE(target.m_DepthViews.m_View, nullptr);
    // This target has no separate view for sampling stencil, unlike the plain depth target tested
    // below.
    EXPECT_EQ(target.m_DepthViews.m_StencilView, nullptr);
    target.SetClearColor(0.0f, 0.0f, 1.0f);
    target.SetClearDepth(0.5f);
    Context().SetTrace(&m_trace);
    target.Begin(&m_device);
    const auto depthClears = m_trace.Calls("ClearDepthStencilView");
    ASSERT_EQ(depthClears.size(), 1u);
    // The arguments are view, flags, depth and stencil. Flags 3 is depth and stencil together, so
    // one call clears both planes.
    EXPECT_EQ(depthClears[0].args, Id(target.m_DepthViews.m_View.get()) + ", 3, 0.5, 0");
    ExpectEveryPixel(ReadPixels(*target.m_Image.m_Texture), 0, 0, 255, 255);
    EXPECT_EQ(target.GetDepthTexture()->GetFormat(), gpu::Format::kR24UnormX8Typeless);
}

TEST_F(RenderTargets, aDepthTargetHasAStencilViewToSample) {
    CDepthRenderTarget target;
    target.Init();
    target.SetSize(64, 36, 0);
    ASSERT_EQ(target.Create(), 0);
    ASSERT_NE(target.m_Views.m_StencilView, nullptr);
    // This format reads only the stencil bits of the shared depth-stencil texture.
    EXPECT_EQ(target.m_Views.m_StencilView->Desc().format, gpu::Format::kX24TypelessG8Uint);
}

TEST_F(RenderTargets, pushingNestsTargetsAndPoppingBeginsThePreviousOneAgain) {
    CColorRenderTarget& outer = Make(0, 1.0f, 0.0f, 0.0f);
    CColorRenderTarget& inner = Make(1, 0.0f, 1.0f, 0.0f);
    Context().SetTrace(&m_trace);
    PushRenderTarget(&outer);
    PushRenderTarget(&inner);
    EXPECT_EQ(RenderTargetStack().m_Count, 2);
    EXPECT_EQ(LastBoundColour(), "[" + Id(inner.m_Views.m_View.get()) + "], null");
    // Something is drawn into the outer target; popping the inner one begins it again, which clears it.
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Context().ClearRenderTargetView(outer.m_Views.m_View.get(), blue);
    PopRenderTarget(&inner);
    EXPECT_EQ(LastBoundColour(), "[" + Id(outer.m_Views.m_View.get()) + "], null");
    // Red is the outer target's clear colour. What was drawn into it before the inner push is lost
    // at the pop, so callers cannot rely on earlier contents.
    ExpectEveryPixel(ReadPixels(*outer.m_Image.m_Texture), 255, 0, 0, 255);
    PopRenderTarget(&outer);
    EXPECT_EQ(RenderTargetStack().m_Count, 0);
}

TEST_F(RenderTargets, poppingAnEmptyStackLeavesTheCountAtZero) {
    CColorRenderTarget& target = Make(0, 0.0f, 0.0f, 0.0f);
    // The count must not drop below zero, or the next push would index before the array.
    PopRenderTarget(&target);
    EXPECT_EQ(RenderTargetStack().m_Count, 0);
}

TEST_F(RenderTargets, aFifthPushIsRefusedAndItsPopKeepsTheFourthTargetBound) {
    for (std::size_t i = 0; i < 5; ++i) {
        Make(i, 0.1f * static_cast<float>(i), 0.0f, 0.0f);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        PushRenderTarget(&m_targets[i]);
    }
    std::string log;
    // Attached after the four good pushes, so any bind in the trace must come from the refused
    // push or its pop.
    Context().SetTrace(&m_trace);
    {
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        PushRenderTarget(&m_targets[4]);
    }
    EXPECT_NE(log.find("PushRenderTarget: the stack already holds 4 targets"), std::string::npos) << log;
    EXPECT_EQ(RenderTargetStack().m_Count, 4);
    EXPECT_TRUE(m_trace.Calls("OMSetRenderTargets").empty());
    EXPECT_EQ(RenderTargetStack().m_Targets[3], &m_targets[3]);
    // The refused target is not on the stack, so its pop changes nothing. Code that pairs each
    // push with a pop therefore stays balanced past the limit.
    PopRenderTarget(&m_targets[4]);
    EXPECT_EQ(RenderTargetStack().m_Count, 4);
    EXPECT_TRUE(m_trace.Calls("OMSetRenderTargets").empty());
    // The real top is popped, and the third target, at index 2, is bound again.
    PopRenderTarget(&m_targets[3]);
    EXPECT_EQ(RenderTargetStack().m_Count, 3);
    EXPECT_EQ(LastBoundColour(), "[" + Id(m_targets[2].m_Views.m_View.get()) + "], null");
}

} // namespace
} // namespace Vyxlib
