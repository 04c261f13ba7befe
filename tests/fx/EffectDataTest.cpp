/*
 * Builds effect blocks in memory with a writer, runs the set-up over them and checks the tables
 * that come out. A test fills the writer, calls Build for the bytes and hands them to a
 * SetupHolder, whose ok flag, data, buffer and block hold the outcome. The early tests cover good
 * blocks: table offsets, curve keys, effect lookup and emitter chains. The table of bad blocks
 * then spoils one good block in a different way per row and expects a refusal, a log line naming
 * the cause and empty data.
 */
#include "fx/EffectData.h"
#include "platform/os/DebugLog.h"
#include "tests/fx/FxTestData.h"
#include "tools/datakit/EffectDataWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

using datakit::EffectDataWriter;
using fxtest::SetupHolder;

TEST(EffectData, aBadMagicHasNoSizeAndNoSetUp) {
    auto writer = fxtest::OneEmitterWriter();
    // One character away from the accepted "fx00"; the rest of the block stays well formed, so the
    // refusal comes from the magic alone.
    writer.Overrides().magic = std::array<char, 4>{'f', 'x', '0', '1'};
    const auto bytes = writer.Build();
    // Size 0 is how a refusal shows here, as a good block needs room for its tables.
    EXPECT_EQ(Fx::SetupSize(bytes.data(), bytes.size()), 0u);
    SetupHolder holder(bytes);
    EXPECT_FALSE(holder.ok);
    EXPECT_EQ(holder.data.effectCount, 0);
}

TEST(EffectData, tablesArePaddedTo32BytesInOrder) {
    EffectDataWriter writer;
    writer.AddMotion({});
    writer.AddLook({});
    for (int i = 0; i < 3; ++i) {
        writer.AddEmitter({});
    }
    writer.AddEffect({});
    const auto ids = datakit::BuildModelIdList({7, 9, 11});
    // The list holds a pointer into ids and its length in bytes, so ids has to outlive the set-up
    // that reads it.
    const Fx::fxModelIdList list{ids.data(), ids.size()};
    SetupHolder holder(writer.Build(), &list);
    ASSERT_TRUE(holder.ok);
    const auto* base = static_cast<const std::uint8_t*>(holder.buffer.get());
    // Turns a table pointer into its byte offset from the start of the buffer; it means something
    // just for tables that lie in that buffer.
    const auto at = [&](const void* p) { return static_cast<const std::uint8_t*>(p) - base; };
    EXPECT_EQ(at(holder.data.effects), 0);
    EXPECT_EQ(at(holder.data.emitters), 128);
    EXPECT_EQ(at(holder.data.motions), 128 + 256); // three emitter records pad to 256 bytes
    EXPECT_EQ(at(holder.data.looks), 128 + 256 + 416);
    EXPECT_EQ(at(holder.data.keys), 128 + 256 + 416 + 288);
    const std::size_t keyBytes = static_cast<std::size_t>(holder.data.keyCount) * 8;
    // Keys take 8 bytes each and round up to the next 32: 5 keys would be 40 bytes, and (40 + 31)
    // with the low five bits cleared gives 64. The key table starts at 1088, and the last 32 bytes
    // are left for the three model ids.
    EXPECT_EQ(holder.bufferSize, 128 + 256 + 416 + 288 + ((keyBytes + 31) & ~std::size_t{31}) + 32);
    ASSERT_EQ(holder.data.modelIdCount, 3);
    EXPECT_EQ(holder.data.modelIds[2], 11u);
}

TEST(EffectData, curvesPointAtTheCopiedKeysAndTheBlockIsNotWritten) {
    datakit::FxMotionDesc motion;
    // The two empty members leave count and position to the writer, which is why the count read
    // back below is 2, the number of keys given.
    motion.dragCurve = {{{0.0f, 2.0f}, {1.0f, 4.0f}}, {}, {}};
    datakit::FxLookDesc look;
    look.alpha = datakit::FxCurveDesc::Line(1.0f, 0.0f);
    auto writer = fxtest::OneEmitterWriter({}, motion, look);
    writer.SetWord08(0x1234);
    const auto bytes = writer.Build();
    SetupHolder first(bytes);
    SetupHolder second(bytes);
    ASSERT_TRUE(first.ok);
    ASSERT_TRUE(second.ok);
    // The set-up must leave its input as it was, so that one block can be set up more than once.
    EXPECT_EQ(first.block, bytes);
    EXPECT_EQ(first.data.word08, 0x1234);

    const Fx::fxCurve& drag = first.data.motions[0].dragCurve;
    ASSERT_EQ(drag.count, 2);
    // The curve's keys must lie inside this set-up's own key table, from its first key up to but
    // not including its end.
    EXPECT_GE(drag.Keys(), first.data.keys);
    EXPECT_LT(drag.Keys(), first.data.keys + first.data.keyCount);
    EXPECT_EQ(drag.Keys()[1].value, 4.0f);
    EXPECT_EQ(first.data.looks[0].alpha.Keys()[0].value, 1.0f);
    // Placements are read in the loaded block.
    EXPECT_EQ(static_cast<const void*>(first.data.effects[0].Placements()), static_cast<const void*>(first.data.placements));
    EXPECT_GE(reinterpret_cast<const std::uint8_t*>(first.data.placements), first.block.data());

    // Two set-ups of one block agree record for record.
    EXPECT_EQ(0, std::memcmp(first.data.emitters, second.data.emitters, sizeof(Fx::fxEmitterRecord)));
    EXPECT_EQ(second.data.motions[0].dragCurve.Keys()[1].value, 4.0f);
    EXPECT_EQ(first.data.effects[0].id, second.data.effects[0].id);
}

