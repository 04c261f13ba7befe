/*
 * Checks that CWox reads ids and slots from raw bytes, answers lookups and refuses malformed
 * input. The ThreeSlots table serves the lookups and is also the good table that the refusal rows
 * damage. Each row runs on an object that is already filled, so a refusal must leave the earlier
 * table readable.
 */
#include "Source_Dx11/Graphic/Gex2/Wox.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/WoxWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using valkor::test::PrintTo;

using datakit::Bytes;

// Two ids, three slots: the values start at 11 + 4 x 2 = 19, not on a 4-byte boundary.
datakit::WoxTableDesc ThreeSlots() {
    return {{"wox"}, {0x1234, 77}, {{3, 77}, {1, 5}, {9, 0x1234}}};
}

TEST(Wox, readsValuesThatStartRightAfterTheSlotBytes) {
    const Bytes bytes = datakit::WoxTableBytes(ThreeSlots());
    std::uint32_t atNineteen = 0;
    // A 4-byte id count, 8 bytes of ids, a 4-byte slot count and 3 slot bytes come first: 4 + 8 +
    // 4 + 3 = 19.
    std::memcpy(&atNineteen, bytes.data() + 19, 4);
    EXPECT_EQ(atNineteen, 77u);
    CWox wox;
    ASSERT_TRUE(wox.SetData(bytes.data(), bytes.size()));
    EXPECT_EQ(wox.GetSlotCount(), 3);
    EXPECT_EQ(wox.GetSlotByte(2), 9u);
    EXPECT_EQ(wox.GetSlotValue(0), 77u);
    EXPECT_EQ(wox.GetSlotValue(2), 0x1234u);
    EXPECT_TRUE(wox.HasId(77));
    // 5 is the value of slot 1 but is not in the id list, so slot values do not count as ids.
    EXPECT_FALSE(wox.HasId(5));
    EXPECT_EQ(wox.FindId(77), 1u);
}

TEST(Wox, answersOutOfRangeQueriesWithTheirMarks) {
    const Bytes bytes = datakit::WoxTableBytes(ThreeSlots());
    CWox wox;
    ASSERT_TRUE(wox.SetData(bytes.data(), bytes.size()));
    EXPECT_EQ(wox.GetSlotByte(3), 255u);
    EXPECT_EQ(wox.GetSlotByte(-1), 255u);
    EXPECT_EQ(wox.GetSlotValue(-1), 0u);
    EXPECT_EQ(wox.GetSlotValue(3), 0u);
    CWox empty;
    EXPECT_FALSE(empty.HasId(0));
    EXPECT_EQ(empty.FindId(0), 0xFFFFFFFFu);
}

TEST(Wox, findsARepeatedIdAtItsFirstPosition) {
    const Bytes bytes = datakit::WoxTableBytes({{}, {4, 8, 4}, {}});
    CWox wox;
    ASSERT_TRUE(wox.SetData(bytes.data(), bytes.size()));
    EXPECT_EQ(wox.FindId(4), 0u);
}

template <typename T> void Poke(Bytes& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

struct WoxRefusal {
    const char* name;
    std::function<void(Bytes&)> corrupt;
};
// Offset 0 holds the id count and, after two ids, offset 12 the slot count. Nine bytes end inside
// the second id, and dropping one of the 31 bytes cuts the last value short.
const WoxRefusal kWoxRefusals[] = {
    {"moreThan64Ids", [](Bytes& b) { Poke<std::int32_t>(b, 0, 65); }},
    {"negativeIdCount", [](Bytes& b) { Poke<std::int32_t>(b, 0, -1); }},
    {"moreThan128Slots", [](Bytes& b) { Poke<std::int32_t>(b, 12, 129); }},
    {"truncatedInTheIds", [](Bytes& b) { b.resize(9); }},
    {"truncatedInTheValues", [](Bytes& b) { b.pop_back(); }},
    {"noIdCount", [](Bytes& b) { b.resize(2); }},
};
class WoxRefusalTest : public testing::TestWithParam<WoxRefusal> {};
TEST_P(WoxRefusalTest, refusesAndKeepsWhatItHad) {
    const Bytes good = datakit::WoxTableBytes(ThreeSlots());
    CWox wox;
    ASSERT_TRUE(wox.SetData(good.data(), good.size()));
    // Damaging a copy keeps the good bytes unchanged for the checks after the refusal.
    Bytes bad = good;
    GetParam().corrupt(bad);
    EXPECT_FALSE(wox.SetData(bad.data(), bad.size()));
    EXPECT_EQ(wox.GetSlotCount(), 3);
    EXPECT_EQ(wox.GetSlotValue(2), 0x1234u);
}
INSTANTIATE_TEST_SUITE_P(Rows, WoxRefusalTest, testing::ValuesIn(kWoxRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Wox, refusesNoData) {
    CWox wox;
    // The size is nonzero, so the null pointer must cause the refusal.
    EXPECT_FALSE(wox.SetData(nullptr, 64));
}

} // namespace
