/*
 * Runs the beach top menu: a mode machine loads the school's files, opens the layouts, moves the
 * room camera along with the menu cursor, and leads to the character select, the profile view,
 * another scene, the title or quitting. Update advances the modes and registers the characters,
 * MainSync builds the room's casts and hands the registration over, and the draw passes work from
 * that hand-over and from m_drawOverlay. The character select and the profile view are step
 * machines of their own that share m_stand, m_profile and the blur, and return true when the main
 * mode may resume. Enter and Leave judge by m_prevScene and m_target whether the casts outlive a
 * visit to another scene.
 */
#include "Menu/Scene/MenuBeachQVX.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/LocalizeFiles.h"
#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MsgLayoutParam.h"
#include "Game/Global/Progress.h"
#include "Game/Global/Trophy.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/TaskCommon.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Task/TaskTitle.h"
#include "Menu/Ui/CharaRing.h"
#include "Menu/Ui/TitleUi.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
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
constexpr FileId kSelectLayoutFile = 14365;
constexpr FileId kStandPack = 9257;
constexpr std::int32_t kSelectBgLayout = 0;
constexpr std::int32_t kCharaListLayout = 1;
constexpr std::int32_t kSelectCursorLayout = 2;
constexpr std::int32_t kStandLayout = 4;
constexpr std::int32_t kMemberCategory = 7;

// Character 4 stands in the lists of both school 0 and school 1, and the lists differ in length,
// so a loop has to take its bound from the count BeachSchoolMembers writes.
constexpr std::int32_t kMembers0[] = {0, 1, 2, 3, 4, 25, 97};
constexpr std::int32_t kMembers1[] = {5, 6, 7, 8, 9, 26, 4};
constexpr std::int32_t kMembers2[] = {10, 11, 12, 13, 14};
constexpr std::int32_t kMembers3[] = {15, 16, 17, 18, 19};

// The index is the menu's cursor value, and rows 0 to 6 name the scene they open. The last row has
// target -1, which is no scene: Decide handles cursor 7 before it looks at the target. The dress
// room and data room rows are the ones that close the doors before the switch.
constexpr RoomMenuEntryInfo kEntries[kRoomMenuEntryCount] = {
    {MENU_SCENE_MISSION, false, 888, 8},       {MENU_SCENE_DRESSROOM, true, 889, 9},
    {MENU_SCENE_DATAROOM, true, 890, 10},      {MENU_SCENE_SHOP, false, 1224, 11},
    {MENU_SCENE_SCHOOLSELECT, false, 892, 12}, {MENU_SCENE_ROOMSAVE, false, 893, 13},
    {MENU_SCENE_OPTION, false, 894, 14},       {-1, false, 1225, -1},
};

// Indexed by the position in the stream file, giving the camera slot: stream 1 lands in slot 13
// and stream 2 in slot 6. The values are 0 to 14 without a repeat, so no stream overwrites another
// in TakeStreams.
constexpr std::int32_t kStreamSlots[CMenuBeachQVX::kStreamCount] = {0, 13, 6, 11, 4, 9,  2, 12,
                                                                    5, 8,  1, 14, 7, 10, 3};

// Voices of the system-voice character.
constexpr std::int32_t kVoiceWelcomeBack = 9;
constexpr std::int32_t kVoiceWelcome = 96;
constexpr std::int32_t kVoiceDecide = 94;
constexpr std::int32_t kVoiceSelect = 51;
constexpr std::int32_t kVoiceNewChara = 88;
constexpr std::int32_t kVoicePurchase = 16;
constexpr std::int32_t kVoicePurchaseAlternate = 35;

constexpr SoundId kSeHold = 0x1000d;
constexpr SoundId kSeLevelUp = 0x10007;
constexpr std::int32_t kAchievementLevelUp = 18;
constexpr std::int32_t kUnlockLevelUpAward = 13476;
constexpr std::int32_t kAwardCharas = 35;
constexpr std::int32_t kAwardLevel = 49;

constexpr std::int32_t kTextTitleQuestion = 64;
constexpr std::int32_t kTextQuitQuestion = 1203;
constexpr std::int32_t kTextHowTo = 1087;

// The view slot of an entry: entry 7 has none and keeps entry 6's.
std::int32_t ViewSlotOf(std::int32_t entry) {
    // Entry 0 gives slot 8 and entry 6 gives slot 14. Adding 8 to entry 7 would give 15, a slot
    // that kStreamSlots never fills.
    return entry == 7 ? 14 : entry + 8;
}

// The speaker is sysVoiceChara, not currentChara: the character select changes currentChara
// without touching the other, so the two can differ.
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

// True for the mission, shop, room save, option and school select scenes. These are the targets
// for which Leave keeps the characters, so Enter may register the casts again instead of resetting
// them. The two conditions have to change together, along with the same test in kModeLeaving.
bool EntersFromRoomScene(std::int32_t prevScene) {
    return prevScene == MENU_SCENE_MISSION ||
           (prevScene >= MENU_SCENE_SHOP && prevScene <= MENU_SCENE_SCHOOLSELECT);
}

// The room's look: preset 83 + school, school 1's for any other value.
std::int32_t RoomPostPreset(std::int32_t school) {
    // School 2 gives preset 85, and an out-of-range school such as 7 gives 84.
    return 83 + (school >= 0 && school <= 3 ? school : 1);
}

bool HasAlternateForm(std::int32_t chara) {
    return CGameCom::HasCharaStyleByte(chara);
}

} // namespace

// The result is at least 1, also for the -1 of an empty ring slot, so ChangeVariant can use it as
// a divisor and can treat 1 as nothing to switch.
std::int32_t CharaVariantCount(std::int32_t chara) {
    if ((chara >= 0 && chara <= 9) || chara == 25) {
        return 3;
    }
    return chara == 26 ? 2 : 1;
}

// The four listed characters are matched before the variant count is asked. For the others the
// text depends on whether there is a variant to switch: character 3 has three and gets 1097,
// character 12 has one and gets 1117, and so does an empty slot's -1.
std::int32_t CharaSelectHowToText(std::int32_t chara) {
    switch (chara) {
    case 11:
        return 1118;
    case 13:
        return 1119;
    case 17:
        return 1120;
    case 21:
        return 1121;
    default:
        return CharaVariantCount(chara) > 1 ? 1097 : 1117;
    }
}

// The number belongs to the voices of the old system-voice character, because step 12 of
// CharaSelect plays it through PlayVoice. A new character 10 gives voice 62.
std::int32_t CharaChangeVoice(std::int32_t sysVoiceChara, std::int32_t newChara) {
    if (sysVoiceChara == 33 && newChara == 34) {
        return 86;
    }
    if (sysVoiceChara == 34 && newChara == 33) {
        return 85;
    }
    return 52 + newChara;
}

