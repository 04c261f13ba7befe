// The device as a whole: the call trace, creation failures, the swap chain (present, resize,
// full screen) and moving the context to another thread.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/SwapChain.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/support/NamedRows.h"

#include <epoxy/gl.h>

#include <string>
#include <thread>

namespace platform::gpu::testing {
namespace {

using valkor::test::PrintTo;

using DeviceTest = GpuTest;

// Writes an object the way the trace does, so an object with id 7 becomes "#7". Expected texts ask
// the live objects for their ids instead of fixing numbers.
std::string Ref(const DeviceChild& object) {
    std::string text(1, '#');
    return text += std::to_string(object.Id());
}

TEST_F(DeviceTest, traceRecordsEveryBindAndDrawWithItsArguments) {
    auto target = MakeTarget();
    auto ps = CompilePs("#version 450\nlayout(location = 0) out vec4 t;\nvoid main() { t = vec4(1); }\n");
    ASSERT_NE(ps, nullptr);
    CallTrace trace;
    Context().SetTrace(&trace);
    // This one helper call accounts for two trace lines, the target binding and the 64 x 36
    // viewport.
    BindTargets({target.view.get()});
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    Context().ClearRenderTargetView(target.view.get(), grey);
    // Gives the last five lines of the expected text: a null input layout, the topology, both
    // shaders and a three-vertex draw.
    DrawFullScreen(*ps);
    Context().SetTrace(nullptr);
    Context().Draw(3, 0); // not recorded

    EXPECT_EQ(trace.Text(), "OMSetRenderTargets([" + Ref(*target.view) + "], null)\n" +
                                "RSSetViewports(1, (0 0 64 36 0 1))\n" + "ClearRenderTargetView(" +
                                Ref(*target.view) + ", 0.5 0.5 0.5 1)\n" + "IASetInputLayout(null)\n" +
                                "IASetPrimitiveTopology(4)\n" + "VSSetShader(" + Ref(*m_fullScreenVs) +
                                ")\n" + "PSSetShader(" + Ref(*ps) + ")\n" + "Draw(3, 0)\n");
    // The draw made after the trace was detached would show up here as a second entry.
    ASSERT_EQ(trace.Calls("Draw").size(), 1u);
    EXPECT_EQ(trace.Calls("Draw")[0].args, "3, 0");
}

// One row of the failure test: the kind of creation to make fail, and the name that ends up in the
// test's own name.
struct FailureCase {
    const char* name;
    CreateCall call;
};

// Runs the same skip, fail and recover sequence for each creation kind. The descriptions in
// MakeOne must be valid ones, because a refusal is only meaningful if the same call succeeds when
// no failure is injected.
class CreateFailureTest : public GpuTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Makes one object of the kind `call` names; true when it was made.
    bool MakeOne(CreateCall call) {
        Texture2DDesc desc;
        desc.width = 4;
        desc.height = 4;
        // A depth-stencil view needs a texture with a depth-capable format and the matching bind
        // flag; the other kinds share a plain colour texture that can be both sampled and drawn
        // to.
        desc.format = call == CreateCall::kDepthStencilView ? Format::kR24G8Typeless : Format::kR8G8B8A8Unorm;
        desc.bindFlags = call == CreateCall::kDepthStencilView ? std::uint32_t(kBindDepthStencil)
                                                               : kBindShaderResource | kBindRenderTarget;
        BufferDesc buffer;
        buffer.byteWidth = 16;
        buffer.bindFlags = kBindConstantBuffer;
        const std::string_view ps = "#version 450\nvoid main() {}\n";
        switch (call) {
        case CreateCall::kDevice:
            // The new device is a temporary that is gone when the return statement ends, so the
            // next call can make another one.
            return Device::Create(*m_window) != nullptr;
        case CreateCall::kSwapChain:
            return SwapChain::Create(Dev(), {kWidth, kHeight}) != nullptr;
        case CreateCall::kBuffer:
            return Dev().CreateBuffer(buffer) != nullptr;
        case CreateCall::kTexture2D:
            return Dev().CreateTexture2D(desc) != nullptr;
        case CreateCall::kShaderResourceView:
            // The temporary texture lives until the end of the full expression, so the raw pointer
            // stays valid while the view is made. The texture is a different creation kind from
            // the view, so a failure injected for views is not used up by it.
            return Dev().CreateShaderResourceView(Dev().CreateTexture2D(desc).get()) != nullptr;
        case CreateCall::kRenderTargetView:
            return Dev().CreateRenderTargetView(Dev().CreateTexture2D(desc).get()) != nullptr;
        case CreateCall::kDepthStencilView:
            return Dev().CreateDepthStencilView(Dev().CreateTexture2D(desc).get()) != nullptr;
        case CreateCall::kBlendState:
            return Dev().CreateBlendState({}) != nullptr;
        case CreateCall::kDepthStencilState:
            return Dev().CreateDepthStencilState({}) != nullptr;
        case CreateCall::kRasterizerState:
            return Dev().CreateRasterizerState({}) != nullptr;
        case CreateCall::kSamplerState:
            return Dev().CreateSamplerState({}) != nullptr;
        case CreateCall::kInputLayout:
            // Reads the fixture's vertex shader, which the device row has already released; only
            // rows that keep the fixture's device may come here.
            return Dev().CreateInputLayout(nullptr, 0, *m_fullScreenVs) != nullptr;
        case CreateCall::kVertexShader:
            return CompileVs(kFullScreenVs) != nullptr;
        case CreateCall::kPixelShader:
            return CompilePs(ps) != nullptr;
        }
        return false;
    }
};

TEST_P(CreateFailureTest, injectedFailureRefusesTheCallAndNamesItOnTheDebugLog) {
    const CreateCall call = GetParam().call;
    if (call == CreateCall::kDevice) {
        // The fixture's device must go first: only one exists at a time.
        m_fullScreenVs.reset();
        // Goes after the shader, which was made from this device.
        m_device.reset();
    }
    // Declared before the sink, which holds a reference to it, so the string outlives the sink.
    std::string log;
    os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    {
        // Skips one call and then fails one, so three attempts must give made, refused, made.
        ScopedCreateFailure failure(call, 1, 1);
        EXPECT_TRUE(MakeOne(call)) << "the first call is skipped";
        EXPECT_FALSE(MakeOne(call));
        EXPECT_EQ(failure.Failures(), 1);
        EXPECT_TRUE(MakeOne(call)) << "only one failure was asked for";
    }
    EXPECT_NE(log.find("failure injected"), std::string::npos) << log;
    {
        // Without counts the failure applies to each call for as long as the object lives; the
        // attempt after this block shows that leaving the scope lifts it.
        ScopedCreateFailure always(call);
        EXPECT_FALSE(MakeOne(call));
        EXPECT_FALSE(MakeOne(call));
    }
    EXPECT_TRUE(MakeOne(call));
}

INSTANTIATE_TEST_SUITE_P(Calls, CreateFailureTest,
                         ::testing::ValuesIn(std::vector<FailureCase>{
                             {"device", CreateCall::kDevice},
                             {"swapChain", CreateCall::kSwapChain},
                             {"buffer", CreateCall::kBuffer},
                             {"texture", CreateCall::kTexture2D},
                             {"shaderResourceView", CreateCall::kShaderResourceView},
                             {"renderTargetView", CreateCall::kRenderTargetView},
                             {"depthStencilView", CreateCall::kDepthStencilView},
                             {"blendState", CreateCall::kBlendState},
                             {"depthStencilState", CreateCall::kDepthStencilState},
                             {"rasterizerState", CreateCall::kRasterizerState},
                             {"samplerState", CreateCall::kSamplerState},
                             {"inputLayout", CreateCall::kInputLayout},
                             {"vertexShader", CreateCall::kVertexShader},
                             {"pixelShader", CreateCall::kPixelShader},
                         }),
                         [](const ::testing::TestParamInfo<FailureCase>& row) {
                             // GoogleTest puts this after the suite's name, so row names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(row.param.name);
                         });

TEST_F(DeviceTest, shaderCompileErrorsAreRefusedWithTheCompilerLog) {
    std::string log;
    os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    // The call to an undeclared function is a compile error, which must come back as a null shader
    // and a log entry, not as an object that fails later in a draw.
    EXPECT_EQ(CompilePs("#version 450\nvoid main() { undefined_call(); }\n"), nullptr);
    EXPECT_NE(log.find("CreatePixelShader: compile failed"), std::string::npos) << log;
    EXPECT_EQ(CompileVs(""), nullptr);
}

TEST_F(DeviceTest, onlyOneDeviceExistsAtATime) {
    // The fixture's device is still alive, so the second one is refused; the next check shows that
    // the first still answers.
    EXPECT_EQ(Device::Create(*m_window), nullptr);
    EXPECT_GE(Dev().Info().glVersion, 45);
}

TEST_F(DeviceTest, swapChainPresentsTheBackBufferUprightAndCountsPresents) {
    auto chain = SwapChain::Create(Dev(), {kWidth, kHeight});
    ASSERT_NE(chain, nullptr);
    auto backBuffer = chain->GetBuffer();
    ASSERT_NE(backBuffer, nullptr);
    EXPECT_EQ(backBuffer->Desc().format, Format::kR8G8B8A8Unorm);
    auto view = Dev().CreateRenderTargetView(backBuffer.get());
    const float blue[4] = {0, 0, 1, 1};
    Context().ClearRenderTargetView(view.get(), blue);
    // The top row red: after the flip it is the window's last row in OpenGL's bottom-up order.
    const std::vector<std::uint8_t> red(kWidth * 4, 255);
    // Left, top, front, then right, bottom and back, the last three exclusive: one row high and
    // one layer deep.
    const Box topRow{0, 0, 0, kWidth, 1, 1};
    // The row pitch is kWidth * 4 bytes, four for each RGBA8 texel.
    Context().UpdateSubresource(backBuffer.get(), 0, &topRow, red.data(), kWidth * 4, 0);
    CallTrace trace;
    Context().SetTrace(&trace);
    EXPECT_TRUE(chain->Present(0));
    EXPECT_TRUE(chain->Present(1));
    Context().SetTrace(nullptr);
    EXPECT_EQ(chain->PresentCount(), 2u);
    EXPECT_EQ(trace.Text(), "Present(0)\nPresent(1)\n");
    // Reads the window's own framebuffer with plain OpenGL calls, so the check sees what was
    // presented and not the back buffer texture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_FRONT);
    // The offscreen driver keeps the presented picture readable; other drivers may not.
    if (glGetError() == GL_NO_ERROR) {
        std::uint8_t top[4] = {};
        std::uint8_t bottom[4] = {};
        // OpenGL counts rows from the bottom, so kHeight - 1 is the top row of the window and 0
        // the bottom one.
        glReadPixels(5, GLint(kHeight) - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
        glReadPixels(5, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
        // Each uploaded byte was 255, so the top row reads back as white, while the bottom keeps
        // the blue of the clear. A picture presented upside down would swap the two.
        EXPECT_TRUE(PixelNear({top[0], top[1], top[2], top[3]}, {255, 255, 255, 255}));
        EXPECT_TRUE(PixelNear({bottom[0], bottom[1], bottom[2], bottom[3]}, {0, 0, 255, 255}));
    }
}

TEST_F(DeviceTest, resizeWaitsForTheBackBufferToBeReleased) {
    auto chain = SwapChain::Create(Dev(), {kWidth, kHeight});
    ASSERT_NE(chain, nullptr);
    auto backBuffer = chain->GetBuffer();
    auto view = Dev().CreateRenderTargetView(backBuffer.get());
    // Refused while the back buffer and a view of it are still held here; the old width must
    // survive the refusal.
    EXPECT_FALSE(chain->ResizeBuffers(1, 128, 72, Format::kUnknown));
    EXPECT_EQ(chain->Desc().width, kWidth);
    view.reset();
    backBuffer.reset();
    // With both references gone, the zero width is the reason left for this refusal.
    EXPECT_FALSE(chain->ResizeBuffers(1, 0, 72, Format::kUnknown));
    ASSERT_TRUE(chain->ResizeBuffers(1, 128, 72, Format::kUnknown));
    EXPECT_EQ(chain->Desc().width, 128u);
    // The buffer is fetched again, since the earlier one was let go before the resize.
    EXPECT_EQ(chain->GetBuffer()->Desc().height, 72u);
    EXPECT_TRUE(chain->Present(0));
}

TEST_F(DeviceTest, fullScreenStateFollowsTheRequest) {
    auto chain = SwapChain::Create(Dev(), {kWidth, kHeight});
    ASSERT_NE(chain, nullptr);
    EXPECT_FALSE(chain->GetFullscreenState());
    // A window system may turn the request down, so a refusal is accepted; the final check then
    // still requires the windowed state.
    if (chain->SetFullscreenState(true)) {
        EXPECT_TRUE(chain->GetFullscreenState());
        EXPECT_TRUE(chain->SetFullscreenState(false));
    }
    EXPECT_FALSE(chain->GetFullscreenState());
}

TEST_F(DeviceTest, contextMovesToAWorkerThreadAndBack) {
    auto target = MakeTarget();
    EXPECT_TRUE(HoldsDrawingContext());
    // An OpenGL context can be current on one thread at a time, so this thread must give it up
    // before the worker can take it.
    ASSERT_TRUE(Dev().MakeCurrent(false));
    EXPECT_FALSE(HoldsDrawingContext());
    bool drawn = false;
    bool currentThere = false;
    std::thread worker([&] {
        // Returning early leaves drawn false, which the assertion after the join reports on the
        // main thread.
        if (!Dev().MakeCurrent()) {
            return;
        }
        currentThere = HoldsDrawingContext();
        const float green[4] = {0, 1, 0, 1};
        Context().ClearRenderTargetView(target.view.get(), green);
        // Hands the clear to the driver before the context leaves this thread.
        Context().Flush();
        drawn = Dev().MakeCurrent(false);
    });
    // The join also makes the worker's writes to the plain bools visible here, so they need no
    // lock or atomic.
    worker.join();
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(currentThere);
    EXPECT_FALSE(HoldsDrawingContext());
    // The read-back below needs the context on this thread again.
    ASSERT_TRUE(Dev().MakeCurrent());
    EXPECT_TRUE(HoldsDrawingContext());
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*target.texture), 1, 1), {0, 255, 0, 255}));
}

TEST_F(DeviceTest, objectsLetGoOnAThreadWithoutTheContextAreReleasedLater) {
    auto target = MakeTarget();
    // Copied now because the view is gone by the time the name is tested again.
    const std::uint32_t name = target.view->Name();
    ASSERT_TRUE(glIsTexture(name));
    std::thread other([&target] { target = {}; }); // no context on this thread
    other.join();
    EXPECT_TRUE(glIsTexture(name)) << "nothing was released without the context";
    // Making the context current is what carries out the postponed releases, even though this
    // thread never gave it up.
    ASSERT_TRUE(Dev().MakeCurrent());
    EXPECT_FALSE(glIsTexture(name));
}

} // namespace
} // namespace platform::gpu::testing
