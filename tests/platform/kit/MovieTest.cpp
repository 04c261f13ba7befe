/*
 * Builds small movies in memory, raw or Theora, and checks them first through CMovieSource, which
 * decodes frames in order, and then through the Mv player, which hands out the frame that is due.
 * The pictures come from a pattern computed from size and frame index, so the expected frame can
 * be rebuilt without the file. Player tests move a test clock by hand and step the player with
 * Frame, so a test decides which frame is due. With a sound track the movie's time follows the
 * samples that are consumed, and the later tests check when that holds and when the platform clock
 * takes over.
 */
#include "platform/kit/Movie.h"
#include "platform/audio/AudioOutput.h"
#include "platform/kit/MovieContainer.h"
#include "platform/kit/Sound.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/MovieWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace platform::kit {
namespace {

using valkor::test::PrintTo;

using Bytes = std::vector<std::uint8_t>;

// The rate stays at MovieDesc's default, and the player tests count on it being 30 frames a
// second.
datakit::MovieDesc MovieOf(std::uint32_t width, std::uint32_t height, std::uint32_t frames) {
    datakit::MovieDesc desc;
    desc.width = width;
    desc.height = height;
    desc.frameCount = frames;
    return desc;
}

void Pattern(const datakit::MovieDesc& desc, std::uint32_t index, std::uint8_t* frame) {
    datakit::FillMoviePattern(desc.width, desc.height, index, frame);
}

Bytes RawMovie(std::uint32_t width, std::uint32_t height, std::uint32_t frames) {
    const datakit::MovieDesc desc = MovieOf(width, height, frames);
    return datakit::WriteRawMovie(desc, [&](std::uint32_t i, std::uint8_t* f) { Pattern(desc, i, f); });
}

// Without a sound the movie has no track. The encoder is lossy, so its frames are compared by
// Psnr, unlike raw ones.
Bytes TheoraMovie(std::uint32_t width, std::uint32_t height, std::uint32_t frames,
                  const datakit::MovieSound* sound = nullptr) {
    const datakit::MovieDesc desc = MovieOf(width, height, frames);
    return datakit::WriteTheoraMovie(
        desc, [&](std::uint32_t i, std::uint8_t* f) { Pattern(desc, i, f); }, sound);
}

// One packed frame as the decoder writes it: the Y plane, then U, then V, without padding.
Bytes Expected(std::uint32_t width, std::uint32_t height, std::uint32_t index) {
    Bytes frame(MovieFrameBytes(width, height));
    datakit::FillMoviePattern(width, height, index, frame.data());
    return frame;
}

// Peak signal-to-noise ratio in decibels over the bytes of all three planes; higher means closer.
// 35 dB is a mean squared error of about 20.6, or some 4.5 levels a byte. Equal frames would
// divide by zero and return 99 instead. Both buffers must have the same length, which must not be
// 0.
double Psnr(const Bytes& a, const Bytes& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        sum += d * d;
    }
    const double mse = sum / static_cast<double>(a.size());
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

TEST(MovieSource, rawFramesComeBackByteExact) {
    const Bytes file = RawMovie(64, 36, 10);
    CMovieSource source;
    ASSERT_TRUE(source.Open(OpenMovieMemory(file.data(), file.size()), "raw"));
    EXPECT_EQ(source.Header().frameCount, 10u);
    Bytes frame(MovieFrameBytes(64, 36));
    for (std::uint32_t i = 0; i < 10; ++i) {
        ASSERT_TRUE(source.DecodeNext(frame.data()));
        EXPECT_EQ(frame, Expected(64, 36, i)) << "frame " << i;
    }
    // Running out of frames and failing both make DecodeNext return false; IsAtEnd and IsFailed
    // tell them apart.
    EXPECT_FALSE(source.DecodeNext(frame.data()));
    EXPECT_TRUE(source.IsAtEnd());
    EXPECT_FALSE(source.IsFailed());
}

TEST(MovieSource, theoraFramesMatchTheirSourceWithin35Decibels) {
    // 36 rows is not a multiple of 16: the picture sits inside a padded Theora frame.
    const Bytes file = TheoraMovie(128, 36, 8);
    ASSERT_FALSE(file.empty());
    CMovieSource source;
    ASSERT_TRUE(source.Open(OpenMovieMemory(file.data(), file.size()), "theora"));
    Bytes frame(MovieFrameBytes(128, 36));
    for (std::uint32_t i = 0; i < 8; ++i) {
        ASSERT_TRUE(source.DecodeNext(frame.data())) << "frame " << i;
        EXPECT_GE(Psnr(frame, Expected(128, 36, i)), 35.0) << "frame " << i;
    }
    // After the skip, frame 5 must be the next one decoded. Theora frames build on earlier ones,
    // so a skip that lost its reference frames would show up as a poor match here. The separate
    // scratch buffer keeps the skip from touching the frame under comparison.
    ASSERT_TRUE(source.Rewind());
    Bytes scratch(frame.size());
    ASSERT_TRUE(source.SkipTo(5, scratch.data()));
    ASSERT_TRUE(source.DecodeNext(frame.data()));
    EXPECT_GE(Psnr(frame, Expected(128, 36, 5)), 35.0);
}

// Overwrites four bytes in the host's byte order; offset + 4 must lie within the file.
void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Offset of the n-th Ogg page ("OggS") in the file.
std::size_t PageOffset(const Bytes& bytes, int n) {
    // Pages count from 0, and the search begins behind the movie's own header. The short circuit
    // makes seen grow on matches alone. With too few pages the result is bytes.size(), which must
    // not be used as an index.
    int seen = 0;
    for (std::size_t i = sizeof(MovieFileHeader); i + 4 <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, "OggS", 4) == 0 && seen++ == n) {
            return i;
        }
    }
    return bytes.size();
}

