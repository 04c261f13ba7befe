// The game work's per-load and per-frame steps: applying a loaded 1 MiB game save (it runs inside one
// update), binding one character's action data from sample-size files, and the per-frame input-mode
// and play-time steps, with the heap allocations each makes.
#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/ActionCtrl.h"
#include "Game/Global/GameCom.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/System/HeapOrgAllocator.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Mutex.h"
#include "bench/AllocCounter.h"
#include "platform/input/ScriptedSource.h"
#include "platform/kit/FileSystem.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/sampledata/SampleGameTables.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// The data folder with the sample action files and tables, the file-name table and the resource layer.
class Fixture {
public:
    // Builds the engine's layers from the bottom up: files on disk, memory tracking, heap, name
    // table, file access, resource buffers, loader, then the game work. Each step uses the ones
    // before it, and the destructor takes them down again.
    Fixture() {
        // The random suffix keeps two runs at the same time out of each other's folder, which
        // matters because the destructor deletes the whole tree.
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_game_bench_" + std::to_string(std::random_device{}()));
        datakit::FileNameTableWriter table;
        table.SetDataVersion(1, 4);
        for (const sampledata::SampleActionFile& file : sampledata::SampleActionFiles()) {
            const std::string name = "bench/" + std::to_string(file.id) + ".bin";
            table.Add(file.id, {name, 3, 255, 0});
            datakit::WriteFileBytes(m_root / "GameData" / name, file.bytes);
            m_actionFiles.push_back(static_cast<FileId>(file.id));
        }
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        const std::vector<std::uint8_t> image = table.Build();
        // The name table is handed over in a block of the engine's heap, since the local image is
        // gone when the constructor returns.
        void* block = MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, image.size());
        std::memcpy(block, image.data(), image.size());
        CFileNameInfo::SetTable(block, static_cast<std::uint32_t>(image.size()));
        m_script = std::make_unique<platform::kit::ScopedFsScript>(m_root);
        CResManager::MakeBuffer();
        CLoadManager::Init();
        for (const FileId id : m_actionFiles) {
            CLoadManager::RequestLoad(id, -1);
        }
        // The limit on polls keeps a load that never ends from hanging the program. Setup then
        // goes on, and a failed bind shows up in BM_SetScript, which checks its first one.
        for (int poll = 0; poll < 100000 && !CLoadManager::IsLoadEnd(); ++poll) {
        }

        for (const std::int32_t id : {14382, 14383, 14384}) {
            // Growing the outer vector moves the inner ones, and a moved vector keeps its buffer,
            // so the addresses already bound stay good for as long as m_tables lives.
            m_tables.push_back(*sampledata::SampleGameTable(id));
            CGameCom::BindStaticTable(static_cast<FileId>(id), m_tables.back().data(),
                                      m_tables.back().size());
        }
        CGameCom::InitSystemWork();
        CGameCom::InitGameWork();
        CGameCom::ApplyContentSet();
        CGameCom::SetupStaticDefaults();
    }
    // Bound actions are cleared while loader and heap still exist, and the heap goes after its
    // users. The file script is reset by hand because members are destroyed only after this body,
    // which would be later than the removal of its folder.
    ~Fixture() {
        CActionCtrl::ClearAll();
        CLoadManager::Exit();
        CResManager::Exit();
        CFileNameInfo::Exit();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
        m_script.reset();
        std::filesystem::remove_all(m_root);
    }

private:
    std::filesystem::path m_root;
    std::unique_ptr<platform::kit::ScopedFsScript> m_script;
    std::vector<FileId> m_actionFiles;
    std::vector<std::vector<std::uint8_t>> m_tables;
};

