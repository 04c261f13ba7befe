/*
 * Runs a profile screen of two pages, the combo list (page 0) and the yin-yang page (page 1),
 * under a tab frame with two heads and two arrows. SetUp must come first, since it gives the combo
 * page its move-list data; Open then hands one character's status to both pages. After that,
 * Control reads input and runs the three layouts, Update advances them, and Draw prints from what
 * the layouts stored. The tab holds the current page number, and Control copies a change of it to
 * the two pages. While open, the screen takes over the shared pointer screen and gives the old one
 * back in Close or Exit.
 */
#include "Menu/Ui/ProfilePage.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Progress.h"
#include "Game/Sound/CriSound.h"
#include "Menu/Ui/UiText.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

namespace {

constexpr std::int32_t kHeadCaption[2] = {444, 443}; // table 1, heads of pages 0 and 1
constexpr std::int32_t kPageHowTo[2] = {1063, 1062}; // table 0, the combo list and the yin-yang page
// Base for OpenPageHowTo, whose numbering is not that of the tab heads: its page 2 gives 1063, the
// text kPageHowTo holds for head 0.
constexpr std::int32_t kHowToFirst = 1061;
constexpr float kCurrentColour[3] = {255.0f / 255.0f, 168.0f / 255.0f, 13.0f / 255.0f};
constexpr float kOtherColour[3] = {70.0f / 255.0f, 70.0f / 255.0f, 70.0f / 255.0f};
// LB and RB: the other pad's texts (table 2), else the glyph slots of the device's set.
constexpr std::int32_t kOtherPadGlyphText[2] = {3111, 3113};
constexpr std::int32_t kGlyphSlot[2] = {6, 8};
constexpr float kBackdropAlpha = 0.7f;

const char* Text(std::int32_t table, std::int32_t id) {
    const char* text = Vyxlib::GetSystemText(table, id);
    return text != nullptr ? text : "";
}

void PlaySe(SoundId id) {
    (void)CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

// Saturates instead of wrapping: 300 becomes 255 and -5 becomes 0, where a bare cast would give 44
// and 251.
std::uint8_t Byte(std::int32_t v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

} // namespace

// --- tab page ---

bool CProfileTabUI::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    constexpr const char* kNames[kAnchors] = {"j_pnl_profile_font", "j_pnl_profile_font", "j_ftont_L1",
                                              "j_ftont_R1"};
    // A part that is not ready gets joint -1. This does not change the result, which is that of
    // the base SetUp alone.
    for (std::size_t a = 0; a < kAnchors; ++a) {
        const std::int32_t part = m_anchorPart[a];
        m_anchorJoint[a] = IsCastPartReady(part) ? GetJointIndexByName(part, kNames[a]) : -1;
    }
    m_currentPage = 0;
    m_anchorsReady = 0;
    return ok;
}

void CProfileTabUI::PlayAnim(std::int32_t track, bool loop, std::int32_t layoutIndex, float speed) {
    // A negative index means every part. Each goes back through this method, not the base one, so
    // that the heads still get their track chosen below.
    if (layoutIndex < 0) {
        for (std::int32_t k = 0; k < GetPartCount(); ++k) {
            PlayAnim(track, loop, k, speed);
        }
        return;
    }
    // Parts 1 and 2 are the heads of pages 0 and 1. The head that is not current plays the same
    // animation seven tracks further on: with page 0 current, part 1 plays `track` and part 2
    // plays `track + 7`.
    const bool otherHead = (layoutIndex == 1 || layoutIndex == 2) && layoutIndex - 1 != m_currentPage;
    CUiBase::PlayAnim(otherHead ? track + 7 : track, loop, layoutIndex, speed);
}

void CProfileTabUI::PlaySwitchLeft() {
    // Call this after SetCurrentPage: the two wait calls pick each head's track from the current
    // page, so the old page would keep the old head lit. Part 0 needs no such choice and goes
    // straight to the base.
    CUiBase::PlayAnim(3, false, 0, 1.0f);
    PlayAnim(kUiTrackWait, true, 1, 1.0f);
    PlayAnim(kUiTrackWait, true, 2, 1.0f);
}

void CProfileTabUI::PlaySwitchRight() {
    CUiBase::PlayAnim(4, false, 0, 1.0f);
    PlayAnim(kUiTrackWait, true, 1, 1.0f);
    PlayAnim(kUiTrackWait, true, 2, 1.0f);
}

void CProfileTabUI::UpdateLayout() {
    if (!IsActive()) {
        // Draw and DrawCaption test this state, so a closed tab disappears at the next layout.
        m_drawState = kUiHidden;
        return;
    }
    CUiBase::UpdateLayout();
    for (std::size_t a = 0; a < kAnchors; ++a) {
        m_anchors[a] = ProjectJointPlace(*this, m_anchorPart[a], m_anchorJoint[a]);
    }
    m_anchorsReady = 1;
    // Draw colours the heads from this copy, so a page change shows there only after the next
    // layout, together with the anchors taken above.
    m_drawCurrentPage = m_currentPage;
}

void CProfileTabUI::DrawCaption() {
    // Until the first layout of an active tab there are no anchor places to print at, so nothing
    // is drawn.
    if (m_drawState == kUiHidden || m_anchorsReady == 0) {
        return;
    }
    // One quad over the whole screen: the pages stand out from what is behind them.
    Vyxlib::DrawScreenDim(0.0f, 0.0f, 0.0f, kBackdropAlpha);
}

void CProfileTabUI::Draw() {
    if (m_drawState == kUiHidden || m_anchorsReady == 0) {
        return;
    }
    CUiBase::Draw();
    const auto place = [this](std::size_t a) { return m_anchors[a]; };
    for (std::size_t head = 0; head < 2; ++head) {
        UiTextStyle style;
        style.slot = 0;
        const float* colour = static_cast<std::int32_t>(head) == m_drawCurrentPage ? kCurrentColour : kOtherColour;
        std::copy(colour, colour + 3, style.colour);
        style.scaleX = m_anchors[head].scaleX;
        style.scaleY = m_anchors[head].scaleY;
        PrintAtAnchor(Text(1, kHeadCaption[head]), place(head), style);
    }
    const bool otherPad = Vyxlib::GetInputDeviceMode() == 1;
    for (std::size_t k = 0; k < 2; ++k) {
        UiTextStyle style;
        style.slot = 2;
        style.scaleX = m_anchors[2 + k].scaleX;
        style.scaleY = m_anchors[2 + k].scaleY;
        const char* glyph = otherPad ? Text(2, kOtherPadGlyphText[k]) : Vyxlib::GetButtonText(kGlyphSlot[k]);
        PrintAtAnchor(glyph, place(2 + k), style);
    }
}

// --- the page set ---

void CProfilePage::Init() {
    m_tab.Init();
    m_yinYang.Init();
    m_combo.Init();
    m_active = m_opened = m_fromPause = 0;
    // -1 means there is no pointer screen to give back.
    m_savedScreen = -1;
}

void CProfilePage::Exit() {
    if (m_savedScreen >= 0) {
        GetPointerWork().currentScreen = m_savedScreen;
        m_savedScreen = -1;
    }
    m_tab.Exit();
    m_yinYang.Exit();
    m_combo.Exit();
    m_active = m_opened = 0;
}

void CProfilePage::SetUp() {
    m_tab.SetUp(kTabLayout, kPagePack, kLayoutFile, false);
    m_yinYang.SetUp(kYinYangLayout, kPagePack, kLayoutFile, false);
    m_combo.SetUp(kComboLayout, kComboPack, kLayoutFile, false);
    m_combo.SetUpParts();
    std::uint64_t size = 0;
    const void* combo = CResManager::GetData(CGameCom::kComboDataFile, &size);
    if (combo == nullptr) {
        platform::os::DebugPrint("CProfilePage: file %d is not loaded: the combo lists are empty\n", CGameCom::kComboDataFile);
    }
    m_combo.SetComboData(combo, size);
}

void CProfilePage::OpenTutorial(std::int32_t roomKind, std::int32_t pauseKind) {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    // Without the widget the request is dropped. The kind depends on m_fromPause, so Open sets
    // that before it calls here.
    if (ui.GetWidget(kComUiTutorial) != nullptr) {
        ui.OpenTutorial(m_fromPause != 0 ? pauseKind : roomKind, m_fromPause != 0 ? 1 : 0);
    }
}

void CProfilePage::Open(const ProfileCharaStatus& status, bool fromPause) {
    // A second call while open is ignored, even for another character; Close has to succeed first.
    if (m_opened != 0) {
        return;
    }
    m_fromPause = fromPause ? 1 : 0;
    m_tab.SetCurrentPage(0);
    m_active = 1;
    m_opened = 1;
    m_yinYang.SetData(status.chara, status.yangRank, static_cast<std::uint32_t>(status.yang), status.yinRank,
                      static_cast<std::uint32_t>(status.yin));
    // A negative character becomes 0 here, as the cast to unsigned would turn -1 into 4294967295.
    m_combo.SetData(static_cast<std::uint32_t>(std::max(status.chara, 0)), Byte(status.level),
                    Byte(status.yangRank), Byte(status.yinRank), status.style,
                    static_cast<std::uint8_t>(status.noStyleSwitch & 0xFF));
    m_tab.Open();
    m_yinYang.Open();
    m_combo.Open();
    m_yinYang.SetCurrentPage(false);
    m_combo.SetCurrentPage(true);
    GetCommonUiCtrl().OpenHowTo(Text(0, kPageHowTo[0]));
    if (m_companion != nullptr) {
        m_companion->SetShownChara(status.chara);
        m_companion->Open();
    }
    // First of two tutorial pictures. The bit stays clear here, so that Control can ask for the
    // second one once this one is no longer active.
    if (!CGameCom::IsUnlock(kTutorialBit)) {
        OpenTutorial(1, 11);
    }
    PointerWork& pointer = GetPointerWork();
    if (pointer.currentScreen != kPointerScreen) {
        m_savedScreen = pointer.currentScreen;
        pointer.currentScreen = kPointerScreen;
    } else {
        // The pointer is already on this screen, so Close and Exit must leave it alone.
        m_savedScreen = -1;
    }
}

void CProfilePage::Control() {
    if (m_opened != 0 && m_tab.IsActive()) {
        const CComUiBase* tutorial = GetCommonUiCtrl().GetWidget(kComUiTutorial);
        if (tutorial != nullptr && tutorial->IsActive()) {
            // The pages wait for the tutorial picture.
        } else if (!CGameCom::IsUnlock(kTutorialBit)) {
            OpenTutorial(3, 12);
            // Set along with the second request, so the pair is not asked for again while the bit
            // stays set.
            CGameCom::SetUnlock(kTutorialBit, true);
        } else {
            const Vyxlib::CPad pad(0);
            std::uint32_t pressed = pad.m_pressed;
            const std::int32_t before = m_tab.GetCurrentPage();
            std::int32_t area = -1;
            // A hit on the head already shown is ignored. The new page is only stored here; the
            // comparison with `before` further down sends it on to the pages.
            if (HitTestPointerList(area, kHeadAreaFirst, 2, -1) && area >= 0 && area < 2 && area != before) {
                m_tab.SetCurrentPage(area);
                if (area >= before) {
                    m_tab.PlaySwitchRight();
                } else {
                    m_tab.PlaySwitchLeft();
                }
            }
            // Cleared so that a head hit cannot be taken for an arrow hit.
            area = -1;
            if (HitTestPointerList(area, kArrowAreaFirst, 2, -1) && area >= 0) {
                // An arrow hit becomes a shoulder button press, so pad and pointer share the
                // switch code below.
                pressed |= area == 0 ? Vyxlib::kPadL1 : Vyxlib::kPadR1;
            }
            if ((pressed & Vyxlib::kPadCircle) != 0) {
                // Cancel wins over a page switch in the same frame. Close can refuse while the
                // companion is still opening; then no sound plays and a later press tries again.
                if (Close()) {
                    PlaySe(kUiSeCancel);
                }
            } else if ((pressed & (Vyxlib::kPadL1 | Vyxlib::kPadR1)) != 0) {
                // Two pages: a step either way is the other one.
                m_tab.SetCurrentPage(1 - m_tab.GetCurrentPage());
                if ((pressed & Vyxlib::kPadL1) != 0) {
                    m_tab.PlaySwitchLeft();
                } else {
                    m_tab.PlaySwitchRight();
                }
            }
            const std::int32_t page = m_tab.GetCurrentPage();
            // Closing in this same frame clears m_opened, which keeps a head hit from playing the
            // cursor sound or changing the help text of a screen that is going away.
            if (page != before && m_opened != 0) {
                PlaySe(kUiSeCursor);
                m_combo.SetCurrentPage(page == 0);
                m_yinYang.SetCurrentPage(page == 1);
                GetCommonUiCtrl().SetHowTo(Text(0, kPageHowTo[page]));
            }
        }
    }
    // Runs on every call, also behind the tutorial and after Close, because the tab becomes hidden
    // only through its own layout.
    m_tab.UpdateLayout();
    m_yinYang.UpdateLayout();
    m_combo.UpdateLayout();
}

void CProfilePage::Update(float f) {
    m_tab.Update(f);
    m_yinYang.Update(f);
    m_combo.Update(f);
    // m_opened drops as soon as Close succeeds, but m_active lasts until the tab and both pages
    // have gone inactive.
    if (m_active != 0 && !m_tab.IsActive() && !m_yinYang.IsActive() && !m_combo.IsActive()) {
        m_active = 0;
    }
}

bool CProfilePage::Close() {
    if (m_opened == 0) {
        return false;
    }
    if (m_companion != nullptr) {
        // Tested before anything is changed, so a refused Close leaves the whole screen as it was.
        if (!m_companion->IsOpenEnd()) {
            return false;
        }
        m_companion->Close();
    }
    m_opened = 0;
    for (CUiBase* page : {static_cast<CUiBase*>(&m_tab), static_cast<CUiBase*>(&m_yinYang),
                          static_cast<CUiBase*>(&m_combo)}) {
        if (page->IsActive()) {
            page->Close();
        }
    }
    if (CComUiBase* howTo = GetCommonUiCtrl().GetWidget(kComUiHowTo1); howTo != nullptr && howTo->IsActive()) {
        howTo->Close();
    }
    if (m_savedScreen >= 0) {
        GetPointerWork().currentScreen = m_savedScreen;
        m_savedScreen = -1;
    }
    return true;
}

void CProfilePage::Draw() {
    // The dimming quad goes first; drawn later it would darken the tab and pages too.
    m_tab.DrawCaption();
    m_tab.Draw();
    m_yinYang.Draw();
    m_combo.Draw();
}

void CProfilePage::OpenPageHowTo(std::int32_t page) {
    GetCommonUiCtrl().OpenHowTo(Text(0, kHowToFirst + page));
}

void SetProfileCharaStatus(CProfilePage& page, std::int32_t chara) {
    // Opens as not from pause, so the tutorial pictures are the room kinds 1 and 3 rather than 11
    // and 12.
    page.Open(MakeProfileCharaStatus(chara), false);
}
