/*
 * Widgets that let the player pick one entry from a short list. An opening call fixes the number
 * of entries and the part visibility, pad or pointer input then moves a cursor and swaps part
 * animations, and a decision is kept as a result for the caller to read. Widgets that print their
 * own text copy the changing state to draw-side members in UpdateLayout, and DrawText takes the
 * cursor, alpha and disabled flags from those copies. Layout indices start at 0, while calls such
 * as SetPartVisible and IsAnimPlaying take the index plus one, so both forms appear side by side.
 */
#include "Ui/ComUi/SelectPanelUi.h"

#include "Engine/Effect/ScreenFade.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/PointerWork.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kUp = 0x0001;
constexpr std::uint32_t kDown = 0x0004;
constexpr std::uint32_t kCancel = 0x0010;
constexpr std::uint32_t kDecide = 0x0080;
constexpr std::uint32_t kShoulderRight = 0x0100;
constexpr std::uint32_t kShoulderLeft = 0x0200;
constexpr std::int32_t kTrackSelecting = 3;
constexpr std::int32_t kTrackUnselecting = 4;
constexpr std::int32_t kTrackCursor = 10;
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// A negative id means no sound, so callers can pass an optional cue without checking it first.
void PlayUiSound(SoundId id) {
    if (id >= 0) {
        CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 0, 0, -1);
    }
}

// Gives HitTestPointerList a callback with a plain integer parameter; the negative id check stays
// in PlayUiSound.
void PlayPointerSound(std::int32_t id) {
    PlayUiSound(id);
}

// How far a part's open (track 0) or close (track 6) animation has run, 0 to 1.
float TrackProgress(CUiBase& widget, std::int32_t layoutIndex, std::int32_t track) {
    const UiPartInfo* part = widget.GetPartInfo(layoutIndex);
    // A missing part or track counts as finished. Text on such a part shows in full while opening
    // and disappears at once while closing, because PartTextAlpha subtracts this 1 from 1.
    if (part == nullptr || part->tracks[track].start < 0) {
        return 1.0f;
    }
    const float start = part->tracks[track].start;
    const float length = static_cast<float>(part->tracks[track].end) - start;
    // An empty track would divide by zero below, so it counts as finished too.
    if (length <= 0.0f) {
        return 1.0f;
    }
    // A track from frame 10 to 30 that stands at frame 15 gives (15 - 10) / 20 = 0.25. The clamp
    // covers a frame outside the track, for example while another track is playing.
    const float t = (widget.GetAnimFrame(layoutIndex + 1) - start) / length;
    return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
}

// The text alpha of a part: the open animation's progress while opening, the rest of the close while
// closing.
float PartTextAlpha(CUiBase& widget, std::int32_t state, std::int32_t layoutIndex) {
    if (state == kUiOpening) {
        return TrackProgress(widget, layoutIndex, kUiTrackOpen);
    }
    if (state == kUiClosing) {
        return 1.0f - TrackProgress(widget, layoutIndex, kUiTrackClose);
    }
    return 1.0f;
}

} // namespace

// --- the select panel ---

void CSelectPanelUiQVX::SetChoice(std::int32_t index, const char* text) {
    // Stores only the pointer; UpdateLayout reads the text again on each call. An index of 3 or
    // more is ignored, and a choice left null is not printed.
    if (index < 0) {
        m_choices[0] = m_choices[1] = m_choices[2] = nullptr;
    } else if (index < 3) {
        m_choices[index] = text;
    }
}

// The variant has to be set before this call, because the choice count and the hidden parts are
// derived from it here.
void CSelectPanelUiQVX::Open() {
    CComUiBase::Open();
    m_cursor = 0;
    for (const std::int32_t part : {1, 2, 4, 5, 6}) {
        SetObjectVisible(part + 1, 4, 0);
    }
    // The layout holds both variants at once: parts 0 to 2 belong to the two-choice form and parts
    // 3 to 6 to the three-choice form. The range of the form not in use is hidden.
    const std::int32_t firstHidden = m_variant == 1 ? 0 : 3;
    const std::int32_t lastHidden = m_variant == 1 ? 2 : 6;
    for (std::int32_t part = firstHidden; part <= lastHidden; ++part) {
        SetPartVisible(part + 1, false);
    }
    m_count = m_variant == 1 ? 3 : 2;
    m_pointerScreen.Enter(kPointerScreen);
}

