/*
 * Runs the pause menu as a step machine. Update calls StepMenu, which turns pad and pointer input
 * into changes of m_step, and then swaps finished animations for their loops; several steps wait
 * for those loops before going on. Opening takes both halves: StepMenu only sets the state to
 * kUiOpening, and UpdateLayout then builds the menu through OnOpen and moves the step on.
 * UpdateLayout also fills m_draw, which Draw reads to capture the screen once per opening and to
 * show that picture dimmed behind the menu. Dialogs, help lines and quitting go through
 * replaceable services, and the status and option pages through an IPausePages object.
 */
#include "Ui/Hud/PauseMenuUI.h"

#include "Engine/Effect/ScreenFade.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/MsgLayoutParam.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Resolve.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/GameClock.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/Hud/ActionUiCtrl.h"
#include "Ui/Hud/HudSound.h"
#include "Ui/PointerWork.h"

#include <algorithm>

namespace {

// Codes returned by ReadMenuInput. StepMenu reads the input once per call, before its switch, so
// one code serves whichever step is current.
constexpr std::int32_t kInputStart = 0;
constexpr std::int32_t kInputDecide = 1;
constexpr std::int32_t kInputBack = 2;
constexpr std::int32_t kInputNone = -1;
constexpr std::int32_t kVoiceResume = 10;
constexpr std::int32_t kVoiceRetire = 13;
constexpr std::int32_t kVoiceCreate = 94;
constexpr std::int32_t kVoicePage = 96;
constexpr std::int32_t kEntryAreas = 479;
constexpr std::int32_t kMenuScreen = 15;
constexpr std::int32_t kEnemyScreen = 17;
constexpr std::int32_t kSettingScreen = 18;
constexpr std::int32_t kMissionHowTo = 1106;
constexpr std::int32_t kTrainingHowTo = 1107;

// Not owned here: the pointer is stored as given and may be null, so each use checks it first.
IPausePages* g_pages = nullptr;
// Each callback may be null on its own; the helpers below test the one they need on every call.
PauseMenuServices g_services;

void Ask(std::int32_t table, std::int32_t entry) {
    if (g_services.ask != nullptr) {
        g_services.ask(table, entry);
        return;
    }
    CMsgLayoutParam param;
    param.m_fDim = 0.75f;
    GetCommonUiCtrl().RequestMessage(param, Vyxlib::GetSystemText(table, entry));
}

// StepMenu takes 0 as yes and 1 as no; any other value means that no answer has come yet, and the
// asking step keeps polling.
std::int32_t Answer() {
    return g_services.answer != nullptr ? g_services.answer() : GetCommonUiCtrl().GetMessageResult();
}

// The service takes the plain entry number, while the common UI gets the text looked up from
// system table 0. Without a service and before the common UI is set up, the call does nothing.
void OpenHowTo(std::int32_t entry) {
    if (g_services.openHowTo != nullptr) {
        g_services.openHowTo(entry);
    } else if (GetCommonUiCtrl().IsSetUp()) {
        GetCommonUiCtrl().OpenHowTo(Vyxlib::GetSystemText(0, entry));
    }
}

void SetHowTo(std::int32_t entry) {
    if (g_services.setHowTo != nullptr) {
        g_services.setHowTo(entry);
    } else if (GetCommonUiCtrl().IsSetUp()) {
        GetCommonUiCtrl().SetHowTo(Vyxlib::GetSystemText(0, entry));
    }
}

void CloseHowTo() {
    if (g_services.closeHowTo != nullptr) {
        g_services.closeHowTo();
    }
}

std::int32_t SystemVoiceChara() {
    return GetGameWork().sysVoiceChara;
}

bool IsTraining() {
    return GetPlayWork().gameMode == 1;
}

} // namespace

void SetPausePages(IPausePages* pages) {
    g_pages = pages;
}

IPausePages* GetPausePages() {
    return g_pages;
}

void SetPauseMenuServices(const PauseMenuServices& services) {
    g_services = services;
}

