/*
 * Runs the option screen as a state machine that Update moves on by at most one state per call:
 * load, open, wait for the screen to close, swap the voice bank if needed, save twice, choose the
 * next command and count out the closing frames. One word, m_flags, packs the draw and update
 * switches, the voice held at opening and the closing count. The game save has to end before the
 * system save starts, as both are polled through the same m_saveWait. MainSync copies the draw bit
 * to m_drawFlags, and Draw2D tests that copy instead of m_flags.
 */
#include "Menu/Scene/MenuOption.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/LocalizeFiles.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/TaskCommon.h"
#include "Menu/Scene/MenuBeachQVX.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Task/TaskTitle.h"
#include "Menu/Ui/TitleUi.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr std::int32_t kLoadCategory = 7;
constexpr std::int32_t kTextHowTo = 1088;
constexpr std::int32_t kVoiceEnter = 92;
constexpr std::int32_t kVoiceBankLimit = 132;
constexpr std::uint32_t kDrawBit = 1u << 0;
constexpr std::uint32_t kUpdateBit = 1u << 1;
constexpr std::uint32_t kVoiceShift = 2;
constexpr std::uint32_t kVoiceMask = 0xFFFFu << kVoiceShift;
constexpr std::uint32_t kCountShift = 18;
constexpr std::uint32_t kCountMask = 0x3FFu << kCountShift;
constexpr std::uint32_t kCloseFrames = 30;

} // namespace

// Update takes this value at opening and again at closing, so a change of character 11's style
// byte alone (11 becomes 35) also counts as a new voice and swaps the bank.
std::int32_t CMenuOption::CurrentVoiceChara() {
    const std::int32_t chara = CGameCom::GetSysVoiceChara();
    return chara == 11 && CGameCom::GetCharaStyleByte(11) != 0 ? 35 : chara;
}

std::int32_t CMenuOption::Init() {
    m_target = 0;
    m_command = 0;
    SetBeachScene(nullptr);
    m_show3D = 1;
    return 0;
}

void CMenuOption::Release() {
    SetBeachScene(nullptr);
}

// Enter and Leave both run this, so a visit starts at state 0 with no old voice or count in
// m_flags. The draw copy is not cleared here; Leave does that itself.
void CMenuOption::Reset() {
    m_state = 0;
    m_flags = 0;
    m_saveWait.Reset();
}

void CMenuOption::Enter() {
    Reset();
    m_screen.Init();
    m_show3D = 1;
    UpdateBeach();
}

void CMenuOption::Leave() {
    // The hub runs Leave in the sync walk: the render worker draws none of what goes here.
    for (std::int32_t k = 0; k < 3; ++k) {
        CGameCom::SetSoundVolume(k, CGameCom::GetVolumeScale(k));
    }
    m_screen.LeavePointerScreen();
    // The screen is built on the files freed below, so it has to exit first.
    m_screen.Exit();
    Reset();
    m_drawFlags = 0;
    CResManager::FreeData(kPictureFile);
    if (m_ownsLayouts) {
        CResManager::FreeData(OptionCtrlQvx::kLayoutFile);
        m_ownsLayouts = false;
    }
    // A language kept on the screen: the packs still in the old one are read again in the sync walk.
    ReloadLocalizeFiles();
}

// The label depends on m_state, so the state must stay at 10 while the game save is polled and at
// 12 for the system save.
bool CMenuOption::SaveFinished() {
    return m_saveWait.Finished("CMenuOption", m_state == 10 ? "game" : "system");
}

