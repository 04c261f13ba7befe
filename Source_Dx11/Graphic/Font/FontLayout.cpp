// The layout and drawing half of the UTF-8 font: walks, trims, placing, quads and measuring.
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/Font/FontClip.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vyxlib {
namespace {

// Turns UTF-8 text into glyph positions, then into textured quads and underline bars. Print resets
// the per-print state and picks a layout; each layout runs RunWalk, which gathers one line at a
// time and hands it to PlaceLine. From there glyphs pass through DrawPlaced, DrawGlyph and the
// quad queue to FlushQuads. The same walk also counts lines with placing switched off, and records
// character positions for a text search while m_pRecords is set, so a change to its wrapping rules
// affects all three uses. The queues, the placed glyphs and m_Param are members shared by these
// steps, so Print must set them up before anything is drawn.
constexpr std::uint32_t kTag2d00 = MakeShaderTag("2d00");
// Must stay a multiple of 6, since a quad adds six vertices and FlushQuads tests for exactly this
// count: 384 holds 64 quads.
constexpr std::int32_t kBatchVertices = 384;
constexpr std::int32_t kSearchLimit = 1023;
constexpr std::int32_t kMeasureLineBytes = 511;

using ClipTransform = FontClipTransform;

// The bytes of the character at `p`, never reading past the terminator; its length stops there too.
struct CharBytes {
    // A byte past the terminator stays 0, so a cut character reaches the glyph lookup padded with
    // zeros.
    std::uint8_t b0 = 0, b1 = 0, b2 = 0;
    std::int32_t length = 0;
};
CharBytes ReadChar(const char* text, std::uint32_t charClass) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    CharBytes c;
    c.b0 = p[0];
    c.b1 = c.b0 != 0 ? p[1] : 0;
    c.b2 = c.b1 != 0 ? p[2] : 0;
    // Length starts at 1 and grows only over nonzero bytes. A three-byte lead followed by one byte
    // and the terminator gives 2, so adding the length to the pointer lands on the terminator and
    // not beyond it. Callers test for the terminator first, because an empty string would also
    // give 1.
    const std::int32_t wanted = CharClassLength(charClass);
    c.length = 1;
    while (c.length < wanted && p[c.length] != 0) {
        ++c.length;
    }
    return c;
}

// Effect colours are stored red, blue, green, alpha.
void EffectToRgba(const float stored[4], float out[4]) {
    out[0] = stored[0];
    out[1] = stored[2];
    out[2] = stored[1];
    out[3] = stored[3];
}

// Outline distance in steps by glyph size, times the pixel scale. With px 1 and slotZero false,
// sizes 20, 24, 40 and 48 give 1.35, 1.6, 2.1 and 2.6; with slotZero true the size has no effect.
float EdgeOffset(float size, float px, bool slotZero) {
    if (slotZero || size < 24.0f) {
        return px * 1.35f;
    }
    return px * (size < 32.0f ? 1.6f : size < 48.0f ? 2.1f : 2.6f);
}

bool IsOneByte(const GlyphInfo& glyph) {
    return (glyph.flags & kGlyphOneByte) != 0;
}

} // namespace

void CFontUTF8::Print(const char* text, CFontParam* param, const CRenderDevice* device) {
    if (m_pHeader == nullptr || text == nullptr || param == nullptr) {
        return;
    }
    // Page -1 marks a queue entry as empty, and FlushQuads skips such entries.
    for (std::int32_t k = 0; k < m_iQuadCount; ++k) {
        m_Quads[static_cast<std::size_t>(k)].page = -1;
    }
    m_iQuadCount = 0;
    m_iLineCount = 0;
    m_bMissingGlyph = 0;
    m_PrintedText.fill(0);
    m_pPrintedCursor = m_PrintedText.data();
    // The clamp is written back to the caller's object, so a negative spacing is 0 there after the
    // call as well.
    if (param->m_fCharSpace < 0.0f) {
        param->m_fCharSpace = 0.0f;
    }
    m_bVertical = param->m_bVertical;
    // Copied after the clamp. DrawPlaced reads shadow, edge and underline settings from this copy,
    // not from the parameters handed to the walk.
    m_Param = *param;
    // Word wrap is tested first, so a text with both flags set is laid out horizontally.
    // CountLines keeps the same precedence.
    if (param->m_bWordWrap != 0) {
        PrintWordWrap(text, *param, device);
    } else if (param->m_bVertical != 0) {
        PrintVertical(text, *param, device);
    } else {
        PrintHorizontal(text, *param, device);
    }
}

