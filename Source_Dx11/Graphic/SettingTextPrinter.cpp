/*
 * Passes text lines, with position, colour and scales packed into one parameter struct, to the
 * single installed printer held in a global pointer.
 */
#include "Source_Dx11/Graphic/SettingTextPrinter.h"

namespace {

Vyxlib::CSettingTextPrinter* g_printer = nullptr;

} // namespace

namespace Vyxlib {

// Stores the pointer only, so passing null stops printing.
void SetSettingTextPrinter(CSettingTextPrinter* printer) {
    g_printer = printer;
}

CSettingTextPrinter* GetSettingTextPrinter() {
    return g_printer;
}

} // namespace Vyxlib

void PrintSettingText(const Vyxlib::CRenderDevice* device, const char* text, float x, float y, float r,
                      float g, float b, float a, float scaleX, float scaleY) {
    // The negated comparison also turns away a NaN alpha, which a plain a <= 0 test would let
    // through.
    if (g_printer == nullptr || !g_printer->HasGlobalFont() || !(a > 0.0f)) {
        return;
    }
    g_printer->PrintUtf8(text, Vyxlib::SettingTextParam{x, y, r, g, b, a, scaleX, scaleY}, device);
}

void PrintSettingTextSjis(const Vyxlib::CRenderDevice* device, const char* text, float x, float y, float r,
                          float g, float b, float a, float scaleX, float scaleY) {
    if (g_printer == nullptr) {
        return;
    }
    g_printer->PrintSjis(text, Vyxlib::SettingTextParam{x, y, r, g, b, a, scaleX, scaleY}, device);
}
