#include "Menu/Scene/MenuBeachQVX.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MsgLayoutParam.h"
#include "Game/Sound/DefSound.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Task/TaskTitle.h"
#include "Menu/Ui/TitleUi.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr FileId kModelPack = 9255;
constexpr FileId kLayoutFile = 14353;
constexpr std::int32_t kRoomMenuLayout = 0;
constexpr std::int32_t kMoneyLayout = 3;
constexpr FileId kRoomStreamFile = 14376;
constexpr std::int32_t kMemberCategory = 7;

constexpr std::int32_t kMembers0[] = {0, 1, 2, 3, 4, 25, 97};
constexpr std::int32_t kMembers1[] = {5, 6, 7, 8, 9, 26, 4};
constexpr std::int32_t kMembers2[] = {10, 11, 12, 13, 14};
constexpr std::int32_t kMembers3[] = {15, 16, 17, 18, 19};

constexpr RoomMenuEntryInfo kEntries[kRoomMenuEntryCount] = {
    {MENU_SCENE_MISSION, false, 888, 8},       {MENU_SCENE_DRESSROOM, true, 889, 9},
    {MENU_SCENE_DATAROOM, true, 890, 10},      {MENU_SCENE_SHOP, false, 1224, 11},
    {MENU_SCENE_SCHOOLSELECT, false, 892, 12}, {MENU_SCENE_ROOMSAVE, false, 893, 13},
    {MENU_SCENE_OPTION, false, 894, 14},       {-1, false, 1225, -1},
};

constexpr std::int32_t kStreamSlots[CMenuBeachQVX::kStreamCount] = {0, 13, 6, 11, 4, 9,  2, 12,
                                                                    5, 8,  1, 14, 7, 10, 3};

// Voices of the system-voice character.
constexpr std::int32_t kVoiceWelcomeBack = 9;
constexpr std::int32_t kVoiceWelcome = 96;
constexpr std::int32_t kVoiceDecide = 94;

constexpr std::int32_t kTextTitleQuestion = 64;
constexpr std::int32_t kTextQuitQuestion = 1203;
constexpr std::int32_t kTextHowTo = 1087;

// The view slot of an entry: entry 7 has none and keeps entry 6's.
std::int32_t ViewSlotOf(std::int32_t entry) {
    return entry == 7 ? 14 : entry + 8;
}

void PlayVoice(std::int32_t voice) {
    PlayMenuVoice(GetGameWork().sysVoiceChara, voice);
}

// The help line of a room menu entry, opened when it is not shown yet.
void ShowEntryHelp(std::int32_t textId) {
    CHelpText* help = GetCommonUiCtrl().GetHelpText();
    if (help == nullptr) {
        return;
    }
    help->SetTextIfChanged(Vyxlib::GetSystemText(0, textId));
    if (!help->IsActive()) {
        help->Open();
    }
}

void AskQuestion(std::int32_t textId) {
    const CMsgLayoutParam param;
    GetCommonUiCtrl().RequestMessage(param, Vyxlib::GetSystemText(0, textId));
}

bool EntersFromRoomScene(std::int32_t prevScene) {
    return prevScene == MENU_SCENE_MISSION ||
           (prevScene >= MENU_SCENE_SHOP && prevScene <= MENU_SCENE_SCHOOLSELECT);
}

} // namespace

void OpenWindowTitle(std::int32_t kind) {
    if (auto* title = static_cast<CWindowTitle*>(GetCommonUiCtrl().GetWidget(kComUiWindowTitle))) {
        title->SetTitleId(kind);
        title->Open();
    }
}

void CloseCommonWidget(std::int32_t index) {
    if (CComUiBase* widget = GetCommonUiCtrl().GetWidget(index); widget != nullptr && widget->IsActive()) {
        widget->Close();
    }
}

const RoomMenuEntryInfo& RoomMenuEntry(std::int32_t entry) {
    return kEntries[entry >= 0 && entry < kRoomMenuEntryCount ? entry : 0];
}

