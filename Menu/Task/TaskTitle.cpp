/*
 * Runs the title as a step machine: Update acts on m_step, from finding saves and loading
 * resources through the logo and menu to a load, a new game or quitting. Save work is requested in
 * one step and polled with CGameSaveCtrl::UpdateRequest in a wait step, where 0 means still
 * running and 1 success. A failure parks the steps until its message closes. Leaving needs a sync
 * that hides the pages for the render worker; the destructor then frees the resources and picks
 * the next scene. The free functions apply a school choice and report failed saves.
 */
#include "Menu/Task/TaskTitle.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/MsgLayoutParam.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/Control.h"
#include "Menu/Task/BootScreen.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr std::int32_t kLoadCategory = 7;
constexpr float kFadeFrames = 60.0f;

struct SchoolExit {
    std::int32_t clearedBit; // story cleared: straight to the hub; -1 none
    std::int32_t mission;    // the first story mission; -1 none
    std::int32_t demoBit;    // start demo seen
};
// Indexed by GameWork::school. Schools 0 and 1 have a story to start or resume; schools 2 and 3
// have neither mission nor cleared bit, so they only choose between the start demo and scene 13.
constexpr SchoolExit kSchoolExits[4] = {
    {13445, 0, 14244}, {13446, 41, 14245}, {-1, -1, 14246}, {-1, -1, 14247}};
constexpr std::uint32_t kSchoolProgress[4] = {0, 0, 0x100, 0x200};

void CloseHowTo() {
    if (CComUiBase* howTo = GetCommonUiCtrl().GetWidget(kComUiHowTo1); howTo != nullptr && howTo->IsActive()) {
        howTo->Close();
    }
}

void ShowAutoSaveIcon(bool open) {
    if (CComUiBase* icon = GetCommonUiCtrl().GetWidget(kComUiAutoSave); icon != nullptr) {
        if (open) {
            icon->Open();
        } else {
            icon->Close();
        }
    }
}

} // namespace

void ShowSaveFailure(std::int32_t textId) {
    const CMsgLayoutParam param;
    GetCommonUiCtrl().RequestMessage(param, Vyxlib::GetSystemText(0, textId));
}

// Looks at the shared message window, so whatever message is active there counts as shown. A
// common UI that is not set up, or a missing window, reads as not shown, which lets a waiting
// screen go on instead of hanging.
bool IsSaveFailureShown() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    return ui.IsSetUp() && ui.GetMessage() != nullptr && ui.GetMessage()->IsActive();
}

// Called once a frame after a save request. A successful save returns true on the call that sees
// its end; a failed one returns false on that call, then true once the window is gone.
bool CSaveEndWait::Finished(const char* owner, const char* what) {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (m_failureShown) {
        if (IsSaveFailureShown()) {
            return false;
        }
        m_failureShown = false;
        return true;
    }
    const std::int32_t result = CGameSaveCtrl::UpdateRequest();
    if (result == 0) {
        return false;
    }
    if (result == 2) {
        // A failed save is not a finished one: the player is told before the screen goes on.
        platform::os::DebugPrint("%s: the %s save failed\n", owner, what);
        ShowSaveFailure(CTaskTitleQVX::kSaveFailedText);
        // Without the common UI no window can open, so the flag stays false and the failed save
        // counts as finished at once.
        m_failureShown = ui.IsSetUp();
        return !m_failureShown;
    }
    return true;
}

// The start characters lie five apart, so school 2 starts with character 10. A value outside 0 to
// 3, such as -1, gives character 0.
std::int32_t SchoolStartChara(std::int32_t school) {
    return school >= 0 && school <= 3 ? school * 5 : 0;
}

void ApplyNewGameSchool(std::int32_t school) {
    GameWork& game = GetGameWork();
    game.school = school;
    game.currentChara = SchoolStartChara(school);
    if (school >= 2 && school <= 3) {
        game.progress |= kSchoolProgress[school];
    }
    // The voice follows the new character only when the current one is locked; currentChara must
    // be set before this.
    if (!CGameCom::IsUnlock(game.sysVoiceChara)) {
        game.sysVoiceChara = static_cast<std::int16_t>(game.currentChara);
    }
}

