/*
 * Checks the way from a mouse position in window pixels to a moved list cursor, mostly with tables
 * of rows. The window's size is turned into a mapping that brings the mouse into the 0 to 1 range
 * of the layout, and a generated section is loaded into the hit areas in that same range.
 * TestPointerScreen then tests one screen's areas and leaves the outcome in a PointerFrame, which
 * the list queries read, so it has to run before them. Separate rows cover the counts at which a
 * held press repeats, and the damaged sections that loading has to refuse.
 */
#include "Ui/PointerHitArea.h"

#include "tests/support/NamedRows.h"
#include "tools/datakit/PointerHitAreaWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using valkor::test::PrintTo;

// The mouse is in window pixels, the expected mapping is the picture's size and its offset inside
// the window, and the cursor is the mouse as a fraction of that picture.
struct MappingCase {
    const char* name;
    PointerWindowSize size;
    float mouseX, mouseY;
    PointerMapping expected;
    float cursorX, cursorY;
};

// The picture keeps 16:9 and the rest is split into two equal bars: a height of 730 leaves 720 and
// 5 above, so a mouse at y 5 is at 0.0. The narrow row takes 1208 less a frame of 8, which is
// 1200, so x 600 is 0.5. In window mode the client area of 800 by 450 counts, not the 1920 by 1080
// beside it.
const MappingCase kMappings[] = {
    {"fullScreen1280x720MapsTheCentreToTheMiddle",
     {1, 1280, 720, 1280, 720, 1280, 720, 0, 0},
     640,
     360,
     {1280, 720, 0, 0},
     0.5f,
     0.5f},
    {"heightNotAMultipleOfNineGetsBarsAboveAndBelow",
     {1, 1280, 730, 1280, 730, 1280, 730, 0, 0},
     640,
     5,
     {1280, 720, 0, 5},
     0.5f,
     0.0f},
    {"widthNotAMultipleOfSixteenGetsBarsLeftAndRight",
     {1, 1300, 720, 1300, 720, 1300, 720, 0, 0},
     10,
     360,
     {1280, 720, 10, 0},
     0.0f,
     0.5f},
    {"narrowWindowTakesTheWindowLessItsFrame",
     {2, 1280, 720, 1000, 700, 1208, 720, 8, 0},
     600,
     360,
     {1200, 720, 0, 0},
     0.5f,
     0.5f},
    {"windowModeUsesTheClientArea",
     {0, 1920, 1080, 800, 450, 816, 489, 16, 39},
     200,
     450,
     {800, 450, 0, 0},
     0.25f,
     1.0f},
};

class PointerMappings : public testing::TestWithParam<MappingCase> {};

TEST_P(PointerMappings, mapTheMouseIntoLayoutSpace) {
    const MappingCase& row = GetParam();
    const PointerMapping m = MapPointerWindow(row.size);
    EXPECT_EQ(m.width, row.expected.width);
    EXPECT_EQ(m.height, row.expected.height);
    EXPECT_EQ(m.offsetX, row.expected.offsetX);
    EXPECT_EQ(m.offsetY, row.expected.offsetY);
    // The mapping holds just a size and an offset; its user subtracts the offset first and then
    // divides, as done here. Dividing first would take pixels from a fraction.
    EXPECT_FLOAT_EQ((row.mouseX - m.offsetX) / m.width, row.cursorX);
    EXPECT_FLOAT_EQ((row.mouseY - m.offsetY) / m.height, row.cursorY);
}

// The row's name becomes part of the test's name, so it has to be unique in its table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PointerMappings, testing::ValuesIn(kMappings),
                         [](const auto& row) { return std::string(row.param.name); });

// Sets the top left and bottom right corners alone and leaves the shape at its default, so a
// rectangle must be decided from corners 0 and 3.
PointerHitArea Rect(float x0, float y0, float x1, float y1) {
    PointerHitArea area;
    area.corner[0] = {x0, y0};
    area.corner[3] = {x1, y1};
    return area;
}

// The corners go top, right, left, bottom, not round the outline. Corners 0 and 3 are opposite
// each other, as in a rectangle; swapping 2 and 3 would give a different figure.
PointerHitArea Diamond() {
    PointerHitArea area;
    area.shape = 1;
    area.corner[0] = {0.5f, 0.2f}; // top
    area.corner[1] = {0.8f, 0.5f}; // right
    area.corner[2] = {0.2f, 0.5f}; // left
    area.corner[3] = {0.5f, 0.8f}; // bottom
    return area;
}

