/*
 * Checks how the global game and system records are initialised, turned into a save image and
 * loaded back. The CGameCom calls work on shared state reached through GetGameWork, GetSystemWork
 * and GetPlayWork, so a test puts that state in place before it reads a result. GameSaveImage
 * starts from a title-screen new game with a few dress fields changed; its loads copy what
 * MakeSaveImage returns, alter the copy and hand it to AfterLoadGameData. The parameterised suites
 * send rows of versions and bad field values down that same path.
 */
#include "Game/Global/GameCom.h"

#include "Game/Global/IniFile.h"
#include "Game/Task/TaskCommon.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Global/GameFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

using valkor::test::GameWorkFixture;
using valkor::test::kProgramVersion;

// Scans ids 0 to kUnlockBitCount - 1 through IsUnlock, so two states can be compared as sets and a
// stray bit shows up as well as a missing one.
std::set<std::int32_t> SetBits() {
    std::set<std::int32_t> bits;
    for (std::int32_t n = 0; n < kUnlockBitCount; ++n) {
        if (CGameCom::IsUnlock(n)) {
            bits.insert(n);
        }
    }
    return bits;
}

// Inserts first to first + count - 1. An id that is already present is merged silently.
void AddRun(std::set<std::int32_t>& bits, std::int32_t first, std::int32_t count) {
    for (std::int32_t n = 0; n < count; ++n) {
        bits.insert(first + n);
    }
}

// The 1 MiB image as a save file's body holds it.
std::unique_ptr<GameWork> CopyImage(const GameWork& work) {
    // At 1 MiB the image goes on the heap, as a local of that size could exhaust the stack.
    auto image = std::make_unique<GameWork>();
    *image = work;
    return image;
}

using GameWorkBlocks = GameWorkFixture;

TEST_F(GameWorkBlocks, aNewGameLeavesExactlyItsOwnUnlockBits) {
    CGameCom::InitGameWork();
    std::set<std::int32_t> expected;
    AddRun(expected, 0, 10);
    for (const std::int32_t group : {5740, 5760, 5780, 5800, 5820, 5840}) {
        AddRun(expected, group, 10);
    }
    for (const std::int32_t bit : {720, 721, 722, 730, 732, 805, 767, 768, 770, 771, 4000, 4003, 4004}) {
        expected.insert(bit);
    }
    AddRun(expected, 760, 6);
    AddRun(expected, 1600, 10);
    const std::int32_t runs[][2] = {{10243, 42}, {8060, 29}, {13623, 39}, {13540, 5},  {13547, 4},
                                    {13554, 2},  {13557, 2}, {13561, 1},  {13563, 1},  {13566, 2},
                                    {13569, 28}, {13609, 5}, {13616, 2},  {13673, 17}, {13702, 5},
                                    {13709, 2},  {8500, 10}};
    for (const auto& run : runs) {
        AddRun(expected, run[0], run[1]);
    }
    // These two runs cover 81 to 84 and 86 to 139, so 85 has to stay locked.
    AddRun(expected, 70 + 11, 4);
    AddRun(expected, 70 + 16, 54);
    expected.insert(10612);
    expected.insert(13247);
    // The run lengths and single ids add up to 355 without overlap. A mistyped row that collides
    // with another one makes the set smaller and stops the test here, before the comparison.
    ASSERT_EQ(expected.size(), 355u);
    EXPECT_EQ(SetBits(), expected);

    const GameWork& game = GetGameWork();
    EXPECT_EQ(game.money, 0u);
    for (const CharaRecord& record : game.chara) {
        for (const std::int32_t best : record.best0) {
            ASSERT_EQ(best, -1);
        }
    }
    for (const std::int32_t best : game.best0) {
        ASSERT_EQ(best, -1);
    }
}

TEST_F(GameWorkBlocks, aNewGameFromTheTitleOpensTheContentSet) {
    NewGameFromTitle();
    for (std::int32_t c = 0; c <= 19; ++c) {
        EXPECT_TRUE(CGameCom::IsUnlock(c)) << c;
    }
    for (const std::int32_t c : {21, 33, 34}) {
        EXPECT_TRUE(CGameCom::IsUnlock(c)) << c;
    }
    for (const std::int32_t c : {20, 22, 23, 24, 27, 28, 29, 30, 31, 32}) {
        EXPECT_FALSE(CGameCom::IsUnlock(c)) << c;
    }
    EXPECT_TRUE(CGameCom::IsPlayEvent(46));
    EXPECT_FALSE(CGameCom::IsPlayEvent(45));
}

