// The online scene's field records and state blocks on records built with the data kit, and records
// that state more than they hold.
#include "Game/Scene/NetRecord.h"

#include "platform/os/DebugLog.h"
#include "tools/datakit/NetRecordWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte 0 holds the sum and bytes 1 to 3 are not covered by it. Summing starts at byte 4 with the
// count word, followed by one length word for each field and then the fields themselves. An empty
// record is therefore 8 bytes.
TEST(NetFieldRecord, theChecksumCoversTheCountWordTheLengthsAndTheFields) {
    Bytes empty = datakit::NetRecordBytes({});
    ASSERT_EQ(empty.size(), 8u);
    EXPECT_TRUE(NetFieldReader::IsValid(empty.data(), empty.size()));
    empty[5] = 7; // inside the four bytes a count of 0 sums
    EXPECT_FALSE(NetFieldReader::IsValid(empty.data(), empty.size()));
    empty[5] = 0;
    empty[1] = 9; // outside the checksum
    EXPECT_TRUE(NetFieldReader::IsValid(empty.data(), empty.size()));

    // Bytes summing past 255 wrap by 255: 200 + 100 = 300 -> 45.
    Bytes wrap = datakit::NetRecordBytes({{200, 100}});
    std::uint32_t sum = 0;
    for (std::size_t i = 4; i < wrap.size(); ++i) {
        // One subtraction per byte is enough: the sum is at most 255 before the addition, so it
        // reaches 510 at most and comes back to 255 or less.
        sum += wrap[i];
        sum = sum > 255 ? sum - 255 : sum;
    }
    EXPECT_EQ(wrap[0], sum);
    EXPECT_TRUE(NetFieldReader::IsValid(wrap.data(), wrap.size()));
    // Byte 12 is the first field byte, after the 8-byte head and one length word. It turns 200
    // into 201, which shifts the sum by one.
    wrap[8 + 4] ^= 1;
    EXPECT_FALSE(NetFieldReader::IsValid(wrap.data(), wrap.size()));
}

TEST(NetFieldRecord, aReaderFindsEachFieldAndNothingPastTheLast) {
    const Bytes record = datakit::NetRecordBytes({{1, 2, 3}, {}, {9, 9}});
    NetFieldReader reader;
    ASSERT_TRUE(reader.Bind(record.data(), record.size()));
    ASSERT_EQ(reader.GetCount(), 3u);
    EXPECT_EQ(reader.GetFieldLength(0), 3u);
    EXPECT_EQ(reader.GetField(0)[2], 3);
    EXPECT_EQ(reader.GetFieldLength(1), 0u);
    EXPECT_EQ(reader.GetField(2)[0], 9);
    // Worked out: 4 bytes of head, four words for the count and three lengths, then 3 + 1 bytes
    // for field 0 and 0 + 1 for the empty field 1, since each field is followed by one extra byte.
    // The pointer leads into the record itself, so the record has to outlive the reader's use.
    EXPECT_EQ(reader.GetField(2), record.data() + 4 + 4 * 4 + 4 + 1);
    EXPECT_EQ(reader.GetField(3), nullptr) << "no field at the count";
    EXPECT_EQ(reader.GetFieldLength(3), 0u);
    reader.Clear();
    EXPECT_EQ(reader.GetField(0), nullptr);
}

TEST(NetFieldRecord, aRecordStatingMoreThanItHoldsIsRefused) {
    struct Case {
        const char* what;
        std::size_t keep;
        std::uint32_t length0;
    };
    const Bytes good = datakit::NetRecordBytes({{1, 2, 3, 4}});
    // A cut at 10 falls inside the length word at bytes 8 to 11. The length 0xFFFFFFFF plus the
    // one extra byte is 0 in 32 bits, so a wrapped sum would seem to fit.
    const Case cases[] = {
        {"cut inside the fields", good.size() - 1, 4},
        {"cut inside the lengths", 10, 4},
        {"a length past the record", good.size(), 400},
        {"a length that would wrap the sum", good.size(), 0xFFFFFFFFu},
        {"shorter than a head", 5, 4},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        // The length is written before the cut, because the shortest case keeps 5 bytes and has no
        // room left at offset 8.
        std::memcpy(bytes.data() + 8, &c.length0, 4);
        bytes.resize(c.keep);
        NetFieldReader reader;
        EXPECT_FALSE(reader.Bind(bytes.data(), bytes.size())) << c.what;
        // A refused record leaves the reader with no fields, not with those it could still make
        // out.
        EXPECT_EQ(reader.GetCount(), 0u) << c.what;
    }
    EXPECT_FALSE(NetFieldReader::IsValid(nullptr, 0));
}

TEST(NetStateBlock, storesAWholeStateAndRefusesAShorterOne) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    NetStateBlock block;
    std::uint8_t out[NetStateBlock::kStateSize] = {};
    EXPECT_FALSE(block.Load(out)) << "empty";
    Bytes state(NetStateBlock::kStateSize);
    // Each byte holds its own index, so a state copied from the wrong place would show in the
    // check of byte 135.
    for (std::size_t i = 0; i < state.size(); ++i) {
        state[i] = static_cast<std::uint8_t>(i);
    }
    NetFieldReader reader;
    Bytes shortRecord = datakit::NetRecordBytes({Bytes(100, 1)});
    // The record is valid and binds; it is the block that refuses it, since 100 bytes are fewer
    // than kStateSize, and it stays empty.
    ASSERT_TRUE(reader.Bind(shortRecord.data(), shortRecord.size()));
    EXPECT_FALSE(block.Store(reader));
    EXPECT_FALSE(block.HasData());
    ASSERT_FALSE(lines.empty());
    const Bytes record = datakit::NetRecordBytes({state});
    ASSERT_TRUE(reader.Bind(record.data(), record.size()));
    ASSERT_TRUE(block.Store(reader));
    ASSERT_TRUE(block.Load(out));
    EXPECT_EQ(out[135], 135);
}

TEST(NetStateBlock, listsAreReadWithinTheirBlock) {
    NetStateBlock block;
    const Bytes lists = datakit::NetListBlock({{5, 6}, {}, {7}});
    // Slot 2 is filled and slot 3 left alone, to show that the slots are separate and an unset one
    // gives null.
    block.SetList(2, lists.data(), lists.size());
    EXPECT_EQ(block.GetListCount(2, 0), 2u);
    EXPECT_EQ(block.GetListValue(2, 0, 1), 6u);
    EXPECT_EQ(block.GetListValue(2, 0, 2), 0u) << "beyond the count";
    EXPECT_EQ(block.GetListCount(2, 1), 0u);
    EXPECT_EQ(block.GetListValue(2, 2, 0), 7u);
    EXPECT_EQ(block.GetListValues(3, 0), nullptr) << "no block";
    EXPECT_EQ(block.GetListCount(2, 3), 0u) << "past the last list";
    Bytes bad = lists;
    bad[0] = 200; // a count past the block
    block.SetList(4, bad.data(), bad.size());
    EXPECT_EQ(block.GetListCount(4, 0), 0u);
    EXPECT_EQ(block.GetListValues(4, 0), nullptr);
    // A null list empties the slot again, and the lists set earlier can no longer be read through
    // it.
    block.SetList(2, nullptr, 0);
    EXPECT_EQ(block.GetListCount(2, 0), 0u);
}

} // namespace