// The static_cast relies on the widget at kComUiWindowTitle being a CWindowTitle. If there is no
// such widget, nothing is opened.
void OpenWindowTitle(std::int32_t kind) {
    if (auto* title = static_cast<CWindowTitle*>(GetCommonUiCtrl().GetWidget(kComUiWindowTitle))) {
        title->SetTitleId(kind);
        title->Open();
    }
}

// A missing or already inactive widget is passed over, so callers may close without knowing which
// widgets are up.
void CloseCommonWidget(std::int32_t index) {
    if (CComUiBase* widget = GetCommonUiCtrl().GetWidget(index); widget != nullptr && widget->IsActive()) {
        widget->Close();
    }
}

// An index outside the table falls back to entry 0, so the returned reference is valid for any
// argument.
const RoomMenuEntryInfo& RoomMenuEntry(std::int32_t entry) {
    return kEntries[entry >= 0 && entry < kRoomMenuEntryCount ? entry : 0];
}

// Searches entries 0 to 6, leaving out the quit row. Coming back from the shop gives entry 3. The
// beach itself gives -1, which Opening takes as a fresh arrival that starts on entry 0 with the
// camera's opening move.
std::int32_t RoomMenuCursorStart(std::int32_t prevScene) {
    for (std::int32_t entry = 0; entry < 7; ++entry) {
        if (prevScene != MENU_SCENE_BEACH && kEntries[entry].target == prevScene) {
            return entry;
        }
    }
    return -1;
}

// Any school other than 1, 2 and 3 gets list 0, so the result is never null. The count is written
// without a test and must point to a real variable.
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
    // Entries 6 and 7 share view slot 14, so a step between them returns a RoomCameraMove left at
    // its defaults. MoveCursor touches the camera only for a moveSlot of 0 or more.
    if (from == to || ((from == 6 || from == 7) && (to == 6 || to == 7))) {
        return move;
    }
    // The pad wraps around the ends of the menu: 7 to 0 plays slot 7 forward and ends at view 8,
    // and 0 to 7 plays the same stream reversed and ends at view 14. A pointer jump between these
    // two entries is no wrap and falls through to the general rule.
    if (byPad && from == 7 && to == 0) {
        return {7, false, 8};
    }
    if (byPad && from == 0 && to == 7) {
        return {7, true, 14};
    }
    // One stream serves both directions between two neighbours. Going from 2 to 3 plays slot 3
    // forward and ends at view 11; going from 3 to 2 plays slot 3 reversed and ends at view 10.
    move.reverse = to < from;
    move.moveSlot = move.reverse ? from : from + 1;
    move.viewSlot = ViewSlotOf(to);
    return move;
}

std::int32_t CMenuBeachQVX::Init() {
    CMenuBase::Init();
    m_roomMenu.Init();
    m_money.Init();
    for (CUiBase* layout : SelectLayouts()) {
        layout->Init();
    }
    m_profile.Init();
    m_registry->Init();
    m_postEffect.emplace();
    // The controller updates only while it has an area reference, even one without areas.
    m_presetRef.Reset();
    m_postEffect->m_AreaRef = &m_presetRef;
    m_createPending = false;
    m_resetPending = false;
    m_mode = kModeLoad;
    m_cursor = m_prevCursor = 0;
    m_streams.fill(nullptr);
    // Equal slots mean that no camera move is under way, and a negative wanted slot keeps
    // UpdateCamera from starting one. The camera stays alone until Opening picks a view.
    m_playingSlot = m_wantedSlot = -1;
    m_timer = m_idleTimer = 0.0f;
    m_overlay = 0;
    m_school = 0;
    return 0;
}

// The casts exit before ReleaseMemberFiles frees the members' data, the same order Leave uses.
// Keep it, so that no character built from a file is still standing when that file goes.
void CMenuBeachQVX::Release() {
    m_charas.ExitAll();
    m_models.ExitAll();
    ReleaseMemberFiles();
    ExitLayouts();
    m_registry->Exit();
    if (m_postEffect) {
        m_postEffect->Exit();
        m_postEffect.reset();
    }
    m_streams.fill(nullptr);
    m_createPending = false;
    ReloadLocalizeFiles();
}

void CMenuBeachQVX::Enter() {
    m_roomMenu.Init();
    m_money.Init();
    for (CUiBase* layout : SelectLayouts()) {
        layout->Init();
    }
    m_profile.Init();
    // Enter runs in the sync walk: the render worker draws none of these now.
    if (!EntersFromRoomScene(m_prevScene)) {
        m_charas.ResetAll();
        m_models.ResetAll();
        m_registry->ResetRegist();
    } else {
        // Load mode does not reach UpdateRoom until its files are in, so the kept characters are
        // registered here to give the next HostMainSync something to hand over.
        m_charas.RegistAll(*m_registry);
        m_registry->Update(BootScreen::FrameFactor(), RoomCamera());
    }
    m_createPending = false;
    m_resetPending = false;
    m_overlay = 1;
    m_show3D = 1;
    // The school is copied once per visit. Member files, casts, camera streams, the post preset
    // and the music all follow this copy, so a change of GameWork::school shows in the room only
    // after the next Enter.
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
        // The dress room loses the characters but keeps the room models; the beach and data room
        // targets lose both.
        if (m_target != MENU_SCENE_DRESSROOM) {
            m_models.ExitAll();
        }
    }
    ExitLayouts();
    CCharStandUiQVX::ReleasePictures();
    m_registry->ResetRegist();
    ReloadLocalizeFiles();
}

Vyxlib::CCamera* CMenuBeachQVX::RoomCamera() const {
    return m_cameraCtrl != nullptr ? m_cameraCtrl->GetCamera() : nullptr;
}

