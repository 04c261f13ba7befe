// The area events: geometry, the release table, the frame's candidates and their order, goals, music,
// tips, camera events and the queries, on placements written with the data kit.

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "tests/Game/Obj/Event/EventFixture.h"

#include <cmath>
#include <limits>

namespace {

using eventtest::Event;
using eventtest::EventFixture;

using Area = EventFixture;

// After the quarter turn the area covers x from 9 to 11 and z from -4 to 4. The points are chosen
// to tell this from the unturned shape: (10, 3.5) would lie outside it and (12, 0) inside it.
TEST_F(Area, aTurnedRectangleHoldsWhatLiesInsideIt) {
    datakit::EventPlacement e = Event(31, 0, 10.0f, 0.0f);
    e.width = 8.0f;
    e.depth = 2.0f;
    e.head.rot = {0.0f, 1.5707964f, 0.0f}; // a quarter turn: 8 deep along z, 2 wide along x
    m_writer.AddEvent(3, 0, e);
    SetUp();
    const CEventArea* area = m_ctrl.GetArea(0);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsInside(Vector4{10.0f, 0.0f, 3.5f, 1.0f}));
    EXPECT_TRUE(area->IsInside(Vector4{10.5f, 5.0f, -3.5f, 1.0f})) << "y plays no part";
    EXPECT_FALSE(area->IsInside(Vector4{12.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(area->IsInside(Vector4{10.0f, 0.0f, 4.5f, 1.0f}));
    // The corners stay on the y = 0 plane, which fits a test of x and z alone.
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(area->GetCorner(i).y, 0.0f);
    }
}

// Release -1 fires at once for a good record, so the flag can stay clear here only because the
// records are refused. Position, size and rotation are each spoiled in one of the three.
TEST_F(Area, aNonFiniteRecordNeverFires) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    datakit::EventPlacement a = Event(31, -1);
    a.head.pos = {nan, 0.0f, 0.0f};
    datakit::EventPlacement b = Event(31, -1);
    b.width = inf;
    datakit::EventPlacement c = Event(31, -1);
    c.head.rot = {0.0f, nan, 0.0f};
    for (const auto& e : {a, b, c}) {
        m_writer.AddEvent(3, 0, e);
    }
    SetUp();
    Frames(1);
    EXPECT_EQ(m_ctrl.GetFlags() & kEvType31, 0u);
    EXPECT_TRUE(Logged("non-finite"));
}

// The player may stand up to 0.4 below the area's y, so the lower limit is 2 - 0.4 = 1.6. Without
// a height there is no upper limit; with a height of 3 it is 2 + 3 - 0.4 = 4.6. Both limits
// themselves still count as inside.
TEST_F(Area, theHeightOfThePlayerDecides) {
    datakit::EventPlacement plain = Event(31, 0);
    plain.head.pos[1] = 2.0f;
    datakit::EventPlacement limited = plain;
    // The height is read from the second scale component, and only when this flag is set.
    limited.hasHeight = 1;
    limited.head.scale = {1.0f, 3.0f, 1.0f};
    m_writer.AddEvent(3, 0, plain);
    m_writer.AddEvent(3, 0, limited);
    SetUp();
    CEventArea* open = m_ctrl.GetArea(0);
    CEventArea* capped = m_ctrl.GetArea(1);
    EXPECT_FALSE(m_ctrl.CheckArea(open, Vector4{0.0f, 1.5f, 0.0f, 1.0f})) << "0.5 below";
    EXPECT_TRUE(m_ctrl.CheckArea(open, Vector4{0.0f, 1.6f, 0.0f, 1.0f})) << "exactly y - 0.4";
    EXPECT_TRUE(m_ctrl.CheckArea(open, Vector4{0.0f, 50.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(m_ctrl.CheckArea(capped, Vector4{0.0f, 4.6f, 0.0f, 1.0f}));
    EXPECT_FALSE(m_ctrl.CheckArea(capped, Vector4{0.0f, 4.7f, 0.0f, 1.0f})) << "above y + height - 0.4";
}

// One row of the release table: the event's type, release number and first generic value, then the
// stage state it is judged against. The name becomes the test's name, so it must be unique and
// made of letters, digits or underscores.
struct ReleaseCase {
    const char* name;
    std::int16_t type;
    std::int16_t release;
    std::int16_t generic0;
    std::int32_t alive;
    std::int32_t tip;
    bool fires;
};

class Release : public EventFixture, public testing::WithParamInterface<ReleaseCase> {};

// Asks CheckArea directly, without running a frame, for a point inside the area. Position is
// therefore always satisfied and the release condition alone decides the answer.
TEST_P(Release, followsTheTable) {
    const ReleaseCase& c = GetParam();
    datakit::EventPlacement e = Event(c.type, c.release);
    e.values[0] = c.generic0;
    e.linkEvent = 5; // outside the list: left play
    // No wall is named, so the type-19 rows have nothing to look up.
    e.barrierId = {-1, -1, -1, -1};
    m_writer.AddEvent(3, 0, e);
    SetUp();
    m_stage.alive = c.alive;
    m_stage.tip = c.tip;
    EXPECT_EQ(m_ctrl.CheckArea(m_ctrl.GetArea(0), Vector4{0.0f, 0.0f, 0.0f, 1.0f}), c.fires);
}

// Kept apart from -1, which means that a tip control exists but shows nothing. Release 11 fires
// for -1 and refuses both this value and a shown tip.
constexpr std::int32_t kNoTip = IEventStage::kNoTipControl;

// The rows sit on the edges of each rule: release 2 with value 3 fires at 3 alive and not at 4.
// Numbers outside the table, 13 and -1, fire at once. A type-19 event with release 1 fires with 9
// alive, because its release governs when the walls fall, not when they rise.
INSTANTIATE_TEST_SUITE_P(
    Table, Release,
    testing::Values(ReleaseCase{"atOnce", 31, 0, 0, 3, kNoTip, true},
                    ReleaseCase{"noneAlive", 31, 1, 0, 0, kNoTip, true},
                    ReleaseCase{"someAlive", 31, 1, 0, 1, kNoTip, false},
                    ReleaseCase{"atMostValue", 31, 2, 3, 3, kNoTip, true},
                    ReleaseCase{"aboveValue", 31, 2, 3, 4, kNoTip, false},
                    ReleaseCase{"never", 31, 3, 0, 0, kNoTip, false},
                    ReleaseCase{"noFieldObjects", 31, 4, 0, 5, kNoTip, true},
                    ReleaseCase{"unarmed", 31, 5, 0, 0, kNoTip, false},
                    ReleaseCase{"noPlayableAtOrBelow", 31, 6, 50, 0, kNoTip, false},
                    ReleaseCase{"noObjectOfId", 31, 7, 4, 0, kNoTip, true},
                    ReleaseCase{"groupGone", 31, 8, 2, 0, kNoTip, true},
                    ReleaseCase{"noSuchGroup", 31, 9, 2, 0, kNoTip, true},
                    ReleaseCase{"tenUnarmed", 31, 10, 2, 0, kNoTip, false},
                    ReleaseCase{"noTipControl", 31, 11, 0, 0, kNoTip, false},
                    ReleaseCase{"noTipShown", 31, 11, 0, 0, -1, true},
                    ReleaseCase{"tipShown", 31, 11, 0, 0, 3, false},
                    ReleaseCase{"linkLeft", 31, 12, 0, 0, kNoTip, true},
                    ReleaseCase{"pastTheTable", 31, 13, 0, 9, kNoTip, true},
                    ReleaseCase{"negative", 31, -1, 0, 9, kNoTip, true},
                    ReleaseCase{"barrierIgnoresTable", 19, 1, 0, 9, kNoTip, true},
                    ReleaseCase{"barrierNine", 19, 9, 2, 9, kNoTip, true},
                    ReleaseCase{"barrierTenUnarmed", 19, 10, 2, 9, kNoTip, false},
                    ReleaseCase{"markerNever", 5, 0, 0, 0, kNoTip, false}),
    [](const testing::TestParamInfo<ReleaseCase>& p) { return p.param.name; });

using Frame = EventFixture;

// The wall event is placed first and the boss group second, yet the group must be handled first,
// so the order comes from the event types and not from the placement list. The log is the witness,
// as both happen in one frame.
TEST_F(Frame, aBossGroupIsHandledBeforeABarrierOfTheSameFrame) {
    datakit::EventPlacement wall = Event(19, 0);
    wall.barrierId = {0, -1, -1, -1};
    wall.groupId = 7;
    datakit::EventPlacement boss = Event(44, 0);
    boss.groupId = 3;
    m_writer.AddEvent(3, 0, wall);
    m_writer.AddEvent(3, 0, boss);
    SetUp();
    Frames(1);
    // The log's size stands for a line that was not found; the two assertions below reject it
    // before the positions are compared.
    std::size_t group = m_log.size();
    std::size_t walls = m_log.size();
    for (std::size_t i = 0; i < m_log.size(); ++i) {
        if (m_log[i].find("CEventCtrl: group 3") != std::string::npos) {
            group = i;
        }
        if (m_log[i].find("CEventCtrl: walls up 7") != std::string::npos) {
            walls = i;
        }
    }
    ASSERT_LT(group, m_log.size());
    ASSERT_LT(walls, m_log.size());
    EXPECT_LT(group, walls);
    EXPECT_NE(m_ctrl.GetFlags() & kEvBossGroup, 0u);
}

// The timer gains one unit a frame and must exceed 60, so frame 60 is not enough and frame 61
// fires. The goal area stays in play until ClearGoal takes it out.
TEST_F(Frame, aGoalHeldFor60UnitsFires) {
    m_writer.AddEvent(3, 0, Event(20, 0));
    SetUp();
    Frames(60);
    EXPECT_EQ(m_ctrl.GetFlags() & kEvGoal, 0u);
    Frames(1);
    EXPECT_NE(m_ctrl.GetFlags() & kEvGoal, 0u);
    EXPECT_EQ(m_ctrl.GetGoalArea(), m_ctrl.GetArea(0));
    m_ctrl.ClearGoal();
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
}

// Both areas add to one shared timer, so 30 frames give 60 units and the next frame passes the
// limit.
TEST_F(Frame, twoGoalsAdvanceTheTimerTwice) {
    m_writer.AddEvent(3, 0, Event(20, 0));
    m_writer.AddEvent(3, 0, Event(20, 0));
    SetUp();
    Frames(30);
    EXPECT_FLOAT_EQ(m_ctrl.GetGoalTimer(), 60.0f);
    Frames(1);
    EXPECT_NE(m_ctrl.GetFlags() & kEvGoal, 0u);
}

// The 40 units are dropped in the first frame outside the area, so time in a goal must be unbroken
// to count.
TEST_F(Frame, leavingTheGoalResetsItsTimer) {
    m_writer.AddEvent(3, 0, Event(20, 0));
    SetUp();
    Frames(40);
    m_stage.player.x = 30.0f;
    Frames(1);
    EXPECT_EQ(m_ctrl.GetGoalTimer(), 0.0f);
}

// This type has the same limit as a goal, but it removes itself from play when it fires.
TEST_F(Frame, typeTwentyThreeLeavesPlayAfter60Units) {
    m_writer.AddEvent(3, 0, Event(23, 0));
    SetUp();
    Frames(60);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 1);
    Frames(1);
    EXPECT_NE(m_ctrl.GetFlags() & kEvType23, 0u);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
}

// Set up outside main play, the event is neither fired nor used up in three frames. It fires in
// the first frame after SetMainPlay.
TEST_F(Frame, nothingFiresOutsideMainPlay) {
    m_writer.AddEvent(3, 0, Event(28, 0));
    SetUp(false);
    Frames(3);
    EXPECT_EQ(m_ctrl.GetFlags() & kEvType28, 0u);
    m_ctrl.SetMainPlay();
    Frames(1);
    EXPECT_NE(m_ctrl.GetFlags() & kEvType28, 0u);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
}

// Three frames are run so that an event left in play would give its gift again; the counts of 1
// show that each was removed on its first firing.
TEST_F(Frame, gaugeGiftsFireOnceAndLeave) {
    m_writer.AddEvent(3, 0, Event(58, 0));
    m_writer.AddEvent(3, 0, Event(59, 0));
    SetUp();
    Frames(3);
    EXPECT_EQ(m_stage.heat, 1);
    EXPECT_EQ(m_stage.gauge, 1);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
}

// A refused event must stay in play: it fires in the frame after the request is cleared, without
// being placed again.
TEST_F(Frame, typeTwentyOneIsRefusedDuringACharacterProduction) {
    m_writer.AddEvent(3, 0, Event(21, 0));
    SetUp();
    GetPlayWork().charaProductionRequest = 1;
    Frames(1);
    EXPECT_EQ(m_ctrl.GetFlags() & kEvType21, 0u);
    GetPlayWork().charaProductionRequest = 0;
    Frames(1);
    EXPECT_NE(m_ctrl.GetFlags() & kEvType21, 0u);
}

// One lookup in the music tables: type 60 or 61 with its key, and the option variant that the
// second table also depends on. Type 63 takes no key and clears the request.
struct MusicCase {
    const char* name;
    std::int16_t type;
    std::int16_t key;
    std::int32_t variant;
    std::int32_t expect; // -2: unchanged
};

class Music : public EventFixture, public testing::WithParamInterface<MusicCase> {};

// A key without an entry leaves the request as it was, but the event is used up all the same, so
// the active count is 0 in every case.
TEST_P(Music, writesTheRequestAndLeavesPlay) {
    const MusicCase& c = GetParam();
    datakit::EventPlacement e = Event(c.type, 0);
    e.values[0] = c.key;
    m_writer.AddEvent(3, 0, e);
    SetUp();
    // The option word's three bits hold 3 too, which the option screen never writes.
    GetGameWork().optionFlags = (GetGameWork().optionFlags & ~(7u << 10)) | static_cast<std::uint32_t>(c.variant) << 10;
    // A marker value that no row expects, so an untouched request can be told from one that was
    // written. -1 would not do, as type 63 writes it.
    GetPlayWork().musicRequest = 1234;
    Frames(1);
    EXPECT_EQ(GetPlayWork().musicRequest, c.expect == -2 ? 1234 : c.expect);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
    CGameCom::SetControlType(0);
    // The play work is shared by all tests in the program, so the request is put back to its
    // cleared value and does not leak into the next one.
    GetPlayWork().musicRequest = -1;
}

// Requests hold one number in the upper 16 bits and another in the lower: 0x50015 is (5 << 16) |
// 21. Keys 54, 58 and 22 fall in gaps between entries. Key 25 has an entry for variant 1 but none
// for variant 3.
INSTANTIATE_TEST_SUITE_P(
    Tables, Music,
    testing::Values(MusicCase{"firstKey", 60, 0, 0, 0x50015}, MusicCase{"gap54", 60, 54, 0, -2},
                    MusicCase{"gap58", 60, 58, 0, -2}, MusicCase{"lastKey", 60, 111, 0, (7 << 16) | 27},
                    MusicCase{"range88", 60, 90, 0, (7 << 16) | 2}, MusicCase{"second25", 61, 25, 1, (7 << 16) | 20},
                    MusicCase{"second0v2", 61, 3, 2, (6 << 16) | 80}, MusicCase{"secondNoKey", 61, 22, 0, -2},
                    MusicCase{"secondOption3", 61, 25, 3, -2}, MusicCase{"clears", 63, 0, 0, -1}),
    [](const testing::TestParamInfo<MusicCase>& p) { return p.param.name; });

// Checks the last key of each table, so a row lost or added at the end shows up, and then two
// lookups by key and variant.
TEST(MusicTables, holdTheirEntries) {
    EXPECT_EQ(EventMusicTable1().back().key, 111);
    EXPECT_EQ(EventMusicTable2().back().key, 48);
    EXPECT_EQ(FindEventMusic2(48, 1), (6 << 16) | 98);
    EXPECT_EQ(FindEventMusic2(34, 2), (8 << 16) | 10);
}

// The gates are opened one at a time, and the event has to survive each refusal to show its tip at
// the end. kEvHasTips says only that the placements contain a tip; kEvTipsEnabled is what allows
// it to be shown.
TEST_F(Frame, aTipShowsOnlyWhileTipsAreOnAndThePlayerIsNotTransforming) {
    m_writer.AddEvent(3, 0, Event(46, 0));
    SetUp();
    EXPECT_NE(m_ctrl.GetFlags() & kEvHasTips, 0u);
    // A tip control is present with nothing on show, so the tip state is not what holds the event
    // back.
    m_stage.tip = -1;
    Frames(2);
    EXPECT_TRUE(m_stage.shownTips.empty()) << "tips are off";
    m_ctrl.SetFlags(kEvTipsEnabled);
    m_stage.transform = 10.0f;
    Frames(1);
    EXPECT_TRUE(m_stage.shownTips.empty());
    m_stage.transform = 0.0f;
    Frames(1);
    EXPECT_EQ(m_stage.shownTips, std::vector<std::int32_t>{9});
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0);
}

// The type-5 area at (30, 40) is only a target and stays in play; the type-34 event turns the
// camera to it over 45 units, taken from its second value.
TEST_F(Frame, aCameraEventTurnsTowardsItsTargetArea) {
    m_writer.AddEvent(3, 0, Event(5, 0, 30.0f, 40.0f));
    datakit::EventPlacement cam = Event(34, 0);
    cam.values = {0, 45, 0};
    m_writer.AddEvent(3, 0, cam);
    SetUp();
    Frames(1);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 2) << "no camera control: the event stays";
    // The event was kept while there was no camera control, so it can act now, and only then does
    // it leave play, taking the count from 2 to 1.
    m_stage.camera = true;
    Frames(1);
    EXPECT_EQ(m_stage.cameraTarget.x, 30.0f);
    EXPECT_EQ(m_stage.cameraTime, 45.0f);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 1);
}