TEST_F(GameWorkBlocks, aNewGameSetsTheDefaultOptionsAndAssignmentsAlsoInTheInputLayer) {
    // With each flag set beforehand, the expected 0x120D8 can only come from an assignment;
    // merging the defaults in would leave the other bits on.
    GetGameWork().optionFlags = 0xFFFFFFFF;
    CGameCom::InitGameWork();
    const GameWork& game = GetGameWork();
    EXPECT_EQ(game.optionFlags, 0x120D8u);
    EXPECT_EQ(game.keyAssign[0][0], 17u);
    EXPECT_EQ(game.keyAssign[0][23], 5u);
    EXPECT_EQ(game.keyAssign[1][5], 0u);
    EXPECT_EQ(game.padAssign[0][0], 14u);
    EXPECT_EQ(game.padAssign[1][7], 24u);
    EXPECT_EQ(game.mouseAssign[0][0], 15u);
    EXPECT_EQ(game.mouseAssign[0][1], 12u);
    EXPECT_EQ(game.mouseAssign[0][2], 6u);
    EXPECT_EQ(game.difficulty, 1u);
    EXPECT_EQ(game.partner[0], -1);
    EXPECT_EQ(game.menuEntry, -1);
    EXPECT_FLOAT_EQ(game.volume[2], 1.0f);

    // Logical button 0 is the left stick's up, 15 the cross button.
    Vyxlib::KeyCodes codes{};
    // Reading the bindings back through Vyxlib shows that InitGameWork also hands them on: key
    // code 17 and mouse values 15 and 6 match keyAssign[0][0], mouseAssign[0][0] and
    // mouseAssign[0][2] above.
    ASSERT_TRUE(Vyxlib::GetInputDikData(Vyxlib::kBindLeftStickUp, codes));
    EXPECT_EQ(codes[0], 17u);
    EXPECT_EQ(Vyxlib::GetPadBinding(Vyxlib::kBindCross, 0), Vyxlib::kPhysA);
    EXPECT_EQ(Vyxlib::GetPadBinding(Vyxlib::kBindCross, 1), Vyxlib::kPhysNone);
    EXPECT_EQ(Vyxlib::GetMouseBinding(0), 15);
    EXPECT_EQ(Vyxlib::GetMouseBinding(2), 6);
}

TEST_F(GameWorkBlocks, moneyAndExperienceStopAtTheirDisplayMaxima) {
    CGameCom::SetMoney(100000000);
    EXPECT_EQ(CGameCom::GetMoney(), 99999999u);
    CGameCom::SetExperience(3, 99999990);
    // Added in plain 32-bit arithmetic, 99999990 + 0xFFFFFFFF wraps to 99999989, just under the
    // maximum. The expected 99999999 therefore needs the limit to be applied without that wrap.
    CGameCom::AddExperience(3, 0xFFFFFFFF);
    EXPECT_EQ(CGameCom::GetExperience(3), 99999999u);
    // Index 102 is not a valid character here: the write is ignored and the read gives 0.
    CGameCom::SetExperience(102, 5);
    EXPECT_EQ(CGameCom::GetExperience(102), 0u);
}

// GetGraphicsPreset returns the stored index, while FindGraphicsPreset looks for a preset equal to
// the current settings and gives -1 when none matches. The two can differ once a single setting
// has been changed by hand.
TEST_F(GameWorkBlocks, graphicsPresetsAreStoredOnlyWhenTheyChange) {
    CGameCom::InitSystemWork();
    EXPECT_EQ(CGameCom::FindGraphicsPreset(), 1);
    CGameCom::ApplyGraphicsPreset(2, true);
    EXPECT_EQ(CGameCom::GetGraphicsPreset(), 2u);
    EXPECT_EQ(CGameCom::FindGraphicsPreset(), 2);
    EXPECT_TRUE(CGameCom::GetAnisotropic());
    // Frame rate 0 departs from preset 2, so it works as a marker: if the second
    // ApplyGraphicsPreset(2) copied the settings again, the 0 would be lost and the search would
    // find 2 instead of -1.
    CGameCom::SetFrameRate(0);
    CGameCom::ApplyGraphicsPreset(2, true); // same index: nothing copied
    EXPECT_EQ(CGameCom::GetFrameRate(), 0u);
    EXPECT_EQ(CGameCom::FindGraphicsPreset(), -1);
    CGameCom::ApplyGraphicsPreset(0, false);
    EXPECT_EQ(CGameCom::GetGraphicsPreset(), 0u);
    EXPECT_EQ(CGameCom::GetGraphicsA(), 0u);
}

