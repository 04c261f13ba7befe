/*
 * Checks height lookups on a small two-layer grid whose answers can be worked out by hand. The
 * writer turns a few cells into a byte block, HeightGrid binds to it, and the tests compare
 * heights at chosen points with literals. The fixture binds an intact block before a test body
 * runs; the bind test patches or shortens copies instead and expects a refusal.
 */
#include "Engine/Touch/HeightGrid.h"

#include "tests/support/LogText.h"
#include "tools/datakit/HeightGridWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using datakit::HeightCell;
using datakit::HeightLayer;

// Attribute byte of a cell without ground; the height stored beside it is not reported.
constexpr std::uint8_t kNone = 255;

// Two layers 4 units thick over base 1, cells of 2 x 2 units from (0, 0); heights in hundredths.
// Layer 0: a 2 x 2 floor at 0.5, 1.0 / 1.5, 2.0 (attributes 1..4). Layer 1: one row; its first cell has
// no ground (so the floor below shows through), its second is a ledge 0.25 above the layer's base.
std::vector<std::uint8_t> TwoLayers(datakit::HeightGridLayout* layout = nullptr) {
    datakit::HeightGridParams params;
    params.baseHeight = 1.0f;
    params.cellX = 2.0f;
    params.cellZ = 2.0f;
    params.layerThickness = 4.0f;
    // Cells run along x first, then z: the second covers x 2..4, z 0..2 and the third x 0..2, z
    // 2..4.
    HeightLayer floor{0.0f, 0.0f, 2, 2, {{50, 1}, {100, 2}, {150, 3}, {200, 4}}};
    HeightLayer ledge{0.0f, 0.0f, 2, 1, {{0, kNone}, {25, 7}}};
    return datakit::BuildHeightGrid(params, {floor, ledge}, layout);
}

class HeightGridTest : public testing::Test {
protected:
    void SetUp() override {
        m_block = TwoLayers();
        ASSERT_TRUE(m_grid.Bind(m_block.data(), m_block.size()));
    }
    std::vector<std::uint8_t> m_block;
    HeightGrid m_grid;
};

TEST_F(HeightGridTest, findsTheHighestGroundAtOrBelowThePoint) {
    struct Row {
        const char* what;
        float x, y, z;
        float height;
        std::int32_t attribute;
    };
    // With base 1 and thickness 4, y 5.5 falls in layer 1, as (5.5 - 1) / 4 is 1.125, and the
    // ledge gives 1 + 4 + 0.25 = 5.25. Where layer 1 has a hole or no cell, the search goes on in
    // layer 0. 1e30 fits no integer layer number, so it has to be limited to the top layer.
    const Row rows[] = {
        {"the floor's first cell", 0.5f, 2.0f, 0.5f, 1.5f, 1},
        {"the floor's last cell", 3.5f, 2.0f, 3.5f, 3.0f, 4},
        {"the ledge from its own layer", 2.5f, 5.5f, 0.5f, 5.25f, 7},
        {"a hole in layer 1 shows the floor below", 0.5f, 5.5f, 0.5f, 1.5f, 1},
        {"the ledge's layer has no second row", 2.5f, 5.5f, 2.5f, 3.0f, 4},
        {"far above every layer walks down into the top one", 2.5f, 1e30f, 0.5f, 5.25f, 7},
    };
    for (const Row& row : rows) {
        std::int32_t attribute = -1;
        EXPECT_FLOAT_EQ(m_grid.GetHeight(row.x, row.y, row.z, &attribute), row.height) << row.what;
        EXPECT_EQ(attribute, row.attribute) << row.what;
    }
    EXPECT_FLOAT_EQ(m_grid.GetHeight(Vector4{3.5f, 2.0f, 3.5f, 1.0f}), 3.0f) << "the vector form";
}

