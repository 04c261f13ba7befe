// A character's requests for other objects through the program's real frame loop (update worker, sync
// walk, render worker): on its registry job it asks for its target's hit part and a camera shake, and
// the stage applies both on the update worker after the registry's round, every frame, so the outbox
// never fills.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/ActionStageSeams.h"
#include "app/AppMain.h"
#include "tests/app/CastStepsCharacter.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SceneZeroProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/app/StageHookRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string_view>

namespace {

constexpr int kParts = 4;
constexpr float kShakeStrength = 0.37f;
constexpr int kShakeFrame = 12;

class Target : public CActCast {};

// Posts the next of the target's parts every update, and one shake, from its own job.
class Striker : public actiontest::CastStepsCharacter {
public:
    Target* target = nullptr;
    std::atomic<int> posted{-1};
    std::atomic<int> leftOver{0};

    void Update(std::uint32_t, float dt, const Vyxlib::CCamera*) override {
        if (dt <= 0.0f) {
            return;
        }
        // Whatever the last update posted was applied before this one.
        leftOver = std::max(leftOver.load(), static_cast<int>(GetOutboxCount()));
        const int f = m_frames++;
        const int part = 1 + f % (kParts - 1);
        PostHitPart(target, part);
        posted = part;
        if (f == kShakeFrame) {
            CharaOutboxEntry shake;
            shake.kind = CharaOutboxEntry::kCameraShake;
            shake.strength = kShakeStrength;
            shake.time = 30.0f;
            PostRequest(shake);
        }
    }

};

// The stage's per-frame hook on the update worker: registers the pair, and checks what the last
// frame's round left on the target and the camera.
class OutboxStage : public IMissionEventPlayer {
public:
    void Init() override {
        for (CActCast* c : {static_cast<CActCast*>(&striker), static_cast<CActCast*>(&target)}) {
            c->ResetData();
            c->CreateCast(CastCreate{}, nullptr, 0);
            c->SetHitSphere(1.0f);
            c->SetFlags(kActFlagGhost);
        }
        striker.m_iObjType = OBJ_TYPE_PLAYER;
        striker.SetTeam(0);
        striker.SetPos({0.0f, 1.0f, 0.0f, 1.0f});
        striker.target = &target;
        target.m_iObjType = OBJ_TYPE_CHARA2;
        target.SetTeam(1);
        target.SetPos({0.0f, 1.0f, 40.0f, 1.0f});
        ActHitPart* parts = target.GetHitParts();
        for (int i = 0; i < kParts; ++i) {
            parts[i].inUse = 1;
            parts[i].selectable = 1;
        }
        target.SetUseHitParts(true);
        target.SetCurHitPart(0);
    }
    void Exit() override {}
    void PreloadFiles() override {}
    void SetData() override {}
    bool CheckTrigger(std::int32_t*) override { return false; }
    void Update(float) override {
        CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
        if (registry == nullptr) {
            return;
        }
        const int posted = striker.posted.load();
        if (posted >= 0) {
            ++checked;
            if (target.GetCurHitPart() == posted) {
                ++applied;
            }
        }
        if (const CCameraCtrl* cameras = CCameraCtrl::GetActive()) {
            shake = std::max(shake, cameras->m_Shake.strength);
        }
        registry->RegistCast(&striker);
        registry->RegistCast(&target);
    }
    bool IsActive() const override { return false; }
    void Sync() override {}
    void Draw() override {}

    Striker striker;
    Target target;
    int checked = 0;
    int applied = 0;
    float shake = 0.0f;
};

// On the smallest screen: the picture is not looked at.
class CharacterOutboxProgram : public SceneZeroProgram<actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>> {
protected:
    CharacterOutboxProgram() { actiontest::WriteSmallScreenConfig(this->m_home.Path()); }
};

TEST_F(CharacterOutboxProgram, aCharactersHitPartAndCameraShakeApplyAfterEveryRound) {
    std::atomic<int> full{0};
    ASSERT_EQ(AppInit(), 0);
    OutboxStage stage;
    EXPECT_TRUE(valkor::test::RunStageWithHook(stage, [&full](std::string_view line) {
        if (line.find("outbox of") != std::string_view::npos) {
            ++full;
        }
    }));
    ASSERT_GT(stage.checked, 30);
    // The part the striker posted is the target's by the next update, every frame it posted one.
    EXPECT_EQ(stage.applied, stage.checked);
    EXPECT_FLOAT_EQ(stage.shake, kShakeStrength) << "the stage's camera took the character's shake";
    EXPECT_EQ(stage.striker.leftOver.load(), 0);
    EXPECT_EQ(full.load(), 0) << "no request was dropped";
    AppExit();
}

} // namespace