TEST_F(GameWorkBlocks, playTimeComesFromTheShellsCountAndALoadSeedsIt) {
    CGameCom::InitGameWork();
    // Time is counted in frames and seconds are derived at 60 a second, so 120 steps of 1.0 give 2
    // seconds.
    for (int n = 0; n < 120; ++n) {
        CGameCom::AddPlayTime(1.0f);
    }
    EXPECT_FLOAT_EQ(GetGameWork().playFrames, 120.0f);
    EXPECT_FLOAT_EQ(GetGameWork().playSeconds, 2.0f);
    // An oversized step ends at the ceiling and is not added in full.
    CGameCom::AddPlayTime(3e9f);
    EXPECT_FLOAT_EQ(GetGameWork().playFrames, 215999936.0f);

    auto image = CopyImage(GetGameWork());
    // The count now stands at its ceiling, so the 660 below proves that the load replaced it: 600
    // from the image plus 60 more frames, or 11 seconds. Had the load changed only the record and
    // not the running count, the next AddPlayTime would go on from the old value.
    image->playFrames = 600.0f;
    CGameCom::AfterLoadGameData(image.get());
    CGameCom::AddPlayTime(60.0f);
    EXPECT_FLOAT_EQ(GetGameWork().playFrames, 660.0f);
    EXPECT_FLOAT_EQ(GetGameWork().playSeconds, 11.0f);
}

// Gives the save and load tests one known starting state: the content set of a title-screen new
// game, plus a dress for character 2 and preset 4 that differs from the defaults.
class GameSaveImage : public GameWorkFixture {
protected:
    void SetUp() override {
        GameWorkFixture::SetUp();
        NewGameFromTitle();
        GameWork& game = GetGameWork();
        // Character 2 in a dress of its own, preset 4 used.
        game.chara[2].dress.costume[0] = 40;
        game.chara[2].dress.slot[0].item = 7;
        game.myset[4].used = 1;
        game.myset[4].dress = game.chara[2].dress;
        // Unlock bits follow from the ids: 720 + 40 belongs to costume 40 and 3500 + 7 to item 7.
        // The accessory test below opens items 4 and 9 the same way, with 3504 and 3509.
        CGameCom::SetUnlock(720 + 40, true);
        CGameCom::SetUnlock(3507, true);
    }

    // Loads an image of the given version made from the live work.
    void LoadAsVersion(std::uint32_t version, void (*edit)(GameWork&) = nullptr) {
        // MakeSaveImage returns a pointer to const, so the version and the edits go into a copy.
        // The edit is a plain function pointer, which means that only lambdas without captures can
        // be passed.
        auto image = CopyImage(*CGameCom::MakeSaveImage());
        image->version = version;
        if (edit != nullptr) {
            edit(*image);
        }
        CGameCom::AfterLoadGameData(image.get());
    }
};

// Dresses are saved in blocks of their own, and the character and preset records in the image hold
// defaults in their place. The live work must still have costume 40 afterwards, because the game
// goes on with it after saving.
TEST_F(GameSaveImage, theImageCarriesTheDressesBesideDefaultRecordsAndLeavesTheWorkUnchanged) {
    const GameWork& game = GetGameWork();
    const GameWork* image = CGameCom::MakeSaveImage();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image);
    CharaDressData stored;
    // Fixed byte offsets pin the file layout, which the member names alone would not do. A dress
    // takes 324 bytes, and the two blocks lie 22680 bytes apart, exactly 70 dresses.
    std::memcpy(&stored, bytes + 0xCF178 + 2 * 324, sizeof(stored));
    EXPECT_EQ(stored.costume[0], 40);
    std::memcpy(&stored, bytes + 0xD4A10 + 4 * 324, sizeof(stored));
    EXPECT_EQ(stored.slot[0].item, 7);
    EXPECT_EQ(image->chara[2].dress.costume[0], 3); // the default dress
    EXPECT_EQ(image->myset[4].dress.costume[0], 1); // character 0's default
    EXPECT_EQ(game.chara[2].dress.costume[0], 40);
}

