// What an action cast takes from its model on the engine's device: the debug vitality bar, drawn and
// read back, and the hit parts placed from the joints in Sync.
#include "Game/Obj/ActCast/ActCast.h"
#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 36;

class StatusDraw : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // Without blending a pixel read back has the colour that was drawn, not a mix with the
        // background.
        Vyxlib::SetBlendEnable(false);
        m_Target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_Target.Create(), 0);
        // The target has to be bound before DrawStatus, because the tests read their pixels from
        // its texture.
        m_Target.Begin(&m_Device);
        m_Cast.ResetData();
        // Looking at the bar from 2 units in front of the board, with a narrow view.
        m_Camera.Init();
        m_Camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_Camera.SetEye({0.0f, 1.35f, -2.0f, 1.0f});
        m_Camera.SetTarget({0.0f, 1.35f, 0.0f, 1.0f});
        m_Camera.SetUp({0.0f, 1.0f, 0.0f, 0.0f});
        m_Camera.SetFov(0.4f);
        m_Camera.SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        m_Camera.SetNearFar(0.1f, 100.0f);
        m_Camera.Calc(1.0f);
        m_Camera.Flip(); // the draw side reads the flipped set
    }
    void TearDown() override {
        // The cast, the debug textures and the target are let go while the engine still runs; the
        // base class ends it last.
        m_Cast.Exit();
        Vyxlib::ClearRender3DTextures();
        m_Target.Release();
        EngineStart::TearDown();
    }
    const std::uint8_t* Pixel(const std::vector<std::uint8_t>& pixels, std::uint32_t x, std::uint32_t y) {
        // Four bytes per pixel, with rows packed without gaps: (24, 18) starts at byte (18 * 64 +
        // 24) * 4 = 4704.
        return &pixels[(std::size_t{y} * kWidth + x) * 4];
    }

    Vyxlib::CImmediateRenderDevice m_Device;
    Vyxlib::CColorRenderTargetVr m_Target;
    Vyxlib::CCamera m_Camera;
    CActCast m_Cast;
};

TEST_F(StatusDraw, theBarSplitsAtTheVitalityShare) {
    m_Cast.SetVitality(25.0f);
    m_Cast.DrawStatus(&m_Camera);
    const std::vector<std::uint8_t> pixels = ReadPixels(*m_Target.m_Image.m_Texture);
    // Half full: the left half of the bar in the full colour, the right half in the rest colour.
    const std::uint8_t* left = Pixel(pixels, 24, 18);
    const std::uint8_t* right = Pixel(pixels, 40, 18);
    EXPECT_GT(left[1], 200);
    EXPECT_LT(left[0], 100);
    EXPECT_GT(right[0], 100);
    EXPECT_LT(right[1], 60);
    // Nothing beyond the bar's ends.
    EXPECT_EQ(Pixel(pixels, 2, 18)[1], 0);
}

TEST_F(StatusDraw, anAttackHitObjectDrawsNothing) {
    m_Cast.m_iObjType = OBJ_TYPE_ATKHIT;
    m_Cast.DrawStatus(&m_Camera);
    const std::vector<std::uint8_t> pixels = ReadPixels(*m_Target.m_Image.m_Texture);
    // The same pixel is over 200 in this channel when the bar is drawn, so 0 shows that it was
    // left out.
    EXPECT_EQ(Pixel(pixels, 24, 18)[1], 0);
}

class HitPartsFromJoints : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // Joints j0, j1, j2 one unit above each other.
        m_Model = std::make_unique<casttest::Model>(casttest::ChainModel(3, {"CSB0"}));
    }
    void TearDown() override {
        // The model was made while the engine was running and is released before the engine stops.
        m_Model.reset();
        EngineStart::TearDown();
    }
    std::unique_ptr<casttest::Model> m_Model;
};

TEST_F(HitPartsFromJoints, syncPlacesTheRecordsBetweenTheirJointsAndLeavesForeignOnesAlone) {
    CActCast cast;
    cast.ResetData();
    CastCreate create;
    // The cast has a single part, number 0, which is why the record that names part 3 has nothing
    // to follow.
    create.iPartsNum = 1;
    ASSERT_TRUE(cast.CreateCast(create, nullptr, 0));
    ASSERT_TRUE(cast.CreateParts(0, casttest::PartOf(&m_Model->model), nullptr));
    cast.SetPos({5.0f, 0.0f, 0.0f, 1.0f});
    ActHitPart* parts = cast.GetHitParts();
    const Vector4 kept{7.0f, 7.0f, 7.0f, 1.0f};
    struct Record {
        const char* name;
        // A jointB of -1 means the record sits on jointA alone; otherwise blend says how far it
        // lies from jointA towards jointB.
        std::int32_t part, jointA, jointB;
        float blend;
        Vector4 expected;
    };
    // The joints stand at heights 0, 1 and 2, and the cast's position adds 5 in x. Halfway between
    // joints 1 and 2 is 1 + 0.5 * (2 - 1) = 1.5. If either joint or the part is missing, the whole
    // record is passed over; it is not placed on the joint that exists.
    const Record records[] = {
        {"halfwayUpTheChain", 0, 1, 2, 0.5f, {5.0f, 1.5f, 0.0f, 1.0f}},
        {"onOneJoint", 0, 2, -1, 0.0f, {5.0f, 2.0f, 0.0f, 1.0f}},
        {"aJointTheModelLacks", 0, 7, -1, 0.0f, kept},
        {"aSecondJointTheModelLacks", 0, 0, 9, 0.5f, kept},
        {"aPartTheCastLacks", 3, 0, -1, 0.0f, kept},
    };
    for (int i = 0; i < 5; ++i) {
        parts[i].inUse = 1;
        parts[i].part = records[i].part;
        parts[i].jointA = records[i].jointA;
        parts[i].jointB = records[i].jointB;
        parts[i].blend = records[i].blend;
        parts[i].radius = 0.25f;
        // Each record starts at a place no joint could give it, so an untouched one can be told
        // from one that was placed.
        parts[i].position = kept;
    }
    cast.SetUseHitParts(true);
    cast.Update(0, 1.0f, nullptr);
    // The positions are checked after Sync, the step that writes them.
    cast.Sync();
    for (int i = 0; i < 5; ++i) {
        const Vector4& p = parts[i].position;
        EXPECT_NEAR(p.x, records[i].expected.x, 1e-4f) << records[i].name;
        EXPECT_NEAR(p.y, records[i].expected.y, 1e-4f) << records[i].name;
        EXPECT_NEAR(p.z, records[i].expected.z, 1e-4f) << records[i].name;
    }
    // The count goes by records in use, so the three that could not be placed are included.
    EXPECT_EQ(cast.CountHitParts(), 5);
    Vector4 at;
    // GetHitPos returns a pointer to the position it answers with; for record 0 that is the
    // blended height from above.
    EXPECT_NEAR(cast.GetHitPos(&at, 0)->y, 1.5f, 1e-4f);
    cast.Exit();
}

} // namespace
