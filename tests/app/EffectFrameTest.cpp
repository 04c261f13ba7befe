// The effect library through the real frame loop: a scene steps the sample effects in its sync step
// (the main thread, both workers waiting) and draws them on the render worker, and the finished frame
// shows them.
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "fx/EffectData.h"
#include "fx/EmitterBase.h"
#include "fx/Model.h"
#include "fx/NodeBase.h"
#include "fx/ShaderDx11.h"
#include "tests/app/FrameCapture.h"
#include "tests/app/SceneZeroProgram.h"
#include "tools/datakit/EffectDataWriter.h"
#include "tools/sampledata/SampleEffects.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kFrames = 24;
constexpr int kCaptureDraw = 12;

struct AlignedFree {
    void operator()(void* p) const { ::operator delete(p, std::align_val_t(32)); }
};

class EffectScene : public Vyxlib::CTask {
public:
    EffectScene() { s_scene = this; }
    ~EffectScene() override {
        m_nodes.clear(); // before the particle memory they live in
        s_scene = nullptr;
    }

    std::uint32_t Init() override {
        m_sync = 1;
        m_block = sampledata::SampleEffectData();
        const std::size_t size = Fx::SetupSize(m_block.data(), m_block.size());
        m_setup.reset(::operator new(size, std::align_val_t(32)));
        m_ready = Fx::Setup(m_block.data(), m_block.size(), m_setup.get(), size, nullptr, 14090, &m_set.tables);
        std::size_t bytes = 0;
        for (std::int32_t i = 0; i < m_set.tables.effectCount; ++i) {
            bytes += Fx::fxNodeBase::ParticleBytes(m_set, i);
        }
        m_particles.reset(::operator new(bytes + 16, std::align_val_t(32)));
        std::size_t cursor = 0;
        for (std::int32_t i = 0; m_ready && i < m_set.tables.effectCount; ++i) {
            m_nodes.push_back(Fx::fxNodeBase::Create(m_set, i, static_cast<std::uint8_t*>(m_particles.get()),
                                                     bytes, &cursor));
            Matrix44 owner = kIdentityMatrix;
            owner.m[3][0] = (static_cast<float>(i) - 3.5f) * 1.2f;
            m_owners.push_back(owner);
        }
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        ++m_updates;
        return Vyxlib::kTaskRun;
    }
    // Main thread, both workers waiting: the particle step of every effect.
    void Sync() override {
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            Matrix44& owner = m_owners[i];
            owner.m[3][1] = 0.3f * std::sin(static_cast<float>(m_updates) * 0.3f); // the trail's blade moves
            if (!m_nodes[i]->IsRunning()) {
                m_nodes[i]->Start(m_step, owner, nullptr);
            } else {
                m_nodes[i]->Update(m_step, owner, true);
            }
        }
        ++m_steps;
    }
    // Render worker: draws what the last sync stepped.
    void Draw() override {
        ++m_draws;
        if (!m_texturesReady) {
            m_texturesReady = true;
            const auto packs = sampledata::SampleEffectTexturePacks();
            for (std::size_t i = 0; i < packs.size(); ++i) {
                m_texturesReady = m_texture[i].Construct(packs[i].data(), packs[i].size()) && m_texturesReady;
                m_textures.push_back(&m_texture[i]);
            }
            // The looks count texture numbers from 1, as the game's emitters read them.
            Vyxlib::CTextureBase* first = m_textures.front();
            m_textures.insert(m_textures.begin(), first);
            m_set.textures = m_textures.data();
            m_set.textureCount = static_cast<std::int32_t>(m_textures.size());
            // The explosion's debris: the sample shard model, built where the drawing context is.
            m_modelImage = sampledata::SampleEffectModels().front();
            m_model.Init();
            m_modelReady = m_model.SetUp(m_modelImage.data(), m_modelImage.size());
            m_set.models = &m_modelView;
            m_set.modelCount = 1;
        }
        Matrix44 view = kIdentityMatrix;
        view.m[3][2] = 6.0f;
        Matrix44 proj{};
        proj.m[0][0] = 1.0f / (16.0f / 9.0f);
        proj.m[1][1] = 1.0f;
        proj.m[2][2] = 100.0f / 99.0f;
        proj.m[2][3] = 1.0f;
        proj.m[3][2] = -100.0f / 99.0f;
        Fx::GetShaderSet().SetViewMatrix(view);
        Fx::GetShaderSet().SetProjectionMatrix(proj);
        Fx::GetShaderSet().SetEyePosition({0, 0, -6, 1});
        for (auto& node : m_nodes) {
            node->SetColor(nullptr);
        }
        if (m_draws == kCaptureDraw) {
            m_capture.ReadPrevious();
        }
    }
    static inline EffectScene* s_scene = nullptr;
    bool m_ready = false;
    int m_steps = 0;      // main thread
    int m_draws = 0;      // render worker
    FrameCapture m_capture; // render worker; read once the frames are done
    bool m_modelReady = false; // render worker; read once the frames are done
    std::vector<std::unique_ptr<Fx::fxNodeBase>> m_nodes;

private:
    std::vector<std::uint8_t> m_block;
    std::unique_ptr<void, AlignedFree> m_setup;
    std::unique_ptr<void, AlignedFree> m_particles;
    Fx::fxDataSet m_set;
    std::vector<Matrix44> m_owners;
    Fx::CFxRandom m_random{2026};
    Fx::fxStepContext m_step{1.0f, &m_random};
    int m_updates = 0;
    bool m_texturesReady = false;
    Vyxlib::CTexture m_texture[sampledata::kSampleEffectTextures];
    std::vector<Vyxlib::CTextureBase*> m_textures;
    std::vector<std::uint8_t> m_modelImage;
    Fx::fxModel m_model;
    Fx::fxModelBase* m_modelView = &m_model;
};

class EffectFrames : public SceneZeroProgram<EffectScene> {};

TEST_F(EffectFrames, theSampleEffectsStepInTheSyncWalkAndShowInTheFrame) {
    ASSERT_EQ(AppInit(), 0);
    for (int i = 0; i < kFrames; ++i) {
        RunFrame(false);
    }
    ASSERT_NE(EffectScene::s_scene, nullptr);
    EffectScene& scene = *EffectScene::s_scene;
    ASSERT_TRUE(scene.m_ready);
    EXPECT_EQ(scene.m_nodes.size(), sampledata::SampleEffectNames().size());
    EXPECT_GE(scene.m_steps, kCaptureDraw);
    ASSERT_FALSE(scene.m_capture.pixels.empty());
    EXPECT_TRUE(scene.m_modelReady) << "the debris shard";
    // The effects stand in a row across the middle of the screen; the rest stays black.
    const int lit = scene.m_capture.Count(0.3f, 0.7f, [](const std::uint8_t* p) { return p[0] > 60 || p[1] > 60; });
    const int top = scene.m_capture.Count(0.0f, 0.1f, [](const std::uint8_t* p) { return p[0] > 60 || p[1] > 60; });
    EXPECT_GT(lit, 500);
    EXPECT_EQ(top, 0);
    const std::uint8_t* centre = scene.m_capture.At(0.5f, 0.5f);
    std::printf("frame %ux%u: %d lit pixels in the middle band; centre %u %u %u\n", scene.m_capture.width,
                scene.m_capture.height, lit, centre[0], centre[1], centre[2]);
    AppExit();
}

} // namespace
