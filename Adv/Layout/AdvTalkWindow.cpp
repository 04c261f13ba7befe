/*
 * Drives a dialogue message from its first character to the reader's confirmation. SetText or
 * SetNameOnly loads the window; UpdateAnim then runs StepState, which moves m_talkState from
 * revealing through the page end and prompt closing to finished, with a detour into the glossary
 * term list and back. UpdateLayout later measures the terms and copies what the draw needs into
 * m_draw, so DrawText works from that snapshot while the live fields change. SetUp has to succeed
 * before SetAutoIcon, because the icon hangs on a joint index found there.
 */
#include "Adv/Layout/AdvTalkWindow.h"

#include "Adv/Layout/AdvLayout.h"
#include "Adv/Layout/AutoIcon.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The message's print scale.
constexpr float kMessageScale = 1.2f;

// Byte length of a UTF-8 character judged by its lead byte alone: 0x41 gives 1, 0xE3 gives 3. The
// bytes after it are not checked.
std::int32_t CharBytes(std::uint8_t lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

CAdvTalkWindow::CAdvTalkWindow() = default;
CAdvTalkWindow::~CAdvTalkWindow() = default;

void CAdvTalkWindow::Init() {
    m_talkState = kRevealing;
    m_text = nullptr;
    m_name = nullptr;
    m_shownBytes = 0;
    m_termFound = 0;
    m_shown = 0;
    m_auto = 0;
    m_nameOnly = 0;
    m_inputLock = 0;
    m_draw = DrawCopy{};
    CUiBase::Init();
}

// Lets go of the caller's strings before the base shuts down; with m_termFound at 0, the loops
// over the term records no longer reach their text pointers.
void CAdvTalkWindow::Exit() {
    m_text = nullptr;
    m_name = nullptr;
    m_termFound = 0;
    CUiBase::Exit();
}

// The joints are looked up only once the base has set up its parts; on failure the indices keep
// their previous values.
bool CAdvTalkWindow::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    if (!CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts)) {
        return false;
    }
    // One-based: part 1 carries the name and the prompt, and m_textLayout - 1 = 0 is the part that
    // shows the message.
    m_textLayout = 1;
    // Both are joints of the window's part: the push-button prompt and the auto icon hang there.
    m_autoJoint = GetJointIndexByName(1, "j_icon_auto");
    m_buttonObject = GetJointIndexByName(1, "j_advwdn_button");
    // The script reads the pad for the window: its own selection input stays off.
    SetEnableInput(false);
    return true;
}

void CAdvTalkWindow::SetAutoIcon(CAutoIcon* icon) {
    m_autoIcon = icon;
    if (icon != nullptr) {
        // A negative joint index means the model has no such joint; the icon is then attached with
        // a null owner instead of this window.
        icon->Attach({m_autoJoint >= 0 ? this : nullptr, 1, m_autoJoint});
    }
}

// Keeps the text and name pointers without copying the strings, so the caller must keep them alive
// while the window reveals, measures and copies them. The term list itself is copied. A null text
// counts as length 0 and reaches the page end at the first reveal step.
void CAdvTalkWindow::SetText(const char* text, const char* name, bool open, std::int32_t voice,
                             const TermList* terms) {
    m_text = text;
    m_name = name;
    m_textLength = text == nullptr ? 0 : static_cast<std::int32_t>(std::strlen(text));
    m_voice = voice;
    m_talkState = kRevealing;
    m_charTimer = 0.0f;
    m_shownBytes = 0;
    ClearText(m_textLayout - 1);
    SetText(1, 0, name != nullptr ? name : "");
    m_terms = terms != nullptr ? *terms : TermList{};
    // Without open, the window's visibility is left alone, which lets a new message replace the
    // old one in a window already on screen.
    if (open) {
        Open();
        m_shown = 1;
    }
    // Has to follow the assignments of m_text and m_terms, since it searches the one for the
    // other.
    LocateTerms();
    m_nameOnly = 0;
}

