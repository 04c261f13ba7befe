// A thousand frames of 768 casts registered at random, each update job searching, asking its team's
// states and changing its own activity, team and state while the others run, every touchable pair
// tested and every cast moved: each cast is updated once a frame, searches answer what the hand-over
// saw, and the run is clean under ThreadSanitizer and AddressSanitizer.
#include "Game/Obj/ActCast/CastRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Declared ahead of its body so that the registry type and the global pointer below can be named
// before StressCast::Update, which calls through that pointer.
struct StressCast;
using StressRegistry = CCastRegistry<StressCast>;
// The traits' Update passes on no registry, so the casts reach it through this pointer. The test
// sets it before Init and clears it after Exit.
StressRegistry* g_registry = nullptr;

// The fields are plain rather than atomic, so ThreadSanitizer can report two threads that touch
// one cast without synchronisation.
struct StressCast {
    // Must not be zero: the shifts and xors in Next would then give zero for ever.
    std::uint32_t seed = 1;
    bool active = true;
    bool mainThread = false;
    std::int32_t team = 0;
    std::int32_t objType = 2;
    std::int32_t shapeKind = 0;
    float x = 0.0f, z = 0.0f;
    std::uint32_t updates = 0;
    std::uint32_t moves = 0;
    std::uint32_t damages = 0;
    std::uint32_t found = 0; // casts its searches found
    std::int32_t state = 0;  // a character's state value, changed by its own update

    // A xorshift step on the cast's own seed, so its draws don't depend on which thread runs it or
    // on what other casts draw. From seed 1 the first shift gives 8193, the second changes
    // nothing, and the third gives 270369.
    std::uint32_t Next() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    }
    void Update() {
        ++updates;
        // Keys 0 to 3 here and types 1 to 3 below make at most seven different searches a frame,
        // so the jobs cannot use up the search slots however they interleave.
        const std::int32_t slot = g_registry->SearchObjTeam(static_cast<std::int32_t>(Next() % 4));
        // Reads at most eight entries of each team list, which keeps 768 updates a frame
        // affordable while still reading lists that other jobs may have asked for.
        for (std::uint32_t i = 0; i < g_registry->GetSearchNum(slot) && i < 8; ++i) {
            found += g_registry->GetSearchCast(slot, i) != nullptr ? 1 : 0;
        }
        const std::int32_t other = g_registry->SearchObjType(static_cast<std::int32_t>(Next() % 3) + 1);
        found += g_registry->GetSearchNum(other);
        // Passing this leaves the cast itself out of its team's count and of the state question
        // below.
        found += g_registry->CountTeam(team, this);
        found += g_registry->IsTeamCharaState(team, static_cast<std::int32_t>(Next() % 4), this) ? 1 : 0;
        state = static_cast<std::int32_t>(Next() % 4);
        // A cast changes only itself; the others' searches read the hand-over's copy.
        if (Next() % 16 == 0) {
            active = !active;
        }
        if (Next() % 8 == 0) {
            team = static_cast<std::int32_t>(Next() % 4);
        }
        // Steps by -1, 0 or 1, so x stays a whole number.
        x += static_cast<float>(Next() % 3) - 1.0f;
    }
};

} // namespace

// The registry works on a cast through these functions. With no flag set and each shape small,
// distance in z is what keeps a touchable pair from the shape test.
template <> struct CastRegistryTraits<StressCast> {
    static bool IsMainThreadUpdate(StressCast& c) { return c.mainThread; }
    static void Update(StressCast& c, float, Vyxlib::CCamera*) { c.Update(); }
    static void Sync(StressCast&) {}
    static bool IsActive(StressCast& c) { return c.active; }
    static bool IsDrawable(StressCast&) { return true; }
    static std::int32_t GetObjType(StressCast& c) { return c.objType; }
    static std::int32_t GetTeam(StressCast& c) { return c.team; }
    static std::int32_t GetShapeKind(StressCast& c) { return c.shapeKind; }
    static bool IsFlag(StressCast&, std::uint32_t) { return false; }
    static bool IsSmallShape(StressCast&) { return true; }
    // Strictly below 8: z 3 and 10 are near, 3 and 11 are not.
    static bool IsNearCell(StressCast& b, StressCast& a) { return std::fabs(b.z - a.z) < 8.0f; }
    static void UpdateMove(StressCast& c) {
        ++c.moves;
        c.z += 0.01f;
    }
    static void Damage(StressCast& target, StressCast&) { ++target.damages; }
    // As x holds whole numbers, a gap below 0.5 means the two x are equal. The part is written on
    // a miss as well.
    static bool ShapeTest(StressCast& a, StressCast& b, std::int32_t* part) {
        *part = -1;
        return std::fabs(a.x - b.x) < 0.5f;
    }
    static void RecordTouchedPart(StressCast&, std::int32_t) {}
    static std::int32_t GetCharaState(StressCast& c) { return c.state; }
    static bool IsShadow(StressCast&) { return true; }
    static Vector4 GetPos(StressCast& c) { return {c.x, 0.0f, c.z, 1.0f}; }
    static std::int32_t GetCellLevel(StressCast&) { return 0; }
    static Vector4 GetCenterPos(StressCast& c) { return GetPos(c); }
    static Vector4 GetTopPos(StressCast& c) { return GetPos(c); }
    static float GetHeightValue(StressCast&) { return 0.0f; }
};

