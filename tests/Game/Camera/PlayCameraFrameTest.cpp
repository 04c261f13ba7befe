// The play cameras through the real frame loop: a stage stand-in on the update worker runs the sample
// fighters (character 0 led by a scripted pad, enemy kind 70) on the sample stage, the camera control
// follows the player with the back camera, the right stick turns it, the right trigger locks on (the
// lock-on camera), and the camera drops back when the target falls and when it leaves 35 units. The
// sync walk switches and flips; the render worker reads only the drawn view. The characters answer
// the cameras through the program's own binding.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Chara/CharaCameraServices.h"
#include "Source_Dx11/Io/Pad.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/support/StageFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

using Vyxlib::CTask;

// The pad of frame f: run a square for 240 frames, turn the camera right for 20, lock on at 300, the
// target falls at 360, lock on again at 400, the target is carried off at 440.
struct PadFrame {
    float lx = 0, ly = 0, rx = 0;
    std::uint32_t pressed = 0;
};
PadFrame ScriptedPad(int f) {
    PadFrame p;
    if (f >= 20 && f < 240) {
        const int leg = (f - 20) / 55;
        p.lx = leg == 1 ? 1.0f : leg == 3 ? -1.0f : 0.0f;
        p.ly = leg == 0 ? 1.0f : leg == 2 ? -1.0f : 0.0f;
    }
    if (f >= 250 && f < 270) {
        p.rx = 1.0f;
    }
    if (f == 300 || f == 400) {
        p.pressed = Vyxlib::kPadR2;
    }
    return p;
}

// Runs where the stick points as seen from the current camera; the right trigger locks on to what the
// camera control finds, and a target that fell is let go.
class PadBrain : public CBrainBase {
public:
    PadBrain() : CBrainBase(2) {}
    void Think(CActCharacter& chara, float) override {
        const Vyxlib::CAnalogPad stick(0);
        const Vyxlib::CPad pad(0);
        CCameraCtrl* control = CCameraCtrl::GetActive();
        if (control == nullptr) {
            return;
        }
        if ((pad.m_pressed & Vyxlib::kPadR2) != 0) {
            std::int32_t part = -1;
            chara.SetLockOnTarget(dynamic_cast<CActCharacter*>(control->SearchTarget(false, &part)));
        }
        if (chara.GetLockOnTarget() != nullptr && chara.GetLockOnTarget()->GetVitality() <= 0.0f) {
            chara.SetLockOnTarget(nullptr);
        }
        const float x = stick.GetLeftX(), y = stick.GetLeftY();
        if (std::fabs(x) + std::fabs(y) < 0.1f) {
            return;
        }
        Vector4 angles;
        control->m_BackCamera.GetDirection(&angles, false);
        const float s = std::sin(angles.y), c = std::cos(angles.y);
        chara.CommandMoveStart();
        chara.CommandMove({c * x + s * y, 0.0f, -s * x + c * y, 0.0f});
    }
};

struct FrameRecord {
    std::uint32_t kind = 0;
    Vector4 eye, player, enemy;
    float yaw = 0.0f;
};

class CameraStage : public CTask {
public:
    CameraStage() { m_sync = 1; }
    ~CameraStage() override {
        m_control.Exit();
        m_stage.Exit();
        SetCameraTargetServices({});
        Vyxlib::ResetPadWork();
    }

