// The font slots' 3-D mode: the screen layout kept in pixel units scaled to world size, drawn through the
// immediate 3-D draw with the print block's matrix.
#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vyxlib {
namespace {

constexpr std::uint32_t kTag3d00 = MakeShaderTag("3d00");
// Room for 64 quads of six vertices. It must stay a multiple of six, since FlushQuads tests for
// exactly this count before it adds a quad.
constexpr std::uint32_t kBatchVertices = 384;
constexpr std::int32_t kTriangleList = 3;
constexpr std::int32_t kTriangleStrip = 4;

// Blank means no page, or a texture rectangle shrunk to a point; one that is flat in a single
// direction still draws.
bool IsBlank(const FontQuad& q) {
    return q.page < 0 || (q.leftU == q.rightU && q.topV == q.bottomV);
}

} // namespace

// Keeps the block's matrix and position for later: GetDepthScale measures the camera distance from
// m_Pos3D and FlushQuads builds the world matrix from both. The print methods therefore call it
// before the base class lays out the text.
void CFontUTF8_3D::Place3D(const CFontParam& param) {
    if (m_b3D == 0) {
        return;
    }
    m_Matrix3D = param.m_Matrix;
    m_Pos3D = {param.m_fX, param.m_fY, param.m_fZ, 1.0f};
}

void CFontUTF8_3D::Print(const char* text, CFontParam* param, const CRenderDevice* device) {
    // Without a block the placement of the previous print stays in force.
    if (param != nullptr) {
        Place3D(*param);
    }
    CFontUTF8::Print(text, param, device);
}

void CFontUTF8_3D::PrintHorizontal(const char* text, const CFontParam& param, const CRenderDevice* device) {
    Place3D(param);
    CFontUTF8::PrintHorizontal(text, param, device);
}

void CFontUTF8_3D::PrintVertical(const char* text, const CFontParam& param, const CRenderDevice* device) {
    Place3D(param);
    CFontUTF8::PrintVertical(text, param, device);
}

void CFontUTF8_3D::PrintWordWrap(const char* text, const CFontParam& param, const CRenderDevice* device) {
    Place3D(param);
    CFontUTF8::PrintWordWrap(text, param, device);
}

// World size of the view at the text, used by both pixel scales; 1 when the mode, the camera or
// the depth scaling is off. With the eye 3 away in x and 4 in z, small perspective text gets
// max(3, 4) = 4, other text fov * 5 * 0.5.
float CFontUTF8_3D::GetDepthScale() const {
    if (m_b3D == 0 || m_pCamera == nullptr || m_bDepthScale == 0) {
        return 1.0f;
    }
    Vector4 eye;
    m_pCamera->GetEye(&eye, false);
    const float dx = eye.x - m_Pos3D.x;
    const float dy = eye.y - m_Pos3D.y;
    const float dz = eye.z - m_Pos3D.z;
    // Small text in perspective keeps the larger ground-plane distance; otherwise the view's width there.
    if (m_pCamera->GetProjMode() != kProjModeOrtho && m_Param.m_fScaleX <= 2.25f) {
        return std::max(std::fabs(dx), std::fabs(dz));
    }
    return m_pCamera->GetFov() * std::sqrt(dx * dx + dy * dy + dz * dz) * 0.5f;
}

// World units per pixel of a 1920 wide page. With fov 0.9, aspect 16:9 and depth scale 12 it is
// 0.9 * 16 / 9 / 1920 * 12 = 0.01.
float CFontUTF8_3D::GetPixelScaleX() const {
    if (m_b3D == 0 || m_pCamera == nullptr) {
        return 1.0f;
    }
    return m_pCamera->GetFov() * m_pCamera->GetAspect() * (1.0f / 1920.0f) * GetDepthScale();
}

// Negative because page y runs downwards and world y upwards. The numbers of GetPixelScaleX give
// -0.01 here, so at 16:9 a pixel stays square.
float CFontUTF8_3D::GetPixelScaleY() const {
    if (m_b3D == 0 || m_pCamera == nullptr) {
        return 1.0f;
    }
    return m_pCamera->GetFov() * (-1.0f / 1080.0f) * GetDepthScale();
}

void CFontUTF8_3D::AddQuad(std::int32_t page, float x, float w, float xOffset, float xOffset2, float y,
                           float h, float yOffset, float yOffset2, float z, float leftU, float rightU,
                           float topV, float bottomV, const float color[4], std::uint8_t pass,
                           const CRenderDevice* device) {
    if (m_b3D == 0) {
        CFontUTF8::AddQuad(page, x, w, xOffset, xOffset2, y, h, yOffset, yOffset2, z, leftU, rightU, topV,
                           bottomV, color, pass, device);
        return;
    }
    // Pixel coordinates: the world matrix places them.
    QueueQuad(page, x + xOffset, x + w + xOffset2, y + yOffset, y + h + yOffset2, z, leftU, rightU, topV,
              bottomV, color, w, h, pass, device);
}

void CFontUTF8_3D::AddUnderline(float x, float w, float y, float h, float z, float thickness,
                                const float color[4]) {
    if (m_b3D == 0) {
        CFontUTF8::AddUnderline(x, w, y, h, z, thickness, color);
        return;
    }
    // A full queue drops further underlines rather than write past the array.
    if (m_iLineCount >= kFontQueueSize) {
        return;
    }
    FontLine& entry = m_Lines[static_cast<std::size_t>(m_iLineCount++)];
    entry.x0 = x;
    entry.x1 = x + w;
    entry.baseline = y + h;
    entry.z = z;
    // Scaled with the x factor, as the y factor carries a minus sign and would turn the bar over
    // in FlushLines3D.
    entry.thickness = thickness * GetPixelScaleX();
    std::copy(color, color + 4, entry.color);
}

