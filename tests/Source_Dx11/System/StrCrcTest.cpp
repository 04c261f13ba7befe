/*
 * Pins the exact 32-bit results of the string hash and checks that narrow, wide, numeric and
 * StrCrc entry points agree on them. Text rows go through the text entry points, while number rows
 * are compared with the hash of their decimal text. The comparison operators work on hashes, so
 * their order is unrelated to the order of the text or numbers. The assertions at the end need the
 * functions to remain constexpr.
 */
#include "Source_Dx11/System/StrCrc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct HashCase {
    std::string text; // may hold any byte
    std::uint32_t expected;
};

void PrintTo(const HashCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text) << " -> " << std::hex << c.expected;
}

class StrCrcOfText : public testing::TestWithParam<HashCase> {};

// The worked values, bytes above 0x7F (hashed unsigned), and lengths either side of the eight-byte fold.
const HashCase kHashCases[] = {
    {"abc", 0xC8232689u},
    {"a", 0x4DB26158u},
    {"123", 0x754F0499u},
    {"", 0u},
    {"ab", 0xED6C3810u},
    {"abcd", 0x43A4855Au},
    {"\x80", 0x9ABFB3B6u},
    {"\xFF\x80", 0x4CAA1CD0u},
    {"uback", 0xB558FEE4u},
    {"abcdefg", 0x69E18B56u},
    {"abcdefgh", 0x1828EE8Cu},
    {"abcdefghi", 0xC7032A5Au},
    {"0123456789abcdef", 0x625885F8u},
    {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xFF\x80", 0xA84F4276u},
    {std::string(32, 'A'), 0x8E89E761u},
};

TEST_P(StrCrcOfText, everyEntryPointGivesTheSameBits) {
    const HashCase& c = GetParam();
    const auto length = static_cast<std::uint32_t>(c.text.size());
    // This call finds the end by the terminator while the next gets a length, so a row with a zero
    // byte inside would make them disagree.
    EXPECT_EQ(CalcStrCrc(c.text.c_str()), c.expected);
    EXPECT_EQ(CalcCrc(c.text.data(), length), c.expected);
    EXPECT_EQ(StrCrc(c.text.c_str()).Value(), c.expected);
    EXPECT_EQ(StrCrc(c.text.data(), length).Value(), c.expected);
    // The right side is plain text, which the operator hashes before comparing.
    EXPECT_TRUE(StrCrc(c.text.c_str()) == c.text.c_str());

    // Wide text: the high byte of every character is skipped.
    std::u16string wide;
    for (const char ch : c.text) {
        // The letter a, 0x61, becomes 0x3061 and only the low byte may count. Going through
        // uint8_t stops a byte such as 0x80 from sign-extending over the 0x30.
        wide.push_back(static_cast<char16_t>(0x3000u | static_cast<std::uint8_t>(ch)));
    }
    EXPECT_EQ(CalcWideCrc(wide.data(), length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, StrCrcOfText, testing::ValuesIn(kHashCases));

TEST(StrCrc, differsFromTheCommonCrc32AndItsInversion) {
    // 0x352441C2 is the usual CRC-32 of abc, so a stock CRC-32 routine cannot replace this hash,
    // even with its result inverted.
    EXPECT_NE(CalcStrCrc("abc"), 0x352441C2u);
    EXPECT_NE(CalcStrCrc("abc"), ~0x352441C2u);
}

TEST(StrCrc, nothingHashesToZero) {
    EXPECT_EQ(CalcStrCrc(nullptr), 0u);
    EXPECT_EQ(CalcCrc("abc", 0), 0u);
    EXPECT_EQ(CalcCrc(nullptr, 0), 0u);
    EXPECT_EQ(CalcWideCrc(u"abc", 0), 0u);
    EXPECT_EQ(StrCrc().Value(), 0u);
    // A null pointer with a non-zero length must give 0 too, so the pointer has to be checked
    // before any byte is read.
    EXPECT_EQ(StrCrc(nullptr, 5).Value(), 0u);
    EXPECT_EQ(StrCrc("abc", 0).Value(), 0u);
}

TEST(StrCrc, aSharedPrefixStillDiffersFromTheFirstByteOn) {
    // The register starts at the length, so "ab" and "abc" part at once.
    EXPECT_NE(CalcCrc("abc", 1), CalcCrc("abc", 2));
    EXPECT_NE(CalcCrc("abc", 2), CalcCrc("abc", 3));
}

// 64 bits hold both 4294967295 and -2147483648, so one type carries the signed and the unsigned
// rows.
struct NumberCase {
    std::int64_t value; // the 32 bits are read signed or unsigned per case
    bool isSigned;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.text;
}

class StrCrcOfNumber : public testing::TestWithParam<NumberCase> {};

// The rows include the limits of both types. -2147483648 has no positive counterpart in 32 bits,
// so its digits cannot come from simply negating the value.
const NumberCase kNumberCases[] = {
    {0, false, "0"},
    {123, false, "123"},
    {4294967295, false, "4294967295"},
    {0, true, "0"},
    {-1, true, "-1"},
    {-5, true, "-5"},
    {2147483647, true, "2147483647"},
    {-2147483648LL, true, "-2147483648"},
};

TEST_P(StrCrcOfNumber, hashesTheDecimalText) {
    const NumberCase& c = GetParam();
    const std::uint32_t expected = CalcStrCrc(c.text);
    if (c.isSigned) {
        // The cast also selects the StrCrc constructor, since signed and unsigned arguments
        // produce different text for the same bits.
        const auto value = static_cast<std::int32_t>(c.value);
        EXPECT_EQ(CalcIntCrc(value), expected);
        EXPECT_EQ(StrCrc(value).Value(), expected);
    } else {
        const auto value = static_cast<std::uint32_t>(c.value);
        EXPECT_EQ(CalcUIntCrc(value), expected);
        EXPECT_EQ(StrCrc(value).Value(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(DecimalText, StrCrcOfNumber, testing::ValuesIn(kNumberCases));

TEST(StrCrc, theSameBitsHashDifferentlyBySignedness) {
    EXPECT_EQ(CalcIntCrc(-1), CalcStrCrc("-1"));
    EXPECT_EQ(CalcUIntCrc(0xFFFFFFFFu), CalcStrCrc("4294967295"));
    EXPECT_NE(CalcIntCrc(-1), CalcUIntCrc(0xFFFFFFFFu));
}

TEST(StrCrc, comparesAgainstTheHashOfItsArgument) {
    const StrCrc abc("abc");
    const std::uint32_t other = CalcStrCrc("ab"); // 0xED6C3810, above 0xC8232689
    ASSERT_GT(other, abc.Value());
    EXPECT_TRUE(abc == "abc");
    EXPECT_FALSE(abc == "ab");
    // As text abc sorts after ab, but its hash 0xC8232689 is below 0xED6C3810, so the operator
    // says less.
    EXPECT_TRUE(abc < "ab");
    EXPECT_FALSE(abc > "ab");

    // This holds the hash of the text 7, not the number, so signed and unsigned 7 both match it.
    const StrCrc seven(7u);
    EXPECT_TRUE(seven == 7u);
    EXPECT_TRUE(seven != 8u);
    EXPECT_TRUE(seven == 7);
    EXPECT_TRUE(seven != -7);
    // The expected order is computed from the hashes, because 7 < 8 says nothing about which hash
    // is smaller.
    EXPECT_EQ(seven < 8u, CalcStrCrc("7") < CalcStrCrc("8"));
    EXPECT_EQ(seven > 8u, CalcStrCrc("7") > CalcStrCrc("8"));
    EXPECT_EQ(seven < -7, CalcStrCrc("7") < CalcStrCrc("-7"));
    EXPECT_EQ(seven > -7, CalcStrCrc("7") > CalcStrCrc("-7"));
}

// Names can be hashed at compile time.
constexpr StrCrc kCompileTimeName("abc");
// A mismatch here stops the build, and so does any change that keeps the hash from being evaluated
// at compile time.
static_assert(kCompileTimeName.Value() == 0xC8232689u);
static_assert(CalcUIntCrc(123) == 0x754F0499u);
static_assert(CalcWideCrc(u"abc", 3) == 0xC8232689u);

} // namespace
