#pragma once
// A small shadow scene on the engine's device for tests and benchmarks: boxes that cast through the
// cascade renderer with the "VSM0" caster shader, and a ground plane drawn by a receiver shader that
// applies the exponential-variance test to the cascade map.

#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Shader/EmbeddedShaders.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Shaders.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace shadow_scene {

inline constexpr std::uint32_t kCasterVariant = 8193;
inline constexpr std::uint32_t kReceiverTag = MakeShaderTag("TRCV");

inline const char* const kReceiverVs = R"glsl(#version 450
layout(location = 0) in vec3 position;
layout(std140, row_major, binding = 0) uniform ConstantsVs {
    mat4 m_ViewProjectMatrix;
    mat4 m_ViewMatrix;
};
layout(std140, row_major, binding = 4) uniform ParamVs {
    mat4 m_ModelMatrix;
};
layout(location = 0) out vec4 vWorld;
layout(location = 1) out float vDepth;
void main() {
    vWorld = vec4(position, 1.0) * m_ModelMatrix;
    gl_Position = vWorld * m_ViewProjectMatrix;
    vDepth = -(vWorld * m_ViewMatrix).z;
}
)glsl";

// The receiving side of the cascade map: cascade by view depth, quadrant placement as the casters,
// Chebyshev's bound on the moments, and the blend across the overlap of two cascades.
inline const char* const kReceiverPs = R"glsl(#version 450
layout(std140, row_major, binding = 18) uniform ShadowPs {
    mat4 m_ShadowMatrix;
    mat4 m_ShadowFieldMatrix;
    mat4 m_CascadeMatrix[4];
    vec4 m_CascadeBorder[2];
    vec4 m_CascadeValid;
    vec4 m_ShadowParam;
    vec4 m_ShadowDir;
    vec4 m_VariantPower;
    vec4 m_ExShadowParam[2];
};
layout(binding = 15) uniform sampler2D shadowFieldMap;
layout(location = 0) in vec4 vWorld;
layout(location = 1) in float vDepth;
layout(location = 0) out vec4 color;

float CascadeLit(int k) {
    vec4 clip = vWorld * m_CascadeMatrix[k];
    vec4 q = vec4(0.5 * clip.x + (float(k & 1) - 0.5) * clip.w, 0.5 * clip.y + (float(k >> 1) - 0.5) * clip.w,
                  clip.z, clip.w);
    float u = q.x / q.w * 0.5 + 0.5;
    float v = q.y / q.w * 0.5 + 0.5;
    float u0 = float(k & 1) * 0.5;
    float v0 = float(k >> 1) * 0.5;
    if (!(u > u0 && u < u0 + 0.5 && v > v0 && v < v0 + 0.5)) {
        return 1.0;
    }
    vec2 moments = texture(shadowFieldMap, vec2(u, 1.0 - v)).xy;
    float d = q.z / q.w * 0.5 + 0.5;
    float x = exp(m_ExShadowParam[1].z * (pow(d, m_ExShadowParam[1].y) - m_ShadowParam[k]));
    if (moments.x < x) {
        float variance = max(moments.y - moments.x * moments.x, 0.0);
        float gap = max(x - moments.x, 0.0);
        return clamp(pow(variance / (variance + gap * gap), m_VariantPower[k]), 0.0, 1.0);
    }
    return 1.0;
}

void main() {
    float lit = 1.0;
    if (m_ExShadowParam[0].x >= 1.0) {
        int k = 0;
        int k2 = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_CascadeValid[i] > 0.0 && m_CascadeBorder[1][i] < vDepth) {
                ++k;
            }
            if (m_CascadeValid[i] > 0.0 && m_CascadeBorder[0][i] < vDepth) {
                ++k2;
            }
        }
        k = min(k, 3);
        k2 = min(k2, 3);
        lit = CascadeLit(k);
        if (k != k2) {
            float s = (vDepth - m_CascadeBorder[0][k2 - 1]) / (m_CascadeBorder[1][k] - m_CascadeBorder[0][k2 - 1]);
            lit = mix(lit, CascadeLit(k2), s);
        }
    }
    color = vec4(vec3(0.2 + 0.8 * lit), 1.0);
}
)glsl";

inline bool RegisterShaders(platform::gpu::Device& device) {
    const EmbeddedShader* vs = FindEmbeddedShader("VSM0", kCasterVariant, false);
    const EmbeddedShader* ps = FindEmbeddedShader("VSM0", kCasterVariant, true);
    if (vs == nullptr || ps == nullptr) {
        return false;
    }
    return RegisterVsShader(MakeShaderTag("VSM0"), kCasterVariant, vs->m_Source, std::strlen(vs->m_Source),
                            device) >= 0 &&
           RegisterPsShader(MakeShaderTag("VSM0"), kCasterVariant, ps->m_Source, std::strlen(ps->m_Source),
                            device) >= 0 &&
           RegisterVsShader(kReceiverTag, 1, kReceiverVs, std::strlen(kReceiverVs), device) >= 0 &&
           RegisterPsShader(kReceiverTag, 1, kReceiverPs, std::strlen(kReceiverPs), device) >= 0;
}

// Vertices of a vertex-format mask with only the position filled in.
inline std::shared_ptr<platform::gpu::Buffer>
MakeVertexBuffer(platform::gpu::Device& device, const std::vector<Vector4>& positions, std::uint32_t mask) {
    const std::uint32_t stride = platform::gpu::VertexFormatStride(mask);
    std::vector<std::uint8_t> bytes(positions.size() * stride);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::memcpy(&bytes[i * stride], &positions[i], 3 * sizeof(float));
    }
    platform::gpu::BufferDesc desc;
    desc.byteWidth = static_cast<std::uint32_t>(bytes.size());
    desc.usage = platform::gpu::Usage::kImmutable;
    desc.bindFlags = platform::gpu::kBindVertexBuffer;
    platform::gpu::SubresourceData data;
    data.sysMem = bytes.data();
    return device.CreateBuffer(desc, &data);
}

