/*
 * Checks the sound kit from three sides: the samples it mixes, the times at which playbacks start
 * and end, and the files its readers refuse. The CapturedMix tests pull frames and measure level,
 * sine purity or the largest jump between samples. The VirtualClock tests pull nothing and judge
 * by status and elapsed time alone, which shows that playback ends by the clock and not by the
 * mixer's progress. The Aisacs tests read gains and sends back after setting controls. The last
 * part damages well-formed files one field at a time and hands them to the parsers, then reads
 * intact ones back.
 */
#include "platform/kit/Sound.h"
#include "platform/kit/SoundFormat.h"
#include "platform/os/DebugLog.h"
#include "tests/platform/kit/SoundKitFixture.h"

#include <ostream>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace soundtest {
namespace {

using datakit::CueSpec;

constexpr double kPi = 3.14159265358979323846;

// Takes a ratio of amplitudes, not of powers: 0.5 gives -6.02.
double Db(double ratio) {
    return 20.0 * std::log10(ratio);
}

// Signal over residual of the best 1 kHz sine through the samples.
double SineSnrDb(const std::vector<float>& samples, double hz) {
    // Sums for a least-squares fit of a*sin + b*cos at hz. Fitting both parts leaves phase and
    // amplitude free, so a delayed or quieter tone still scores well, while hiss, steps or a
    // constant offset count as noise.
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = static_cast<double>(samples[i]);
        const double s = std::sin(2 * kPi * hz * static_cast<double>(i) / 48000.0);
        const double c = std::cos(2 * kPi * hz * static_cast<double>(i) / 48000.0);
        ss += s * s, sc += s * c, cc += c * c, ys += y * s, yc += y * c;
    }
    // Solves the two normal equations by Cramer's rule. Over whole cycles sc is near 0 and ss and
    // cc are near half the sample count. An empty input makes det zero, so callers must pass
    // samples.
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double fit = a * std::sin(2 * kPi * hz * static_cast<double>(i) / 48000.0) +
                           b * std::cos(2 * kPi * hz * static_cast<double>(i) / 48000.0);
        const double y = static_cast<double>(samples[i]);
        signal += fit * fit;
        noise += (y - fit) * (y - fit);
    }
    // These are powers, hence the factor 10. The floor keeps a perfect fit from dividing by zero.
    return 10.0 * std::log10(signal / std::max(noise, 1e-20));
}

// A click shows up as a jump steeper than the tone itself can make. Fewer than two samples give 0.
float LargestStep(const std::vector<float>& samples) {
    float step = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    }
    return step;
}

// 48 whole cycles of 1 kHz: the wave ends where it starts.
std::vector<float> WholeCycles(float amplitude, std::uint32_t cycles = 48) {
    // One cycle is 48 samples at 48 kHz, so the default is 2304 samples or 48 ms, and 1000 cycles
    // last one second.
    return datakit::SineSamples(1000.0f, amplitude, 48 * cycles);
}

class CapturedMix : public SoundKitFixture {};

TEST_F(CapturedMix, aCueAtFullVolumeComesOutAtItsLevel) {
    kit::SoundSheet sheet = LoadSheet({{"tone", 7, 1000, 0, 1, false, 0}},
                                      {datakit::Pcm16Wave(WholeCycles(1.0f, 1000), 1, 48000)});
    ASSERT_NE(sheet, nullptr);
    // An in-memory wave is heard without a server tick, so the test pulls straight after the
    // start.
    Start(sheet, 7);
    const std::vector<float> left = PullLeft(4800);
    // A sine of amplitude 1 has an RMS of 1/sqrt(2), about 0.707, so the ratio is 1 and the level
    // 0 dB.
    EXPECT_NEAR(Db(Rms(left) / (1.0 / std::sqrt(2.0))), 0.0, 0.5);
    EXPECT_GT(SineSnrDb(left, 1000.0), 60.0);
}