TEST_F(HeightGridTest, answersNoGroundOffTheGridAndBelowItsBase) {
    struct Row {
        const char* what;
        float x, y, z;
    };
    // Upper edges are exclusive: two cells of 2 units end just short of 4. NaN fails every ordered
    // comparison, so a check that merely rejects too small and too large would let it through.
    const Row rows[] = {
        {"just below the base height", 0.5f, 0.999f, 0.5f},
        {"before the layers' origin", -0.1f, 2.0f, 0.5f},
        {"past the last column", 4.0f, 2.0f, 0.5f},
        {"past the last row", 0.5f, 2.0f, 4.0f},
        {"not a number", 0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Row& row : rows) {
        std::int32_t attribute = -1;
        EXPECT_EQ(m_grid.GetHeight(row.x, row.y, row.z, &attribute), HeightGrid::kNoGround) << row.what;
        EXPECT_EQ(attribute, -1) << row.what << ": the attribute is left alone";
    }
}

TEST_F(HeightGridTest, theSmoothHeightBlendsFourCellsAndMeetsEachOnItsCorner) {
    EXPECT_FLOAT_EQ(m_grid.GetHeightSmooth(0.0f, 2.0f, 0.0f), 1.5f) << "on a corner: that cell";
    EXPECT_FLOAT_EQ(m_grid.GetHeightSmooth(1.0f, 2.0f, 0.0f), 1.75f) << "half way along x";
    EXPECT_FLOAT_EQ(m_grid.GetHeightSmooth(1.0f, 2.0f, 1.0f), 2.25f) << "the middle of four";
    // Three of the four corners around (3, 3) are off the grid and bring in the huge negative
    // no-ground value at a quarter weight each, so a caller cannot rely on equality with kNoGround
    // here. At x -1 the point's own cell is off the grid and the exact constant comes back.
    EXPECT_LT(m_grid.GetHeightSmooth(3.0f, 2.0f, 3.0f), -1e37f) << "a corner off the grid drags it down";
    EXPECT_EQ(m_grid.GetHeightSmooth(-1.0f, 2.0f, 0.0f), HeightGrid::kNoGround);
}

TEST(HeightGridBind, refusesBrokenBlocksAndEmptiesOnNull) {
    datakit::HeightGridLayout layout;
    const std::vector<std::uint8_t> good = TwoLayers(&layout);
    constexpr std::size_t kNoPatch = ~std::size_t{0};
    struct Row {
        const char* what;
        std::size_t at; // where `value` overwrites four bytes, kNoPatch for none
        std::uint32_t value;
        std::size_t cut; // bytes taken off the end
    };
    // 0xFFFFFFF0 plus a small size wraps in 32 bits, and 0x40000000 records of 20 bytes come to 0
    // modulo 2^32, so bounds checks in 32-bit arithmetic would accept both. 0xBF800000 is -1.0f.
    const Row rows[] = {
        {"another magic", 0, 0x00424749u, 0},
        {"version 1", 4, 0x00010000u, 0},
        {"the parameters past the end", 8, 0xFFFFFFF0u, 0},
        {"a layer count past the table", layout.paramsAt + 28, 0x40000000u, 0},
        {"a layer's cells past the end", layout.layersAt + 20 + 16, 0xFFFFFFF0u, 0},
        {"a cell count past the block", layout.layersAt + 8, 0x10000u, 0},
        {"a zero layer thickness", layout.paramsAt + 20, 0, 0},
        {"a negative cell size", layout.paramsAt + 16, 0xBF800000u, 0},
        {"a block cut inside the cells", kNoPatch, 0, 1},
        {"shorter than its header", kNoPatch, 0, good.size() - 8},
    };
    for (const Row& row : rows) {
        std::vector<std::uint8_t> bytes = good;
        if (row.at != kNoPatch) {
            std::memcpy(bytes.data() + row.at, &row.value, sizeof(row.value));
        }
        bytes.resize(bytes.size() - row.cut);
        valkor::test::LogText log;
        HeightGrid grid;
        EXPECT_FALSE(grid.Bind(bytes.data(), bytes.size())) << row.what;
        EXPECT_FALSE(grid.IsBound()) << row.what;
        EXPECT_TRUE(log.Has("HeightGrid")) << row.what;
        EXPECT_EQ(grid.GetHeight(0.5f, 2.0f, 0.5f), HeightGrid::kNoGround) << row.what;
    }
    HeightGrid grid;
    ASSERT_TRUE(grid.Bind(good.data(), good.size()));
    // Binding null succeeds but leaves the grid unbound, dropping the good block: a release, not
    // an error.
    EXPECT_TRUE(grid.Bind(nullptr, 0));
    EXPECT_FALSE(grid.IsBound());
    EXPECT_EQ(grid.GetHeight(0.5f, 2.0f, 0.5f), HeightGrid::kNoGround);
}

} // namespace
