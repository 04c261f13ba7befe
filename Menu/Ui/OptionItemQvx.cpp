/*
 * Holds the shared behaviour of the option pages and the tab panel: changing values within their
 * ranges, moving the row or tab, stepping part animations and printing texts. OptionValuePage adds
 * table-driven rows to OptionItemQvx, while OptionPanelQvx follows the same life cycle for the
 * tabs. Init comes before SetUp, which looks up the text joints; Open then starts the animations,
 * and Update carries the state from opening to waiting and from closing to hidden. UpdateLayout
 * copies rows, places and counters into draw fields, and DrawText prints from those copies, so a
 * value changed after UpdateLayout shows only after the next one.
 */
#include "Menu/Ui/OptionItemQvx.h"

#include "Game/Global/GameCom.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/SystemText.h"

#include <algorithm>
#include <cstdio>

namespace {

// Rows and tabs use tracks 3 and 4 to fade the highlight in and out; on the panel's part 0 the
// same two numbers are the left and right arrow presses, see PlayTabArrow.
constexpr std::int32_t kTrackHighlightIn = 3;
constexpr std::int32_t kTrackHighlightOut = 4;

// Inclusive: 34 itself may still be selectable.
constexpr std::int32_t kVoiceCharaLast = 34;

// The wrap of the plain rule: the value outside min..max comes back in from the other end.
std::int32_t Wrapped(std::int32_t value, std::int32_t step, std::int32_t min, std::int32_t max) {
    // With 0..4, a step of -1 from 0 gives -1 + 1 + 4 = 4, and +1 from 4 gives -1 + (4 - 4 + 1) =
    // 0. With 1..3, -1 from 1 gives 0 + 1 + 3 = 4, one too high, and relies on the caller's clamp
    // to become 3.
    const std::int32_t next = value + step;
    if (next < min) {
        return next + 1 + max;
    }
    if (next > max) {
        return min - 1 + (value - max + step);
    }
    return next;
}

// The plain change, then on in the step's direction past the values `usable` refuses.
template <typename Usable>
bool ChangeSkipping(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max, Usable usable) {
    const std::int32_t start = value;
    if (!OptionValueChange(value, step, min, max)) {
        return false;
    }
    // After the first move the search goes on one value at a time, so a larger step cannot jump
    // over usable values.
    const std::int32_t dir = step < 0 ? -1 : 1;
    // Ends on the first usable value or back at the start, which counts as no change. With 0..2
    // and only 1 refused, +1 from 0 passes 1 and stops at 2; with 2 refused as well it returns to
    // 0 and the result is false.
    while (!usable(value) && value != start) {
        OptionValueChange(value, dir, min, max);
    }
    return value != start;
}

// Only types 1 and 2 depend on a device: 1 needs an XInput pad, 2 another pad. Any other type
// passes, so the search has somewhere to land with no pad connected.
bool Usable(std::int32_t type, bool xinput, bool otherPad) {
    return !(type == 1 && !xinput) && !(type == 2 && !otherPad);
}

} // namespace

// Returns whether the stored value differs afterwards, not whether a step was asked for: a range
// with a single value gives false. A step of 0 leaves even an out-of-range value as it is. min
// must not exceed max, as std::clamp requires.
bool OptionValueChange(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max) {
    if (step == 0) {
        return false;
    }
    const std::int32_t next = Wrapped(value, step, min, max);
    // A value already outside its range (a damaged save) lands back inside it.
    const std::int32_t clamped = std::clamp(next, min, max);
    const bool changed = clamped != value;
    value = clamped;
    return changed;
}

// Takes the pad state as arguments, so the rule itself queries no device and both answers stay the
// same through the whole search.
bool OptionValueChangeControlTypeFor(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max,
                                     bool xinput, bool otherPad) {
    return ChangeSkipping(value, step, min, max,
                          [&](std::int32_t type) { return Usable(type, xinput, otherPad); });
}

