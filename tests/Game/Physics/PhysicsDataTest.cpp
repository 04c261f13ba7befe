/*
 * Checks the readers of the shake and collision data by writing bytes from a small spec and
 * parsing them back. Parsing fills a block, from which nodes, links and collision records are then
 * read by index. Damage is dealt with at three levels: a bad header or count refuses the whole
 * file, a bad node or link fails only its own read, and an unknown kind is replaced by a fallback
 * value.
 */
#include "Game/Physics/PhysicsData.h"

#include "tools/datakit/PhysicsDataWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

datakit::ShakeSpec TwoStrands() {
    datakit::ShakeSpec s;
    s.chainFlag = 1;
    s.types[1].kind = 2;
    s.types[1].partKind = 3;
    s.types[1].sets[2].mass = 0.5f;
    s.types[1].sets[2].links[1] = {1, 0.25f, -0.1f, 0.2f, 1.0f};
    s.types[1].freeY = 0;
    s.types[1].collGroup = -2;
    // Two strands of two nodes and one node give three nodes in a single running index, so node 1
    // is the one with hash 0x12.
    s.strands = {{{0x11, 1, 0, 0, 0, 1}, {0x12, 0, 1, 0, 0, 1}}, {{0x21, 1, 0, 0, 0, 0}}};
    // A link names each end by strand and by node within that strand. The first joins both nodes
    // of strand 0, the second goes from node 1 of strand 0 to node 0 of strand 1.
    s.links = {{0, 0, 0, 1, 1, 1, 2}, {0, 1, 1, 0, 0, 0, 0}};
    return s;
}

TEST(ShakeData, readsBackWhatTheWriterWrote) {
    const Bytes bytes = datakit::WriteShakeData(TwoStrands());
    ShakeBlock block;
    ASSERT_TRUE(ParseShakeData(bytes.data(), bytes.size(), 10889, &block));
    EXPECT_EQ(block.chainFlag, 1);
    EXPECT_EQ(block.nodeNum, 3);
    EXPECT_EQ(block.linkNum, 2);
    EXPECT_EQ(block.strandNum, 2);
    EXPECT_EQ(block.strandCount[0], 2);
    EXPECT_EQ(block.types[1].kind, 2);
    EXPECT_EQ(block.types[1].partKind, 3);
    // Exact comparison is fine for these floats, since they are stored and read back without
    // arithmetic.
    EXPECT_EQ(block.types[1].sets[2].mass, 0.5f);
    EXPECT_EQ(block.types[1].sets[2].links[1].kind, 1);
    EXPECT_EQ(block.types[1].sets[2].links[1].limitB, 0.2f);
    EXPECT_EQ(block.types[1].freeY, 0);
    EXPECT_EQ(block.types[1].collGroup, -2);
    ShakeNodeView node;
    ASSERT_TRUE(ReadShakeNode(block, 1, &node));
    EXPECT_EQ(node.boneHash, 0x12u);
    EXPECT_EQ(node.flagB, 1);
    EXPECT_EQ(node.type, 1);
    ShakeLinkView link;
    ASSERT_TRUE(ReadShakeLink(block, 0, &link));
    EXPECT_EQ(link.nodeB, 1);
    EXPECT_EQ(link.yielding, 1);
    EXPECT_EQ(link.kind, 2);
}

// One row overwrites a single four-byte header field at the given byte offset and leaves the rest
// of a good file as it was.
struct HeaderDamage {
    const char* name;
    std::size_t offset;
    std::int32_t value;
};
class DamagedShakeHeader : public testing::TestWithParam<HeaderDamage> {};
TEST_P(DamagedShakeHeader, isRefused) {
    Bytes bytes = datakit::WriteShakeData(TwoStrands());
    // memcpy writes the integer into the byte buffer without alignment or aliasing trouble.
    std::memcpy(bytes.data() + GetParam().offset, &GetParam().value, 4);
    ShakeBlock block;
    EXPECT_FALSE(ParseShakeData(bytes.data(), bytes.size(), 10889, &block));
}
// The strands hold 2 + 1 = 3 nodes, so a count of 4 contradicts them. 33 is one past the strand
// limit, and 0x7FFFFFF0 is so near the top of a 32-bit integer that adding a table size to it
// could overflow. The row names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Rows, DamagedShakeHeader,
                         testing::Values(HeaderDamage{"nodeCountDiffersFromStrands", 8, 4},
                                         HeaderDamage{"linkCountPassesTheFile", 12, 1000},
                                         HeaderDamage{"strandCountAbove32", 16, 33},
                                         HeaderDamage{"negativeStrandCount", 16, -1},
                                         HeaderDamage{"nodeOffsetPastTheEnd", 20, 0x7FFFFFF0},
                                         HeaderDamage{"negativeLinkOffset", 24, -16},
                                         HeaderDamage{"strandOfMoreThan32", 28, 40}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ShakeData, aShortFileIsRefused) {
    const Bytes bytes = datakit::WriteShakeData(TwoStrands());
    ShakeBlock block;
    EXPECT_FALSE(ParseShakeData(bytes.data(), 200, 10889, &block));
    // A null pointer with size 0 has to give false without being read.
    EXPECT_FALSE(ParseShakeData(nullptr, 0, 10889, &block));
}

