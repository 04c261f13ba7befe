/*
 * Shows a two-way save or load choice over the room and runs the chosen request to its end. Update
 * drives the states: Input starts a request, PollRequest holds the state until the request and any
 * failure window are done, and the menu then takes input again. A load that succeeds instead sets
 * the story command and closes the menu, sharing the closing states with the cancel button. The
 * widget m_top may be updated and synced only while m_uiLive is set, and Draw2D goes by the copy
 * that MainSync makes of it.
 */
#include "Menu/Scene/MenuRoomSave.h"

#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Task/TaskCommon.h"
#include "Menu/Scene/MenuBeachQVX.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Task/TaskTitle.h"
#include "Menu/Ui/TitleUi.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr FileId kModelPack = 9255;
constexpr FileId kLayoutFile = 14353;
constexpr std::int32_t kLayout = 4;

constexpr std::int32_t kTextHowTo = 1089;
constexpr std::int32_t kTextWorking = 1210;
constexpr std::int32_t kWindowTitle = 8;
constexpr std::int32_t kVoiceEnter = 89;
constexpr std::int32_t kVoiceSave = 90;
constexpr std::int32_t kVoiceLoad = 91;

void SetHowTo(std::int32_t text) {
    GetCommonUiCtrl().SetHowTo(Vyxlib::GetSystemText(0, text));
}

void PlayVoice(std::int32_t voice) {
    PlayMenuVoice(GetGameWork().sysVoiceChara, voice);
}

} // namespace

// The draw copy m_drawUiLive is left alone here; it changes only in MainSync.
void CMenuRoomSave::ClearWork() {
    m_state = 0;
    m_uiLive = 0;
    m_failureShown = 0;
}

std::int32_t CMenuRoomSave::Init() {
    m_target = 0;
    m_command = 0;
    m_top.Init();
    ClearWork();
    SetBeachScene(nullptr);
    return 0;
}

void CMenuRoomSave::Release() {
    ClearWork();
    m_top.Exit();
}

void CMenuRoomSave::Enter() {
    ClearWork();
    m_show3D = 1;
    UpdateBeach();
    m_top.Init();
    m_top.SetUp(kLayout, kModelPack, kLayoutFile, false);
    // Set only after SetUp, since this flag lets Update and MainSync use the widget.
    m_uiLive = 1;
    PlayVoice(kVoiceEnter);
}

void CMenuRoomSave::Leave() {
    m_top.Exit();
    ClearWork();
}

// Returns true once, when the request is over and result can be used. A failure takes longer: the
// call that sees it opens the window and returns false, later calls return false while the window
// is up, and the call after it has closed returns true with result 2.
bool CMenuRoomSave::PollRequest(std::int32_t& result) {
    // While a failure is being told, the request is not polled again; its outcome is already known
    // to be 2.
    if (m_failureShown != 0) {
        if (IsSaveFailureShown()) {
            return false;
        }
        m_failureShown = 0;
        result = 2;
        return true;
    }
    result = CGameSaveCtrl::UpdateRequest();
    if (result == 0) {
        return false;
    }
    // Replaces the working text set by Input, on success, failure and cancel alike.
    SetHowTo(kTextHowTo);
    ISaveSlotWidget* list = CGameSaveCtrl::GetSlotWidget();
    // Result 2 covers both a failure and a cancelled slot list. Without a list widget it counts as
    // a failure.
    if (result == 2 && (list == nullptr || !list->IsCancelled())) {
        // A failed write or read is told; a cancelled slot list is not a failure.
        platform::os::DebugPrint("CMenuRoomSave: the %s failed\n", m_state == 3 ? "save" : "load");
        ShowSaveFailure(CTaskTitleQVX::kSaveFailedText);
        m_failureShown = 1;
        return false;
    }
    return true;
}

