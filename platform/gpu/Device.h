#pragma once
// The device: creates every GPU object, over the OpenGL 4.5 core context of a window. As with
// Direct3D 11, creation calls may be made on any thread: a thread without a current context borrows
// one of the device's worker contexts (same share group) for the call, and the object is complete
// for drawing when the call returns. Everything else (the immediate context, swap chain) is used on
// the thread the context is current on; MakeCurrent moves it between threads (the main thread and
// the render worker). The last holder of an object may let go of it on any thread. One device
// exists at a time; objects that outlive it release nothing. Create and destroy the device on the
// main thread, before its window is destroyed, with no creation call running.

#include "platform/gpu/GlRelease.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/States.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::window {
class Window;
}

namespace platform::gpu {

class DeviceContext;
class GlWorkerContexts;

struct DeviceInfo {
    int glVersion = 0; // major * 10 + minor
    std::string renderer;
    std::string vendor;
    std::uint32_t maxTextureSize = 0; // largest width or height of a texture
};

class Device {
public:
    // Null when the window has no usable OpenGL 4.5 core context (reason on the debug log).
    static std::unique_ptr<Device> Create(window::Window& window);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    DeviceContext& ImmediateContext() { return *m_context; }
    window::Window& GetWindow() const { return m_window; }
    const DeviceInfo& Info() const { return m_info; }
    // Binds the GL context to the calling thread, or releases it from the calling thread.
    bool MakeCurrent(bool current = true);

    // Each returns null on failure, with the reason on the debug log. `initialData` holds one entry
    // per subresource (CalcSubresource order) or is null; immutable resources require it.
    std::shared_ptr<Buffer> CreateBuffer(const BufferDesc& desc,
                                         const SubresourceData* initialData = nullptr);
    std::shared_ptr<Texture2D> CreateTexture2D(const Texture2DDesc& desc,
                                               const SubresourceData* initialData = nullptr);
    // A null desc views the whole texture in its own format (a cube view for cube textures).
    std::shared_ptr<ShaderResourceView> CreateShaderResourceView(Texture2D* texture,
                                                                 const ViewDesc* desc = nullptr);
    std::shared_ptr<RenderTargetView> CreateRenderTargetView(Texture2D* texture,
                                                             const ViewDesc* desc = nullptr);
    std::shared_ptr<DepthStencilView> CreateDepthStencilView(Texture2D* texture,
                                                             const ViewDesc* desc = nullptr);

    // Equal descriptions give the same object, as the Direct3D runtime does.
    std::shared_ptr<BlendState> CreateBlendState(const BlendDesc& desc);
    std::shared_ptr<DepthStencilState> CreateDepthStencilState(const DepthStencilDesc& desc);
    std::shared_ptr<RasterizerState> CreateRasterizerState(const RasterizerDesc& desc);
    std::shared_ptr<SamplerState> CreateSamplerState(const SamplerDesc& desc);

    // `source` is GLSL 4.50 text (not necessarily terminated); compile errors go to the debug log.
    std::shared_ptr<VertexShader> CreateVertexShader(const void* source, std::size_t size);
    std::shared_ptr<PixelShader> CreatePixelShader(const void* source, std::size_t size);
    // Fails when an input of `shader` has no element, or an element is malformed.
    std::shared_ptr<InputLayout> CreateInputLayout(const InputElementDesc* elements, std::uint32_t count,
                                                   const VertexShader& shader);

private:
    explicit Device(window::Window& window);
    std::shared_ptr<TextureView> CreateView(Texture2D* texture, const ViewDesc* desc, int kind);

    window::Window& m_window;
    DeviceInfo m_info;
    std::unique_ptr<DeviceContext> m_context;
    struct StateCache;
    std::unique_ptr<StateCache> m_states;
    std::unique_ptr<GlWorkerContexts> m_workers;
};

} // namespace platform::gpu