// Gathers the file ids of each member in the dress BeachDress gives and requests them.
// m_membersRequested is set even if no id turns up, because load mode tests that flag on each of
// its frames and would otherwise ask again and again.
void CMenuBeachQVX::RequestMemberFiles() {
    ReleaseMemberFiles();
    m_membersRequested = true;
    std::int32_t count = 0;
    const std::int32_t* members = BeachSchoolMembers(m_school, &count);
    for (std::int32_t m = 0; m < count; ++m) {
        CharaResID ids;
        CGameCom::SetupCharaResID(&ids, BeachDress(members[m]), members[m]);
        for (const std::int32_t id : ids.id) {
            // Negative ids stand for no file. An id that two members share is stored once, so it
            // is requested once here and freed once in ReleaseMemberFiles.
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

// Expects the member files to be loaded: load mode sets m_createPending only after IsLoadEnd. The
// registration is dropped at the end, so the new characters first reach the registry with the next
// UpdateRoom.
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
    // The charge sound of a purchase is held by a handle and not by a layout, so exiting the
    // layouts alone would leave it playing.
    StopHoldSound();
    m_roomMenu.Exit();
    m_money.Exit();
    for (CUiBase* layout : SelectLayouts()) {
        layout->Exit();
    }
    m_profile.Exit();
}

// Must run after the load has ended, since the layouts take their pack and layout files here.
void CMenuBeachQVX::SetUpLayouts() {
    m_roomMenu.SetUp(kRoomMenuLayout, kModelPack, kLayoutFile, false);
    m_money.SetUp(kMoneyLayout, kModelPack, kLayoutFile, false);
    m_roomMenu.SetHitAreaRange(kHitAreaFirst, kRoomMenuEntryCount);
    m_roomMenu.SetSchool(m_school);
    m_selectBg.SetUp(kSelectBgLayout, kModelPack, kSelectLayoutFile, false);
    m_stand.SetUp(kStandLayout, kStandPack, kSelectLayoutFile, false);
    m_charaList.SetUp(kCharaListLayout, kModelPack, kSelectLayoutFile, false);
    m_selectCursor.SetUp(kSelectCursorLayout, kModelPack, kSelectLayoutFile, false);
    // The money layout is set up twice from the same files: m_money goes with the room menu,
    // m_selectMoney with the character select, and each opens and closes on its own.
    m_selectMoney.SetUp(kMoneyLayout, kModelPack, kLayoutFile, false);
    m_profile.SetUp();
    // The profile pages and the character select share one standing picture. Whoever changes
    // m_stand in one of them has to leave it fit for the other.
    m_profile.SetCompanion(&m_stand);
}

// School 2 reads file 14378, and a school outside 0 to 3 reads school 0's file. The table is
// cleared first, so a file with too few streams leaves null entries, which PlaySlot and
// IsCameraMoving accept. A negative count runs the loop zero times.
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

// HostMainSync empties the registry after each hand-over, so the characters have to be registered
// again in every frame that is to draw them. A scene hosted by the beach reaches this through
// UpdateBeach.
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
    // Leaves an empty registration behind, so the next UpdateRoom does not add the characters on
    // top of this frame's.
    m_registry->ResetRegist();
}

// The slot is recorded even when its stream is missing. A view without a stream then counts as
// reached, because the playing and the wanted slot are equal, and UpdateCamera does not request it
// again in each frame. A looped view is always played forward, whatever reverse says.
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

// True only while a one-shot move is on its way to the wanted view. A looped view has equal slots
// and answers false at once, without waiting for an end. A missing camera or stream also answers
// false, so Main, which takes no input while this is true, cannot get stuck on it.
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

// The second half of a cursor move: MoveCursor starts the move, and once that has ended this
// starts the loop at its destination. From entry 2 to 3, slot 3 plays once and then slot 11 loops.
// Afterwards both slots are equal and this does nothing until the next move.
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
    // Without a camera move the wanted slot stays as it was, so stepping from entry 6 to 7 lets
    // the loop of view 14 run on.
    if (move.moveSlot >= 0) {
        m_wantedSlot = move.viewSlot;
        PlaySlot(move.moveSlot, false, move.reverse);
    }
}

// A missing scene table, a target of -1 and an index past the last scene all count as not built,
// which makes Decide refuse the entry.
bool CMenuBeachQVX::IsSlotBuilt(std::int32_t target) const {
    return m_slots != nullptr && target >= 0 && target < MENU_SCENE_COUNT &&
           (*m_slots)[static_cast<std::size_t>(target)] != nullptr;
}

// Meant to be polled: false means the window is still up and leaves the answer untouched. The
// callers read 0 as yes and any other result as no.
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
    // The screen can still be covered in several ways on arrival. The doors, the boot screen's
    // fade and the second fade channel are each tested, so only a cover that is really up gets
    // lifted. Both fades pass on the colour their channel has now.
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
    // The flag is used up here, so the welcome-back line plays once, and later visits get the
    // ordinary welcome until the bit is set again.
    if ((play.eventFlags[0] & 1u) != 0) {
        play.eventFlags[0] &= ~1u;
        PlayVoice(kVoiceWelcomeBack);
    } else {
        PlayVoice(kVoiceWelcome);
    }
    CDefSound::RequestBGM(m_school);
    const std::int32_t start = RoomMenuCursorStart(m_prevScene);
    m_cursor = m_prevCursor = start < 0 ? 0 : start;
    // With no slot playing, a return from another scene goes straight to its loop: coming from the
    // shop, entry 3 has view 11 and UpdateCamera starts it on the first free frame of Main. A
    // fresh arrival plays slot 0 once before view 8 loops.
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
    // Quitting has no target scene, so it has to branch off before the target is looked up, or it
    // would be refused.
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
    // The switch itself is not requested yet. The next mode waits for the closing menu and the
    // voice, and reads m_cursor again to find the target.
    m_mode = kModeLeaveToTarget;
}

