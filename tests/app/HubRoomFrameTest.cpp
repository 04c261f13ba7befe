// The hub's room on the real program loop, headless on the sample data: scene 2 opens the hub of
// school 0 with a stand-in beach scene that holds the beach characters and the room models as the
// beach top menu does. The room, its models and five characters are drawn into the back buffer, and
// the frames change as the flag swings; switching scenes every frame frees nothing the render worker
// still draws.
#include "Engine/File/LoadManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/CastRegistryDraw.h"
#include "Menu/Obj/BeachChara.h"
#include "Menu/Obj/BeachModel.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "app/AppMain.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/HubStandIn.h"
#include "tests/app/SampleProgram.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleHubRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// Goes back to the beach at once.
class BounceScene : public CMenuBase {
public:
    void Enter() override { m_show3D = 1; }
    std::int32_t Update() override {
        m_command = MENU_COMMAND_CHANGE;
        m_target = MENU_SCENE_BEACH;
        return 1;
    }
};

hubtest::StandInBeach* g_beach = nullptr;
BounceScene* g_bounce = nullptr;
CTaskMenuQVX* g_hub = nullptr;

Vyxlib::CTask* MakeHub() {
    GetGameWork().school = 0;
    g_hub = new CTaskMenuQVX;
    g_hub->SetScene(MENU_SCENE_BEACH, g_beach);
    g_hub->SetScene(MENU_SCENE_ROOMSAVE, g_bounce);
    g_hub->SetRoomModels(&g_beach->Models());
    return g_hub;
}

// The world matrix of a character's hips joint.
Matrix44 Hips(CBeachChara& chara) {
    const std::int32_t body = chara.GetBodyPart();
    Matrix44 hips;
    EXPECT_NE(chara.GetJointMatrix(&hips, body, chara.GetJointIndexByName(body, "koshi"), false), nullptr);
    return hips;
}

using readback::ChangedPixels;
using readback::LitPixels;
using readback::ReadBackBuffer;

class HubRoomFrames : public SampleProgram {
protected:
    HubRoomFrames() : SampleProgram(MakeHub) {
        g_beach = &m_beach;
        g_bounce = &m_bounce;
    }
    ~HubRoomFrames() override {
        g_hub = nullptr;
        g_beach = nullptr;
        g_bounce = nullptr;
    }
    // Frames until the hub has drawn its scene `frames` times (at most 2,000 steps).
    bool RunUntilDrawn(int frames) {
        for (int step = 0; step < 2000; ++step) {
            if (!MainLoopStep()) {
                return false;
            }
            if (m_beach.m_draws.load() >= frames) {
                return true;
            }
        }
        return false;
    }

    hubtest::StandInBeach m_beach;
    BounceScene m_bounce;
};

TEST_F(HubRoomFrames, theRoomItsModelsAndFiveCharactersAreDrawnAndTheFlagMoves) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_TRUE(RunUntilDrawn(5));
    ASSERT_EQ(g_hub->GetRoom().GetPartsNum(), 6);
    EXPECT_EQ(m_beach.Models().GetCount(), 2);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(m_beach.m_charas.Get(i).IsInUse()) << i;
        EXPECT_TRUE(m_beach.m_charas.Get(i).HasParts()) << i;
        Vector4 pos;
        m_beach.m_charas.Get(i).GetPos(&pos);
        EXPECT_EQ(pos.y, 0.0f) << "character " << i << " does not fall";
    }
    // Their menu motions stand positions 0..4 (entries 0, 5, 1, 2 and 6) apart, each where its entry's
    // view looks, in front of the hut.
    const float spotX[5] = {-6.0f, 4.0f, -4.0f, -2.0f, 6.0f};
    for (std::int32_t i = 0; i < 5; ++i) {
        const Matrix44 hips = Hips(m_beach.m_charas.Get(i));
        EXPECT_NEAR(hips.m[3][0], spotX[i], 0.3f) << "character " << i;
        EXPECT_NEAR(hips.m[3][2], -5.0f, 0.3f) << "character " << i;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> first = ReadBackBuffer(&width, &height);
    EXPECT_GT(LitPixels(first), first.size() / 4 / 4) << "a quarter of the screen shows the room";
    // A quarter of the flag's swing later.
    for (int f = 0; f < sampledata::kSampleFlagFrames / 4; ++f) {
        ASSERT_TRUE(MainLoopStep());
    }
    const std::vector<std::uint8_t> second = ReadBackBuffer(&width, &height);
    EXPECT_GT(ChangedPixels(first, second), 200u);
    AppExit();
}

