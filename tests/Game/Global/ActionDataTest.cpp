/*
 * Builds small binary files in memory with datakit, hands them to the game's parsers and checks
 * the tables that come out; damaged variants have to be refused. The parser tests hold the file
 * bytes in a local while they read the result, because parsed tables can point into the file. The
 * ActionBinder tests take the longer path: files go into a data folder, are loaded by id, are
 * bound with SetScript or SetCmnDate and are then read through the getters. The Production tests
 * need no files and drive CharaProduction through hooks on fake characters. Bound tables, scripts
 * and hooks outlive a single test, so the tests that set them also clear them.
 */
#include "Game/Global/ActionCtrl.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Brain/AIData.h"

#include "Engine/File/LoadManager.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/ActionDataWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

using restest::Bytes;

constexpr std::uint8_t kPlain = 3;

// Two motion slots, one second slot and one variable record. Expected values and patch offsets
// further down are computed from these counts, so adding a slot here shifts the offsets used in
// kBadAnimRows.
datakit::AnimInfoFile SmallAnimInfo() {
    datakit::AnimInfoFile file;
    file.head = {11, 22};
    file.motionSlots = {1, 3};
    file.secondSlots = {602};
    file.varSlots = {7};
    std::array<std::uint32_t, 20> counts{};
    counts[0] = 2;
    counts[19] = 1;
    file.varCounts = {counts};
    file.trailing = 77;
    return file;
}

// Uses the first and last category and the first and last attack array, so an off-by-one at either
// end shows up. The second attack record is all zeros and covers a record without data.
datakit::ActionTableFile SmallActionTable() {
    datakit::ActionTableFile file;
    file.categoryCounts[0] = 2;
    file.categoryCounts[12] = 1;
    file.values[13] = 99;
    std::array<std::uint32_t, 13> counts{};
    counts[0] = 1;
    counts[12] = 3;
    file.attackCounts = {counts, {}};
    return file;
}

// Slots 1 and 3 are present, so they map to indices 0 and 1, and absent slots read -1. An index
// counts present records; it is not the slot number.
TEST(AnimInfoBuilder, mapsPresentSlotsToRunningIndicesAndPointsIntoTheFile) {
    const Bytes file = datakit::BuildAnimInfoFile(SmallAnimInfo());
    ASSERT_EQ(CAnimInfo::CalcRecordSize(file.data(), file.size()), 336u);
    std::vector<sAnimVarRecord> records(1);
    CAnimInfo info;
    ASSERT_TRUE(CAnimInfo::CreateAnimInfo(file.data(), file.size(), &info, records.data()));
    EXPECT_EQ(info.m_head[1], 22u);
    EXPECT_EQ(info.m_motionMap[0], -1);
    EXPECT_EQ(info.m_motionMap[1], 0);
    EXPECT_EQ(info.m_motionMap[2], -1);
    EXPECT_EQ(info.m_motionMap[3], 1);
    // The motion records are not copied: the pointer lands 2432 bytes into the file buffer, so
    // that buffer has to outlive the CAnimInfo.
    EXPECT_EQ(info.m_motion, file.data() + 2432);
    EXPECT_EQ(info.m_secondMap[602], 0);
    EXPECT_EQ(info.m_varMap[7], 0);
    EXPECT_EQ(records[0].array[0].count, 2u);
    EXPECT_EQ(records[0].array[19].data[0], 19);
    EXPECT_EQ(records[0].trailing, 1000u);
    EXPECT_EQ(info.m_trailing, 77u);
    EXPECT_EQ(info.m_tail[5], 5);
}

