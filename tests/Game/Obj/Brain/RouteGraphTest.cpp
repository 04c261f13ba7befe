/*
 * Builds route blocks in memory with the data kit's writer, binds them to a CRouteGraph through
 * SetData and checks the answers to node and route queries. Most tests use a straight row of
 * nodes, so the expected hops and lengths can be worked out by hand. Others alter the content
 * before writing, or the bytes and size afterwards, to reach single table entries and refusals.
 * The graph is bound by pointer, so a block has to outlive the queries made on it.
 */
#include "Game/Obj/Brain/RouteGraph.h"
#include "tools/datakit/AIFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A square floor cell of side 2 around (x, z), wound so the downward ray meets it.
std::vector<std::array<float, 3>> Cell(float x, float z) {
    // Cells of side 2 around centres 2 apart share their edges, so a row of them leaves no gap in
    // the floor.
    return {{x - 1, 0, z - 1}, {x - 1, 0, z + 1}, {x + 1, 0, z + 1}, {x + 1, 0, z - 1}};
}

// `n` nodes in a row along x, each linked to its neighbours.
datakit::RouteBlockContent Row(std::int32_t n) {
    datakit::RouteBlockContent c;
    for (std::int32_t i = 0; i < n; ++i) {
        datakit::RouteNodeContent node;
        node.pos[0] = 2.0f * static_cast<float>(i);
        node.freeArea = 0.25f;
        // The order of the list matters, because a route code is a place in it. An inner node has
        // its left neighbour at place 0 and its right one at place 1; node 0 has only its right
        // one, at place 0.
        if (i > 0) {
            node.neighbours.push_back(static_cast<std::uint16_t>(i - 1));
        }
        if (i + 1 < n) {
            node.neighbours.push_back(static_cast<std::uint16_t>(i + 1));
        }
        node.polygon = Cell(node.pos[0], 0.0f);
        c.nodes.push_back(node);
    }
    return c;
}

