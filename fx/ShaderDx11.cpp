/*
 * Keeps the effect shader table and the constants the shaders read. Init registers a program for
 * each table entry with a tag and a mask and creates four constant buffers. When drawing,
 * SelectShader turns an index into a tag on the one shared accessor, and the renderer looks up the
 * program by that tag and the vertex mask. Setters only change copies in memory and mark their
 * group dirty; Apply uploads and binds the marked groups. The renderer also reads the dirty bits
 * to decide whether draws can merge.
 */
#include "fx/ShaderDx11.h"

#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "fx/RenderDx11.h"
#include "fx/Shader/FxShaders.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"
#include "Source_Dx11/Graphic/RenderDevice.h"

#include <cmath>
#include <cstring>
#include <string>

namespace Fx {
namespace {

constexpr std::uint32_t Tag(const char (&text)[5]) { return MakeShaderTag(text); }

// The position is the shader index, so entries must not move. Only 26 are written; 26 to 42 are
// zero-filled, which leaves the second set empty. Entries with mask 0 have a tag to select but
// Init registers no program for them.
const fxShaderEntry kEntries[kShaderTableSize] = {
    {Tag("3d00"), 0},     {Tag("3d00"), 0},     {Tag("3d00"), 0},     {Tag("3d00"), 0},     {Tag("3d00"), 0},
    {Tag("3d00"), 0},     {Tag("3d00"), 0},     {Tag("3d00"), 0},     {Tag("3d00"), 0},     {Tag("fxcl"), 0x41},
    {Tag("fxct"), 0x241}, {Tag("fxcm"), 0x641}, {Tag("fxps"), 0},     {Tag("fxbb"), 0x2c1}, {Tag("fxbl"), 0x2c9},
    {Tag("fxbs"), 0x2c1}, {Tag("fxbm"), 0x6c1}, {Tag("fxmg"), 0x2c1}, {Tag("fxbd"), 0x641}, {Tag("ftct"), 0x249},
    {Tag("fttn"), 0x249}, {Tag("ftmg"), 0x249}, {Tag("ftra"), 0x249}, {Tag("ftrm"), 0x249}, {Tag("ftam"), 0x249},
    {Tag("ftma"), 0x249},
};

// Must match what Apply uploads: four matrices (4 x 64), three vectors (3 x 16), sixteen floats
// (64), and two matrices with a vector (64 + 64 + 16).
constexpr std::uint32_t kBufferSizes[4] = {256, 48, 64, 144};

// The first character sits in the lowest byte: 0x6c637866 reads "fxcl".
std::string TagText(std::uint32_t tag) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        text[static_cast<std::size_t>(i)] = static_cast<char>((tag >> (8 * i)) & 0xff);
    }
    return text;
}

// One stage of one program; false, with a log line naming tag and mask, when there is no source or
// the device refuses it.
bool RegisterStage(std::uint32_t tag, std::uint32_t mask, bool pixel, platform::gpu::Device& device) {
    const std::string text = TagText(tag);
    const EmbeddedShader* source = FindFxShader(text.c_str(), mask, pixel);
    const char* stage = pixel ? "pixel" : "vertex";
    if (source == nullptr) {
        platform::os::DebugPrint("Fx::InitShader: no %s shader source for %s mask 0x%x\n", stage, text.c_str(), mask);
        return false;
    }
    const std::size_t size = std::strlen(source->m_Source);
    const int index = pixel ? RegisterPsShader(tag, mask, source->m_Source, size, device)
                            : RegisterVsShader(tag, mask, source->m_Source, size, device);
    if (index < 0) {
        platform::os::DebugPrint("Fx::InitShader: the device refused the %s shader %s mask 0x%x\n", stage,
                                 text.c_str(), mask);
        return false;
    }
    return true;
}

void Plain(float out[16], const Matrix44& m) { std::memcpy(out, &m, sizeof(Matrix44)); }

} // namespace

// Both stages are tried before the results are joined, so a program lacking both gets a log line
// for each.
bool RegisterProgram(std::uint32_t tag, std::uint32_t mask, platform::gpu::Device& device) {
    const bool vertex = RegisterStage(tag, mask, false, device);
    const bool pixel = RegisterStage(tag, mask, true, device);
    return vertex && pixel;
}

std::atomic<std::uint32_t> fxShaderVariant{0};

// An index out of range gives an entry with tag 0 instead of failing, so the reference is valid
// for any index.
const fxShaderEntry& GetShaderEntry(std::int32_t index) {
    static const fxShaderEntry kEmpty{0, 0};
    if (index < 0 || index >= kShaderTableSize) {
        return kEmpty;
    }
    return index < static_cast<std::int32_t>(std::size(kEntries)) ? kEntries[index] : kEmpty;
}

void fxShaderAccessorDx11::SetTexture(Vyxlib::CTextureBase* texture, std::uint32_t sampler, std::int32_t slot) {
    GetRenderInstance().SetTexture(texture, sampler, slot);
}