// Gives how far a glyph moves back towards the one before it, by cutting the blank columns around
// the ink. The factor k turns blank units into line-height units, and a margin stays uncut so that
// neighbours keep a gap. With line height 32, blanks of 4 on both sides, ink 8, px and scale 1 and
// no edge, k is 2 and each side gives 2 * 4 - 1.5 = 6.5.
float CFontUTF8::PairTrim(const GlyphInfo* previous, const GlyphInfo& glyph, const CFontParam& param) const {
    const float total = glyph.leftBlank + glyph.inkWidth + glyph.rightBlank;
    // Tabs, blank cells and glyphs without measures have nothing to trim.
    if (param.m_bVertical != 0 || !(total > 0.0f)) {
        return 0.0f;
    }
    const float px = GetPixelScaleX();
    const float sx = param.m_fScaleX;
    const float margin = 1.5f * px + (param.m_bEdge != 0 ? 1.0f : 0.0f);
    const float k = static_cast<float>(GetLineHeight()) / total;
    // Fixed pitch trims only one-byte glyphs, taking the smaller blank so that both sides shrink
    // alike and the ink keeps its place in the cell. A wider glyph after another glyph is not
    // trimmed, while one that opens a line falls through to the proportional rule and loses its
    // left blank.
    if (param.m_bProportional == 0 && (IsOneByte(glyph) || previous != nullptr)) {
        if (!IsOneByte(glyph)) {
            return 0.0f;
        }
        float trim = 0.0f;
        if (previous != nullptr && IsOneByte(*previous)) {
            trim += std::max(k * px * std::min(previous->leftBlank, previous->rightBlank) * sx - margin * sx,
                             0.0f);
        }
        return trim + std::max(k * px * std::min(glyph.leftBlank, glyph.rightBlank) * sx - margin * sx, 0.0f);
    }
    // Proportional trim adds this glyph's left blank and the previous glyph's right blank. Each is
    // clamped at 0 on its own, so a blank smaller than the margin cannot push the glyphs apart.
    float trim = std::max(px * glyph.leftBlank * sx * k - margin * sx, 0.0f);
    if (previous != nullptr) {
        trim += std::max(px * previous->rightBlank * sx * k - margin * sx, 0.0f);
    }
    return trim;
}

// Width a glyph takes once its own blanks are cut, without looking at neighbours. A glyph 32 wide
// with blanks 4 and 4, ink 8, px and scale 1 and no edge has 2.5 + 2.5 = 5 units of blank to cut
// out of 16, so it returns 32 - 5 * 32 / 16 = 22.
float CFontUTF8::Advance(const GlyphInfo& glyph, const CFontParam& param) const {
    const float sx = param.m_fScaleX;
    if (param.m_bVertical != 0) {
        return static_cast<float>(GetLineHeight()) * sx;
    }
    const float w = glyph.width * sx;
    const float total = glyph.leftBlank + glyph.inkWidth + glyph.rightBlank;
    // A zero scale has to leave here, because the formula at the end divides by it.
    if (!(total > 0.0f) || sx == 0.0f) {
        return w;
    }
    const float px = GetPixelScaleX();
    const float margin = 1.5f * px + (param.m_bEdge != 0 ? 1.0f : 0.0f);
    float blanks = 0.0f;
    if (param.m_bProportional == 0 && IsOneByte(glyph)) {
        blanks = std::max(glyph.leftBlank - margin, 0.0f) + std::max(glyph.rightBlank - margin, 0.0f);
    } else {
        blanks =
            std::max(px * glyph.leftBlank - margin, 0.0f) + std::max(px * glyph.rightBlank - margin, 0.0f);
    }
    return (w / sx - blanks * (w / sx) / total) * sx;
}

// The first glyph of a line gets no predecessor, so its trim depends on where the line starts.
// That is why a word moved to a new line has to be measured again.
float CFontUTF8::GetPairTrim(std::int32_t i, const FontLineWork& line, const CFontParam& param) {
    const std::size_t at = static_cast<std::size_t>(i);
    return PairTrim(i > 0 ? &line.glyph[at - 1] : nullptr, line.glyph[at], param);
}

float CFontUTF8::GetAdvance(std::int32_t i, const FontLineWork& line, const CFontParam& param) {
    return Advance(line.glyph[static_cast<std::size_t>(i)], param);
}

void CFontUTF8::Record(const char* text, std::int32_t length, bool missing) {
    // The limit stops one byte short of the buffer, so the last zero written by Print's fill
    // survives as the terminator. A character is copied whole or not at all.
    char* end = m_PrintedText.data() + kFontPrintedBytes - 1;
    if (m_pPrintedCursor == nullptr) {
        return;
    }
    if (missing) {
        if (m_pPrintedCursor < end) {
            *m_pPrintedCursor++ = '*';
        }
        return;
    }
    if (m_pPrintedCursor + length <= end) {
        std::memcpy(m_pPrintedCursor, text, static_cast<std::size_t>(length));
        m_pPrintedCursor += length;
    }
}