void CFontUTF8_3D::DrawGlyph(const GlyphInfo& glyph, float x, float y, float w, float h, float z,
                             const float color[4], const CFontParam& param, float xOffset, float xOffset2,
                             const CRenderDevice* device) {
    // The slots print menus in 2-D at depth 0 whatever the block's z.
    CFontUTF8::DrawGlyph(glyph, x, y, w, h, m_b3D != 0 ? z : 0.0f, color, param, xOffset, xOffset2, device);
}

// Draws the queued quads and then the underlines, and empties both queues. Without a camera there
// is no view matrix, so the base class does the flush.
void CFontUTF8_3D::FlushQuads(const CRenderDevice* device) {
    if (m_b3D == 0 || m_pCamera == nullptr) {
        CFontUTF8::FlushQuads(device);
        return;
    }
    SetBlendEnable(true);
    SetBlendMode(0);
    SetDepthWrite(true);
    // With the depth test off, draw order alone decides what lies on top, which the two passes
    // below rely on.
    SetDepthEnable(false);
    SetDepthFunc(3);
    SetCullMode(0);
    Matrix44 world = m_Matrix3D;
    // The text position replaces the block's own translation. The vertices below have the same
    // position subtracted, so the matrix turns and scales the text about that point and not about
    // the world's origin.
    world.m[3][0] = m_Pos3D.x;
    world.m[3][1] = m_Pos3D.y;
    world.m[3][2] = m_Pos3D.z;
    world.m[3][3] = 1.0f;
    Matrix44 viewProj;
    m_pCamera->GetViewProjMatrix(&viewProj, false);
    SetRender3DWorldMatrix(world);
    SetRender3DViewProjMatrix(viewProj);

    std::array<Render3DVertex, kBatchVertices> batch;
    std::uint32_t used = 0;
    std::int32_t batchPage = -1;
    // Sends the batch with the texture page batchPage and empties it, so it has to run before
    // batchPage changes. An empty batch does nothing.
    auto draw = [&]() {
        if (used == 0) {
            return;
        }
        SetRender3DTexture(m_pTexture, batchPage, 0);
        Render3D(batch.data(), used, kTriangleList, kTag3d00, device);
        ClearRender3DTextures();
        used = 0;
    };
    // The glyphs go twice, so they lie above their own shadow and edge copies.
    for (const bool glyphsOnly : {false, true}) {
        for (std::int32_t k = 0; k < m_iQuadCount; ++k) {
            const FontQuad& q = m_Quads[static_cast<std::size_t>(k)];
            if (IsBlank(q) || (glyphsOnly && q.pass != 0)) {
                continue;
            }
            // One draw uses one texture page, so a page change ends the batch, as does a full one:
            // the 65th quad in a row on a page finds 384 vertices waiting.
            if (used > 0 && (q.page != batchPage || used == kBatchVertices)) {
                draw();
            }
            batchPage = q.page;
            const float* c = q.color;
            const float x0 = q.x0 - m_Pos3D.x, x1 = q.x1 - m_Pos3D.x;
            const float y0 = q.y0 - m_Pos3D.y, y1 = q.y1 - m_Pos3D.y;
            const float z = q.z - m_Pos3D.z;
            const Render3DVertex topLeft{x0, y0, z, c[0], c[1], c[2], c[3], q.leftU, q.topV};
            const Render3DVertex topRight{x1, y0, z, c[0], c[1], c[2], c[3], q.rightU, q.topV};
            const Render3DVertex bottomLeft{x0, y1, z, c[0], c[1], c[2], c[3], q.leftU, q.bottomV};
            const Render3DVertex bottomRight{x1, y1, z, c[0], c[1], c[2], c[3], q.rightU, q.bottomV};
            for (const Render3DVertex& v :
                 {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft}) {
                batch[used++] = v;
            }
        }
        // Sends what the loop left in the batch; no later step would do it.
        draw();
    }
    // Page -1 makes the used entries blank to IsBlank, so an old quad can't be drawn again.
    for (std::int32_t k = 0; k < m_iQuadCount; ++k) {
        m_Quads[static_cast<std::size_t>(k)].page = -1;
    }
    // The bars go over the glyphs with the matrices set above, and before the line count is
    // cleared.
    FlushLines3D(device);
    m_iQuadCount = 0;
    m_iLineCount = 0;
    SetDepthEnable(true);
}

// Draws one untextured bar for a run of underlines, with the colour, thickness and baseline of the
// run's first entry. The textures are cleared first so that no glyph page is still bound.
void CFontUTF8_3D::FlushLines3D(const CRenderDevice* device) {
    ClearRender3DTextures();
    ForEachUnderlineRun([&](const FontLine& first, float left, float right) {
        const float* c = first.color;
        const float x0 = left - m_Pos3D.x, x1 = right - m_Pos3D.x;
        const float bottom = first.baseline - m_Pos3D.y;
        // The pixel scale's y runs downwards on the page, so the bar's top lies towards +y.
        const float top = bottom + first.thickness;
        const float z = first.z - m_Pos3D.z;
        const Render3DColorVertex bar[4] = {{x0, top, z, c[0], c[1], c[2], c[3]},
                                            {x1, top, z, c[0], c[1], c[2], c[3]},
                                            {x0, bottom, z, c[0], c[1], c[2], c[3]},
                                            {x1, bottom, z, c[0], c[1], c[2], c[3]}};
        Render3DColor(bar, 4, kTriangleStrip, kTag3d00, device);
    });
}

} // namespace Vyxlib
