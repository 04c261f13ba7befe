// Barriers: the walls' cut into pieces, their rise with a type-19 event, their release conditions and
// timers, the field switches and the cap on pieces.

#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "tests/Game/Obj/Event/EventFixture.h"

#include <cmath>
#include <limits>

namespace {

using eventtest::Event;
using eventtest::EventFixture;

// A wall is a type-30 event: its width goes in as the event's own width, its height in the second
// scale component, and its wall number in groupId, which is the number GetBarrier is later asked
// for.
datakit::EventPlacement Wall(std::int16_t number, float width, float height, float x = 0.0f, float y = 0.0f) {
    datakit::EventPlacement w = Event(30, 0, x, 0.0f, width);
    w.groupId = number;
    w.head.pos[1] = y;
    w.head.scale = {1.0f, height, 1.0f};
    return w;
}

// The type-19 event that raises walls a and b by number; -1 marks an unused entry, so up to four
// walls can be named. The slot picks which pair of flags, kEvBarrierSlot0 or kEvBarrierSlot1,
// reports the rise.
datakit::EventPlacement Raise(std::int16_t release, std::int16_t a, std::int16_t b = -1, std::uint8_t slot = 0) {
    datakit::EventPlacement e = Event(19, release);
    e.barrierId = {a, b, -1, -1};
    e.barrierSlot = slot;
    return e;
}

using Walls = EventFixture;

// A width of 30 needs three columns, since two of 14 reach only 28, and each piece is narrowed to
// 10. A height of 20 still gives one row, while 45 gives three rows of 15.
TEST_F(Walls, areCutIntoPiecesOfAtMost14By15) {
    m_stageFile.AddEvent(Wall(0, 30.0f, 20.0f, 100.0f));
    m_stageFile.AddEvent(Wall(1, 14.0f, 45.0f, 0.0f, 2.0f));
    SetUp();
    const BarrierRecord& wide = m_ctrl.GetBarrier(0);
    ASSERT_EQ(wide.PieceNum, 3);
    // Three pieces of 10 centred on x = 100 put their centres 10 apart: 90, 100 and 110.
    const float xs[3] = {90.0f, 100.0f, 110.0f};
    for (std::int32_t i = 0; i < 3; ++i) {
        Vector4 at;
        wide.pPiece[i]->GetPos(&at);
        EXPECT_FLOAT_EQ(at.x, xs[i]);
        Vector4 scale;
        EXPECT_FLOAT_EQ(wide.pPiece[i]->GetScale(&scale)->x, 10.0f / 14.0f);
    }
    // The terms are 15, 10 and 5, so the extent along x is 30, the wall's full width.
    EXPECT_FLOAT_EQ(wide.Extent.x, 3 * 10.0f / 2 + 2 * 10.0f / 2 + 5.0f);
    EXPECT_FLOAT_EQ(wide.Extent.y, 15.0f);
    const BarrierRecord& tall = m_ctrl.GetBarrier(1);
    ASSERT_EQ(tall.PieceNum, 3) << "one column of three rows";
    for (std::int32_t i = 0; i < 3; ++i) {
        Vector4 at;
        tall.pPiece[i]->GetPos(&at);
        EXPECT_FLOAT_EQ(at.x, 0.0f);
        // Rows are stacked upwards from the wall's own y, here at 2, 17 and 32.
        EXPECT_FLOAT_EQ(at.y, 2.0f + 15.0f * static_cast<float>(i));
    }
    // Set-up only builds the pieces; they stay hidden until an event raises the wall.
    EXPECT_FALSE(tall.pPiece[0]->IsVisible());
}

// Each bad wall has a number of its own, so a piece count of 0 can be traced to one cause: too
// wide, not a number, negative, or without height. Number 40 lies outside the range the controller
// accepts.
TEST_F(Walls, aWallPastTheCapOrOfNoSizeIsSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m_stageFile.AddEvent(Wall(0, 1.0e6f, 20.0f));
    m_stageFile.AddEvent(Wall(1, nan, 20.0f));
    m_stageFile.AddEvent(Wall(2, -5.0f, 20.0f));
    m_stageFile.AddEvent(Wall(3, 14.0f, 0.0f));
    m_stageFile.AddEvent(Wall(40, 14.0f, 15.0f));
    m_stageFile.AddEvent(Wall(4, 14.0f, 15.0f));
    // Twice as wide as the first wall 4, so it would need more than one piece; the count of 1
    // below shows that the first wall was kept and not replaced.
    m_stageFile.AddEvent(Wall(4, 28.0f, 15.0f));
    SetUp();
    for (std::int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(m_ctrl.GetBarrier(n).PieceNum, 0) << n;
    }
    EXPECT_EQ(m_ctrl.GetBarrier(4).PieceNum, 1) << "the second wall of a number is skipped";
    EXPECT_TRUE(Logged("not a size it can build"));
    EXPECT_TRUE(Logged("outside 0..31"));
}

TEST(BarrierCut, keepsWithinTheCap) {
    BarrierCut cut;
    // The width comes to about 886.1, or 63.3 pieces of 14, which stays within 64 columns even
    // when widened by the factor 1.01.
    ASSERT_TRUE(CutBarrier(14.0f * 64.0f / 1.01f - 1.0f, 15.0f, &cut));
    EXPECT_LE(cut.cols * cut.rows, kBarrierPieceCap);
    // Pieces are at most 14 wide, so this size needs at least 8 columns by 9 rows, 72 pieces, and
    // is refused as a whole rather than trimmed to fit.
    EXPECT_FALSE(CutBarrier(14.0f * 8.0f, 15.0f * 9.0f, &cut));
    EXPECT_FALSE(CutBarrier(std::numeric_limits<float>::infinity(), 15.0f, &cut));
    // 2.7e20 / 15 is 1.8e19 rows, far outside a 32-bit integer, so the size has to be judged
    // before it becomes a row count.
    EXPECT_FALSE(CutBarrier(14.0f, 2.7e20f, &cut)) << "a height past any row count";
}

// Builds walls 0 and 1 on either side of the player and one type-19 event that names both. The
// walls go into the stage file and the raising event into the placement blocks, so the two sources
// must be joined by wall number.
class Rise : public EventFixture {
protected:
    // The player stands in the type-19 area; the walls are 5 away.
    void Build(std::int16_t release, std::int16_t generic0 = 0, std::uint8_t slot = 0) {
        m_stageFile.AddEvent(Wall(0, 14.0f, 15.0f, 5.0f));
        m_stageFile.AddEvent(Wall(1, 14.0f, 15.0f, -5.0f));
        datakit::EventPlacement raise = Raise(release, 0, 1, slot);
        raise.values[0] = generic0;
        m_writer.AddEvent(3, 0, raise);
        SetUp();
        m_ctrl.SetCastRegistry(&m_registry);
        m_registry.Init();
    }
    ~Rise() override { m_registry.Exit(); }
    CActCastThreadCtrl m_registry;
};

// The flag and the field switches are set in the frame that handles the event, while the pieces
// are still fading in a frame later and count as shown only after 30 more.
TEST_F(Rise, raisesTheWallsAndTheirSwitchesWithASound) {
    Build(1);
    Frames(1);
    EXPECT_TRUE(m_ctrl.IsBarrierUp(0));
    EXPECT_TRUE(m_ctrl.IsBarrierUp(1));
    EXPECT_NE(m_ctrl.GetFlags() & kEvBarrierSlot0, 0u);
    EXPECT_EQ(m_stage.switches, (std::vector<std::pair<std::int32_t, bool>>{{0, true}, {1, true}}));
    Frames(1);
    EXPECT_EQ(m_stage.sounds, std::vector<std::int32_t>{103});
    EXPECT_EQ(m_ctrl.GetBarrier(0).pPiece[0]->GetBarrierState(), kBarrierFadeIn);
    Frames(30);
    EXPECT_EQ(m_ctrl.GetBarrier(0).pPiece[0]->GetBarrierState(), kBarrierShown);
    EXPECT_TRUE(Logged("CEventCtrl: walls up"));
}

// With release 0 the fall timer does not even start: it still reads 0 after 200 frames.
TEST_F(Rise, releaseZeroHoldsItsSlot) {
    Build(0);
    Frames(200);
    EXPECT_TRUE(m_ctrl.IsBarrierUp(0));
    EXPECT_EQ(m_ctrl.GetBarrierTimer(0), 0.0f);
}

// Release 2 with value 3 waits for two things: an enemy must have appeared since the rise, and the
// number alive must be 3 or fewer. Only then does the timer run, one unit a frame, and it must
// exceed 60.
TEST_F(Rise, releaseTwoFallsASecondAfterTheCountReachesItsValueOnceEnemiesCame) {
    Build(2, 3);
    Frames(1);
    Frames(100);
    EXPECT_TRUE(m_ctrl.IsBarrierUp(0)) << "no enemy appeared since the rise";
    // Set by hand, as no enemy is really placed here. With 5 alive the count is still above 3, so
    // the next 30 frames add nothing to the timer.
    m_ctrl.SetFlags(kEvAppearedSlot0);
    m_stage.alive = 5;
    Frames(30);
    EXPECT_TRUE(m_ctrl.IsBarrierUp(0));
    m_stage.alive = 3;
    Frames(60);
    EXPECT_NE(m_ctrl.GetFlags() & kEvBarrierSlot0, 0u) << "60 units are not yet past 60";
    Frames(1);
    EXPECT_EQ(m_ctrl.GetFlags() & kEvBarrierSlot0, 0u);
    EXPECT_EQ(m_ctrl.GetActiveNum(), 0) << "the barrier event leaves play";
    EXPECT_EQ(m_stage.sounds.back(), 104);
    EXPECT_EQ(m_stage.switches.back(), (std::pair<std::int32_t, bool>{1, false}));
    EXPECT_TRUE(Logged("CEventCtrl: walls down"));
    // The pieces fade out and the record goes down with the last.
    EXPECT_TRUE(m_ctrl.IsBarrierUp(0));
    // The slot flag clears at once, but IsBarrierUp follows the pieces, so the wall still counts
    // as up during its fade.
    Frames(31);
    EXPECT_FALSE(m_ctrl.IsBarrierUp(0));
}

// With the play flag set, 100 frames pass without a fall, though a running timer would have ended
// after 61. Once the bit is cleared, 62 frames are enough.
TEST_F(Rise, theDecidedResultHoldsTheTimers) {
    Build(1);
    Frames(1);
    m_ctrl.SetFlags(kEvAppearedSlot0);
    GetPlayWork().flagBits |= 0x200u;
    Frames(100);
    EXPECT_TRUE(m_ctrl.IsBarrierUp(0));
    GetPlayWork().flagBits &= ~0x200u;
    Frames(62);
    EXPECT_EQ(m_ctrl.GetFlags() & kEvBarrierSlot0, 0u);
}

// The same fall as in slot 0, but driven by kEvAppearedSlot1, so each slot waits for its own
// enemies.
TEST_F(Rise, aSlotOneBarrierFallsAfterItsOwnEnemies) {
    Build(1, 0, 1);
    Frames(1);
    ASSERT_NE(m_ctrl.GetFlags() & kEvBarrierSlot1, 0u);
    m_ctrl.SetFlags(kEvAppearedSlot1);
    Frames(62);
    EXPECT_EQ(m_ctrl.GetFlags() & kEvBarrierSlot1, 0u);
}

TEST_F(Rise, piecesOnlyNearThePlayerJoinTheRegistry) {
    Build(0);
    Frames(2);
    EXPECT_EQ(m_registry.GetRegistCount(), 2) << "both walls 5 away";
    // The count adds up over frames, so it is emptied here to let the next check see what one
    // frame registers.
    m_registry.ResetRegist();
    m_ctrl.SetHideBarriers(true);
    Frames(1);
    EXPECT_EQ(m_registry.GetRegistCount(), 0);
    m_ctrl.SetHideBarriers(false);
    // From x = 30 the walls at 5 and -5 are 25 and 35 away, both too far to register.
    m_stage.player.x = 30.0f;
    Frames(1);
    EXPECT_EQ(m_registry.GetRegistCount(), 0) << "out of range";
}

// The list is read as pairs of area and wall number: (0, 1) makes wall 1 permanent, which its
// piece kind 1 shows. Such a wall is up without any type-19 event and goes down with
// ResetFieldSwitches.
TEST_F(Walls, theMissionsSwitchPairsArePermanentAndUpFromTheStart) {
    m_stage.switchPairs = {0, 1, 3, 0};
    m_stageFile.AddEvent(Wall(0, 14.0f, 15.0f));
    m_stageFile.AddEvent(Wall(1, 14.0f, 15.0f));
    SetUp();
    m_ctrl.SetupFieldSwitches();
    EXPECT_EQ(m_ctrl.GetBarrier(1).pPiece[0]->GetKind(), 1);
    EXPECT_EQ(m_ctrl.GetBarrier(0).pPiece[0]->GetKind(), 0) << "pair (3, 0) is another area's";
    EXPECT_TRUE(m_ctrl.IsBarrierUp(1));
    EXPECT_EQ(m_stage.switches, (std::vector<std::pair<std::int32_t, bool>>{{1, true}}));
    m_ctrl.ResetFieldSwitches();
    EXPECT_FALSE(m_ctrl.IsBarrierUp(1));
}

} // namespace
