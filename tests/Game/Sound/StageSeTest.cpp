/*
 * Tests the stage's sound effects: the slot table with its copy limit and eviction, the distance
 * check, repeated positional requests, the play and stop queue, and the names, banks and
 * priorities of character sounds. StageSe starts the wrapper, loads a sheet of looped tones and
 * puts a camera at the origin; CharaSe adds a sheet with character cue names on top. Looped tones
 * hold their slots until they are stopped, which lets the tests count exact numbers. Anything that
 * depends on playbacks ending or on the listener needs a StageFrame, which ticks the wrapper first
 * and then updates the tables.
 */
#include "Game/Camera/ActCamera.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/System/Random.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace soundtest {
namespace {

using CriLib::CSound;
using CriLib::SoundVector;

constexpr std::int32_t kSheet = 3;

// The sheet sits in the upper 16 bits and the cue in the lower ones, so Id(5) is 0x30005. A cue
// has to stay below 0x10000 or it would change the sheet.
SoundId Id(std::int32_t cue) {
    return (kSheet << 16) | cue;
}

// Looped tones named by the character sound-effect names, with the given priorities.
std::vector<std::uint8_t> CharaSheet(const std::vector<std::pair<std::string, std::int32_t>>& cues) {
    std::vector<datakit::CueSpec> specs;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // The position in the list becomes the cue id, so the third entry of sheet 9 is (9 << 16)
        // | 2, whatever number its name carries.
        specs.push_back({cues[i].first, static_cast<std::uint32_t>(i), -1, cues[i].second, 1, false, 0});
    }
    return datakit::CueSheetBytes(specs,
                                  {datakit::Pcm16Wave(datakit::SineSamples(700.0f, 0.2f, 4800), 1, 48000)});
}

class StageSe : public SoundWrapperFixture {
protected:
    void SetUp() override {
        SoundWrapperFixture::SetUp();
        CDefSound::ClearSeTables();
        ASSERT_GE(Load(kSheet, ToneSheet("se", 32, -1)), 0);
        m_control.Init();
        m_camera.Init();
        // With the camera at the origin, a position's z alone is its distance. The view has to be
        // set before Update3DSound below, which takes the listener from the camera.
        m_camera.SetView({0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 0});
        m_control.m_pCamera = m_control.m_pRequestCamera = &m_camera;
        CDefSound::Update3DSound();
    }
    // The slot tables are reached through static functions and outlast the fixture, so they are
    // cleared on both sides of a test. m_control exits while the camera it points to still exists.
    void TearDown() override {
        CDefSound::ClearSeTables();
        m_control.Exit();
        SoundWrapperFixture::TearDown();
    }

    // A frame of the stage's sound: the kit's tick, then the listener and the tables.
    void StageFrame() {
        Frame();
        CDefSound::Update3DSound();
    }

    CCameraCtrl m_control;
    CActCamera m_camera;
};

// The limit counts copies of one sound, not the whole table: with six copies of Id(0) held, Id(1)
// still gets a slot.
TEST_F(StageSe, aSeventhCopyOfOneSoundIsRefused) {
    for (int i = 0; i < CDefSound::kSeCopyLimit; ++i) {
        EXPECT_GE(CDefSound::PlaySeAt(Id(0), 1, nullptr, nullptr), 0) << i;
    }
    EXPECT_EQ(CDefSound::PlaySeAt(Id(0), 1, nullptr, nullptr), -1);
    EXPECT_EQ(CDefSound::CountSeSlots(Id(0)), 6);
    EXPECT_GE(CDefSound::PlaySeAt(Id(1), 1, nullptr, nullptr), 0);
    EXPECT_EQ(CDefSound::PlaySeAt(-1, 1, nullptr, nullptr), -1);
}

