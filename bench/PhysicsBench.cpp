// Character physics per frame: one character like the sample character 0 (29 particles in seven strands,
// bust and hips points, three capsules) stepped as its cast update does; ten of them on the cast
// workers (wall time); the sync walk's share (SwapBuffer and ApplyToModel); the anim info of a
// character whose 603 actions each name a motion of its skirt bones, built at once and the largest call
// of the spread build. Budget: a frame is 16.7 ms.
// The steady loops must not allocate (counted below).
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/CastWorkers.h"
#include "Game/Obj/Role/RolePlayable.h"
#include "Game/Physics/ParticlePhysics.h"
#include "Game/Physics/PhysicsData.h"
#include "Game/Physics/PhysicsForce.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/StrCrc.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "bench/AllocCounter.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Physics/ActionNames.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/RuvWriter.h"
#include "platform/window/SdlSystem.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tools/datakit/PhysicsDataWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a made-up body, its chain data and its capsules as bytes in memory, parses them into ten
// characters and times the stages of their physics. Body() and Chains() must agree on joint names,
// since the two meet only through name hashes. One Fixture, created on first use, serves the
// benchmarks here, so whatever one of them does to the first character is still there for the
// next. A benchmark checks Ok() before touching a character and reports an error if set-up failed.
constexpr int kCharacters = 10;
constexpr int kSkirtStrands = 6;

// Chain nodes and capsules refer to joints by this value, so a name spelled differently from its
// joint in Body() gives another hash and finds nothing.
std::uint32_t Hash(const std::string& name) {
    return StrCrc(name.c_str()).Value();
}

// Hips, thorax and bust, two thighs and knees, six four-joint skirt strands round the hips and a
// five-joint tail.
datakit::Gex2ModelDesc Body() {
    datakit::Gex2ModelDesc model = casttest::ChainModel(1, {"SKN0"});
    // The last number of a joint is its parent's position in this list: knee_R hangs from 6,
    // thigh_R. Inserting a joint shifts these numbers and also the fixed parents 1 (hips) and 2
    // (thorax) used by the loops below.
    model.joints = {{"root", {0.0f, 0.0f, 0.0f}, -1},      {"hips", {0.0f, 1.0f, 0.0f}, 0},
                    {"thorax", {0.0f, 0.4f, 0.0f}, 1},     {"bust_R00", {-0.1f, 0.0f, 0.1f}, 2},
                    {"bust_L00", {0.1f, 0.0f, 0.1f}, 2},   {"hips_AS01", {0.0f, 0.0f, 0.0f}, 1},
                    {"thigh_R", {-0.1f, -0.05f, 0.0f}, 1}, {"knee_R", {0.0f, -0.4f, 0.0f}, 6},
                    {"thigh_L", {0.1f, -0.05f, 0.0f}, 1},  {"knee_L", {0.0f, -0.4f, 0.0f}, 8}};
    for (int s = 0; s < kSkirtStrands; ++s) {
        // Spreads the strand roots evenly on a circle of radius 0.2: strand 1 of six sits at 60
        // degrees, about x 0.173 and z 0.1.
        const float a = 6.2831855f * static_cast<float>(s) / kSkirtStrands;
        // Taken before the push, so it is the index the strand's first joint is about to get: 10
        // for strand 0, whose joints fill 10 to 13.
        auto parent = static_cast<std::int32_t>(model.joints.size());
        model.joints.push_back(
            {"skirt" + std::to_string(s) + "_0", {0.2f * std::sin(a), 0.0f, 0.2f * std::cos(a)}, 1});
        for (int j = 1; j < 4; ++j) {
            model.joints.push_back(
                {"skirt" + std::to_string(s) + "_" + std::to_string(j), {0.0f, -0.12f, 0.0f}, parent});
            parent = static_cast<std::int32_t>(model.joints.size()) - 1;
        }
    }
    // The tail starts from the thorax; from then on each joint hangs from the one just pushed.
    auto parent = std::int32_t{2};
    for (int j = 0; j < 5; ++j) {
        model.joints.push_back(
            {"tail" + std::to_string(j), {0.0f, j == 0 ? 0.5f : -0.1f, j == 0 ? -0.1f : 0.0f}, parent});
        parent = static_cast<std::int32_t>(model.joints.size()) - 1;
    }
    return model;
}

