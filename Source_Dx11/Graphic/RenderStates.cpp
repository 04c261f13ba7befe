/*
 * Keeps the wanted pipeline state as plain numbers and turns it into blend, depth-stencil,
 * rasterizer and sampler objects on request. Setters write the states record, and nothing reaches
 * a context until one of the four Set...State functions runs. Those compare their object with what
 * the bound record remembers and bind it only if it differs. InitRenderStates has to come first,
 * since it supplies the device and the blend objects. Code that binds such states on the context
 * by other means must call ForgetBoundRenderStates, or a needed bind may be skipped.
 */
#include "Source_Dx11/Graphic/RenderStates.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/ScreenOptions.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <memory>

namespace {

namespace gpu = platform::gpu;
using Vyxlib::SamplerRecord;

// m_AlphaAsColor says whether the colour factors and operation serve the alpha channel too. It is
// false in the rows with colour factors such as kSrcColor, since Direct3D 11 does not accept those
// for alpha; such rows keep the description's alpha defaults.
struct BlendRow {
    bool m_Enable;
    bool m_AlphaAsColor;
    gpu::Blend m_Source;
    gpu::Blend m_Destination;
    gpu::BlendOp m_Op;
    std::uint8_t m_WriteMask;
};

using B = gpu::Blend;
using Op = gpu::BlendOp;
// Indexed by blend mode. Row 0 is ordinary alpha blending, row 1 adds source times its alpha, and
// row 2 subtracts that product from the destination. Rows 8 and 9 both switch blending off, and
// row 9 also has write mask 0, so no colour is written.
constexpr BlendRow kBlendRows[Vyxlib::kBlendModeCount] = {
    {true, true, B::kSrcAlpha, B::kInvSrcAlpha, Op::kAdd, 15},
    {true, true, B::kSrcAlpha, B::kOne, Op::kAdd, 15},
    {true, true, B::kSrcAlpha, B::kOne, Op::kRevSubtract, 15},
    {true, false, B::kInvSrcColor, B::kDestColor, Op::kAdd, 15},
    {true, false, B::kInvDestColor, B::kInvSrcAlpha, Op::kAdd, 15},
    {true, false, B::kSrcColor, B::kInvSrcAlpha, Op::kAdd, 15},
    {true, false, B::kSrcColor, B::kOne, Op::kAdd, 15},
    {true, false, B::kSrcColor, B::kOne, Op::kRevSubtract, 15},
    {false, true, B::kOne, B::kZero, Op::kAdd, 15},
    {false, true, B::kOne, B::kZero, Op::kAdd, 0},
};

// These tables turn stored indices into API values. Entry 0 doubles as the fallback in Pick, so
// its place matters: a bad comparison index becomes never, a cull mode none, an address mode wrap
// and an anisotropy 1.
constexpr gpu::ComparisonFunc kCompare[8] = {
    gpu::ComparisonFunc::kNever,        gpu::ComparisonFunc::kLess,    gpu::ComparisonFunc::kEqual,
    gpu::ComparisonFunc::kLessEqual,    gpu::ComparisonFunc::kGreater, gpu::ComparisonFunc::kNotEqual,
    gpu::ComparisonFunc::kGreaterEqual, gpu::ComparisonFunc::kAlways};
constexpr gpu::CullMode kCull[4] = {gpu::CullMode::kNone, gpu::CullMode::kFront, gpu::CullMode::kBack,
                                    gpu::CullMode::kNone};
constexpr gpu::TextureAddressMode kAddress[5] = {
    gpu::TextureAddressMode::kWrap, gpu::TextureAddressMode::kMirror, gpu::TextureAddressMode::kClamp,
    gpu::TextureAddressMode::kMirrorOnce, gpu::TextureAddressMode::kBorder};
constexpr std::uint32_t kAnisotropy[5] = {1, 2, 4, 8, 16};
// The first index is the mip mode, the second the min/mag mode. Mip mode 0 lets the mip filter
// follow min/mag, 1 asks for point and 2 for linear between mips; min/mag modes 2 and 3 give
// anisotropic whatever the mip mode.
constexpr gpu::Filter kFilters[3][4] = {
    {gpu::Filter::kMinMagMipPoint, gpu::Filter::kMinMagMipLinear, gpu::Filter::kAnisotropic,
     gpu::Filter::kAnisotropic},
    {gpu::Filter::kMinMagMipPoint, gpu::Filter::kMinMagLinearMipPoint, gpu::Filter::kAnisotropic,
     gpu::Filter::kAnisotropic},
    {gpu::Filter::kMinMagPointMipLinear, gpu::Filter::kMinMagMipLinear, gpu::Filter::kAnisotropic,
     gpu::Filter::kAnisotropic},
};

// Module-level, without a lock: written and applied by the render worker only (the sampler quality
// reaches it in the sync walk).
struct States {
    std::uint32_t m_BlendOverride = 0;
    std::uint32_t m_BlendMode = 0;
    float m_AlphaRef = 0.0f;
    std::uint32_t m_DepthEnable = 1;
    std::uint32_t m_DepthWrite = 1;
    std::uint32_t m_DepthFunc = 3;
    std::uint32_t m_StencilEnable = 0;
    std::uint32_t m_StencilFunc = 0;
    std::uint32_t m_StencilRef = 0;
    // The stencil operations are cast straight to gpu::StencilOp, without a table or range check.
    std::uint32_t m_StencilFailOp = 3;
    std::uint32_t m_StencilPassOp = 3;
    std::uint32_t m_StencilDepthFailOp = 3;
    std::uint32_t m_Cull = 2;
    // 0 makes counter-clockwise triangles the front faces; another value makes clockwise ones
    // front.
    std::uint32_t m_FrontFace = 0;
    Vyxlib::DepthBiasParams m_Bias;
    SamplerRecord m_Samplers[Vyxlib::kSamplerSlotCount];
    std::uint32_t m_SamplerQuality = 1;
};
States states;

// The game's sampler quality: written on the update side, handed to the records in the sync walk.
struct SamplerQuality {
    std::uint32_t m_DefaultAnisotropy = 0;
    std::uint32_t m_Quality = 1;
};
SamplerQuality gameQuality;

// What this cache last bound on a context; the context holds those objects, so their addresses stay
// theirs while they are bound.
struct Bound {
    gpu::DeviceContext* m_Context = nullptr;
    const gpu::BlendState* m_Blend = nullptr;
    const gpu::DepthStencilState* m_DepthStencil = nullptr;
    std::uint32_t m_StencilRef = 0;
    const gpu::RasterizerState* m_Rasterizer = nullptr;
    const gpu::SamplerState* m_Samplers[Vyxlib::kSamplerSlotCount] = {};
};
Bound bound;

// Borrowed, not owned: the device must stay alive until ReleaseRenderStates.
gpu::Device* stateDevice = nullptr;
std::shared_ptr<gpu::BlendState> blendStates[Vyxlib::kBlendModeCount];

// The record of what is bound belongs to one context; another context starts from nothing.
Bound& BoundOn(gpu::DeviceContext& context) {
    if (bound.m_Context != &context) {
        bound = Bound{};
        bound.m_Context = &context;
    }
    return bound;
}

// The count must equal the table's length, as the pointer does not carry it. A bad index is logged
// and replaced by entry 0, so drawing goes on: depth function 9 becomes never.
template <typename T> T Pick(const T* table, std::uint32_t count, std::uint32_t index, const char* what) {
    if (index >= count) {
        platform::os::DebugPrint("Vyxlib::ApplyRenderState: %s index %u is outside 0..%u\n", what, index,
                                 count - 1);
        return table[0];
    }
    return table[index];
}

// Gives null for a slot out of range, after logging it under the caller's name, so callers must
// test the result before use.
SamplerRecord* Record(std::uint32_t slot, const char* where) {
    if (slot >= Vyxlib::kSamplerSlotCount) {
        platform::os::DebugPrint("%s: sampler slot %u is outside 0..15\n", where, slot);
        return nullptr;
    }
    return &states.m_Samplers[slot];
}

gpu::BlendDesc MakeBlendDesc(const BlendRow& row) {
    gpu::RenderTargetBlendDesc target;
    target.blendEnable = row.m_Enable;
    target.srcBlend = row.m_Source;
    target.destBlend = row.m_Destination;
    target.blendOp = row.m_Op;
    if (row.m_AlphaAsColor) {
        target.srcBlendAlpha = row.m_Source;
        target.destBlendAlpha = row.m_Destination;
        target.blendOpAlpha = row.m_Op;
    }
    target.writeMask = row.m_WriteMask;
    gpu::BlendDesc desc;
    desc.renderTarget.fill(target);
    return desc;
}

// Leaves the slot number, the image values and the default anisotropy alone. The anisotropy in use
// is taken from that default, so a quality chosen by the game outlives the reset.
void ResetSamplerRecords() {
    for (SamplerRecord& record : states.m_Samplers) {
        record.m_MipMode = 0;
        record.m_MinMagMode = 1;
        record.m_AddressU = 0;
        record.m_AddressV = 0;
        record.m_AddressW = 0;
        record.m_Anisotropy = record.m_DefaultAnisotropy;
    }
}

} // namespace

