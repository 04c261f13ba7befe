/*
 * Checks the reading, validation and byte-order conversion of data blocks, which hold numbered
 * sections that are themselves lists of entries. The tests build small blocks with the writer, or
 * by hand, and compare what the accessors return with what went in. IsBinBlockValid gets the most
 * attention: one intact block is damaged in one place at a time, and each damaged copy must be
 * refused. SwapBinBlock is tested by turning a block written in the opposite byte order back into
 * the plain one.
 */
#include "Source_Dx11/Io/BinBlock.h"

#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

using datakit::Bytes;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Copying with memcpy works at unaligned positions too. The caller must keep `at` + 4 within the
// bytes, as nothing is checked here.
void SetWord(Bytes& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Sections with the ids 4, 9 and 4 again. The first list has a plain entry, an empty one and one
// with extra data; the repeated id lets a test see which section a lookup picks.
Bytes TwoSectionBlock() {
    datakit::BinListWriter first;
    first.Add(Text("one"));
    first.AddEmpty();
    first.Add(Text("three"), Text("extra"));
    datakit::BinListWriter second;
    second.Add(Text("x"));
    datakit::BinBlockWriter block;
    block.SetHasExtra(true);
    block.AddSection(4, first.Build());
    block.AddSection(9, second.Build());
    block.AddSection(4, second.Build());
    return block.Build();
}

TEST(BinBlock, accessorsReadSectionsAndEntriesFromTheLayout) {
    Bytes bytes = TwoSectionBlock();
    void* block = bytes.data();
    ASSERT_TRUE(Vyxlib::IsBinBlockValid(block, bytes.size()));
    EXPECT_EQ(Vyxlib::GetBinBlockType(block), 4);
    // Lookups by id return a position, and a missing id returns -1, since 0 is a valid position.
    EXPECT_EQ(Vyxlib::GetBinBlockIndex(block, 9), 1);
    EXPECT_EQ(Vyxlib::GetBinBlockIndex(block, 5), -1);
    EXPECT_EQ(Vyxlib::GetBinBlockId(block, 2), 4);
    EXPECT_EQ(Vyxlib::GetBinBlockId(block, 3), -1);
    EXPECT_EQ(Vyxlib::GetBinBlock(block, 5), nullptr);
    EXPECT_EQ(Vyxlib::GetBinBlockOffset(block, 5), 0u);
    EXPECT_TRUE(Vyxlib::HasBinBlockExtra(block));

    // An id present twice gives its first section.
    EXPECT_EQ(Vyxlib::GetBinSectionCount(block, 4), 3);
    EXPECT_EQ(std::string(static_cast<char*>(Vyxlib::GetBinSectionEntry(block, 4, 0)), 3), "one");
    // The empty entry counts towards the 3 but has no data pointer, so a null result does not mean
    // that the index is out of range.
    EXPECT_EQ(Vyxlib::GetBinSectionEntry(block, 4, 1), nullptr);
    EXPECT_EQ(Vyxlib::GetBinSectionEntrySize(block, 4, 2), 5u);
    EXPECT_EQ(std::string(static_cast<char*>(Vyxlib::GetBinSectionExtra(block, 4, 2)), 5), "extra");
    EXPECT_EQ(Vyxlib::GetBinSectionExtra(block, 4, 0), nullptr);
    EXPECT_EQ(Vyxlib::GetBinSectionEntry(block, 4, 3), nullptr);
    EXPECT_EQ(Vyxlib::GetBinSectionCount(block, 7), 0);
    EXPECT_EQ(Vyxlib::GetBinListCount(nullptr), 0);
}

TEST(BinBlock, sectionAtOffsetZeroIsTheBlockItselfReadAsAList) {
    // One section, id 0, at offset 0 over the whole block: as a list it has one entry whose offset (the
    // id word) is 0.
    Bytes bytes(32, 0);
    // With one section, its offset is word 12, its size word 16 and its id word 20. Offset and id
    // stay 0 from the fill. Read as a list, the same bytes have their count at 4 and their first
    // entry offset at 20.
    SetWord(bytes, 4, 1);
    SetWord(bytes, 16, 32);
    ASSERT_TRUE(Vyxlib::IsBinBlockValid(bytes.data(), bytes.size()));
    EXPECT_EQ(Vyxlib::GetBinBlock(bytes.data(), 0), bytes.data());
    EXPECT_EQ(Vyxlib::GetBinSectionCount(bytes.data(), 0), 1);
    EXPECT_EQ(Vyxlib::GetBinSectionEntry(bytes.data(), 0, 0), nullptr);
    // Too small to be read as a list: refused.
    SetWord(bytes, 16, 8);
    EXPECT_FALSE(Vyxlib::IsBinBlockValid(bytes.data(), bytes.size()));
}

TEST(BinBlock, testBitArrayReadsBitIModEightOfByteIDivEight) {
    // Bit 15 is bit 7 of the second byte, set in 0x80, and bit 8 is bit 0 of that byte, which is
    // clear. Counting from the high end would swap these two results.
    const std::uint8_t bits[] = {0x01, 0x80};
    EXPECT_TRUE(Vyxlib::TestBitArray(bits, 0));
    EXPECT_FALSE(Vyxlib::TestBitArray(bits, 1));
    EXPECT_TRUE(Vyxlib::TestBitArray(bits, 15));
    EXPECT_FALSE(Vyxlib::TestBitArray(bits, 8));
}

struct Corruption {
    const char* name;
    void (*apply)(Bytes& bytes);
};

class CorruptBlockTest : public testing::TestWithParam<Corruption> {};

TEST_P(CorruptBlockTest, isRefused) {
    Bytes bytes = TwoSectionBlock();
    // The block is valid before this call, as the accessor test asserts, so the refusal is due to
    // this one change.
    GetParam().apply(bytes);
    EXPECT_FALSE(Vyxlib::IsBinBlockValid(bytes.data(), bytes.size()));
}

// The block's section offsets start at byte 12 and, with three sections, the sizes start 12 bytes
// later. WordAt(b, 12) gives the start of the first list, where the entry offsets begin at 20, the
// sizes at 32 and the extra offsets at 44. The extra case adds 8 to reach the third entry, the one
// that has extra data.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptBlockTest,
    testing::Values(
        Corruption{"shorterThanTheHeader", [](Bytes& b) { b.resize(8); }},
        Corruption{"sectionCountPastTheEnd", [](Bytes& b) { SetWord(b, 4, 0x10000000); }},
        Corruption{"negativeSectionCount", [](Bytes& b) { SetWord(b, 4, 0xFFFFFFFF); }},
        Corruption{"sectionOffsetPastTheEnd", [](Bytes& b) { SetWord(b, 12, 0xFFFFFF00); }},
        Corruption{"sectionSizePastTheEnd", [](Bytes& b) { SetWord(b, 12 + 12, 0x7FFFFFFF); }},
        Corruption{"entryCountPastTheSection", [](Bytes& b) { SetWord(b, WordAt(b, 12) + 4, 0x00100000); }},
        Corruption{"entryPastTheSection", [](Bytes& b) { SetWord(b, WordAt(b, 12) + 20, 0x00FFFFF0); }},
        Corruption{"entrySizePastTheSection",
                   [](Bytes& b) { SetWord(b, WordAt(b, 12) + 20 + 12, 0x00FFFFF0); }},
        Corruption{"extraPastTheSection",
                   [](Bytes& b) { SetWord(b, WordAt(b, 12) + 20 + 24 + 8, 0x00FFFFF0); }},
        Corruption{"truncated", [](Bytes& b) { b.resize(b.size() - 1); }}),
    [](const testing::TestParamInfo<Corruption>& row) { return row.param.name; });