// With indices running in ascending slot order, slot 173 gets index 0 although 229 is listed
// first. Records stored simply in list order would then give 173 the data of 229. Each record
// carries its own slot number in loopEnd and in the name, so a mix-up is visible.
TEST(AnimInfoBuilder, recordsListedOutOfSlotOrderStillReachTheirSlots) {
    datakit::AnimInfoFile desc;
    const std::int32_t slots[] = {229, 173, 179, 177};
    for (const std::int32_t slot : slots) {
        sMotionRecord record;
        std::snprintf(record.part[0].motion, sizeof(record.part[0].motion), "m%d", static_cast<int>(slot));
        record.loopEnd = static_cast<float>(slot);
        desc.motionSlots.push_back(slot);
        desc.motions.push_back(record);
    }
    const Bytes file = datakit::BuildAnimInfoFile(desc);
    CAnimInfo info;
    // No record buffer is passed: the file has no variable records, so there is nothing to place
    // in one.
    ASSERT_TRUE(CAnimInfo::CreateAnimInfo(file.data(), file.size(), &info, nullptr));
    for (const std::int32_t slot : slots) {
        sMotionRecord read;
        ASSERT_TRUE(ReadMotionRecord(info, slot, false, &read)) << slot;
        EXPECT_EQ(read.loopEnd, static_cast<float>(slot));
        EXPECT_EQ(std::string(read.part[0].motion), "m" + std::to_string(slot));
    }
}

TEST(AnimInfoBuilder, withoutVariableRecordsTheThirdMapIsEmptyAndTheTrailingWordFollows) {
    datakit::AnimInfoFile desc = SmallAnimInfo();
    // Only the counts are cleared; varSlots still names slot 7. The map is nevertheless expected
    // to be -1 throughout, so a slot without a record must not count as present.
    desc.varCounts.clear();
    const Bytes file = datakit::BuildAnimInfoFile(desc);
    CAnimInfo info;
    // Zero is a valid answer here, yet refused files also give 0. Only the result of
    // CreateAnimInfo tells the two cases apart.
    ASSERT_EQ(CAnimInfo::CalcRecordSize(file.data(), file.size()), 0u);
    ASSERT_TRUE(CAnimInfo::CreateAnimInfo(file.data(), file.size(), &info, nullptr));
    for (const std::int32_t entry : info.m_varMap) {
        ASSERT_EQ(entry, -1);
    }
    EXPECT_EQ(info.m_trailing, 77u);
}