void fxShaderAccessorDx11::SetModelMatrix(const Matrix44& m) { GetShaderSet().SetModelMatrix(m); }

void fxShaderAccessorDx11::SetTextureMatrix(const Matrix44& m, std::int32_t index) {
    GetShaderSet().SetTextureMatrix(m, index);
}

fxShaderDx11::fxShaderDx11() { SetDefaults(); }

fxShaderDx11::~fxShaderDx11() = default;

// The light direction has length 1, as each component squared is 1/3. Nothing is marked dirty, so
// these values reach the device only after SetAllDirty, which the renderer calls on each shader
// change, or after a setter marks their group.
void fxShaderDx11::SetDefaults() {
    m_view = m_projection = m_model = kIdentityMatrix;
    m_texture[0] = m_texture[1] = kIdentityMatrix;
    m_eye = {0.0f, 0.0f, 0.0f, 1.0f};
    m_colorScale = {1.0f, 1.0f, 1.0f, 1.0f};
    const float d = -1.0f / std::sqrt(3.0f);
    m_lightDirection = {d, d, d, 1.0f / std::sqrt(3.0f)};
    m_lightColor = {1.0f, 1.0f, 1.0f, 1.0f};
    m_ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    std::memset(m_params, 0, sizeof(m_params));
    m_params[1] = 0.1f;
    m_params[3] = 0.0002f;
    m_dirty = 0;
}

bool fxShaderDx11::Init(platform::gpu::Device* device) {
    fxShaderVariant.store(0);
    bool ok = true;
    if (device != nullptr) {
        for (std::int32_t i = 0; i < kShaderTableSize; ++i) {
            const fxShaderEntry& e = GetShaderEntry(i);
            if (e.tag == 0 || e.mask == 0) {
                continue;
            }
            // The call stands left of `&& ok` so that one failure does not keep the remaining
            // programs from being registered and logged.
            ok = RegisterProgram(e.tag, e.mask, *device) && ok;
            if (e.mask == 0x249) {
                // Skinned effect models take the rigid programs.
                ok = RegisterProgram(e.tag, kMaskSkinnedModel, *device) && ok;
            }
        }
        for (int b = 0; b < 4; ++b) {
            platform::gpu::BufferDesc desc;
            desc.byteWidth = kBufferSizes[b];
            desc.usage = platform::gpu::Usage::kDefault;
            desc.bindFlags = platform::gpu::kBindConstantBuffer;
            m_buffers[b] = device->CreateBuffer(desc);
            if (m_buffers[b] == nullptr) {
                platform::os::DebugPrint("Fx::InitShader: the device refused constant buffer %d (%u bytes)\n", b,
                                         kBufferSizes[b]);
                ok = false;
            }
        }
    }
    SetDefaults();
    return ok;
}

// Releases only the constant buffers. Registered programs are not touched, and a later Apply finds
// null buffers and uploads nothing.
void fxShaderDx11::Exit() {
    fxShaderVariant.store(0);
    for (auto& buffer : m_buffers) {
        buffer.reset();
    }
}

std::uint32_t fxShaderDx11::GetShaderTag(std::int32_t index) const { return GetShaderEntry(index).tag; }

// An equal matrix leaves the group clean, which lets list draws go on merging. The comparison is
// by bits: 0.0 against -0.0 counts as a change, an identical NaN does not.
void fxShaderDx11::SetMatrix(Matrix44& slot, const Matrix44& m, std::uint32_t bit) {
    if (std::memcmp(&slot, &m, sizeof(Matrix44)) != 0) {
        slot = m;
        m_dirty |= bit;
    }
}

void fxShaderDx11::SetVector(Vector4& slot, const Vector4& v, std::uint32_t bit) {
    if (std::memcmp(&slot, &v, sizeof(Vector4)) != 0) {
        slot = v;
        m_dirty |= bit;
    }
}

// `index` must lie within the 16 floats; the public setters pass 0 to 4.
void fxShaderDx11::SetParam(std::int32_t index, float v) {
    if (std::memcmp(&m_params[index], &v, sizeof(float)) != 0) {
        m_params[index] = v;
        m_dirty |= kDirtyParams;
    }
}

// Only the lowest bit of the index counts, so index 2 addresses matrix 0.
void fxShaderDx11::SetTextureMatrix(const Matrix44& m, std::int32_t index) {
    SetMatrix(m_texture[index & 1], m, kDirtyTexture);
}

// Vectors are rows, so the transform applied first stands on the left: view before projection
// here, and model before both in the next method.
Matrix44 fxShaderDx11::GetViewProjectionMatrix() const {
    Matrix44 r;
    MatrixMultiply(&r, m_view, m_projection);
    return r;
}

