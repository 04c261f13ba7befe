/*
 * Runs two mission select widgets: a list of chapter rows and a carousel of mission plates. In
 * both, setters store what to show, Update moves from opening to waiting to closing and steps the
 * animation, and UpdateLayout copies the stored values into draw-side fields for DrawText. The
 * carousel keeps two sets of plates, resting ones and copies that stand in for them during a
 * scroll. Its records are split the same way, the first kPlates for the resting plates and the
 * next kPlates for the copies, so both halves need filling before a scroll.
 */
#include "Menu/Ui/MissionSelUi.h"

#include "Menu/Ui/UiText.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/PictureIndex.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kHeadingTexts[4] = {131, 132, 141, 142};
// Indexed by row value; values 7 and 8 share one text.
constexpr std::int32_t kRowTexts[9] = {136, 137, 138, 139, 140, 134, 135, 133, 133};
constexpr float kRowBlue[4] = {0.65f, 0.83f, 1.0f, 1.0f};
constexpr std::int32_t kTrackScrollUp = 3;
constexpr std::int32_t kTrackScrollDown = 4;

// A print at a point with font slot `slot`, scale 1.
void PrintAt(const char* text, float x, float y, std::int32_t slot, const float colour[4], std::int32_t alignH,
             std::int32_t alignV) {
    UiTextStyle style;
    style.slot = slot;
    // The size comes from the style's array, as the colour parameter is only a pointer; it must
    // point to four floats.
    std::memcpy(style.colour, colour, sizeof(style.colour));
    style.alignH = alignH;
    style.alignV = alignV;
    UiAnchorPlace place;
    place.x = x;
    place.y = y;
    PrintAtAnchor(text, place, style);
}

} // namespace

// --- chapter list ---

std::int32_t CChapterSelUiQVX::HeadingText(std::int32_t kind) {
    // An unknown kind falls back to the first heading, so the list has a heading id in every case.
    return kind >= 0 && kind < 4 ? kHeadingTexts[kind] : kHeadingTexts[0];
}

std::int32_t CChapterSelUiQVX::RowText(std::int32_t value) {
    // -1 means the row has no text, and SetChapters clears it. Value 5, for example, gives text
    // 134.
    return value >= 0 && value < 9 ? kRowTexts[value] : -1;
}

void CChapterSelUiQVX::RowColour(bool selected, bool opening, float out[4]) {
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // While the list opens even the selected row stays blue; it turns white once opening is over.
    std::memcpy(out, selected && !opening ? white : kRowBlue, 4 * sizeof(float));
}

void CChapterSelUiQVX::ClearFields() {
    m_kind = 0;
    // 0 is a real row value with its own text, not an empty row; empty rows are negative.
    m_rows.fill(0);
    m_selectedRow = 0;
}

void CChapterSelUiQVX::Init() {
    ClearFields();
    CUiBase::Init();
}

void CChapterSelUiQVX::Exit() {
    ClearFields();
    CUiBase::Exit();
}

void CChapterSelUiQVX::SetChapters(std::int32_t kind, const std::int32_t* rows) {
    ClearFields();
    m_kind = kind;
    if (rows != nullptr) {
        // Copies as many bytes as m_rows holds, so the caller must supply a full set of rows. With
        // a null pointer the rows stay at 0.
        std::memcpy(m_rows.data(), rows, sizeof(m_rows));
    }
    // The texts go over with the base's per-part copies; each part's first anchor is its text joint.
    SetText(0, 0, Vyxlib::GetSystemText(4, HeadingText(m_kind)));
    for (std::int32_t r = 0; r < kRows; ++r) {
        // Part 0 is the heading, so row r is part r + 1. A row without text is cleared, or it
        // would keep the one from an earlier list.
        const std::int32_t text = RowText(m_rows[static_cast<std::size_t>(r)]);
        if (text >= 0) {
            SetText(r + 1, 0, Vyxlib::GetSystemText(4, text));
        } else {
            ClearText(r + 1);
        }
    }
}

void CChapterSelUiQVX::PlayRowTrack(std::int32_t row, std::int32_t track) {
    if (row < 0 || row >= kRows || m_rows[static_cast<std::size_t>(row)] == -1) {
        return;
    }
    PlayAnim(track, false, row + 1, 1.0f);
}

