// Creation on threads that have no context, as Direct3D allows: objects made and filled there are
// drawn on the main thread; many threads create at once; the last holder may let go anywhere.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/Shaders.h"
#include "platform/os/DebugLog.h"

#include <epoxy/gl.h>

#include <thread>

namespace platform::gpu::testing {
namespace {

// Fetching by integer pixel position leaves filtering and address modes out of the result, so each
// pixel can be compared exactly. The image must be as large as the target.
constexpr std::string_view kFetchPs = R"(#version 450
layout(binding = 0) uniform sampler2D image;
layout(location = 0) out vec4 target;
void main() { target = texelFetch(image, ivec2(gl_FragCoord.xy), 0); }
)";

// Input locations 0 and 6 have to agree with the elements built from the vertex-format mask below;
// 65 is 64 + 1, with bits 0 and 6 set.
constexpr std::string_view kColorVs = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 6) in vec4 color;
layout(location = 0) out vec4 vertexColor;
void main() {
    vertexColor = color;
    gl_Position = vec4(position, 1.0);
}
)";

// Position and colour: vertex-format mask 65.
constexpr std::uint32_t kPositionColor = 65;

// Seven packed floats, 28 bytes. The size is used as the stride, so the member order must stay as
// the input layout describes it.
struct Vertex {
    float position[3];
    float color[4];
};

// Texel (x, y) of the image of `seed`; every texel differs from its neighbours.
Rgba8 Texel(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // The casts wrap modulo 256, which is intended. Texel (1, 2) of seed 10 is 4 + 10 = 14, 14 +
    // 30 = 44 and 3 + 50 = 53.
    return {std::uint8_t(x * 4 + seed), std::uint8_t(y * 7 + seed * 3), std::uint8_t((x ^ y) + seed * 5),
            255};
}