    std::uint32_t Init() override {
        m_ready =
            m_stage.Init() && m_data.common.ok && m_data.own0.ok && m_data.own70.ok && m_data.actions.ok;
        BindCharaCameraServices();
        charatest::PlaceFighter(m_player, m_data, m_stage.field, true, {0, 0, -8, 1}, &m_brain);
        charatest::PlaceFighter(m_enemy, m_data, m_stage.field, false, {2, 0, 4, 1}, &m_idle);
        m_player.SetRot({0, 0, 0, 0});
        m_control.Init();
        m_control.SetCastRegistry(m_stage.registry.get());
        m_control.SetTarget(static_cast<const CActCast*>(&m_player));
        m_control.RequestDefaultCamera(false);
        // As the scene's start does: the play camera placed behind the player at once.
        m_control.m_BackCamera.Reset();
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        const int f = m_updates;
        const PadFrame pad = ScriptedPad(f);
        Vyxlib::SetPadStickFloats(pad.lx, pad.ly, pad.rx, 0.0f);
        Vyxlib::SetPadPressed(pad.pressed);
        if (f == 360) {
            m_enemy.SetVitality(0.0f);
        }
        if (f == 380) {
            m_enemy.SetVitality(300.0f);
        }
        if (f == 440) {
            // Carried off to the far corner while the player stands in the near one.
            m_player.SetPos({-18, 0, -18, 1});
            m_enemy.SetPos({18, 0, 18, 1});
        }
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        m_stage.registry->RegistCast(&m_player);
        m_stage.registry->RegistCast(&m_enemy);
        m_stage.registry->Update(step, m_control.GetCamera());
        m_stage.registry->HitAsideMove();
        m_player.FlushOutbox();
        m_enemy.FlushOutbox();
        m_control.Update(step);
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    // Main thread, while both workers wait.
    void Sync() override {
        m_stage.SyncCasts();
        m_control.ApplyRequest();
        m_control.Flip();
        if (!m_ready) {
            return;
        }
        FrameRecord r;
        m_control.GetCamera(&r.kind);
        m_control.GetCamera()->GetEye(&r.eye, true);
        m_player.GetPos(&r.player);
        m_enemy.GetPos(&r.enemy);
        Vector4 angles;
        m_control.m_BackCamera.GetDirection(&angles, false);
        r.yaw = angles.y;
        frames.push_back(r);
    }

    // Render worker: the drawn view only.
    void Draw() override {
        const Vyxlib::CCamera* camera = m_control.GetCamera();
        Matrix44 viewProj;
        camera->GetViewProjMatrix(&viewProj, true);
        if (!std::isfinite(viewProj.m[0][0]) || !std::isfinite(viewProj.m[3][2])) {
            badDraws.fetch_add(1);
        }
    }

    std::vector<FrameRecord> frames;
    std::atomic<int> badDraws{0};
    bool m_ready = false;

private:
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
    PadBrain m_brain;
    CBrainBase m_idle{2};
    charatest::StageChara m_player;
    charatest::StageChara m_enemy;
    CCameraCtrl m_control;
    int m_updates = 0;
};

class PlayCameraFrames : public StageFrames<> {
protected:
    PlayCameraFrames() : m_stage(Start(new CameraStage)) {}
    CameraStage* m_stage;
};

float Flat(const Vector4& a, const Vector4& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(PlayCameraFrames, theBackCameraFollowsTurnsLocksOnAndDropsBack) {
    for (int i = 0; i < 520; ++i) {
        Frame();
    }
    StopFrameWorkers();
    CameraStage& s = *m_stage;
    ASSERT_TRUE(s.m_ready);
    ASSERT_GE(s.frames.size(), 500u);
    EXPECT_EQ(s.badDraws.load(), 0);
    const auto kindAt = [&](int f) { return s.frames[static_cast<std::size_t>(f)].kind; };

    for (std::size_t f = 0; f < s.frames.size(); ++f) {
        const FrameRecord& r = s.frames[f];
        SCOPED_TRACE(f);
        // Never inside the sample stage's walls or under its floor.
        ASSERT_LT(std::fabs(r.eye.x), 20.0f);
        ASSERT_LT(std::fabs(r.eye.z), 20.0f);
        ASSERT_GT(r.eye.y, 0.0f);
        if (f >= 40 && f < 300) {
            ASSERT_EQ(r.kind, CAMERA_KIND_BACK);
            // Behind the player within the follow distances (the eye lags while the player runs).
            const float d = Flat(r.eye, r.player);
            ASSERT_GT(d, 0.5f);
            ASSERT_LT(d, 9.0f);
        }
    }
    // The player ran its square.
    EXPECT_GT(s.frames[75].player.z, s.frames[20].player.z + 1.0f);
    // The right stick turned the camera to the right (its yaw falls by 20 x 0.6 x pi/23).
    EXPECT_NEAR(std::remainder(s.frames[270].yaw - s.frames[249].yaw, 2.0f * kPi),
                -20.0f * 0.6f * kPi / 23.0f, 0.05f);

    // Locked on to the enemy, then back when it falls.
    EXPECT_EQ(kindAt(305), CAMERA_KIND_LOCKON);
    EXPECT_EQ(kindAt(355), CAMERA_KIND_LOCKON);
    for (int f = 320; f < 355; ++f) {
        // The eye behind the player on the line away from the target.
        const FrameRecord& r = s.frames[static_cast<std::size_t>(f)];
        const float dot = (r.player.x - r.eye.x) * (r.enemy.x - r.player.x) +
                          (r.player.z - r.eye.z) * (r.enemy.z - r.player.z);
        EXPECT_GT(dot, 0.0f) << f;
        EXPECT_LT(Flat(r.eye, r.player), 12.0f) << f;
    }
    EXPECT_EQ(kindAt(370), CAMERA_KIND_BACK);
    // Again, and back when it is carried 35 units off.
    EXPECT_EQ(kindAt(405), CAMERA_KIND_LOCKON);
    EXPECT_EQ(kindAt(435), CAMERA_KIND_LOCKON);
    EXPECT_GT(Flat(s.frames[450].eye, s.frames[450].enemy), 35.0f);
    EXPECT_EQ(kindAt(460), CAMERA_KIND_BACK);
}

} // namespace
