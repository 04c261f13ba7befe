// The movie player on the engine's device: plane textures, the state machine and "MV00" read back
// from a 64 x 36 target.
#include "Movie/Movie.h"

#include "AppMaterial/AppMaterial.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "platform/kit/Movie.h"
#include "platform/os/Clock.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/MovieWriter.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;
namespace kit = platform::kit;
using Bytes = std::vector<std::uint8_t>;

// Width and height are even, so the half-size chroma planes come out whole: 32 x 18.
constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 36;

datakit::MovieDesc MovieOf(std::uint32_t width, std::uint32_t height, std::uint32_t frames) {
    datakit::MovieDesc desc;
    desc.width = width;
    desc.height = height;
    desc.frameCount = frames;
    return desc;
}

// The frame index goes into the pattern along with the size, so the writer's callback needs no
// state of its own between frames.
Bytes PatternMovie(std::uint32_t width, std::uint32_t height, std::uint32_t frames) {
    return datakit::WriteRawMovie(MovieOf(width, height, frames), [=](std::uint32_t i, std::uint8_t* frame) {
        datakit::FillMoviePattern(width, height, i, frame);
    });
}

// Three upright bands of one colour each: white, black, red (left to right).
Bytes BandMovie() {
    // The callback ignores the frame index: all four frames are alike, so the colours read back
    // don't depend on which frame is showing.
    return datakit::WriteRawMovie(MovieOf(kWidth, kHeight, 4), [](std::uint32_t, std::uint8_t* frame) {
        // Luma 235 and 16 are the white and black ends of studio range, and chroma 128 is neutral.
        // A conversion that took them as full range would show grey tones instead of pure white
        // and black.
        const datakit::StudioYuv bands[3] = {
            {235, 128, 128}, {16, 128, 128}, datakit::RgbToStudioYuv(255, 0, 0)};
        // The three planes lie one after the other in the frame: Y takes 64 * 36 = 2304 bytes, U
        // starts at 2304 with 32 * 18 = 576 bytes, and V starts at 2880.
        std::uint8_t* y = frame;
        std::uint8_t* u = y + kWidth * kHeight;
        std::uint8_t* v = u + (kWidth / 2) * (kHeight / 2);
        for (std::uint32_t row = 0; row < kHeight; ++row) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                // Whole-number division picks the band: x 0 to 21 gives 0, 22 to 42 gives 1, and
                // 43 to 63 gives 2.
                const datakit::StudioYuv& c = bands[std::min<std::uint32_t>(x * 3 / kWidth, 2)];
                y[row * kWidth + x] = c.y;
                // One chroma sample serves a 2 x 2 block and is taken from its upper left pixel.
                // The edge at x = 43 falls inside a block, so pixel 43 has red's luma with black's
                // chroma; colours are best probed away from the edges.
                if (row % 2 == 0 && x % 2 == 0) {
                    u[(row / 2) * (kWidth / 2) + x / 2] = c.u;
                    v[(row / 2) * (kWidth / 2) + x / 2] = c.v;
                }
            }
        }
    });
}

