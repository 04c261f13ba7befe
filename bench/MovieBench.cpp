// Movie playback per 1280 x 720 frame: the kit's Theora decode (on its thread, waited for in lockstep)
// with the conversion into caller planes, to compare with the 8 ms that keeps a 30 fps movie going on
// one core; and CMovie::UpdateTexture (map, convert, unmap of the three planes) on Mesa's llvmpipe.
#include "AppMaterial/AppMaterial.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Movie/Movie.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "platform/kit/Movie.h"
#include "platform/os/Clock.h"
#include "platform/window/SdlSystem.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/MovieWriter.h"

#include "bench/GpuFinish.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

namespace kit = platform::kit;

// Plays a generated pattern movie under a clock that the loop itself sets, one movie frame per
// iteration. DecodeAndConvert drives the kit's player directly, while UpdateTexture goes through
// CMovie and a render device. Both write their file to the temporary directory first, restart
// playback with the timer paused when the movie runs out, and remove the file after the player and
// the library are shut down.
constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr std::uint32_t kFrames = 60;

std::filesystem::path WriteMovie(bool theora) {
    datakit::MovieDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.frameCount = kFrames;
    const auto fill = [](std::uint32_t i, std::uint8_t* frame) {
        datakit::FillMoviePattern(kWidth, kHeight, i, frame);
    };
    const auto bytes = theora ? datakit::WriteTheoraMovie(desc, fill) : datakit::WriteRawMovie(desc, fill);
    // The two kinds get different names, so neither benchmark overwrites the other's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       (theora ? "valkor_bench_theora.vmv" : "valkor_bench_raw.vmv");
    datakit::WriteFileBytes(path, bytes);
    return path;
}

// The first parameter is the user pointer, registered as null below and ignored. Memory from here
// must come back through Free, which pairs operator new with operator delete.
void* Alloc(void*, std::uint32_t size) {
    return ::operator new(size);
}
void Free(void*, void* memory) {
    ::operator delete(memory);
}

// One iteration: the clock moves one frame, the kit decodes it, the frame is converted and released.
void DecodeAndConvert(benchmark::State& state) {
    const std::filesystem::path path = WriteMovie(true);
    // The clock's lambda reads this by reference, so it is declared before the clock and outlives
    // it. Being atomic, it can be read from another thread while the loop writes it.
    std::atomic<std::uint64_t> now{1000};
    platform::os::ScopedClock clock([&] { return now.load(); });
    kit::ScopedMvLockstep lockstep;
    kit::MvInitializeLibrary();
    kit::MvSetUserAllocator(&Alloc, &Free, nullptr);
    // The two chroma planes are halved both ways: 921600 bytes of luma, and 640 x 360 = 230400
    // bytes each for u and v.
    std::vector<std::uint8_t> y(kWidth * kHeight), u(kWidth * kHeight / 4), v(kWidth * kHeight / 4);
    const kit::MvPlanes planes{
        {y.data(), kWidth, y.size()}, {u.data(), kWidth / 2, u.size()}, {v.data(), kWidth / 2, v.size()}};
    kit::MvPlayerHandle player = nullptr;
    // Starting at the end sends the first iteration through the restart branch, which creates the
    // player. Each playthrough then times frames 1 to 59.
    std::uint32_t frame = kFrames;
    for (auto _ : state) {
        if (frame >= kFrames - 1) {
            state.PauseTiming();
            kit::MvPlayerDestroy(player);
            player = kit::MvPlayerCreate();
            kit::MvPlayerSetFile(player, path.c_str());
            // Playback has to start at the same 1000 that the frame times below are counted from.
            now = 1000;
            kit::MvPlayerStart(player);
            // The limit of ten steps keeps a movie that does not reach kPlaying from hanging the
            // run.
            for (int i = 0; i < 10 && kit::MvPlayerGetStatus(player) != kit::MvStatus::kPlaying; ++i) {
                kit::MvPlayerExecuteMain(player);
            }
            frame = 0;
            state.ResumeTiming();
        }
        ++frame;
        // Adding 29 before dividing rounds up, so the clock is not short of the frame's due time:
        // frame 1 gives 33333334 ns, not 33333333. The product needs 64 bits, as from frame 5 on
        // it exceeds 32.
        now = 1000 + (std::uint64_t{frame} * 1000000000u + 29) / 30;
        kit::MvPlayerSyncMasterTimer(player);
        kit::MvPlayerExecuteMain(player);
        kit::MvFrameInfo info;
        if (kit::MvPlayerLockFrame(player, &info)) {
            kit::MvPlayerConvertFrame(player, info, planes);
            kit::MvPlayerReleaseFrame(player, &info);
        }
        // The next frame is decoded before the next iteration's main step returns.
    }
    kit::MvPlayerDestroy(player);
    kit::MvFinalizeLibrary();
    std::filesystem::remove(path);
}
// Wall time is used because the decoding runs on another thread, whose work the calling thread's
// CPU time leaves out.
BENCHMARK(DecodeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration: CMovie's state step and its copy of the due frame into the three plane textures.
void UpdateTexture(benchmark::State& state) {
    const auto sdl = bench::StartHeadlessEngine(state);
    if (sdl == nullptr) {
        return;
    }
    MemoryCtrl::Init();
    const std::filesystem::path path = WriteMovie(false);
    std::atomic<std::uint64_t> now{1000};
    {
        platform::os::ScopedClock clock([&] { return now.load(); });
        kit::ScopedMvLockstep lockstep;
        CMovie::InitLibrary();
        // The device and the movie live in this inner block, so they are destroyed before
        // MemoryCtrl::Exit and ExitSystem run.
        Vyxlib::CDeferredRenderDevice device;
        CMovie movie;
        std::uint32_t frame = kFrames;
        for (auto _ : state) {
            if (frame >= kFrames - 1) {
                state.PauseTiming();
                movie.Create();
                movie.SetFileName(path.c_str());
                movie.Prepare();
                for (int i = 0; i < 10 && !movie.IsPrepared(); ++i) {
                    movie.Update();
                }
                movie.Texture_Create();
                now = 1000;
                movie.Start();
                // This step right after Start runs with the timer paused, so the timed steps begin
                // with frame 1.
                movie.Update();
                frame = 0;
                state.ResumeTiming();
            }
            ++frame;
            now = 1000 + (std::uint64_t{frame} * 1000000000u + 29) / 30;
            movie.Update();
            movie.UpdateTexture(&device);
            // Waiting on a plane texture puts the GPU's completion inside the iteration, not just
            // the queuing of its work.
            bench::WaitForGpu(*GetDeviceObject()->m_Device, *movie.GetPlane(0).m_texture->m_Image.m_Texture);
        }
        movie.Exit();
        CMovie::ExitLibrary();
    }
    std::filesystem::remove(path);
    MemoryCtrl::Exit();
    Vyxlib::ExitSystem();
}
BENCHMARK(UpdateTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