namespace Vyxlib {

// Blend objects are made up front, one per mode, while the other kinds are created as they are
// applied. A failed creation does not stop the loop: the rest are still made, the result is false,
// and SetBlendState skips the empty entry.
bool InitRenderStates(gpu::Device& device) {
    stateDevice = &device;
    bool ok = true;
    for (std::uint32_t mode = 0; mode < kBlendModeCount; ++mode) {
        blendStates[mode] = device.CreateBlendState(MakeBlendDesc(kBlendRows[mode]));
        ok = ok && blendStates[mode] != nullptr;
    }
    states = States{};
    gameQuality = SamplerQuality{};
    ResetScreenOptions();
    for (std::uint32_t slot = 0; slot < kSamplerSlotCount; ++slot) {
        // Assigning States{} above wiped the slot numbers, and SetSamplerState binds to the number
        // in the record, not to its place in the array.
        states.m_Samplers[slot].m_Slot = slot;
    }
    bound = Bound{};
    return ok;
}

// With a null device the depth-stencil, rasterizer and sampler functions return early, and empty
// blend entries make SetBlendState bind nothing. The bound record is cleared because a later
// object could get an old address and be taken for one already bound.
void ReleaseRenderStates() {
    for (auto& state : blendStates) {
        state.reset();
    }
    stateDevice = nullptr;
    bound = Bound{};
}

void SetBlendEnable(bool on) {
    states.m_BlendOverride = on ? 1 : 0;
}

bool GetBlendEnable() {
    return states.m_BlendOverride != 0;
}

// Stored unchecked, as the range check comes in SetBlendState. The mode has no effect until
// blending is enabled.
void SetBlendMode(std::uint32_t mode) {
    states.m_BlendMode = mode;
}

std::uint32_t GetBlendMode() {
    return states.m_BlendMode;
}

void SetDepthEnable(bool on) {
    states.m_DepthEnable = on ? 1 : 0;
}

bool GetDepthEnable() {
    return states.m_DepthEnable != 0;
}

void SetDepthWrite(bool on) {
    states.m_DepthWrite = on ? 1 : 0;
}

bool GetDepthWrite() {
    return states.m_DepthWrite != 0;
}

void SetCullMode(std::uint32_t index) {
    states.m_Cull = index;
}

std::uint32_t GetCullMode() {
    return states.m_Cull;
}

void SetFrontFace(std::uint32_t index) {
    states.m_FrontFace = index;
}

std::uint32_t GetFrontFace() {
    return states.m_FrontFace;
}

void SetSamplerAddressMode(std::uint32_t slot, std::uint32_t u, std::uint32_t v, std::uint32_t w) {
    if (SamplerRecord* record = Record(slot, "Vyxlib::SetSamplerAddressMode")) {
        record->m_AddressU = u;
        record->m_AddressV = v;
        record->m_AddressW = w;
    }
}

void SetBlendState(const CRenderDevice& device) {
    if (gpu::DeviceContext* context = device.GetContext()) {
        // Disabled blending uses the opaque mode without losing the stored one. With mode 2
        // stored, off gives opaque and on gives row 2; mode 12 with blending on is logged and
        // drawn as opaque.
        std::uint32_t mode = states.m_BlendOverride != 0 ? states.m_BlendMode : kBlendModeOpaque;
        if (mode >= kBlendModeCount) {
            platform::os::DebugPrint("Vyxlib::SetBlendState: blend mode %u is outside 0..9\n", mode);
            mode = kBlendModeOpaque;
        }
        gpu::BlendState* state = blendStates[mode].get();
        Bound& b = BoundOn(*context);
        if (state != nullptr && b.m_Blend != state) {
            // No row in kBlendRows uses the constant blend factor, so its value does not matter;
            // the full mask covers every sample.
            const float factor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            context->OMSetBlendState(state, factor, 0xFFFFFFFFu);
            b.m_Blend = state;
        }
    }
    // Kept outside both checks above, because the alpha reference can change while the blend
    // object stays the same.
    SetAlphaParam(states.m_AlphaRef);
}

void SetDepthStencilState(const CRenderDevice& device) {
    gpu::DeviceContext* context = device.GetContext();
    if (context == nullptr || stateDevice == nullptr) {
        return;
    }
    gpu::DepthStencilDesc desc;
    desc.depthEnable = states.m_DepthEnable != 0;
    desc.depthWriteMask = states.m_DepthWrite != 0 ? gpu::DepthWriteMask::kAll : gpu::DepthWriteMask::kZero;
    desc.depthFunc = Pick(kCompare, 8, states.m_DepthFunc, "depth function");
    desc.stencilEnable = states.m_StencilEnable != 0;
    desc.stencilReadMask = 0xFF;
    desc.stencilWriteMask = 0xFF;
    desc.frontFace.stencilFailOp = static_cast<gpu::StencilOp>(states.m_StencilFailOp);
    desc.frontFace.stencilDepthFailOp = static_cast<gpu::StencilOp>(states.m_StencilDepthFailOp);
    desc.frontFace.stencilPassOp = static_cast<gpu::StencilOp>(states.m_StencilPassOp);
    desc.frontFace.stencilFunc = Pick(kCompare, 8, states.m_StencilFunc, "stencil function");
    // Front and back faces share one stencil setup.
    desc.backFace = desc.frontFace;
    const std::shared_ptr<gpu::DepthStencilState> state = stateDevice->CreateDepthStencilState(desc);
    Bound& b = BoundOn(*context);
    // The reference is an argument of the bind, not part of the state object, so a change from 1
    // to 2 needs a new bind even with the same object.
    if (state != nullptr && (b.m_DepthStencil != state.get() || b.m_StencilRef != states.m_StencilRef)) {
        context->OMSetDepthStencilState(state.get(), states.m_StencilRef);
        b.m_DepthStencil = state.get();
        b.m_StencilRef = states.m_StencilRef;
    }
}

void SetRasterizerState(const CRenderDevice& device) {
    gpu::DeviceContext* context = device.GetContext();
    if (context == nullptr || stateDevice == nullptr) {
        return;
    }
    gpu::RasterizerDesc desc;
    desc.fillMode = gpu::FillMode::kSolid;
    desc.cullMode = Pick(kCull, 4, states.m_Cull, "cull mode");
    desc.frontCounterClockwise = states.m_FrontFace == 0;
    if (states.m_Bias.m_Enable != 0) {
        // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2, so a bias smaller than 1
        // in size counts as 0.
        desc.depthBias = static_cast<std::int32_t>(states.m_Bias.m_Bias);
        desc.slopeScaledDepthBias = states.m_Bias.m_Slope;
    }
    desc.depthClipEnable = true;
    const std::shared_ptr<gpu::RasterizerState> state = stateDevice->CreateRasterizerState(desc);
    Bound& b = BoundOn(*context);
    if (state != nullptr && b.m_Rasterizer != state.get()) {
        context->RSSetState(state.get());
        b.m_Rasterizer = state.get();
    }
}

// Samplers are not included; they are applied one slot at a time through ApplySampler.
void ApplyRenderState(const CRenderDevice& device) {
    SetBlendState(device);
    SetDepthStencilState(device);
    SetRasterizerState(device);
}

void SetSamplerState(const SamplerRecord& record, gpu::DeviceContext& context) {
    if (stateDevice == nullptr || record.m_Slot >= kSamplerSlotCount) {
        return;
    }
    gpu::SamplerDesc desc;
    // Filter modes out of range fall back to 0 without a message, unlike the Pick lookups. The
    // limits 3 and 4 must match the size of kFilters.
    const std::uint32_t mip = record.m_MipMode < 3 ? record.m_MipMode : 0;
    desc.filter = kFilters[mip][record.m_MinMagMode < 4 ? record.m_MinMagMode : 0];
    desc.addressU = Pick(kAddress, 5, record.m_AddressU, "address mode");
    desc.addressV = Pick(kAddress, 5, record.m_AddressV, "address mode");
    desc.addressW = Pick(kAddress, 5, record.m_AddressW, "address mode");
    desc.maxAnisotropy = Pick(kAnisotropy, 5, record.m_Anisotropy, "anisotropy");
    desc.mipLodBias = record.m_Image.m_MipLodBias;
    desc.comparisonFunc = static_cast<gpu::ComparisonFunc>(record.m_Image.m_ComparisonFunc);
    desc.borderColor = {record.m_Image.m_BorderColor[0], record.m_Image.m_BorderColor[1],
                        record.m_Image.m_BorderColor[2], record.m_Image.m_BorderColor[3]};
    desc.minLod = record.m_Image.m_MinLod;
    desc.maxLod = record.m_Image.m_MaxLod;
    const std::shared_ptr<gpu::SamplerState> state = stateDevice->CreateSamplerState(desc);
    Bound& b = BoundOn(context);
    if (state != nullptr && b.m_Samplers[record.m_Slot] != state.get()) {
        gpu::SamplerState* raw = state.get();
        context.PSSetSamplers(record.m_Slot, 1, &raw);
        // Both shader stages are set together because one bound entry per slot stands for the two
        // of them.
        context.VSSetSamplers(record.m_Slot, 1, &raw);
        b.m_Samplers[record.m_Slot] = raw;
    }
}

// Resets the wanted values and forgets what was bound, so the next apply binds afresh. This call
// binds nothing itself and leaves the stored sampler quality alone.
void ResetRenderStates() {
    ResetDepthStencilStates();
    ResetBlendStates();
    ResetRasterizerStates();
    ResetSamplerRecords();
    ForgetBoundRenderStates();
}

void ForgetBoundRenderStates() {
    bound = Bound{};
}

// Changes only each record's default: the anisotropy in use stays until ResetRenderStates or, for
// slot 0, RestoreSamplerAnisotropy copies the default over it.
void SyncSamplerQuality() {
    for (SamplerRecord& record : states.m_Samplers) {
        record.m_DefaultAnisotropy = gameQuality.m_DefaultAnisotropy;
    }
    states.m_SamplerQuality = gameQuality.m_Quality;
}

} // namespace Vyxlib