TEST_F(CapturedMix, aCategoryAtHalfVolumeIsSixDecibelsDown) {
    kit::SoundSheet sheet = LoadSheet({{"tone", 7, 1000, 0, 1, false, 0}},
                                      {datakit::Pcm16Wave(WholeCycles(0.5f, 1000), 1, 48000)});
    const kit::SoundPlaybackId id = Start(sheet, 7);
    // Both pulls span 4800 frames, exactly 100 cycles, so their RMS can be compared whatever the
    // phase. Together they use 9600 of the wave's 48000 frames, so the tone does not run out.
    const double full = Rms(PullLeft(4800));
    kit::SoundCategorySetVolume(1, 0.5f);
    EXPECT_FLOAT_EQ(kit::SoundPlaybackGetGain(id), 0.5f);
    EXPECT_NEAR(Db(Rms(PullLeft(4800)) / full), -6.02, 0.1);
}

TEST_F(CapturedMix, aPausedPlaybackIsSilentAndItsClockStands) {
    kit::SoundSheet sheet =
        LoadSheet({{"tone", 1, -1, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    const kit::SoundPlaybackId id = Start(sheet, 1);
    Tick(100);
    kit::SoundPlaybackPause(id, true);
    const std::vector<float> left = PullLeft(2400);
    // Compared with exact zero: a paused voice adds nothing at all, and this holds without a tick
    // after the pause.
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float s) { return s == 0.0f; }));
    const std::int64_t before = kit::SoundPlaybackGetTimeMs(id);
    Tick(500);
    EXPECT_EQ(kit::SoundPlaybackGetTimeMs(id), before);
}

TEST_F(CapturedMix, aLoopedWaveRunsOnOverItsSeamWithoutAStep) {
    kit::SoundSheet sheet =
        LoadSheet({{"loop", 2, -1, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.8f), 1, 48000)});
    Start(sheet, 2);
    // The wave is 2304 frames long, so 7012 frames cross its seam at 2304, 4608 and 6912. One
    // sample lost there would nearly double the step, from about 0.104 to 0.207, well over the
    // limit of 0.107.
    const std::vector<float> left = PullLeft(48 * 48 * 3 + 100);
    // The steepest step of the sine itself, with a little room for the 16-bit rounding.
    EXPECT_LT(LargestStep(left), 0.8f * 2.0f * static_cast<float>(kPi) * 1000.0f / 48000.0f * 1.02f);
    EXPECT_NEAR(Rms(left), 0.8 / std::sqrt(2.0), 0.01);
}

TEST_F(CapturedMix, aStreamedVorbisToneKeepsThirtyDecibelsOfSignalToNoise) {
    WriteWaveBank("tone.awb", {datakit::VorbisWave(WholeCycles(0.5f, 2000), 1, 48000)});
    // No waves are given with the sheet: the cue is marked as streamed and its wave comes from the
    // bank, named by a path relative to the fixture's root.
    kit::SoundSheet sheet = LoadSheet({{"stream", 3, 2000, 0, 1, true, 0}}, {}, "GameData/sound/tone.awb");
    const kit::SoundPlaybackId id = Start(sheet, 3);
    // A streamed cue cannot play at once; the server pass in Tick has to run before it leaves
    // kPreparing.
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPreparing);
    Tick();
    ASSERT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPlaying);
    std::vector<float> left = PullLeft(4800);
    left.erase(left.begin(), left.begin() + 1200); // past the codec's start-up
    EXPECT_GE(SineSnrDb(left, 1000.0), 30.0);
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 0.03);
}