void CSelectPanelUiQVX::Close() {
    CComUiBase::Close();
    m_pointerScreen.Leave();
}

// Runs when the open animation has ended. It replaces the cursor 0 set by Open with the start
// cursor and clears the result of the previous question.
void CSelectPanelUiQVX::StartLoop() {
    CComUiBase::StartLoop();
    m_result = -1;
    m_cursor = m_startCursor;
    PlayAnim(kTrackCursor, true, ChoicePart(m_cursor), 1.0f);
}

// Drives the panel from opening through waiting and closing to hidden. A hidden panel returns
// before UpdateAnim, so its animations stand still.
void CSelectPanelUiQVX::Update(float frameFactor) {
    if (m_state == kUiHidden) {
        return;
    }
    if (m_state == kUiOpening) {
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
    } else if (m_state == kUiWaiting) {
        // The selecting and unselecting tracks play once. When one has ended, the part goes on to
        // the matching loop, selected or wait; parts still in motion are left alone so that the
        // transition is not cut short.
        for (std::int32_t i = 0; i < m_count; ++i) {
            const std::int32_t part = ChoicePart(i);
            if (IsAnimPlaying(part + 1)) {
                continue;
            }
            if (GetPartTrack(part) == kTrackSelecting) {
                PlayAnim(kUiTrackSelected, true, part, 1.0f);
            } else if (GetPartTrack(part) == kTrackUnselecting) {
                PlayAnim(kUiTrackWait, true, part, 1.0f);
            }
        }
        const Vyxlib::CPad pad(0);
        const Vyxlib::CAnalogPad stick(0);
        std::uint32_t pressed = pad.m_pressed;
        // Stick directions are merged into the pad bits, so the branches below handle both devices
        // alike.
        if ((stick.GetDirPressed(0) & 1) != 0) {
            pressed |= kUp;
        }
        if ((stick.GetDirPressed(0) & 4) != 0) {
            pressed |= kDown;
        }
        const std::int32_t old = m_cursor;
        std::int32_t hit = m_cursor;
        if (HitTestPointerList(GetPointerWork().frame, hit, kFirstArea, m_count, kUiSeCursor,
                               PlayPointerSound)) {
            // Pointing at the choice already under the cursor decides it; pointing at another one
            // only moves the cursor there. Up and down are removed because their branches come
            // first and would otherwise swallow the decision.
            if (hit == m_cursor) {
                pressed = (pressed | kDecide) & ~(kUp | kDown);
            }
        }
        m_cursor = hit;
        // One action is taken per update, in the order up, down, cancel, decide. Cancel therefore
        // wins when it arrives together with decide.
        if ((pressed & kUp) != 0) {
            m_cursor = WrapCursor(m_cursor, -1, m_count);
            PlayUiSound(kUiSeCursor);
        } else if ((pressed & kDown) != 0) {
            m_cursor = WrapCursor(m_cursor, 1, m_count);
            PlayUiSound(kUiSeCursor);
        } else if ((pressed & kCancel) != 0) {
            // The same value as before any decision, so the result alone does not tell a cancelled
            // panel from one still waiting.
            m_result = -1;
            Close();
            PlayUiSound(kUiSeCancel);
        } else if ((pressed & kDecide) != 0) {
            m_result = m_cursor;
            Close();
            PlayUiSound(kUiSeDecide);
        }
        // Compared with the cursor from the start of the update, so pointer and pad moves share
        // this one animation change.
        if (m_cursor != old) {
            PlayAnim(kTrackSelecting, false, ChoicePart(m_cursor), 1.0f);
            PlayAnim(kTrackUnselecting, false, ChoicePart(old), 1.0f);
        }
    } else if (m_state == kUiClosing && !IsAnimPlaying(-1)) {
        m_state = kUiHidden;
    }
    UpdateAnim(frameFactor);
}

