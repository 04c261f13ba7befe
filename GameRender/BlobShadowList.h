#pragma once
// Blob shadows: soft dark quads laid flat just above the ground under characters, from a short list
// that the caller fills each frame and the draw leaves empty. Drawn on the render worker with the
// immediate 3-D drawing over the bound target, textured with the image "shadow" of the resident file
// 623.

#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

namespace Vyxlib {
class CCamera;
}

inline constexpr std::uint32_t kBlobShadowMax = 50;
inline constexpr std::uint32_t kBlobShadowTextureFile = 623;

struct BlobShadowEntry {
    Vector4 m_Position; // x, y and z used
    float m_Alpha;      // 0 to 1
    float m_HalfSize;   // world units
};

struct BlobShadowList {
    std::uint32_t m_Count;
    BlobShadowEntry m_Entries[kBlobShadowMax];
};

// Count 0 and every entry zeroed.
void InitBlobShadowList(BlobShadowList* list);

// The two triangles of one blob, 0.025 above its position, with the shadow colour's rgb and its alpha
// times the entry's alpha to the fifth.
void MakeBlobShadowQuad(Vyxlib::Render3DVertex out[6], const BlobShadowEntry& entry, const Vector4& color);

// Draws entries 0 .. count - 1 (at most 50) with the draw side's field shadow colour and the camera's
// draw-side view-projection, blended over the bound target with back faces culled; depth settings are
// the caller's. Every call leaves the list empty. Without a camera nothing is drawn; without the
// "shadow" image (file 623 not built, no texture or no such name) nothing is drawn and one debug line
// says so, and the rest of the frame goes on.
void DrawBlobShadows(BlobShadowList* list, Vyxlib::CCamera* camera);
