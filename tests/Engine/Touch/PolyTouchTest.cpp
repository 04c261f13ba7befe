/*
 * Exercises CPolyTouch around its queries: binding a collision block, building tables over it,
 * reading triangles and parts back, and sharing link buffers. SetupData checks a block, GetSizes
 * tells how much memory the tables take, and BuildData fills memory that the caller supplies;
 * tests that need a ready mesh take a BuiltMesh. The buffer functions are static and work on
 * shared state, so their tests use a fixture that resets it. The last table damages a valid block
 * in one way per row and expects SetupData to refuse it and the later calls to find nothing.
 */
#include "Engine/Touch/PolyTouch.h"

#include "platform/os/DebugLog.h"
#include "tests/Engine/Touch/TouchTestMesh.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

using valkor::test::PrintTo;

using datakit::CollisionMesh;
using datakit::Polygon;
using touchtest::BuiltMesh;

// Two parts: a quad ABCD with a triangular hole; a triangle and a pentagon whose third word is flagged.
CollisionMesh CountedMesh() {
    CollisionMesh mesh;
    mesh.materials = {{"stone", 7}};
    for (int i = 0; i < 12; ++i) {
        // x equals the vertex number, so a test can tell from x alone which of the later vertices
        // it was given.
        mesh.vertices.push_back({static_cast<float>(i), 0.0f, static_cast<float>(i * i % 7)});
    }
    mesh.vertices[0] = {0, 0, 0};
    mesh.vertices[1] = {0, 0, 10};
    mesh.vertices[2] = {10, 0, 10};
    mesh.vertices[3] = {10, 0, 0};
    datakit::CollisionPolygon quad = Polygon({0, 1, 2, 3});
    quad.loops.push_back({4, 5, 6});
    datakit::CollisionObject first{0, {quad}};
    datakit::CollisionObject second{
        0, {Polygon({7, 8, 9}), Polygon({0, 1, 2 | datakit::kCollisionFlag30, 10, 11})}};
    mesh.parts = {{{first}}, {{second}}};
    return mesh;
}

TEST(PolyTouchSizes, matchTheHandCountAndBuildingRefusesOneByteLess) {
    const std::vector<std::uint8_t> block = datakit::CollisionBlock(CountedMesh());
    CPolyTouch touch;
    ASSERT_TRUE(touch.SetupData(block.data(), block.size()));
    std::uint32_t leaves = 0;
    std::int32_t polygons = 0;
    std::uint64_t size = 0;
    touch.GetSizes(&leaves, &polygons, &size);
    // O 2, triangles 2 + 1 + 3, leaf words 4 + 3 + 3 + 5; 60 bytes per polygon with its ground kind.
    EXPECT_EQ(leaves, 15u);
    EXPECT_EQ(polygons, 3);
    // 128 + 180 + 308 = 616 bytes. The flagged word counts here, so the pentagon is sized for 3
    // triangles although the fan yields 2 for it.
    EXPECT_EQ(size, 16u * (2 + 6) + 60u * 3 + 4u * (3 * (2 + 15) + 26));
    std::vector<std::uint32_t> memory(size / 4 + 1);
    // One byte short must fail without marking the mesh built, and must leave the bound block
    // usable, since the same object builds right after.
    EXPECT_FALSE(touch.BuildData(memory.data(), size - 1));
    EXPECT_FALSE(touch.IsBuilt());
    EXPECT_TRUE(touch.BuildData(memory.data(), size));
}

TEST(PolyTouchTriangles, fanTheOutlineAndSkipFlaggedWords) {
    BuiltMesh built(CountedMesh(), {});
    ASSERT_TRUE(built.Ok());
    CPolyTouch& touch = built.Touch();
    Vector4 p[3], n;
    // The hole adds no triangles: four outline words fan into two.
    ASSERT_EQ(touch.GetTriangleCount(0), 2);
    ASSERT_TRUE(touch.GetTriangle(0, 0, p, &n));
    EXPECT_EQ(p[0].z, 0.0f); // A B C
    EXPECT_EQ(p[1].z, 10.0f);
    EXPECT_EQ(p[2].x, 10.0f);
    EXPECT_FLOAT_EQ(n.y, 1.0f);
    ASSERT_TRUE(touch.GetTriangle(0, 1, p, nullptr));
    EXPECT_EQ(p[1].x, 10.0f); // A C D
    EXPECT_EQ(p[1].z, 10.0f);
    EXPECT_EQ(p[2].x, 10.0f);
    EXPECT_EQ(p[2].z, 0.0f);
    // The triangle, then the pentagon without its flagged word: (A B D) and (A D E).
    ASSERT_EQ(touch.GetTriangleCount(1), 3);
    // Triangle 0 of this object is the loose triangle 7 8 9; the pentagon's fan follows it,
    // numbered on through the object.
    ASSERT_TRUE(touch.GetTriangle(1, 1, p, nullptr));
    EXPECT_EQ(p[2].x, 10.0f);
    ASSERT_TRUE(touch.GetTriangle(1, 2, p, nullptr));
    EXPECT_EQ(p[1].x, 10.0f);
    EXPECT_EQ(p[2].x, 11.0f);
    // One past the last triangle, then one past the last object: both are refused.
    EXPECT_FALSE(touch.GetTriangle(1, 3, p, nullptr));
    EXPECT_FALSE(touch.GetTriangle(2, 0, p, nullptr));
}