// The fills add up to 3 + 3 + 6 + 6 + 6 = 24 slots, and the two frames after the first fill make
// Id(1) older than Id(2) within kind 0. Playing Id(5) takes one slot of Id(1) and stops that sound
// as a whole, so its other two slots stay counted until the next StageFrame: 24 - 2 = 22.
TEST_F(StageSe, aFullTableEvictsTheOldestOfTheLowestKindAndStopsItsSound) {
    // A failed assertion leaves only the lambda and not the test, so the slot count is asserted
    // again after the fills.
    const auto play = [](SoundId id, std::uint32_t kind, int copies) {
        for (int i = 0; i < copies; ++i) {
            ASSERT_GE(CDefSound::PlaySeAt(id, kind, nullptr, nullptr), 0);
        }
    };
    play(Id(1), 0, 3); // oldest of kind 0
    StageFrame();
    StageFrame();
    play(Id(2), 0, 3);
    play(Id(0), 2, 6);
    play(Id(3), 1, 6);
    play(Id(4), 3, 6);
    StageFrame();
    ASSERT_EQ(CDefSound::GetSeSlotCount(), 24);
    ASSERT_TRUE(CSound::IsPlay(Id(1)));
    EXPECT_GE(CDefSound::PlaySeAt(Id(5), 0, nullptr, nullptr), 0);
    EXPECT_EQ(CDefSound::GetSeSlotCount(), 24);
    EXPECT_EQ(CDefSound::CountSeSlots(Id(5)), 1);
    EXPECT_FALSE(CSound::IsPlay(Id(1)));
    EXPECT_EQ(CDefSound::CountSeSlots(Id(2)), 3);
    // The evicted sound's other copies free their slots once their playbacks are gone.
    StageFrame();
    EXPECT_EQ(CDefSound::CountSeSlots(Id(1)), 0);
    EXPECT_EQ(CDefSound::GetSeSlotCount(), 22);
}

TEST_F(StageSe, soundsPastSeventyUnitsFromTheCameraAreNotPlayedNorRequested) {
    const SoundVector far{0.0f, 0.0f, 71.0f};
    const SoundVector near{0.0f, 0.0f, 69.0f};
    EXPECT_EQ(CDefSound::RequestPosSe(Id(0), 0, &far, nullptr), -1);
    EXPECT_GE(CDefSound::RequestPosSe(Id(0), 0, &near, nullptr), 0);
    EXPECT_EQ(CDefSound::PlaySeNear(Id(1), 1, &far, nullptr), -1);
    EXPECT_GE(CDefSound::PlaySeNear(Id(1), 1, &near, nullptr), 0);
    // Without a position there is no distance to test, so the sound plays.
    EXPECT_GE(CDefSound::PlaySeNear(Id(2), 1, nullptr, nullptr), 0);
    // Without a game camera every position counts as near.
    m_control.m_pCamera = nullptr;
    CDefSound::Update3DSound();
    EXPECT_GE(CDefSound::PlaySeNear(Id(3), 1, &far, nullptr), 0);
}

TEST_F(StageSe, aPositionalSoundRequestedEveryFramePlaysOnceAGroupOfThree) {
    const SoundVector at{1.0f, 0.0f, 5.0f};
    std::vector<int> playedAt;
    for (int request = 1; request <= 10; ++request) {
        // A looped tone keeps its slot, so the count grows by one for each play. Four plays stay
        // below the limit of six, which therefore cannot hide a play.
        const std::int32_t before = CDefSound::CountSeSlots(Id(6));
        EXPECT_EQ(CDefSound::RequestPosSe(Id(6), 0, &at, nullptr), 0);
        StageFrame();
        if (CDefSound::CountSeSlots(Id(6)) > before) {
            playedAt.push_back(request);
        }
        EXPECT_EQ(CDefSound::GetPosSeLiveCount(), 1);
    }
    // The first request plays at once; after that a play comes with each request whose number
    // divides by three.
    EXPECT_EQ(playedAt, (std::vector<int>{1, 3, 6, 9}));
    // Left alone, the request runs out after its lifetime.
    for (int i = 0; i < 7; ++i) {
        StageFrame();
    }
    EXPECT_EQ(CDefSound::GetPosSeLiveCount(), 0);
}

TEST_F(StageSe, positionalRequestsHoldSixteenSounds) {
    for (int i = 0; i < CDefSound::kPosSeCount; ++i) {
        EXPECT_EQ(CDefSound::RequestPosSe(Id(i), 0, nullptr, nullptr), i);
    }
    EXPECT_EQ(CDefSound::RequestPosSe(Id(20), 0, nullptr, nullptr), -1);
    // A sound that already has an entry gets the same index back even when the table is full.
    EXPECT_EQ(CDefSound::RequestPosSe(Id(4), 0, nullptr, nullptr), 4);
}

// Command 1 plays, 2 stops and 3 is refused without taking an entry. Id(8) is queued to play and
// then to stop, so it is silent only if the order is kept. Filling all kSeQueueCount entries
// afterwards proves that the update emptied the queue, since the next add is refused.
TEST_F(StageSe, theQueuePlaysAndStopsInOrderThenEmpties) {
    EXPECT_EQ(CDefSound::AddSeQueue(1, Id(7)), 0);
    EXPECT_EQ(CDefSound::AddSeQueue(1, Id(8)), 1);
    EXPECT_EQ(CDefSound::AddSeQueue(2, Id(8)), 2);
    EXPECT_EQ(CDefSound::AddSeQueue(3, Id(8)), -1);
    CDefSound::UpdateSeQueue();
    Frame();
    EXPECT_TRUE(CSound::IsPlay(Id(7)));
    EXPECT_FALSE(CSound::IsPlay(Id(8)));
    for (int i = 0; i < CDefSound::kSeQueueCount; ++i) {
        EXPECT_GE(CDefSound::AddSeQueue(2, Id(7)), 0);
    }
    EXPECT_EQ(CDefSound::AddSeQueue(2, Id(7)), -1);
    CDefSound::UpdateSeQueue();
    EXPECT_EQ(CDefSound::AddSeQueue(1, Id(7)), 0);
}

