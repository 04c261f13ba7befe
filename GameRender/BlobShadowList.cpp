/*
 * Draws the shadows collected in a list as flat textured quads with a single draw call.
 * DrawBlobShadows takes the count, empties the list, finds the shadow image, sets blending,
 * culling and camera, and has MakeBlobShadowQuad write six vertices per entry. With no camera,
 * image or entries nothing is drawn, yet the list is still emptied.
 */
#include "GameRender/BlobShadowList.h"

#include "Engine/File/CsvManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Raises the quad a little above the entry's position, so that one placed on the ground does not
// share its plane and flicker.
constexpr float kLift = 0.025f;
constexpr std::int32_t kTriangleList = 3;
constexpr std::uint32_t kBlendAlpha = 0;
constexpr std::uint32_t kCullBack = 2;

struct ShadowImage {
    Vyxlib::CTexture* m_Texture = nullptr;
    std::int32_t m_Index = -1;
};

// The image "shadow" of file 623's first texture, checked against the texture's image count.
ShadowImage FindShadowImage() {
    const FileId file = kBlobShadowTextureFile;
    // Each failed check returns the default, whose null texture tells the caller to draw nothing.
    if (!CResManager::IsBuilt(file) || CResManager::GetTextureNum(file) < 1) {
        return {};
    }
    const sResWrk* record = CResManager::GetRecord(file);
    if (record == nullptr || record->m_nameCounts[kResTextures] < 1 ||
        record->m_names[kResTextures] == nullptr) {
        return {};
    }
    Vyxlib::CTexture* texture = CResManager::GetTexture(file, 0);
    const std::int32_t index = record->m_names[kResTextures][0].GetIndex("shadow");
    if (texture == nullptr || index < 0 || index >= texture->GetImageCount()) {
        return {};
    }
    return {texture, index};
}

} // namespace

void InitBlobShadowList(BlobShadowList* list) {
    list->m_Count = 0;
    std::fill(std::begin(list->m_Entries), std::end(list->m_Entries),
              BlobShadowEntry{{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f});
}

void MakeBlobShadowQuad(Vyxlib::Render3DVertex out[6], const BlobShadowEntry& entry, const Vector4& color) {
    const float x = entry.m_Position.x;
    const float y = entry.m_Position.y + kLift;
    const float z = entry.m_Position.z;
    const float r = entry.m_HalfSize;
    const float a2 = entry.m_Alpha * entry.m_Alpha;
    // The fifth power of the entry's alpha, scaled by the colour's: 1 stays 1 and 0.5 gives about
    // 0.031, so a shadow fades quickly as its alpha drops.
    const float alpha = color.w * a2 * a2 * entry.m_Alpha;
    const auto corner = [&](float dx, float dz, float u, float v) {
        return Vyxlib::Render3DVertex{x + dx, y, z + dz, color.x, color.y, color.z, alpha, u, v};
    };
    // Two triangles sharing the diagonal from (-r, -r) to (r, r), both wound the same way; with
    // back faces culled, swapping two corners of one would lose half the quad.
    out[0] = corner(r, -r, 1.0f, 0.0f);
    out[1] = corner(-r, -r, 0.0f, 0.0f);
    out[2] = corner(r, r, 1.0f, 1.0f);
    out[3] = corner(-r, -r, 0.0f, 0.0f);
    out[4] = corner(-r, r, 0.0f, 1.0f);
    out[5] = corner(r, r, 1.0f, 1.0f);
}

void DrawBlobShadows(BlobShadowList* list, Vyxlib::CCamera* camera) {
    if (list == nullptr) {
        return;
    }
    std::uint32_t count = list->m_Count;
    // Emptied before the early returns, so a frame that cannot draw does not leave its entries to
    // pile onto the next.
    list->m_Count = 0;
    if (camera == nullptr || count == 0) {
        return;
    }
    const ShadowImage image = FindShadowImage();
    if (image.m_Texture == nullptr) {
        platform::os::DebugPrint(
            "DrawBlobShadows: no \"shadow\" texture in file 623, blob shadows skipped\n");
        return;
    }
    // More than the limit would overrun the vertex array, which has room for kBlobShadowMax quads.
    if (count > kBlobShadowMax) {
        platform::os::DebugPrint("DrawBlobShadows: %u blob shadows, drawing the first %u\n", count,
                                 kBlobShadowMax);
        count = kBlobShadowMax;
    }
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(kBlendAlpha);
    Vyxlib::SetCullMode(kCullBack);
    Matrix44 viewProj;
    camera->GetViewProjMatrix(&viewProj, true);
    Vyxlib::SetRender3DViewProjMatrix(viewProj);
    // The vertices are already in world space.
    Vyxlib::SetRender3DWorldMatrix(kIdentityMatrix);
    Vyxlib::SetRender3DTexture(image.m_Texture, image.m_Index, 0);

    const Vector4 color = GetDrawShaderParams().Get(&ShaderGroupColor::m_FieldShadowColor);
    std::array<Vyxlib::Render3DVertex, kBlobShadowMax * 6> vertices;
    for (std::uint32_t i = 0; i < count; ++i) {
        MakeBlobShadowQuad(&vertices[i * 6], list->m_Entries[i], color);
    }
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::Render3D(vertices.data(), count * 6, kTriangleList, MakeShaderTag("3d00"), &device);
    // The file may be released later; a later draw must not find its texture still in the sources.
    Vyxlib::SetRender3DTexture(nullptr, 0, 0);
}
