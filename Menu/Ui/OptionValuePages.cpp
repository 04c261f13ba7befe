/*
 * Supplies the tables and special cases of four option pages, while the shared OptionValuePage
 * base does the common work. For a row, one table holds its change function and value range, one
 * the function that turns the value into text, and one its label, and GetTables hands them over
 * together. The tables of a page are matched by row number, so a row has to stand at the same
 * place in its change, value-text and label tables. The text functions share one signature so that
 * the tables can hold plain pointers to them.
 */
#include "Menu/Ui/OptionValuePages.h"

#include "Game/Global/GameCom.h"
#include "Engine/File/ResManager.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Io/SystemText.h"

#include <cstdio>

namespace {

// The returned pointer is the caller's buffer, so the text lasts only until that buffer is used
// again. The other text functions leave the buffer alone and return a system text.
const char* Number(std::int32_t value, char (&buffer)[64]) {
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

// Names lie in value order from text 4 on, so value 0 gives 4 and value 34 gives 38. Value 11
// would give 15, but takes text 134 once its style byte is set. Nothing is checked here: the range
// 0 to 34 in kSoundChanges keeps the id inside the names.
const char* VoiceCharaName(std::int32_t value, char (&)[64]) {
    if (value == 11 && CGameCom::GetCharaStyleByte(11) != 0) {
        return Vyxlib::GetSystemText(2, 134);
    }
    return Vyxlib::GetSystemText(2, value + 4);
}

// The ids do not follow the value: 0 gives 215, 1 gives 217 and 2 gives 216. Any other value reads
// as 0.
const char* ControlTypeName(std::int32_t value, char (&)[64]) {
    return Vyxlib::GetSystemText(1, value == 1 ? 217 : value == 2 ? 216 : 215);
}

const char* OffOn(std::int32_t value, char (&)[64]) {
    return Vyxlib::GetSystemText(1, value != 0 ? 168 : 169);
}
const char* NormalReversed(std::int32_t value, char (&)[64]) {
    return Vyxlib::GetSystemText(1, value != 0 ? 167 : 166);
}
const char* LockOnTurn(std::int32_t value, char (&)[64]) {
    return Vyxlib::GetSystemText(1, value != 0 ? 183 : 184);
}
// With all unlocks set the row shows text 178 whatever its value is, because there is nothing left
// to request.
const char* UnlockRequest(std::int32_t value, char (&)[64]) {
    if (AreAllOptionUnlocksSet()) {
        return Vyxlib::GetSystemText(1, 178);
    }
    return Vyxlib::GetSystemText(1, value != 0 ? 179 : 180);
}

// The ids are template arguments, so each list becomes its own function with the signature the
// tables need. Pick<1170, 1169> gives 1169 for value 1, and the first text, 1170, for 0 and for a
// value outside the list.
template <std::int32_t... Texts> const char* Pick(std::int32_t value, char (&)[64]) {
    constexpr std::int32_t texts[] = {Texts...};
    const std::int32_t n = static_cast<std::int32_t>(sizeof...(Texts));
    return Vyxlib::GetSystemText(0, texts[value >= 0 && value < n ? value : 0]);
}
// Ten consecutive texts, 1213 to 1222. A value outside 0 to 9 falls back to entry 4, which is text
// 1217, and not to the first one.
const char* ScreenSizeName(std::int32_t value, char (&)[64]) {
    return Vyxlib::GetSystemText(0, 1213 + (value >= 0 && value <= 9 ? value : 4));
}

// The first half places the labels and the second half the values, on the same parts but at
// another joint. Row r has its label at entry r and its value at entry 5 + r, so row 0 uses
// entries 0 and 5, both on part 2. The perform page uses this table too.
constexpr OptionTextPart kSoundTexts[10] = {
    {2, "j_font_ItenNAME"},  {3, "j_font_ItenNAME"},  {4, "j_font_ItenNAME"},  {5, "j_font_ItenNAME"},
    {6, "j_font_ItenNAME"},  {2, "j_font_ColNumber"}, {3, "j_font_ColNumber"}, {4, "j_font_ColNumber"},
    {5, "j_font_ColNumber"}, {6, "j_font_ColNumber"},
};
constexpr OptionTextPart kOperateTexts[8] = {
    {2, "j_font_ItenNAME"},  {3, "j_font_ItenNAME"},  {4, "j_font_ItenNAME"},  {5, "j_font_ItenNAME"},
    {2, "j_font_ColNumber"}, {3, "j_font_ColNumber"}, {4, "j_font_ColNumber"}, {5, "j_font_ColNumber"},
};
constexpr OptionTextPart kGraphicsTexts[22] = {
    {2, "j_font_ItenNAME"},   {3, "j_font_ItenNAME"},   {4, "j_font_ItenNAME"},   {5, "j_font_ItenNAME"},
    {6, "j_font_ItenNAME"},   {7, "j_font_ItenNAME"},   {8, "j_font_ItenNAME"},   {9, "j_font_ItenNAME"},
    {10, "j_font_ItenNAME"},  {11, "j_font_ItenNAME"},  {12, "j_font_ItenNAME"},  {2, "j_font_ColNumber"},
    {3, "j_font_ColNumber"},  {4, "j_font_ColNumber"},  {5, "j_font_ColNumber"},  {6, "j_font_ColNumber"},
    {7, "j_font_ColNumber"},  {8, "j_font_ColNumber"},  {9, "j_font_ColNumber"},  {10, "j_font_ColNumber"},
    {11, "j_font_ColNumber"}, {12, "j_font_ColNumber"},
};

// Both bounds belong to the range. Rows 3 and 4 have change functions of their own instead of the
// plain step.
constexpr OptionChangeEntry kSoundChanges[5] = {{OptionValueChange, 0, 100},
                                                {OptionValueChange, 0, 100},
                                                {OptionValueChange, 0, 100},
                                                {OptionValueChangeVoiceChara, 0, 34},
                                                {OptionValueChangeControlType, 0, 2}};
// The second number is the entry in the page's text-part table and the third the row whose value
// is shown. Values therefore start at 5 here, after the five labels, at 4 on the operate page and
// at 11 on the graphics page.
constexpr OptionTextEntry kSoundValueTexts[5] = {
    {Number, 5, 0}, {Number, 6, 1}, {Number, 7, 2}, {VoiceCharaName, 8, 3}, {ControlTypeName, 9, 4}};
constexpr OptionLabelEntry kSoundLabels[5] = {{152, 0, 0}, {153, 1, 1}, {154, 2, 2}, {157, 3, 3}, {214, 4, 4}};

constexpr OptionChangeEntry kSwitch = {OptionValueChange, 0, 1};
constexpr OptionChangeEntry kOperateChanges[4] = {kSwitch, kSwitch, kSwitch, kSwitch};
constexpr OptionTextEntry kOperateValueTexts[4] = {
    {OffOn, 4, 0}, {NormalReversed, 5, 1}, {NormalReversed, 6, 2}, {LockOnTurn, 7, 3}};
constexpr OptionLabelEntry kOperateLabels[4] = {{1223, 0, 0}, {158, 1, 1}, {159, 2, 2}, {182, 3, 3}};

constexpr OptionChangeEntry kPerformChanges[5] = {kSwitch, kSwitch, kSwitch, kSwitch, kSwitch};
constexpr OptionTextEntry kPerformValueTexts[5] = {
    {OffOn, 5, 0}, {OffOn, 6, 1}, {OffOn, 7, 2}, {OffOn, 8, 3}, {UnlockRequest, 9, 4}};
constexpr OptionLabelEntry kPerformLabels[5] = {{161, 0, 0}, {162, 1, 1}, {163, 2, 2}, {164, 3, 3}, {177, 4, 4}};

// Each upper bound has to fit the text list of the same row in kGraphicsValueTexts. Row 2 runs
// from 0 to 5 and has six ids; a wider range would show the first text again for the extra values.
constexpr OptionChangeEntry kGraphicsChanges[11] = {
    {OptionValueChange, 0, 2}, {OptionValueChange, 0, 9}, {OptionValueChange, 0, 5}, kSwitch,
    {OptionValueChange, 0, 2}, kSwitch,                   kSwitch,                   kSwitch,
    kSwitch,                   kSwitch,                   {OptionValueChange, 0, 2}};
// The order inside a Pick carries the meaning and differs between rows: value 1 shows text 1169 in
// row 3 but 1170 in row 5.
constexpr OptionTextEntry kGraphicsValueTexts[11] = {
    {Pick<1163, 1164, 1165>, 11, 0},
    {ScreenSizeName, 12, 1},
    {Pick<1199, 1200, 1212, 1201, 1211, 1198>, 13, 2},
    {Pick<1170, 1169>, 14, 3},
    {Pick<1168, 1167, 1166>, 15, 4},
    {Pick<1169, 1170>, 16, 5},
    {Pick<1170, 1169>, 17, 6},
    {Pick<1170, 1169>, 18, 7},
    {Pick<1170, 1169>, 19, 8},
    {Pick<1171, 1172>, 20, 9},
    {Pick<1175, 1174, 1173>, 21, 10},
};
constexpr OptionLabelEntry kGraphicsLabels[11] = {
    {1152, 0, 0}, {1153, 1, 1}, {1154, 2, 2}, {1155, 3, 3}, {1156, 4, 4},     {1157, 5, 5},
    {1158, 6, 6}, {1159, 7, 7}, {1160, 8, 8}, {1161, 9, 9}, {1162, 10, 10},
};

} // namespace

// Both ends count, so 70 bits are asked, and the first clear one ends the loop.
bool AreAllOptionUnlocksSet() {
    for (std::int32_t bit = 70; bit <= 139; ++bit) {
        if (!CGameCom::IsUnlock(bit)) {
            return false;
        }
    }
    return true;
}

// --- sound ---

OptionValuePage::Tables OptionSoundItemQvx::GetTables() const {
    return {kSoundChanges, kSoundValueTexts, kSoundLabels, kRows, kSoundTexts, 10};
}

bool OptionSoundItemQvx::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = OptionValuePage::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // The picture goes on parts that the base sets up, so the base must have succeeded. A missing
    // pack does not fail the page; the result stays that of the base.
    if (ok && CResManager::GetData(630, nullptr) != nullptr) {
        // The rows show picture 26 of the common pack 630 (when it is loaded).
        for (std::int32_t c = 2; c <= 6; ++c) {
            SetPartPicture(c, 0, 630, 26);
        }
    }
    return ok;
}