// Takes the snapshot that DrawText prints, so drawing does not depend on the cursor or on the
// caller's text pointers.
void CSelectPanelUiQVX::UpdateLayout() {
    CComUiBase::UpdateLayout();
    m_draw.cursor = m_cursor;
    m_draw.count = m_count;
    m_draw.alpha = PartTextAlpha(*this, m_state, 0);
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        // Entries beyond the count are marked as not shown, which also covers a third text left
        // over from an earlier three-choice question.
        m_draw.shown[s] = i < m_count && m_choices[i] != nullptr;
        if (!m_draw.shown[s]) {
            continue;
        }
        // Copies at most 255 bytes plus the terminator; a longer text is cut there, which may fall
        // inside a multi-byte character.
        std::snprintf(m_draw.texts[s].data(), kChoiceBytes, "%s", m_choices[i]);
        const std::int32_t part = ChoicePart(i);
        m_draw.pos[s] = ProjectPartAnchor(*this, part, 0);
        m_draw.scaleX[s] = m_draw.scaleY[s] = 1.0f;
        // The scale stays 1 unless the part exists and its first anchor is set.
        if (GetPartInfo(part) != nullptr && GetPartInfo(part)->anchors[0] >= 0) {
            GetTextPartScale(part + 1, 0, &m_draw.scaleX[s], &m_draw.scaleY[s]);
        }
    }
}

void CSelectPanelUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    if (Vyxlib::IsFontSlotDrawReady(2)) {
        Vyxlib::SelectFont(2);
    }
    for (std::int32_t i = 0; i < m_draw.count && i < 3; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        if (!m_draw.shown[s]) {
            continue;
        }
        const bool current = i == m_draw.cursor;
        // The current choice is white and the others pale blue; all of them share the panel's
        // alpha.
        const float color[4] = {current ? 1.0f : 0.66f, current ? 1.0f : 0.83f, 1.0f, m_draw.alpha};
        Vyxlib::CFontParam param = ComUiTextParam(m_draw.pos[s].x, m_draw.pos[s].y, color, 2, 2);
        param.m_fScaleX = m_draw.scaleX[s];
        param.m_fScaleY = m_draw.scaleY[s];
        ComUiPrint(m_draw.texts[s].data(), param);
    }
}

// --- the list board ---

const char* CComListTextUi::EntryText(std::int32_t id) const {
    // Table word 0 is table 1, 1 is table 0, 2 to 7 the table of that number.
    const std::int32_t table = m_textTable == 0 ? 1 : m_textTable == 1 ? 0 : m_textTable;
    return Vyxlib::GetSystemText(table, id);
}

