// The notice pages' text alpha over their opening and closing animations.
#include "Menu/Ui/NoticeUi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The test hands NoticeTextAlpha a state, a frame and the two tracks and compares the alpha it
// returns. Frames lie on the tracks' own axis: opening fades in over 0 to 10 and closing fades out
// over 35 to 45, so frame 42.5 leaves (45 - 42.5) / 10 = 0.25.
constexpr UiTrack kOpen{0, 10};
constexpr UiTrack kClose{35, 45};

struct AlphaCase {
    const char* name;
    std::int32_t state;
    float frame;
    UiTrack open, close;
    float expected;
};
// The state counts as well as the frame: frame 5 gives 0.5 while opening but 0 while hidden.
const AlphaCase kAlphaCases[] = {
    {"hiddenDrawsNothing", kUiHidden, 5.0f, kOpen, kClose, 0.0f},
    {"openingStartsTransparent", kUiOpening, 0.0f, kOpen, kClose, 0.0f},
    {"openingHalfWay", kUiOpening, 5.0f, kOpen, kClose, 0.5f},
    {"openingPastItsEndStaysOpaque", kUiOpening, 12.0f, kOpen, kClose, 1.0f},
    {"waitingIsOpaque", kUiWaiting, 15.0f, kOpen, kClose, 1.0f},
    {"closingStartsOpaque", kUiClosing, 35.0f, kOpen, kClose, 1.0f},
    {"closingThreeQuarters", kUiClosing, 42.5f, kOpen, kClose, 0.25f},
    {"closingEnded", kUiClosing, 45.0f, kOpen, kClose, 0.0f},
    // A layout without the track, or with an empty one, must not divide by zero.
    {"openingWithoutATrackIsOpaque", kUiOpening, 3.0f, {-1, -1}, kClose, 1.0f},
    {"closingOnAnEmptyTrackIsGone", kUiClosing, 35.0f, kOpen, {35, 35}, 0.0f},
};
class NoticeAlpha : public testing::TestWithParam<AlphaCase> {};
TEST_P(NoticeAlpha, followsTheOpeningAndClosingTracks) {
    const AlphaCase& row = GetParam();
    EXPECT_FLOAT_EQ(NoticeTextAlpha(row.state, row.frame, row.open, row.close), row.expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, NoticeAlpha, testing::ValuesIn(kAlphaCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
