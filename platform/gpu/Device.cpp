/*
 * Turns Direct3D 11 style creation requests into OpenGL 4.5 objects wrapped in shared pointers. A
 * request first passes the failure-injection hook, and one that needs OpenGL then borrows a
 * context for the calling thread. The description is checked before any OpenGL object is made from
 * it, and a refusal is a debug line plus a null result. Blend, depth-stencil, rasterizer and
 * sampler states come from a locked cache, so equal descriptions share one object. Device::Create
 * must succeed before anything else here is used; it also sets the context-wide conventions the
 * rest relies on. A global generation number tells objects whether the device they were made under
 * still lives.
 */
#include "platform/gpu/Device.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/GlFormat.h"
#include "platform/gpu/GlRelease.h"
#include "platform/gpu/GlTransfer.h"
#include "platform/gpu/GlWorkerContexts.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace platform::gpu {
namespace {

// Ids start at 1, so 0 is never handed out. The counter is atomic because creation calls may come
// from several threads.
std::atomic<std::uint64_t> g_nextId{1};
// The device alive now (0: none), as a generation number that is never reused.
std::atomic<std::uint64_t> g_liveDevice{0};
// Generations also start at 1, since 0 means no device. If device 1 dies and device 2 follows,
// children of device 1 compare 1 with 2 and still count as orphaned.
std::atomic<std::uint64_t> g_nextDevice{1};

// glGetString returns null on an error, and building a std::string from null is undefined, so that
// case becomes an empty string.
std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? std::string(text) : std::string();
}

// The creation functions call this before they borrow a context or make an object, so an injected
// failure has nothing to undo.
bool Injected(CreateCall call, const char* what) {
    if (ScopedCreateFailure::ShouldFail(call)) {
        os::DebugPrint("%s: failure injected\n", what);
        return true;
    }
    return false;
}

// Counts the levels down to 1x1, led by the larger side with halves rounded down: 256x64 goes 256,
// 128, ... 1 and gives 9 levels; 5x3 goes 5, 2, 1 and gives 3.
std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    for (std::uint32_t size = std::max(width, height); size > 1; size /= 2) {
        ++levels;
    }
    return levels;
}

// Expects a mode that ValidAddressMode has accepted; any other value would come out as clamp to
// edge, because kClamp shares the final return.
GLenum AddressMode(TextureAddressMode mode) {
    switch (mode) {
    case TextureAddressMode::kWrap:
        return GL_REPEAT;
    case TextureAddressMode::kMirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddressMode::kBorder:
        return GL_CLAMP_TO_BORDER;
    case TextureAddressMode::kMirrorOnce:
        return GL_MIRROR_CLAMP_TO_EDGE;
    case TextureAddressMode::kClamp:
        break;
    }
    return GL_CLAMP_TO_EDGE;
}

// Direct3D numbers the address modes from 1, so a value of 0 left in a description is refused too.
bool ValidAddressMode(TextureAddressMode mode) {
    const auto value = static_cast<std::uint32_t>(mode);
    return value >= 1 && value <= 5;
}

// Compiles one stage; 0 on failure with the compiler's log on the debug log.
GLuint CompileShader(GLenum stage, const void* source, std::size_t size, const char* what) {
    // Refused here because the source is handed on as a pointer and a length, and an empty one has
    // nothing to compile.
    if (source == nullptr || size == 0) {
        os::DebugPrint("%s: no source\n", what);
        return 0;
    }
    const GLuint shader = glCreateShader(stage);
    const auto* text = static_cast<const GLchar*>(source);
    // The explicit length means the source needs no terminating zero, so a raw file buffer can be
    // passed.
    const auto length = static_cast<GLint>(size);
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        // The log length can be 0; at least one zero byte keeps the buffer non-empty and
        // log.c_str() terminated.
        std::string log(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        os::DebugPrint("%s: compile failed:\n%s\n", what, log.c_str());
        glDeleteShader(shader);
        return 0;
    }
    // The caller owns the returned shader and must delete it, or hand it to a shader object.
    return shader;
}

// The attribute locations a vertex shader reads, from a program of that stage alone.
bool ReflectInputs(GLuint shader, std::vector<int>& locations) {
    // Linking is what assigns and exposes input locations, so the shader is linked alone into a
    // throwaway program just to be queried. Locations are appended in the order the driver lists
    // them; CreateVertexShader sorts them.
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        GLint inputs = 0;
        glGetProgramInterfaceiv(program, GL_PROGRAM_INPUT, GL_ACTIVE_RESOURCES, &inputs);
        for (GLint i = 0; i < inputs; ++i) {
            const GLenum property = GL_LOCATION;
            GLint location = -1;
            glGetProgramResourceiv(program, GL_PROGRAM_INPUT, static_cast<GLuint>(i), 1, &property, 1,
                                   nullptr, &location);
            // Built-in inputs such as gl_VertexID are listed as active but have location -1. They
            // need no vertex buffer, so they must not reach the check in CreateInputLayout.
            if (location >= 0) {
                locations.push_back(location);
            }
        }
    } else {
        os::DebugPrint("CreateVertexShader: link failed:\n%s\n", ProgramLog(program).c_str());
    }
    // Runs on success and failure alike. The shader itself survives, because the caller goes on to
    // wrap it or delete it.
    glDetachShader(program, shader);
    glDeleteProgram(program);
    return ok == GL_TRUE;
}