TEST_F(CapturedMix, aStreamedLoopSeeksBackToItsStartWithoutAStep) {
    // 100 cycles are 4800 frames, so the loop comes round every 100 ms.
    WriteWaveBank("loop.awb", {datakit::VorbisWave(WholeCycles(0.5f, 100), 1, 48000)});
    kit::SoundSheet sheet = LoadSheet({{"loop", 4, -1, 0, 1, true, 0}}, {}, "GameData/sound/loop.awb");
    Start(sheet, 4);
    std::vector<float> mixed;
    for (int block = 0; block < 30; ++block) {
        // At 48 kHz, 800 frames last as long as one default tick, so the stream is served at the
        // pace it is consumed. Pulling more per tick would test a different load.
        Tick();
        const std::vector<float> left = PullLeft(800);
        mixed.insert(mixed.end(), left.begin(), left.end());
    }
    ASSERT_EQ(mixed.size(), 24000u); // five seams, no underrun
    mixed.erase(mixed.begin(), mixed.begin() + 1200);
    // The sine's own steepest step is about 0.065; the factor 1.5 leaves room for coding error, up
    // to about 0.098.
    EXPECT_LT(LargestStep(mixed), 0.5f * 2.0f * static_cast<float>(kPi) * 1000.0f / 48000.0f * 1.5f);
    // One sine is fitted across all the passes, so a phase slip at a seam lowers the result even
    // where no single step is large.
    EXPECT_GE(SineSnrDb(mixed, 1000.0), 30.0);
}

TEST_F(CapturedMix, anInMemoryVorbisWaveIsDecodedAtLoad) {
    kit::SoundSheet sheet =
        LoadSheet({{"v", 5, 500, 0, 1, false, 0}}, {datakit::VorbisWave(WholeCycles(0.5f, 500), 1, 48000)});
    ASSERT_NE(sheet, nullptr);
    // No tick comes between the start and the pull: unlike a streamed wave, this one must be ready
    // once the sheet is loaded.
    Start(sheet, 5);
    std::vector<float> left = PullLeft(9600);
    left.erase(left.begin(), left.begin() + 1200);
    EXPECT_GE(SineSnrDb(left, 1000.0), 30.0);
}

TEST_F(CapturedMix, aDamagedVorbisStreamEndsItsVoice) {
    datakit::WaveSpec bad = datakit::VorbisWave(WholeCycles(0.5f, 200), 1, 48000);
    // Flips bits in every third byte, starting with the first, so the damage runs from the
    // beginning of the data to its end.
    for (std::size_t i = 0; i < bad.data.size(); i += 3) {
        bad.data[i] ^= 0x5A;
    }
    WriteWaveBank("bad.awb", {bad});
    // The length of -1 makes the cue a loop, so running out of time cannot explain its removal.
    kit::SoundSheet sheet = LoadSheet({{"bad", 6, -1, 0, 1, true, 0}}, {}, "GameData/sound/bad.awb");
    const kit::SoundPlaybackId id = Start(sheet, 6);
    for (int i = 0; i < 5; ++i) {
        Tick();
    }
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kRemoved);
}

