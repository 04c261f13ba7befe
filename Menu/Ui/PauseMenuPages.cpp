/*
 * Puts the profile pages and the option screen behind the one interface the pause menu calls.
 * CPauseMenuPages passes each walk first to its status page and then to the option pages, which
 * live in their own single instance. The status page must be set up before it can open: SetUp
 * records in m_ready whether the layout file is there, Open refuses without it, and Exit clears it
 * again.
 */
#include "Menu/Ui/PauseMenuPages.h"

#include "Engine/File/ResManager.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Menu/Ui/PauseOptionPages.h"
#include "Menu/Ui/TitleUi.h"
#include "platform/os/DebugLog.h"

#include <cmath>

CPauseMenuPages& GetPauseMenuPages() {
    // Never destroyed, as the option pages: the widgets' blocks belong to the engine's memory.
    static CPauseMenuPages* const pages = new CPauseMenuPages;
    return *pages;
}

// --- status ---

std::int32_t CPauseStatusPage::StyleOfForm(std::int32_t form) {
    // Forms 1 and 2 give style 1, forms 3 and 4 give style 2, and any other form, such as 0 or 5,
    // gives style 0.
    return form == 1 || form == 2 ? 1 : form == 3 || form == 4 ? 2 : 0;
}

ProfileCharaStatus CPauseStatusPage::MakeStatus(const CActCharacter& chara) {
    // Starts from the record made for the character id and then overwrites level, strengths and
    // style with those of the live character, so the order matters.
    ProfileCharaStatus status = MakeProfileCharaStatus(chara.GetCharaId());
    status.level = chara.GetLevel();
    // The fraction is cut off and not rounded: 1234.9 becomes 1234.
    status.levelParam[0] = static_cast<std::int32_t>(std::trunc(chara.GetMaxVitality()));
    status.levelParam[1] = static_cast<std::int16_t>(chara.GetAttackPower());
    status.levelParam[2] = static_cast<std::int16_t>(chara.GetDefencePower());
    status.noStyleSwitch = 0;
    status.style = StyleOfForm(chara.GetStyle());
    return status;
}

void CPauseStatusPage::Init() {
    // A stage torn down without its exit left the pages set up: they go before the next.
    Exit();
    m_pages.Init();
    m_stand.Init();
}

void CPauseStatusPage::SetUp() {
    // The stage loads the select's layout file and the plate's pack with the HUD; without them the entry
    // answers no.
    m_ready = CResManager::IsBuilt(CProfilePage::kLayoutFile);
    if (!m_ready) {
        platform::os::DebugPrint("CPauseStatusPage: layout file %d is not loaded, no status in the pause menu\n",
                                 static_cast<int>(CProfilePage::kLayoutFile));
        return;
    }
    m_pages.SetUp();
    // The name plate is optional. The set-up is skipped when its pack is not built, and in that
    // case or when it fails the pages get a null companion and still open.
    const bool plate = CResManager::IsBuilt(kStandPack) &&
                       m_stand.SetUp(kStandLayout, kStandPack, CProfilePage::kLayoutFile, false);
    m_pages.SetCompanion(plate ? &m_stand : nullptr);
}

void CPauseStatusPage::Exit() {
    m_pages.Exit();
    m_stand.Exit();
    m_ready = false;
}

bool CPauseStatusPage::Open() {
    const CActCharacter* chara = GetLocalPlayerChara();
    // Refusing while the pages are active keeps a second request from opening them again and
    // repeating the voice.
    if (!m_ready || m_pages.IsActive() || chara == nullptr) {
        return false;
    }
    m_pages.Open(MakeStatus(*chara), true);
    PlayMenuVoice(chara->GetCharaId(), CProfilePage::kVoiceOpen);
    platform::os::DebugPrint("CPauseStatusPage: the profile pages opened for character %d\n", chara->GetCharaId());
    return true;
}

void CPauseStatusPage::Update(float f) {
    m_stand.Update(f);
    m_pages.Update(f);
}

void CPauseStatusPage::UpdateLayout() {
    m_stand.UpdateLayout();
    m_pages.Control();
}

void CPauseStatusPage::Draw() {
    // The tab is drawn in two steps, its caption before the name plate and the rest after it.
    m_pages.GetTab().DrawCaption();
    m_stand.Draw();
    m_pages.GetTab().Draw();
    m_pages.GetYinYang().Draw();
    m_pages.GetCombo().Draw();
}

// --- the seam ---

bool CPauseMenuPages::OpenOptions() {
    // The option pages answer false to the status calls, so the menu has to register this object
    // and not them; the option calls are passed on from here.
    return GetPauseOptionPages().OpenOptions();
}

bool CPauseMenuPages::IsOptionsOpen() const {
    return GetPauseOptionPages().IsOptionsOpen();
}

void CPauseMenuPages::Init() {
    m_status.Init();
    GetPauseOptionPages().Init();
}

void CPauseMenuPages::SetUp() {
    m_status.SetUp();
    GetPauseOptionPages().SetUp();
}

void CPauseMenuPages::Exit() {
    m_status.Exit();
    GetPauseOptionPages().Exit();
}

void CPauseMenuPages::Update(float f) {
    m_status.Update(f);
    GetPauseOptionPages().Update(f);
}

void CPauseMenuPages::UpdateLayout() {
    m_status.UpdateLayout();
    GetPauseOptionPages().UpdateLayout();
}

void CPauseMenuPages::Draw() {
    m_status.Draw();
    GetPauseOptionPages().Draw();
}