// A relocated run is a range of unlock bits that the image stores at run.reserve and not at
// run.working. MakeSaveImage clears the working range in the image only.
TEST_F(GameSaveImage, relocatedRunsLeaveOnlyTheReserveBitsInTheImage) {
    const GameWork* image = CGameCom::MakeSaveImage();
    const auto bit = [](const GameWork& work, std::int32_t n) {
        // Bits are packed 32 to a word from the lowest up: 774 is bit 6 of word 24. The shift
        // binds tighter than the &, so the mask applies to the shifted word.
        return (work.unlock[n / 32] >> (n % 32) & 1u) != 0;
    };
    for (std::int32_t r = 0; r < CGameCom::kRelocatedRunCount; ++r) {
        const CGameCom::RelocatedRun& run = CGameCom::GetRelocatedRuns()[r];
        for (std::int32_t i = 0; i < run.length; ++i) {
            ASSERT_FALSE(bit(*image, run.working + i)) << run.working + i;
        }
    }
    // The content set opens 774; its reserve bit holds it in the file and the work keeps it.
    EXPECT_TRUE(bit(*image, 15453));
    EXPECT_TRUE(CGameCom::IsUnlock(774));
}

TEST_F(GameSaveImage, aRoundTripGivesBackTheUnlockBitsAndDresses) {
    CGameCom::SetUnlock(7351, true); // a relocated bit the content set leaves alone
    const std::set<std::int32_t> before = SetBits();
    LoadAsVersion(kProgramVersion);
    std::set<std::int32_t> after = SetBits();
    // The reserve block keeps its copies after a load.
    for (std::int32_t r = 0; r < CGameCom::kRelocatedRunCount; ++r) {
        const CGameCom::RelocatedRun& run = CGameCom::GetRelocatedRuns()[r];
        for (std::int32_t i = 0; i < run.length; ++i) {
            after.erase(run.reserve + i);
        }
    }
    std::set<std::int32_t> expected = before;
    // A load clears 13458 to 13538, both ends included, so these bits are the one loss to expect
    // from the trip.
    for (std::int32_t n = 13458; n <= 13538; ++n) {
        expected.erase(n);
    }
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(CGameCom::IsUnlock(7351));
    EXPECT_EQ(GetGameWork().chara[2].dress.costume[0], 40);
    EXPECT_EQ(GetGameWork().myset[4].dress.slot[0].item, 7);
    EXPECT_EQ(GetGameWork().version, kProgramVersion);
}

// One load per row. The expected upgraded value is 1 for an image older than kProgramVersion and 0
// for the same or a newer one; costume 3 is character 2's default, 40 the one set by the fixture.
struct VersionRow {
    const char* name;
    std::uint32_t version;
    std::int32_t costume; // character 2's body costume after the load
    std::uint8_t upgraded;
};
const VersionRow kVersionRows[] = {
    {"sameVersionRestoresTheDresses", kProgramVersion, 40, 0},
    {"olderVersionRestoresTheDresses", 0x10002, 40, 1},
    // The image's records hold the defaults; a first-release image keeps what its records hold.
    {"firstReleaseKeepsTheRecordsInPlace", 0x10000, 3, 1},
    {"newerVersionRestoresTheDressesToo", 0x10009, 40, 0},
};
// GameSaveImage already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SaveVersions : public GameSaveImage, public testing::WithParamInterface<VersionRow> {};
TEST_P(SaveVersions, loadTheDressesTheImageCarries) {
    LoadAsVersion(GetParam().version);
    EXPECT_EQ(GetGameWork().chara[2].dress.costume[0], GetParam().costume);
    // The image's version is kept in the play work, since the live record is restamped with
    // kProgramVersion by the load.
    EXPECT_EQ(GetPlayWork().loadedVersion, GetParam().version);
    EXPECT_EQ(GetPlayWork().upgraded, GetParam().upgraded);
}
// Row names become part of the test names, so they must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, SaveVersions, testing::ValuesIn(kVersionRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GameSaveImage, aLoadLocksTwentyAndThirtyAndOpensTwelve) {
    LoadAsVersion(kProgramVersion, [](GameWork& image) {
        // Each bit is put in the opposite of its expected state, so the test passes only if the
        // load itself changes them.
        image.unlock[0] |= 1u << 20 | 1u << 30;
        image.unlock[0] &= ~(1u << 12);
    });
    EXPECT_FALSE(CGameCom::IsUnlock(20));
    EXPECT_FALSE(CGameCom::IsUnlock(30));
    EXPECT_TRUE(CGameCom::IsUnlock(12));
}

