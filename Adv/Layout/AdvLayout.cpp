/*
 * Owns the story's 2-D parts and carries them from script command to screen. Init allocates the
 * parts and lists them in m_parts, SetUp wires them for a scene, Update advances the active ones,
 * and Sync publishes the result that Draw goes by. The shared state is m_flags: part bits, novel
 * page bits and log bits live in one word, and a command such as StartWipe or SetTalk sets a part
 * bit beside its call on the part. Draw tests m_drawFlags, the copy Sync takes, so a bit changed
 * by a command shows after the next Sync.
 */
#include "Adv/Layout/AdvLayout.h"

#include "Adv/Obj/AdvEffect.h"
#include "Adv/Obj/AdvIllust.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Adv/Obj/AdvWipe.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "platform/os/DebugLog.h"

#include <cstring>
#include <new>

CAdvLayout::CAdvLayout() = default;

CAdvLayout::~CAdvLayout() {
    // Exit is virtual, but inside a destructor the call resolves to this class's version, so a
    // class that overrides it has to release its own additions itself.
    Exit();
}

bool CAdvLayout::Init() {
    // Frees whatever an earlier Init left, so a second Init does not leak the first set of parts.
    Exit();
    m_flags = 0;
    m_autoIcon = new (std::nothrow) CAutoIcon;
    m_talkAutoIcon = new (std::nothrow) CAutoIcon;
    m_novelAutoIcon = new (std::nothrow) CNovelAutoIcon;
    m_talkWindow = new (std::nothrow) CAdvTalkWindow;
    m_novelIcon = new (std::nothrow) CNovelIcon;
    m_scrollBar = new (std::nothrow) CNovelScrollBar;
    // Gathers the allocation result of the wipes and of the effects below; one failure among the
    // fifteen makes the whole Init fail.
    bool wipes = true;
    for (CAdvWipe*& wipe : m_wipes) {
        wipe = new (std::nothrow) CAdvWipe;
        wipes = wipes && wipe != nullptr;
    }
    for (CAdvEffect*& effect : m_effects) {
        effect = new (std::nothrow) CAdvEffect;
        wipes = wipes && effect != nullptr;
    }
    // Without its block the layout runs on and shows no illustrations.
    m_illustSet = new (std::nothrow) CAdvIllust;
    // A failed illustration set is dropped here and left null, which is why its users test the
    // pointer; it does not count as a failure of Init.
    if (m_illustSet != nullptr && !m_illustSet->Init()) {
        delete m_illustSet;
        m_illustSet = nullptr;
    }
    if (m_autoIcon == nullptr || m_talkAutoIcon == nullptr || m_novelAutoIcon == nullptr ||
        m_talkWindow == nullptr || m_novelIcon == nullptr || m_scrollBar == nullptr || !wipes) {
        platform::os::DebugPrint("CAdvLayout::Init: no room for the story parts: the layout is inert\n");
        // Exit accepts a partly filled set, and it leaves m_talkWindow null, which is what IsInert
        // reports afterwards.
        Exit();
        return false;
    }
    // m_parts holds second pointers to parts owned by the members, and its index is both the part
    // bit and the update and draw order. m_talkAutoIcon is left out of the table, so Update, Sync
    // and Draw each handle it separately.
    m_parts[kPartAutoIcon] = m_autoIcon;
    m_parts[kPartNovelAutoIcon] = m_novelAutoIcon;
    m_parts[kPartTalkWindow] = m_talkWindow;
    m_parts[kPartNovelIcon] = m_novelIcon;
    m_parts[kPartScrollBar] = m_scrollBar;
    m_autoIcon->Init();
    m_novelAutoIcon->Init();
    m_talkAutoIcon->Init();
    m_talkWindow->Init();
    m_novelIcon->Init();
    m_scrollBar->Init();
    for (std::int32_t i = 0; i < kWipeCount; ++i) {
        // Wipes 0 to 4 take slots 5 to 9 and the effects slots 10 to 19. The last effect is
        // therefore flag bit 18 + 19 = 37, which is why the flag word has to be 64 bits wide.
        m_parts[kPartWipe0 + i] = m_wipes[i];
        m_wipes[i]->Init();
    }
    for (std::int32_t i = 0; i < kEffectCount; ++i) {
        m_parts[kPartEffect0 + i] = m_effects[i];
        m_effects[i]->Init();
    }
    return true;
}