// Not a plain query: it can set the mission, the stage and the current character and mark the demo
// as seen, so a second call can answer differently. School 1 with bit 14245 unset selects mission
// 41, sets the bit and returns 20; the next call returns 15. With bit 13446 set and testCleared
// true it returns 13 before writing anything.
std::int32_t DecideTitleExitScene(bool testCleared) {
    GameWork& game = GetGameWork();
    if (game.school < 0 || game.school > 3) {
        return -1;
    }
    const SchoolExit& exit = kSchoolExits[game.school];
    if (testCleared && exit.clearedBit >= 0 && CGameCom::IsUnlock(exit.clearedBit)) {
        return 13;
    }
    if (exit.mission >= 0) {
        CMissionCtrl::SetMission(exit.mission);
        // The school's first mission plays on its record's stage once its story reaches the battle.
        GetPlayWork().stageId = CMissionCtrl::GetInfoStageID(0);
        std::int32_t count = 0;
        if (const MissionInfo* info = CMissionCtrl::GetInfo(0, exit.mission, &count);
            info != nullptr && count > 0) {
            game.currentChara = info->chara[0];
        }
        if (CGameCom::IsUnlock(exit.demoBit)) {
            return 15;
        }
        CGameCom::SetUnlock(exit.demoBit, true);
        return 20;
    }
    // Schools 2 and 3 arrive here: school 2 returns 20 on its first visit, sets bit 14246 and
    // returns 13 from then on.
    if (CGameCom::IsUnlock(exit.demoBit)) {
        return 13;
    }
    CGameCom::SetUnlock(exit.demoBit, true);
    return 20;
}

// ExitTitle frees resources and changes the game work, so it runs only for a task whose Init ran.
CTaskTitleQVX::~CTaskTitleQVX() {
    if (m_started) {
        ExitTitle();
    }
}

std::uint32_t CTaskTitleQVX::Init() {
    m_step = TitleStep::kFindSaves;
    m_newGameSchool = -1;
    m_newGame = 0;
    m_started = true;
    m_menuOpenedEarly = false;
    m_failuresShown = 0;
    m_failureOpen = false;
    m_logo.Init();
    m_menu.Init();
    m_version.Init();
    m_information.Init();
    m_schoolSelect.Init();
    CGameCom::ApplySoundVolume();
    CGameCom::InitGameWork();
    // The content set is part of every new game (it unlocks the two extra schools among others).
    CGameCom::ApplyContentSet();
    CGameCom::SetupStaticData();
    // Call site for the sound layer: its context value 2; and the menu blur mode cleared.
    return Vyxlib::kTaskRun;
}

void CTaskTitleQVX::UpdateLayouts() {
    const float frameFactor = BootScreen::FrameFactor();
    m_logo.Update(frameFactor);
    m_version.Update(frameFactor);
    m_menu.Update(frameFactor);
    m_information.Update(frameFactor);
    m_schoolSelect.Update(frameFactor);
}

// Stores the step to go on with at once, but m_failureOpen makes Update hold it until the window
// closes. Without the common UI the window never counts as shown, so the step runs on the next
// Update.
void CTaskTitleQVX::ShowFailure(const char* what, TitleStep next) {
    platform::os::DebugPrint("CTaskTitleQVX: %s failed\n", what);
    ShowSaveFailure(kSaveFailedText);
    ++m_failuresShown;
    m_step = next;
    m_failureOpen = true;
}

// Reads the slots again after a failed load or save, since the menu's earlier answer may no longer
// hold. One valid slot is enough for the continue entry; a list that cannot be read counts as no
// save.
void CTaskTitleQVX::RefreshContinue() {
    SaveSlotSummary slots[kGameSaveSlots];
    bool any = false;
    if (CGameSaveCtrl::LoadSaveList(slots)) {
        for (const SaveSlotSummary& slot : slots) {
            any = any || slot.valid;
        }
    }
    m_menu.SetHasSaveData(any);
}

void CTaskTitleQVX::RequestSystemSave() {
    GetSystemWork().version = CFileNameInfo::GetDataVersion();
    CGameSaveCtrl::RequestSystemSave();
}

