// The in-battle UI manager: its two children and their enable flags, the message pictures of the
// current area, and the gauges characters ask for in the sync walk (reach, team colour, the bounded
// list the layout step hands to the draw side).
#include "Ui/Hud/ActionUI.h"

#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Placement/PlacementData.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "tests/Ui/Hud/HudFixture.h"
#include "tools/datakit/PlacementWriter.h"

#include <cmath>

namespace {

using actionui::CActionUI;

// Runs the manager on scripted files with a camera at the origin looking along +z. A cast placed
// at (0, 0, d) is therefore exactly d from the eye, which lets the reach tests state distances
// directly.
class ActionUITest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        GetPlayWork() = PlayWork{};
        m_ui.Init();
        // An assertion rather than an expectation: if the children cannot be created, the test
        // body does not run.
        ASSERT_TRUE(m_ui.CreateAfterLoad(m_files));
        m_camera.Init();
        m_camera.SetEye(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
        m_camera.SetTarget(Vector4{0.0f, 0.0f, 10.0f, 1.0f});
    }
    void TearDown() override {
        // Also runs after a test that has released the manager itself, so Release has to accept a
        // second call.
        m_ui.Release(m_files);
        m_placement.Release();
        HudFixture::TearDown();
    }
    // A fighter `distance` ahead of the camera.
    static void Place(CActCast& cast, float distance, std::int32_t team, float vitality) {
        cast.SetPos({0.0f, 0.0f, distance, 1.0f});
        cast.SetTeam(team);
        // With a maximum of 100, the vitality passed in reads as a percentage: 50 gives a gauge
        // ratio of 0.5.
        cast.SetMaxVitality(100.0f);
        cast.SetVitality(vitality);
    }
    // Returns whether the manager took the gauge, with the cast's own position as the point to
    // hang it on. Nothing reaches the draw side until UpdateLayout.
    bool Show(const CActCast& cast, bool scripted = false) {
        Vector4 at;
        cast.GetPos(&at);
        return m_ui.ShowCharaGauge(cast, 1, at, m_camera, 0, scripted);
    }

    CActionUI m_ui;
    ScriptedHudFiles m_files;
    Vyxlib::CCamera m_camera;
    CPlacementData m_placement;
    // A member rather than a local, so the bytes handed to Bind by pointer last until TearDown has
    // released the placement.
    std::vector<std::uint8_t> m_image;
};

TEST_F(ActionUITest, theGaugeAndTheMessageWindowAreTheChildrenAndResetLeavesOnlyTheWindowOn) {
    EXPECT_EQ(g_pActionUI, &m_ui);
    EXPECT_EQ(m_ui.GetChild(0), &m_ui.EnemyGauge());
    EXPECT_EQ(m_ui.GetChild(1), &m_ui.Message());
    EXPECT_EQ(m_ui.GetChild(2), nullptr);
    EXPECT_EQ(m_ui.AddChild(&m_ui.Message()), 0);
    m_ui.ResetChildren();
    EXPECT_FALSE(m_ui.IsEnabled());
    EXPECT_TRUE(m_ui.Message().IsEnable());
    EXPECT_FALSE(m_ui.EnemyGauge().IsEnable());
    m_ui.Release(m_files);
    EXPECT_EQ(m_ui.GetChild(0), &m_ui.EnemyGauge()) << "still registered after release";
    EXPECT_EQ(m_ui.GetChild(1), &m_ui.Message());
    EXPECT_TRUE(m_files.Freed(9247));
}

TEST_F(ActionUITest, messagePicturesFollowTheAreasCharacters) {
    datakit::PlacementWriter writer;
    datakit::GroupPlacement group;
    for (std::int8_t m = 0; m < 8; ++m) {
        // The eighth member repeats 10, so the group names eight members but only seven different
        // characters, 10 to 16.
        group.members[static_cast<std::size_t>(m)] = {static_cast<std::int8_t>(m < 7 ? 10 + m : 10), 1};
    }
    writer.AddGroup(0, 0, group);
    datakit::EnemyPlacement far;
    far.enemy = 3;
    writer.AddEnemy(0, 1, far); // another area
    m_image = writer.Build();
    m_placement.Bind(13000, m_image.data(), m_image.size());
    m_ui.SetPlacement(&m_placement);
    GetPlayWork().party[0] = 40; // no pictures of its own
    GetPlayWork().party[1] = 12;
    std::int32_t list[actionui::kPictureListSize];
    ASSERT_EQ(m_ui.BuildCharaList(list), 8);
    // The group's repeated 10 appears once. The 12 of party slot 1 is added at the end although
    // the group already holds it, while 40 and the other area's 3 are left out: seven plus one
    // makes eight.
    const std::int32_t expected[8] = {10, 11, 12, 13, 14, 15, 16, 12};
    EXPECT_TRUE(std::equal(expected, expected + 8, list));
    m_ui.RequestLoad(m_files);
    // A character's picture file is 14216 plus its number, so 16 asks for file 14232.
    EXPECT_TRUE(m_files.Requested(14216 + 16));
    EXPECT_FALSE(m_files.Requested(14216 + 40));
    EXPECT_FALSE(m_files.Requested(14216 + 3));
}

