/*
 * Runs two layout parts of a character select: a standing picture whose files load on demand, and
 * a wheel of seven rows with level, experience and stats. A picture request is worked off step by
 * step in UpdateLoad, and the pictures named at Open enter the part's slots in UpdateLayout. The
 * wheel keeps fourteen records, seven for its fixed rows and seven for the copies that stand in
 * during a scroll. SetRowChara chooses their characters, and RefreshRows has to follow before the
 * numbers change. In both classes UpdateLayout carries update-side values into the fields that
 * drawing reads.
 */
#include "Menu/Ui/CharSelectUi.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Menu/Ui/ExperienceBars.h"
#include "Menu/Ui/MissionInfoUi.h"
#include "Menu/Ui/UiText.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/PictureIndex.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kTrackScrollUp = 3;
constexpr std::int32_t kTrackScrollDown = 4;
// Byte position inside a level record of the 32-bit experience total that ends the level.
constexpr std::size_t kLevelEndOffset = 24;

// In order: the labels (char, LV, EXP, HP, ATK, DFP), the change line, then the values.
constexpr const char* kTextJointNames[CCharSelectListUiQVX::kTextJoints] = {
    "j_font_char",       "j_font_LV",      "j_font_EXP",     "j_font_HP",
    "j_font_ATK",        "j_font_DFP",     "j_font_changeINFO", "j_font_LVdata",
    "j_font_EXPdata",    "j_font_HPdata",  "j_font_ATKdata", "j_font_DFPdata"};
constexpr const char* kGaugeJointNames[2] = {"j_EXP_top", "j_getEXP_top"};
// Ids in text table 1, in the order of the first six joints; the first one gives way to
// kCurrentLabelText on the current character's row.
constexpr std::int32_t kLabelTexts[6] = {363, 358, 359, 360, 361, 362};
constexpr std::int32_t kCurrentLabelText = 357;

// Null becomes an empty string, so the result can go straight into a "%s" or a print call.
const char* Text(std::int32_t table, std::int32_t id) {
    const char* text = Vyxlib::GetSystemText(table, id);
    return text != nullptr ? text : "";
}

// Clears the top bit instead of clamping, so the result is never negative: 0x80000005 becomes 5.
std::int32_t ToInt(std::uint32_t value) {
    return static_cast<std::int32_t>(value & 0x7FFFFFFFu);
}

} // namespace

// --- standing picture ---

bool CCharStandUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    ResetAllAnim();
    return ok;
}

// Load state 0 means idle, so a load that was being followed is no longer tracked and UpdateLoad
// does nothing until the next request.
void CCharStandUiQVX::ResetAllAnim() {
    m_shownChara = m_requestedChara = m_loadState = 0;
    m_requested = m_loaded = m_pictureReady = 0;
}

// States 1 to 4 are a running load, during which a request is dropped, not queued, so the caller
// has to ask again. States 0 (idle) and -1 (finished) accept one, even for the same character,
// which is then loaded afresh.
void CCharStandUiQVX::RequestChara(std::int32_t chara) {
    if (m_loadState > 0) {
        return;
    }
    m_requestedChara = chara;
    m_loadState = 1;
    m_requested = 1;
}

// Takes at most one step per call: 1 waits for the part to be inactive, 2 lets a call pass, 3
// frees and requests, 4 waits for the loader, and -1 is done. A load therefore needs at least four
// calls.
void CCharStandUiQVX::UpdateLoad() {
    switch (m_loadState) {
    case 1:
        // Nothing is released while the old pictures may still be drawn.
        if (!IsActive()) {
            m_loaded = 0;
            m_loadState = 2;
        }
        break;
    case 2:
        m_loadState = 3;
        break;
    case 3:
        ReleasePictures();
        // A character out of range requests nothing but still moves to state 4, so the load ends
        // normally with no pictures; BindPictures rejects the same range.
        if (m_requestedChara >= 0 && m_requestedChara < kCharaCount) {
            CLoadManager::RequestLoad(kStandFile + m_requestedChara, kLoadCategory);
            CLoadManager::RequestLoad(kSecondFile + m_requestedChara, kLoadCategory);
        }
        m_loadState = 4;
        break;
    case 4:
        if (CLoadManager::IsLoadEnd()) {
            m_loadState = -1;
            m_loaded = 1;
        }
        break;
    default:
        break;
    }
}

