/*
 * Keeps one list of shader objects per stage and finds them by tag and variant with a linear
 * search. RegisterEngineShaders walks a fixed table, looks up the embedded source of each stage
 * and hands it to the register functions, which create the GPU object and append it to its list.
 * Draw code then calls SetVsShader, SetPsShader or SetShaders, which find the object and let its
 * Apply bind it on the device's context. Registration must come before those binds, and
 * ReleaseShaders ends the life of the objects the lists own.
 */
#include "Source_Dx11/Graphic/Shader.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/Shader/EmbeddedShaders.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <cstring>

namespace Vyxlib {

CShaderBase::~CShaderBase() = default;

// Both forms of the key are written together so that Is and GetCombinedKey agree. Tag 1 with
// variant 2 gives the combined key 0x0000000100000002; the cast to 64 bits comes before the shift,
// or the tag would be lost.
void CShaderBase::Set(std::uint32_t tag, std::uint32_t variant) {
    m_Key = {tag, variant};
    m_Combined = static_cast<std::uint64_t>(tag) << 32 | variant;
}

void CShaderBase::Apply(const CRenderDevice& /*device*/) const {}

CVsShader::CVsShader(std::shared_ptr<platform::gpu::VertexShader> shader,
                     std::shared_ptr<platform::gpu::InputLayout> layout)
    : m_Shader(std::move(shader)), m_Layout(std::move(layout)) {}

CVsShader::~CVsShader() = default;

// The layout was built against this vertex shader, so the two are bound as a pair. Without a
// context nothing is bound.
void CVsShader::Apply(const CRenderDevice& device) const {
    if (platform::gpu::DeviceContext* context = device.GetContext()) {
        context->IASetInputLayout(m_Layout.get());
        context->VSSetShader(m_Shader.get());
    }
}

CPsShader::CPsShader(std::shared_ptr<platform::gpu::PixelShader> shader) : m_Shader(std::move(shader)) {}

CPsShader::~CPsShader() = default;

void CPsShader::Apply(const CRenderDevice& device) const {
    if (platform::gpu::DeviceContext* context = device.GetContext()) {
        context->PSSetShader(m_Shader.get());
    }
}

} // namespace Vyxlib