// The damage is applied to a good 64x36 movie of 10 frames, a Theora one if the flag is set and a
// raw one if not.
struct BadInputCase {
    const char* name;
    bool theora;
    std::function<void(Bytes&)> damage;
};

// Header offsets used here: codec at 6, width at 8, height at 12, frame count at 16, timing fields
// at 20 and 24. The values break one rule at a time: 4098 is even, so it can be refused for its
// size alone, and 62 is a valid width that merely disagrees with the Theora stream. A frame count
// of 11 asks for one frame more than the file holds.
const BadInputCase kBadInputCases[] = {
    {"badMagic", false, [](Bytes& b) { b[0] = 'X'; }},
    {"widthZero", false, [](Bytes& b) { PutU32(b, 8, 0); }},
    {"widthOdd", false, [](Bytes& b) { PutU32(b, 8, 63); }},
    {"widthAbove4096", false, [](Bytes& b) { PutU32(b, 8, 4098); }},
    {"heightOdd", false, [](Bytes& b) { PutU32(b, 12, 35); }},
    {"heightAbove4096", false, [](Bytes& b) { PutU32(b, 12, 4098); }},
    {"frameCountZero", false, [](Bytes& b) { PutU32(b, 16, 0); }},
    {"timeUnitZero", false, [](Bytes& b) { PutU32(b, 20, 0); }},
    {"rateDenominatorZero", false, [](Bytes& b) { PutU32(b, 24, 0); }},
    {"unknownCodec", false, [](Bytes& b) { b[6] = 9; }},
    {"headerCutShort", false, [](Bytes& b) { b.resize(20); }},
    {"rawFramesCutShort", false, [](Bytes& b) { b.resize(b.size() - 100); }},
    {"moreFramesThanTheFileHolds", false, [](Bytes& b) { PutU32(b, 16, 11); }},
    {"oggCutShort", true, [](Bytes& b) { b.resize(b.size() * 2 / 3); }},
    {"oggPageCorrupt", true, [](Bytes& b) { b[PageOffset(b, 4) + 40] ^= 0x5A; }},
    {"oggHeadersCorrupt", true, [](Bytes& b) { b[PageOffset(b, 0) + 30] ^= 0xFF; }},
    {"theoraPictureSizeDiffers", true, [](Bytes& b) { PutU32(b, 8, 62); }},
    {"theoraFramesMissing", true, [](Bytes& b) { PutU32(b, 16, 40); }},
    {"noOggAtAll", true, [](Bytes& b) { std::fill(b.begin() + 32, b.end(), std::uint8_t{0x11}); }},
};

class MovieSourceBadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(MovieSourceBadInput, isRefusedWithALogLine) {
    Bytes file = GetParam().theora ? TheoraMovie(64, 36, 10) : RawMovie(64, 36, 10);
    GetParam().damage(file);
    std::string log;
    // The log is gathered through a sink, and the name given to Open has to appear in it, so that
    // a user can tell which file was refused.
    os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    CMovieSource source;
    bool ok = source.Open(OpenMovieMemory(file.data(), file.size()), "damaged");
    Bytes frame(MovieFrameBytes(64, 36));
    // Header damage stops Open, while damage further in appears only when its frame is decoded, so
    // the loop reads on to the first failure. A movie accepted to the end leaves ok true and fails
    // the check below.
    while (ok && !source.IsAtEnd()) {
        ok = source.DecodeNext(frame.data());
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(source.IsFailed());
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;
}

// The names go to gtest unchanged, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, MovieSourceBadInput, testing::ValuesIn(kBadInputCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The player over a file in a temporary folder, with a test clock, lockstep decoding and counting hooks.
class MoviePlayer : public testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_movie_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root);
        MvInitializeLibrary();
        // Set before the player exists, so that its frame memory goes through the counting hooks.
        // `this` comes back as their first argument.
        MvSetUserAllocator(&MoviePlayer::Alloc, &MoviePlayer::Free, this);
        MvSetErrorCallback(&MoviePlayer::OnError);
        // The error is static and would otherwise carry over from the test before.
        s_lastError = MvError::kNone;
        m_player = MvPlayerCreate();
        ASSERT_NE(m_player, nullptr);
        // Three frame buffers; the allocation count checked in the first player test follows from
        // this number.
        MvPlayerSetBufferingCount(m_player, 3);
    }
    void TearDown() override {
        // The player has to be gone before the count is checked, since it holds its frame memory
        // while it lives.
        MvPlayerDestroy(m_player);
        EXPECT_EQ(m_live.load(), 0) << "frame memory left behind";
        MvSetErrorCallback(nullptr);
        MvFinalizeLibrary();
        std::filesystem::remove_all(m_root);
    }

    static void* Alloc(void* object, std::uint32_t size) {
        auto* self = static_cast<MoviePlayer*>(object);
        ++self->m_allocs;
        ++self->m_live;
        return ::operator new(size);
    }
    static void Free(void* object, void* memory) {
        --static_cast<MoviePlayer*>(object)->m_live;
        ::operator delete(memory);
    }
    // This callback receives no object pointer, unlike the allocator hooks, which is why the error
    // it records is static.
    static const char* OnError(MvError id) {
        s_lastError = id;
        return MvGetErrorText(id);
    }

    std::string Write(const char* name, const Bytes& bytes) {
        const std::filesystem::path path = m_root / name;
        EXPECT_TRUE(datakit::WriteFileBytes(path, bytes));
        return path.string();
    }
    // Steps until the status is at least `status` (or an error); bounded.
    MvStatus StepUntil(MvStatus status) {
        // Relies on MvStatus values rising in the order a player passes through them. The limit of
        // 20 steps turns a stuck player into a failed check in the caller instead of a hang.
        for (int i = 0; i < 20 && MvPlayerGetStatus(m_player) < status; ++i) {
            Frame();
        }
        return MvPlayerGetStatus(m_player);
    }
    // One step of the host's main loop. Tests move the clock first and then call this, so that the
    // step sees the new time.
    void Frame() {
        MvPlayerSyncMasterTimer(m_player);
        MvPlayerExecuteMain(m_player);
    }
    // Moves the test clock to just after frame n of a 30 fps movie.
    void ClockAtFrame(std::uint32_t n) {
        // Nanoseconds, counted from m_now's starting value of 1000. Adding 29 rounds the division
        // up: frame 1 begins at 33333333.3, and the truncated 33333333 would still fall in frame
        // 0, while 33333334 is in frame 1. The product needs 64 bits from n = 5 on, as 5000000000
        // no longer fits in 32.
        m_now = 1000 + (static_cast<std::uint64_t>(n) * 1000000000u + 29) / 30;
    }

    // Locks, converts into planes with odd pitches and releases the due frame.
    bool TakeFrame(std::int32_t* number, Bytes* packed) {
        MvFrameInfo info;
        // With no frame due, the outputs stay untouched; callers preset the number to -1 and read
        // that as "none".
        if (!MvPlayerLockFrame(m_player, &info)) {
            return false;
        }
        const std::uint32_t w = info.width, h = info.height;
        // Every pitch is wider than its plane and they all differ: 67, 37 and 33 for a width of
        // 64. A conversion that ignored a pitch or took another plane's would scramble the rows.
        const std::uint32_t pitches[3] = {w + 3, w / 2 + 5, w / 2 + 1};
        Bytes planes[3];
        MvPlanes target;
        MvPlane* outs[3] = {&target.y, &target.u, &target.v};
        for (int p = 0; p < 3; ++p) {
            const std::uint32_t rows = p == 0 ? h : h / 2;
            // 0xEE marks bytes that were not written, so the check further down can spot a row
            // that runs over its width.
            planes[p].assign(static_cast<std::size_t>(pitches[p]) * rows, 0xEE);
            *outs[p] = {planes[p].data(), pitches[p], planes[p].size()};
        }
        const bool converted = MvPlayerConvertFrame(m_player, info, target);
        // The pixels are already copied into planes, so the frame goes back at once, whether or
        // not the conversion worked.
        MvPlayerReleaseFrame(m_player, &info);
        EXPECT_TRUE(converted);
        packed->clear();
        // Drops the padding again to get the layout of Expected: for 64x36 that is 2304 bytes of Y
        // and 576 each of U and V, 3456 in all.
        for (int p = 0; p < 3; ++p) {
            const std::uint32_t rows = p == 0 ? h : h / 2, cols = p == 0 ? w : w / 2;
            for (std::uint32_t r = 0; r < rows; ++r) {
                const std::uint8_t* row = planes[p].data() + static_cast<std::size_t>(r) * pitches[p];
                packed->insert(packed->end(), row, row + cols);
                // The bytes past the width stay as they were.
                EXPECT_EQ(row[cols], 0xEE);
            }
        }
        *number = info.frameNumber;
        // Means that a frame was due. A failed conversion is recorded by the EXPECT above and does
        // not change the result.
        return true;
    }

    // Declared before m_clock, whose function reads it, so it is still there when the clock hook
    // is removed. ClockAtFrame adds the same 1000.
    std::atomic<std::uint64_t> m_now{1000};
    os::ScopedClock m_clock{[this] { return m_now.load(); }};
    ScopedMvLockstep m_lockstep;
    std::filesystem::path m_root;
    MvPlayerHandle m_player = nullptr;
    std::atomic<int> m_allocs{0};
    std::atomic<int> m_live{0};
    static inline MvError s_lastError = MvError::kNone;
};

