/*
 * Turns a stored line into the part that shows on the current print and draws it. Print selects
 * the font, then Step counts the print and copies the stored text, and Format shortens or rotates
 * that copy through FitTextWidth, which builds it one character at a time with CopyUtf8Char. The
 * counter is the scroll's clock, so its speed follows the number of prints. The character walks go
 * by UTF-8 lead bytes and stop at a malformed or cut-off character.
 */
#include "Ui/MenuFont.h"

#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"

#include <cstring>

namespace {

// Bytes of the character that starts with `lead`; 0 for a byte that starts none.
std::size_t CharBytes(std::uint8_t lead) {
    if (lead <= 0x7F) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        return 4;
    }
    if (lead >= 0xF8 && lead <= 0xFB) {
        return 5;
    }
    if (lead >= 0xFC && lead <= 0xFD) {
        return 6;
    }
    return 0;
}

// Byte offset of character `index` (the counted characters only), or -1 past the end.
std::ptrdiff_t ByteOf(const char* text, std::int32_t index) {
    std::size_t at = 0;
    for (std::int32_t i = 0; text[at] != 0; ++i) {
        const std::size_t n = CharBytes(static_cast<std::uint8_t>(text[at]));
        // A terminator inside the character's bytes means it was cut off; stepping over it would
        // carry the walk past the end of the text.
        if (n == 0 || std::memchr(text + at, 0, n) != nullptr) {
            return -1;
        }
        if (i == index) {
            return static_cast<std::ptrdiff_t>(at);
        }
        at += n;
    }
    return -1;
}

void CopyText(char (&dst)[kMenuFontTextBytes], const char* src) {
    std::strncpy(dst, src != nullptr ? src : "", kMenuFontTextBytes - 1);
    // strncpy leaves no terminator when the source fills the space. The cut is by bytes and may
    // split a character, where the character walks then stop.
    dst[kMenuFontTextBytes - 1] = 0;
}

} // namespace

float MeasureWithCurrentFont(const char* text, const Vyxlib::CFontParam& param) {
    Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
    if (font == nullptr) {
        return 0.0f;
    }
    Vyxlib::FontSize size;
    font->MeasureText(&size, text, param.m_bVertical != 0, param.m_bProportional != 0, param.m_fScaleX,
                      param.m_fScaleY, param.m_bEdge != 0);
    return size.width;
}

std::int32_t GetUtf8Length(const char* text) {
    std::int32_t count = 0;
    for (std::size_t at = 0; text != nullptr && text[at] != 0; ++count) {
        const std::size_t n = CharBytes(static_cast<std::uint8_t>(text[at]));
        if (n == 0 || std::memchr(text + at, 0, n) != nullptr) {
            break;
        }
        at += n;
    }
    return count;
}

void CopyUtf8Char(char* dst, std::size_t capacity, std::int32_t to, const char* src, std::int32_t from) {
    const std::ptrdiff_t s = ByteOf(src, from);
    std::ptrdiff_t d = ByteOf(dst, to);
    if (d < 0 && to == GetUtf8Length(dst)) {
        d = static_cast<std::ptrdiff_t>(std::strlen(dst)); // appending at the end
    }
    if (s < 0 || d < 0) {
        return;
    }
    const std::size_t n = CharBytes(static_cast<std::uint8_t>(src[s]));
    // At the terminator nothing is replaced, so the same moves append. Replacing a 1-byte
    // character at offset 2 by a 3-byte one, with 4 bytes behind it, needs 2 + 3 + 4 + 1 = 10
    // bytes.
    const std::size_t old = dst[d] != 0 ? CharBytes(static_cast<std::uint8_t>(dst[d])) : 0;
    const std::size_t tail = std::strlen(dst + d + old);
    if (static_cast<std::size_t>(d) + n + tail + 1 > capacity) {
        return;
    }
    std::memmove(dst + d + n, dst + d + old, tail + 1);
    std::memcpy(dst + d, src + s, n);
}

void FitTextWidth(char (&text)[kMenuFontTextBytes], std::int32_t start, float width,
                  const Vyxlib::CFontParam& param, MenuTextMeasure measure) {
    const std::int32_t length = GetUtf8Length(text);
    char source[kMenuFontTextBytes];
    std::memcpy(source, text, sizeof(source));
    text[0] = 0;
    if (length == 0) {
        return;
    }
    float ringStart = 0.0f;
    for (std::int32_t k = 0;; ++k) {
        const std::size_t before = std::strlen(text);
        // With ABCD and start 2 the run grows as C, CD, CDA; the modulo relies on the empty text
        // having returned above.
        CopyUtf8Char(text, sizeof(text), k, source, (start + k) % length);
        if (std::strlen(text) == before) {
            return; // the buffer is full
        }
        const float measured = measure(text, param);
        if (measured >= width) {
            return;
        }
        // A whole ring that added no width would repeat for ever.
        if ((k + 1) % length == 0) {
            if (measured <= ringStart) {
                return;
            }
            ringStart = measured;
        }
    }
}

