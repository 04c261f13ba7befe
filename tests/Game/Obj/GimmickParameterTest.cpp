// The field objects' parameter tables read from files the data kit writes: id lists, records, physics
// indices and behaviours, effect and sound lookups with their cool-downs, and what a damaged file loses.

#include "Game/Obj/CObj/GimmickParameter.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/GimmickParamWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using datakit::GimmickParamDesc;
using datakit::GimmickRecordDesc;

// These tests build parameter files with the data kit, load them into the static tables of
// CGimmickParameter and read them back through its lookups. The tables, the cool-downs and the
// behaviour factory belong to the whole process, so the fixture clears them before and after each
// test. A factory has to be registered before the load that should use it. Damaged input is judged
// by what the tables keep and by the captured log, since loading can report success even when
// nothing was read.
datakit::GimmickRecordDesc Kind(std::int32_t kind) {
    GimmickRecordDesc record;
    record.kind = kind;
    return record;
}

class GimmickParams : public testing::Test {
protected:
    GimmickParams() {
        // An earlier suite may have booted the controller, which registers the shipped factory.
        CGimmickParameter::RegisterBehaviorFactory(nullptr);
        CGimmickParameter::Reset();
    }
    // Runs before the members are destroyed, so the tables are cleared while the block they were
    // loaded from still exists.
    ~GimmickParams() override {
        CGimmickParameter::RegisterBehaviorFactory(nullptr);
        CGimmickParameter::Reset();
    }
    void Load(const GimmickParamDesc& desc) {
        // The block is kept in a member so that its bytes outlast Init. A second Load in the same
        // test replaces it.
        m_block = datakit::GimmickParamBlock(desc);
        ASSERT_TRUE(CGimmickParameter::Init(m_block.data(), m_block.size()));
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    datakit::Bytes m_block;
    std::vector<std::string> m_log;
    // Declared after m_log, so it is destroyed first and can no longer append once the vector is
    // gone.
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_log.emplace_back(line); }};
};

// Only kinds from 4 up are numbered, in record order: kinds 0, 4, 1, 6 give -1, 0, -1, 1. An id
// past the four records also gives -1, but with a log line.
TEST_F(GimmickParams, physicsIndicesCountTheRecordsOfKindFourAndUp) {
    Load({std::nullopt, std::vector<GimmickRecordDesc>{Kind(0), Kind(4), Kind(1), Kind(6)}, std::nullopt});
    EXPECT_EQ(to_physics_index(0), -1);
    EXPECT_EQ(to_physics_index(1), 0);
    EXPECT_EQ(to_physics_index(2), -1);
    EXPECT_EQ(to_physics_index(3), 1);
    EXPECT_EQ(to_physics_index(4), -1);
    EXPECT_TRUE(Logged("OBJ_ID is over."));
    EXPECT_EQ(CGimmickParameter::GetRecord(-1), nullptr);
    EXPECT_EQ(CGimmickParameter::GetRecord(4), nullptr);
    ASSERT_NE(CGimmickParameter::GetRecord(3), nullptr);
    EXPECT_EQ(CGimmickParameter::GetRecord(3)->kind, 6);
    EXPECT_EQ(CGimmickParameter::GetBehavior(1), nullptr) << "no factory registered yet";
}

struct Made {
    std::int32_t slot;
    std::int32_t kind;
};
// The factory is registered as a plain function pointer and cannot capture anything, so its calls
// and results go through these globals.
std::vector<Made> g_made;
CPhysicsObjectBehavior* g_behaviors[4];

CPhysicsObjectBehavior* Factory(std::int32_t slot, std::int32_t kind, const GimmickParamRecord&) {
    g_made.push_back({slot, kind});
    return g_behaviors[slot];
}

TEST_F(GimmickParams, eachPhysicsRecordGetsItsBehaviourFromTheFactory) {
    g_made.clear();
    for (std::size_t i = 0; i < 4; ++i) {
        // Made-up addresses that are only compared in this test; there is no object behind them.
        g_behaviors[i] = reinterpret_cast<CPhysicsObjectBehavior*>(0x1000 + 0x10 * i);
    }
    CGimmickParameter::RegisterBehaviorFactory(&Factory);
    Load({std::nullopt, std::vector<GimmickRecordDesc>{Kind(5), Kind(2), Kind(4), Kind(6)}, std::nullopt});
    ASSERT_EQ(g_made.size(), 3u);
    EXPECT_EQ(g_made[0].kind, 5);
    // Record 1 has kind 2 and is passed over, so records 0, 2 and 3 take slots 0, 1 and 2.
    EXPECT_EQ(g_made[1].kind, 4);
    EXPECT_EQ(g_made[2].kind, 6);
    EXPECT_EQ(g_made[2].slot, 2);
    // The lookup takes the record id, not the slot: record 3 leads to slot 2.
    EXPECT_EQ(CGimmickParameter::GetBehavior(3), g_behaviors[2]);
    EXPECT_EQ(CGimmickParameter::GetBehavior(1), nullptr);
}