// The stage moves from an area of 10-13 to one of 12, 13 and 20: the pictures of 10 and 11 go, 20's is
// asked for, 12's and 13's stay; moving again among the same characters frees nothing.
TEST_F(ActionUITest, anAreaSwapKeepsThePicturesBothAreasShare) {
    datakit::PlacementWriter writer;
    datakit::GroupPlacement first, second;
    for (std::size_t m = 0; m < 4; ++m) {
        first.members[m] = {static_cast<std::int8_t>(10 + m), 1};
    }
    second.members[0] = {12, 1};
    second.members[1] = {13, 1};
    second.members[2] = {20, 1};
    writer.AddGroup(0, 0, first);
    writer.AddGroup(0, 1, second);
    m_image = writer.Build();
    m_placement.Bind(13000, m_image.data(), m_image.size());
    m_ui.SetPlacement(&m_placement);
    GetPlayWork().party[0] = 40;
    m_ui.RequestLoad(m_files);
    for (const std::int32_t chara : {10, 11, 12, 13}) {
        EXPECT_TRUE(m_files.Requested(14216 + chara)) << chara;
        // Each picture is entered as resident by hand, as if its load had ended, so the swap below
        // finds all four in place.
        m_files.resident.insert(14216 + chara);
    }
    // Forgets the first load. Picture 12 was requested there, so without this the check that the
    // reload does not ask for it again would fail.
    m_files.requested.clear();
    m_files.loadEnd = false;
    // The 1 is the area of the second group. The swap compares 10, 11, 12, 13 with 12, 13, 20: it
    // frees what only the old area uses and requests what only the new one does.
    m_ui.RequestReload(m_files, 1);
    EXPECT_EQ(m_files.freed, (std::vector<FileId>{14216 + 10, 14216 + 11}));
    EXPECT_TRUE(m_files.Requested(14216 + 20));
    EXPECT_FALSE(m_files.Requested(14216 + 12)) << "resident already";
    EXPECT_TRUE(m_files.Requested(actionui::kActionUiModelPack));
    EXPECT_TRUE(m_files.Requested(actionui::kActionUiLayoutFile));
    EXPECT_EQ(m_ui.GetPicture(0), 12);
    EXPECT_EQ(m_ui.GetPicture(2), 20);
    // The list is packed from slot 0, so after 12, 13 and 20 the first unused slot reads -1.
    EXPECT_EQ(m_ui.GetPicture(3), -1);
    EXPECT_FALSE(m_ui.CreateAfterReload(m_files)) << "while the loads run";
    m_files.loadEnd = true;
    EXPECT_TRUE(m_ui.CreateAfterReload(m_files));
    m_files.freed.clear();
    // Picture 20 now counts as loaded too, so a wrong decision about any of the three characters
    // in use would show up in the freed list.
    m_files.resident.insert(14216 + 20);
    m_ui.FreeUnusedResource(m_files, 1);
    EXPECT_TRUE(m_files.freed.empty()) << "the same characters";
}

TEST_F(ActionUITest, gaugesReachTenAndAHalfUnitsAndTakeTheirTeamsFrame) {
    m_ui.Enable();
    CActCast near, edge, beyond, partner;
    Place(near, 4.0f, 1, 50.0f);
    Place(edge, 10.5f, 1, 100.0f);
    Place(beyond, 10.51f, 1, 100.0f);
    Place(partner, 3.0f, 0, 100.0f);
    EXPECT_TRUE(Show(near));
    EXPECT_TRUE(Show(edge));
    // The reach includes its limit: 10.5 is taken and 10.51 is not. A refused gauge uses no slot,
    // so the draw entries below are near at 0, edge at 1 and partner at 2.
    EXPECT_FALSE(Show(beyond));
    EXPECT_TRUE(Show(partner));
    EXPECT_FALSE(Show(near, true)) << "a scripted camera draws none";
    // Hands the queued gauges to the draw side and empties the queue, which is why the draw count
    // is 3 while the queued count checked below is 0.
    m_ui.UpdateLayout();
    const actionui::CEnemyHpBar& gauge = m_ui.EnemyGauge();
    ASSERT_EQ(gauge.GetDrawCount(), 3);
    EXPECT_FLOAT_EQ(gauge.GetDrawEntry(0).ratio, 0.5f);
    EXPECT_TRUE(std::equal(actionui::kFoeFrame, actionui::kFoeFrame + 3, gauge.GetDrawEntry(1).frame));
    EXPECT_TRUE(std::equal(actionui::kAllyFrame, actionui::kAllyFrame + 3, gauge.GetDrawEntry(2).frame));
    // Row 3 of the matrix holds the translation, so [3][1] is the height. The cast stands at
    // height 0, which makes the whole 0.625 the raise.
    EXPECT_NEAR(gauge.GetDrawEntry(0).world.m[3][1], 0.625f, 1e-5f) << "raised above the joint";
    EXPECT_EQ(gauge.GetQueued(), 0) << "the next sync starts a new list";

    m_ui.ResetChildren();
    EXPECT_FALSE(Show(near)) << "a disabled manager draws none";
}

