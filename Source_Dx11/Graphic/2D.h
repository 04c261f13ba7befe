#pragma once
// Immediate 2-D drawing: the caller fills a small vertex array, picks a primitive type and a shader
// tag, and C2D copies the vertices into one shared dynamic vertex buffer and draws them at once. Each
// call starts at the beginning of the buffer. Render worker only; calls must not overlap.

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
}

namespace Vyxlib {

class CRenderDevice;
class CTextureBase;

// Clip-space positions (x and y from -1 to 1, y up), tightly packed floats.
struct C2DVertexPos {
    float x, y, z;
};
struct C2DVertexColor {
    float x, y, z;
    float r, g, b, a;
};
struct C2DVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
};
static_assert(sizeof(C2DVertexPos) == 12);
static_assert(sizeof(C2DVertexColor) == 28);
static_assert(sizeof(C2DVertex) == 36);

// Vertex-format masks of the three vertex kinds (the shader variants they are drawn with).
inline constexpr std::uint32_t kVertexFormatPos = 1;
inline constexpr std::uint32_t kVertexFormatPosColor = 65;
inline constexpr std::uint32_t kVertexFormatPosColorTex = 577;

inline constexpr std::uint32_t kC2DMaxVertices = 2048;
// An entry is used by the textured draw when its texture is set and its index is not this.
inline constexpr std::uint32_t kC2DNoImage = 0xFFFFFFFFu;

class C2D {
public:
    struct TextureSlot {
        CTextureBase* m_Texture = nullptr;
        std::uint32_t m_Index = 0;
    };

    // Creates the vertex buffer (2,048 vertices of 36 bytes) and the index buffer 0..2047 on the
    // engine's device; false when the device refuses either.
    static bool Init();
    static void Exit();

    // Primitive index: 1 point list, 2 line list, 3 triangle list, 4 triangle strip, 5 line strip.
    // A draw longer than the buffer is split at primitive boundaries (adjacency lists are refused).
    // Positions only, with "2d00" variant 1 whatever the tag.
    static void RenderPos(const C2DVertexPos* vertices, std::uint32_t count, std::int32_t primitive,
                          std::uint32_t tag, const CRenderDevice* device);
    // With the tag's shaders in variant 65.
    static void RenderColor(const C2DVertexColor* vertices, std::uint32_t count, std::int32_t primitive,
                            std::uint32_t tag, const CRenderDevice* device);
    // Binds the texture slot table, then draws with the tag's shaders in variant 577.
    static void Render(const C2DVertex* vertices, std::uint32_t count, std::int32_t primitive,
                       std::uint32_t tag, const CRenderDevice* device);
    // A four-vertex strip: mode 0 positions, 1 colours, 2 textured ("2d00" for 1 and 2).
    static void RenderQuad(std::int32_t mode, const void* vertices, const CRenderDevice* device,
                           std::uint32_t tag);

    static void SetTexture(CTextureBase* texture, std::uint32_t index, std::uint32_t slot);
    // Clears all eight textures and their image indices; returns 0.
    static int ClearTextures();

    static std::array<TextureSlot, 8> m_Textures;
    static platform::gpu::Buffer* GetVertexBuffer();

private:
    static void Draw(const void* vertices, std::uint32_t count, std::int32_t primitive, std::uint32_t tag,
                     std::uint32_t variant, bool textured, const CRenderDevice* device);
};

// The shared buffers of an immediate drawing on the engine's device: a dynamic vertex buffer of
// `vertexBytes` and the 16-bit index buffer 0 .. count - 1 (count at most 65,536). False, with a log line
// naming the caller when there is no device, when either is refused.
bool CreateImmediateBuffers(std::uint32_t vertexBytes, std::uint32_t count,
                            std::shared_ptr<platform::gpu::Buffer>& vertices,
                            std::shared_ptr<platform::gpu::Buffer>& indices, const char* caller);

// Render worker: a full-screen quad of one colour, just short of the far depth (the UI drawn after it
// stands in front of it).
void DrawScreenQuad(float r, float g, float b, float a);
// The same blended over what is drawn, with the depth test off for it (the scene's depth would hide it);
// the blend and depth states are put back after.
void DrawScreenDim(float r, float g, float b, float a);
// Render worker: `picture` on the quad with the "2d00" shader, unblended and without the depth test (it
// covers what lies under it); the texture slots are cleared and the blend and depth states put back.
void DrawOpaquePicture(CTextureBase* picture, const C2DVertex (&quad)[4]);

// Unbinds pixel-shader texture slots 0..7 and clears the eight textures (the image indices stay).
void ClearTextureSlots(const CRenderDevice* device);

// Diagnostic entry points kept for callers; they do nothing.
void DebugPrintf(const char* format, ...);
void DebugAssert(bool condition, const char* format, ...);

} // namespace Vyxlib