std::int32_t RoomMenuCursorStart(std::int32_t prevScene) {
    for (std::int32_t entry = 0; entry < 7; ++entry) {
        if (prevScene != MENU_SCENE_BEACH && kEntries[entry].target == prevScene) {
            return entry;
        }
    }
    return -1;
}

const std::int32_t* BeachSchoolMembers(std::int32_t school, std::int32_t* count) {
    switch (school) {
    case 1:
        *count = static_cast<std::int32_t>(std::size(kMembers1));
        return kMembers1;
    case 2:
        *count = static_cast<std::int32_t>(std::size(kMembers2));
        return kMembers2;
    case 3:
        *count = static_cast<std::int32_t>(std::size(kMembers3));
        return kMembers3;
    default:
        *count = static_cast<std::int32_t>(std::size(kMembers0));
        return kMembers0;
    }
}

std::int32_t RoomStreamSlot(std::int32_t k) {
    return k >= 0 && k < CMenuBeachQVX::kStreamCount ? kStreamSlots[k] : -1;
}

RoomCameraMove RoomCursorMove(std::int32_t from, std::int32_t to, bool byPad) {
    RoomCameraMove move;
    if (from == to || ((from == 6 || from == 7) && (to == 6 || to == 7))) {
        return move;
    }
    if (byPad && from == 7 && to == 0) {
        return {7, false, 8};
    }
    if (byPad && from == 0 && to == 7) {
        return {7, true, 14};
    }
    move.reverse = to < from;
    move.moveSlot = move.reverse ? from : from + 1;
    move.viewSlot = ViewSlotOf(to);
    return move;
}

std::int32_t CMenuBeachQVX::Init() {
    CMenuBase::Init();
    m_roomMenu.Init();
    m_money.Init();
    m_registry->Init();
    m_createPending = false;
    m_resetPending = false;
    m_mode = kModeLoad;
    m_cursor = m_prevCursor = 0;
    m_streams.fill(nullptr);
    m_playingSlot = m_wantedSlot = -1;
    m_timer = m_idleTimer = 0.0f;
    m_overlay = 0;
    m_school = 0;
    return 0;
}

void CMenuBeachQVX::Release() {
    m_charas.ExitAll();
    m_models.ExitAll();
    ReleaseMemberFiles();
    ExitLayouts();
    m_registry->Exit();
    m_streams.fill(nullptr);
    m_createPending = false;
}

void CMenuBeachQVX::Enter() {
    m_roomMenu.Init();
    m_money.Init();
    // Enter runs in the sync walk: the render worker draws none of these now.
    if (!EntersFromRoomScene(m_prevScene)) {
        m_charas.ResetAll();
        m_models.ResetAll();
        m_registry->ResetRegist();
    } else {
        m_charas.RegistAll(*m_registry);
        m_registry->Update(BootScreen::FrameFactor(), RoomCamera());
    }
    m_createPending = false;
    m_resetPending = false;
    m_overlay = 1;
    m_show3D = 1;
    m_school = GetGameWork().school;
    m_mode = kModeLoad;
    m_timer = 0.0f;
    m_idleTimer = 0.0f;
}

void CMenuBeachQVX::Leave() {
    // Runs in the sync walk: the render worker is not drawing the layouts or the casts now. The mission
    // select and the scenes opened over the room keep the characters.
    if (m_target == MENU_SCENE_BEACH || m_target == MENU_SCENE_DRESSROOM || m_target == MENU_SCENE_DATAROOM) {
        m_charas.ExitAll();
        ReleaseMemberFiles();
        if (m_target != MENU_SCENE_DRESSROOM) {
            m_models.ExitAll();
        }
    }
    ExitLayouts();
    m_registry->ResetRegist();
}

Vyxlib::CCamera* CMenuBeachQVX::RoomCamera() const {
    return m_cameraCtrl != nullptr ? m_cameraCtrl->GetCamera() : nullptr;
}

