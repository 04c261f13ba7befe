// A stage frame's sound with 100 enemies: 100 character sound effects from eight jobs, 16 positional
// requests, the listener, the queue, a running talk and three environment chains; then the kit's mix of
// 36 effects, 4 loops and 2 voices. Counts heap allocations per steady frame (there must be none).
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Camera/ActCamera.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Sound/ActTalkManager.h"
#include "Game/Sound/DefSound.h"
#include "Game/Sound/EnvSoundCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "bench/AllocCounter.h"
#include "platform/audio/AudioOutput.h"
#include "platform/kit/Sound.h"
#include "platform/os/Clock.h"
#include "tools/datakit/SoundWriter.h"
#include "tools/datakit/TalkFileWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

using CriLib::CSound;
using CriLib::SoundVector;

// Runs the sound code against a hand-driven clock and a captured output. StageSoundFrame builds a
// StageSound, then steps whole frames: the benchmark thread does the update work and meets eight
// job threads at two barriers, between which the jobs play the enemies' effects. StageMix starts
// its sounds once and then just pulls output, so it times the mix alone. Both initialise CSound on
// a heap of their own and must finalize it before that heap goes, since the library may call
// either function several times.
constexpr int kEnemies = 100;
constexpr int kJobs = 8;

// Clock value in nanoseconds, shared by both benchmarks. Frame moves it on by a sixtieth of a
// second; StageMix reads it but never advances it, and nothing sets it back between runs.
std::uint64_t g_now = 1'000'000'000;

// Builds a sheet whose cue names are the prefix and a five-digit number, with the same number as
// id: prefix "talk_", first 0 and count 4 give talk_00000 to talk_00003. One wave of 9600 mono
// samples at 48000 Hz, 0.2 seconds, serves the whole sheet.
std::vector<std::uint8_t> Sheet(const char* prefix, std::uint32_t first, std::uint32_t count,
                                std::int32_t length) {
    std::vector<datakit::CueSpec> cues;
    for (std::uint32_t i = 0; i < count; ++i) {
        char name[48];
        std::snprintf(name, sizeof(name), "%s%05u", prefix, first + i);
        cues.push_back({name, first + i, length, static_cast<std::int32_t>(i % 4), 1, false, 0});
    }
    return datakit::CueSheetBytes(cues,
                                  {datakit::Pcm16Wave(datakit::SineSamples(500.0f, 0.05f, 9600), 1, 48000)});
}

// Copies the bytes into a block from the resource manager, so the argument may be a temporary. The
// copy has to be complete before LoadEnd and RegisterData announce the file, and MakeBuffer must
// have run earlier.
void Install(FileId id, const std::vector<std::uint8_t>& bytes) {
    const auto raw = datakit::RawBlock(bytes);
    void* block = CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(raw.size()), 0, 0, 0);
    std::memcpy(block, raw.data(), raw.size());
    CResManager::LoadEnd(id);
    CResManager::RegisterData(id);
}

// The sound of the stage: wrapper, banks, camera, talk and environment, set up once.
struct StageSound {
    StageSound() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        CResManager::MakeBuffer(8u << 20);
        const auto acf = datakit::SoundConfigBytes(datakit::GameSoundConfig());
        CSound::Initialize(acf.data(), static_cast<std::int64_t>(acf.size()), heap.data(),
                           static_cast<std::int64_t>(heap.size()));
        for (const auto& [sheet, bytes] :
             {std::pair{9, Sheet("pl00_act_c_", 0, 27, 150)}, std::pair{2, Sheet("amb_", 0, 112, -1)},
              std::pair{117, Sheet("talk_", 0, 4, -1)}}) {
            sheets.push_back(bytes);
            // The pointer goes to the stored copy, not to the loop's temporary. When sheets grows,
            // the inner vectors are moved and keep their buffers, so pointers given out for
            // earlier sheets remain valid.
            CSound::LoadAcb(sheet, sheets.back().data(), static_cast<std::int64_t>(sheets.back().size()),
                            nullptr);
        }
        control.Init();
        camera.Init();
        camera.SetView({0, 2, -10, 1}, {0, 1, 0, 1}, {0, 1, 0, 0});
        control.m_pCamera = control.m_pRequestCamera = &camera;
        // A talk of voiceless lines that never ends within the run: its step runs every frame.
        std::vector<std::optional<datakit::Bytes>> subs(9);
        subs[6] = datakit::TalkSubtitleTableBytes({{"tk00_00000001", "One\nTwo", "talk_00000"}});
        Install(CActTalkManager::kSubtitleFile, datakit::TalkFileBytes(subs));
        datakit::TalkSetSpec set;
        // Every entry names the one key defined in the subtitle table above, so the two must
        // change together.
        set[0][0].assign(2000, {"tk00_00000001", 0});
        Install(CActTalkManager::kTalkSetFile,
                datakit::TalkFileBytes(
                    {std::nullopt, std::nullopt, datakit::TalkKeyBytes({0}), datakit::TalkSetBytes(set)}));
        talk.Init(0, true, nullptr);
        talk.Activate(0);
        // Three positional chains of four points.
        std::vector<EnvSoundPoint> points;
        for (std::uint16_t chain = 1; chain <= 3; ++chain) {
            for (int i = 0; i < 4; ++i) {
                points.push_back(
                    {chain, 1, 1, {static_cast<float>(i * 5), 0.0f, static_cast<float>(chain * 7), 1}});
            }
        }
        env.Setup(points.data(), static_cast<std::int32_t>(points.size()));
        for (int i = 0; i < kEnemies; ++i) {
            // Lays the enemies out as ten rows of ten, 3 apart: enemy 57 stands at x 21, z 15.
            records[i].chara = 0;
            positions[i] = {static_cast<float>(i % 10) * 3.0f, 0.0f, static_cast<float>(i / 10) * 3.0f};
        }
    }

    // One frame: the update worker's sound steps around the cast jobs' sound effects.
    void Frame(std::barrier<>& start, std::barrier<>& done) {
        g_now += 16'666'667;
        CSound::UpdateFrame();
        CDefSound::Update3DSound();
        CDefSound::UpdateSeQueue();
        for (int i = 0; i < CDefSound::kPosSeCount; ++i) {
            const SoundVector at{static_cast<float>(i), 0.0f, 4.0f};
            CDefSound::RequestPosSe((9 << 16) | i, 0, &at, nullptr);
        }
        // A plain int is enough: it is written before the start barrier and the jobs read it only
        // between the two barriers. Moving it past start would race with Job.
        ++frame;
        start.arrive_and_wait();
        // Returns once all eight jobs are through, so the talk and environment updates never
        // overlap with Job.
        done.arrive_and_wait();
        talk.Update(1.0f);
        env.Update();
    }

    // Each job takes every eighth enemy from its own index, so no record is touched by two
    // threads. Jobs 0 to 3 get 13 enemies and jobs 4 to 7 get 12. The number played shifts by one
    // each frame and wraps at 27, the cue count of sheet 9.
    void Job(int j) {
        for (int i = j; i < kEnemies; i += kJobs) {
            CDefSound::PlayCharaSe(&records[i], (frame + i) % 27, &positions[i], nullptr);
        }
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(48u << 20);
    std::vector<std::vector<std::uint8_t>> sheets;
    CCameraCtrl control;
    CActCamera camera;
    CActTalkManager talk;
    CEnvSoundCtrl env;
    CharaSeState records[kEnemies];
    SoundVector positions[kEnemies];
    int frame = 0;
};

