/*
 * Checks how a voice cue name such as "pl03_sys_03905" is resolved to a speaker index and a
 * subtitle entry. The part after "pl" gives the speaker; the rest is looked up in the list of
 * system or action voice ids, and action entries are numbered behind the system ones.
 */
#include "Source_Dx11/Io/VoiceCueName.h"

#include <gtest/gtest.h>
#include <optional>

namespace Vyxlib {
namespace {

struct CueRow {
    const char* name;
    std::optional<VoiceCueText> expected;
};

std::ostream& operator<<(std::ostream& out, const CueRow& row) {
    return out << row.name;
}

class VoiceCueNameRow : public testing::TestWithParam<CueRow> {};

// The assertion ends the test when just one side has a value, so the expected value can be read
// inside the branch.
TEST_P(VoiceCueNameRow, resolvesToItsSpeakerAndSubtitleEntry) {
    const std::optional<VoiceCueText> cue = ResolveVoiceCueName(GetParam().name);
    ASSERT_EQ(cue.has_value(), GetParam().expected.has_value());
    if (cue) {
        EXPECT_EQ(cue->speaker, GetParam().expected->speaker);
        EXPECT_EQ(cue->entry, GetParam().expected->entry);
    }
}

// An action entry is 175 plus the position in the action list: c_00000 gives 175 + 0, and c_09062,
// at position 222, gives 397. The lists are not sorted (03905 is at 53, 03010 at 55), so they do
// not suit a binary search. Translation can depend on the speaker: "st_vo_4" exists for 04 but not
// for 03.
const CueRow kCueRows[] = {
    // Speakers: numbers 00 to 19, 21, 25, 26, 33, 34; 38 to 41 read as 06 to 09, 47 and 48 as 21; 11b.
    {"pl00_sys_00000", VoiceCueText{0, 0}},
    {"pl06_sys_00001", VoiceCueText{6, 1}},
    {"pl38_sys_00001", VoiceCueText{6, 1}},
    {"pl41_sys_00001", VoiceCueText{9, 1}},
    {"pl21_sys_00001", VoiceCueText{20, 1}},
    {"pl47_sys_00001", VoiceCueText{20, 1}},
    {"pl48_sys_00001", VoiceCueText{20, 1}},
    {"pl25_sys_00001", VoiceCueText{21, 1}},
    {"pl34_sys_00001", VoiceCueText{24, 1}},
    {"pl11_sys_00001", VoiceCueText{11, 1}},
    {"pl11b_act_c_00000", VoiceCueText{25, 175}},
    // System voice ids, in their list's order.
    {"pl03_sys_03905", VoiceCueText{3, 53}},
    {"pl03_sys_03010", VoiceCueText{3, 55}},
    {"pl03_sys_06928", VoiceCueText{3, 132}},
    {"pl03_sys_06029", VoiceCueText{3, 133}},
    {"pl03_sys_09023", VoiceCueText{3, 174}},
    // Action voice ids after the 175 system ones.
    {"pl03_act_y_00003", VoiceCueText{3, 207}},
    {"pl03_act_c_00911", VoiceCueText{3, 199}},
    {"pl03_act_s_01912", VoiceCueText{3, 268}},
    {"pl03_act_c_09062", VoiceCueText{3, 397}},
    // Names without "act_" are translated.
    {"pl03_st_vo_1", VoiceCueText{3, 291}},
    {"pl03_tensin_vo", VoiceCueText{3, 301}},
    {"pl03_win_vo_i", VoiceCueText{3, 296}},
    {"pl04_st_vo_4", VoiceCueText{4, 365}},
    {"pl18_st_vo_6", VoiceCueText{18, 362}},
    {"pl19_st_vo_5", VoiceCueText{19, 366}},
    // Nothing to find.
    {"pl03_st_vo_4", std::nullopt},
    {"pl20_sys_00001", std::nullopt},
    {"pl38b_sys_00001", std::nullopt},
    {"pl03sys_00001", std::nullopt},
    {"pl3_sys_00001", std::nullopt},
    {"px03_sys_00001", std::nullopt},
    {"pl03_sys_0001", std::nullopt},
    {"pl03_sys_00008", std::nullopt},
    {"pl03_act_c_00027", std::nullopt},
    {"pl03_act_x_00000", std::nullopt},
    {"pl03_act_c_0000", std::nullopt},
    {"pl03_hello", std::nullopt},
    {"pl03_", std::nullopt},
    {"", std::nullopt},
};
// The cue names cannot serve as test names, since one is empty; the rows are numbered and the
// printed name identifies them.
INSTANTIATE_TEST_SUITE_P(VoiceCueName, VoiceCueNameRow, testing::ValuesIn(kCueRows));

// The first and last ids pin both ends of each list. "c_0906" is the beginning of a listed id and
// must not match.
TEST(VoiceCueName, everyListedIdHasItsOwnPosition) {
    EXPECT_EQ(FindSystemVoiceId(0), 0);
    EXPECT_EQ(FindSystemVoiceId(9023), kSystemVoiceCount - 1);
    EXPECT_EQ(FindSystemVoiceId(9024), -1);
    EXPECT_EQ(FindActionVoiceId("c_00000"), 0);
    EXPECT_EQ(FindActionVoiceId("c_09062"), kActionVoiceCount - 1);
    EXPECT_EQ(FindActionVoiceId("c_0906"), -1);
}

} // namespace
} // namespace Vyxlib
