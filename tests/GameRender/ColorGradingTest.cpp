// Colour grading on the post-effect buffers: off leaves everything alone, an identity table keeps the
// image, an inverting one inverts it, the scene's choice reaches the render worker in the sync walk, and
// tables the pack lacks or cannot hold are refused with the image left ungraded.
#include "GameRender/ColorGrading.h"
#include "GameRender/GamePostEffect.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "app/PreFrame.h"
#include "platform/os/DebugLog.h"
#include "tests/GameRender/GamePostFixture.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ColorGradingPackWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/sampledata/SampleData.h"

#include <ostream>

namespace {

using valkor::test::PrintTo;

// Maps each channel to one minus itself, so an input of 0.25 grades to 0.75, which reads back as
// 191.
datakit::GradingTable InverseTable() {
    return datakit::MakeGradingTable([](float r, float g, float b) {
        return std::array<float, 3>{1.0f - r, 1.0f - g, 1.0f - b};
    });
}

// Installs a two-table pack before each test: table 0 is the identity and table 1 the inverse. The
// tests below refer to them by those numbers, so the order in SetUp matters.
class ColorGrading : public GamePostFixture {
protected:
    void SetUp() override {
        GamePostFixture::SetUp();
        m_packBytes = datakit::ColorGradingPack({datakit::IdentityGradingTable(), InverseTable()});
        ASSERT_TRUE(m_pack.Construct(m_packBytes.data(), m_packBytes.size()));
        ASSERT_EQ(m_pack.GetImageCount(), 2);
        // This sets the pack on the update side only; the draw selection gets the pointer at the
        // next sync walk.
        Grading().SetPack(&m_pack);
    }
    void TearDown() override {
        // The grading object is reached through a global and outlives this fixture. Table and pack
        // are cleared first, then synced, so that the draw selection has also let go of m_pack
        // before it is destructed.
        Grading().SetTable(-1);
        Grading().SetPack(nullptr);
        SyncAppActionEffect();
        m_pack.Destruct();
        GamePostFixture::TearDown();
    }
    static CColorGrading& Grading() { return GetAppActionEffect().GetColorGrading(); }
    // As a frame does it: the sync walk's hand-over, then the pass on the render worker.
    void SyncAndDraw() {
        SyncAppActionEffect();
        DrawOnly();
    }
    // Runs the pass with whatever the last sync handed over, which lets a test look at the draw
    // side before and after the walk. The source is the current buffer; a pass that draws leaves
    // its result in the other one and makes that current.
    void DrawOnly() { Grading().Draw(GetPostEffectBuffer()->GetTexture(), &m_device); }
    // Checks three spread points of the current buffer, so after a successful pass this reads the
    // graded output. Colours may be off by 2 to allow for rounding to bytes and the table lookup,
    // but alpha must stay exactly 255.
    void ExpectEverywhere(const int (&wanted)[3]) {
        for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{320u, 180u}, std::pair{639u, 359u}}) {
            const std::array<int, 4> pixel = CurrentPixel(x, y);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(pixel[i], wanted[i], 2) << "channel " << i << " at " << x;
            }
            EXPECT_EQ(pixel[3], 255);
        }
    }

    // Declared before m_pack so that the bytes are destroyed after the texture constructed from
    // them.
    std::vector<std::uint8_t> m_packBytes;
    Vyxlib::CTexture m_pack;
};

// The pack holds only tables 0 and 1, yet 3 is recorded as given: setting a table does not check
// it against the pack. GetTable reports the number both as its result and through the pointer.
TEST_F(ColorGrading, settingATableLeavesNoPreviousTableAndNoBlend) {
    Grading().SetTable(3);
    std::int32_t table = 0;
    EXPECT_EQ(Grading().GetTable(&table), 3);
    EXPECT_EQ(table, 3);
    EXPECT_EQ(Grading().GetPreviousTable(), -1);
    EXPECT_FLOAT_EQ(Grading().GetBlendRate(), 0.0f);
}

TEST_F(ColorGrading, tableMinusOneNeitherFlipsTheBuffersNorDraws) {
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    Grading().SetTable(-1);
    // Tracing starts after the fill, whose own full-screen draw would otherwise be counted.
    StartTrace();
    SyncAndDraw();
    EXPECT_TRUE(DrawTargets().empty());
    EXPECT_EQ(GetPostEffectIndex(), 0);
}

// Inputs are colours from 0 to 1, while the wanted values are the bytes read back.
struct GradeCase {
    std::int32_t table;
    float r, g, b;
    int wanted[3];
};
void PrintTo(const GradeCase& row, std::ostream* out) {
    *out << "table " << row.table << " at " << row.r << ", " << row.g << ", " << row.b;
}

class ColorGradingPixels : public ColorGrading, public testing::WithParamInterface<GradeCase> {};