void CPauseMenuUI::OpenHowToEntry(std::int32_t entry) {
    OpenHowTo(entry);
}

void CPauseMenuUI::SetHowToEntry(std::int32_t entry) {
    SetHowTo(entry);
}

CPauseMenuUI::CPauseMenuUI() = default;
CPauseMenuUI::~CPauseMenuUI() = default;

// Returns the menu to its closed state for both Init and Exit. The snapshot target is kept, and
// m_bgLevel and m_overlayHold are left alone because OnOpen sets them at each opening.
void CPauseMenuUI::ResetWork() {
    m_openLatch = 1;
    m_retireText = 0;
    m_step = 0;
    std::fill(std::begin(m_waitParts), std::end(m_waitParts), 0);
    std::fill(std::begin(m_itemEnabled), std::end(m_itemEnabled), 0);
    std::fill(std::begin(m_partShown), std::end(m_partShown), 1);
    m_cursor = 0;
    m_overlayShown = 0;
    m_dimming = 0;
    m_talkAllowed = 1;
    m_spawnLeft = 0;
    m_killAll = 0;
    m_skipText = 1;
    m_busy = 0;
    // Matches no cursor position, so no entry counts as the quit item until OnOpen picks one for
    // the mode.
    m_quitItem = -1;
    m_captured.store(false, std::memory_order_release);
    std::fill(std::begin(m_texts), std::end(m_texts), nullptr);
    m_status = PauseStatus{};
    m_expFraction = 0.0f;
    m_page = kNoPage;
    m_enemyRow = m_settingRow = 0;
    m_controlMode = 0;
    m_enemyLevelIndex = 0;
    m_enemyCount = 1;
    std::fill(std::begin(m_trainingHeader), std::end(m_trainingHeader), 0);
    std::fill(std::begin(m_enemyEntry), std::end(m_enemyEntry), 0);
    m_enemyIndex = 0;
    m_spawnPhase = 0;
    m_spawning = nullptr;
    m_draw = {};
}

void CPauseMenuUI::Init() {
    CUiBase::Init();
    ResetWork();
    if (g_pages != nullptr) {
        g_pages->Init();
    }
}

bool CPauseMenuUI::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool built = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    LookUpAnchors();
    // The clear condition scrolls through its width; Japanese prints it as it stands.
    m_clearFont.SetText("", CGameCom::GetLanguage() == 5 ? MenuFont::kModePlain : MenuFont::kModeScroll, 250);
    if (g_pages != nullptr) {
        g_pages->SetUp();
    }
    // Reports only the result of the base class; the pages' SetUp has no part in it.
    return built;
}

void CPauseMenuUI::Exit() {
    CUiBase::Exit();
    ResetWork();
    if (g_pages != nullptr) {
        g_pages->Exit();
    }
}

// Checks the range first, so an index such as -1 gives false and never reaches the array.
bool CPauseMenuUI::IsEntryEnabled(std::int32_t entry) const {
    return entry >= 0 && entry < kPauseEntryCount && m_itemEnabled[entry] != 0;
}

// Counts flags equal to 1, the value OnOpen writes: 5 in a mission, kPauseEntryCount in training.
std::int32_t CPauseMenuUI::GetEnabledCount() const {
    return static_cast<std::int32_t>(std::count(std::begin(m_itemEnabled), std::end(m_itemEnabled), 1));
}

