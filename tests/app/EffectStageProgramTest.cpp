// Effects in the running mission: scene 12 loads the sample effect lists in its load steps; a hit on the
// stage's barrel queues its spark, the controller creates it in the next update, its matrix updates on
// the registry's workers, the sync walk hands it over and the render worker draws it over the stage;
// a screen-position effect shows in the screen pass; the stage file's background fire burns.
#include "Engine/Effect/EffectCtrl.h"
#include "fx/ModelBase.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/CObj/BreakableObject.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/PadScriptFile.h"
#include "tools/datakit/EffectDataWriter.h"
#include "tools/sampledata/SampleEffectFiles.h"
#include "tools/sampledata/SampleEffects.h"
#include "tests/support/LogText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>

namespace {

constexpr int kFrameCap = 3000;

using valkor::test::LogText;

// Pixels of `after` inside the box around (x, y) (back-buffer pixels) that grew brighter by `by` in
// some channel.
int Brightened(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, std::uint32_t width,
               std::uint32_t height, int x, int y, int half, int by) {
    int n = 0;
    for (int py = std::max(0, y - half); py < std::min<int>(static_cast<int>(height), y + half); ++py) {
        for (int px = std::max(0, x - half); px < std::min<int>(static_cast<int>(width), x + half); ++px) {
            const std::size_t i = (static_cast<std::size_t>(py) * width + static_cast<std::size_t>(px)) * 4;
            bool brighter = false;
            for (int c = 0; c < 3; ++c) {
                brighter = brighter || after[i + c] > before[i + c] + by;
            }
            n += brighter ? 1 : 0;
        }
    }
    return n;
}

// The sample mission under a stand-in for the select, on the smallest screen, in the given tier.
class EffectStageProgram : public SampleProgram, public testing::WithParamInterface<const char*> {
protected:
    EffectStageProgram()
        : SampleProgram([]() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>; }) {
        actiontest::WriteSmallScreenConfig(m_home.Path());
    }
    valkor::test::ScopedPadScript m_pad{m_home.Path(), valkor::test::Presses(12, "A", 1, 1000, 10)};
    valkor::test::ScopedEnv m_tier{"VALKOR_RENDER_TIER", GetParam()};
};

TEST_P(EffectStageProgram, aHitOnTheBarrelShowsItsSparkAndAScreenEffectShowsInTheScreenPass) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    int frame = 0;
    for (; frame < kFrameCap && !log.Has("CGameActionScene::SetPhase 1"); ++frame) {
        RunFrame(false);
    }
    ASSERT_LT(frame, kFrameCap) << log.Text();
    for (int i = 0; i < 4; ++i) {
        RunFrame(false);
    }
    // Between frames both workers wait, as in the sync walk.
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetDataSetCount(), 2) << "14090 and 15051 in the load steps\n" << log.Text();
    EXPECT_TRUE(effects->HasEffectData("com_hit_blow_large"));
    // The files carry the explosion's debris model, set up for the model kind.
    for (const std::int32_t file : {sampledata::kSampleEffectFile, sampledata::kSampleEffectFile2}) {
        const fxAppDataSet* set = effects->GetDataSet(effects->FindDataSet(file));
        ASSERT_NE(set, nullptr) << file;
        ASSERT_EQ(set->set.modelCount, sampledata::kSampleEffectModels) << file;
        EXPECT_TRUE(set->set.models[0]->IsReady()) << file;
    }
    // The stage file's background fire started with the intro and keeps burning.
    EXPECT_TRUE(effects->IsOwnerEffect(nullptr, "bg_fire"));
    CGimmickCtrl* gimmick = CGimmickCtrl::GetInstance();
    ASSERT_NE(gimmick, nullptr);
    CBreakableObject* barrel = gimmick->Objects().GetObject(1);
    ASSERT_NE(barrel, nullptr);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> before = readback::ReadBackBuffer(&width, &height);

    AtkHitParam blow;
    InitAtkHitParam(&blow);
    blow.m_damage = 1.0f;
    blow.m_effectId = datakit::EffectIdOf("com_hit_blow_large");
    CAtkHitObj hit;
    hit.Start(blow);
    barrel->Damage(&hit);
    EffectRequest screen;
    std::snprintf(screen.name, sizeof screen.name, "menu_get00");
    InitEffectParam(&screen, 2);
    screen.position[0] = 960.0f;
    screen.position[1] = 540.0f;
    screen.scale[0] = screen.scale[1] = screen.scale[2] = 3.0f;
    const EffectHandle get = effects->CreateEffect(screen);
    EXPECT_GT(get, 0);
    const std::int32_t queued = effects->GetQueueCount();
    EXPECT_GE(queued, 1) << "the barrel's spark waits for the next update";
    for (int i = 0; i < 3; ++i) {
        RunFrame(false);
    }
    EXPECT_GE(effects->GetLiveCount(), 2);
    EXPECT_GE(effects->GetDrawCount(), 1) << "the spark was sorted in the sync walk";
    EXPECT_EQ(effects->GetScreenCount(), 1);
    const std::vector<std::uint8_t> after = readback::ReadBackBuffer(&width, &height);
    if (const char* dump = std::getenv("VALKOR_DUMP_FRAME")) {
        std::ofstream out(std::string(dump) + GetParam() + ".ppm", std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (std::size_t i = 0; i + 3 < after.size(); i += 4) {
            out.write(reinterpret_cast<const char*>(&after[i]), 3);
        }
    }

    // Where the barrel stands on the screen (the camera's 1920 x 1080 space, y down).
    const Vyxlib::CCamera* camera = CCameraCtrl::GetActive()->GetCamera();
    ASSERT_NE(camera, nullptr);
    Vector4 centre{};
    barrel->GetCenterPos(&centre);
    Vector4 onScreen{};
    camera->WorldToScreen(&onScreen, centre);
    const int bx = static_cast<int>(onScreen.x / 1920.0f * static_cast<float>(width));
    const int by = static_cast<int>(onScreen.y / 1080.0f * static_cast<float>(height));
    const int spark = Brightened(before, after, width, height, bx, by, static_cast<int>(height / 8), 30);
    const int middle = Brightened(before, after, width, height, static_cast<int>(width / 2),
                                  static_cast<int>(height / 2), static_cast<int>(height / 10), 30);
    const int corner = Brightened(before, after, width, height, 4, 4, 4, 30);
    std::printf("tier %s, frame %ux%u: barrel at (%d, %d) %d brighter pixels; screen centre %d; corner %d\n",
                GetParam(), width, height, bx, by, spark, middle, corner);
    if (std::string(GetParam()) == "full") {
        EXPECT_GT(spark, 20) << "the spark shows where the barrel was hit";
        EXPECT_GT(middle, 20) << "the screen effect shows at (960, 540)";
    }
    EXPECT_EQ(effects->GetHeap().GetBlockCount() % 2, 0) << "two blocks an effect";
    AppExit();
    EXPECT_EQ(CEffectCtrl::GetActive(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tiers, EffectStageProgram, testing::Values("full", "software"),
                         [](const auto& row) { return std::string(row.param); });

} // namespace
