// Character motion sounds and boss phases: (a) UpdateMoveMotion of one character whose motion has 32
// sound events (footsteps varied by the ground, tracked loops, one-shots) and voice events, its frame
// sweeping a 60-frame loop, with heap allocations per call; (b) the serpent boss's UpdatePhase with a
// phase change every 20 calls; (c) UpdatePhase with nothing to change; (d) UpdateEffect of one character
// whose motion has 64 attached effects (loops with end frames, one-shots) over a 60-frame loop; (e) a
// frame of 100 characters walking, each with footsteps and a landing's dust, the controller held at its
// 192 live effects; (f) the boss's UpdateEventAction in an event action without a record camera.
#include "AllocCounter.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "platform/audio/AudioOutput.h"
#include "platform/os/Clock.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tools/datakit/BossDataWriter.h"
#include "tools/datakit/SoundWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds handmade motion event lists to characters and a boss, one motion frame per call, and
// reports time and heap allocations. A character reads its events through m_pMotionAction, which
// points at a record whose lists in turn point into byte vectors held by the benchmark, so those
// vectors must be complete before use and outlive the character. The loops move the previous and
// current motion frame together, then call the update under test. Sound runs need a SoundWorld
// built first and effect runs a ControllerRig with the named effects registered. The phase
// benchmark instead drives the boss by lowering its vitality.
class BenchChara : public CActCharacter {
public:
    BenchChara() { ResetData(); }
    ~BenchChara() override { Exit(); }
    void Step(float prev, float now) {
        m_motFramePrev = prev;
        m_motFrame = now;
        UpdateMoveMotion();
    }
};

// The sound wrapper over a capture output, with one sheet of the cues the events name.
struct SoundWorld {
    // The 48 MiB work area handed to the sound library. As a member it is ready before the
    // constructor body calls Initialize, and it is freed only after the destructor body has called
    // Finalize.
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(48u << 20);
    platform::audio::ScopedCapture capture{48000};
    SoundWorld() {
        const auto acf = datakit::SoundConfigBytes(datakit::GameSoundConfig());
        CriLib::CSound::Initialize(acf.data(), static_cast<std::int64_t>(acf.size()), heap.data(),
                                   static_cast<std::int64_t>(heap.size()));
        std::vector<datakit::CueSpec> specs;
        const char* names[] = {"idou_01", "idou_07", "step_1", "step_7", "loop_a", "loop_b", "v_a"};
        // The bound must equal the number of names, and each cue's number is its index there, so
        // "step_1" is cue 2. An event whose name is missing from this list has no cue in the
        // sheet.
        for (std::uint32_t i = 0; i < 7; ++i) {
            specs.push_back({names[i], i, 100, 0, 1, false, 0});
        }
        const auto sheet = datakit::CueSheetBytes(
            specs, {datakit::Pcm16Wave(datakit::SineSamples(700.0f, 0.2f, 4800), 1, 48000)});
        CriLib::CSound::LoadAcb(3, sheet.data(), static_cast<std::int64_t>(sheet.size()), nullptr);
        CDefSound::ClearSeTables();
    }
    ~SoundWorld() {
        // Undone in reverse: the tables filled during the run are emptied while the sound library
        // is still up, so the next benchmark starts without them.
        CDefSound::ClearSeTables();
        CriLib::CSound::Finalize();
    }
};

// A motion's sound event (52 bytes): frame, cue name, end frame (-2 one-shot, -1 to the motion's end).
void AddSoundEvent(std::vector<std::uint8_t>& list, float frame, const char* cue, float end) {
    // Zeroed first, so bytes not written below stay 0. The name copy takes at most 31 characters,
    // bytes 8 to 38, which leaves byte 39 as its terminator.
    std::uint8_t e[52] = {};
    const std::int32_t part = -1;
    std::memcpy(e + 4, &frame, 4);
    std::strncpy(reinterpret_cast<char*>(e + 8), cue, 31);
    std::memcpy(e + 44, &end, 4);
    std::memcpy(e + 48, &part, 4);
    list.insert(list.end(), e, e + sizeof(e));
}

