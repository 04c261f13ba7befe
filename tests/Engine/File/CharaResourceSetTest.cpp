/*
 * Checks which files and sound banks a character set asks for, and how sets are loaded and
 * released. The parameterised test compares the list from CollectSetFiles, position by position,
 * with lists written out by hand. The fixture tests drive the request, update and release calls
 * against the load and resource managers, while the dress, party and sound services are callbacks.
 * These capture nothing and find the Recorder of the running test through a global pointer, which
 * must be set while they are installed.
 */
#include "Engine/File/CharaResourceSet.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/support/NamedRows.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace restest {
namespace {

using valkor::test::PrintTo;

// A dress record whose file ids are 100 + slot, with two costumes, two parts and four accessories
// (the last of them, 4600, names no file).
CharaDress SampleDress() {
    CharaDress dress;
    for (std::int32_t i = 0; i < kCharaResIdCount; ++i) {
        dress.m_resId[i] = 100 + i;
    }
    // Expected ids follow from these numbers: the parts 7 and 9 give 10894 + 7 = 10901 and 10894 +
    // 9 = 10903 in Costume. GetDressValue is checked against the same entries.
    const std::int32_t header[7] = {5, 300, -1, -1, 7, -1, 9};
    std::copy(std::begin(header), std::end(header), dress.m_header);
    const std::int32_t accessories[10] = {0, 801, 4005, 4600, -1, -1, -1, -1, -1, -1};
    std::copy(std::begin(accessories), std::end(accessories), dress.m_accessory);
    return dress;
}

std::vector<CharaSetFile> WithCategory(std::int32_t category, const std::vector<FileId>& ids) {
    std::vector<CharaSetFile> files;
    for (const FileId id : ids) {
        files.push_back({id, category});
    }
    return files;
}

std::vector<CharaSetFile> Join(const std::vector<std::vector<CharaSetFile>>& parts) {
    std::vector<CharaSetFile> files;
    for (const auto& part : parts) {
        files.insert(files.end(), part.begin(), part.end());
    }
    return files;
}

struct SetCase {
    const char* name;
    std::int32_t id;
    std::uint32_t mode;
    bool reduced;
    std::vector<CharaSetFile> files;
    std::vector<std::int32_t> banks;
};

// Runs two ranges side by side: 148, 158, 149, 159 and so on to 157, 167. With ids of 100 + slot
// these are the dress slots 48 to 67.
std::vector<CharaSetFile> Group2(std::int32_t c) {
    std::vector<FileId> ids;
    for (FileId i = 0; i < 10; ++i) {
        ids.push_back(148 + i);
        ids.push_back(158 + i);
    }
    return WithCategory(c, ids);
}

// Two files for each piece that SampleDress names: 2 * (2 costumes + 2 parts + 3 accessories) =
// 14. Accessory 4600 adds none.
std::vector<CharaSetFile> Costume(std::int32_t c) {
    return WithCategory(c, {11049, 12294, 11054, 12299, 10901, 12146, 10903, 12148, 11334, 12590, 11335,
                            12591, 16320, 16220});
}

// Many ids are a base plus the character id: 10600 + 5 = 10605 and 10600 + 11 = 10611, or 9053 +
// 75 = 9128. Character 82 also takes files of id 82 + 13 = 95 on the same bases, such as 9053 + 95
// = 9148. The reduced row lacks twelve dress files of the full playable rows, among them 100, 110
// and 112. File 10599 keeps category 7 even where the set's own category is 2.
const std::vector<SetCase> kSetCases = {
    {"playableWithOwnCategory",
     5,
     0,
     false,
     Join({WithCategory(2, {100, 101, 110, 111, 112, 113, 118, 119, 120}), WithCategory(4, {121, 122}),
           WithCategory(2, {114, 115, 116, 117, 140, 144, 142, 146, 141, 145, 143, 147}), Group2(2),
           WithCategory(2, {104, 107, 105, 108, 106, 109}),
           WithCategory(2, {10605, 10675, 13853, 10745, 13923}), WithCategory(7, {10599}), Costume(2),
           WithCategory(7, {14475})}),
     {14}},
    {"playableWithTwoBanks",
     11,
     3,
     false,
     Join({WithCategory(7, {100, 101, 110, 111, 112, 113, 118, 119, 120}), WithCategory(4, {121, 122}),
           WithCategory(7, {114, 115, 116, 117, 140, 144, 142, 146, 141, 145, 143, 147}), Group2(7),
           WithCategory(7, {104, 107, 105, 108, 106, 109}),
           WithCategory(7, {10611, 10681, 13859, 10751, 13929}), WithCategory(7, {10599}), Costume(7),
           WithCategory(7, {14481})}),
     {20, 46}},
    {"playableReducedWithoutBaseModels",
     30,
     1,
     true,
     Join({WithCategory(7, {101, 111, 113, 118, 119, 120}), WithCategory(4, {121, 122}),
           WithCategory(7, {115, 117, 142, 146, 143, 147}), Group2(7), WithCategory(7, {107, 108, 109}),
           WithCategory(7, {10630, 10700, 13878, 10770, 13948}), WithCategory(7, {10599}), Costume(7),
           WithCategory(7, {14500})}),
     {}},
    {"otherKind",
     75,
     2,
     false,
     Join({WithCategory(7, {9128, 9155}), WithCategory(4, {10064}), WithCategory(7, {10283}),
           WithCategory(7, {10599, 10816, 10841, 10866, 13993}), WithCategory(7, {14545})}),
     {51}},
    {"otherKindWithExtraFiles",
     82,
     2,
     false,
     Join({WithCategory(7, {9135, 9162}), WithCategory(4, {10064}), WithCategory(7, {10290}),
           WithCategory(7, {9148, 9175, 10064, 10303}), WithCategory(7, {10599, 10823, 10848, 10873, 14000}),
           WithCategory(7, {14552})}),
     {58}},
    {"specialWithItsStageFiles",
     95,
     2,
     false,
     Join({WithCategory(7, {9358, 9360}), WithCategory(4, {10064}),
           WithCategory(7, {10418, 10420, 10422, 14567, 14597, 14598, 14843, 14844, 14793, 14794}),
           WithCategory(7, {10599, 14463, 14465, 14467, 14013}), WithCategory(7, {14565})}),
     {83}},
    {"specialWithoutBank",
     99,
     0,
     false,
     Join({WithCategory(7, {9362, 9364}), WithCategory(4, {10064}),
           WithCategory(7, {10422, 10424, 10426, 14571}),
           WithCategory(7, {10599, 14467, 14469, 14471, 14017}), WithCategory(7, {14569})}),
     {}},
};

class CharaSetFilesTest : public testing::TestWithParam<SetCase> {};

TEST_P(CharaSetFilesTest, requestsTheFilesOfTheFormulas) {
    // Rows with ids up to 69 expect files from the dress record; the lists of the higher ids hold
    // none, so a default record will do.
    const CharaDress dress = GetParam().id <= 69 ? SampleDress() : CharaDress{};
    std::vector<std::int32_t> banks;
    const std::vector<CharaSetFile> files =
        CharaResourceSet::CollectSetFiles(GetParam().id, GetParam().mode, GetParam().reduced, dress, &banks);
    ASSERT_EQ(files.size(), GetParam().files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].m_id, GetParam().files[i].m_id) << "entry " << i;
        EXPECT_EQ(files[i].m_category, GetParam().files[i].m_category) << "entry " << i;
    }
    EXPECT_EQ(banks, GetParam().banks);
}

