// The room menu's rules: the face picture its level table names, the experience gauge, numbers with their
// units by language, the money cap, and the icon ring's turns.
#include "Menu/Ui/RoomMenuUi.h"

#include "Game/Global/GameCom.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Level tables of characters 0..3: character c's face is picture c + 2, except character 3's, which
// names picture -1; character 4 has none.
class RoomMenuFaceTable : public testing::Test {
protected:
    void SetUp() override {
        datakit::BinBlockWriter block;
        // Section c opens with its face picture, so the sections for 0 to 3 hold 2, 3, 4 and -1.
        // The offset of 2 keeps a character number from passing for its picture number.
        for (std::int32_t c = 0; c < 4; ++c) {
            datakit::ByteWriter section;
            section.I32(c == 3 ? -1 : c + 2);
            section.Zeros(128 + 49 * 28);
            block.AddSection(c, section.Take());
        }
        m_growth = block.Build();
        CGameCom::BindStaticTable(14408, m_growth.data(), m_growth.size());
    }
    // Runs before the fixture's members are destroyed, so the table is unbound while the bytes in
    // m_growth still exist.
    void TearDown() override { CGameCom::ResetStaticTables(); }

    // Backing bytes of the bound table. They are a member, not a local of SetUp, so they last
    // through the test body.
    std::vector<std::uint8_t> m_growth;
};