void MenuFont::SetText(const char* text, std::int32_t mode, std::int32_t width) {
    CopyText(m_text, text);
    m_mode = mode;
    m_width = width;
    m_counter = 0;
}

void MenuFont::SetTextIfChanged(const char* text, bool restart) {
    // Compares as many bytes as can be stored; otherwise a longer text would count as changed on
    // every call.
    if (std::strncmp(m_text, text != nullptr ? text : "", kMenuFontTextBytes - 1) != 0) {
        CopyText(m_text, text);
    }
    if (restart) {
        m_counter = 0;
    }
}

void MenuFont::SetMode(std::int32_t mode) {
    m_mode = mode;
    // The scroll restarts even when the mode stays the same, so a call on every frame would hold
    // the text at its start.
    m_counter = 0;
}

void MenuFont::SetWidth(std::int32_t width) {
    m_width = width;
    m_counter = 0;
}

void MenuFont::Format(char (&text)[kMenuFontTextBytes], const Vyxlib::CFontParam& param) {
    const auto width = static_cast<float>(m_width);
    const bool tooWide = m_measure(text, param) > width;
    if (m_mode == kModeCut) {
        if (tooWide) {
            FitTextWidth(text, 0, width, param, m_measure);
        }
        return;
    }
    if (m_mode != kModeScroll && m_mode != kModeScrollOnce) {
        return;
    }
    if (!tooWide) {
        // A text that fits counts as scrolled, which lets AreScrollsDone become true.
        if (m_mode == kModeScrollOnce) {
            m_mode = kModeCut;
            m_counter = 0;
        }
        return;
    }
    const std::int32_t length = GetUtf8Length(text);
    std::strncat(text, "        ", kMenuFontTextBytes - 1 - std::strlen(text));
    m_halfWidth = m_width / 2;
    // Each start character lasts ten prints, after a pause of 60. A length of 10 makes a ring of
    // 18 with the spaces and an end of 240: counts 60 to 239 start at characters 0 to 17, and past
    // 240 the count returns to 0.
    const std::int32_t end = (length + 14) * 10;
    std::int32_t from = 0;
    if (m_counter >= 60 && m_counter < end) {
        from = (m_counter - 60) / 10;
    } else if (m_counter > end) {
        m_counter = 0;
        if (m_mode == kModeScrollOnce) {
            m_mode = kModeCut;
        }
    }
    FitTextWidth(text, from, width, param, m_measure);
}

const char* MenuFont::Step(const Vyxlib::CFontParam& param) {
    ++m_counter;
    // Format works on a copy, so spaces and rotation don't build up from print to print. The
    // returned text holds until the next Step.
    std::memcpy(m_shown, m_text, sizeof(m_shown));
    Format(m_shown, param);
    return m_shown;
}

void MenuFont::Print(const Vyxlib::CFontParam& param, std::int32_t slot) {
    Vyxlib::CFontParam print;
    InitFontParam(&print);
    print.CopyFrom(param);
    print.m_bProportional = 1;
    // The default measure uses the current font, so the slot is selected, and proportional spacing
    // set, before Step.
    Vyxlib::SelectFont(slot);
    const char* shown = Step(print);
    // Draws before this print may have bound states past the cache: forgetting what is bound makes the
    // print's own applies reach the device. The slot is made current again without touching states
    // (text prints flat; the font slots keep no 3-D placement to clear).
    Vyxlib::ForgetBoundRenderStates();
    Vyxlib::SelectFontQuiet(slot);
    Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
    // A fourth colour component of 0 skips the draw, but the scroll has already advanced.
    if (font != nullptr && print.m_Color[3] > 0.0f) {
        const Vyxlib::CImmediateRenderDevice device;
        font->Print(shown, &print, &device);
    }
}

bool AreScrollsDone(std::span<const MenuFont> printers) {
    for (const MenuFont& printer : printers) {
        // The switch to cut happens in Format, so a scroll finishes only through prints; an empty
        // span counts as done.
        if (printer.GetMode() != MenuFont::kModeCut) {
            return false;
        }
    }
    return true;
}

void ScrollOnceAgain(std::span<MenuFont> printers) {
    for (MenuFont& printer : printers) {
        printer.SetMode(MenuFont::kModeScrollOnce);
    }
}
