// Several threads play, pause and stop through the wrapper while the output mixes on its own thread.
#include "Game/Sound/CriSound.h"
#include "Game/Sound/SoundLock.h"
#include "platform/kit/Sound.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"

#include <atomic>
#include <thread>

namespace soundtest {
namespace {

using CriLib::CSound;

// Hammers the sound wrapper from several threads at once and then checks that no playback is left
// behind. Four players start sounds on two sheets and pause, resume or stop them by handle or by
// id, while one thread pulls the mix and another runs the frame update. Both helpers loop until
// the test thread has joined the players and stopped everything.
class SoundThreads : public SoundWrapperFixture {};

TEST_F(SoundThreads, fourThreadsPlayPauseAndStopTenThousandTimesWhileTheOutputMixes) {
    ASSERT_GE(Load(1, ToneSheet("se", 8, -1)), 0);
    ASSERT_GE(Load(2, ToneSheet("shot", 8, 20)), 0);
    std::atomic<bool> done{false};
    std::atomic<std::int64_t> mixed{0};
    std::thread output([&] {
        while (!done.load()) {
            if (m_capture.Pull(480) == 0) {
                m_capture.Clear();
            }
            mixed.fetch_add(1);
        }
    });
    std::thread server([&] {
        while (!done.load()) {
            CSound::UpdateFrame();
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> players;
    for (std::int32_t t = 0; t < 4; ++t) {
        players.emplace_back([t] {
            for (std::int32_t i = 0; i < 2500; ++i) {
                // Even steps take the first sheet and odd steps the second, so pausing falls on
                // sheet 1 and stopping on sheet 2. With t = 3 and i = 6 the id is 0x10000 | (9 &
                // 7) = 0x10001.
                const SoundId id = ((i & 1) != 0 ? 0x20000 : 0x10000) | ((i + t) & 7);
                const SoundHandle handle = CSound::PlayDefault(id, 1.0f, t % 3);
                switch (i % 4) {
                case 0:
                    CSound::PauseHandle(handle);
                    break;
                case 1:
                    CSound::StopHandle(handle);
                    break;
                case 2:
                    CSound::PauseById(id);
                    CSound::ResumeById(id);
                    break;
                default:
                    CSound::StopById(id);
                    break;
                }
            }
        });
    }
    for (std::thread& player : players) {
        player.join();
    }
    CSound::StopAll();
    done.store(true);
    server.join();
    output.join();
    // This last update runs after both helpers are joined, so nothing can change the records while
    // they are checked.
    CSound::Update();
    EXPECT_GT(mixed.load(), 0);
    for (SoundHandle handle = 0; handle < CSound::kRecordCount; ++handle) {
        EXPECT_EQ(CSound::GetRecord(handle).playbackId, 0xFFFFFFFFu) << handle;
    }
}

} // namespace
} // namespace soundtest
