// The registry's draw passes over a test cast and a shadow-renderer double: each pass walks the
// previous frame's casts with the draw camera and the light camera, the shadow map draws the chosen
// casters with "VSM0" then "VSA0" (and nothing but the cascades when not full), and an empty registry
// touches no renderer.
#include "Game/Obj/ActCast/CastRegistryDraw.h"
#include "Source_Dx11/Graphic/Shader.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DrawCall {
    std::string what;
    const void* camera;
    const void* light;
    std::int32_t pass;
    std::uint32_t tag;
};

struct DrawCast {
    float x = 0.0f;
    std::vector<DrawCall>* log = nullptr;
};

} // namespace

template <> struct CastRegistryTraits<DrawCast> {
    static bool IsMainThreadUpdate(DrawCast&) { return false; }
    static void Update(DrawCast&, float, Vyxlib::CCamera*) {}
    static void Sync(DrawCast&) {}
    static bool IsActive(DrawCast&) { return true; }
    static bool IsDrawable(DrawCast&) { return true; }
    static std::int32_t GetObjType(DrawCast&) { return 2; }
    static std::int32_t GetTeam(DrawCast&) { return -1; }
    static std::int32_t GetShapeKind(DrawCast&) { return -1; }
    static bool IsFlag(DrawCast&, std::uint32_t) { return false; }
    static bool IsSmallShape(DrawCast&) { return false; }
    static bool IsNearCell(DrawCast&, DrawCast&) { return true; }
    static void UpdateMove(DrawCast&) {}
    static void Damage(DrawCast&, DrawCast&) {}
    static bool ShapeTest(DrawCast&, DrawCast&, std::int32_t*) { return false; }
    static void RecordTouchedPart(DrawCast&, std::int32_t) {}
    static std::int32_t GetCharaState(DrawCast&) { return 0; }
    static bool IsShadow(DrawCast&) { return true; }
    static Vector4 GetPos(DrawCast& c) { return {c.x, 0.0f, 0.0f, 1.0f}; }
    static std::int32_t GetCellLevel(DrawCast&) { return 0; }
    static void Log(DrawCast& c, const char* what, const void* camera, const void* light, std::int32_t pass) {
        c.log->push_back({what, camera, light, pass, CasterShaderTag});
    }
    static void DrawPass0(DrawCast& c, const Vyxlib::CCamera* cam, const Vyxlib::CCamera*,
                          const Vyxlib::CCamera* light) {
        Log(c, "pass0", cam, light, 0);
    }
    static void DrawPass1(DrawCast& c, const Vyxlib::CCamera* cam, const Vyxlib::CCamera*,
                          const Vyxlib::CCamera* light) {
        Log(c, "pass1", cam, light, 1);
    }
    static void DrawPass2(DrawCast& c, const Vyxlib::CCamera* cam, const Vyxlib::CCamera*,
                          const Vyxlib::CCamera* light) {
        Log(c, "pass2", cam, light, 2);
    }
    static void DrawExtra(DrawCast& c, const Vyxlib::CCamera* cam) { Log(c, "extra", cam, nullptr, 0); }
    static void DrawOverlay(DrawCast& c, const Vyxlib::CCamera* cam) { Log(c, "overlay", cam, nullptr, 0); }
    static void DrawShadow(DrawCast& c, const Vyxlib::CCamera* cam, std::int32_t pass) {
        Log(c, "shadow", cam, nullptr, pass);
    }
    static bool GetBoundingBox(DrawCast&, Vector4*, Vector4*) { return true; }
};