std::uint32_t CTaskTitleQVX::Update() {
    // The next step waits for the player to close the failure's message: the menu would take the same
    // press.
    if (m_failureOpen) {
        // Only the layouts move while the message is up; on the Update that finds it closed, the
        // pending step runs in the same call.
        m_failureOpen = IsSaveFailureShown();
        if (m_failureOpen) {
            UpdateLayouts();
            return Vyxlib::kTaskRun;
        }
    }
    // Save requests are made one after another: a step that starts one is followed by the wait
    // step that sees its end, because UpdateRequest takes no argument saying which request is
    // meant.
    switch (m_step) {
    case TitleStep::kFindSaves:
        // The requests are made once here; falling through polls the save search in the same
        // frame, and later frames enter at kWaitSaves.
        CGameSaveCtrl::RequestFindGameData();
        CLoadManager::RequestLoad(kLogoResource, kLoadCategory);
        CLoadManager::RequestLoad(kTextures, kLoadCategory);
        CLoadManager::RequestLoad(kSchoolTextures, kLoadCategory);
        m_step = TitleStep::kWaitSaves;
        [[fallthrough]];
    case TitleStep::kWaitSaves:
        if (const std::int32_t result = CGameSaveCtrl::UpdateRequest(); result != 0) {
            m_saveFound = result == 1 ? 1 : 0;
            m_menu.SetHasSaveData(result == 1);
            m_step = TitleStep::kSetUp;
        }
        break;
    case TitleStep::kSetUp:
        if (CLoadManager::IsLoadEnd()) {
            // A layout that cannot be built stays hidden; the logo's then ends its opening at once and
            // the menu opens without waiting for it.
            (void)m_logo.SetUp(kLogoLayout, kLogoResource, kTextures, true);
            (void)m_menu.SetUp(kMenuLayout, kLogoResource, kTextures, true);
            (void)m_version.SetUp(kVersionLayout, kLogoResource, kTextures, true);
            (void)m_information.SetUp(kInformationLayout, kInformationPack, kTextures, true);
            m_schoolSelect.SetUp();
            // Started this early so that kShowLogo can wait until the music is ready; kWaitLogo
            // resumes it when the menu opens.
            CriLib::CSound::Play(kMusic, 0.0f, 1.0f, 1.0f, 0, 0, -1);
            if (CriLib::CSound::IsInitialized()) {
                CDefSound::SetVoiceChara(m_menu.GetVoiceChara(), false, false);
            }
            m_sync = 1;
            m_step = TitleStep::kShowLogo;
        }
        break;
    case TitleStep::kShowLogo:
        if (CriLib::CSound::IsReadyById(kMusic) && CLoadManager::IsLoadEnd()) {
            ScreenFade::ClearFade(0);
            ScreenFade::ClearFade(1);
            m_logo.Open();
            m_version.Open();
            CDefSound::RegisterBank();
            CriLib::CSound::Play(kChime, 0.0f, 1.0f, 1.0f, 1, 0, -1);
            m_step = TitleStep::kWaitLogo;
        }
        break;
    case TitleStep::kWaitLogo: {
        // A logo whose opening ends before frame 300 would never be ready: its end opens the menu too.
        const bool leftOpening = m_logo.IsActive() && !m_logo.IsOpening();
        if (m_logo.IsReadyForMenu() || leftOpening) {
            if (leftOpening && !m_menuOpenedEarly) {
                platform::os::DebugPrint("CTaskTitleQVX: the logo ended its opening at frame %.1f; the menu "
                                         "opens now\n",
                                         static_cast<double>(m_logo.GetFrame()));
                m_menuOpenedEarly = true;
            }
            m_menu.Open();
            PlayMenuVoice(m_menu.GetVoiceChara(), 0);
            CriLib::CSound::ResumeById(kMusic);
            m_step = TitleStep::kMenu;
        }
        break;
    }
    case TitleStep::kMenu:
        // Every decision closes the menu below, so a path that comes back has to pass through
        // kReopenMenu, which opens it and enables its input again.
        if (m_menu.IsDecided()) {
            // The decided entry's value, not the cursor's place: the entries move with the save data.
            switch (m_menu.GetDecidedEntry()) {
            case kTitleNewGame:
                m_step = TitleStep::kNewGame;
                break;
            case kTitleContinue:
                m_step = TitleStep::kContinue;
                break;
            case kTitleInformation:
                m_step = TitleStep::kOpenNotice;
                break;
            case kTitleQuit:
                RequestQuit();
                m_step = TitleStep::kEnd;
                break;
            default:
                break;
            }
            m_menu.Close();
        }
        break;
    case TitleStep::kReopenMenu:
        m_menu.Open();
        m_menu.EnableInput();
        m_step = TitleStep::kMenu;
        break;
    case TitleStep::kOpenNotice:
        m_information.Open();
        m_step = m_information.IsActive() ? TitleStep::kWaitNotice : TitleStep::kReopenMenu;
        break;
    case TitleStep::kWaitNotice:
        if (!m_information.IsActive()) {
            m_step = TitleStep::kReopenMenu;
        }
        break;
    case TitleStep::kContinue:
        CGameSaveCtrl::RequestGameLoad();
        GetCommonUiCtrl().OpenHowTo(Vyxlib::GetSystemText(0, kHowToWorking));
        m_step = TitleStep::kWaitLoad;
        [[fallthrough]];
    case TitleStep::kWaitLoad:
        if (const std::int32_t result = CGameSaveCtrl::UpdateRequest(); result != 0) {
            CloseHowTo();
            if (result == 1) {
                RequestSystemSave();
                m_step = TitleStep::kWaitLoadSystemSave;
            } else {
                RefreshContinue();
                ShowFailure("the game load", TitleStep::kReopenMenu);
            }
        }
        break;
    case TitleStep::kWaitLoadSystemSave:
        if (const std::int32_t result = CGameSaveCtrl::UpdateRequest(); result != 0) {
            // Read after the load, so it is the loaded game's school: a save made before a school
            // was chosen has a negative one and goes to the school select. Both results below lead
            // to the same step.
            const TitleStep next = GetGameWork().school >= 0 ? TitleStep::kFadeOut : TitleStep::kSchoolSelect;
            if (result == 1) {
                m_step = next;
            } else {
                // The game is loaded: a full or read-only disk is told once and the game goes on (its
                // saves are refused with their own message), rather than never letting the player in.
                ShowFailure("the system save after the load", next);
            }
        }
        break;
    case TitleStep::kNewGame:
        CGameSaveCtrl::RequestGameSave(true);
        GetCommonUiCtrl().OpenHowTo(Vyxlib::GetSystemText(0, kHowToWorking));
        m_step = TitleStep::kWaitNewGameSave;
        [[fallthrough]];
    case TitleStep::kWaitNewGameSave:
        if (const std::int32_t result = CGameSaveCtrl::UpdateRequest(); result != 0) {
            CloseHowTo();
            if (result == 1) {
                RequestSystemSave();
                m_saveFound = 1;
                m_step = TitleStep::kWaitNewGameSystemSave;
            } else {
                RefreshContinue();
                ShowFailure("the new game's save", TitleStep::kReopenMenu);
            }
        }
        break;
    case TitleStep::kWaitNewGameSystemSave:
        if (const std::int32_t result = CGameSaveCtrl::UpdateRequest(); result != 0) {
            // Unlike after a load, a failed system save here returns to the menu, with the
            // continue entry read again from the slots.
            if (result == 1) {
                m_menu.SetHasSaveData(true);
                m_step = TitleStep::kSchoolSelect;
            } else {
                RefreshContinue();
                ShowFailure("the system save after the new game", TitleStep::kReopenMenu);
            }
        }
        break;
    case TitleStep::kSchoolSelect:
        m_schoolSelect.SetMode(1);
        m_schoolSelect.SetDimOverlay(true);
        m_schoolSelect.SetRefuseCurrent(false);
        m_schoolSelect.Open();
        m_step = TitleStep::kWaitSchoolSelect;
        // An opened select is left for the following frames. If it did not become active, the
        // fall-through takes the wait step at once, which reopens the menu unless a school is
        // decided.
        if (m_schoolSelect.IsActive()) {
            break;
        }
        [[fallthrough]];
    case TitleStep::kWaitSchoolSelect:
        if (!m_schoolSelect.IsActive()) {
            if (m_schoolSelect.IsDecided()) {
                m_newGameSchool = m_schoolSelect.GetChosenSchool();
                m_newGame = 1;
                ApplyNewGameSchool(m_newGameSchool);
                m_step = TitleStep::kAutoSave;
            } else {
                m_step = TitleStep::kReopenMenu;
            }
        }
        break;
    case TitleStep::kAutoSave:
        CGameSaveCtrl::RequestAutoSave();
        ShowAutoSaveIcon(true);
        m_step = TitleStep::kWaitAutoSave;
        break;
    case TitleStep::kWaitAutoSave:
        if (const std::int32_t result = CGameSaveCtrl::UpdateRequest(); result != 0) {
            ShowAutoSaveIcon(false);
            // Either way the title goes on to the fade; a failure only delays it until the message
            // has been closed.
            if (result == 2) {
                ShowFailure("the auto-save", TitleStep::kFadeOut);
            } else {
                m_step = TitleStep::kFadeOut;
            }
        }
        break;
    case TitleStep::kFadeOut:
        ScreenFade::RaiseFade(0, kFadeFrames, 1.0f, 0, true);
        m_step = TitleStep::kWaitFadeOut;
        break;
    case TitleStep::kWaitFadeOut:
        // The pages close only behind a fully opaque fade, so the player does not see them vanish.
        if (BootScreen::IsOpaqueDone()) {
            m_logo.Close();
            m_menu.Close();
            m_version.Close();
            m_step = TitleStep::kEnd;
        }
        break;
    case TitleStep::kEnd:
        // The render worker may still draw what the last sync walk handed over: the pages are released
        // (on reaping) only once a sync has handed their hidden state over.
        HidePages();
        if (!ArePagesHiddenOnTheDrawSide()) {
            // Leaves without UpdateLayouts, so no page advances between being hidden and being
            // handed over.
            return Vyxlib::kTaskRun;
        }
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    UpdateLayouts();
    return Vyxlib::kTaskRun;
}

void CTaskTitleQVX::HidePages() {
    m_logo.SetState(kUiHidden);
    m_menu.Close();
    m_version.SetState(kUiHidden);
    m_information.SetState(kUiHidden);
}

// Checks the states the last Sync handed over, not the update side's, which HidePages has already
// changed.
bool CTaskTitleQVX::ArePagesHiddenOnTheDrawSide() const {
    return m_logo.GetDrawState() == kUiHidden && m_menu.GetDrawState() == kUiHidden &&
           m_version.GetDrawState() == kUiHidden && m_information.GetDrawState() == kUiHidden;
}

// Runs from the destructor. The pages exit before the resources their layouts came from are freed.
// The scene is decided here, after any school choice has been applied, and a negative answer
// leaves the pending scene alone.
void CTaskTitleQVX::ExitTitle() {
    m_logo.Exit();
    m_menu.Exit();
    m_version.Exit();
    m_information.Exit();
    m_schoolSelect.Exit();
    CResManager::FreeData(kLogoResource);
    CResManager::FreeData(kTextures);
    CResManager::FreeData(kSchoolTextures);
    CriLib::CSound::StopById(kMusic);
    if (const std::int32_t next = DecideTitleExitScene(); next >= 0) {
        SetNextScene(next);
    }
    // kFadeOut left channel 0 raised; zeroing value and target together leaves no fade to run on
    // into the next scene.
    ScreenFade::GetFadeChannels().value[0] = 0.0f;
    ScreenFade::GetFadeChannels().target[0] = 0.0f;
    ScreenFade::GetFadeChannels().colour[0] = 0;
    ScreenFade::GetFadeChannels().flags[0] = 0;
    m_step = TitleStep::kFindSaves;
    m_newGameSchool = -1;
    m_newGame = 0;
}

void CTaskTitleQVX::Sync() {
    // Relaxed order is enough for both flags because the workers wait during the sync walk, and
    // that wait orders the page data.
    m_drawMenu.store(m_menu.IsActive(), std::memory_order_relaxed);
    m_drawPages.store(true, std::memory_order_relaxed);
    m_logo.Sync();
    m_menu.Sync();
    m_version.Sync();
    m_information.Sync();
    m_schoolSelect.Sync();
}

void CTaskTitleQVX::Draw() {
    // Until a sync walk has handed the pages over they are being set up on the update worker.
    if (!m_drawPages.load(std::memory_order_relaxed)) {
        return;
    }
    m_logo.Draw();
    m_menu.Draw();
    m_information.Draw();
    m_version.Draw();
    // The school select is drawn over the title.
    m_schoolSelect.Draw();
}
