// A 44-part cast of pl00's sample files (the body, and faces and hair hung on its joints, every part
// playing "walk"), built through the resource layer: Update with Sync per cast (target under 100 us),
// the same for 100 casts, and the CPU side of DrawPass0 + DrawExtra submission. The steady loops must
// not allocate (counted below).
#include "AppMaterial/AppMaterial.h"
#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "bench/AllocCounter.h"
#include "platform/gpu/Context.h"
#include "platform/kit/FileSystem.h"
#include "platform/window/SdlSystem.h"
#include "tests/Game/Obj/Cast/CastCamera.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/sampledata/SampleCharacter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Times the CPU cost of updating and submitting a many-part cast. One shared Fixture writes the
// sample files to disk, starts the engine and loads them; Create then builds a cast from the
// loaded models inside a single block owned by the caller. Both benchmarks run a warm-up pass
// before opening the allocation span, so first-use allocations stay out of the count for the
// steady loop.
constexpr std::int32_t kParts = 44;
constexpr FileId kBody = sampledata::kSampleBodyFiles[0];
constexpr FileId kFace = sampledata::kSampleFaceFiles[0];
constexpr FileId kHair = sampledata::kSampleHairFiles[0];
constexpr FileId kMotions = sampledata::kSampleOwnMotionFile;

// Engine, materials, the sample character's files in a temporary data folder, built by the resource
// layer.
class Fixture {
public:
    Fixture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_cast_bench_" + std::to_string(std::random_device{}()));
        datakit::FileNameTableWriter table;
        for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
            const std::string name = "bench/" + std::to_string(file.id) + ".bin";
            // The table entry holds the path below GameData, while the bytes go to the same path
            // under the temporary root, so a load by id can find them.
            table.Add(file.id, {name, 0, 255, 0});
            datakit::WriteFileBytes(m_root / "GameData" / name, file.bytes);
            m_files.push_back(file.id);
        }
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        SetScreenModeValue(kScreenWindowed);
        SetResolutionIndex(4);
        m_ok = m_sdl.Ok() && Vyxlib::InitSystem();
        // Without a window or device the rest of the set-up is skipped; Ok() then stays false and
        // the benchmarks report an error instead of running.
        if (!m_ok) {
            return;
        }
        AppMaterial::Setup();
        const std::vector<std::uint8_t> image = table.Build();
        // The image vector dies with this constructor, so the table is given a copy in memory
        // taken from MemoryCtrl.
        void* block = MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, image.size());
        std::memcpy(block, image.data(), image.size());
        CFileNameInfo::SetTable(block, static_cast<std::uint32_t>(image.size()));
        m_script = std::make_unique<platform::kit::ScopedFsScript>(m_root);
        // 256ull << 20 is 268,435,456 bytes (256 MiB). The load manager is started only if that
        // buffer could be made.
        m_ok = CResManager::MakeBuffer(256ull << 20) && CLoadManager::Init();
        for (const FileId id : m_files) {
            CLoadManager::RequestLoad(id, 7);
        }
        // The work is in the condition, which polls the loader. The cap of 1,000,000 polls ends
        // the wait even if loading never completes.
        for (int poll = 0; poll < 1000000 && !CLoadManager::IsLoadEnd(); ++poll) {
        }
        // Catches a wait that ran out before the body or the motions were built. Faces and hair
        // are not checked here; a missing model of theirs makes Create return false.
        m_ok = m_ok && CResManager::IsBuilt(kBody) && CResManager::IsBuilt(kMotions);

        casttest::LookAt(m_camera, {0.0f, 1.2f, -6.0f, 1.0f}, {0.0f, 1.2f, 0.0f, 1.0f}, 0.9f, 16.0f / 9.0f);
    }
    // Files are freed while the managers still run, and the memory layers, started first, close
    // last. The file-system script goes before the folder it was given is deleted. m_sdl, as a
    // member, is destroyed only after this body, so it outlasts ExitSystem.
    ~Fixture() {
        for (const FileId id : m_files) {
            CResManager::FreeData(id);
        }
        CLoadManager::Exit();
        CResManager::Exit();
        CFileNameInfo::Exit();
        if (m_ok) {
            AppMaterial::Cleanup();
            ClearMaterials();
        }
        Vyxlib::ExitSystem();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
        m_script.reset();
        std::filesystem::remove_all(m_root);
    }

    bool Ok() const { return m_ok; }
    const Vyxlib::CCamera& Camera() const { return m_camera; }

    static Vyxlib::CGex2* ModelOf(FileId file, const char* name) {
        return CResManager::GetGex2(file, CResManager::GetGex2Index(file, name));
    }

    // The alignment carries over to the vector's storage, so the cast's buffer starts on a 16-byte
    // boundary.
    struct alignas(16) Block16 {
        std::uint8_t b[16];
    };
    // One owner block per cast, as the pools lend them: records and every part's buffer.
    struct OwnedCast {
        // Declared before the cast, so it is destroyed after it and the cast never outlives its
        // buffer.
        std::vector<Block16> block;
        CCast cast;
    };

    // The body first (part 0); then faces and hair in turn, each face on the body's neck, each hair on the
    // face before it.
    static bool Create(OwnedCast& owned) {
        CCast& cast = owned.cast;
        CastCreate create;
        create.iPartsNum = kParts;
        create.bChara = 1;
        create.bShadow = 1;
        std::vector<stCreateParts> parts(kParts);
        stCreateParts& body = parts[0];
        body.pModel = ModelOf(kBody, "unicos00_00");
        body.pTexture = CResManager::GetTexture(kBody, 0);
        body.bShadow = 1;
        body.bUseObjMask = 1;
        // Comes from the resource manager, not from this model; the copy made for each later part
        // carries the same value.
        body.sJointNum = static_cast<std::int16_t>(CResManager::GetMaxRuv());
        body.sResFile = static_cast<std::int16_t>(kBody);
        body.sResIndex = 0;
        if (body.pModel == nullptr) {
            return false;
        }
        const auto neck = static_cast<std::int16_t>(body.pModel->FindJointByName("kubi"));
        for (std::int32_t part = 1; part < kParts; ++part) {
            stCreateParts& p = parts[static_cast<std::size_t>(part)];
            // Starts from the body's settings, so shadow, mask and joint number match; the lines
            // below replace what differs.
            p = body;
            const bool face = (part % 2) == 1;
            p.pModel = face ? ModelOf(kFace, "pl00_face") : ModelOf(kHair, "pl00_hair");
            p.pTexture = CResManager::GetTexture(face ? kFace : kHair, 0);
            p.sResFile = static_cast<std::int16_t>(face ? kFace : kHair);
            // Part 1 is a face on part 0 at the neck, part 2 a hair on part 1 at joint 4, part 3 a
            // face on part 0 again. A parent always has a lower index, so it is created before its
            // children.
            p.sParentPart = static_cast<std::int16_t>(face ? 0 : part - 1);
            p.sParentJoint = face ? neck : 4;
            if (p.pModel == nullptr) {
                return false;
            }
        }
        auto bytes = static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create));
        for (const stCreateParts& p : parts) {
            bytes += static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(p));
        }
        // Relies on the sizes adding up to a multiple of 16, as the division drops any remainder:
        // 4,096 bytes give 256 blocks.
        owned.block.resize(bytes / 16);
        auto* at = reinterpret_cast<std::uint8_t*>(owned.block.data());
        cast.ResetData();
        if (!cast.CreateCast(create, at, static_cast<std::int64_t>(bytes))) {
            return false;
        }
        // The cast's own records come first, then the parts in index order. Each step must use the
        // same size functions and inputs as the sum above, or the buffers would overlap or run
        // past the block.
        at += CCast::CalcCastBufferSize(create);
        for (std::int32_t part = 0; part < kParts; ++part) {
            if (!cast.CreateParts(part, parts[static_cast<std::size_t>(part)], at)) {
                return false;
            }
            at += CCast::CalcPartsBufferSize(parts[static_cast<std::size_t>(part)]);
        }
        CastAnimPlay play;
        play.pMotion = CResManager::GetRuv(kMotions, CResManager::GetRuvIndex(kMotions, "walk"));
        for (std::int32_t part = 0; part < kParts; ++part) {
            cast.PlayAnim(part, play);
        }
        // A missing walk motion counts as failure, so the benchmark is skipped instead of timing
        // casts with nothing to play.
        return play.pMotion != nullptr;
    }