TEST_F(GameSaveImage, aLoadClearsTheAchievementBitsAndClampsTheLevelsOfTheFirstCharacters) {
    LoadAsVersion(kProgramVersion, [](GameWork& image) {
        // With each word full, a bit that reads as locked afterwards must have been cleared by the
        // load.
        for (std::uint32_t& word : image.unlock) {
            word = 0xFFFFFFFF;
        }
        // Characters 33 and 34 lie on either side of the limit: level 60 comes down to 49 for the
        // first and stays for the second.
        image.chara[33].level = 60;
        image.chara[34].level = 60;
    });
    for (std::int32_t n = 13458; n <= 13538; ++n) {
        ASSERT_FALSE(CGameCom::IsUnlock(n)) << n;
    }
    EXPECT_FALSE(CGameCom::IsUnlock(13836));
    EXPECT_EQ(GetGameWork().chara[33].level, 49u);
    EXPECT_EQ(GetGameWork().chara[34].level, 60u);
}

// Both ids are in range but locked, and menu entry 2 leads to character 10. An id that is out of
// range takes its default instead, as a later test shows.
TEST_F(GameSaveImage, aLockedPlayerOrVoiceCharacterFallsBackToTheMenuEntrysCharacter) {
    LoadAsVersion(kProgramVersion, [](GameWork& image) {
        image.player = 23; // locked by the content set
        image.sysVoiceChara = 22;
        image.menuEntry = 2;
    });
    EXPECT_EQ(GetGameWork().player, 10u);
    EXPECT_EQ(GetGameWork().sysVoiceChara, 10);
}

TEST_F(GameSaveImage, anAccessoryAfterAnEmptySlotIsDroppedUnlessItsItemSaysKeep) {
    LoadAsVersion(kProgramVersion, [](GameWork& image) {
        CharaDressData& dress = image.savedDress[5];
        dress.slot[0].item = -1;
        dress.slot[1].item = 4; // dropped
        dress.slot[4].item = 9; // kept: attribute A
        // Both items are unlocked, so a missing unlock cannot be why item 4 is dropped. What
        // differs is the item's own attribute, with slot 0 empty in front of both.
        image.unlock[3504 / 32] |= 1u << (3504 % 32);
        image.unlock[3509 / 32] |= 1u << (3509 % 32);
    });
    EXPECT_EQ(GetGameWork().chara[5].dress.slot[1].item, -1);
    EXPECT_EQ(GetGameWork().chara[5].dress.slot[4].item, 9);
}