// Tries all forty characters, files 568 to 607 and 517 to 556, so nobody has to remember which
// pair is loaded.
void CCharStandUiQVX::ReleasePictures() {
    for (std::int32_t c = 0; c < kCharaCount; ++c) {
        for (const FileId file : {kStandFile + c, kSecondFile + c}) {
            if (CResManager::IsBuilt(file)) {
                CResManager::FreeData(file);
            }
        }
    }
}

// Shows m_shownChara, not the requested character, so SetShownChara must come first. The value is
// captured here; a later change waits for the next Open.
void CCharStandUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
    // The render worker may be drawing the old pictures now: they are swapped in the sync walk.
    m_pictureChara = m_shownChara;
    m_picturePending = 1;
    m_pictureReady = 1;
}

void CCharStandUiQVX::BindPictures() {
    // Cleared before the range check, so a bad character is not tried again at every sync.
    m_picturePending = 0;
    const std::int32_t c = m_pictureChara;
    if (c < 0 || c >= kCharaCount) {
        return;
    }
    // The array may hold fewer entries than kCharaCount, and characters beyond it use variant 0.
    // Its size in bytes serves as the entry count, which holds only for one-byte elements.
    const std::int32_t variant =
        c < static_cast<std::int32_t>(sizeof(GameWork::charaVariant)) ? GetGameWork().charaVariant[c] : 0;
    SetPartPicture(1, 1, kStandFile + c, variant);
    SetPartPicture(1, 3, kSecondFile + c, 0);
    // An index of 7 or more leaves the emblem slot as it is.
    if (const std::int32_t emblem = GetCharaSchoolIndex(c); emblem < 7) {
        SetPartPicture(1, 2, kEmblemFile, emblem);
    }
}

// Works only from the waiting state: a call during the opening is ignored and has to be repeated.
void CCharStandUiQVX::Close() {
    if (m_state != kUiWaiting) {
        return;
    }
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, -1, 1.0f);
}

void CCharStandUiQVX::OnCloseEnd() {
    m_state = kUiHidden;
    m_pictureReady = 0;
}

// Pictures are bound before the ready flag is copied, so Draw does not see the flag from a new
// Open until the slots have been filled.
void CCharStandUiQVX::UpdateLayout() {
    if (m_picturePending != 0) {
        BindPictures();
    }
    CUiBase::UpdateLayout();
    m_drawPictureReady = m_pictureReady;
}

void CCharStandUiQVX::Draw() {
    if (m_drawPictureReady == 0) {
        return;
    }
    CUiBase::Draw();
}

// --- list ---

void CCharSelectListUiQVX::FormatLevel(char* out, std::size_t size, std::int32_t level, std::uint32_t language,
                                       const char* prefix, const char* suffix) {
    // Levels are stored from 0 and printed from 1, so level 49 reads as 50.
    if (language <= 1) {
        std::snprintf(out, size, "%s%d", prefix, level + 1);
    } else {
        std::snprintf(out, size, "%d%s", level + 1, suffix);
    }
}

// A joint of -1 means not found and a row character of -1 means an empty row; the layout and text
// code skip both.
void CCharSelectListUiQVX::ClearFields() {
    m_rows = {};
    m_iconPending.fill(0);
    m_textJoints.fill(-1);
    m_gaugeJoints.fill(-1);
    m_currentChara = 0;
    m_anchorsReady = m_scrolling = m_scrollFinished = 0;
    m_drawRows = {};
    m_drawShown = 0;
}

bool CCharSelectListUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    ClearFields();
    // Every row part shares the first row's joint indices.
    const std::int32_t first = kFirstRowPart + 1;
    // If the first row part is not ready, the joints keep the -1 from ClearFields and their texts
    // stay at the off-screen default anchor. ClearFields must therefore run before this lookup.
    if (IsCastPartReady(first)) {
        for (std::size_t k = 0; k < m_textJoints.size(); ++k) {
            m_textJoints[k] = GetJointIndexByName(first, kTextJointNames[k]);
        }
        for (std::size_t k = 0; k < m_gaugeJoints.size(); ++k) {
            m_gaugeJoints[k] = GetJointIndexByName(first, kGaugeJointNames[k]);
        }
    }
    return ok;
}

// Stores the character only. The numbers and icon remain those of the previous one until
// ComputeRowStats and RefreshRowIcon run.
void CCharSelectListUiQVX::SetRowChara(std::int32_t row, std::int32_t chara) {
    if (row >= 0 && row < kRecords) {
        m_rows[static_cast<std::size_t>(row)].chara = chara;
    }
}

