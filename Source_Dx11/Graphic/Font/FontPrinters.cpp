/*
 * Lets the settings editor and the memory displays print without knowing the font code, by giving
 * each an object that forwards to the print functions. Both objects use whichever font is current
 * at the time of the call, and the installed pointers refer to objects with static lifetime, so
 * installing and removing allocates nothing.
 */
#include "Source_Dx11/Graphic/Font/FontPrint.h"

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/SettingTextPrinter.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/UsageCanvas.h"

namespace Vyxlib {
namespace {

// Only position, colour and scale come from param; alignment, spacing and effects keep the
// InitFontParam defaults.
CFontParam SettingBlock(const SettingTextParam& param) {
    CFontParam block;
    InitFontParam(&block);
    block.m_fX = param.x;
    block.m_fY = param.y;
    block.m_Color[0] = param.r;
    block.m_Color[1] = param.g;
    block.m_Color[2] = param.b;
    block.m_Color[3] = param.a;
    block.m_fScaleX = param.scaleX;
    block.m_fScaleY = param.scaleY;
    return block;
}

class CFontSettingTextPrinter : public CSettingTextPrinter {
public:
    void SelectFont0() override { SelectFontQuiet(0); }
    bool HasGlobalFont() const override {
        // The same two conditions as DrawFont, so true means that a print would find its font.
        return GetCurrentFont() != nullptr && IsFontSlotDrawReady(GetCurrentSlotNumber());
    }
    void PrintUtf8(const char* text, const SettingTextParam& param, const CRenderDevice* device) override {
        // Needs a block of its own that can be written, since FontPrintParam clears the wrap box
        // in it.
        CFontParam block = SettingBlock(param);
        FontPrintParam(text, &block, device);
    }
    void PrintSjis(const char* text, const SettingTextParam& param, const CRenderDevice* device) override {
        const CFontParam block = SettingBlock(param);
        FontPrintSjisParam(text, &block, device);
    }
};

// Draws with the immediate context the render worker records on.
class CFontUsageCanvas : public CUsageCanvas {
public:
    float FontHeight() const override {
        const CFontUTF8* font = GetCurrentFont();
        // Height 0 tells the caller that there is no font.
        return font != nullptr ? static_cast<float>(font->GetLineHeight()) : 0.0f;
    }
    void PrintText(float x, float y, float scale, const UsageColor& color, const char* text) override {
        const CImmediateRenderDevice device;
        FontPrintColorScale(text, x, y, color.r, color.g, color.b, color.a, scale, scale, &device);
    }
    void FillRect(float x, float y, float width, float height, const UsageColor& color) override {
        const ScreenOffsets screen = GetScreenOffsets();
        // Maps screen units to clip space, -1 to 1. With m_X 0 and m_InvWidth 1/1280, 320 becomes
        // 0.25 * 2 - 1 = -0.5. cy negates the result because y grows downwards on screen and
        // upwards in clip space.
        auto cx = [&](float v) { return (v - screen.m_X) * screen.m_InvWidth * 2.0f - 1.0f; };
        auto cy = [&](float v) { return -((v - screen.m_Y) * screen.m_InvHeight * 2.0f - 1.0f); };
        const float r = color.r, g = color.g, b = color.b, a = color.a;
        // Top left, top right, bottom left, bottom right: the winding the text quads have.
        const C2DVertexColor quad[4] = {{cx(x), cy(y), 0.0f, r, g, b, a},
                                        {cx(x + width), cy(y), 0.0f, r, g, b, a},
                                        {cx(x), cy(y + height), 0.0f, r, g, b, a},
                                        {cx(x + width), cy(y + height), 0.0f, r, g, b, a}};
        const CImmediateRenderDevice device;
        C2D::RenderQuad(1, quad, &device, MakeShaderTag("2d00"));
    }
};

CFontSettingTextPrinter g_settingPrinter;
CFontUsageCanvas g_canvas;

} // namespace

void InstallFontPrinters() {
    SetSettingTextPrinter(&g_settingPrinter);
    SetUsageCanvas(&g_canvas);
}

void UninstallFontPrinters() {
    // Removed only while still ours, so a printer that someone else installed stays, and a call
    // without an earlier install does no harm.
    if (GetSettingTextPrinter() == &g_settingPrinter) {
        SetSettingTextPrinter(nullptr);
    }
    if (GetUsageCanvas() == &g_canvas) {
        SetUsageCanvas(nullptr);
    }
}

} // namespace Vyxlib
