#pragma once
// Text lines of the developer's settings editor. The font system owns the fonts, their parameter
// blocks and the global print block; it installs a printer here once its fonts are loaded. Until one
// is installed nothing is printed, as when the global font does not exist.

namespace Vyxlib {

class CRenderDevice;

// Position in the 1920 x 1080 virtual screen, colour and scales of one printed line.
struct SettingTextParam {
    float x = 0.0f;
    float y = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

class CSettingTextPrinter {
public:
    virtual ~CSettingTextPrinter() = default;
    // Font 0, when it is loaded, becomes the global font.
    virtual void SelectFont0() = 0;
    virtual bool HasGlobalFont() const = 0;
    // Prints UTF-8 text with the global font from a default parameter block filled with `param`;
    // that block then becomes the global print block.
    virtual void PrintUtf8(const char* text, const SettingTextParam& param, const CRenderDevice* device) = 0;
    // Converts Shift-JIS text to UTF-8 and prints it with such a block.
    virtual void PrintSjis(const char* text, const SettingTextParam& param, const CRenderDevice* device) = 0;
};

// The printer in use (null: none). Installed while no frame is drawn; the caller keeps it alive
// while it is installed.
void SetSettingTextPrinter(CSettingTextPrinter* printer);
CSettingTextPrinter* GetSettingTextPrinter();

} // namespace Vyxlib

// Prints only when the global font exists and alpha is above 0.
void PrintSettingText(const Vyxlib::CRenderDevice* device, const char* text, float x, float y, float r,
                      float g, float b, float a, float scaleX = 1.0f, float scaleY = 1.0f);
// Shift-JIS text; no font or alpha test of its own.
void PrintSettingTextSjis(const Vyxlib::CRenderDevice* device, const char* text, float x, float y, float r,
                          float g, float b, float a, float scaleX = 1.0f, float scaleY = 1.0f);