// Walks the text once, filling a line until a break, a full array or the wrap limit ends it. The
// range from low to high runs along the writing direction; start and step move across it from line
// to line. Returns the number of lines ended inside the text, so the last line is not counted.
// With place false nothing is positioned, and start, step and device have no effect.
std::int32_t CFontUTF8::RunWalk(const char* text, const CFontParam& source, bool vertical, bool wordWrap,
                                float low, float high, bool place, float start, float step,
                                const CRenderDevice* device) {
    CFontParam param = source;
    param.m_bVertical = vertical ? 1 : 0;
    const float lineHeight = static_cast<float>(GetLineHeight());
    float span = high - low;
    // A narrow range is widened to one line height. With low 100, high 110 and line height 32 the
    // limit becomes 132. An empty or negative range is left alone and turns wrapping off.
    if (span > 0.0001f && span < lineHeight) {
        span = lineHeight;
    }
    bool wrap = span > 0.001f;
    const float wrapEnd = low + span;
    const float sx = param.m_fScaleX;
    const float sy = param.m_fScaleY;
    const float cs = param.m_fCharSpace;
    const float origin = vertical ? param.m_fY : param.m_fX;
    const std::int32_t align = vertical ? param.m_iAlignV : param.m_iAlignH;
    // Mode 1 puts the end of the line at the origin and mode 2 its middle; other values start the
    // line there.
    auto alignOf = [align](float length) {
        return align == 1 ? -length : align == 2 ? -length * 0.5f : 0.0f;
    };
    auto sizeOf = [&](const GlyphInfo& g) { return vertical ? g.height * sy + cs : g.width * sx + cs; };

    FontLineWork line;
    float length = 0.0f;
    float advance = 0.0f;
    std::int32_t breaks = 0;
    std::int32_t placed = 0;
    float position = start;
    std::int32_t lastSpace = -1;
    m_iWalkLine = 0;
    // Measures again from the first glyph, because trims depend on neighbours and the running
    // totals no longer hold once a line has been split.
    auto measure = [&](std::int32_t count, float* outLength, float* outAdvance) {
        float l = 0.0f, a = 0.0f;
        for (std::int32_t i = 0; i < count; ++i) {
            l += sizeOf(line.glyph[static_cast<std::size_t>(i)]) - GetPairTrim(i, line, param);
            a += GetAdvance(i, line, param);
        }
        *outLength = l;
        if (outAdvance != nullptr) {
            *outAdvance = a;
        }
    };
    // The line number goes up after placing, so PlaceLine sees the zero-based number of its own
    // line. Empty lines pass through here too and still move the position on.
    auto emit = [&](std::int32_t count, float lineLength) {
        if (place) {
            placed = PlaceLine(line, count, placed, alignOf(lineLength), position, param, device);
        }
        ++breaks;
        ++m_iWalkLine;
        position += step;
    };

    const char* p = text;
    std::int32_t index = 0;
    // The step limit also counts characters that are read a second time after a wrap, so the loop
    // ends even where a pass consumes nothing.
    for (std::int32_t steps = 0; *p != 0 && steps < kFontMaxSteps; ++steps) {
        // Character numbers start at 1, and index holds the last one consumed. A character pushed
        // to the next line changes neither index nor p, so it keeps its number when read again.
        const std::int32_t charIndex = index + 1;
        const std::uint8_t lead = static_cast<std::uint8_t>(*p);
        std::uint32_t charClass = Utf8CharClass(lead);
        // Carriage return and line feed get a length of two and are stepped over as one character.
        // Whether the line ends is decided further down, from the class that GetGlyph returns.
        if (lead == 0x0D && p[1] == 0x0A) {
            charClass = kCharTwoBytes | kCharBreakBit;
        }
        const CharBytes c = ReadChar(p, charClass);
        // The printed range is one-based and inclusive, and a bound of 0 or less is off: first 3
        // and last 5 print characters 3, 4 and 5. Skipped characters still count, but a line break
        // among them starts no line.
        if (param.m_iFirstChar > 0 && charIndex < param.m_iFirstChar) {
            index = charIndex;
            p += c.length;
            continue;
        }
        if (param.m_iLastChar > 0 && charIndex > param.m_iLastChar) {
            break;
        }
        GlyphInfo glyph;
        std::uint8_t missing = 0;
        charClass = GetGlyph(&glyph, c.b0, c.b1, c.b2, &missing, nullptr);
        const float lengthBefore = length;
        const std::int32_t i = line.count;
        // The glyph is stored before it is known to fit, because the trim reads its neighbour from
        // the line. Both branches that refuse it lower the count again. The index stays in range
        // because a line that becomes full is emitted in the same step.
        line.glyph[static_cast<std::size_t>(i)] = glyph;
        line.charIndex[static_cast<std::size_t>(i)] = charIndex;
        line.count = i + 1;
        length += sizeOf(glyph) - GetPairTrim(i, line, param);
        advance += GetAdvance(i, line, param);
        // Alignment shifts the start as the line grows, so both edges are tested: a line aligned
        // to its end runs out at the low edge first.
        const float lowEdge = alignOf(length) + origin + cs;
        const float highEdge = lowEdge + advance;
        const bool outside = lowEdge < low || highEdge > wrapEnd;
        // If even the first character falls outside the range, wrapping is dropped for the whole
        // text, and only explicit breaks and full lines split it.
        if (charIndex == 1 && wrap && outside) {
            wrap = false;
        }
        // Consumes the character. Missing glyphs and printed bytes are noted only in a drawing
        // walk, so counting and searching leave the results of the last print alone.
        auto take = [&]() {
            if (place && m_pRecords == nullptr) {
                m_bMissingGlyph |= missing;
                Record(p, c.length, missing != 0);
            }
            index = charIndex;
            p += c.length;
        };
        if ((charClass & kCharBreakBit) != 0) {
            // The break's own glyph was already stored, so it is left out with count - 1 and the
            // length from before it. Two breaks in a row emit an empty line, which makes "a\n\nb"
            // return 2.
            emit(line.count - 1, lengthBefore);
            line.count = 0;
            length = advance = 0.0f;
            lastSpace = -1;
            index = charIndex;
            p += c.length;
            continue;
        }
        // Tested before the wrap limit, so a glyph that fills the array stays on this line even
        // when it crosses the edge.
        if (line.count == kFontLineGlyphs) {
            // A full line keeps its last character.
            take();
            emit(line.count, length);
            line.count = 0;
            length = advance = 0.0f;
            lastSpace = -1;
            continue;
        }
        if (wrap && outside) {
            line.count = i; // the character is read again on the next line
            // Needs a space with at least one glyph after it, and an overflowing character that is
            // not itself a space. In "ab cde" with e too far out, i is 5 and lastSpace is 2: "ab "
            // is emitted with its space, c and d move to the front, and e is read again behind
            // them.
            if (wordWrap && lastSpace >= 0 && lastSpace < i - 1 && c.b0 != ' ') {
                // The word after the line's last space moves to the next line whole.
                const std::int32_t keep = lastSpace + 1;
                float keptLength = 0.0f;
                measure(keep, &keptLength, nullptr);
                emit(keep, keptLength);
                const std::int32_t moved = line.count - keep;
                for (std::int32_t k = 0; k < moved; ++k) {
                    line.glyph[static_cast<std::size_t>(k)] = line.glyph[static_cast<std::size_t>(keep + k)];
                    line.charIndex[static_cast<std::size_t>(k)] =
                        line.charIndex[static_cast<std::size_t>(keep + k)];
                }
                line.count = moved;
                measure(moved, &length, &advance);
                lastSpace = -1;
                continue;
            }
            if (line.count == 0) {
                // It does not fit even alone: an empty line, and the character is skipped.
                emit(0, 0.0f);
                length = advance = 0.0f;
                index = charIndex;
                p += c.length;
                continue;
            }
            // Uses the length without the refused character, which would otherwise shift an
            // aligned line.
            emit(line.count, lengthBefore);
            line.count = 0;
            length = advance = 0.0f;
            lastSpace = -1;
            continue;
        }
        if (wordWrap && c.b0 == ' ') {
            lastSpace = i;
        }
        take();
    }
    if (place) {
        // The text's last line has no break after it, so it is placed here and is missing from the
        // returned count. Glyphs still waiting in m_Placed must be drawn before the flush, which
        // also empties the queues for the next print.
        placed = PlaceLine(line, line.count, placed, alignOf(length), position, param, device);
        if (m_pRecords == nullptr) {
            DrawPlaced(placed, device);
            FlushQuads(device);
        }
    }
    return breaks;
}

