/*
 * Checks the arithmetic behind the shadow maps and what the map classes do before they have a
 * device. The first tests feed hand-computed inputs to the cascade split, frustum corner and
 * extent functions, which write their results through reference, pointer or array arguments. The
 * later ones create maps at their default size and look at the stored size, the texture cache slot
 * and the selected slice. Nothing here draws, so expected values follow from the inputs alone.
 */
#include "Source_Dx11/Graphic/Shadow.h"

#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

using Vyxlib::CalcCascadeSplit;

// One cascade with its expected range. Near ends mix a logarithmic and a uniform split by lambda,
// and the factor 1.2 applies to the uniform part of the far end alone. For lambda 0.4 and cascade
// 0, the logarithmic split is 0.1 * 2000^(1/4) = 0.669 and the uniform one 50.075, so the far end
// is 0.4 * 0.669 + 0.6 * 1.2 * 50.075 = 36.321.
struct SplitCase {
    float m_Lambda;
    std::uint32_t m_Index;
    float m_Near;
    float m_Far;
};
void PrintTo(const SplitCase& row, std::ostream* out) {
    *out << "lambda " << row.m_Lambda << ", cascade " << row.m_Index;
}

class CascadeSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CascadeSplit, givesTheRangeOfTheCascadeFromTheWholeRange) {
    const SplitCase& c = GetParam();
    float nearClip = 0.1f;
    float farClip = 200.0f;
    // Both clip distances are read as the whole range and overwritten with the cascade's range, so
    // they must be set afresh for each call. Neighbouring cascades overlap: at lambda 0.4 the
    // first ends at 36.321 and the second starts at 30.312.
    CalcCascadeSplit(nearClip, farClip, c.m_Index, c.m_Lambda);
    EXPECT_NEAR(nearClip, c.m_Near, 0.001f);
    EXPECT_NEAR(farClip, c.m_Far, 0.001f);
}

// With lambda 0 the near ends are uniform and each far end is 1.2 times its uniform value.
INSTANTIATE_TEST_SUITE_P(
    Splits, CascadeSplit,
    testing::Values(SplitCase{0.4f, 0, 0.1f, 36.321f}, SplitCase{0.4f, 1, 30.312f, 73.825f},
                    SplitCase{0.4f, 2, 61.819f, 119.981f}, SplitCase{0.4f, 3, 101.978f, 200.0f},
                    SplitCase{0.0f, 0, 0.1f, 1.2f * 50.075f}, SplitCase{0.0f, 1, 50.075f, 1.2f * 100.05f},
                    SplitCase{0.0f, 2, 100.05f, 1.2f * 150.025f}, SplitCase{0.0f, 3, 150.025f, 200.0f}),
    [](const testing::TestParamInfo<SplitCase>& row) {
        // Test names must be unique and free of punctuation, so lambda appears as a word and the
        // index tells the rows of one lambda apart.
        return (row.param.m_Lambda == 0.0f ? "uniform" : "mixed") + std::string("Cascade") +
               std::to_string(row.param.m_Index);
    });

// A camera at the origin looking along +Z, set up so that the corners come out as whole numbers.
class FrustumCorners : public testing::Test {
protected:
    void SetUp() override {
        m_Camera.Init();
        m_Camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_Camera.SetEye({0.0f, 0.0f, 0.0f, 1.0f});
        m_Camera.SetTarget({0.0f, 0.0f, 1.0f, 1.0f});
        m_Camera.SetNearFar(1.0f, 2.0f);
        // A quarter turn: half of it has a tangent of 1, so with aspect 1 the half width and half
        // height equal the distance, 1 at the near plane and 2 at the far one.
        m_Camera.SetFov(1.5707964f);
        m_Camera.SetAspect(1.0f);
    }
    Vyxlib::CCamera m_Camera;
};

// Corners 0 to 3 lie on the near plane and 4 to 7 on the far plane, each quad in the same order.
// As right is -X, a quad runs bottom left, top left, top right, bottom right.
TEST_F(FrustumCorners, spanTheNearAndFarQuadsWithRightPointingToMinusX) {
    Vector4 corners[8];
    Vyxlib::CalcFrustumCorners(corners, m_Camera);
    const float expected[8][3] = {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1},
                                  {2, -2, 2}, {2, 2, 2}, {-2, 2, 2}, {-2, -2, 2}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i][0], 1e-5f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i][1], 1e-5f) << "corner " << i;
        EXPECT_NEAR(corners[i].z, expected[i][2], 1e-5f) << "corner " << i;
        EXPECT_EQ(corners[i].w, 1.0f);
    }
}

TEST(CornersExtent, isTheLightSpaceRectangleOfTheCorners) {
    Vector4 corners[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] = {static_cast<float>(i) - 3.0f, static_cast<float>(i % 3), 5.0f, 1.0f};
    }
    Matrix44 shift = kIdentityMatrix;
    // The translation sits in the fourth row, as for row vectors multiplied from the left. Corner
    // x runs from -3 to 4 and becomes 7 to 14.
    shift.m[3][0] = 10.0f;
    float rect[4];
    Vyxlib::CalcCornersExtent(rect, shift, corners);
    // The rectangle is stored as minimum x, maximum x, maximum y, minimum y: the larger y comes
    // before the smaller one.
    EXPECT_FLOAT_EQ(rect[0], 7.0f);
    EXPECT_FLOAT_EQ(rect[1], 14.0f);
    EXPECT_FLOAT_EQ(rect[2], 2.0f);
    EXPECT_FLOAT_EQ(rect[3], 0.0f);
}