// The first word is the number of top entries. After it each level stores running ends, not
// counts: 1, 3 stands for 1 and 2 children, 1, 2, 4 for 1, 1 and 2, and 2, 3, 4, 7 for 2, 1, 1 and
// 3. An entry's children therefore run from the previous end up to its own. Descend takes a number
// counted over the whole level, not within the current parent.
TEST(TouchIndexReader, descendsThreeLevelsAndAFourthDescentYieldsNothing) {
    // Two top entries with 1 and 2 children; below them 1, 1 and 2; below those 2, 1, 1 and 3 leaves.
    const std::uint16_t words[] = {2, 1, 3, 1, 2, 4, 2, 3, 4, 7};
    CTouchIndexReader reader;
    reader.Begin(reinterpret_cast<const std::uint8_t*>(words), 2);
    EXPECT_EQ(reader.Count(), 2);
    ASSERT_TRUE(reader.Descend(1));
    EXPECT_EQ(reader.First(), 1);
    EXPECT_EQ(reader.Count(), 2);
    ASSERT_TRUE(reader.Descend(2));
    EXPECT_EQ(reader.First(), 2);
    EXPECT_EQ(reader.Count(), 2);
    // Entry 3 of the last level spans ends 4 to 7, hence first 4 and count 3.
    ASSERT_TRUE(reader.Descend(3));
    EXPECT_EQ(reader.First(), 4);
    EXPECT_EQ(reader.Count(), 3);
    // The index takes 1 + 2 + 3 + 4 = 10 words and its 7 leaves follow, so the next run begins at
    // word 17.
    EXPECT_EQ(reader.NextRunStart(), 17u);
    EXPECT_FALSE(reader.Descend(0));
    EXPECT_EQ(reader.First(), -1);
    EXPECT_EQ(reader.Count(), 0);
}

// The top two bits of a 16-bit word are flags and move up, 15 to 31 and 14 to 30, while the number
// below them stays. In a 32-bit word bit 15 belongs to the number, so width 4 changes nothing.
TEST(PolyTouchWords, sixteenBitFlagsWidenToBitsThirtyAndThirtyOne) {
    EXPECT_EQ(CPolyTouch::WidenWord(0x8005, 2), 0x80000005u);
    EXPECT_EQ(CPolyTouch::WidenWord(0x4005, 2), 0x40000005u);
    EXPECT_EQ(CPolyTouch::WidenWord(0x8005, 4), 0x8005u);
}

TEST(PolyTouchParts, disablingAPartClearsOnlyItsObjects) {
    CollisionMesh mesh;
    mesh.materials = {{"a", 1}, {"b", 2}};
    datakit::CollisionPart parts[3];
    // Objects 0 and 1 go to part 0, 2 and 3 to part 1, and 4 to part 2; materials alternate, so
    // "b" is on objects 1 and 3.
    for (int k = 0; k < 5; ++k) {
        parts[k < 2   ? 0
              : k < 4 ? 1
                      : 2]
            .objects.push_back({static_cast<std::uint32_t>(k % 2),
                                {touchtest::UpQuad(mesh, 10.0f * static_cast<float>(k), 0,
                                                   10.0f * static_cast<float>(k) + 5, 5, 0)}});
    }
    mesh.parts = {parts[0], parts[1], parts[2]};
    BuiltMesh built(mesh, {});
    ASSERT_TRUE(built.Ok());
    CPolyTouch& touch = built.Touch();
    touch.SetPartEnable(1, false);
    EXPECT_TRUE(touch.IsPartEnable(0));
    EXPECT_FALSE(touch.IsPartEnable(1));
    EXPECT_TRUE(touch.IsPartEnable(2));
    EXPECT_FALSE(touch.IsPartEnable(3));
    touch.SetPartEnable(7, false); // out of range: nothing
    EXPECT_TRUE(touch.IsPartEnable(2));
    std::int32_t first = 0, end = 0;
    ASSERT_TRUE(touch.GetPartPolygonRange(1, &first, &end));
    // The range is half open: part 1 owns polygons 2 and 3.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(end, 4);
    touch.SetAttributeByName(5, "b");
    EXPECT_EQ(touch.GetObjectAttribute(0), -1);
    EXPECT_EQ(touch.GetObjectAttribute(1), 5);
    // Object 3 lies in the disabled part 1 and still receives the attribute.
    EXPECT_EQ(touch.GetObjectAttribute(3), 5);
    touch.SetAttributeByName(6, "none"); // no entry: no object
    EXPECT_EQ(touch.GetObjectAttribute(0), -1);
    touch.DisableAll();
    EXPECT_FALSE(touch.IsPartEnable(0));
    Vector4 lo, hi;
    // Bounds ignore the enable state: with everything off they still reach the last quad's far
    // edge, 10 * 4 + 5.
    touch.GetBounds(&lo, &hi);
    EXPECT_EQ(lo.x, 0.0f);
    EXPECT_EQ(hi.x, 45.0f);
}

