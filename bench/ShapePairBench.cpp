// Cast pair tests: CheckShapeHit per pair, by the two shape kinds, over 256 pairs placed so that about
// half touch. The move targets are put back before each test, so every test sees the same pair.
#include "Game/Obj/ActCast/ShapePair.h"
#include "Source_Dx11/System/Matrix44.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

namespace {

constexpr int kPairs = 256;

// The view points at the shape and parts of its own object, so a BenchCast must not be copied or
// moved after SetUp. The benchmark sizes its vectors in advance and never grows them.
struct BenchCast {
    ActHitShape shape;
    std::array<ActHitPart, kActHitPartCount> parts{};
    ActShapeCast view;
};

void SetUp(BenchCast& c, int kind, int hitParts, const Vector4& at, float yaw) {
    c.view.shape = &c.shape;
    c.view.position = c.view.nextPos = at;
    // The move starts a little off the current position: a cast at (10, 0, 0) has come from (9.9,
    // 0, 0.1).
    c.view.moveStart = {at.x - 0.1f, at.y, at.z + 0.1f, 1.0f};
    c.view.rotation = {0.0f, yaw, 0.0f, 0.0f};
    c.view.height = 1.6f;
    c.view.weight = 50.0f;
    c.view.flags = kActFlagSoft;
    switch (kind) {
    case HIT_SHAPE_SPHERE:
        SetHitSphere(c.shape, 0.5f);
        break;
    case HIT_SHAPE_CAPSULE:
        SetHitCapsule(c.shape, 0.4f, {0, 0.4f, 0, 0}, {0, 1.2f, 0, 0}, at);
        break;
    case HIT_SHAPE_CYLINDER:
        SetHitCylinder(c.shape, 0.8f, 1.6f, kPi, c.view.height);
        break;
    case HIT_SHAPE_BOX:
        SetHitBox(c.shape, {0.5f, 0.8f, 0.5f, 0});
        break;
    case HIT_SHAPE_ROT_BOX:
        SetHitRotBox(c.shape, {0.5f, 0.8f, 0.5f, 0});
        break;
    default:
        // This kind gets no dimensions here; the rest of the shape keeps its default values.
        c.shape.kind = HIT_SHAPE_SWEPT;
        break;
    }
    if (hitParts > 0) {
        c.view.hitParts = c.parts.data();
        c.view.useHitParts = true;
        for (int i = 0; i < hitParts; ++i) {
            // The parts climb in a slanted column. With sixteen, part 0 lies at x - 0.15 and y +
            // 0, part 8 at x + 0 and y + 0.8, and part 15 at y + 1.5, as t stays below 1.
            const float t = static_cast<float>(i) / static_cast<float>(hitParts);
            c.parts[static_cast<std::size_t>(i)] = {
                1, 1, 0, i, -1, 0.0f, -1, 0.15f, {at.x + 0.3f * (t - 0.5f), at.y + 1.6f * t, at.z, 1.0f}};
        }
    }
}

void CheckShapeHitByKinds(benchmark::State& state) {
    const int kindA = static_cast<int>(state.range(0));
    const int kindB = static_cast<int>(state.range(1));
    const int hitParts = static_cast<int>(state.range(2));
    std::vector<BenchCast> a(kPairs);
    std::vector<BenchCast> b(kPairs);
    // The fixed seed replays the same sequence for every combination of kinds, so their timings
    // rest on the same placements.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> offset(-1.5f, 1.5f);
    std::uniform_real_distribution<float> yaw(-kPi, kPi);
    for (int i = 0; i < kPairs; ++i) {
        // Pair 3 has its first cast at x = 30 and its second between 28.5 and 31.5. A cast is
        // tested against its own partner alone.
        const Vector4 at{static_cast<float>(i) * 10.0f, 0.0f, 0.0f, 1.0f};
        SetUp(a[static_cast<std::size_t>(i)], kindA, hitParts, at, yaw(random));
        // The second cast gets hit parts just when its kind is 0, whereas the first gets them
        // whatever its kind.
        SetUp(b[static_cast<std::size_t>(i)], kindB, kindB == 0 ? hitParts : 0,
              {at.x + offset(random), 0.0f, offset(random), 1.0f}, yaw(random));
    }
    std::int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            BenchCast& ca = a[static_cast<std::size_t>(i)];
            BenchCast& cb = b[static_cast<std::size_t>(i)];
            ca.view.nextPos = ca.view.position;
            cb.view.nextPos = cb.view.position;
            Vector4 contact;
            std::int32_t part = -1;
            hits += CheckShapeHit(ca.view, cb.view, contact, &part) ? 1 : 0;
            benchmark::DoNotOptimize(part);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
    // The rate is inverted into time per pair: 256000 pairs in 0.0128 s are 20 million a second,
    // shown as 50 ns.
    state.counters["ns/pair"] = benchmark::Counter(static_cast<double>(state.iterations() * kPairs),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit%"] =
        100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations() * kPairs);
}

void AllPairs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kindA", "kindB", "parts"});
    for (int i = 0; i < kHitShapeKindCount; ++i) {
        // Starting at i takes each unordered pair of kinds once, with the lower kind first: three
        // kinds would give 00, 01, 02, 11, 12 and 22.
        for (int j = i; j < kHitShapeKindCount; ++j) {
            b->Args({i, j, 0});
        }
    }
    // Characters: spheres with sixteen hit parts each.
    b->Args({0, 0, 16});
    // Here and in the next case the sixteen parts belong to the first cast alone, since the second
    // is not of kind 0.
    b->Args({0, 1, 16});
    b->Args({0, 4, 16});
}

BENCHMARK(CheckShapeHitByKinds)->Apply(AllPairs);

} // namespace