// The name becomes the test's suffix, so it must be unique within its table and hold only letters,
// digits or underscores. The maker is a plain function pointer, which means its lambda cannot
// capture; the file is built when the test runs.
struct BadFileRow {
    const char* name;
    Bytes (*make)();
};
// Takes the bytes by value, so the caller's file stays intact. There is no range check: offset + 4
// must not exceed the size. memcpy allows an offset of any alignment.
Bytes Patched(Bytes bytes, std::size_t offset, std::uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}
// Apart from the empty file, each row damages a valid file in one place, so a refusal can be
// traced to that damage. The motion count 0x40000000 is chosen with care: times the 724-byte
// record it is a multiple of 2^32, so a 32-bit product would be 0 and seem to fit.
const BadFileRow kBadAnimRows[] = {
    {"cutInTheTail",
     [] {
         Bytes b = datakit::BuildAnimInfoFile(SmallAnimInfo());
         b.resize(b.size() - 1);
         return b;
     }},
    {"motionCountPastTheEnd",
     [] { return Patched(datakit::BuildAnimInfoFile(SmallAnimInfo()), 8, 0x40000000); }},
    {"morePresentSlotsThanRecords",
     [] { return Patched(datakit::BuildAnimInfoFile(SmallAnimInfo()), 12, 0); }},
    {"arrayCountWrappingIn32Bits",
     [] {
         // The sum steps over the two motion records and the blocks after them to 9476. A count of
         // 0xFFFFFFFF added to that in 32 bits wraps to 9475, which would look like a position
         // inside the file, so the bounds check needs wider arithmetic.
         return Patched(datakit::BuildAnimInfoFile(SmallAnimInfo()), 2432 + 2 * 724 + 2412 + 772 + 2412,
                        0xFFFFFFFF);
     }},
    {"empty", [] { return Bytes{}; }},
};
class BadAnimInfo : public testing::TestWithParam<BadFileRow> {};
TEST_P(BadAnimInfo, isRefusedWithALogLineAndNoWrite) {
    // Declared before the sink because the sink's lambda writes into it: locals are destroyed in
    // reverse order, so the list outlives the sink.
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    const Bytes file = GetParam().make();
    EXPECT_EQ(CAnimInfo::CalcRecordSize(file.data(), file.size()), 0u);
    CAnimInfo info;
    // A marker value: if it is still there after the refused call, the failure left this field
    // alone.
    info.m_trailing = 12345;
    std::vector<sAnimVarRecord> records(4);
    EXPECT_FALSE(CAnimInfo::CreateAnimInfo(file.data(), file.size(), &info, records.data()));
    EXPECT_EQ(info.m_trailing, 12345u);
    EXPECT_FALSE(lines.empty());
}
INSTANTIATE_TEST_SUITE_P(Rows, BadAnimInfo, testing::ValuesIn(kBadAnimRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ActionTableBuilder, copiesTheCategoriesAndResolvesTheAttackArrays) {
    const Bytes file = datakit::BuildActionTableFile(SmallActionTable());
    const std::uint64_t size = CalcActionTableSize(file.data(), file.size());
    // Two entries of category 0 and one of category 12 take 400 bytes each, and the two attack
    // records 208 each: 1616 bytes in all. The caller allocates this block and passes it in.
    ASSERT_EQ(size, 800u + 400u + 2 * 208u);
    std::vector<std::uint8_t> block(size);
    sActionTable table;
    ASSERT_TRUE(CreateActionTable(file.data(), file.size(), &table, block.data()));
    EXPECT_EQ(table.categoryCount[0], 2u);
    // Category data is copied into the block, with category 0 at its very start, while the attack
    // arrays checked below still point into the file. Both buffers must therefore stay alive as
    // long as the table is used.
    EXPECT_EQ(table.category[0], block.data());
    std::uint32_t first = 0;
    std::memcpy(&first, table.category[12], 4);
    EXPECT_EQ(first, 12000u);
    EXPECT_EQ(table.values[13], 99u);
    ASSERT_EQ(table.attackCount, 2u);
    EXPECT_EQ(table.attacks[0].array[12].count, 3u);
    EXPECT_EQ(table.attacks[1].array[0].count, 0u);
    EXPECT_GT(table.attacks[0].array[12].data, file.data());
    EXPECT_LT(table.attacks[0].array[12].data, file.data() + file.size());
}

const BadFileRow kBadActionRows[] = {
    {"categoryCountPastTheEnd",
     [] { return Patched(datakit::BuildActionTableFile(SmallActionTable()), 4, 0x00A00000); }},
    {"attackArrayCutShort",
     [] {
         Bytes b = datakit::BuildActionTableFile(SmallActionTable());
         b.resize(b.size() - 5);
         return b;
     }},
    {"onlyTheFirstWord",
     [] {
         return Bytes{0, 0, 0, 0};
     }},
};
class BadActionTable : public testing::TestWithParam<BadFileRow> {};
TEST_P(BadActionTable, isRefusedWithALogLine) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    const Bytes file = GetParam().make();
    EXPECT_EQ(CalcActionTableSize(file.data(), file.size()), 0u);
    sActionTable table;
    // Larger than the 1616 bytes the valid table needs, so a refusal cannot come from a lack of
    // room.
    std::vector<std::uint8_t> block(4096);
    EXPECT_FALSE(CreateActionTable(file.data(), file.size(), &table, block.data()));
    EXPECT_FALSE(lines.empty());
}
INSTANTIATE_TEST_SUITE_P(Rows, BadActionTable, testing::ValuesIn(kBadActionRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AIRuleData, copiesThresholdsLevelsAndRulesAndRefusesAShortFile) {
    const Bytes file = datakit::BuildAIFile({{1, 100, 7, -1}, {3, 5, 9, 2}});
    // 112 bytes for each of the two rules. In the four numbers given per rule, the third is read
    // back as m_Kind and the fourth as m_Weight.
    ASSERT_EQ(CAIData::GetRuleBufferSize(file.data(), file.size()), 224u);
    std::vector<sAIRule> rules(2);
    CAIData data;
    ASSERT_TRUE(CAIData::CreateAIData(file.data(), file.size(), &data, rules.data()));
    EXPECT_EQ(data.m_Dist[7], 800);
    EXPECT_EQ(data.m_Level[99].m_ComboRate, 99);
    ASSERT_EQ(data.m_RuleNum, 2);
    EXPECT_EQ(data.m_pRule[1].m_Kind, 9);
    EXPECT_EQ(data.m_pRule[0].m_Weight, -1);

    const Bytes none = datakit::BuildAIFile({});
    // Reuses the object that was just filled, so the zero count and null pointer below prove that
    // old rules are replaced and not left behind.
    ASSERT_TRUE(CAIData::CreateAIData(none.data(), none.size(), &data, nullptr));
    EXPECT_EQ(data.m_RuleNum, 0);
    EXPECT_EQ(data.m_pRule, nullptr);

    const Bytes cut(file.begin(), file.end() - 1);
    EXPECT_EQ(CAIData::GetRuleBufferSize(cut.data(), cut.size()), 0u);
    EXPECT_FALSE(CAIData::CreateAIData(cut.data(), cut.size(), &data, rules.data()));
}

TEST(CharaProportion, anIdAboveTheCharactersIsNeutralWithoutATable) {
    // Prefilled with 9 so that the neutral result must really be written. Neutral means offset 0
    // and scale 1, but the fourth scale component is 0.
    float offset[4] = {9, 9, 9, 9};
    float scale[4] = {9, 9, 9, 9};
    BindCharaProportionTable(nullptr, 0);
    GetCharaProportion(70, 0, offset, scale);
    EXPECT_EQ(std::vector<float>(offset, offset + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(scale, scale + 4), (std::vector<float>{1, 1, 1, 0}));

    std::vector<datakit::ProportionEntry> entries(70 * 16);
    // Entries lie in rows of 16 per character id, so id 3 with joint 2 is entry 50. Joint names
    // count from 1: joint 2 gives the second name and joint 3 is already past the list.
    entries[3 * 16 + 2].scale[1] = 1.25f;
    const Bytes table = datakit::BuildCharaProportionTable({"head", "neck"}, entries);
    BindCharaProportionTable(table.data(), table.size());
    GetCharaProportion(3, 2, offset, scale);
    EXPECT_FLOAT_EQ(scale[1], 1.25f);
    EXPECT_STREQ(GetCharaProportionJoint(2), "neck");
    EXPECT_EQ(GetCharaProportionJoint(3), nullptr);
    // The table is a local buffer, so it is unbound before it goes away; otherwise the binding
    // would dangle into later tests.
    BindCharaProportionTable(nullptr, 0);
}

TEST(RoomMusic, groupsAreRowsOfTheTableAndReadsStayInside) {
    // Four records per group and ten in total. Group 2, entry 1 is record 2 * 4 + 1 = 9. Group 0,
    // entry 4 would compute to record 4, which exists but belongs to group 1, so the entry needs
    // its own check against the group width.
    const Bytes table = datakit::BuildRoomMusicTable(4, 10);
    BindRoomMusicTable(table.data(), table.size());
    const std::uint8_t* record = GetRoomMusicRecord(2, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[0], 9);
    EXPECT_EQ(GetRoomMusicRecord(2, 2), nullptr); // record 10: past the end
    EXPECT_EQ(GetRoomMusicRecord(0, 4), nullptr); // past the group
    BindRoomMusicTable(nullptr, 0);
}

// The binder over the resource layer: files written into a data folder and loaded as the scenes do.
class ActionBinder : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_environment.Ready()); }
    // Runs before the fixture's members are destroyed, so the scripts are dropped while the
    // resource environment still exists.
    void TearDown() override { CActionCtrl::ClearAll(); }

    // The steps depend on their order: every file is added before the table is installed, and
    // requests by id start only after that. A failed assertion ends only this helper, not the test
    // that called it.
    void Load(const std::vector<std::pair<FileId, Bytes>>& files) {
        for (const auto& [id, bytes] : files) {
            m_folder.AddFile(id, "action/" + std::to_string(id) + ".bin", bytes, kPlain);
        }
        ASSERT_TRUE(m_folder.InstallTable());
        for (const auto& file : files) {
            CLoadManager::RequestLoad(file.first, -1);
        }
        ASSERT_TRUE(restest::WaitLoadEnd());
    }
    // Script index 4 goes with character id 2, hence the + 2 on the parameter files. The head and
    // fill values differ from file to file, so a getter's result shows which file it came from.
    void LoadCharacterTwo(Bytes ai) {
        const CActionCtrl::ScriptFiles ids = CActionCtrl::GetScriptFiles(4);
        Load({{static_cast<FileId>(ids.anim), datakit::BuildAnimInfoFile(SmallAnimInfo())},
              {static_cast<FileId>(ids.action), datakit::BuildActionTableFile(SmallActionTable())},
              {static_cast<FileId>(ids.ai), std::move(ai)},
              {13918 + 2, datakit::BuildCharaParamFile(2508, 4.0f, 0x11)},
              {13848 + 2, datakit::BuildCharaParamFile(2904, 7.0f, 0x22)},
              {13918 + 89, datakit::BuildCharaParamFile(2508, 5.0f, 0x33, {1, 2, 0x300000000ull})}});
    }

    restest::DataFolder m_folder;
    restest::ResourceEnvironment m_environment;
};