// Top of the first line for the block's vertical alignment.
float CFontUTF8::FirstLineY(const char* text, const CFontParam& param) {
    const float lineHeight = static_cast<float>(GetLineHeight());
    const float py = GetPixelScaleY();
    const std::int32_t n = CountLines(text, param, param.m_fWrapLeft, param.m_fWrapRight,
                                      param.m_bProportional != 0, true, true, 0.0f);
    const float height = n < 1 ? py * lineHeight
                               : py * lineHeight * static_cast<float>(n) * param.m_fScaleY +
                                     static_cast<float>(n - 1) * param.m_fLineSpace;
    return param.m_fY + (param.m_iAlignV == 1 ? -height : param.m_iAlignV == 2 ? -height * 0.5f : 0.0f);
}

void CFontUTF8::PrintHorizontal(const char* text, const CFontParam& param, const CRenderDevice* device) {
    const float pitch =
        GetPixelScaleY() * static_cast<float>(GetLineHeight()) * param.m_fScaleY + param.m_fLineSpace;
    RunWalk(text, param, false, false, param.m_fWrapLeft, param.m_fWrapRight, true, FirstLineY(text, param),
            pitch, device);
}

void CFontUTF8::PrintWordWrap(const char* text, const CFontParam& param, const CRenderDevice* device) {
    const float pitch =
        GetPixelScaleY() * static_cast<float>(GetLineHeight()) * param.m_fScaleY + param.m_fLineSpace;
    RunWalk(text, param, false, true, param.m_fWrapLeft, param.m_fWrapRight, true, FirstLineY(text, param),
            pitch, device);
}

// Columns run from right to left, so the step is negative and the start is the rightmost column.
// For three columns of 32 with no line space and scales of 1, the offset is 64 by default, giving
// columns at 64, 32 and 0; mode 2 starts at 16 and mode 1 at -32.
void CFontUTF8::PrintVertical(const char* text, const CFontParam& param, const CRenderDevice* device) {
    const float lineHeight = static_cast<float>(GetLineHeight());
    const float px = GetPixelScaleX();
    const float py = GetPixelScaleY();
    const float pitch = px * lineHeight * param.m_fScaleX + param.m_fLineSpace;
    const std::int32_t n = CountLines(text, param, param.m_fWrapTop, param.m_fWrapBottom,
                                      param.m_bProportional != 0, true, true, 0.0f);
    float offset = 0.0f;
    if (n < 1) {
        offset = param.m_iAlignH == 1   ? -px * lineHeight
                 : param.m_iAlignH == 2 ? -px * lineHeight * 0.5f
                                        : 0.0f;
    } else {
        const float width = px * lineHeight * static_cast<float>(n) * param.m_fScaleX;
        offset = param.m_iAlignH == 1   ? -py * lineHeight
                 : param.m_iAlignH == 2 ? width * 0.5f - py * lineHeight
                                        : width - py * lineHeight;
    }
    RunWalk(text, param, true, false, param.m_fWrapTop, param.m_fWrapBottom, true, param.m_fX + offset,
            -pitch, device);
}

