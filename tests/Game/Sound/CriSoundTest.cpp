/*
 * Drives the CriLib::CSound wrapper through the shared fixture and compares its answers with what
 * platform::kit reports underneath. A test loads a generated cue sheet under a chosen sheet number
 * and starts cues by sound ids that hold the sheet number in the upper 16 bits and the cue in the
 * lower 16. It then follows the returned handle through pause, stop, release or lookup. Sheet
 * numbers, load records and handles are separate number spaces, and several checks depend on
 * whether Frame has run since the last call.
 */
#include "Game/Sound/CriSound.h"

#include "platform/kit/Sound.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"

#include <ostream>

namespace soundtest {
namespace {

using CriLib::CSound;

class SoundWrapper : public SoundWrapperFixture {};

struct RangeCase {
    const char* name;
    std::int32_t player;
    std::int32_t records;
};
// Rows print by name.
void PrintTo(const RangeCase& row, std::ostream* out) {
    *out << row.name;
}
// The record counts add up to 36 + 8 + 4 = 48, the voice limit and source count that the settings
// test expects. Each name gives the first play that must be refused, so resizing a range means
// changing both the count and the name.
const RangeCase kRanges[] = {{"thirtySeventhEffect", 0, 36}, {"ninthVoice", 1, 8}, {"fifthLoop", 2, 4}};

class PlayerRange : public SoundWrapperFixture, public testing::WithParamInterface<RangeCase> {};

TEST_P(PlayerRange, refusesThePlayPastTheRangeAndPlaysNothing) {
    // The cue loops (-1), so no started playback ends by itself and frees a record before the
    // range is full.
    ASSERT_GE(Load(1, ToneSheet("se", 1, -1)), 0);
    for (std::int32_t i = 0; i < GetParam().records; ++i) {
        ASSERT_GE(CSound::PlayDefault(0x10000, 1.0f, GetParam().player), 0) << i;
    }
    EXPECT_EQ(CSound::PlayDefault(0x10000, 1.0f, GetParam().player), -1);
    // StopById returns how many playbacks it stopped. A count equal to the range size shows that
    // the refused play left nothing running.
    EXPECT_EQ(CSound::StopById(0x10000), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayerRange, testing::ValuesIn(kRanges),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SoundWrapper, aNameInTwoSheetsResolvesToTheLowerRecord) {
    // Load returns the record the sheet went into, so sheet 7 sits in record 0 and sheet 3 in
    // record 1. The lookup follows record order, not sheet number, which is why sheet 7 wins.
    ASSERT_EQ(Load(7, ToneSheet("same", 2, 100)), 0);
    ASSERT_EQ(Load(3, ToneSheet("same", 2, 100)), 1);
    EXPECT_EQ(CSound::GetSoundId("same01"), 0x70001);
    std::int32_t cue = 0;
    std::int32_t sheet = 0;
    EXPECT_TRUE(CSound::GetCueIdAndAcb("same01", &cue, &sheet));
    EXPECT_EQ(cue, 1);
    EXPECT_EQ(sheet, 7);
    // Records 0 and 1 are taken here, so 2 is the first free one. Releasing sheet 7 opens record 0
    // again, and the next load would fill that gap first.
    EXPECT_EQ(CSound::GetEmptyAcbIndex(), 2);
    CSound::ReleaseAcb(7);
    EXPECT_EQ(CSound::GetSoundId("same01"), 0x30001);
    EXPECT_EQ(CSound::GetEmptyAcbIndex(), 0);
    EXPECT_EQ(CSound::GetSoundId("absent"), -1);
    EXPECT_FALSE(CSound::GetCueIdAndAcb("absent", &cue, &sheet));
    // A failed lookup overwrites both outputs with -1. The 1 and 7 from the earlier hit do not
    // survive in them.
    EXPECT_EQ(cue, -1);
    EXPECT_EQ(sheet, -1);
}

TEST_F(SoundWrapper, aCuesPriorityInOneSheetIsMinus255WhereThatSheetLacksIt) {
    ASSERT_GE(Load(7, ToneSheet("a", 3, 100)), 0);
    ASSERT_GE(Load(3, ToneSheet("b", 2, 100)), 0);
    // ToneSheet gives each cue its index as priority, so a02 has 2 and b01 has 1.
    EXPECT_EQ(CSound::GetCuePriorityInAcb(7, "a02"), 2);
    EXPECT_EQ(CSound::GetCuePriorityInAcb(3, "a02"), -255);
    // Sheet 5 was not loaded. It answers -255 just like a loaded sheet that lacks the cue, so a
    // caller cannot tell the two cases apart.
    EXPECT_EQ(CSound::GetCuePriorityInAcb(5, "a02"), -255);
    EXPECT_EQ(CSound::GetCuePriority("b01"), 1);
}

TEST_F(SoundWrapper, theSettingsBlockFillsTheKitsRecords) {
    // The settings are shared state behind a reference, and the change lasts until ResetConfig.
    // The value is not a frequency itself: 1 comes out as 30 in the kit's record, and the reset
    // settings give 60.
    CSound::GetConfig().serverRate = 1;
    platform::kit::SoundConfig library;
    CSound::FillLibraryConfig(&library);
    EXPECT_EQ(library.serverFrequency, 30);
    EXPECT_EQ(CSound::CalcWorkSize(), platform::kit::SoundCalcWorkSize(library));
    CSound::ResetConfig();
    CSound::FillLibraryConfig(&library);
    EXPECT_EQ(library.serverFrequency, 60);
    EXPECT_EQ(library.voiceLimit, 48);
    EXPECT_EQ(library.maxSources, 48);
    // One number n selects both a voice pool and the player that draws on it. The pools hold 32 +
    // 12 + 4 = 48 voices, matching the limit above, and the player priorities step through 0, 64
    // and 128.
    const std::int32_t voices[3] = {32, 12, 4};
    for (std::int32_t n = 0; n < 3; ++n) {
        CriLib::CriVoicePoolConfig pool;
        CSound::FillVoicePoolConfig(n, &pool);
        EXPECT_EQ(pool.voices, voices[n]) << n;
        EXPECT_EQ(pool.maxChannels, 6) << n;
        EXPECT_EQ(pool.maxRate, 48000) << n;
        CriLib::CriPlayerConfig player;
        CSound::FillPlayerConfig(n, &player);
        EXPECT_EQ(player.pool, n);
        EXPECT_EQ(player.voicePriority, 64 * n);
    }
}

TEST_F(SoundWrapper, stopByIdResumesAndCountsAPausedPlayback) {
    ASSERT_GE(Load(1, ToneSheet("se", 2, -1)), 0);
    const SoundHandle paused = CSound::PlayDefault(0x10001, 1.0f, 0);
    CSound::PlayDefault(0x10001, 1.0f, 0);
    EXPECT_EQ(CSound::PauseHandle(paused), 1);
    // The paused playback counts like the running one, hence 2 from a single call.
    EXPECT_EQ(CSound::StopById(0x10001), 2);
    Frame();
    EXPECT_FALSE(CSound::IsHandleLive(paused));
    EXPECT_TRUE(CSound::IsReadyById(0x10001));
}

TEST_F(SoundWrapper, aFinishedHandleIsFreeAfterTheNextUpdate) {
    ASSERT_GE(Load(1, ToneSheet("se", 1, 100)), 0);
    const SoundHandle handle = CSound::PlayDefault(0x10000, 0.5f, 0);
    // The records of player 0 start at handle 12, so the first play on it cannot come back lower.
    ASSERT_GE(handle, 12);
    EXPECT_TRUE(CSound::IsPlay(0x10000));
    EXPECT_FLOAT_EQ(CSound::GetHandleVolume(handle), 0.5f);
    // The tone has a finite length, and this many steps let it run out. The update then clears the
    // record: the playback id becomes all ones and the sound id -1, and a late StopHandle finds
    // nothing to stop and returns 0.
    Frame(150);
    EXPECT_EQ(CSound::GetRecord(handle).playbackId, 0xFFFFFFFFu);
    EXPECT_EQ(CSound::GetHandleSoundId(handle), -1);
    EXPECT_EQ(CSound::StopHandle(handle), 0);
    EXPECT_TRUE(CSound::IsHandleReady(handle));
}

TEST_F(SoundWrapper, aPreparedSoundTurnsReadyAndPlaysOnceResumed) {
    ASSERT_GE(Load(1, ToneSheet("se", 1, -1)), 0);
    const SoundHandle handle = CSound::PrepareByName("se00", 1.0f);
    ASSERT_GE(handle, 0);
    // A sound prepared by name lands below 8, within the eight records that player 1 has.
    ASSERT_LT(handle, 8);
    EXPECT_FALSE(CSound::IsReadyById(0x10000));
    EXPECT_FALSE(CSound::IsHandlePrep(handle)); // created paused
    Frame();
    // One Frame makes the sound ready but does not start it. It stays silent until ResumeById, so
    // ready and playing have to be asked separately.
    EXPECT_TRUE(CSound::IsReadyById(0x10000));
    EXPECT_FALSE(CSound::IsPlay(0x10000));
    EXPECT_TRUE(Silent(480));
    EXPECT_EQ(CSound::ResumeById(0x10000), 1);
    EXPECT_TRUE(CSound::IsPlay(0x10000));
    EXPECT_FALSE(Silent(480));
}

TEST_F(SoundWrapper, aPlayTheKitRefusesGivesNoHandle) {
    ASSERT_GE(Load(1, ToneSheet("se", 1, -1)), 0);
    // Fill the kit's playback table behind the wrapper's back.
    const auto sheet = ToneSheet("own", 1, -1);
    // The kit loads the sheet into memory supplied by the caller. This buffer therefore has to
    // outlive the sheet, up to the SoundSheetRelease at the end of the test.
    std::vector<std::uint8_t> work(static_cast<std::size_t>(
        platform::kit::SoundSheetCalcWorkSize(sheet.data(), static_cast<std::int64_t>(sheet.size()))));
    platform::kit::SoundSheet own =
        platform::kit::SoundSheetLoad(sheet.data(), static_cast<std::int64_t>(sheet.size()), nullptr,
                                      work.data(), static_cast<std::int64_t>(work.size()));
    const std::int32_t player = platform::kit::SoundPlayerCreate(0, 0);
    platform::kit::SoundPlayerSetCue(player, own, 0);
    // Keeps starting the looping cue until the kit has no playback left to give, while the
    // wrapper's own records remain empty.
    while (platform::kit::SoundPlayerStart(player) != platform::kit::kSoundInvalidId) {
    }
    EXPECT_EQ(CSound::PlayDefault(0x10000, 1.0f, 0), -1);
    // Handle 12 is still the first free one for player 0, so the refused play did not keep the
    // record it would have used.
    EXPECT_EQ(CSound::GetEmptyHandle(0x10000, 0), 12);
    // The player goes before the sheet because its playbacks still read from that sheet.
    platform::kit::SoundPlayerDestroy(player);
    platform::kit::SoundSheetRelease(own);
}

TEST_F(SoundWrapper, releasingASheetStopsItsPlaybacksBeforeItsMemoryGoes) {
    ASSERT_GE(Load(2, ToneSheet("loop", 1, -1)), 0);
    const SoundHandle handle = CSound::PlayDefault(0x20000, 1.0f, 2);
    ASSERT_FALSE(Silent(480));
    // The first release returns the sheet number, and a second one finds nothing and returns -1.
    // No Frame runs before the checks below, so the stop has to happen inside ReleaseAcb itself;
    // otherwise the kit would go on reading memory that has been given up.
    EXPECT_EQ(CSound::ReleaseAcb(2), 2);
    EXPECT_EQ(CSound::ReleaseAcb(2), -1);
    EXPECT_FALSE(CSound::IsHandleLive(handle));
    EXPECT_TRUE(Silent(480));
    // A new sheet in the same memory plays on cleanly.
    ASSERT_GE(Load(2, ToneSheet("again", 1, -1)), 0);
    EXPECT_GE(CSound::PlayDefault(0x20000, 1.0f, 2), 0);
}

TEST_F(SoundWrapper, aSheetWithoutTheMagicIsRefusedWithALogLine) {
    std::string log;
    // The sink's lambda holds a reference to log, so log must be declared first and destroyed
    // last.
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    const auto notASheet = datakit::ToBytes(datakit::CsvNameText({"id", "the room music table"}));
    EXPECT_EQ(CSound::LoadAcb(122, notASheet.data(), static_cast<std::int64_t>(notASheet.size()), nullptr),
              -1);
    EXPECT_NE(log.find("is not a cue sheet"), std::string::npos) << log;
    EXPECT_NE(log.find("sheet 122"), std::string::npos) << log;
    EXPECT_FALSE(CSound::IsAcbLoaded(122));
}

TEST_F(SoundWrapper, categoryAndBusSettingsReachTheKit) {
    ASSERT_GE(Load(1, ToneSheet("se", 1, -1)), 0);
    const SoundHandle handle = CSound::PlayDefault(0x10000, 1.0f, 0);
    CSound::SetCategoryVolume(1, 0.5f);
    // The cue was started at 1.0 before the category changed, so 1.0 x 0.5 = 0.5 shows that the
    // category volume reaches a playback that is already running.
    EXPECT_FLOAT_EQ(platform::kit::SoundPlaybackGetGain(CSound::GetKitPlayback(handle)), 0.5f);
    EXPECT_STREQ(CSound::GetBusSetting(3), "BUS2SendValue");
    // The number in the name is one less than the index: BUS1SendValue is 2 and BUS2SendValue is
    // 3. An unknown name gives 0xFFFF.
    EXPECT_EQ(CSound::GetGlobalAisacId("BUS1SendValue"), 2u);
    EXPECT_EQ(CSound::GetGlobalAisacId("nothing"), 0xFFFFu);
    CSound::SetCategoryBusVolume(1, 2, 0.75f);
    EXPECT_FLOAT_EQ(platform::kit::SoundCategoryGetAisacControl(1, 2), 0.75f);
    // Setting the bus volume also attached the control to category 1, in slot 0. Slot 1 stays
    // empty and yields null, as slot 0 does after the reset.
    EXPECT_STREQ(CSound::GetCategoryAisacName(1, 0), "BUS1SendValue");
    EXPECT_EQ(CSound::GetCategoryAisacName(1, 1), nullptr);
    CSound::ResetCategoryAisacAll(1);
    EXPECT_EQ(platform::kit::SoundCategoryGetAttachedAisacCount(1), 0);
    EXPECT_EQ(CSound::GetCategoryAisacName(1, 0), nullptr);
    CriLib::CriAisacInfo info;
    ASSERT_TRUE(CSound::GetAcfAisacInfo(3, &info));
    EXPECT_STREQ(info.name, "BUS2SendValue");
    EXPECT_STREQ(CSound::GetAisacControlName(info.controlId), "BUS2SendValue");
    EXPECT_FALSE(CSound::GetAcfAisacInfo(63, &info));
}

TEST_F(SoundWrapper, aSoundAtTheListenersRightPansRight) {
    ASSERT_GE(Load(1, ToneSheet("se", 1, -1)), 0);
    // The listener stands at the origin facing +z, so a source at x = 5 is directly to the right
    // and pans fully to 1.0.
    const CriLib::SoundVector listener{0, 0, 0}, front{0, 0, 1}, right{5, 0, 0};
    CSound::Set3DListener(&listener, &front, nullptr, 0.0f, 0.0f);
    const SoundHandle handle = CSound::Play3D(0x10000, &right, nullptr, 0, 1.0f, 1, 0, 0, 0);
    float pan = 0.0f;
    ASSERT_TRUE(platform::kit::SoundPlaybackGetPan(CSound::GetKitPlayback(handle), &pan));
    EXPECT_FLOAT_EQ(pan, 1.0f);
    const CriLib::SoundVector far{0, 0, 40};
    // Moving the source changes the gain of the running playback at once, with no Frame in
    // between.
    CSound::Set3DSource(handle, &far, nullptr);
    EXPECT_FLOAT_EQ(platform::kit::SoundPlaybackGetGain(CSound::GetKitPlayback(handle)), 0.25f);
}

} // namespace
} // namespace soundtest
