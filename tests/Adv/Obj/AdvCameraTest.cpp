// The story camera: its eased orbit steps (landing, never overshooting), the shake, direct driving,
// the target's transform and the camera streams of the sample motion file, played in world space and
// carried by the target.
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvTarget.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResBuilders.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/System/Random.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tools/sampledata/SampleStoryScene.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/RuvWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Leaves w out, so a point with w 1 and a bare offset with w 0 compare by position alone.
float Distance(const Vector4& a, const Vector4& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

Vector4 EyeOf(const CAdvCamera& camera) {
    Vector4 eye;
    camera.GetEye(&eye, false);
    return eye;
}

Vector4 TargetOf(const CAdvCamera& camera) {
    Vector4 target;
    camera.GetTarget(&target, false);
    return target;
}

// Checks x, y and z within an absolute 0.001 and leaves w unchecked. EXPECT rather than ASSERT
// lets one bad frame report all three components, each tagged with the caller's label.
void ExpectNear(const Vector4& v, float x, float y, float z, const std::string& what) {
    EXPECT_NEAR(v.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.y, y, 1e-3f) << what;
    EXPECT_NEAR(v.z, z, 1e-3f) << what;
}

// Each test starts from a camera orbiting the origin, so a distance moved can be read straight
// from the look-at point as its x.
class AdvCameraSteps : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::InitRandom();
        m_camera.Init();
        m_camera.SetOrbit(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    }
    void TearDown() override { m_camera.Exit(); }
    CAdvCamera m_camera;
};