// Builds everything a movie needs to be drawn, from the engine start to the movie library, and
// takes it down again after each test. The movie goes first on the way down, while the library,
// the textures and the device it uses still exist.
class MoviePlayback : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // The size shift is set before Init, and TearDown returns it to 0 after Exit, because it
        // is shared state that other tests would inherit.
        MemoryCtrl::SetSizeShift(2);
        MemoryCtrl::Init();
        // The member is constructed with nullptr, so it has to take over the immediate device
        // here, after Start and before the target's Begin uses it.
        m_device.SetFrom(Vyxlib::CImmediateRenderDevice());
        gpu::Device& device = *GetDeviceObject()->m_Device;
        ASSERT_TRUE(RegisterEngineShaders(device));
        AppMaterial::Setup();
        ASSERT_TRUE(Vyxlib::InitRenderStates(device));
        // With blending off, the pixels read back are what the movie drew, not a mix with the
        // target's earlier content.
        Vyxlib::SetBlendEnable(false);
        m_target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_target.Create(), 0);
        m_target.Begin(&m_device);
        // The random suffix keeps runs that share the temporary folder from writing or removing
        // each other's files.
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_cmovie_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root);
        CMovie::InitLibrary();
        ASSERT_TRUE(m_movie.Create());
    }
    void TearDown() override {
        m_movie.Exit();
        CMovie::ExitLibrary();
        Vyxlib::C2D::ClearTextures();
        Vyxlib::ClearTextureSlots(&m_device);
        m_target.Release();
        Vyxlib::ReleaseRenderStates();
        AppMaterial::Cleanup();
        ReleaseShaders();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        std::filesystem::remove_all(m_root);
        EngineStart::TearDown();
    }

    std::string Write(const char* name, const Bytes& bytes) {
        const std::filesystem::path path = m_root / name;
        EXPECT_TRUE(datakit::WriteFileBytes(path, bytes));
        return path.string();
    }
    // Prepares and starts the movie with its textures; false when it never gets there.
    bool StartMovie(const std::string& path, std::uint32_t stopOffset = 0) {
        if (!m_movie.SetFileName(path.c_str())) {
            return false;
        }
        m_movie.SetStopOffset(stopOffset);
        m_movie.Prepare();
        // Preparation advances only through Update. Ten steps are the limit, so a movie that never
        // becomes ready makes the test fail instead of hang.
        for (int i = 0; i < 10 && !m_movie.IsPrepared(); ++i) {
            if (!m_movie.Update()) {
                return false;
            }
        }
        // The order matters and each step runs only if the one before it succeeded: textures are
        // created once the movie is prepared, and it starts only when they exist.
        return m_movie.IsPrepared() && m_movie.Texture_Create() && m_movie.Start();
    }
    // Time is in nanoseconds from a base of 1000, at 30 frames a second. Adding 29 before dividing
    // rounds up: frame 1 is 33333334 after the base, where rounding down would give 33333333, just
    // short of a 30th of a second, and the frame would not yet be due.
    void ClockAtFrame(std::uint32_t n) {
        m_now = 1000 + (static_cast<std::uint64_t>(n) * 1000000000u + 29) / 30;
    }
    // One frame as the movie task makes it: the state step, then the copy and the draw.
    bool Frame() {
        const bool ok = m_movie.Update();
        m_movie.UpdateTexture(&m_device);
        m_movie.Draw(&m_device);
        return ok;
    }
    std::vector<std::uint8_t> Pixels() { return ReadPixels(*m_target.GetTexture()->m_Texture); }

    // Declared before the clock whose function reads it, so it is constructed earlier and
    // destroyed later. It is atomic so that a read from another thread would get a whole value.
    std::atomic<std::uint64_t> m_now{1000};
    platform::os::ScopedClock m_clock{[this] { return m_now.load(); }};
    kit::ScopedMvLockstep m_lockstep;
    Vyxlib::CColorRenderTargetVr m_target;
    Vyxlib::CDeferredRenderDevice m_device{nullptr};
    std::filesystem::path m_root;
    // Last member, hence destroyed first, while the test clock and the lockstep are still in
    // force.
    CMovie m_movie;
};

TEST_F(MoviePlayback, a1280By720MovieGetsFullAndHalfSizePlanes) {
    ASSERT_TRUE(StartMovie(Write("hd.vmv", PatternMovie(1280, 720, 2))));
    // The Y plane has the movie's size; U and V have half of it in both directions. Each is a
    // single-channel texture.
    const std::uint32_t sizes[3][2] = {{1280, 720}, {640, 360}, {640, 360}};
    for (int plane = 0; plane < 3; ++plane) {
        const CMovieTexture& texture = m_movie.GetPlane(plane);
        ASSERT_NE(texture.m_texture, nullptr);
        EXPECT_EQ(texture.m_texture->m_Image.m_Texture->Desc().width, sizes[plane][0]) << plane;
        EXPECT_EQ(texture.m_texture->m_Image.m_Texture->Desc().height, sizes[plane][1]) << plane;
        EXPECT_EQ(texture.m_texture->m_Image.GetFormat(), gpu::Format::kA8Unorm);
    }
}

TEST_F(MoviePlayback, pauseIsRefusedUntilAFrameHasBeenDrawn) {
    ASSERT_TRUE(StartMovie(Write("pause.vmv", PatternMovie(kWidth, kHeight, 10))));
    // The movie has been started, but no Frame has run. The refusal must leave both the movie and
    // the player under it unpaused, so the two are asked separately.
    EXPECT_FALSE(m_movie.Pause());
    EXPECT_FALSE(m_movie.IsPaused());
    EXPECT_FALSE(kit::MvPlayerIsPaused(m_movie.GetPlayer()));
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_TRUE(m_movie.Pause());
    EXPECT_TRUE(m_movie.IsPaused());
    EXPECT_TRUE(kit::MvPlayerIsPaused(m_movie.GetPlayer()));
}

// One row gives the stop offset and the state and clock frame in which playing must end.
struct StopCase {
    const char* name;
    std::uint32_t stopOffset;
    std::int32_t endState;
    std::uint32_t endFrame; // the clock's frame when the state is reached
};
// The movie has 60 frames, so an offset of 30 stops it at 60 - 30 = 30. An offset of 1000 would
// put the stop before the first frame; it then has no effect and the movie plays through to 60.
const StopCase kStopCases[] = {
    {"offset30StopsThirtyFramesEarly", 30, CMovie::kStateStopFrame, 30},
    {"noOffsetPlaysToTheEnd", 0, CMovie::kStateEnded, 60},
    {"offsetPastTheLengthPlaysToTheEnd", 1000, CMovie::kStateEnded, 60},
};

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class MovieStop : public MoviePlayback, public testing::WithParamInterface<StopCase> {};