struct HitCase {
    const char* name;
    PointerHitArea area;
    float x, y;
    bool hit;
    std::array<float, 2> inside;
};

// The inside positions fit a margin of a twentieth of the side. For the first row that is 0.025,
// so (0.25 - 0.0125) / (0.5 - 0.05) = 0.527778. Results are held to 0 and 1: at 0.89 in the area
// from 0.1 to 0.9, 0.77 / 0.72 becomes 1. The diamond's y fits a side of 0.3, from the top corner
// down to the side corners: 0.2425 / 0.27 = 0.898148.
const HitCase kHits[] = {
    // The inside position starts half a margin in and spans the width less two margins.
    {"rectangleCentre", Rect(0.25f, 0.25f, 0.75f, 0.75f), 0.5f, 0.5f, true, {0.527778f, 0.527778f}},
    {"onTheLeftEdgeMisses", Rect(0.25f, 0.25f, 0.75f, 0.75f), 0.25f, 0.5f, false, {0.0f, 0.0f}},
    {"onTheBottomEdgeMisses", Rect(0.25f, 0.25f, 0.75f, 0.75f), 0.5f, 0.75f, false, {0.0f, 0.0f}},
    {"outsideMisses", Rect(0.25f, 0.25f, 0.75f, 0.75f), 0.9f, 0.5f, false, {0.0f, 0.0f}},
    {"insidePositionBelowZeroIsZero", Rect(0.1f, 0.1f, 0.9f, 0.9f), 0.11f, 0.89f, true, {0.0f, 1.0f}},
    {"areaReachingTheScreenEdgeMisses", Rect(0.0f, 0.2f, 0.5f, 0.8f), 0.25f, 0.5f, false, {0.0f, 0.0f}},
    {"quadrilateralHits", Diamond(), 0.45f, 0.45f, true, {0.0f, 0.898148f}},
    {"quadrilateralCornerOfItsBoxMisses", Diamond(), 0.25f, 0.25f, false, {0.0f, 0.0f}},
};

class PointerHits : public testing::TestWithParam<HitCase> {};

