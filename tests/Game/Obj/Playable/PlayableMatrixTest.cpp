// The player's parts built on a model: character 29's costume layer, hung on the body, keeps its own
// placement in the table events under the event camera and follows the body otherwise; on a slope the
// costume layer takes the body's blend weights, a part the character plays no slope motion on does not.
#include "Engine/Motion/BlendRuvInstance.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using namespace playertest;

class PlayerMatrix : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
    }
};

TEST_F(PlayerMatrix, characterTwentyNinesLayerKeepsItsOwnPlacementInTheTableEventsOnly) {
    casttest::Model chain(casttest::ChainModel(3, {"CSB0"}));
    LentPlayer player;
    const std::int32_t layer = player.GetPartIndexByKind(3);
    ASSERT_GT(layer, 0);
    ASSERT_TRUE(casttest::MakeCast(player, layer + 1, 0, casttest::PartOf(&chain.model)));
    stCreateParts hung = casttest::PartOf(&chain.model);
    hung.sParentPart = 0;
    hung.sParentJoint = 2; // two units up the body's chain
    ASSERT_TRUE(player.CreateParts(layer, hung, nullptr));
    player.SetPos({5.0f, 0.0f, 0.0f, 1.0f});
    player.GetPartsInstance(0)->Update(0, 0, 0); // the body's joints at their rest
    CCameraCtrl cameras;
    cameras.Init();
    cameras.m_eKind = CAMERA_KIND_STREAM;
    struct Row {
        std::int32_t chara;
        std::int32_t kind;
        std::int32_t number;
        bool shown;
        float layerY;
    } rows[] = {
        {29, kActScript, 50, true, 0.0f},  {29, kActScript, 45, true, 2.0f}, {29, kActScript, 161, true, 2.0f},
        {29, kActScript, 50, false, 2.0f}, {0, kActScript, 50, true, 2.0f},  {29, kActStand, 50, true, 2.0f},
    };
    for (const Row& row : rows) {
        player.SetCharaId(row.chara);
        player.m_actKind = row.kind;
        player.m_actNo = row.number;
        player.SetPartsVisible(layer, row.shown);
        player.UpdateMatrix();
        const Matrix44& m = *player.GetPartsMatrix(layer);
        EXPECT_FLOAT_EQ(m.m[3][0], 5.0f) << row.chara << " (" << row.kind << ", " << row.number << ")";
        EXPECT_FLOAT_EQ(m.m[3][1], row.layerY) << row.chara << " (" << row.kind << ", " << row.number << ")";
        EXPECT_EQ(player.GetPartsRecord(layer)->parentPart, 0) << "the attachment comes back";
    }
    cameras.Exit();
    player.m_actKind = kActStand;
}

TEST_F(PlayerMatrix, onASlopeTheLayerTakesTheBodysWeightsAndAPartWithoutSlopeMotionsKeepsItsOwn) {
    casttest::Model chain(casttest::ChainModel(3, {"CSB0"}));
    LentPlayer player;
    const std::int32_t layer = player.GetPartIndexByKind(3);
    const std::int32_t weapon = player.GetPartIndex(3); // a slope part of characters 9 and 27 only
    ASSERT_GT(layer, 0);
    ASSERT_GT(weapon, 0);
    stCreateParts blended = casttest::PartOf(&chain.model);
    blended.sMotionNum = 3; // the motion and its two slope motions
    ASSERT_TRUE(casttest::MakeCast(player, std::max(layer, weapon) + 1, 0, blended));
    ASSERT_TRUE(player.CreateParts(layer, blended, nullptr));
    ASSERT_TRUE(player.CreateParts(weapon, blended, nullptr));
    // Tilted sideways under a level facing.
    player.m_groundNormal = {0.4472136f, 0.8944272f, 0.0f, 0.0f};
    const auto weights = [&](std::int32_t part) {
        const CBlendRuvInstance& m = *player.GetPartsRecord(part)->motion;
        return std::array<std::uint32_t, 3>{m.GetMainWeight(), m.GetBlendWeight(0), m.GetBlendWeight(1)};
    };
    player.GetPartsRecord(weapon)->motion->SetMainWeight(7);
    ASSERT_EQ(player.SetSlopeBlend(), 0);
    const std::array<std::uint32_t, 3> body{static_cast<std::uint32_t>(player.m_slopeWeight[0]),
                                            static_cast<std::uint32_t>(player.m_slopeWeight[1]),
                                            static_cast<std::uint32_t>(player.m_slopeWeight[2])};
    EXPECT_LT(body[0], 100u) << "the body leans";
    EXPECT_EQ(weights(layer), body);
    EXPECT_EQ(weights(weapon)[0], 7u) << "character 0 plays no slope motion on that part";
}

// The transformation (15, 7) starts the body's and the costume layer's model animation from frame 0;
// its end starts the body's again.
TEST_F(PlayerMatrix, theTransformationRewindsTheModelAnimationOfTheBodyAndItsLayer) {
    casttest::Model chain(casttest::ChainModel(3, {"CSB0"}));
    datakit::AnimInfoFile file = charatest::CommonMotions();
    file.secondSlots.push_back(442 + 7);
    file.seconds.push_back(charatest::Motion("e7", 200.0f));
    charatest::MotionSet motions(file);
    charatest::ActionTable actions(PlayerActionFile());
    std::array<std::vector<sActionParam>, kActionKindCount> params = charatest::OpenParams();
    sActionParamTable view = charatest::ViewOf(params);
    LentPlayer player;
    const std::int32_t layer = player.GetPartIndexByKind(3);
    ASSERT_TRUE(casttest::MakeCast(player, layer + 1, 0, casttest::PartOf(&chain.model)));
    ASSERT_TRUE(player.CreateParts(layer, casttest::PartOf(&chain.model), nullptr));
    BindPlayer(player, motions, actions, view);
    const auto frames = [&] {
        return std::pair{player.GetPartsInstance(0)->GetObjAnimeFrame(),
                         player.GetPartsInstance(layer)->GetObjAnimeFrame()};
    };
    const auto wind = [&] {
        player.GetPartsInstance(0)->SetObjAnimeFrame(9.0f);
        player.GetPartsInstance(layer)->SetObjAnimeFrame(9.0f);
    };
    wind();
    player.StartEventAction(7);
    ASSERT_EQ(player.GetEventNo(), 7);
    EXPECT_EQ(frames(), std::pair(0.0f, 0.0f));
    wind();
    player.CancelEventAction();
    EXPECT_EQ(frames(), std::pair(0.0f, 9.0f));
}

} // namespace