datakit::ShakeSpec Chains() {
    datakit::ShakeSpec s;
    for (datakit::ShakeParamSetSpec& set : s.types[0].sets) {
        set.follow = 0.1f;
        set.links[0] = {0, 0.8f, -1.0f, 1.0f, 0.0f};
        set.links[1] = {1, 0.5f, -0.05f, 0.05f, 0.0f};
    }
    for (int k = 0; k < kSkirtStrands + 1; ++k) {
        // The extra pass after the skirt strands is the tail, strand 6, with five nodes instead of
        // four.
        const bool tail = k == kSkirtStrands;
        std::vector<datakit::ShakeNodeSpec> strand;
        for (int j = 0; j < (tail ? 5 : 4); ++j) {
            const std::string name =
                tail ? "tail" + std::to_string(j) : "skirt" + std::to_string(k) + "_" + std::to_string(j);
            strand.push_back({Hash(name), static_cast<std::uint8_t>(j == 0 ? 1 : 0), 0, 0, 0, 0});
            // A link joins a node to the one before it in the strand, so the first node adds none.
            // Six skirt strands give 3 links each and the tail 4, 22 in all.
            if (j > 0) {
                s.links.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(j - 1),
                                   static_cast<std::int16_t>(k), static_cast<std::int16_t>(j), 0, 0, 0});
            }
        }
        s.strands.push_back(strand);
    }
    // Neighbouring skirt strands hold their spacing.
    for (int k = 0; k < kSkirtStrands; ++k) {
        for (int j = 1; j < 4; ++j) {
            // The modulo closes the ring: strand 5 is tied back to strand 0. Joint 0 is left out
            // and the tail takes no part, which makes 18 links. They end in 1 where the links
            // along a strand end in 0.
            s.links.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(j),
                               static_cast<std::int16_t>((k + 1) % kSkirtStrands),
                               static_cast<std::int16_t>(j), 0, 0, 1});
        }
    }
    return s;
}

// Owns the engine set-up, the shared data and the characters. Set-up order matters: memory comes
// first, then the system, the model and data, the characters, and last the workers that step them.
class Fixture {
public:
    Fixture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        SetScreenModeValue(kScreenWindowed);
        SetResolutionIndex(4);
        m_ok = m_sdl.Ok() && Vyxlib::InitSystem();
        if (!m_ok) {
            return;
        }
        m_model = std::make_unique<casttest::Model>(Body());
        m_shake = datakit::WriteShakeData(Chains());
        m_bust = datakit::WriteShakeData({});
        // Two capsules run from thigh to knee; the third names only the thorax and has 0 in place
        // of a second joint hash.
        m_collision =
            datakit::WritePhysicsCollision({{0, 0, Hash("thigh_R"), Hash("knee_R"), 9.0f, {}, {}, 0},
                                            {0, 0, Hash("thigh_L"), Hash("knee_L"), 9.0f, {}, {}, 0},
                                            {0, 1, Hash("thorax"), 0, 15.0f, {}, {}, 0}});
        m_empty = datakit::WritePhysicsCollision({});
        for (Character& c : m_characters) {
            // After the first character that fails, the remaining ones are not built and Ok()
            // stays false.
            m_ok = m_ok && Build(c);
        }
        m_workers.Init();
    }
    ~Fixture() {
        // The workers stop before anything they step is torn down. Physics is released before the
        // cast it was given as owner.
        m_workers.Exit();
        for (Character& c : m_characters) {
            c.physics.Release();
            c.cast.Exit();
        }
        // Dropped by hand because the member's own destruction would come only after the system
        // and memory have been shut down.
        m_model.reset();
        if (m_ok) {
            Vyxlib::ExitSystem();
        }
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }

    struct Character {
        CCast cast;
        CRolePlayable role;
        CParticlePhysics physics;
        float x = 0.0f;
    };

    bool Build(Character& c) {
        if (!casttest::MakeCast(c.cast, kPhysCastParts, 0, casttest::PartOf(&m_model->model))) {
            return false;
        }
        c.cast.Update(0, 1.0f, nullptr);
        c.role.Reset();
        c.role.SetCast(&c.cast);
        c.physics.SetOwner(&c.cast, &c.role);
        // The braces zero every field; the hairstyles and slot items then get -1, so they do not
        // read as index 0.
        CharaDressData dress{};
        dress.hairstyle[0] = dress.hairstyle[1] = dress.hairstyle[2] = -1;
        for (AccessorySlot& slot : dress.slot) {
            slot.item = -1;
        }
        c.physics.Create(0, 1, &dress);
        ShakeBlock shake;
        ShakeBlock bust;
        CollisionBlock collision;
        CollisionBlock empty;
        if (!ParseShakeData(m_shake.data(), m_shake.size(), 10889, &shake) ||
            !ParseShakeData(m_bust.data(), m_bust.size(), 11044, &bust) ||
            !ParseCollisionData(m_collision.data(), m_collision.size(), 12134, &collision) ||
            !ParseCollisionData(m_empty.data(), m_empty.size(), 12289, &empty)) {
            return false;
        }
        c.physics.CreateBinary(0, shake, 1, dress);
        c.physics.CreateCollision(0, collision);
        c.physics.CreateBinary(5, bust, 1, dress);
        c.physics.CreateCollision(5, empty);
        // 6 strands of 4 nodes plus 5 for the tail make 29. Changing kSkirtStrands or the strand
        // lengths without this number makes set-up fail.
        return c.physics.GetChain(0).m_iParticleUsed == 29;
    }

    // The character's cast update: its body moves, then its physics steps.
    static void Step(Character& c) {
        // The body sways 0.3 to either side, one full swing taking about 126 steps (6.28 / 0.05),
        // so the chains keep being pulled and do not come to rest.
        c.x += 0.05f;
        c.cast.SetPos({0.3f * std::sin(c.x), 0.0f, 0.0f, 1.0f});
        // The matrices follow the new position, and spring points and capsules are refreshed
        // before Simulate; in another order the step would work from the previous frame's body.
        c.cast.UpdateMatrix();
        c.physics.UpdateSpringPoints(1.0f, 1.0f);
        c.physics.UpdateCollision();
        c.physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
    }
    static void StepJob(void* argument, std::int32_t item) {
        // The item number picks the character, so no two jobs of one run advance the same one.
        Step(static_cast<Fixture*>(argument)->m_characters[static_cast<std::size_t>(item)]);
    }
    void StepAll() { m_workers.Run(&Fixture::StepJob, this, kCharacters); }

    bool Ok() const { return m_ok; }
    Character& First() { return m_characters[0]; }