// Without a usable wrap range or a loaded font it falls back to the simple count, the only path
// that uses the utf8 flag. Otherwise it repeats the layout walk without placing, and the
// proportional argument replaces the setting in param.
std::int32_t CFontUTF8::CountLines(const char* text, const CFontParam& param, float low, float high,
                                   bool proportional, bool utf8, bool countLastLine, float) {
    if (text == nullptr || high - low <= 0.01f || m_pHeader == nullptr) {
        return CountLinesSimple(text, utf8, countLastLine);
    }
    CFontParam copy = param;
    copy.m_bProportional = proportional ? 1 : 0;
    // Counts what the print lays out: word wrap wins over vertical writing there too.
    const bool wordWrap = param.m_bWordWrap != 0;
    const bool vertical = !wordWrap && param.m_bVertical != 0;
    const std::int32_t breaks =
        RunWalk(text, copy, vertical, wordWrap, low, high, false, 0.0f, 0.0f, nullptr);
    return breaks + (countLastLine ? 1 : 0);
}

// Positions the first count glyphs of a line and returns the next free index in m_Placed. The
// caller must pass that index back in with the next line, since glyphs of several lines share the
// array.
std::int32_t CFontUTF8::PlaceLine(const FontLineWork& line, std::int32_t count, std::int32_t placed,
                                  float penStart, float linePosition, const CFontParam& param,
                                  const CRenderDevice* device) {
    const bool vertical = param.m_bVertical != 0;
    const float sx = param.m_fScaleX;
    const float sy = param.m_fScaleY;
    const float cs = param.m_fCharSpace;
    float pen = penStart;
    for (std::int32_t i = 0; i < count; ++i) {
        const GlyphInfo& glyph = line.glyph[static_cast<std::size_t>(i)];
        const float trim = GetPairTrim(i, line, param);
        // Extra advance applies only between glyphs, so the first glyph of a line stays at the
        // line's start.
        const float extra = i > 0 ? glyph.extraAdvance : 0.0f;
        const float w = glyph.width * sx;
        const float h = glyph.height * sy;
        float x = 0.0f;
        float y = 0.0f;
        if (vertical) {
            y = pen + param.m_fY + cs - trim;
            x = linePosition;
        } else {
            x = static_cast<float>(i) * cs + pen + param.m_fX - trim + extra;
            y = linePosition;
        }
        // Tab stops go by the glyph's index in the line, not by the pen position. A tab at index 0
        // adds 3 cells to its own, so the next glyph starts at cell 4; at index 1 it adds 2 and
        // reaches the same stop.
        if ((glyph.flags & kGlyphTab) != 0) {
            pen += static_cast<float>(4 - ((i + 1) % 4)) * (vertical ? h : w);
        }
        // Trim is taken from the pen as well as from the position, so later glyphs close up behind
        // this one instead of leaving the gap further on.
        pen += vertical ? h - trim : w - trim + extra;
        // While records are set, the position is stored under the character's number and the glyph
        // skips m_Placed, so the walk draws nothing.
        if (m_pRecords != nullptr) {
            const std::int32_t at = line.charIndex[static_cast<std::size_t>(i)];
            if (at >= 0 && at < static_cast<std::int32_t>(m_pRecords->size())) {
                (*m_pRecords)[static_cast<std::size_t>(at)] = {
                    x, y, vertical ? h + cs : GetAdvance(i, line, param), m_iWalkLine};
            }
            continue;
        }
        PlacedGlyph& entry = m_Placed[static_cast<std::size_t>(placed)];
        entry.x = x;
        entry.y = y;
        entry.z = param.m_fZ;
        entry.w = w;
        entry.h = h;
        std::copy(std::begin(param.m_Color), std::end(param.m_Color), entry.color);
        entry.glyph = glyph;
        // A full array is drawn at once and filled again from 0, so a long text can be drawn in
        // several parts, even in the middle of a line.
        if (++placed == kFontPlacedSize) {
            DrawPlaced(placed, device);
            placed = 0;
        }
    }
    return placed;
}

void CFontUTF8::DrawPlaced(std::int32_t count, const CRenderDevice* device) {
    for (std::int32_t k = 0; k < count; ++k) {
        const PlacedGlyph& g = m_Placed[static_cast<std::size_t>(k)];
        DrawGlyph(g.glyph, g.x, g.y, g.w, g.h, g.z, g.color, m_Param, 0.0f, 0.0f, device);
    }
}

