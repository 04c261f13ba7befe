#include "Menu/Ui/PauseOptionPages.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Menu/Task/TaskTitle.h"
#include "Menu/Ui/TitleUi.h"
#include "platform/os/DebugLog.h"

#include <cstddef>

namespace {

constexpr std::int32_t kVoiceOpen = 92;
// Voice character, control type, the two dress options, the unlock request and the language.
constexpr std::size_t kMissionFixedRows[] = {10, 11, 18, 19, 20, 23};

} // namespace

CPauseOptionPages& GetPauseOptionPages() {
    // Never destroyed: its widgets' blocks belong to the engine's memory, which is gone before static
    // destructors run; the HUD's Release has exited them by then.
    static CPauseOptionPages* const pages = new CPauseOptionPages;
    return *pages;
}

void CPauseOptionPages::MakePauseFlags(OptionEnableFlags& flags) {
    OptionCtrlQvx::MakeEnableFlags(flags);
    for (const std::size_t row : kMissionFixedRows) {
        flags[row] = 0;
    }
}

void CPauseOptionPages::Init() {
    // A stage that was torn down without its exit left the widgets set up: they go before the next.
    m_screen.Exit();
    m_screen.Init();
    m_step = kIdle;
    m_ready = false;
}

void CPauseOptionPages::SetUp() {
    // The option layouts are resident from the start-up load; without them the entry answers no.
    m_ready = CResManager::IsBuilt(OptionCtrlQvx::kLayoutFile);
    if (!m_ready) {
        platform::os::DebugPrint("CPauseOptionPages: layout file %u is not loaded, no options in the pause menu\n",
                                 static_cast<unsigned>(OptionCtrlQvx::kLayoutFile));
        return;
    }
    m_screen.SetUp();
}

void CPauseOptionPages::Exit() {
    if (m_screen.IsOpen() || m_step == kShown) {
        m_screen.LeavePointerScreen();
    }
    m_screen.Exit();
    m_step = kIdle;
    m_ready = false;
}

bool CPauseOptionPages::OpenOptions() {
    if (!m_ready || m_step != kIdle) {
        return false;
    }
    OptionEnableFlags flags{};
    MakePauseFlags(flags);
    if (!m_screen.IsOpen()) {
        m_screen.Open(&flags);
    }
    PlayMenuVoice(CGameCom::GetSysVoiceChara(), kVoiceOpen);
    m_step = kShown;
    platform::os::DebugPrint("CPauseOptionPages: the option screen opened\n");
    return true;
}

void CPauseOptionPages::Update(float f) {
    m_screen.Update(f);
    switch (m_step) {
    case kShown:
        if (m_screen.IsOpen()) {
            break;
        }
        m_screen.LeavePointerScreen();
        if (m_screen.IsSystemValueKept()) {
            CGameSaveCtrl::RequestSystemSave();
            ++m_savesRequested;
            m_step = kSaving;
        } else {
            m_step = kIdle;
        }
        break;
    case kSaving:
        if (m_saveWait.Finished("CPauseOptionPages", "system")) {
            platform::os::DebugPrint("CPauseOptionPages: the system save ended\n");
            m_step = kIdle;
        }
        break;
    default:
        break;
    }
}

void CPauseOptionPages::UpdateLayout() {
    m_screen.MainSync();
}

void CPauseOptionPages::Draw() {
    m_screen.Draw();
}