// Can run at any time and more than once: null parts are skipped and each pointer is null again at
// the end. Init, its failure path and the destructor rely on that.
void CAdvLayout::Exit() {
    // The array holds copies of the pointers, so deleting through it leaves the members dangling
    // until they are nulled one by one further down.
    CUiBase* owned[] = {m_autoIcon, m_talkAutoIcon, m_novelAutoIcon, m_talkWindow, m_novelIcon, m_scrollBar};
    for (CUiBase* part : owned) {
        if (part != nullptr) {
            part->Exit();
            delete part;
        }
    }
    for (CAdvWipe*& wipe : m_wipes) {
        if (wipe != nullptr) {
            wipe->Exit();
            delete wipe;
            wipe = nullptr;
        }
    }
    for (CAdvEffect*& effect : m_effects) {
        if (effect != nullptr) {
            effect->Exit();
            delete effect;
            effect = nullptr;
        }
    }
    delete m_illustSet;
    m_illustSet = nullptr;
    m_autoIcon = m_talkAutoIcon = nullptr;
    m_novelAutoIcon = nullptr;
    m_talkWindow = nullptr;
    m_novelIcon = nullptr;
    m_scrollBar = nullptr;
    // These entries point at parts deleted above; left in place they would be called by the next
    // Update or Sync.
    for (CUiBase*& p : m_parts) {
        p = nullptr;
    }
    m_flags = 0;
    m_drawFlags = 0;
    m_illust = -1;
}

void CAdvLayout::SetUp(const AdvLayoutSetup& setup) {
    m_flags = 0;
    m_effectCtrl = setup.effect;
    m_script = setup.script;
    // The novel text is wired and the names and message are reset before the inert test, so these
    // hold even when there are no parts.
    m_novel.SetUp(this, setup.effect, setup.script);
    std::memset(m_nameOverride, 0, sizeof(m_nameOverride));
    m_talkText[0] = '\0';
    if (IsInert()) {
        return;
    }
    m_autoIcon->SetUpIcon(0);
    m_novelAutoIcon->SetUpIcon(1);
    m_talkAutoIcon->SetUpIcon(0);
    if (!m_talkWindow->SetUp(2, kAdvLayoutTextures, kAdvLayoutFile, true)) {
        platform::os::DebugPrint(
            "CAdvLayout::SetUp: no talk window layout: messages show without a window\n");
    }
    m_talkWindow->SetAutoIcon(m_talkAutoIcon);
    m_novelIcon->SetUpIcon();
    m_scrollBar->SetUpBar();
    for (std::int32_t i = 0; i < kWipeCount; ++i) {
        // Without its layout a wipe still runs its states: it covers at once and draws nothing.
        m_wipes[i]->SetUpWipe(static_cast<std::uint32_t>(i));
    }
    for (std::int32_t i = 0; i < kEffectCount; ++i) {
        m_effects[i]->SetUpEffect(static_cast<std::uint32_t>(i));
    }
    if (m_illustSet != nullptr) {
        m_illustSet->SetUp(nullptr, setup.follow);
        for (std::int32_t i = 0; i < CAdvIllust::kDemoCount; ++i) {
            m_illustSet->SetDemo(i, setup.demo[i]);
        }
    }
}

void CAdvLayout::RequestFiles(bool resident) {
    for (std::int32_t file : kAdvLayoutFiles) {
        CLoadManager::RequestLoad(file, resident ? 8 : 7);
    }
}

void CAdvLayout::ReleaseFiles() {
    for (std::int32_t file : kAdvLayoutFiles) {
        CResManager::FreeData(file);
    }
}

// Changes the update side alone; the draw side learns of it at the next Sync. Part 4, for example,
// is bit 22. The index is not checked, so it must lie in 0 to kPartCount - 1.
void CAdvLayout::SetPartActive(std::int32_t part, bool on) {
    if (on) {
        m_flags |= PartBit(part);
    } else {
        m_flags &= ~PartBit(part);
    }
}

