// Route-graph queries over layers the data kit builds: the node under a point, next hops, lengths and hop
// counts (a damaged table that cycles included), free radii, and the downward ray against small triangles.

#include "Game/Obj/Brain/RouteGraphQuery.h"
#include "tools/datakit/RouteGraphLayerWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using datakit::RouteEdgeDesc;
using datakit::RouteNodeDesc;

// A square area of half size h around (x, z) at height y, wound to face up.
std::vector<std::array<float, 3>> Square(float x, float z, float h, float y) {
    // The corners run so that the first edge crossed with the second points to +y. In the reverse
    // order the area would face down, and a downward ray would pass through it.
    return {{x - h, y, z - h}, {x - h, y, z + h}, {x + h, y, z + h}, {x + h, y, z - h}};
}

// A node at (x, 0, 0) without an area.
RouteNodeDesc At(float x) {
    RouteNodeDesc node;
    node.pos = {x, 0.0f, 0.0f};
    return node;
}

// Owns the arrays and a view of raw pointers into them. A copied object's view would still point
// into the source's arrays until View() ran on it; Rooms() returns its layer built in place, so
// nothing is copied there.
class RouteLayer {
public:
    RouteLayer(const std::vector<RouteNodeDesc>& nodes, const std::vector<RouteEdgeDesc>& edges)
        : m_arrays(datakit::RouteGraphLayer(nodes, edges)) {
        View();
    }
    const RouteLayerView& Get() const { return m_view; }
    datakit::RouteLayerArrays& Arrays() { return m_arrays; }
    // Must run again after any change that moves or resizes an array. Edits in place, such as
    // those through Node() or to the table bytes, show up without it.
    void View() {
        m_view.header = reinterpret_cast<const RouteLayerHeader*>(m_arrays.header.data());
        m_view.nodes = reinterpret_cast<const RouteNode*>(m_arrays.nodes.data());
        m_view.edgeTargets = reinterpret_cast<const std::uint16_t*>(m_arrays.edgeTargets.data());
        m_view.edgeTargetCount = m_arrays.edgeCount;
        m_view.edgeLengths = reinterpret_cast<const float*>(m_arrays.edgeLengths.data());
        m_view.edgeLengthCount = m_arrays.edgeCount;
        m_view.polyIndices = reinterpret_cast<const std::uint16_t*>(m_arrays.polyIndices.data());
        m_view.polyIndexCount = m_arrays.polyIndexCount;
        m_view.polys = reinterpret_cast<const RoutePoly*>(m_arrays.polys.data());
        m_view.verts = m_arrays.verts.data();
        m_view.vertCount = m_arrays.vertCount;
        m_view.tables = m_arrays.tables.data();
        m_view.tableBytes = m_arrays.tables.size();
    }
    // Writes to the same bytes the view reads, which lets a test damage one field of a built
    // layer. The index is not checked.
    RouteNode& Node(std::size_t n) { return reinterpret_cast<RouteNode*>(m_arrays.nodes.data())[n]; }

private:
    datakit::RouteLayerArrays m_arrays;
    RouteLayerView m_view;
};

// Node 0 a wide floor at y 0, node 1 a ledge at y 2 over its middle, node 2 far off without an area,
// node 3 alone; a chain 0 - 1 - 2 of lengths 2 and 3.
RouteLayer Rooms() {
    return RouteLayer({{{0, 0, 0}, 25.0f, 'A', Square(0, 0, 5, 0)},
                       {{0, 2, 0}, 1.0f, 'J', Square(0, 0, 2, 2)},
                       {{50, 0, 0}, 0.0f, 'A', {}},
                       {{-50, 0, 0}, 0.0f, 0, {}}},
                      {{0, 1, 2.0f}, {1, 2, 3.0f}});
}

TEST(RouteFindNode, theAreaNearerBelowWinsAndOutsideTheNearestCentre) {
    const RouteLayer layer = Rooms();
    EXPECT_EQ(RouteGraphFindNode(layer.Get(), {0, 3, 0, 1}), 1) << "the ledge lies nearer below";
    EXPECT_EQ(RouteGraphFindNode(layer.Get(), {4, 3, 0, 1}), 0) << "only the floor is below";
    // Outside every area the nearest centre decides: node 2 is 10 away and node 0 is 40.
    EXPECT_EQ(RouteGraphFindNode(layer.Get(), {40, 0, 0, 1}), 2) << "outside every area";
    EXPECT_EQ(RouteGraphFindNodeFiltered(layer.Get(), {0, 3, 0, 1}), 0) << "'J' is left out";
    // Node 3 is nearest at 10 but has kind 0, so the floor's centre at 40 wins over node 2 at 90.
    EXPECT_EQ(RouteGraphFindNodeFiltered(layer.Get(), {-40, 0, 0, 1}), 0) << "kind 0 is left out";
    EXPECT_EQ(RouteGraphFindNode(RouteLayerView{}, {0, 0, 0, 1}), -1);
}

