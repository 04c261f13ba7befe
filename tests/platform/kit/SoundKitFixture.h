/*
 * Gives sound tests two time lines that they move by hand. Tick advances the fake platform clock
 * and runs one server pass, which moves playback status and stream preparation on; PullLeft mixes
 * frames out of the capture output and leaves the clock where it is. A test loads a sheet, starts
 * a cue on a pool's player, then ticks, pulls or does both and looks at status or samples. The
 * file system comes up before the sound kit and goes down after it.
 */
#pragma once
// The sound kit started in test memory over a capture output and a test clock, with the game's
// configuration, the three pools and a player per pool; wave banks are written to a temporary folder
// that the file-system kit reads.

#include "platform/audio/AudioOutput.h"
#include "platform/kit/FileSystem.h"
#include "platform/kit/Sound.h"
#include "platform/os/Clock.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/SoundWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace soundtest {

namespace kit = platform::kit;

class SoundKitFixture : public testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time out of each other's
        // files.
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_sound_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root / "GameData/sound");
        m_script = std::make_unique<kit::ScopedFsScript>(m_root);
        const kit::FsConfig fs;
        // Sized to what the kit asks for and not resized again, so the pointer handed over stays
        // valid through TearDown.
        m_fsWork.resize(static_cast<std::size_t>(kit::FsCalcWorkSize(fs)));
        ASSERT_TRUE(
            kit::FsInitializeLibrary(fs, m_fsWork.data(), static_cast<std::int32_t>(m_fsWork.size())));
        const kit::SoundConfig config;
        m_work.resize(static_cast<std::size_t>(kit::SoundCalcWorkSize(config)));
        ASSERT_TRUE(kit::SoundInitialize(config, m_work.data(), static_cast<std::int64_t>(m_work.size())));
        // Stops here unless the kit mixes into m_capture, which as a member is already in place
        // when SetUp runs.
        ASSERT_EQ(platform::audio::CurrentOutput(), platform::audio::OutputKind::kCapture);
        m_acf = datakit::SoundConfigBytes(datakit::GameSoundConfig());
        m_acfWork.resize(static_cast<std::size_t>(kit::SoundAcfCalcWorkSize(m_acf.data(), Size(m_acf))));
        ASSERT_TRUE(kit::SoundRegisterAcf(m_acf.data(), Size(m_acf), m_acfWork.data(), Size(m_acfWork)));
        ASSERT_TRUE(kit::SoundCreateStreamingManager(12, 768000));
        for (std::int32_t pool = 0; pool < kit::kSoundPools; ++pool) {
            // Pools 0, 1 and 2 get 32, 12 and 4 voices; the last is small enough for a test to
            // fill with four starts.
            ASSERT_TRUE(kit::SoundCreateVoicePool(pool, std::array{32, 12, 4}[static_cast<std::size_t>(pool)],
                                                  6, 48000));
            m_players[static_cast<std::size_t>(pool)] = kit::SoundPlayerCreate(pool, 64 * pool);
        }
    }

    void TearDown() override {
        // Reverse order of SetUp: streams read through the file system, so sound has to end before
        // it does, and the folder goes last.
        kit::SoundFinalize();
        kit::FsFinalizeLibrary();
        m_script.reset();
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    static std::int64_t Size(const std::vector<std::uint8_t>& bytes) {
        return static_cast<std::int64_t>(bytes.size());
    }

    // Loads a sheet; its bytes and work stay with the fixture.
    kit::SoundSheet LoadSheet(std::vector<datakit::CueSpec> cues, std::vector<datakit::WaveSpec> waves,
                              const char* awbPath = nullptr) {
        // When the outer vector grows it moves the inner vectors but not their heap buffers, so
        // pointers the kit got for earlier sheets stay valid.
        auto& data = m_sheets.emplace_back(datakit::CueSheetBytes(cues, waves));
        const std::int64_t need = kit::SoundSheetCalcWorkSize(data.data(), Size(data));
        // A negative size means the sheet was refused; the caller gets null and no work buffer is
        // added.
        if (need < 0) {
            return nullptr;
        }
        auto& work = m_sheetWork.emplace_back(static_cast<std::size_t>(need));
        return kit::SoundSheetLoad(data.data(), Size(data), awbPath, work.data(), need);
    }

    void WriteWaveBank(const std::string& name, const std::vector<datakit::WaveSpec>& waves) {
        ASSERT_TRUE(datakit::WriteFileBytes(m_root / "GameData/sound" / name, datakit::WaveBankBytes(waves)));
    }

    kit::SoundPlaybackId Start(kit::SoundSheet sheet, std::int32_t cue, std::int32_t pool = 0,
                               bool prepare = false) {
        // The pool's one player is reused for each start, and earlier playbacks on it keep
        // running.
        const std::int32_t player = m_players[static_cast<std::size_t>(pool)];
        kit::SoundPlayerSetCue(player, sheet, cue);
        return prepare ? kit::SoundPlayerPrepare(player) : kit::SoundPlayerStart(player);
    }

    // One server tick after `ms` of platform time.
    void Tick(double ms = 1000.0 / 60.0) {
        // Time moves before the server runs, so that pass already sees it. Fractions of a
        // nanosecond are dropped: the default step is 16,666,666 ns.
        m_now += static_cast<std::uint64_t>(ms * 1e6);
        kit::SoundExecuteServer();
    }

    // Left channel of `frames` freshly mixed frames.
    std::vector<float> PullLeft(std::int32_t frames) {
        m_capture.Clear();
        m_capture.Pull(frames);
        std::vector<float> left;
        const std::span<const float> samples = m_capture.Samples();
        // Samples alternate left and right, so 4800 frames hold 9600 samples and the even indices
        // are the left channel.
        for (std::size_t i = 0; i < samples.size(); i += 2) {
            left.push_back(samples[i]);
        }
        return left;
    }

    static double Rms(const std::vector<float>& samples) {
        double sum = 0.0;
        for (const float s : samples) {
            sum += static_cast<double>(s) * static_cast<double>(s);
        }
        return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    }

    // Declared before m_clock, whose source reads it through this.
    std::uint64_t m_now = 1'000'000'000;
    platform::os::ScopedClock m_clock{[this] { return m_now; }};
    platform::audio::ScopedCapture m_capture{48000 * 4};
    std::filesystem::path m_root;
    std::unique_ptr<kit::ScopedFsScript> m_script;
    std::vector<std::uint8_t> m_fsWork, m_work, m_acf, m_acfWork;
    std::vector<std::vector<std::uint8_t>> m_sheets, m_sheetWork;
    std::array<std::int32_t, kit::kSoundPools> m_players{};
};

} // namespace soundtest
