/*
 * Checks the pad state on its own, without devices: raw button words and stick bytes go in through
 * SetPadButtons and SetPadSticks, and CPad, CAnalogPad and CPressPad read the results. That state
 * is shared by the whole process, so tests that touch it begin with ResetPadWork. One pair of
 * button calls, or one SetPadSticks call, stands for one frame, and the repeat timing counts those
 * calls rather than real time.
 */
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/Pad.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace Vyxlib {
namespace {

struct StickByteRow {
    int byte;
    float value;
};
// GoogleTest finds this by the row's namespace and uses it in failure messages, in place of a dump
// of the struct's bytes.
void PrintTo(const StickByteRow& row, std::ostream* out) {
    *out << "byte " << row.byte;
}

class StickByteTest : public testing::TestWithParam<StickByteRow> {};

TEST_P(StickByteTest, convertsTheSameWayStandAloneAndInTheStickUpdate) {
    ResetPadWork();
    const auto byte = static_cast<std::uint8_t>(GetParam().byte);
    EXPECT_NEAR(StickByteToFloat(byte), GetParam().value, 0.001f);
    SetPadSticks(byte, byte, byte, byte);
    const CAnalogPad pad;
    EXPECT_FLOAT_EQ(pad.GetLeftX(), StickByteToFloat(byte));
    EXPECT_FLOAT_EQ(pad.GetLeftY(), StickByteToFloat(byte));
    EXPECT_FLOAT_EQ(pad.GetRightX(), StickByteToFloat(byte));
    EXPECT_FLOAT_EQ(pad.GetRightY(), StickByteToFloat(byte));
}

// Outside the dead zone the value is byte / 127.5 - 1: 111 gives -0.1294 and 145 gives 0.1373.
// Bytes 112 to 144 give 0, so the value jumps at the edges instead of growing from zero.
INSTANTIATE_TEST_SUITE_P(
    Bytes, StickByteTest,
    testing::Values(StickByteRow{0, -1.0f}, StickByteRow{111, -0.1294f}, StickByteRow{112, 0.0f},
                    StickByteRow{120, 0.0f}, StickByteRow{128, 0.0f}, StickByteRow{140, 0.0f},
                    StickByteRow{144, 0.0f}, StickByteRow{145, 0.1373f}, StickByteRow{255, 1.0f}),
    [](const testing::TestParamInfo<StickByteRow>& row) { return "byte" + std::to_string(row.param.byte); });

// Runs the given number of frames with cross held and lists those where the bit shows. It does not
// reset the pad state, so a caller wanting a count from the first frame must do that first.
std::vector<int> FramesWith(std::uint32_t bit, int frames, bool pressedOnly) {
    std::vector<int> hits;
    for (int frame = 1; frame <= frames; ++frame) {
        SetPadButtons(kPadCross);
        // Set after the buttons, so that frame 1 still sees cross as new and later frames see it
        // as already down.
        SetLastPadWord(kPadCross);
        const CPad pad;
        if (((pressedOnly ? pad.m_pressed : pad.m_repeat) & bit) != 0) {
            hits.push_back(frame);
        }
    }
    return hits;
}

TEST(SetPadButtons, aHeldButtonRepeatsOnItsFirstSixteenthAndEverySixthFrame) {
    ResetPadWork();
    EXPECT_EQ(FramesWith(kPadCross, 30, false), (std::vector<int>{1, 16, 22, 28}));
    ResetPadWork();
    EXPECT_EQ(FramesWith(kPadCross, 30, true), (std::vector<int>{1}));
}

TEST(SetPadButtons, aReleaseRearmsTheFirstDelay) {
    ResetPadWork();
    // Stops just after the repeat on frame 16, when the short six-frame interval is running. After
    // one released frame the new press must wait the long delay again and repeat on 16, not on 7.
    FramesWith(kPadCross, 17, false);
    SetPadButtons(0);
    SetLastPadWord(0);
    EXPECT_EQ(GetPadHeld(), 0u);
    EXPECT_EQ(FramesWith(kPadCross, 16, false), (std::vector<int>{1, 16}));
}

TEST(SetPadSticks, upperLeftGivesDirectionNineAndItsEdges) {
    ResetPadWork();
    SetPadSticks(0, 0, 128, 128);
    CAnalogPad first;
    EXPECT_EQ(first.GetDirHeld(0), kDirUp | kDirLeft);
    // 9 is the up and left bits together. Both are new, so the pressed and repeat words equal the
    // held word.
    EXPECT_EQ(first.GetDirPressed(0), 9u);
    EXPECT_EQ(first.GetDirRepeat(0), 9u);
    EXPECT_EQ(first.GetDirHeld(1), 0u);
    EXPECT_EQ(first.GetDirHeld(2), 0u);

    SetPadSticks(0, 128, 128, 128);
    CAnalogPad second;
    EXPECT_EQ(second.GetDirHeld(0), kDirLeft);
    // Left was already held, so dropping up gives no new press. Only the up bit appears as
    // released.
    EXPECT_EQ(second.GetDirPressed(0), 0u);
    EXPECT_EQ(second.GetDirReleased(0), kDirUp);
}

TEST(SetPadSticks, aHeldDirectionRepeatsLikeAButton) {
    ResetPadWork();
    std::vector<int> hits;
    for (int frame = 1; frame <= 30; ++frame) {
        // The third byte is the right stick's x, read back as stick 1. Its edges come from the
        // sticks' own previous direction, so no last word is set.
        SetPadSticks(128, 128, 255, 128);
        if ((CAnalogPad().GetDirRepeat(1) & kDirRight) != 0) {
            hits.push_back(frame);
        }
    }
    EXPECT_EQ(hits, (std::vector<int>{1, 16, 22, 28}));
}

TEST(CPressPad, readsFullTriggersFromTheHeldWord) {
    ResetPadWork();
    SetPadButtons(kPadL2 | kPadR2);
    const CPressPad both;
    EXPECT_FLOAT_EQ(both.GetLeft(), 1.0f);
    EXPECT_FLOAT_EQ(both.GetRight(), 1.0f);
    SetPadButtons(kPadR2);
    const CPressPad right(0);
    EXPECT_FLOAT_EQ(right.GetLeft(), 0.0f);
    EXPECT_FLOAT_EQ(right.GetRight(), 1.0f);
}

TEST(ClearPadWork, clearsTheWordsAndFloatsButKeepsTheDirectionWords) {
    ResetPadWork();
    SetPadButtons(kPadCross);
    SetPadSticks(0, 0, 0, 0);
    ClearPadWork();
    const CPad pad;
    const CAnalogPad analog;
    EXPECT_EQ(pad.m_held | pad.m_pressed | pad.m_repeat, 0u);
    EXPECT_FLOAT_EQ(analog.GetLeftX(), 0.0f);
    EXPECT_FLOAT_EQ(analog.GetRightY(), 0.0f);
    // The floats are back at zero while the direction word still says up and left, so after a
    // clear the two no longer agree.
    EXPECT_EQ(analog.GetDirHeld(0), 9u);
}

TEST(BindingEntryBit, givesTheButtonBitsInTableOrder) {
    // The bits follow the order of the binding table and not their own value, so the position in
    // this list is what a binding stores. Entries outside 0 to 15 give no bit.
    const std::uint32_t expected[] = {0x8000, 0x4000, 0x1,   0x2,   0x4,  0x8,  0x200, 0x100,
                                      0x2000, 0x1000, 0x800, 0x400, 0x20, 0x10, 0x80,  0x40};
    for (int entry = 0; entry < kButtonEntryCount; ++entry) {
        EXPECT_EQ(BindingEntryBit(entry), expected[entry]) << entry;
    }
    EXPECT_EQ(BindingEntryBit(16), 0u);
    EXPECT_EQ(BindingEntryBit(-1), 0u);
}

} // namespace
} // namespace Vyxlib