std::int32_t CPauseMenuUI::ReadMenuInput() {
    // Without a player no input is reported in any step, so the menu can neither open nor be
    // operated.
    if (m_view.player == nullptr) {
        return kInputNone;
    }
    const Vyxlib::CPad pad(0);
    if (m_step == 0) {
        // Start is ignored while the menu is marked busy, while a mission popup is up or while
        // specialTimer is still running.
        const bool allowed = m_busy == 0 && !IsMissionPopupActive() && m_view.specialTimer <= 0.0f;
        return allowed && (pad.m_pressed & Vyxlib::kPadStart) != 0 ? kInputStart : kInputNone;
    }
    if (m_step == 11 || m_step == 15) {
        return ReadPageInput(pad);
    }
    if (m_step != 2) {
        return kInputNone;
    }
    // The pointer: over an entry moves the cursor there, a click on it decides.
    std::int32_t hovered = m_cursor;
    // Starts from the cursor, so hovered equals m_cursor when the pointer gives nothing new.
    // Training tests seven entries and a mission five, matching the entries OnOpen enables.
    const bool clicked = HitTestPointerList(hovered, kEntryAreas, IsTraining() ? 7 : 5, -1);
    // Runs before the decide test below, so a single click on another enabled entry both selects
    // and decides it. Over a disabled entry the cursor stays, hovered differs from it and the
    // click is dropped.
    if (hovered != m_cursor && hovered >= 0 && hovered < kPauseEntryCount && m_itemEnabled[hovered] != 0) {
        MoveCursorTo(hovered);
    }
    // Taken out of the HUD's walks, or a tutorial over it: the menu backs out by itself.
    if (m_busy != 0 || (pad.m_pressed & Vyxlib::kPadCircle) != 0 || IsMissionPopupActive()) {
        return kInputBack;
    }
    if ((pad.m_pressed & Vyxlib::kPadCross) != 0 || (clicked && hovered == m_cursor)) {
        return kInputDecide;
    }
    if ((pad.m_repeat & Vyxlib::kPadUp) != 0) {
        MoveCursor(-1);
    } else if ((pad.m_repeat & Vyxlib::kPadDown) != 0) {
        MoveCursor(1);
    }
    return kInputNone;
}

// Steps over disabled entries and wraps at both ends. In a mission, going up from entry 0 starts
// at the last entry and passes the disabled ones down to entry 4. With nothing enabled, the full
// round ends where it began and MoveCursorTo does nothing.
void CPauseMenuUI::MoveCursor(std::int32_t direction) {
    std::int32_t next = m_cursor;
    for (std::int32_t tries = 0; tries < kPauseEntryCount; ++tries) {
        // Adding the count keeps the left side of the remainder from going negative when moving up
        // from 0.
        next = (next + direction + kPauseEntryCount) % kPauseEntryCount;
        if (m_itemEnabled[next] != 0) {
            break;
        }
    }
    MoveCursorTo(next);
}

void CPauseMenuUI::MoveCursorTo(std::int32_t next) {
    if (next == m_cursor) {
        return;
    }
    // Entry n is animated as part n + 2, counted from 0. Track 3 lights the new entry and track 4
    // releases the old one, so the old index must be used before m_cursor is overwritten.
    PlayAnim(3, false, next + 2, 1.0f);
    PlayAnim(4, false, m_cursor + 2, 1.0f);
    m_cursor = next;
    PlayHudSound(kUiSeCursor, 0);
}

// True once each flagged part has reached its looping animation, and at once when none is flagged.
// Update starts those loops, so steps waiting here depend on its track switch.
bool CPauseMenuUI::WaitPartsLooping() {
    for (std::int32_t c = 1; c < kPausePartCount && c <= m_partCount; ++c) {
        if (m_waitParts[c] != 0 && !IsPartAnimLoop(c)) {
            return false;
        }
    }
    return true;
}

// The global qualifier is needed: a plain Ask here would find this member again and recurse
// without end.
void CPauseMenuUI::Ask(std::int32_t table, std::int32_t entry) {
    ::Ask(table, entry);
}

// Only moves to step 3; the menu itself is closed by the next StepMenu call.
void CPauseMenuUI::Resume() {
    PlayHudVoice(SystemVoiceChara(), kVoiceResume);
    m_step = 3;
}