// Passed on by the next SetBlendState, not by this call.
void SetAlphaRef(float value) {
    states.m_AlphaRef = value;
}

float GetAlphaRef() {
    return states.m_AlphaRef;
}

void SetDepthFunc(std::uint32_t index) {
    states.m_DepthFunc = index;
}

std::uint32_t GetDepthFunc() {
    return states.m_DepthFunc;
}

void SetStencilEnable(bool on) {
    states.m_StencilEnable = on ? 1 : 0;
}

bool GetStencilEnable() {
    return states.m_StencilEnable != 0;
}

void SetStencilFuncAlways() {
    // Entry 7 of kCompare is the always comparison.
    states.m_StencilFunc = 7;
}

void SetStencilOpsKeepReplaceKeep() {
    states.m_StencilFailOp = 1;
    states.m_StencilPassOp = 3;
    states.m_StencilDepthFailOp = 1;
}

std::uint32_t GetStencilFunc() {
    return states.m_StencilFunc;
}

// The three pointers are written without a null test, so each must point to a word.
void GetStencilOps(std::uint32_t* fail, std::uint32_t* pass, std::uint32_t* depthFail) {
    *fail = states.m_StencilFailOp;
    *pass = states.m_StencilPassOp;
    *depthFail = states.m_StencilDepthFailOp;
}

