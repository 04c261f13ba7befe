/*
 * Builds and draws the profile's combo page for one character and one style. SetData picks the
 * style, and BuildList reads its records, places each step on a slot of the list part, and takes
 * glyph, box, mark and link parts from fixed pools. SetUpParts must have found the joints, and
 * SetComboData must have given the data, before a list is built. Visibility changes wait in a
 * queue until UpdateLayout applies them, and UpdateLayout also copies what Draw reads, so building
 * a list does not disturb a page being drawn.
 */
#include "Menu/Ui/ProfileCombo.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/Progress.h"
#include "Game/Sound/DefSound.h"
#include "Menu/Ui/UiText.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using platform::os::DebugPrint;

// The groups follow each other without a gap: each first part is the previous first plus its size,
// as 5 + 21 = 26. Together they cover 146 parts, 5 to 150. Changing one size moves the first part
// of all later groups.
constexpr std::int32_t kGroupFirst[CProfileCombo::kGroupCount] = {5, 26, 36, 46, 56, 76, 96, 111, 131, 141};
constexpr std::int32_t kGroupSize[CProfileCombo::kGroupCount] = {21, 10, 10, 10, 20, 20, 15, 20, 10, 10};
constexpr const char* kGroupName[CProfileCombo::kGroupCount] = {
    "connector 0", "connector 1", "connector 2", "connector 3", "square glyph",
    "triangle glyph", "mark", "hold", "locked box", "rapid-press"};
// The characters whose page always shows style 1.
constexpr std::int32_t kFixedStyleCharas[] = {20, 27, 29, 30, 31, 32};
constexpr std::int32_t kVoiceOpen = 12;
constexpr std::int32_t kTextLevel = 203, kTextRank = 454, kTextTitle = 444, kTextStyle = 445;
constexpr std::int32_t kTextRowTitle = 197, kTextHold = 466, kTextRapid = 465;
constexpr std::int32_t kBoxTextBytes = 16;
// Help-text actions 0 and 2 are bound to the square and triangle buttons (2 and 3 name triangle and
// circle, which would print the wrong buttons).
constexpr std::int32_t kSquareAction = 0, kTriangleAction = 2;
constexpr float kTitleColour[3] = {132.0f / 255.0f, 206.0f / 255.0f, 188.0f / 255.0f};

// Copies the bytes because the data may not be aligned for a 32-bit read.
std::int32_t ReadI32(const std::uint8_t* at) {
    std::int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// The result goes into "%s" formats, where a null pointer is not allowed, so a missing text
// becomes an empty one.
const char* Text(std::int32_t table, std::int32_t id) {
    const char* text = Vyxlib::GetSystemText(table, id);
    return text != nullptr ? text : "";
}

} // namespace

// Each row holds kColumns square steps followed by kColumns triangle steps, so the place within
// the row decides the button.
std::int32_t CProfileCombo::GlyphAction(std::int32_t slot) {
    return slot % kEntries < kColumns ? kSquareAction : kTriangleAction;
}

std::int32_t CProfileCombo::GroupFirst(std::int32_t group) {
    return kGroupFirst[group];
}

std::int32_t CProfileCombo::GroupSize(std::int32_t group) {
    return kGroupSize[group];
}

// An entry holds the button at byte 0, four single-byte fields at 4 to 7, and two links at 16 and
// 24, each a kind followed by a target. Fields out of range are replaced and not passed on: a bad
// button becomes -1, which means no step, and a bad link is left out. `bad` is added to and never
// reset, so the caller starts it at zero.
CProfileCombo::Step CProfileCombo::ReadStep(const std::uint8_t* entry, std::int32_t* bad) {
    Step step;
    std::int32_t wrong = 0;
    step.button = ReadI32(entry);
    if (step.button < -1 || step.button > 1) {
        ++wrong;
        step.button = -1;
    }
    step.mark = entry[4];
    step.hold = entry[5];
    step.rapid = entry[6];
    step.unlock = entry[7];
    for (std::size_t l = 0; l < 2; ++l) {
        const std::int32_t kind = ReadI32(entry + 16 + 8 * l);
        const std::int32_t target = ReadI32(entry + 20 + 8 * l);
        // Kind -1 marks an unused link and is not an error, so it is not counted.
        if (kind == -1) {
            continue;
        }
        // Kind later selects a part group and target is compared as a slot number, so both must be
        // in range before either is stored.
        if (kind < 0 || kind > 3 || target < 0 || target >= kSlots) {
            ++wrong;
            continue;
        }
        step.kind[l] = kind;
        step.target[l] = target;
    }
    if (bad != nullptr) {
        *bad += wrong;
    }
    return step;
}

