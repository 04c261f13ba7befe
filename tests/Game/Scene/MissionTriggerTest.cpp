// The mission-event file's trigger table: the characters of a trigger's first kind-0 record, and "no
// trigger" for every value that does not hold together.
#include "Game/Scene/MissionTrigger.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/MissionTriggerWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using datakit::TriggerRecord;

// Builds trigger tables with the data kit and reads them back, whole, damaged in one word or cut
// short. These three triggers serve every test: one record with a gap between its characters, no
// record at all, and a list where the first kind-0 record comes second and is followed by another.
// The reading tests take them as a whole file, while the damage tests take the bare block, so that
// byte offsets count from the table's start. A refused read gives 0 characters, the same answer as
// an empty trigger.
std::vector<std::vector<TriggerRecord>> SampleTriggers() {
    return {
        {{0, {3, -1, 95}}},
        {},
        {{4, {1, 2, 3}}, {0, {7, 150, -1}}, {0, {9, 9, 9}}},
    };
}

TEST(MissionTrigger, readsTheFirstKind0RecordOfTheTrigger) {
    const std::vector<std::uint8_t> file = datakit::MissionEventFile(SampleTriggers());
    std::int32_t out[kTriggerCharaCount] = {};
    // The -1 between 3 and 95 is skipped and the rest close up, so 95 lands in out[1].
    ASSERT_EQ(ReadTriggerCharas(file.data(), file.size(), 0, out), 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 95);
    EXPECT_EQ(ReadTriggerCharas(file.data(), file.size(), 1, out), 0) << "an empty trigger";
    std::string log;
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
    // Of {7, 150, -1} only 7 is left: 150 is logged and dropped, and -1 is an empty place. The
    // later kind-0 record of 9s is not added, or the count would be higher.
    ASSERT_EQ(ReadTriggerCharas(file.data(), file.size(), 2, out), 1) << "the kind-4 record is passed over";
    EXPECT_EQ(out[0], 7);
    EXPECT_NE(log.find("names character 150"), std::string::npos) << log;
}

struct BadCase {
    const char* name;
    std::uint32_t at;    // byte of the table to overwrite
    // Some values test the arithmetic as well as the range: a count of 0x40000000 times 4 bytes is
    // 0 in 32 bits, so a wrapped product would seem to fit.
    std::uint32_t value; // the u32 written there
    std::int32_t index;  // trigger asked for
    const char* logged;
};

// Offsets into the table of SampleTriggers(): 0 count, 4.. trigger offsets; trigger 0's list at 16.
const BadCase kBadCases[] = {
    {"countPastTheBlock", 0, 0x40000000, 0, "count passes"},
    {"indexPastTheCount", 0, 3, 3, "outside the table"},
    {"negativeIndex", 0, 3, -1, "outside the table"},
    {"listPastTheBlock", 4, 0x7FFFFFF0, 0, "list at"},
    {"listCountPastTheBlock", 16, 0x10000000, 0, "list at"},
    {"recordPastTheBlock", 20, 0xFFFFFFF0, 0, "record 0 at"},
};

// Each row damages one word of a good block, so the logged text can be matched to that one fault.
class MissionTriggerBad : public testing::TestWithParam<BadCase> {};
TEST_P(MissionTriggerBad, givesNoTriggerAndLogsTheFault) {
    const BadCase& row = GetParam();
    std::vector<std::uint8_t> block = datakit::MissionTriggerBlock(SampleTriggers());
    // Guards the copy below, which writes four bytes at row.at, against a row that points past the
    // block.
    ASSERT_LE(row.at + 4, block.size());
    std::memcpy(block.data() + row.at, &row.value, 4);
    std::string log;
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
    std::int32_t out[kTriggerCharaCount] = {};
    EXPECT_EQ(ReadTriggerBlock(block.data(), block.size(), row.index, out), 0);
    EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    EXPECT_NE(log.find("16423"), std::string::npos);
}
// GoogleTest requires these names to be unique and made of letters, digits and underscores, so the
// row names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Rows, MissionTriggerBad, testing::ValuesIn(kBadCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MissionTrigger, aTruncatedFileOrTableGivesNoTrigger) {
    const std::vector<std::uint8_t> file = datakit::MissionEventFile(SampleTriggers());
    std::int32_t out[kTriggerCharaCount] = {};
    // Steps of 7 put the cuts at varied places in the file, from nothing at all up to just short
    // of the whole.
    for (std::size_t size = 0; size < file.size(); size += 7) {
        EXPECT_EQ(ReadTriggerCharas(file.data(), size, 0, out), 0) << size;
    }
    const std::vector<std::uint8_t> block = datakit::MissionTriggerBlock(SampleTriggers());
    // Trigger 0's list starts at 16 and its record offset is at 20, so sizes up to here cut the
    // count, the offsets, the list or the record it leads to.
    for (std::size_t size = 0; size < 32; ++size) {
        EXPECT_EQ(ReadTriggerBlock(block.data(), size, 0, out), 0) << size;
    }
    EXPECT_EQ(ReadTriggerCharas(nullptr, 0, 0, out), 0);
}

} // namespace