// The area lies at the origin, so it fires when the origin is used in place of the missing
// player's position.
TEST_F(Frame, withoutAPlayerTheOriginStands) {
    m_writer.AddEvent(3, 0, Event(28, 0));
    SetUp();
    m_stage.hasPlayer = false;
    Frames(1);
    EXPECT_NE(m_ctrl.GetFlags() & kEvType28, 0u);
}

using Queries = EventFixture;

// The queries work on two separate lists: the type-18 events from the placement blocks are the
// active areas, and the start, marker and sound events from the stage file are the stage areas.
// Each query is asked for something present, and several also for something absent.
TEST_F(Queries, answerOverTheActiveAndStageAreas) {
    datakit::EventPlacement a = Event(18, 3, 5.0f, 6.0f);
    a.groupId = 4;
    a.values[0] = 9;
    m_writer.AddEvent(3, 0, a);
    m_writer.AddEvent(3, 0, Event(18, 3, 1.0f, 1.0f));
    datakit::EventPlacement start = Event(2, 0, -3.0f, -4.0f);
    start.head.rot = {0.0f, 0.5f, 0.0f};
    m_stageFile.AddEvent(start);
    datakit::EventPlacement marker = Event(12, 0, 7.0f, 7.0f);
    marker.groupId = 2;
    m_stageFile.AddEvent(marker);
    datakit::EventPlacement sound = Event(16, 0, 1.0f, 2.0f);
    sound.values = {3, 4, 5};
    m_stageFile.AddEvent(sound);
    SetUp();
    EXPECT_TRUE(m_ctrl.HasGroup(4));
    EXPECT_FALSE(m_ctrl.HasGroup(5));
    EXPECT_EQ(m_ctrl.CountAreaType(18), 2);
    Vector4 pos;
    Vector4 rot;
    // The 9 is matched against the event's first generic value, which picks the area at x = 5; the
    // same search for 8 finds nothing.
    ASSERT_TRUE(m_ctrl.FindAreaPos(18, 9, false, &pos, &rot));
    EXPECT_EQ(pos.x, 5.0f);
    ASSERT_TRUE(m_ctrl.FindAreaPos(18, 0xFFFF, true, &pos, &rot));
    EXPECT_FALSE(m_ctrl.FindAreaPos(18, 8, true, &pos, &rot));
    AreaListEntry list[4];
    EXPECT_EQ(m_ctrl.ListAreas(list, 4, 18), 2);
    EXPECT_EQ(list[1].slot, 1);
    EXPECT_EQ(m_ctrl.GetStageAreaCount(), 3);
    ASSERT_TRUE(m_ctrl.FindStartArea(&pos, &rot));
    EXPECT_EQ(pos.z, -4.0f);
    EXPECT_EQ(rot.y, 0.5f);
    ASSERT_TRUE(m_ctrl.FindStageMarker(2, &pos, &rot));
    EXPECT_EQ(pos.x, 7.0f);
    EXPECT_FALSE(m_ctrl.FindStageMarker(3, &pos, &rot));
    StageAreaInfo info[2];
    ASSERT_EQ(m_ctrl.ListStageAreas(16, info, 2), 1);
    // The index is the place in the whole stage list, where the sound event came third, and not
    // the place among the results.
    EXPECT_EQ(info[0].index, 2);
    EXPECT_EQ(info[0].fields[0], 16) << "the type first";
    // The three generic values follow one another from field 8, so 3, 4 and 5 stand in fields 8, 9
    // and 10.
    EXPECT_EQ(info[0].fields[8], 3) << "generic value 0";
    EXPECT_EQ(info[0].fields[10], 5);
    // Removes only the area with group 4; the other type-18 area has a different group and
    // remains.
    m_ctrl.RemoveGroup(4);
    EXPECT_FALSE(m_ctrl.HasGroup(4));
    EXPECT_EQ(m_ctrl.GetActiveNum(), 1);
}

// Block 0 holds one event and block 1 holds five. Only block 0 is active after set-up, but the
// arrays already have room for five, so a change to the larger block needs no new size.
TEST_F(Queries, theAreaArraysTakeTheLargestBlock) {
    m_writer.AddEvent(3, 0, Event(31, 0));
    for (int i = 0; i < 5; ++i) {
        m_writer.AddEvent(3, 1, Event(28, 0));
    }
    SetUp();
    EXPECT_EQ(m_ctrl.GetAreaCapacity(), 5);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 1);
}

} // namespace