// Asks for the connected pads at each call, so a pad plugged in while the screen is open counts
// from the next change on.
bool OptionValueChangeControlType(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max) {
    return OptionValueChangeControlTypeFor(value, step, min, max, Vyxlib::HasXInputPad(), Vyxlib::HasJoystick());
}

// Refuses 20, 22..24 and 27..32 whatever is unlocked, which leaves 25 of the values 0..34 to the
// unlock check.
bool IsVoiceCharaNeverSelectable(std::int32_t c) {
    return c == 20 || (c >= 22 && c <= 24) || (c >= 27 && c <= 32);
}

// The range and the fixed exclusions are tested first, so IsUnlock is asked only for numbers
// 8500..8534. For example 21 needs unlock 8521, and a step of +1 from 21 passes 22, 23 and 24
// before it tries 25.
bool IsVoiceCharaSelectable(std::int32_t c) {
    return c >= 0 && c <= kVoiceCharaLast && !IsVoiceCharaNeverSelectable(c) && CGameCom::IsUnlock(8500 + c);
}

bool OptionValueChangeVoiceChara(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max) {
    return ChangeSkipping(value, step, min, max, IsVoiceCharaSelectable);
}

// The number alone picks the table: 1149 is read from table 1, 1150 from table 0. A new text
// number must fall on the right side of that boundary.
const char* OptionText(std::int32_t number) {
    return number < 1150 ? Vyxlib::GetSystemText(1, number) : Vyxlib::GetSystemText(0, number);
}

// --- OptionItemQvx ---

void OptionItemQvx::Init() {
    CUiBase::Init();
    m_textTable = nullptr;
    m_textCount = 0;
    m_row = 0;
    m_openCounter = 0;
    // -1 means no scroll bar; UpdateAnim then leaves the joints alone.
    m_scrollPart = -1;
    m_scrollJoints[0] = m_scrollJoints[1] = -1;
    std::fill(std::begin(m_scrollTop), std::end(m_scrollTop), 0.0f);
    std::fill(std::begin(m_scrollEnd), std::end(m_scrollEnd), 0.0f);
    std::fill(std::begin(m_places), std::end(m_places), OptionTextPlace{});
}

// Must run after Init, which clears the table, and before SetUp, which looks up the joints. The
// pointer is kept, not the entries, so the table has to outlive the page. The capped count bounds
// the loops over m_places.
void OptionItemQvx::SetTextParts(const OptionTextPart* table, std::int32_t count) {
    m_textTable = table;
    m_textCount = std::min(count, kMaxTextParts);
}

bool OptionItemQvx::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    for (std::int32_t k = 0; k < m_textCount; ++k) {
        // A layout without the joint leaves the text unprinted.
        m_places[k] = {ok ? GetJointIndexByName(m_textTable[k].castPart, m_textTable[k].joint) : -1, 0.0f, 0.0f};
    }
    return ok;
}

// Moves on to a row that IsEnable accepts and returns whether the cursor ended on a different one,
// so a page with one enabled row reports no move.
bool OptionItemQvx::StepIndex(std::int32_t step, std::int32_t rowCount) {
    if (step == 0 || rowCount <= 0) {
        return false;
    }
    const std::int32_t start = m_row;
    m_row = StepWrapped(m_row, step, rowCount, [this](std::int32_t row) { return IsEnable(row); });
    return m_row != start;
}