// The frame starts on buffer 0, so the pass must draw into buffer 1 once and leave index 1
// current; the pixels are then read from there.
TEST_P(ColorGradingPixels, theTableRecoloursTheImageIntoTheOtherBuffer) {
    const GradeCase& c = GetParam();
    FillCurrentBuffer(c.r, c.g, c.b);
    Grading().SetTable(c.table);
    StartTrace();
    SyncAndDraw();
    EXPECT_EQ(DrawTargets(), std::vector<std::string>{"buffer1"});
    EXPECT_EQ(GetPostEffectIndex(), 1);
    ExpectEverywhere(c.wanted);
}

// The wanted bytes are the colour times 255, rounded: 0.33 gives 84.15, so 84. In the inverse row
// 0.5 is filled as 128 and comes back as 255 - 128 = 127.
const GradeCase kGradeCases[] = {
    {0, 0.0f, 0.0f, 0.0f, {0, 0, 0}},        {0, 1.0f, 1.0f, 1.0f, {255, 255, 255}},
    {0, 0.25f, 0.5f, 0.75f, {64, 128, 191}}, {0, 0.1f, 0.9f, 0.33f, {26, 230, 84}},
    {1, 0.25f, 0.5f, 0.75f, {191, 127, 64}},
};
INSTANTIATE_TEST_SUITE_P(IdentityAndInverse, ColorGradingPixels, testing::ValuesIn(kGradeCases));

TEST_F(ColorGrading, aTableChosenOnTheUpdateSideIsDrawnOnlyAfterTheSyncWalk) {
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    Grading().SetTable(1);
    EXPECT_EQ(Grading().GetDrawSelection().m_CurrentTable, -1);
    // The draw side still holds -1 here, so this pass must do nothing although table 1 is already
    // chosen.
    DrawOnly();
    EXPECT_EQ(GetPostEffectIndex(), 0);
    SyncAppActionEffect();
    EXPECT_EQ(Grading().GetDrawSelection().m_CurrentTable, 1);
    // The pack pointer travels with the table number in the same walk, so the draw side gets a
    // matching pair.
    EXPECT_EQ(Grading().GetDrawSelection().m_Pack, &m_pack);
    DrawOnly();
    EXPECT_EQ(GetPostEffectIndex(), 1);
    ExpectEverywhere({191, 127, 64});
}

// The scene picks on the update side; the pre-frame step hands the choice to the render worker.
TEST_F(ColorGrading, theScenesGradingSwitchTurnsTheTableOnAndOffFromTheNextFrame) {
    CGamePostEffect scene;
    scene.SetGradingTable(true, 1);
    EXPECT_EQ(Grading().GetTable(), 1);
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    // PreFrame includes the sync walk, so no separate SyncAppActionEffect call is needed before
    // drawing.
    PreFrame();
    DrawOnly();
    EXPECT_EQ(GetPostEffectIndex(), 1);
    ExpectEverywhere({191, 127, 64});

    // The table number is still 1, but the false switch wins and the choice becomes -1.
    scene.SetGradingTable(false, 1);
    EXPECT_EQ(Grading().GetTable(), -1);
    EXPECT_EQ(Grading().GetPreviousTable(), -1);
    PreFrame();
    StartTrace();
    DrawOnly();
    EXPECT_TRUE(DrawTargets().empty());
    // The index stays at 1 from the earlier graded draw; a pass that is off does not flip it back
    // to 0.
    EXPECT_EQ(GetPostEffectIndex(), 1);
    scene.Exit();
}

// A pack built by the writer reads back as tables the pass can use, one per table written.
TEST_F(ColorGrading, theWritersPackReadsBackAsUsableTables) {
    const std::vector<std::uint8_t> bytes =
        datakit::ColorGradingPack({datakit::IdentityGradingTable(), InverseTable(), InverseTable()});
    Vyxlib::CTexture pack;
    ASSERT_TRUE(pack.Construct(bytes.data(), bytes.size()));
    ASSERT_EQ(pack.GetImageCount(), 3);
    for (std::int32_t table = 0; table < 3; ++table) {
        EXPECT_EQ(pack.GetWidth(table), CColorGrading::kTableWidth);
        EXPECT_EQ(pack.GetHeight(table), CColorGrading::kTableHeight);
        EXPECT_TRUE(CColorGrading::IsTableUsable(&pack, table)) << "table " << table;
    }
    pack.Destruct();
}

// One table that is four elements short empties the whole pack instead of being skipped. The
// second check shows that a full table on its own does get packed.
TEST(ColorGradingPackWriter, refusesATableOfTheWrongSize) {
    datakit::GradingTable shortTable = datakit::IdentityGradingTable();
    shortTable.resize(shortTable.size() - 4);
    EXPECT_TRUE(datakit::ColorGradingPack({datakit::IdentityGradingTable(), shortTable}).empty());
    EXPECT_FALSE(datakit::ColorGradingPack({datakit::IdentityGradingTable()}).empty());
}

// kTwoTables keeps the fixture's pack and kNone removes it. The other two swap in a single image
// of the wrong size: 16x16, or the full width at half the height.
enum class PackKind { kTwoTables, kNone, kSmallImage, kHalfHeight };

// The name becomes part of the test's name, so it must be unique and made of identifier
// characters. The logged text need only occur somewhere in the line.
struct RefusedCase {
    const char* name;
    PackKind pack;
    std::int32_t table;
    const char* logged;
};