TEST_F(AdvCameraSteps, aMoveOfOneFrameJumpsAndALongerOneEases) {
    const Vector4 goal{4.0f, 0.0f, 0.0f, 1.0f};
    m_camera.MoveTo(goal, 1.0f, 1);
    EXPECT_FALSE(m_camera.IsMoving());
    EXPECT_FLOAT_EQ(m_camera.GetLookAt().x, 4.0f);

    m_camera.SetOrbit(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    m_camera.MoveTo(goal, 1.01f, 1);
    EXPECT_TRUE(m_camera.IsMoving());
    EXPECT_FLOAT_EQ(m_camera.GetLookAt().x, 0.0f);
    m_camera.Update(1.0f);
    // An eased step covers the distance left divided by the frames left, so the first one goes 4 /
    // 1.01, about 3.96, and not the whole way.
    EXPECT_NEAR(m_camera.GetLookAt().x, 4.0f / 1.01f, 1e-4f);
    EXPECT_NEAR(TargetOf(m_camera).x, m_camera.GetLookAt().x, 1e-5f) << "the orbit follows the look-at point";
}

// However far and however few frames, an eased step never passes its target nor runs away from it,
// and it ends.
TEST_F(AdvCameraSteps, easedStepsLandOnTheirTargetOnceTheDivisorFallsBelowOne) {
    struct Case {
        float distance;
        float frames;
    };
    // The frame counts include a fractional one because dividing by less than one gives a step
    // longer than the distance left. For 1e6 in 1.5 frames the first step leaves about 333333;
    // divided by 0.5, that would become a step of 666667, far past the goal, so the step has to be
    // limited.
    for (const Case c : {Case{1000.0f, 3.0f}, Case{50.0f, 30.0f}, Case{1e6f, 1.5f}, Case{0.3f, 200.0f}}) {
        const std::string what = std::to_string(c.distance) + " in " + std::to_string(c.frames);
        // Every case needs the same start. MoveTo and ZoomTo take absolute goals, but RotateBy
        // adds to the present rotation, so the turn can end on c.distance only if the previous
        // case's rotation is gone. The zoom is put back to 100 at once by its zero frame count.
        m_camera.SetOrbit(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
        m_camera.ZoomTo(100.0f, 0.0f);
        m_camera.MoveTo(Vector4{c.distance, 0.0f, 0.0f, 1.0f}, c.frames, 1);
        m_camera.RotateBy(Vector4{0.0f, c.distance, 0.0f, 0.0f}, c.frames);
        m_camera.ZoomTo(100.0f + c.distance, c.frames);
        int frames = 0;
        // Runs until the move, the turn and the zoom have all cleared their flags. The cap of
        // 10000 turns a step that never lands into a failure instead of an endless loop; the
        // longest case asks for 200 frames.
        while ((m_camera.GetFlags() & (CAdvCamera::kMoving | CAdvCamera::kRotating | CAdvCamera::kZooming)) !=
                   0 &&
               frames < 10000) {
            m_camera.Update(1.0f);
            ++frames;
            // Checked after every update, since an overshoot that later came back would not show
            // in the final values.
            ASSERT_LE(m_camera.GetLookAt().x, c.distance) << what;
            ASSERT_LE(m_camera.GetOrbitRotation().y, c.distance) << what;
            ASSERT_LE(m_camera.GetZoom(), 100.0f + c.distance) << what;
        }
        EXPECT_LT(frames, 10000) << what;
        EXPECT_FLOAT_EQ(m_camera.GetLookAt().x, c.distance) << what;
        EXPECT_FLOAT_EQ(m_camera.GetOrbitRotation().y, c.distance) << what;
        EXPECT_FLOAT_EQ(m_camera.GetZoom(), 100.0f + c.distance) << what;
    }
}

// The last argument of MoveTo picks the kind of step: 0 is linear, 1 eased. Here 3 units over 4
// frames give 0.75 an update.
TEST_F(AdvCameraSteps, aLinearMoveKeepsItsSpeedAndStopsOnTheTarget) {
    m_camera.MoveTo(Vector4{3.0f, 0.0f, 0.0f, 1.0f}, 4.0f, 0);
    for (float expected : {0.75f, 1.5f, 2.25f, 3.0f}) {
        m_camera.Update(1.0f);
        EXPECT_NEAR(m_camera.GetLookAt().x, expected, 1e-5f);
    }
    // The goal is reached on the fourth update. This fifth one shows that the point stays there
    // and that the flag is clear by then.
    m_camera.Update(1.0f);
    EXPECT_FALSE(m_camera.IsMoving());
    EXPECT_FLOAT_EQ(m_camera.GetLookAt().x, 3.0f);
}

// No Update is called, so both values have to be set within the calls themselves. The limit is
// much lower than the one full frame that MoveTo treats as immediate.
TEST_F(AdvCameraSteps, turnsAndZoomsOfATenthOfAFrameOrLessAreDoneAtOnce) {
    m_camera.RotateBy(Vector4{0.0f, 1.0f, 0.0f, 0.0f}, 0.1f);
    m_camera.ZoomTo(50.0f, 0.0f);
    EXPECT_EQ(m_camera.GetFlags() & (CAdvCamera::kRotating | CAdvCamera::kZooming), 0u);
    EXPECT_FLOAT_EQ(m_camera.GetOrbitRotation().y, 1.0f);
    EXPECT_FLOAT_EQ(m_camera.GetZoom(), 50.0f);
}

TEST_F(AdvCameraSteps, aTenFrameShakeMovesTheViewOnFiveOfThem) {
    // A second camera with the same set-up and no shake serves as the reference, so any difference
    // between the two views comes from the shake alone.
    CAdvCamera still;
    still.Init();
    still.SetOrbit(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    m_camera.Shake(10.0f);
    int moved = 0;
    // Four frames more than the shake lasts, which gives its flag time to clear and would count
    // any movement after its end.
    for (int frame = 0; frame < 14; ++frame) {
        m_camera.Update(1.0f);
        still.Update(1.0f);
        Matrix44 a, b;
        m_camera.GetViewMatrix(&a, false);
        still.GetViewMatrix(&b, false);
        // Row 3 of the view matrix holds its translation, where the shake shows as an offset of at
        // most 0.01 on x and on y.
        const float dx = a.m[3][0] - b.m[3][0];
        const float dy = a.m[3][1] - b.m[3][1];
        EXPECT_LE(std::fabs(dx), 0.01f);
        EXPECT_LE(std::fabs(dy), 0.01f);
        // Comparing with exactly zero works because both cameras do the same arithmetic on the
        // same input, so a frame without an offset gives identical matrices. The condition is
        // evaluated as a whole before the addition, so a frame counts once even if both axes
        // moved.
        moved += dx != 0.0f || dy != 0.0f ? 1 : 0;
    }
    EXPECT_EQ(moved, 5);
    EXPECT_EQ(m_camera.GetFlags() & CAdvCamera::kShaking, 0u);
    // The fixture ends only its own camera, so this local one has to be ended here.
    still.Exit();
}

// The setters raise the direct flag at once, but the view mode, the target and the up vector are
// read after an Update, which brings them in line with the eye and rotation.
TEST_F(AdvCameraSteps, aDirectEyeAndRotationDriveTheViewAndKeepTargetAndUpInStep) {
    m_camera.SetPosition(Vector4{1.0f, 2.0f, 3.0f, 1.0f});
    m_camera.SetRotation(Vector4{0.0f, 0.5f, 0.0f, 0.0f});
    EXPECT_NE(m_camera.GetFlags() & CAdvCamera::kDirectMode, 0u);
    m_camera.Update(1.0f);
    EXPECT_EQ(m_camera.GetViewMode(), Vyxlib::kViewModeRotation);
    // The eye looks away from the direction the rotation names as its back.
    const Vector4 back = CAdvCamera::ViewDirection(Vector4{0.0f, 0.5f, 0.0f, 0.0f});
    ExpectNear(TargetOf(m_camera), 1.0f - back.x, 2.0f - back.y, 3.0f - back.z, "target");
    // The rotation is a pure turn about y, with no pitch or roll, so up has to stay the world's y
    // axis.
    Vector4 up;
    m_camera.GetUp(&up, false);
    ExpectNear(up, 0.0f, 1.0f, 0.0f, "up");
    EXPECT_FLOAT_EQ(m_camera.CurrentRotation().y, 0.5f);

    // A new base hands the camera back to its orbit.
    m_camera.ClearDirectMode();
    // The mode changes back on this update, and the target returns to the orbit's centre at the
    // origin instead of staying near the direct eye.
    m_camera.Update(1.0f);
    EXPECT_EQ(m_camera.GetViewMode(), Vyxlib::kViewModeLookAt);
    ExpectNear(TargetOf(m_camera), 0.0f, 0.0f, 0.0f, "orbit target");
}

TEST(AdvCameraBuffer, aStreamNeedsSixtyFourBytesAJointAndTheStatesRoundedTo32) {
    struct Case {
        std::int32_t joints;
        std::int32_t bytes;
    };
    // For 17 joints, 17 * 64 = 1088 bytes leave 960 for the states, a multiple of 32. One joint
    // splits into 64 + 64 and three into 192 + 192.
    for (const Case c : {Case{1, 128}, Case{3, 384}, Case{17, 2048}}) {
        EXPECT_EQ(CAdvCamera::StreamBytes(c.joints), c.bytes) << c.joints;
        // The size is also held against the engine's own calculation, so the two cannot drift
        // apart. The cast avoids comparing signed with unsigned.
        EXPECT_EQ(static_cast<std::uint64_t>(c.bytes), Vyxlib::CKazInstance::CalcBufferSize(c.joints))
            << c.joints;
    }
}

TEST(AdvTargetTransform, yawIsStoredInRadiansWithinAHalfTurnAndTheWorldMatrixIsCurrent) {
    CAdvTarget target;
    target.ResetData();
    ASSERT_TRUE(target.Create());
    struct Case {
        float degrees;
        float radians;
    };
    // 270 degrees lies past half a turn, so a full turn comes off and -90 degrees is stored; -270
    // becomes +90 in the same way.
    for (const Case c :
         {Case{270.0f, -kPi / 2.0f}, Case{90.0f, kPi / 2.0f}, Case{-270.0f, kPi / 2.0f}, Case{0.0f, 0.0f}}) {
        target.SetTransform(1.0f, 2.0f, 3.0f, c.degrees);
        EXPECT_NEAR(target.GetYaw(), c.radians, 1e-5f) << c.degrees;
    }
    target.SetTransform(5.0f, 0.0f, -2.0f, 0.0f);
    Matrix44 world;
    // Read straight after SetTransform with no update between, so the setter itself has to leave
    // the matrix current. Row 3 holds the translation.
    target.GetWorldMatrix(&world, nullptr);
    EXPECT_FLOAT_EQ(world.m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(world.m[3][2], -2.0f);
    target.Exit();
}

// The sample camera motions loaded through the real loader.
class AdvCameraStreams : public testing::Test {
protected:
    // The files are added before the table is installed, and both come before any load request. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        m_folder = std::make_unique<restest::DataFolder>();
        m_resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_resources->Ready());
        Vyxlib::RegisterEngineBuilders();
        for (const sampledata::SampleFileBytes& file : Files()) {
            m_folder->AddFile(file.id, "f" + std::to_string(file.id) + ".bin", file.bytes);
        }
        ASSERT_TRUE(m_folder->InstallTable());
    }
    // A derived fixture replaces the files by overriding this. It is called from SetUp and not
    // from a constructor, so the override is the one that runs.
    virtual std::vector<sampledata::SampleFileBytes> Files() { return sampledata::SampleStorySceneFiles(); }
    // Kept out of SetUp so that a test can also run without the motion file. It waits for the load
    // to finish, because the buffer is sized from the loaded motions.
    void Load() {
        CLoadManager::RequestLoad(sampledata::kSampleStoryCameraFile, 6);
        ASSERT_TRUE(restest::WaitLoadEnd());
        ASSERT_EQ(CResManager::GetKazNum(sampledata::kSampleStoryCameraFile), 2);
    }
    // The camera ends before the motion file it plays from is freed, and the resources go before
    // the folder, in the reverse of their creation.
    void TearDown() override {
        m_camera.Exit();
        CResManager::FreeData(sampledata::kSampleStoryCameraFile);
        m_resources.reset();
        m_folder.reset();
    }
    // Has to follow Load in tests that play a stream: ReadyCamStream takes its buffer only when
    // the motion file is there.
    void Ready() {
        m_camera.Init();
        m_camera.SetOrbit(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
        m_camera.ReadyCamStream();
    }
    std::unique_ptr<restest::DataFolder> m_folder;
    std::unique_ptr<restest::ResourceEnvironment> m_resources;
    CAdvCamera m_camera;
};

TEST_F(AdvCameraStreams, withoutTheMotionFileNoBufferIsTakenAndStreamsAreRefused) {
    Ready();
    EXPECT_EQ(m_camera.GetFlags() & CAdvCamera::kStreamBuffer, 0u);
    m_camera.StartCamStream(nullptr, AdvCameraStream{0, 0, 0, 60, 0});
    EXPECT_EQ(m_camera.GetFlags() & CAdvCamera::kStreamPlaying, 0u);
    // A refused stream counts as ended, so a caller waiting for the end is not left waiting.
    EXPECT_TRUE(m_camera.IsCamStreamEnd());
}

TEST_F(AdvCameraStreams, aStreamPlaysItsShotsToItsEndAndThenReportsIt) {
    Load();
    Ready();
    ASSERT_NE(m_camera.GetFlags() & CAdvCamera::kStreamBuffer, 0u);
    EXPECT_EQ(m_camera.GetStreamBufferSize(), CAdvCamera::StreamBytes(2));
    m_camera.StartCamStream(nullptr, AdvCameraStream{0, 0, 0, 0, 0});
    ASSERT_NE(m_camera.GetFlags() & CAdvCamera::kStreamPlaying, 0u);
    // The first update shows frame 0, not frame 1, so 61 updates cover frames 0 to 60 and frame 30
    // is compared with the shot at 0.5. The end is asked before each update and may be reported
    // only after the further one below the loop.
    for (int frame = 0; frame <= 60; ++frame) {
        EXPECT_FALSE(m_camera.IsCamStreamEnd()) << frame;
        m_camera.Update(1.0f);
        const sampledata::StoryShot shot = sampledata::SampleStoryShot(0, static_cast<float>(frame) / 60.0f);
        ExpectNear(EyeOf(m_camera), shot.eye[0], shot.eye[1], shot.eye[2], "eye at " + std::to_string(frame));
        ExpectNear(TargetOf(m_camera), shot.target[0], shot.target[1], shot.target[2], "target");
    }
    m_camera.Update(1.0f);
    EXPECT_TRUE(m_camera.IsCamStreamEnd());
    EXPECT_NEAR(m_camera.GetAspect(), 16.0f / 9.0f, 1e-5f);
}

TEST_F(AdvCameraStreams, aLoopingStreamCountsAsEndedAtOnceAndAnUnknownOneIsRefused) {
    Load();
    Ready();
    // The second field makes the stream loop. Such a stream has no end to wait for, so it reports
    // itself ended while its playing flag is still set.
    m_camera.StartCamStream(nullptr, AdvCameraStream{1, 1, 0, 0, 0});
    EXPECT_NE(m_camera.GetFlags() & CAdvCamera::kStreamPlaying, 0u);
    EXPECT_TRUE(m_camera.IsCamStreamEnd());
    // Stopped first, so that the flag tested below cannot be left over from this stream.
    m_camera.StopCamStream();
    // The file holds motions 0 and 1, so 2 is the first index past the end and -1 lies below the
    // start.
    for (const std::int16_t index : {std::int16_t{2}, std::int16_t{-1}}) {
        m_camera.StartCamStream(nullptr, AdvCameraStream{index, 0, 0, 0, 0});
        EXPECT_EQ(m_camera.GetFlags() & CAdvCamera::kStreamPlaying, 0u) << index;
    }
}

TEST_F(AdvCameraStreams, aStreamCarriedByTheTargetTurnsAndMovesWithItAndTakesTheOffset) {
    Load();
    Ready();
    CAdvTarget target;
    target.ResetData();
    ASSERT_TRUE(target.Create());
    target.SetTransform(10.0f, 0.0f, 0.0f, 90.0f);
    m_camera.SetAttachOffset(Vector4{0.0f, 0.5f, 0.0f, 0.0f});
    // The third field is the start frame: 60 makes the first update show the shot at 60 / 60 = 1.
    m_camera.StartCamStream(&target, AdvCameraStream{0, 0, 60, 0, 0});
    m_camera.Update(1.0f);
    const sampledata::StoryShot shot = sampledata::SampleStoryShot(0, 1.0f);
    Matrix44 world;
    target.GetWorldMatrix(&world, nullptr);
    const Vector4 e{shot.eye[0], shot.eye[1], shot.eye[2], 1.0f};
    // The expected eye is a row vector times the target's world matrix, with the translation in
    // row 3. Height is not computed, because a turn about y leaves it alone; just the offset of
    // 0.5 is added.
    const float x = e.x * world.m[0][0] + e.y * world.m[1][0] + e.z * world.m[2][0] + world.m[3][0];
    const float z = e.x * world.m[0][2] + e.y * world.m[1][2] + e.z * world.m[2][2] + world.m[3][2];
    ExpectNear(EyeOf(m_camera), x, shot.eye[1] + 0.5f, z, "carried eye");
    // A second check that does not depend on the matrix layout: a turn keeps lengths, so the eye
    // must be as far from the target's vertical axis at x = 10 as the shot's eye is from the
    // origin's.
    EXPECT_NEAR(Distance(EyeOf(m_camera), Vector4{10.0f, shot.eye[1] + 0.5f, 0.0f, 1.0f}),
                std::sqrt(shot.eye[0] * shot.eye[0] + shot.eye[2] * shot.eye[2]), 1e-3f);
    target.Exit();
}

TEST_F(AdvCameraStreams, aDirectEyeTakesOverFromAPlayingStream) {
    Load();
    Ready();
    m_camera.StartCamStream(nullptr, AdvCameraStream{0, 0, 0, 0, 0});
    m_camera.SetPosition(Vector4{0.0f, 1.0f, 5.0f, 1.0f});
    // The stream is dropped by SetPosition itself, before any update; otherwise the next update
    // could put the stream's eye over the direct one.
    EXPECT_EQ(m_camera.GetFlags() & CAdvCamera::kStreamPlaying, 0u);
    m_camera.Update(1.0f);
    ExpectNear(EyeOf(m_camera), 0.0f, 1.0f, 5.0f, "direct eye");
}

// A camera file whose second motion counts one joint past the most a stream may take.
class AdvCameraBadJoints : public AdvCameraStreams {
protected:
    // Uses the same file number as the sample camera file, so Load and its count of two motions
    // hold unchanged. Motion 0 has two joints and can play; motion 1 has one more than
    // kMaxStreamJoints.
    std::vector<sampledata::SampleFileBytes> Files() override {
        auto motion = [](std::int32_t joints) {
            datakit::RuvMotionDesc desc;
            desc.frameCount = 10;
            desc.camera = datakit::KazCameraDesc{};
            for (std::int32_t j = 0; j < joints; ++j) {
                desc.joints.push_back({j == 0 ? "camera" : j == 1 ? "target" : "j" + std::to_string(j), {}});
            }
            // Only the first joint gets keys; the others exist to make up the count.
            desc.joints[0].curves[2].keys = {{0, 5.0f}, {10, 4.0f}};
            return datakit::RuvBytes(desc);
        };
        return {{sampledata::kSampleStoryCameraFile, "adv/10306.bin",
                 datakit::ContainerBlock({datakit::TypedBlock(Vyxlib::kBinKaz, {"adv_cam_00", "adv_cam_01"},
                                                              {motion(2), motion(CAdvCamera::kMaxStreamJoints + 1)})})}};
    }
};

TEST_F(AdvCameraBadJoints, aMotionOfTooManyJointsIsSkippedForTheBufferAndRefusedToPlay) {
    Load();
    std::string log;
    // Set after Load, so the log holds only what Ready and StartCamStream write. Declared after
    // the string it appends to, the sink is also destroyed before it.
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    Ready();
    EXPECT_NE(log.find("CAdvCamera::ReadyCamStream: file 10306 motion 1 has 4097 joints: skipped"), std::string::npos)
        << log;
    // The skipped motion must not enlarge the buffer, which is why starting stream 1 below is
    // refused for not fitting.
    EXPECT_EQ(m_camera.GetStreamBufferSize(), CAdvCamera::StreamBytes(2)) << "the buffer fits the sound motion";
    m_camera.StartCamStream(nullptr, AdvCameraStream{1, 0, 0, 0, 0});
    EXPECT_EQ(m_camera.GetFlags() & CAdvCamera::kStreamPlaying, 0u);
    EXPECT_NE(log.find("CAdvCamera::StartCamStream: stream 1 does not fit its buffer"), std::string::npos);
    m_camera.StartCamStream(nullptr, AdvCameraStream{0, 0, 0, 0, 0});
    EXPECT_NE(m_camera.GetFlags() & CAdvCamera::kStreamPlaying, 0u) << "the other stream plays";
}

} // namespace