void StageSoundFrame(benchmark::State& state) {
    platform::os::ScopedClock clock([] { return g_now; });
    platform::audio::ScopedCapture capture(4800);
    StageSound sound;
    std::atomic<bool> stop{false};
    // One place for each job and one for the benchmark thread that calls Frame.
    std::barrier<> start(kJobs + 1);
    std::barrier<> done(kJobs + 1);
    std::vector<std::thread> jobs;
    for (int j = 0; j < kJobs; ++j) {
        jobs.emplace_back([&, j] {
            for (;;) {
                start.arrive_and_wait();
                if (stop.load()) {
                    return;
                }
                sound.Job(j);
                done.arrive_and_wait();
            }
        });
    }
    // Sixty frames, one second on the clock, let first-use allocations happen before the span
    // starts counting.
    for (int i = 0; i < 60; ++i) {
        sound.Frame(start, done);
    }
    const bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        sound.Frame(start, done);
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
    state.counters["se_slots"] = CDefSound::GetSeSlotCount();
    // The jobs are parked at start here. The flag must be set before the arrival that releases
    // them; they then return without reaching done, so waiting on done here would hang.
    stop.store(true);
    start.arrive_and_wait();
    for (std::thread& job : jobs) {
        job.join();
    }
    // Torn down after the joins, while the heap, sheets and records in sound still exist.
    sound.talk.Exit();
    CDefSound::ClearSeTables();
    CSound::Finalize();
}
// Wall time, because the jobs' work does not show in the benchmark thread's CPU time.
BENCHMARK(StageSoundFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The kit's mix of one frame (800 sample frames) with 36 effects, 4 loops and 2 voices playing.
void StageMix(benchmark::State& state) {
    platform::os::ScopedClock clock([] { return g_now; });
    platform::audio::ScopedCapture capture(800);
    std::vector<std::uint8_t> heap(48u << 20);
    const auto acf = datakit::SoundConfigBytes(datakit::GameSoundConfig());
    CSound::Initialize(acf.data(), static_cast<std::int64_t>(acf.size()), heap.data(),
                       static_cast<std::int64_t>(heap.size()));
    const auto sheet = Sheet("mix_", 0, 8, -1);
    CSound::LoadAcb(3, sheet.data(), static_cast<std::int64_t>(sheet.size()), nullptr);
    // Eight cues shared by 36 starts: cues 0 to 3 start five times, 4 to 7 four times. With the
    // loops and voices below that makes 42 starts.
    for (int i = 0; i < 36; ++i) {
        CSound::Play((3 << 16) | (i % 8), 0.0f, 1.0f, 1.0f, 1, 0, -1);
    }
    for (int i = 0; i < 4; ++i) {
        CSound::Play((3 << 16) | i, 0.0f, 1.0f, 1.0f, 1, 2, -1);
    }
    for (int i = 0; i < 2; ++i) {
        CSound::Play((3 << 16) | i, 0.0f, 1.0f, 1.0f, 1, 1, -1);
    }
    CSound::UpdateFrame();
    const bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Emptied before each pull, so that output from earlier iterations does not pile up in the
        // capture.
        capture.Clear();
        capture.Pull(800);
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
    state.counters["voices"] = platform::kit::SoundGetVoicesInUse(0) + platform::kit::SoundGetVoicesInUse(1) +
                               platform::kit::SoundGetVoicesInUse(2);
    CSound::Finalize();
}
BENCHMARK(StageMix)->Unit(benchmark::kMicrosecond);

} // namespace
