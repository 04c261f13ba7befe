// The beach characters: the setup tables, the motion names, the pose lookup in the room table, and
// characters built by the beach role from the sample files (character 0), posed by their menu motions
// and dressed by the accessory rules.
#include "Menu/Obj/BeachChara.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Global/GameCom.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Obj/Role/RoleTestFiles.h"
#include "tools/datakit/ActionDataWriter.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/RuvWriter.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleGameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(BeachCharaSetup, rowsByPositionAndSchool) {
    struct Row {
        std::int32_t school;
        std::int32_t position;
        std::int32_t chara; // -1: no row
        const char* body;
        std::int32_t weaponTemplate; // index 3..5 of the given template, -1 none
    };
    // An unknown school falls back to school 0, but an unknown position does not fall back: school
    // 9 at position 5 gives character 97, while school 0 at position 8 gives no row.
    const Row rows[] = {
        {0, 0, 0, "sinobi_menu_pl_ninmu<num>", -1},
        {0, 5, 97, "sinobi_menu_pl_meibo<num>", -1},
        {0, 7, 4, "sinobi_menu_pl_koubai<num>", 3},
        {1, 2, 7, "sinobi_menu_pl_settei<num>", 4},
        {2, 1, 11, "sinobi_menu_pl_meibo<num>", 5},
        {3, 2, 16, "sinobi_menu_pl_siryou<num>", 3},
        {9, 5, 97, "sinobi_menu_pl_meibo<num>", -1}, // any other school: school 0
        {-1, 0, 0, "sinobi_menu_pl_ninmu<num>", -1},
        {0, 8, -1, nullptr, -1},
        {0, -1, -1, nullptr, -1},
    };
    for (const Row& row : rows) {
        const BeachCharaSetup* setup = GetBeachCharaSetup(row.school, row.position);
        if (row.chara < 0) {
            EXPECT_EQ(setup, nullptr) << row.school << "/" << row.position;
            continue;
        }
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->charaId, row.chara);
        EXPECT_STREQ(setup->motionNames[0], row.body);
        // The head template is the body template with "_hd" appended, so a pose number fills both
        // in the same way.
        EXPECT_EQ(std::string(setup->motionNames[1]), std::string(row.body) + "_hd");
        for (std::int32_t w = 3; w < 6; ++w) {
            // At most one of entries 3 to 5 is set. A row with -1 expects the three of them to be
            // null.
            EXPECT_EQ(setup->motionNames[w] != nullptr, w == row.weaponTemplate)
                << row.school << "/" << row.position;
        }
    }
    EXPECT_EQ(BeachPositionCount(0), 8);
    EXPECT_EQ(BeachPositionCount(1), 8);
    // Schools 2 and 3 have five positions each, so a loop over positions has to ask for the count
    // of its school.
    EXPECT_EQ(BeachPositionCount(2), 5);
    EXPECT_EQ(BeachPositionCount(3), 5);
}

TEST(BeachCharaMotionName, marksAreReplacedIntoTheCallersBuffer) {
    // The row below keeps only a pointer into this string, so the string has to outlive the rows.
    const std::string longTemplate(200, 'x');
    struct Row {
        const char* name;
        const char* nameTemplate;
        std::uint32_t pose;
        std::size_t size;
        std::string expected;
    };
    // The pose is padded to two digits but not cut to two: 7 gives "07" and 123 stays "123". A
    // buffer of 8 keeps seven characters and the terminator, so "sinobi05_hd" ends at "sinobi0".
    // The 200-character template stops at 128 even though 256 bytes are offered, so the length has
    // a limit of its own beside the buffer size.
    const Row rows[] = {
        {"head", "sinobi_menu_pl_ninmu<num>_hd", 7, 128, "sinobi_menu_pl_ninmu07_hd"},
        {"body", "sinobi_menu_pl_ninmu<num>", 12, 128, "sinobi_menu_pl_ninmu12"},
        {"no marker", "sinobi_idle", 4, 128, "sinobi_idle"},
        {"three digits", "a<num>b", 123, 128, "a123b"},
        {"short buffer", "sinobi<num>_hd", 5, 8, "sinobi0"},
        {"long template", longTemplate.c_str(), 1, 256, std::string(128, 'x')},
    };
    for (const Row& row : rows) {
        char out[256];
        // The filler makes a missing terminator visible, because the string read back would run on
        // into '#' characters.
        std::memset(out, '#', sizeof(out));
        MakeMotionName(out, row.size, row.nameTemplate, row.pose);
        EXPECT_EQ(std::string(out), row.expected) << row.name;
    }
    // Two names made one after the other do not share storage.
    char first[128];
    char second[128];
    MakeMotionName(first, sizeof(first), "m<num>", 1);
    MakeMotionName(second, sizeof(second), "m<num>", 2);
    EXPECT_STREQ(first, "m01");
    EXPECT_STREQ(second, "m02");
}