void CProfileCombo::Init() {
    CUiBase::Init();
    m_queueCount = 0;
    m_setUpDone = 0;
    m_present.fill(0);
    m_drawPresent.fill(0);
    m_used.fill(0);
    // Joint -1 makes Attach and UpdateLayout leave the entry out until SetUpParts has looked it
    // up.
    m_joints.fill(-1);
    m_attachedSlot.fill(-1);
    m_currentPage = m_drawCurrentPage = 0;
    m_chara = 0;
    m_style = m_drawStyle = 0;
    m_styleValue.fill(0);
}

void CProfileCombo::Exit() {
    // UpdateLayout applies the queue even when the page is not set up, so requests left over from
    // the old parts have to go here.
    m_queueCount = 0;
    m_setUpDone = 0;
    CUiBase::Exit();
    m_present.fill(0);
    m_drawPresent.fill(0);
    m_used.fill(0);
    m_currentPage = m_drawCurrentPage = 0;
    m_attachedSlot.fill(-1);
}

// Only the pointer is kept, so the block must stay loaded for as long as lists are built from it.
void CProfileCombo::SetComboData(const void* data, std::uint64_t size) {
    m_data = data;
    m_dataSize = data != nullptr ? size : 0;
}

void CProfileCombo::SetUpParts() {
    char name[64];
    const auto find = [this](std::int32_t part, const char* joint) {
        // A part that is not ready gives -1, the same answer the rest of the class treats as no
        // joint.
        return IsCastPartReady(part) ? GetJointIndexByName(part, joint) : -1;
    };
    for (std::int32_t slot = 0; slot < kSlots; ++slot) {
        const std::int32_t row = slot / kEntries, index = slot % kEntries;
        const bool square = index < kColumns;
        // The number in the joint name counts through the rows separately for each button. Entry 2
        // of row 1 is square joint kColumns + 2, and the triangle step below it has the same
        // number under the other prefix.
        std::snprintf(name, sizeof(name), square ? "j_sq_btn%02d" : "j_tr_btn%02d",
                      row * kColumns + index % kColumns);
        m_joints[static_cast<std::size_t>(slot)] = find(kListPart, name);
    }
    // PlaceLinks reads these three as 54 + kind for kinds 0 to 2, so their order is fixed.
    m_joints[54] = find(kGroupFirst[kLink0], "j_head");
    m_joints[55] = find(kGroupFirst[kLink2], "j_head");
    m_joints[56] = find(kGroupFirst[kLink3], "j_head");
    // The page title and the three row titles; UpdateLayout reads them in this order as 57 + t.
    m_joints[57] = find(kListPart, "page_title");
    m_joints[58] = find(kListPart, "j_wnd_title_00");
    m_joints[59] = find(kListPart, "j_wnd_title_01");
    m_joints[60] = find(kListPart, "j_wnd_title_02");
    // Joints 61 to 63 are looked up on the first part of a group and used for all of its parts, so
    // the parts of one group must share their joint numbering.
    m_joints[61] = find(kFirstBox, "j_font_32");
    m_joints[62] = find(kFirstHold, "hold_text");
    m_joints[63] = find(kFirstRapid, "renda_text");
    m_joints[64] = m_joints[65] = 0;
    m_state = m_drawState = kUiHidden;
    m_setUpDone = 1;
}

void CProfileCombo::UpdateDefault() {
    Update(1.0f);
}

void CProfileCombo::SetDataAndOpen(std::uint32_t chara, std::uint8_t level, std::uint8_t firstRank,
                                   std::uint8_t secondRank, std::int32_t style, std::uint8_t noSwitch) {
    SetData(chara, level, firstRank, secondRank, style, noSwitch);
    Open();
}

void CProfileCombo::SetCharaPicture(std::int32_t /*chara*/) {}

