// Motion sounds of a character: footsteps by the ground, tracked sounds, voices that outlive their
// action and the weighted voice choice, played through the stage's sound layer.
#include "Game/Camera/ActCamera.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/CharaSound.h"
#include "Game/Sound/DefSound.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using CriLib::CSound;

// The rows pin the choice by ground number: -1 and 13 fall outside the numbers that have footsteps
// and leave the cue plain, 8 leaves it plain too, and 9 silences it. A variant keeps the cue's own
// prefix and digit style, so ground 1 turns idou_01 into idou_07 but jump_01 into jump_7. Names
// such as xidou_01 and jump_pretty show that a partial match is not enough.
TEST(Footstep, aCueIsVariedByTheGroundAndTheFootwear) {
    struct Row {
        const char* cue;
        std::int32_t attr;
        std::int32_t footwear;
        FootstepChoice choice;
        const char* variant;
    } rows[] = {
        {"idou_01", 1, 0, FootstepChoice::kVariant, "idou_07"},
        {"idou_01", 4, 0, FootstepChoice::kVariant, "idou_09"},
        {"idou_01", 1, 1, FootstepChoice::kVariant, "act25_geta_idou07"},
        {"step_1", 6, 0, FootstepChoice::kVariant, "step_13"},
        {"step_1", 9, 0, FootstepChoice::kSilent, ""},
        {"step_1", 8, 0, FootstepChoice::kPlain, ""},
        {"step_1", 2, 1, FootstepChoice::kVariant, "act25_geta_step01"},
        {"jump_pretty", 1, 0, FootstepChoice::kPlain, ""},
        {"jump_01", 1, 0, FootstepChoice::kVariant, "jump_7"},
        {"act02_armor_landing01", 10, 0, FootstepChoice::kVariant, "act02_armor_landing04"},
        {"idou_01", -1, 0, FootstepChoice::kPlain, ""},
        {"idou_01", 13, 0, FootstepChoice::kPlain, ""},
        {"xidou_01", 1, 0, FootstepChoice::kPlain, ""},
        {"punch_01", 1, 0, FootstepChoice::kPlain, ""},
    };
    for (const Row& row : rows) {
        // A fresh zeroed buffer for each row keeps one row's variant from passing for the next
        // row's result.
        char variant[32] = {};
        EXPECT_EQ(ChooseFootstepCue(row.cue, row.attr, row.footwear, variant, sizeof(variant)), row.choice)
            << row.cue << " on " << row.attr;
        if (row.choice == FootstepChoice::kVariant) {
            EXPECT_STREQ(variant, row.variant) << row.cue << " on " << row.attr;
        }
    }
}

// A motion-action record whose sound and voice lists the test fills.
struct MotionLists {
    std::vector<std::uint8_t> sounds, voiceIds;
    std::uint32_t soundCount = 0, voiceIdCount = 0;
    // Holds only counts and pointers into the two byte vectors above; it owns nothing itself.
    sAnimVarRecord record{};

