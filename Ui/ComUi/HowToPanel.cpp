/*
 * Feeds three one-line text widgets and prints them. The guide bar and the help line each own a
 * GuideCycle that runs only in the kUiWaiting state with at least two entries, and swap their text
 * when it reports a move. The bar steps its cycle in UpdateLayout, the help line in Update. Each
 * UpdateLayout then copies alpha, position or title id into draw members, which DrawText reads
 * instead of the live ones. The window title has no cycle and looks its text up at draw time.
 */
#include "Ui/ComUi/HowToPanel.h"

#include "Game/Global/GameCom.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/GameClock.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t kJapanese = 5;
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Holds text back while a widget opens or closes; any other state value passes.
bool IsDrawnState(std::int32_t state) {
    return state != kUiOpening && state != kUiClosing;
}

} // namespace

// --- the guide bar ---

void CHowToPanel::Init() {
    CComUiBase::Init();
    m_shown = 0;
    m_lineShown = 0;
    m_lines.Clear();
    m_cycle = GuideCycle{};
    m_textX = m_textY = 0.0f;
    m_scale = m_drawScale = m_drawAlpha = 1.0f;
}

// Appends to the store on each call and never clears it, so several calls build up the lines to
// cycle through. Callers that want a fresh set go through ResetLines or a list of two or more
// texts.
void CHowToPanel::SetText(std::int32_t layoutIndex, std::int32_t anchor, const char* text, bool convert) {
    if (text == nullptr) {
        text = "";
    }
    char work[kWorkBytes];
    if (convert) {
        Vyxlib::ReplaceButtonTag(text, work, sizeof(work), false);
    } else {
        std::strncpy(work, text, sizeof(work) - 1);
        // strncpy writes no terminator when the text fills the buffer, so the last byte is set by
        // hand.
        work[sizeof(work) - 1] = '\0';
    }
    // Only the part's text depends on a valid index; the store below is fed either way.
    if (layoutIndex >= 0 && layoutIndex < m_partCount) {
        CUiBase::SetText(layoutIndex, anchor, work);
    }
    // The store keeps the text before conversion; cycled lines show their tags as written.
    m_lines.Append(text);
    m_shown = 1;
    m_lineShown = 0;
    // Only the hold starts anew. Phase, alpha and index stay, so a fade already under way carries
    // on.
    m_cycle.holdTime = 0.0f;
    m_scale = 1.0f;
}

void CHowToPanel::ResetLines(const Vector4* position, bool open) {
    m_cycle.Restart();
    m_lines.Clear();
    m_scale = 1.0f;
    SetPos(position != nullptr ? *position : Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    if (open) {
        Open();
    }
}

void CHowToPanel::SetTextList(const char* const* texts, std::int32_t count, bool convert) {
    if (texts == nullptr || count < 1) {
        return;
    }
    // A single text skips the reset below: it joins the lines already stored, and the cycle keeps
    // its index.
    if (count < 2) {
        SetText(0, 0, texts[0], convert);
        return;
    }
    CUiBase::SetText(0, 0, texts[0]);
    m_cycle.Restart();
    m_lines.Clear();
    m_scale = 1.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        SetText(0, 0, texts[i], convert);
    }
    CUiBase::SetText(0, 0, m_lines.Line(0));
}

void CHowToPanel::UpdateLayout() {
    // The text sits where the anchors were projected by the previous layout update.
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        // There is one text position for the whole bar, so the last part with an anchor decides
        // it.
        if (m_textAnchor != nullptr && m_textAnchor[k] != -1) {
            m_textX = GuideTextX(m_parts[k].anchorX, CGameCom::GetLanguage());
            m_textY = m_parts[k].anchorY;
        }
    }
    // The cycle steps before the base copies the texts, so a next line is drawn from this sync on,
    // with the alpha it starts at.
    if (m_lines.Count() >= 2 && m_state == kUiWaiting &&
        m_cycle.Step(Vyxlib::GetGameTime().frameFactorCopy, m_lines.Count())) {
        // Reached only on the step that ends a fade out. With fewer than two lines, or outside
        // kUiWaiting, Step is not called at all and the cycle stands still where it is.
        CUiBase::SetText(0, 0, m_lines.Line(m_cycle.index));
    }
    CComUiBase::UpdateLayout();
    m_drawAlpha = m_cycle.alpha;
    m_drawScale = m_scale;
}

void CHowToPanel::DrawText() {
    if (!IsDrawnState(m_drawState)) {
        return;
    }
    const float color[4] = {1.0f, 1.0f, 1.0f, m_drawAlpha};
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        const char* text = GetDrawText(k);
        if (text == nullptr) {
            continue;
        }
        // Only the first line of a part's text is printed.
        char line[512];
        std::size_t n = 0;
        // Stops at 511 bytes, which leaves room for the terminator.
        while (n < sizeof(line) - 1 && text[n] != '\0' && text[n] != '\n') {
            line[n] = text[n];
            ++n;
        }
        line[n] = '\0';
        Vyxlib::CFontParam param = ComUiTextParam(m_textX, m_textY, color, 1, 2, m_drawScale);
        ComUiPrint(line, param);
    }
}

// --- the help line ---

void CHelpText::Init() {
    CComUiBase::Init();
    std::memset(m_texts, 0, sizeof(m_texts));
    m_count = 0;
    m_cycle = GuideCycle{};
    m_font.SetText("", MenuFont::kModeScroll, kHelpWidth);
    // Makes the first UpdateLayout hand the empty text to the draw font.
    m_restart = true;
    m_drawAlpha = 1.0f;
    m_drawPos = {};
}