// From here to PlayValueAnim stand the defaults for a page without value rows: changes are
// refused, reads give 0 and writes are dropped. OptionValuePage replaces most of them with
// table-driven versions.
bool OptionItemQvx::MoveCursor(std::int32_t) {
    return false;
}
void OptionItemQvx::SetEnable(std::int32_t, bool) {}
bool OptionItemQvx::IsEnable(std::int32_t) {
    return false;
}
// Stores the row as given; unlike StepIndex it checks neither the range nor the enable state.
void OptionItemQvx::SetCursor(std::int32_t row) {
    m_row = row;
}
std::int32_t OptionItemQvx::GetCursor() {
    return m_row;
}
// The count taken by the last Open; a change in PageRowCount while the page is open is not seen
// here.
std::int32_t OptionItemQvx::GetRowCount() {
    return m_shownRows;
}
bool OptionItemQvx::ChangeValue(std::int32_t, std::int32_t) {
    return false;
}
void OptionItemQvx::GetValues(std::int32_t*, std::int32_t) {}
std::int32_t OptionItemQvx::GetValue(std::int32_t) {
    return 0;
}
void OptionItemQvx::SetValues(const std::int32_t*, std::int32_t) {}
void OptionItemQvx::SetValue(std::int32_t, std::int32_t) {}
void OptionItemQvx::PlayValueAnim(std::int32_t, std::int32_t) {}

void OptionItemQvx::OnCursorMove(bool moved) {
    if (moved) {
        RequestUiSe(kUiSeCursor);
    }
}

// A change sounds the same as a cursor move, and a step that left the value as it was stays
// silent.
void OptionItemQvx::OnValueChanged(std::int32_t, bool changed) {
    if (changed) {
        RequestUiSe(kUiSeCursor);
    }
}

void OptionItemQvx::SetScrollBar(std::int32_t total, std::int32_t first, std::int32_t visible) {
    std::fill(std::begin(m_scrollTop), std::end(m_scrollTop), 0.0f);
    std::fill(std::begin(m_scrollEnd), std::end(m_scrollEnd), 0.0f);
    // Everything fits, so the offsets stay zero. This also keeps the divisor below at 2 or more.
    if (total <= visible) {
        return;
    }
    // The 638 units of travel are split by the number of scroll positions. 20 rows with 10 visible
    // give 11 positions of 58 each; first = 3 puts the top at -174, and the last position, 10, at
    // -580, which leaves 58 for the thumb.
    const float step = 638.0f / static_cast<float>(total + 1 - visible);
    m_scrollTop[1] = -static_cast<float>(first) * step;
    m_scrollEnd[1] = 638.0f - std::max(step, 10.0f);
}

// Moves part 0 on once its track has ended. IsAnimPlaying counts parts one higher than
// GetPartTrack and PlayAnim, hence 1 for part 0.
void OptionItemQvx::PartZeroAnim() {
    const std::int32_t track = GetPartTrack(0);
    if (IsAnimPlaying(1)) {
        return;
    }
    // A negative track while closing also hides the page, so a part 0 with no track cannot hold it
    // in the closing state.
    if (track == kUiTrackOpen) {
        PlayAnim(kUiTrackWait, true, 0, 1.0f);
    } else if (track == kUiTrackClose || (track < 0 && m_state == kUiClosing)) {
        m_state = kUiHidden;
    }
}

// A small state machine over the part's current track: wait, highlight in, selected, highlight
// out, wait. A fade is never cut short: if the cursor leaves during the fade in, the part first
// reaches selected and fades out from there. The close track matches no case, so a closing part is
// not restarted.
void OptionItemQvx::RowAnim(std::int32_t part, bool selected, bool arrow) {
    const std::int32_t track = GetPartTrack(part);
    const bool ended = !IsAnimPlaying(part + 1);
    const std::int32_t settled = selected ? kUiTrackSelected : kUiTrackWait;
    switch (track) {
    case kUiTrackOpen:
        if (ended) {
            PlayAnim(settled, true, part, 1.0f);
        }
        break;
    case kUiTrackWait:
        if (selected) {
            PlayAnim(kTrackHighlightIn, false, part, 1.0f);
        }
        break;
    case kUiTrackSelected:
        if (!selected) {
            PlayAnim(kTrackHighlightOut, false, part, 1.0f);
        }
        break;
    case kTrackHighlightIn:
        if (ended) {
            PlayAnim(kUiTrackSelected, true, part, 1.0f);
        }
        break;
    case kTrackHighlightOut:
        if (ended) {
            PlayAnim(kUiTrackWait, true, part, 1.0f);
        }
        break;
    // PlayValueAnim puts an arrow on this track; only arrows return from it by themselves, to the
    // track that fits the cursor at that moment.
    case kUiTrackDecide:
        if (arrow && ended) {
            PlayAnim(settled, true, part, 1.0f);
        }
        break;
    default:
        break;
    }
}