std::int32_t CMenuBeachQVX::Main() {
    const float f = BootScreen::FrameFactor();
    UpdateRoom();
    m_roomMenu.Update(f);
    m_money.Update(f);
    // While the camera travels or the menu is not standing, input is ignored, though the room and
    // the layouts have already been updated for this frame.
    if (IsCameraMoving() || m_roomMenu.GetState() != kUiWaiting) {
        return 0;
    }
    UpdateCamera();
    const Vyxlib::CPad pad(0);
    std::uint32_t pressed = pad.m_pressed;
    // Starting from the cursor's own row makes "nothing pointed at" look like "no change". A hit
    // on the current row is turned into a cross press; pointing at another row moves the cursor
    // there and decides nothing.
    std::int32_t pointed = m_cursor;
    if (HitTestPointerList(pointed, kHitAreaFirst, kRoomMenuEntryCount, -1) && pointed == m_cursor) {
        pressed |= Vyxlib::kPadCross;
    } else if (pointed != m_cursor && pointed >= 0 && pointed < kRoomMenuEntryCount) {
        MoveCursor(pointed, false);
    }
    // Repeats are joined in for the up and down moves alone, so holding a direction scrolls the
    // menu while the other buttons need a fresh press.
    const std::uint32_t moves = pad.m_repeat | pad.m_pressed;
    if ((moves & Vyxlib::kPadDown) != 0) {
        MoveCursor((m_cursor + 1) % kRoomMenuEntryCount, true);
    } else if ((moves & Vyxlib::kPadUp) != 0) {
        // Adding the count before subtracting keeps the left side from going negative: from entry
        // 0 the sum is 7, and 7 % 8 is 7, the last row.
        MoveCursor((m_cursor + kRoomMenuEntryCount - 1) % kRoomMenuEntryCount, true);
    } else if ((pressed & Vyxlib::kPadSquare) != 0 || Vyxlib::IsMouseRightClicked()) {
        RequestUiSe(kUiSeDecide);
        CloseCommonWidget(kComUiHowTo1);
        CloseCommonWidget(kComUiHelpText);
        m_stand.ResetAllAnim();
        m_blurChanged = 1;
        m_selectStep = 0;
        m_mode = kModeCharaSelect;
    } else if ((pressed & Vyxlib::kPadTriangle) != 0) {
        RequestUiSe(kUiSeDecide);
        m_profileStep = 0;
        m_mode = kModeProfile;
    } else if ((pressed & Vyxlib::kPadCircle) != 0) {
        RequestUiSe(kUiSeCancel);
        AskQuestion(kTextTitleQuestion);
        m_mode = kModeTitleQuestion;
    } else if ((pressed & Vyxlib::kPadCross) != 0) {
        Decide();
    }
    // The input above may have left the main mode, so the mode is tested again before an idle
    // voice may start.
    if (m_mode == kModeMain) {
        CDefSound::PlayIdleVoice(&m_idleTimer, kIdleVoiceInterval);
    }
    return 0;
}

std::int32_t CMenuBeachQVX::Update() {
    const std::int32_t result = UpdateMode();
    // Runs after the mode step, so the frame that finishes loading already updates with the preset
    // and camera just set. During loading neither has been set for this visit.
    if (m_overlay != 0 && m_mode != kModeLoad && m_postEffect) {
        m_postEffect->Update();
    }
    return result;
}

std::int32_t CMenuBeachQVX::UpdateMode() {
    const float f = BootScreen::FrameFactor();
    std::int32_t answer = -1;
    switch (m_mode) {
    case kModeLoad:
        // A room that was kept still has its characters, so no member files are requested for it.
        // In the other case the flag limits the request to one.
        if (!KeepsRoom() && !m_membersRequested) {
            RequestMemberFiles();
        }
        if (!CLoadManager::IsLoadEnd()) {
            break;
        }
        SetUpLayouts();
        TakeStreams();
        if (m_postEffect) {
            m_presetRef.Set(RoomPostPreset(m_school));
            m_postEffect->SetPreset(RoomPostPreset(m_school));
            m_postEffect->m_Camera = RoomCamera();
        }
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
    case kModeCharaSelect:
        UpdateRoom();
        m_roomMenu.Update(f);
        m_money.Update(f);
        if (CharaSelect()) {
            GetCommonUiCtrl().OpenHowTo(Vyxlib::GetSystemText(0, kTextHowTo));
            ShowEntryHelp(kEntries[m_cursor].helpText);
            m_blurChanged = 0;
            m_mode = kModeMain;
        }
        break;
    case kModeProfile:
        UpdateRoom();
        m_roomMenu.Update(f);
        m_money.Update(f);
        if (ProfileView()) {
            GetCommonUiCtrl().OpenHowTo(Vyxlib::GetSystemText(0, kTextHowTo));
            ShowEntryHelp(kEntries[m_cursor].helpText);
            m_mode = kModeMain;
        }
        break;
    case kModeTitleQuestion:
        UpdateRoom();
        if (AnswerOf(answer)) {
            // An answer of 0 goes to the title; everything else, including the 1 given when there
            // is no window to ask with, returns to the menu.
            m_mode = answer == 0 ? kModeTitle : kModeMain;
        }
        break;
    case kModeLeaveToTarget:
        UpdateRoom();
        m_roomMenu.Update(f);
        m_money.Update(f);
        // The decide voice has to end and the menu has to finish closing before the target is set.
        // Rows that close the doors take the extra mode below instead of leaving directly.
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
                // Quitting is only requested here; the menu goes back to its main mode in the same
                // step.
                RequestQuit();
            }
            m_mode = kModeMain;
        }
        break;
    case kModeLeaving:
        m_command = MENU_COMMAND_CHANGE;
        // A scene opened over the room takes over at once, and the characters are registered once
        // more for that frame. For the other targets the timer must pass 10: at a frame factor of
        // 1 the eleventh call returns 1.
        if (m_target == MENU_SCENE_MISSION ||
            (m_target >= MENU_SCENE_SHOP && m_target <= MENU_SCENE_SCHOOLSELECT)) {
            UpdateRoom();
            return 1;
        }
        m_timer += f;
        return m_timer > 10.0f ? 1 : 0;
    case kModeWipeWait:
    case kModeDoorWait:
        // The room and the overlay are switched off only when the cover hides them, otherwise they
        // would vanish in plain sight. The timer restarts so that kModeLeaving counts from this
        // moment.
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
        // The room goes on being registered until the fade is opaque, so the characters do not
        // disappear during it.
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
        // 0 means the save is still running, 2 means it failed, and any other result goes on to
        // the title.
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
        // Serves only to wait until the failure window is gone; the answer is not looked at, and
        // the title follows either way.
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
    // Comes before HostMainSync. CreateRoomCasts empties the registration, so the hand-over of
    // this same frame does not contain the characters it has just built.
    if (m_createPending) {
        m_createPending = false;
        CreateRoomCasts();
    }
    if (m_overlay != 0 && m_mode != kModeLoad) {
        m_roomMenu.UpdateLayout();
        m_money.UpdateLayout();
        for (CUiBase* layout : SelectLayouts()) {
            layout->UpdateLayout();
        }
        m_profile.Control();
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
    // Tests the flag made in MainSync and not m_overlay, which the next Update may change while
    // this draws.
    if (m_drawOverlay == 0) {
        return;
    }
    m_roomMenu.Draw();
    m_money.Draw();
    Vyxlib::CImmediateRenderDevice device;
    // The order sets what is blurred: the room menu and its money lie under the blur, the select
    // layouts and the profile pages are drawn over it and stay sharp. A layout that must remain
    // readable during the select belongs after this call.
    DrawMenuBlur(kBlurOwner, &device);
    m_profile.GetTab().DrawCaption();
    for (CUiBase* layout : SelectLayouts()) {
        layout->Draw();
    }
    m_profile.GetTab().Draw();
    m_profile.GetYinYang().Draw();
    m_profile.GetCombo().Draw();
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
    Vyxlib::CImmediateRenderDevice device;
    // The 3-D layouts have been drawn by now; without a device context or the post effects only
    // the rest is skipped.
    if (device.GetContext() == nullptr || !IsPostEffectsCreated()) {
        return;
    }
    if (const Vyxlib::CCamera* camera = RoomCamera()) {
        SetPostEffectNearFar(*camera);
    }
    RenderPostEffects(nullptr, false, &device);
    // The room's layouts and the 2-D parts go over the finished image.
    Vyxlib::SetRenderTargetCount(1);
    Vyxlib::SetRenderTarget(0, GetPostEffectBuffer());
    Vyxlib::ApplyRenderTargets(&device);
}