TEST_P(MovieStop, endsInItsStateAtItsFrame) {
    ASSERT_TRUE(StartMovie(Write("stop.vmv", PatternMovie(kWidth, kHeight, 60)), GetParam().stopOffset));
    std::uint32_t frame = 0;
    // The loop runs one frame beyond the latest expected end. A movie that ends late, or not at
    // all, leaves a wrong frame number for the checks below.
    for (; frame <= 61; ++frame) {
        ClockAtFrame(frame);
        const bool ok = Frame();
        if (m_movie.GetState() != CMovie::kStatePlaying) {
            // The return value tells the two ends apart: Update gives false on reaching the stop
            // frame, but true on reaching the real end.
            EXPECT_EQ(ok, GetParam().endState != CMovie::kStateStopFrame);
            break;
        }
    }
    EXPECT_EQ(m_movie.GetState(), GetParam().endState);
    EXPECT_EQ(frame, GetParam().endFrame);
}

INSTANTIATE_TEST_SUITE_P(Rows, MovieStop, testing::ValuesIn(kStopCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MoviePlayback, mv00TurnsStudioRangeYuvIntoWhiteBlackAndRed) {
    ASSERT_TRUE(StartMovie(Write("bands.vmv", BandMovie())));
    Frame();
    // Without a copied frame the pixels would say nothing about the conversion, so the test ends
    // here if none arrived.
    ASSERT_TRUE(m_movie.IsTextureUpdated());
    const std::vector<std::uint8_t> pixels = Pixels();
    struct Probe {
        const char* name;
        std::uint32_t x;
        int r, g, b;
    };
    // The columns lie well inside their bands: 8 in 0 to 21, 32 in 22 to 42 and 56 in 43 to 63,
    // clear of the shared chroma at the edges.
    const Probe probes[] = {{"white", 8, 255, 255, 255}, {"black", 32, 0, 0, 0}, {"red", 56, 255, 0, 0}};
    for (const Probe& probe : probes) {
        // Visits rows 2, 10, 18 and 26, keeping off the top and bottom edges. The tolerance of 3
        // allows for rounding to eight bits, once in the YUV values and once in the target.
        for (std::uint32_t y = 2; y < kHeight - 2; y += 8) {
            const std::uint8_t* p = &pixels[(y * kWidth + probe.x) * 4];
            EXPECT_NEAR(p[0], probe.r, 3) << probe.name << " row " << y;
            EXPECT_NEAR(p[1], probe.g, 3) << probe.name << " row " << y;
            EXPECT_NEAR(p[2], probe.b, 3) << probe.name << " row " << y;
        }
    }
}

TEST_F(MoviePlayback, aPitchFactorThePlaneCannotHoldCopiesNothing) {
    ASSERT_TRUE(StartMovie(Write("pitch.vmv", BandMovie())));
    // Plane 0 is set to a factor that doesn't fit; the call for plane 3 must do no harm, since the
    // planes are numbered 0 to 2.
    m_movie.SetPlanePitchFactor(0, 2); // every other row: twice the rows the Y texture has
    m_movie.SetPlanePitchFactor(3, 0); // no such plane
    Frame();
    EXPECT_FALSE(m_movie.IsTextureUpdated());
    m_movie.SetPlanePitchFactor(0, 1);
    // After the factor is restored the clock moves on by one frame, so the player has a new frame
    // due for copying.
    ClockAtFrame(1);
    Frame();
    EXPECT_TRUE(m_movie.IsTextureUpdated());
}

// Modes 1 and 2 read back as themselves, 3 reads back as 0, and anything else, including 0 and -1,
// reads back as 3. The value read is therefore not always the one to pass in again. The movie
// needs neither Create nor the library for this.
TEST(MovieDrawMode, modesOneToThreeKeepTheirBitsAndAnyOtherReadsBackAsThree) {
    const struct {
        std::int32_t mode;
        std::uint8_t readBack;
    } rows[] = {{1, 1}, {2, 2}, {3, 0}, {0, 3}, {4, 3}, {-1, 3}};
    CMovie movie;
    for (const auto& row : rows) {
        movie.SetDrawMode(row.mode);
        EXPECT_EQ(movie.GetDrawMode(), row.readBack) << "mode " << row.mode;
    }
}

TEST_F(MoviePlayback, aDamagedFileOrAnOverlongNameEndsInTheErrorStatus) {
    Bytes damaged = PatternMovie(kWidth, kHeight, 10);
    // Spoiling the first byte is enough to have the file refused; the frames behind it are
    // untouched.
    damaged[0] = 'X';
    EXPECT_FALSE(StartMovie(Write("damaged.vmv", damaged)));
    EXPECT_EQ(m_movie.GetStatus(), kit::MvStatus::kError);

    ASSERT_TRUE(m_movie.Create());
    // The file name alone has 140 characters, before the folder is added. The name is refused at
    // once, without looking for a file.
    EXPECT_FALSE(m_movie.SetFileName((m_root / std::string(140, 'n')).c_str()));
    EXPECT_EQ(m_movie.GetStatus(), kit::MvStatus::kError);
    // Once in the error status, the movie refuses both the next step and the update, so a caller
    // that missed the first failure still gets false.
    EXPECT_FALSE(m_movie.Prepare());
    EXPECT_FALSE(m_movie.Update());
}

} // namespace
