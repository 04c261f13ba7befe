/*
 * Loads the system data at boot, creates it when the load does not succeed, and moves on to scene
 * 4 either way.
 */
#include "Menu/Task/TaskFirstCheck.h"

#include "Engine/File/FileNameInfo.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Task/Control.h"

std::uint32_t CTaskFirstCheck::Init() {
    m_step = 0;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskFirstCheck::Update() {
    switch (m_step) {
    case 0:
        CGameSaveCtrl::RequestSystemLoad();
        m_step = 1;
        break;
    case 1: {
        const std::int32_t result = CGameSaveCtrl::UpdateRequest();
        if (result != 0) {
            // 0 means the request is still running. Only 1 skips the creation; any other result
            // leads to step 6.
            m_step = result == 1 ? 8 : 6;
        }
        break;
    }
    case 6:
        // Set before the creation is requested, so the data version is already in the system work
        // by then.
        GetSystemWork().version = CFileNameInfo::GetDataVersion();
        CGameSaveCtrl::RequestSystemCreate();
        m_step = 7;
        break;
    case 7:
        // A failed creation is not shown: the boot goes on to the logos.
        if (CGameSaveCtrl::UpdateRequest() != 0) {
            m_step = 8;
        }
        break;
    case 8:
        SetNextScene(4);
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    return Vyxlib::kTaskRun;
}