void CMenuBeachQVX::RequestMemberFiles() {
    ReleaseMemberFiles();
    m_membersRequested = true;
    std::int32_t count = 0;
    const std::int32_t* members = BeachSchoolMembers(m_school, &count);
    for (std::int32_t m = 0; m < count; ++m) {
        CharaResID ids;
        CGameCom::SetupCharaResID(&ids, BeachDress(members[m]), members[m]);
        for (const std::int32_t id : ids.id) {
            if (id >= 0 && std::find(m_memberFiles.begin(), m_memberFiles.end(), id) == m_memberFiles.end()) {
                m_memberFiles.push_back(id);
                CLoadManager::RequestLoad(id, kMemberCategory);
            }
        }
    }
}

void CMenuBeachQVX::ReleaseMemberFiles() {
    for (const std::int32_t id : m_memberFiles) {
        CResManager::FreeData(id);
    }
    m_memberFiles.clear();
    m_membersRequested = false;
}

void CMenuBeachQVX::CreateRoomCasts() {
    const std::int32_t positions = BeachPositionCount(m_school);
    std::int32_t built = 0;
    for (std::int32_t p = 0; p < positions; ++p) {
        const CBeachChara* chara = m_charas.Create(m_school, p);
        built += chara != nullptr && chara->HasParts() ? 1 : 0;
    }
    m_models.CreateForSchool(m_school);
    m_registry->ResetRegist();
    platform::os::DebugPrint("CMenuBeachQVX: school %d room with %d of %d characters and %d room models\n",
                             m_school, built, positions, m_models.GetCount());
}

void CMenuBeachQVX::ExitLayouts() {
    m_roomMenu.Exit();
    m_money.Exit();
}

void CMenuBeachQVX::SetUpLayouts() {
    m_roomMenu.SetUp(kRoomMenuLayout, kModelPack, kLayoutFile, false);
    m_money.SetUp(kMoneyLayout, kModelPack, kLayoutFile, false);
    m_roomMenu.SetHitAreaRange(kHitAreaFirst, kRoomMenuEntryCount);
    m_roomMenu.SetSchool(m_school);
}

void CMenuBeachQVX::TakeStreams() {
    m_streams.fill(nullptr);
    const FileId file = kRoomStreamFile + (m_school >= 0 && m_school <= 3 ? m_school : 0);
    const std::int32_t count = CResManager::GetKazNum(file);
    if (count < kStreamCount) {
        platform::os::DebugPrint("CMenuBeachQVX: room data %d holds %d of %d camera streams\n", file,
                                 count < 0 ? 0 : count, kStreamCount);
    }
    for (std::int32_t k = 0; k < kStreamCount && k < count; ++k) {
        m_streams[static_cast<std::size_t>(kStreamSlots[k])] = CResManager::GetKaz(file, k);
    }
}

bool CMenuBeachQVX::KeepsRoom() const {
    return EntersFromRoomScene(m_prevScene);
}

void CMenuBeachQVX::UpdateRoom() {
    m_charas.RegistAll(*m_registry);
    m_registry->Update(BootScreen::FrameFactor(), RoomCamera());
    m_registry->HitAsideMove();
}

void CMenuBeachQVX::HostMainSync() {
    if (m_resetPending) {
        // The frame's registration is dropped before the hand-over, which then hands over no casts.
        m_resetPending = false;
        m_registry->ResetRegist();
    }
    m_registry->SetDrawCamera(RoomCamera());
    m_registry->MainSync();
    m_registry->ResetRegist();
}

void CMenuBeachQVX::PlaySlot(std::int32_t slot, bool loop, bool reverse) {
    m_playingSlot = slot;
    const Vyxlib::CKaz* stream =
        slot >= 0 && slot < kStreamCount ? m_streams[static_cast<std::size_t>(slot)] : nullptr;
    platform::os::DebugPrint("CMenuBeachQVX: camera slot %d %s%s\n", slot,
                             loop      ? "looped"
                             : reverse ? "reversed"
                                       : "forward",
                             stream == nullptr ? " (no stream)" : "");
    if (stream == nullptr || m_cameraCtrl == nullptr) {
        return; // a missing stream moves nothing
    }
    if (loop) {
        m_cameraCtrl->RequestStreamNoTarget(stream, true, false);
    } else {
        m_cameraCtrl->RequestStreamNoTarget(stream, false, reverse);
    }
}