// Six records per school; record r of school s poses 10 s + r at every position, position 7 + 100.
class BeachPoseTable : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::array<std::uint32_t, 8>> poses;
        for (std::uint32_t s = 0; s < 3; ++s) {
            for (std::uint32_t r = 0; r < 6; ++r) {
                std::array<std::uint32_t, 8> row{};
                row.fill(10 * s + r);
                // The extra 100 proves that the position picks the column; the other columns of a
                // record are equal and could not show a mix-up.
                row[7] += 100;
                poses.push_back(row);
            }
        }
        // Three schools' rows: school 3 has none.
        m_Table = datakit::BuildRoomMusicTable(6, 18, {"cue"}, poses);
        BindRoomMusicTable(m_Table.data(), m_Table.size());
    }
    // The binding is not part of the fixture, so it is taken back here while m_Table still exists.
    void TearDown() override { BindRoomMusicTable(nullptr, 0); }
    std::vector<std::uint8_t> m_Table;
};

TEST_F(BeachPoseTable, theRecordBeforeTheClearCountAndTheLastRowPastTheRows) {
    struct Row {
        const char* name;
        std::int32_t school;
        std::int32_t position;
        std::int32_t cleared;
        std::uint32_t pose;
        const char* line; // expected in the log, or null
    };
    // With n cleared, record n - 1 is taken, and none cleared also takes record 0. For example,
    // school 2 with two cleared takes record 1, and position 7 adds 100: 20 + 1 + 100 = 121. Forty
    // cleared would need record 39, so the last one, record 5, stands in and a line is logged. A
    // school without rows gives pose 0 and a line.
    const Row rows[] = {
        {"none cleared", 1, 0, 0, 10, nullptr},
        {"one cleared", 1, 0, 1, 10, nullptr},
        {"five cleared", 1, 3, 5, 14, nullptr},
        {"position 7", 2, 7, 2, 121, nullptr},
        {"past the rows", 0, 0, 40, 5, "school 0 has no record 39, record 5 taken"},
        {"no rows", 3, 0, 1, 0, "no row for school 3"},
    };
    for (const Row& row : rows) {
        std::string log;
        platform::os::ScopedDebugSink sink{[&log](std::string_view line) { log += line; }};
        EXPECT_EQ(BeachPoseNumber(row.school, row.position, row.cleared), row.pose) << row.name;
        if (row.line != nullptr) {
            EXPECT_NE(log.find(row.line), std::string::npos) << row.name << ": " << log;
        } else {
            // A lookup that finds its record must stay silent, so a logged line means that a
            // fallback was used.
            EXPECT_TRUE(log.empty()) << row.name << ": " << log;
        }
    }
}

// The setup of school 0, position 0 names this file, so the id has to match what
// GetBeachCharaSetup returns.
constexpr FileId kSchoolMotionFile = 14376;

// Builds a motion of one joint with one curve, keyed on the first and last frame. The frame count
// must be at least 2: with 1 both keys fall on frame 0, and with 0 the last key wraps to 65535.
datakit::RuvMotionDesc Motion(std::uint16_t frames) {
    datakit::RuvMotionDesc motion;
    motion.frameCount = frames;
    datakit::RuvJointDesc joint;
    joint.name = "koshi";
    joint.curves[4].keys = {{0, 0.0f}, {static_cast<std::uint16_t>(frames - 1), 1.0f}};
    motion.joints = {joint};
    return motion;
}