void CChapterSelUiQVX::SelectRow(std::int32_t row) {
    // Remembered even when the row is empty and plays nothing. DeselectRow leaves it alone, so the
    // row keeps the selected colour until another is selected.
    m_selectedRow = row;
    PlayRowTrack(row, kTrackSelecting);
}

void CChapterSelUiQVX::DeselectRow(std::int32_t row) {
    PlayRowTrack(row, kTrackDeselecting);
}

void CChapterSelUiQVX::Open() {
    CUiBase::Open();
    for (std::int32_t r = 0; r < kRows; ++r) {
        if (m_rows[static_cast<std::size_t>(r)] < 0) {
            // Row r is part r + 1, and the visibility call counts one higher still, so row 0 is 2
            // here. The rows are read at this moment, so SetChapters must come before Open.
            SetPartVisible(r + 2, false);
        }
    }
}

void CChapterSelUiQVX::Update(float frameFactor) {
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
        break;
    case kUiWaiting:
        // Covers the row parts only, leaving out the heading at part 0.
        SettleHighlightTracks(*this, 1, kRows);
        break;
    case kUiClosing:
        StepClosing();
        break;
    default:
        // In any other state the animation is not stepped either.
        return;
    }
    UpdateAnim(frameFactor);
}

void CChapterSelUiQVX::UpdateLayout() {
    CUiBase::UpdateLayout();
    // DrawText reads these copies, so a change to the rows or the selection reaches the screen
    // only with the next layout pass.
    m_drawRows = m_rows;
    m_drawSelectedRow = m_selectedRow;
}

void CChapterSelUiQVX::DrawText() {
    if (m_drawState == kUiHidden || m_drawText == nullptr) {
        return;
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (const char* heading = GetDrawText(0); heading != nullptr) {
        PrintAt(heading, m_parts[0].anchorX, m_parts[0].anchorY, 2, white, 0, 2);
    }
    // The second bound keeps the index inside m_parts when the layout has fewer parts than the
    // list has rows.
    for (std::int32_t r = 0; r < kRows && r + 1 < m_partCount; ++r) {
        const char* text = GetDrawText(r + 1);
        if (m_drawRows[static_cast<std::size_t>(r)] < 0 || text == nullptr) {
            continue;
        }
        float colour[4];
        RowColour(r == m_drawSelectedRow, m_drawState == kUiOpening, colour);
        PrintAt(text, m_parts[r + 1].anchorX, m_parts[r + 1].anchorY, 2, colour, 0, 2);
    }
}

// --- carousel ---

void CMissionImgUiQVX::FormatPlateNumber(char* out, std::size_t size, std::int32_t chapter, std::int32_t number) {
    // Both numbers are stored from 0: chapter 0, number 4 prints "1 - 5".
    std::snprintf(out, size, "%d - %d", chapter + 1, number + 1);
}

bool CMissionImgUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // This also empties the plate records and the hidden marks, so plates must be filled in after
    // SetUp.
    ResetAllAnim();
    return ok;
}

void CMissionImgUiQVX::ResetAllAnim() {
    m_records = {};
    m_scrolling = 0;
    m_hidden.fill(0);
    m_copyVisible.fill(0);
    m_restVisible.fill(0);
}

void CMissionImgUiQVX::Open() {
    CUiBase::Open();
    for (std::int32_t i = 0; i < kPlates; ++i) {
        SetPartVisible(kFirstCopyPart + i + 1, false);
        // The hidden marks are read here and not during a scroll, so HidePlate has to be called
        // before Open to take effect.
        SetPartVisible(kFirstPlatePart + i + 1, m_hidden[static_cast<std::size_t>(i)] == 0);
        SetObjectVisibleByName(kFirstPlatePart + i + 1, "newIcon", 1);
    }
}

void CMissionImgUiQVX::StartLoop() {
    m_state = kUiWaiting;
    PlayLoops();
}