// Runs after the test body's locals are gone, even when an ASSERT has left the body early. Without
// the reset, the shared pointers would still refer to a destroyed mesh and block in the next test.
class SharedBuffers : public testing::Test {
protected:
    ~SharedBuffers() override {
        CPolyTouch::ResetBuffers();
        CPolyTouch::SetCurrentData(nullptr);
    }
};

TEST_F(SharedBuffers, nineAreHandedOutTheTenthIsRefusedAndABadNumberFreesNothing) {
    BuiltMesh built(CountedMesh(), {});
    ASSERT_TRUE(built.Ok());
    CPolyTouch::SetCurrentData(&built.Touch());
    // A buffer holds one link per polygon plus one more, 4 links of 8 bytes here; nine such
    // buffers of 32 bytes make 288.
    ASSERT_EQ(CPolyTouch::GetBufferSize(), (3u + 1) * 72);
    std::vector<std::uint8_t> block(CPolyTouch::GetBufferSize());
    CPolyTouch::SetBuffer(block.data());
    for (std::int32_t i = 0; i < kTouchBufferCount; ++i) {
        ASSERT_EQ(CPolyTouch::LockBuffer(), i);
        TouchLink* links = CPolyTouch::GetBuffer(i);
        ASSERT_EQ(reinterpret_cast<std::uint8_t*>(links), block.data() + 32 * i);
        EXPECT_EQ(links[3].next, -1);
    }
    EXPECT_EQ(CPolyTouch::LockBuffer(), -1);
    std::string log;
    {
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        // Numbers just outside 0..8 must be logged and free nothing, which the next LockBuffer
        // shows by still returning -1.
        CPolyTouch::UnlockBuffer(9);
        CPolyTouch::UnlockBuffer(-1);
    }
    EXPECT_NE(log.find("CPolyTouch::UnlockBuffer"), std::string::npos);
    EXPECT_EQ(CPolyTouch::LockBuffer(), -1);
    CPolyTouch::UnlockBuffer(4);
    EXPECT_EQ(CPolyTouch::LockBuffer(), 4);
}

TEST_F(SharedBuffers, numbersComeWithoutCarvingButTheirQueriesFindNothing) {
    BuiltMesh built(CountedMesh(), {});
    ASSERT_TRUE(built.Ok());
    const std::int32_t number = CPolyTouch::LockBuffer();
    EXPECT_EQ(number, 0);
    EXPECT_EQ(CPolyTouch::GetBuffer(number), nullptr);
    // Taking a number needs no memory behind it, so GetBuffer can give null, and a query given
    // null links reports no hit. The same segment does hit with the mesh's own links below.
    EXPECT_FALSE(built.Touch().QuerySegment(CPolyTouch::GetBuffer(number), nullptr, touchtest::V(1, 1, 1),
                                            touchtest::V(1, -1, 1), kTouchDefaultMask));
    EXPECT_TRUE(built.Touch().QuerySegment(built.Links(), nullptr, touchtest::V(1, 1, 1),
                                           touchtest::V(1, -1, 1), kTouchDefaultMask));
}

TEST_F(SharedBuffers, theWaitingTakeReturnsOnceABufferIsFreed) {
    for (std::int32_t i = 0; i < kTouchBufferCount; ++i) {
        ASSERT_EQ(CPolyTouch::LockBuffer(), i);
    }
    std::int32_t taken = -2;
    std::thread waiter([&] { taken = CPolyTouch::LockBufferWait(); });
    // It does not matter whether the waiter is already blocked: if it starts late, it finds buffer
    // 6 free at once. The result is read after join, so the two threads do not race on it.
    CPolyTouch::UnlockBuffer(6);
    waiter.join();
    EXPECT_EQ(taken, 6);
}