std::int32_t CProfileCombo::GetStyleValue(std::int32_t style) const {
    // An unknown style counts as value 0, which leaves only steps with unlock 0 open.
    return style >= 0 && style < 3 ? m_styleValue[static_cast<std::size_t>(style)] : 0;
}

void CProfileCombo::SetData(std::uint32_t chara, std::uint8_t level, std::uint8_t firstRank,
                            std::uint8_t secondRank, std::int32_t style, std::uint8_t noSwitch) {
    // Clamped while still unsigned, so a huge id does not turn into a negative one.
    m_chara = static_cast<std::int32_t>(std::min<std::uint32_t>(chara, INT32_MAX));
    // Indexed by style: style 0 is measured by level, the other two by rank. The level is passed
    // counting from 0, so level 4 is stored as 5 and opens steps whose unlock is 5 or less.
    m_styleValue = {level + 1, firstRank, secondRank};
    m_style = std::clamp(style, 0, 2);
    m_enableInput = 1;
    m_switchAllowed = noSwitch == 0 ? 1 : 0;
    // For these characters the given style and `noSwitch` do not count: the page is held on style
    // 1, and clearing m_switchAllowed turns off both the arrows and the input.
    if (std::find(std::begin(kFixedStyleCharas), std::end(kFixedStyleCharas), m_chara) !=
        std::end(kFixedStyleCharas)) {
        m_style = 1;
        m_switchAllowed = 0;
    }
    // ChangeStyle hides every dressing part first: hiding them here as well would take a second 146 of
    // the queue's records and leave the list too few.
    ChangeStyle(m_style);
    SetCharaPicture(m_chara);
}

void CProfileCombo::ChangeStyle(std::int32_t style) {
    for (std::int32_t part = kFirstDressPart; part <= kLastDressPart; ++part) {
        RequestPartsVisible(part, false);
    }
    // The queue is applied in order, so a part hidden above and shown again by BuildList ends up
    // visible. Both requests land in the same sync walk, without a frame in between where the list
    // is empty.
    BuildList(m_chara, style);
    RequestPartsVisible(kLeftArrow, m_switchAllowed != 0);
    RequestPartsVisible(kRightArrow, m_switchAllowed != 0);
}

const std::uint8_t* CProfileCombo::GetStyleData(std::int32_t chara, std::int32_t style) {
    if (m_data == nullptr) {
        return nullptr;
    }
    std::uint64_t rest = 0;
    const std::uint8_t* records = CGameCom::FindComboStyle(m_data, m_dataSize, chara, style, &rest);
    // A style cut short by the end of the data is refused as a whole, so the row and entry offsets
    // computed later stay inside the block. The caller sees null, as for missing data, and builds
    // an empty page.
    if (records != nullptr && rest < static_cast<std::uint64_t>(kRows) * kRecordBytes) {
        DebugPrint("CProfileCombo: file %d: character %d style %d has %llu bytes of its %d\n", CGameCom::kComboDataFile,
                   chara, style, static_cast<unsigned long long>(rest), kRows * kRecordBytes);
        return nullptr;
    }
    return records;
}

const std::uint8_t* CProfileCombo::GetComboRecord(std::int32_t chara, std::int32_t style, std::int32_t row) {
    const std::uint8_t* records = GetStyleData(chara, style);
    return records != nullptr && row >= 0 && row < kRows ? records + row * kRecordBytes : nullptr;
}

// Looks through one half of a row for a step that links to `target` and is itself open. With value
// 5, a source with unlock 7 does not count, even though its link is there.
bool CProfileCombo::IsStepLinked(const std::uint8_t* half, std::int32_t target, std::int32_t style) {
    const std::int32_t value = GetStyleValue(style);
    for (std::int32_t k = 0; k < kColumns; ++k) {
        const Step step = ReadStep(half + k * kEntryBytes);
        if ((step.target[0] == target || step.target[1] == target) && step.unlock <= value) {
            return true;
        }
    }
    return false;
}