TEST_F(MoviePlayer, aSmallRawMoviePlaysEveryFrameByteExactAndEnds) {
    ASSERT_TRUE(MvPlayerSetFile(m_player, Write("small.vmv", RawMovie(64, 36, 10)).c_str()));
    MvHeader header;
    // Setting a file does not read its header; that is available once the player is ready.
    EXPECT_FALSE(MvPlayerGetHeader(m_player, &header));
    MvPlayerPrepare(m_player);
    EXPECT_EQ(StepUntil(MvStatus::kReady), MvStatus::kReady);
    ASSERT_TRUE(MvPlayerGetHeader(m_player, &header));
    EXPECT_EQ(header.width, 64u);
    EXPECT_EQ(header.height, 36u);
    EXPECT_EQ(header.frameCount, 10u);
    EXPECT_EQ(header.rateNumerator, 30u);
    // One allocation for each of the three buffers. The count is compared again after playback.
    const int allocsAtPrepare = m_allocs.load();
    EXPECT_EQ(allocsAtPrepare, 3);

    MvPlayerStart(m_player);
    Frame();
    EXPECT_EQ(MvPlayerGetStatus(m_player), MvStatus::kPlaying);
    for (std::uint32_t i = 0; i < 10; ++i) {
        ClockAtFrame(i);
        Frame();
        std::uint64_t count = 0, unit = 0;
        // Time comes as a count of units and the units in a second, so count / unit is seconds; at
        // 30 units a second the count equals the frame index.
        MvPlayerGetTime(m_player, &count, &unit);
        EXPECT_EQ(count, i);
        EXPECT_EQ(unit, 30u);
        std::int32_t number = -1;
        Bytes packed;
        ASSERT_TRUE(TakeFrame(&number, &packed)) << "frame " << i;
        EXPECT_EQ(number, static_cast<std::int32_t>(i));
        EXPECT_EQ(packed, Expected(64, 36, i)) << "frame " << i;
        // The clock still stands within frame i, so a player that judged by time alone would offer
        // the same frame again.
        EXPECT_FALSE(MvPlayerIsFrameOnTime(m_player)) << "a frame is handed out once";
    }
    // The last frame is 9; the movie ends when its display time is over, which is where frame 10
    // would begin.
    ClockAtFrame(10);
    Frame();
    EXPECT_EQ(MvPlayerGetStatus(m_player), MvStatus::kPlayEnd);
    EXPECT_EQ(m_allocs.load(), allocsAtPrepare) << "no memory is taken per frame";
}