TEST(PointsExtent, givesNearAndFarFromTheZOfALightLookingDownMinusZ) {
    const Vector4 points[3] = {{1, 2, -5, 0}, {-1, 4, -20, 0}, {3, 0, -8, 0}};
    float rect[4];
    float nearClip = 0.0f;
    float farClip = 0.0f;
    // The light looks down -Z, so distance is the negated z: -5 is the nearest point and gives 5,
    // -20 the farthest and gives 20.
    Vyxlib::CalcPointsExtent(rect, &nearClip, &farClip, kIdentityMatrix, points, 3);
    EXPECT_FLOAT_EQ(rect[0], -1.0f);
    EXPECT_FLOAT_EQ(rect[1], 3.0f);
    EXPECT_FLOAT_EQ(rect[2], 4.0f);
    EXPECT_FLOAT_EQ(rect[3], 0.0f);
    EXPECT_FLOAT_EQ(nearClip, 5.0f);
    EXPECT_FLOAT_EQ(farClip, 20.0f);
}

TEST(PointsExtent, ofNoPointsIsAZeroRectangleAndZeroRange) {
    // Filled with 9 so that an output the function leaves unwritten shows up. A count of zero goes
    // with a null point array.
    float rect[4] = {9, 9, 9, 9};
    float nearClip = 9.0f;
    float farClip = 9.0f;
    Vyxlib::CalcPointsExtent(rect, &nearClip, &farClip, kIdentityMatrix, nullptr, 0);
    for (float v : rect) {
        EXPECT_EQ(v, 0.0f);
    }
    EXPECT_EQ(nearClip, 0.0f);
    EXPECT_EQ(farClip, 0.0f);
}

} // namespace

namespace {

struct DefaultSizeCase {
    const char* m_Name;
    Vyxlib::CShadowBase* (*m_Make)();
    std::uint32_t m_Size;
};
void PrintTo(const DefaultSizeCase& row, std::ostream* out) {
    *out << row.m_Name;
}

// Gives each map class a plain function of one signature, so the rows can hold it as a pointer.
// The caller owns the returned object.
template <typename Map> Vyxlib::CShadowBase* Make() {
    return new Map();
}

class ShadowMapDefaultSize : public testing::TestWithParam<DefaultSizeCase> {};

// Without a device the targets keep their size and hold no view.
TEST_P(ShadowMapDefaultSize, isTheClassSizeAndAnUncreatedMapBindsNothing) {
    std::unique_ptr<Vyxlib::CShadowBase> map(GetParam().m_Make());
    map->CreateDefault();
    const Vyxlib::sTextureImage* image = map->GetMapTexture();
    ASSERT_NE(image, nullptr);
    // The cache outlives a test, so slot 15 is reset first; otherwise an earlier binding could
    // pass for one made here.
    auto& entry = Vyxlib::PsTextureCache()[15];
    entry = {};
    Vyxlib::CImmediateRenderDevice device;
    EXPECT_EQ(map->BindMap(15, &device), nullptr);
    EXPECT_EQ(entry.m_Image, nullptr);
    EXPECT_EQ(entry.m_Dirty, 0);
    // The size lives in a member that the depth map and the moment maps declare separately, so the
    // test must find the concrete class first. The cascade maps are reached through CShadowVsm.
    if (auto* depth = dynamic_cast<Vyxlib::CShadow*>(map.get())) {
        EXPECT_EQ(depth->m_Map.m_Width, GetParam().m_Size);
    } else {
        EXPECT_EQ(dynamic_cast<Vyxlib::CShadowVsm*>(map.get())->m_Map.m_Width, GetParam().m_Size);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ShadowMapDefaultSize,
    testing::Values(DefaultSizeCase{"depth", &Make<Vyxlib::CShadow>, 2048},
                    DefaultSizeCase{"moments", &Make<Vyxlib::CShadowVsm>, 128},
                    DefaultSizeCase{"cascadeMoments", &Make<Vyxlib::CShadowVsmCascade>, 128},
                    DefaultSizeCase{"blurredCascade", &Make<Vyxlib::CShadowVsmBlurCascade>, 128}),
    [](const testing::TestParamInfo<DefaultSizeCase>& row) { return std::string(row.param.m_Name); });

// Choosing cascade 2 on a map with one slice records the index but must not move the view to a
// slice that does not exist.
TEST(CascadeSlice, ofASingleSliceMapStoresTheIndexAndLeavesTheSelection) {
    Vyxlib::CShadowVsmCascade map;
    map.CreateDefault();
    const std::uint32_t first = map.m_Map.m_Views.m_FirstSlice;
    map.SelectCascadeSlice(2);
    EXPECT_EQ(map.m_CascadeIndex, 2u);
    EXPECT_EQ(map.m_Map.m_Views.m_FirstSlice, first);
}

} // namespace