// Hands out the parts of a group in order until BuildList resets the counters: the third mark part
// is 96 + 2 = 98. An empty pool gives -1, and one bit per group keeps the message to once per
// list.
std::int32_t CProfileCombo::TakePart(std::int32_t group) {
    std::int32_t& used = m_used[static_cast<std::size_t>(group)];
    if (used < kGroupSize[group]) {
        return kGroupFirst[group] + used++;
    }
    if ((m_overflowLogged & (1u << group)) == 0) {
        m_overflowLogged |= 1u << group;
        DebugPrint("CProfileCombo: character %d style %d needs more than %d %s parts: the rest are not shown\n",
                   m_chara, m_style, kGroupSize[group], kGroupName[group]);
    }
    return -1;
}

void CProfileCombo::Attach(std::int32_t castPart, std::int32_t slot) {
    // The slot is recorded before the part is checked, so GetAttachedSlot answers even for a part
    // that could not be attached.
    m_attachedSlot[static_cast<std::size_t>(castPart)] = static_cast<std::int16_t>(slot);
    const std::int32_t joint = m_joints[static_cast<std::size_t>(slot)];
    if (IsCastPartReady(castPart) && joint >= 0) {
        SetPartsAttach(castPart, 1, kListPart, static_cast<std::int16_t>(joint));
    }
}

std::int32_t CProfileCombo::GetAttachedSlot(std::int32_t castPart) const {
    return castPart >= 0 && castPart <= kLastDressPart ? m_attachedSlot[static_cast<std::size_t>(castPart)] : -1;
}

void CProfileCombo::BuildList(std::int32_t chara, std::int32_t style) {
    m_used.fill(0);
    m_present.fill(0);
    m_attachedSlot.fill(-1);
    m_overflowLogged = 0;
    // The resets above have already emptied the list, so leaving here gives a blank page and not
    // the previous style's steps.
    if (GetStyleData(chara, style) == nullptr) {
        DebugPrint("CProfileCombo: file %d names no combos for character %d style %d: an empty page\n",
                   CGameCom::kComboDataFile, chara, style);
        return;
    }
    std::int32_t bad = 0;
    for (std::int32_t r = 0; r < kRows; ++r) {
        const std::uint8_t* record = GetComboRecord(chara, style, r);
        // This pass exists to count bad fields, including those of steps that are not placed
        // later. The reads during placement pass no counter, so nothing is counted twice.
        for (std::int32_t e = 0; e < kEntries; ++e) {
            (void)ReadStep(record + e * kEntryBytes, &bad);
        }
        // The slot of the triangle step that stopped at a locked box; square steps place no link past it.
        std::int32_t blocked = -1;
        // Once a square step stops the row, no later square step in it is placed, while the
        // triangle half goes on being examined.
        bool broken = false;
        // Within a column the triangle step comes before the square one, because the square step's
        // links need to know whether that triangle has just set `blocked`.
        for (std::int32_t c = 0; c < kColumns; ++c) {
            const std::int32_t triangle = kColumns + c;
            const std::uint8_t* entry = record + triangle * kEntryBytes;
            const std::int32_t slot = kEntries * r + triangle;
            // A triangle step appears only when an open step in either half of the row leads to
            // it; the one in column 0 needs no way in. Targets are slot numbers of the whole page,
            // so the row's offset is part of `slot`.
            if (c == 0 || IsStepLinked(record, slot, style) ||
                IsStepLinked(record + kColumns * kEntryBytes, slot, style)) {
                if (PlaceStep(r, style, triangle, entry, nullptr)) {
                    PlaceLinks(r, triangle, entry, -1);
                } else {
                    blocked = slot;
                }
            }
            if (broken) {
                continue;
            }
            const std::uint8_t* square = record + c * kEntryBytes;
            // The last square step has no successor; the entry after it already belongs to the
            // triangle half.
            const std::uint8_t* next = c < kColumns - 1 ? square + kEntryBytes : nullptr;
            if (PlaceStep(r, style, c, square, next)) {
                // With `blocked` at slot 12, a link to 12 is still drawn, up to the box, and one
                // to 13 is left out.
                PlaceLinks(r, c, square, blocked);
            } else {
                broken = true;
            }
        }
    }
    if (bad > 0) {
        DebugPrint("CProfileCombo: file %d: character %d style %d has %d step fields out of range, skipped\n",
                   CGameCom::kComboDataFile, chara, style, bad);
    }
}