// The values index the kNames, kCalls and kBinds tables in CreateView, so their order must match
// those tables.
enum ViewKind : int { kShaderResource = 0, kRenderTarget = 1, kDepthStencil = 2 };

} // namespace

// Takes the generation of the device alive at construction. An object built while none is alive
// stores 0 and never counts as having a live device.
DeviceChild::DeviceChild() : m_id(g_nextId.fetch_add(1)), m_device(g_liveDevice.load()) {}

// The test against 0 matters: once the device is gone g_liveDevice is 0 as well, and an object
// that stored 0 would otherwise match it.
bool DeviceChild::DeviceAlive() const {
    return m_device != 0 && m_device == g_liveDevice.load();
}

// Contexts other threads borrow for creation calls: the deploy thread and one more load at once;
// further threads wait their turn.
constexpr int kWorkerContexts = 2;

// One mutex guards all four lists. They hold strong references and nothing is evicted, so a state
// lives at least as long as the device and a repeated description yields the same pointer.
struct Device::StateCache {
    std::mutex lock;
    std::vector<std::shared_ptr<BlendState>> blend;
    std::vector<std::shared_ptr<DepthStencilState>> depthStencil;
    std::vector<std::shared_ptr<RasterizerState>> rasterizer;
    std::vector<std::shared_ptr<SamplerState>> samplers;
};

// Makes no OpenGL call. The context and the worker contexts are added by Create once the version
// has been checked.
Device::Device(window::Window& window) : m_window(window), m_states(std::make_unique<StateCache>()) {}

// The order matters: the cached states and the context drop their references first, so that
// objects released by them can still be deleted by the pending-release call. The generation is
// cleared last, so children see a live device during the teardown and a dead one afterwards. This
// also runs when Create gives up early, with m_context and m_workers still null.
Device::~Device() {
    m_states.reset();
    m_context.reset();
    ReleasePendingGlObjects();
    m_workers.reset();
    SetDrawingContext(nullptr);
    g_liveDevice.store(0);
}

std::unique_ptr<Device> Device::Create(window::Window& window) {
    if (Injected(CreateCall::kDevice, "Device::Create")) {
        return nullptr;
    }
    // Only one device may exist at a time. This is checked before the window's context is touched,
    // so a refused second call does not disturb the first device.
    if (g_liveDevice.load() != 0) {
        os::DebugPrint("Device::Create: a device exists already\n");
        return nullptr;
    }
    if (!window.MakeCurrent()) {
        os::DebugPrint("Device::Create: the window's OpenGL context cannot be made current\n");
        return nullptr;
    }
    std::unique_ptr<Device> device(new Device(window));
    // Published before the DeviceContext and any child is built, because children record the
    // generation in their constructor. From here on an early return destroys the device, which
    // resets the number to 0 and lets a later Create try again.
    g_liveDevice.store(g_nextDevice.fetch_add(1));
    device->m_info.glVersion = epoxy_gl_version();
    // epoxy reports the version as ten times the major plus the minor number: 4.5 is 45 and
    // passes, 4.3 is 43 and is refused.
    if (device->m_info.glVersion < 45) {
        os::DebugPrint("Device::Create: OpenGL 4.5 core is required, the context offers %d.%d\n",
                       device->m_info.glVersion / 10, device->m_info.glVersion % 10);
        return nullptr;
    }
    device->m_info.renderer = GlString(GL_RENDERER);
    device->m_info.vendor = GlString(GL_VENDOR);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A negative answer would turn into a huge unsigned limit; it is raised to 0, which makes
    // CreateTexture2D refuse every size instead.
    device->m_info.maxTextureSize = static_cast<std::uint32_t>(std::max(maxSize, 0));
    // Direct3D's conventions: depth 0..1 and row 0 at the top of every target and texture.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // The highest value of the index type, 0xFFFF or 0xFFFFFFFF, cuts a strip without a restart
    // index having to be set per draw, as in Direct3D.
    glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
    // Lets filtering blend across the edges of cube faces, as Direct3D 11 does; without it seams
    // show.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    SetTransferDefaults();
    SetDrawingContext(window.NativeContext());
    device->m_context = std::make_unique<DeviceContext>();
    device->m_workers = std::make_unique<GlWorkerContexts>(window, kWorkerContexts);
    // One check covers the OpenGL calls of the whole setup above; on failure the unique_ptr tears
    // the half-built device down.
    if (GlFailed("Device::Create")) {
        return nullptr;
    }
    return device;
}

// Releases pending objects only when the context has just become current, because deleting OpenGL
// names needs a current context. Giving the context up skips that step.
bool Device::MakeCurrent(bool current) {
    if (!m_window.MakeCurrent(current)) {
        return false;
    }
    if (current) {
        ReleasePendingGlObjects();
    }
    return true;
}

