// A model instance through the real frame loop: its skeleton is evaluated in the scene's sync step (the
// main thread, both workers waiting) joint by joint from its motion input, and its draw on the render
// worker hands the instance's texture set to the material's upload, which binds by the model's tracks.
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Gex2Instance.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "tests/app/SceneZeroProgram.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/TexturePackWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kFrames = 8;

// One triangle drawn with `tag`; with `joints`, a chain of joints one unit above each other.
datakit::Gex2ModelDesc Model(const char* tag, int joints) {
    datakit::Gex2ModelDesc model;
    model.attributes = Vyxlib::kGex2Position | Vyxlib::kGex2Uv0 | (joints > 0 ? Vyxlib::kGex2Skin : 0);
    for (int i = 0; i < 3; ++i) {
        datakit::Gex2VertexDesc v;
        v.position = {float(i & 1), float(i >> 1), 0.5f};
        v.weights = {255, 0, 0, 0};
        model.vertices.push_back(v);
    }
    model.meshes.push_back({{0, 1, 2}});
    // A track makes the model bind its kind-0 references in order: images 0 and 1 to slots 0 and 1.
    model.materials.push_back({tag, 0, 2, {{0.5f, {}, {}}}});
    model.textureRefs = {{0, 0}, {1, 0}};
    datakit::Gex2ObjectDesc object;
    object.name = "body";
    object.bindings = {{2, 0}, {3, 0}};
    model.objects.push_back(object);
    for (int j = 0; j < joints; ++j) {
        model.joints.push_back({"j" + std::to_string(j), {0.0f, j == 0 ? 0.0f : 1.0f, 0.0f}, j - 1});
    }
    return model;
}

class ModelScene : public Vyxlib::CTask {
public:
    // Made before the scene joins the tree, so the first draw finds the data.
    ModelScene()
        : m_drawnBytes(datakit::Gex2Bytes(Model("BGS0", 0))),
          m_skeletonBytes(datakit::Gex2Bytes(Model("BGS0", 2))) {
        s_scene = this;
    }
    ~ModelScene() override {
        m_texture.Destruct();
        s_scene = nullptr;
    }

    std::uint32_t Init() override {
        m_sync = 1;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
    // Main thread, both workers waiting: the skeleton from its motion input, once the models exist.
    void Sync() override {
        if (!m_ready) {
            return;
        }
        Matrix44 moved = kIdentityMatrix;
        moved.m[3][0] = 2.0f;
        m_skeleton.m_MotionMatrices[0] = moved;
        m_skeleton.m_MotionMatrices[1] = kIdentityMatrix;
        m_skeleton.Update(0, 0, 0);
        m_skeleton.GetJointMatrix(&m_childWorld, 1);
        ++m_updates;
    }
    // Render worker: the models are made where the drawing context is, then drawn each frame.
    void Draw() override {
        const Vyxlib::CImmediateRenderDevice device;
        if (!m_tried) {
            m_tried = true;
            datakit::DdsImage image;
            image.fill = 200;
            const auto pack = datakit::TexturePack({datakit::DdsBytes(image), datakit::DdsBytes(image)});
            m_ready = m_texture.Construct(pack.data(), pack.size()) &&
                      m_drawnModel.Construct(m_drawnBytes.data(), m_drawnBytes.size()) == 1 &&
                      m_skeletonModel.Construct(m_skeletonBytes.data(), m_skeletonBytes.size()) == 1;
            if (m_ready) {
                m_drawn.Construct(&m_drawnModel, nullptr, -1);
                m_skeleton.Construct(&m_skeletonModel, nullptr, -1);
            }
        }
        if (!m_ready) {
            return;
        }
        Vyxlib::ClearPsTextures(0, 2, &device);
        m_drawn.SetUserData(&m_texture);
        m_drawn.BeginDraw(device);
        m_drawn.DrawObjects(device);
        m_slotOne = Vyxlib::PsTextureCache()[1].m_Image == m_texture.GetImage(1);
        m_drawn.EndDraw(device);
        Vyxlib::ClearPsTextures(0, 2, &device);
        ++m_draws;
    }

    static inline ModelScene* s_scene = nullptr;
    // Read on the main thread once the frames are done.
    bool m_ready = false;    // render worker until the first sync walk
    bool m_slotOne = false;  // render worker
    int m_draws = 0;         // render worker
    int m_updates = 0;       // main thread
    Matrix44 m_childWorld{}; // main thread

private:
    datakit::Bytes m_drawnBytes;
    datakit::Bytes m_skeletonBytes;
    Vyxlib::CGex2 m_drawnModel;
    Vyxlib::CGex2 m_skeletonModel;
    Vyxlib::CGex2Instance m_drawn;
    Vyxlib::CGex2Instance m_skeleton;
    Vyxlib::CTexture m_texture;
    bool m_tried = false;
};

class ModelFrames : public SceneZeroProgram<ModelScene> {};

TEST_F(ModelFrames, theSkeletonFollowsItsMotionAndTheTextureSetBindsByTheModelsTracks) {
    ASSERT_EQ(AppInit(), 0);
    for (int i = 0; i < kFrames; ++i) {
        RunFrame(false);
    }
    ASSERT_NE(ModelScene::s_scene, nullptr);
    const ModelScene& scene = *ModelScene::s_scene;
    ASSERT_TRUE(scene.m_ready);
    EXPECT_GE(scene.m_draws, kFrames - 2);
    EXPECT_TRUE(scene.m_slotOne) << "the second kind-0 reference binds to slot 1";
    EXPECT_GE(scene.m_updates, 1);
    // The root moved by 2 along x; the child one unit above it.
    EXPECT_FLOAT_EQ(scene.m_childWorld.m[3][0], 2.0f);
    EXPECT_FLOAT_EQ(scene.m_childWorld.m[3][1], 1.0f);
    AppExit();
}

} // namespace