// Built at the first call and kept until the program ends, so the benchmarks that call it share
// one loaded state and pay for the setup once, outside their timed loops.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// A full image: every character in a dress of its own with ten accessories, all 30 presets used.
std::unique_ptr<GameWork> FullImage() {
    GameWork& game = GetGameWork();
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        CharaDressData& dress = game.chara[c].dress;
        // 7 and 290 share no factor, so costumes do not repeat among fewer than 291 characters: 0,
        // 7, 14 and so on, with character 42 wrapping from 294 to 4.
        dress.costume[0] = (c * 7) % 290;
        for (std::int32_t s = 0; s < kAccessorySlotCount; ++s) {
            dress.slot[s] = {500 + s, 2, 3, {1, 2, 3}, {10, 20, 30}, {100, 100, 100}};
        }
    }
    // Each preset copies the dress of the character with the same index, so kMysetCount must not
    // exceed kPlayableCount.
    for (std::int32_t k = 0; k < kMysetCount; ++k) {
        CGameCom::SetMyset(k, game.chara[k].dress);
    }
    // The copy is separate from the live game work, which the benchmark overwrites, and sits on
    // the heap because of its size.
    auto image = std::make_unique<GameWork>();
    *image = *CGameCom::MakeSaveImage();
    return image;
}

void BM_AfterLoadGameData(benchmark::State& state) {
    Shared();
    const std::unique_ptr<GameWork> image = FullImage();
    // Read after the image is made, so that its allocations stay out of the count.
    const std::uint64_t before = bench::NewCount();
    for (auto _ : state) {
        CGameCom::AfterLoadGameData(image.get());
        benchmark::DoNotOptimize(GetGameWork().version);
    }
    state.counters["news_per_load"] =
        static_cast<double>(bench::NewCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AfterLoadGameData)->Unit(benchmark::kMillisecond);

// The guard lives until the return value has been read, so the count is taken under the
// allocator's lock. Only the game CPU region is counted.
std::int32_t HeapBlocks() {
    Vyxlib::CMutexGuard guard(MemoryCtrl::GetAllocLock());
    return MemoryCtrl::GetAllocator(MemoryRegion::kGameCpu).GetBlockCount();
}

// Character 0's set (index 2) bound and freed again, from sample-size files.
void BM_SetScript(benchmark::State& state) {
    Shared();
    const std::int32_t before = HeapBlocks();
    // This first bind is a trial outside the timing: it shows that the files bind and how many
    // blocks a bound set holds, as the difference of two counts (40 before and 52 after would give
    // 12). It is freed again so that the loop starts unbound.
    if (!CActionCtrl::SetScript(2)) {
        state.SkipWithError("the sample action files of character 0 did not bind");
        return;
    }
    state.counters["heap_blocks"] = HeapBlocks() - before;
    CActionCtrl::FreeScript(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CActionCtrl::SetScript(2));
        // Each bind is paired with its free, so the time covers both and every iteration starts
        // from the same unbound state.
        CActionCtrl::FreeScript(2);
    }
}
BENCHMARK(BM_SetScript)->Unit(benchmark::kMicrosecond);

void BM_UpdateInputMode(benchmark::State& state) {
    platform::input::ScriptedSource source;
    source.ConnectXInput(0);
    // The scripted source is in place before the input layer starts, and ExitInput runs before
    // this scope ends and the source goes.
    const platform::input::ScopedSource scoped(source);
    Vyxlib::InitInput();
    // Input is read once, before the loop, so every iteration works on the same pad state.
    Vyxlib::UpdateInput();
    const std::uint64_t before = bench::NewCount();
    for (auto _ : state) {
        CGameCom::UpdateInputMode();
    }
    // This is the total of the whole run and not a value per iteration, so even a single
    // allocation shows as 1.
    state.counters["news"] = static_cast<double>(bench::NewCount() - before);
    Vyxlib::ExitInput();
}
BENCHMARK(BM_UpdateInputMode);

void BM_AddPlayTime(benchmark::State& state) {
    const std::uint64_t before = bench::NewCount();
    for (auto _ : state) {
        // Nothing resets the play time between iterations, so it keeps growing through the run.
        CGameCom::AddPlayTime(1.0f);
    }
    state.counters["news"] = static_cast<double>(bench::NewCount() - before);
}
BENCHMARK(BM_AddPlayTime);

} // namespace
