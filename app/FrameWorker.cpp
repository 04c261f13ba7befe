#include "app/FrameWorker.h"

#include "Game/Global/GameCom.h"
#include "Game/Sound/CriSound.h"
#include "Game/Task/Control.h"
#include "GameRender/RenderSettingsEditor.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "fx/Library.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "Source_Dx11/System/Thread.h"
#include "app/PadScript.h"
#include "app/PreFrame.h"
#include "app/TaskRoot.h"
#include "platform/gpu/Device.h"

namespace {

CFrameWorker g_updateWorker;
CFrameWorker g_renderWorker;

// The developer's render-settings editor: the update side's state and the draw side's copy.
RenderSettingsEditorState g_editorState;
RenderSettingsEditorState g_editorDrawState;
constexpr float kEditorX = 100.0f;
constexpr float kEditorY = 100.0f;

// The GL context is current on one thread at a time: the render worker holds it for its frame step,
// the main thread takes it back for present and for work between frames.
void MoveContext(bool toThisThread) {
    if (DeviceDx11* device = GetDeviceObject(); device != nullptr && device->m_Device) {
        device->m_Device->MakeCurrent(toThisThread);
    }
}

} // namespace

void CFrameWorker::Start(Work work) {
    m_work = work;
    m_argument = nullptr;
    m_running = 1;
    m_start.Create();
    m_done.Create();
    m_start.Reset();
    m_done.Reset();
    m_slot = CThread::Create(&CFrameWorker::ThreadLoop, this);
}

void CFrameWorker::Stop() {
    if (m_slot == -1) {
        return;
    }
    m_running = 0;
    m_start.Set();
    CThread::Wait(m_slot, 0, nullptr);
    m_slot = -1;
    m_start.Close();
    m_done.Close();
}

void CFrameWorker::Kick() {
    if (m_slot != -1 && m_start.IsCreated()) {
        m_start.Set();
    }
}

void CFrameWorker::WaitDone() {
    if (m_slot != -1) {
        m_done.Wait();
        m_done.Reset();
    }
}

std::uint32_t CFrameWorker::ThreadLoop(void* argument) {
    auto* worker = static_cast<CFrameWorker*>(argument);
    while (worker->m_running) {
        worker->m_start.Wait();
        worker->m_start.Reset();
        if (worker->m_running) {
            worker->m_work(worker->m_argument);
        }
        worker->m_done.Set();
    }
    return 0;
}

CFrameWorker& GetUpdateWorker() {
    return g_updateWorker;
}
CFrameWorker& GetRenderWorker() {
    return g_renderWorker;
}

void StartFrameWorkers() {
    g_updateWorker.Start(UpdateFrameProc);
    g_renderWorker.Start(RenderFrameProc);
}

void StopFrameWorkers() {
    g_updateWorker.Stop();
    g_renderWorker.Stop();
}

void SyncFrame() {
    PreFrame();
    SyncRenderSettingsEditor(g_editorState, g_editorDrawState);
    // The frame factor is final for this frame: take the draw side's copy of what the update will compute.
    Vyxlib::TakeDrawFrameTime(Vyxlib::GetFrameFactor());
    if (g_renderWorker.IsRunning()) {
        MoveContext(false);
    }
    g_updateWorker.Kick();
    g_renderWorker.Kick();
    g_updateWorker.WaitDone();
    g_renderWorker.WaitDone();
}

std::uint32_t UpdateFrameProc(void*) {
    const float gameClock = Vyxlib::StepGameTime(Vyxlib::GetFrameFactor());
    // The shader clock takes the value derived from the 64-bit count (marking the Color group dirty);
    // the sync phase hands the update side's constants to the draw side.
    GetUpdateShaderParams().SetComponent(&ShaderGroupColor::m_SasParameter, 0, gameClock);
    // Before the game reads the pad: while shown, the editor takes the frame's input.
    UpdateRenderSettingsEditor(g_editorState);
    // The sound kit's server tick and the playback records, while the sound wrapper is up.
    CriLib::CSound::UpdateFrame();
    if (IsActive() && g_pControl != nullptr) {
        Vyxlib::CTask::UpdateTree(g_pControl);
    }
    // Also while inactive, so the next frame's game logic sees the input read at the end of this one.
    StepPadScript();
    Vyxlib::UpdateInput();
    CGameCom::UpdateInputMode();
    return 0;
}

std::uint32_t RenderFrameProc(void*) {
    MoveContext(true);
    Fx::FrameLibrary();
    // Without a device (the engine not started) only the draw walk runs.
    Vyxlib::CDeferredRenderDevice device;
    const bool composing = device.GetContext() != nullptr && IsPostEffectsCreated();
    if (composing) {
        Vyxlib::ResetRenderStates();
        if (!IsPostEffectActive()) {
            BeginPostEffectFrame(&device);
        }
        // The slot table's targets cleared to (0, 0, 0, 1), depth 1, stencil 0, alpha reference 0.
        Vyxlib::ApplyRenderTargets(&device);
        ClearRenderTargets(0.0f, 0.0f, 0.0f, &device);
        ClearDepth(1.0f, &device);
    }
    Vyxlib::RenderTargetStack() = {};
    if (g_pControl != nullptr) {
        Vyxlib::CTask::DrawTree(g_pControl);
    }
    if (composing && IsPostEffectActive()) {
        FinishFrameTargets(&device);
    }
    if (composing) {
        DrawRenderSettingsEditor(g_editorDrawState, kEditorX, kEditorY, &device);
    }
    MoveContext(false);
    return 0;
}