namespace {

TEST(CastRegistryStress, aThousandRandomFramesOfSevenHundredSixtyEightCasts) {
    auto registry = std::make_unique<StressRegistry>();
    g_registry = registry.get();
    registry->Init();
    std::vector<StressCast> casts(kRegistCastMax);
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed start, so the test thread's choices repeat from
    // run to run. The low eight bits are dropped because they have short periods.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (std::size_t i = 0; i < casts.size(); ++i) {
        StressCast& c = casts[i];
        // Spreads the indices over the 32-bit range: cast 0 starts from 1 and cast 1 from
        // 2654435762.
        c.seed = static_cast<std::uint32_t>(i) * 2654435761u + 1u;
        c.objType = static_cast<std::int32_t>(next() % 3) + 1;
        // About a quarter are touchable.
        c.shapeKind = static_cast<std::int32_t>(next() % 24) - 18;
        c.x = static_cast<float>(next() % 200);
        c.z = static_cast<float>(next() % 64);
    }
    casts[5].mainThread = true;
    casts[77].mainThread = true;

    std::vector<std::uint32_t> expectedUpdates(casts.size(), 0);
    std::vector<std::uint32_t> expectedMoves(casts.size(), 0);
    // What the hand-over should hold for one searchable cast, kept apart because the cast changes
    // again in the next frame's update.
    struct Seen {
        StressCast* cast;
        bool active;
        std::int32_t team;
    };
    std::vector<Seen> handedOver;
    std::vector<std::uint32_t> order(casts.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    for (int frame = 0; frame < 1000; ++frame) {
        // A Fisher-Yates shuffle: registration order decides the worker, so casts change workers
        // between frames. Stopping at 1 also keeps the unsigned index from wrapping.
        for (std::size_t i = order.size() - 1; i > 0; --i) {
            std::swap(order[i], order[next() % (i + 1)]);
        }
        // Registers 641 to 768 casts, so the capacity is reached but not passed, and some casts
        // sit out most frames.
        const std::size_t count = casts.size() - next() % 128;
        std::vector<Seen> registered;
        for (std::size_t k = 0; k < count; ++k) {
            StressCast* c = &casts[order[k]];
            if (next() % 10 == 0) {
                registry->RegistCastNoSearch(c);
            } else {
                registry->RegistCast(c);
                // The false and 0 are placeholders, filled in below once the updates have run.
                registered.push_back({c, false, 0});
                ++expectedMoves[order[k]];
            }
            ++expectedUpdates[order[k]];
        }
        registry->Update(1.0f, nullptr);

        // A team search of this frame answers what the hand-over saw of last frame's casts.
        const std::int32_t slot = registry->SearchObjTeam(1);
        ASSERT_GE(slot, 0);
        // In the first frame nothing has been handed over, so the expected count is zero.
        std::uint32_t want = 0;
        for (const Seen& seen : handedOver) {
            want += seen.active && seen.team == 1 ? 1 : 0;
        }
        ASSERT_EQ(registry->GetSearchNum(slot), want) << "frame " << frame;

        registry->HitAsideMove();
        registry->MainSync();
        // Read after Update has returned and before ResetRegist, when active and team are final
        // for this frame. The next frame's search is compared with these values.
        for (Seen& seen : registered) {
            seen.active = seen.cast->active;
            seen.team = seen.cast->team;
        }
        handedOver = registered;
        registry->ResetRegist();
    }
    // Exact counts catch a cast that was skipped as well as one that was run twice.
    for (std::size_t i = 0; i < casts.size(); ++i) {
        ASSERT_EQ(casts[i].updates, expectedUpdates[i]) << i;
        ASSERT_EQ(casts[i].moves, expectedMoves[i]) << i;
    }
    registry->Exit();
    g_registry = nullptr;
}

} // namespace