// Also puts the reference, divided by 255, into w of m_ExShadowParam[1]: 51 gives 0.2. The vector
// is read first so that x, y and z keep their values.
void SetStencilRef(std::uint32_t value) {
    states.m_StencilRef = value;
    CShaderParamSet& params = GetDrawShaderParams();
    Vector4 v = params.Groups().m_Shadow.m_ExShadowParam[1];
    v.w = static_cast<float>(value) / 255.0f;
    params.SetAt(&ShaderGroupShadow::m_ExShadowParam, 1, v);
}

std::uint32_t GetStencilRef() {
    return states.m_StencilRef;
}

void SetDepthBiasEnable(bool on) {
    states.m_Bias.m_Enable = on ? 1 : 0;
}

// Stores the amounts only; they are ignored while the enable word is 0.
void SetDepthBias(float slope, float bias) {
    states.m_Bias.m_Slope = slope;
    states.m_Bias.m_Bias = bias;
}

void SetDepthBiasParams(const Vyxlib::DepthBiasParams& params) {
    states.m_Bias = params;
}

Vyxlib::DepthBiasParams GetDepthBiasParams() {
    return states.m_Bias;
}

void SetSamplerMipMode(std::uint32_t slot, std::uint32_t mode) {
    if (SamplerRecord* record = Record(slot, "SetSamplerMipMode")) {
        record->m_MipMode = mode;
    }
}