TEST_F(ActionBinder, bindsOnceAndANewBindAfterAFreeBuildsAgain) {
    LoadCharacterTwo(datakit::BuildAIFile({{1, 100, 3, 1}}));
    ASSERT_TRUE(CActionCtrl::SetScript(4));
    const sActionScript* script = CActionCtrl::GetScript(4);
    const void* main = script->main;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(script->animInfo->m_motionMap[3], 1);
    EXPECT_EQ(script->actionTable->attackCount, 2u);
    EXPECT_EQ(script->aiData->m_pRule, script->aiRules);
    // Binding again succeeds but keeps the existing data, so pointers taken earlier stay good
    // until FreeScript. The entry itself survives the free with its fields nulled, which is why
    // the script pointer can still be read below.
    ASSERT_TRUE(CActionCtrl::SetScript(4));
    EXPECT_EQ(script->main, main);
    CActionCtrl::FreeScript(4);
    EXPECT_EQ(script->main, nullptr);
    EXPECT_EQ(script->aiRules, nullptr);
    ASSERT_TRUE(CActionCtrl::SetScript(4));
    // Compared with null only, since the allocator may hand back the same address as before.
    EXPECT_NE(script->main, nullptr);
}

TEST_F(ActionBinder, aPlayersCommonRecordStartsWithThePlayersHeadAndNormalSet) {
    LoadCharacterTwo(datakit::BuildAIFile({}));
    ASSERT_TRUE(CActionCtrl::SetScript(4));
    // Both parameter files for id 2 are loaded, with heads 4.0 and 7.0. Reading 7.0 and fill 0x22
    // shows that the file with id 13850 takes precedence at the start of the record.
    EXPECT_FLOAT_EQ(CActionCtrl::GetParamHead(2), 7.0f);
    EXPECT_EQ(CActionCtrl::GetParamSet(2, false)[0], 0x22);
    EXPECT_EQ(CActionCtrl::GetParamRow(2, 98)[27], 0x22);
    EXPECT_EQ(CActionCtrl::GetParamRow(2, 99), nullptr);
    EXPECT_EQ(CActionCtrl::GetParamRow(2, -1), nullptr);

    CActionCtrl::SetCmnDate(89);
    EXPECT_FLOAT_EQ(CActionCtrl::GetParamHead(89), 5.0f);
    // Index 2 picks the third trailer value. It is 3 shifted left by 32 bits, so a read cut to 32
    // bits would return 0.
    EXPECT_EQ(CActionCtrl::GetParamTrailer(2), 0x300000000ull);
}