TEST_F(GimmickParams, twoBreaksInOneFramePlayOneSound) {
    GimmickRecordDesc crate = Kind(0);
    crate.breakSound = 8;
    crate.hitSound = 0;
    crate.breakEffect = 2;
    crate.stageEffect = 40; // past the effect names
    Load({std::nullopt, std::vector<GimmickRecordDesc>{crate, crate}, std::nullopt});
    EXPECT_STREQ(CGimmickParameter::GetBreakSound(0), "obj_brk_wood");
    // The cool-down belongs to the sound, not to the record. Asking for crate 0 started it, so
    // crate 1 with the same sound gets an empty string.
    EXPECT_STREQ(CGimmickParameter::GetBreakSound(1), "") << "the same sound is cooling down";
    // The wait is 10: after 9.5 the sound is still held back, and the further 0.5 frees it.
    CGimmickParameter::UpdateCoolDowns(9.5f);
    EXPECT_STREQ(CGimmickParameter::GetBreakSound(1), "");
    CGimmickParameter::UpdateCoolDowns(0.5f);
    EXPECT_STREQ(CGimmickParameter::GetBreakSound(1), "obj_brk_wood");

    // Index 0 names no sound yet takes entry 0's cool-down.
    EXPECT_STREQ(CGimmickParameter::GetHitSound(0), "");
    EXPECT_EQ(CGimmickParameter::GetCoolDown(0), 10.0f);
    EXPECT_STREQ(CGimmickParameter::GetHitSound(5), "") << "an id past the records";

    EXPECT_EQ(CGimmickParameter::GetBreakEffect(0), CalcStrCrc("com_explosion01"));
    // Index 40 has no name and gives 0, the same answer as for the unknown record 7 below.
    EXPECT_EQ(CGimmickParameter::GetStageEffect(0), 0u);
    EXPECT_EQ(CGimmickParameter::GetBreakEffect(7), 0u);
}