void CMenuRoomSave::Input() {
    const Vyxlib::CPad pad(0);
    std::uint32_t pressed = pad.m_pressed;
    std::int32_t pointed = m_top.GetItem();
    // The hit test starts from the current item and may change pointed. A hit on the item already
    // selected acts as Cross, while a hit on the other one only moves the selection, so it takes a
    // second hit to confirm.
    if (HitTestPointerList(pointed, kHitAreaFirst, CSaveLoadTopUiQVX::kItemCount, kUiSeCursor)) {
        if (pointed == m_top.GetItem()) {
            pressed |= Vyxlib::kPadCross;
        }
    }
    if (pointed != m_top.GetItem()) {
        m_top.SetSelect(pointed);
    }
    // Circle is tested first, so it wins when both buttons arrive in the same frame.
    if ((pressed & Vyxlib::kPadCircle) != 0) {
        RequestUiSe(kUiSeCancel);
        m_state = 6;
        return;
    }
    if ((pressed & Vyxlib::kPadCross) == 0) {
        return;
    }
    RequestUiSe(kUiSeDecide);
    // Input stays off during the request; state 1 turns it on again when the menu returns.
    m_top.SetEnableInput(false);
    if (m_top.GetItem() == 0) {
        PlayVoice(kVoiceSave);
        CGameSaveCtrl::RequestGameSave(true);
        m_state = 3;
    } else {
        PlayVoice(kVoiceLoad);
        CGameSaveCtrl::RequestGameLoad();
        m_state = 5;
    }
    SetHowTo(kTextWorking);
}

std::int32_t CMenuRoomSave::Update() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    std::int32_t result = 0;
    std::int32_t answer = 0;
    switch (m_state) {
    case 0:
        OpenWindowTitle(kWindowTitle);
        ui.OpenHowTo(Vyxlib::GetSystemText(0, kTextHowTo));
        m_top.Open();
        SetMenuBlur(true);
        m_state = 1;
        break;
    case 1:
        // Reached after opening and again after each request that keeps the menu open. Input waits
        // until the widget reports that it is waiting.
        if (m_top.GetState() == kUiWaiting) {
            m_top.SetEnableInput(true);
            SetPointerScreen(kPointerScreen);
            m_state = 2;
        }
        break;
    case 2:
        Input();
        break;
    case 3:
        if (PollRequest(result)) {
            // Saved, failed or cancelled, a save leads back to the menu.
            m_state = 1;
        }
        break;
    case 5:
        if (PollRequest(result)) {
            // Results 1 and -1 go on to the story; a failed or cancelled load, result 2, returns
            // to the menu.
            m_state = result == 1 || result == -1 ? 7 : 1;
        }
        break;
    case 6:
        CloseCommonWidget(kComUiWindowTitle);
        CloseCommonWidget(kComUiHowTo1);
        m_top.Close();
        SetMenuBlur(false);
        m_state = 9;
        break;
    case 7:
        m_command = MENU_COMMAND_STORY;
        // The school is read after the load has ended, so it is taken from the game work as it
        // stands then.
        GetPlayWork().storySchool = GetGameWork().school;
        ui.StartLoading();
        m_state = 8;
        break;
    case 8:
        // The menu stays up until the loading screen reports ready, and only then takes the normal
        // closing path through state 6.
        if (ui.IsFusumaReady()) {
            SetMenuBlur(false);
            m_state = 6;
        }
        break;
    case 9:
        // The widget is kept live until its closing has finished. The scene ends one Update later,
        // so a MainSync in between can pass the cleared flag to the draw side.
        if (!m_top.IsActive()) {
            m_uiLive = 0;
            m_state = 10;
        }
        break;
    default:
        (void)answer;
        // State 10 has no case of its own and ends here, before the widget and room updates below.
        return 1;
    }
    if (m_uiLive != 0) {
        m_top.Update(BootScreen::FrameFactor());
    }
    UpdateBeach();
    return 0;
}

void CMenuRoomSave::MainSync() {
    if (m_uiLive != 0) {
        m_top.UpdateLayout();
    }
    // Copied after the layout update, so Draw2D works from the flag as it stood at this sync.
    m_drawUiLive = m_uiLive;
    if (auto* beach = dynamic_cast<CMenuBeachQVX*>(Host()); beach != nullptr) {
        beach->HostMainSync();
    }
}

void CMenuRoomSave::Draw2D() {
    Vyxlib::CImmediateRenderDevice device;
    DrawMenuBlur(0, &device);
    if (m_drawUiLive != 0) {
        m_top.Draw();
    }
}