void CMenuBeachQVX::DrawPass0() {
    m_registry->Draw().DrawPass0();
}

void CMenuBeachQVX::DrawPass1() {
    m_registry->Draw().DrawPass1();
}

void CMenuBeachQVX::DrawPass2() {
    m_registry->Draw().DrawPass2();
    m_registry->Draw().DrawExtra();
}

void CMenuBeachQVX::DrawDepthPass() {
    m_registry->Draw().DrawPrePass();
}

// The first character is passed on only while it is in use. The result is true either way, unlike
// the base class, which reports no shadow pass.
bool CMenuBeachQVX::DrawShadowPass() {
    CBeachChara& first = m_charas.Get(0);
    m_registry->Draw().DrawShadowMap(first.IsInUse() ? &first : nullptr, nullptr, true);
    return true;
}

// --- character select ---

std::int32_t CMenuBeachQVX::GetFocusedChara() const {
    // An empty slot and a focus outside the ring both give -1, so callers test for a negative
    // character before using it as an index.
    return m_focusSlot >= 0 && m_focusSlot < kRingSize ? m_ring[static_cast<std::size_t>(m_focusSlot)] : -1;
}

// Locked or unmapped characters leave a -1 in their slot instead of closing the gap, so a slot
// number keeps matching its place in MapCharaOrder. If the current character is not found there,
// the focus stays on slot 0.
void CMenuBeachQVX::BuildRing() {
    const std::int32_t current = GetGameWork().currentChara;
    m_focusSlot = 0;
    for (std::int32_t k = 0; k < kRingSize; ++k) {
        const std::int32_t id = CGameCom::MapCharaOrder(k);
        // The current character keeps its slot even without its bit: the focus starts on it.
        const bool kept = id >= 0 && (CGameCom::IsUnlock(id) || id == current);
        m_ring[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(kept ? id : -1);
        if (kept && id == current) {
            m_focusSlot = k;
        }
    }
}

// Fills two sets of seven rows with the same characters: rows 3 and 10 hold the focus, higher rows
// what follows and lower rows what comes before. For k = 2 the second follower goes to rows 5 and
// 12 and the second predecessor to rows 1 and 8. Each search continues from the slot the last one
// found.
void CMenuBeachQVX::FillList() {
    const auto usable = [](std::int32_t) { return true; };
    const std::int32_t focused = GetFocusedChara();
    m_charaList.SetRowChara(3, focused);
    m_charaList.SetRowChara(10, focused);
    std::int32_t forward = m_focusSlot;
    std::int32_t back = m_focusSlot;
    for (std::int32_t k = 1; k <= 3; ++k) {
        const std::int32_t nextSlot = NextRingSlot(m_ring.data(), kRingSize, forward, true, kListSearchSteps, usable);
        const std::int32_t prevSlot = NextRingSlot(m_ring.data(), kRingSize, back, false, kListSearchSteps, usable);
        // A ring of one shows its character alone.
        const std::int32_t next = nextSlot != forward ? m_ring[static_cast<std::size_t>(nextSlot)] : -1;
        const std::int32_t prev = prevSlot != back ? m_ring[static_cast<std::size_t>(prevSlot)] : -1;
        forward = nextSlot;
        back = prevSlot;
        m_charaList.SetRowChara(3 + k, next);
        m_charaList.SetRowChara(10 + k, next);
        m_charaList.SetRowChara(3 - k, prev);
        m_charaList.SetRowChara(10 - k, prev);
    }
    m_charaList.SetCurrentChara(GetGameWork().currentChara);
    m_charaList.RefreshRows(true);
}

void CMenuBeachQVX::MoveFocus(bool forward) {
    const std::int32_t slot = NextRingSlot(m_ring.data(), kRingSize, m_focusSlot, forward, kRingSearchSteps,
                                           [](std::int32_t) { return true; });
    // The search came back to where it started, so there is no one else to turn to: no sound, no
    // scroll, and the rest timer runs on.
    if (slot == m_focusSlot) {
        return;
    }
    m_focusSlot = slot;
    RequestUiSe(kUiSeCursor);
    FillList();
    m_charaList.Scroll(!forward);
    m_selectCursor.HideLevelDigits();
    // Restarting the timer on each step delays the standing picture, so turning the wheel quickly
    // does not load a picture for each character passed.
    m_restTimer = 0.0f;
    GetCommonUiCtrl().SetHowTo2(Vyxlib::GetSystemText(0, CharaSelectHowToText(GetFocusedChara())));
}

void CMenuBeachQVX::ChangeVariant(bool up) {
    const std::int32_t chara = GetFocusedChara();
    const std::int32_t count = CharaVariantCount(chara);
    // sizeof serves as the element count because charaVariant holds one-byte values. The test also
    // covers the -1 of an empty slot.
    if (count <= 1 || chara < 0 || chara >= static_cast<std::int32_t>(sizeof(GameWork::charaVariant))) {
        return;
    }
    std::int8_t& variant = GetGameWork().charaVariant[chara];
    // A stored value outside the range is read as 0. Stepping down adds count - 1 instead of
    // subtracting, which avoids a negative remainder: with three variants, down from 0 is (0 + 2)
    // % 3 = 2.
    const std::int32_t now = variant >= 0 && variant < count ? variant : 0;
    variant = static_cast<std::int8_t>((now + (up ? 1 : count - 1)) % count);
    m_changed = 1;
    RequestUiSe(kUiSeCursor);
    // The picture is replayed only if it belongs to the focused character and is ready; if another
    // one is still standing, step 5 brings in the right picture later.
    if (m_stand.GetShownChara() == chara && m_stand.IsPictureReady()) {
        m_stand.Open();
    }
    m_charaList.RefreshRowIcon(3);
    m_charaList.RefreshRowIcon(10);
}

// May be called at any time: -1 means no sound is held, and the handle is cleared so that it is
// not stopped twice.
void CMenuBeachQVX::StopHoldSound() {
    if (m_holdSound >= 0) {
        (void)CriLib::CSound::StopHandle(m_holdSound);
        m_holdSound = -1;
    }
}

// The unit count is read from the cursor first, since SetCharacter sets the cursor up anew further
// down. The same units raise the experience and are taken from the collected count, and the level
// is worked out from the new experience, so the three always change together.
void CMenuBeachQVX::ApplyPurchase() {
    const std::int32_t chara = GetFocusedChara();
    const auto units = static_cast<std::uint32_t>(m_selectCursor.GetUnitsNeeded());
    const std::uint32_t experience = CCharSelectCursorUiQVX::PurchasedExperience(CGameCom::GetExperience(chara), units);
    CGameCom::SetExperience(chara, experience);
    CGameCom::SetLevel(chara, static_cast<std::uint32_t>(CGameCom::GetLevelFromExp(chara, experience)));
    CGameCom::UseCollectCount(units);
    m_charaList.RefreshRows(false);
    if (chara == GetGameWork().currentChara) {
        m_roomMenu.SetChara(chara);
    }
    m_selectCursor.SetCharacter(chara, static_cast<std::int32_t>(CGameCom::GetLevel(chara)));
    // The award is given once: kUnlockLevelUpAward closes this block for later purchases. The
    // search takes the first unlocked character whose stored level is at least 49 and whose two
    // marks are clear, so it need not be the one just levelled. While achievements are not ready
    // nothing is marked, and a later purchase tries again.
    if (IsAchievementReady() && !CGameCom::IsUnlock(kUnlockLevelUpAward)) {
        for (std::int32_t c = 0; c < kAwardCharas; ++c) {
            if (CGameCom::IsUnlock(c) && CGameCom::GetLevel(c) >= static_cast<std::uint32_t>(kAwardLevel) &&
                CGameCom::GetAwardMark(c, 0) == 0 && CGameCom::GetAwardMark(c, 1) == 0) {
                CGameCom::SetAwardMark(c, 1, 1);
                (void)UnlockAchievement(kAchievementLevelUp);
                CGameCom::SetUnlock(kUnlockLevelUpAward, true);
                break;
            }
        }
    }
    const bool alternate = chara == 11 && CGameCom::GetCharaStyleByte(11) != 0;
    PlayMenuVoice(chara, alternate ? kVoicePurchaseAlternate : kVoicePurchase);
    // Makes step 18 save the purchase even if the player then leaves with the old character.
    m_changed = 1;
}

// Used for the first opening and for the return from the profile pages. The background is left to
// step 3, because it stays open behind the pages.
void CMenuBeachQVX::OpenSelectLayouts() {
    m_charaList.Open();
    m_selectCursor.Open();
    m_selectMoney.Open();
    GetCommonUiCtrl().OpenHowTo2(Vyxlib::GetSystemText(0, CharaSelectHowToText(GetFocusedChara())));
}

// Steps 4 and 11 hold back input and step 20 holds back closing while any of the five is still
// opening. The const_cast is there because GetState is called on layouts seen as const.
bool CMenuBeachQVX::AreSelectLayoutsOpening() const {
    for (const CUiBase* layout :
         {static_cast<const CUiBase*>(&m_stand), static_cast<const CUiBase*>(&m_selectBg),
          static_cast<const CUiBase*>(&m_charaList), static_cast<const CUiBase*>(&m_selectCursor),
          static_cast<const CUiBase*>(&m_selectMoney)}) {
        if (const_cast<CUiBase*>(layout)->GetState() == kUiOpening) {
            return true;
        }
    }
    return false;
}

bool CMenuBeachQVX::AreSelectLayoutsActive() const {
    return m_stand.IsActive() || m_selectBg.IsActive() || m_charaList.IsActive() || m_selectCursor.IsActive();
}

void CMenuBeachQVX::UpdateSelectLayouts(float f) {
    m_stand.UpdateLoad();
    m_selectBg.Update(f);
    m_stand.Update(f);
    m_charaList.Update(f);
    m_selectCursor.Update(f);
    m_selectMoney.Update(f);
}

// Advances one step per call and returns true when the main mode may resume. Steps 0 to 2 prepare
// and load, 3 and 4 open, 5 takes input, 6 to 11 lead through the profile pages and back, 12 to 14
// play the voices of a change, 15 to 17 run a held purchase, and 18 to 22 save and close. The
// numbers are not in running order at the end: a failed save goes from 19 to 22 and then to 20.
bool CMenuBeachQVX::CharaSelect() {
    const float f = BootScreen::FrameFactor();
    GameWork& work = GetGameWork();
    // Before step 3 the pictures are still being loaded, so the select's layouts are not driven
    // yet.
    if (m_selectStep >= 3) {
        UpdateSelectLayouts(f);
    }
    const Vyxlib::CPad pad(0);
    switch (m_selectStep) {
    case 0: {
        CloseCommonWidget(kComUiWindowTitle);
        m_money.Close();
        BuildRing();
        m_changed = 0;
        FillList();
        const std::int32_t chara = GetFocusedChara();
        m_selectCursor.SetCharacter(chara, static_cast<std::int32_t>(CGameCom::GetLevel(chara)));
        m_selectStep = 1;
        break;
    }
    case 1: {
        const std::int32_t chara = GetFocusedChara();
        CCharStandUiQVX::ReleasePictures();
        // The range test keeps an empty focus from forming a file id; the load then has nothing to
        // wait for and step 2 goes on.
        if (chara >= 0 && chara < CCharStandUiQVX::kCharaCount) {
            CLoadManager::RequestLoad(CCharStandUiQVX::kStandFile + chara, CCharStandUiQVX::kLoadCategory);
            CLoadManager::RequestLoad(CCharStandUiQVX::kSecondFile + chara, CCharStandUiQVX::kLoadCategory);
        }
        m_selectStep = 2;
        break;
    }
    case 2:
        if (CLoadManager::IsLoadEnd()) {
            m_selectStep = 3;
        }
        break;
    case 3:
        m_stand.SetShownChara(GetFocusedChara());
        m_selectBg.Open();
        m_stand.Open();
        OpenSelectLayouts();
        SetMenuBlur(true, kBlurOwner);
        PlayVoice(kVoiceSelect);
        // The old pointer screen is saved only when it differs, so the select's own screen can
        // never be stored as the one to return to. Step 21 puts it back.
        if (PointerWork& pointer = GetPointerWork(); pointer.currentScreen != kSelectPointerScreen) {
            m_previousScreen = pointer.currentScreen;
            pointer.currentScreen = kSelectPointerScreen;
        }
        m_restTimer = 0.0f;
        m_requestedFocus = -1;
        m_selectStep = 4;
        break;
    case 4:
    case 11:
        if (!AreSelectLayoutsOpening()) {
            m_selectStep = 5;
        }
        break;
    case 5: {
        const std::int32_t chara = GetFocusedChara();
        // The level display waits for the wheel to stop, matching MoveFocus, which hides the
        // digits when the wheel starts.
        if (m_charaList.IsScrollFinished()) {
            m_selectCursor.SetCharacter(chara, static_cast<std::int32_t>(CGameCom::GetLevel(chara)));
        }
        // The standing picture follows the focus once it has rested.
        m_restTimer += f;
        // Only a standing or hidden picture takes a new request: one still opening could not close.
        const std::int32_t standState = m_stand.GetState();
        // m_requestedFocus remembers whom the picture was last requested for, so the request is
        // not repeated in each frame until the new picture stands.
        if (m_stand.GetShownChara() != chara && m_restTimer >= kStandRestFrames && !m_stand.IsLoading() &&
            m_requestedFocus != chara && (standState == kUiWaiting || standState == kUiHidden)) {
            m_stand.Close();
            m_stand.RequestChara(chara);
            m_requestedFocus = chara;
        }
        // The new picture opens once it is loaded and the old one has finished closing. It is
        // labelled with the requested character, not the focus, which may have moved on meanwhile;
        // step 5 then sees the difference and asks again.
        if (m_stand.IsRequested() && m_stand.IsLoaded() && !m_stand.IsActive()) {
            m_stand.ClearRequest();
            m_stand.SetShownChara(m_stand.GetRequestedChara());
            m_requestedFocus = -1;
            m_stand.Open();
        }
        std::uint32_t moves = pad.m_repeat | pad.m_pressed;
        std::uint32_t pressed = pad.m_pressed;
        // A click on a row or an end of the wheel turns it, on a half of the picture changes the variant.
        std::int32_t area = -1;
        if (HitTestPointerList(area, kSelectAreaFirst, kSelectAreaCount, -1) && area >= 0) {
            constexpr std::uint32_t kAreaButtons[kSelectAreaCount] = {Vyxlib::kPadUp,   Vyxlib::kPadDown,
                                                                      Vyxlib::kPadUp,   Vyxlib::kPadDown,
                                                                      Vyxlib::kPadLeft, Vyxlib::kPadRight};
            // A click joins the pad's bits and runs through the same branches below: areas 0 and 2
            // act as up, 1 and 3 as down, 4 as left and 5 as right.
            const std::uint32_t button = kAreaButtons[area < kSelectAreaCount ? area : 0];
            moves |= button;
            pressed |= button;
        }
        // A purchase needs the focused character's own picture standing still, so it cannot start
        // while the picture of another character is up.
        const bool standShown = m_stand.GetShownChara() == chara && m_stand.GetState() == kUiWaiting;
        if ((moves & Vyxlib::kPadDown) != 0) {
            MoveFocus(true);
        } else if ((moves & Vyxlib::kPadUp) != 0) {
            MoveFocus(false);
        } else if ((pressed & (Vyxlib::kPadLeft | Vyxlib::kPadRight)) != 0) {
            ChangeVariant((pressed & Vyxlib::kPadRight) != 0);
        } else if ((pressed & Vyxlib::kPadStart) != 0 && HasAlternateForm(chara)) {
            CGameCom::SetCharaStyleByte(chara, CGameCom::GetCharaStyleByte(chara) != 0 ? 0 : 1);
            m_changed = 1;
            RequestUiSe(kUiSeCursor);
        } else if ((pressed & Vyxlib::kPadTriangle) != 0 && chara >= 0) {
            RequestUiSe(kUiSeCursor);
            m_selectStep = 6;
        } else if ((pressed & Vyxlib::kPadSquare) != 0 || Vyxlib::IsMouseRightClicked()) {
            if (m_selectCursor.CanLevelUp() && standShown) {
                StopHoldSound();
                m_holdSound = CriLib::CSound::Play(kSeHold, 0.0f, 1.0f, 1.0f, 0, 0, -1);
                m_holdCounter = kPurchaseHoldFrames;
                m_selectCursor.StartCharge();
                m_selectStep = 15;
            } else {
                RequestUiSe(kUiSeError);
            }
        } else if ((pressed & Vyxlib::kPadCircle) != 0) {
            RequestUiSe(kUiSeCancel);
            m_selectStep = 18;
        } else if ((pressed & Vyxlib::kPadCross) != 0) {
            RequestUiSe(kUiSeDecide);
            // Choosing the character that is already current, or an empty slot, changes nothing
            // and just closes the select.
            if (chara == work.currentChara || chara < 0) {
                m_selectStep = 18;
            } else {
                work.currentChara = chara;
                m_changed = 1;
                m_roomMenu.SetChara(chara);
                m_charaList.SetCurrentChara(chara);
                m_selectStep = 12;
            }
        }
        break;
    }
    case 6:
        // The standing picture shows the focused character before the pages take it as their plate.
        if (m_stand.GetShownChara() != GetFocusedChara() && m_stand.IsActive()) {
            m_stand.Close();
        }
        m_charaList.Close();
        m_selectCursor.Close();
        m_selectMoney.Close();
        CloseCommonWidget(kComUiHowTo2);
        m_selectStep = 7;
        break;
    case 7:
        // A picture still opening closes once it stands.
        if (m_stand.GetShownChara() != GetFocusedChara() && m_stand.IsActive()) {
            m_stand.Close();
        }
        // The pages wait until the lists are gone and the picture either shows the focused
        // character or is hidden. In the hidden case it is loaded first through step 8; otherwise
        // the pages take it as it stands.
        if (!m_charaList.IsActive() && !m_selectCursor.IsActive() && !m_selectMoney.IsActive() &&
            !m_stand.IsLoading() && (m_stand.GetShownChara() == GetFocusedChara() || !m_stand.IsActive())) {
            m_stand.ClearRequest();
            m_requestedFocus = -1;
            if (m_stand.GetShownChara() != GetFocusedChara() || !m_stand.IsActive()) {
                m_stand.RequestChara(GetFocusedChara());
                m_selectStep = 8;
            } else {
                m_selectStep = 9;
            }
        }
        break;
    case 8:
        // A new plate loads while the old one is hidden; the pages open it.
        if (!m_stand.IsLoading() && m_stand.IsLoaded()) {
            m_stand.ClearRequest();
            m_selectStep = 9;
        }
        break;
    case 9:
        SetProfileCharaStatus(m_profile, GetFocusedChara());
        PlayMenuVoice(GetFocusedChara(), CProfilePage::kVoiceOpen);
        m_selectStep = 10;
        break;
    case 10:
        m_profile.Update(f);
        // The pages close their plate with them: it opens again with the select.
        if (!m_profile.IsActive() && !m_stand.IsActive()) {
            m_stand.SetShownChara(GetFocusedChara());
            m_stand.Open();
            OpenSelectLayouts();
            m_restTimer = 0.0f;
            m_selectStep = 11;
        }
        break;
    case 12:
        // The old voice announces the change only if the new character is not already the system
        // voice. Step 13 then waits for that line to end, so it does not overlap the new
        // character's greeting.
        if (work.currentChara != work.sysVoiceChara) {
            PlayVoice(CharaChangeVoice(work.sysVoiceChara, work.currentChara));
        }
        m_selectStep = 13;
        break;
    case 13:
        if (!CDefSound::IsPlayVoice()) {
            PlayMenuVoice(work.currentChara, kVoiceNewChara);
            m_selectStep = 14;
        }
        break;
    case 14:
        if (!CDefSound::IsPlayVoice()) {
            m_selectStep = 18;
        }
        break;
    case 15:
        // Letting go of the button before the counter runs out cancels the charge, and nothing has
        // been spent by then.
        if ((pad.m_held & Vyxlib::kPadSquare) == 0) {
            StopHoldSound();
            m_selectCursor.CancelCharge();
            m_selectStep = 5;
            break;
        }
        // Counts calls, not frame-factor time, so kPurchaseHoldFrames is a number of updates with
        // the button held.
        if (--m_holdCounter <= 0) {
            StopHoldSound();
            m_selectStep = 16;
        }
        break;
    case 16:
        RequestUiSe(kSeLevelUp);
        m_selectCursor.StartLevelUp();
        m_selectStep = 17;
        break;
    case 17:
        // The experience and the collected count change only here, after the level-up display has
        // ended; until then the old values stay in place.
        if (m_selectCursor.IsLevelUpDone()) {
            ApplyPurchase();
            m_selectStep = 5;
        }
        break;
    case 18:
        // Browsing alone leaves m_changed at 0 and skips the save; a new character, variant, form
        // or purchase sets it.
        if (m_changed != 0) {
            CGameSaveCtrl::RequestAutoSave();
            if (CComUiBase* icon = GetCommonUiCtrl().GetWidget(kComUiAutoSave); icon != nullptr) {
                icon->Open();
            }
            m_selectStep = 19;
        } else {
            m_selectStep = 20;
        }
        break;
    case 19: {
        const std::int32_t result = CGameSaveCtrl::UpdateRequest();
        if (result == 0) {
            break;
        }
        if (CComUiBase* icon = GetCommonUiCtrl().GetWidget(kComUiAutoSave); icon != nullptr) {
            icon->Close();
        }
        m_changed = 0;
        if (result == 2) {
            // A failed save is not a finished one: the player is told before the select closes.
            platform::os::DebugPrint("CMenuBeachQVX: the character select's auto-save failed\n");
            ShowSaveFailure(CTaskTitleQVX::kSaveFailedText);
            m_selectStep = 22;
            break;
        }
        m_selectStep = 20;
        break;
    }
    case 22: {
        std::int32_t answer = 0;
        if (AnswerOf(answer)) {
            m_selectStep = 20;
        }
        break;
    }
    case 20:
        // Closing waits until nothing is opening, since a layout that is still opening could not
        // close and step 21 would wait for it.
        if (!AreSelectLayoutsOpening()) {
            m_selectBg.Close();
            m_stand.Close();
            m_charaList.Close();
            m_selectCursor.Close();
            m_selectMoney.Close();
            CloseCommonWidget(kComUiHowTo2);
            m_selectStep = 21;
        }
        break;
    case 21:
        if (!AreSelectLayoutsActive()) {
            OpenWindowTitle(0);
            m_money.Open();
            SetMenuBlur(false, kBlurOwner);
            // -1 means that step 3 saved nothing, and the pointer's screen is then left as it is.
            if (m_previousScreen >= 0) {
                GetPointerWork().currentScreen = m_previousScreen;
                m_previousScreen = -1;
            }
            return true;
        }
        break;
    default:
        return true;
    }
    return false;
}

// --- profile view ---

bool CMenuBeachQVX::ProfileView() {
    const float f = BootScreen::FrameFactor();
    const std::int32_t chara = GetGameWork().currentChara;
    // The pages and the picture are set up for a character in step 3, after the load, so they are
    // not driven before it.
    if (m_profileStep >= 3) {
        m_stand.Update(f);
        m_profile.Update(f);
    }
    switch (m_profileStep) {
    case 0:
        CloseCommonWidget(kComUiWindowTitle);
        CloseCommonWidget(kComUiHowTo1);
        CloseCommonWidget(kComUiHelpText);
        m_stand.ResetAllAnim();
        m_profileStep = 1;
        break;
    case 1:
        CCharStandUiQVX::ReleasePictures();
        if (chara >= 0 && chara < CCharStandUiQVX::kCharaCount) {
            CLoadManager::RequestLoad(CCharStandUiQVX::kStandFile + chara, CCharStandUiQVX::kLoadCategory);
            CLoadManager::RequestLoad(CCharStandUiQVX::kSecondFile + chara, CCharStandUiQVX::kLoadCategory);
        }
        m_profileStep = 2;
        break;
    case 2:
        if (CLoadManager::IsLoadEnd()) {
            m_profileStep = 3;
        }
        break;
    case 3:
        // The pages open the standing picture with them, as their name plate.
        SetProfileCharaStatus(m_profile, chara);
        SetMenuBlur(true, kBlurOwner);
        PlayMenuVoice(chara, CProfilePage::kVoiceOpen);
        m_profileStep = 4;
        break;
    case 4:
        // Step 5 takes inactive pages as closed by the player, so this step first waits until the
        // picture has finished opening.
        if (m_stand.IsOpenEnd()) {
            m_profileStep = 5;
        }
        break;
    case 5:
        if (!m_profile.IsActive()) {
            m_profileStep = 6;
        }
        break;
    case 6:
    case 7:
        // The blur and the window title change back only after the picture has gone too, so it is
        // never left standing over the sharp room menu.
        if (!m_stand.IsActive()) {
            OpenWindowTitle(0);
            SetMenuBlur(false, kBlurOwner);
            return true;
        }
        break;
    default:
        return true;
    }
    return false;
}