    // Grown and copied rather than inserted: GCC 12 at -O3 takes an insert into the empty vector for an
    // overflow (a false stringop-overflow).
    static void Append(std::vector<std::uint8_t>& to, const std::uint8_t* bytes, std::size_t count) {
        const std::size_t end = to.size();
        to.resize(end + count);
        std::memcpy(to.data() + end, bytes, count);
    }
    // Writes one 52-byte sound event: start frame at byte 4, cue name from byte 8, end frame at
    // 44, part at 48. An end of -1 gives the sound no end frame of its own, and -3 marks a voice
    // that may outlive its action.
    void Sound(float frame, const char* cue, float end, std::int32_t part = -1) {
        std::uint8_t e[52] = {};
        std::memcpy(e + 4, &frame, 4);
        // At most 31 characters are copied into the zeroed record, so even a cut name keeps its
        // terminator.
        std::strncpy(reinterpret_cast<char*>(e + 8), cue, 31);
        std::memcpy(e + 44, &end, 4);
        std::memcpy(e + 48, &part, 4);
        Append(sounds, e, sizeof(e));
        ++soundCount;
    }
    void VoiceIds(float frame, std::vector<std::int32_t> ids) {
        std::uint8_t e[48] = {};
        std::memcpy(e + 4, &frame, 4);
        // Unused places become -1, so {20} is stored as 20 followed by -1s. The copy below reads
        // 32 bytes, eight ids, so the vector must hold at least that many by then.
        ids.resize(kMotionVoiceIds, -1);
        std::memcpy(e + 16, ids.data(), 32);
        Append(voiceIds, e, sizeof(e));
        ++voiceIdCount;
    }
    // Call this after the last event is added: a later append may move the bytes and leave the
    // record pointing at freed memory.
    const sAnimVarRecord* Bind() {
        record.array[kMotListSound] = {soundCount, sounds.data()};
        record.array[kMotListVoiceId] = {voiceIdCount, voiceIds.data()};
        return &record;
    }
};

// A character whose random draw, footwear and motion frames are set by the test, and which notes
// the voices it is asked for.
class SoundChara : public CActCharacter {
public:
    SoundChara() {
        ResetData();
        // Beyond the highest frame the tests step to, which is 30.
        m_motEndFrame = 100.0f;
    }
    ~SoundChara() override { Exit(); }
    // Returns the same number on each call, so a test knows the outcome of a weighted choice
    // beforehand.
    std::uint32_t Rand() override { return draw; }
    bool PlayVoiceId(std::int32_t number, std::uint32_t argument) override {
        // Noted before the base call, so the request counts whether or not a sound comes of it.
        voices.push_back(number);
        return CActCharacter::PlayVoiceId(number, argument);
    }
    std::int32_t GetFootwearKind() const override { return footwear; }
    // One update over the frames (prev, now].
    void Step(float prev, float now) {
        // A prev above now stands for a motion that has wrapped, as in Step(21, 2.5).
        m_motFramePrev = prev;
        m_motFrame = now;
        UpdateMoveMotion();
    }
    // Goes from the event's index in the motion's list to its slot, then to the slot's handle. No
    // slot gives -1 rather than 0, because 0 is a valid SoundId.
    SoundId TrackedId(int event) const {
        return m_seSlot[event] < 0 ? -1 : CSound::GetHandleSoundId(m_seHandle[m_seSlot[event]]);
    }
    std::uint32_t draw = 0;
    std::int32_t footwear = 0;
    std::vector<std::int32_t> voices;
};

constexpr std::int32_t kSheet = 3;