void SetSamplerFilterMode(std::uint32_t slot, std::uint32_t mode) {
    if (SamplerRecord* record = Record(slot, "SetSamplerFilterMode")) {
        record->m_MinMagMode = mode;
    }
}

void SetSamplerAnisotropy(std::uint32_t slot, std::uint32_t index) {
    if (SamplerRecord* record = Record(slot, "SetSamplerAnisotropy")) {
        record->m_Anisotropy = index;
    }
}

const Vyxlib::SamplerRecord* GetSamplerRecord(std::uint32_t slot) {
    return Record(slot, "GetSamplerRecord");
}

// Index 4 selects 16 in kAnisotropy, and 3 is the number IsAnisotropicQuality looks for. Only the
// game-side copy changes, so that query answers true after the next SyncSamplerQuality.
void SetAnisotropicQuality() {
    gameQuality = {4, 3};
}

void SetNormalQuality() {
    gameQuality = {0, 1};
}

// Leaves the quality number alone, so IsAnisotropicQuality keeps its answer.
void SetDefaultAnisotropy(std::uint32_t index) {
    gameQuality.m_DefaultAnisotropy = index;
}

bool IsAnisotropicQuality() {
    return states.m_SamplerQuality == 3;
}

std::uint32_t GetSamplerQuality() {
    return states.m_SamplerQuality;
}