namespace {

class ShadowDouble : public CShadowRender {
public:
    void BeginShadowPass(std::int32_t) override { log->push_back({"begin", nullptr, nullptr, 0, 0}); }
    void EndShadowPass() override { log->push_back({"end", nullptr, nullptr, 0, 0}); }
    bool TestCaster(CShadowCaster*) override { return true; }
    void Setup(Vyxlib::CCamera* camera, const Vector4&, const Vector4& boxMin, const Vector4&) override {
        log->push_back({"setup", camera, nullptr, static_cast<std::int32_t>(boxMin.x), 0});
    }
    void BindShadowMap() override { log->push_back({"bind", nullptr, nullptr, 0, 0}); }
    Vyxlib::CShadowCamera* GetShadowCamera(std::int32_t) override { return &light; }
    Vyxlib::CShadowCamera light;
    std::vector<DrawCall>* log = nullptr;
};

class CastRegistryDrawTest : public testing::Test {
protected:
    void SetUp() override {
        m_registry->Init();
        m_shadow.log = &m_log;
        m_draw->SetShadowRender(&m_shadow);
        m_draw->SetDrawCamera(&m_camera);
        for (std::size_t i = 0; i < m_casts.size(); ++i) {
            m_casts[i].log = &m_log;
        }
        m_casts[0].x = 0.0f;
        m_casts[1].x = 74.0f;
        m_casts[2].x = 76.0f;
    }
    void TearDown() override { m_registry->Exit(); }
    void HandOver(int count) {
        for (int i = 0; i < count; ++i) {
            m_registry->RegistCast(&m_casts[static_cast<std::size_t>(i)]);
        }
        m_registry->Update(1.0f, nullptr);
        m_registry->MainSync();
        m_registry->ResetRegist();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const DrawCall& call : m_log) {
            names.push_back(call.what);
        }
        return names;
    }

    std::vector<DrawCall> m_log;
    std::unique_ptr<CCastRegistry<DrawCast>> m_registry = std::make_unique<CCastRegistry<DrawCast>>();
    std::unique_ptr<CCastRegistryDraw<DrawCast>> m_draw =
        std::make_unique<CCastRegistryDraw<DrawCast>>(*m_registry);
    ShadowDouble m_shadow;
    Vyxlib::CCamera m_camera;
    std::array<DrawCast, 3> m_casts;
};

TEST_F(CastRegistryDrawTest, colourPassesWalkThePreviousCastsWithTheDrawAndLightCameras) {
    HandOver(2);
    m_draw->DrawPass0();
    m_draw->DrawPass1();
    m_draw->DrawExtra();
    m_draw->DrawOverlay();
    EXPECT_EQ(Names(), (std::vector<std::string>{"pass0", "pass0", "bind", "pass1", "bind", "pass1", "extra",
                                                 "extra", "overlay", "overlay"}));
    EXPECT_EQ(m_log[0].camera, &m_camera);
    EXPECT_EQ(m_log[0].light, &m_shadow.light);
}

TEST_F(CastRegistryDrawTest, nothingIsRegisteredSoNoRendererIsTouched) {
    HandOver(0);
    m_draw->DrawShadowMap(&m_casts[0], nullptr, true, {0, -1, 0, 0});
    m_draw->DrawPass1();
    m_draw->DrawOverlay();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(CastRegistryDrawTest, theShadowMapDrawsTheChosenCastersOpaqueThenAlphaTested) {
    HandOver(3);
    m_draw->DrawShadowMap(&m_casts[0], &m_casts[2], true, {0, -1, 0, 0});
    // Setup with the box, the extra caster's three passes, then casts 0 and 1 (74 away) but not 2 (76).
    const std::vector<std::string> want{"setup",  "begin",  "shadow", "shadow", "shadow",
                                        "shadow", "shadow", "shadow", "shadow", "end"};
    ASSERT_EQ(Names(), want);
    EXPECT_EQ(m_log[0].pass, -25);
    EXPECT_EQ(m_log[2].tag, MakeShaderTag("VSM0"));
    EXPECT_EQ(m_log[3].tag, MakeShaderTag("VSA0"));
    EXPECT_EQ(m_log[5].tag, MakeShaderTag("VSM0"));
    EXPECT_EQ(m_log[6].tag, MakeShaderTag("VSM0"));
    EXPECT_EQ(m_log[7].tag, MakeShaderTag("VSA0"));
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
}

TEST_F(CastRegistryDrawTest, notFullRendersTheCascadesAlone) {
    HandOver(3);
    m_draw->DrawShadowMap(&m_casts[0], &m_casts[2], false, {0, -1, 0, 0});
    EXPECT_EQ(Names(), (std::vector<std::string>{"setup", "begin", "end"}));
}

} // namespace