bool CMenuBeachQVX::IsCameraMoving() const {
    if (m_playingSlot == m_wantedSlot || m_cameraCtrl == nullptr) {
        return false;
    }
    const std::int32_t playing = m_playingSlot;
    if (playing < 0 || playing >= kStreamCount || m_streams[static_cast<std::size_t>(playing)] == nullptr) {
        return false;
    }
    return m_cameraCtrl->IsStreamCamera() && !m_cameraCtrl->IsStreamEnd();
}

void CMenuBeachQVX::UpdateCamera() {
    if (!IsCameraMoving() && m_playingSlot != m_wantedSlot && m_wantedSlot >= 0) {
        PlaySlot(m_wantedSlot, true, false);
        m_roomMenu.SelectItem(m_cursor);
    }
}

void CMenuBeachQVX::MoveCursor(std::int32_t to, bool byPad) {
    const RoomCameraMove move = RoomCursorMove(m_cursor, to, byPad);
    m_roomMenu.DeselectItem(m_cursor);
    m_prevCursor = m_cursor;
    m_cursor = to;
    m_roomMenu.SelectItem(m_cursor);
    ShowEntryHelp(kEntries[m_cursor].helpText);
    RequestUiSe(kUiSeCursor);
    if (move.moveSlot >= 0) {
        m_wantedSlot = move.viewSlot;
        PlaySlot(move.moveSlot, false, move.reverse);
    }
}

bool CMenuBeachQVX::IsSlotBuilt(std::int32_t target) const {
    return m_slots != nullptr && target >= 0 && target < MENU_SCENE_COUNT &&
           (*m_slots)[static_cast<std::size_t>(target)] != nullptr;
}

bool CMenuBeachQVX::AnswerOf(std::int32_t& answer) const {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (!ui.IsSetUp()) {
        answer = 1; // no window to ask with: the question counts as declined
        return true;
    }
    if (ui.GetMessage()->IsActive()) {
        return false;
    }
    answer = ui.GetMessageResult();
    return true;
}

void CMenuBeachQVX::Opening() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    m_roomMenu.Open();
    m_roomMenu.SetChara(GetGameWork().currentChara);
    m_money.Open();
    ui.CloseWipe(true);
    if (ui.IsSetUp() && ui.GetFusuma()->IsActive()) {
        ui.EndLoading();
    }
    if (BootScreen::IsOpaqueDone()) {
        BootScreen::FadeToClear(30.0f, ScreenFade::GetFadeChannels().colour[0]);
    }
    if ((ScreenFade::GetFadeChannels().flags[1] & ScreenFade::kFadeRaisingDone) != 0) {
        ScreenFade::SetFadeOut(30.0f, 0.0f, ScreenFade::GetFadeChannels().colour[1]);
    }
    PlayWork& play = GetPlayWork();
    if ((play.eventFlags[0] & 1u) != 0) {
        play.eventFlags[0] &= ~1u;
        PlayVoice(kVoiceWelcomeBack);
    } else {
        PlayVoice(kVoiceWelcome);
    }
    CDefSound::RequestBGM(m_school);
    const std::int32_t start = RoomMenuCursorStart(m_prevScene);
    m_cursor = m_prevCursor = start < 0 ? 0 : start;
    m_playingSlot = -1;
    if (start < 0) {
        m_wantedSlot = ViewSlotOf(0);
        PlaySlot(0, false, false);
    } else {
        m_wantedSlot = ViewSlotOf(start);
    }
    OpenWindowTitle(0);
    ui.OpenHowTo(Vyxlib::GetSystemText(0, kTextHowTo));
    ShowEntryHelp(kEntries[m_cursor].helpText);
    m_mode = kModeMain;
}

void CMenuBeachQVX::Decide() {
    RequestUiSe(kUiSeDecide);
    if (m_cursor == 7) {
        AskQuestion(kTextQuitQuestion);
        m_mode = kModeQuitQuestion;
        return;
    }
    if (!IsSlotBuilt(kEntries[m_cursor].target)) {
        // A destination this hub does not hold: refused, the menu stays as it is.
        platform::os::DebugPrint("CMenuBeachQVX: entry %d refused, no scene %d\n", m_cursor,
                                 kEntries[m_cursor].target);
        RequestUiSe(kUiSeError);
        return;
    }
    PlayVoice(kVoiceDecide);
    CloseCommonWidget(kComUiWindowTitle);
    CloseCommonWidget(kComUiHowTo1);
    m_roomMenu.Close();
    m_money.Close();
    CloseCommonWidget(kComUiHelpText);
    m_mode = kModeLeaveToTarget;
}