namespace {

using Vyxlib::CCsShader;
using Vyxlib::CPsShader;
using Vyxlib::CVsShader;

template <typename T> using ShaderList = std::vector<std::unique_ptr<T>>;
constinit Vyxlib::CStaticSlot<ShaderList<CVsShader>> vsShaderList("vertex-shader list");
constinit Vyxlib::CStaticSlot<ShaderList<CPsShader>> psShaderList("pixel-shader list");
constinit Vyxlib::CStaticSlot<ShaderList<CCsShader>> csShaderList("compute-shader list");

template <typename T> ShaderList<T>& List();
template <> ShaderList<CVsShader>& List<CVsShader>() {
    return vsShaderList.Get();
}
template <> ShaderList<CPsShader>& List<CPsShader>() {
    return psShaderList.Get();
}
template <> ShaderList<CCsShader>& List<CCsShader>() {
    return csShaderList.Get();
}

// The first match wins. The register functions search here before they append, so a key occurs at
// most once per list.
template <typename T> int IndexOf(std::uint32_t tag, std::uint32_t variant) {
    const auto& list = List<T>();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->Is(tag, variant)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The list keeps ownership. The pointer survives later registrations, because growing the list
// moves the unique_ptr and not the shader, but it dangles after ReleaseShaders.
template <typename T> T* Find(std::uint32_t tag, std::uint32_t variant) {
    const int index = IndexOf<T>(tag, variant);
    return index < 0 ? nullptr : List<T>()[static_cast<std::size_t>(index)].get();
}

template <typename T> T* At(std::size_t index) {
    const auto& list = List<T>();
    return index < list.size() ? list[index].get() : nullptr;
}

// The key is set here because the constructors do not take it; without it later searches would
// miss the shader. The index returned is that of the new last entry.
template <typename T> int Append(std::unique_ptr<T> shader, std::uint32_t tag, std::uint32_t variant) {
    shader->Set(tag, variant);
    List<T>().push_back(std::move(shader));
    return static_cast<int>(List<T>().size() - 1);
}

// Undoes TagOf for log output: the lowest byte becomes the first character, so 0x30304550 gives
// "PE00".
void TagText(char (&text)[5], std::uint32_t tag) {
    for (int i = 0; i < 4; ++i) {
        text[i] = static_cast<char>((tag >> (8 * i)) & 0xFF);
    }
    text[4] = '\0';
}

} // namespace

int RegisterVsShader(std::uint32_t tag, std::uint32_t variant, const void* blob, std::size_t size,
                     platform::gpu::Device& device) {
    if (const int index = IndexOf<CVsShader>(tag, variant); index >= 0) {
        return index;
    }
    // The shader comes first because the layout is created against it. If either is refused
    // nothing is appended, so a later call with the same key tries again.
    auto shader = device.CreateVertexShader(blob, size);
    if (shader == nullptr) {
        return -1;
    }
    const auto elements = platform::gpu::VertexFormatElements(variant);
    auto layout =
        device.CreateInputLayout(elements.data(), static_cast<std::uint32_t>(elements.size()), *shader);
    if (layout == nullptr) {
        return -1;
    }
    return Append(std::make_unique<CVsShader>(std::move(shader), std::move(layout)), tag, variant);
}

int RegisterPsShader(std::uint32_t tag, std::uint32_t variant, const void* blob, std::size_t size,
                     platform::gpu::Device& device) {
    if (const int index = IndexOf<CPsShader>(tag, variant); index >= 0) {
        return index;
    }
    auto shader = device.CreatePixelShader(blob, size);
    if (shader == nullptr) {
        return -1;
    }
    return Append(std::make_unique<CPsShader>(std::move(shader)), tag, variant);
}

int RegisterCsShader(std::uint32_t tag, std::uint32_t variant, const void* /*blob*/, std::size_t /*size*/,
                     platform::gpu::Device& /*device*/) {
    if (const int index = IndexOf<CCsShader>(tag, variant); index >= 0) {
        return index;
    }
    char text[5];
    TagText(text, tag);
    // Nothing here appends to the compute list, so a call ends at this line and returns -1.
    platform::os::DebugPrint("RegisterCsShader: %s %u: the device has no compute stage\n", text, variant);
    return -1;
}

void SetVsShader(std::uint32_t tag, std::uint32_t variant, const Vyxlib::CRenderDevice& device) {
    if (const CVsShader* shader = Find<CVsShader>(tag, variant)) {
        shader->Apply(device);
    }
}

void SetPsShader(std::uint32_t tag, std::uint32_t variant, const Vyxlib::CRenderDevice& device) {
    if (const CPsShader* shader = Find<CPsShader>(tag, variant)) {
        shader->Apply(device);
    }
}

// Each stage is looked up on its own. A key registered for one stage changes just that one: "FXAA"
// variant 1 has only a pixel shader, so the vertex shader bound before stays.
void SetShaders(std::uint32_t tag, std::uint32_t variant, const Vyxlib::CRenderDevice& device) {
    SetVsShader(tag, variant, device);
    SetPsShader(tag, variant, device);
}

Vyxlib::CVsShader* FindVsShader(std::uint32_t tag, std::uint32_t variant) {
    return Find<CVsShader>(tag, variant);
}

Vyxlib::CPsShader* FindPsShader(std::uint32_t tag, std::uint32_t variant) {
    return Find<CPsShader>(tag, variant);
}

Vyxlib::CCsShader* FindCsShader(std::uint32_t tag, std::uint32_t variant) {
    return Find<CCsShader>(tag, variant);
}

Vyxlib::CVsShader* GetVsShader(std::size_t index) {
    return At<CVsShader>(index);
}

Vyxlib::CPsShader* GetPsShader(std::size_t index) {
    return At<CPsShader>(index);
}

Vyxlib::CCsShader* GetCsShader(std::size_t index) {
    return At<CCsShader>(index);
}

std::size_t GetVsShaderCount() {
    return List<CVsShader>().size();
}

std::size_t GetPsShaderCount() {
    return List<CPsShader>().size();
}

std::size_t GetCsShaderCount() {
    return List<CCsShader>().size();
}

// Compares exactly four characters, so the tag needs no terminator after them. The result points
// into the static table and must not be freed.
const EmbeddedShader* FindEmbeddedShader(const char* tag, std::uint32_t variant, bool pixel) {
    for (std::size_t i = 0; i < kEmbeddedShaderCount; ++i) {
        const EmbeddedShader& shader = kEmbeddedShaders[i];
        if (shader.m_Variant == variant && shader.m_Pixel == pixel &&
            std::strncmp(shader.m_Tag, tag, 4) == 0) {
            return &shader;
        }
    }
    return nullptr;
}

// The empty name ends the walk before any comparison, so asking for an empty name gives null.
const char* FindEmbeddedInclude(const char* name) {
    for (const EmbeddedInclude* entry = kEmbeddedIncludes; entry->m_Name[0] != '\0'; ++entry) {
        if (std::strcmp(entry->m_Name, name) == 0) {
            return entry->m_Source;
        }
    }
    return nullptr;
}

namespace {

// Bit flags, tested one by one; kBoth is 1 | 2 = 3.
enum EngineStages : std::uint8_t { kVs = 1, kPs = 2, kBoth = kVs | kPs };

// One row of the registration table. The tag stays text here because the embedded sources are
// searched by text, while the shader lists use the number from TagOf.
struct EngineShader {
    const char* m_Tag;
    std::uint32_t m_Variant;
    std::uint8_t m_Stages;
};

// Registration order, with the stages each key has.
constexpr EngineShader kEngineShaders[] = {
    {"PE00", 0, kVs},
    {"PEUV", 0, kVs},
    {"BRT0", 0, kPs},
    {"HILM", 0, kPs},
    {"MHIL", 0, kPs},
    {"TONE", 0, kPs},
    {"CLCR", 0, kPs},
    {"HSCR", 0, kPs},
    {"GUSW", 0, kBoth},
    {"GUSH", 0, kBoth},
    {"GUCW", 0, kBoth},
    {"GUCH", 0, kBoth},
    {"DOF0", 0, kPs},
    {"DOF1", 0, kPs},
    {"DOFH", 0, kPs},
    {"DOFN", 0, kPs},
    {"LNDP", 0, kPs},
    {"VLBL", 0, kPs},
    {"CP00", 0, kPs},
    {"SBB0", 0, kPs},
    {"GLD0", 0, kPs},
    {"BLH0", 0, kPs},
    {"BLV0", 0, kPs},
    {"FXAA", 0, kBoth},
    {"FXAA", 1, kPs},
    {"2d00", 577, kBoth},
    {"2d00", 65, kBoth},
    {"2d00", 1, kBoth},
    {"3d00", 577, kBoth},
    {"3d00", 65, kBoth},
    {"3d00", 1, kBoth},
    {"3d00", 8193, kBoth},
    {"3d00", 1601, kBoth},
    {"3sft", 577, kBoth},
    {"3sft", 65, kBoth},
    {"3sft", 1, kBoth},
    // The ambient occlusion's passes: without them its draws would take whatever shader was bound.
    {"SSAO", 0, kPs},
    {"AOCP", 0, kPs},
    // The frame's closing copies into the back buffer and the previous frame in one draw.
    {"CP02", 0, kPs},
    // The software tier's merged per-pixel pass: 1 glare, 2 depth of field, 4 its mask.
    {"SWPX", 0, kPs},
    {"SWPX", 1, kPs},
    {"SWPX", 2, kPs},
    {"SWPX", 3, kPs},
    {"SWPX", 6, kPs},
    {"SWPX", 7, kPs},
    {"GLSM", 0, kPs},
};

// Run-time counterpart of MakeShaderTag; both must give the same number or binds by key would
// miss. "2d00" becomes 0x30306432. The cast to unsigned char keeps a character above 0x7F from
// spreading its sign into the higher bytes.
std::uint32_t TagOf(const char* text) {
    std::uint32_t tag = 0;
    for (int i = 0; i < 4; ++i) {
        tag |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return tag;
}

// False, with a log line, when the build has no source for the stage or the device refuses it.
bool RegisterEngineStage(const EngineShader& entry, bool pixel, platform::gpu::Device& device) {
    const std::uint32_t tag = TagOf(entry.m_Tag);
    const EmbeddedShader* source = FindEmbeddedShader(entry.m_Tag, entry.m_Variant, pixel);
    const char* stage = pixel ? "pixel" : "vertex";
    if (source == nullptr) {
        platform::os::DebugPrint("RegisterEngineShaders: no %s shader source for %s %u\n", stage, entry.m_Tag,
                                 entry.m_Variant);
        return false;
    }
    // The length leaves out the terminating zero. A key that is already registered yields its old
    // index below, so running the registration twice still counts as success.
    const std::size_t size = std::strlen(source->m_Source);
    const int index = pixel ? RegisterPsShader(tag, entry.m_Variant, source->m_Source, size, device)
                            : RegisterVsShader(tag, entry.m_Variant, source->m_Source, size, device);
    if (index < 0) {
        platform::os::DebugPrint("RegisterEngineShaders: the device refused the %s shader %s %u\n", stage,
                                 entry.m_Tag, entry.m_Variant);
        return false;
    }
    return true;
}

} // namespace

// The array is built from the table on the first call and is static, so the span stays valid for
// later callers.
std::span<const EngineShaderKey> EngineShaderKeys() {
    static const auto keys = [] {
        std::array<EngineShaderKey, std::size(kEngineShaders)> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            const EngineShader& entry = kEngineShaders[i];
            out[i] = {TagOf(entry.m_Tag), entry.m_Variant, (entry.m_Stages & kVs) != 0,
                      (entry.m_Stages & kPs) != 0};
        }
        return out;
    }();
    return keys;
}

bool RegisterEngineShaders(platform::gpu::Device& device) {
    bool ok = true;
    for (const EngineShader& entry : kEngineShaders) {
        if ((entry.m_Stages & kVs) != 0) {
            // The call stands left of && on purpose: with ok first, one failure would
            // short-circuit and skip the remaining shaders.
            ok = RegisterEngineStage(entry, false, device) && ok;
        }
        if ((entry.m_Stages & kPs) != 0) {
            ok = RegisterEngineStage(entry, true, device) && ok;
        }
    }
    return ok;
}

// Pointers and indices obtained earlier are invalid after this. The lists stay usable, so the
// shaders can be registered again.
void ReleaseShaders() {
    List<CVsShader>().clear();
    List<CPsShader>().clear();
    List<CCsShader>().clear();
}

Vyxlib::CStaticSlotBase& VsShaderListStatic() {
    return vsShaderList;
}
Vyxlib::CStaticSlotBase& PsShaderListStatic() {
    return psShaderList;
}
Vyxlib::CStaticSlotBase& CsShaderListStatic() {
    return csShaderList;
}