TEST_F(CapturedMix, mixingCompletesWhileTheKitLockIsHeld) {
    kit::SoundSheet sheet =
        LoadSheet({{"tone", 7, -1, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    Start(sheet, 7);
    // Taken on the test's thread and held while another thread pulls. The output must therefore
    // mix without waiting for the kit's lock.
    const kit::SoundKitGuard held;
    // The async policy matters: a deferred task would run only at get, and wait_for would not
    // report ready.
    auto mixed = std::async(std::launch::async, [this] { return m_capture.Pull(4800); });
    ASSERT_EQ(mixed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(mixed.get(), 4800);
}

TEST_F(CapturedMix, aReleasedSheetIsNoLongerReadByTheOutput) {
    kit::SoundSheet sheet =
        LoadSheet({{"tone", 7, -1, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    const kit::SoundPlaybackId id = Start(sheet, 7);
    kit::SoundSheetRelease(sheet);
    // Its memory goes back at once: a mix still reading it would be caught by AddressSanitizer.
    m_sheetWork.back() = {};
    // No tick has run since the release, so the playback must have been removed by the release
    // itself.
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kRemoved);
    const std::vector<float> left = PullLeft(2400);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float s) { return s == 0.0f; }));
}

TEST_F(CapturedMix, anExternalStreamVoiceMixesWhatItsOwnerWrites) {
    kit::SoundExternalVoice* voice = kit::SoundExternalVoiceOpen(1, 0, 1.0f);
    ASSERT_NE(voice, nullptr);
    const std::vector<float> tone = WholeCycles(0.5f, 100);
    // The write reports how many frames it took; 100 cycles are 4800 frames, the amount pulled
    // next.
    EXPECT_EQ(kit::SoundExternalVoiceWrite(voice, tone.data(), 4800), 4800);
    const std::vector<float> left = PullLeft(4800);
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 0.01);
    // The voice belongs to whoever opened it, so the test closes it before the kit is finalized.
    kit::SoundExternalVoiceClose(voice);
}

class VirtualClock : public SoundKitFixture {};

TEST_F(VirtualClock, aHalfSecondOneShotEndsOnTheFirstTickPastItsLength) {
    kit::SoundSheet sheet =
        LoadSheet({{"shot", 1, 500, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    // The wave holds only 48 ms, so the 500 ms must come from the length given in the cue.
    const kit::SoundPlaybackId id = Start(sheet, 1);
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPlaying);
    // 24 ticks of 20 ms reach 480 ms and the cue still plays. The 25th reaches exactly 500 ms,
    // which already counts as the end.
    for (int tick = 1; tick < 25; ++tick) {
        Tick(20.0);
        ASSERT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPlaying) << tick;
    }
    Tick(20.0);
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kRemoved);
}

// A clock of the caller's own (a scripted run's frames): the platform clock's time no longer counts, and
// the one-shot ends once the set clock has run its length.
TEST_F(VirtualClock, aSetClockTimesTheOneShotsInsteadOfThePlatformClock) {
    // Static because the clock is passed as a lambda without captures, which can reach only such
    // variables. It is set again below, so a repeated run starts from the same value.
    static std::uint64_t frames = 0;
    frames = 7;
    // One frame stands for 20 ms. Starting at 7 makes the clock read 140 ms at the start, so the
    // length has to be measured from there and not from zero.
    kit::SoundSetClock([] { return frames * 20'000'000u; });
    kit::SoundSheet sheet =
        LoadSheet({{"shot", 1, 500, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    const kit::SoundPlaybackId id = Start(sheet, 1);
    Tick(10000.0);
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPlaying) << "ten seconds of platform time";
    for (int frame = 1; frame < 25; ++frame) {
        ++frames;
        // Zero platform time passes; the tick only lets the server see the new frame. Frame 24 is
        // 480 ms, and the next one ends the cue at 500 ms.
        Tick(0.0);
        ASSERT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPlaying) << frame;
    }
    ++frames;
    Tick(0.0);
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kRemoved);
    // Must be undone before the test ends, as the clock set here is kit-wide. Null returns to the
    // platform clock.
    kit::SoundSetClock(nullptr);
    // Back on the platform clock, counted from its present time.
    const kit::SoundPlaybackId next = Start(sheet, 1);
    Tick(400.0);
    EXPECT_EQ(kit::SoundPlaybackGetStatus(next), kit::SoundStatus::kPlaying);
    // 400 ms is short of the 500 ms length; 600 ms is past it.
    Tick(200.0);
    EXPECT_EQ(kit::SoundPlaybackGetStatus(next), kit::SoundStatus::kRemoved);
}

TEST_F(VirtualClock, aLoopNeverEnds) {
    kit::SoundSheet sheet =
        LoadSheet({{"loop", 1, -1, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    const kit::SoundPlaybackId id = Start(sheet, 1);
    for (int i = 0; i < 100; ++i) {
        Tick(1000);
    }
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPlaying);
    // 100 ticks of one second: a loop's elapsed time keeps counting and does not wrap at the
    // wave's 48 ms.
    EXPECT_GE(kit::SoundPlaybackGetTimeMs(id), 100000);
}

TEST_F(VirtualClock, aPreparedPlaybackTurnsReadyButStaysPausedUntilResumed) {
    kit::SoundSheet sheet =
        LoadSheet({{"shot", 1, 200, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    // The last argument prepares instead of starting, so the playback is paused from the outset.
    const kit::SoundPlaybackId id = Start(sheet, 1, 1, true);
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPreparing);
    EXPECT_TRUE(kit::SoundPlaybackIsPaused(id));
    Tick(1000);
    // kPlaying here means ready: it is reported while the playback is still paused.
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kPlaying);
    Tick(1000);
    // The two seconds spent waiting are not counted; the 200 ms begin at the resume.
    EXPECT_EQ(kit::SoundPlaybackGetTimeMs(id), 0);
    kit::SoundPlaybackPause(id, false);
    Tick(150);
    EXPECT_EQ(kit::SoundPlaybackGetTimeMs(id), 150);
    // 150 + 60 = 210 ms, past the length of 200.
    Tick(60);
    EXPECT_EQ(kit::SoundPlaybackGetStatus(id), kit::SoundStatus::kRemoved);
}

TEST_F(VirtualClock, startsBeyondAPoolPlayAsVirtualVoices) {
    kit::SoundSheet sheet =
        LoadSheet({{"loop", 1, -1, 0, 1, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    // Pool 2 has four voices, and loops do not give theirs back, so the fifth start finds none
    // free.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(kit::SoundPlaybackIsVirtual(Start(sheet, 1, 2))) << i;
    }
    const kit::SoundPlaybackId fifth = Start(sheet, 1, 2);
    // A virtual voice keeps its status and clock but takes no voice of the pool, whose count stays
    // at 4.
    EXPECT_TRUE(kit::SoundPlaybackIsVirtual(fifth));
    EXPECT_EQ(kit::SoundPlaybackGetStatus(fifth), kit::SoundStatus::kPlaying);
    EXPECT_EQ(kit::SoundGetVoicesInUse(2), 4);
}

class Aisacs : public SoundKitFixture {};

TEST_F(Aisacs, controlValuesAreClampedAndBusSendsFollowTheirCurves) {
    const std::int32_t bus3 = kit::SoundGetGlobalAisacNumberByName("BUS3SendValue");
    // The number found by name is the control's own and not the bus index: BUS3SendValue is number
    // 4, yet it drives bus 3.
    ASSERT_EQ(bus3, 4);
    ASSERT_TRUE(kit::SoundCategoryAttachAisac(5, bus3));
    ASSERT_TRUE(kit::SoundCategorySetAisacControl(5, bus3, 1.5f));
    // Controls are held to the range 0 to 1, so 1.5 is stored as 1 and, below, -2 as 0.
    EXPECT_FLOAT_EQ(kit::SoundCategoryGetAisacControl(5, bus3), 1.0f);
    EXPECT_FLOAT_EQ(kit::SoundCategoryGetBusSend(5, 3), 1.0f);
    // Only the BUS3 control is attached, so bus 1 gets nothing.
    EXPECT_FLOAT_EQ(kit::SoundCategoryGetBusSend(5, 1), 0.0f);
    kit::SoundPlayerSetAisacById(m_players[2], 15, -2.0f);
    EXPECT_FLOAT_EQ(kit::SoundPlayerGetAisac(m_players[2], 15), 0.0f);
}

TEST_F(Aisacs, theLoudnessCurveLowersACategory) {
    // The cue belongs to category 5, the one whose control is moved below.
    kit::SoundSheet sheet =
        LoadSheet({{"tone", 1, -1, 0, 5, false, 0}}, {datakit::Pcm16Wave(WholeCycles(0.5f), 1, 48000)});
    const kit::SoundPlaybackId id = Start(sheet, 1, 1);
    const std::int32_t loudness = kit::SoundGetGlobalAisacNumberByName("LoudnessControlValue");
    ASSERT_TRUE(kit::SoundCategoryAttachAisac(5, loudness));
    // Attaching alone changes nothing while the control is at its initial value. Moving it to 1
    // lowers the gain to 0.25, about 12 dB down, for a playback already running.
    EXPECT_FLOAT_EQ(kit::SoundPlaybackGetGain(id), 1.0f);
    kit::SoundCategorySetAisacControl(5, loudness, 1.0f);
    EXPECT_FLOAT_EQ(kit::SoundPlaybackGetGain(id), 0.25f);
}

// Files the readers must refuse, each with a debug-log line.
struct BadFileCase {
    // The table holds plain function pointers, so make and parse accept lambdas only if they
    // capture nothing.
    const char* name;
    std::vector<std::uint8_t> (*make)();
    bool (*parse)(const std::vector<std::uint8_t>&);
};
// Rows print by name.
void PrintTo(const BadFileCase& row, std::ostream* out) {
    *out << row.name;
}

// The smallest valid sheet: one cue and one mono wave of 480 frames, or 960 bytes of 16-bit
// samples.
std::vector<std::uint8_t> GoodSheet() {
    return datakit::CueSheetBytes({{"a", 1, 100, 0, 1, false, 0}},
                                  {datakit::Pcm16Wave(datakit::SineSamples(440.0f, 0.5f, 480), 1, 48000)});
}
// Overwrites four bytes of a good sheet, so a refusal can come only from that field. At and Value
// are template arguments because the table needs a plain function for each row. At + 4 must lie
// within the sheet, as nothing checks it. The id row uses 0x8000, one past the largest 15-bit
// value. The data row uses 0xFFFFFF00: adding 960 bytes in 32 bits would wrap to 704 and look
// valid, so the reader's bounds check must not overflow.
template <std::size_t At, std::uint32_t Value> std::vector<std::uint8_t> SheetWith() {
    std::vector<std::uint8_t> bytes = GoodSheet();
    const std::uint32_t value = Value;
    std::memcpy(bytes.data() + At, &value, 4);
    return bytes;
}
// The view is dropped; only the verdict matters here.
bool ParseSheet(const std::vector<std::uint8_t>& b) {
    kit::AcbView view;
    return kit::ParseAcb(b.data(), b.size(), &view);
}
bool ParseConfig(const std::vector<std::uint8_t>& b) {
    kit::AcfView view;
    return kit::ParseAcf(b.data(), b.size(), &view);
}
bool ParseBank(const std::vector<std::uint8_t>& b) {
    kit::AwbHeader header;
    return kit::ParseAwbTable(b.data(), b.size(), b.size(), &header);
}
// Header 16, cue record 96: the cue's id at 16 + 64, its wave index at 16 + 84; the wave record at 112.
const BadFileCase kBadFiles[] = {
    {"sheetWithoutMagic",
     [] {
         return datakit::RawBlock({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
     },
     ParseSheet},
    {"sheetCutShort",
     [] {
         auto b = GoodSheet();
         // The cue record ends at byte 112, so the cut falls inside it.
         b.resize(100);
         return b;
     },
     ParseSheet},
    {"sheetCueCountPastTheFile", SheetWith<8, 0x7FFFFFFF>, ParseSheet},
    {"sheetCueIdPastFifteenBits", SheetWith<16 + 64, 0x8000>, ParseSheet},
    {"sheetCueOfAMissingWave", SheetWith<16 + 84, 3>, ParseSheet},
    {"sheetWaveDataPastTheFile", SheetWith<112 + 16, 0xFFFFFF00>, ParseSheet},
    {"sheetWaveOfSevenChannels", SheetWith<112 + 4, 7>, ParseSheet},
    {"sheetPcmLongerThanItsData", SheetWith<112 + 12, 100000>, ParseSheet},
    {"sheetVorbisLongerThanItsBytesCouldHold",
     [] {
         auto b = datakit::CueSheetBytes(
             {{"a", 1, 100, 0, 1, false, 0}},
             {datakit::VorbisWave(datakit::SineSamples(440.0f, 0.5f, 4800), 1, 48000)});
         std::uint32_t size;
         std::memcpy(&size, b.data() + 112 + 20, 4);
         // One frame more than 2048 for each byte of data: 1000 bytes would give 2,048,001.
         const std::uint32_t frames = size * 2048 + 1;
         std::memcpy(b.data() + 112 + 12, &frames, 4);
         return b;
     },
     ParseSheet},
    {"sheetCueNameWithoutEnd",
     [] {
         auto b = GoodSheet();
         // Fills all 64 bytes of the name up to the id at 80, leaving no terminating zero.
         std::fill(b.begin() + 16, b.begin() + 80, 'x');
         return b;
     },
     ParseSheet},
    {"configCutShort",
     [] {
         auto b = datakit::SoundConfigBytes(datakit::GameSoundConfig());
         b.resize(60);
         return b;
     },
     ParseConfig},
    {"configAisacCountPastTheLimit",
     [] {
         auto b = datakit::SoundConfigBytes(datakit::GameSoundConfig());
         b[12] = 200;
         return b;
     },
     ParseConfig},
    {"configAisacWithoutPoints",
     [] {
         auto b = datakit::SoundConfigBytes(datakit::GameSoundConfig());
         // The header's 24 bytes and six category records of 8 put the first aisac record at 72;
         // the field changed is 12 bytes into it.
         b[24 + 6 * 8 + 12] = 0;
         return b;
     },
     ParseConfig},
    {"bankWaveCountPastTheFile",
     [] {
         // A bank with no waves whose count then claims nine.
         auto b = datakit::WaveBankBytes({});
         b[8] = 9;
         return b;
     },
     ParseBank},
};

class BadSoundFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadSoundFile, isRefusedWithALogLine) {
    std::string log;
    // Collects the debug log for as long as the test runs, so a silent refusal fails too.
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    EXPECT_FALSE(GetParam().parse(GetParam().make()));
    EXPECT_FALSE(log.empty());
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, BadSoundFile, testing::ValuesIn(kBadFiles),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SoundFormats, theWritersRoundTripThroughTheReaders) {
    const auto config = datakit::SoundConfigBytes(datakit::GameSoundConfig());
    kit::AcfView acf;
    ASSERT_TRUE(kit::ParseAcf(config.data(), config.size(), &acf));
    EXPECT_EQ(acf.header.categoryCount, 6u);
    // The index is a place in the table, not the control's number: entry 3 carries number 4.
    EXPECT_STREQ(acf.Aisac(3).name, "BUS3SendValue");
    EXPECT_EQ(acf.Aisac(3).number, 4u);
    const auto sheet = GoodSheet();
    kit::AcbView acb;
    ASSERT_TRUE(kit::ParseAcb(sheet.data(), sheet.size(), &acb));
    EXPECT_STREQ(acb.Cue(0).name, "a");
    EXPECT_EQ(acb.Wave(0).frames, 480u);
    const auto bank =
        datakit::WaveBankBytes({datakit::Pcm16Wave(datakit::SineSamples(440.0f, 0.5f, 48), 1, 48000)});
    kit::AwbHeader header;
    kit::WaveRecord wave;
    ASSERT_TRUE(kit::ParseAwbTable(bank.data(), bank.size(), bank.size(), &header));
    ASSERT_TRUE(kit::ReadAwbWave(bank.data(), bank.size(), 0, &wave));
    EXPECT_EQ(wave.offset, 40u);
    // 48 mono frames of 16 bits take 96 bytes.
    EXPECT_EQ(wave.size, 96u);
}

} // namespace
} // namespace soundtest
