#pragma once
// One line of menu text that must fit a width: printed as stored, cut at the width, or scrolled
// through it like a marquee (a pause at the start, eight spaces before it repeats). Owners set the text
// when the content changes and print once per frame from their draw (render worker).

#include "Source_Dx11/Graphic/Font/FontParam.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The width of a text as the current font measures it with the parameter's scale and spacing.
using MenuTextMeasure = float (*)(const char* text, const Vyxlib::CFontParam& param);
float MeasureWithCurrentFont(const char* text, const Vyxlib::CFontParam& param);

inline constexpr std::size_t kMenuFontTextBytes = 1024;

// Characters up to the first byte that starts none.
std::int32_t GetUtf8Length(const char* text);
// Overwrites the character at `to` of dst with the character at `from` of src (dst holds `capacity`
// bytes; a character that would not fit, or an index past either text, writes nothing).
void CopyUtf8Char(char* dst, std::size_t capacity, std::int32_t to, const char* src, std::int32_t from);
// Replaces `text` with the shortest run, read as a ring from character `start`, at least `width`
// wide. A text that measures no wider over a whole ring (empty, or zero-width characters) stops there,
// and the run never outgrows the buffer.
void FitTextWidth(char (&text)[kMenuFontTextBytes], std::int32_t start, float width,
                  const Vyxlib::CFontParam& param, MenuTextMeasure measure);

class MenuFont {
public:
    static constexpr std::int32_t kModePlain = 0;
    static constexpr std::int32_t kModeCut = 1;
    static constexpr std::int32_t kModeScroll = 2;
    static constexpr std::int32_t kModeScrollOnce = 3;

    explicit MenuFont(MenuTextMeasure measure = MeasureWithCurrentFont) : m_measure(measure) {}
    MenuFont(const MenuFont&) = default;
    MenuFont& operator=(const MenuFont&) = default;
    virtual ~MenuFont() = default;

    void SetText(const char* text, std::int32_t mode, std::int32_t width);
    void SetTextIfChanged(const char* text, bool restart);
    void SetMode(std::int32_t mode);
    void SetWidth(std::int32_t width);
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetCounter() const { return m_counter; }
    const char* GetText() const { return m_text; }

    // Render worker: counts the print, formats a copy of the text and prints it with font slot `slot`.
    void Print(const Vyxlib::CFontParam& param, std::int32_t slot);
    // The shown part of `text` for this print's counter (the stored text is not changed).
    virtual void Format(char (&text)[kMenuFontTextBytes], const Vyxlib::CFontParam& param);
    // Print's steps without drawing: counts and returns the text as this print shows it.
    const char* Step(const Vyxlib::CFontParam& param);

private:
    char m_text[kMenuFontTextBytes] = {};
    char m_shown[kMenuFontTextBytes] = {};
    std::int32_t m_counter = 0;
    std::int32_t m_mode = kModePlain;
    std::int32_t m_width = 200;
    std::int32_t m_halfWidth = 0;
    MenuTextMeasure m_measure;
};

// Printers that scroll once together: whether each has fitted or finished its scroll (it then cuts),
// and every one set to scroll once more from its start.
bool AreScrollsDone(std::span<const MenuFont> printers);
void ScrollOnceAgain(std::span<MenuFont> printers);