// A motion's attached effect (172 bytes): start and end frame (-2 one-shot) and the effect's name.
void AddAttachedEffect(std::vector<std::uint8_t>& list, float frame, float end, const char* name) {
    // Same scheme with a longer name: at most 63 characters go to bytes 12 to 74, byte 75 stays 0
    // as the terminator, and the part number follows at 76.
    std::uint8_t e[172] = {};
    const std::int32_t part = -1, enemy = -1;
    std::memcpy(e + 4, &frame, 4);
    std::memcpy(e + 8, &end, 4);
    std::strncpy(reinterpret_cast<char*>(e + 12), name, 63);
    std::memcpy(e + 76, &part, 4);
    std::memcpy(e + 168, &enemy, 4);
    list.insert(list.end(), e, e + sizeof(e));
}

// The event lists for one character plus the record that points at them. A copy of this struct
// would still point into the original's vectors, so pass it by reference or address.
struct Lists {
    std::vector<std::uint8_t> sounds, voices;
    sAnimVarRecord record{};
    Lists() {
        const char* cues[] = {"idou_01", "step_1", "loop_a", "loop_b"};
        for (int i = 0; i < 32; ++i) {
            // Starts lie on even frames and wrap at 60: event 29 starts at 58, while events 30 and
            // 31 fall back to 0 and 2 and share those frames with events 0 and 1.
            const float frame = static_cast<float>(i * 2 % 60);
            // The index modulo 4 picks both cue and ending: 0 and 1 are one-shots, 2 is a loop of
            // ten frames, 3 runs to the motion's end. Event 2 spans frames 4 to 14; event 26
            // starts at 52 and its end, 62, lies past the 60-frame sweep.
            AddSoundEvent(sounds, frame, cues[i % 4], i % 4 == 2 ? frame + 10.0f : i % 4 == 3 ? -1.0f : -2.0f);
        }
        for (int i = 0; i < 4; ++i) {
            std::uint8_t e[48] = {};
            const float frame = static_cast<float>(15 * i);
            // Eight 32-bit ids fill bytes 16 to 47, the rest of the 48-byte record. Two are real
            // and the others are -1.
            std::int32_t ids[8] = {1, 2, -1, -1, -1, -1, -1, -1};
            std::memcpy(e + 4, &frame, 4);
            std::memcpy(e + 16, ids, sizeof(ids));
            voices.insert(voices.end(), e, e + sizeof(e));
        }
        // The pointers are taken only after the last append, because a growing vector moves its
        // bytes. The counts must match the two loops above.
        record.array[kMotListSound] = {32, sounds.data()};
        record.array[kMotListVoiceId] = {4, voices.data()};
    }
};

void BM_UpdateMoveMotion32Events(benchmark::State& state) {
    SoundWorld world;
    Lists lists;
    BenchChara c;
    // The character is declared after the world and the lists, so it is destroyed first and its
    // Exit still finds both alive.
    c.m_pMotionAction = &lists.record;
    c.m_groundAttr = 1;
    float frame = 0.0f;
    std::uint64_t calls = 0;
    // Opened after set-up, so building the world and the lists is not counted. Pausing the timer
    // does not pause this count.
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        // Frames run 0 to 59. After 59 the next is 0, so once per loop the update sees a current
        // frame lower than the previous one.
        const float next = frame + 1.0f >= 60.0f ? 0.0f : frame + 1.0f;
        c.Step(frame, next);
        frame = next;
        // The stage's sound step each frame, outside the measured character work.
        state.PauseTiming();
        CDefSound::Update3DSound();
        CriLib::CSound::UpdateFrame();
        state.ResumeTiming();
        ++calls;
    }
    // The divisor falls back to 1 so that a run without calls does not divide by zero.
    state.counters["allocs/call"] = static_cast<double>(span.News()) / static_cast<double>(calls ? calls : 1);
}
BENCHMARK(BM_UpdateMoveMotion32Events)->Unit(benchmark::kNanosecond);