// Where a world point lands across the back buffer under the hub's camera.
float ScreenX(const Vyxlib::CCamera& camera, const Vector4& p, std::uint32_t width) {
    Matrix44 vp;
    camera.GetViewProjMatrix(&vp, false);
    const float x = p.x * vp.m[0][0] + p.y * vp.m[1][0] + p.z * vp.m[2][0] + vp.m[3][0];
    const float w = p.x * vp.m[0][3] + p.y * vp.m[1][3] + p.z * vp.m[2][3] + vp.m[3][3];
    return (x / w * 0.5f + 0.5f) * static_cast<float>(width);
}

bool IsOutlineGrey(const std::uint8_t* rgb) {
    // The outline colour, 0.2 in each channel.
    return std::abs(rgb[0] - 51) <= 2 && std::abs(rgb[1] - 51) <= 2 && std::abs(rgb[2] - 51) <= 2;
}

// The characters stand still and the flag swings through whole loops, so a frame without the outline
// pass differs from one with it by what the pass draws: a rim in the outline colour round each of the
// five characters (the hull grows along the normals; the body stays in front of it).
TEST_F(HubRoomFrames, theOutlinePassPaintsEachCharacterInTheOutlineColour) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_TRUE(RunUntilDrawn(5));
    m_beach.m_hold = true;
    const auto wholeLoops = [&](int loops) {
        for (int f = 0; f < loops * sampledata::kSampleFlagFrames; ++f) {
            if (!MainLoopStep()) {
                return false;
            }
        }
        return true;
    };
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(wholeLoops(1));
    const std::vector<std::uint8_t> with = ReadBackBuffer(&width, &height);
    m_beach.m_outline = false;
    ASSERT_TRUE(wholeLoops(1));
    const std::vector<std::uint8_t> without = ReadBackBuffer(&width, &height);
    m_beach.m_outline = true;
    ASSERT_TRUE(wholeLoops(1));
    const std::vector<std::uint8_t> again = ReadBackBuffer(&width, &height);
    readback::SaveShot("hub_outline_on", with, width, height);
    readback::SaveShot("hub_outline_off", without, width, height);
    EXPECT_EQ(ChangedPixels(with, again), 0u) << "the same pose draws the same frame";

    CCameraCtrl* ctrl = CCameraCtrl::GetActive();
    ASSERT_TRUE(ctrl != nullptr && ctrl->GetCamera() != nullptr);
    // Each character's columns: a metre either side of its hips.
    std::array<std::array<float, 2>, 5> columns{};
    for (std::int32_t i = 0; i < 5; ++i) {
        const Matrix44 hips = Hips(m_beach.m_charas.Get(i));
        const Vector4 at{hips.m[3][0], hips.m[3][1], hips.m[3][2], 1.0f};
        columns[static_cast<std::size_t>(i)] = {
            ScreenX(*ctrl->GetCamera(), {at.x - 1.0f, at.y, at.z, 1.0f}, width),
            ScreenX(*ctrl->GetCamera(), {at.x + 1.0f, at.y, at.z, 1.0f}, width)};
    }
    std::size_t changed = 0;
    std::size_t grey = 0;
    std::array<std::size_t, 5> onCharacter{};
    for (std::size_t i = 0; i + 3 < with.size() && i + 3 < without.size(); i += 4) {
        if (with[i] == without[i] && with[i + 1] == without[i + 1] && with[i + 2] == without[i + 2]) {
            continue;
        }
        ++changed;
        if (!IsOutlineGrey(&with[i])) {
            continue;
        }
        ++grey;
        const auto x = static_cast<float>(i / 4 % width);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            onCharacter[c] += x >= columns[c][0] && x <= columns[c][1] ? 1 : 0;
        }
    }
    EXPECT_GT(changed, with.size() / 4 / 1000) << "the outline pass draws";
    // The rest are the rim's neighbours, which the room's glare and depth of field spread it over.
    EXPECT_GT(grey * 3, changed) << grey << " of " << changed << " changed pixels in the outline colour";
    for (std::size_t c = 0; c < onCharacter.size(); ++c) {
        EXPECT_GT(onCharacter[c], 60u) << "character " << c;
    }
    // A rim, not a second body over the first: far fewer pixels than the characters cover.
    EXPECT_LT(changed, with.size() / 4 / 100) << "the outline covers the characters";
    AppExit();
}

TEST_F(HubRoomFrames, switchingScenesEveryFrameKeepsDrawingTheRoom) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_TRUE(RunUntilDrawn(3));
    m_beach.m_switchEveryFrame = true;
    const int drawn = m_beach.m_passes.load();
    for (int f = 0; f < 60; ++f) {
        ASSERT_TRUE(MainLoopStep());
    }
    m_beach.m_switchEveryFrame = false;
    // Every other frame the beach is current again, with its characters built anew.
    EXPECT_GT(m_beach.m_passes.load(), drawn + 15);
    ASSERT_TRUE(RunUntilDrawn(m_beach.m_draws.load() + 2));
    EXPECT_TRUE(m_beach.m_charas.Get(0).IsInUse());
    AppExit();
}

} // namespace