TEST_F(ActionBinder, theRideParametersFollowKind89sRecordAndCountNegativesAsZero) {
    datakit::RideParamContent ride;
    ride.hoverSeconds = 12;
    ride.rideSeconds = -5;
    ride.coolDown = {30, -1, 60, 90, 120};
    ride.extra = -2;
    ride.hoverThrust = 0.25f;
    ride.riseSpeedMax = 0.5f;
    Bytes file = datakit::BuildCharaParamFile(2508, 5.0f, 0x33);
    const Bytes block = datakit::BuildRideParamBlock(ride);
    ASSERT_EQ(block.size(), CActionCtrl::kRideParamSize);
    // The ride block has to follow the record directly, with no gap, as it is looked for behind
    // the record's end.
    file.insert(file.end(), block.begin(), block.end());
    Load({{13918 + 89, file}});
    CActionCtrl::SetCmnDate(89);
    const CActionCtrl::RideParam& read = CActionCtrl::GetRideParam();
    EXPECT_EQ(read.hoverSeconds, 12);
    EXPECT_EQ(read.rideSeconds, 0);
    EXPECT_EQ(read.coolDown[0], 30);
    EXPECT_EQ(read.coolDown[1], 0);
    EXPECT_EQ(read.coolDown[4], 120);
    // The exception to the clamping: durations below zero become 0, whereas this value keeps its
    // sign.
    EXPECT_EQ(read.extra, -2);
    EXPECT_FLOAT_EQ(read.hoverThrust, 0.25f);
    EXPECT_FLOAT_EQ(read.riseSpeedMax, 0.5f);
}