// Shows just the plate: m_nameOnly keeps UpdateAnim from stepping the talk state and makes
// DrawText stop after the name. The next SetText clears it.
void CAdvTalkWindow::SetNameOnly(std::int32_t, const char* name) {
    m_text = nullptr;
    m_textLength = 0;
    m_name = name;
    m_talkState = kRevealing;
    ClearText(0);
    ClearText(1);
    SetText(1, 0, name != nullptr ? name : "");
    m_terms = {};
    m_termFound = 0;
    // Opens only from hidden or closing, so a window already open does not replay its opening.
    if (m_state == kUiHidden || m_state == kUiClosing) {
        Open();
    }
    m_nameOnly = 1;
    m_shown = 1;
}

void CAdvTalkWindow::Hide() {
    if (m_state != kUiHidden && m_state != kUiClosing) {
        Close();
    }
}

// The end is reported by the call after the last character, not by the one that reveals it: with
// two 3-byte characters the calls leave m_shownBytes at 3 and 6, both returning false, and the
// third returns true.
bool CAdvTalkWindow::AdvanceChar(bool all) {
    if (m_text == nullptr || m_shownBytes >= m_textLength) {
        return true;
    }
    const std::int32_t step = CharBytes(static_cast<std::uint8_t>(m_text[m_shownBytes]));
    // A lead byte claiming more than remains reveals only what remains.
    m_shownBytes = all ? m_textLength : std::min(m_shownBytes + step, m_textLength);
    char prefix[kUiTextBytes];
    // The visible text is rebuilt from the start at each step and capped to leave room for the
    // terminator.
    const std::int32_t n = std::min<std::int32_t>(m_shownBytes, kUiTextBytes - 1);
    std::memcpy(prefix, m_text, static_cast<std::size_t>(n));
    prefix[n] = '\0';
    SetText(m_textLayout - 1, 0, prefix);
    return false;
}

// kFinished counts as busy here; a caller waiting for completion has IsEnd.
bool CAdvTalkWindow::IsBusy() const {
    return m_talkState == kRevealing || m_talkState == kPageEnd || m_talkState == kFinished;
}

// During the reveal only the handle changes. In any other state the window goes back to the page
// end, where auto mode waits for the new voice.
void CAdvTalkWindow::SetVoice(std::int32_t voice) {
    m_voice = voice;
    if (m_talkState != kRevealing) {
        m_talkState = kPageEnd;
    }
}

void CAdvTalkWindow::LocateTerms() {
    m_termFound = 0;
    m_hasTerms = 0;
    if (m_text == nullptr) {
        return;
    }
    // Until the sync places them in the laid-out message, terms rank by their byte offset.
    for (std::int32_t i = 0; i < m_terms.count && m_termFound < kMaxTerms; ++i) {
        const char* t = m_terms.texts[i];
        if (t == nullptr || *t == '\0') {
            continue;
        }
        const char* at = std::strstr(m_text, t);
        if (at == nullptr) {
            continue;
        }
        // The byte offset stands in for x, with y at 0, so ranking follows text order. In "The old
        // gate opened" the term "gate" gets x = 8 and end = 12.
        TermPos& p = m_termPos[m_termFound];
        p.text = t;
        p.x = static_cast<float>(at - m_text);
        p.y = 0.0f;
        p.end = static_cast<std::int32_t>(at - m_text) + static_cast<std::int32_t>(std::strlen(t));
        p.id = m_terms.ids[i];
        ++m_termFound;
    }
    if (m_terms.count > kMaxTerms) {
        platform::os::DebugPrint("CAdvTalkWindow::LocateTerms: %d terms, the window holds %d\n",
                                 m_terms.count, kMaxTerms);
    }
    RankTerms(m_termPos, m_termFound, m_termOrder);
    m_hasTerms = m_termFound > 0 ? 1 : 0;
    // Zero asks the next UpdateLayout to measure the terms; with none found there is nothing to
    // measure and the work counts as done.
    m_termsPlaced = m_termFound > 0 ? 0 : 1;
}