void OptionItemQvx::Update(float f) {
    if (m_state == kUiHidden) {
        return;
    }
    // Tested before PartZeroAnim, so the page turns to waiting in an Update after the one that
    // took part 0 off its open track.
    if (m_state == kUiOpening && GetPartTrack(0) != kUiTrackOpen) {
        m_state = kUiWaiting;
    }
    PartZeroAnim();
    AnimateParts();
    // Asked again here because PartZeroAnim may just have hidden the page.
    if (IsActive()) {
        UpdateAnim(f);
    }
}

// Row r owns three parts: its body at r + 1, after part 0, and one arrow in each of the two ranges
// the page's map gives.
void OptionItemQvx::AnimateParts() {
    const PartMap map = Parts();
    for (std::int32_t r = 0; r < map.rows; ++r) {
        const bool selected = r == m_row;
        RowAnim(r + 1, selected, false);
        RowAnim(map.leftFirst + r, selected, true);
        RowAnim(map.rightFirst + r, selected, true);
    }
}

void OptionItemQvx::UpdateAnim(float f) {
    if (m_scrollPart >= 0 && m_scrollJoints[0] >= 0) {
        // The thumb rides on the top joint; the bar's length is the end joint's offset.
        const Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
        const Vector4 move{m_scrollTop[0], m_scrollTop[1], m_scrollTop[2], m_scrollTop[3]};
        SetPartJointTransformIdx(m_scrollPart, m_scrollJoints[0], scale, move);
    }
    CUiBase::UpdateAnim(f);
}

// Reads the joint positions after the base has updated the layout. -100 marks a text without a
// place, and DrawText skips anything at or left of it.
void OptionItemQvx::UpdateLayout() {
    CUiBase::UpdateLayout();
    for (std::int32_t k = 0; k < m_textCount; ++k) {
        OptionTextPlace& place = m_places[k];
        if (place.joint >= 0 && IsPartsCreated(m_textTable[k].castPart)) {
            GetObjectScreenPos(m_textTable[k].castPart, place.joint, &place.x, &place.y);
        } else {
            place.x = place.y = -100.0f;
        }
    }
    // Open resets the counter to 0, and active layouts raise it to 1, 2 and 3. ReadyToPrint wants
    // 3, so texts first appear with the third layout after Open.
    if (IsActive() && m_openCounter < 3) {
        ++m_openCounter;
    }
    m_drawCounter = IsActive() ? m_openCounter : 0;
}

// Also selects font 0 as a side effect, so it has to run before the render device is made.
bool OptionItemQvx::ReadyToPrint() const {
    if (m_drawState == kUiHidden || m_drawCounter < 3 || !Vyxlib::IsFontSlotDrawReady(0)) {
        return false;
    }
    Vyxlib::SelectFont(0);
    return Vyxlib::GetCurrentFont() != nullptr;
}

// The cursor row is not reset, so the page reopens on the row it was left on.
void OptionItemQvx::Open() {
    m_state = kUiOpening;
    m_firstFrame = 1;
    m_openCounter = 0;
    const PartMap map = Parts();
    for (std::int32_t k = 0; k <= map.lastPart; ++k) {
        PlayAnim(kUiTrackOpen, false, k, 1.0f);
    }
    m_shownRows = PageRowCount();
    SetObjectVisibleByName(1, "scBar_black", 1);
    SetObjectVisibleByName(1, "scBar", 1);
}