std::shared_ptr<Buffer> Device::CreateBuffer(const BufferDesc& desc, const SubresourceData* initialData) {
    if (Injected(CreateCall::kBuffer, "CreateBuffer")) {
        return nullptr;
    }
    // The scope holds a usable context for the calling thread until the function returns. It is
    // tested before any OpenGL call, since without a context those calls have no defined effect.
    const GlWorkerContexts::Scope gl(*m_workers, "CreateBuffer");
    if (!gl) {
        return nullptr;
    }
    // OpenGL errors stay queued until read. Clearing old ones keeps the GlFailed check below from
    // blaming this call for an earlier one.
    DiscardEarlierGlErrors();
    if (desc.byteWidth == 0) {
        os::DebugPrint("CreateBuffer: zero size\n");
        return nullptr;
    }
    // The storage made for immutable buffers below cannot be written later, so contents missing
    // now could never be supplied.
    if (desc.usage == Usage::kImmutable && (initialData == nullptr || initialData->sysMem == nullptr)) {
        os::DebugPrint("CreateBuffer: an immutable buffer needs initial data\n");
        return nullptr;
    }
    // Direct3D's rule, since shader constants are laid out in 16-byte registers: 32 bytes pass, 20
    // are refused.
    if ((desc.bindFlags & kBindConstantBuffer) != 0 && desc.byteWidth % 16 != 0) {
        os::DebugPrint("CreateBuffer: constant buffer size %u is not a multiple of 16\n", desc.byteWidth);
        return nullptr;
    }
    const void* data = initialData != nullptr ? initialData->sysMem : nullptr;
    // A staging buffer lives in CPU memory alone and has OpenGL name 0. It starts zeroed, so
    // reading one made without data gives zeros.
    if (desc.usage == Usage::kStaging) {
        auto buffer = std::make_shared<Buffer>(desc, 0);
        buffer->CpuCopy().assign(desc.byteWidth, 0);
        if (data != nullptr) {
            std::memcpy(buffer->CpuCopy().data(), data, desc.byteWidth);
        }
        return buffer;
    }
    GLuint name = 0;
    glCreateBuffers(1, &name);
    if (desc.usage == Usage::kImmutable) {
        // Flags of 0 allow neither mapping nor updates from the CPU, which matches immutable
        // usage.
        glNamedBufferStorage(name, desc.byteWidth, data, 0);
    } else {
        // Mutable storage lets a discard map hand back fresh memory instead of waiting.
        glNamedBufferData(name, desc.byteWidth, data,
                          desc.usage == Usage::kDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    }
    // The name is wrapped before the error check, so the failure path drops it together with the
    // Buffer.
    auto buffer = std::make_shared<Buffer>(desc, name);
    if (GlFailed("CreateBuffer")) {
        return nullptr;
    }
    return buffer;
}

std::shared_ptr<Texture2D> Device::CreateTexture2D(const Texture2DDesc& requested,
                                                   const SubresourceData* initialData) {
    if (Injected(CreateCall::kTexture2D, "CreateTexture2D")) {
        return nullptr;
    }
    const GlWorkerContexts::Scope gl(*m_workers, "CreateTexture2D");
    if (!gl) {
        return nullptr;
    }
    DiscardEarlierGlErrors();
    // Works on a copy because a mip count of 0 is replaced by the real one; the texture then
    // carries the resolved description.
    Texture2DDesc desc = requested;
    const GlFormat* format = FindGlFormat(desc.format);
    if (format == nullptr) {
        os::DebugPrint("CreateTexture2D: format %u is not supported\n", static_cast<unsigned>(desc.format));
        return nullptr;
    }
    if (desc.width == 0 || desc.height == 0 || desc.width > m_info.maxTextureSize ||
        desc.height > m_info.maxTextureSize || desc.arraySize == 0 || desc.arraySize > 2048 ||
        desc.sampleCount != 1) {
        os::DebugPrint("CreateTexture2D: bad size %ux%u x%u (samples %u)\n", desc.width, desc.height,
                       desc.arraySize, desc.sampleCount);
        return nullptr;
    }
    const bool cube = (desc.miscFlags & kResourceMiscTextureCube) != 0;
    if (cube && (desc.arraySize != 6 || desc.width != desc.height)) {
        os::DebugPrint("CreateTexture2D: a cube needs 6 square slices\n");
        return nullptr;
    }
    // The full chain is both the meaning of 0 and the upper limit: for 256x64 a request for 0
    // becomes 9, and 10 is refused.
    const std::uint32_t fullChain = FullMipCount(desc.width, desc.height);
    if (desc.mipLevels == 0) {
        desc.mipLevels = fullChain;
    }
    if (desc.mipLevels > fullChain) {
        os::DebugPrint("CreateTexture2D: %u mip levels for %ux%u\n", desc.mipLevels, desc.width, desc.height);
        return nullptr;
    }
    if (desc.usage == Usage::kImmutable && initialData == nullptr) {
        os::DebugPrint("CreateTexture2D: an immutable texture needs initial data\n");
        return nullptr;
    }
    const bool depth = (desc.bindFlags & kBindDepthStencil) != 0;
    // A format without a depth storage format cannot back a depth attachment; depthInternal is
    // also what the storage below is allocated with.
    if (depth && format->depthInternal == 0) {
        os::DebugPrint("CreateTexture2D: format %u cannot be a depth-stencil\n",
                       static_cast<unsigned>(desc.format));
        return nullptr;
    }
    // Dynamic textures keep a CPU copy of exactly one subresource, allocated further down, so mip
    // chains and arrays are refused.
    if (desc.usage == Usage::kStaging || desc.usage == Usage::kDynamic) {
        if (desc.usage == Usage::kDynamic && (desc.mipLevels != 1 || desc.arraySize != 1)) {
            os::DebugPrint("CreateTexture2D: a dynamic texture has one level and one slice\n");
            return nullptr;
        }
    }
    // All the data is checked before anything is allocated. Subresources are numbered level first,
    // then slice: with 3 levels and 2 slices, subresource 4 is level 1 of slice 1.
    if (initialData != nullptr) {
        for (std::uint32_t sub = 0; sub < desc.mipLevels * desc.arraySize; ++sub) {
            const std::uint32_t mip = sub % desc.mipLevels;
            const std::uint32_t width = std::max(desc.width >> mip, 1u);
            const std::uint32_t height = std::max(desc.height >> mip, 1u);
            // When the level is a single row the pitch is never used to step, so the caller may
            // leave it 0. Otherwise a pitch shorter than a row would make rows overlap.
            const bool oneRow = LevelSize(desc.format, width, height) == RowPitch(desc.format, width);
            if (initialData[sub].sysMem == nullptr ||
                (!oneRow && initialData[sub].sysMemPitch < RowPitch(desc.format, width))) {
                os::DebugPrint("CreateTexture2D: no data or a short row pitch for subresource %u\n", sub);
                return nullptr;
            }
        }
    }
    if (desc.usage == Usage::kStaging) {
        auto texture = std::make_shared<Texture2D>(desc, 0, 0, 0);
        // The offset of the subresource after the last one is the size of the whole packed copy.
        texture->CpuCopy().assign(texture->SubresourceOffset(texture->SubresourceCount()), 0);
        if (initialData != nullptr) {
            for (std::uint32_t sub = 0; sub < texture->SubresourceCount(); ++sub) {
                const std::uint32_t mip = sub % desc.mipLevels;
                const std::uint32_t pitch = RowPitch(desc.format, texture->MipWidth(mip));
                // Rows are counted as level size over row pitch rather than as the texel height,
                // so formats that store several texel lines in one row are copied correctly.
                const std::size_t rows =
                    LevelSize(desc.format, texture->MipWidth(mip), texture->MipHeight(mip)) / pitch;
                for (std::size_t row = 0; row < rows; ++row) {
                    // Source rows may be padded and the CPU copy is packed, so each side advances
                    // by its own pitch while only the packed length is copied.
                    std::memcpy(texture->CpuCopy().data() + texture->SubresourceOffset(sub) + row * pitch,
                                static_cast<const std::uint8_t*>(initialData[sub].sysMem) +
                                    row * initialData[sub].sysMemPitch,
                                pitch);
                }
            }
        }
        return texture;
    }
    // Six slices alone do not make a cube; without the misc flag they become a plain array. A
    // single slice is an ordinary 2D texture.
    const GLenum target =
        cube ? GL_TEXTURE_CUBE_MAP : (desc.arraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D);
    const GLenum storage = depth ? format->depthInternal : format->internal;
    GLuint name = 0;
    glCreateTextures(target, 1, &name);
    const auto levels = static_cast<GLsizei>(desc.mipLevels);
    const auto width = static_cast<GLsizei>(desc.width);
    const auto height = static_cast<GLsizei>(desc.height);
    // The glTextureStorage calls give immutable-format storage, which glTextureView in CreateView
    // requires of its source. For a cube the 2D call allocates all six faces.
    if (target == GL_TEXTURE_2D_ARRAY) {
        glTextureStorage3D(name, levels, storage, width, height, static_cast<GLsizei>(desc.arraySize));
    } else {
        glTextureStorage2D(name, levels, storage, width, height);
    }
    auto texture = std::make_shared<Texture2D>(desc, name, target, storage);
    if (GlFailed("CreateTexture2D")) {
        return nullptr;
    }
    if (desc.usage == Usage::kDynamic) {
        // The offset of subresource 1 equals the size of subresource 0, the only one a dynamic
        // texture has.
        texture->CpuCopy().assign(texture->SubresourceOffset(1), 0);
    }
    // Only the layout of this storage is fixed, not its contents, so immutable and default
    // textures alike are filled after allocation.
    if (initialData != nullptr) {
        for (std::uint32_t sub = 0; sub < texture->SubresourceCount(); ++sub) {
            UploadTexels(*texture, sub, SubresourceRect(*texture, sub), initialData[sub].sysMem,
                         initialData[sub].sysMemPitch);
        }
        if (GlFailed("CreateTexture2D initial data")) {
            return nullptr;
        }
    }
    return texture;
}

// Shared body of the three public view functions: fills in what the description leaves open,
// checks it against the texture, makes an OpenGL texture view over the same storage and wraps it
// in the class for the kind. A null description means the whole texture as far as the kind allows.
std::shared_ptr<TextureView> Device::CreateView(Texture2D* texture, const ViewDesc* requested, int kind) {
    static constexpr const char* kNames[] = {"CreateShaderResourceView", "CreateRenderTargetView",
                                             "CreateDepthStencilView"};
    static constexpr CreateCall kCalls[] = {CreateCall::kShaderResourceView, CreateCall::kRenderTargetView,
                                            CreateCall::kDepthStencilView};
    static constexpr std::uint32_t kBinds[] = {kBindShaderResource, kBindRenderTarget, kBindDepthStencil};
    const char* what = kNames[kind];
    if (Injected(kCalls[kind], what)) {
        return nullptr;
    }
    const GlWorkerContexts::Scope gl(*m_workers, what);
    if (!gl) {
        return nullptr;
    }
    DiscardEarlierGlErrors();
    // Staging textures have name 0 and exist only in CPU memory, so there is no storage to view.
    if (texture == nullptr || texture->Name() == 0) {
        os::DebugPrint("%s: no texture, or a staging texture\n", what);
        return nullptr;
    }
    const Texture2DDesc& textureDesc = texture->Desc();
    if ((textureDesc.bindFlags & kBinds[kind]) == 0) {
        os::DebugPrint("%s: the texture was not created with bind flag 0x%x\n", what, kBinds[kind]);
        return nullptr;
    }
    const bool cubeTexture = (textureDesc.miscFlags & kResourceMiscTextureCube) != 0;
    ViewDesc desc;
    if (requested != nullptr) {
        desc = *requested;
    } else {
        // The cube dimension is the default only for shader reads. As a render target or
        // depth-stencil, a cube's 6 slices are viewed as a 2D array.
        desc.dimension =
            cubeTexture && kind == kShaderResource
                ? ViewDimension::kTextureCube
                : (textureDesc.arraySize > 1 ? ViewDimension::kTexture2DArray : ViewDimension::kTexture2D);
    }
    // A typeless texture cannot serve as a depth attachment format by itself, so a depth view of
    // it defaults to the matching typed format. Other cases inherit the texture's format.
    if (desc.format == Format::kUnknown) {
        desc.format = textureDesc.format == Format::kR24G8Typeless && kind == kDepthStencil
                          ? Format::kD24UnormS8Uint
                          : textureDesc.format;
    }
    const GlFormat* format = FindGlFormat(desc.format);
    if (format == nullptr) {
        os::DebugPrint("%s: format %u is not supported\n", what, static_cast<unsigned>(desc.format));
        return nullptr;
    }
    if (desc.mostDetailedMip >= textureDesc.mipLevels) {
        os::DebugPrint("%s: mip %u of %u\n", what, desc.mostDetailedMip, textureDesc.mipLevels);
        return nullptr;
    }
    // Render-target and depth-stencil views cover exactly one level, whatever was asked. For
    // shader reads 0 means the rest of the chain: 5 levels seen from level 2 give 3.
    if (kind != kShaderResource || desc.mipLevels == 0) {
        desc.mipLevels = kind == kShaderResource ? textureDesc.mipLevels - desc.mostDetailedMip : 1;
    }
    // The min keeps the subtraction from wrapping: first slice 8 of a 6-slice texture gives 6 - 6
    // = 0, which the range check below then refuses.
    if (desc.arraySize == 0) {
        desc.arraySize = textureDesc.arraySize - std::min(desc.firstArraySlice, textureDesc.arraySize);
    }
    // A plain 2D view shows one slice, even if the description asks for more.
    if (desc.dimension == ViewDimension::kTexture2D) {
        desc.arraySize = 1;
    }
    if (desc.mostDetailedMip + desc.mipLevels > textureDesc.mipLevels || desc.arraySize == 0 ||
        desc.firstArraySlice + desc.arraySize > textureDesc.arraySize) {
        os::DebugPrint("%s: levels %u+%u, slices %u+%u outside the texture\n", what, desc.mostDetailedMip,
                       desc.mipLevels, desc.firstArraySlice, desc.arraySize);
        return nullptr;
    }
    if (desc.dimension == ViewDimension::kTextureCube && (kind != kShaderResource || desc.arraySize != 6)) {
        os::DebugPrint("%s: a cube view is a shader-resource view of 6 slices\n", what);
        return nullptr;
    }
    const bool depthStorage = (textureDesc.bindFlags & kBindDepthStencil) != 0;
    if (kind == kDepthStencil && format->plane == Plane::kColor) {
        os::DebugPrint("%s: format %u is not a depth format\n", what, static_cast<unsigned>(desc.format));
        return nullptr;
    }
    // Depth storage is viewed in its own format; the view's format only picks the plane read.
    const GLenum internal = depthStorage ? texture->StorageFormat() : format->internal;
    GLenum target = GL_TEXTURE_2D;
    if (desc.dimension == ViewDimension::kTextureCube) {
        target = GL_TEXTURE_CUBE_MAP;
    } else if (desc.dimension == ViewDimension::kTexture2DArray) {
        target = GL_TEXTURE_2D_ARRAY;
    }
    // glTextureView needs a name that has never been given a target, so the name comes from
    // glGenTextures; one from glCreateTextures would be rejected.
    GLuint name = 0;
    glGenTextures(1, &name);
    glTextureView(name, target, texture->Name(), internal, desc.mostDetailedMip, desc.mipLevels,
                  desc.firstArraySlice, desc.arraySize);
    if (GlFailed(what)) {
        // No wrapper owns the name yet, so it is deleted by hand here.
        glDeleteTextures(1, &name);
        return nullptr;
    }
    // Packed depth-stencil storage offers a shader one plane at a time, and this mode selects
    // which. It is set on the view, so a depth view and a stencil view of one texture can exist
    // side by side.
    if (depthStorage && texture->StorageFormat() == GL_DEPTH24_STENCIL8) {
        glTextureParameteri(name, GL_DEPTH_STENCIL_TEXTURE_MODE,
                            format->plane == Plane::kStencil ? GL_STENCIL_INDEX : GL_DEPTH_COMPONENT);
    }
    switch (format->swizzle) {
    // The stored channel is red, but Direct3D returns it as alpha: a stored 0.5 reads as (0, 0, 0,
    // 0.5).
    case Swizzle::kAlphaOnly: {
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTextureParameteriv(name, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        break;
    }
    // The alpha channel has no meaning in this format, so shaders read it as 1.
    case Swizzle::kOpaque:
        glTextureParameteri(name, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        break;
    // Direct3D shaders find the stencil value in green, while OpenGL delivers it in red: a stencil
    // of 7 reads as (0, 7, 0, 1).
    case Swizzle::kStencilInG: {
        const GLint swizzle[4] = {GL_ZERO, GL_RED, GL_ZERO, GL_ONE};
        glTextureParameteriv(name, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        break;
    }
    case Swizzle::kNone:
        break;
    }
    // Direct3D's sampling with no sampler bound: linear, clamped; integer data cannot be filtered.
    const bool filterable = !format->integer && format->plane != Plane::kStencil;
    glTextureParameteri(name, GL_TEXTURE_MIN_FILTER,
                        filterable ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glTextureParameteri(name, GL_TEXTURE_MAG_FILTER, filterable ? GL_LINEAR : GL_NEAREST);
    glTextureParameteri(name, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(name, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTextureParameteri(name, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    GlFailed(what);
    // The view receives a shared reference to its texture. The last constructor argument below
    // marks views that cannot be filtered, for which the sampler's point variant exists.
    auto shared = Retain(texture);
    switch (kind) {
    case kShaderResource:
        return std::make_shared<ShaderResourceView>(shared, desc, name, !filterable);
    case kRenderTarget:
        return std::make_shared<RenderTargetView>(shared, desc, name, !filterable);
    default:
        return std::make_shared<DepthStencilView>(shared, desc, name, !filterable);
    }
}

std::shared_ptr<ShaderResourceView> Device::CreateShaderResourceView(Texture2D* texture,
                                                                     const ViewDesc* desc) {
    // The cast is sound because CreateView builds the class that belongs to the kind passed in; a
    // null result stays null. The two functions below rely on the same pairing.
    return std::static_pointer_cast<ShaderResourceView>(CreateView(texture, desc, kShaderResource));
}

std::shared_ptr<RenderTargetView> Device::CreateRenderTargetView(Texture2D* texture, const ViewDesc* desc) {
    return std::static_pointer_cast<RenderTargetView>(CreateView(texture, desc, kRenderTarget));
}

std::shared_ptr<DepthStencilView> Device::CreateDepthStencilView(Texture2D* texture, const ViewDesc* desc) {
    return std::static_pointer_cast<DepthStencilView>(CreateView(texture, desc, kDepthStencil));
}

namespace {

// A linear search by whole description; returns the existing object or adds a new one. The caller
// must hold the cache lock. Samplers do not use it, because they need OpenGL objects and an error
// check before they may be stored.
template <typename State, typename Desc>
std::shared_ptr<State> FindOrAdd(std::vector<std::shared_ptr<State>>& cache, const Desc& desc) {
    for (const auto& state : cache) {
        if (state->Desc() == desc) {
            return state;
        }
    }
    cache.push_back(std::make_shared<State>(desc));
    return cache.back();
}

// Direct3D numbers the blend factors 1 to 19 with 12 and 13 unused, and the operations 1 to 5.
// Checking here keeps values without an OpenGL counterpart out of the cache.
bool ValidBlend(const RenderTargetBlendDesc& target) {
    const auto factorOk = [](Blend blend) {
        const auto value = static_cast<std::uint32_t>(blend);
        return value >= 1 && value <= 19 && value != 12 && value != 13;
    };
    const auto opOk = [](BlendOp op) {
        const auto value = static_cast<std::uint32_t>(op);
        return value >= 1 && value <= 5;
    };
    return factorOk(target.srcBlend) && factorOk(target.destBlend) && factorOk(target.srcBlendAlpha) &&
           factorOk(target.destBlendAlpha) && opOk(target.blendOp) && opOk(target.blendOpAlpha);
}

bool ValidCompare(ComparisonFunc func) {
    const auto value = static_cast<std::uint32_t>(func);
    return value >= 1 && value <= 8;
}

// Both faces are checked this way even when stencil testing is off, so a description must hold
// valid values throughout.
bool ValidStencil(const DepthStencilOpDesc& face) {
    const auto opOk = [](StencilOp op) {
        const auto value = static_cast<std::uint32_t>(op);
        return value >= 1 && value <= 8;
    };
    return opOk(face.stencilFailOp) && opOk(face.stencilDepthFailOp) && opOk(face.stencilPassOp) &&
           ValidCompare(face.stencilFunc);
}

} // namespace

// Builds only a description object, with no OpenGL call, so no context is borrowed. The same holds
// for the depth-stencil and rasterizer states.
std::shared_ptr<BlendState> Device::CreateBlendState(const BlendDesc& desc) {
    if (Injected(CreateCall::kBlendState, "CreateBlendState")) {
        return nullptr;
    }
    // Every target slot is checked, including slots whose blending is disabled.
    for (const RenderTargetBlendDesc& target : desc.renderTarget) {
        if (!ValidBlend(target)) {
            os::DebugPrint("CreateBlendState: a blend factor or operation is out of range\n");
            return nullptr;
        }
    }
    const std::lock_guard<std::mutex> lock(m_states->lock);
    return FindOrAdd(m_states->blend, desc);
}

std::shared_ptr<DepthStencilState> Device::CreateDepthStencilState(const DepthStencilDesc& desc) {
    if (Injected(CreateCall::kDepthStencilState, "CreateDepthStencilState")) {
        return nullptr;
    }
    // The write mask is either 0 (no depth writes) or 1 (all), so anything larger is refused.
    if (!ValidCompare(desc.depthFunc) || !ValidStencil(desc.frontFace) || !ValidStencil(desc.backFace) ||
        static_cast<std::uint32_t>(desc.depthWriteMask) > 1) {
        os::DebugPrint("CreateDepthStencilState: a function or operation is out of range\n");
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(m_states->lock);
    return FindOrAdd(m_states->depthStencil, desc);
}

std::shared_ptr<RasterizerState> Device::CreateRasterizerState(const RasterizerDesc& desc) {
    if (Injected(CreateCall::kRasterizerState, "CreateRasterizerState")) {
        return nullptr;
    }
    const auto cull = static_cast<std::uint32_t>(desc.cullMode);
    const auto fill = static_cast<std::uint32_t>(desc.fillMode);
    // Direct3D's numbering: cull modes run from 1 to 3, while fill modes start at 2, wireframe,
    // followed by 3, solid.
    if (cull < 1 || cull > 3 || fill < 2 || fill > 3) {
        os::DebugPrint("CreateRasterizerState: cull mode %u or fill mode %u out of range\n", cull, fill);
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(m_states->lock);
    return FindOrAdd(m_states->rasterizer, desc);
}

std::shared_ptr<SamplerState> Device::CreateSamplerState(const SamplerDesc& desc) {
    if (Injected(CreateCall::kSamplerState, "CreateSamplerState")) {
        return nullptr;
    }
    const GlWorkerContexts::Scope gl(*m_workers, "CreateSamplerState");
    if (!gl) {
        return nullptr;
    }
    // Taken after the context is borrowed, so a thread waiting for a free context does not block
    // the others' state creation. It is held to the end, so two threads asking for the same
    // sampler cannot both create it.
    const std::lock_guard<std::mutex> lock(m_states->lock);
    DiscardEarlierGlErrors();
    // Searched before validation, which is fine because only descriptions that passed it are ever
    // stored.
    for (const auto& sampler : m_states->samplers) {
        if (sampler->Desc() == desc) {
            return sampler;
        }
    }
    const auto filter = static_cast<std::uint32_t>(desc.filter);
    // The filter is a bit field, and 0xD5 is the sum of the bits decoded below: 0x80, 0x40, 0x10,
    // 0x04 and 0x01. So 0x15 (all linear) passes, while 0x02 or 0x100 is refused.
    if ((filter & ~0xD5u) != 0 || !ValidAddressMode(desc.addressU) || !ValidAddressMode(desc.addressV) ||
        !ValidAddressMode(desc.addressW) || desc.maxAnisotropy > 16 || !ValidCompare(desc.comparisonFunc)) {
        os::DebugPrint("CreateSamplerState: filter 0x%x, address modes or anisotropy %u out of range\n",
                       filter, desc.maxAnisotropy);
        return nullptr;
    }
    // Anisotropic filtering implies linear in all three directions. Filter 0x14 has the minify and
    // magnify bits but not the mip bit, so it becomes GL_LINEAR_MIPMAP_NEAREST with GL_LINEAR
    // magnification.
    const bool anisotropic = (filter & 0x40) != 0;
    const bool minLinear = anisotropic || (filter & 0x10) != 0;
    const bool magLinear = anisotropic || (filter & 0x04) != 0;
    const bool mipLinear = anisotropic || (filter & 0x01) != 0;
    // The second object, point-filtered and without comparison, serves units that hold integer
    // views (stencil planes): OpenGL treats a filtering sampler there as an incomplete texture.
    GLuint names[2] = {};
    glCreateSamplers(2, names);
    for (int variant = 0; variant < 2; ++variant) {
        const GLuint name = names[variant];
        const bool point = variant == 1;
        glSamplerParameteri(
            name, GL_TEXTURE_MIN_FILTER,
            minLinear && !point
                ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                : (mipLinear && !point ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST));
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, magLinear && !point ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressMode(desc.addressU)));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressMode(desc.addressV)));
        glSamplerParameteri(name, GL_TEXTURE_WRAP_R, static_cast<GLint>(AddressMode(desc.addressW)));
        glSamplerParameterf(name, GL_TEXTURE_LOD_BIAS, desc.mipLodBias);
        glSamplerParameterf(name, GL_TEXTURE_MIN_LOD, desc.minLod);
        glSamplerParameterf(name, GL_TEXTURE_MAX_LOD, desc.maxLod);
        glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, desc.borderColor.data());
        // The anisotropy parameter exists only with the extension or from OpenGL 4.6 on; elsewhere
        // setting it would raise an error and fail the whole call.
        if (!point &&
            (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_gl_version() >= 46)) {
            // OpenGL rejects values below 1, so an anisotropy of 0 is raised to 1. Non-anisotropic
            // filters get 1, which switches the effect off.
            glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                anisotropic ? static_cast<float>(std::max(desc.maxAnisotropy, 1u)) : 1.0f);
        }
        if (!point && (filter & 0x80) != 0) {
            glSamplerParameteri(name, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glSamplerParameteri(
                name, GL_TEXTURE_COMPARE_FUNC,
                static_cast<GLint>(GlCompareFunc(static_cast<std::uint32_t>(desc.comparisonFunc))));
        }
    }
    auto sampler = std::make_shared<SamplerState>(desc, names[0], names[1]);
    if (GlFailed("CreateSamplerState")) {
        return nullptr;
    }
    // Stored only after the error check, so a failed sampler is never handed out to later callers.
    m_states->samplers.push_back(sampler);
    return sampler;
}

std::shared_ptr<VertexShader> Device::CreateVertexShader(const void* source, std::size_t size) {
    if (Injected(CreateCall::kVertexShader, "CreateVertexShader")) {
        return nullptr;
    }
    const GlWorkerContexts::Scope gl(*m_workers, "CreateVertexShader");
    if (!gl) {
        return nullptr;
    }
    const GLuint shader = CompileShader(GL_VERTEX_SHADER, source, size, "CreateVertexShader");
    if (shader == 0) {
        return nullptr;
    }
    std::vector<int> inputs;
    if (!ReflectInputs(shader, inputs)) {
        // Up to this point the shader belongs to this function; on success it passes to the
        // VertexShader below.
        glDeleteShader(shader);
        return nullptr;
    }
    std::sort(inputs.begin(), inputs.end());
    return std::make_shared<VertexShader>(ShaderStage::kVertex, shader, std::move(inputs));
}

std::shared_ptr<PixelShader> Device::CreatePixelShader(const void* source, std::size_t size) {
    if (Injected(CreateCall::kPixelShader, "CreatePixelShader")) {
        return nullptr;
    }
    const GlWorkerContexts::Scope gl(*m_workers, "CreatePixelShader");
    if (!gl) {
        return nullptr;
    }
    const GLuint shader = CompileShader(GL_FRAGMENT_SHADER, source, size, "CreatePixelShader");
    if (shader == 0) {
        return nullptr;
    }
    // The list of input locations stays empty, because only vertex shaders are matched against an
    // input layout.
    return std::make_shared<PixelShader>(ShaderStage::kPixel, shader, std::vector<int>{});
}

// Translates semantic names into attribute locations and fixes the offsets. It makes no OpenGL
// call, so it needs no context. A count of 0 is allowed and gives a usable layout if the shader
// reads no attributes.
std::shared_ptr<InputLayout> Device::CreateInputLayout(const InputElementDesc* elements, std::uint32_t count,
                                                       const VertexShader& shader) {
    if (Injected(CreateCall::kInputLayout, "CreateInputLayout")) {
        return nullptr;
    }
    if (count > 16 || (count > 0 && elements == nullptr)) {
        os::DebugPrint("CreateInputLayout: %u elements\n", count);
        return nullptr;
    }
    std::vector<ResolvedInputElement> resolved;
    // Holds, per input slot, the byte just past the last element placed there, which is where an
    // appended element goes.
    std::uint32_t slotEnd[16] = {};
    for (std::uint32_t i = 0; i < count; ++i) {
        const InputElementDesc& element = elements[i];
        const int location = SemanticLocation(element.semanticName, element.semanticIndex);
        const GlVertexFormat* format = FindGlVertexFormat(element.format);
        if (location < 0 || format == nullptr || element.inputSlot >= 16) {
            os::DebugPrint("CreateInputLayout: element %u (%s%u, format %u, slot %u) is not supported\n", i,
                           element.semanticName != nullptr ? element.semanticName : "", element.semanticIndex,
                           static_cast<unsigned>(element.format), element.inputSlot);
            return nullptr;
        }
        // Two elements at one location would feed the same attribute twice. The comparison is by
        // resolved location, not by name.
        for (const ResolvedInputElement& other : resolved) {
            if (other.location == location) {
                os::DebugPrint("CreateInputLayout: %s%u appears twice\n", element.semanticName,
                               element.semanticIndex);
                return nullptr;
            }
        }
        ResolvedInputElement entry;
        entry.location = location;
        entry.format = element.format;
        entry.inputSlot = element.inputSlot;
        // In one slot, a 12-byte element appended at 0 ends at 12, so a following 8-byte one lands
        // at 12 and ends at 20. An explicit offset moves the end too, and later appends continue
        // from there.
        entry.offset = element.alignedByteOffset == kAppendAlignedElement ? slotEnd[element.inputSlot]
                                                                          : element.alignedByteOffset;
        entry.perInstance = element.inputSlotClass == InputClassification::kPerInstanceData;
        // The step rate has a meaning only for per-instance data; per-vertex elements get 0
        // whatever the description says.
        entry.stepRate = entry.perInstance ? element.instanceDataStepRate : 0;
        slotEnd[element.inputSlot] = entry.offset + FormatElementBytes(element.format);
        resolved.push_back(entry);
    }
    // Each location the shader reads must be supplied, or it would read an attribute no buffer
    // feeds. Elements the shader does not read are accepted, so one layout can describe more than
    // one shader needs.
    for (const int location : shader.InputLocations()) {
        const bool found =
            std::any_of(resolved.begin(), resolved.end(),
                        [location](const ResolvedInputElement& e) { return e.location == location; });
        if (!found) {
            os::DebugPrint(
                "CreateInputLayout: the shader reads location %d, which the layout does not give\n",
                location);
            return nullptr;
        }
    }
    return std::make_shared<InputLayout>(std::move(resolved));
}

} // namespace platform::gpu