void CAdvLayout::Update(float frameFactor) {
    if (m_illustSet != nullptr) {
        m_illustSet->Update(frameFactor);
    }
    for (std::int32_t i = 0; i < kPartCount; ++i) {
        if (!IsPartActive(i) || m_parts[i] == nullptr) {
            continue;
        }
        m_parts[i]->Update(frameFactor);
        // This is how a wipe, an effect or a closing window retires: once its state reads hidden
        // after a step, its bit goes and it is neither stepped nor drawn until started again.
        if (m_parts[i]->GetState() == kUiHidden) {
            SetPartActive(i, false);
        }
    }
    // Wipe 4 and effects 1 to 9 are drawn over the scene by its controller, not by the layout.
    if (CAdvShadowCtrl* scene = CAdvShadowCtrl::GetCurrent(); scene != nullptr) {
        // Runs after the loop above, so a part that has just gone hidden is not handed to the
        // scene. Effect 0 is passed over because Draw draws it itself as part 10.
        for (std::int32_t i = 0; i < kEffectCount; ++i) {
            if (i > 0 && IsPartActive(kPartEffect0 + i) && m_effects[i] != nullptr) {
                scene->AddOverlay(m_effects[i]);
            }
        }
        if (IsPartActive(kPartWipe0 + 4) && m_wipes[4] != nullptr) {
            scene->AddOverlay(m_wipes[4]);
        }
    }
    // Has no part bit of its own, so it is stepped on each Update, whether or not the talk window
    // is active.
    if (m_talkAutoIcon != nullptr) {
        m_talkAutoIcon->Update(frameFactor);
    }
}

// Advances the talk window alone, with the same retirement rule as Update; wipes, effects and
// icons stand still. Update steps the window too, so calling both in one frame moves it on twice.
void CAdvLayout::UpdateTalkAndEffects(float frameFactor) {
    if (IsPartActive(kPartTalkWindow) && m_talkWindow != nullptr) {
        m_talkWindow->Update(frameFactor);
        if (m_talkWindow->GetState() == kUiHidden) {
            SetPartActive(kPartTalkWindow, false);
        }
    }
}

void CAdvLayout::Sync() {
    if (m_illustSet != nullptr) {
        m_illustSet->UpdateLayout();
    }
    // While the text is hidden the novel page takes no input and does not advance. OpenLog sets
    // that bit, so buttons pressed in the log cannot turn the page beneath it.
    if (IsFlag(kNovelActive) && (m_flags & kTextHidden) == 0) {
        const Vyxlib::CPad pad(0);
        CNovelText::Input input{pad.m_pressed, pad.m_held, pad.m_repeat};
        // The step is a fixed 1.0 for each Sync, not the frame factor given to Update. The call
        // gets m_flags by address and may change it, so it has to come before the flags are read
        // and published below.
        m_novel.Update(1.0f, input, &m_flags);
    }
    if (m_novelIcon != nullptr) {
        m_novelIcon->SetDraw((m_flags & kTextHidden) == 0);
        m_novelIcon->PublishDraw();
    }
    for (std::int32_t i = 0; i < kPartCount; ++i) {
        // The talk window's layout is refreshed even while its part is inactive; the other parts
        // need their bit.
        if (m_parts[i] != nullptr && (IsPartActive(i) || i == kPartTalkWindow)) {
            m_parts[i]->UpdateLayout();
        }
    }
    if (m_talkAutoIcon != nullptr) {
        m_talkAutoIcon->UpdateLayout();
    }
    m_novel.Publish(m_flags);
    // The view is about 7 KB, so it is copied only while the log is shown. DrawLog checks the
    // published log bit before reading it, so an old copy left behind does no harm.
    if (IsFlag(kLogShown)) {
        m_drawLog = m_log;
    }
    // Taken last, so that bits changed by the novel step earlier in this function are published in
    // the same Sync.
    m_drawFlags = m_flags;
}

void CAdvLayout::Draw(bool withText) {
    // The talk log's backdrop goes under the parts, so that its scroll bar stands over it.
    if (withText && (m_drawFlags & kLogShown) != 0 && m_drawLog.novel == 0) {
        m_novel.DrawBack();
    }
    // Covers parts 0 to 10 without 9, which is wipe 4. That wipe and parts 11 to 19 reach the
    // screen as overlays given to the scene in Update; drawing them here as well would show them
    // twice.
    for (std::int32_t i = 0; i <= kPartEffect0; ++i) {
        if (i == 9 || m_parts[i] == nullptr || (m_drawFlags & PartBit(i)) == 0) {
            continue;
        }
        m_parts[i]->Draw();
    }
    // Follows the talk window's bit, since it has none of its own.
    if (m_talkAutoIcon != nullptr && (m_drawFlags & PartBit(kPartTalkWindow)) != 0) {
        m_talkAutoIcon->Draw();
    }
    if (withText) {
        DrawNovel();
        DrawLog();
    }
}

