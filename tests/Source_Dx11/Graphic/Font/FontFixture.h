#pragma once
// A started engine and a font whose queue calls are recorded before they reach the 2-D draw: a 40-pixel
// test font on two 16 x 1024 pages, glyphs of full 40 x 40 cells whose blanks equal the layout's margin
// (so nothing is trimmed and every advance is the cell).

#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "platform/gpu/Trace.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/FontBinaryWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace fonttest {

struct QueuedQuad {
    std::int32_t page;
    float x, w, y, h, xOffset, yOffset, leftU;
    std::uint8_t pass;
};

class RecordingFont : public Vyxlib::CFontUTF8_3D {
public:
    void AddQuad(std::int32_t page, float x, float w, float xOffset, float xOffset2, float y, float h,
                 float yOffset, float yOffset2, float z, float leftU, float rightU, float topV, float bottomV,
                 const float color[4], std::uint8_t pass, const Vyxlib::CRenderDevice* device) override {
        quads.push_back({page, x, w, y, h, xOffset, yOffset, leftU, pass});
        CFontUTF8_3D::AddQuad(page, x, w, xOffset, xOffset2, y, h, yOffset, yOffset2, z, leftU, rightU, topV,
                              bottomV, color, pass, device);
    }
    void AddUnderline(float x, float w, float y, float h, float z, float thickness,
                      const float color[4]) override {
        ++underlines;
        CFontUTF8_3D::AddUnderline(x, w, y, h, z, thickness, color);
    }
    void FlushQuads(const Vyxlib::CRenderDevice* device) override {
        ++flushes;
        CFontUTF8_3D::FlushQuads(device);
    }
    // The glyphs themselves (not their shadow or edge copies).
    std::vector<QueuedQuad> Glyphs() const {
        std::vector<QueuedQuad> out;
        for (const QueuedQuad& q : quads) {
            if (q.pass == 0) {
                out.push_back(q);
            }
        }
        return out;
    }

    std::vector<QueuedQuad> quads;
    int underlines = 0;
    int flushes = 0;
};

// leftU names the glyph: its code / 65536 (page 1 for 'é').
datakit::FontGlyph Glyph(std::uint32_t code, std::int32_t page = 0, std::uint16_t picture = 0,
                         float lineHeight = 40.0f);
std::vector<std::uint8_t> TestBinary(std::int32_t lineHeight = 40, bool withAsterisk = true);
std::vector<std::uint8_t> TwoPages(std::uint32_t height = 1024);

class FontFixture : public EngineStart {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pages and the test binary (a copy) on `font`.
    static void Bind(Vyxlib::CFontUTF8& font, std::vector<std::uint8_t> binary = TestBinary());
    void Print(const char* text, Vyxlib::CFontParam& param) { m_font->Print(text, &param, &m_device); }
    static Vyxlib::CFontParam Block(float x = 0.0f, float y = 0.0f);
    static platform::gpu::DeviceContext& Context() { return *GetDeviceObject()->m_ImmediateContext; }
    // Index counts of the draws recorded since Trace().
    std::vector<std::string> Draws() const;
    void Trace() { Context().SetTrace(&m_trace); }

    std::unique_ptr<RecordingFont> m_font;
    Vyxlib::CDeferredRenderDevice m_device{nullptr};
    platform::gpu::CallTrace m_trace;
};

} // namespace fonttest
