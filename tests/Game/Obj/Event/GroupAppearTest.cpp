// Enemy groups: counting a group, placing it one a frame, repeats, forced triggers, the skip over
// records placed earlier, the scatter over a group's area and the training block.

#include "Source_Dx11/System/Random.h"
#include "tests/Game/Obj/Event/EventFixture.h"

#include <cmath>

namespace {

using eventtest::Enemy;
using eventtest::Event;
using eventtest::EventFixture;
using eventtest::Group;

// Each test writes enemy, group and event records through the fixture's writer, calls SetUp to
// load them, then advances the controller by whole frames and reads what the fake stage recorded.
// Records must be written before SetUp, while stage switches and controller flags are set after
// it. An event naming a group starts in one frame and places its first member in the next, so the
// frame counts in these tests contain that one extra frame. Most tests look at both the enemies
// placed and the controller's own state, such as its active count and current group area.
datakit::EventPlacement GroupEvent(std::int16_t group, std::int16_t count = 0, std::int16_t type = 18) {
    datakit::EventPlacement e = Event(type, 0);
    e.groupId = group;
    e.eventCount = count;
    e.key = -1;
    return e;
}

using Groups = EventFixture;

// Two entries, three of 70 and two of 83, make a total of 5. Frame 1 starts the group, frames 2 to
// 4 place the 70s, and frames 5 and 6 place the 83s.
TEST_F(Groups, placeOneAFrameInTheirMembersOrder) {
    m_writer.AddGroup(0, 0, Group(2, {{70, 3}, {83, 2}}));
    m_writer.AddEvent(3, 0, GroupEvent(2));
    SetUp();
    Frames(1);
    EXPECT_EQ(m_ctrl.GetGroupTotal(), 5);
    EXPECT_TRUE(m_stage.appeared.empty()) << "the group starts after the frame's placement step";
    Frames(1);
    EXPECT_EQ(m_stage.cues, std::vector<std::string>{"act_zako_appear"});
    EXPECT_EQ(m_stage.Kinds(), std::vector<std::int32_t>{70});
    Frames(2);
    EXPECT_EQ(m_stage.Kinds(), (std::vector<std::int32_t>{70, 70, 70}));
    Frames(1);
    EXPECT_EQ(m_stage.Kinds().back(), 83) << "the fourth frame places the first 83";
    EXPECT_NE(m_ctrl.GetGroupArea(), nullptr);
    Frames(1);
    EXPECT_EQ(m_stage.Kinds(), (std::vector<std::int32_t>{70, 70, 70, 83, 83}));
    // The area is released in the same frame that places the last member, not one frame later.
    EXPECT_EQ(m_ctrl.GetGroupArea(), nullptr);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
    // Three spare frames show that a finished event without repeats does not start its group
    // again.
    Frames(3);
    EXPECT_EQ(m_stage.appeared.size(), 5u);
    const EnemyAppearRecord& r = m_stage.appeared[0];
    EXPECT_EQ(r.PlacementAux, 2);
    EXPECT_EQ(r.PlacementIndex, 0);
    EXPECT_EQ(r.pPlacement, &m_placement);
    EXPECT_EQ(r.DropValue, -1);
    EXPECT_TRUE(Logged("CEventCtrl: group 2"));
}

// The event count holds the repeats still to come, not the runs in total: a count of 1 gives two
// placements. The first run uses it up to 0 and leaves the event active, and the second run ends
// the event.
TEST_F(Groups, aRepeatFiresTwice) {
    m_writer.AddEnemy(0, 0, Enemy(72, 1));
    m_writer.AddEvent(3, 0, GroupEvent(1, 1));
    SetUp();
    Frames(2);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 1);
    EXPECT_EQ(m_ctrl.GetArea(0)->GetEventCount(), 0);
    Frames(1);
    EXPECT_EQ(m_stage.appeared.size(), 2u);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
    Frames(2);
    EXPECT_EQ(m_stage.appeared.size(), 2u);
}

