// The program on the sample data, headless: the boot leads into scene 23 with the first logo movie,
// which plays through the real frame loop (sync walk, both workers) to its end.
#include "app/AppMain.h"

#include "Game/Global/MissionCtrl.h"
#include "Game/Task/Control.h"
#include "Movie/TaskMovie.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "platform/audio/AudioOutput.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/kit/MovieContainer.h"
#include "platform/os/Clock.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/datakit/MovieWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMovies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>

namespace {

namespace gpu = platform::gpu;

// Stands in for the notice screen: asks for the logo movie and ends.
class CAskForMovie : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        RequestMovieScene(14386);
        return Vyxlib::kTaskEnd;
    }
};

// The movie task of scene 23, which also notes the target its frames were drawn into.
class CWatchedTaskMovie : public CTaskMovie {
public:
    using CTaskMovie::CTaskMovie;
    ~CWatchedTaskMovie() override { s_live = nullptr; }
    void Draw() override {
        CTaskMovie::Draw();
        if (GetMovie().IsTextureUpdated()) {
            s_target = Vyxlib::RenderTargetSlots().m_Color[0].m_Target;
            s_drawnFrame = GetMovie().GetTextureFrameNo();
        }
    }
    static inline std::atomic<CWatchedTaskMovie*> s_live{nullptr};
    static inline std::atomic<Vyxlib::CRenderTarget*> s_target{nullptr};
    static inline std::atomic<std::int32_t> s_drawnFrame{-1};
};

// The engine fixture's read-back, for a test that starts the whole program instead.
struct PixelReader : EngineStart {
    using EngineStart::ReadPixels;
};

class MovieScene : public testing::Test {
protected:
    MovieScene()
        : m_previousFolder(std::filesystem::current_path()),
          m_notice(ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CAskForMovie; })),
          m_movie(ReplaceSceneTaskFactory(23, []() -> Vyxlib::CTask* {
              const MovieRequest& r = GetMovieRequest();
              auto* task =
                  new CWatchedTaskMovie(r.fileId, r.setting1, r.setting2, r.setting3, r.setting4, r.setting5);
              CWatchedTaskMovie::s_live = task;
              return task;
          })) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~MovieScene() override {
        ReplaceSceneTaskFactory(2, m_notice);
        ReplaceSceneTaskFactory(23, m_movie);
        std::filesystem::current_path(m_previousFolder);
    }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previousFolder;
    SceneTaskFactory m_notice;
    SceneTaskFactory m_movie;
};

TEST_F(MovieScene, theFirstLogoPlaysToItsEndAndShowsThePattern) {
    {
        // The sample file decodes close to the pattern it was made from.
        platform::kit::CMovieSource source;
        ASSERT_TRUE(source.Open(platform::kit::OpenMovieFile("GameData/movie/logo_00.vmv"), "logo"));
        const std::uint32_t w = sampledata::kSampleMovieWidth, h = sampledata::kSampleMovieHeight;
        std::vector<std::uint8_t> decoded(platform::kit::MovieFrameBytes(w, h)), expected(decoded.size());
        ASSERT_TRUE(source.SkipTo(45, decoded.data()));
        ASSERT_TRUE(source.DecodeNext(decoded.data()));
        datakit::FillMoviePattern(w, h, 45, expected.data());
        double sum = 0.0;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const double d = static_cast<double>(decoded[i]) - static_cast<double>(expected[i]);
            sum += d * d;
        }
        const double mse = sum / static_cast<double>(decoded.size());
        EXPECT_GE(mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse), 35.0);
    }
    // The sound kit's output mixes into this capture as fast as real time passes between loop steps.
    platform::audio::ScopedCapture capture(48000 * 8);
    ASSERT_EQ(AppInit(), 0);
    std::uint64_t pulledUntil = platform::os::MonotonicNanoseconds();
    bool seen = false;
    bool checked = false;
    // 3 s of movie at 60 frames a second, with room for the boot and a slow machine.
    for (int step = 0; step < 3000; ++step) {
        ASSERT_TRUE(MainLoopStep());
        const std::uint64_t now = platform::os::MonotonicNanoseconds();
        capture.Pull(static_cast<std::int32_t>((now - pulledUntil) * 48000 / 1000000000u));
        pulledUntil = now;
        if (CWatchedTaskMovie::s_live != nullptr) {
            seen = true;
        }
        Vyxlib::CRenderTarget* target = CWatchedTaskMovie::s_target;
        if (!checked && target != nullptr && CWatchedTaskMovie::s_drawnFrame >= 30) {
            const std::int32_t frame = CWatchedTaskMovie::s_drawnFrame;
            gpu::Texture2D& texture = *target->GetTexture()->m_Texture;
            const std::uint32_t w = texture.Desc().width, h = texture.Desc().height;
            const std::vector<std::uint8_t> pixels = PixelReader::ReadPixels(texture);
            // The middle of each bar, a few rows down; bars move about 5 pixels a frame, so the frame
            // that was drawn may be one off the one noted.
            const std::uint32_t bar = sampledata::kSampleMovieWidth / 8;
            for (std::uint32_t b = 0; b < 8; ++b) {
                const std::uint32_t shift = (bar * static_cast<std::uint32_t>(frame) / 30) & ~1u;
                const std::uint32_t mx =
                    (b * bar + bar / 2 + bar - shift % bar) % sampledata::kSampleMovieWidth;
                const auto rgb =
                    datakit::MoviePatternRgb(sampledata::kSampleMovieWidth, sampledata::kSampleMovieHeight,
                                             static_cast<std::uint32_t>(frame), mx, 100);
                const std::uint32_t x = mx * w / sampledata::kSampleMovieWidth;
                const std::uint32_t y = 100 * h / sampledata::kSampleMovieHeight;
                const std::uint8_t* p = &pixels[(std::size_t{y} * w + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    EXPECT_NEAR(p[c], rgb[static_cast<std::size_t>(c)], 40)
                        << "bar " << b << " channel " << c << " frame " << frame;
                }
            }
            checked = true;
        }
        if (seen && CWatchedTaskMovie::s_live == nullptr) {
            break;
        }
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(checked);
    // The logo's 440 Hz tone is in the mix: the left channel's sound has its energy at 440 Hz.
    std::vector<double> left;
    const std::span<const float> mix = capture.Samples();
    for (std::size_t i = 0; i < mix.size(); i += 2) {
        if (mix[i] != 0.0f) {
            left.push_back(mix[i]);
        }
    }
    EXPECT_GT(left.size(), 48000u) << "little sound in the mix";
    const auto power = [&](double hertz) {
        const double k = 2.0 * std::cos(2.0 * 3.14159265358979323846 * hertz / 48000.0);
        double s1 = 0.0, s2 = 0.0;
        for (const double x : left) {
            const double s0 = x + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - k * s1 * s2;
    };
    EXPECT_GT(power(440.0), 20.0 * power(700.0));
    EXPECT_GT(power(440.0), 20.0 * power(250.0));
    EXPECT_EQ(CWatchedTaskMovie::s_live, nullptr) << "the movie did not end";
    // The request was a story movie: the story of the mission set at boot (sample mission 0: play
    // steps 5, 6) has a play step next, so the mission scene comes next and the story moves on.
    ASSERT_TRUE(MainLoopStep());
    EXPECT_EQ(GetCurrentScene(), 12);
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 1);
    AppExit();
}

} // namespace