// Only starts the animation; PartZeroAnim sets the hidden state when it ends, so Update must keep
// running after Close.
void OptionItemQvx::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, -1, 1.0f);
}

// --- OptionValuePage ---

void OptionValuePage::Init() {
    OptionItemQvx::Init();
    const Tables t = GetTables();
    // One bit per row, all on: 5 rows give 0x1F. The row count must stay below 32 for the shift to
    // be valid.
    m_enable = (1u << t.rows) - 1u;
    std::fill(std::begin(m_values), std::end(m_values), 0);
    m_drawRows = 0;
}

bool OptionValuePage::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const Tables t = GetTables();
    // Has to come before the base SetUp, which looks up joints only for the texts registered so
    // far.
    SetTextParts(t.textParts, t.textCount);
    return OptionItemQvx::SetUp(layout, modelPack, layoutResource, drawSideTexts);
}

bool OptionValuePage::MoveCursor(std::int32_t step) {
    return StepIndex(step, GetTables().rows);
}

void OptionValuePage::SetEnable(std::int32_t row, bool on) {
    if (row < 0 || row >= GetTables().rows) {
        return;
    }
    // The shift binds before the or: switching row 2 off clears bit 4 and leaves the others. The
    // range check above keeps the shift count valid.
    m_enable = on ? m_enable | 1u << row : m_enable & ~(1u << row);
}

bool OptionValuePage::IsEnable(std::int32_t row) {
    return row >= 0 && row < GetTables().rows && (m_enable >> row & 1u) != 0;
}

bool OptionValuePage::ChangeValue(std::int32_t row, std::int32_t step) {
    const Tables t = GetTables();
    if (row < 0 || row >= t.rows) {
        return false;
    }
    // Each row brings its own rule and range, so plain values, control types and voices share this
    // one path. Only the row number is checked here, not the enable bit.
    const OptionChangeEntry& e = t.changes[row];
    return e.change(m_values[row], step, e.min, e.max);
}

void OptionValuePage::GetValues(std::int32_t* out, std::int32_t count) {
    const std::int32_t n = std::min(count, GetTables().rows);
    std::copy(m_values, m_values + n, out);
}

// An invalid row reads as 0, which a caller cannot tell from a stored 0.
std::int32_t OptionValuePage::GetValue(std::int32_t row) {
    return row >= 0 && row < GetTables().rows ? m_values[row] : 0;
}

// Values go in unchecked, even outside the row's range; OptionValueChange brings such a value back
// inside on its next step.
void OptionValuePage::SetValues(const std::int32_t* in, std::int32_t count) {
    const std::int32_t n = std::min(count, GetTables().rows);
    std::copy(in, in + n, m_values);
}

void OptionValuePage::SetValue(std::int32_t row, std::int32_t value) {
    if (row >= 0 && row < GetTables().rows) {
        m_values[row] = value;
    }
}

void OptionValuePage::PlayValueAnim(std::int32_t row, std::int32_t step) {
    if (step == 0 || row < 0 || row >= GetTables().rows) {
        return;
    }
    const PartMap map = Parts();
    // The sign of the step picks the arrow: -1 on row 2 plays part leftFirst + 2. RowAnim brings
    // the arrow back once the track has ended.
    PlayAnim(kUiTrackDecide, false, (step < 0 ? map.leftFirst : map.rightFirst) + row, 1.0f);
}

// Decides the colour of the value alone, the label going by the enable bit; here the two agree.
bool OptionValuePage::DrawRowWhite(std::int32_t row) const {
    return (m_enable >> row & 1u) != 0;
}

void OptionValuePage::StyleLabel(std::int32_t, Vyxlib::CFontParam&) const {}

bool OptionValuePage::SkipRow(std::int32_t) const {
    return false;
}