void CCharSelectListUiQVX::ComputeRowStats(std::int32_t r) {
    if (r < 0 || r >= kRecords) {
        return;
    }
    Row& row = m_rows[static_cast<std::size_t>(r)];
    // Cleared ahead of the early returns, so no number of the row's former character survives.
    row.level = row.experience = row.vitality = row.attack = row.defence = row.levelEnd = 0;
    row.gauge = 0.0f;
    // A hostile save (a character past the table, a level past the rows) shows zeros and an empty gauge.
    const std::int32_t c = row.chara;
    if (c < 0 || c >= kPlayableCount) {
        return;
    }
    const std::uint32_t level = CGameCom::GetLevel(c);
    // Stored before the level check, so a level above the cap still leaves the experience in the
    // row while level and stats stay 0.
    row.experience = ToInt(CGameCom::GetExperience(c));
    if (level > static_cast<std::uint32_t>(kLevelCap)) {
        return;
    }
    row.level = static_cast<std::int32_t>(level);
    const std::uint8_t* levelRow = CGameCom::GetLevelRecord(c, row.level);
    if (levelRow == nullptr) {
        return;
    }
    // The record starts with three 16-bit values; memcpy reads them without needing the pointer to
    // be aligned.
    std::int16_t values[3];
    std::memcpy(values, levelRow, sizeof(values));
    row.vitality = values[0];
    row.attack = values[1];
    row.defence = values[2];
    std::uint32_t next = 0;
    std::memcpy(&next, levelRow + kLevelEndOffset, sizeof(next));
    row.levelEnd = ToInt(next);
    // The last level has nothing to fill towards, so the gauge stays empty although levelEnd is
    // set.
    if (row.level >= kLevelCap) {
        return;
    }
    // A level begins where the one before it ends; level 0 begins at 0.
    std::uint32_t previous = 0;
    if (row.level > 0) {
        if (const std::uint8_t* before = CGameCom::GetLevelRecord(c, row.level - 1); before != nullptr) {
            std::memcpy(&previous, before + kLevelEndOffset, sizeof(previous));
        }
    }
    const std::uint32_t exp = CGameCom::GetExperience(c);
    // Both tests keep the unsigned subtractions from wrapping and the divisor above zero. With
    // previous 1000 and next 3000, experience 1500 gives 0.25, 3500 gives 1.25 and is cut to 1,
    // and 1000 leaves the gauge empty.
    if (previous < exp && previous < next) {
        const float gauge = static_cast<float>(exp - previous) / static_cast<float>(next - previous);
        row.gauge = gauge >= 1.0f ? 1.0f : gauge;
    }
}

void CCharSelectListUiQVX::RefreshRows(bool icons) {
    for (std::int32_t r = 0; r < kRecords; ++r) {
        ComputeRowStats(r);
        if (icons) {
            RefreshRowIcon(r);
        }
    }
}

void CCharSelectListUiQVX::RefreshRowIcon(std::int32_t r) {
    if (r < 0 || r >= kRecords) {
        return;
    }
    // Only a mark: repeated calls before a sync merge into one, and the icon is chosen from the
    // character the row holds at that sync.
    m_iconPending[static_cast<std::size_t>(r)] = 1;
}

// PlayAnim takes the part number, SetPartVisible that number plus one: the first copy is part 9
// but is hidden as 10.
void CCharSelectListUiQVX::RestRows() {
    for (std::int32_t r = 0; r < kRows; ++r) {
        SetPartVisible(kFirstCopyPart + r + 1, false);
        PlayAnim(kUiTrackHighlightOut, true, kFirstRowPart + r, 1.0f);
    }
}

// Hides the seven fixed rows and shows the copies for the length of the motion; Update swaps them
// back. The copies print records 7 to 13, so those must be filled before this call.
void CCharSelectListUiQVX::Scroll(bool up) {
    PlayAnim(up ? kTrackScrollUp : kTrackScrollDown, false, kBodyPart, 1.0f);
    for (std::int32_t r = 0; r < kRows; ++r) {
        SetPartVisible(kFirstRowPart + r + 1, false);
        SetPartVisible(kFirstCopyPart + r + 1, true);
        PlayAnim(kUiTrackHighlightOut, true, kFirstRowPart + r, 1.0f);
        PlayAnim(kUiTrackHighlightOut, true, kFirstCopyPart + r, 1.0f);
    }
    m_scrolling = 1;
}

void CCharSelectListUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    RestRows();
    m_firstFrame = 1;
}

void CCharSelectListUiQVX::StartLoop() {
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, true, -1, 1.0f);
    for (std::int32_t r = 0; r < kRows; ++r) {
        PlayAnim(r == kMiddleRow ? kUiTrackSelected : kUiTrackHighlightOut, true, kFirstRowPart + r, 1.0f);
    }
}

// Accepts any state, so an opening can be cut short, unlike the standing picture's Close.
void CCharSelectListUiQVX::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, -1, 1.0f);
    RestRows();
}

void CCharSelectListUiQVX::Update(float frameFactor) {
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
        break;
    case kUiWaiting: {
        // The finished flag lasts until the next waiting update, so a caller has to check it every
        // frame.
        m_scrollFinished = 0;
        const std::int32_t middle = kFirstRowPart + kMiddleRow;
        // Scroll takes the highlight off every row. This test runs before the scroll end below, so
        // the middle row gets it back one update after the scroll finishes.
        if (m_scrolling == 0 && GetPartTrack(middle) != kUiTrackSelected) {
            PlayAnim(kUiTrackSelected, true, middle, 1.0f);
        }
        const std::int32_t body = GetPartTrack(kBodyPart);
        // A body without its scroll motion ends the scroll at once: the wheel never waits on a part
        // that cannot move.
        if (m_scrolling != 0 && (body == kTrackScrollUp || body == kTrackScrollDown || body < 0) &&
            !IsAnimPlaying(kBodyPart + 1)) {
            // From the next sync the text comes from records 0 to 6 again, so they must hold the
            // new order by then.
            m_scrolling = 0;
            m_scrollFinished = 1;
            for (std::int32_t r = 0; r < kRows; ++r) {
                SetPartVisible(kFirstRowPart + r + 1, true);
                SetPartVisible(kFirstCopyPart + r + 1, false);
            }
            PlayAnim(kUiTrackWait, true, kBodyPart, 1.0f);
        }
        break;
    }
    case kUiClosing:
        if (!IsAnimPlaying(-1)) {
            m_state = kUiHidden;
        }
        break;
    default:
        // A hidden wheel leaves here, so its animations do not advance.
        return;
    }
    UpdateAnim(frameFactor);
}

void CCharSelectListUiQVX::OnPartJointApplied(std::int32_t castPart) {
    // Cast part 3 is record 0 and 16 is record 13; other parts have no gauge and are left alone.
    const std::int32_t k = castPart - 1 - kFirstRowPart;
    if (k < 0 || k >= kRecords || !IsCastPartReady(castPart)) {
        return;
    }
    ScaleExperienceBars(*this, castPart, m_gaugeJoints[0], m_gaugeJoints[1], m_rows[static_cast<std::size_t>(k)].gauge);
}

