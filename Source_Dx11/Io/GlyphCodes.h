#pragma once
// The built-in button-glyph characters: the shared glyphs, each device set's glyph per slot, and the
// glyph of each key of the key table. Header-only: the sample-data writer draws the fonts' button caps
// from the same tables.

#include <array>
#include <cstdint>
#include <string_view>

namespace Vyxlib {

constexpr int kGlyphSlotCount = 21;
constexpr int kSharedGlyphCount = 6;
constexpr int kKeyGlyphCount = 144;
// Slots 0 to 14 have a tag text in table 2; slots 15 to 20 use the shared glyphs 0 to 5 as tags.
constexpr int kTextGlyphSlots = 15;

inline constexpr std::array<char16_t, kSharedGlyphCount> kSharedGlyphCodes = {0x246F, 0x2470, 0x2471,
                                                                              0x2472, 0x2473, 0xFF86};

// Built-in glyph strings per set and slot; an empty one takes the slot's tag text or shared glyph.
inline constexpr std::array<std::array<std::u16string_view, kGlyphSlotCount>, 2> kDeviceGlyphCodes = {{
    {u"\u32FD", u"\u32FC", u"\u32FE", u"\u3280", u"",       u"",       u"\u3281",
     u"\u3282", u"\u3283", u"\u3284", u"\u3285", u"\u3286", u"\u3253", u"\u3254",
     u"\u3291", u"",       u"",       u"",       u"",       u"\u3292", u"\uFF86"},
    {u"\u24C0",
     u"\u24C1",
     u"\u24BE",
     u"\u24C4",
     u"\u32E4\u32E5",
     u"\u32E6\u32E7",
     u"\u24C6",
     u"\u24DD",
     u"\u24C7",
     u"\u24E0",
     u"\u24CC\u24C8\u24B6\u24B9",
     u"\u32F3\u32F0\u32EF\u32F1",
     u"\u24CD",
     u"\u32ED",
     u"\u32D0",
     u"\u32E6",
     u"\u32E7",
     u"\u32E5",
     u"\u32E4",
     u"\u24BD",
     u"\u32E4\u32E5\u32E6\u32E7"},
}};

struct KeyGlyph {
    std::uint32_t scanCode;
    char16_t glyph;
};

inline constexpr KeyGlyph kKeyGlyphs[kKeyGlyphCount] = {
    {1, 0x24D0},   {2, 0x24DD},   {3, 0x24DE},   {4, 0x24DF},   {5, 0x24E0},   {6, 0x24E1},   {7, 0x24E2},
    {8, 0x24E3},   {9, 0x24E4},   {10, 0x24E5},  {11, 0x24E6},  {12, 0x24E7},  {13, 0x24E8},  {14, 0x24E9},
    {15, 0x32D0},  {16, 0x24C6},  {17, 0x24CC},  {18, 0x24BA},  {19, 0x24C7},  {20, 0x24C9},  {21, 0x24CE},
    {22, 0x24CA},  {23, 0x24BE},  {24, 0x24C4},  {25, 0x24C5},  {26, 0x32D1},  {27, 0x32D2},  {28, 0x32D5},
    {29, 0x32DB},  {30, 0x24B6},  {31, 0x24C8},  {32, 0x24B9},  {33, 0x24BB},  {34, 0x24BC},  {35, 0x24BD},
    {36, 0x24BF},  {37, 0x24C0},  {38, 0x24C1},  {39, 0x32D4},  {40, 0},       {41, 0},       {42, 0x32D6},
    {43, 0x32D3},  {44, 0x24CF},  {45, 0x24CD},  {46, 0x24B8},  {47, 0x24CB},  {48, 0x24B7},  {49, 0x24C3},
    {50, 0x24C2},  {51, 0x32D7},  {52, 0x32D8},  {53, 0x32D9},  {54, 0x32DA},  {55, 0x32E9},  {56, 0},
    {57, 0x32DC},  {58, 0},       {59, 0x24D1},  {60, 0x24D2},  {61, 0x24D3},  {62, 0x24D4},  {63, 0x24D5},
    {64, 0x24D6},  {65, 0x24D7},  {66, 0x24D8},  {67, 0x24D9},  {68, 0x24DA},  {69, 0},       {70, 0},
    {71, 0x32F2},  {72, 0x32F3},  {73, 0x32F4},  {74, 0x32EA},  {75, 0x32EF},  {76, 0x32F0},  {77, 0x32F1},
    {78, 0x32EB},  {79, 0x32EC},  {80, 0x32ED},  {81, 0x32EE},  {82, 0x32F5},  {83, 0x32F6},  {86, 0},
    {87, 0x24DB},  {88, 0x24DC},  {100, 0},      {101, 0},      {102, 0},      {112, 0},      {115, 0},
    {121, 0},      {123, 0},      {125, 0},      {126, 0},      {141, 0},      {144, 0},      {145, 0},
    {146, 0},      {147, 0},      {148, 0},      {149, 0},      {150, 0},      {151, 0},      {153, 0},
    {156, 0x32F7}, {157, 0x32DD}, {160, 0},      {161, 0},      {162, 0},      {164, 0},      {174, 0},
    {176, 0},      {178, 0},      {179, 0},      {181, 0x32E8}, {183, 0},      {184, 0},      {197, 0},
    {199, 0x32E0}, {200, 0x32E4}, {201, 0x32E2}, {203, 0x32E6}, {205, 0x32E7}, {207, 0x32E1}, {208, 0x32E5},
    {209, 0x32E3}, {210, 0x32DE}, {211, 0x32DF}, {219, 0},      {220, 0},      {221, 0},      {222, 0},
    {223, 0},      {227, 0},      {229, 0},      {230, 0},      {231, 0},      {232, 0},      {233, 0},
    {234, 0},      {235, 0},      {236, 0},      {237, 0},
};

} // namespace Vyxlib