std::int32_t CMenuOption::Update() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    switch (m_state) {
    case 0:
        m_state = 1;
        break;
    case 1:
        CLoadManager::RequestLoad(kPictureFile, kLoadCategory);
        // The layouts are resident from the start-up load (the pause menu opens the screen too): only a
        // copy this scene loaded itself is freed at Leave.
        m_ownsLayouts = !CResManager::IsBuilt(OptionCtrlQvx::kLayoutFile);
        if (m_ownsLayouts) {
            CLoadManager::RequestLoad(OptionCtrlQvx::kLayoutFile, kLoadCategory);
        }
        m_state = 2;
        break;
    case 2:
        // The test names no file, so this one wait covers the pictures and, when requested, the
        // layouts.
        if (CLoadManager::IsLoadEnd()) {
            m_state = 3;
        }
        break;
    case 3: {
        // With the update bit set here, the check after the switch already updates the screen in
        // the call that opens it.
        m_flags |= kDrawBit | kUpdateBit;
        // The shift binds tighter than the mask: voice 35 is stored as 35 << 2 = 140, within bits
        // 2..17. State 7 shifts it back to compare it with the voice then in use.
        m_flags = (m_flags & ~kVoiceMask) | (static_cast<std::uint32_t>(CurrentVoiceChara()) << kVoiceShift & kVoiceMask);
        m_screen.SetUp();
        OptionEnableFlags flags{};
        OptionCtrlQvx::MakeEnableFlags(flags);
        if (!m_screen.IsOpen()) {
            m_screen.Open(&flags);
        }
        if (ui.IsSetUp()) {
            ui.OpenHowTo(Vyxlib::GetSystemText(0, kTextHowTo));
        }
        PlayMenuVoice(CGameCom::GetSysVoiceChara(), kVoiceEnter);
        SetMenuBlur(true, kBlurOwner);
        platform::os::DebugPrint("CMenuOption: the option screen opened\n");
        m_state = 4;
        break;
    }
    case 4:
        m_state = 5;
        break;
    case 5:
        // The screen closes itself; this scene reads no pad and only polls for the end.
        if (!m_screen.IsOpen()) {
            m_state = 7;
        }
        break;
    case 7: {
        const auto stored = static_cast<std::int32_t>((m_flags & kVoiceMask) >> kVoiceShift);
        const std::int32_t now = CurrentVoiceChara();
        CloseCommonWidget(kComUiHowTo1);
        // An unchanged voice skips the bank swap, but both saves still follow.
        if (stored == now) {
            m_state = 9;
            break;
        }
        const std::int32_t oldBank = CDefSound::GetVoiceBankNo(stored);
        const std::int32_t newBank = CDefSound::GetVoiceBankNo(now);
        // The old and new banks are checked separately: a number outside 0..131 drops only its own
        // release or request, and state 8 follows either way.
        if (oldBank >= 0 && oldBank < kVoiceBankLimit) {
            CDefSound::ReleaseBank(oldBank);
        }
        if (newBank >= 0 && newBank < kVoiceBankLimit) {
            CDefSound::RequestBank(newBank, false);
        }
        platform::os::DebugPrint("CMenuOption: voice bank %d -> %d\n", oldBank, newBank);
        m_state = 8;
        break;
    }
    case 8:
        if (CLoadManager::IsLoadEnd()) {
            // Registration waits for the load to end, because the bank requested in state 7 is not
            // there before that.
            CDefSound::RegisterBank();
            m_state = 9;
        }
        break;
    case 9:
        CGameSaveCtrl::RequestAutoSave();
        // The icon stays up over both saves and goes off in state 12, once the second has ended.
        BootScreen::ShowAutoSaveIcon(true);
        m_state = 10;
        break;
    case 10:
        if (SaveFinished()) {
            m_state = 11;
        }
        break;
    case 11:
        CGameSaveCtrl::RequestSystemSave();
        m_state = 12;
        break;
    case 12:
        if (!SaveFinished()) {
            break;
        }
        BootScreen::ShowAutoSaveIcon(false);
        platform::os::DebugPrint("CMenuOption: saved\n");
        // The command is fixed here, but Update goes on returning 0 until the closing count has
        // run out. A plain exit also needs m_target, set to the scene the player came from.
        if (m_screen.IsLanguageChanged()) {
            m_command = MENU_COMMAND_RELOAD;
            if (ui.IsSetUp()) {
                ui.StartLoading();
            }
            platform::os::DebugPrint("CMenuOption: language %u, reload\n", GetSystemWork().language);
        } else {
            m_command = MENU_COMMAND_CHANGE;
            m_target = m_prevScene;
        }
        m_state = 13;
        break;
    case 13:
        // Clearing the count lets state 14 start from zero. Clearing the update bit stops the
        // screen's update in this same call, while drawing stops at the next MainSync.
        m_flags &= ~(kDrawBit | kUpdateBit | kCountMask);
        SetMenuBlur(false, kBlurOwner);
        m_state = 14;
        break;
    case 14: {
        // The field holds the calls already counted. When it reads 30, count becomes 31, which is
        // above kCloseFrames, so the 31st call in this state returns 1 and skips the room update
        // below.
        const std::uint32_t count = ((m_flags & kCountMask) >> kCountShift) + 1;
        m_flags = (m_flags & ~kCountMask) | (count << kCountShift & kCountMask);
        if (count > kCloseFrames) {
            return 1;
        }
        break;
    }
    default:
        m_state = 0;
        break;
    }
    if ((m_flags & kUpdateBit) != 0) {
        m_screen.Update(BootScreen::FrameFactor());
    }
    UpdateBeach();
    return 0;
}

void CMenuOption::MainSync() {
    if ((m_flags & kUpdateBit) != 0 || m_screen.IsOpen()) {
        m_screen.MainSync();
    }
    m_drawFlags = (m_flags & kDrawBit) != 0 ? 1 : 0;
    // The cast gives null both for no host and for a host of another type, and the room's sync is
    // then skipped.
    if (auto* beach = dynamic_cast<CMenuBeachQVX*>(Host()); beach != nullptr) {
        beach->HostMainSync();
    }
}

void CMenuOption::Draw2D() {
    Vyxlib::CImmediateRenderDevice device;
    // The blur goes first so that the screen is drawn on top of it.
    DrawMenuBlur(kBlurOwner, &device);
    if (m_drawFlags != 0) {
        m_screen.Draw();
    }
}

// The result is true even when there is no beach host to draw.
bool CMenuOption::DrawShadowPass() {
    if (auto* beach = dynamic_cast<CMenuBeachQVX*>(Host()); beach != nullptr) {
        beach->DrawHostShadowPass();
    }
    return true;
}
