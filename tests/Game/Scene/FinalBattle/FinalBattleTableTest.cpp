// The final battle's table file built with the data kit: a good table, files that are refused and the
// values that are kept in range.
#include "Game/Scene/FinalBattle/FinalBattleTable.h"

#include "platform/os/DebugLog.h"
#include "tools/datakit/FinalBattleTableWriter.h"
#include "tools/sampledata/SampleGameTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace final_battle;

// The sample's table, character 3 without its own sound bank.
datakit::FinalBattleTableSpec TwoStages() {
    datakit::FinalBattleTableSpec table = sampledata::SampleFinalBattleTable();
    // Nonzero marks a character as taking part, and the reader has to hand the 2 back as 2 rather
    // than flatten it to 1.
    table.state[3] = 2;
    return table;
}

// Collects the debug lines a read writes, so a test can check both the result and the reason
// logged for it. The sink lives as long as the fixture, so lines from several reads in one test
// add up in the same list.
class TableLog : public testing::Test {
protected:
    bool Logged(const std::string& part) const {
        for (const std::string& line : m_lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Declared before the sink, whose callback appends here: members are destroyed in reverse
    // order, so the list is still alive when the sink goes.
    std::vector<std::string> m_lines;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_lines.emplace_back(line); }};
};

TEST_F(TableLog, readsTheStagesAndWhoTakesPart) {
    const std::vector<std::uint8_t> file = datakit::FinalBattleTableFile(TwoStages());
    FinalBattleTable table;
    ASSERT_TRUE(ReadFinalBattleTable(file.data(), file.size(), &table));
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.state[3], 2);
    EXPECT_EQ(table.state[4], 0);
    EXPECT_EQ(table.stages[0].opponents[1], 2);
    EXPECT_EQ(table.stages[1].party[1], 10);
    // Stages past the count hold -1, because 0 is a character id.
    EXPECT_EQ(table.stages[2].party[0], -1);
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(TableLog, aTableThatIsNotWhereTheFileSaysIsRefused) {
    struct Case {
        const char* what;
        std::uint32_t offset;
    };
    // The last offset also tests the arithmetic: 0xFFFFFFF0 + 16 is 0 in 32 bits, so a bound check
    // on a wrapped sum would let it through.
    const Case cases[] = {{"zero offset", 0}, {"past the section", 100}, {"far past", 0xFFFFFFF0u}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = datakit::FinalBattleTableFile(TwoStages(), c.offset);
        FinalBattleTable table;
        EXPECT_FALSE(ReadFinalBattleTable(file.data(), file.size(), &table)) << c.what;
        EXPECT_EQ(table.count, 0) << c.what;
    }
    EXPECT_TRUE(Logged("places its table"));
    datakit::BinBlockWriter other;
    // A well-formed file whose one section has another id, so the refusal comes from the missing
    // section and not from a broken container.
    other.AddSection(3, std::vector<std::uint8_t>(200, 0));
    const std::vector<std::uint8_t> noSection = other.Build();
    FinalBattleTable table;
    EXPECT_FALSE(ReadFinalBattleTable(noSection.data(), noSection.size(), &table));
    EXPECT_TRUE(Logged("no table section"));
    const std::vector<std::uint8_t> cut(noSection.begin(), noSection.begin() + 6);
    EXPECT_FALSE(ReadFinalBattleTable(cut.data(), cut.size(), &table));
}

TEST_F(TableLog, countsIdsAndFlagsOutOfRangeAreKeptInIt) {
    datakit::FinalBattleTableSpec written = TwoStages();
    written.count = 40;
    written.stages[0].opponents[2] = 70;
    written.stages[1].party[4] = -5;
    // With 25 places for fighters, the first 25 ids keep their flag and the other 45 of the 70
    // lose theirs. That also makes 70, written as an opponent above, the first id out of range.
    written.state.fill(1);
    const std::vector<std::uint8_t> file = datakit::FinalBattleTableFile(written);
    FinalBattleTable table;
    ASSERT_TRUE(ReadFinalBattleTable(file.data(), file.size(), &table));
    EXPECT_EQ(table.count, kStageMax);
    EXPECT_EQ(table.stages[0].opponents[2], -1);
    EXPECT_EQ(table.stages[1].party[4], -1);
    int flagged = 0;
    for (const std::uint8_t s : table.state) {
        flagged += s != 0 ? 1 : 0;
    }
    EXPECT_EQ(flagged, kFighterMax);
    EXPECT_EQ(table.state[24], 1);
    EXPECT_EQ(table.state[25], 0);
    EXPECT_TRUE(Logged("the last 45 left out"));
    written.count = -3;
    const std::vector<std::uint8_t> negative = datakit::FinalBattleTableFile(written);
    // Reads into the table that still holds kStageMax from the read before, so the 0 has to be
    // written by this one. A negative count is corrected, not refused.
    ASSERT_TRUE(ReadFinalBattleTable(negative.data(), negative.size(), &table));
    EXPECT_EQ(table.count, 0);
}

} // namespace