class RefusedTables : public ColorGrading, public testing::WithParamInterface<RefusedCase> {};

// The pass fetches texels by table position: anything but a whole table of the pack would read past an
// image or sample nothing, so the frame is left ungraded and the refusal logged once.
TEST_P(RefusedTables, leaveTheImageUngradedAndAreLoggedOnce) {
    const RefusedCase& c = GetParam();
    Vyxlib::CTexture other;
    std::vector<std::uint8_t> otherBytes;
    if (c.pack == PackKind::kSmallImage || c.pack == PackKind::kHalfHeight) {
        datakit::DdsImage image;
        image.width = c.pack == PackKind::kSmallImage ? 16 : CColorGrading::kTableWidth;
        image.height = c.pack == PackKind::kSmallImage ? 16 : CColorGrading::kTableHeight / 2;
        image.fill = 200;
        otherBytes = datakit::TexturePack({datakit::DdsBytes(image)});
        ASSERT_TRUE(other.Construct(otherBytes.data(), otherBytes.size()));
        Grading().SetPack(&other);
    } else if (c.pack == PackKind::kNone) {
        Grading().SetPack(nullptr);
    }
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    std::vector<std::string> lines;
    // The sink is in place before the bad table is set, so a line logged at any point from the
    // choice to the second draw is counted.
    platform::os::ScopedDebugSink sink([&lines](std::string_view line) { lines.emplace_back(line); });
    Grading().SetTable(c.table);
    StartTrace();
    SyncAndDraw();
    // The second frame repeats the same bad selection; the single line expected below shows that
    // the refusal is not logged again.
    SyncAndDraw();
    EXPECT_TRUE(DrawTargets().empty());
    EXPECT_EQ(GetPostEffectIndex(), 0);
    ExpectEverywhere({64, 128, 191});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    // The base TearDown would clear these too late: other is a local, so both the update and the
    // draw side must drop its pointer before it is destructed.
    Grading().SetTable(-1);
    Grading().SetPack(nullptr);
    SyncAppActionEffect();
    other.Destruct();
}

// With two tables the valid numbers are 0 and 1, so 2 is the first one past the end. Unlike -1,
// which silently means off, -2 is a refused selection.
const RefusedCase kRefusedCases[] = {
    {"PastThePack", PackKind::kTwoTables, 2, "table 2 is not in the pack (2 tables)"},
    {"Negative", PackKind::kTwoTables, -2, "table -2 is not in the pack"},
    {"NoPack", PackKind::kNone, 0, "no table pack for table 0"},
    {"SmallImage", PackKind::kSmallImage, 0, "table 0 is 16x16, not 256x16"},
    {"HalfHeight", PackKind::kHalfHeight, 0, "table 0 is 256x8, not 256x16"},
};
INSTANTIATE_TEST_SUITE_P(BadSelections, RefusedTables, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& row) { return row.param.name; });

TEST_F(ColorGrading, thePackIsTheResidentTableResourceOnlyOnceItIsBuilt) {
    constexpr FileId kGradingPackFile = 14211;
    ResourceBlocks blocks(kGradingPackFile);
    ASSERT_TRUE(blocks.Ready());
    GetAppActionEffect().SetGradingPack();
    // SetUp left m_pack installed, so null here shows that the call replaces the old pack even
    // when the resource is not there yet.
    EXPECT_EQ(Grading().GetPack(), nullptr);
    blocks.BuildFile(
        datakit::PackBlock(Vyxlib::kBinTexturePack,
                           {{{"grading"}, datakit::ColorGradingPack({datakit::IdentityGradingTable()})}}));
    // Building the file does not update the grading by itself; the pack has to be fetched again.
    GetAppActionEffect().SetGradingPack();
    ASSERT_NE(Grading().GetPack(), nullptr);
    EXPECT_EQ(Grading().GetPack()->GetImageCount(), 1);
    EXPECT_TRUE(CColorGrading::IsTableUsable(Grading().GetPack(), 0));
    // The pack belongs to the blocks of this test, so the pointer is dropped before they go out of
    // scope.
    Grading().SetPack(nullptr);
}

TEST_F(ColorGrading, theSampleDataTablesAreAllUsable) {
    constexpr FileId kGradingPackFile = 14211;
    ResourceBlocks blocks(kGradingPackFile);
    ASSERT_TRUE(blocks.Ready());
    blocks.BuildFile(sampledata::ResidentFileBlock(kGradingPackFile));
    GetAppActionEffect().SetGradingPack();
    ASSERT_NE(Grading().GetPack(), nullptr);
    // Checks the first and last numbers of a twenty-table pack; 20 is then the first one that must
    // be refused.
    for (const std::int32_t table : {0, 19}) {
        EXPECT_TRUE(CColorGrading::IsTableUsable(Grading().GetPack(), table)) << table;
    }
    EXPECT_FALSE(CColorGrading::IsTableUsable(Grading().GetPack(), 20, false));
    Grading().SetPack(nullptr);
}

} // namespace
