#pragma once
// The print service every screen prints through: the three font slots, the current font, the default
// and last print blocks, and the print functions. Set-up and release run in the loading steps (update
// worker) and at engine start and end; prints run on the render worker, one at a time.

#include "Source_Dx11/Graphic/Font/FontUTF8.h"

#include <cstdint>

namespace Vyxlib {

class CRenderDevice;

inline constexpr std::int32_t kFontSlotCount = 3;

// Slot n (0 to 2); null for any other number.
CFontUTF8_3D* GetFontSlot(std::int32_t slot);
// Main thread, in the sync walk: the draw side takes the slots set up (or released) since the last one;
// a slot set up on the update worker is printed with only from then on.
void SyncFontSlots();
bool IsFontSlotDrawReady(std::int32_t slot);
// Sets the 2-D text render states and makes slot n current when it is set up.
void SelectFont(std::int32_t slot);
// The same without touching the render states.
void SelectFontQuiet(std::int32_t slot);
CFontUTF8* GetCurrentFont();
std::int32_t GetCurrentSlotNumber();
// Slot 0 becomes current (set up or not), the default block is initialised, the slot number is 0.
void ResetCurrentFont();
// Clears the current font; each slot releases its pages and its binary copy.
void ReleaseFonts();
// The printers for the settings editor's lines and the memory displays (FontPrinters.cpp), installed
// once slot 0 is set up and removed before the fonts are released (both in the sync walk or at engine
// start and end, while no frame is drawn).
void InstallFontPrinters();
void UninstallFontPrinters();

const CFontParam& GetDefaultFontParam();
const CFontParam& GetLastFontParam();
GlyphInfo* GetCurrentGlyphInfo(GlyphInfo* out, const char* text);
FontSize* GetStringSizeOfSlot(FontSize* out, const char* text, std::int32_t slot, float, float, float scaleX,
                              float scaleY, bool edge);

// Prints with the current font; nothing without one. Colours red, green, blue, alpha.
void FontPrintParam(const char* text, CFontParam* param, const CRenderDevice* device);
void FontPrint(const char* text, float x, float y, float r, float g, float b, float a, float scaleX,
               float scaleY, std::int32_t alignH, std::int32_t alignV, float wrapLeft, float wrapRight,
               float wrapTop, float wrapBottom, std::uint8_t vertical, std::uint8_t proportional,
               std::uint8_t edge, float edgeR, float edgeG, float edgeB, float edgeA, std::uint8_t shadow,
               float shadowR, float shadowG, float shadowB, float shadowA, std::int32_t firstChar,
               std::int32_t lastChar, std::uint8_t wordWrap, std::uint8_t underline, float underlineR,
               float underlineG, float underlineB, float underlineA, const CRenderDevice* device);
void FontPrintColor(const char* text, float x, float y, float r, float g, float b, float a,
                    const CRenderDevice* device);
void FontPrintColorScale(const char* text, float x, float y, float r, float g, float b, float a, float scaleX,
                         float scaleY, const CRenderDevice* device);
void FontPrintColorScaleAlign(const char* text, float x, float y, float r, float g, float b, float a,
                              float scaleX, float scaleY, std::int32_t alignH, std::int32_t alignV,
                              const CRenderDevice* device);
void FontPrintColorScaleAlignWrap(const char* text, float x, float y, float r, float g, float b, float a,
                                  float scaleX, float scaleY, std::int32_t alignH, std::int32_t alignV,
                                  float wrapLeft, float wrapRight, const CRenderDevice* device);
void FontPrintWhite(const char* text, float x, float y, const CRenderDevice* device);
// One-byte (Shift-JIS style) texts through the current font's grid path, in columns from (x, y) down;
// z 0, and white, scale 1, start alignments and no spacing where not given. Nothing without a font.
void FontPrintGridVertical(const char* text, float x, float y, const CRenderDevice* device);
void FontPrintGridVerticalColor(const char* text, float x, float y, float r, float g, float b, float a,
                                const CRenderDevice* device);
void FontPrintGridVerticalColorScale(const char* text, float x, float y, float r, float g, float b, float a,
                                     float scaleX, float scaleY, const CRenderDevice* device);
void FontPrintGridVerticalColorScaleAlign(const char* text, float x, float y, float r, float g, float b,
                                          float a, float scaleX, float scaleY, std::int32_t alignH,
                                          std::int32_t alignV, const CRenderDevice* device);
void FontPrintGridVerticalColorScaleAlignSpace(const char* text, float x, float y, float r, float g, float b,
                                               float a, float scaleX, float scaleY, std::int32_t alignH,
                                               std::int32_t alignV, float charSpace, float lineSpace,
                                               const CRenderDevice* device);
// Drawn with a temporary immediate render device.
void FontPrintDefault(const char* text, float x, float y, std::uint8_t proportional, std::uint8_t edge);
void FontPrintNoFlags(const char* text, float x, float y, const float color[4], float scaleX, float scaleY,
                      float wrapLeft, float wrapRight, float wrapTop, float wrapBottom,
                      const float edgeColor[4], const float shadowColor[4], const float underlineColor[4],
                      const CRenderDevice* device);
// Shrinks the copy's scale x so that the text fits `maxWidth` (from 1.0 up).
void FontPrintFitWidth(const char* text, const CFontParam* param, float maxWidth,
                       const CRenderDevice* device);
// Text in the ANSI code page (Shift-JIS), converted to UTF-8 first.
void FontPrintSjisParam(const char* text, const CFontParam* param, const CRenderDevice* device);
void FontPrintSjis(const char* text, float x, float y, float r, float g, float b, float a, float scaleX,
                   float scaleY, const CRenderDevice* device);
void FontPrintSjisColor(const char* text, float x, float y, float r, float g, float b, float a,
                        const CRenderDevice* device);
void FontPrintSjisWhite(const char* text, float x, float y, const CRenderDevice* device);

} // namespace Vyxlib
