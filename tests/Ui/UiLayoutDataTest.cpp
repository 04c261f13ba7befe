/*
 * Checks that a layout read from the writer's bytes gives back the written fields, and that
 * damaged bytes or a bad layout index are refused. Both rest on SmallLayouts: the round trip reads
 * its values back, while each refusal row spoils a fresh copy at fixed byte offsets. A change to
 * the sample's layouts or parts therefore has to be carried into those offsets and the expected
 * values.
 */
#include "Ui/UiLayoutData.h"

#include "Source_Dx11/System/StrCrc.h"

#include "tests/support/NamedRows.h"
#include "tools/datakit/UiLayoutWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using valkor::test::PrintTo;

// Two layouts: an empty one, then a window with a frame, a title attached to the frame and a button.
std::vector<datakit::UiLayoutSpec> SmallLayouts() {
    datakit::UiLayoutSpec empty;
    datakit::UiLayoutSpec window;
    window.baseModel = 4;
    window.projection = 0;
    window.eye = {1.0f, 2.0f, 3.0f};
    window.rect = {-960.0f, -540.0f, 960.0f, 540.0f};
    datakit::UiPartSpec frame;
    frame.name = "joint_window_top";
    frame.attachJoint = "root";
    frame.tracks[0] = {0, 30};
    frame.tracks[13] = {90, 120};
    datakit::UiPartSpec title;
    title.name = "title";
    title.attachJoint = "title_pos";
    title.anchors = {"text0", "", "text2"};
    // Parents are indices into the parts list below, so its order matters: button (2) hangs from
    // title (1), which hangs from frame (0).
    title.parent = 0;
    datakit::UiPartSpec button;
    button.name = "button";
    button.parent = 1;
    button.id = 7;
    button.hitWidth = 200.0f;
    button.hitHeight = 40.0f;
    button.kind = 2;
    window.parts = {frame, title, button};
    return {empty, window};
}

TEST(UiLayoutData, readsBackWhatTheWriterWrote) {
    const std::vector<std::uint8_t> data = datakit::UiLayoutData(SmallLayouts());
    CUiLayout layout;
    ASSERT_TRUE(layout.Read(data, 0, "small"));
    EXPECT_EQ(layout.PartCount(), 0);
    // The same object is read again, so the second read has to replace the empty result of the
    // first.
    ASSERT_TRUE(layout.Read(data, 1, "small"));
    EXPECT_EQ(layout.Record().baseModel, 4);
    EXPECT_EQ(layout.Record().projection, 0);
    EXPECT_EQ(layout.Record().eye[2], 3.0f);
    EXPECT_EQ(layout.Record().rect[0], -960.0f);
    ASSERT_EQ(layout.PartCount(), 3);
    const UiPartRecord frame = layout.Part(0);
    EXPECT_STREQ(frame.name, "joint_window_top");
    EXPECT_STREQ(frame.attachJoint, "root");
    EXPECT_EQ(frame.tracks[0].end, 30);
    // Track 1 was left unset in the sample; an unset track reads as -1, since 0 is a real start
    // frame.
    EXPECT_EQ(frame.tracks[1].start, -1);
    EXPECT_EQ(frame.tracks[13].start, 90);
    EXPECT_EQ(frame.parent, -1);
    const UiPartRecord title = layout.Part(1);
    EXPECT_STREQ(title.anchors[0], "text0");
    EXPECT_STREQ(title.anchors[1], "");
    EXPECT_STREQ(title.anchors[2], "text2");
    const UiPartRecord button = layout.Part(2);
    EXPECT_EQ(button.parent, 1);
    EXPECT_EQ(button.id, 7);
    EXPECT_EQ(button.hitWidth, 200.0f);
    EXPECT_EQ(button.kind, 2);
}

// Byte offsets in the two-layout data above.
constexpr std::size_t kLayout1 = 16 + 60;
// The empty layout adds no parts, so the window's follow the 16-byte header and two 60-byte
// records directly, at 136; part n starts at 136 + 236 * n.
constexpr std::size_t kParts1 = 16 + 120;

void PutI32(std::vector<std::uint8_t>& data, std::size_t at, std::int32_t value) {
    std::memcpy(data.data() + at, &value, 4);
}

struct RefusalCase {
    // Becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    std::int32_t layout;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
};

// The wrapping count: 0x7FFFFFFF * 236 is -236 in 32 bits, which a plain upper-bound check would
// let through. The loop: giving part 0 the parent 2 closes 0, 2, 1, 0. Parent 3 is the first index
// past three parts.
const RefusalCase kRefusals[] = {
    {"layoutIndexPastTheRecords", 2, [](auto&) {}},
    {"negativeLayoutIndex", -1, [](auto&) {}},
    {"dataShorterThanTheHeader", 0, [](auto& d) { d.resize(10); }},
    {"partsCutShort", 1, [](auto& d) { d.resize(d.size() - 1); }},
    {"negativePartCount", 1, [](auto& d) { PutI32(d, kLayout1 + 4, -1); }},
    {"partCountThatWrapsWhenMultiplied", 1, [](auto& d) { PutI32(d, kLayout1 + 4, 0x7FFFFFFF); }},
    {"partOffsetPastTheEnd", 1, [](auto& d) { PutI32(d, kLayout1 + 56, 0x10000); }},
    {"negativePartOffset", 1, [](auto& d) { PutI32(d, kLayout1 + 56, -236); }},
    {"parentNotBelowThePartCount", 1, [](auto& d) { PutI32(d, kParts1 + 236 * 2 + 216, 3); }},
    {"parentChainLoops", 1, [](auto& d) { PutI32(d, kParts1 + 216, 2); }},
    {"partItsOwnParent", 1, [](auto& d) { PutI32(d, kParts1 + 236 + 216, 1); }},
    {"nameNotEnded", 1, [](auto& d) { std::memset(d.data() + kParts1 + 236, 'x', 32); }},
    {"anchorNotEnded", 1, [](auto& d) { std::memset(d.data() + kParts1 + 128, 'x', 32); }},
};

class UiLayoutRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(UiLayoutRefusals, refuseTheLayout) {
    std::vector<std::uint8_t> data = datakit::UiLayoutData(SmallLayouts());
    GetParam().spoil(data);
    CUiLayout layout;
    EXPECT_FALSE(layout.Read(data, GetParam().layout, "spoiled"));
    // A refused layout must offer no parts to a caller that ignores the result.
    EXPECT_EQ(layout.PartCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, UiLayoutRefusals, testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(UiNameHash, isTheStringHashAndZeroForNoName) {
    EXPECT_EQ(UiNameHash(nullptr), 0u);
    EXPECT_EQ(UiNameHash(""), 0u);
    EXPECT_EQ(UiNameHash("panel_Icon_L"), CalcStrCrc("panel_Icon_L"));
    // With no model to search the answer is -1, as 0 would be a valid index.
    EXPECT_EQ(UiObjectIndex(nullptr, "panel_Icon_L"), -1);
}

} // namespace