// Opens the board on its first entry. The window, description and row joints are stretched before
// Open, and the lists are copied, so the caller's arrays are needed only during this call. A null
// array leaves its ids at 0.
void CComListTextUi::OpenList(std::int32_t, std::int32_t titleId, std::int32_t count, const std::int32_t* ids,
                              const std::int32_t* descIds, const Vector4& position) {
    const Vector4 windowScale{2.5f, 2.9f, 1.0f, 0.0f};
    const Vector4 descriptionScale{1.5f, 1.8f, 1.0f, 0.0f};
    const Vector4 rowScale{1.3f, 1.0f, 1.0f, 0.0f};
    SetPartJointTransform(1, "joint_window_top", &windowScale, nullptr);
    SetPartsPos(Vector4{25.0f, 48.0f, 0.0f, 1.0f}, 1);
    SetPartJointTransform(kDescriptionPart + 1, "j_wnd_03_top", &descriptionScale, nullptr);
    SetPartsPos(Vector4{32.0f, -5.0f, 0.0f, 1.0f}, kDescriptionPart + 1);
    for (std::int32_t row = 1; row <= kRows; ++row) {
        SetPartJointTransform(row + 1, "joint_listbord_top", &rowScale, nullptr);
    }
    Open();
    // Close lowers this fade again, so each opened board has to be closed through Close.
    ScreenFade::RaiseFade(1, 15.0f, 1.0f, 0, true);
    SetPos(position);
    count = count < 0 ? 0 : count > kMaxEntries ? kMaxEntries : count;
    m_page = {0, 0, count};
    m_titleId = titleId;
    // Has to be set before the first EntryText call below, which picks its table by this value; 1
    // selects table 0.
    m_textTable = 1;
    m_ids.fill(0);
    m_descIds.fill(0);
    for (std::int32_t i = 0; i < count; ++i) {
        if (ids != nullptr) {
            m_ids[static_cast<std::size_t>(i)] = ids[i];
        }
        if (descIds != nullptr) {
            m_descIds[static_cast<std::size_t>(i)] = descIds[i];
        }
    }
    // A list that fits on one page needs no scroll bar, and its unused rows are hidden: with 4
    // entries, rows 5 to 9 disappear.
    if (count <= kRows) {
        SetPartVisible(kScrollPart + 1, false);
        for (std::int32_t row = count + 1; row <= kRows; ++row) {
            SetPartVisible(row + 1, false);
        }
    }
    CUiBase::SetText(0, 0, EntryText(titleId));
    // Every row starts with a fixed system text; UpdateLayout puts the real entries in once the
    // board is active.
    for (std::int32_t row = 1; row <= kRows; ++row) {
        CUiBase::SetText(row, 0, EntryText(123));
    }
    CUiBase::SetText(kDescriptionPart, 0, EntryText(123));
    MoveScrollBar();
    m_highlightCount = 0;
    CriLib::CSound::Play(kUiSeWindowOpen, 0.0f, 1.0f, 1.0f, 0, 0, -1);
}

void CComListTextUi::MoveScrollBar() {
    SetScrollBarKnobIdx(kScrollPart + 1, GetJointIndexByName(kScrollPart + 1, "j_scbr_g00"), m_page.count,
                        m_page.top, kRows, kTrackLength);
}

void CComListTextUi::Close() {
    CComUiBase::Close();
    CriLib::CSound::Play(kUiSeWindowClose, 0.0f, 1.0f, 1.0f, 0, 0, -1);
    ScreenFade::LowerFade(1, 10.0f, 0.0f, 0, false);
}

// The wait loop goes to the whole board first and the selected loop to one row afterwards; in the
// other order the wait loop would replace the highlight.
void CComListTextUi::StartLoop() {
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, true, -1, 1.0f);
    PlayAnim(kUiTrackSelected, true, m_page.selection + 1, 1.0f);
}

// A forced change is left entirely to the base class and does not touch m_page. An ordinary one
// ignores a negative or unchanged row and otherwise swaps the loops of the old and new rows.
void CComListTextUi::ChangeSelect(std::int32_t index, bool force) {
    if (force) {
        CComUiBase::ChangeSelect(index, true);
        return;
    }
    if (index < 0 || index == m_page.selection) {
        return;
    }
    PlayAnim(kUiTrackWait, true, m_page.selection + 1, 1.0f);
    PlayAnim(kUiTrackSelected, true, index + 1, 1.0f);
    m_page.selection = index;
}

bool CComListTextUi::PadInput() {
    const Vyxlib::CPad pad(0);
    // Decide is reported as not handled here, and it also blocks a move in the same update. An
    // empty list takes no input.
    if ((pad.m_pressed & kDecide) != 0 || m_page.count <= 0) {
        return false;
    }
    const std::int32_t oldTop = m_page.top;
    const std::int32_t oldSelection = m_page.selection;
    // The move is worked out on a copy, because ChangeSelect needs the old row still in m_page to
    // return it to the wait loop.
    ListPage page = m_page;
    if ((pad.m_repeat & kUp) != 0) {
        PlayUiSound(kUiSeCursor);
        page.MoveUp();
    } else if ((pad.m_repeat & kDown) != 0) {
        page.MoveDown();
        PlayUiSound(kUiSeCursor);
    } else {
        return false;
    }
    m_page.top = page.top;
    m_page.selection = oldSelection;
    if (m_page.count >= kRows && m_page.top != oldTop) {
        MoveScrollBar();
    }
    // When the page scrolls while the cursor stays on the same row, this call does nothing; the
    // new top alone changes the texts.
    ChangeSelect(page.selection, false);
    m_page.selection = page.selection;
    return true;
}