// Places one step and answers whether the walk may go on past it. False comes back only for a
// locked step that has a link onward.
bool CProfileCombo::PlaceStep(std::int32_t row, std::int32_t style, std::int32_t index, const std::uint8_t* entry,
                              const std::uint8_t* next) {
    const Step step = ReadStep(entry);
    // An empty entry answers true, so a gap does not end the row.
    if (step.button == -1) {
        return true;
    }
    const std::int32_t slot = kEntries * row + index;
    const std::int32_t value = GetStyleValue(style);
    const bool unlocked = step.unlock <= value;
    // An open step takes a glyph part by its button, a locked one a box whatever its button is. A
    // part of -1 means the pool is empty, which the checks below allow for.
    const std::int32_t part = TakePart(unlocked ? (step.button == 0 ? kSquareGlyph : kTriangleGlyph) : kBox);
    if (part > 0) {
        RequestPartsVisible(part, true);
        Attach(part, slot);
    }
    if (unlocked) {
        // The glyph is printed as text; its part only holds the place.
        if (part > 0) {
            RequestPartsVisible(part, false);
        }
        // Set even when no glyph part was left, because the printed glyph depends on this flag and
        // not on the part.
        m_present[static_cast<std::size_t>(slot)] = 1;
        const auto dress = [&](std::int32_t group, bool loop) {
            const std::int32_t p = TakePart(group);
            if (p > 0) {
                RequestPartsVisible(p, true);
                Attach(p, slot);
                if (loop) {
                    // PlayAnim and SetText take the part number less one, while Attach and the
                    // visibility requests take it as it is.
                    PlayAnim(kUiTrackWait, true, p - 1, 1.0f);
                }
            }
        };
        // Mark 1 always shows. Mark 2 shows only while the next square step is locked: with value
        // 5 it appears before a step with unlock 8 and goes once the value reaches 8. Triangle
        // steps get no `next`, so mark 2 does nothing there.
        if (step.mark == 1 || (step.mark == 2 && next != nullptr && ReadStep(next).unlock > value)) {
            dress(kMark, true);
        }
        if (step.hold != 0) {
            dress(kHold, false);
        }
        if (step.rapid != 0) {
            dress(kRapid, false);
        }
        return true;
    }
    if (part > 0) {
        char text[kBoxTextBytes];
        const std::int32_t unlock = step.unlock;
        // Style 0 names a level, whose word stands before the number in languages 0 and 1 and
        // after it in the others. Styles 1 and 2 name a rank, with the word always first. The text
        // is cut to fit, terminator included.
        if (style == 0) {
            if (CGameCom::GetLanguage() <= 1) {
                std::snprintf(text, sizeof(text), "%s%d", Text(1, kTextLevel), unlock);
            } else {
                std::snprintf(text, sizeof(text), "%d%s", unlock, Text(1, kTextLevel));
            }
        } else {
            std::snprintf(text, sizeof(text), "%s%d", Text(1, kTextRank), unlock);
        }
        SetText(part - 1, 0, text);
        PlayAnim(kUiTrackWait, true, part - 1, 1.0f);
    }
    return step.kind[0] == -1 && step.kind[1] == -1;
}

void CProfileCombo::PlaceLinks(std::int32_t row, std::int32_t index, const std::uint8_t* entry, std::int32_t cap) {
    const Step step = ReadStep(entry);
    const std::int32_t source = kEntries * row + index;
    for (std::size_t l = 0; l < 2; ++l) {
        const std::int32_t kind = step.kind[l];
        // A cap of -1 sets no limit. Targets in the square half of the same row lie below any
        // triangle slot, so the cap affects only links into the triangle half there.
        if (kind == -1 || (cap >= 0 && step.target[l] > cap)) {
            continue;
        }
        // The four kinds map straight onto the four connector groups. When a group has run out,
        // the loop still tries the step's second link.
        const std::int32_t part = TakePart(kLink0 + kind);
        if (part < 0) {
            continue;
        }
        Attach(part, source);
        RequestPartsVisible(part, true);
        float rotation = 0.0f, offset = 0.0f;
        // A link without a computed shape is still shown at its source, just without the shift and
        // the turn.
        if (CalcLinkShape(kind, step.target[l], source, &rotation, &offset)) {
            const std::int32_t head = m_joints[static_cast<std::size_t>(54 + kind)];
            if (head >= 0) {
                SetPartJointTransformIdx(part, head, Vector4{1.0f, 1.0f, 1.0f, 0.0f}, Vector4{offset, 0.0f, 0.0f, 0.0f});
            }
            SetPartsRot(Vector4{0.0f, 0.0f, rotation, 0.0f}, part);
        }
    }
}