TEST_F(Groups, aGroupWithoutRecordsFinishesOnItsFirstCall) {
    // The enemy belongs to group 9 while the event asks for group 1, so the search finds no
    // record. The event must still end, or it would stay active with nothing left to place.
    m_writer.AddEnemy(0, 0, Enemy(72, 9));
    m_writer.AddEvent(3, 0, GroupEvent(1));
    SetUp();
    Frames(2);
    EXPECT_TRUE(m_stage.appeared.empty());
    EXPECT_EQ(m_ctrl.GetGroupArea(), nullptr);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
}

// The kinds are written as one record apiece in this order; placed is the order in which the stage
// must receive them.
struct SkipCase {
    const char* name;
    std::vector<std::uint32_t> kinds;
    std::vector<std::int32_t> placed;
};

class Skip : public EventFixture, public testing::WithParamInterface<SkipCase> {};

// A boss before the commons is placed once, not again on each call.
TEST_P(Skip, countsEveryRecordPlacedBefore) {
    for (const std::uint32_t kind : GetParam().kinds) {
        m_writer.AddEnemy(0, 0, Enemy(kind, 1));
    }
    m_writer.AddEvent(3, 0, GroupEvent(1));
    SetUp();
    // Three records need frames 2 to 4 after the starting frame. The two frames left over would
    // expose a record that is placed a second time.
    Frames(6);
    EXPECT_EQ(m_stage.Kinds(), GetParam().placed);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, Skip,
                         testing::Values(SkipCase{"bossFirst", {95, 70, 83}, {95, 70, 83}},
                                         SkipCase{"bossLast", {70, 83, 95}, {70, 83, 95}},
                                         SkipCase{"commons", {72, 73, 95}, {72, 73, 95}},
                                         SkipCase{"pastTheKinds", {70, 150, 83}, {70, 83}}),
                         [](const testing::TestParamInfo<SkipCase>& p) { return p.param.name; });

// Arming places the enemies at once, before a frame has run. The number passed is compared with
// the second of the trigger's values, here 7, so 6 arms nothing, while the records are chosen by
// the group id 4.
TEST_F(Groups, aTriggerPlacesItsEnemyRecordsInOneCall) {
    m_writer.AddEnemy(0, 0, Enemy(70, 4));
    m_writer.AddGroup(0, 0, Group(4, {{70, 3}}));
    m_writer.AddEnemy(0, 0, Enemy(83, 4));
    datakit::EventPlacement trigger = Event(22, 3);
    trigger.groupId = 4;
    trigger.values = {0, 7, 0};
    m_writer.AddEvent(3, 0, trigger);
    SetUp();
    EXPECT_FALSE(m_ctrl.ArmGroupTrigger(6, true));
    EXPECT_TRUE(m_ctrl.ArmGroupTrigger(7, true));
    EXPECT_EQ(m_stage.Kinds(), (std::vector<std::int32_t>{70, 83})) << "group records are left out";
    EXPECT_NE(m_ctrl.GetFlags() & kEvType22Wait, 0u);
    EXPECT_TRUE(m_ctrl.GetArea(0)->TestFlag(kAreaArmed));
    // The wait flag lasts until a frame finds none of the enemies alive. The fake stage reports
    // none here, so one frame is enough.
    Frames(1);
    EXPECT_EQ(m_ctrl.GetFlags() & kEvType22Wait, 0u) << "no enemy alive: the trigger ends";
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
}