std::int32_t CMenuBeachQVX::Main() {
    const float f = BootScreen::FrameFactor();
    UpdateRoom();
    m_roomMenu.Update(f);
    m_money.Update(f);
    if (IsCameraMoving() || m_roomMenu.GetState() != kUiWaiting) {
        return 0;
    }
    UpdateCamera();
    const Vyxlib::CPad pad(0);
    std::uint32_t pressed = pad.m_pressed;
    std::int32_t pointed = m_cursor;
    if (HitTestPointerList(pointed, kHitAreaFirst, kRoomMenuEntryCount, -1) && pointed == m_cursor) {
        pressed |= Vyxlib::kPadCross;
    } else if (pointed != m_cursor && pointed >= 0 && pointed < kRoomMenuEntryCount) {
        MoveCursor(pointed, false);
    }
    const std::uint32_t moves = pad.m_repeat | pad.m_pressed;
    if ((moves & Vyxlib::kPadDown) != 0) {
        MoveCursor((m_cursor + 1) % kRoomMenuEntryCount, true);
    } else if ((moves & Vyxlib::kPadUp) != 0) {
        MoveCursor((m_cursor + kRoomMenuEntryCount - 1) % kRoomMenuEntryCount, true);
    } else if ((pressed & (Vyxlib::kPadSquare | Vyxlib::kPadTriangle)) != 0 ||
               Vyxlib::IsMouseRightClicked()) {
        // The character select and the profile are not in this hub: refused.
        RequestUiSe(kUiSeError);
    } else if ((pressed & Vyxlib::kPadCircle) != 0) {
        RequestUiSe(kUiSeCancel);
        AskQuestion(kTextTitleQuestion);
        m_mode = kModeTitleQuestion;
    } else if ((pressed & Vyxlib::kPadCross) != 0) {
        Decide();
    }
    if (m_mode == kModeMain) {
        CDefSound::PlayIdleVoice(&m_idleTimer, kIdleVoiceInterval);
    }
    return 0;
}