void CComListTextUi::UpdateLayout() {
    CComUiBase::UpdateLayout();
    if (IsActive()) {
        const std::int32_t visible = m_page.count < kRows ? m_page.count : kRows;
        for (std::int32_t row = 1; row <= visible; ++row) {
            // Rows count from 1 and entries from 0: with top 5, row 3 shows entry 7.
            const std::int32_t entry = m_page.top + row - 1;
            if (entry >= 0 && entry < kMaxEntries) {
                CUiBase::SetText(row, 0, EntryText(m_ids[static_cast<std::size_t>(entry)]));
            }
        }
        const std::int32_t entry = m_page.Entry();
        if (entry >= 0 && entry < kMaxEntries) {
            CUiBase::SetText(kDescriptionPart, 0, EntryText(m_descIds[static_cast<std::size_t>(entry)]));
        }
    }
    m_draw.top = m_page.top;
    m_draw.highlightCount = m_highlightCount;
    // The draw arrays hold 12 parts, so a layout with more parts is cut off here and in DrawText.
    for (std::int32_t k = 0; k < 12 && k < m_partCount; ++k) {
        m_draw.alpha[static_cast<std::size_t>(k)] = PartTextAlpha(*this, m_state, k);
        m_draw.shown[static_cast<std::size_t>(k)] = IsPartVisible(k + 1);
    }
}

void CComListTextUi::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    if (Vyxlib::IsFontSlotDrawReady(2)) {
        Vyxlib::SelectFont(2);
    }
    for (std::int32_t k = 0; k < 12 && k < m_partCount; ++k) {
        const char* text = GetDrawText(k);
        const std::size_t s = static_cast<std::size_t>(k);
        if (text == nullptr || !m_draw.shown[s] || k == kScrollPart) {
            continue;
        }
        const UiPartInfo* part = GetPartInfo(k);
        // Marks rows by their entry in the whole list, so the marking scrolls along. With a count
        // of 4 and top 2, rows 1 and 2 show entries 2 and 3 and are marked, while row 3 is not.
        // Marked rows lose their blue and turn yellow.
        const bool highlighted = k >= 1 && k <= kRows && m_draw.top + k - 1 < m_draw.highlightCount;
        const float color[4] = {1.0f, 1.0f, highlighted ? 0.0f : 1.0f, m_draw.alpha[s]};
        Vyxlib::CFontParam param = k == 0 ? ComUiTextParam(part->anchorX, part->anchorY, color, 2, 2)
                                   : k == kDescriptionPart
                                       ? ComUiTextParam(part->anchorX, part->anchorY, color, 2, 0, 0.9f)
                                       : ComUiTextParam(part->anchorX, part->anchorY, color, 0, 0, 0.75f);
        ComUiPrint(text, param);
    }
}

// --- the message list (developer tools) ---

void CMessageList::SetUpList(const ListRequest& request) {
    m_request = request;
    m_request.rows = request.rows < 0 ? 0 : request.rows > kRows ? kRows : request.rows;
    m_cursor = request.start < 0 || request.start >= m_request.rows ? 0 : request.start;
    m_resultKind = 0;
    const float height = MessageListFrameScale(m_request.rows - 1);
    const Vector4 scale{1.0f, height, 1.0f, 0.0f};
    SetPartJointTransform(1, "joint_window_top", &scale, nullptr);
    if (request.title != nullptr) {
        CUiBase::SetText(0, 0, request.title);
    }
    ChangeSelect(m_cursor, true);
    Open();
}

