// Colour grading on the post-effect buffers: off leaves everything alone, an identity table keeps the
// image, an inverting one inverts it, and a table the pack lacks leaves the image ungraded.
#include "GameRender/ColorGrading.h"
#include "Engine/File/BinBlock.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"
#include "tests/GameRender/GamePostFixture.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ColorGradingPackWriter.h"

namespace {

class ColorGrading : public GamePostFixture {
protected:
    void SetUp() override {
        GamePostFixture::SetUp();
        m_packBytes = datakit::ColorGradingPack(
            {datakit::IdentityGradingTable(), datakit::MakeGradingTable([](float r, float g, float b) {
                 return std::array<float, 3>{1.0f - r, 1.0f - g, 1.0f - b};
             })});
        ASSERT_TRUE(m_pack.Construct(m_packBytes.data(), m_packBytes.size()));
        ASSERT_EQ(m_pack.GetImageCount(), 2);
        Grading().SetPack(&m_pack);
    }
    void TearDown() override {
        Grading().SetTable(-1);
        Grading().SetPack(nullptr);
        m_pack.Destruct();
        GamePostFixture::TearDown();
    }
    static CColorGrading& Grading() { return GetAppActionEffect().GetColorGrading(); }
    void DrawGrading() { Grading().Draw(GetPostEffectBuffer()->GetTexture(), &m_device); }

    std::vector<std::uint8_t> m_packBytes;
    Vyxlib::CTexture m_pack;
};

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
    StartTrace();
    DrawGrading();
    EXPECT_TRUE(DrawTargets().empty());
    EXPECT_EQ(GetPostEffectIndex(), 0);
}

struct GradeCase {
    std::int32_t table;
    float r, g, b;
    int wanted[3];
};

class ColorGradingPixels : public ColorGrading, public testing::WithParamInterface<GradeCase> {};

TEST_P(ColorGradingPixels, theTableRecoloursTheImageIntoTheOtherBuffer) {
    const GradeCase& c = GetParam();
    FillCurrentBuffer(c.r, c.g, c.b);
    Grading().SetTable(c.table);
    DrawGrading();
    EXPECT_EQ(GetPostEffectIndex(), 1);
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{320u, 180u}, std::pair{639u, 359u}}) {
        const std::array<int, 4> pixel = CurrentPixel(x, y);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(pixel[static_cast<std::size_t>(i)], c.wanted[i], 2) << "channel " << i << " at " << x;
        }
        EXPECT_EQ(pixel[3], 255);
    }
}

const GradeCase kGradeCases[] = {
    {0, 0.0f, 0.0f, 0.0f, {0, 0, 0}},        {0, 1.0f, 1.0f, 1.0f, {255, 255, 255}},
    {0, 0.25f, 0.5f, 0.75f, {64, 128, 191}}, {0, 0.1f, 0.9f, 0.33f, {26, 230, 84}},
    {1, 0.25f, 0.5f, 0.75f, {191, 127, 64}},
};
INSTANTIATE_TEST_SUITE_P(IdentityAndInverse, ColorGradingPixels, testing::ValuesIn(kGradeCases));

TEST_F(ColorGrading, aTableBeyondThePackLeavesTheImageUngraded) {
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    Grading().SetTable(2);
    DrawGrading();
    EXPECT_EQ(GetPostEffectIndex(), 0);
    EXPECT_NE(log.find("table 2 is not in the pack"), std::string::npos);
}

TEST_F(ColorGrading, thePackIsTheResidentTableResourceOnlyOnceItIsBuilt) {
    constexpr FileId kGradingPackFile = 14211;
    ResourceBlocks blocks(kGradingPackFile);
    ASSERT_TRUE(blocks.Ready());
    GetAppActionEffect().SetGradingPack();
    EXPECT_EQ(Grading().GetPack(), nullptr);
    blocks.BuildFile(
        datakit::PackBlock(Vyxlib::kBinTexturePack,
                           {{{"grading"}, datakit::ColorGradingPack({datakit::IdentityGradingTable()})}}));
    GetAppActionEffect().SetGradingPack();
    ASSERT_NE(Grading().GetPack(), nullptr);
    EXPECT_EQ(Grading().GetPack()->GetImageCount(), 1);
    EXPECT_EQ(Grading().GetPack()->GetWidth(0), 256u);
    Grading().SetPack(nullptr);
}

} // namespace