void CFontUTF8::DrawGlyph(const GlyphInfo& glyph, float x, float y, float w, float h, float z,
                          const float color[4], const CFontParam& param, float xOffset, float xOffset2,
                          const CRenderDevice* device) {
    // A glyph without a page gets no effects either, underline included.
    if (glyph.page < 0) {
        return;
    }
    const float u0 = glyph.leftU, u1 = glyph.rightU, v0 = glyph.topV, v1 = glyph.bottomV;
    float effect[4];
    // Queue order is drawing order: shadow first, then edge, then the glyph itself on top. The
    // shadow is shifted by an eighth of the glyph's size, so a 32 by 32 glyph drops it by 4 each
    // way.
    if (param.m_bShadow != 0) {
        EffectToRgba(param.m_ShadowColor, effect);
        AddQuad(glyph.page, x, w, xOffset + w / 8.0f, xOffset2 + w / 8.0f, y, h, h / 8.0f, h / 8.0f, z, u0,
                u1, v0, v1, effect, 1, device);
    }
    const bool picture = (glyph.flags & kGlyphPicture) != 0;
    const bool slotZero = GetCurrentSlotNumber() == 0;
    // The edge is the same glyph drawn eight times around its position. At width 32, px 1 and a
    // slot other than 0, the straight copies move by 2.1 and the diagonal ones by 0.77 * 2.1,
    // about 1.62, which keeps the outline nearly round. Picture glyphs get an edge only in slot 0,
    // with one fixed distance.
    if (param.m_bEdge != 0 && (!picture || slotZero)) {
        EffectToRgba(param.m_EdgeColor, effect);
        effect[3] *= 0.93f;
        const float px = GetPixelScaleX();
        const float ex = picture ? 0.55f * px : EdgeOffset(w, px, slotZero);
        const float ey = picture ? 0.55f * px : EdgeOffset(h, px, slotZero);
        const float dx = picture ? ex : 0.77f * ex;
        const float dy = picture ? ey : 0.77f * ey;
        const float offsets[8][2] = {{ex, 0.0f}, {-ex, 0.0f}, {0.0f, ey}, {0.0f, -ey},
                                     {dx, -dy},  {-dx, dy},   {dx, dy},   {-dx, -dy}};
        for (const auto& o : offsets) {
            AddQuad(glyph.page, x, w, xOffset + o[0], xOffset2 + o[0], y, h, o[1], o[1], z, u0, u1, v0, v1,
                    effect, 1, device);
        }
    }
    AddQuad(glyph.page, x, w, xOffset, xOffset2, y, h, 0.0f, 0.0f, z, u0, u1, v0, v1, color, 0, device);
    if (param.m_bUnderline != 0) {
        EffectToRgba(param.m_UnderlineColor, effect);
        AddUnderline(x, w, y, h, z, 8.0f, effect);
    }
}

// The first offset of each pair moves the left or top side and the second the right or bottom
// side, so unequal values stretch the quad. Width and height are passed on untransformed beside
// the clip coordinates.
void CFontUTF8::AddQuad(std::int32_t page, float x, float w, float xOffset, float xOffset2, float y, float h,
                        float yOffset, float yOffset2, float z, float leftU, float rightU, float topV,
                        float bottomV, const float color[4], std::uint8_t pass, const CRenderDevice* device) {
    const ClipTransform clip;
    QueueQuad(page, clip.X(x + xOffset), clip.X(x + w + xOffset2), clip.Y(y + yOffset),
              clip.Y(y + h + yOffset2), z, leftU, rightU, topV, bottomV, color, w, h, pass, device);
}

void CFontUTF8::QueueQuad(std::int32_t page, float x0, float x1, float y0, float y1, float z, float leftU,
                          float rightU, float topV, float bottomV, const float color[4], float w, float h,
                          std::uint8_t pass, const CRenderDevice* device) {
    FontQuad& quad = m_Quads[static_cast<std::size_t>(m_iQuadCount)];
    quad.page = page;
    quad.x0 = x0;
    quad.x1 = x1;
    quad.y0 = y0;
    quad.y1 = y1;
    quad.z = z;
    quad.leftU = leftU;
    quad.rightU = rightU;
    quad.topV = topV;
    quad.bottomV = bottomV;
    std::copy(color, color + 4, quad.color);
    quad.w = w;
    quad.h = h;
    quad.pass = pass;
    // Flushing as soon as the queue is full leaves a free entry for the next call, which writes
    // before it checks. The flush also draws and clears the underlines gathered so far.
    if (++m_iQuadCount == kFontQueueSize) {
        FlushQuads(device);
    }
}

void CFontUTF8::AddUnderline(float x, float w, float y, float h, float, float thickness,
                             const float color[4]) {
    // Underlines past the queue's size are dropped; the queue empties again with the next flush.
    if (m_iLineCount >= kFontQueueSize) {
        return;
    }
    const ClipTransform clip;
    FontLine& entry = m_Lines[static_cast<std::size_t>(m_iLineCount++)];
    entry.x0 = clip.X(x);
    entry.x1 = clip.X(x + w);
    entry.baseline = clip.Y(y + h);
    entry.thickness = thickness;
    entry.z = 0.0f;
    std::copy(color, color + 4, entry.color);
}