std::int32_t CMenuBeachQVX::Update() {
    const float f = BootScreen::FrameFactor();
    std::int32_t answer = -1;
    switch (m_mode) {
    case kModeLoad:
        if (!KeepsRoom() && !m_membersRequested) {
            RequestMemberFiles();
        }
        if (!CLoadManager::IsLoadEnd()) {
            break;
        }
        SetUpLayouts();
        TakeStreams();
        if (KeepsRoom()) {
            UpdateRoom();
        } else {
            // The render worker may be drawing the room models now: they are built in the sync walk.
            m_createPending = true;
        }
        m_mode = kModeOpening;
        break;
    case kModeOpening:
        Opening();
        break;
    case kModeMain:
        return Main();
    case kModeTitleQuestion:
        UpdateRoom();
        if (AnswerOf(answer)) {
            m_mode = answer == 0 ? kModeTitle : kModeMain;
        }
        break;
    case kModeLeaveToTarget:
        UpdateRoom();
        m_roomMenu.Update(f);
        m_money.Update(f);
        if (!CDefSound::IsPlayVoice() && !m_roomMenu.IsActive()) {
            m_target = kEntries[m_cursor].target;
            m_command = MENU_COMMAND_CHANGE;
            m_timer = 0.0f;
            m_mode = kModeLeaving;
            if (kEntries[m_cursor].closesDoors) {
                GetCommonUiCtrl().StartLoading();
                m_mode = kModeDoorWait;
            }
        }
        break;
    case kModeQuitQuestion:
        if (AnswerOf(answer)) {
            if (answer == 0) {
                RequestQuit();
            }
            m_mode = kModeMain;
        }
        break;
    case kModeLeaving:
        m_command = MENU_COMMAND_CHANGE;
        if (m_target == MENU_SCENE_MISSION ||
            (m_target >= MENU_SCENE_SHOP && m_target <= MENU_SCENE_SCHOOLSELECT)) {
            UpdateRoom();
            return 1;
        }
        m_timer += f;
        return m_timer > 10.0f ? 1 : 0;
    case kModeWipeWait:
    case kModeDoorWait:
        if (m_mode == kModeWipeWait ? GetCommonUiCtrl().IsWipeCovering()
                                    : GetCommonUiCtrl().IsFusumaReady()) {
            m_show3D = 0;
            m_overlay = 0;
            m_timer = 0.0f;
            m_mode = kModeLeaving;
        }
        break;
    case kModeTitle:
        BootScreen::FadeToOpaque(30.0f, 0);
        m_mode = kModeTitleFade;
        break;
    case kModeTitleFade:
        UpdateRoom();
        if (BootScreen::IsOpaqueDone()) {
            // The render worker is walking the registry's previous lists now: the reset waits for the
            // sync walk.
            m_resetPending = true;
            m_overlay = 0;
            m_show3D = 0;
            CloseCommonWidget(kComUiHelpText);
            CGameSaveCtrl::RequestAutoSave();
            if (CComUiBase* icon = GetCommonUiCtrl().GetWidget(kComUiAutoSave); icon != nullptr) {
                icon->Open();
            }
            m_mode = kModeAutoSave;
        }
        break;
    case kModeAutoSave: {
        const std::int32_t result = CGameSaveCtrl::UpdateRequest();
        if (result == 0) {
            break;
        }
        if (CComUiBase* icon = GetCommonUiCtrl().GetWidget(kComUiAutoSave); icon != nullptr) {
            icon->Close();
        }
        if (result == 2) {
            // A failed save is not a finished one: the player is told before the title.
            platform::os::DebugPrint("CMenuBeachQVX: the auto-save failed\n");
            ShowSaveFailure(CTaskTitleQVX::kSaveFailedText);
            m_mode = kModeAutoSaveFailed;
            break;
        }
        m_command = MENU_COMMAND_TITLE;
        return 1;
    }
    case kModeAutoSaveFailed:
        if (AnswerOf(answer)) {
            m_command = MENU_COMMAND_TITLE;
            return 1;
        }
        break;
    default:
        break;
    }
    return 0;
}

void CMenuBeachQVX::MainSync() {
    if (m_createPending) {
        m_createPending = false;
        CreateRoomCasts();
    }
    if (m_overlay != 0 && m_mode != kModeLoad) {
        m_roomMenu.UpdateLayout();
        m_money.UpdateLayout();
        for (CUiBase* layout : m_layouts3D) {
            if (layout != nullptr && layout->IsActive()) {
                layout->UpdateLayout();
            }
        }
    }
    // The layouts are set up by the load mode's Update: drawn only once it has run.
    m_drawOverlay = m_overlay != 0 && m_mode != kModeLoad ? 1 : 0;
    HostMainSync();
}

void CMenuBeachQVX::Draw2D() {
    if (m_drawOverlay == 0) {
        return;
    }
    m_roomMenu.Draw();
    m_money.Draw();
}

void CMenuBeachQVX::DrawClose3D() {
    if (m_drawOverlay == 0) {
        return;
    }
    for (CUiBase* layout : m_layouts3D) {
        if (layout != nullptr && layout->IsActive()) {
            layout->Draw();
        }
    }
}

void CMenuBeachQVX::DrawPass0() {
    m_registry->Draw().DrawPass0();
}

void CMenuBeachQVX::DrawPass1() {
    m_registry->Draw().DrawPass1();
}

void CMenuBeachQVX::DrawPass2() {
    m_registry->Draw().DrawPass2();
}

void CMenuBeachQVX::DrawDepthPass() {
    m_registry->Draw().DrawPrePass();
}

bool CMenuBeachQVX::DrawShadowPass() {
    CBeachChara& first = m_charas.Get(0);
    m_registry->Draw().DrawShadowMap(first.IsInUse() ? &first : nullptr, nullptr, true);
    return true;
}