void CAdvLayout::DrawIllust() {
    if (m_illustSet != nullptr) {
        m_illustSet->Draw();
        m_illustSet->DrawDemo();
    }
}

// --- wipes, effects, overlays ---

void CAdvLayout::StartWipe(std::int32_t i, std::int32_t a, std::int32_t b, std::int32_t c) {
    if (i < 0 || i >= kWipeCount || m_wipes[i] == nullptr) {
        return;
    }
    m_wipes[i]->Start(a, b, c);
    // Without this bit Update would never step the wipe; Update takes it away again when the wipe
    // is hidden.
    SetPartActive(kPartWipe0 + i, true);
}

// Sends out wipes 0 to 2 only. Wipes 3 and 4 are left as they are, whereas CloseWipes ends all
// five.
void CAdvLayout::PlayWipeOut() {
    for (std::int32_t i = 0; i < 3; ++i) {
        if (IsPartActive(kPartWipe0 + i) && m_wipes[i] != nullptr) {
            m_wipes[i]->PlayOut();
        }
    }
}

void CAdvLayout::CloseWipes() {
    for (std::int32_t i = 0; i < kWipeCount; ++i) {
        if (IsPartActive(kPartWipe0 + i) && m_wipes[i] != nullptr) {
            m_wipes[i]->End();
        }
    }
}

bool CAdvLayout::IsWipeDone() const {
    bool any = false;
    for (std::int32_t i = 0; i < kWipeCount; ++i) {
        if (!IsPartActive(kPartWipe0 + i) || m_wipes[i] == nullptr) {
            continue;
        }
        any = true;
        // One wipe at its hold is enough, whatever the others do: with wipe 1 still moving and
        // wipe 4 covering, the answer is true. False means that at least one wipe runs and none
        // has got there.
        if (i < 4 ? m_wipes[i]->IsWait() : m_wipes[i]->IsCovering()) {
            return true;
        }
    }
    return !any;
}

void CAdvLayout::StartPart(std::int32_t i, std::int32_t value) {
    if (i < 0 || i >= kEffectCount || m_effects[i] == nullptr) {
        return;
    }
    m_effects[i]->Start(value);
    SetPartActive(kPartEffect0 + i, true);
}

void CAdvLayout::StopEffect(std::int32_t i) {
    if (i >= 0 && i < kEffectCount && m_effects[i] != nullptr && IsPartActive(kPartEffect0 + i)) {
        m_effects[i]->Stop();
    }
}

void CAdvLayout::StopEffects(bool immediately) {
    for (std::int32_t i = 0; i < kEffectCount; ++i) {
        if (m_effects[i] == nullptr || !IsPartActive(kPartEffect0 + i)) {
            continue;
        }
        if (immediately) {
            // Only the state changes here; the part bit stays set until the next Update reads the
            // hidden state and drops it.
            m_effects[i]->SetState(kUiHidden);
        } else {
            m_effects[i]->Close();
        }
    }
}

// Switches drawing for all wipes and effects, active or not, and leaves their part bits alone, so
// running ones keep being updated while unseen.
void CAdvLayout::SetOverlayVisible(bool visible) {
    m_overlayVisible = visible ? 1 : 0;
    for (CAdvWipe* wipe : m_wipes) {
        if (wipe != nullptr) {
            wipe->SetDraw(visible);
        }
    }
    for (CAdvEffect* effect : m_effects) {
        if (effect != nullptr) {
            effect->SetDraw(visible);
        }
    }
}

void CAdvLayout::StartAutoIcon(std::int32_t) {
    if (m_autoIcon != nullptr) {
        m_autoIcon->Start();
        SetPartActive(kPartAutoIcon, true);
    }
}

// Drops the bit at once, without waiting for Update to find the icon hidden.
void CAdvLayout::StopAutoIcon() {
    if (m_autoIcon != nullptr) {
        m_autoIcon->ResetAllAnim();
    }
    SetPartActive(kPartAutoIcon, false);
}

void CAdvLayout::StartIllust(std::int32_t kind, std::int32_t value, bool flat) {
    // Packs both values into one id: kind 2 with value 15 gives 2015. Ids stay distinct as long as
    // value lies in 0 to 999; -1 stands for no illustration. The id is kept even when there is no
    // illustration set.
    m_illust = kind * 1000 + value;
    if (m_illustSet != nullptr) {
        m_illustSet->Start(kind, value, flat);
    }
}

