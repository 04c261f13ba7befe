// The menu scene interface: the base bodies, and the pass-through of the room passes to the beach only
// while a secondary scene was entered from it.
#include "Menu/Scene/MenuBase.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One counter serves all five passes, so a full hand-over adds up to 5 and a refused one stays at
// 0.
class CCountingHost : public CMenuBase {
public:
    void DrawClose3D() override { ++calls; }
    void DrawPass0() override { ++calls; }
    void DrawPass1() override { ++calls; }
    void DrawPass2() override { ++calls; }
    void DrawDepthPass() override { ++calls; }
    int calls = 0;
};

TEST(MenuBase, InitClearsTheRequestAndTheBaseUpdateAsksEveryFrame) {
    CMenuBase scene;
    // The fields start with non-zero values so that the zeros checked below can only come from
    // Init.
    scene.m_target = 5;
    scene.m_prevScene = 3;
    scene.m_command = 8;
    scene.m_show3D = 1;
    EXPECT_EQ(scene.Init(), 0);
    EXPECT_EQ(scene.m_target, 0);
    EXPECT_EQ(scene.m_prevScene, 0);
    EXPECT_EQ(scene.m_command, 0);
    EXPECT_EQ(scene.m_show3D, 0);
    EXPECT_EQ(scene.Update(), 1);
    EXPECT_EQ(scene.Update(), 1);
    EXPECT_FALSE(scene.DrawShadowPass());
}

struct HostRow {
    const char* name;
    bool hostSet;
    std::int32_t prevScene;
    int expectedCalls;
};

// The show flag is set for every row, so the second row proves that it alone does not open the
// hand-over; the previous scene must be the beach as well.
const HostRow kHostRows[] = {
    {"fromTheBeach", true, MENU_SCENE_BEACH, 5},
    {"fromAnotherSceneEvenWithTheRoomShown", true, MENU_SCENE_DRESSROOM, 0},
    {"withoutAHost", false, MENU_SCENE_BEACH, 0},
};

class BeachHosted : public testing::TestWithParam<HostRow> {};

TEST_P(BeachHosted, HandsTheRoomPassesToTheBeachOnlyWhenEnteredFromIt) {
    const HostRow& row = GetParam();
    CCountingHost host;
    CMenuBeachHosted scene;
    // Init comes first because the base Init clears the previous scene and the show flag, which
    // are set next.
    scene.Init();
    scene.m_show3D = 1;
    // With a null host the five draws must simply do nothing, even when the scene was entered from
    // the beach.
    scene.SetBeachScene(row.hostSet ? &host : nullptr);
    scene.m_prevScene = row.prevScene;
    scene.DrawClose3D();
    scene.DrawPass0();
    scene.DrawPass1();
    scene.DrawPass2();
    scene.DrawDepthPass();
    EXPECT_EQ(host.calls, row.expectedCalls) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, BeachHosted, testing::ValuesIn(kHostRows),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
