// The play cameras in the running program (the real frame loop, sample data, the smallest screen, 15
// frames a second): the leader walks at the pad to the nearest enemy and locks on with the right
// trigger; the lock-on camera frames the two from behind the leader and out of the walls every frame,
// lets go at the next press, and leaves a target that fell.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Camera/CameraTargetServices.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Scene/FieldCtrl.h"
#include "tests/app/PadStageProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class LockOnCameraProgram : public PadStageProgram {
protected:
    // Still in an enemy slot with life left.
    static bool Standing(const CActCharacter* chara) { return InPlay(chara) && chara->GetVitality() > 0.0f; }
};

Vector4 CentreOf(const CActCharacter& chara) {
    Vector4 at;
    chara.GetCenterPos(&at);
    return at;
}

// The drawn view of the current camera, as the player sees it this frame.
struct DrawnView {
    std::uint32_t kind = 99;
    Vector4 eye;
    Vector4 target;
};

DrawnView Drawn(const CCameraCtrl& cameras) {
    DrawnView view;
    const Vyxlib::CCamera* camera = cameras.GetCamera(&view.kind);
    if (camera != nullptr) {
        camera->GetEye(&view.eye, true);
        camera->GetTarget(&view.target, true);
    }
    return view;
}

// The cosine between the drawn view's direction and the direction from the eye to `p`.
float InView(const DrawnView& view, const Vector4& p) {
    const float vx = view.target.x - view.eye.x, vy = view.target.y - view.eye.y, vz = view.target.z - view.eye.z;
    const float px = p.x - view.eye.x, py = p.y - view.eye.y, pz = p.z - view.eye.z;
    const float lengths = std::sqrt((vx * vx + vy * vy + vz * vz) * (px * px + py * py + pz * pz));
    return lengths > 0.0f ? (vx * px + vy * py + vz * pz) / lengths : 0.0f;
}

// The farthest the drawn eye may stand from the leader. The back camera stays a few of its distance
// factors behind. The lock-on camera looks at the point 0.4 of the way to its target and stands back
// from it along its view by half the leader-target distance plus its lock distance, and up to one lock
// distance more each for a view turned off the target and for a height difference. The view turns only
// part of the way each frame, so a new target behind the view puts the eye out beyond that target
// before it swings round: up to 0.9 of the distance plus three lock distances, and a unit for the
// pitched eye offset.
float FarthestEye(const DrawnView& view, const CCameraCtrl& cameras, const CActCharacter& leader) {
    const CLockOnCamera& lockOn = cameras.m_LockOnCamera;
    if (view.kind != CAMERA_KIND_LOCKON || lockOn.m_pLockTarget == nullptr) {
        return 14.0f;
    }
    Vector4 at;
    leader.GetPos(&at);
    const Vector4 lock = CameraLockOnPos(*lockOn.m_pLockTarget);
    const float apart = std::sqrt((lock.x - at.x) * (lock.x - at.x) + (lock.y - at.y) * (lock.y - at.y) +
                                  (lock.z - at.z) * (lock.z - at.z));
    return 0.9f * apart + 3.0f * lockOn.m_fLockDistance + 1.0f;
}