TEST(RouteHops, lengthsAndCountsFollowTheTable) {
    const RouteLayer layer = Rooms();
    EXPECT_EQ(RouteGraphNextNode(layer.Get(), 0, 2, 0), 1);
    // Each edge is given once, yet the layer can be walked both ways.
    EXPECT_EQ(RouteGraphNextNode(layer.Get(), 2, 0, 0), 1);
    EXPECT_FLOAT_EQ(RouteGraphPathLength(layer.Get(), 0, 2, 0), 5.0f);
    EXPECT_EQ(RouteGraphStepCount(layer.Get(), 0, 2, 0), 2u);
    EXPECT_EQ(RouteGraphStepCount(layer.Get(), 1, 0, 0), 1u);
    EXPECT_EQ(RouteGraphGetHeader(layer.Get())->nodeCount, 4);
}

struct NoRouteCase {
    const char* name;
    std::int32_t a, b, table;
};
// Each row breaks one thing. Node 3 has no edges, node 4 is one past the four nodes, and table 1
// is one past the only table; the table rows use 0 to 2, which has a route in table 0. A node's
// route to itself also counts as none, not as a length of 0.
const NoRouteCase kNoRoutes[] = {
    {"code7", 0, 3, 0},         {"toItself", 1, 1, 0},          {"nodePastTheLayer", 0, 4, 0},
    {"negativeNode", -1, 0, 0}, {"tablePastTheLayer", 0, 2, 1}, {"negativeTable", 0, 2, -1},
};
class NoRoute : public testing::TestWithParam<NoRouteCase> {};

