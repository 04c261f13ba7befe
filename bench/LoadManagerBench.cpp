// Files per second and bytes per second through RequestLoad / IsLoadEnd, beside a plain read of the
// same files in the same run.
#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/kit/FileSystem.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FileNameTableWriter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares the resource layer's load path with plain stdio reads over two sets of generated files.
// A shared fixture writes the files, registers their names and starts the managers; each benchmark
// then picks a batch by its argument and walks the batch's consecutive ids. Both report through
// one helper, so their files and bytes per second compare directly.
struct Batch {
    FileId first;
    std::int32_t count;
    std::size_t size;
};

// Ids 100 to 299 here and 400 to 419 below; the ranges must stay apart because both batches share
// one name table. One pass moves 12.5 MiB here and 160 MiB with the large batch.
constexpr Batch kSmall{100, 200, 64u << 10};
constexpr Batch kLarge{400, 20, 8u << 20};

// The data folder, the table and the resource layer, set up once for the whole run.
class Fixture {
public:
    Fixture() {
        // The random suffix keeps separate runs from sharing a folder, which the destructor
        // deletes whole.
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_bench_" + std::to_string(std::random_device{}()));
        datakit::FileNameTableWriter table;
        for (const Batch& batch : {kSmall, kLarge}) {
            std::vector<std::uint8_t> bytes(batch.size, 0x5A);
            for (std::int32_t i = 0; i < batch.count; ++i) {
                const std::string name = "bench/" + std::to_string(batch.first + i) + ".bin";
                table.Add(batch.first + i, {name, 3, 255, 0});
                datakit::WriteFileBytes(m_root / "GameData" / name, bytes);
            }
        }
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        const std::vector<std::uint8_t> image = table.Build();
        // The table's block comes out of a memory region, so MemoryCtrl must be up before this and
        // stay up until CFileNameInfo has exited.
        void* block = MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, image.size());
        std::memcpy(block, image.data(), image.size());
        CFileNameInfo::SetTable(block, static_cast<std::uint32_t>(image.size()));
        m_script = std::make_unique<platform::kit::ScopedFsScript>(m_root);
        CResManager::MakeBuffer();
        CLoadManager::Init();
    }
    ~Fixture() {
        CLoadManager::Exit();
        CResManager::Exit();
        CFileNameInfo::Exit();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
        // Reset by hand because members are destroyed only after this body, when the folder the
        // script was given would already be gone.
        m_script.reset();
        std::filesystem::remove_all(m_root);
    }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::unique_ptr<platform::kit::ScopedFsScript> m_script;
};

Fixture& Shared() {
    // Built on the first call, so both benchmarks call this ahead of their timed loops to keep the
    // file writing out of the figures.
    static Fixture fixture;
    return fixture;
}

const Batch& BatchOf(const benchmark::State& state) {
    return state.range(0) == 0 ? kSmall : kLarge;
}

void Report(benchmark::State& state, const Batch& batch) {
    state.SetItemsProcessed(state.iterations() * batch.count);
    // With the small batch, two iterations give 2 * 200 * 65536 = 26,214,400 bytes. The cast keeps
    // the product signed.
    state.SetBytesProcessed(state.iterations() * batch.count * static_cast<std::int64_t>(batch.size));
    state.SetLabel(std::to_string(batch.count) + " files of " + std::to_string(batch.size >> 10) + " KiB");
}

void BM_RequestLoadUntilLoadEnd(benchmark::State& state) {
    Shared();
    const Batch& batch = BatchOf(state);
    for (auto _ : state) {
        for (std::int32_t i = 0; i < batch.count; ++i) {
            CLoadManager::RequestLoad(batch.first + i, 7); // scene data, as most requests are
        }
        // Polls without sleeping, so the timed part runs from the first request until the manager
        // reports the end.
        while (!CLoadManager::IsLoadEnd()) {
        }
        // Checking and freeing stay off the clock; the freeing lets the next iteration request the
        // same ids again.
        state.PauseTiming();
        for (std::int32_t i = 0; i < batch.count; ++i) {
            if (!CResManager::IsBuilt(batch.first + i)) {
                state.SkipWithError("a file was not built");
            }
            CResManager::FreeData(batch.first + i);
        }
        state.ResumeTiming();
    }
    Report(state, batch);
}

void BM_PlainRead(benchmark::State& state) {
    const Fixture& fixture = Shared();
    const Batch& batch = BatchOf(state);
    // One buffer of exactly one file's size, reused so that no allocation is timed.
    std::vector<std::uint8_t> buffer(batch.size);
    for (auto _ : state) {
        for (std::int32_t i = 0; i < batch.count; ++i) {
            const auto path = fixture.Root() / "GameData/bench" / (std::to_string(batch.first + i) + ".bin");
            std::FILE* file = std::fopen(path.c_str(), "rb");
            const std::size_t got = file == nullptr ? 0 : std::fread(buffer.data(), 1, buffer.size(), file);
            if (file != nullptr) {
                std::fclose(file);
            }
            benchmark::DoNotOptimize(got);
        }
    }
    Report(state, batch);
}

BENCHMARK(BM_RequestLoadUntilLoadEnd)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