TEST_F(ActionBinder, aShortRideBlockLeavesTheRideUnridableAndKeepsTheRecord) {
    Bytes file = datakit::BuildCharaParamFile(2508, 5.0f, 0x33);
    // Ten filler bytes are too few for a ride block. They are non-zero, so a partial read would
    // show up as ride or cool-down times other than 0.
    file.resize(file.size() + 10, 0x7F); // cut inside the block
    Load({{13918 + 89, file}});
    std::vector<std::string> lines;
    {
        // The inner scope limits the capture to SetCmnDate, which makes the exact count of one
        // line meaningful. That line must name the file: 13918 + 89 = 14007.
        platform::os::ScopedDebugSink sink{[&lines](std::string_view line) { lines.emplace_back(line); }};
        CActionCtrl::SetCmnDate(89);
    }
    EXPECT_FLOAT_EQ(CActionCtrl::GetParamHead(89), 5.0f);
    EXPECT_EQ(CActionCtrl::GetRideParam().rideSeconds, 0);
    EXPECT_EQ(CActionCtrl::GetRideParam().coolDown[0], 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("14007"), std::string::npos) << lines[0];
}

TEST_F(ActionBinder, aBadAiFileOrAnIndexPastTheOwnRangesLeavesTheEntryUnbound) {
    Bytes ai = datakit::BuildAIFile({{1, 100, 3, 1}});
    ai.resize(ai.size() - 8);
    LoadCharacterTwo(ai);
    // The animation and action files are good and only the AI file is cut, yet the entry ends up
    // with null pointers. Binding is all or nothing: a late failure must also undo the parts
    // already built.
    EXPECT_FALSE(CActionCtrl::SetScript(4));
    EXPECT_EQ(CActionCtrl::GetScript(4)->main, nullptr);
    EXPECT_EQ(CActionCtrl::GetScript(4)->animRecords, nullptr);
    EXPECT_FALSE(CActionCtrl::SetScript(5)); // no files loaded
    EXPECT_FALSE(CActionCtrl::SetScript(99));
    EXPECT_FALSE(CActionCtrl::SetScript(103));
}

} // namespace