TEST_F(MoviePlayer, aSeekBeforeStartPlaysFromThatFrame) {
    ASSERT_TRUE(MvPlayerSetFile(m_player, Write("seek.vmv", RawMovie(64, 36, 10)).c_str()));
    MvPlayerPrepare(m_player);
    StepUntil(MvStatus::kReady);
    // The test clock stands still throughout, so frame 6 can come only from the seek and not from
    // time passing.
    MvPlayerSeek(m_player, 6);
    MvPlayerStart(m_player);
    StepUntil(MvStatus::kPlaying);
    Frame();
    std::int32_t number = -1;
    Bytes packed;
    ASSERT_TRUE(TakeFrame(&number, &packed));
    EXPECT_EQ(number, 6);
    EXPECT_EQ(packed, Expected(64, 36, 6));
}

TEST_F(MoviePlayer, aLateFrameDropsTheOlderOnesAndPauseHoldsTheClock) {
    ASSERT_TRUE(MvPlayerSetFile(m_player, Write("late.vmv", RawMovie(64, 36, 10)).c_str()));
    MvPlayerPrepare(m_player);
    MvPlayerStart(m_player);
    StepUntil(MvStatus::kPlaying);
    // The clock jumps straight to frame 2 before a frame was taken, so 0 and 1 are overdue
    // together.
    ClockAtFrame(2);
    Frame();
    std::int32_t number = -1;
    Bytes packed;
    ASSERT_TRUE(TakeFrame(&number, &packed));
    EXPECT_EQ(number, 2) << "frames 0 and 1 are dropped unseen";
    MvPlayerPause(m_player, true);
    EXPECT_TRUE(MvPlayerIsPaused(m_player));
    ClockAtFrame(8);
    Frame();
    std::uint64_t count = 0;
    MvPlayerGetTime(m_player, &count, nullptr);
    EXPECT_EQ(count, 2u);
    // Playback resumes while the clock still stands at frame 8, so the paused stretch does not
    // count. From there to frame 9 is 33333333 ns; added to the 66666667 ns played before the
    // pause that makes 100000000 ns, exactly the start of frame 3.
    MvPlayerPause(m_player, false);
    ClockAtFrame(9);
    Frame();
    MvPlayerGetTime(m_player, &count, nullptr);
    EXPECT_EQ(count, 3u);
}

TEST_F(MoviePlayer, aConversionRefusesPlanesNarrowerThanTheFrame) {
    ASSERT_TRUE(MvPlayerSetFile(m_player, Write("narrow.vmv", RawMovie(64, 36, 4)).c_str()));
    MvPlayerPrepare(m_player);
    MvPlayerStart(m_player);
    StepUntil(MvStatus::kPlaying);
    Frame();
    MvFrameInfo info;
    ASSERT_TRUE(MvPlayerLockFrame(m_player, &info));
    // Exact sizes for 64x36: 2304 bytes of Y and 32 * 18 = 576 for each chroma plane. The
    // different fill values let the checks at the end show that a refused conversion wrote to none
    // of them.
    Bytes y(64 * 36, 1), u(32 * 18, 2), v(32 * 18, 3);
    struct Row {
        const char* name;
        MvPlanes planes;
    };
    // Each row spoils one value and leaves the other planes good, so every check has to work
    // alone. The U row offers 575 bytes where 576 are needed.
    const Row rows[] = {
        {"yPitchBelowWidth", {{y.data(), 63, y.size()}, {u.data(), 32, u.size()}, {v.data(), 32, v.size()}}},
        {"vPitchBelowWidth", {{y.data(), 64, y.size()}, {u.data(), 32, u.size()}, {v.data(), 31, v.size()}}},
        {"uTooSmall", {{y.data(), 64, y.size()}, {u.data(), 32, u.size() - 1}, {v.data(), 32, v.size()}}},
        {"yNull", {{nullptr, 64, y.size()}, {u.data(), 32, u.size()}, {v.data(), 32, v.size()}}},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(MvPlayerConvertFrame(m_player, info, row.planes)) << row.name;
    }
    EXPECT_EQ(y, Bytes(64 * 36, 1));
    EXPECT_EQ(u, Bytes(32 * 18, 2));
    EXPECT_EQ(v, Bytes(32 * 18, 3));
    // The frame stays locked through the refusals; a failed conversion does not release it.
    MvPlayerReleaseFrame(m_player, &info);
}