void CAdvTalkWindow::PlaceTerms() {
    // Set before the early returns, so measuring is tried once per message and not on every sync.
    m_termsPlaced = 1;
    Vyxlib::CFontUTF8* font = Vyxlib::GetFontSlot(0);
    if (font == nullptr || !font->IsSetUp() || m_text == nullptr) {
        return;
    }
    // Laid out at the origin as the draw prints the message; the draw adds the text's place.
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < m_termFound; ++i) {
        // Works on a copy because the array is compacted in place: kept never exceeds i, so no
        // unread record is overwritten. Terms the font search cannot find drop out.
        TermPos t = m_termPos[i];
        if (!FindTermInText(font, m_text, t.text, 0.0f, 0.0f, kMessageScale, 0, &t.x, &t.y)) {
            continue;
        }
        // Two terms at the same spot would get the same rank and leave a slot of m_termOrder
        // unwritten, so the later one replaces the earlier.
        if (kept > 0 && std::fabs(m_termPos[kept - 1].x - t.x) <= 0.01f &&
            std::fabs(m_termPos[kept - 1].y - t.y) <= 0.01f) {
            m_termPos[kept - 1] = t;
            continue;
        }
        m_termPos[kept++] = t;
    }
    m_termFound = kept;
    m_hasTerms = kept > 0 ? 1 : 0;
    // Compaction shifts the indices and wrapping changes the order: a term at x = 10 on the second
    // line now ranks after one at x = 300 on the first.
    RankTerms(m_termPos, m_termFound, m_termOrder);
}

bool CAdvTalkWindow::PickTerm() {
    m_termChosen = -1;
    return false;
}

bool CAdvTalkWindow::IsSkip() const {
    // Tests the held state, not the press, so it stays true on each frame the button is down.
    return (Vyxlib::CPad(0).m_held & Vyxlib::kPadSquare) != 0;
}

// Not a pure query: with countAuto it also runs down m_autoWait, so it should be called once per
// frame. The input lock blocks the auto advance as well as the buttons.
bool CAdvTalkWindow::IsAdvance(bool countAuto, float frameFactor) {
    if (m_inputLock != 0) {
        return false;
    }
    const Vyxlib::CPad pad(0);
    if ((pad.m_pressed & Vyxlib::kPadCross) != 0 || IsSkip()) {
        return true;
    }
    if (m_auto != 0 && countAuto) {
        // A voice still being prepared counts as playing; otherwise the countdown could start
        // before it is heard. A negative handle means no voice.
        const bool voice = m_voice >= 0 && (CriLib::CSound::IsHandlePlaying(m_voice) ||
                                            CriLib::CSound::IsHandlePrep(m_voice));
        if (!voice) {
            // From 60 with a frame factor of 1, the 60th call after the voice ends advances the
            // page.
            m_autoWait -= frameFactor;
            if (m_autoWait <= 0.0f) {
                return true;
            }
        }
    }
    return false;
}

void CAdvTalkWindow::CheckAutoToggle(std::uint32_t pressed) {
    if ((pressed & Vyxlib::kPadTriangle) == 0) {
        return;
    }
    if (m_auto == 0) {
        m_auto = 1;
        if (m_autoIcon != nullptr) {
            m_autoIcon->Start();
        }
    } else {
        m_auto = 0;
        // Rearms the countdown, so switching auto off with 20 left and on again waits the full 60.
        m_autoWait = 60.0f;
        if (m_autoIcon != nullptr) {
            m_autoIcon->ResetAllAnim();
        }
    }
    RequestUiSe(kUiSeCursor);
}

void CAdvTalkWindow::ShowTerm() {
    // m_termChosen is -1 when nothing is chosen; the upper bound guards against an index left from
    // a message with more terms.
    if (m_termChosen < 0 || m_termChosen >= m_termFound) {
        return;
    }
    ShowGlossaryTerm(m_termPos[m_termChosen].id);
}