private:
    // Declared first, therefore destroyed last, after the destructor body has shut the engine
    // down.
    platform::window::SdlSystem m_sdl;
    bool m_ok = false;
    std::unique_ptr<casttest::Model> m_model;
    datakit::Bytes m_shake;
    datakit::Bytes m_bust;
    datakit::Bytes m_collision;
    datakit::Bytes m_empty;
    // Sized once and never grown: physics and role hold pointers to the cast and role inside these
    // elements, and a reallocation would leave them dangling.
    std::vector<Character> m_characters = std::vector<Character>(kCharacters);
    CCastWorkers m_workers;
};

Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

void Allocations(benchmark::State& state, const bench::CAllocationSpan& span) {
    // Divides as doubles so that rare allocations still show: 5 in 1000 iterations read 0.005, not
    // 0. Call it after the timed loop, when the iteration count is final.
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(span.News()) / static_cast<double>(state.iterations()));
}

void BM_StepOneCharacter(benchmark::State& state) {
    Fixture& f = GetFixture();
    if (!f.Ok()) {
        state.SkipWithError("engine or physics set-up failed");
        return;
    }
    // Warm-up outside the span, so that allocations of the first steps do not count against the
    // steady loop.
    for (int i = 0; i < 60; ++i) {
        Fixture::Step(f.First());
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        Fixture::Step(f.First());
    }
    Allocations(state, span);
}
BENCHMARK(BM_StepOneCharacter)->Unit(benchmark::kMicrosecond);

void BM_StepTenOnTheCastWorkers(benchmark::State& state) {
    Fixture& f = GetFixture();
    if (!f.Ok()) {
        state.SkipWithError("engine or physics set-up failed");
        return;
    }
    f.StepAll();
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        f.StepAll();
    }
    Allocations(state, span);
}
// Real time, because the work runs on other threads and the calling thread's CPU time would miss
// it.
BENCHMARK(BM_StepTenOnTheCastWorkers)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The sync walk's share for one character: the cast's flip, the buffer swap and the pose onto the model.
void BM_SyncOneCharacter(benchmark::State& state) {
    Fixture& f = GetFixture();
    if (!f.Ok()) {
        state.SkipWithError("engine or physics set-up failed");
        return;
    }
    Fixture::Character& c = f.First();
    // One update ahead of the span; the loop itself steps nothing, so only the hand-over is timed.
    c.cast.Update(0, 1.0f, nullptr);
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        c.cast.Sync();
        c.physics.SwapBuffer();
        c.physics.ApplyToModel(0);
    }
    Allocations(state, span);
}
BENCHMARK(BM_SyncOneCharacter)->Unit(benchmark::kMicrosecond);