bool CProfileCombo::CalcLinkShape(std::int32_t kind, std::int32_t target, std::int32_t source, float* rotation,
                                  float* offset) {
    // Kind 3 has no shape of its own. Refusing it also keeps the caller's 54 + kind within the
    // three head joints.
    if (kind < 0 || kind > 2) {
        return false;
    }
    const std::int32_t sc = source % kColumns, tc = target % kColumns;
    // Only links that stay in their column or run to the right get a shape; nothing is written to
    // the outputs otherwise.
    if (sc > tc) {
        return false;
    }
    const std::int32_t d = tc - sc;
    *rotation = 0.0f;
    *offset = 0.0f;
    // Kind 0 shifts the head by 40 per column: two columns along the same half give 2 * 40 - 222 =
    // -142. The other kinds use 70 per column beyond the first, less 50 for kind 2, so three
    // columns give 140 or 90.
    if (kind == 0) {
        float factor = static_cast<float>(d);
        // A distance of kColumns or more means the target is in the triangle half. Straight below,
        // d is 0: the link turns by a quarter circle and the offset is 0.95 * 40 - 222 = -184. One
        // column further it turns by 42 degrees with offset 1.6 * 40 - 222 = -158.
        if (target - source >= kColumns) {
            // Down to a triangle step of the same row: the nearer, the steeper.
            constexpr float kRotation[3] = {-1.5707964f, -0.7330383f, -0.3926991f};
            constexpr float kFactor[3] = {0.95f, 1.6f, 1.732f};
            if (d < 3) {
                *rotation = kRotation[d];
                factor = kFactor[d];
            }
        }
        *offset = factor * 40.0f - 222.0f;
    } else {
        *offset = static_cast<float>(d - 1) * 70.0f - (kind == 2 ? 50.0f : 0.0f);
    }
    return true;
}

void CProfileCombo::RequestPartsVisible(std::int32_t castPart, bool visible) {
    // A request that does not fit is counted and dropped, and the part keeps its visibility. The
    // message waits for ApplyPartsVisible, so a long overflow is reported once.
    if (m_queueCount >= kQueueSize) {
        ++m_dropped;
        return;
    }
    m_queue[static_cast<std::size_t>(m_queueCount++)] = {castPart, static_cast<std::uint8_t>(visible ? 1 : 0)};
}

void CProfileCombo::ApplyPartsVisible() {
    for (std::int32_t k = 0; k < m_queueCount; ++k) {
        const Visibility& v = m_queue[static_cast<std::size_t>(k)];
        // Requests for parts that are not ready are discarded, because the whole queue is emptied
        // afterwards.
        if (IsCastPartReady(v.part)) {
            SetPartsVisible(v.part, v.visible != 0);
        }
    }
    m_queueCount = 0;
    if (m_dropped > 0) {
        DebugPrint("CProfileCombo: %d part visibility requests past the queue's %d were dropped\n", m_dropped,
                   kQueueSize);
        m_dropped = 0;
    }
}

void CProfileCombo::CloseAndLeave() {
    if (IsActive()) {
        m_currentPage = 0;
        Close();
    }
}

void CProfileCombo::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    // Draw shows nothing of an opening page while the draw-side copy of this flag is set.
    m_firstFrame = 1;
    // The first pose on the update side; the sync walk hands it over (the render worker may be drawing
    // the previous one now).
    if (GetPartCount() > 0) {
        CCast::UpdateAnim(0.0f);
        CCast::UpdateVisAnim(0.0f);
    }
    // Through its copy this lets Draw run, and it lets Update take input once the page is waiting.
    m_currentPage = 1;
}

void CProfileCombo::OnOpenEnd() {
    // The opening line is left out while another voice is still playing.
    if (!CDefSound::IsPlayVoice()) {
        CDefSound::PlayVoice(m_chara, kVoiceOpen, true, 0, -1, true, false);
    }
}