std::vector<std::uint8_t> PhaseFile() {
    std::vector<BossPhaseRecord> phases(kBossPhaseCount, BossPhaseRecord{2, 0});
    for (std::int32_t i = 0; i < kBossPhaseCount; ++i) {
        // End values step down by 100 a phase: 1900 for phase 0, 1800 for phase 1. This must stay
        // in step with the 2000 vitality and the 100 damage used in BM_BossUpdatePhase.
        phases[static_cast<std::size_t>(i)].endValue = 2000 - 100 * (i + 1);
        phases[static_cast<std::size_t>(i)].hitParts[0] = i % 8;
    }
    return datakit::BuildBossData(phases, {});
}

struct BenchBoss : CActBossZudize {
    BenchBoss() { ResetData(); }
    ~BenchBoss() override { Exit(); }
    void SetEventAction(std::int32_t number) { m_eventActNo = number; }
};

void BM_BossUpdatePhase(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    const auto file = PhaseFile();
    BenchBoss boss;
    boss.SetCharaId(96);
    boss.BindBossData(file.data(), file.size(), kBossDataFileBase + 96);
    ActHitPart* parts = boss.GetHitParts();
    for (int i = 0; i < kActHitPartCount; ++i) {
        parts[i].inUse = 1;
    }
    boss.SetMaxVitality(2000.0f);
    boss.SetVitality(2000.0f);
    int n = 0;
    for (auto _ : state) {
        // The counter moves only in the changing run, since the test stops at the first false
        // operand. Calls 20, 40, 60 and so on take the damage first, off the clock.
        if (changing && ++n % 20 == 0) {
            state.PauseTiming();
            // In the last phase there is no further one to change to, so the boss is reset and
            // given its id, data, vitality and hit parts again, as at the start.
            if (boss.GetBossMode() >= kBossPhaseCount - 1) {
                boss.BindBossData(file.data(), file.size(), kBossDataFileBase + 96);
                boss.ResetData();
                boss.SetCharaId(96);
                boss.BindBossData(file.data(), file.size(), kBossDataFileBase + 96);
                boss.SetMaxVitality(2000.0f);
                boss.SetVitality(2000.0f);
                for (int i = 0; i < kActHitPartCount; ++i) {
                    parts[i].inUse = 1;
                }
            }
            // The first hit takes 2000 to 1900, exactly phase 0's end value, so the timed
            // UpdatePhase below meets a finished phase.
            boss.AddVitality(-100.0f);
            state.ResumeTiming();
        }
        boss.UpdatePhase();
    }
}
BENCHMARK(BM_BossUpdatePhase)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

void BM_UpdateEffect64Attached(benchmark::State& state) {
    fxgametest::ControllerRig rig;
    rig.Register({fxgametest::Named("fx_loop"), fxgametest::Named("fx_once")});
    std::vector<std::uint8_t> attached;
    for (int i = 0; i < 64; ++i) {
        const float frame = static_cast<float>(i % 30);
        // Even events loop for 20 frames and odd ones are one-shots. The latest loop starts at 28
        // and ends at 48, so each loop ends before the sweep wraps at 60.
        AddAttachedEffect(attached, frame, i % 2 == 0 ? frame + 20.0f : -2.0f, i % 2 == 0 ? "fx_loop" : "fx_once");
    }
    sAnimVarRecord record{};
    record.array[kMotListAttachEffect] = {64, attached.data()};
    BenchChara c;
    c.m_pMotionAction = &record;
    float frame = 0.0f;
    std::uint64_t calls = 0;
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        const float next = frame + 1.0f >= 60.0f ? 0.0f : frame + 1.0f;
        c.m_motFramePrev = frame;
        c.m_motFrame = next;
        c.UpdateEffect();
        frame = next;
        state.PauseTiming();
        // The controller's own frame runs off the clock, which leaves UpdateEffect as the timed
        // work.
        rig.Frame();
        state.ResumeTiming();
        ++calls;
    }
    state.counters["allocs/call"] = static_cast<double>(span.News()) / static_cast<double>(calls ? calls : 1);
}
BENCHMARK(BM_UpdateEffect64Attached)->Unit(benchmark::kNanosecond);