// Character 0's sample files and school 0's motion file with the body and head motions of pose 1.
class BeachCharaFiles : public roletest::RoleFiles {
protected:
    void AddFiles() override {
        for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
            Add(file.id, file.bytes);
        }
        // The order of the names is the index GetRuv uses later: body 0, head 1. A hair motion is
        // left out, which the first test below relies on.
        Add(kSchoolMotionFile,
            datakit::TypedBlock(Vyxlib::kBinRuv, {"sinobi_menu_pl_ninmu01", "sinobi_menu_pl_ninmu01_hd"},
                                {datakit::RuvBytes(Motion(40)), datakit::RuvBytes(Motion(30))}));
    }
    // The base brings up the files first. The dress table is bound next, before a test creates
    // characters that look up their default dress.
    void SetUp() override {
        roletest::RoleFiles::SetUp();
        // The characters' default dresses.
        m_CharaTable = *sampledata::SampleGameTable(kCharaTable);
        CGameCom::BindStaticTable(kCharaTable, m_CharaTable.data(), m_CharaTable.size());
        m_Ctrl.ResetAll();
    }
    void TearDown() override {
        // The characters leave first, while the table and the files they were built from are still
        // there.
        m_Ctrl.ExitAll();
        CGameCom::BindStaticTable(kCharaTable, nullptr, 0);
        roletest::RoleFiles::TearDown();
    }
    // Copies the setup of school 0, position 0 and changes only the character and the two group
    // flags, so the motion file and the name templates stay valid for the files added above.
    static BeachCharaSetup SetupOf(std::int32_t chara, std::uint8_t a, std::uint8_t b) {
        BeachCharaSetup setup = *GetBeachCharaSetup(0, 0);
        setup.charaId = chara;
        setup.showGroupA = a;
        setup.showGroupB = b;
        return setup;
    }

    static constexpr FileId kCharaTable = 14383;
    std::vector<std::uint8_t> m_CharaTable;
    CBeachCharaCtrl m_Ctrl;
};

TEST_F(BeachCharaFiles, characterZeroStandsInItsMenuMotionsWithoutShadow) {
    std::string log;
    platform::os::ScopedDebugSink sink{[&log](std::string_view line) { log += line; }};
    CBeachChara& chara = m_Ctrl.Get(0);
    chara.CreateAfterLoad(*GetBeachCharaSetup(0, 0), 1);
    // The third template asks for a "_hr" motion. Its absence costs one log line and does not stop
    // the character from being built.
    EXPECT_NE(log.find("motion sinobi_menu_pl_ninmu01_hr not in file 14376"), std::string::npos) << log;
    ASSERT_TRUE(chara.IsInUse());
    ASSERT_NE(chara.m_pPartsBuffer, nullptr);
    const std::int32_t body = chara.GetRole().GetMotionPart(0);
    EXPECT_EQ(chara.GetBodyPart(), body);
    ASSERT_TRUE(chara.IsPartsCreated(body));
    EXPECT_EQ(chara.GetPartsAnimPlay(body)->pMotion, CResManager::GetRuv(kSchoolMotionFile, 0));
    // Part 22 plays the head motion, the second entry of the file.
    EXPECT_EQ(chara.GetPartsAnimPlay(22)->pMotion, CResManager::GetRuv(kSchoolMotionFile, 1));
    // The hair template names a motion the file lacks: the hair keeps its bind pose.
    const std::int32_t hair = chara.GetRole().GetMotionPart(2);
    // The costume decides whether the hair part exists, so its motion is only looked at when it
    // was created.
    if (chara.IsPartsCreated(hair)) {
        EXPECT_EQ(chara.GetPartsAnimPlay(hair)->pMotion, nullptr);
    }
    EXPECT_EQ(chara.GetPartsRecord(body)->movableJoint, -1);
    EXPECT_FALSE(chara.IsShadow());
    // The character was built straight in slot 0 without Create, and the controller still counts
    // that slot as taken.
    EXPECT_EQ(m_Ctrl.GetFreeIndex(), 1);
    chara.Exit();
    EXPECT_FALSE(chara.IsInUse());
    EXPECT_EQ(chara.m_pPartsBuffer, nullptr);
    EXPECT_FALSE(chara.HasParts());
}

TEST_F(BeachCharaFiles, accessoryGroupsAndTheStillPose) {
    struct Row {
        const char* name;
        std::uint8_t groupA;
        std::uint8_t groupB;
        std::uint32_t pose;
        bool groupAShown; // parts 17..25 and 34..43
        bool groupBShown; // parts 26..32
        bool bodyMotion;
    };
    // The still pose overrides the flags: both groups are set there, yet both are hidden and the
    // body gets no motion. Part 33 belongs to neither group.
    const Row rows[] = {
        {"both groups", 1, 1, 1, true, true, true},
        {"group A only", 1, 0, 1, true, false, true},
        {"neither", 0, 0, 1, false, false, true},
        {"still pose hides both", 1, 1, kBeachPoseStill, false, false, false},
    };
    // What the role itself shows, with neither group hidden.
    std::vector<bool> shown(44);
    m_Ctrl.Get(0).CreateAfterLoad(SetupOf(0, 1, 1), 1);
    for (std::int32_t part = 0; part < 44; ++part) {
        shown[static_cast<std::size_t>(part)] = m_Ctrl.Get(0).IsPartsVisible(part);
    }
    // The rows build in the same slot, so it has to be vacated before each new CreateAfterLoad.
    m_Ctrl.Get(0).Exit();
    for (const Row& row : rows) {
        CBeachChara& chara = m_Ctrl.Get(0);
        chara.CreateAfterLoad(SetupOf(0, row.groupA, row.groupB), row.pose);
        for (std::int32_t part = 0; part < 44; ++part) {
            const bool inA = (part >= 17 && part <= 25) || part >= 34;
            const bool inB = part >= 26 && part <= 32;
            // A hidden group can only take parts away. A part of a shown group, or of neither
            // group, keeps the baseline value.
            const bool visible = (inA && !row.groupAShown) || (inB && !row.groupBShown)
                                     ? false
                                     : shown[static_cast<std::size_t>(part)];
            EXPECT_EQ(chara.IsPartsVisible(part), visible) << row.name << " part " << part;
        }
        const std::int32_t body = chara.GetRole().GetMotionPart(0);
        EXPECT_EQ(chara.GetPartsAnimPlay(body)->pMotion != nullptr, row.bodyMotion) << row.name;
        chara.Exit();
    }
}

