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
static_assert(sizeof(Render3DVertex) == 36);
static_assert(sizeof(Render3DColorVertex) == 28);

// The vertex buffer's capacity; a longer draw is refused.
inline constexpr std::uint32_t kRender3DMaxVertices = 512;
inline constexpr std::uint32_t kRender3DTextureSlots = 8;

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

} // namespace Vyxlib