// MakeImage and MakeQuads create objects and touch no drawing state, so the tests run them on
// worker threads. The two drawing helpers go through Context() and are called on the main thread.
class WorkerThreadsTest : public GpuTest {
protected:
    // A target-sized immutable texture of the image of `seed`, with its view.
    struct Image {
        std::shared_ptr<Texture2D> texture;
        std::shared_ptr<ShaderResourceView> view;
    };
    Image MakeImage(std::uint32_t seed) {
        std::vector<std::uint8_t> texels;
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const Rgba8 texel = Texel(x, y, seed);
                texels.insert(texels.end(), texel.begin(), texel.end());
            }
        }
        Texture2DDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.format = Format::kR8G8B8A8Unorm;
        desc.usage = Usage::kImmutable;
        desc.bindFlags = kBindShaderResource;
        // The texels live in a local vector, so creation has to take its copy before this function
        // returns.
        const SubresourceData initial{texels.data(), kWidth * 4};
        Image image;
        image.texture = Dev().CreateTexture2D(desc, &initial);
        // A failure is not reported here but shows as a null view, which callers check once back
        // on their own thread.
        if (image.texture != nullptr) {
            image.view = Dev().CreateShaderResourceView(image.texture.get());
        }
        return image;
    }

    // Draws `view` texel for texel into a fresh target and checks every pixel.
    void ExpectDrawnTexelForTexel(ShaderResourceView& view, std::uint32_t seed) {
        const Target target = MakeTarget();
        BindTargets({target.view.get()});
        ShaderResourceView* views[] = {&view};
        Context().PSSetShaderResources(0, 1, views);
        DrawFullScreen(*m_fetch);
        const std::vector<std::uint8_t> pixels = ReadBack(*target.texture);
        // Counting mismatches gives one message per image instead of one per pixel.
        int wrong = 0;
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                wrong += Pixel(pixels, x, y) != Texel(x, y, seed) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "image " << seed;
    }

    // Two clockwise quads, the left half red and the right half blue, with what draws them.
    struct Quads {
        std::shared_ptr<Buffer> vertices;
        std::shared_ptr<VertexShader> vs;
        std::shared_ptr<PixelShader> ps;
        std::shared_ptr<InputLayout> layout;
    };
    Quads MakeQuads() {
        std::vector<Vertex> vertices;
        for (const float left : {-1.0f, 0.0f}) {
            const float red = left < 0 ? 1.0f : 0.0f;
            // Two triangles, each running bottom-left, top-left, top-right or bottom-left,
            // top-right, bottom-right, clockwise with y pointing up. Adding left places the quad
            // at x -1 to 0 or 0 to 1.
            const float corners[6][2] = {{0, -1}, {0, 1}, {1, 1}, {0, -1}, {1, 1}, {1, -1}};
            for (const auto& corner : corners) {
                vertices.push_back({{left + corner[0], corner[1], 0.5f}, {red, 0, 1 - red, 1}});
            }
        }
        BufferDesc desc;
        desc.byteWidth = std::uint32_t(vertices.size() * sizeof(Vertex));
        desc.usage = Usage::kImmutable;
        desc.bindFlags = kBindVertexBuffer;
        const SubresourceData initial{vertices.data(), 0};
        Quads quads;
        quads.vertices = Dev().CreateBuffer(desc, &initial);
        quads.vs = CompileVs(kColorVs);
        quads.ps = CompilePs(kColorPs);
        // Returning an empty result on failure leaves layout null, so a caller can test that one
        // member for the whole set.
        if (quads.vertices == nullptr || quads.vs == nullptr || quads.ps == nullptr) {
            return {};
        }
        const auto elements = VertexFormatElements(kPositionColor);
        quads.layout = Dev().CreateInputLayout(elements.data(), std::uint32_t(elements.size()), *quads.vs);
        return quads;
    }

    // Draws the quads into a fresh target; the pixels not of the wanted colour.
    int WrongPixelsOfQuads(const Quads& quads) {
        const Target target = MakeTarget();
        BindTargets({target.view.get()});
        Buffer* buffers[] = {quads.vertices.get()};
        const std::uint32_t stride = sizeof(Vertex);
        const std::uint32_t offset = 0;
        // This draw does not use DrawFullScreen, so it sets the layout, vertex buffer, topology
        // and both shaders itself.
        Context().IASetInputLayout(quads.layout.get());
        Context().IASetVertexBuffers(0, 1, buffers, &stride, &offset);
        Context().IASetPrimitiveTopology(PrimitiveTopology::kTriangleList);
        Context().VSSetShader(quads.vs.get());
        Context().PSSetShader(quads.ps.get());
        // Two quads of six vertices each.
        Context().Draw(12, 0);
        const std::vector<std::uint8_t> pixels = ReadBack(*target.texture);
        int wrong = 0;
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                // The shared edge at x = 0 falls between two pixel columns, so no pixel centre
                // lies on it and the comparison can be exact.
                const Rgba8 wanted = x < kWidth / 2 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255};
                wrong += Pixel(pixels, x, y) != wanted ? 1 : 0;
            }
        }
        return wrong;
    }

    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_fetch = CompilePs(kFetchPs);
        ASSERT_NE(m_fetch, nullptr);
    }

    std::shared_ptr<PixelShader> m_fetch;
};

TEST_F(WorkerThreadsTest, aTextureMadeOnAPlainThreadIsSampledTexelForTexelOnTheMainThread) {
    Image image;
    std::thread worker([&] { image = MakeImage(1); });
    // Joining first makes the worker's writes to image visible here and ends its use of the
    // captured reference.
    worker.join();
    ASSERT_NE(image.view, nullptr);
    ExpectDrawnTexelForTexel(*image.view, 1);
}

TEST_F(WorkerThreadsTest, buffersShadersAndALayoutMadeOnAPlainThreadDrawOnTheMainThread) {
    Quads quads;
    std::thread worker([&] { quads = MakeQuads(); });
    worker.join();
    ASSERT_NE(quads.layout, nullptr);
    EXPECT_EQ(WrongPixelsOfQuads(quads), 0);
}