// One walker's footsteps (every 15 frames) and dust (a one-shot every 10), over a 60-frame walk.
struct WalkLists {
    std::vector<std::uint8_t> sounds, attached;
    sAnimVarRecord record{};
    WalkLists() {
        for (int i = 0; i < 4; ++i) {
            AddSoundEvent(sounds, static_cast<float>(15 * i), "idou_01", -2.0f);
        }
        // Six puffs per 60 frames for each of 100 walkers make 10 new effects a frame on average,
        // which is what fills the controller.
        for (int i = 0; i < 6; ++i) {
            AddAttachedEffect(attached, static_cast<float>(10 * i), -2.0f, "com_smoke01");
        }
        record.array[kMotListSound] = {4, sounds.data()};
        record.array[kMotListAttachEffect] = {6, attached.data()};
    }
};

void BM_HundredWalkersFrame(benchmark::State& state) {
    constexpr int kWalkers = 100;
    SoundWorld world;
    fxgametest::ControllerRig rig;
    fxgametest::NamedEffect dust = fxgametest::Named("com_smoke01");
    dust.motion.lifeMin = dust.motion.lifeMax = 2.0f; // outlives the next puffs: the pool stays full
    rig.Register({dust});
    WalkLists lists;
    // Declared after the world, the rig and the lists, so the walkers are destroyed before
    // anything they use.
    std::vector<std::unique_ptr<BenchChara>> walkers;
    for (int i = 0; i < kWalkers; ++i) {
        walkers.push_back(std::make_unique<BenchChara>());
        walkers.back()->m_pMotionAction = &lists.record;
        walkers.back()->m_groundAttr = 1;
    }
    // Each walker starts at its own frame so the steps spread over the walk.
    std::vector<float> frames(kWalkers);
    for (int i = 0; i < kWalkers; ++i) {
        // With 100 walkers, frames 0 to 39 get two each and frames 40 to 59 get one.
        frames[static_cast<std::size_t>(i)] = static_cast<float>(i % 60);
    }
    std::uint64_t steps = 0;
    std::int64_t live = 0;
    const bench::CAllocationSpan span;
    std::uint64_t steadyNews = 0;
    for (auto _ : state) {
        const std::uint64_t before = span.News();
        for (int i = 0; i < kWalkers; ++i) {
            float& frame = frames[static_cast<std::size_t>(i)];
            const float next = frame + 1.0f >= 60.0f ? 0.0f : frame + 1.0f;
            BenchChara& c = *walkers[static_cast<std::size_t>(i)];
            c.m_motFramePrev = frame;
            c.m_motFrame = next;
            c.UpdateMoveMotion();
            c.UpdateEffect();
            frame = next;
        }
        // Nothing is paused here: the effect and sound steps belong to the measured frame.
        rig.Frame();
        CDefSound::Update3DSound();
        CriLib::CSound::UpdateFrame();
        // The first 120 frames, two full walks, are left out of the allocation figure so that it
        // shows the steady state. A run of 120 frames or fewer reports 0.
        if (++steps > 120) {
            steadyNews += span.News() - before;
        }
        // Overwritten each frame, so the reported number is that of the last frame.
        live = rig.ctrl.GetLiveCount();
    }
    state.counters["live_effects"] = static_cast<double>(live);
    state.counters["allocs/frame"] =
        static_cast<double>(steadyNews) / static_cast<double>(steps > 120 ? steps - 120 : 1);
}
BENCHMARK(BM_HundredWalkersFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BossUpdateEventAction(benchmark::State& state) {
    BenchBoss boss;
    boss.SetCharaId(95);
    // Writes the action number directly, with no boss data bound, so the loop measures
    // UpdateEventAction on its own.
    boss.SetEventAction(20);
    float frame = 0.0f;
    for (auto _ : state) {
        const float next = frame + 1.0f >= 60.0f ? 0.0f : frame + 1.0f;
        boss.m_motFramePrev = frame;
        boss.m_motFrame = next;
        boss.UpdateEventAction();
        frame = next;
    }
}
BENCHMARK(BM_BossUpdateEventAction)->Unit(benchmark::kNanosecond);

} // namespace