void RestoreSamplerAnisotropy() {
    states.m_Samplers[0].m_Anisotropy = states.m_Samplers[0].m_DefaultAnisotropy;
}

void ApplySampler(std::uint32_t slot, const Vyxlib::CRenderDevice& device) {
    const SamplerRecord* record = Record(slot, "ApplySampler");
    gpu::DeviceContext* context = device.GetContext();
    if (record != nullptr && context != nullptr) {
        Vyxlib::SetSamplerState(*record, *context);
    }
}

// Binds the stored sampler with another min/mag mode at the same slot. The change is made on a
// copy, so a later ApplySampler on that slot brings the stored filter back.
void ApplyTwinSampler(std::uint32_t slot, std::uint32_t minMagMode, const Vyxlib::CRenderDevice& device) {
    const SamplerRecord* record = Record(slot, "ApplyTwinSampler");
    gpu::DeviceContext* context = device.GetContext();
    if (record != nullptr && context != nullptr) {
        SamplerRecord twin = *record;
        twin.m_MinMagMode = minMagMode;
        Vyxlib::SetSamplerState(twin, *context);
    }
}

// The three reset functions from here on repeat the initialisers in States; change both together,
// or a reset would differ from startup.
void ResetDepthStencilStates() {
    states.m_DepthEnable = 1;
    states.m_DepthWrite = 1;
    states.m_DepthFunc = 3;
    states.m_StencilEnable = 0;
    states.m_StencilFailOp = 3;
    states.m_StencilPassOp = 3;
    states.m_StencilDepthFailOp = 3;
    states.m_StencilFunc = 0;
    states.m_StencilRef = 0;
}

void ResetRasterizerStates() {
    states.m_Cull = 2;
    states.m_FrontFace = 0;
    states.m_Bias = {};
}

void ResetBlendStates() {
    states.m_BlendOverride = 0;
    states.m_BlendMode = 0;
    states.m_AlphaRef = 0.0f;
}