TEST_F(ActionUITest, theGaugeListHoldsTwoHundredFiftySixAndCountsTheRest) {
    m_ui.Enable();
    CActCast cast;
    Place(cast, 2.0f, 1, 80.0f);
    // Asks 261 times for a list of 256. The last five are counted as overflow and must neither
    // displace earlier entries nor grow the list.
    for (int k = 0; k < actionui::kCharaGaugeCap + 5; ++k) {
        (void)Show(cast);
    }
    m_ui.UpdateLayout();
    EXPECT_EQ(m_ui.EnemyGauge().GetDrawCount(), actionui::kCharaGaugeCap);
    EXPECT_EQ(m_ui.EnemyGauge().GetOverflow(), 5u);
}

// The bar hangs on "j_bar" at its left end (-60 in the sample): a ratio scales its points toward there
// and leaves the joint's own place and the other joints where they are.
TEST_F(ActionUITest, aGaugesPaletteScalesItsBarAboutTheBarJoint) {
    actionui::CEnemyHpBar& gauge = m_ui.EnemyGauge();
    Matrix44 bones[actionui::CEnemyHpBar::kBones];
    const std::int32_t bar = gauge.GetJointIndexByName(1, "j_bar");
    // Index 0 is the root, which the loop checks as a joint that must not move, so the bar has to
    // be another one. Stopping here also keeps a failed lookup from indexing the array.
    ASSERT_GT(bar, 0);
    // Sends the point (x, 0, 0) through the matrix as a row vector and keeps its x, so only the x
    // scale and the translation in row 3 count.
    const auto at = [](const Matrix44& m, float x) { return x * m.m[0][0] + m.m[3][0]; };
    // The bar runs from -60 to 60, 120 units from its joint. At ratio 0.5 the right end lies 60
    // from the joint, at -60 + 60 = 0; at ratio 0 it falls onto the joint at -60.
    for (const auto& [ratio, right] : {std::pair{1.0f, 60.0f}, {0.5f, 0.0f}, {0.0f, -60.0f}}) {
        ASSERT_TRUE(gauge.GaugeBones(1, ratio, bones)) << ratio;
        EXPECT_NEAR(at(bones[bar], 60.0f), right, 1e-3f) << "the right end at " << ratio;
        EXPECT_NEAR(at(bones[bar], -60.0f), -60.0f, 1e-3f) << "the left end stays";
        EXPECT_NEAR(at(bones[0], 60.0f), 60.0f, 1e-3f) << "the root's points stay";
    }
    EXPECT_FALSE(gauge.GaugeBones(3, 1.0f, bones)) << "a part without the bar";
}

TEST_F(ActionUITest, theMessageWindowOpensOnItsTextAndCrossFadesToTheNext) {
    actionui::CCharaMessage& window = m_ui.Message();
    m_ui.ShowInfoText("The gate falls at dawn.", m_files);
    EXPECT_TRUE(m_ui.IsInfoTextShown());
    EXPECT_EQ(window.GetShownPart(), 2) << "no resident picture: the plain part";
    ASSERT_NE(window.GetMessage(), nullptr);
    EXPECT_STREQ(window.GetMessage(), "The gate falls at dawn.");
    // The window has to finish opening before the next text is pushed. The cap of 60 ends the loop
    // if it never does, and the assertion below then reports it.
    for (int k = 0; k < 60 && window.GetState() != kUiWaiting; ++k) {
        window.Update(1.0f);
    }
    ASSERT_EQ(window.GetState(), kUiWaiting);
    const std::string longer(300, 'b');
    window.PushText(longer.c_str());
    EXPECT_STREQ(window.GetMessage(), "The gate falls at dawn.") << "the old text fades out first";
    for (int k = 0; k < 30; ++k) {
        window.Update(1.0f);
    }
    // The 300 characters pushed are cut to 255, and 30 updates are enough for the new text to have
    // replaced the old one.
    EXPECT_EQ(std::string(window.GetMessage()).size(), 255u);
    window.Close();
    EXPECT_FALSE(m_ui.IsInfoTextShown()) << "closing is not shown";

    // The only change from the first ShowInfoText is that this file is resident, and that alone
    // switches the window from part 2 to part 1.
    m_files.resident = {14216 + 27};
    m_ui.ShowInfoText("again", m_files);
    EXPECT_EQ(window.GetShownPart(), 1) << "with its picture";
}

} // namespace