void OptionValuePage::UpdateLayout() {
    // The base call comes first because it refreshes m_places, which the rows below copy.
    OptionItemQvx::UpdateLayout();
    // The texts the render worker prints this frame: rows, values and places as this sync saw them.
    const Tables t = GetTables();
    m_drawRows = t.rows;
    for (std::int32_t r = 0; r < t.rows; ++r) {
        DrawRow& row = m_draw[r];
        row.enabled = (m_enable >> r & 1u) != 0 ? 1 : 0;
        row.white = DrawRowWhite(r) ? 1 : 0;
        row.skipped = SkipRow(r) ? 1 : 0;
        const OptionLabelEntry& label = t.labels[r];
        row.label = OptionText(label.text);
        row.labelX = m_places[label.textPart].joint >= 0 ? m_places[label.textPart].x : -100.0f;
        row.labelY = m_places[label.textPart].joint >= 0 ? m_places[label.textPart].y : -100.0f;
        const OptionTextEntry& text = t.texts[r];
        char buffer[64] = {};
        // The text function may write into the buffer or return another string. The result is
        // copied into the row because the buffer ends with this pass of the loop; a longer text is
        // cut to fit.
        const char* value = text.text(m_values[r], buffer);
        std::snprintf(row.value, sizeof(row.value), "%s", value != nullptr ? value : "");
        row.valueX = m_places[text.textPart].joint >= 0 ? m_places[text.textPart].x : -100.0f;
        row.valueY = m_places[text.textPart].joint >= 0 ? m_places[text.textPart].y : -100.0f;
    }
}

void OptionValuePage::DrawText() {
    if (!ReadyToPrint()) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    for (std::int32_t r = 0; r < m_drawRows; ++r) {
        const DrawRow& row = m_draw[r];
        // A label without a place drops the whole row, value included, while a missing value place
        // further down still lets the label print.
        if (row.skipped != 0 || row.labelX <= -100.0f) {
            continue;
        }
        const float grey = 128.0f / 255.0f;
        Vyxlib::CFontParam param;
        InitFontParam(&param);
        const float c = row.enabled != 0 ? 1.0f : grey;
        Vyxlib::SetEffectColor(param.m_Color, c, c, c, 1.0f);
        param.m_fScaleX = param.m_fScaleY = 1.2f;
        param.m_iAlignH = 0;
        param.m_iAlignV = 2;
        param.m_fX = row.labelX;
        param.m_fY = row.labelY;
        // Runs after the standard settings, so whatever the page changes in the label's colour,
        // scale or position takes effect.
        StyleLabel(r, param);
        if (row.label != nullptr) {
            Vyxlib::FontPrintParam(row.label, &param, &device);
        }
        if (row.valueX <= -100.0f) {
            continue;
        }
        Vyxlib::CFontParam value;
        InitFontParam(&value);
        const float v = row.white != 0 ? 1.0f : grey;
        Vyxlib::SetEffectColor(value.m_Color, v, v, v, 1.0f);
        value.m_iAlignH = 2;
        value.m_iAlignV = 2;
        value.m_fX = row.valueX;
        value.m_fY = row.valueY;
        Vyxlib::FontPrintParam(row.value, &value, &device);
    }
    CUiBase::DrawText();
}

// --- OptionPanelQvx ---

namespace {

// Entries 0 and 1 are the two button hints; entry 2 + tab is that tab's name, the index DrawText
// uses. The order must match.
constexpr OptionTextPart kPanelTexts[9] = {
    {1, "j_font_buttonL"},    {1, "j_font_buttonR"},    {2, "j_font_opMODEname"}, {3, "j_font_opMODEname"},
    {4, "j_font_opMODEname"}, {5, "j_font_opMODEname"}, {6, "j_font_opMODEname"}, {7, "j_font_opMODEname"},
    {8, "j_font_opMODEname"},
};
// Indexed by tab. 1150 and 1151 come from table 0 and the others from table 1, by the rule in
// OptionText.
constexpr std::int32_t kTabLabels[OptionPanelQvx::kTabs] = {149, 149, 150, 151, 1150, 1151, 149};

} // namespace

