#pragma once
// A small shadow scene on the engine's device for tests and benchmarks: boxes that cast through the
// cascade renderer with the "VSM0" caster shader, and a ground plane drawn by the receivers' shadow test
// on the cascade map.

#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Graphic/Camera.h"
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
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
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

// The production receiver body under a plain grey: 0.2 in full shadow, 1 when lit.
inline std::string ReceiverPs() {
    const char* body = FindEmbeddedInclude("ShadowReceiver.ps.glsl.inc");
    return std::string("#version 450\n") + (body != nullptr ? body : "") + R"glsl(
layout(location = 0) in vec4 vWorld;
layout(location = 1) in float vDepth;
layout(location = 0) out vec4 color;
void main() {
    color = vec4(vec3(0.2 + 0.8 * ReceiveShadow(vWorld, vDepth, vec3(0.0, 1.0, 0.0))), 1.0);
}
)glsl";
}

// Both stages of an embedded pass under its tag and variant.
inline bool RegisterEmbeddedPass(const char (&tag)[5], std::uint32_t variant, platform::gpu::Device& device) {
    const EmbeddedShader* vs = FindEmbeddedShader(tag, variant, false);
    const EmbeddedShader* ps = FindEmbeddedShader(tag, variant, true);
    return vs != nullptr && ps != nullptr &&
           RegisterVsShader(MakeShaderTag(tag), variant, vs->m_Source, std::strlen(vs->m_Source), device) >=
               0 &&
           RegisterPsShader(MakeShaderTag(tag), variant, ps->m_Source, std::strlen(ps->m_Source), device) >=
               0;
}

inline bool RegisterShaders(platform::gpu::Device& device) {
    const std::string receiverPs = ReceiverPs();
    return RegisterEmbeddedPass("VSM0", kCasterVariant, device) &&
           FindEmbeddedInclude("ShadowReceiver.ps.glsl.inc") != nullptr &&
           RegisterVsShader(kReceiverTag, 1, kReceiverVs, std::strlen(kReceiverVs), device) >= 0 &&
           RegisterPsShader(kReceiverTag, 1, receiverPs.c_str(), receiverPs.size(), device) >= 0;
}

// Vertices of a vertex-format mask with the position filled in and, for skinned formats, the same
// eight skin bytes (four bone weights out of 255, then four bone indices) on every vertex.
inline std::shared_ptr<platform::gpu::Buffer>
MakeVertexBuffer(platform::gpu::Device& device, const std::vector<Vector4>& positions, std::uint32_t mask,
                 const std::optional<std::array<std::uint8_t, 8>>& skin = std::nullopt) {
    const std::uint32_t stride = platform::gpu::VertexFormatStride(mask);
    std::vector<std::uint8_t> bytes(positions.size() * stride);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::memcpy(&bytes[i * stride], &positions[i], 3 * sizeof(float));
        if (skin) {
            std::memcpy(&bytes[i * stride + 3 * sizeof(float)], skin->data(), skin->size());
        }
    }
    platform::gpu::BufferDesc desc;
    desc.byteWidth = static_cast<std::uint32_t>(bytes.size());
    desc.usage = platform::gpu::Usage::kImmutable;
    desc.bindFlags = platform::gpu::kBindVertexBuffer;
    platform::gpu::SubresourceData data;
    data.sysMem = bytes.data();
    return device.CreateBuffer(desc, &data);
}

// A look-at camera calculated and flipped, so both its update and drawn sets hold the view.
inline void SetLookAtCamera(Vyxlib::CCamera& camera, const Vector4& eye, const Vector4& target, float nearZ,
                            float farZ, float aspect) {
    camera.Init();
    camera.SetViewMode(Vyxlib::kViewModeLookAt);
    camera.SetEye(eye);
    camera.SetTarget(target);
    camera.SetNearFar(nearZ, farZ);
    camera.SetAspect(aspect);
    camera.Calc(1.0f);
    camera.Flip();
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