// The 36 triangle-list corners of a unit box around the origin.
inline std::vector<Vector4> UnitBox() {
    const float c[8][3] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                           {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                           {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                             {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    std::vector<Vector4> v;
    for (const auto& f : faces) {
        for (const int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            v.push_back({c[i][0], c[i][1], c[i][2], 1.0f});
        }
    }
    return v;
}

// The two triangles of the ground square y = 0 from -half to half in x and z, facing up.
inline std::vector<Vector4> GroundPlane(float half) {
    return {{-half, 0, -half, 1}, {half, 0, -half, 1}, {half, 0, half, 1},
            {-half, 0, -half, 1}, {half, 0, half, 1},  {-half, 0, half, 1}};
}

inline void DrawBuffer(platform::gpu::Buffer* buffer, std::uint32_t mask, std::uint32_t count,
                       std::uint32_t instances) {
    Vyxlib::CImmediateRenderDevice device;
    platform::gpu::DeviceContext* context = device.GetContext();
    Vyxlib::ApplyRenderState(device);
    CommitShaderParams(device);
    const std::uint32_t stride = platform::gpu::VertexFormatStride(mask);
    const std::uint32_t offset = 0;
    context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    context->IASetPrimitiveTopology(platform::gpu::PrimitiveTopology::kTriangleList);
    context->DrawInstanced(count, instances, 0, 0);
}

// A box caster: its world box, and its shadow draw with the caster tag, once per cascade it reaches.
class BoxCaster : public CShadowCaster {
public:
    BoxCaster(platform::gpu::Buffer* box, const Vector4& centre, const Vector4& size)
        : m_Box(box), m_Centre(centre), m_Size(size) {}

    bool GetBoundingBox(Vector4* min, Vector4* max) override {
        *min = {m_Centre.x - m_Size.x * 0.5f, m_Centre.y - m_Size.y * 0.5f, m_Centre.z - m_Size.z * 0.5f,
                1.0f};
        *max = {m_Centre.x + m_Size.x * 0.5f, m_Centre.y + m_Size.y * 0.5f, m_Centre.z + m_Size.z * 0.5f,
                1.0f};
        return true;
    }
    void SetCascadeCount(std::uint32_t count) override { m_Count = count; }
    void DrawShadow(Vyxlib::CShadowCamera*, std::int32_t kind) override {
        if (kind != 0) {
            return; // boxes have opaque parts only
        }
        Vyxlib::CImmediateRenderDevice device;
        SetShaders(CasterShaderTag, kCasterVariant, device);
        Matrix44 world = kIdentityMatrix;
        world.m[0][0] = m_Size.x;
        world.m[1][1] = m_Size.y;
        world.m[2][2] = m_Size.z;
        world.m[3][0] = m_Centre.x;
        world.m[3][1] = m_Centre.y;
        world.m[3][2] = m_Centre.z;
        SetShaderWorldMatrix(world);
        DrawBuffer(m_Box, kCasterVariant, 36, m_Count);
        ++m_Draws;
    }

    platform::gpu::Buffer* m_Box;
    Vector4 m_Centre;
    Vector4 m_Size;
    std::uint32_t m_Count = 0;
    int m_Draws = 0;
};

// A frame's shadow part as the scenes run it: set-up, caster tests, the caster pass.
inline void CastShadows(CCascadeVariantShadowRender& renderer, Vyxlib::CCamera& camera, const Vector4& light,
                        std::vector<CShadowCaster*>& casts) {
    renderer.Setup(&camera, light, {-25.0f, -25.0f, -25.0f, 1.0f}, {25.0f, 25.0f, 25.0f, 1.0f});
    std::vector<std::uint8_t> enable(casts.size());
    for (std::size_t i = 0; i < casts.size(); ++i) {
        enable[i] = renderer.TestCaster(casts[i]) ? 1 : 0;
    }
    ShadowPassScope scope(&renderer, 0);
    DrawShadowCasters(scope, casts.data(), enable.data(), static_cast<std::uint32_t>(casts.size()));
}

// The camera's draw-side matrices into the constants, as the scene pass sets them.
inline void SetCameraConstants(const Vyxlib::CCamera& camera) {
    Matrix44 m;
    camera.GetViewProjMatrix(&m, true);
    SetShaderViewProjectMatrix(m);
    camera.GetViewMatrix(&m, true);
    SetShaderViewMatrix(m);
}

// The red channel of the pixel of a width x height read-back (rows top first) that shows the world point.
inline int GreyAt(const std::vector<std::uint8_t>& pixels, int width, int height,
                  const Vyxlib::CCamera& camera, const Vector4& world) {
    Vector4 screen;
    camera.WorldToScreen(&screen, world);
    const int x = static_cast<int>(screen.x / 1920.0f * static_cast<float>(width));
    const int y = static_cast<int>(screen.y / 1080.0f * static_cast<float>(height));
    EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << x << "," << y;
    const auto row = static_cast<std::size_t>(std::clamp(y, 0, height - 1));
    const auto column = static_cast<std::size_t>(std::clamp(x, 0, width - 1));
    return pixels[(row * static_cast<std::size_t>(width) + column) * 4];
}

// The shadowed pixel clearly darker than the lit one, which shows no shadow at all.
inline void ExpectShadowedAndLit(int shadowed, int lit) {
    EXPECT_LT(shadowed + 60, lit) << "shadowed " << shadowed << ", lit " << lit;
    EXPECT_GE(lit, 250);
}

} // namespace shadow_scene