bool CMessageList::IsPartHidden(std::int32_t layoutIndex) {
    if (layoutIndex >= 1 && layoutIndex <= kRows) {
        // Row n sits on part n, so a request for 3 rows hides parts 4 to 9.
        return layoutIndex > m_request.rows;
    }
    if (layoutIndex == 10) {
        return !m_request.showPageLeft;
    }
    if (layoutIndex == 11) {
        return !m_request.showPageRight;
    }
    return false;
}

// Handles one action per call, in the order move, decide, right page, left page. The result kind
// stays set until the next SetUpList, and the caller loads the neighbouring page itself, since
// only the button animation is played here.
bool CMessageList::PadInput() {
    const Vyxlib::CPad pad(0);
    if (m_request.rows <= 0) {
        return false;
    }
    if ((pad.m_repeat & (kUp | kDown)) != 0) {
        m_cursor = WrapCursor(m_cursor, (pad.m_repeat & kUp) != 0 ? -1 : 1, m_request.rows);
        ChangeSelect(m_cursor, false);
        PlayUiSound(kUiSeCursor);
        return true;
    }
    if ((pad.m_pressed & kDecide) != 0) {
        m_resultKind = kResultDecide;
        PlayDecide();
        return true;
    }
    if ((pad.m_pressed & kShoulderRight) != 0) {
        m_resultKind = kResultPageRight;
        PlayAnim(kUiTrackDecide, false, 11, 1.0f);
        return true;
    }
    if ((pad.m_pressed & kShoulderLeft) != 0) {
        m_resultKind = kResultPageLeft;
        PlayAnim(kUiTrackDecide, false, 10, 1.0f);
        return true;
    }
    return false;
}

// --- the big select panel (developer tools) ---

void CBigSelectPanelUi::Open() {
    CComUiBase::Open();
    // Choice i sits on layout part i + 1, hence id i + 2. With two choices, ids 4 and 5 are
    // hidden.
    for (std::int32_t choice = m_choices; choice < kMaxChoices; ++choice) {
        SetPartVisible(choice + 2, false);
    }
}

// Flags are stored as disabled, so the zeroed array means that all choices start enabled.
void CBigSelectPanelUi::SetChoiceEnable(std::int32_t choice, bool enable) {
    if (choice >= 0 && choice < kMaxChoices) {
        m_disabled[static_cast<std::size_t>(choice)] = enable ? 0 : 1;
    }
}

bool CBigSelectPanelUi::IsChoiceEnable(std::int32_t choice) const {
    return choice >= 0 && choice < kMaxChoices && m_disabled[static_cast<std::size_t>(choice)] == 0;
}

void CBigSelectPanelUi::ShowMarks(const bool* marks, std::int32_t count) {
    // The mark parts follow the choice parts.
    for (std::int32_t i = 0; i < count && i < kMaxChoices; ++i) {
        SetPartVisible(kMaxChoices + 2 + i, marks != nullptr && marks[i]);
    }
}

// The cursor may rest on a disabled choice; only deciding it is refused, with the error sound, and
// the panel stays open.
bool CBigSelectPanelUi::PadInput() {
    const Vyxlib::CPad pad(0);
    const std::int32_t selected = GetSelectId();
    if ((pad.m_repeat & (kUp | kDown)) != 0) {
        ChangeSelect(WrapCursor(selected, (pad.m_repeat & kUp) != 0 ? -1 : 1, m_choices), false);
        PlayUiSound(kUiSeCursor);
        return true;
    }
    if ((pad.m_pressed & kDecide) != 0) {
        if (!IsChoiceEnable(selected)) {
            PlayUiSound(kUiSeError);
        } else {
            PlayDecide();
        }
        return true;
    }
    // Cancelling leaves m_result untouched. A caller that wants to recognise it has to call
    // ClearResult before the panel is used, or an earlier choice is still there.
    if ((pad.m_pressed & kCancel) != 0) {
        Close();
        PlayUiSound(kUiSeCancel);
        return true;
    }
    return false;
}