// Advances the menu by at most one step and returns whether it is running. False comes only from
// step 0 with the menu inactive, which keeps Update from freezing the game.
bool CPauseMenuUI::StepMenu() {
    const std::int32_t input = ReadMenuInput();
    switch (m_step) {
    case 0:
        // Step 0 is also current while the opening waits for UpdateLayout and while the closing
        // animation plays; both still count as running.
        if (IsActive()) {
            return true;
        }
        // OnOpen clears the latch, and the first idle pass after closing sets it again, so Start
        // cannot reopen the menu on that very pass. While m_killAll is set the latch is not
        // raised.
        if (m_openLatch != 0 && input == kInputStart) {
            if (!m_view.cameraBlocks && m_spawnLeft <= 0) {
                m_state = kUiOpening; // the next layout step builds the menu
            }
        } else if (m_killAll == 0) {
            m_openLatch = 1;
        }
        return false;
    case 1:
        if (WaitPartsLooping()) {
            m_state = kUiWaiting;
            m_step = 2;
            // Paired with the Leave call in CloseCommon.
            m_screens.Enter(kMenuScreen);
        }
        break;
    case 2:
        if (input == kInputBack) {
            PlayHudSound(kUiSeCancel, 0);
            Resume();
        } else if (input == kInputDecide) {
            // Tested ahead of the switch because the quit entry depends on the mode. In a mission
            // it is kQuitOrEnemies, so the case of that name below, which opens the enemy page, is
            // reached only in training.
            if (m_cursor == m_quitItem) {
                PlayHudSound(kUiSeDecide, 0);
                Ask(0, 1203);
                m_step = 21;
                break;
            }
            switch (m_cursor) {
            case kResume:
                PlayHudSound(kUiSeDecide, 0);
                Resume();
                break;
            case kStatus:
            case kOptions: {
                IPausePages* pages = g_pages;
                const bool opened =
                    pages != nullptr && (m_cursor == kStatus ? pages->OpenStatus() : pages->OpenOptions());
                // The menu moves aside only if the page really opened; otherwise, or with no pages
                // object, the error sound plays and the menu stays in step 2.
                if (opened) {
                    LeaveForPage();
                    PlayHudSound(kUiSeDecide, 0);
                    m_step = m_cursor == kStatus ? 4 : 7;
                } else {
                    PlayHudSound(kUiSeError, 0);
                }
                break;
            }
            case kRetire:
                PlayHudSound(kUiSeDecide, 0);
                Ask(1, m_retireText != 0 ? 439 : 436);
                m_step = 17;
                break;
            case kQuitOrEnemies:
                OpenEnemyPage();
                PlayHudSound(kUiSeDecide, 0);
                PlayHudVoice(SystemVoiceChara(), kVoicePage);
                m_step = 10;
                break;
            case kSettings:
                OpenSettingPage();
                PlayHudSound(kUiSeDecide, 0);
                PlayHudVoice(SystemVoiceChara(), kVoicePage);
                m_step = 14;
                break;
            default:
                break;
            }
        }
        break;
    case 3:
        CloseMenu();
        m_step = 0;
        break;
    case 4:
    case 7:
    case 10:
    case 14:
        // Waits for the menu to finish moving aside, then goes to the step that runs the page: 4
        // to 5, 7 to 8, 10 to 11 and 14 to 15. Only 11 and 15 set the pointer screen here.
        if (WaitPartsLooping()) {
            m_step += 1;
            if (m_step == 11 || m_step == 15) {
                GetPointerWork().currentScreen = m_step == 11 ? kEnemyScreen : kSettingScreen;
            }
        }
        break;
    case 11:
        // Deciding counts only on row 3, which starts making the enemies; on the other rows it has
        // no effect in this switch.
        if (input == kInputDecide && m_enemyRow == 3) {
            PlayHudSound(kUiSeDecide, 0);
            PlayHudVoice(SystemVoiceChara(), kVoiceCreate);
            m_spawnPhase = 0;
            m_step = 13;
        } else if (input == kInputBack) {
            PlayHudSound(kUiSeCancel, 0);
            BackFromPage();
            m_step = 12;
        }
        break;
    case 15:
        if (input == kInputBack) {
            PlayHudSound(kUiSeCancel, 0);
            BackFromPage();
            m_step = 16;
        }
        break;
    case 13:
        // Polled on each update until loading reports done; the menu stays open and the game
        // stopped until then.
        if (LoadEnemies()) {
            CloseForSpawn();
            m_step = 0;
        }
        break;
    case 5:
    case 8: {
        const IPausePages* pages = g_pages;
        // A missing pages object counts as closed, so the menu comes back instead of waiting for
        // ever.
        const bool open = pages != nullptr && (m_step == 5 ? pages->IsStatusOpen() : pages->IsOptionsOpen());
        if (!open) {
            BackToMenu();
            m_step += 1;
        }
        break;
    }
    case 6:
    case 9:
    case 12:
    case 16:
        // The four return steps meet here: once the menu loops again, step 2 takes input and the
        // pointer belongs to the menu screen.
        if (WaitPartsLooping()) {
            m_step = 2;
            GetPointerWork().currentScreen = kMenuScreen;
        }
        break;
    case 17:
        switch (Answer()) {
        case 0:
            PlayHudVoice(SystemVoiceChara(), kVoiceRetire);
            m_step = 18;
            break;
        case 1:
            m_step = 2;
            break;
        default:
            break;
        }
        break;
    case 18:
        // The fade waits for the retire voice to end, and the next step waits for the fade, so the
        // menu closes behind a finished fade.
        if (!CDefSound::IsPlayVoice()) {
            ScreenFade::RaiseFade(0, 10.0f, 1.0f, 0, true);
            m_step = 19;
        }
        break;
    case 19:
        if ((ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0) {
            CloseQuiet();
            m_step = kPauseStepRetired;
        }
        break;
    case 21:
        switch (Answer()) {
        case 0:
            // A quit service replaces the system request entirely. Either way the menu returns to
            // step 2 and stays usable until the program ends.
            if (g_services.quit != nullptr) {
                g_services.quit();
            } else {
                RequestQuit();
            }
            m_step = 2;
            break;
        case 1:
            m_step = 2;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return true;
}

void CPauseMenuUI::Update(float f) {
    const bool running = StepMenu();
    if (running && IsActive()) {
        // Set again on every running update, so the game stays stopped through the closing
        // animation too.
        Vyxlib::SetGameSpeed(0.0f);
        for (std::int32_t k = 0; k < m_partCount; ++k) {
            if (IsAnimPlaying(k + 1)) {
                continue;
            }
            // A finished one-shot track is followed by its loop: 0, 4 and 13 by 1, 3 and 5 by 2, 7
            // by 8. After a cursor move the new entry thus goes from 3 to looping 2 and the old
            // one from 4 to looping 1.
            switch (GetPartTrack(k)) {
            case 0:
            case 4:
            case 13:
                PlayAnim(1, true, k, 1.0f);
                break;
            case 3:
            case 5:
                PlayAnim(2, true, k, 1.0f);
                break;
            case 7:
                PlayAnim(8, true, k, 1.0f);
                break;
            default:
                break;
            }
        }
        // The closing track 6 has no loop in the switch above, so the parts run out. Only then
        // does the game regain its speed and the menu become hidden.
        if (m_state == kUiClosing && !IsAnimPlaying(-1)) {
            Vyxlib::SetGameSpeed(1.0f);
            m_state = kUiHidden;
        }
        UpdateAnim(f);
    }
    // Falls by 0.02 or rises by 0.04 per unit of f, held between 0.4 and 1. With f at 1, dimming
    // from 1.0 to 0.4 takes 30 updates.
    m_bgLevel = std::clamp(m_bgLevel + f * 0.02f * (m_dimming != 0 ? -1.0f : 2.0f), 0.4f, 1.0f);
    if (g_pages != nullptr) {
        g_pages->Update(f);
    }
}

// Builds the menu for the current mode, once per opening. The enabled entries and visible parts
// must be settled before the animations start, since the loops below read them.
void CPauseMenuUI::OnOpen() {
    const bool training = IsTraining();
    std::fill(std::begin(m_itemEnabled), std::end(m_itemEnabled), 0);
    std::fill(std::begin(m_partShown), std::end(m_partShown), 1);
    if (training) {
        std::fill(std::begin(m_itemEnabled), std::end(m_itemEnabled), 1);
        std::fill(m_partShown + 10, m_partShown + kPausePartCount, 0);
        m_quitItem = kQuitTraining;
        m_retireText = 1;
        OpenHowTo(kTrainingHowTo);
    } else {
        std::fill(m_itemEnabled, m_itemEnabled + 5, 1);
        // Parts here count from 1, so entry n is part n + 3: parts 8 and 9 belong to entries 5 and
        // 6, which a mission leaves disabled.
        m_partShown[8] = m_partShown[9] = 0;
        std::fill(m_partShown + 19, m_partShown + kPausePartCount, 0);
        m_quitItem = kQuitOrEnemies;
        m_retireText = 0;
        OpenHowTo(kMissionHowTo);
        ChooseMissionMarks();
    }
    m_openLatch = 0;
    m_firstFrame = 1;
    m_page = kNoPage;
    // The cursor survives from the last opening. If it was left on entry 5 in training and the
    // menu opens in a mission, it falls back to entry 0.
    m_cursor = std::clamp(m_cursor, 0, kPauseEntryCount - 1);
    if (m_itemEnabled[m_cursor] == 0) {
        m_cursor = 0;
    }
    for (std::int32_t c = 1; c < kPausePartCount && c <= m_partCount; ++c) {
        SetPartVisible(c, m_partShown[c] != 0);
        if (m_partShown[c] != 0) {
            PlayAnim(0, false, c - 1, 1.0f);
        }
    }
    // Has to follow the loop above, which plays track 0 on this same part and would otherwise undo
    // the highlight.
    PlayAnim(3, false, m_cursor + 2, 1.0f);
    for (std::int32_t k = 10; k <= 14; ++k) {
        PlayAnim(2, true, k, 1.0f);
    }
    PlayItemMarks();
    std::fill(std::begin(m_waitParts), std::end(m_waitParts), 0);
    if (m_partShown[2] != 0 && m_partCount >= 2) {
        m_waitParts[2] = 1;
    }
    ChooseTexts();
    TakeStatus();
    if (CGameCom::GetTrainingHeader(m_trainingHeader)) {
        // The stored enemy index is read again only if it lies below the count in the header just
        // fetched.
        if (m_enemyIndex >= 0 && m_enemyIndex < m_trainingHeader[2]) {
            (void)ReadEnemyEntry(m_enemyIndex);
        }
    }
    const auto* playable = dynamic_cast<const CActPlayable*>(m_view.player);
    // Remembers the mode in force at opening; CloseCommon compares against it to see whether the
    // player must be switched. A view player that is null or not a CActPlayable gives 0.
    m_controlMode = playable != nullptr ? playable->GetControlMode() : 0;
    m_bgLevel = 1.0f;
    m_overlayHold = 4.0f;
    m_dimming = 1;
    m_talkAllowed = 1;
    // Together with the next loop this pauses sheets 0, 2, 3 and 9 to 77; sheets 1 and 4 to 8 are
    // not paused here. Each way of closing calls ResumeAllSound afterwards.
    for (const std::int32_t sheet : {0, 2, 3}) {
        CriLib::CSound::PauseLoopByAcb(sheet);
    }
    for (std::int32_t sheet = 9; sheet <= 77; ++sheet) {
        CriLib::CSound::PauseLoopByAcb(sheet);
    }
    PlayHudSound(kUiSeWindowOpen, 0);
    PlayHudSound(kUiSeWindowOpen, 0);
}

// The part shared by all three ways of closing. It only starts the closing: Update hides the menu
// and restores the game speed once the animations end.
void CPauseMenuUI::CloseCommon() {
    m_state = kUiClosing;
    for (std::int32_t c = 1; c < kPausePartCount && c <= m_partCount; ++c) {
        if (m_partShown[c] != 0) {
            PlayAnim(6, false, c - 1, 1.0f);
        }
    }
    CloseHowTo();
    m_dimming = 1;
    m_screens.Leave();
    // The training settings may have changed the player's control mode: it takes it now.
    CActPlayable* player = GetLocalPlayer();
    // Applied only if the local player is still the one the menu was showing, the mode differs and
    // it is not negative.
    if (player != nullptr && player == m_view.player && player->GetControlMode() != m_controlMode &&
        m_controlMode >= 0) {
        player->SetControlMode(m_controlMode);
    }
}

void CPauseMenuUI::CloseForSpawn() {
    CloseCommon();
    PlayAnim(12, false, 1, 1.0f);
    PlayHudSound(kUiSeWindowClose, 0);
    CDefSound::ResumeAllSound();
}

void CPauseMenuUI::CloseMenu() {
    CloseCommon();
    PlayHudSound(kUiSeWindowClose, 0);
    CDefSound::ResumeAllSound();
    PlayHudSound(kUiSeWindowClose, 0);
}

// Used after the retire fade: no window sound is played, and m_talkAllowed stays 0 until the next
// opening or reset.
void CPauseMenuUI::CloseQuiet() {
    CloseCommon();
    CDefSound::ResumeAllSound();
    m_talkAllowed = 0;
}

// The menu's window and, when shown, the mission information play `track`; the next step waits for them.
void CPauseMenuUI::PlayPageTrack(std::int32_t track) {
    // Part 10 is shown in a mission only, so in training neither its animation nor its wait flag
    // is set. Flags count from 1 and PlayAnim from 0, hence part 10 is played as 9 and part 2 as
    // 1.
    const bool info = m_partShown[10] != 0 && m_partCount >= 10;
    PlayAnim(track, false, 1, 1.0f);
    if (info) {
        PlayAnim(track, false, 9, 1.0f);
    }
    std::fill(std::begin(m_waitParts), std::end(m_waitParts), 0);
    if (m_partCount >= 2) {
        m_waitParts[2] = 1;
    }
    if (info) {
        m_waitParts[10] = 1;
    }
}

void CPauseMenuUI::LeaveForPage() {
    PlayPageTrack(3);
}

void CPauseMenuUI::BackToMenu() {
    PlayPageTrack(0);
    OpenHowTo(kMissionHowTo);
}

// Made on the first active layout update and kept for later openings. Each side is a quarter of
// the screen, so 1920 by 1080 gives 480 by 270, and never less than 1.
void CPauseMenuUI::EnsureSnapshot() {
    if (m_snapshot != nullptr) {
        return;
    }
    m_snapshot = std::make_unique<Vyxlib::CResolve>();
    Vyxlib::CColorRenderTarget& target = m_snapshot->m_Target;
    target.Init();
    target.SetSize(static_cast<std::uint32_t>(std::max(1, GetScreenWidth() / 4)),
                   static_cast<std::uint32_t>(std::max(1, GetScreenHeight() / 4)), 0);
    if (target.m_Views.m_Device != nullptr) {
        target.Create();
    }
}

void CPauseMenuUI::UpdateLayout() {
    // The snapshot's hand-over: the first capture after opening saves the HUD's mask and shows only
    // the menu; after closing the snapshot outlives the menu by its hold, then the mask comes back.
    if (m_overlayShown == 0 && m_state != kUiHidden && m_captured.load(std::memory_order_acquire)) {
        m_overlayShown = 1;
        if (m_owner != nullptr) {
            m_owner->SaveVisible();
            m_owner->SetVisiblePreset(6);
        }
    } else if (m_overlayShown != 0 && m_state == kUiHidden) {
        // The hold starts at 4 and must drop below zero: with a frame factor of 1 it goes 3, 2, 1,
        // 0, -1, so the mask returns on the fifth hidden update.
        m_overlayHold -= Vyxlib::GetGameTime().frameFactorCopy;
        if (m_overlayHold < 0.0f) {
            m_overlayShown = 0;
            m_captured.store(false, std::memory_order_release);
            if (m_owner != nullptr) {
                m_owner->RestoreVisible();
            }
        }
    }
    if (!IsActive()) {
        m_busy = 0;
        m_drawState = m_state;
    } else {
        EnsureSnapshot();
        CUiBase::UpdateLayout();
        if (g_pages != nullptr) {
            g_pages->UpdateLayout();
        }
        // The state stays kUiOpening until StepMenu sees the menu looping, so moving to step 1 is
        // what keeps OnOpen from running again.
        if (m_state == kUiOpening && m_step == 0) {
            OnOpen();
            m_step = 1;
        }
        BuildDrawLines();
    }
    // Enemies made in training keep coming after the menu has closed, one a layout update.
    if (m_killAll != 0 || m_spawnLeft > 0) {
        StepSpawn();
    }
    // Filled last, so Draw gets the hand-over decided above. Capture is asked for only before the
    // snapshot is on show; during closing the overlay is still up and no new capture starts.
    m_draw.capture = m_state != kUiHidden && m_overlayShown == 0 ? 1 : 0;
    m_draw.overlay = m_overlayShown;
    m_draw.bgLevel = m_bgLevel;
    m_draw.skipText = m_skipText;
    // Copied and then cleared, so a request to skip the text lasts for one layout update.
    m_skipText = 0;
}

void CPauseMenuUI::Draw() {
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::CColorRenderTarget* target = m_snapshot != nullptr ? &m_snapshot->m_Target : nullptr;
    const bool gpu =
        target != nullptr && target->GetTexture()->m_Texture != nullptr && device.GetContext() != nullptr;
    if (m_draw.capture != 0) {
        // The flag stays raised until UpdateLayout clears it after closing, which limits the
        // capture to one per opening. Its release store pairs with the acquire load there.
        if (!m_captured.load(std::memory_order_acquire)) {
            Vyxlib::CRenderTarget* screen = Vyxlib::RenderTargetSlots().m_Color[0].m_Target;
            if (gpu && screen != nullptr && screen->GetTexture() != nullptr) {
                m_snapshot->Resolve(screen, &device);
            }
            // Raised even without a target: the menu still shows, over the unsnapped frame.
            m_captured.store(true, std::memory_order_release);
        }
    } else if (m_draw.overlay != 0 && gpu) {
        // Used as the grey vertex colour to darken the snapshot; 0.4 leaves it at 40 percent
        // brightness.
        const float bg = m_draw.bgLevel;
        Vyxlib::CTextureUser texture(target->GetTexture());
        // Covers the whole screen in clip space; the top edge, y = 1, takes texture row 0.
        const Vyxlib::C2DVertex quad[4] = {{-1.0f, 1.0f, 0.0f, bg, bg, bg, 1.0f, 0.0f, 0.0f},
                                           {-1.0f, -1.0f, 0.0f, bg, bg, bg, 1.0f, 0.0f, 1.0f},
                                           {1.0f, 1.0f, 0.0f, bg, bg, bg, 1.0f, 1.0f, 0.0f},
                                           {1.0f, -1.0f, 0.0f, bg, bg, bg, 1.0f, 1.0f, 1.0f}};
        // With blending and depth off, the quad replaces whatever is on screen, so it must come
        // before the menu and the pages are drawn.
        Vyxlib::SetBlendEnable(false);
        Vyxlib::SetDepthEnable(false);
        Vyxlib::C2D::SetTexture(&texture, 0, 0);
        Vyxlib::C2D::Render(quad, 4, 4, MakeShaderTag("2d00"), &device);
        Vyxlib::C2D::ClearTextures();
    }
    CUiBase::Draw();
    if (g_pages != nullptr) {
        g_pages->Draw();
    }
}