TEST_F(GameSaveImage, anOldImageRecodesRoomEntriesAndResetsTheSpecialItemsScale) {
    LoadAsVersion(0x10000, [](GameWork& image) {
        // In order, these values must come back as 1, 2, 3, 4 and 0. Each is a 16-bit number
        // inside the scene bytes, 32 bytes apart from offset 60, and is therefore copied with
        // memcpy.
        const std::int16_t values[5] = {5, 90, 95, 100, 300};
        for (int e = 0; e < 5; ++e) {
            std::memcpy(image.room[1].scene + 60 + 32 * e, &values[e], 2);
        }
        image.room[2].scene[6] = 101;
        // Obtained through the content set; an old image stored it at any scale.
        image.chara[3].dress.slot[0] = {207, 2, 0, {0, 0, 0}, {0, 0, 0}, {50, 60, 70}};
    });
    std::int16_t recoded[5];
    for (int e = 0; e < 5; ++e) {
        std::memcpy(&recoded[e], GetGameWork().room[1].scene + 60 + 32 * e, 2);
    }
    EXPECT_EQ(std::vector<std::int16_t>(recoded, recoded + 5), (std::vector<std::int16_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(GetGameWork().room[2].scene[6], 0);
    EXPECT_EQ(GetGameWork().room[2].used, 1);
    EXPECT_EQ(GetGameWork().chara[3].dress.slot[0].item, 207);
    EXPECT_EQ(GetGameWork().chara[3].dress.slot[0].scale[2], 100);
}

// A loaded image is outside input: every field later used as an index is inside its range after the load.
struct BadFieldRow {
    const char* name;
    void (*edit)(CharaDressData&);
    // Compares just the field that the row spoils, so a row does not depend on the rest of the
    // dress.
    bool (*isDefault)(const CharaDressData& loaded, const CharaDressData& fallback);
};
// Several rows use the first value past the range in their name, such as lingerie 240, item 4500
// and joint 18, so a bound that is off by one fails.
const BadFieldRow kBadFieldRows[] = {
    {"costumeBeyondTheBlocks", [](CharaDressData& d) { d.costume[0] = 99999; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.costume[0] == f.costume[0]; }},
    {"lingerieBelowNone", [](CharaDressData& d) { d.lingerie[1] = -7; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.lingerie[1] == f.lingerie[1]; }},
    {"lingeriePast239", [](CharaDressData& d) { d.lingerie[0] = 240; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.lingerie[0] == f.lingerie[0]; }},
    {"hairstylePastTheIds", [](CharaDressData& d) { d.hairstyle[2] = 5000; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.hairstyle[2] == f.hairstyle[2]; }},
    {"hairColourFive", [](CharaDressData& d) { d.hairColour[1] = 5; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.hairColour[1] == f.hairColour[1]; }},
    {"skinNegative", [](CharaDressData& d) { d.skin = -1; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.skin == f.skin; }},
    {"itemPast4499", [](CharaDressData& d) { d.slot[0].item = 4500; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.slot[0].item == f.slot[0].item; }},
    {"attachKindThree", [](CharaDressData& d) { d.slot[0].attach = 3; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.slot[0].attach == f.slot[0].attach; }},
    {"jointPast17", [](CharaDressData& d) { d.slot[0].joint = 18; },
     [](const CharaDressData& l, const CharaDressData& f) { return l.slot[0].joint == f.slot[0].joint; }},
};
class BadLoadedField : public GameSaveImage, public testing::WithParamInterface<BadFieldRow> {};
TEST_P(BadLoadedField, takesTheDefaultsValueWithOneLogLine) {
    // Declared before the sink so that it is destroyed after it; the callback holds a reference to
    // this vector.
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) {
        if (line.find("out of range") != std::string_view::npos) {
            lines.emplace_back(line);
        }
    });
    // LoadAsVersion takes a plain function pointer, so its lambda cannot capture the row's edit
    // and reaches it through a static. The assignment stands apart because a static's initialiser
    // would run only for the first row.
    static void (*edit)(CharaDressData&);
    edit = GetParam().edit;
    LoadAsVersion(kProgramVersion, [](GameWork& image) { edit(image.savedDress[6]); });
    CharaDressData fallback;
    ASSERT_TRUE(CGameCom::GetDefaultDress(&fallback, 6));
    EXPECT_TRUE(GetParam().isDefault(GetGameWork().chara[6].dress, fallback));
    // Exactly one line: the bad field is reported once, and no other field of the image is out of
    // range.
    EXPECT_EQ(lines.size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Rows, BadLoadedField, testing::ValuesIn(kBadFieldRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GameSaveImage, outOfRangeCharactersAndRoomFieldsTakeTheirDefaults) {
    LoadAsVersion(kProgramVersion, [](GameWork& image) {
        image.player = 0x7FFFFFFF;
        image.partner[1] = 1000;
        image.sysVoiceChara = -300;
        image.dressRoom.currentPreset = 9;
        image.dressRoom.lightKind[3] = 77;
        // Filling the whole array leaves no terminator. The load has to write one, or the strlen
        // below would run past the name.
        std::memset(image.myset[5].name, 'x', sizeof(image.myset[5].name));
    });
    const GameWork& game = GetGameWork();
    EXPECT_EQ(game.player, 0u);
    EXPECT_EQ(game.partner[1], -1);
    EXPECT_EQ(game.sysVoiceChara, 0);
    EXPECT_EQ(game.dressRoom.currentPreset, 0);
    EXPECT_EQ(game.dressRoom.lightKind[3], 0u);
    EXPECT_EQ(std::strlen(game.myset[5].name), 63u);
}

// The language in the image gives way to the one from IniFile and the version is restamped, while
// an ordinary setting such as the frame rate is taken from the image.
TEST_F(GameWorkBlocks, theSystemLoadTakesTheSettingsFilesLanguageAndRestamps) {
    CGameCom::InitSystemWork();
    SystemWork image = GetSystemWork();
    image.version = 3;
    image.language = 4;
    image.frameRate = 0;
    CGameCom::AfterLoadSystemData(&image);
    EXPECT_EQ(GetSystemWork().version, kProgramVersion);
    EXPECT_EQ(GetSystemWork().frameRate, 0u);
    EXPECT_EQ(GetSystemWork().language, static_cast<std::uint32_t>(IniFile::GetLanguage()));
}

} // namespace