// Eight jobs make 800 attempts and exactly six may succeed, because the looped tone never gives a
// slot back. The updates running meanwhile on the test thread must not free a slot whose sound
// still plays, or played would pass six.
TEST_F(StageSe, eightJobsPlayingOneSoundNeverHoldMoreThanSixSlots) {
    std::atomic<int> played{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> jobs;
    for (int j = 0; j < 8; ++j) {
        jobs.emplace_back([&] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            const SoundVector at{0.0f, 0.0f, 3.0f};
            for (int i = 0; i < 100; ++i) {
                if (CDefSound::PlaySeNear(Id(9), 1, &at, nullptr) >= 0) {
                    played.fetch_add(1);
                }
                EXPECT_LE(CDefSound::CountSeSlots(Id(9)), CDefSound::kSeCopyLimit);
            }
        });
    }
    go.store(true);
    for (int i = 0; i < 20; ++i) {
        CDefSound::Update3DSound();
    }
    for (std::thread& job : jobs) {
        job.join();
    }
    EXPECT_EQ(CDefSound::CountSeSlots(Id(9)), CDefSound::kSeCopyLimit);
    EXPECT_EQ(CDefSound::GetSeSlotCount(), CDefSound::kSeCopyLimit);
    EXPECT_EQ(played.load(), CDefSound::kSeCopyLimit);
}

struct CueNameCase {
    const char* name;
    CharaSeState record;
    std::int32_t seNo;
    // When this is null GetCharaSeName has to return false, and the name buffer is not compared.
    const char* cue; // null: none
    std::int32_t bank;
};
void PrintTo(const CueNameCase& row, std::ostream* out) {
    *out << row.name;
}
// Kinds from 71 up are named by the kind less 70, so 71 gives zk01 and 95 gives zk25, but 83 gives
// zk14 and not zk13. Character 30 shows that a name can be built although the bank is 0, which
// means there is no sheet to play from.
const CueNameCase kCueNames[] = {
    {"playerFirstRun", {0, -1, 0, 0, 0, 0}, 3, "pl00_act_c_00003", 9},
    {"playerLastRun", {5, -1, 0, 0, 0, 0}, 203, "pl05_act_c_05010", 14},
    {"seNo65IsSix", {1, -1, 0, 0, 0, 0}, 65, "pl01_act_c_00006", 10},
    {"character11Alternate", {11, -1, 0, 1, 0, 0}, 40, "pl11b_act_c_02003", 46},
    {"character24VariantIsCt23", {24, -1, 0, 0, 1, 0}, 27, "ct23_act_c_01000", 77},
    {"character2Variant", {2, -1, 0, 0, 1, 0}, 0, "ct02_act_c_00000", 70},
    {"kind86IsZk16", {86, -1, 0, 0, 0, 0}, 116, "zk16_act_c_03000", 62},
    {"kind83AddsOne", {83, -1, 0, 0, 0, 0}, 1, "zk14_act_c_00001", 60},
    {"kind71", {71, -1, 0, 0, 0, 0}, 1, "zk01_act_c_00001", 47},
    {"boss95", {95, -1, 0, 0, 0, 0}, 42, "zk25_act_c_04000", 83},
    {"aCharacterWithoutBank", {30, -1, 0, 0, 0, 0}, 1, "pl30_act_c_00001", 0},
    {"seNoPastTheTable", {0, -1, 0, 0, 0, 0}, 204, nullptr, 0},
    {"negativeSeNo", {0, -1, 0, 0, 0, 0}, -1, nullptr, 0},
    {"characterPastTheRows", {97, -1, 0, 0, 0, 0}, 1, nullptr, 0},
};

class CharaSeName : public testing::TestWithParam<CueNameCase> {};

TEST_P(CharaSeName, isBuiltFromTheCharacterAndTheSuffixAndPicksItsBank) {
    const CueNameCase& row = GetParam();
    char name[48] = {};
    EXPECT_EQ(CDefSound::GetCharaSeName(row.record, row.seNo, name, sizeof(name)), row.cue != nullptr);
    if (row.cue != nullptr) {
        EXPECT_STREQ(name, row.cue);
    }
    EXPECT_EQ(CDefSound::GetCharaSeBank(row.record, row.seNo), row.bank);
}