// 60 motions of the skirt's 24 bones, keyed over frames 10 to 40 and held from 15 to 20.
datakit::Bytes SkirtMotions(std::vector<std::string>* names) {
    std::vector<datakit::Bytes> motions;
    for (int m = 0; m < 60; ++m) {
        datakit::RuvMotionDesc motion;
        motion.frameCount = 60;
        for (int s = 0; s < kSkirtStrands; ++s) {
            for (int j = 0; j < 4; ++j) {
                datakit::RuvJointDesc joint;
                joint.name = "skirt" + std::to_string(s) + "_" + std::to_string(j);
                joint.curves[0].keys = {{10, 0.0f}, {15, 0.02f}, {20, 0.02f}, {40, 0.0f}};
                joint.curves[3].keys = {{10, 0.0f}, {15, 0.1f}, {20, 0.1f}, {40, 0.0f}};
                motion.joints.push_back(joint);
            }
        }
        // Names and motions are matched by position, so the caller must pass an empty vector. All
        // 60 motions have the same keys and differ in name only.
        names->push_back("m" + std::to_string(m));
        motions.push_back(datakit::RuvBytes(motion));
    }
    return datakit::TypedBlock(Vyxlib::kBinRuv, *names, motions);
}

void BM_CreateAnimInfo(benchmark::State& state) {
    Fixture& f = GetFixture();
    if (!f.Ok()) {
        state.SkipWithError("engine or physics set-up failed");
        return;
    }
    restest::ResourceEnvironment resources;
    restest::DataFolder folder;
    std::vector<std::string> names;
    folder.AddFile(10065, "own.bin", SkirtMotions(&names));
    if (!resources.Ready() || !folder.InstallTable()) {
        state.SkipWithError("resource set-up failed");
        return;
    }
    CLoadManager::RequestLoad(10065, 0);
    // The build below reads the loaded motions, so the request has to finish first. 10065 must be
    // the same number in AddFile, the request, the build and the final FreeData.
    if (!restest::WaitLoadEnd()) {
        state.SkipWithError("the motions did not load");
        return;
    }
    std::vector<phystest::ActionNames> rows;
    for (int a = 0; a < kMotionSlotCount; ++a) {
        // The 60 names repeat over the actions: action 60 takes m0 again and action 602 takes m2.
        // The pointers lead into names, which must stay unchanged while the rows are in use.
        rows.push_back({a, names[static_cast<std::size_t>(a) % names.size()].c_str(), ""});
    }
    const phystest::NamedActions own(rows);
    CParticlePhysics& physics = f.First().physics;
    double largest = 0.0;
    int calls = 0;
    for (auto _ : state) {
        // Freed first so that an iteration builds from nothing; the time of freeing is part of the
        // result.
        physics.FreeAnimInfoMemory();
        physics.CreateAnimInfo(10065, 10064, &own.table, nullptr, nullptr, 1);
    }
    // The spread build, call by call.
    physics.FreeAnimInfoMemory();
    std::uint8_t done = 0;
    // The limit ends the loop if the build never reports done; the counter would then read 1000
    // spread calls.
    while (done == 0 && calls < 1000) {
        const auto t0 = std::chrono::steady_clock::now();
        done = physics.CreateAnimInfo(10065, 10064, &own.table, nullptr, nullptr, 0);
        // Keeps the longest call, since that one decides whether a frame is held up: calls of 40,
        // 200 and 35 us report 200, where an average would hide it.
        largest = std::max(largest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++calls;
    }
    state.counters["spread calls"] = calls;
    state.counters["largest call us"] = largest;
    // Read before the block is freed on the next line.
    state.counters["block bytes"] = physics.GetAnimBlockSize();
    // The character is shared with the other benchmarks, so its anim info goes before the motion
    // data it was built from.
    physics.FreeAnimInfoMemory();
    CResManager::FreeData(10065);
}
BENCHMARK(BM_CreateAnimInfo)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