void CProfileCombo::Update(float f) {
    if (m_setUpDone == 0 || m_state == kUiHidden) {
        return;
    }
    switch (m_state) {
    case kUiOpening:
        // -1 asks about the whole cast, so opening and closing wait for every part. The waiting
        // state below asks only about the list part, so the looping marks and boxes do not hold it
        // up.
        if (!IsAnimPlaying(-1)) {
            OnOpenEnd();
            StartLoop();
        }
        break;
    case kUiWaiting:
        if (!IsAnimPlaying(kListPart)) {
            StartLoop();
        }
        // Input is read only in the waiting state, so the style cannot change during the opening
        // or closing animation.
        if (m_currentPage != 0) {
            (void)PadInput();
        }
        break;
    case kUiClosing:
        if (!IsAnimPlaying(-1)) {
            m_state = kUiHidden;
        }
        break;
    default:
        m_state = kUiHidden;
        break;
    }
    UpdateAnim(f);
}

bool CProfileCombo::PadInput() {
    // While the tutorial window is open, the pad belongs to it and the page ignores left and
    // right.
    if (CComUiBase* tutorial = GetCommonUiCtrl().GetWidget(kComUiTutorial);
        tutorial != nullptr && tutorial->IsActive()) {
        return false;
    }
    const Vyxlib::CPad pad(0);
    std::uint32_t pressed = pad.m_pressed;
    if (m_switchAllowed != 0) {
        std::int32_t area = -1;
        // A hit on one of the two arrow areas is turned into the matching pad button, so pointer
        // and pad share the path below.
        if (HitTestPointerList(area, kHitAreaFirst, 2, -1) && area >= 0) {
            pressed |= area == 0 ? Vyxlib::kPadLeft : Vyxlib::kPadRight;
        }
    }
    // Left is tested first and wins when both are pressed. The styles wrap around: left from 0
    // goes to 2, right from 2 goes to 0.
    if ((pressed & Vyxlib::kPadLeft) != 0 && m_switchAllowed != 0) {
        m_style = m_style > 0 ? m_style - 1 : 2;
        PlayAnim(kUiTrackDecide, false, kLeftArrow - 1, 1.0f);
    } else if ((pressed & Vyxlib::kPadRight) != 0 && m_switchAllowed != 0) {
        m_style = m_style < 2 ? m_style + 1 : 0;
        PlayAnim(kUiTrackDecide, false, kRightArrow - 1, 1.0f);
    } else {
        return false;
    }
    ChangeStyle(m_style);
    (void)CriLib::CSound::Play(kUiSeCursor, 0.0f, 1.0f, 1.0f, 1, 0, -1);
    return false;
}

void CProfileCombo::UpdateAnim(float f) {
    CUiBase::UpdateAnim(f);
}

void CProfileCombo::ProjectGroup(std::int32_t first, std::int32_t count, Pos* out, std::int32_t joint) {
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t part = first + k;
        Pos& at = out[k];
        at = Pos{};
        // One array serves the hold, box and rapid-press groups, indexed from the first hold part:
        // by the group table they start at 0, 20 and 30. A group lying before the hold parts
        // cannot be passed here.
        m_drawShownText[static_cast<std::size_t>(part - kFirstHold)] =
            IsCastPartReady(part) && IsPartsVisible(part) ? 1 : 0;
        if (joint >= 0 && IsCastPartReady(part)) {
            GetObjectScreenPos(part, joint, &at.x, &at.y);
        }
    }
}