void OptionPanelQvx::Init() {
    CUiBase::Init();
    m_tab = 1;
    m_openCounter = 0;
    // Bits 1 to 5: tabs 0 and 6 start disabled, and m_tab starts on the lowest enabled one.
    m_tabEnable = 0x3Eu;
    std::fill(std::begin(m_places), std::end(m_places), OptionTextPlace{});
}

bool OptionPanelQvx::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    for (std::int32_t k = 0; k < 9; ++k) {
        m_places[k] = {ok ? GetJointIndexByName(kPanelTexts[k].castPart, kPanelTexts[k].joint) : -1, 0.0f, 0.0f};
    }
    return ok;
}

// Waits for part 0 and the enabled tabs only, so a disabled tab still in its open track does not
// hold up the panel. Tab t is part t + 1, and t + 2 for IsAnimPlaying.
bool OptionPanelQvx::IsOpenDone() {
    if (GetPartTrack(0) == kUiTrackOpen && IsAnimPlaying(1)) {
        return false;
    }
    for (std::int32_t tab = 0; tab < kTabs; ++tab) {
        if (IsTabEnable(tab) && GetPartTrack(tab + 1) == kUiTrackOpen && IsAnimPlaying(tab + 2)) {
            return false;
        }
    }
    return true;
}

void OptionPanelQvx::SetTabEnable(std::int32_t tab, bool on) {
    if (tab >= 0 && tab < kTabs) {
        m_tabEnable = on ? m_tabEnable | 1u << tab : m_tabEnable & ~(1u << tab);
    }
}

bool OptionPanelQvx::MoveTab(std::int32_t step) {
    if (step == 0) {
        return false;
    }
    const std::int32_t start = m_tab;
    m_tab = StepWrapped(m_tab, step, kTabs, [this](std::int32_t tab) { return IsTabEnable(tab); });
    return m_tab != start;
}

// Plays on part 0, where tracks 3 and 4 are the left and right arrows; Update returns either to
// the wait track when it ends.
void OptionPanelQvx::PlayTabArrow(std::int32_t step) {
    if (step != 0) {
        PlayAnim(step < 0 ? kTrackHighlightIn : kTrackHighlightOut, false, 0, 1.0f);
    }
}

void OptionPanelQvx::Update(float f) {
    if (m_state == kUiHidden) {
        return;
    }
    if (m_state == kUiOpening && IsOpenDone()) {
        m_state = kUiWaiting;
    }
    const std::int32_t track = GetPartTrack(0);
    if (!IsAnimPlaying(1)) {
        if (track == kUiTrackOpen || track == kTrackHighlightIn || track == kTrackHighlightOut) {
            PlayAnim(kUiTrackWait, true, 0, 1.0f);
        } else if (track == kUiTrackClose || (track < 0 && m_state == kUiClosing)) {
            m_state = kUiHidden;
        }
    }
    // The same track steps as RowAnim, without the decide track. Disabled tabs are stepped too;
    // only their names are left out, in DrawText.
    for (std::int32_t tab = 0; tab < kTabs; ++tab) {
        const std::int32_t part = tab + 1;
        const std::int32_t t = GetPartTrack(part);
        const bool selected = tab == m_tab;
        const bool ended = !IsAnimPlaying(part + 1);
        if (t == kUiTrackOpen && ended) {
            PlayAnim(selected ? kUiTrackSelected : kUiTrackWait, true, part, 1.0f);
        } else if (t == kUiTrackWait && selected) {
            PlayAnim(kTrackHighlightIn, false, part, 1.0f);
        } else if (t == kUiTrackSelected && !selected) {
            PlayAnim(kTrackHighlightOut, false, part, 1.0f);
        } else if (t == kTrackHighlightIn && ended) {
            PlayAnim(kUiTrackSelected, true, part, 1.0f);
        } else if (t == kTrackHighlightOut && ended) {
            PlayAnim(kUiTrackWait, true, part, 1.0f);
        }
    }
    if (IsActive()) {
        UpdateAnim(f);
    }
}