// The result is stored before the base class runs its decide step, so it is already readable from
// there on.
void CBigSelectPanelUi::PlayDecide() {
    m_result = GetSelectId();
    PlayUiSound(kUiSeDecide);
    CComUiBase::PlayDecide();
}

void CBigSelectPanelUi::UpdateLayout() {
    CComUiBase::UpdateLayout();
    m_drawDisabled = m_disabled;
}

void CBigSelectPanelUi::DrawText() {
    // This panel keeps no text alpha, so its texts are left out during the open and close
    // animations instead of fading.
    if (m_drawState == kUiHidden || m_drawState == kUiOpening || m_drawState == kUiClosing) {
        return;
    }
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        const char* text = GetDrawText(k);
        if (text == nullptr) {
            continue;
        }
        // Choice i prints on part i + 1; a disabled choice at half brightness.
        const std::int32_t choice = k - 1;
        const bool dim =
            choice >= 0 && choice < kMaxChoices && m_drawDisabled[static_cast<std::size_t>(choice)];
        const float level = dim ? 0.5f : 1.0f;
        const float color[4] = {level, level, level, 1.0f};
        Vyxlib::CFontParam param = ComUiTextParam(m_parts[k].anchorX, m_parts[k].anchorY, color, 2, 2);
        ComUiPrint(text, param);
    }
}

// --- the filter panel (developer tools) ---

void CFirterPanel::OpenPanel(std::int32_t first, std::int32_t count, bool input) {
    m_count = count < 1 ? 1 : count > kRows ? kRows : count;
    m_cursor = first < 0 || first >= m_count ? 0 : first;
    m_input = input;
    m_result = -1;
    for (std::int32_t row = 1; row <= kRows; ++row) {
        SetPartVisible(row + 1, row <= m_count);
    }
    Open();
    ChangeSelect(m_cursor, true);
}

// The result is -1 while nothing has been chosen, the row index after a decision and kCancelled
// after a cancel, so here the caller can tell all three apart.
bool CFirterPanel::PadInput() {
    if (!m_input) {
        return false;
    }
    const Vyxlib::CPad pad(0);
    if ((pad.m_repeat & (kUp | kDown)) != 0) {
        const std::int32_t old = m_cursor;
        m_cursor = WrapCursor(m_cursor, (pad.m_repeat & kUp) != 0 ? -1 : 1, m_count);
        PlayAnim(kTrackUnselecting, false, old + 1, 1.0f);
        PlayAnim(kTrackSelecting, false, m_cursor + 1, 1.0f);
        PlayUiSound(kUiSeListCursor);
        PlayUiSound(kUiSeCursor);
        return true;
    }
    if ((pad.m_pressed & kDecide) != 0) {
        m_result = m_cursor;
        PlayUiSound(kUiSeDecide);
        Close();
        return true;
    }
    if ((pad.m_pressed & kCancel) != 0) {
        m_result = kCancelled;
        PlayUiSound(kUiSeCancel);
        Close();
        return true;
    }
    return false;
}

// Once the one-shot tracks started by PadInput have ended, each row gets its loop back, selected
// for the cursor row and wait for the others. The cursor is read at that moment, so quick moves
// still settle on the right row.
void CFirterPanel::Update(float frameFactor) {
    CComUiBase::Update(frameFactor);
    if (m_state != kUiWaiting) {
        return;
    }
    for (std::int32_t row = 0; row < m_count; ++row) {
        if (!IsAnimPlaying(row + 2)) {
            PlayAnim(row == m_cursor ? kUiTrackSelected : kUiTrackWait, true, row + 1, 1.0f);
        }
    }
}

void CFirterPanel::OnCloseEnd() {
    CComUiBase::OnCloseEnd();
    for (std::int32_t row = 1; row <= 5; ++row) {
        SetPartVisible(row + 1, false);
    }
}