TEST_F(MoviePlayer, aDamagedFileEndsInTheErrorStatus) {
    Bytes file = TheoraMovie(64, 36, 10);
    file.resize(file.size() / 2);
    // The file is accepted here although it is cut in half, because its content is examined later.
    ASSERT_TRUE(MvPlayerSetFile(m_player, Write("damaged.vmv", file).c_str()));
    MvPlayerPrepare(m_player);
    MvPlayerStart(m_player);
    // The error may turn up at any step, so it does not matter whether TakeFrame finds a frame.
    // Twelve steps are enough to pass the movie's ten frames.
    for (std::uint32_t i = 0; i < 12 && MvPlayerGetStatus(m_player) != MvStatus::kError; ++i) {
        ClockAtFrame(i);
        Frame();
        std::int32_t number = -1;
        Bytes packed;
        TakeFrame(&number, &packed);
    }
    EXPECT_EQ(MvPlayerGetStatus(m_player), MvStatus::kError);
    EXPECT_EQ(s_lastError, MvError::kBadFile);
}

TEST_F(MoviePlayer, aMissingFileOrOverlongPathIsRefused) {
    // kMvMaxPath characters leave no room for the terminating zero in a path of that size, so the
    // call itself refuses it.
    EXPECT_FALSE(MvPlayerSetFile(m_player, std::string(kMvMaxPath, 'a').c_str()));
    EXPECT_EQ(s_lastError, MvError::kBadArgument);
    // A missing file is not noticed until the player prepares, and then it arrives as a status and
    // through the callback.
    ASSERT_TRUE(MvPlayerSetFile(m_player, (m_root / "absent.vmv").c_str()));
    MvPlayerPrepare(m_player);
    EXPECT_EQ(StepUntil(MvStatus::kReady), MvStatus::kError);
    EXPECT_EQ(s_lastError, MvError::kFileNotFound);
}

TEST_F(MoviePlayer, theSoundTrackFollowsTheMixerAndDrivesTheClock) {
    datakit::MovieSound sound;
    sound.rate = 48000;
    sound.samples = datakit::MovieTone(1.0f, 48000, 440.0f, 0.5f);
    ASSERT_TRUE(MvPlayerSetFile(m_player, Write("tone.vmv", TheoraMovie(64, 36, 30, &sound)).c_str()));
    // The test acts as the mixer: it takes the samples itself with MvPlayerReadAudio, and no sound
    // kit is set up.
    MvPlayerAttachAudio(m_player, true);
    MvPlayerSetVolume(m_player, 0.5f);
    MvPlayerPrepare(m_player);
    MvPlayerStart(m_player);
    ASSERT_EQ(StepUntil(MvStatus::kPlaying), MvStatus::kPlaying);
    std::int32_t channels = 0, rate = 0;
    ASSERT_TRUE(MvPlayerGetAudioFormat(m_player, &channels, &rate));
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 48000);
    // A third of a second read by the mixer is ten frames of movie time, whatever the platform clock says.
    std::vector<float> pcm(16000);
    std::vector<float> all;
    // Eight reads of 2000 samples make 16000; at 48000 a second and 30 frames a second that is 10
    // frames. The test clock is not moved.
    for (int i = 0; i < 8; ++i) {
        Frame();
        std::int32_t number = -1;
        Bytes packed;
        TakeFrame(&number, &packed);
        ASSERT_EQ(MvPlayerReadAudio(m_player, pcm.data(), 2000), 2000u);
        all.insert(all.end(), pcm.begin(), pcm.begin() + 2000);
    }
    // One more step after the last read lets the movie's time take in those samples.
    Frame();
    std::uint64_t count = 0;
    MvPlayerGetTime(m_player, &count, nullptr);
    EXPECT_EQ(count, 10u);
    // The tone at the player's volume: amplitude about 0.25, crossing zero 880 times a second.
    float peak = 0.0f;
    int crossings = 0;
    // A 440 Hz tone changes sign twice a cycle, hence 880 crossings a second. A wrong playback
    // rate would shift this figure even if the level were right.
    for (std::size_t i = 1; i < all.size(); ++i) {
        peak = std::max(peak, std::fabs(all[i]));
        crossings += (all[i - 1] < 0.0f) != (all[i] < 0.0f) ? 1 : 0;
    }
    // The tone was made at amplitude 0.5 and is played at volume 0.5.
    EXPECT_NEAR(peak, 0.25f, 0.05f);
    const double seconds = static_cast<double>(all.size()) / 48000.0;
    EXPECT_NEAR(crossings / seconds, 880.0, 30.0);
}