TEST_P(PointerHits, crossStrictlyOnAllFourRays) {
    const HitCase& row = GetParam();
    // Starts at -1, a value no row expects, so a miss passes only when the call itself writes the
    // zeros.
    std::array<float, 2> inside{-1.0f, -1.0f};
    EXPECT_EQ(IsPointInHitArea(row.area, row.x, row.y, &inside), row.hit);
    EXPECT_NEAR(inside[0], row.inside[0], 1e-4f);
    EXPECT_NEAR(inside[1], row.inside[1], 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rows, PointerHits, testing::ValuesIn(kHits),
                         [](const auto& row) { return std::string(row.param.name); });

// Screen 1 (areas 4..11): two overlapping rows and a third beside them.
std::array<std::vector<datakit::PointerAreaSpec>, 20> ListScreens() {
    std::array<std::vector<datakit::PointerAreaSpec>, 20> screens;
    // Rows 0 and 1 share the strip from y 150 to 200, where the first-wins case puts its mouse at
    // 175; row 2 covers 400 to 500.
    screens[1] = {datakit::PointerRect(100, 100, 400, 100), datakit::PointerRect(100, 150, 400, 100),
                  datakit::PointerRect(100, 400, 400, 100)};
    return screens;
}

// CountPlay has nowhere else to keep its count, so a test must set this to 0 before the query it
// measures.
int g_plays = 0;
void CountPlay(std::int32_t) {
    ++g_plays;
}

struct ListCase {
    const char* name;
    float x, y; // layout pixels
    bool moved, pressed;
    std::int32_t cursorBefore;
    std::int32_t cursorAfter;
    bool clicked;
    int plays;
};

// A hover moves the cursor only if the mouse moved, but a press moves it even under a still mouse.
// The sound goes with a change of row, not with the click: a press that takes the cursor from 0 to
// 2 plays once, and a hover over current row 2 plays nothing.
const ListCase kLists[] = {
    {"overlappingRowsTheFirstWins", 300, 175, true, false, 2, 0, false, 1},
    {"hoverWithoutMovingKeepsTheCursor", 300, 450, false, false, 0, 0, false, 0},
    {"clickWithoutMovingMovesTheCursorAndClicks", 300, 450, false, true, 0, 2, true, 1},
    {"hoveringTheCurrentRowPlaysNothing", 300, 450, true, false, 2, 2, false, 0},
    {"nothingHitLeavesTheCursor", 900, 900, true, true, 1, 1, false, 0},
};

class PointerLists : public testing::TestWithParam<ListCase> {};

TEST_P(PointerLists, moveTheCursorToTheRowUnderTheMouse) {
    const ListCase& row = GetParam();
    CPointerAreas areas;
    ASSERT_TRUE(areas.Load(datakit::PointerHitAreaSection(ListScreens())));
    PointerFrame frame;
    frame.mouseMoved = row.moved;
    frame.leftPressed = row.pressed;
    TestPointerScreen(areas, 1, row.x / 1920.0f, row.y / 1080.0f, frame);
    std::int32_t cursor = row.cursorBefore;
    g_plays = 0;
    // Screen 1 starts at area 4, so the three rows are areas 4 to 6 and the cursor is the area
    // less 4.
    EXPECT_EQ(HitTestPointerList(frame, cursor, 4, 3, 12, CountPlay), row.clicked);
    EXPECT_EQ(cursor, row.cursorAfter);
    EXPECT_EQ(g_plays, row.plays);
}

INSTANTIATE_TEST_SUITE_P(Rows, PointerLists, testing::ValuesIn(kLists),
                         [](const auto& row) { return std::string(row.param.name); });

// The cursor becomes the position in the given array, not the area's number. The mouse is over
// area 6, which stands last in the first array and first in the reversed one, hence 2 and then 0.
TEST(PointerLists, anExplicitAreaPerRowTakesTheRowOfTheAreaHit) {
    CPointerAreas areas;
    ASSERT_TRUE(areas.Load(datakit::PointerHitAreaSection(ListScreens())));
    PointerFrame frame;
    frame.leftPressed = true;
    TestPointerScreen(areas, 1, 300 / 1920.0f, 450 / 1080.0f, frame);
    const std::int32_t rows[] = {4, 5, 6};
    const std::int32_t reversed[] = {6, 5, 4};
    std::int32_t cursor = 0;
    EXPECT_TRUE(HitTestPointerListEx(frame, cursor, rows, 3, -1, nullptr));
    EXPECT_EQ(cursor, 2);
    EXPECT_TRUE(HitTestPointerListEx(frame, cursor, reversed, 3, -1, nullptr));
    EXPECT_EQ(cursor, 0);
}

TEST(PointerLists, anAreaOffsetMovesTheAreasUnderAStillMouse) {
    CPointerAreas areas;
    ASSERT_TRUE(areas.Load(datakit::PointerHitAreaSection(ListScreens())));
    PointerFrame frame;
    frame.leftPressed = true;
    std::int32_t row = -1;
    TestPointerScreen(areas, 1, 300 / 1920.0f, 450 / 1080.0f, frame);
    ASSERT_TRUE(FindPointerHit(frame, &row, 4, 3, false));
    EXPECT_EQ(row, 2);
    // The areas move down by 300 pixels: row 0 now lies under the mouse.
    frame.offsetY = 300.0f / 1080.0f;
    // FindPointerHit is given neither the areas nor the mouse, so the screen is tested again once
    // the offset is set. Row 0 then covers 400 to 500, which holds the mouse at 450.
    TestPointerScreen(areas, 1, 300 / 1920.0f, 450 / 1080.0f, frame);
    EXPECT_TRUE(FindPointerHit(frame, &row, 4, 3, false));
    EXPECT_EQ(row, 0);
}

struct RepeatCase {
    const char* name;
    std::int32_t counter;
    bool first, held, repeat;
    std::int32_t interval; // 0: the plain query
    bool result;
};

// With repeat on, a held press answers at certain counts, such as 5 and 13 but not 6, and again at
// 16. An interval of 3 answers at 9 and not at 10, yet with repeat on the repeat counts decide: 13
// answers and 12 does not, though 12 divides by 3.
const RepeatCase kRepeats[] = {
    {"firstPressFrame", 0, true, false, true, 0, true},
    {"notHeldNotPressed", 7, false, false, false, 0, false},
    {"heldWithoutRepeatEveryFrame", 7, false, true, false, 0, true},
    {"heldWithRepeatAtFive", 5, false, true, true, 0, true},
    {"heldWithRepeatNotAtSix", 6, false, true, true, 0, false},
    {"heldWithRepeatAtThirteen", 13, false, true, true, 0, true},
    {"heldWithRepeatAboveFifteen", 16, false, true, true, 0, true},
    {"everyThirdAtNine", 9, false, true, false, 3, true},
    {"everyThirdNotAtTen", 10, false, true, false, 3, false},
    {"everyThirdWithRepeatAtThirteen", 13, false, true, true, 3, true},
    {"everyThirdWithRepeatNotAtTwelve", 12, false, true, true, 3, false},
};

class PointerRepeats : public testing::TestWithParam<RepeatCase> {};

TEST_P(PointerRepeats, answerHeldPressesOnTheirCounts) {
    const RepeatCase& row = GetParam();
    const bool got = row.interval == 0
                         ? IsRepeatPress(row.counter, row.first, row.held, row.repeat)
                         : IsRepeatPressEvery(row.counter, row.first, row.held, row.interval, row.repeat);
    EXPECT_EQ(got, row.result);
}

INSTANTIATE_TEST_SUITE_P(Rows, PointerRepeats, testing::ValuesIn(kRepeats),
                         [](const auto& row) { return std::string(row.param.name); });

// The second argument comes back for an area past the last one, 523.
TEST(PointerAreas, theScreenOfAnAreaComesFromTheRangeTable) {
    EXPECT_EQ(FindScreenOfArea(0, 7), 0);
    EXPECT_EQ(FindScreenOfArea(487, 7), 16);
    EXPECT_EQ(FindScreenOfArea(523, 7), 19);
    EXPECT_EQ(FindScreenOfArea(524, 7), 7);
}

// Corners are stored in pixels and divided by the layout size on loading, so a load that scaled
// its earlier result again would shrink them. Area 4 runs from 100 to 500 across and 100 to 200
// down.
TEST(PointerAreas, aSecondLoadOfTheSameBytesGivesTheSameCorners) {
    const std::vector<std::uint8_t> section = datakit::PointerHitAreaSection(ListScreens());
    CPointerAreas areas;
    ASSERT_TRUE(areas.Load(section));
    ASSERT_TRUE(areas.Load(section));
    ASSERT_NE(areas.Get(4), nullptr);
    EXPECT_FLOAT_EQ(areas.Get(4)->corner[3][0], 500.0f / 1920.0f);
    EXPECT_FLOAT_EQ(areas.Get(4)->corner[3][1], 200.0f / 1080.0f);
    EXPECT_EQ(areas.Get(7), nullptr) << "past the screen's count";
    EXPECT_EQ(areas.Get(524), nullptr);
    EXPECT_EQ(areas.Get(-1), nullptr);
}

// Copies the bytes because the position need not be aligned. The caller must keep at + 4 within
// the vector.
void PutI32(std::vector<std::uint8_t>& d, std::size_t at, std::int32_t v) {
    std::memcpy(d.data() + at, &v, 4);
}

// Each row damages one thing in an otherwise valid section. Screen 1's table entry is at byte 24
// and its count at 104. A count of 4 fits the screen's eight areas but not its three records,
// while 9 is past the areas too. 0x7FC00000 is a float NaN, placed in the second record.
struct SectionRefusal {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
};

// Screen 1's block sits right after the 100-byte header and table.
const SectionRefusal kSectionRefusals[] = {
    {"noScreenTable", [](auto& d) { d.resize(90); }},
    {"blockOffsetPastTheEnd", [](auto& d) { PutI32(d, 24, 0x100000); }},
    {"negativeBlockOffset", [](auto& d) { PutI32(d, 24, -4); }},
    {"countPastTheRecords", [](auto& d) { PutI32(d, 104, 4); }},
    {"countPastTheScreensRange", [](auto& d) { PutI32(d, 104, 9); }},
    {"negativeCount", [](auto& d) { PutI32(d, 104, -1); }},
    {"recordsCutShort", [](auto& d) { d.resize(d.size() - 1); }},
    {"cornerNotANumber", [](auto& d) { PutI32(d, 116 + 56 + 24, 0x7FC00000); }},
};

class PointerSectionRefusals : public testing::TestWithParam<SectionRefusal> {};

TEST_P(PointerSectionRefusals, refuseTheSectionAndLeaveNoAreas) {
    std::vector<std::uint8_t> section = datakit::PointerHitAreaSection(ListScreens());
    GetParam().spoil(section);
    CPointerAreas areas;
    EXPECT_FALSE(areas.Load(section));
    // A refusal drops the whole section: area 4 is missing even when the bad corner belongs to
    // area 5.
    EXPECT_EQ(areas.Get(4), nullptr);
    EXPECT_FALSE(areas.HasScreen(1));
}

INSTANTIATE_TEST_SUITE_P(Rows, PointerSectionRefusals, testing::ValuesIn(kSectionRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