// A chain runs from an emitter to its motion, to the child emitter that motion names, and on.
// Emitter 0 uses motion 0, whose child is emitter 1, whose motion has no child: length 2.
TEST(EffectData, findEffectAndChainLengths) {
    EffectDataWriter writer;
    datakit::FxMotionDesc toChild;
    toChild.child = 1;
    datakit::FxMotionDesc self;
    self.child = 2;
    writer.AddMotion(toChild);  // 0: names emitter 1
    writer.AddMotion({});       // 1: no child
    writer.AddMotion(self);     // 2: names emitter 2 itself
    writer.AddLook({});
    writer.AddEmitter({.motion = 0});
    writer.AddEmitter({.motion = 1});
    writer.AddEmitter({.motion = 2});
    datakit::FxEffectDesc a;
    a.id = datakit::EffectIdOf("com_hit_slash_small");
    a.placements = {{.emitter = 0}, {.emitter = 2}};
    datakit::FxEffectDesc b;
    b.id = datakit::EffectIdOf("com_doron00");
    b.placements = {{.emitter = 1}};
    writer.AddEffect(a);
    writer.AddEffect(b);
    SetupHolder holder(writer.Build());
    ASSERT_TRUE(holder.ok);
    // The result is the effect's index in the order added, so the second one gives 1; an unknown
    // id gives -1.
    EXPECT_EQ(Fx::FindEffect(holder.data, datakit::EffectIdOf("com_doron00")), 1);
    EXPECT_EQ(Fx::FindEffect(holder.data, datakit::EffectIdOf("missing")), -1);
    EXPECT_EQ(Fx::ChainLength(holder.data, 0), 2);
    EXPECT_EQ(Fx::ChainLength(holder.data, 1), 1);
    EXPECT_EQ(Fx::ChainLength(holder.data, 2), 1); // a record naming itself has no child
    EXPECT_EQ(Fx::ChildIndex(holder.data, 2), -1);
    // An effect's count adds up the chains of its placements: emitter 0 gives 2 and emitter 2
    // gives 1, so 3 in all.
    EXPECT_EQ(Fx::EmitterObjectCount(holder.data, 0), 3);
    EXPECT_EQ(Fx::EmitterObjectCount(holder.data, 1), 1);
}

struct BadBlockCase {
    const char* name;
    // Runs on the writer before Build, so it can add records or override header fields.
    std::function<void(EffectDataWriter&)> spoil;
    const char* logged; // a piece of the one log line
    // Cuts the built bytes to this length; 0 leaves them whole.
    std::size_t truncateTo = 0;
};