void OptionPanelQvx::UpdateLayout() {
    CUiBase::UpdateLayout();
    for (std::int32_t k = 0; k < 9; ++k) {
        OptionTextPlace& place = m_places[k];
        if (place.joint >= 0 && IsPartsCreated(kPanelTexts[k].castPart)) {
            GetObjectScreenPos(kPanelTexts[k].castPart, place.joint, &place.x, &place.y);
        } else {
            place.x = place.y = -100.0f;
        }
        m_drawPlaces[k] = place;
    }
    if (IsActive() && m_openCounter < 3) {
        ++m_openCounter;
    }
    // The tab, enable bits and input device are copied together, so one draw does not mix old and
    // new state.
    m_drawTab = m_tab;
    m_drawEnable = m_tabEnable;
    m_drawCounter = IsActive() ? m_openCounter : 0;
    m_drawMode = Vyxlib::GetInputDeviceMode();
}

void OptionPanelQvx::Open() {
    m_state = kUiOpening;
    m_firstFrame = 1;
    m_openCounter = 0;
    // Part 0 and the seven tab parts, disabled tabs included.
    for (std::int32_t k = 0; k <= 7; ++k) {
        PlayAnim(kUiTrackOpen, false, k, 1.0f);
    }
}

void OptionPanelQvx::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, 0, 1.0f);
}

void OptionPanelQvx::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    // Until the third layout after Open, or while font 0 is not ready, the panel's own texts are
    // held back but the base texts still print.
    if (m_drawCounter < 3 || !Vyxlib::IsFontSlotDrawReady(0)) {
            CUiBase::DrawText();
        return;
    }
    // The print states first: the device takes them as it is made.
    const bool hints = Vyxlib::IsFontSlotDrawReady(2);
    Vyxlib::SelectFont(hints ? 2 : 0);
    Vyxlib::CImmediateRenderDevice device;
    // The current font is checked at each print because it changes between the hints and the tab
    // names.
    const auto print = [&](const char* text, const OptionTextPlace& place, float scale, float grey) {
        if (text == nullptr || place.joint < 0 || Vyxlib::GetCurrentFont() == nullptr) {
            return;
        }
        Vyxlib::CFontParam param;
        InitFontParam(&param);
        Vyxlib::SetEffectColor(param.m_Color, grey, grey, grey, 1.0f);
        param.m_fScaleX = param.m_fScaleY = scale;
        param.m_iAlignH = 2;
        param.m_iAlignV = 2;
        param.m_fX = place.x;
        param.m_fY = place.y;
        Vyxlib::FontPrintParam(text, &param, &device);
    };
    // The hints need font 2 and are left out until it is ready. Font 0 is then already selected,
    // so the switch back is needed only in this branch.
    if (hints) {
        if (m_drawMode == Vyxlib::kInputKeyboardMouse) {
            const auto& glyphs = Vyxlib::GetSystemTextWork().deviceGlyphs[1];
            print(glyphs[0].data(), m_drawPlaces[0], 1.0f, 1.0f);
            print(glyphs[2].data(), m_drawPlaces[1], 1.0f, 1.0f);
        } else {
            print(Vyxlib::GetSystemText(2, 3111), m_drawPlaces[0], 1.0f, 1.0f);
            print(Vyxlib::GetSystemText(2, 3113), m_drawPlaces[1], 1.0f, 1.0f);
        }
        Vyxlib::SelectFontQuiet(0);
    }
    for (std::int32_t tab = 0; tab < kTabs; ++tab) {
        if ((m_drawEnable >> tab & 1u) != 0) {
            print(OptionText(kTabLabels[tab]), m_drawPlaces[2 + tab], 1.2f, tab == m_drawTab ? 1.0f : 128.0f / 255.0f);
        }
    }
    CUiBase::DrawText();
}