INSTANTIATE_TEST_SUITE_P(Formulas, CharaSetFilesTest, testing::ValuesIn(kSetCases),
                         [](const testing::TestParamInfo<SetCase>& row) { return row.param.name; });

// Records the calls the sets make into the other subsystems.
struct Recorder {
    std::vector<std::int32_t> releasedBanks;
    std::vector<std::int32_t> requestedBanks;
    std::int32_t party[3] = {-1, -1, -1};
};
Recorder* g_recorder = nullptr;

class CharaResourceSetTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_environment.Ready());
        g_recorder = &m_recorder;
        CharaSetServices services;
        // Answers true with the same record for whatever id is asked, so a 0 from GetDressValue
        // does not mean that the record was missing.
        services.m_getDress = [](std::int32_t, CharaDress* out) {
            *out = SampleDress();
            return true;
        };
        services.m_getPartyChara = [](std::int32_t place) { return g_recorder->party[place]; };
        services.m_releaseBank = [](std::int32_t bank) { g_recorder->releasedBanks.push_back(bank); };
        services.m_requestBank = [](std::int32_t bank) { g_recorder->requestedBanks.push_back(bank); };
        CharaResourceSet::SetServices(services);
        CharaResourceSet::Reset();
    }
    void TearDown() override {
        // The sets are reset while the callbacks and the recorder still exist; the pointer goes
        // last because the callbacks dereference it.
        CharaResourceSet::Reset();
        CharaResourceSet::SetServices({});
        g_recorder = nullptr;
    }
    // Marks a file built without reading it from a folder.
    static void Built(FileId id) {
        // Takes the loader's steps by hand and in its order: get a block, end the read, register
        // the data. A failed assertion leaves this helper but not the calling test.
        ASSERT_NE(CResManager::AllocWorkBuffer(id, 16, -1, 3, 0), nullptr);
        CResManager::LoadEnd(id);
        CResManager::RegisterData(id);
    }
    // Runs the step routine as the owning scene does, once per frame.
    static bool LoadAll() {
        for (int frame = 0; frame < 3000; ++frame) {
            if (UpdateCharaSetLoad()) {
                return true;
            }
        }
        return false;
    }

    DataFolder m_folder;
    ResourceEnvironment m_environment;
    Recorder m_recorder;
};

