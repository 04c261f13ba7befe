/*
 * Steps the school list from set-up to its answer, then counts a short tail before Update returns
 * 1. Enter must come before Update, since it initialises the list and raises m_uiLive. MainSync
 * turns the live state into m_drawUiLive, the one flag Draw2D looks at.
 */
#include "Menu/Scene/MenuSchoolSelect.h"

#include "Game/Global/GameWork.h"
#include "Menu/Scene/MenuBeachQVX.h"
#include "Menu/Task/BootScreen.h"
#include "Ui/CommonUiCtrl.h"

std::int32_t CMenuSchoolSelect::Init() {
    m_state = 0;
    m_timer = 0.0f;
    m_uiLive = 0;
    SetBeachScene(nullptr);
    m_target = 0;
    m_command = 0;
    m_show3D = 1;
    return 0;
}

void CMenuSchoolSelect::Enter() {
    m_ui.Init();
    m_state = 0;
    m_uiLive = 1;
    m_timer = 0.0f;
    UpdateBeach();
}

void CMenuSchoolSelect::Leave() {
    m_ui.Exit();
}

std::int32_t CMenuSchoolSelect::Update() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    switch (m_state) {
    case 0:
        m_state = 1;
        break;
    case 1:
        m_ui.SetUp();
        m_state = 2;
        break;
    case 2:
        // Over the room: no dimming, and the school in force cannot be chosen again.
        m_ui.SetDimOverlay(false);
        m_ui.SetRefuseCurrent(true);
        m_ui.Open();
        m_state = 3;
        break;
    case 3:
        if (m_ui.IsActive()) {
            break;
        }
        m_timer = 0.0f;
        // Closed without a decision: no doors are started and m_command is left as it was, so only
        // the tail remains.
        if (!m_ui.IsDecided()) {
            m_uiLive = 0;
            m_state = 6;
            break;
        }
        if (m_ui.GetChosenSchool() != GetGameWork().school) {
            m_command = MENU_COMMAND_STORY;
            GetPlayWork().storySchool = m_ui.GetChosenSchool();
        }
        ui.StartLoading();
        m_state = 5;
        break;
    case 5:
        // The room and the list stay up until the doors are ready, so they are seen until
        // something covers them.
        if (ui.IsFusumaReady()) {
            m_show3D = 0;
            m_uiLive = 0;
            m_state = 6;
        }
        break;
    default:
        // State 6 counts here. At a factor of 1.0 the timer reads 10.0 after ten updates, which
        // does not pass the test, so the eleventh returns 1.
        m_timer += BootScreen::FrameFactor();
        if (m_timer > 10.0f) {
            return 1;
        }
        break;
    }
    if (m_uiLive != 0 && m_state > 1) {
        m_ui.Update(BootScreen::FrameFactor());
    }
    UpdateBeach();
    return 0;
}

void CMenuSchoolSelect::MainSync() {
    // The layout is drawn only once Update has set it up (state 2 on): its set-up writes what Draw reads.
    const bool shown = m_uiLive != 0 && m_state > 1;
    if (shown) {
        m_ui.UpdateLayout();
    }
    m_drawUiLive = shown ? 1 : 0;
    if (auto* beach = dynamic_cast<CMenuBeachQVX*>(GetBeachScene()); beach != nullptr) {
        beach->HostMainSync();
    }
}

void CMenuSchoolSelect::Draw2D() {
    if (m_drawUiLive != 0) {
        m_ui.Draw();
    }
}
