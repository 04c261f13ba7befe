// The pixel-shader texture cache through the real frame loop: a scene makes its target anew on the
// update worker while the render worker goes on binding through the cache, and the next draws bind
// the new target's view, not the one the cache held for the same record.
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "app/AppMain.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Trace.h"
#include "tests/app/SceneZeroProgram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// Past the slots the frame's own passes bind and clear.
constexpr std::uint32_t kSlot = 20;
constexpr std::uint32_t kPassSlot = 21;

// Draws its target until an update asks it to stop; two updates later it makes the target anew and
// the draws take it up again from the next sync walk. Every draw also binds and clears a second
// target for a pass of its own, as the frame's passes do.
class RemadeTargetScene : public Vyxlib::CTask {
public:
    RemadeTargetScene() { s_scene = this; }
    ~RemadeTargetScene() override { s_scene = nullptr; }

    std::uint32_t Init() override {
        m_sync = 1;
        m_pass.SetSize(8, 8, 0);
        return m_pass.Create() == 0 && Make() ? Vyxlib::kTaskRun : Vyxlib::kTaskEnd;
    }
    std::uint32_t Update() override {
        ++m_updates;
        if (m_updates == 3) {
            m_drawn = false;
        } else if (m_updates == 5) {
            m_target.Release();
            m_remade = Make();
            m_drawn = m_remade;
        }
        return Vyxlib::kTaskRun;
    }
    void Sync() override { m_drawDrawn = m_drawn; }
    void Draw() override {
        Vyxlib::CImmediateRenderDevice device;
        Vyxlib::SetPsTexture(kPassSlot, m_pass.GetTexture());
        Vyxlib::CommitPsTextures(&device);
        Vyxlib::ClearPsTextures(kPassSlot, 1, &device);
        if (m_drawDrawn) {
            // Left bound, as a texture's own bind leaves it.
            Vyxlib::SetPsTexture(kSlot, m_target.GetTexture());
            Vyxlib::CommitPsTextures(&device);
        }
    }

    // Update worker; read on the main thread once the frames are done.
    std::uint64_t m_firstView = 0;
    std::uint64_t m_remadeView = 0;
    bool m_remade = false;
    static inline RemadeTargetScene* s_scene = nullptr;

private:
    bool Make() {
        m_target.SetSize(8, 8, 0);
        if (m_target.Create() != 0) {
            return false;
        }
        (m_firstView == 0 ? m_firstView : m_remadeView) = m_target.GetTexture()->m_View->Id();
        return true;
    }

    Vyxlib::CColorRenderTargetVr m_target;
    Vyxlib::CColorRenderTargetVr m_pass;
    int m_updates = 0;
    bool m_drawn = true;      // update side
    bool m_drawDrawn = false; // draw side, taken in the sync walk
};

class TextureCacheFrames : public SceneZeroProgram<RemadeTargetScene> {};

TEST_F(TextureCacheFrames, aTargetMadeAnewOnTheUpdateWorkerIsBoundByTheNextDraws) {
    ASSERT_EQ(AppInit(), 0);
    platform::gpu::CallTrace trace;
    GetDeviceObject()->m_ImmediateContext->SetTrace(&trace);
    for (int i = 0; i < 10; ++i) {
        RunFrame(false);
    }
    GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
    ASSERT_NE(RemadeTargetScene::s_scene, nullptr);
    const RemadeTargetScene& scene = *RemadeTargetScene::s_scene;
    ASSERT_TRUE(scene.m_remade);
    int firstBinds = 0;
    int remadeBinds = 0;
    const std::string prefix = std::to_string(kSlot) + ", [#";
    for (const platform::gpu::TraceEntry& bind : trace.Calls("PSSetShaderResources")) {
        firstBinds += bind.args == prefix + std::to_string(scene.m_firstView) + "]" ? 1 : 0;
        remadeBinds += bind.args == prefix + std::to_string(scene.m_remadeView) + "]" ? 1 : 0;
    }
    EXPECT_EQ(firstBinds, 1) << "bound once, then kept by the cache";
    EXPECT_EQ(remadeBinds, 1) << "the remade target's view replaces the one the cache held";
    AppExit();
}

} // namespace
