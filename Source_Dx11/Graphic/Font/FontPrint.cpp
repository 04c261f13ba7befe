/*
 * Turns the many forms of print call into one call on the current font and keeps a copy of the
 * block used. Setting up a slot is not enough to print with it: SyncFontSlots must copy its state
 * into g_print.drawReady, and a select call or ResetCurrentFont must make it current; DrawFont
 * checks both before a print. Block and argument prints end in PrintParam or PrintArgs followed by
 * StoreLast, while the grid prints end in PrintGrid and leave the last block alone. Shift-JIS text
 * is converted in shared buffers and then goes through FontPrint, so those prints must not
 * overlap.
 */
#include "Source_Dx11/Graphic/Font/FontPrint.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Io/TextConvert.h"
#include "Source_Dx11/System/StaticSlot.h"

#include <array>
#include <cstring>

namespace {

using Vyxlib::CFontParam;
using Vyxlib::CFontUTF8;
using Vyxlib::CFontUTF8_3D;

struct FontSlots {
    std::array<CFontUTF8_3D, Vyxlib::kFontSlotCount> fonts;
};

struct PrintBlocks {
    CFontParam defaultBlock;
    CFontParam lastBlock;
    // Both line spaces follow the language set when the blocks are constructed. A later language
    // change reaches defaultBlock through ResetCurrentFont and lastBlock through the next stored
    // print.
    PrintBlocks() { defaultBlock.m_fLineSpace = lastBlock.m_fLineSpace = Vyxlib::GetDefaultLineSpace(); }
};

// With constinit the two holders must be initialised at compile time, so they exist before any
// dynamic initialiser runs.
constinit Vyxlib::CStaticSlot<FontSlots> fontSlots("3-D text printers");
constinit Vyxlib::CStaticSlot<PrintBlocks> printBlocks("text-print parameter blocks", true);

struct PrintState {
    CFontUTF8* current = nullptr;      // main thread writes (engine start, sync walk), render worker reads
    std::uint8_t currentSlot = 0;      // as current
    std::array<bool, 3> drawReady{};   // main thread, in the sync walk; read by the render worker
    std::array<char, 2048> ansiText{}; // render worker
};
PrintState g_print;

// The gate for the print functions: null unless a font is current and its slot was ready at the
// last sync. Readiness is looked up by currentSlot, not by the pointer, so current and currentSlot
// must be changed together.
CFontUTF8* DrawFont() {
    CFontUTF8* font = g_print.current;
    return font != nullptr && g_print.drawReady[g_print.currentSlot] ? font : nullptr;
}

// Called after a print, so one that returns early leaves the previous block in place. CopyFrom
// resets the matrix, so the last block does not carry the transform of the print it came from.
void StoreLast(const CFontParam& param) {
    printBlocks.Get().lastBlock.CopyFrom(param);
}

// Red, green and blue are equal in both colours, so the swapped storage order of effect colours
// makes no difference to them. kWhite is also the text colour of FontPrintWhite.
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kHalfGrey[4] = {0.25f, 0.25f, 0.25f, 0.5f};

// The block FontPrintColor and its relatives build: every flag 0, no wrapping, white effect colours.
void PrintPlain(const char* text, float x, float y, const float color[4], float scaleX, float scaleY,
                std::int32_t alignH, std::int32_t alignV, float wrapLeft, float wrapRight,
                const Vyxlib::CRenderDevice* device) {
    CFontUTF8* font = DrawFont();
    if (font == nullptr) {
        return;
    }
    CFontParam block;
    // The effect colours are passed although the edge, shadow and underline flags beside them are
    // 0. The last three zeros ask for the whole text, first to last character, without word wrap.
    font->PrintArgs(&block, text, x, y, 0.0f, color[0], color[1], color[2], color[3], scaleX, scaleY, alignH,
                    alignV, 0.0f, 0.0f, wrapLeft, wrapRight, 0.0f, 0.0f, 0, 0, 0, kWhite, 0, kHalfGrey, 0,
                    kWhite, 0, 0, 0, device);
    StoreLast(block);
}

} // namespace

Vyxlib::CStaticSlotBase& FontSlotsStatic() {
    return fontSlots;
}

Vyxlib::CStaticSlotBase& FontParamsStatic() {
    return printBlocks;
}

