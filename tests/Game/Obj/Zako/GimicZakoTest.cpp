// The gimmick carrier: object type 3 with its request bytes clear after a reset, the character's update
// without the production's frame-time cap, and a carried object that does not bounce off the ground.
#include "Game/Obj/Zako/GimicZako.h"

#include <gtest/gtest.h>

namespace {

class TestCarrier : public CActGimicZako {
public:
    TestCarrier() { SetCharaId(78); }
    ~TestCarrier() override { Exit(); }
};

TEST(GimicZako, aResetMakesObjectType3WithBothRequestsAndTheTargetClear) {
    TestCarrier carrier;
    CActCast target;
    carrier.SetGimmickBusy(true);
    carrier.SetGimmickRequest(true);
    carrier.SetGimmickTarget(&target);
    carrier.ResetData();
    EXPECT_EQ(carrier.GetObjType(), OBJ_TYPE_CHARA3);
    EXPECT_FALSE(carrier.IsGimmickBusy());
    EXPECT_FALSE(carrier.IsGimmickRequest());
    EXPECT_EQ(carrier.GetGimmickTarget(), nullptr);
    EXPECT_EQ(carrier.GetAttackerEntry(), -1);
}

// The vertical speed a ground response (flag 1) or a wall response (flag 2) leaves, falling at 0.5 onto
// level ground with full restitution.
struct ResponseCase {
    const char* name;
    std::uint32_t flags;
    bool carried;
    float vertical;
};
const ResponseCase kResponses[] = {
    {"plainBouncesOffTheGround", 1, false, 0.5f},
    {"carriedStopsOnTheGround", 1, true, 0.0f},
    {"plainOffAWall", 2, false, 0.0f},
    {"carriedOffAWall", 2, true, 0.0f},
};

class KameResponse : public testing::TestWithParam<ResponseCase> {};

TEST_P(KameResponse, leavesTheVerticalSpeedAndKeepsTheRestitution) {
    CKameGimicObject carried;
    CPhysicsObject plain;
    CPhysicsObject& object = GetParam().carried ? carried : plain;
    object.ResetData();
    object.SetRestitution(1.0f);
    object.SetObjVelocity(Vector4{0.1f, 0.0f, 0.0f, 1.0f});
    object.SetVerticalSpeed(-0.5f);
    object.CollisionResponse(GetParam().flags, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
    if (GetParam().flags == 1) {
        EXPECT_FLOAT_EQ(object.GetVerticalSpeed(), GetParam().vertical);
    } else {
        EXPECT_FLOAT_EQ(object.GetObjVelocity().y, GetParam().vertical);
    }
    EXPECT_FLOAT_EQ(object.GetRestitution(), 1.0f) << "restored after the ground response";
    object.Exit();
}
INSTANTIATE_TEST_SUITE_P(Rows, KameResponse, testing::ValuesIn(kResponses),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
