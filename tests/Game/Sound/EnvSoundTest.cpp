/*
 * Checks how CEnvSoundCtrl turns a list of ambient points into at most four playing entries and
 * moves their sources with the listener. The fixture loads one bank of looping cues, attaches a
 * real camera and fills the global mission work with an ambience value, which decides whether a
 * default sound joins in. Tests pass points to Setup and read the entries directly, or ask CSound
 * once Frame has run.
 */
#include "Game/Camera/ActCamera.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Sound/EnvSoundCtrl.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace soundtest {
namespace {

using CriLib::CSound;

// Builds a point on the plane y = 0 and stores the two flags as 0 or 1 in 16-bit fields.
EnvSoundPoint Point(std::uint16_t sound, bool positional, bool chain, float x, float z) {
    return {sound,
            static_cast<std::uint16_t>(positional ? 1 : 0),
            static_cast<std::uint16_t>(chain ? 1 : 0),
            {x, 0.0f, z, 1.0f}};
}

class EnvSound : public SoundWrapperFixture {
protected:
    void SetUp() override {
        // The base SetUp comes first, because Load needs the sound wrapper running.
        SoundWrapperFixture::SetUp();
        // Cues 0..111 of bank 2: sound numbers up to 9 have their cue k + 102.
        ASSERT_GE(Load(CEnvSoundCtrl::kBank, ToneSheet("amb", 112, -1)), 0);
        m_control.Init();
        m_camera.Init();
        m_camera.SetView({0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 0});
        // The current and the requested camera are the same object, a member of the fixture. The
        // control's Exit in TearDown runs before that member is destroyed.
        m_control.m_pCamera = m_control.m_pRequestCamera = &m_camera;
        // A value other than zero keeps the default ambience out, so a test counts only its own
        // points unless it sets 0.
        SetAmbience(1);
    }
    void TearDown() override {
        // The entries are reset while the wrapper is still up. The mission work is cleared because
        // it points at m_info, which is destroyed with the fixture.
        m_env.Reset();
        sMsnWrk = MissionWork{};
        m_control.Exit();
        SoundWrapperFixture::TearDown();
    }

    void SetAmbience(std::uint16_t value) {
        std::memset(&m_info, 0, sizeof(m_info));
        // The ambience value is 16 bits at byte 48 of the mission info. Everything else stays zero
        // from the memset.
        std::memcpy(reinterpret_cast<std::uint8_t*>(&m_info) + 48, &value, sizeof(value));
        sMsnWrk.info = &m_info;
        sMsnWrk.infoCount = 1;
        sMsnWrk.currentInfo = 0;
    }
    std::int32_t Used() const {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < CEnvSoundCtrl::kEntryCount; ++i) {
            // An entry is in use when its handle is 0 or higher; a negative handle marks it free.
            n += m_env.GetEntry(i).handle >= 0 ? 1 : 0;
        }
        return n;
    }

    MissionInfo m_info{};
    CCameraCtrl m_control;
    CActCamera m_camera;
    CEnvSoundCtrl m_env;
};

TEST_F(EnvSound, fivePointsFillTheFourEntriesAndTheFifthIsIgnored) {
    const EnvSoundPoint points[] = {Point(1, false, false, 0, 5), Point(2, true, false, 3, 5),
                                    Point(3, false, false, 0, 5), Point(4, true, false, 0, 9),
                                    Point(5, false, false, 1, 1)};
    m_env.Setup(points, 5);
    EXPECT_EQ(Used(), 4);
    EXPECT_EQ(m_env.GetFreeEntry(), -1);
    EXPECT_TRUE(m_env.IsPlayingKey(4));
    EXPECT_FALSE(m_env.IsPlayingKey(5));
    Frame();
    EXPECT_TRUE(CSound::IsPlay(CEnvSoundCtrl::SoundIdOf(4)));
    // Sound 4 maps to cue 4 + 102 = 106 of bank 2, which gives the id 0x2006A.
    EXPECT_EQ(CEnvSoundCtrl::SoundIdOf(4), (2 << 16) | 106);
    EXPECT_FALSE(CSound::IsPlay(CEnvSoundCtrl::SoundIdOf(5)));
}

TEST_F(EnvSound, aChainPlaysOneSoundAndTheDefaultAmbienceJoinsWhenThePhaseHasNone) {
    SetAmbience(0);
    const EnvSoundPoint points[] = {Point(2, true, true, 0, 10), Point(2, true, true, 10, 10),
                                    Point(3, false, false, 0, 5)};
    m_env.Setup(points, 3);
    // Five candidates shrink to three entries: the two chained points of sound 2 share one, sound
    // 3 has its own, and the default ambience takes the third under key 1.
    EXPECT_EQ(Used(), 3);
    EXPECT_TRUE(m_env.IsPlayingKey(2));
    EXPECT_TRUE(m_env.IsPlayingKey(3));
    EXPECT_TRUE(m_env.IsPlayingKey(1));
    Frame();
    EXPECT_TRUE(CSound::IsPlay(CEnvSoundCtrl::kDefaultAmbience));
    m_env.Reset();
    SetAmbience(7);
    m_env.Setup(points, 3);
    EXPECT_EQ(Used(), 2);
    EXPECT_FALSE(m_env.IsPlayingKey(1));
}