// Draws the queued quads in order, joining neighbours that share a page into one batch, then draws
// the underlines above them. Quads are not sorted by page, because that would change which glyph
// or effect lies on top.
void CFontUTF8::FlushQuads(const CRenderDevice* device) {
    std::array<C2DVertex, kBatchVertices> batch;
    std::int32_t used = 0;
    std::int32_t batchPage = -1;
    auto draw = [&]() {
        if (used == 0) {
            return;
        }
        C2D::SetTexture(m_pTexture, static_cast<std::uint32_t>(batchPage), 0);
        C2D::Render(batch.data(), static_cast<std::uint32_t>(used), 3, kTag2d00, device);
        ClearTextureSlots(device);
        used = 0;
    };
    for (std::int32_t k = 0; k < m_iQuadCount; ++k) {
        FontQuad& q = m_Quads[static_cast<std::size_t>(k)];
        // Empty entries, and the blank cell of a font without '*', draw nothing.
        if (q.page < 0 || (q.leftU == q.rightU && q.topV == q.bottomV)) {
            q.page = -1;
            continue;
        }
        // Checked before the quad is added, so a batch never mixes pages and always has room for
        // six more vertices.
        if (used > 0 && (q.page != batchPage || used == kBatchVertices)) {
            draw();
        }
        batchPage = q.page;
        const float* c = q.color;
        const C2DVertex topLeft{q.x0, q.y0, q.z, c[0], c[1], c[2], c[3], q.leftU, q.topV};
        const C2DVertex topRight{q.x1, q.y0, q.z, c[0], c[1], c[2], c[3], q.rightU, q.topV};
        const C2DVertex bottomLeft{q.x0, q.y1, q.z, c[0], c[1], c[2], c[3], q.leftU, q.bottomV};
        const C2DVertex bottomRight{q.x1, q.y1, q.z, c[0], c[1], c[2], c[3], q.rightU, q.bottomV};
        // Two triangles that share the diagonal from top right to bottom left, both in the same
        // winding order.
        for (const C2DVertex& v : {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft}) {
            batch[static_cast<std::size_t>(used++)] = v;
        }
        q.page = -1;
    }
    draw();
    ForEachUnderlineRun([&](const FontLine& first, float x0, float x1) {
        // The bar's thickness is turned into clip units here: a thickness of 8 gives 8 / 1080,
        // about 0.0074.
        const float top = first.baseline + first.thickness / 1080.0f;
        const float* c = first.color;
        const C2DVertexColor bar[4] = {{x0, top, 0.0f, c[0], c[1], c[2], c[3]},
                                       {x1, top, 0.0f, c[0], c[1], c[2], c[3]},
                                       {x0, first.baseline, 0.0f, c[0], c[1], c[2], c[3]},
                                       {x1, first.baseline, 0.0f, c[0], c[1], c[2], c[3]}};
        C2D::RenderColor(bar, 4, 4, kTag2d00, device);
        ClearTextureSlots(device);
    });
    m_iQuadCount = 0;
    m_iLineCount = 0;
}

// Measures one line without wrapping; line breaks are for the caller to split off. The scales are
// not put into param but multiply the results here. Vertical text is as high as its character
// count times the scaled line height, and its width comes from the last glyph alone.
FontSize* CFontUTF8::MeasureText(FontSize* out, const char* text, bool vertical, bool proportional,
                                 float scaleX, float scaleY, bool edge) {
    *out = FontSize{};
    if (text == nullptr || *text == 0) {
        return out;
    }
    CFontParam param;
    InitFontParam(&param);
    param.m_bVertical = vertical ? 1 : 0;
    param.m_bProportional = proportional ? 1 : 0;
    param.m_bEdge = edge ? 1 : 0;
    const float lineHeight = static_cast<float>(GetLineHeight());
    GlyphInfo previous;
    GlyphInfo glyph;
    std::int32_t count = 0;
    float width = 0.0f;
    const char* p = text;
    for (; *p != 0 && count < kFontMaxSteps; ++count) {
        if (count > 0) {
            previous = glyph;
        }
        const CharBytes c = ReadChar(p, Utf8CharClass(static_cast<std::uint8_t>(*p)));
        GetGlyph(&glyph, c.b0, c.b1, c.b2, nullptr, nullptr);
        width += (lineHeight - PairTrim(count > 0 ? &previous : nullptr, glyph, param)) * scaleX;
        p += c.length;
    }
    if (vertical) {
        out->height = static_cast<float>(count) * lineHeight * scaleY;
        out->width = glyph.width * scaleX;
        return out;
    }
    const float margin = 1.5f * GetPixelScaleX() + (edge ? 1.0f : 0.0f);
    const float total = glyph.leftBlank + glyph.inkWidth + glyph.rightBlank;
    if (total > 0.0f) {
        // Pair trims cut the space before each glyph, so the last glyph's right blank is still in
        // the sum. With a blank of 4, margin 1.5, line height 32, total 16 and scale 1 this
        // removes 2.5 * 2 = 5.
        width -= (glyph.rightBlank - margin) * scaleX * lineHeight / total;
    }
    if (edge) {
        const float size = lineHeight * scaleX;
        width += size >= 48.0f ? 2.6f : size >= 32.0f ? 2.1f : size >= 24.0f ? 1.6f : 1.35f;
    }
    out->width = width;
    out->height = glyph.height * scaleY;
    return out;
}

// Splits the text at line feeds and keeps the largest width and the largest height of the single
// lines. The height is therefore that of the tallest line, not the sum of all lines.
FontSize* CFontUTF8::GetStringSize(FontSize* out, const char* text, bool vertical, bool proportional,
                                   float scaleX, float scaleY, bool edge) {
    *out = FontSize{};
    if (text == nullptr) {
        return out;
    }
    char line[kMeasureLineBytes + 1];
    const char* p = text;
    while (*p != 0) {
        std::int32_t used = 0;
        while (*p != 0 && *p != '\n') {
            // Bytes beyond the buffer are not measured, but the pointer still moves on to the
            // line's end, so the next line starts in the right place.
            if (used < kMeasureLineBytes) {
                line[used++] = *p;
            }
            ++p;
        }
        if (used > 0 && line[used - 1] == '\r') {
            --used;
        }
        line[used] = 0;
        FontSize size;
        MeasureText(&size, line, vertical, proportional, scaleX, scaleY, edge);
        out->width = std::max(out->width, size.width);
        out->height = std::max(out->height, size.height);
        if (*p == '\n') {
            ++p;
        }
    }
    return out;
}

