/*
 * Checks a bounded printf-style formatter that writes at most the smaller of count and 512 bytes,
 * terminator included, and returns the number of characters stored.
 */
#include "Source_Dx11/System/FormatText.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

struct FormatCase {
    const char* name;
    std::size_t count;
    std::size_t textLength;
    std::size_t stored; // characters before the terminator
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class FormatTextBound : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextBound, writesAtMostTheSmallerOfCountAnd512BytesWithTerminator) {
    const FormatCase& c = GetParam();
    // The buffer is larger than the largest count, 2000, so bytes written past the limit land in
    // the '#' filling and are found.
    std::vector<char> buffer(2048, '#');
    const std::string text(c.textLength, 'x');
    const int result = FormatText(buffer.data(), c.count, "%s", text.c_str());
    // The result is the stored length, unlike snprintf, which returns the full length: 600
    // characters with count 512 give 511.
    EXPECT_EQ(static_cast<std::size_t>(result), c.stored);
    EXPECT_EQ(std::strlen(buffer.data()), c.stored);
    // Nothing after the terminator is touched.
    for (std::size_t i = c.stored + 1; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], '#') << "byte " << i;
    }
}

// The stored length is the text length or min(count, 512) - 1, whichever is smaller: count 2000
// still gives 511, count 8 gives 7, and count 1 leaves room for the terminator alone.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTextBound,
                         testing::Values(FormatCase{"shortText", 512, 20, 20},
                                         FormatCase{"exactly511", 512, 511, 511},
                                         FormatCase{"longTextIsCut", 512, 600, 511},
                                         FormatCase{"largerCountStillCapped", 2000, 1500, 511},
                                         FormatCase{"smallCount", 8, 20, 7},
                                         FormatCase{"countOne", 1, 20, 0}),
                         [](const testing::TestParamInfo<FormatCase>& row) { return row.param.name; });

TEST(FormatText, formatsLikePrintf) {
    char buffer[512];
    FormatText(buffer, sizeof buffer, "error CThread::Wait[%d]\n", 17);
    EXPECT_STREQ(buffer, "error CThread::Wait[17]\n");
}

// With count 0 not even a terminator fits, so the first byte keeps its 'a'.
TEST(FormatText, zeroCountWritesNothing) {
    char buffer[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FormatText(buffer, 0, "%s", "zz"), 0);
    EXPECT_EQ(buffer[0], 'a');
}

} // namespace
} // namespace Vyxlib