INSTANTIATE_TEST_SUITE_P(Rows, CharaSeName, testing::ValuesIn(kCueNames),
                         [](const auto& row) { return std::string(row.param.name); });

class CharaSe : public StageSe {
protected:
    void SetUp() override {
        StageSe::SetUp();
        // Sheet 9 is the bank of character 0. The numbers are priorities: 5 for the first sound, 1
        // and 9 for the two tried against it.
        ASSERT_GE(Load(9, CharaSheet({{"pl00_act_c_00003", 5},
                                      {"pl00_act_c_00004", 1},
                                      {"pl00_act_c_00005", 9},
                                      {"pl00_act_c_00006", 5},
                                      {"pl00_act_c_00007", 5},
                                      {"pl00_act_c_00008", 5}})),
                  0);
        m_record.chara = 0;
    }
    CharaSeState m_record;
};

// Cue 0 plays with priority 5, so the same sound and the priority 1 sound are refused, while
// priority 9 stops it and takes over the record. The frames between the calls let starts and stops
// take effect before IsPlay is asked.
TEST_F(CharaSe, aPlayingSoundBlocksItselfAndLowerPrioritiesAndGivesWayToHigher) {
    const SoundHandle first = CDefSound::PlayCharaSe(&m_record, 3, nullptr, nullptr);
    ASSERT_GE(first, 0);
    EXPECT_EQ(m_record.lastSe, (9 << 16) | 0);
    EXPECT_EQ(m_record.priority, 5);
    Frame();
    EXPECT_EQ(CDefSound::PlayCharaSe(&m_record, 3, nullptr, nullptr), -1);
    EXPECT_EQ(CDefSound::PlayCharaSe(&m_record, 4, nullptr, nullptr), -1);
    EXPECT_GE(CDefSound::PlayCharaSe(&m_record, 5, nullptr, nullptr), 0);
    Frame();
    EXPECT_FALSE(CSound::IsPlay((9 << 16) | 0));
    EXPECT_TRUE(CSound::IsPlay((9 << 16) | 2));
    CDefSound::StopCharaSe(&m_record);
    Frame();
    EXPECT_FALSE(CSound::IsPlay((9 << 16) | 2));
    // A character without a bank, a seNo past the table and no record play nothing.
    CharaSeState none{30, -1, 0, 0, 0, 0};
    EXPECT_EQ(CDefSound::PlayCharaSe(&none, 3, nullptr, nullptr), -1);
    EXPECT_EQ(CDefSound::PlayCharaSe(&m_record, 204, nullptr, nullptr), -1);
    EXPECT_EQ(CDefSound::PlayCharaSe(nullptr, 3, nullptr, nullptr), -1);
}

TEST_F(CharaSe, theVariationGroupsCountAndDrawFromTheKindsListAndTheBase) {
    struct Row {
        std::int32_t chara, group, kind, count;
    };
    // Groups -1, 48 and 49 show that numbers outside the lists count as zero instead of failing.
    const Row rows[] = {
        {0, 0, 0, 3},  {0, 0, 1, 4},  {0, 0, 4, 1},  {0, 0, 7, 1},   {0, -1, 0, 0},
        {0, 48, 0, 0}, {0, 49, 0, 0}, {70, 0, 0, 2}, {70, 47, 0, 0},
    };
    for (const Row& row : rows) {
        CharaSeState record{row.chara, -1, 0, 0, 0, 0};
        EXPECT_EQ(CDefSound::GetCharaSeCount(&record, row.group, row.kind), row.count)
            << row.chara << " " << row.group << " " << row.kind;
    }
    EXPECT_EQ(CDefSound::PlayCharaSeRandom(&m_record, -1, 0, 0, nullptr, nullptr), -1);
    EXPECT_EQ(CDefSound::PlayCharaSeRandom(&m_record, 49, 0, 0, nullptr, nullptr), -1);
    Vyxlib::InitRandom();
    // Six draws cannot pass the limit of six copies, even if each one picks the same cue.
    for (int i = 0; i < 6; ++i) {
        // Forgets the last sound; otherwise a draw of cue 2 with priority 9 would block the later
        // draws of priority 5.
        m_record.lastSe = -1;
        const SoundHandle handle = CDefSound::PlayCharaSeRandom(&m_record, 0, 1, 0, nullptr, nullptr);
        ASSERT_GE(handle, 0);
        const std::int32_t cue = CSound::GetHandleSoundId(handle) & 0xFFFF;
        EXPECT_TRUE(cue >= 2 && cue <= 5) << cue; // seNo 5..8
    }
}

} // namespace
} // namespace soundtest