TEST_F(EnvSound, theChainsSourceSlidesToTheSpotNearestTheListener) {
    // Sound 2 forms a path from (0, 0) to (10, 0) to (10, 10) in x and z. Sound 6 has two points
    // on the same spot, a segment of length zero that gives no direction to slide along.
    const EnvSoundPoint points[] = {Point(2, true, true, 0, 0), Point(2, true, true, 10, 0),
                                    Point(2, true, true, 10, 10), Point(6, true, true, 3, 3),
                                    Point(6, true, true, 3, 3)};
    m_env.Setup(points, 5);
    struct Row {
        const char* name;
        Vector4 listener;
        std::uint32_t sound;
        bool moved;
        Vector4 expected;
    };
    // The listener is projected onto each segment and held within its ends, and the nearest result
    // wins. From (11, 4) the first segment offers (10, 0), about 4.1 away, and the second offers
    // (10, 4), 1 away, so the source goes to (10, 4). From (12, 15) the projection passes the end
    // and stops at (10, 10).
    const Row rows[] = {
        {"alongTheFirstSegment", {5, 0, -3, 1}, 2, true, {5, 0, 0, 1}},
        {"pastTheChainsStartSitsOnIt", {-6, 0, -3, 1}, 2, true, {0, 0, 0, 1}},
        {"pastTheChainsEndSitsOnIt", {12, 0, 15, 1}, 2, true, {10, 0, 10, 1}},
        {"theNearerOfTwoSegments", {11, 0, 4, 1}, 2, true, {10, 0, 4, 1}},
        {"aZeroLengthSegmentStays", {0, 0, 0, 1}, 6, false, {}},
        {"aSoundWithoutPoints", {0, 0, 0, 1}, 9, false, {}},
    };
    for (const Row& row : rows) {
        Vector4 out{-1, -1, -1, -1};
        EXPECT_EQ(m_env.ChainSource(row.listener, row.sound, &out), row.moved) << row.name;
        if (row.moved) {
            EXPECT_NEAR(out.x, row.expected.x, 1e-4f) << row.name;
            EXPECT_NEAR(out.z, row.expected.z, 1e-4f) << row.name;
        }
    }
    // The frame's update moves the sources and leaves the zero-length one alone.
    m_camera.SetView({20, 0, 5, 1}, {0, 0, 5, 1}, {0, 1, 0, 0});
    m_env.Update();
    // Two chains make two entries, and the update neither drops one nor adds another.
    EXPECT_EQ(Used(), 2);
}

TEST_F(EnvSound, aCueMissingFromTheBankLeavesItsEntryFree) {
    const EnvSoundPoint points[] = {Point(50, false, false, 0, 0), Point(3, true, false, 0, 2)};
    m_env.Setup(points, 2);
    // Sound 50 has no cue in the loaded bank, so it does not use up an entry. Sound 3 gets entry
    // 0, and the first free one is 1.
    EXPECT_EQ(Used(), 1);
    EXPECT_FALSE(m_env.IsPlayingKey(50));
    EXPECT_EQ(m_env.GetFreeEntry(), 1);
}

TEST_F(EnvSound, pauseResumeAndResetFollowTheGame) {
    const EnvSoundPoint points[] = {Point(1, false, false, 0, 0), Point(2, true, true, 0, 4)};
    m_env.Setup(points, 2);
    Frame();
    // Points are placed in order, so entry 0 belongs to sound 1, the first in the list.
    const SoundHandle handle = m_env.GetEntry(0).handle;
    ASSERT_TRUE(CSound::IsHandlePlaying(handle));
    m_env.Pause();
    EXPECT_FALSE(CSound::IsHandlePlaying(handle));
    m_env.Resume();
    EXPECT_TRUE(CSound::IsHandlePlaying(handle));
    m_env.Reset();
    Frame();
    EXPECT_EQ(Used(), 0);
    EXPECT_FALSE(CSound::IsPlay(CEnvSoundCtrl::SoundIdOf(1)));
    EXPECT_FALSE(CSound::IsPlay(CEnvSoundCtrl::SoundIdOf(2)));
    // More points than the controller keeps: the first 64 count.
    std::vector<EnvSoundPoint> many(80, Point(1, false, false, 0, 0));
    m_env.Setup(many.data(), static_cast<std::int32_t>(many.size()));
    // Points with the same sound but no chain flag are not merged. Each takes an entry of its own
    // until all four are used.
    EXPECT_EQ(Used(), 4);
}

} // namespace
} // namespace soundtest
