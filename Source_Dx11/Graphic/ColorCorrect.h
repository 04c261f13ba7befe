#pragma once
// Colour correction and HSV correction, two full-screen passes of the post-effect chain with four
// values each, and the display filter: one screen-covering quad with a colour per corner, blended
// over the finished image with a blend mode of the render-state cache. Render worker only.

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
}

namespace Vyxlib {
class CRenderDevice;
class CRenderTarget;
class CColorRenderTarget;
struct sTextureImage;
struct ColorCorrectValues;
struct HsvCorrectValues;
struct C2DVertexColor;
} // namespace Vyxlib

// The values live in the render worker's copy of the settings; the record owns the pass's buffer.
struct ColorCorrectRecord {
    Vyxlib::ColorCorrectValues& Values() const;
    // All four values 1 and no buffer.
    void Reset();
    void Release() { m_Buffer.reset(); }
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
};
struct HsvCorrectRecord {
    Vyxlib::HsvCorrectValues& Values() const;
    void Reset();
    void Release() { m_Buffer.reset(); }
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
};
ColorCorrectRecord& GetColorCorrectRecord();
HsvCorrectRecord& GetHsvCorrectRecord();

// (red, green, blue, alpha); alpha scales all three channels.
std::array<float, 4> ColorCorrectConstants(const Vyxlib::ColorCorrectValues& values);
// (hue, saturation, value, 1): the fourth value is not sent.
std::array<float, 4> HsvCorrectConstants(const Vyxlib::HsvCorrectValues& values);

void CreateColorCorrectBuffer(ColorCorrectRecord& record);
void CreateHsvBuffer(HsvCorrectRecord& record);

// Into the bound target; the ...To forms inside dst's Begin and End when dst is given. `sameSize`: the
// bound target has the source's size (the chain's buffers), so the pass samples texel for texel.
void DrawColorCorrect(ColorCorrectRecord& record, Vyxlib::sTextureImage* source,
                      Vyxlib::CRenderDevice* device, bool sameSize = false);
void DrawColorCorrectTo(ColorCorrectRecord& record, Vyxlib::CColorRenderTarget* dst,
                        Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device);
void DrawColorCorrectFromTarget(ColorCorrectRecord& record, Vyxlib::CColorRenderTarget* dst,
                                Vyxlib::CRenderTarget* source, Vyxlib::CRenderDevice* device);
void DrawHsvCorrect(HsvCorrectRecord& record, Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device,
                    bool sameSize = false);
void DrawHsvCorrectTo(HsvCorrectRecord& record, Vyxlib::CColorRenderTarget* dst,
                      Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device);
void DrawHsvCorrectFromTarget(HsvCorrectRecord& record, Vyxlib::CColorRenderTarget* dst,
                              Vyxlib::CRenderTarget* source, Vyxlib::CRenderDevice* device);

// The four corners of the 1920 x 1080 virtual screen in clip space, moved by the 2-D screen offsets:
// top-left, top-right, bottom-left, bottom-right, vertex k with display-filter colour k.
std::array<Vyxlib::C2DVertexColor, 4> DisplayFilterVertices();
// The quad over the bound target with the display-filter blend mode; the blend override stays on.
void DrawDisplayFilter(void* ignored, Vyxlib::CRenderDevice* device);
std::int32_t DrawDisplayFilterEntry(void* ignored, void* ignored2, Vyxlib::CRenderDevice* device);
void ResetDisplayFilter();