// An expected value of -1 means no face is shown. Valid pictures run from 0 to pictureCount - 1:
// picture 4 passes with a count of 5 and fails with 4.
struct FaceCase {
    const char* name;
    std::int32_t chara, pictureCount, expected;
};
const FaceCase kFaceCases[] = {
    // Character 2's face is picture 4, not picture 2.
    {"theTableNamesThePicture", 2, 11, 4},
    {"theLastPictureOfThePack", 2, 5, 4},
    {"onePastThePackIsNone", 2, 4, -1},
    {"noPackIsNone", 0, 0, -1},
    {"aNegativePictureIsNone", 3, 11, -1},
    {"noTableIsNone", 4, 11, -1},
    {"noCharacterIsNone", -1, 11, -1},
    {"pastThePlayableCharactersIsNone", 70, 11, -1},
};
// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RoomMenuFace : public RoomMenuFaceTable, public testing::WithParamInterface<FaceCase> {};
TEST_P(RoomMenuFace, isThePictureTheLevelTableNamesInsideThePack) {
    const FaceCase& row = GetParam();
    std::string log;
    {
        // The sink lives only in this inner block, so log holds what was written during the one
        // call and is complete before it is searched.
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        EXPECT_EQ(RoomMenuFacePicture(row.chara, row.pictureCount), row.expected);
    }
    // Only a face that is not shown is told, with the character it belongs to.
    const std::string told = "CRoomMenuUiQVX: character " + std::to_string(row.chara) + "'s face picture";
    // The comparison works both ways: a missing face without a message fails, and so does a
    // message for a face that was found.
    EXPECT_EQ(log.find(told) != std::string::npos, row.expected < 0) << log;
}
INSTANTIATE_TEST_SUITE_P(Rows, RoomMenuFace, testing::ValuesIn(kFaceCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The ratio is (experience - levelNeed) / (nextNeed - levelNeed): 150 between 100 and 200 gives 50
// / 100 = 0.5.
struct GaugeCase {
    const char* name;
    std::int32_t level, experience, levelNeed, nextNeed;
    float expected;
};
// The rows for levels 49 and 60 repeat the numbers of the half-way row, so the level alone empties
// the bar. Experience of 250 would give 1.5 and is expected to show empty, not full. Needs of 200
// and 200 would divide by zero.
const GaugeCase kGaugeCases[] = {
    {"halfWayToTheNextLevel", 3, 150, 100, 200, 0.5f},
    {"justReachedTheLevel", 3, 100, 100, 200, 0.0f},
    {"levelFortyNineIsEmpty", 49, 150, 100, 200, 0.0f},
    {"pastTheCapIsEmpty", 60, 150, 100, 200, 0.0f},
    {"noPositiveNeedIsEmpty", 3, 150, 0, 0, 0.0f},
    {"experiencePastTheNextNeedIsEmpty", 3, 250, 100, 200, 0.0f},
    // Experience below the level's need (an edited save) never shows a negative bar.
    {"belowTheLevelsNeedIsClampedToEmpty", 3, 50, 100, 200, 0.0f},
    {"aNextNeedNotAboveTheLevelsIsEmpty", 3, 150, 200, 200, 0.0f},
};
class RoomMenuGauge : public testing::TestWithParam<GaugeCase> {};
TEST_P(RoomMenuGauge, showsTheWayToTheNextLevel) {
    const GaugeCase& row = GetParam();
    EXPECT_FLOAT_EQ(RoomMenuGaugeRatio(row.level, row.experience, row.levelNeed, row.nextNeed), row.expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, RoomMenuGauge, testing::ValuesIn(kGaugeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Number and unit stay the same in each row, so the language value alone decides which side the
// unit stands on.
struct NumberCase {
    const char* name;
    std::uint32_t language;
    const char* expected;
};
const NumberCase kNumberCases[] = {
    {"englishPutsTheUnitFirst", 0, "Lv.12"},
    {"frenchPutsTheUnitFirst", 1, "Lv.12"},
    {"koreanPutsTheUnitAfter", 2, "12Lv."},
    {"japanesePutsTheUnitAfter", 5, "12Lv."},
};
class MenuNumber : public testing::TestWithParam<NumberCase> {};
TEST_P(MenuNumber, standsWithItsUnitByLanguage) {
    char out[32];
    FormatMenuNumber(out, sizeof(out), 12, "Lv.", GetParam().language);
    EXPECT_STREQ(out, GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, MenuNumber, testing::ValuesIn(kNumberCases),
                         [](const auto& row) { return std::string(row.param.name); });

// 100000000 is the first value above the cap and 0xFFFFFFFF the largest the type holds; both end
// as eight nines. The prefix carries its own space, and a null prefix leaves the bare number.
TEST(MenuMoney, isCappedAtEightNines) {
    char out[32];
    FormatMenuMoney(out, sizeof(out), 100000000u, "G ");
    EXPECT_STREQ(out, "G 99999999");
    FormatMenuMoney(out, sizeof(out), 0xFFFFFFFFu, "G ");
    EXPECT_STREQ(out, "G 99999999");
    FormatMenuMoney(out, sizeof(out), 1234u, nullptr);
    EXPECT_STREQ(out, "1234");
}

// Direction 2 adds one to both fields, 1 takes one away and 0 leaves them, each modulo 7. Going
// back from {4, 0} gives {3, 6}: only the highlight wraps.
struct RingCase {
    const char* name;
    BeachRing from;
    std::int32_t direction;
    BeachRing expected;
};
const RingCase kRingCases[] = {
    {"openingStateDoesNotMoveWithoutADirection", {4, 0}, 0, {4, 0}},
    {"forwardWrapsFromSixToZero", {6, 6}, 2, {0, 0}},
    {"backWrapsFromZeroToSix", {0, 0}, 1, {6, 6}},
    {"forwardFromTheOpening", {4, 0}, 2, {5, 1}},
    {"backFromTheOpening", {4, 0}, 1, {3, 6}},
};
class BeachRingTurn : public testing::TestWithParam<RingCase> {};
TEST_P(BeachRingTurn, wrapsWithinSeven) {
    const BeachRing ring = RotateBeachRing(GetParam().from, GetParam().direction);
    EXPECT_EQ(ring.ringIndex, GetParam().expected.ringIndex);
    EXPECT_EQ(ring.highlight, GetParam().expected.highlight);
}
INSTANTIATE_TEST_SUITE_P(Rows, BeachRingTurn, testing::ValuesIn(kRingCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BeachRingTurn, bindsEveryIconPartToOneJoint) {
    // At the opening (ring index 4) the first joint shows icon part 7, and the seven joints show the seven
    // icon parts once each.
    const BeachRing ring{4, 0};
    // These three values fit 3 + (4 + k) % 7: joint 2 gives 3 + 6 = 9, and joint 3 wraps to 3 + 0
    // = 3.
    EXPECT_EQ(BeachRingIconPart(ring, 0), 7);
    EXPECT_EQ(BeachRingIconPart(ring, 2), 9);
    EXPECT_EQ(BeachRingIconPart(ring, 3), 3);
    std::uint32_t seen = 0;
    for (std::int32_t k = 0; k < 7; ++k) {
        seen |= 1u << BeachRingIconPart(ring, k);
    }
    // 0x3F8 has exactly bits 3 to 9 set. Seven joints can fill seven bits only if no part comes up
    // twice.
    EXPECT_EQ(seen, 0x3F8u);
}

TEST(BeachRingOpen, alwaysStartsAtIndexFourOnSlotZero) {
    CBeachMenuUi ring; // no layout: the ring's own state only
    ring.Init();
    ring.Open();
    // The turns sit between the two Open calls so that the checks below test what a reopening
    // resets, not just the values of a fresh ring.
    ring.RotateIcons(2);
    ring.RotateIcons(2);
    ring.Open();
    EXPECT_EQ(ring.GetRingIndex(), 4);
    EXPECT_EQ(ring.GetHighlight(), 0);
    EXPECT_EQ(ring.GetDecided(), -1);
    ring.Exit();
}

} // namespace
