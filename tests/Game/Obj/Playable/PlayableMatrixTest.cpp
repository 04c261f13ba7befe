// The player's part matrices with built parts: character 29's costume layer, hung on the body, keeps
// its own placement in the table events under the event camera and follows the body otherwise.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <gtest/gtest.h>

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

} // namespace