TEST(BinBlock, swappedBlockIsConvertedToThisByteOrder) {
    datakit::BinListWriter list;
    list.Add(Text("name,"));
    list.Add(Text("payload"), Text("more"));
    datakit::BinBlockWriter writer;
    writer.SetHasExtra(true);
    writer.AddSection(1, list.Build());
    const Bytes plain = writer.Build();
    Bytes swapped = writer.BuildSwapped();
    // If the two forms were equal, the comparison after the swap would prove nothing.
    ASSERT_NE(swapped, plain);
    // The conversion works in place and must restore the header, the section tables and the list
    // tables while leaving the text as it is.
    ASSERT_TRUE(Vyxlib::SwapBinBlock(swapped.data(), swapped.size()));
    EXPECT_EQ(swapped, plain);
    // A block already in this order is left alone.
    EXPECT_TRUE(Vyxlib::SwapBinBlock(swapped.data(), swapped.size()));
    EXPECT_EQ(swapped, plain);
}

TEST(BinBlock, swapRefusesAHeaderThatPassesTheBlock) {
    datakit::BinBlockWriter writer;
    writer.AddSection(1, datakit::BinListWriter().Build());
    Bytes swapped = writer.BuildSwapped();
    // Fourteen bytes end inside the first section's offset word, bytes 12 to 15. The count of one
    // is still readable, so the swap has to compare the header it implies with the size given.
    swapped.resize(14);
    EXPECT_FALSE(Vyxlib::SwapBinBlock(swapped.data(), swapped.size()));
}

} // namespace