float CFontUTF8::GetCharAdvance(const char* text) {
    CFontParam param;
    InitFontParam(&param);
    param.m_bProportional = 1;
    GlyphInfo glyph;
    GetGlyphAt(&glyph, text);
    return Advance(glyph, param);
}

// Finds up to four matches, lays the text out in recording mode and joins the recorded characters
// into rectangles. A match that wraps gets one rectangle per line, at most four. Null input, an
// empty or overlong search, or no match leaves the result all zero.
FontTextRects* CFontUTF8::FindTextRects(FontTextRects* out, const char* text, const char* search,
                                        std::int32_t firstOnly, const CFontParam& param) {
    std::memset(out, 0, sizeof(*out));
    if (text == nullptr || search == nullptr || m_pHeader == nullptr) {
        return out;
    }
    const std::size_t searchBytes = std::strlen(search);
    if (searchBytes == 0 || searchBytes > static_cast<std::size_t>(kSearchLimit)) {
        return out;
    }
    // Character numbers, one-based and inclusive like those of the walk. Matches do not overlap:
    // "aa" in "aaaa" gives 1 to 2 and 3 to 4.
    struct Match {
        std::int32_t first, last;
    };
    Match matches[4] = {};
    std::int32_t matchCount = 0;
    std::int32_t index = 0;
    for (const char* p = text; *p != 0 && matchCount < 4 && index < kFontMaxSteps;) {
        if (std::strncmp(p, search, searchBytes) == 0) {
            const char* end = p + searchBytes;
            const std::int32_t first = index + 1;
            while (p < end && *p != 0) {
                NextChar(static_cast<std::uint8_t>(*p), p);
                ++index;
            }
            matches[matchCount++] = {first, index};
            continue;
        }
        NextChar(static_cast<std::uint8_t>(*p), p);
        ++index;
    }
    if (matchCount == 0) {
        return out;
    }
    // Too large for the stack; searches run on the render worker, one at a time like prints.
    static std::array<CharRecord, kFontMaxSteps + 1> records;
    // Line -1 marks a character that was never placed, such as a line break or one outside the
    // printed range; the loop below skips it.
    for (CharRecord& r : records) {
        r = {0.0f, 0.0f, 0.0f, -1};
    }
    CFontParam copy = param;
    if (copy.m_fCharSpace < 0.0f) {
        copy.m_fCharSpace = 0.0f;
    }
    // Switches the walk from drawing to recording, so the null device is never used for drawing.
    // It must be cleared straight after the walk, or later prints would record instead of draw.
    m_pRecords = &records;
    const bool wordWrap = copy.m_bWordWrap != 0;
    const bool vertical = !wordWrap && copy.m_bVertical != 0;
    const float lineHeight = static_cast<float>(GetLineHeight());
    if (vertical) {
        const float pitch = GetPixelScaleX() * lineHeight * copy.m_fScaleX + copy.m_fLineSpace;
        RunWalk(text, copy, true, false, copy.m_fWrapTop, copy.m_fWrapBottom, true, copy.m_fX, -pitch,
                nullptr);
    } else {
        const float pitch = GetPixelScaleY() * lineHeight * copy.m_fScaleY + copy.m_fLineSpace;
        RunWalk(text, copy, false, wordWrap, copy.m_fWrapLeft, copy.m_fWrapRight, true, copy.m_fY, pitch,
                nullptr);
    }
    m_pRecords = nullptr;
    for (std::int32_t m = 0; m < matchCount; ++m) {
        std::int32_t segments = 0;
        std::int32_t currentLine = -2;
        float summed = 0.0f;
        // A change of line number opens a new segment, whose corner is its first character. Each
        // match owns four slots, so the second segment of match 1 is at index 1 * 4 + 1 = 5.
        for (std::int32_t k = matches[m].first; k <= matches[m].last && k <= kFontMaxSteps; ++k) {
            const CharRecord& r = records[static_cast<std::size_t>(k)];
            if (r.line < 0) {
                continue;
            }
            if (r.line != currentLine) {
                if (segments == 4) {
                    break;
                }
                currentLine = r.line;
                summed = 0.0f;
                const std::size_t at = static_cast<std::size_t>(m * 4 + segments++);
                out->m_X[at] = r.x;
                out->m_Y[at] = r.y;
            }
            const std::size_t at = static_cast<std::size_t>(m * 4 + segments - 1);
            // The sum stays in floating point and is cut to an integer only when stored: two
            // advances of 10.6 give 21, where cutting each one first would give 20.
            summed += r.advance;
            ++out->m_CharCount[at];
            if (vertical) {
                out->m_Width[at] = static_cast<std::int32_t>(lineHeight * copy.m_fScaleX + copy.m_fCharSpace);
                out->m_Height[at] = static_cast<std::int32_t>(summed);
            } else {
                out->m_Width[at] = static_cast<std::int32_t>(summed);
                out->m_Height[at] =
                    static_cast<std::int32_t>(lineHeight * copy.m_fScaleY + copy.m_fCharSpace);
            }
        }
        out->m_SegmentCount[m] = segments;
    }
    // With firstOnly set only the reported count changes; the rectangles of further matches are
    // still filled in.
    out->m_MatchCount = firstOnly > 0 ? 1 : matchCount;
    return out;
}

} // namespace Vyxlib
