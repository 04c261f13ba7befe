// The story field on the sample stage model as field 0, through the field control and the scene
// controller: built after the load, shown by number, registered only while shown, sky parts held at the
// origin, drawn through the controller's passes; a field whose file is not loaded has no parts.
#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "AppMaterial/AppMaterial.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "platform/gpu/Trace.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/sampledata/SampleStageModel.h"

#include <memory>

namespace {

class AdvFieldTest : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        AppMaterial::Setup();
        m_folder = std::make_unique<restest::DataFolder>();
        m_resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_resources->Ready());
        m_folder->AddFile(sampledata::kStageModelFile, "model.bin", sampledata::StageModelFile());
        ASSERT_TRUE(m_folder->InstallTable());
        m_camera.Init();
        m_camera.SetEye({0.0f, 30.0f, 40.0f, 1.0f});
        m_camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
        m_camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_camera.Calc(1.0f);
        m_camera.Flip();
        m_shadow.Init();
        m_shadow.SetSceneCamera(&m_camera);
        m_fields.Init();
        GetDeviceObject()->m_ImmediateContext->SetTrace(&m_trace);
    }
    void TearDown() override {
        GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
        m_fields.Exit();
        m_shadow.Exit();
        CResManager::FreeData(sampledata::kStageModelFile);
        m_resources.reset();
        m_folder.reset();
        AppMaterial::Cleanup();
        EngineStart::TearDown();
    }
    void LoadModel() {
        CLoadManager::RequestLoad(sampledata::kStageModelFile, 6);
        ASSERT_TRUE(restest::WaitLoadEnd());
    }
    std::size_t Draws() {
        const std::size_t n = m_trace.Calls("DrawIndexed").size();
        m_trace.Clear();
        return n;
    }
    std::unique_ptr<restest::DataFolder> m_folder;
    std::unique_ptr<restest::ResourceEnvironment> m_resources;
    Vyxlib::CCamera m_camera;
    CAdvShadowCtrl m_shadow;
    CAdvFieldCtrl m_fields;
    platform::gpu::CallTrace m_trace;
};

TEST_F(AdvFieldTest, aShownFieldRegistersDrawsItsPassesAndKeepsItsSkyAtTheOrigin) {
    LoadModel();
    // Built twice, as a part reloaded in place builds it again.
    m_fields.CreateAfterLoad(0, 0, &m_camera);
    m_fields.CreateAfterLoad(0, 0, &m_camera);
    CAdvField& field = m_fields.GetField(0);
    ASSERT_EQ(field.GetPartsNum(), 9);
    EXPECT_EQ(field.GetObjType(), 5);
    EXPECT_EQ(field.GetSkyPart(0), 8) << "the backdrop";
    EXPECT_EQ(field.GetFieldFlags(), CAdvField::kCreated);

    m_fields.Regist();
    EXPECT_EQ(m_shadow.GetCount(), 0) << "hidden";
    m_fields.ShowField(0, true);
    EXPECT_EQ(m_fields.GetShownField(), 0);
    m_fields.Regist();
    m_fields.Regist();
    EXPECT_EQ(m_shadow.GetCount(), 1);

    field.SetPos({10.0f, 0.0f, 0.0f, 1.0f});
    field.UpdateMatrix();
    EXPECT_FLOAT_EQ(field.GetPartsMatrix(0)->m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(field.GetPartsMatrix(0)->m[0][0], 1.0f) << "at its own size";
    EXPECT_FLOAT_EQ(field.GetPartsMatrix(8)->m[3][0], 0.0f) << "the sky stays at the origin";
    field.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    field.UpdateMatrix();

    m_shadow.UpdateCasts(1.0f);
    m_shadow.SwapList();
    Draws();
    m_shadow.DrawStory();
    EXPECT_EQ(Draws(), 9u) << "eight opaque parts and the water";

    m_fields.HideAll();
    m_fields.Regist();
    EXPECT_EQ(m_shadow.GetCount(), 0);
    EXPECT_EQ(m_fields.GetShownField(), -1);
}

TEST_F(AdvFieldTest, aFieldWhoseFileIsNotLoadedHasNoPartsAndDrawsNothing) {
    m_fields.CreateAfterLoad(1, 0, &m_camera);
    CAdvField& field = m_fields.GetField(1);
    EXPECT_EQ(field.GetPartsNum(), 0);
    m_fields.ShowField(0, true);
    m_fields.Regist();
    m_shadow.SwapList();
    Draws();
    m_shadow.DrawStory();
    EXPECT_EQ(Draws(), 0u);
}

} // namespace