private:
    platform::window::SdlSystem m_sdl;
    std::filesystem::path m_root;
    std::unique_ptr<platform::kit::ScopedFsScript> m_script;
    std::vector<FileId> m_files;
    Vyxlib::CCamera m_camera;
    bool m_ok = false;
};

// Built on the first call and kept until the process exits, so repeated runs of the benchmark
// functions share one engine start and one load.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void CastUpdate(benchmark::State& state) {
    Fixture& fixture = Shared();
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<Fixture::OwnedCast>> casts;
    for (std::size_t i = 0; i < count; ++i) {
        // Each owner has its own heap object, so growing the list moves pointers and never a cast.
        casts.push_back(std::make_unique<Fixture::OwnedCast>());
        if (!fixture.Ok() || !Fixture::Create(*casts.back())) {
            state.SkipWithError("no engine or no sample character");
            return;
        }
    }
    // Brings every cast through one full frame before counting starts.
    for (auto& owned : casts) {
        owned->cast.Update(0, 1.0f, &fixture.Camera());
        owned->cast.Sync();
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        for (auto& owned : casts) {
            owned->cast.Update(0, 1.0f, &fixture.Camera());
            owned->cast.Sync();
        }
    }
    // Read before the counters map takes its own allocations.
    const auto news = static_cast<double>(span.News());
    // Casts updated per second of CPU time; one over it is the time per cast.
    state.counters["casts"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    // A total over all iterations, not a figure per frame; the steady loop is expected to leave it
    // at 0.
    state.counters["allocations"] = news;
    for (auto& owned : casts) {
        owned->cast.Exit();
    }
}
BENCHMARK(CastUpdate)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void CastDrawSubmit(benchmark::State& state) {
    Fixture& fixture = Shared();
    Fixture::OwnedCast owned;
    CCast& cast = owned.cast;
    if (!fixture.Ok() || !Fixture::Create(owned)) {
        state.SkipWithError("no engine or no sample character");
        return;
    }
    // The pose is set once and then left alone, so the loop submits the same frame each time and
    // no update cost enters the result.
    cast.Update(0, 1.0f, &fixture.Camera());
    cast.Sync();
    cast.DrawPass0(&fixture.Camera(), nullptr, nullptr);
    cast.DrawExtra(&fixture.Camera());
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        cast.DrawPass0(&fixture.Camera(), nullptr, nullptr);
        cast.DrawExtra(&fixture.Camera());
    }
    // Comes after the timed loop, so its time stays out of the result, though the allocation span
    // is still open.
    GetDeviceObject()->m_ImmediateContext->Flush();
    state.counters["allocations"] = static_cast<double>(span.News());
    cast.Exit();
}
BENCHMARK(CastDrawSubmit)->Unit(benchmark::kMicrosecond);

} // namespace