void CAdvTalkWindow::StepState(float frameFactor) {
    const Vyxlib::CPad pad(0);
    switch (m_talkState) {
    case kRevealing:
        CheckAutoToggle(pad.m_pressed);
        m_charTimer += frameFactor;
        if (m_charTimer >= 2.0f) {
            // The excess is dropped, so a long frame still reveals at most one character. At a
            // frame factor of 1 that is one every second call.
            m_charTimer = 0.0f;
            if (AdvanceChar(false)) {
                m_talkState = kPageEnd;
                m_autoWait = 60.0f;
                PushButtonParam prompt;
                prompt.glyph = 1;
                prompt.target = this;
                prompt.part = m_textLayout;
                prompt.joint = m_buttonObject;
                prompt.type = 1;
                m_prompt = GetCommonUiCtrl().OpenPushButton(prompt);
            }
        }
        // The state is tested again because the block above may just have reached the page end,
        // and the same press would otherwise act on it. Auto mode is not counted, so it never cuts
        // a reveal short.
        if (m_talkState == kRevealing && IsAdvance(false, frameFactor)) {
            AdvanceChar(true);
            // A full timer makes the next step call AdvanceChar at once, which finds nothing left
            // and opens the prompt.
            m_charTimer = 2.0f;
        }
        break;
    case kTermList:
        if ((pad.m_repeat & Vyxlib::kPadUp) != 0 && m_termFound > 0) {
            // Adding the count before the modulo keeps the value from going negative: with 3
            // terms, up from 0 gives (0 + 3 - 1) % 3 = 2. The m_termFound test prevents a division
            // by zero.
            m_termCursor = static_cast<std::int16_t>((m_termCursor + m_termFound - 1) % m_termFound);
        } else if ((pad.m_repeat & Vyxlib::kPadDown) != 0 && m_termFound > 0) {
            m_termCursor = static_cast<std::int16_t>((m_termCursor + 1) % m_termFound);
        } else if ((pad.m_pressed & Vyxlib::kPadCircle) != 0) {
            m_talkState = kPageEnd;
        } else if ((pad.m_pressed & Vyxlib::kPadCross) != 0 && m_termFound > 0) {
            // The cursor moves in reading order; m_termOrder turns it into an index into
            // m_termPos.
            m_termChosen = static_cast<std::int16_t>(m_termOrder[m_termCursor]);
            ShowTerm();
            m_returnState = kTermList;
            m_talkState = kTermShown;
        }
        break;
    case kTermShown:
        if ((pad.m_pressed & (Vyxlib::kPadCross | Vyxlib::kPadCircle)) != 0) {
            GetCommonUiCtrl().CloseMessage(false);
            m_talkState = kTermClosing;
        }
        break;
    case kTermClosing:
        // Waits for the message window to finish closing before the list takes input again.
        if (GetCommonUiCtrl().GetMessage() == nullptr || !GetCommonUiCtrl().GetMessage()->IsActive()) {
            m_talkState = m_returnState;
        }
        break;
    case kPageEnd:
        CheckAutoToggle(pad.m_pressed);
        if (!IsAdvance(true, frameFactor)) {
            if (m_hasTerms != 0) {
                PickTerm();
                if ((pad.m_pressed & Vyxlib::kPadL1) != 0) {
                    m_termCursor = 0;
                    m_talkState = kTermList;
                }
            }
            break;
        }
        CAdvLayout::StopStoryVoices();
        // A manual confirmation plays the prompt's decide; skipping or auto mode just closes it.
        if (!IsSkip() && m_auto == 0) {
            GetCommonUiCtrl().DecidePushButton();
        } else {
            GetCommonUiCtrl().ClosePushButton();
        }
        m_talkState = kPromptClosing;
        break;
    case kPromptClosing:
        // A prompt whose decide could not start (no selectable part) would wait for ever: it closes.
        if (m_prompt != nullptr && m_prompt->IsActive() && m_prompt->GetState() == kUiWaiting) {
            GetCommonUiCtrl().ClosePushButton();
        }
        if (!GetCommonUiCtrl().IsPushButtonActive()) {
            m_prompt = nullptr;
            m_talkState = kFinished;
        }
        break;
    default:
        break;
    }
}

void CAdvTalkWindow::UpdateAnim(float frameFactor) {
    if (m_state == kUiWaiting && m_nameOnly == 0) {
        // Remembered so that only a change of state is logged. Stepping waits until the window is
        // fully open, so no characters are revealed during its opening.
        const std::uint16_t before = m_talkState;
        StepState(frameFactor);
        if (m_talkState != before) {
            platform::os::DebugPrint("CAdvTalkWindow: state %d -> %d\n", before, m_talkState);
        }
    }
    CUiBase::UpdateAnim(frameFactor);
    UpdatePrompts();
}

void CAdvTalkWindow::UpdatePrompts() {
    // The prompt is hidden while the window is and in auto mode.
    GetCommonUiCtrl().SetPushButtonFlag(m_shown != 0 && m_auto == 0);
}