void CAdvLayout::StopIllust() {
    m_illust = -1;
    if (m_illustSet != nullptr) {
        m_illustSet->Stop();
    }
}

// --- talk window ---

std::int32_t CAdvLayout::TalkNameEntry(std::int32_t speaker, std::int32_t override, bool nameOnly) {
    // Speakers 106 and 107 are settled first, so no override can rename them.
    if (speaker == 106) {
        return -1;
    }
    if (speaker == 107) {
        return 1655;
    }
    // Speaker 5 with override 3 gives entry 113; with nameOnly the override is ignored and the
    // same speaker gives 5 + 4 = 9.
    if (!nameOnly && override != 0) {
        return override + 110;
    }
    // With nameOnly, speakers 97 to 101 map to 2617 to 2621 in place of the usual 101 to 105.
    if (nameOnly && speaker >= 97 && speaker <= 101) {
        return speaker + 2520;
    }
    const std::int32_t entry = speaker + 4;
    // Speaker 95 would land on entry 99 and is sent to 2621, the entry speaker 101 gets with
    // nameOnly.
    return entry == 99 ? 2621 : entry;
}

const char* CAdvLayout::TalkName(std::int32_t speaker, bool nameOnly) const {
    // The table covers speakers 0 to 105; the range test keeps 106, 107 and negative ids from
    // reading outside it.
    const std::int32_t override = speaker >= 0 && speaker < 106 ? m_nameOverride[speaker] : 0;
    const std::int32_t entry = TalkNameEntry(speaker, override, nameOnly);
    return entry < 0 ? nullptr : Vyxlib::GetSystemText(2, entry);
}

void CAdvLayout::SetTalk(const char* text, std::int32_t speaker, std::int32_t voice, bool,
                         const TermList* terms) {
    if (m_talkWindow == nullptr) {
        return;
    }
    const std::size_t n = text == nullptr ? 0 : std::strlen(text);
    if (n >= sizeof(m_talkText)) {
        platform::os::DebugPrint("CAdvLayout::SetTalk: a message of %zu bytes is cut to %zu\n", n,
                                 sizeof(m_talkText) - 1);
    }
    // The window is given this copy, so the caller's text need not outlive the call. A 1200-byte
    // message keeps its first 1151 bytes, and a null one becomes empty.
    std::snprintf(m_talkText, sizeof(m_talkText), "%s", text != nullptr ? text : "");
    // Has to be asked before SetText and SetPartActive, because the answer depends on the window's
    // present state and on its part bit. It is false when the window is still busy with a shown
    // message.
    const bool open = !IsTalkWaiting();
    m_talkWindow->SetText(m_talkText, TalkName(speaker, false), open, voice, terms);
    SetPartActive(kPartTalkWindow, true);
}

void CAdvLayout::SetTalkName(std::int32_t speaker) {
    if (m_talkWindow == nullptr) {
        return;
    }
    m_talkWindow->SetNameOnly(speaker, TalkName(speaker, true));
    SetPartActive(kPartTalkWindow, true);
}

// Starts the hiding and leaves the part bit set, so Update can step the window until it reads
// hidden. ClearTalk, in contrast, takes the window away at once and empties the message.
void CAdvLayout::HideTalk() {
    if (m_talkWindow != nullptr && m_talkWindow->IsShown()) {
        m_talkWindow->Hide();
        GetCommonUiCtrl().ClosePushButton();
    }
}

void CAdvLayout::ClearTalk() {
    m_talkText[0] = '\0';
    if (m_talkWindow != nullptr) {
        m_talkWindow->ResetAllAnim();
        m_talkWindow->SetShown(false);
    }
    GetCommonUiCtrl().ResetPushButtons();
    SetPartActive(kPartTalkWindow, false);
}

// With toWindow the window keeps its part bit and only its own shown state changes; otherwise the
// part bit changes, which also decides whether the window is stepped at all.
void CAdvLayout::SetTalkVisible(bool value, bool toWindow) {
    if (toWindow) {
        if (m_talkWindow != nullptr) {
            m_talkWindow->SetShown(value);
        }
    } else {
        SetPartActive(kPartTalkWindow, value);
    }
    GetCommonUiCtrl().SetPushButtonFlag(value);
}

bool CAdvLayout::IsTalkEnd() const {
    return IsPartActive(kPartTalkWindow) && m_talkWindow != nullptr && m_talkWindow->IsEnd();
}