Matrix44 fxShaderDx11::GetModelViewProjectionMatrix() const {
    Matrix44 r;
    MatrixMultiply(&r, m_model, GetViewProjectionMatrix());
    return r;
}

// Inverting the view gives the camera's placement in the world. Clearing the translation row
// leaves its orientation, so a quad's corners turned by this face the camera and can then be moved
// to the particle's position.
Matrix44 fxShaderDx11::GetBillboardMatrix() const {
    Matrix44 inverse;
    Vector4 determinant;
    MatrixInverse(&inverse, determinant, m_view);
    inverse.m[3][0] = 0.0f;
    inverse.m[3][1] = 0.0f;
    inverse.m[3][2] = 0.0f;
    inverse.m[3][3] = 1.0f;
    return inverse;
}

void fxShaderDx11::Apply(const Vyxlib::CRenderDevice& device) {
    if (m_dirty == 0) {
        return;
    }
    platform::gpu::DeviceContext* context = device.GetContext();
    // The GL layer reads row_major blocks with row vectors: the matrices go up as they are kept.
    float image[36] = {};
    // The group number is at once the dirty bit's position, the buffer's index and the shader
    // register: kDirtyTexture, 8, is bit 3 and goes to register 3.
    for (std::uint32_t group = 0; group < 4; ++group) {
        if ((m_dirty & (1u << group)) == 0) {
            continue;
        }
        // `image` has room for the largest group using it, 36 floats or 144 bytes; smaller buffers
        // take only their own size from its front.
        std::memset(image, 0, sizeof(image));
        switch (group) {
        case 0:
            Plain(image, GetViewProjectionMatrix());
            break;
        case 1:
            std::memcpy(image, &m_lightDirection, 16);
            std::memcpy(image + 4, &m_lightColor, 16);
            std::memcpy(image + 8, &m_ambient, 16);
            break;
        case 2:
            std::memcpy(image, m_params, sizeof(m_params));
            break;
        default:
            Plain(image, m_texture[0]);
            Plain(image + 16, m_texture[1]);
            std::memcpy(image + 32, &m_colorScale, 16);
            break;
        }
        platform::gpu::Buffer* buffer = m_buffers[group].get();
        // Counted before the check for a context and buffer, so the count also grows without a
        // device.
        ++m_uploads;
        if (context == nullptr || buffer == nullptr) {
            continue;
        }
        // The matrix group needs 64 floats, more than `image` holds. The order is view-projection,
        // model, view, projection, and the shaders' block must declare it the same way.
        if (group == 0) {
            float matrices[64];
            Plain(matrices, GetViewProjectionMatrix());
            Plain(matrices + 16, m_model);
            Plain(matrices + 32, m_view);
            Plain(matrices + 48, m_projection);
            context->UpdateSubresource(buffer, 0, nullptr, matrices, 0, 0);
        } else {
            context->UpdateSubresource(buffer, 0, nullptr, image, 0, 0);
        }
        context->VSSetConstantBuffers(group, 1, &buffer);
        // The lit programs read the light in the pixel stage as well (register 1 there is otherwise
        // the engine's bone palette).
        if (group == 1 || group == 2) {
            context->PSSetConstantBuffers(group, 1, &buffer);
        }
        SetShaderDirty(group);
    }
    m_dirty = 0;
}

fxShaderDx11& GetShaderSet() {
    static fxShaderDx11 shaders;
    return shaders;
}

fxShaderAccessor& GetShaderAccessor() {
    static fxShaderAccessor accessor;
    return accessor;
}

bool InitShader(platform::gpu::Device* device) {
    fxShaderVariant.store(0);
    return GetShaderSet().Init(device);
}

void ExitShader() {
    fxShaderVariant.store(0);
    GetShaderSet().Exit();
}

void FrameShader() { GetShaderSet().Frame(); }

// Under variant 1, index 9 becomes 26 and 25 becomes 42; others pass unchanged. A relaxed load is
// enough because the flag is read on its own and no other data depends on its order.
std::int32_t ResolveShaderIndex(std::int32_t index) {
    if (fxShaderVariant.load(std::memory_order_relaxed) == 1 && index >= 9 && index <= 25) {
        return index + kSecondSetOffset;
    }
    return index;
}

// With variant 1, index 13 resolves to 30, whose tag is 0, so the tag of 13 is used. The accessor
// is shared: the next call replaces its tag, so draw with it before selecting another. Nothing is
// bound here; that happens when the accessor reaches Draw or BeginLook.
fxShaderAccessor& SelectShader(std::int32_t index) {
    const std::int32_t resolved = ResolveShaderIndex(index);
    std::uint32_t tag = GetShaderEntry(resolved).tag;
    if (tag == 0 && resolved != index) {
        tag = GetShaderEntry(index).tag; // the second set is empty: its first-set entry draws
    }
    fxShaderAccessor& accessor = GetShaderAccessor();
    accessor.SetShader(tag);
    return accessor;
}

} // namespace Fx