class CharaSound : public soundtest::SoundWrapperFixture {
protected:
    void SetUp() override {
        SoundWrapperFixture::SetUp();
        CDefSound::ClearSeTables();
        std::vector<datakit::CueSpec> specs;
        for (std::size_t i = 0; i < m_cues.size(); ++i) {
            // The position in m_cues becomes the cue's number, which Id() relies on to rebuild the
            // SoundId.
            specs.push_back({m_cues[i], static_cast<std::uint32_t>(i), -1, 0, 1, false, 0});
        }
        // One wave serves the whole sheet, since the tests tell sounds apart by SoundId and
        // handle, not by what is heard.
        const auto sheet = datakit::CueSheetBytes(
            specs, {datakit::Pcm16Wave(datakit::SineSamples(700.0f, 0.2f, 4800), 1, 48000)});
        ASSERT_GE(Load(kSheet, sheet), 0);
        // Sheet 0's first cue has SoundId 0.
        ASSERT_GE(Load(0, datakit::CueSheetBytes({{"idou_07", 0, -1, 0, 1, false, 0}},
                                                 {datakit::Pcm16Wave(datakit::SineSamples(500.0f, 0.2f, 4800),
                                                                     1, 48000)})),
                  0);
        m_control.Init();
        m_camera.Init();
        m_camera.SetView({0, 0, -5, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
        m_control.m_pCamera = m_control.m_pRequestCamera = &m_camera;
        // Runs after the camera is placed and bound, so the sound layer is updated with a view
        // present: the eye at z -5, looking at the origin.
        CDefSound::Update3DSound();
    }
    void TearDown() override {
        CDefSound::ClearSeTables();
        // The control lets go while the camera it points to still exists; m_camera is declared
        // after it and so is destroyed first.
        m_control.Exit();
        SoundWrapperFixture::TearDown();
    }
    // The sheet sits in the upper 16 bits and the cue's position in the lower: idou_09 is (3 <<
    // 16) | 1 = 196609. An unlisted name gives -1, which is also what TrackedId returns for no
    // sound, so a misspelt cue can look like silence.
    SoundId Id(const std::string& cue) const {
        for (std::size_t i = 0; i < m_cues.size(); ++i) {
            if (m_cues[i] == cue) {
                return (kSheet << 16) | static_cast<SoundId>(i);
            }
        }
        return -1;
    }

    // idou_07 is absent because sheet 0 holds it, and idou_13 because a row below needs a variant
    // that cannot be found. The se cues number seventeen, one more than a character can track.
    std::vector<std::string> m_cues = {"idou_01", "idou_09", "act25_geta_idou07", "step_1", "v_a", "v_b",
                                       "loop_a",  "loop_b",  "se00", "se01", "se02", "se03", "se04", "se05",
                                       "se06",    "se07",    "se08", "se09", "se10", "se11", "se12", "se13",
                                       "se14",    "se15",    "se16"};
    CCameraCtrl m_control;
    CActCamera m_camera;
};

TEST_F(CharaSound, stepsPlayTheCueOfTheGroundAndFallBackToThePlainOne) {
    struct Row {
        std::int32_t attr;
        std::int32_t footwear;
        SoundId expected;
    };
    const Row rows[] = {
        {4, 0, Id("idou_09")},
        {1, 1, Id("act25_geta_idou07")},
        // idou_07 is cue 0 of sheet 0: SoundId 0 is a cue, not a missing variant.
        {1, 0, 0},
        // No idou_13 in the banks: the plain cue.
        {6, 0, Id("idou_01")},
        {9, 0, -1},
        {-1, 0, Id("idou_01")},
    };
    for (const Row& row : rows) {
        SoundChara c;
        MotionLists lists;
        lists.Sound(5.0f, "idou_01", -1.0f);
        c.m_pMotionAction = lists.Bind();
        c.m_groundAttr = row.attr;
        c.footwear = row.footwear;
        // The range (4, 6] takes in the event's frame 5.
        c.Step(4.0f, 6.0f);
        EXPECT_EQ(c.TrackedId(0), row.expected) << "ground " << row.attr << " footwear " << row.footwear;
        // Ends this row's sounds; the loaded sheets stay, as the next row plays from them.
        CDefSound::ClearSeTables();
    }
}

TEST_F(CharaSound, aTrackedSoundStopsAtItsEndFrameOrWhenTheMotionWraps) {
    SoundChara c;
    MotionLists lists;
    lists.Sound(2.0f, "loop_a", 20.0f);
    lists.Sound(2.0f, "loop_b", -1.0f);
    c.m_pMotionAction = lists.Bind();
    c.Step(0.0f, 3.0f);
    ASSERT_EQ(c.TrackedId(0), Id("loop_a"));
    ASSERT_EQ(c.TrackedId(1), Id("loop_b"));
    EXPECT_EQ(c.GetSeCount(), 2);
    // Stops short of end frame 20, so loop_a must still be held; the next step crosses 20 and ends
    // it alone.
    c.Step(3.0f, 19.0f);
    EXPECT_EQ(c.TrackedId(0), Id("loop_a"));
    c.Step(19.0f, 21.0f);
    EXPECT_EQ(c.TrackedId(0), -1);
    EXPECT_EQ(c.TrackedId(1), Id("loop_b"));
    // The loop comes round past frame 2: the other one stops too; both start again when frame 2 is
    // reached in the next loop.
    c.Step(21.0f, 2.5f);
    // Although 2.5 lies past frame 2, the wrapping step itself starts nothing.
    EXPECT_EQ(c.GetSeCount(), 0);
    // Starts past frame 2, so no event is crossed; the wrap to 1 that follows ends before it. Only
    // (1, 2.5] reaches it again.
    c.Step(2.5f, 30.0f);
    c.Step(30.0f, 1.0f);
    EXPECT_EQ(c.GetSeCount(), 0);
    c.Step(1.0f, 2.5f);
    EXPECT_EQ(c.TrackedId(0), Id("loop_a"));
    EXPECT_EQ(c.GetSeCount(), 2);
    // Leaving the action ends what it started.
    c.LeaveAction(0, 0, 1, 0);
    EXPECT_EQ(c.GetSeCount(), 0);
    EXPECT_EQ(c.TrackedId(0), -1);
}

// The pause and resume reach each of the character's own playbacks by its handle; a stop ends them,
// paused or not.
TEST_F(CharaSound, ownSoundsPauseResumeAndStopByTheirHandles) {
    SoundChara c;
    MotionLists lists;
    lists.Sound(2.0f, "loop_a", -1.0f);
    lists.Sound(2.0f, "loop_b", -1.0f);
    c.m_pMotionAction = lists.Bind();
    c.Step(0.0f, 3.0f);
    ASSERT_EQ(c.GetSeCount(), 2);
    // Copied now, because the slots cannot be relied on to lead to these handles once the sounds
    // are stopped.
    const SoundHandle a = c.m_seHandle[c.m_seSlot[0]];
    const SoundHandle b = c.m_seHandle[c.m_seSlot[1]];
    ASSERT_TRUE(CSound::IsHandlePlaying(a) && CSound::IsHandlePlaying(b));
    c.PauseSounds();
    EXPECT_FALSE(CSound::IsHandlePlaying(a));
    EXPECT_FALSE(CSound::IsHandlePlaying(b));
    EXPECT_TRUE(CSound::IsHandleLive(a)) << "paused, not stopped";
    c.ResumeSounds();
    EXPECT_TRUE(CSound::IsHandlePlaying(a));
    EXPECT_TRUE(CSound::IsHandlePlaying(b));
    // Paused again so that the stop is tried on sounds that are not playing.
    c.PauseSounds();
    c.StopSounds();
    EXPECT_FALSE(CSound::IsHandleLive(a));
    EXPECT_FALSE(CSound::IsHandleLive(b));
    EXPECT_EQ(c.GetSeCount(), 0);
}

TEST_F(CharaSound, aSeventeenthSoundThatCouldNotBeTrackedIsNotStarted) {
    SoundChara c;
    MotionLists lists;
    // Runs one past the limit, so the last event finds no free slot.
    for (int i = 0; i <= kCharaSeCount; ++i) {
        char cue[8];
        std::snprintf(cue, sizeof(cue), "se%02d", i);
        lists.Sound(1.0f, cue, -1.0f);
    }
    c.m_pMotionAction = lists.Bind();
    c.Step(0.0f, 2.0f);
    EXPECT_EQ(c.GetSeCount(), kCharaSeCount);
    EXPECT_EQ(c.TrackedId(kCharaSeCount), -1);
    // Counts the sound layer's own slots: the extra sound was not merely left untracked, it never
    // started.
    EXPECT_EQ(CDefSound::GetSeSlotCount(), kCharaSeCount);
}

TEST_F(CharaSound, aVoiceOutlivesItsActionOnlyWhenTheNextMotionClaimsIt) {
    for (const bool claimed : {true, false}) {
        SoundChara c;
        MotionLists first;
        first.Sound(1.0f, "v_a", -3.0f);
        c.m_pMotionAction = first.Bind();
        c.Step(0.0f, 2.0f);
        ASSERT_GE(c.GetVoiceHandle(), 0);
        EXPECT_EQ(CSound::GetHandleSoundId(c.GetVoiceHandle()), Id("v_a"));
        // Leaving keeps the voice for now and sets mode 1, in which it waits for the next motion
        // to claim it.
        c.LeaveAction(0, 0, 1, 0);
        EXPECT_EQ(c.GetVoiceMode(), 1);
        MotionLists next;
        // A start frame of -3 is a claim and not a time. The step over (0, 1] does not cross it; a
        // matching cue keeps the voice and returns the mode to 0, while another cue lets it end.
        next.Sound(-3.0f, claimed ? "v_a" : "v_b", -3.0f);
        c.m_pMotionAction = next.Bind();
        c.Step(0.0f, 1.0f);
        if (claimed) {
            EXPECT_GE(c.GetVoiceHandle(), 0);
            EXPECT_EQ(c.GetVoiceMode(), 0);
        } else {
            EXPECT_EQ(c.GetVoiceHandle(), -1);
        }
        CDefSound::ClearSeTables();
    }
}

TEST_F(CharaSound, voicesAreDrawnByTheWeightOfTheirEvents) {
    // Weights 2 and 1 on one frame: draws 0 and 1 take the first event's ids in order, 2 the second's.
    const std::pair<std::uint32_t, std::int32_t> draws[] = {{0, 11}, {1, 12}, {2, 20}, {5, 20}};
    for (const auto& [draw, voice] : draws) {
        SoundChara c;
        MotionLists lists;
        // The -1 in the middle is skipped and adds no weight, so this event weighs 2. With the
        // next one the total is 3, and draw 5 leaves 5 mod 3 = 2, which falls to id 20.
        lists.VoiceIds(3.0f, {11, -1, 12});
        lists.VoiceIds(3.0f, {20});
        // Frame 9 is outside (2, 4], so 30 must not enter the draw.
        lists.VoiceIds(9.0f, {30});
        c.m_pMotionAction = lists.Bind();
        c.draw = draw;
        c.Step(2.0f, 4.0f);
        // Two events share the frame, yet one voice is asked for in total.
        ASSERT_EQ(c.voices.size(), 1u) << draw;
        EXPECT_EQ(c.voices[0], voice) << draw;
    }
}

TEST_F(CharaSound, theCamerasOwnCharacterIsHeardUnplacedAndFarOnesNotAtAll) {
    SoundChara c;
    const Vector4 far{0.0f, 0.0f, 80.0f, 1.0f};
    // The point is 85 units from the camera's eye, too far to be started at all.
    EXPECT_EQ(c.PlaySe(Id("se00"), 0, &far), -1);
    m_control.SetTarget(static_cast<const CActCast*>(&c));
    EXPECT_TRUE(c.IsSeNonPositional());
    // The same call now succeeds, because the camera's target is played without regard to its
    // position.
    const SoundHandle handle = c.PlaySe(Id("se00"), 0, &far);
    ASSERT_GE(handle, 0);
    m_control.SetTarget(nullptr);
    EXPECT_FALSE(c.IsSeNonPositional());
    // Script action 44 has the same effect with no camera target set.
    c.SetActKind(kActScript);
    c.SetActNo(44);
    EXPECT_TRUE(c.IsSeNonPositional());
}

TEST_F(CharaSound, aMutedCharacterSkipsOneVoice) {
    SoundChara c;
    c.SetSeMute(true);
    // The qualified call goes past the override above and tests the base directly. The refused
    // voice uses up the mute, so the flag is back at 0 afterwards.
    EXPECT_FALSE(c.CActCharacter::PlayVoiceId(3, 0));
    EXPECT_EQ(c.m_bSeMute, 0);
}

} // namespace