// How the drawn eye stands to the leader: behind it within the distance band (the leader ahead in the
// view), no wall between, and for a lock-on the target ahead in the view too.
::testing::AssertionResult FramesTheLeader(const DrawnView& view, const CCameraCtrl& cameras,
                                           const CActCharacter& leader, const CActCharacter* target) {
    const Vector4 at = CentreOf(leader);
    if (!std::isfinite(view.eye.x) || !std::isfinite(view.eye.y) || !std::isfinite(view.eye.z)) {
        return ::testing::AssertionFailure() << "the eye is not finite";
    }
    const float flat = std::hypot(at.x - view.eye.x, at.z - view.eye.z);
    if (const float farthest = FarthestEye(view, cameras, leader); flat < 1.0f || flat > farthest) {
        return ::testing::AssertionFailure()
               << "the eye " << flat << " units from the leader (at most " << farthest << ")";
    }
    if (const float leaderInView = InView(view, at); leaderInView < 0.5f) {
        return ::testing::AssertionFailure() << "the leader off the view's middle (" << leaderInView << ")";
    }
    TouchHit hit;
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    if (field == nullptr || field->CheckLineHit(at, view.eye, &hit, 0x7FFFFFFFu, false)) {
        return ::testing::AssertionFailure() << "a wall between the leader and the eye";
    }
    if (target != nullptr) {
        if (const float targetInView = InView(view, CentreOf(*target)); targetInView < 0.5f) {
            return ::testing::AssertionFailure() << "the target off the view's middle (" << targetInView << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(LockOnCameraProgram, theRightTriggerLocksOnAndTheCameraFramesTheFightUntilTheTargetFalls) {
    ASSERT_TRUE(StartOnStage()) << Log();
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->m_pEnemyCtrl, CEnemyCtrl::GetInstance()) << "the scene hands in its enemy control";

    // The right trigger's release toggles the lock-on (both workers wait between frames); the camera
    // control sees the character's new state in its next update and switches in that frame's sync walk.
    const auto releaseRightTrigger = [this, cameras](std::uint32_t awaited) {
        platform::input::XInputState pressed;
        pressed.rightTrigger = 255;
        m_pad.Steer(pressed);
        Frame();
        for (int wait = 0; wait < 4; ++wait) {
            m_pad.Steer({});
            Frame();
            if (wait >= 1 && Drawn(*cameras).kind == awaited) {
                break;
            }
        }
    };

    // To the nearest enemy, on the back camera all the way.
    CActCharacter* leader = Leader();
    ASSERT_NE(leader, nullptr);
    int frame = 0;
    for (; frame < 900; ++frame) {
        if (m_pad.WalkToNearestEnemy(*leader, 4.0f)) {
            break;
        }
        Frame();
        const DrawnView view = Drawn(*cameras);
        ASSERT_EQ(view.kind, CAMERA_KIND_BACK) << frame;
        if (frame >= 10) {
            ASSERT_TRUE(FramesTheLeader(view, *cameras, *leader, nullptr)) << "frame " << frame;
        }
    }
    ASSERT_LT(frame, 900) << "no enemy reached\n" << Log();
    Shot("lock_on_back_view");

    releaseRightTrigger(CAMERA_KIND_LOCKON);
    const CActCharacter* target = leader->GetLockOnTarget();
    ASSERT_NE(target, nullptr) << "the search found the enemy in front";
    ASSERT_EQ(Drawn(*cameras).kind, CAMERA_KIND_LOCKON);
    EXPECT_EQ(cameras->m_LockOnCamera.m_pLockTarget, target);

    // Fought at the pad: every frame the lock-on camera frames the two from behind the leader.
    int locked = 0;
    for (int step = 0; step < 45; ++step) {
        Vector4 at;
        leader->GetPos(&at);
        m_pad.Fight(at, *target, step);
        Frame();
        const DrawnView view = Drawn(*cameras);
        if (view.kind != CAMERA_KIND_LOCKON) {
            break;
        }
        ++locked;
        // Past the blend from the back camera's view.
        if (step >= 8) {
            ASSERT_TRUE(FramesTheLeader(view, *cameras, *leader, target)) << "lock-on step " << step;
        }
    }
    EXPECT_GE(locked, 30) << "held on the target while it stands";
    Shot("lock_on_view");

    // The next release lets go: the back camera at once.
    releaseRightTrigger(CAMERA_KIND_BACK);
    EXPECT_EQ(leader->GetLockOnTarget(), nullptr);
    EXPECT_EQ(Drawn(*cameras).kind, CAMERA_KIND_BACK);

    // Fought to their falls, target after target: the camera leaves each fallen one, and once
    // none stands within reach the lock-on ends and the back camera takes over.
    releaseRightTrigger(CAMERA_KIND_LOCKON);
    ASSERT_NE(leader->GetLockOnTarget(), nullptr);
    ASSERT_EQ(Drawn(*cameras).kind, CAMERA_KIND_LOCKON);
    const CActCharacter* fallen = nullptr;
    int fallenAt = 0;
    int falls = 0;
    const CCast* lastHeld = nullptr;
    int heldSince = 0;
    bool back = false;
    for (int step = 0; step < 4000 && !back; ++step) {
        const CActCharacter* current = leader->GetLockOnTarget();
        Vector4 at;
        leader->GetPos(&at);
        if (current != nullptr && Standing(current)) {
            m_pad.Fight(at, *current, step);
        } else {
            m_pad.Steer({});
        }
        Frame();
        if (current != nullptr && current != fallen && !Standing(current)) {
            fallen = current;
            fallenAt = step;
            ++falls;
        }
        const DrawnView view = Drawn(*cameras);
        ASSERT_TRUE(view.kind == CAMERA_KIND_BACK || view.kind == CAMERA_KIND_LOCKON) << view.kind;
        const CCast* held = view.kind == CAMERA_KIND_LOCKON ? cameras->m_LockOnCamera.m_pLockTarget : nullptr;
        // The leader keeps a fallen target until its attack ends, then searches anew.
        if (fallen != nullptr && step > fallenAt + 30) {
            ASSERT_NE(held, fallen) << "still on the fallen target " << step - fallenAt << " frames after";
        }
        // A new target is framed from behind once the camera has swung round to it.
        if (held != lastHeld) {
            lastHeld = held;
            heldSince = step;
        }
        const CActCharacter* framed = leader->GetLockOnTarget();
        const bool settled = held != nullptr && held == framed && Standing(framed) && step >= heldSince + 10;
        ASSERT_TRUE(FramesTheLeader(view, *cameras, *leader, settled ? framed : nullptr))
            << "fight step " << step << " kind " << view.kind;
        back = falls > 0 && view.kind == CAMERA_KIND_BACK && leader->GetLockOnTarget() == nullptr;
    }
    EXPECT_TRUE(back) << falls << " fell\n" << Log();
    Stop();
}

} // namespace