TEST(ShakeData, badNodeAndLinkRecordsAreSkippedOneByOne) {
    datakit::ShakeSpec s = TwoStrands();
    s.strands[0][1].type = 4;
    // Strand 0 has nodes 0 and 1, so node 2 is out of range, as is strand 2 in the next row. The
    // third and fourth rows carry 5 and 3 in their last two places, where the final row passes
    // with 3 and 2.
    s.links = {{0, 2, 0, 1, 0, 0, 0},
               {2, 0, 0, 0, 0, 0, 0},
               {0, 0, 0, 1, 0, 5, 0},
               {0, 0, 0, 1, 0, 0, 3},
               {0, 0, 1, 0, 0, 3, 2}};
    const Bytes bytes = datakit::WriteShakeData(s);
    ShakeBlock block;
    ASSERT_TRUE(ParseShakeData(bytes.data(), bytes.size(), 10889, &block));
    ShakeNodeView node;
    EXPECT_TRUE(ReadShakeNode(block, 0, &node));
    EXPECT_FALSE(ReadShakeNode(block, 1, &node));
    ShakeLinkView link;
    const bool expected[] = {false, false, false, false, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ReadShakeLink(block, i, &link), expected[i]) << i;
    }
}

TEST(ShakeData, aNodeTypeOfUnknownKindIsReadAsKindZero) {
    datakit::ShakeSpec s = TwoStrands();
    s.types[3].kind = 7;
    s.types[3].sets[0].links[0].kind = 9;
    const Bytes bytes = datakit::WriteShakeData(s);
    ShakeBlock block;
    ASSERT_TRUE(ParseShakeData(bytes.data(), bytes.size(), 10889, &block));
    // The fallbacks differ: an unknown node type kind becomes 0, an unknown link kind becomes -1,
    // and the file still parses.
    EXPECT_EQ(block.types[3].kind, 0);
    EXPECT_EQ(block.types[3].sets[0].links[0].kind, -1);
}

TEST(CollisionData, readsBackAndRefusesACountPastTheFile) {
    const Bytes bytes = datakit::WritePhysicsCollision(
        {{3, 1, 0xAA, 0, 4.0f, {1, 2, 3}, {}, 2}, {0, 0, 0xB1, 0xB2, 2.0f, {}, {0, 10, 0}, 0}});
    CollisionBlock block;
    ASSERT_TRUE(ParseCollisionData(bytes.data(), bytes.size(), 12134, &block));
    ASSERT_EQ(block.count, 2);
    const CollisionRecordView sphere = ReadCollisionRecord(block, 0);
    EXPECT_EQ(sphere.partKind, 3);
    EXPECT_EQ(sphere.kind, 1);
    EXPECT_EQ(sphere.offsetA[2], 3.0f);
    EXPECT_EQ(sphere.group, 2);
    EXPECT_EQ(ReadCollisionRecord(block, 1).offsetB[1], 10.0f);
    Bytes bad = bytes;
    const std::int32_t three = 3;
    // The count is the first four bytes. Three records are claimed while the bytes hold two, so
    // the parse must fail before a third is read.
    std::memcpy(bad.data(), &three, 4);
    EXPECT_FALSE(ParseCollisionData(bad.data(), bad.size(), 12134, &block));
    const std::int32_t negative = -1;
    std::memcpy(bad.data(), &negative, 4);
    EXPECT_FALSE(ParseCollisionData(bad.data(), bad.size(), 12134, &block));
    // Two bytes are too few even for the count itself.
    EXPECT_FALSE(ParseCollisionData(bad.data(), 2, 12134, &block));
}

} // namespace