bool CAdvLayout::IsTalkShown(bool askWindow) const {
    return IsPartActive(kPartTalkWindow) &&
           (!askWindow || (m_talkWindow != nullptr && m_talkWindow->IsShown()));
}

bool CAdvLayout::IsTalkWaiting() const {
    return IsPartActive(kPartTalkWindow) && m_talkWindow != nullptr && m_talkWindow->IsShown() &&
           m_talkWindow->IsBusy();
}

// Zero means no override, and other values name system text entry value + 110. An override lasts
// until it is replaced or SetUp clears the table; ids outside 0 to 105 are ignored.
void CAdvLayout::SetNameOverride(std::int32_t speaker, std::int32_t value) {
    if (speaker >= 0 && speaker < 106) {
        m_nameOverride[speaker] = value;
    }
}

// --- novel page ---

void CAdvLayout::StartNovel(const char* text, const TermList* terms) {
    // The novel text works directly on the layout's flag word, so its page bits and the layout's
    // part bits must not overlap.
    m_novel.Start(text, terms, &m_flags);
}

void CAdvLayout::ClearNovel() {
    m_novel.Clear(&m_flags);
}

void CAdvLayout::EndNovel() {
    m_novel.End(&m_flags);
}

void CAdvLayout::FadeOutNovel() {
    m_novel.FadeOut(&m_flags);
}

bool CAdvLayout::IsNovelWaiting() const {
    return m_novel.IsWaiting();
}

void CAdvLayout::DrawNovel() {
    m_novel.Draw();
    if (m_novelIcon != nullptr && (m_drawFlags & (kIconKind0 | kIconKind1)) != 0) {
        m_novelIcon->Draw();
    }
}

void CAdvLayout::DrawNovelBack() {
    m_novel.DrawBack();
}

// Reaches the novel text through the Host interface, as do HidePageIcon and ShowAutoIcon: the text
// decides when an icon shows, and the layout owns the icon and its part bit.
void CAdvLayout::ShowPageIcon(std::int32_t kind, float x, float y) {
    if (m_novelIcon != nullptr) {
        m_novelIcon->Start(kind, x, y);
    }
    SetPartActive(kPartNovelIcon, true);
}

void CAdvLayout::HidePageIcon() {
    if (m_novelIcon != nullptr) {
        m_novelIcon->Hide();
    }
    SetPartActive(kPartNovelIcon, false);
}

void CAdvLayout::ShowAutoIcon(bool on) {
    if (m_novelAutoIcon != nullptr && on) {
        m_novelAutoIcon->Start();
    } else if (m_novelAutoIcon != nullptr) {
        m_novelAutoIcon->ResetAllAnim();
    }
    SetPartActive(kPartNovelAutoIcon, on);
}

namespace {

// The novel page's font: slot 2, else slot 0; null when neither is set up.
Vyxlib::CFontUTF8* NovelFont() {
    Vyxlib::CFontUTF8* font = Vyxlib::GetFontSlot(2);
    if (font == nullptr || !font->IsSetUp()) {
        font = Vyxlib::GetFontSlot(0);
    }
    return font != nullptr && font->IsSetUp() ? font : nullptr;
}

} // namespace

float CAdvLayout::TextWidth(const char* text) {
    Vyxlib::FontSize size;
    Vyxlib::CFontUTF8* font = NovelFont();
    if (font == nullptr) {
        return 0.0f;
    }
    // Only the last line counts.
    const char* last = std::strrchr(text, '\n');
    // For "ab" and "cd" on two lines the width is that of "cd"; text ending in a newline measures
    // an empty string.
    font->GetStringSize(&size, last != nullptr ? last + 1 : text, false, true, 1.0f, 1.0f, false);
    return size.width;
}

float CAdvLayout::LineHeight() {
    Vyxlib::CFontUTF8* font = NovelFont();
    // Zero stands for no usable font, so a caller must not divide by the result unchecked.
    return font == nullptr ? 0.0f : static_cast<float>(font->GetLineHeight());
}

bool CAdvLayout::FindText(const char* text, const char* search, float x, float y, std::int32_t align,
                          float* outX, float* outY) {
    // Uses the same font as TextWidth and LineHeight, at scale 1, so found positions agree with
    // the measured text.
    return FindTermInText(NovelFont(), text, search, x, y, 1.0f, align, outX, outY);
}
