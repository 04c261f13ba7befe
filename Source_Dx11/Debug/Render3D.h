#pragma once
// Immediate 3-D drawing: like the 2-D drawing, the caller hands a small vertex array each call and it is
// copied into one shared dynamic vertex buffer and drawn at once, here with a view-projection and a
// world matrix. Render worker only; the shared buffers, matrices and texture slots have no lock.

#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

namespace Vyxlib {

class CRenderDevice;
class CTextureBase;

struct Render3DVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
};
struct Render3DColorVertex {
    float x, y, z;
    float r, g, b, a;
};
struct Render3DPositionVertex {
    float x, y, z;
};
struct Render3DTex2Vertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
    float u2, v2;
};
static_assert(sizeof(Render3DVertex) == 36);
static_assert(sizeof(Render3DColorVertex) == 28);
static_assert(sizeof(Render3DPositionVertex) == 12);
static_assert(sizeof(Render3DTex2Vertex) == 44);

// The vertex buffer's capacity; a longer draw is refused.
inline constexpr std::uint32_t kRender3DMaxVertices = 512;
inline constexpr std::uint32_t kRender3DTextureSlots = 8;
// 44-byte vertices fill the 512 36-byte records' bytes sooner.
inline constexpr std::uint32_t kRender3DMaxTex2Vertices = 418;
inline constexpr std::uint32_t kRenderLinesMaxVertices = 64;

// The shared buffers, made on the engine's device at engine start; false when the device refuses one.
bool InitRender3D();
void ExitRender3D();

void SetRender3DViewProjMatrix(const Matrix44& m);
void SetRender3DWorldMatrix(const Matrix44& m);
// Slot 0..7: the texture and the image index within it that the draw binds to that pixel-shader slot.
void SetRender3DTexture(CTextureBase* texture, std::int32_t index, std::uint32_t slot);
void ClearRender3DTextures();

// Primitive index as the 2-D drawing's (3 triangle list, 4 triangle strip). With a texture in slot 0 the
// vertices are drawn as they are with the tag's variant 577; without, as position and colour (variant
// 65). The caller sets the blend, depth and rasterizer values beforehand.
void Render3D(const Render3DVertex* vertices, std::uint32_t count, std::int32_t primitive, std::uint32_t tag,
              const CRenderDevice* device);
// Position and colour, variant 65.
void Render3DColor(const Render3DColorVertex* vertices, std::uint32_t count, std::int32_t primitive,
                   std::uint32_t tag, const CRenderDevice* device);
// Positions alone (variant 1, or 8193 with the alternative variant); binds no textures.
void Render3DPosition(const Render3DPositionVertex* vertices, std::uint32_t count, std::int32_t primitive,
                      std::uint32_t tag, const CRenderDevice* device);
void SetRender3DAltVariant(bool on);
// Two texture coordinates with a texture in slot 0 (variant 1601, at most 418), else as colour vertices.
void Render3DTex2(const Render3DTex2Vertex* vertices, std::uint32_t count, std::int32_t primitive,
                  std::uint32_t tag, const CRenderDevice* device);
// Colour vertices from the two arrays, or positions alone when `colors` is null.
void Render3DArrays(const Vector4* positions, const Vector4* colors, std::uint32_t count,
                    std::int32_t primitive, std::uint32_t tag, const CRenderDevice* device);
// Four vertices as a strip with "3d00".
void Render3DQuad(const Render3DVertex* vertices, const CRenderDevice* device);
// Format 0 positions, 1 colour, 3 two texture coordinates, any other the 36-byte vertices.
void Render3DByFormatTag(std::uint32_t tag, std::int32_t primitive, std::int32_t format, const void* vertices,
                         std::uint32_t count, const CRenderDevice* device);
void Render3DByFormat(std::int32_t primitive, std::int32_t format, const void* vertices, std::uint32_t count,
                      const CRenderDevice* device);

// The line renderer: its own buffers (at most 64 vertices a call) and matrices.
bool InitFigureRender();
void ExitFigureRender();
void SetLineViewProjMatrix(const Matrix44& m);
void SetLineWorldMatrix(const Matrix44& m);
// Colour vertices as a line list with "3d00".
void RenderLines(const Render3DColorVertex* vertices, std::uint32_t count, const CRenderDevice* device);

} // namespace Vyxlib