TEST_F(MoviePlayer, withoutItsOwnMixerTheSoundTrackPlaysInTheSoundKitsMix) {
    datakit::MovieSound sound;
    sound.samples = datakit::MovieTone(1.0f, 48000, 440.0f, 0.5f);
    ASSERT_TRUE(MvPlayerSetFile(m_player, Write("voice.vmv", TheoraMovie(64, 36, 30, &sound)).c_str()));
    // Takes the place of the sound output, so the mix advances by what the test pulls. No call to
    // MvPlayerAttachAudio is made here, which leaves the track to the sound kit.
    audio::ScopedCapture capture;
    SoundConfig config;
    std::vector<std::uint8_t> work(static_cast<std::size_t>(SoundCalcWorkSize(config)));
    ASSERT_TRUE(SoundInitialize(config, work.data(), static_cast<std::int64_t>(work.size())));
    MvPlayerPrepare(m_player);
    MvPlayerStart(m_player);
    ASSERT_EQ(StepUntil(MvStatus::kPlaying), MvStatus::kPlaying);
    for (std::uint32_t i = 1; i <= 20; ++i) {
        ClockAtFrame(i);
        Frame();
        std::int32_t number = -1;
        Bytes packed;
        TakeFrame(&number, &packed);
        // 48000 / 30 = 1600 samples per channel, one movie frame's worth, which keeps the mix in
        // step with the clock moved above.
        capture.Pull(1600);
    }
    MvPlayerStop(m_player); // the voice goes before the sound kit
    SoundFinalize();
    const std::span<const float> mix = capture.Samples();
    // The mix is interleaved stereo, so 16000 sample pairs take up twice as many floats. The loop
    // pulled 32000 pairs, which leaves a wide margin.
    ASSERT_GE(mix.size(), 2u * 16000);
    // The left channel, past the first tenth of a second: the tone, crossing zero 880 times a second.
    float peak = 0.0f;
    int crossings = 0;
    // 4800 pairs are a tenth of a second; leaving them out keeps the start of the voice from
    // disturbing the count.
    const std::size_t first = 2 * 4800;
    // Steps of 2 stay on the left channel, and starting one pair later keeps mix[i - 2] inside the
    // measured part.
    for (std::size_t i = first + 2; i < mix.size(); i += 2) {
        peak = std::max(peak, std::fabs(mix[i]));
        crossings += (mix[i - 2] < 0.0f) != (mix[i] < 0.0f) ? 1 : 0;
    }
    // A loose bound that merely shows the tone is present; the crossing count identifies it.
    EXPECT_GT(peak, 0.05f);
    const double seconds = static_cast<double>(mix.size() - first) / 2.0 / 48000.0;
    EXPECT_NEAR(crossings / seconds, 880.0, 40.0);
}

