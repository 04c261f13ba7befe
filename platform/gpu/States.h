#pragma once
// Fixed-function state objects. Enumerators carry Direct3D 11's numeric values, so tables of raw
// blend, compare and stencil values can be cast directly.

#include "platform/gpu/DeviceChild.h"

#include <array>
#include <cstdint>

namespace platform::gpu {

enum class Blend : std::uint32_t {
    kZero = 1,
    kOne = 2,
    kSrcColor = 3,
    kInvSrcColor = 4,
    kSrcAlpha = 5,
    kInvSrcAlpha = 6,
    kDestAlpha = 7,
    kInvDestAlpha = 8,
    kDestColor = 9,
    kInvDestColor = 10,
    kSrcAlphaSat = 11,
    kBlendFactor = 14,
    kInvBlendFactor = 15,
    kSrc1Color = 16,
    kInvSrc1Color = 17,
    kSrc1Alpha = 18,
    kInvSrc1Alpha = 19,
};

enum class BlendOp : std::uint32_t { kAdd = 1, kSubtract = 2, kRevSubtract = 3, kMin = 4, kMax = 5 };

// Bits of RenderTargetBlendDesc::writeMask.
enum ColorWriteEnable : std::uint8_t {
    kColorWriteRed = 1,
    kColorWriteGreen = 2,
    kColorWriteBlue = 4,
    kColorWriteAlpha = 8,
    kColorWriteAll = 15,
};

enum class ComparisonFunc : std::uint32_t {
    kNever = 1,
    kLess = 2,
    kEqual = 3,
    kLessEqual = 4,
    kGreater = 5,
    kNotEqual = 6,
    kGreaterEqual = 7,
    kAlways = 8,
};

enum class StencilOp : std::uint32_t {
    kKeep = 1,
    kZero = 2,
    kReplace = 3,
    kIncrSat = 4,
    kDecrSat = 5,
    kInvert = 6,
    kIncr = 7,
    kDecr = 8,
};

enum class DepthWriteMask : std::uint32_t { kZero = 0, kAll = 1 };
enum class FillMode : std::uint32_t { kWireframe = 2, kSolid = 3 };
enum class CullMode : std::uint32_t { kNone = 1, kFront = 2, kBack = 3 };

// Direct3D 11 filter encoding: bits 0, 2, 4 select linear mip, mag, min; 0x55 anisotropic;
// 0x80 adds a depth comparison.
enum class Filter : std::uint32_t {
    kMinMagMipPoint = 0x00,
    kMinMagPointMipLinear = 0x01,
    kMinPointMagLinearMipPoint = 0x04,
    kMinPointMagMipLinear = 0x05,
    kMinLinearMagMipPoint = 0x10,
    kMinLinearMagPointMipLinear = 0x11,
    kMinMagLinearMipPoint = 0x14,
    kMinMagMipLinear = 0x15,
    kAnisotropic = 0x55,
    kComparisonMinMagMipPoint = 0x80,
    kComparisonMinMagLinearMipPoint = 0x94,
    kComparisonMinMagMipLinear = 0x95,
    kComparisonAnisotropic = 0xD5,
};

enum class TextureAddressMode : std::uint32_t {
    kWrap = 1,
    kMirror = 2,
    kClamp = 3,
    kBorder = 4,
    kMirrorOnce = 5,
};

struct RenderTargetBlendDesc {
    bool blendEnable = false;
    Blend srcBlend = Blend::kOne;
    Blend destBlend = Blend::kZero;
    BlendOp blendOp = BlendOp::kAdd;
    Blend srcBlendAlpha = Blend::kOne;
    Blend destBlendAlpha = Blend::kZero;
    BlendOp blendOpAlpha = BlendOp::kAdd;
    std::uint8_t writeMask = kColorWriteAll;

    bool operator==(const RenderTargetBlendDesc&) const = default;
};

struct BlendDesc {
    bool alphaToCoverageEnable = false;
    // Off: renderTarget[0] applies to all eight targets.
    bool independentBlendEnable = false;
    std::array<RenderTargetBlendDesc, 8> renderTarget{};

    bool operator==(const BlendDesc&) const = default;
};

struct DepthStencilOpDesc {
    StencilOp stencilFailOp = StencilOp::kKeep;
    StencilOp stencilDepthFailOp = StencilOp::kKeep;
    StencilOp stencilPassOp = StencilOp::kKeep;
    ComparisonFunc stencilFunc = ComparisonFunc::kAlways;

    bool operator==(const DepthStencilOpDesc&) const = default;
};

struct DepthStencilDesc {
    bool depthEnable = true;
    DepthWriteMask depthWriteMask = DepthWriteMask::kAll;
    ComparisonFunc depthFunc = ComparisonFunc::kLess;
    bool stencilEnable = false;
    std::uint8_t stencilReadMask = 0xFF;
    std::uint8_t stencilWriteMask = 0xFF;
    DepthStencilOpDesc frontFace{};
    DepthStencilOpDesc backFace{};

    bool operator==(const DepthStencilDesc&) const = default;
};

struct RasterizerDesc {
    FillMode fillMode = FillMode::kSolid;
    CullMode cullMode = CullMode::kBack;
    // False: clockwise triangles (as seen on the target, y down) face the viewer.
    bool frontCounterClockwise = false;
    // In units of 2^-24 of the depth range, as on Direct3D's 24-bit depth targets.
    std::int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
    bool depthClipEnable = true;

    bool operator==(const RasterizerDesc&) const = default;
};

struct SamplerDesc {
    Filter filter = Filter::kMinMagMipLinear;
    TextureAddressMode addressU = TextureAddressMode::kClamp;
    TextureAddressMode addressV = TextureAddressMode::kClamp;
    TextureAddressMode addressW = TextureAddressMode::kClamp;
    float mipLodBias = 0.0f;
    std::uint32_t maxAnisotropy = 1;
    ComparisonFunc comparisonFunc = ComparisonFunc::kNever;
    std::array<float, 4> borderColor{1.0f, 1.0f, 1.0f, 1.0f};
    float minLod = -3.402823466e+38f;
    float maxLod = 3.402823466e+38f;

    bool operator==(const SamplerDesc&) const = default;
};

// A state object keeps the description it was made from; equal descriptions give one object.
template <typename Description> class StateObject final : public DeviceChild {
public:
    explicit StateObject(const Description& desc) : m_desc(desc) {}
    const Description& Desc() const { return m_desc; }

private:
    Description m_desc;
};

using BlendState = StateObject<BlendDesc>;
using DepthStencilState = StateObject<DepthStencilDesc>;
using RasterizerState = StateObject<RasterizerDesc>;

class SamplerState final : public DeviceChild {
public:
    // Made by Device::CreateSamplerState only.
    SamplerState(const SamplerDesc& desc, std::uint32_t name, std::uint32_t pointName)
        : m_desc(desc), m_name(name), m_pointName(pointName) {}
    ~SamplerState() override;
    const SamplerDesc& Desc() const { return m_desc; }
    std::uint32_t Name() const { return m_name; }
    // The same sampler without filtering or comparison, for units holding integer views.
    std::uint32_t PointName() const { return m_pointName; }

private:
    SamplerDesc m_desc;
    std::uint32_t m_name = 0;
    std::uint32_t m_pointName = 0;
};

} // namespace platform::gpu