void CMissionImgUiQVX::PlayLoops() {
    for (std::int32_t k = 1; k <= 16; ++k) {
        // The middle plate is the focused one: it plays its highlight once while the other parts
        // loop their waiting track.
        if (k == kFirstPlatePart + kMiddlePlate) {
            PlayAnim(kUiTrackHighlightIn, false, k, 1.0f);
        } else {
            PlayAnim(kUiTrackWait, true, k, 1.0f);
        }
    }
}

void CMissionImgUiQVX::BeginScroll(bool up, const std::uint8_t* copyVisible, const std::uint8_t* restVisible) {
    PlayAnim(up ? kTrackScrollUp : kTrackScrollDown, false, kBodyPart, 1.0f);
    // Both sets default to visible; a null array leaves its set that way, and a non-null one must
    // hold kPlates entries.
    m_copyVisible.fill(1);
    m_restVisible.fill(1);
    for (std::size_t i = 0; i < kPlates; ++i) {
        if (copyVisible != nullptr) {
            m_copyVisible[i] = copyVisible[i] != 0 ? 1 : 0;
        }
        if (restVisible != nullptr) {
            m_restVisible[i] = restVisible[i] != 0 ? 1 : 0;
        }
        const auto rest = static_cast<std::int32_t>(kFirstPlatePart + i);
        const auto copy = static_cast<std::int32_t>(kFirstCopyPart + i);
        // The resting plates disappear and the copies take their place for the length of the
        // body's scroll track. restVisible is only stored now and applied when that track ends.
        SetPartVisible(rest + 1, false);
        SetPartVisible(copy + 1, m_copyVisible[i] != 0);
        SetObjectVisibleByName(copy + 1, "newIcon", 1);
        PlayAnim(kUiTrackWait, true, rest, 1.0f);
        PlayAnim(kUiTrackWait, true, copy, 1.0f);
    }
    // From here UpdateLayout takes its texts from the copies and their records.
    m_scrolling = 1;
}

void CMissionImgUiQVX::Update(float frameFactor) {
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
        break;
    case kUiWaiting:
        // A body without its scroll motion (a missing part) ends the scroll at once: the scene never
        // waits on a carousel that cannot move.
        if (m_scrolling != 0 && !IsAnimPlaying(kBodyPart + 1)) {
            // The swap back happens in a single update: resting plates shown as BeginScroll asked,
            // copies hidden, flag cleared. Splitting it would let a layout pass pair one set of
            // parts with the other set's records.
            PlayLoops();
            for (std::int32_t i = 0; i < kPlates; ++i) {
                SetPartVisible(kFirstPlatePart + i + 1, m_restVisible[static_cast<std::size_t>(i)] != 0);
                SetObjectVisibleByName(kFirstPlatePart + i + 1, "newIcon", 1);
                SetPartVisible(kFirstCopyPart + i + 1, false);
            }
            m_scrolling = 0;
            PlayAnim(kUiTrackWait, true, kBodyPart, 1.0f);
        }
        SettleHighlightTracks(*this, kFirstPlatePart, kFirstPlatePart + kPlates - 1);
        break;
    case kUiClosing:
        StepClosing();
        break;
    default:
        return;
    }
    UpdateAnim(frameFactor);
}

void CMissionImgUiQVX::SetPlateImage(std::int32_t slot, std::int32_t mission, bool shown) {
    // Slots run over both halves of the records, resting plates first and then copies.
    if (slot < 0 || slot >= kRecords) {
        return;
    }
    PlateRecord& record = m_records[static_cast<std::size_t>(slot)];
    record.imageShown = shown ? 1 : 0;
    record.mission = mission;
    BindPlatePicture(slot);
}

void CMissionImgUiQVX::SetPlateTitle(std::int32_t slot, const char* text) {
    if (slot >= 0 && slot < kRecords) {
        // Only the pointer is kept and UpdateLayout reads it on later passes, so the string must
        // outlive its place in the record.
        m_records[static_cast<std::size_t>(slot)].title = text;
    }
}

void CMissionImgUiQVX::SetPlateNumber(std::int32_t slot, std::int8_t chapter, std::int8_t number) {
    if (slot >= 0 && slot < kRecords) {
        // A negative chapter makes DrawText leave out the number line.
        m_records[static_cast<std::size_t>(slot)].chapter = chapter;
        m_records[static_cast<std::size_t>(slot)].number = number;
    }
}

