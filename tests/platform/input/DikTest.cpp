/*
 * Feeds SDL scancodes to ScancodeToDik and compares the answers with the DirectInput codes
 * expected. One parameterized test runs over kRows, so a new key needs just a new row. Inputs
 * without a code, including ones outside the scancode range, must come back as 0.
 */
#include "platform/input/Dik.h"
#include "tests/support/NamedRows.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace platform::input {
namespace {

using valkor::test::PrintTo;

struct ScancodeRow {
    const char* key;
    int scancode; // SDL scancodes are the USB keyboard usage ids
    // 0 stands for "no DirectInput code".
    std::uint8_t dik;
};
// Makes a failing row print its key name where gtest would otherwise dump the struct's bytes.
void PrintTo(const ScancodeRow& row, std::ostream* out) {
    *out << row.key;
}

class ScancodeToDikTest : public testing::TestWithParam<ScancodeRow> {};

TEST_P(ScancodeToDikTest, mapsTheKeyToItsDirectInputCode) {
    EXPECT_EQ(ScancodeToDik(GetParam().scancode), GetParam().dik) << GetParam().key;
}

// SDL numbers its scancodes from 0 to 511, so -1 and 512 test the first value past either end.
const ScancodeRow kRows[] = {
    {"A", 4, kDikA},
    {"Z", 29, kDikZ},
    {"1", 30, kDik1},
    {"0", 39, kDik0},
    {"Enter", 40, kDikReturn},
    {"Escape", 41, kDikEscape},
    {"Backspace", 42, kDikBack},
    {"Tab", 43, kDikTab},
    {"F12", 69, kDikF12},
    {"Page up", 75, kDikPrior},
    {"Right", 79, kDikRight},
    {"Left", 80, kDikLeft},
    {"Down", 81, kDikDown},
    {"Up", 82, kDikUp},
    {"keypad *", 85, kDikMultiply},
    {"keypad -", 86, kDikSubtract},
    {"keypad Enter", 88, kDikNumpadEnter},
    {"keypad 2", 90, kDikNumpad2},
    {"keypad 8", 96, kDikNumpad8},
    {"keypad 0", 98, kDikNumpad0},
    {"ISO backslash", 100, kDikOem102},
    {"F13", 104, kDikF13},
    {"JIS Ro", 135, kDikAbntC1},
    {"JIS Yen", 137, kDikYen},
    {"left control", 224, kDikLControl},
    {"right alt", 230, kDikRMenu},
    {"right windows", 231, kDikRWin},
    {"F24 has no code", 115, 0},
    {"unknown", 0, 0},
    {"below the range", -1, 0},
    {"above the range", 512, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, ScancodeToDikTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ScancodeRow>& row) {
                             // gtest accepts letters, digits and underscores in a test name.
                             // "keypad *" and "keypad -" both turn into "keypad__", and the row
                             // index keeps them apart: "keypad___14" and "keypad___15".
                             std::string name;
                             for (const char* c = row.param.key; *c != '\0'; ++c) {
                                 // std::isalnum is undefined for negative values, which a plain
                                 // char may hold, hence the cast.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name + "_" + std::to_string(row.index);
                         });

} // namespace
} // namespace platform::input