// Testing the cool-down and starting it must be one indivisible step. If they were separate, two
// threads could both find the sound free and both play it.
TEST_F(GimmickParams, breaksOnManyJobsAtOnceStillPlayOnce) {
    GimmickRecordDesc drum = Kind(4);
    drum.breakSound = 18;
    Load({std::nullopt, std::vector<GimmickRecordDesc>{drum}, std::nullopt});
    std::atomic<int> played{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> jobs;
    for (int j = 0; j < 8; ++j) {
        jobs.emplace_back([&] {
            // The threads spin until the flag is set so that their calls fall as close together as
            // possible; otherwise the first could finish before the last is created.
            while (!go.load()) {
            }
            if (CGimmickParameter::GetBreakSound(0)[0] != '\0') {
                ++played;
            }
        });
    }
    go = true;
    for (std::thread& job : jobs) {
        job.join();
    }
    EXPECT_EQ(played.load(), 1);
}

TEST_F(GimmickParams, listsGoToTheirStageAndTheCommonListToMinusOne) {
    Load({std::vector<datakit::GimmickIdList>{{-1, {3, 4}, {}}, {0, {7}, {}}, {87, {1}, {}}}, std::nullopt,
          std::nullopt});
    EXPECT_EQ(CGimmickParameter::GetListCount(-1), 2);
    EXPECT_EQ(CGimmickParameter::GetListId(-1, 1), 4);
    EXPECT_TRUE(CGimmickParameter::HasStageList(0));
    EXPECT_EQ(CGimmickParameter::GetListId(0, 0), 7);
    EXPECT_TRUE(CGimmickParameter::HasStageList(87));
    EXPECT_FALSE(CGimmickParameter::HasStageList(1));
    // Stage lists run from 0 to 87, and -1 is the common list. Both 88 and -2 lie just outside and
    // have to answer false.
    EXPECT_FALSE(CGimmickParameter::HasStageList(88));
    EXPECT_FALSE(CGimmickParameter::HasStageList(-2));
    EXPECT_EQ(CGimmickParameter::GetRecordNum(), 0) << "no record table";

    // No Reset comes before this load, so it meets filled tables: the record table is read in
    // while the common list keeps its two ids.
    Load({std::nullopt, std::vector<GimmickRecordDesc>{Kind(0)}, std::nullopt});
    EXPECT_TRUE(Logged("gimmick_param has already been initialized."));
    EXPECT_EQ(CGimmickParameter::GetListCount(-1), 2) << "an absent table leaves its old contents";
    EXPECT_EQ(CGimmickParameter::GetRecordNum(), 1);
}

struct BadListCase {
    const char* name;
    std::vector<datakit::GimmickIdList> lists;
    // Stages 3 and 5 show the good list next to the bad one: the damage must cost only the list it
    // is in.
    std::int32_t stage3Count; // what stage 3 keeps
    std::int32_t stage5Count;
    const char* logPart;
};

// The third field of a list overrides the count written to the file; empty braces write the real
// one.
const BadListCase kBadLists[] = {
    {"stagePastTheLists", {{88, {1}, {}}, {3, {2}, {}}}, 1, 0, "names stage 88"},
    {"stageBelowCommon", {{-2, {1}, {}}, {3, {2}, {}}}, 1, 0, "names stage -2"},
    {"moreThanFifteenIds",
     {{3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {}}, {5, {9}, {}}},
     15,
     1,
     "15 are kept"},
    {"countPastTheTable", {{3, {2}, {}}, {5, {1}, std::int16_t{400}}}, 1, 0, "past the table"},
    {"negativeCount", {{3, {2}, {}}, {5, {1}, std::int16_t{-1}}}, 1, 0, "past the table"},
};

class BadGimmickList : public GimmickParams, public testing::WithParamInterface<BadListCase> {};

TEST_P(BadGimmickList, dropsWhatDoesNotFit) {
    Load({GetParam().lists, std::nullopt, std::nullopt});
    EXPECT_EQ(CGimmickParameter::GetListCount(3), GetParam().stage3Count);
    EXPECT_EQ(CGimmickParameter::GetListCount(5), GetParam().stage5Count);
    EXPECT_TRUE(Logged(GetParam().logPart));
}

INSTANTIATE_TEST_SUITE_P(Rows, BadGimmickList, testing::ValuesIn(kBadLists),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GimmickParams, recordsPastTheLimitsAreLeftOut) {
    // With 300 records, 256 are kept. The first 50 are of kind 4, so record 49 has physics index
    // 49: the numbering goes on past the 48 behaviours.
    std::vector<GimmickRecordDesc> records(300, Kind(0));
    for (std::size_t i = 0; i < 50; ++i) {
        records[i].kind = 4;
    }
    Load({std::nullopt, records, std::nullopt});
    EXPECT_EQ(CGimmickParameter::GetRecordNum(), 256);
    EXPECT_TRUE(Logged("Placement object parameter buffer over."));
    EXPECT_EQ(to_physics_index(49), 49);
    EXPECT_EQ(CGimmickParameter::GetBehavior(49), nullptr) << "past the 48 behaviours";

    CGimmickParameter::Reset();
    // The last argument writes a count of 9 into the file while only two records follow.
    Load({std::nullopt, std::vector<GimmickRecordDesc>(2, Kind(0)), 9u});
    EXPECT_EQ(CGimmickParameter::GetRecordNum(), 2) << "a count past the table reads what is there";
    EXPECT_TRUE(Logged("records pass the table"));
}

TEST_F(GimmickParams, aFileThatIsNotABlockLeavesTheTablesEmpty) {
    const datakit::Bytes junk(40, 0xEE);
    // Init returns true even for junk, so a caller learns of the failure only from the log and the
    // empty tables.
    EXPECT_TRUE(CGimmickParameter::Init(junk.data(), junk.size()));
    EXPECT_EQ(CGimmickParameter::GetRecordNum(), 0);
    EXPECT_TRUE(Logged("not a sectioned block"));
}

TEST_F(GimmickParams, drawsRepeatFromTheSeed) {
    std::mt19937 reference(5489u);
    const std::uint32_t first = reference();
    // The draw is divided by 2^32 in double and then scaled to the range. The first output of this
    // generator is 3499211612, about 0.8147 of the full range, so the result is about 2 + 4 *
    // 0.8147 = 5.259.
    const float expected = 2.0f + 4.0f * static_cast<float>(static_cast<double>(first) / 4294967296.0);
    EXPECT_FLOAT_EQ(CGimmickParameter::RandomFloat(2.0f, 6.0f), expected) << "seed 5489 until reseeded";
    // Both ends can be drawn, so -3 to 3 covers seven values. Seeding with 77 again below must
    // rewind the sequence to its beginning.
    CGimmickParameter::SeedRandom(77);
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 32; ++i) {
        draws.push_back(CGimmickParameter::RandomInt(-3, 3));
        EXPECT_GE(draws.back(), -3);
        EXPECT_LE(draws.back(), 3);
    }
    CGimmickParameter::SeedRandom(77);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(CGimmickParameter::RandomInt(-3, 3), draws[static_cast<std::size_t>(i)]);
    }
}

} // namespace