void CProfileCombo::UpdateLayout() {
    if (m_setUpDone == 0 || m_state == kUiHidden) {
        m_drawState = kUiHidden;
        // Queued hides land while the page is shut too: the next opening starts from the list it built.
        ApplyPartsVisible();
        return;
    }
    CUiBase::UpdateLayout();
    for (std::size_t t = 0; t < m_titlePos.size(); ++t) {
        m_titlePos[t] = Pos{};
        const std::int32_t joint = m_joints[57 + t];
        if (joint >= 0) {
            GetObjectScreenPos(kListPart, joint, &m_titlePos[t].x, &m_titlePos[t].y);
        }
    }
    // Must run before the ProjectGroup calls, which ask whether each part is visible and would
    // otherwise copy the state of the previous list.
    ApplyPartsVisible();
    for (std::int32_t slot = 0; slot < kSlots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        // An unready list part passes joint -1 in place of a stale index.
        m_slotPlace[s] = ProjectJointPlace(*this, kListPart, IsCastPartReady(kListPart) ? m_joints[s] : -1);
    }
    ProjectGroup(kFirstHold, 20, m_holdPos.data(), m_joints[62]);
    ProjectGroup(kFirstBox, 10, m_boxPos.data(), m_joints[61]);
    ProjectGroup(kFirstRapid, 10, m_rapidPos.data(), m_joints[63]);
    // Draw reads these copies, so a style change in a later Update does not mix with the positions
    // taken in this walk.
    m_drawPresent = m_present;
    m_drawStyle = m_style;
    m_drawCurrentPage = m_currentPage;
}

void CProfileCombo::Draw() {
    if (m_drawCurrentPage == 0 || m_drawState == kUiHidden) {
        return;
    }
    if (m_drawState == kUiOpening && m_drawFirstFrame != 0) {
        return;
    }
    DrawModel();
    DrawText();
}

void CProfileCombo::DrawText() {
    UiTextStyle style;
    const auto at = [](const Pos& p) {
        UiAnchorPlace place;
        place.x = p.x;
        place.y = p.y;
        return place;
    };
    char title[256];
    std::snprintf(title, sizeof(title), "%s %s", Text(1, kTextTitle), Text(1, kTextStyle + m_drawStyle));
    style.slot = 2;
    style.alignH = 0;
    style.alignV = 2;
    PrintAtAnchor(title, at(m_titlePos[0]), style);
    style.alignH = 2;
    for (std::int32_t c = 0; c < kColumns; ++c) {
        for (std::int32_t r = 0; r < 2 * kRows; ++r) {
            // Counts half rows: even values of r are the square halves and odd ones the triangle
            // halves, which together cover all slots.
            const std::int32_t slot = c + kColumns * r;
            const auto s = static_cast<std::size_t>(slot);
            if (m_drawPresent[s] == 0) {
                continue;
            }
            UiTextStyle glyph = style;
            // The glyph takes the projected scale of its joint, so it grows and shrinks with the
            // list's animation. The other texts are printed at a bare position.
            glyph.scaleX = m_slotPlace[s].scaleX;
            glyph.scaleY = m_slotPlace[s].scaleY;
            PrintAtAnchor(Vyxlib::GetButtonIconText(GlyphAction(slot)), m_slotPlace[s], glyph);
        }
    }
    style.slot = 0;
    style.alignH = 0;
    std::copy(std::begin(kTitleColour), std::end(kTitleColour), style.colour);
    for (std::int32_t t = 0; t < kRows; ++t) {
        PrintAtAnchor(Text(1, kTextRowTitle + t), at(m_titlePos[static_cast<std::size_t>(1 + t)]), style);
    }
    style.alignH = 2;
    // The style object is reused, so the row titles' colour has to be set back to white before the
    // box, hold and rapid-press texts.
    std::fill(std::begin(style.colour), std::end(style.colour), 1.0f);
    for (std::int32_t k = 0; k < 10; ++k) {
        if (m_drawShownText[static_cast<std::size_t>(kFirstBox - kFirstHold + k)] != 0) {
            // The text is read with the same part number less one that SetText stored it under.
            PrintAtAnchor(GetDrawText(kFirstBox + k - 1), at(m_boxPos[static_cast<std::size_t>(k)]), style);
        }
    }
    for (std::int32_t k = 0; k < 20; ++k) {
        if (m_drawShownText[static_cast<std::size_t>(k)] != 0) {
            PrintAtAnchor(Text(1, kTextHold), at(m_holdPos[static_cast<std::size_t>(k)]), style);
        }
    }
    for (std::int32_t k = 0; k < 10; ++k) {
        if (m_drawShownText[static_cast<std::size_t>(kFirstRapid - kFirstHold + k)] != 0) {
            Pos p = m_rapidPos[static_cast<std::size_t>(k)];
            // Raised by 14 units on a copy, so the stored position does not creep upwards with
            // each draw.
            p.y -= 14.0f;
            PrintAtAnchor(Text(1, kTextRapid), at(p), style);
        }
    }
}
