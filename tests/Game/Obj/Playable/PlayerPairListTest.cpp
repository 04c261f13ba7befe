// The group cut-ins' pair list: stale entries purged, a cast listed once, five at most, removal, and
// many jobs adding at once under the list's lock.
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/PlayerPairList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

class PairChara : public CActCharacter {
public:
    PairChara() {
        ResetData();
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
        SetActive(1);
        m_actKind = kActScript;
        m_actNo = 33;
    }
    ~PairChara() override { Exit(); }
};

std::uint64_t FirstValue(const CastSubList::Record& record) {
    std::uint64_t a = 0;
    std::memcpy(&a, record.data, sizeof a);
    return a;
}

TEST(PairList, aCastIsListedOnceAndTheSixthIsRefused) {
    CastSubList list;
    PairChara charas[6];
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(AddPairCast(list, &charas[i], static_cast<std::uint64_t>(i), 0)) << i;
    }
    EXPECT_FALSE(AddPairCast(list, &charas[0], 9, 9)) << "already listed";
    EXPECT_EQ(FirstValue(list.listB[0]), 0u);
    EXPECT_FALSE(AddPairCast(list, &charas[5], 5, 0)) << "five at most";
    EXPECT_EQ(list.countB, 5u);
    EXPECT_TRUE(RemovePairCast(list, &charas[2]));
    EXPECT_FALSE(RemovePairCast(list, &charas[2]));
    EXPECT_EQ(list.countB, 4u);
    EXPECT_TRUE(AddPairCast(list, &charas[5], 5, 0));
    EXPECT_EQ(list.listB[2].cast, &charas[5]) << "the first empty entry takes it";
    EXPECT_FALSE(AddPairCast(list, nullptr, 0, 0));
}

TEST(PairList, staleEntriesArePurgedBeforeAnAdd) {
    CastSubList list;
    PairChara left;
    PairChara dead;
    PairChara inactive;
    PairChara fresh;
    ASSERT_TRUE(AddPairCast(list, &left, 1, 0));
    ASSERT_TRUE(AddPairCast(list, &dead, 2, 0));
    ASSERT_TRUE(AddPairCast(list, &inactive, 3, 0));
    left.m_actKind = kActStand;
    dead.SetVitality(0.0f);
    inactive.SetActive(0);
    ASSERT_TRUE(AddPairCast(list, &fresh, 4, 0));
    EXPECT_EQ(list.countB, 1u);
    EXPECT_EQ(list.listB[0].cast, &fresh);
    EXPECT_EQ(list.listB[1].cast, nullptr);
}

TEST(PairList, eightJobsAddingAtOnceFillFiveEntries) {
    CastSubList list;
    PairChara charas[8];
    std::vector<std::thread> jobs;
    for (int i = 0; i < 8; ++i) {
        jobs.emplace_back([&list, &charas, i] {
            for (int n = 0; n < 200; ++n) {
                AddPairCast(list, &charas[i], static_cast<std::uint64_t>(i), 0);
            }
        });
    }
    for (std::thread& job : jobs) {
        job.join();
    }
    EXPECT_EQ(list.countB, 5u);
    int listed = 0;
    for (const CastSubList::Record& record : list.listB) {
        ASSERT_NE(record.cast, nullptr);
        for (const CastSubList::Record& other : list.listB) {
            EXPECT_TRUE(&record == &other || record.cast != other.cast) << "listed twice";
        }
        ++listed;
    }
    EXPECT_EQ(listed, 5);
}

} // namespace