TEST(RouteGraph, AFreshGraphAnswersNone) {
    CRouteGraph graph;
    EXPECT_FALSE(graph.IsValid());
    // A missing graph is told by -1, so it can't be mistaken for a graph with 0 nodes.
    EXPECT_EQ(graph.GetNodeNum(), -1);
    EXPECT_EQ(graph.FindNode(0, {}), -1);
    EXPECT_EQ(graph.GetNextNode(0, 0, 1, 0), -1);
    EXPECT_FLOAT_EQ(graph.GetNodeFreeRadius(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(graph.GetRouteLength(0, 1, 0), -1.0f);
    Vector4 p;
    EXPECT_FALSE(graph.GetNodePos(0, 0, &p));
    EXPECT_FALSE(graph.SetData(nullptr, 0, "none"));
}

TEST(RouteGraph, NextHopsWalkTheRowAndRefuseSameNodeAndNoRoute) {
    const auto block = datakit::BuildRouteBlock(Row(12));
    CRouteGraph graph;
    ASSERT_TRUE(graph.SetData(block.data(), block.size(), "row"));
    EXPECT_EQ(graph.GetNodeNum(), 12);
    EXPECT_EQ(graph.GetNextNode(0, 0, 5, 0), 1);
    EXPECT_EQ(graph.GetNextNode(0, 7, 2, 0), 6);
    EXPECT_EQ(graph.GetNextNode(0, 4, 4, 0), -1);
    EXPECT_EQ(graph.GetNextNode(0, 0, 1, 1), -1) << "one route kind only";
    EXPECT_EQ(graph.GetRouteStepNum(0, 5, 0), 5);
    // Three steps of 2 units each give 6.
    EXPECT_FLOAT_EQ(graph.GetRouteLength(0, 3, 0), 6.0f);
    // Node 2 is centred on x = 4 and its cell reaches from 3 to 5, so 4.2 falls inside.
    EXPECT_EQ(graph.FindNode(0, {4.2f, 0.0f, 0.3f, 1.0f}), 2);
    EXPECT_EQ(graph.GetNextNodeFromPos(0, {0.1f, 0.0f, 0.0f, 1.0f}, 3, 0), 1);
}

TEST(RouteGraph, ThePairThreeFourOfTwelveIsCodeFortyInWordFour) {
    datakit::RouteBlockContent c = Row(12);
    // Every pair has no route except (3, 4), whose code is its neighbour place 1.
    c.next.assign(1, std::vector<std::vector<std::uint8_t>>(12, std::vector<std::uint8_t>(12, 7)));
    // Node 3 lists nodes 2 and 4, so place 1 leads to node 4.
    c.next[0][3][4] = 1;
    const auto block = datakit::BuildRouteBlock(c);
    CRouteGraph graph;
    ASSERT_TRUE(graph.SetData(block.data(), block.size(), "pair"));
    EXPECT_EQ(graph.GetNextNode(0, 3, 4, 0), 4);
    EXPECT_EQ(graph.GetNextNode(0, 4, 3, 0), -1) << "code 7";
    // Word 4 of the matrix holds the code in bits 0..2.
    std::uint32_t tablesAt = 0;
    // Bytes 24 to 27 of the block hold the offset of the tables.
    std::memcpy(&tablesAt, block.data() + 24, 4);
    std::uint32_t word = 0;
    // The pair's index is 3 * 12 + 4 = 40. With ten codes of three bits to a word, that is word 4,
    // so 16 bytes in, at its lowest bits.
    std::memcpy(&word, block.data() + tablesAt + 16, 4);
    EXPECT_EQ(word & 7u, 1u);
}

TEST(RouteGraph, TheWalkNodeSkipsJumpDropAndEmptyNodes) {
    datakit::RouteBlockContent c = Row(4);
    c.nodes[1].kind = 'J';
    c.nodes[2].kind = 'F';
    c.nodes[3].kind = 0;
    const auto block = datakit::BuildRouteBlock(c);
    CRouteGraph graph;
    ASSERT_TRUE(graph.SetData(block.data(), block.size(), "kinds"));
    for (float x : {2.0f, 4.0f, 6.0f}) {
        // Each position lies on the cell of a node that can't be walked, so the search has to move
        // on to node 0, the only plain one left.
        EXPECT_EQ(graph.FindWalkNode(0, {x, 0.0f, 0.0f, 1.0f}), 0) << "at " << x;
    }
    // FindNode doesn't look at the kind, so it still returns the jump node.
    EXPECT_EQ(graph.FindNode(0, {2.0f, 0.0f, 0.0f, 1.0f}), 1);
}

TEST(RouteGraph, BadBlocksAreRefusedAndLeaveNothingBound) {
    const auto good = datakit::BuildRouteBlock(Row(4));
    datakit::RouteBlockContent noPolygons = Row(4);
    noPolygons.polygons = false;
    const auto bare = datakit::BuildRouteBlock(noPolygons);
    datakit::RouteBlockContent stray = Row(4);
    stray.next.assign(1, std::vector<std::vector<std::uint8_t>>(4, std::vector<std::uint8_t>(4, 7)));
    // The one neighbour sits at place 0, so code 5 points past the list. It isn't 7 either, which
    // would mean no route.
    stray.next[0][0][3] = 5; // node 0 lists one neighbour
    const auto unlisted = datakit::BuildRouteBlock(stray);
    auto shortNodes = good;
    std::uint16_t many = 4000;
    // Overwrites the two-byte node count at offset 8, so the block claims 4000 nodes but holds
    // data for 4.
    std::memcpy(shortNodes.data() + 8, &many, 2);
    const struct {
        const char* name;
        const std::vector<std::uint8_t>* block;
        // Kept apart from the vector's own size, so a case can pass fewer bytes than the block
        // holds.
        std::uint64_t size;
    } cases[] = {
        {"no polygons", &bare, bare.size()},
        {"unlisted next hop", &unlisted, unlisted.size()},
        {"node count past the end", &shortNodes, shortNodes.size()},
        {"cut short", &good, good.size() / 2},
        {"header only", &good, 40},
    };
    for (const auto& k : cases) {
        CRouteGraph graph;
        // A good block is bound first, so the checks below show that a refusal also drops what was
        // there before.
        ASSERT_TRUE(graph.SetData(good.data(), good.size(), "good"));
        EXPECT_FALSE(graph.SetData(k.block->data(), k.size, k.name)) << k.name;
        EXPECT_FALSE(graph.IsValid()) << k.name << ": no stale pointer into the old block";
        EXPECT_EQ(graph.FindNode(0, {}), -1) << k.name;
    }
}

} // namespace