// A small valid block with two parts and a grid, then one field broken per row.
struct BrokenCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    void (*breakIt)(std::vector<std::uint8_t>& block, const datakit::CollisionBlockLayout& layout);
};

// The caller must keep at + 4 within the block; nothing is checked here.
void Put32(std::vector<std::uint8_t>& block, std::size_t at, std::uint32_t value) {
    std::memcpy(block.data() + at, &value, 4);
}

// Several values are the first invalid one: two quads give vertices 0 to 7, so 8 is out; two
// objects make object 2 out, and one polygon per object makes polygon 1 out.
const BrokenCase kBrokenCases[] = {
    {"emptyPartIndex", [](auto& b, const auto& l) { Put32(b, l.partIndex, 0); }},
    {"partCountPastTheBlock", [](auto& b, const auto& l) { Put32(b, l.partIndex, 0xFFFFFFF0u); }},
    {"objectTotalsFalling", [](auto& b, const auto& l) { Put32(b, l.partIndex + 8, 0); }},
    {"materialCountPastTheBlock", [](auto& b, const auto&) { Put32(b, 4, 0x10000000u); }},
    {"vertexCountPastTheBlock", [](auto& b, const auto&) { Put32(b, 8, 1000000); }},
    {"polygonOffsetsNotAscending",
     [](auto& b, const auto& l) { Put32(b, l.objectTable + 4, static_cast<std::uint32_t>(b.size())); }},
    {"outlineUnderThreeWords", [](auto& b, const auto& l) { Put32(b, l.objectData[0] + 8, 2); }},
    {"vertexNumberPastTheVertices", [](auto& b, const auto& l) { Put32(b, l.objectData[0] + 12, 8); }},
    {"gridCellSizeZero", [](auto& b, const auto& l) { Put32(b, l.grid + 8, 0); }},
    {"gridCellSizeNegative", [](auto& b, const auto& l) { Put32(b, l.grid + 8, 0xBF800000u); }},
    {"gridCellsDifferFromColumnsAndRows", [](auto& b, const auto& l) { Put32(b, l.grid + 12, 7); }},
    {"gridPastTheBlock", [](auto& b, const auto& l) { b.resize(l.grid + 12); }},
    // Zero cells agree with any number of rows: a query once walked all 855 million of them.
    {"gridWithoutColumns",
     [](auto& b, const auto& l) {
         Put32(b, l.grid + 12, 0);
         Put32(b, l.grid + 16, 855638016u);
         Put32(b, l.grid + 20, 0);
     }},
    {"gridPairsPastTheBlock", [](auto& b, const auto& l) { b.resize(l.gridPairs + 4); }},
    {"pairNamesAPolygonBeyondItsObject", [](auto& b, const auto& l) { Put32(b, l.gridPairs + 4, 1); }},
    {"pairNamesAnObjectBeyondTheTable", [](auto& b, const auto& l) { Put32(b, l.gridPairs, 2); }},
};

class BrokenBlock : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBlock, bindsAsNothingWithOneLogLine) {
    CollisionMesh mesh;
    mesh.materials = {{"stone", 1}};
    mesh.parts = {{{{0, {touchtest::UpQuad(mesh, 0, 0, 10, 10, 0)}}}},
                  {{{0, {touchtest::UpQuad(mesh, 10, 0, 20, 10, 0)}}}}};
    datakit::CollisionBlockLayout layout;
    // Wide words matter: Put32 replaces four bytes, which would cover two words of a 16-bit block.
    std::vector<std::uint8_t> block = datakit::CollisionBlock(mesh, {true, 10.0f}, &layout);
    {
        CPolyTouch intact;
        // Proves the block binds before the damage, so the refusal below comes from the row's
        // change alone.
        ASSERT_TRUE(intact.SetupData(block.data(), block.size()));
    }
    GetParam().breakIt(block, layout);
    std::string log;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    CPolyTouch touch;
    EXPECT_FALSE(touch.SetupData(block.data(), block.size()));
    EXPECT_EQ(touch.GetPolygonCount(), 0);
    EXPECT_NE(log.find("CPolyTouch::BindData"), std::string::npos);
    std::vector<std::uint32_t> memory(64);
    EXPECT_FALSE(touch.BuildData(memory.data(), memory.size() * 4));
    // Room for the two polygons and the extra link. The segment would cross the first quad if the
    // block had been bound.
    TouchLink links[4] = {};
    EXPECT_FALSE(touch.QuerySegment(links, nullptr, touchtest::V(5, 1, 5), touchtest::V(5, -1, 5), ~0u));
}

INSTANTIATE_TEST_SUITE_P(Rows, BrokenBlock, testing::ValuesIn(kBrokenCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