void CMissionImgUiQVX::HidePlate(std::int32_t slot) {
    if (slot >= 0 && slot < kRecords) {
        m_hidden[static_cast<std::size_t>(slot)] = 1;
    }
}

void CMissionImgUiQVX::BindPlatePicture(std::int32_t slot) {
    // A picture past the pack, or the pack not loaded, binds no texture.
    const PlateRecord& record = m_records[static_cast<std::size_t>(slot)];
    // The slot counts on from the first plate part. A plate whose image is not shown gets picture
    // 0 rather than its mission's.
    SetPartPicture(kFirstPlatePart + slot + 1, kPlatePictureSlot, kPictureFile,
                   record.imageShown != 0 ? GetMissionImageIndex(record.mission) : 0);
}

void CMissionImgUiQVX::UpdateLayout() {
    CUiBase::UpdateLayout();
    // The fade follows plate 0's open and close tracks.
    float alpha = 1.0f;
    if (const UiPartInfo* plate0 = GetPartInfo(kFirstPlatePart);
        plate0 != nullptr && (m_state == kUiOpening || m_state == kUiClosing)) {
        const UiTrack& track = plate0->tracks[m_state == kUiOpening ? kUiTrackOpen : kUiTrackClose];
        const float span = static_cast<float>(track.end - track.start);
        // The frame counts from the start of the whole animation, so the track's start is taken
        // off. For a track from 10 to 30, frame 15 gives t = 0.25: alpha 0.25 when opening, 0.75
        // when closing. An empty track counts as finished, which means fully shown or fully faded.
        const float t = span > 0.0f ? (GetAnimFrame(kFirstPlatePart + 1) - static_cast<float>(track.start)) / span
                                    : 1.0f;
        alpha = m_state == kUiOpening ? t : 1.0f - t;
    }
    m_drawAlpha = alpha;
    // Part and record must switch together, or a moving copy would carry the text of a resting
    // plate.
    const std::int32_t firstPart = m_scrolling != 0 ? kFirstCopyPart : kFirstPlatePart;
    const std::size_t firstRecord = m_scrolling != 0 ? kPlates : 0;
    for (std::size_t i = 0; i < kPlates; ++i) {
        DrawPlate& plate = m_drawPlates[i];
        const std::int32_t part = firstPart + static_cast<std::int32_t>(i);
        const PlateRecord& record = m_records[firstRecord + i];
        const UiPartInfo* info = GetPartInfo(part);
        plate.shown = info != nullptr && IsPartVisible(part + 1) ? 1 : 0;
        plate.hasTitle = record.title != nullptr ? 1 : 0;
        // Copied here so that DrawText does not follow the record's pointer; a longer title is cut
        // to fit.
        std::snprintf(plate.titleText, sizeof(plate.titleText), "%s", record.title != nullptr ? record.title : "");
        plate.chapter = record.chapter;
        plate.numberValue = record.number;
        // A missing joint prints off the screen.
        for (std::int32_t a = 0; a < 2; ++a) {
            float* at = a == 0 ? plate.title : plate.number;
            at[0] = at[1] = -100.0f;
            // shown is nonzero only when info is not null, so testing it first guards the access.
            if (plate.shown != 0 && info->anchors[a] >= 0) {
                GetObjectScreenPos(part + 1, info->anchors[a], &at[0], &at[1]);
            }
        }
    }
}

void CMissionImgUiQVX::DrawText() {
    if (m_drawState == kUiHidden || m_drawAlpha <= 0.0f) {
        return;
    }
    // The fade reaches the texts through this alpha, shared by the titles and the numbers.
    const float colour[4] = {1.0f, 1.0f, 1.0f, m_drawAlpha};
    for (const DrawPlate& plate : m_drawPlates) {
        if (plate.shown == 0) {
            continue;
        }
        if (plate.hasTitle != 0) {
            PrintAt(plate.titleText, plate.title[0], plate.title[1], 2, colour, 2, 2);
        }
        if (plate.chapter >= 0) {
            char number[64];
            FormatPlateNumber(number, sizeof(number), plate.chapter, plate.numberValue);
            PrintAt(number, plate.number[0], plate.number[1], 0, colour, 2, 2);
        }
    }
}
