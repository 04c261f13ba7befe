#pragma once
// A stand-in for the beach top menu in the hub's slot 0: what the menu does with the room's casts. It
// loads the members' files, creates five characters and the room models, registers and updates the
// characters with its registry, and draws the registry's passes with the outline after pass 2; on request
// it asks for the save scene every frame, freeing its characters in Leave as the menu does when it leaves
// for the data room, holds its characters' motions still, or leaves the outline out.

#include "Engine/File/LoadManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/CastRegistryDraw.h"
#include "Menu/Obj/BeachChara.h"
#include "Menu/Obj/BeachModel.h"
#include "Menu/Scene/MenuBase.h"
#include "Ui/CommonUiCtrl.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleHubRoom.h"

#include <atomic>
#include <memory>

namespace hubtest {

class StandInBeach : public CMenuBase {
public:
    std::int32_t Init() override {
        CMenuBase::Init();
        m_registry->Init();
        return 0;
    }
    void Release() override {
        m_charas.ExitAll();
        m_models.ExitAll();
        m_registry->Exit();
    }
    void Enter() override {
        m_show3D = 1;
        // As the menu's opening: the doors the hub shut for the load open again.
        if (CCommonUiCtrl& ui = GetCommonUiCtrl(); ui.IsSetUp() && ui.GetFusuma()->IsActive()) {
            ui.EndLoading();
        }
        if (!m_requested) {
            m_requested = true;
            for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
                CLoadManager::RequestLoad(file.id, 7);
            }
            for (const std::int32_t chara : sampledata::kSampleMembers) {
                for (const sampledata::SampleFileBytes& file :
                     sampledata::SampleCharacterFilesAs(chara, chara == 97 ? 239 : chara)) {
                    CLoadManager::RequestLoad(file.id, 7);
                }
            }
        }
        m_loaded = m_charas.GetFreeIndex() != 0;
        // As the menu's Enter: characters about to be built start from their reset (the outline pass
        // draws only a reset cast).
        if (!m_loaded) {
            m_charas.ResetAll();
        }
    }
    // As the beach top menu leaving for the data room: the characters are freed (in the sync walk,
    // where the render worker draws nothing) and built again at the next Enter.
    void Leave() override {
        m_charas.ExitAll();
        m_registry->ResetRegist();
    }
    std::int32_t Update() override {
        CCameraCtrl* ctrl = CCameraCtrl::GetActive();
        if (ctrl != nullptr && ctrl->m_pRequestCamera != nullptr) {
            CActCamera& camera = *ctrl->m_pRequestCamera;
            camera.SetView({0.0f, 3.0f, 9.0f, 1.0f}, {0.0f, 1.2f, -4.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
            camera.SetAspect(16.0f / 9.0f);
            camera.Calc(1.0f);
        }
        if (!m_loaded) {
            if (!CLoadManager::IsLoadEnd()) {
                return 0;
            }
            // Each stands where its menu motion puts it, in front of the hut.
            for (std::int32_t p = 0; p < 5; ++p) {
                m_charas.Create(0, p);
            }
            if (m_models.GetCount() == 0) {
                m_models.CreateForSchool(0);
            }
            m_loaded = true;
        }
        m_charas.RegistAll(*m_registry);
        m_registry->Update(m_hold.load() ? 0.0f : 1.0f, ctrl != nullptr ? ctrl->GetCamera() : nullptr);
        m_registry->HitAsideMove();
        if (m_switchEveryFrame) {
            m_command = MENU_COMMAND_CHANGE;
            m_target = MENU_SCENE_ROOMSAVE;
            return 1;
        }
        return 0;
    }
    void MainSync() override {
        m_registry->MainSync();
        m_registry->ResetRegist();
    }
    void DrawPass0() override {
        CCameraCtrl* ctrl = CCameraCtrl::GetActive();
        m_draw->SetDrawCamera(ctrl != nullptr ? ctrl->GetCamera() : nullptr);
        m_draw->DrawPass0();
        m_passes.fetch_add(1);
        // Counts the frames that drew characters.
        if (m_registry->GetPrevCount() > 0) {
            m_draws.fetch_add(1);
        }
    }
    void DrawPass1() override { m_draw->DrawPass1(); }
    void DrawPass2() override {
        m_draw->DrawPass2();
        // As the beach top menu: the registry's outline pass after pass 2.
        if (m_outline.load()) {
            m_draw->DrawExtra();
        }
    }

    BeachModelSet& Models() { return m_models; }

    CBeachCharaCtrl m_charas;
    BeachModelSet m_models;
    std::unique_ptr<CActCastThreadCtrl> m_registry = std::make_unique<CActCastThreadCtrl>();
    std::unique_ptr<CCastRegistryDraw<CActCast>> m_draw =
        std::make_unique<CCastRegistryDraw<CActCast>>(*m_registry);
    bool m_requested = false;
    std::atomic<bool> m_loaded{false};
    std::atomic<int> m_draws{0};  // passes that drew characters
    std::atomic<int> m_passes{0}; // every pass 0
    std::atomic<bool> m_switchEveryFrame{false};
    std::atomic<bool> m_outline{true}; // read by the render worker
    std::atomic<bool> m_hold{false};   // the characters' motions stand still
};

} // namespace hubtest