void OptionSoundItemQvx::Open() {
    OptionItemQvx::Open();
    // Row 4 is optional: while it is off, PageRowCount answers 4 and SkipRow passes over it, so
    // its parts have to vanish as well. Part 6 carries its texts, and 11 and 16 follow at steps of
    // five, the number of rows. Visibility is set both ways, which brings the parts back when the
    // row is on at a later opening.
    const bool shown = IsEnable(4);
    for (const std::int32_t c : {6, 11, 16}) {
        SetPartVisible(c, shown);
    }
}

void OptionSoundItemQvx::OnValueChanged(std::int32_t row, bool changed) {
    switch (row) {
    // Row 2 answers with a voice line of the system voice character in place of the base's
    // reaction, and does not look at `changed`.
    case 2:
        CDefSound::PlayVoice(CGameCom::GetSysVoiceChara(), 93, false, 0, -1, false, false);
        break;
    case 3:
        break; // the screen plays the character's voice itself
    default:
        OptionItemQvx::OnValueChanged(row, changed);
        break;
    }
}

// --- operate ---

OptionValuePage::Tables OptionOperateItemQvx::GetTables() const {
    return {kOperateChanges, kOperateValueTexts, kOperateLabels, kRows, kOperateTexts, 8};
}

// --- perform ---