void CAdvTalkWindow::UpdateLayout() {
    CUiBase::UpdateLayout();
    // Comes before the copy below, so the draw side receives measured places instead of byte
    // offsets.
    if (m_termsPlaced == 0) {
        PlaceTerms();
    }
    DrawCopy& d = m_draw;
    const char* name = m_name != nullptr ? m_name : "";
    std::snprintf(d.name, sizeof(d.name), "%s", name);
    d.termCount = m_termFound;
    for (std::int32_t i = 0; i < m_termFound; ++i) {
        d.terms[i] = m_termPos[i];
        std::snprintf(d.termText[i], sizeof(d.termText[i]), "%s",
                      m_termPos[i].text != nullptr ? m_termPos[i].text : "");
        // Points the copied record at the snapshot's own buffer; otherwise the draw would follow
        // the pointer to the live term string.
        d.terms[i].text = d.termText[i];
        d.read[i] = IsGlossaryTermRead(m_termPos[i].id) ? 1 : 0;
    }
    const bool listed = m_talkState == kTermList || m_talkState == kTermClosing;
    // Stored as a record index, not a cursor position, because DrawText compares it with its loop
    // index. -1 matches no term.
    d.selected =
        listed && m_termCursor < m_termFound ? static_cast<std::int32_t>(m_termOrder[m_termCursor]) : -1;
    d.shownBytes = m_shownBytes;
    d.nameOnly = m_nameOnly;
    d.shown = m_shown;
    const UiPartInfo* text = GetPartInfo(0);
    const UiPartInfo* plate = GetPartInfo(1);
    d.textPos[0] = text != nullptr ? text->anchorX : -100.0f;
    d.textPos[1] = text != nullptr ? text->anchorY : -100.0f;
    d.namePos[0] = plate != nullptr ? plate->anchorX : -100.0f;
    d.namePos[1] = plate != nullptr ? plate->anchorY : -100.0f;
}

std::int32_t CAdvTalkWindow::GetDrawTermCount() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < m_draw.termCount; ++i) {
        // The same test as in DrawText; the two must change together. A term with end = 12 counts
        // from 13 revealed bytes on.
        n += m_draw.terms[i].end >= 1 && m_draw.terms[i].end < m_draw.shownBytes ? 1 : 0;
    }
    return n;
}

void CAdvTalkWindow::Draw() {
    if (m_draw.shown == 0) {
        return;
    }
    CUiBase::Draw();
}

void CAdvTalkWindow::DrawText() {
    if (GetDrawState() == kUiHidden) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    // The name prefers font slot 2 and falls back to slot 0.
    Vyxlib::SelectFont(2);
    if (Vyxlib::GetCurrentFont() == nullptr) {
        Vyxlib::SelectFont(0);
    }
    if (Vyxlib::GetCurrentFont() == nullptr) {
        return;
    }
    if (m_draw.name[0] != '\0') {
        Vyxlib::FontPrintColorScale(m_draw.name, m_draw.namePos[0], m_draw.namePos[1], 1.0f, 1.0f, 1.0f, 1.0f,
                                    1.0f, 1.0f, &device);
    }
    if (m_draw.nameOnly != 0) {
        return;
    }
    // The message must use slot 0 and kMessageScale, as PlaceTerms measured with them; another
    // font or scale would shift the coloured terms off their words.
    Vyxlib::SelectFont(0);
    const char* text = GetDrawText(0);
    if (text == nullptr || Vyxlib::GetCurrentFont() == nullptr) {
        return;
    }
    const float x = m_draw.textPos[0];
    const float y = m_draw.textPos[1];
    Vyxlib::FontPrintColorScale(text, x, y, 0.93f, 0.96f, 1.0f, 1.0f, kMessageScale, kMessageScale, &device);
    // Terms are printed over the text once the byte after them is revealed.
    for (std::int32_t i = 0; i < m_draw.termCount; ++i) {
        const TermPos& t = m_draw.terms[i];
        if (t.end >= 1 && t.end < m_draw.shownBytes) {
            PrintGlossaryTerm(t.text, x + t.x, y + t.y, kMessageScale, m_draw.read[i] != 0,
                              i == m_draw.selected, &device);
        }
    }
}

void CAdvTalkWindow::ResetAllAnim() {
    CUiBase::ResetAllAnim();
    // m_shownBytes is kept, so while characters remain the next reveal step prints the whole
    // prefix again.
    ClearText(0);
    if (m_autoIcon != nullptr) {
        m_autoIcon->ResetAllAnim();
    }
}