TEST_F(CharaResourceSetTest, setIsLoadedThroughTheLoadManagerAndMarked) {
    // The same ten ids as in the otherKind row for character 75, so the folder holds each file the
    // set requests.
    for (const FileId id : {9128, 9155, 10064, 10283, 10599, 10816, 10841, 10866, 13993, 14545}) {
        m_folder.AddFile(id, "chara/" + std::to_string(id) + ".bin",
                         Pattern(64, static_cast<std::uint8_t>(id)), 3);
    }
    ASSERT_TRUE(m_folder.InstallTable());
    RequestCharaSet(75, 2);
    EXPECT_FALSE(UpdateCharaSetLoad());
    ASSERT_TRUE(LoadAll());
    EXPECT_TRUE(IsCharaSetLoaded(75));
    EXPECT_TRUE(CResManager::IsBuilt(9128));
    EXPECT_TRUE(CResManager::IsBuilt(14545));
    EXPECT_EQ(m_recorder.requestedBanks, std::vector<std::int32_t>{51});
    ReleaseCharaSet(75, true);
    EXPECT_FALSE(IsCharaSetLoaded(75));
    EXPECT_FALSE(CResManager::IsBuilt(9128));
    EXPECT_FALSE(CResManager::IsBuilt(10599)); // the last set gone takes the shared file with it
    EXPECT_EQ(m_recorder.releasedBanks, std::vector<std::int32_t>{51});
}

TEST_F(CharaResourceSetTest, requestRulesForSpecialsRepeatsAndStrangers) {
    // No file was added to the folder, so nothing can be read. A set still counts as loaded once
    // its requests have ended.
    ASSERT_TRUE(m_folder.InstallTable());
    RequestCharaSet(95, 0);
    RequestCharaSet(95, 1); // the first mode stays
    // Request 95 brings its neighbour 94 along. If 102 were accepted in the same way it would
    // bring 101, which is why 101 is checked at the end.
    RequestCharaSet(102, 0);
    RequestCharaSet(-1, 0);
    // 95 is loaded first (higher ids first), then 94.
    ASSERT_TRUE(LoadAll());
    EXPECT_TRUE(IsCharaSetLoaded(95));
    EXPECT_TRUE(IsCharaSetLoaded(94));
    EXPECT_FALSE(IsCharaSetLoaded(101));
}

TEST_F(CharaResourceSetTest, releasingAPlayableSetReleasesOnlyTheBanksItRequested) {
    // The file of a bank is 10426 + bank. Character 5 has bank 9 + 5 = 14, but the same sum for 40
    // gives 49, so the release must use the bank that 40 really has, 42.
    Built(10426 + 49); // bank 49 belongs to character 73, not to character 40
    Built(10426 + 42);
    ReleaseCharaSet(40, true);
    EXPECT_EQ(m_recorder.releasedBanks, std::vector<std::int32_t>{42});
    EXPECT_TRUE(CResManager::IsBuilt(10426 + 49));
    EXPECT_FALSE(CResManager::IsBuilt(10426 + 42));
}

TEST_F(CharaResourceSetTest, partialReleaseOfAPartyCharacterKeepsEveryFileAndSound) {
    // The place in the party is what holds both files: 100 is the first dress file, and bank 12 is
    // 9 + 3.
    m_recorder.party[1] = 3;
    Built(100);
    Built(10426 + 12);
    ReleaseCharaSet(3, false);
    EXPECT_TRUE(CResManager::IsBuilt(100));
    EXPECT_TRUE(CResManager::IsBuilt(10426 + 12));
    EXPECT_TRUE(m_recorder.releasedBanks.empty());
}

TEST_F(CharaResourceSetTest, sharedFileStaysWhileAnotherSetIsLoaded) {
    ASSERT_TRUE(m_folder.InstallTable());
    RequestCharaSet(75, 2);
    RequestCharaSet(76, 2);
    ASSERT_TRUE(LoadAll());
    // Built by hand because the empty folder gave the load nothing to build. Releasing 76 must
    // leave it for 75, the last set.
    Built(10599);
    ReleaseCharaSet(76, true);
    EXPECT_TRUE(CResManager::IsBuilt(10599));
    ReleaseCharaSet(75, true);
    EXPECT_FALSE(CResManager::IsBuilt(10599));
}

TEST_F(CharaResourceSetTest, dressValuesComeFromTheHeaderAndAccessories) {
    // Values 0, 3 and 4 are header entries 4, 0 and 1, and value 8 is accessory entry 1. Counting
    // on, the tenth accessory is value 16, so 17 lies past the list. Character 80 gets 0 although
    // the callback would supply a record.
    EXPECT_EQ(GetDressValue(0, 1), 7);
    EXPECT_EQ(GetDressValue(3, 1), 5);
    EXPECT_EQ(GetDressValue(4, 1), 300);
    EXPECT_EQ(GetDressValue(8, 1), 801);
    EXPECT_EQ(GetDressValue(17, 1), 0);
    EXPECT_EQ(GetDressValue(0, 80), 0);
}

} // namespace
} // namespace restest