// A 20-frame picture at 30 fps with a tone of `seconds` as its track, playing through the sound kit's
// voice into the test's capture.
class MovieOnVoice : public MoviePlayer {
protected:
    // An ASSERT that fails here returns from Play alone, and the calling test carries on with a
    // recorded failure.
    void Play(float seconds) {
        datakit::MovieSound sound;
        sound.samples = datakit::MovieTone(seconds, 48000, 440.0f, 0.5f);
        ASSERT_TRUE(MvPlayerSetFile(m_player, Write("clock.vmv", TheoraMovie(64, 36, 20, &sound)).c_str()));
        m_work.resize(static_cast<std::size_t>(SoundCalcWorkSize(SoundConfig{})));
        ASSERT_TRUE(SoundInitialize(SoundConfig{}, m_work.data(), static_cast<std::int64_t>(m_work.size())));
        MvPlayerPrepare(m_player);
        MvPlayerStart(m_player);
        ASSERT_EQ(StepUntil(MvStatus::kPlaying), MvStatus::kPlaying);
    }
    void TearDown() override {
        MvPlayerStop(m_player); // the voice goes before the sound kit
        SoundFinalize();
        // Comes last because it destroys the player, which the stop above still needs.
        MoviePlayer::TearDown();
    }
    // One frame: the due frame's number (-1 when none), then one frame's worth of the mix.
    std::int32_t Step() {
        // The picture is taken before the mix moves on, so the first step sees frame 0 and step i
        // sees the mix after i * 1600 samples.
        Frame();
        std::int32_t number = -1;
        Bytes packed;
        TakeFrame(&number, &packed);
        m_capture.Pull(1600);
        return number;
    }

    audio::ScopedCapture m_capture;
    std::vector<std::uint8_t> m_work;
};

TEST_F(MovieOnVoice, thePictureFollowsTheMixNotThePlatformClock) {
    Play(1.0f);
    // The platform clock stands still; the mix moves one frame a step.
    for (std::int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(Step(), i);
    }
}

TEST_F(MovieOnVoice, pastTheEndOfAShortTrackThePlatformClockTakesTheRestToTheEnd) {
    // 0.2 seconds of sound cover 6 of the 20 frames; the other 14 have to be timed by the platform
    // clock.
    Play(0.2f);
    std::int32_t last = -1;
    for (std::uint32_t i = 0; i < 30 && MvPlayerGetStatus(m_player) == MvStatus::kPlaying; ++i) {
        ClockAtFrame(i);
        const std::int32_t number = Step();
        // When one clock hands over to the other, a step may bring no frame, but time must not
        // jump back and repeat or reorder one.
        EXPECT_TRUE(number == -1 || number > last) << "step " << i;
        last = std::max(last, number);
    }
    // Frame 19 is the last of 20, so the picture was played out and not cut off with the sound.
    EXPECT_EQ(last, 19);
    EXPECT_EQ(MvPlayerGetStatus(m_player), MvStatus::kPlayEnd);
}

TEST_F(MoviePlayer, withNoOutputMixingTheVoiceThePictureKeepsThePlatformClock) {
    datakit::MovieSound sound;
    sound.samples = datakit::MovieTone(1.0f, 48000, 440.0f, 0.5f);
    ASSERT_TRUE(MvPlayerSetFile(m_player, Write("silent.vmv", TheoraMovie(64, 36, 10, &sound)).c_str()));
    SoundConfig config;
    std::vector<std::uint8_t> work(static_cast<std::size_t>(SoundCalcWorkSize(config)));
    ASSERT_TRUE(SoundInitialize(config, work.data(), static_cast<std::int64_t>(work.size())));
    // The test depends on this: a null output pulls no samples from the voice, so a movie timed by
    // the voice would stay at frame 0.
    ASSERT_EQ(audio::CurrentOutput(), audio::OutputKind::kNull);
    MvPlayerPrepare(m_player);
    MvPlayerStart(m_player);
    ASSERT_EQ(StepUntil(MvStatus::kPlaying), MvStatus::kPlaying);
    for (std::uint32_t i = 0; i < 10; ++i) {
        ClockAtFrame(i);
        Frame();
        std::int32_t number = -1;
        Bytes packed;
        // A frame must be there at every step, so none is dropped or delayed while the voice
        // stands still.
        ASSERT_TRUE(TakeFrame(&number, &packed)) << "frame " << i;
        EXPECT_EQ(number, static_cast<std::int32_t>(i));
    }
    MvPlayerStop(m_player);
    SoundFinalize();
}

} // namespace
} // namespace platform::kit