void CCharSelectListUiQVX::UpdateLayout() {
    // Done before the hidden check, so icons changed while the wheel is closed are already in
    // place when it opens.
    for (std::int32_t r = 0; r < kRecords; ++r) {
        if (m_iconPending[static_cast<std::size_t>(r)] != 0) {
            m_iconPending[static_cast<std::size_t>(r)] = 0;
            SetPartPicture(r + kFirstRowPart + 1, 0, kIconFile,
                           GetCharaIconTexIndex(m_rows[static_cast<std::size_t>(r)].chara));
        }
    }
    const bool active = m_state != kUiHidden;
    if (!active) {
        // The draw side learns that the wheel has closed, or it would draw the last hand-over on.
        m_drawState = kUiHidden;
        m_drawShown = 0;
        return;
    }
    CUiBase::UpdateLayout();
    for (std::int32_t r = 0; r < kRecords; ++r) {
        const std::int32_t castPart = kFirstRowPart + r + 1;
        Row& row = m_rows[static_cast<std::size_t>(r)];
        for (std::size_t k = 0; k < m_textJoints.size(); ++k) {
            Anchor& at = row.anchors[k];
            // Reset at each walk, so a text whose joint cannot be read goes off screen instead of
            // staying at its last position.
            at = {};
            if (m_textJoints[k] >= 0 && IsCastPartReady(castPart)) {
                GetObjectScreenPos(castPart, m_textJoints[k], &at.x, &at.y);
                (void)GetObjectScale(castPart, m_textJoints[k], &at.scaleX, &at.scaleY);
            }
        }
    }
    m_anchorsReady = 1;
    // While the wheel turns the copies print the rows filled before the move.
    const std::size_t first = m_scrolling != 0 ? kRows : 0;
    for (std::size_t r = 0; r < kRows; ++r) {
        const Row& row = m_rows[first + r];
        DrawRow& draw = m_drawRows[r];
        draw.chara = row.chara;
        draw.level = row.level;
        draw.experience = row.experience;
        draw.vitality = row.vitality;
        draw.attack = row.attack;
        draw.defence = row.defence;
        draw.alternate = CGameCom::GetCharaStyleByte(row.chara) != 0 ? 1 : 0;
        draw.anchors = row.anchors;
        // For r = 2 this is part 4 at rest and part 11 during a scroll, matching the record chosen
        // above.
        const std::int32_t part = static_cast<std::int32_t>(first + r) + kFirstRowPart;
        draw.name = {};
        const UiPartInfo* info = GetPartInfo(part);
        if (info != nullptr && info->anchors[0] >= 0) {
            GetObjectScreenPos(part + 1, info->anchors[0], &draw.name.x, &draw.name.y);
            (void)GetObjectScale(part + 1, info->anchors[0], &draw.name.scaleX, &draw.name.scaleY);
        }
    }
    m_drawCurrent = m_currentChara;
    // Nothing prints in the first frames of the opening.
    const bool opening = GetPartTrack(0) == kUiTrackOpen && GetAnimFrame(1) < 3.0f;
    m_drawShown = m_anchorsReady != 0 && !opening ? 1 : 0;
}

// Prints in three passes: labels, names, then values, which use the other alignment. Rows without
// a character are skipped in each.
void CCharSelectListUiQVX::DrawText() {
    if (m_drawShown == 0) {
        return;
    }
    UiTextStyle style;
    style.alignH = 0;
    const auto place = [](const Anchor& at) {
        UiAnchorPlace p;
        p.x = at.x;
        p.y = at.y;
        p.scaleX = at.scaleX;
        p.scaleY = at.scaleY;
        return p;
    };
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float green[4] = {0.0f, 1.0f, 0.58f, 1.0f};
    for (const DrawRow& row : m_drawRows) {
        if (row.chara < 0) {
            continue;
        }
        // Matched by character, not by row, so the mark follows the character, and two rows with
        // the same one would both be green.
        const bool current = row.chara == m_drawCurrent;
        std::memcpy(style.colour, current ? green : white, sizeof(style.colour));
        UiAnchorPlace at = place(row.anchors[0]);
        at.scaleX = at.scaleY = 1.0f;
        PrintAtAnchor(Text(1, current ? kCurrentLabelText : kLabelTexts[0]), at, style);
        std::memcpy(style.colour, white, sizeof(style.colour));
        for (std::size_t k = 1; k < 6; ++k) {
            at = place(row.anchors[k]);
            at.scaleX = at.scaleY = 1.0f;
            PrintAtAnchor(Text(1, kLabelTexts[k]), at, style);
        }
    }
    float nameScale[2] = {1.0f, 1.0f};
    for (const DrawRow& row : m_drawRows) {
        if (row.chara < 0) {
            continue;
        }
        PrintAtAnchor(Text(2, CMissionInfoUiQVX::NameText(row.chara, row.alternate != 0)), place(row.name), style);
        // Keeps the scale of the last name printed; the value pass uses it for all rows, not each
        // row's own.
        nameScale[0] = row.name.scaleX;
        nameScale[1] = row.name.scaleY;
    }
    style.alignH = 1;
    const std::uint32_t language = CGameCom::GetLanguage();
    for (const DrawRow& row : m_drawRows) {
        if (row.chara < 0) {
            continue;
        }
        char text[64];
        const std::int32_t values[4] = {row.experience, row.vitality, row.attack, row.defence};
        for (std::size_t k = 7; k < 12; ++k) {
            if (k == 7) {
                FormatLevel(text, sizeof(text), row.level, language, Text(1, 203), Text(1, 414));
            } else {
                // Joints 8 to 11 map to values 0 to 3: k = 9 prints values[1], the vitality.
                std::snprintf(text, sizeof(text), "%d", values[k - 8]);
            }
            UiAnchorPlace at = place(row.anchors[k]);
            at.scaleX = nameScale[0];
            at.scaleY = nameScale[1];
            PrintAtAnchor(text, at, style);
        }
    }
}