OptionValuePage::Tables OptionPerformItemQvx::GetTables() const {
    return {kPerformChanges, kPerformValueTexts, kPerformLabels, kRows, kSoundTexts, 10};
}

void OptionPerformItemQvx::Open() {
    OptionItemQvx::Open();
    // An enabled row 4 gets a scale of zero in y and z, which collapses parts 11 and 16; a
    // disabled one gets them at full size. Part 6, which holds the row's label and value, is not
    // touched.
    const Vector4 scale = IsEnable(4) ? Vector4{1.0f, 0.0f, 0.0f, 1.0f} : Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    for (const std::int32_t c : {11, 16}) {
        if (IsPartsCreated(c)) {
            SetPartsJointScale(c, 0, scale);
        }
    }
}

void OptionPerformItemQvx::StyleLabel(std::int32_t row, Vyxlib::CFontParam& param) const {
    // The shift binds tighter than the mask, so this tests bit 4, the enable bit of the same row.
    if (row == 4 && (m_enable >> 4 & 1u) != 0) {
        Vyxlib::SetEffectColor(param.m_Color, 1.0f, 0.0f, 0.0f, 1.0f);
        param.m_bEdge = 1;
    }
}

// --- graphics ---

OptionValuePage::Tables OptionGraphicsItemQvx::GetTables() const {
    return {kGraphicsChanges, kGraphicsValueTexts, kGraphicsLabels, kRows, kGraphicsTexts, 22};
}

// Compares values[4] to values[9] with the six values of each preset and answers the first that
// fits, so of two equal presets the lower number wins. Row 10 is not part of the comparison.
std::int32_t OptionGraphicsItemQvx::MatchPreset(const std::int32_t* values) {
    for (std::int32_t p = 0; p < 3; ++p) {
        std::int32_t preset[6];
        CGameCom::GetGraphicsPresetValues(p, preset);
        bool same = true;
        for (std::int32_t k = 0; k < 6 && same; ++k) {
            same = values[4 + k] == preset[k];
        }
        if (same) {
            return p;
        }
    }
    return -1;
}

bool OptionGraphicsItemQvx::DrawRowWhite(std::int32_t row) const {
    // Row 10 can still hold a preset number after one of rows 4 to 9 was changed by hand. It is
    // white as long as those rows equal some preset, which need not be the one its own value
    // names.
    if (row == 10) {
        return MatchPreset(m_values) >= 0;
    }
    return OptionValuePage::DrawRowWhite(row);
}