// Replaces the text unconditionally and flags a restart, even for an equal text; null counts as
// empty. Language 5 gets the plain mode, the others scroll.
void CHelpText::TakeText(const char* text) {
    const bool japanese = CGameCom::GetLanguage() == kJapanese;
    m_font.SetText(text != nullptr ? text : "", japanese ? MenuFont::kModePlain : MenuFont::kModeScroll,
                   kHelpWidth);
    m_restart = true;
}

void CHelpText::SetHelp(const char* text) {
    m_cycle.alpha = 1.0f;
    m_cycle.holdTime = 0.0f;
    m_cycle.index = 0;
    // A count of 0 keeps Update from cycling, so a single text stays up.
    m_count = 0;
    std::memset(m_texts, 0, sizeof(m_texts));
    Open();
    TakeText(text);
    UpdateAnim(1.0f);
}

void CHelpText::SetHelpList(const char* const* texts, std::int32_t count, bool open) {
    if (texts == nullptr) {
        return;
    }
    // texts[0] is read here even for a count of 0, so the array needs at least one element. This
    // path goes through SetHelp and therefore opens the line whatever `open` says.
    if (count <= 1) {
        SetHelp(texts[0]);
        return;
    }
    m_cycle.alpha = 1.0f;
    m_cycle.holdTime = 0.0f;
    m_cycle.index = 0;
    // Twelve texts are cut to ten. Entries past the count may keep older pointers, but Step wraps
    // at m_count and does not reach them.
    m_count = count < kMaxTexts ? count : kMaxTexts;
    for (std::int32_t i = 0; i < m_count; ++i) {
        m_texts[i] = texts[i];
    }
    TakeText(texts[0]);
    if (open) {
        Open();
        UpdateAnim(1.0f);
    }
}

void CHelpText::SetTextIfChanged(const char* text) {
    // An equal text returns before m_restart is set, so the draw font keeps its scroll position.
    if (text == nullptr || std::strcmp(text, m_font.GetText()) == 0) {
        return;
    }
    m_font.SetTextIfChanged(text, true);
    m_restart = true;
}

void CHelpText::Cycle(float frameFactor) {
    // Step has to come first because it moves the index that the null test then reads. A null
    // entry still takes its turn in the cycle, with the previous text fading in again.
    if (m_cycle.Step(frameFactor, m_count) && m_texts[m_cycle.index] != nullptr) {
        SetTextIfChanged(m_texts[m_cycle.index]);
    }
}

void CHelpText::Update(float frameFactor) {
    if (m_count > 1 && m_state == kUiWaiting) {
        Cycle(frameFactor);
    }
    CComUiBase::Update(frameFactor);
}

void CHelpText::UpdateLayout() {
    CComUiBase::UpdateLayout();
    // Copying on every sync would overwrite the scroll that m_drawFont counts for itself, so the
    // copy waits for a restart.
    if (m_restart) {
        m_drawFont = m_font;
        m_restart = false;
    }
    m_drawAlpha = m_cycle.alpha;
    m_drawPos = ProjectPartAnchor(*this, 0, 0);
}

void CHelpText::DrawText() {
    if (!IsDrawnState(m_drawState)) {
        return;
    }
    const float color[4] = {1.0f, 1.0f, 1.0f, m_drawAlpha};
    const Vyxlib::CFontParam param = ComUiTextParam(m_drawPos.x, m_drawPos.y, color, 0, 2);
    m_drawFont.Print(param, 0);
}

// --- the window title ---

void CWindowTitle::Init() {
    CComUiBase::Init();
    // kNone is outside the title table, so DrawText prints nothing until an id is set.
    m_titleId = m_drawTitleId = kNone;
}

void CWindowTitle::ResetAllAnim() {
    // Hidden at once; the part animations keep their frames.
    m_state = kUiHidden;
}

void CWindowTitle::UpdateLayout() {
    CComUiBase::UpdateLayout();
    m_drawTitleId = m_titleId;
    m_drawPos = ProjectPartAnchor(*this, 0, 0);
    // The scale stays 1 when part 0 or its first anchor is missing.
    m_drawScaleX = m_drawScaleY = 1.0f;
    if (GetPartInfo(0) != nullptr && GetPartInfo(0)->anchors[0] >= 0) {
        GetTextPartScale(1, 0, &m_drawScaleX, &m_drawScaleY);
    }
}

void CWindowTitle::DrawText() {
    std::int32_t table = 0, entry = 0;
    // Unlike the two widgets above, the title also prints while opening and closing.
    if (m_drawState == kUiHidden || !WindowTitleText(m_drawTitleId, &table, &entry)) {
        return;
    }
    // If slot 1 is absent or not ready, the font already selected stays in use.
    if (Vyxlib::GetFontSlot(1) != nullptr && Vyxlib::IsFontSlotDrawReady(1)) {
        Vyxlib::SelectFont(1);
    }
    Vyxlib::CFontParam param = ComUiTextParam(m_drawPos.x, m_drawPos.y, kWhite, 0, 2);
    // ComUiTextParam takes one scale for both axes; the part's separate x and y scales replace it
    // here.
    param.m_fScaleX = m_drawScaleX;
    param.m_fScaleY = m_drawScaleY;
    ComUiPrint(Vyxlib::GetSystemText(table, entry), param);
}