namespace Vyxlib {

// The range test comes before the cast, so a negative number gives null instead of a huge index. A
// slot that is not set up still gives a valid pointer.
CFontUTF8_3D* GetFontSlot(std::int32_t slot) {
    if (slot < 0 || slot >= kFontSlotCount) {
        return nullptr;
    }
    return &fontSlots.Get().fonts[static_cast<std::size_t>(slot)];
}

void SyncFontSlots() {
    for (std::int32_t n = 0; n < kFontSlotCount; ++n) {
        // Assigned rather than only switched on, so a slot released since the last sync becomes
        // unready too. Between syncs the prints keep using this copy, whatever the update worker
        // does to the slot meanwhile.
        g_print.drawReady[static_cast<std::size_t>(n)] = GetFontSlot(n)->IsSetUp();
    }
    // Runs on every sync while slot 0 is ready; repeating it just stores the same two printer
    // objects again.
    if (g_print.drawReady[0]) {
        InstallFontPrinters();
    }
}

bool IsFontSlotDrawReady(std::int32_t slot) {
    return slot >= 0 && slot < kFontSlotCount && g_print.drawReady[static_cast<std::size_t>(slot)];
}

// A slot that is out of range or not ready is ignored and the earlier choice stays: with slot 1
// current, asking for an unready slot 2 goes on printing with slot 1.
void SelectFontQuiet(std::int32_t slot) {
    if (IsFontSlotDrawReady(slot)) {
        g_print.current = GetFontSlot(slot);
        g_print.currentSlot = static_cast<std::uint8_t>(slot);
    }
}

// The render states are set even if the slot is then refused, so the earlier font also prints with
// them.
void SelectFont(std::int32_t slot) {
    SetBlendEnable(true);
    SetBlendMode(0);
    SetDepthEnable(false);
    SetCullMode(1);
    SelectFontQuiet(slot);
}

// Unlike DrawFont this does not test readiness, so after ResetCurrentFont it can return a slot 0
// that is not set up yet.
CFontUTF8* GetCurrentFont() {
    return g_print.current;
}

std::int32_t GetCurrentSlotNumber() {
    return g_print.currentSlot;
}

// Skips the readiness test so that slot 0 is already chosen when it becomes ready. Until a sync
// marks it, DrawFont returns null and prints do nothing.
void ResetCurrentFont() {
    g_print.current = GetFontSlot(0);
    CFontParam& block = printBlocks.Get().defaultBlock;
    InitFontParam(&block);
    g_print.currentSlot = 0;
}

void ReleaseFonts() {
    // The installed printers reach the fonts through the current font, so they go first, then the
    // current font, and only then the slots' data. currentSlot keeps its number; the null pointer
    // is what stops DrawFont.
    UninstallFontPrinters();
    g_print.current = nullptr;
    for (std::int32_t n = 0; n < kFontSlotCount; ++n) {
        // Cleared by hand, without waiting for the next sync, so that no select call can pick a
        // slot whose pages are gone.
        g_print.drawReady[static_cast<std::size_t>(n)] = false;
        CFontUTF8_3D* font = GetFontSlot(n);
        font->m_pTexture->Destruct();
        font->ReleaseBinary();
    }
}

const CFontParam& GetDefaultFontParam() {
    return printBlocks.Get().defaultBlock;
}

// A reference to the live block, which the next stored print overwrites; copy it to keep the
// values.
const CFontParam& GetLastFontParam() {
    return printBlocks.Get().lastBlock;
}

// Without a drawable font the caller gets an empty GlyphInfo, so out is written on either path.
GlyphInfo* GetCurrentGlyphInfo(GlyphInfo* out, const char* text) {
    if (CFontUTF8* font = DrawFont()) {
        return font->GetGlyphAt(out, text);
    }
    *out = GlyphInfo{};
    return out;
}

// Measures with the given slot, whichever font is current, and leaves a default FontSize when that
// slot is not ready. The two unnamed floats are ignored.
FontSize* GetStringSizeOfSlot(FontSize* out, const char* text, std::int32_t slot, float, float, float scaleX,
                              float scaleY, bool edge) {
    *out = FontSize{};
    if (CFontUTF8* font = GetFontSlot(slot); font != nullptr && IsFontSlotDrawReady(slot)) {
        font->GetStringSize(out, text, false, false, scaleX, scaleY, edge);
    }
    return out;
}

void FontPrintParam(const char* text, CFontParam* param, const CRenderDevice* device) {
    CFontUTF8* font = DrawFont();
    // Written as a negated comparison so that a NaN alpha is refused along with zero and negative
    // ones.
    if (font == nullptr || !(param->m_Color[3] > 0.0f)) {
        return;
    }
    // This clears the wrap box in the caller's own block, so a block reused for a wrapped print
    // needs its box set again. An early return above leaves it untouched.
    param->m_fWrapLeft = param->m_fWrapRight = param->m_fWrapTop = param->m_fWrapBottom = 0.0f;
    font->PrintParam(text, param, device);
    StoreLast(*param);
}

void FontPrint(const char* text, float x, float y, float r, float g, float b, float a, float scaleX,
               float scaleY, std::int32_t alignH, std::int32_t alignV, float wrapLeft, float wrapRight,
               float wrapTop, float wrapBottom, std::uint8_t vertical, std::uint8_t proportional,
               std::uint8_t edge, float edgeR, float edgeG, float edgeB, float edgeA, std::uint8_t shadow,
               float shadowR, float shadowG, float shadowB, float shadowA, std::int32_t firstChar,
               std::int32_t lastChar, std::uint8_t wordWrap, std::uint8_t underline, float underlineR,
               float underlineG, float underlineB, float underlineA, const CRenderDevice* device) {
    CFontUTF8* font = DrawFont();
    if (font == nullptr) {
        return;
    }
    // Gathered in argument order, red, green, blue, alpha, not in the order in which a block
    // stores its effect colours.
    const float edgeColor[4] = {edgeR, edgeG, edgeB, edgeA};
    const float shadowColor[4] = {shadowR, shadowG, shadowB, shadowA};
    const float underlineColor[4] = {underlineR, underlineG, underlineB, underlineA};
    CFontParam block;
    font->PrintArgs(&block, text, x, y, 0.0f, r, g, b, a, scaleX, scaleY, alignH, alignV, 0.0f, 0.0f,
                    wrapLeft, wrapRight, wrapTop, wrapBottom, vertical, proportional, edge, edgeColor, shadow,
                    shadowColor, underline, underlineColor, firstChar, lastChar, wordWrap, device);
    StoreLast(block);
}

void FontPrintColor(const char* text, float x, float y, float r, float g, float b, float a,
                    const CRenderDevice* device) {
    const float color[4] = {r, g, b, a};
    // Scale 1, start alignments and a wrap range of 0 to 0; the next three functions each let the
    // caller set more of these.
    PrintPlain(text, x, y, color, 1.0f, 1.0f, 0, 0, 0.0f, 0.0f, device);
}

void FontPrintColorScale(const char* text, float x, float y, float r, float g, float b, float a, float scaleX,
                         float scaleY, const CRenderDevice* device) {
    const float color[4] = {r, g, b, a};
    PrintPlain(text, x, y, color, scaleX, scaleY, 0, 0, 0.0f, 0.0f, device);
}

void FontPrintColorScaleAlign(const char* text, float x, float y, float r, float g, float b, float a,
                              float scaleX, float scaleY, std::int32_t alignH, std::int32_t alignV,
                              const CRenderDevice* device) {
    const float color[4] = {r, g, b, a};
    PrintPlain(text, x, y, color, scaleX, scaleY, alignH, alignV, 0.0f, 0.0f, device);
}

void FontPrintColorScaleAlignWrap(const char* text, float x, float y, float r, float g, float b, float a,
                                  float scaleX, float scaleY, std::int32_t alignH, std::int32_t alignV,
                                  float wrapLeft, float wrapRight, const CRenderDevice* device) {
    const float color[4] = {r, g, b, a};
    PrintPlain(text, x, y, color, scaleX, scaleY, alignH, alignV, wrapLeft, wrapRight, device);
}

void FontPrintWhite(const char* text, float x, float y, const CRenderDevice* device) {
    PrintPlain(text, x, y, kWhite, 1.0f, 1.0f, 0, 0, 0.0f, 0.0f, device);
}

void FontPrintGridVertical(const char* text, float x, float y, const CRenderDevice* device) {
    FontPrintGridVerticalColor(text, x, y, 1.0f, 1.0f, 1.0f, 1.0f, device);
}

void FontPrintGridVerticalColor(const char* text, float x, float y, float r, float g, float b, float a,
                                const CRenderDevice* device) {
    FontPrintGridVerticalColorScale(text, x, y, r, g, b, a, 1.0f, 1.0f, device);
}

void FontPrintGridVerticalColorScale(const char* text, float x, float y, float r, float g, float b, float a,
                                     float scaleX, float scaleY, const CRenderDevice* device) {
    FontPrintGridVerticalColorScaleAlign(text, x, y, r, g, b, a, scaleX, scaleY, 0, 0, device);
}

void FontPrintGridVerticalColorScaleAlign(const char* text, float x, float y, float r, float g, float b,
                                          float a, float scaleX, float scaleY, std::int32_t alignH,
                                          std::int32_t alignV, const CRenderDevice* device) {
    FontPrintGridVerticalColorScaleAlignSpace(text, x, y, r, g, b, a, scaleX, scaleY, alignH, alignV, 0.0f,
                                              0.0f, device);
}

// The four shorter grid functions chain down to this one, each adding its own defaults, so a
// change here affects them all. There is no StoreLast: GetLastFontParam still describes the print
// before it.
void FontPrintGridVerticalColorScaleAlignSpace(const char* text, float x, float y, float r, float g, float b,
                                               float a, float scaleX, float scaleY, std::int32_t alignH,
                                               std::int32_t alignV, float charSpace, float lineSpace,
                                               const CRenderDevice* device) {
    if (CFontUTF8* font = DrawFont(); font != nullptr) {
        font->PrintGrid(text, x, y, 0.0f, r, g, b, a, scaleX, scaleY, alignH, alignV, charSpace, lineSpace,
                        true, device);
    }
}

void FontPrintDefault(const char* text, float x, float y, std::uint8_t proportional, std::uint8_t edge) {
    CFontUTF8* font = DrawFont();
    if (font == nullptr) {
        return;
    }
    CFontParam block;
    // Brings the opaque black edge colour and the language's line space. The wrap box is not set
    // by InitFontParam and stays 0 from the field initialisers.
    InitFontParam(&block);
    block.m_fX = x;
    block.m_fY = y;
    block.m_bProportional = proportional;
    block.m_bEdge = edge;
    if (!(block.m_Color[3] > 0.0f)) {
        return;
    }
    const CImmediateRenderDevice device;
    font->PrintParam(text, &block, &device);
    StoreLast(block);
}

void FontPrintNoFlags(const char* text, float x, float y, const float color[4], float scaleX, float scaleY,
                      float wrapLeft, float wrapRight, float wrapTop, float wrapBottom,
                      const float edgeColor[4], const float shadowColor[4], const float underlineColor[4],
                      const CRenderDevice* device) {
    CFontUTF8* font = DrawFont();
    if (font == nullptr) {
        return;
    }
    CFontParam block;
    font->PrintArgs(&block, text, x, y, 0.0f, color[0], color[1], color[2], color[3], scaleX, scaleY, 0, 0,
                    0.0f, 0.0f, wrapLeft, wrapRight, wrapTop, wrapBottom, 0, 0, 0, edgeColor, 0, shadowColor,
                    0, underlineColor, 0, 0, 0, device);
    StoreLast(block);
}

void FontPrintFitWidth(const char* text, const CFontParam* param, float maxWidth,
                       const CRenderDevice* device) {
    CFontUTF8* font = DrawFont();
    if (font == nullptr) {
        return;
    }
    CFontParam copy;
    // Works on a copy because param is const and its scale and wrap box are changed below.
    copy.CopyFrom(*param);
    copy.m_fWrapLeft = copy.m_fWrapRight = copy.m_fWrapTop = copy.m_fWrapBottom = 0.0f;
    // A limit below 1.0, or NaN, means no fitting. It also keeps the division below away from
    // zero, since size.width must exceed maxWidth.
    if (maxWidth >= 1.0f) {
        FontSize size;
        font->GetStringSize(&size, text, false, false, copy.m_fScaleX, 1.0f, copy.m_bEdge != 0);
        if (size.width > maxWidth) {
            // The width was measured at the block's own scale x, so the ratio multiplies that
            // scale. At scale 0.8 a text 400 wide with a limit of 300 gets 0.8 * 300 / 400 = 0.6;
            // scale y is kept, so the letters become narrower, not smaller.
            copy.m_fScaleX *= maxWidth / size.width;
        }
    }
    font->PrintParam(text, &copy, device);
    // Records the caller's block, so the last block shows the scale and wrap box from before the
    // fitting.
    StoreLast(*param);
}

void FontPrintSjisParam(const char* text, const CFontParam* param, const CRenderDevice* device) {
    // Tested before the conversion to spare its cost, and because strlen needs a non-null text.
    // FontPrint tests the font again.
    if (DrawFont() == nullptr || text == nullptr) {
        return;
    }
    // Wide enough for any text whose UTF-8 form fits the 2,047 bytes printed.
    static std::array<char16_t, 2048> wide;
    // Both buffers are cleared and each conversion is offered one element less than the size, so a
    // zero always ends the result. The unit count below relies on it.
    wide.fill(0);
    g_print.ansiText.fill(0);
    const std::size_t bytes = std::strlen(text);
    // Any result but 0 counts as failure and drops the whole text; a partly converted one is not
    // printed.
    if (ConvertAnsiToUtf16(wide.data(), wide.size() - 1, text, bytes) != 0) {
        return;
    }
    std::size_t units = 0;
    while (units < wide.size() && wide[units] != 0) {
        ++units;
    }
    if (ConvertUtf16ToUtf8(g_print.ansiText.data(), g_print.ansiText.size() - 1, wide.data(), units) != 0) {
        g_print.ansiText.fill(0);
        return;
    }
    const CFontParam& p = *param;
    // Effect colours are read as 0, 2, 1, 3 to undo their storage order: red 1.0, green 0.5, blue
    // 0.25 is stored as 1.0, 0.25, 0.5 and comes out right again. The text colour is stored
    // straight. FontPrint has no argument for z, spacing or matrix, so those fields are not passed
    // on.
    FontPrint(g_print.ansiText.data(), p.m_fX, p.m_fY, p.m_Color[0], p.m_Color[1], p.m_Color[2], p.m_Color[3],
              p.m_fScaleX, p.m_fScaleY, p.m_iAlignH, p.m_iAlignV, p.m_fWrapLeft, p.m_fWrapRight, p.m_fWrapTop,
              p.m_fWrapBottom, p.m_bVertical, p.m_bProportional, p.m_bEdge, p.m_EdgeColor[0],
              p.m_EdgeColor[2], p.m_EdgeColor[1], p.m_EdgeColor[3], p.m_bShadow, p.m_ShadowColor[0],
              p.m_ShadowColor[2], p.m_ShadowColor[1], p.m_ShadowColor[3], p.m_iFirstChar, p.m_iLastChar,
              p.m_bWordWrap, p.m_bUnderline, p.m_UnderlineColor[0], p.m_UnderlineColor[2],
              p.m_UnderlineColor[1], p.m_UnderlineColor[3], device);
}

void FontPrintSjis(const char* text, float x, float y, float r, float g, float b, float a, float scaleX,
                   float scaleY, const CRenderDevice* device) {
    CFontParam block;
    InitFontParam(&block);
    block.m_fX = x;
    block.m_fY = y;
    block.m_Color[0] = r;
    block.m_Color[1] = g;
    block.m_Color[2] = b;
    block.m_Color[3] = a;
    block.m_fScaleX = scaleX;
    block.m_fScaleY = scaleY;
    // From here on the InitFontParam defaults are replaced by the values PrintPlain uses: not
    // proportional, white edge and underline, half-transparent grey shadow.
    block.m_bProportional = 0;
    SetEffectColor(block.m_EdgeColor, 1.0f, 1.0f, 1.0f, 1.0f);
    SetEffectColor(block.m_ShadowColor, 0.25f, 0.25f, 0.25f, 0.5f);
    SetEffectColor(block.m_UnderlineColor, 1.0f, 1.0f, 1.0f, 1.0f);
    block.m_fLineSpace = 0.0f;
    FontPrintSjisParam(text, &block, device);
}

void FontPrintSjisColor(const char* text, float x, float y, float r, float g, float b, float a,
                        const CRenderDevice* device) {
    FontPrintSjis(text, x, y, r, g, b, a, 1.0f, 1.0f, device);
}

void FontPrintSjisWhite(const char* text, float x, float y, const CRenderDevice* device) {
    FontPrintSjis(text, x, y, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, device);
}

} // namespace Vyxlib