TEST_P(NoRoute, answersNone) {
    const RouteLayer layer = Rooms();
    const NoRouteCase& row = GetParam();
    EXPECT_EQ(RouteGraphNextNode(layer.Get(), row.a, row.b, row.table), -1);
    EXPECT_EQ(RouteGraphPathLength(layer.Get(), row.a, row.b, row.table), -1.0f);
    // The count is unsigned, so its mark for no route is all bits set where the other two use -1.
    EXPECT_EQ(RouteGraphStepCount(layer.Get(), row.a, row.b, row.table), 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Rows, NoRoute, testing::ValuesIn(kNoRoutes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RouteHops, aTableThatCyclesEndsWithNone) {
    RouteLayer layer({At(0), At(1), At(2), At(3)}, {{0, 1, 1.0f}, {1, 2, 1.0f}, {2, 3, 1.0f}});
    // Node 2's edges: 0 back to 1, 1 on to 3. Send it back: 1 and 2 then hand the walk to each other.
    datakit::SetRouteCode(layer.Arrays().tables, 4, 2, 3, 0);
    // A single hop only reads the table and still answers. The walks from 0 would go 1, 2, 1, 2
    // without end, so they have to give up by themselves.
    EXPECT_EQ(RouteGraphNextNode(layer.Get(), 2, 3, 0), 1);
    EXPECT_EQ(RouteGraphPathLength(layer.Get(), 0, 3, 0), -1.0f);
    EXPECT_EQ(RouteGraphStepCount(layer.Get(), 0, 3, 0), 0xFFFFFFFFu);
}

TEST(RouteHops, edgeIndicesPastTheArraysAnswerNone) {
    RouteLayer layer = Rooms();
    // The index comes from the layer's data, so it must be checked against the edge count before a
    // target is read.
    layer.Node(0).firstEdge = 1000;
    EXPECT_EQ(RouteGraphNextNode(layer.Get(), 0, 2, 0), -1);
    EXPECT_EQ(RouteGraphStepCount(layer.Get(), 0, 2, 0), 0xFFFFFFFFu);
    // Restored so that the negative length index is the only damage left. Targets and lengths have
    // separate start indices, which is why counting still works.
    layer.Node(0).firstEdge = 0;
    layer.Node(0).firstLength = -4;
    EXPECT_EQ(RouteGraphPathLength(layer.Get(), 0, 2, 0), -1.0f);
    EXPECT_EQ(RouteGraphStepCount(layer.Get(), 0, 2, 0), 2u) << "counting needs no lengths";
}

TEST(RouteFreeRadius, shrinksUntilEveryDirectionStandsOnTheArea) {
    RouteLayer layer = Rooms();
    // Half size 5: the unnormalised diagonals reach 5 in x and z at r 5.
    EXPECT_NEAR(RouteGraphNodeFreeRadius(layer.Get(), 0), 5.0f, 0.11f);
    // The result may fall short of the true radius by about one step of 0.1, but it must not
    // exceed it.
    EXPECT_LE(RouteGraphNodeFreeRadius(layer.Get(), 0), 5.0f);
    // Size 0 tests the centre once.
    layer.Node(0).size = 0.0f;
    EXPECT_EQ(RouteGraphNodeFreeRadius(layer.Get(), 0), 0.0f);
    // A radius of 0 means that the centre stands on an area, while -1 means that not even the
    // centre does.
    EXPECT_EQ(RouteGraphNodeFreeRadius(layer.Get(), 2), -1.0f) << "no area under its centre";
    // Taking a step from infinity leaves infinity, so a search that shrank from it would never
    // end.
    layer.Node(0).size = std::numeric_limits<float>::infinity();
    EXPECT_EQ(RouteGraphNodeFreeRadius(layer.Get(), 0), -1.0f);
    layer.Node(0).size = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(RouteGraphNodeFreeRadius(layer.Get(), 0), -1.0f);
    // Neighbouring floats near 1e30 are about 7.6e22 apart, so subtracting 0.1 gives the same
    // number back.
    layer.Node(0).size = 1.0e30f; // steps of 0.1 no longer change r: the search still ends
    EXPECT_EQ(RouteGraphNodeFreeRadius(layer.Get(), 0), -1.0f);
    EXPECT_EQ(RouteGraphNodeFreeRadius(layer.Get(), 9), -1.0f);
}

struct RayCase {
    const char* name;
    float x, z;
    bool hits;
};
// With sides this short the determinant for a straight-down ray is only 0.01 * 0.01 = 1e-4. A
// fixed cutoff for parallel rays above that would reject real hits.
constexpr float kSide = 0.01f;
constexpr float kEps = 1.0e-4f;
// BC is the line x + z = 0.01. The inside point adds up to 0.0098 and the outside one to 0.0102;
// the other rows step over x = 0 and z = 0.
const RayCase kRayCases[] = {
    {"insideEdgeAB", kEps, kSide / 2, true},
    {"outsideEdgeAB", -kEps, kSide / 2, false},
    {"insideEdgeAC", kSide / 2, kEps, true},
    {"outsideEdgeAC", kSide / 2, -kEps, false},
    {"insideEdgeBC", kSide / 2 - kEps, kSide / 2 - kEps, true},
    {"outsideEdgeBC", kSide / 2 + kEps, kSide / 2 + kEps, false},
};
class SmallTriangle : public testing::TestWithParam<RayCase> {};

TEST_P(SmallTriangle, isHitJustInsideEachEdgeAndMissedJustOutside) {
    const float a[3] = {0, 0, 0};
    const float b[3] = {0, 0, kSide};
    const float c[3] = {kSide, 0, 0};
    // Starting at the largest float keeps the distance test from rejecting a hit, so only the
    // edges decide.
    float best = std::numeric_limits<float>::max();
    EXPECT_EQ(RayTriangleHit({GetParam().x, 1, GetParam().z, 1}, {0, -1, 0, 1}, a, b, c, &best),
              GetParam().hits);
    if (GetParam().hits) {
        // The ray starts at height 1 and goes straight down with unit length, so it meets the
        // plane at distance 1.
        EXPECT_NEAR(best, 1.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SmallTriangle, testing::ValuesIn(kRayCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RayTriangle, rejectsBehindTheOriginFarterThanBestAndFacingAway) {
    const float a[3] = {0, 0, 0};
    const float b[3] = {0, 0, 1};
    const float c[3] = {1, 0, 0};
    float best = std::numeric_limits<float>::max();
    EXPECT_FALSE(RayTriangleHit({0.2f, -1, 0.2f, 1}, {0, -1, 0, 1}, a, b, c, &best)) << "behind the origin";
    // The hit at distance 1 is now farther than the best so far. It must be refused and leave best
    // as it was, so that a search over many triangles keeps its nearest hit.
    best = 0.5f;
    EXPECT_FALSE(RayTriangleHit({0.2f, 1, 0.2f, 1}, {0, -1, 0, 1}, a, b, c, &best));
    EXPECT_EQ(best, 0.5f);
    // Raised above 1 so that distance no longer rejects the ray. Swapping b and c turns the
    // triangle over, which leaves its facing as the only reason to miss.
    best = 5.0f;
    EXPECT_FALSE(RayTriangleHit({0.2f, 1, 0.2f, 1}, {0, -1, 0, 1}, a, c, b, &best)) << "facing away";
}

} // namespace
