#pragma once
// The sound wrapper started on a test heap over a capture output and a test clock, with cue sheets
// made by the data kit.

#include "Game/Sound/CriSound.h"
#include "platform/audio/AudioOutput.h"
#include "platform/os/Clock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/SoundWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundtest {

// Looped 0.1 s tones: a cue `<prefix>NN` with id NN for each n.
inline std::vector<std::uint8_t> ToneSheet(const std::string& prefix, std::uint32_t cues,
                                           std::int32_t lengthMs, std::uint32_t category = 1) {
    std::vector<datakit::CueSpec> specs;
    for (std::uint32_t id = 0; id < cues; ++id) {
        char name[48];
        std::snprintf(name, sizeof(name), "%s%02u", prefix.c_str(), id);
        specs.push_back({name, id, lengthMs, static_cast<std::int32_t>(id), category, false, 0});
    }
    return datakit::CueSheetBytes(specs,
                                  {datakit::Pcm16Wave(datakit::SineSamples(1000.0f, 0.25f, 4800), 1, 48000)});
}

class SoundWrapperFixture : public testing::Test {
protected:
    void SetUp() override {
        const auto acf = datakit::SoundConfigBytes(datakit::GameSoundConfig());
        CriLib::CSound::Initialize(acf.data(), static_cast<std::int64_t>(acf.size()), m_heap.data(),
                                   static_cast<std::int64_t>(m_heap.size()));
        ASSERT_TRUE(CriLib::CSound::IsInitialized());
    }
    void TearDown() override { CriLib::CSound::Finalize(); }

    std::int32_t Load(std::int32_t sheetNo, const std::vector<std::uint8_t>& bytes) {
        return CriLib::CSound::LoadAcb(sheetNo, bytes.data(), static_cast<std::int64_t>(bytes.size()),
                                       nullptr);
    }

    // One frame of the update worker's sound step after `ms` of platform time.
    void Frame(double ms = 1000.0 / 60.0) {
        m_now += static_cast<std::uint64_t>(ms * 1e6);
        CriLib::CSound::UpdateFrame();
    }

    bool Silent(std::int32_t frames) {
        m_capture.Clear();
        m_capture.Pull(frames);
        for (const float sample : m_capture.Samples()) {
            if (sample != 0.0f) {
                return false;
            }
        }
        return true;
    }

    std::uint64_t m_now = 1'000'000'000;
    platform::os::ScopedClock m_clock{[this] { return m_now; }};
    platform::audio::ScopedCapture m_capture{48000};
    std::vector<std::uint8_t> m_heap = std::vector<std::uint8_t>(48u << 20);
};

} // namespace soundtest