namespace {

// Fake characters: their addresses stand for them; the hooks record what the production asked.
struct FakeCast {
    float vitality = 100.0f;
    bool flag5 = false;
    bool paused = false;
    int defeats = 0;
};
// The hooks capture nothing and reach the fakes through this array. It outlives each test, so
// SetUp resets it.
FakeCast g_casts[4];
// The result is only a handle: no CActCharacter lives at that address, so it must not be
// dereferenced as one. Cast turns it back into the fake.
CActCharacter* Chara(int n) {
    return reinterpret_cast<CActCharacter*>(&g_casts[n]);
}
FakeCast& Cast(CActCharacter* chara) {
    return *reinterpret_cast<FakeCast*>(chara);
}

class Production : public testing::Test {
protected:
    void SetUp() override {
        for (FakeCast& cast : g_casts) {
            cast = {};
        }
        ProductionServices services;
        // The live enemies are casts 1 to 3; cast 0 is not among them.
        services.liveEnemies = [](CActCharacter** out, std::int32_t capacity) {
            for (int n = 0; n < 3 && n < capacity; ++n) {
                out[n] = Chara(n + 1);
            }
            return 3;
        };
        services.setEnemyPause = [](CActCharacter* enemy, bool on) { Cast(enemy).paused = on; };
        services.testFlag = [](CActCharacter* chara, std::int32_t bit) {
            return bit == 5 && Cast(chara).flag5;
        };
        services.vitalityPercent = [](CActCharacter* chara) { return Cast(chara).vitality; };
        services.defeatStart = [](CActCharacter* chara) { ++Cast(chara).defeats; };
        CharaProduction::SetServices(services);
        // The active state is kept outside the fixture, and Start does nothing while it is set, so
        // a leftover from an earlier test would make the next Start a no-op.
        CharaProduction::SetActive(false);
    }
    void TearDown() override { CharaProduction::SetServices({}); }
    ProductionWork m_work;
};

TEST_F(Production, startsOnceFreezesFlaggedEnemiesAndFlushesTheDefeatedThatStillStand) {
    // The two casts start out opposite to what Start should leave: flagged cast 2 gets paused and
    // unflagged cast 1 gets released. Start thus sets the pause both ways.
    g_casts[2].flag5 = true;
    g_casts[1].paused = true;
    CharaProduction::Start(m_work);
    EXPECT_TRUE(CharaProduction::IsActive());
    EXPECT_FLOAT_EQ(m_work.timer, 300.0f);
    EXPECT_FLOAT_EQ(CharaProduction::GetFactorB(), 1.5f);
    EXPECT_FALSE(g_casts[1].paused);
    EXPECT_TRUE(g_casts[2].paused);
    m_work.timer = 5.0f;
    CharaProduction::Start(m_work); // already up: nothing
    EXPECT_FLOAT_EQ(m_work.timer, 5.0f);

    CharaProduction::AddChara(m_work, Chara(1));
    CharaProduction::AddChara(m_work, Chara(3));
    // Adding cast 1 a second time is ignored, so the count stays at 2 and the flush starts its
    // defeat only once.
    CharaProduction::AddChara(m_work, Chara(1));
    EXPECT_EQ(m_work.count, 2);
    g_casts[3].vitality = 10.0f;
    // Cast 1, still at 100 percent, gets defeatStart, while cast 3 at 10 percent does not. Both
    // leave the list either way.
    CharaProduction::FlushList(m_work);
    EXPECT_EQ(g_casts[1].defeats, 1);
    EXPECT_EQ(g_casts[3].defeats, 0);
    EXPECT_EQ(m_work.count, 0);

    // Unlike Start, this pauses enemies without looking at flag 5: cast 3 is not flagged. End then
    // releases even the flagged cast 2.
    CharaProduction::PauseEnemies();
    EXPECT_TRUE(g_casts[3].paused);
    CharaProduction::End(m_work);
    EXPECT_FALSE(CharaProduction::IsActive());
    EXPECT_FALSE(g_casts[2].paused);
}

TEST_F(Production, theTimerStopsAtZeroWithItsEndedFlag) {
    CharaProduction::StartTimer(m_work, 2.0f);
    // 2.0 - 1.5 leaves 0.5 and the flag stays clear. The next step would reach -1.0, so the timer
    // is held at 0 and the flag is set.
    CharaProduction::StepTimer(m_work, 1.5f);
    EXPECT_EQ(m_work.timerEnded, 0);
    CharaProduction::StepTimer(m_work, 1.5f);
    EXPECT_FLOAT_EQ(m_work.timer, 0.0f);
    EXPECT_EQ(m_work.timerEnded, 1);
}

TEST_F(Production, aFullListTakesNoMore) {
    // One more than the list holds, each with its own address because duplicates are not counted.
    // The last add must be dropped without writing past the list.
    static FakeCast many[kProductionListSize + 1];
    for (FakeCast& cast : many) {
        CharaProduction::AddChara(m_work, reinterpret_cast<CActCharacter*>(&cast));
    }
    EXPECT_EQ(m_work.count, kProductionListSize);
}

} // namespace