TEST_F(BeachCharaFiles, aCharacterBeyondThePlayablesGetsTheZeroDressAndNoRules) {
    std::string log;
    platform::os::ScopedDebugSink sink{[&log](std::string_view line) { log += line; }};
    CBeachChara* chara = m_Ctrl.Create(0, 5); // character 97: costume 239, whose files are absent
    // Absent costume files do not make Create return null; the slot is handed out with the
    // character's id and costume recorded.
    ASSERT_NE(chara, nullptr);
    EXPECT_EQ(chara->m_charaId, 97);
    EXPECT_EQ(chara->GetBodyPart(), 0);
    EXPECT_EQ(chara->GetRole().GetCostume(0), 239);
}

TEST_F(BeachCharaFiles, aMotionFileNotBuiltStartsNoMotionWithALine) {
    std::string log;
    platform::os::ScopedDebugSink sink{[&log](std::string_view line) { log += line; }};
    BeachCharaSetup setup = SetupOf(0, 1, 0);
    // Only the motion file is swapped. The character's own files are present, so the character is
    // built and just its motion is missing.
    setup.motionFile = 14379; // not loaded here
    CBeachChara& chara = m_Ctrl.Get(0);
    chara.CreateAfterLoad(setup, 1);
    ASSERT_TRUE(chara.IsInUse());
    EXPECT_EQ(chara.GetPartsAnimPlay(chara.GetRole().GetMotionPart(0))->pMotion, nullptr);
    EXPECT_NE(log.find("motion file 14379 not built, character 0 keeps its bind pose"), std::string::npos)
        << log;
}

TEST_F(BeachCharaFiles, theControllerRefusesAPositionOutsideAndAFullSet) {
    // School 0 has positions 0 to 7, so 8 and -1 lie just outside. A refused call must not use up
    // a slot, which the free index of 0 confirms.
    EXPECT_EQ(m_Ctrl.Create(0, 8), nullptr);
    EXPECT_EQ(m_Ctrl.Create(0, -1), nullptr);
    EXPECT_EQ(m_Ctrl.GetFreeIndex(), 0);
    for (std::int32_t position = 0; position < kBeachPositions; ++position) {
        // Each call takes a slot even where the character's files are absent, so eight calls fill
        // the set.
        ASSERT_NE(m_Ctrl.Create(0, position), nullptr) << position;
    }
    EXPECT_EQ(m_Ctrl.GetFreeIndex(), -1);
    // The position is valid this time; the call is refused only because no slot is free.
    EXPECT_EQ(m_Ctrl.Create(0, 0), nullptr);
    m_Ctrl.ExitAll();
    EXPECT_EQ(m_Ctrl.GetFreeIndex(), 0);
}

TEST_F(BeachCharaFiles, registeredCharactersUpdateOnTheRegistry) {
    m_Ctrl.Create(0, 0);
    auto registry = std::make_unique<CActCastThreadCtrl>();
    registry->Init();
    // The registry has to be initialised before characters are registered, and it receives only
    // the slots in use: one here, although the set has eight.
    m_Ctrl.RegistAll(*registry);
    EXPECT_EQ(registry->GetRegistCount(), 1) << "only the slot in use";
    registry->Update(1.0f, nullptr);
    registry->HitAsideMove();
    registry->MainSync();
    // The registry lets go of its casts before TearDown exits the characters, so it does not
    // outlast what it refers to.
    registry->ResetRegist();
    registry->Exit();
}

} // namespace