// The writer handed to each row already holds one good record per table, so a record added here
// gets index 1, which is the number the logged text expects.
const BadBlockCase kBadBlocks[] = {
    {"shortBlock", [](EffectDataWriter&) {}, "no \"fx00\" block", 60},
    {"tablePastTheEnd", [](EffectDataWriter& w) { w.Overrides().keyOffset = 1u << 20; }, "offset of keys"},
    {"countOverflows", [](EffectDataWriter& w) { w.Overrides().lookCount = 0x7fffffff; }, "look definitions"},
    {"negativeCount", [](EffectDataWriter& w) { w.Overrides().emitterCount = -1; }, "count of emitter records"},
    {"strayPlacementEmitter",
     [](EffectDataWriter& w) {
         datakit::FxEffectDesc e;
         e.placements = {{.emitter = 5}};
         w.AddEffect(e);
     },
     "emitter placement 1 field emitter record: 5"},
    {"placementsPastTheTable",
     [](EffectDataWriter& w) {
         // States four placements but supplies none, so the run cannot fit in a table that holds
         // just the good effect's one.
         datakit::FxEffectDesc e;
         e.placementCount = 4;
         w.AddEffect(e);
     },
     "effect record 1 field first placement"},
    {"negativePlacementCount",
     [](EffectDataWriter& w) {
         datakit::FxEffectDesc e;
         e.placementCount = -2;
         w.AddEffect(e);
     },
     "effect record 1 field placement count"},
    {"strayMotion", [](EffectDataWriter& w) { w.AddEmitter({.motion = 3}); }, "emitter record 1 field motion"},
    {"strayLook", [](EffectDataWriter& w) { w.AddEmitter({.look = 9}); }, "emitter record 1 field look"},
    {"negativeParticleCount", [](EffectDataWriter& w) { w.AddEmitter({.particleCount = -4}); },
     "emitter record 1 field particle count"},
    {"strayChild",
     [](EffectDataWriter& w) {
         // No emitter uses this motion, yet its child is still checked: the motion table is
         // validated by itself, not by way of the emitters.
         datakit::FxMotionDesc m;
         m.child = 7;
         w.AddMotion(m);
     },
     "motion definition 1 field child"},
    {"chainCycle",
     [](EffectDataWriter& w) {
         // Emitter 1 leads to 2 and 2 back to 1. It takes two emitters to make a cycle, because a
         // motion naming its own emitter counts as having no child.
         datakit::FxMotionDesc toTwo;
         toTwo.child = 2;
         datakit::FxMotionDesc toOne;
         toOne.child = 1;
         w.AddMotion(toTwo);
         w.AddMotion(toOne);
         w.AddEmitter({.motion = 1});
         w.AddEmitter({.motion = 2});
     },
     "field child chain"},
    {"strayNextLook",
     [](EffectDataWriter& w) {
         datakit::FxLookDesc l;
         l.next = 4;
         w.AddLook(l);
     },
     "look definition 1 field next"},
    {"lookCycle",
     [](EffectDataWriter& w) {
         // This look gets index 1 and so names itself. Unlike an emitter's child, that is a cycle
         // and is refused.
         datakit::FxLookDesc l;
         l.next = 1;
         w.AddLook(l);
     },
     "is part of a cycle"},
    {"keysPastThePool",
     [](EffectDataWriter& w) {
         datakit::FxLookDesc l;
         // One key is given, but the 3 and 1000 after it override the range the curve claims,
         // putting it far beyond the pool.
         l.red = {{{0.0f, 1.0f}}, 3, 1000};
         w.AddLook(l);
     },
     "look definition 1 field red"},
    {"negativeKeyCount",
     [](EffectDataWriter& w) {
         datakit::FxMotionDesc m;
         m.dragCurve.count = -1;
         w.AddMotion(m);
     },
     "motion definition 1 field drag"},
    {"nonFiniteKey", [](EffectDataWriter& w) { w.AddRawKey(0.5f, std::nanf("")); }, "is not finite"},
};

class BadBlockTest : public testing::TestWithParam<BadBlockCase> {};

TEST_P(BadBlockTest, isRefusedWithALogLineAndNoEffects) {
    auto writer = fxtest::OneEmitterWriter();
    GetParam().spoil(writer);
    auto bytes = writer.Build();
    if (GetParam().truncateTo != 0) {
        bytes.resize(GetParam().truncateTo);
    }
    // Taken after the cut, so the later comparison also holds for the shortened block.
    const auto original = bytes;
    std::string log;
    // The sink has to be in place before the holder is made, since the set-up runs and logs in the
    // holder's constructor. Lines are joined without a separator, which is enough for the searches
    // below.
    platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    // The number is passed along so that the log line can say which file was refused.
    SetupHolder holder(bytes, nullptr, 15051);
    EXPECT_FALSE(holder.ok);
    EXPECT_EQ(holder.data.effectCount, 0);
    // A refusal found late, such as a bad key, must still leave no half-filled tables behind.
    EXPECT_EQ(holder.data.effects, nullptr);
    EXPECT_EQ(holder.block, original);
    EXPECT_NE(log.find("file 15051"), std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores; gtest rejects others.
INSTANTIATE_TEST_SUITE_P(Rows, BadBlockTest, testing::ValuesIn(kBadBlocks),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(EffectData, aModelIdListPastItsBytesIsRefused) {
    auto ids = datakit::BuildModelIdList({1, 2});
    // Shortens the bytes after the list was built for two ids, so it announces more than it still
    // holds.
    ids.resize(8);
    const Fx::fxModelIdList list{ids.data(), ids.size()};
    std::string log;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    const auto bytes = fxtest::OneEmitterWriter().Build();
    // The block itself is good; the list alone makes both the size query and the set-up refuse.
    EXPECT_EQ(Fx::SetupSize(bytes.data(), bytes.size(), &list), 0u);
    SetupHolder holder(bytes, &list);
    EXPECT_FALSE(holder.ok);
    EXPECT_NE(log.find("model-id list"), std::string::npos) << log;
}

} // namespace