TEST_F(WorkerThreadsTest, manyThreadsCreatingAtOnceEachGetTheirOwnCompleteTexture) {
    constexpr std::uint32_t kThreads = 8;
    // Both vectors get their full size up front and each thread writes its own element, so the
    // workers need no lock and nothing is moved under them.
    std::vector<Image> images(kThreads);
    std::vector<std::shared_ptr<SamplerState>> samplers(kThreads);
    std::vector<std::thread> workers;
    for (std::uint32_t i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop variable changes while the threads run.
        workers.emplace_back([&, i] {
            // Seeds 10 to 17 give each thread a different image, so contents mixed up between
            // threads would fail the comparison.
            images[i] = MakeImage(i + 10);
            SamplerDesc desc;
            desc.filter = Filter::kMinMagMipPoint;
            samplers[i] = Dev().CreateSamplerState(desc);
        });
    }
    // All threads are joined before the first ASSERT, since leaving the test with a running
    // std::thread would end the program.
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (std::uint32_t i = 0; i < kThreads; ++i) {
        ASSERT_NE(images[i].view, nullptr) << i;
        EXPECT_EQ(samplers[i], samplers[0]) << "equal descriptions give one object on every thread";
        ExpectDrawnTexelForTexel(*images[i].view, i + 10);
    }
}

TEST_F(WorkerThreadsTest, objectsLetGoOnAPlainThreadAreReleasedOnTheDrawingContext) {
    Image image = MakeImage(2);
    ASSERT_NE(image.view, nullptr);
    auto vs = CompileVs(kColorVs);
    ASSERT_NE(vs, nullptr);
    const auto elements = VertexFormatElements(kPositionColor);
    auto layout = Dev().CreateInputLayout(elements.data(), std::uint32_t(elements.size()), *vs);
    ASSERT_NE(layout, nullptr);
    // The plain names are kept so that OpenGL can still be asked about them after the owning
    // objects are gone.
    const GLuint vertexArray = layout->VertexArray();
    const GLuint texture = image.texture->Name();
    ASSERT_TRUE(glIsVertexArray(vertexArray));
    std::thread worker([&] {
        // The worker drops the last holders of the texture, its view and the layout here. Vertex
        // arrays are not shared between OpenGL contexts, so this thread can't delete that one
        // itself.
        image = {};
        layout.reset();
        // A creation call on this thread binds a worker context, which must not take the vertex
        // array's name for one of its own.
        auto other = MakeImage(3);
        EXPECT_NE(other.view, nullptr);
    });
    worker.join();
    EXPECT_TRUE(glIsVertexArray(vertexArray)) << "released later, on the drawing context";
    // Creating and drawing on the main thread gives the waiting releases their chance to run;
    // after it both old names must be gone.
    ExpectDrawnTexelForTexel(*MakeImage(4).view, 4);
    EXPECT_FALSE(glIsVertexArray(vertexArray));
    EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(WorkerThreadsTest, deviceStartMakesEveryWorkerContext) {
    // Each shared context is made from the window's; a pool that stops after the first leaves
    // loader threads queueing for one context.
    m_device->ImmediateContext().ClearState();
    // The bindings are cleared and the fixture's shader dropped before the device goes, so a new
    // one can be made for the same window.
    m_fullScreenVs.reset();
    m_device.reset();
    std::string log;
    {
        // The inner block limits the capture to the creation of the device, keeping unrelated log
        // lines out of the checks.
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        m_device = Device::Create(*m_window);
    }
    ASSERT_NE(m_device, nullptr);
    // The result is judged by two phrases being absent from the log, so these strings must stay in
    // step with the wording of the messages.
    EXPECT_EQ(log.find("worker contexts made"), std::string::npos) << log;
    EXPECT_EQ(log.find("not current here"), std::string::npos) << log;
}

} // namespace
} // namespace platform::gpu::testing