TEST_F(Groups, membersScatterOverTheirCircleOrBox) {
    datakit::GroupPlacement circle = Group(1, {{70, 50}});
    circle.head.pos = {10.0f, 1.0f, 20.0f};
    // The circle uses its first size as the radius, 4 around (10, 20). The box uses its sizes as
    // full widths around its centre: 6 by 2 at (-10, 0) gives x from -13 up to -7 and z from -1 up
    // to 1.
    circle.areaSize = {4, 0};
    datakit::GroupPlacement box = Group(2, {{71, 50}});
    box.head.pos = {-10.0f, 0.0f, 0.0f};
    box.areaType = 1;
    box.areaSize = {6, 2};
    m_writer.AddGroup(0, 0, circle);
    m_writer.AddGroup(0, 0, box);
    m_writer.AddEvent(3, 0, GroupEvent(1));
    m_writer.AddEvent(3, 0, GroupEvent(2));
    SetUp();
    // A fixed seed makes the scatter the same in every run, so a member out of bounds can be
    // reproduced.
    Vyxlib::SeedStageRand(12345);
    // One hundred members at one a frame, plus two frames for the starts of the groups.
    Frames(102);
    ASSERT_EQ(m_stage.appeared.size(), 100u);
    for (const EnemyAppearRecord& r : m_stage.appeared) {
        if (r.CharaId == 70) {
            EXPECT_LT(std::hypot(r.Pos.x - 10.0f, r.Pos.z - 20.0f), 4.0f);
            EXPECT_EQ(r.Pos.y, 1.0f);
        } else {
            EXPECT_GE(r.Pos.x, -13.0f);
            EXPECT_LT(r.Pos.x, -7.0f);
            EXPECT_GE(r.Pos.z, -1.0f);
            EXPECT_LT(r.Pos.z, 1.0f);
        }
    }
}

TEST_F(Groups, trainingBlocksEveryPlacementAndTheCue) {
    m_writer.AddEnemy(0, 0, Enemy(70, 1));
    m_writer.AddEvent(3, 0, GroupEvent(1));
    SetUp();
    m_ctrl.SetFlags(kEvAppearBlocked);
    Frames(5);
    EXPECT_TRUE(m_stage.appeared.empty());
    EXPECT_TRUE(m_stage.cues.empty());
    // The group has started but cannot move on: it stays the current one because its record is
    // never placed.
    EXPECT_NE(m_ctrl.GetGroupArea(), nullptr);
}

TEST_F(Groups, aBossGroupPlacesSeparatelyAndWaitsForItsEnd) {
    m_writer.AddEnemy(0, 0, Enemy(95, 5));
    m_writer.AddEvent(3, 0, GroupEvent(5, 0, 44));
    SetUp();
    // The stage must report the separate placement before the frame that places the boss. The boss
    // group then stays active until the stage reports 0, and the next frame clears both flags.
    m_stage.separate = 1;
    Frames(2);
    ASSERT_EQ(m_stage.separated, std::vector<bool>{true});
    EXPECT_EQ(m_ctrl.IsBossGroupActive(), 1);
    m_stage.separate = 0;
    Frames(1);
    EXPECT_EQ(m_ctrl.GetFlags() & (kEvBossGroup | kEvBossPlaced), 0u);
}

TEST_F(Groups, anEnemyRecordCarriesItsOwnLevelAndSubKind) {
    datakit::EnemyPlacement e = Enemy(75, 1);
    e.subKind = 3;
    e.level = 12;
    e.optionA = 6;
    e.appearPat = 2;
    e.dropItem = 7;
    m_writer.AddEnemy(0, 0, e);
    m_writer.AddEvent(3, 0, GroupEvent(1));
    SetUp();
    Frames(2);
    ASSERT_EQ(m_stage.appeared.size(), 1u);
    const EnemyAppearRecord& r = m_stage.appeared[0];
    EXPECT_EQ(r.Level, 12);
    // The record counts sub kinds from 1 and the appear record from 0, so 3 arrives as 2.
    EXPECT_EQ(r.SubKind, 2);
    EXPECT_EQ(r.OptionA, 6);
    EXPECT_EQ(r.AppearMode, 2);
    EXPECT_EQ(r.DropItem, 7);
    // A single enemy record has no group placement behind it and carries -1 here, where a member
    // of a group record carries a real value.
    EXPECT_EQ(r.PlacementAux, -1);
    EXPECT_EQ(r.OptionB, -1);
}

} // namespace
