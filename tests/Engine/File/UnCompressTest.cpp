/*
 * Checks the LZSS unpacker against images written by the packer and against small ones put
 * together by hand. A handmade image lets a test state each marker, distance and length itself, so
 * one rule of the format or one kind of damage is tried at a time. Damaged images must give -1.
 */
#include "Engine/File/UnCompress.h"

#include "tests/support/NamedRows.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/LzssWriter.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using valkor::test::PrintTo;

using Bytes = std::vector<std::uint8_t>;

// The header is 12 bytes: unpacked size, packed size including the header, and marker. A two-byte
// stream therefore gets packed size 14 unless packedSize overrides it with a false one.
Bytes Image(std::uint32_t unpacked, std::uint32_t marker, const Bytes& stream, std::int64_t packedSize = -1) {
    datakit::ByteWriter out;
    out.U32(unpacked);
    out.U32(packedSize < 0 ? static_cast<std::uint32_t>(12 + stream.size())
                           : static_cast<std::uint32_t>(packedSize));
    out.U32(marker);
    out.Bytes(stream.data(), stream.size());
    return out.Take();
}

std::int32_t Unpack(const Bytes& image, Bytes& output) {
    // A negative size from a refused header becomes an empty output instead of a huge allocation.
    output.assign(static_cast<std::size_t>(std::max(0, CUnCompress::GetSize(image.data(), image.size()))), 0);
    return CUnCompress::ReqestLZSS(image.data(), image.size(), output.data(), output.size());
}

TEST(UnCompress, packedDataRoundTrips) {
    Bytes data;
    for (int i = 0; i < 5000; ++i) {
        // The runs of 40 give the packer something to shorten. Every 17th byte is i itself, which
        // takes all 256 values within 5000 steps, so whatever marker byte is chosen also occurs in
        // the data.
        data.push_back(static_cast<std::uint8_t>(i % 17 == 0 ? i : (i / 40) % 5));
    }
    const Bytes image = datakit::LzssPack(data);
    EXPECT_LT(image.size(), data.size());
    Bytes output;
    EXPECT_EQ(Unpack(image, output), static_cast<std::int32_t>(data.size()));
    EXPECT_EQ(output, data);
}

TEST(UnCompress, imageOfTwelveBytesOrLessProducesNothing) {
    Bytes output;
    EXPECT_EQ(Unpack(Image(0, 0xAA, {}), output), 0);
    // The declared packed size of 12 wins over the four bytes that follow, so nothing is unpacked.
    EXPECT_EQ(Unpack(Image(4, 0xAA, {1, 2, 3, 4}, 12), output), 0);
}

TEST(UnCompress, doubledMarkerYieldsOneMarker) {
    Bytes output;
    EXPECT_EQ(Unpack(Image(3, 0xAA, {1, 0xAA, 0xAA, 2}), output), 3);
    EXPECT_EQ(output, (Bytes{1, 0xAA, 2}));
}

TEST(UnCompress, backReferenceCopiesEarlierOutputAndRepeatsShortRuns) {
    Bytes output;
    // Distance 2, length 5: the copy reads bytes it has itself just written, so copying all five
    // at once would be wrong.
    EXPECT_EQ(Unpack(Image(7, 0xAA, {1, 2, 0xAA, 2, 5}), output), 7);
    EXPECT_EQ(output, (Bytes{1, 2, 1, 2, 1, 2, 1}));
}

// A stored distance equal to the marker would read as a doubled marker, so that value is skipped
// and larger ones are shifted up by one.
TEST(UnCompress, distanceAboveTheMarkerWordIsReadOneLower) {
    Bytes output;
    // Marker 0x02: stored distance 3 means 2.
    EXPECT_EQ(Unpack(Image(4, 0x02, {7, 8, 0x02, 3, 2}), output), 4);
    EXPECT_EQ(output, (Bytes{7, 8, 7, 8}));
}

struct BadImage {
    const char* name;
    Bytes image;
};

class BadImageTest : public testing::TestWithParam<BadImage> {};

TEST_P(BadImageTest, isRefusedWithoutWritingPastTheOutput) {
    Bytes output;
    EXPECT_EQ(Unpack(GetParam().image, output), -1);
}

// Each row breaks one rule. For example, runPastTheUnpackedSize writes one literal and then asks
// for 9 more bytes where 3 in all are declared.
INSTANTIATE_TEST_SUITE_P(Cases, BadImageTest,
                         testing::Values(BadImage{"packedSizePastTheImage", Image(4, 0xAA, {1, 2}, 400)},
                                         BadImage{"referenceBeforeTheStart", Image(8, 0xAA, {1, 0xAA, 5, 3})},
                                         BadImage{"zeroDistance", Image(8, 0xAA, {1, 0xAA, 0, 3})},
                                         BadImage{"runPastTheUnpackedSize", Image(3, 0xAA, {1, 0xAA, 1, 9})},
                                         BadImage{"literalsPastTheUnpackedSize", Image(1, 0xAA, {1, 2, 3})},
                                         BadImage{"streamEndsAfterTheMarker", Image(4, 0xAA, {1, 0xAA})},
                                         BadImage{"streamEndsInsideAReference", Image(4, 0xAA, {1, 0xAA, 1})},
                                         BadImage{"noHeader", Bytes{1, 2, 3}}),
                         [](const testing::TestParamInfo<BadImage>& row) { return row.param.name; });

TEST(UnCompress, outputBufferSmallerThanTheUnpackedSizeIsNeverOverrun) {
    // The unpacker is called directly because Unpack would size the output to the full 6 bytes.
    const Bytes image = Image(6, 0xAA, {1, 2, 3, 4, 5, 6});
    Bytes output(3, 0);
    EXPECT_EQ(CUnCompress::ReqestLZSS(image.data(), image.size(), output.data(), output.size()), -1);
}

} // namespace
