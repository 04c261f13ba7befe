// What the pause menu prints beside its entries: the mission information, the character's status and
// the training pages' rows, chosen when the menu is built and placed in the sync walk as lines the
// render worker prints.
#include "Ui/Hud/PauseMenuUI.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Engine/File/CharaResourceSet.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/StageIntro.h"
#include "Game/Scene/TrainingSwitch.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/ComUi/ComUiText.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/Hud/HudSound.h"
#include "Ui/PointerWork.h"
#include "Ui/PictureIndex.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Cast part number and joint name of one anchor, the place on screen where a text is printed.
struct AnchorName {
    std::int32_t part;
    const char* joint;
};

// The position in this table is the anchor number used for m_texts, m_anchors and AddLine, so
// inserting a row shifts the literal anchor numbers below. Menu entry k prints at anchor k + 2;
// anchors 42 and 43 are the experience bars' joints and carry no text.
constexpr AnchorName kAnchorNames[kPauseAnchorCount] = {
    {2, "j_p_font_menuName"},     {2, "j_p_font_menuName1"},  {3, "j_font_csl01"},
    {4, "j_font_csl01"},          {5, "j_font_csl01"},        {6, "j_font_csl01"},
    {7, "j_font_csl01"},          {8, "j_font_csl01"},        {9, "j_font_csl01"},
    {10, "j_font_mission_name"},  {10, "j_font_diffculty"},   {10, "j_font_diffculty_data"},
    {10, "j_font_timelimit"},     {10, "j_font_timelimit_data"}, {10, "j_font_clear"},
    {10, "j_font_clear_data"},    {10, "j_font_items"},       {10, "j_font_doc"},
    {10, "j_font_rank"},          {16, "j_font_char"},        {16, "j_font_charName"},
    {16, "j_font_LV"},            {16, "j_font_LVdata"},      {16, "j_font_EXP"},
    {16, "j_font_EXPdata"},       {16, "j_font_HP"},          {16, "j_font_HPdata"},
    {16, "j_font_ATK"},           {16, "j_font_ATKdata"},     {16, "j_font_DFP"},
    {16, "j_font_DFPdata"},       {19, "j_font_ItenNAME"},    {20, "j_font_ItenNAME"},
    {21, "j_font_ItenNAME"},      {22, "j_font_ItenNAME"},    {23, "j_font_ItenNAME"},
    {24, "j_font_ItenNAME"},      {19, "j_font_ColNumber"},   {20, "j_font_ColNumber"},
    {21, "j_font_ColNumber"},     {22, "j_font_ColNumber"},   {23, "j_font_ColNumber"},
    {16, "j_EXP_top"},            {16, "j_getEXP_top"},
};

constexpr std::int32_t kInfoPart = 10;
constexpr std::int32_t kStatusPart = 16;
constexpr std::int32_t kRankPart = 17;
constexpr std::int32_t kDocumentPart = 18;
constexpr FileId kRankPictures = 628;
constexpr FileId kPortraits = 627;
constexpr std::int32_t kMissionRecords = 131;
constexpr std::int32_t kItemBits = 200;
constexpr std::int32_t kItemUnlockBase = 14041;
constexpr std::int32_t kLevelCap = 49;
constexpr std::int32_t kClearWidth = 250;

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kEntryPlain[4] = {168.0f / 255.0f, 213.0f / 255.0f, 1.0f, 1.0f};
constexpr float kLabel[4] = {132.0f / 255.0f, 206.0f / 255.0f, 188.0f / 255.0f, 1.0f};

const char* Text(std::int32_t table, std::int32_t entry) {
    return Vyxlib::GetSystemText(table, entry);
}

// Callers pass a character id plus an offset. Character 95 gives 95 + 4 = 99, which is redirected
// to entry 2621; other values pass through.
std::int32_t NameEntry(std::int32_t entry) {
    return entry == 99 ? 2621 : entry;
}

// The difficulty the mission's records are read at.
std::int32_t RecordDifficulty() {
    if (GetPlayWork().difficultyFixed != 0) {
        return 0;
    }
    // Limited to 2 because the result also picks one of three difficulty texts, 379 to 381, in
    // AddMissionLines.
    return static_cast<std::int32_t>(std::min<std::uint32_t>(GetGameWork().difficulty, 2));
}

bool IsMissionRecord(std::int32_t mission) {
    return mission >= 0 && mission < kMissionRecords;
}

// Takes AddLine's result directly: a refused line arrives as null and is skipped, so callers need
// no check of their own.
void SetStyle(CPauseMenuUI::DrawLine* line, std::int32_t font, const float colour[4], float scale,
              std::int32_t alignH, std::int32_t alignV) {
    if (line == nullptr) {
        return;
    }
    line->font = font;
    std::copy(colour, colour + 4, line->colour);
    line->scale = scale;
    line->alignH = alignH;
    line->alignV = alignV;
}

} // namespace

// How far `exp` has come through `level`, from 0 to 1. Levels count from 0. If level 0 ends at 100
// and level 1 at 300, 150 points at level 1 give (150 - 100) / (300 - 100) = 0.25. Level 49 and
// above, a negative level or a missing record give 0.
float PauseExpFraction(std::int32_t chara, std::int32_t level, std::int32_t exp) {
    if (level < 0 || level >= kLevelCap) {
        return 0.0f;
    }
    const std::uint8_t* row = CGameCom::GetLevelRecord(chara, level);
    if (row == nullptr) {
        return 0.0f;
    }
    // The row's word at 24 is the experience its level ends at; the level starts where the last one ended.
    std::uint32_t next = 0;
    // Copied bytewise because the record is a plain byte pointer with no promise of alignment for
    // a 32-bit read.
    std::memcpy(&next, row + 24, sizeof(next));
    std::uint32_t start = 0;
    if (level > 0) {
        if (const std::uint8_t* before = CGameCom::GetLevelRecord(chara, level - 1); before != nullptr) {
            std::memcpy(&start, before + 24, sizeof(start));
        }
    }
    const auto have = static_cast<std::uint32_t>(std::max(exp, 0));
    // The values are unsigned, so this test must come before the subtractions: it prevents
    // wrap-around when `have` is below the start, and a division by zero when both bounds are
    // equal.
    if (next <= start || have <= start) {
        return 0.0f;
    }
    return std::min(1.0f, static_cast<float>(have - start) / static_cast<float>(next - start));
}

// Resolves the anchor table to joint indices. A part that is not ready or a joint that is not
// found leaves a negative index, which AddLine and the bar scaling skip, so a missing joint costs
// its own text and nothing else.
void CPauseMenuUI::LookUpAnchors() {
    std::int32_t missing = 0;
    for (std::int32_t k = 0; k < kPauseAnchorCount; ++k) {
        const AnchorName& name = kAnchorNames[k];
        m_anchors[k] = IsCastPartReady(name.part) ? GetJointIndexByName(name.part, name.joint) : -1;
        missing += m_anchors[k] < 0 ? 1 : 0;
    }
    m_expJoints[0] = m_anchors[42];
    m_expJoints[1] = m_anchors[43];
    if (missing > 0) {
        platform::os::DebugPrint("CPauseMenuUI: %d of the pages' text joints are missing; their texts are not printed\n",
                                missing);
    }
}

// Main thread, while the menu is built: the texts by anchor.
void CPauseMenuUI::ChooseTexts() {
    // Cleared first, because AddLine prints nothing for a null text: what the branches below do
    // not fill stays off the screen.
    std::fill(std::begin(m_texts), std::end(m_texts), nullptr);
    for (std::int32_t k = 0; k < kPauseEntryCount; ++k) {
        if (m_itemEnabled[k] != 0) {
            m_texts[k + 2] = k == m_quitItem ? Text(0, 1202) : Text(1, 400 + k);
        }
    }
    const std::int32_t mission = GetPlayWork().mission;
    if (m_partShown[kInfoPart] != 0 && IsMissionRecord(mission)) {
        m_texts[9] = Text(4, mission);
        m_texts[15] = Text(5, 131 + mission);
        m_texts[17] = Text(5, mission);
        const std::int32_t labels[5] = {10, 12, 14, 16, 18};
        for (std::int32_t k = 0; k < 5; ++k) {
            m_texts[labels[k]] = Text(1, 407 + k);
        }
        // The clear condition at anchor 15 is kept in its own font object, set again only when the
        // text differs. A null text counts as empty here, so strcmp never receives null.
        const char* clear = m_texts[15] != nullptr ? m_texts[15] : "";
        if (std::strcmp(clear, m_clearFont.GetText()) != 0) {
            m_clearFont.SetText(clear, m_clearFont.GetMode(), kClearWidth);
        }
    }
    if (m_partShown[kStatusPart] != 0) {
        const std::int32_t labels[6] = {19, 21, 23, 25, 27, 29};
        const std::int32_t entries[6] = {412, 413, 415, 416, 417, 418};
        for (std::int32_t k = 0; k < 6; ++k) {
            m_texts[labels[k]] = Text(1, entries[k]);
        }
        const std::int32_t chara = GetGameWork().currentChara;
        // Four characters have a second name, used when their style byte is not zero: character 11
        // then reads entry 134 instead of 15.
        const bool alternate = (chara == 11 || chara == 13 || chara == 17 || chara == 21) &&
                               CGameCom::GetCharaStyleByte(chara) != 0;
        m_texts[20] = Text(2, NameEntry(alternate ? chara + 123 : chara + 4));
    }
}

// Main thread, while the menu is built: which marks of the mission information show.
void CPauseMenuUI::ChooseMissionMarks() {
    // This step only takes marks away: it clears shown flags and never sets one, so it has to run
    // after the flags get their initial values and before the parts are shown by them.
    const std::int32_t mission = GetPlayWork().mission;
    const std::int32_t difficulty = RecordDifficulty();
    if (m_view.player == nullptr || !IsMissionRecord(mission)) {
        m_partShown[kRankPart] = m_partShown[kDocumentPart] = 0;
        return;
    }
    // The low byte is read as signed, so a stored 0xFF becomes -1 and hides the rank stamp instead
    // of picking a picture out of range.
    const auto rank = static_cast<std::int8_t>(CGameCom::GetGlobalMissionBest(0, mission, difficulty) & 0xFF);
    if (rank < 0 || rank > 4) {
        m_partShown[kRankPart] = 0;
    } else {
        SetPartPicture(kRankPart, 0, kRankPictures, GetRankStampTexIndex(rank, difficulty));
    }
    if (CGameCom::GetMissionMarkAny(mission, difficulty) == 0) {
        m_partShown[kDocumentPart] = 0;
    }
}

// Main thread, after the parts are shown: the item marks play found, in the mission, or empty.
void CPauseMenuUI::PlayItemMarks() {
    const std::int32_t mission = GetPlayWork().mission;
    std::int32_t count = 0;
    const MissionInfo* info = IsMissionRecord(mission) ? CMissionCtrl::GetInfo(0, mission, &count) : nullptr;
    if (info == nullptr || count <= 0) {
        return;
    }
    // Ids outside 0 to 199 count as no item. The marks tell how many items were found, not which:
    // for ids 5, -1 and 7 with just 7 unlocked, layouts 10 and 11 play track 1, then layout 10
    // alone plays track 8.
    const std::int32_t ids[3] = {info->collection[0], info->collection[1], info->collection3};
    std::int32_t valid = 0, found = 0;
    for (const std::int32_t id : ids) {
        if (id >= 0 && id < kItemBits) {
            ++valid;
            found += CGameCom::IsUnlock(kItemUnlockBase + id) ? 1 : 0;
        }
    }
    for (std::int32_t k = 0; k < valid; ++k) {
        PlayAnim(1, true, 10 + k, 1.0f);
    }
    // Runs after the loop above because found marks are a subset of the valid ones, and track 8
    // has to be the last one started on them.
    for (std::int32_t k = 0; k < found; ++k) {
        PlayAnim(8, true, 10 + k, 1.0f);
    }
}

// Main thread, while the menu is built: the status from the local player's character, and its portrait.
void CPauseMenuUI::TakeStatus() {
    // Reset before the cast, so that a player who is no CActCharacter leaves no values of an
    // earlier one behind.
    m_status = PauseStatus{};
    m_expFraction = 0.0f;
    const auto* chara = dynamic_cast<const CActCharacter*>(m_view.player);
    if (chara == nullptr) {
        return;
    }
    m_status.chara = chara->GetCharaId();
    m_status.level = chara->GetLevel();
    const auto* playable = dynamic_cast<const CActPlayable*>(chara);
    // Both sources are unsigned, and both branches keep the result within the positive range of
    // the signed field, by a limit in the first and by dropping the top bit in the second.
    m_status.exp = playable != nullptr
                       ? static_cast<std::int32_t>(std::min<std::uint32_t>(playable->m_TotalExp, 0x7FFFFFFF))
                       : static_cast<std::int32_t>(CGameCom::GetExperience(m_status.chara) & 0x7FFFFFFFu);
    m_status.vitality = static_cast<std::int32_t>(chara->GetMaxVitality());
    m_status.attack = chara->GetAttackPower();
    m_status.defence = chara->GetDefencePower();
    m_expFraction = PauseExpFraction(m_status.chara, m_status.level, m_status.exp);
    const std::int32_t slot = IsCastPartReady(kStatusPart) ? FindPictureSlot(kStatusPart, "face") : -1;
    if (slot >= 0) {
        SetPartPicture(kStatusPart, slot, kPortraits, GetCharaIconTexIndex(GetGameWork().currentChara));
    }
}

// Scales the status part's two experience bars along x before the base class does its own work.
// The first gets the fraction TakeStatus computed, the second is always scaled to zero width;
// other parts go straight to the base.
void CPauseMenuUI::ApplyPartJointTransform(std::int32_t castPart) {
    if (castPart == kStatusPart && IsCastPartReady(castPart)) {
        const float scales[2] = {m_expFraction, 0.0f};
        for (std::int32_t g = 0; g < 2; ++g) {
            if (m_expJoints[g] >= 0) {
                SetPartsJointScale(castPart, m_expJoints[g], {scales[g], 1.0f, 1.0f, 1.0f});
            }
        }
    }
    CUiBase::ApplyPartJointTransform(castPart);
}

// Claims the next draw line, or returns null when there is nothing to print or no place for it:
// empty text, bad anchor, full list, missing joint or hidden part. The pointer refers into m_draw,
// whose lines BuildDrawLines hands out afresh each time.
CPauseMenuUI::DrawLine* CPauseMenuUI::AddLine(std::int32_t anchor, const char* text) {
    if (text == nullptr || text[0] == '\0' || anchor < 0 || anchor >= kPauseAnchorCount ||
        m_draw.lineCount >= kPauseDrawLines) {
        return nullptr;
    }
    const std::int32_t part = kAnchorNames[anchor].part;
    // Part numbers start at 1, so m_partCount itself is a valid part. The range test has to
    // precede the read of m_partShown.
    if (m_anchors[anchor] < 0 || part > m_partCount || m_partShown[part] == 0) {
        return nullptr;
    }
    DrawLine& line = m_draw.lines[m_draw.lineCount++];
    line = DrawLine{};
    line.anchor = anchor;
    // The text is copied, cut to the line's size if needed, so callers may reuse one local buffer
    // for several lines and the draw side never depends on their storage.
    std::snprintf(line.text, sizeof(line.text), "%s", text);
    GetObjectScreenPos(part, m_anchors[anchor], &line.x, &line.y);
    return &line;
}

const CPauseMenuUI::DrawLine* CPauseMenuUI::FindDrawLine(std::int32_t anchor) const {
    for (std::int32_t k = 0; k < m_draw.lineCount; ++k) {
        if (m_draw.lines[k].anchor == anchor) {
            return &m_draw.lines[k];
        }
    }
    return nullptr;
}

// Prints the labels and values of the mission information. The clear condition takes another way:
// just its position is stored here, and DrawText prints it from m_clearFont.
void CPauseMenuUI::AddMissionLines() {
    const std::int32_t mission = GetPlayWork().mission;
    const std::uint32_t language = CGameCom::GetLanguage();
    SetStyle(AddLine(9, m_texts[9]), 2, kWhite, 1.0f, 2, 2);
    for (const std::int32_t anchor : {10, 12, 14, 16, 18}) {
        SetStyle(AddLine(anchor, m_texts[anchor]), 0, kLabel, 0.75f, 0, 2);
    }
    if (IsMissionRecord(mission)) {
        // Every mission record has its difficulty; the first two fixed ones say so.
        const bool fixed = mission == 1 || mission == 42;
        // Fixed missions read entry 378; others read 379 plus the record difficulty, so difficulty
        // 2 reads 381.
        const char* value = fixed ? Text(1, 378) : Text(1, 379 + RecordDifficulty());
        SetStyle(AddLine(11, value), 0, kWhite, fixed ? 1.0f : 1.25f, 2, 2);
    }
    char buffer[kPauseLineBytes];
    const float limit = CMissionCtrl::GetTimeLimit();
    // The limit is divided by 60 before formatting, so 18000 goes in as 300, five minutes. Zero or
    // less means no limit and prints a fixed text instead.
    if (limit > 0.0f) {
        FormatMinutesSeconds(buffer, sizeof(buffer), limit / 60.0f, language, Text(1, 11), Text(1, 12));
    } else {
        std::snprintf(buffer, sizeof(buffer), "%s", Text(1, 13));
    }
    SetStyle(AddLine(13, buffer), 0, kWhite, 1.0f, 2, 2);
    // This path does not go through AddLine, so the joint index must be checked here before it is
    // projected.
    if (m_texts[15] != nullptr && m_anchors[15] >= 0) {
        m_draw.clear = 1;
        GetObjectScreenPos(kInfoPart, m_anchors[15], &m_draw.clearX, &m_draw.clearY);
    }
    SetStyle(AddLine(17, m_texts[17]), 0, kWhite, 1.0f, 0, 0);
}

void CPauseMenuUI::AddStatusLines() {
    // A negative character id means TakeStatus found no character, and then neither labels nor
    // values are printed.
    if (m_status.chara < 0) {
        return;
    }
    for (const std::int32_t anchor : {19, 21, 23, 25, 27, 29}) {
        SetStyle(AddLine(anchor, m_texts[anchor]), 0, kWhite, 1.0f, 0, 2);
    }
    SetStyle(AddLine(20, m_texts[20]), 0, kWhite, 1.0f, 1, 2);
    char buffer[kPauseLineBytes];
    // The stored level counts from 0 and is shown one higher. Languages above 1 put the level text
    // after the number, the others before it.
    if (CGameCom::GetLanguage() > 1) {
        std::snprintf(buffer, sizeof(buffer), "%d%s", m_status.level + 1, Text(1, 414));
    } else {
        std::snprintf(buffer, sizeof(buffer), "%s%d", Text(1, 203), m_status.level + 1);
    }
    SetStyle(AddLine(22, buffer), 0, kWhite, 1.0f, 1, 2);
    // In the order of the anchors: the values go to 24, 26, 28 and 30, each one after its label's
    // anchor.
    const std::int32_t values[4] = {m_status.exp, m_status.vitality, m_status.attack, m_status.defence};
    for (std::int32_t k = 0; k < 4; ++k) {
        std::snprintf(buffer, sizeof(buffer), "%d", values[k]);
        SetStyle(AddLine(24 + 2 * k, buffer), 0, kWhite, 1.0f, 1, 2);
    }
}

// Sync walk: every text the render worker prints this frame, where, and how.
void CPauseMenuUI::BuildDrawLines() {
    // The list is rebuilt from nothing on each call; without both resets, lines and the clear
    // condition of an earlier frame would be printed again.
    m_draw.lineCount = 0;
    m_draw.clear = 0;
    for (std::int32_t k = 0; k < kPauseEntryCount; ++k) {
        // The entry under the cursor is told apart by colour alone. Entries without a text, which
        // ChooseTexts leaves null when disabled, are dropped by AddLine.
        SetStyle(AddLine(k + 2, m_texts[k + 2]), 2, k == m_cursor ? kWhite : kEntryPlain, 1.0f, 0, 2);
    }
    if (m_partShown[kInfoPart] != 0) {
        AddMissionLines();
    }
    if (m_partShown[kStatusPart] != 0) {
        AddStatusLines();
    }
    AddTrainingLines();
}

void CPauseMenuUI::DrawText() {
    // Leaves before the base class call at the end as well, so its texts are skipped together with
    // the menu's.
    if (m_draw.skipText != 0) {
        return;
    }
    for (std::int32_t k = 0; k < m_draw.lineCount; ++k) {
        DrawLine& line = m_draw.lines[k];
        // A line whose font slot is not ready is passed over for this draw; the lines after it,
        // possibly in another font, still print.
        if (!Vyxlib::IsFontSlotDrawReady(line.font)) {
            continue;
        }
        Vyxlib::SelectFont(line.font);
        Vyxlib::CFontParam param = ComUiTextParam(line.x, line.y, line.colour, line.alignH, line.alignV, line.scale);
        ComUiPrint(line.text, param);
    }
    if (m_draw.clear != 0 && Vyxlib::IsFontSlotDrawReady(0)) {
        Vyxlib::SelectFont(0);
        const Vyxlib::CFontParam param = ComUiTextParam(m_draw.clearX, m_draw.clearY, kWhite, 2, 2);
        m_clearFont.Print(param, 0);
    }
    CUiBase::DrawText();
}

// --- the training pages ---

namespace {

// Layout indices are one below the cast part numbers: row 0 at layout 18 is cast part 19. Arrows
// come in pairs, so row r has its left arrow at 24 + 2r and its right one at 25 + 2r.
constexpr std::int32_t kFirstRowPart = 18;   // layout index of row 0
constexpr std::int32_t kCreateRowPart = 23;  // the enemy page's last row
constexpr std::int32_t kFirstArrowPart = 24; // layout index of row 0's left arrow
constexpr std::int32_t kEnemyRows = 4;
constexpr std::int32_t kSettingRows = 5;
constexpr std::int32_t kCreateRow = 3;
constexpr std::int32_t kEnemyIdLimit = 102;
constexpr std::int32_t kSpawnWaitCap = 60;
// The four area ranges follow each other without a gap: 4 enemy rows from 489, 6 enemy arrows from
// 493, 5 setting rows from 499 and 10 setting arrows from 504. Adding a row means moving the
// ranges behind it.
constexpr std::int32_t kEnemyRowAreas = 489;
constexpr std::int32_t kEnemyArrowAreas = 493;
constexpr std::int32_t kSettingRowAreas = 499;
constexpr std::int32_t kSettingArrowAreas = 504;

constexpr float kValueScale = 0.75f;

} // namespace

// Layout index of a row on the open page, so m_page must be set before the call. Enemy rows 0 to 2
// are layouts 18 to 20, but row 3 jumps to 23; setting rows run straight from 18 to 22.
std::int32_t CPauseMenuUI::RowPart(std::int32_t row) const {
    return m_page == kEnemyPage && row == kCreateRow ? kCreateRowPart : kFirstRowPart + row;
}

// Reads one training entry as six words: enemy id, sub kind, highest count, and three levels. On
// failure `out` is left untouched, so the caller keeps its previous entry.
bool ReadTrainingEnemy(std::int32_t index, std::int32_t out[6]) {
    const std::uint8_t* entry = CGameCom::GetTrainingEntry(index);
    if (entry == nullptr) {
        return false;
    }
    std::int32_t words[6];
    std::memcpy(words, entry, sizeof(words));
    if (words[0] < 0 || words[0] >= kEnemyIdLimit) {
        platform::os::DebugPrint("CPauseMenuUI: training entry %d names enemy %d; refused\n", index, words[0]);
        return false;
    }
    // Corrected rather than refused: a highest count below 1 becomes 1, so the enemy can still be
    // chosen.
    if (words[2] < 1) {
        platform::os::DebugPrint("CPauseMenuUI: training entry %d allows %d enemies; one is made\n", index,
                                 words[2]);
        words[2] = 1;
    }
    std::copy(std::begin(words), std::end(words), out);
    return true;
}

// The index moves only after the entry was accepted, which keeps m_enemyIndex and m_enemyEntry
// describing the same enemy.
bool CPauseMenuUI::ReadEnemyEntry(std::int32_t index) {
    if (!ReadTrainingEnemy(index, m_enemyEntry)) {
        return false;
    }
    m_enemyIndex = index;
    return true;
}

// The page's parts show (each opening) or hide, its row and arrows highlighted; texts and help line.
void CPauseMenuUI::OpenEnemyPage() {
    // Set first because RowPart below depends on it.
    m_page = kEnemyPage;
    PlayAnim(7, false, 1, 1.0f);
    for (std::int32_t c = 19; c <= 34 && c <= m_partCount; ++c) {
        // Parts 19 to 21 are the value rows, 24 the last row and 25 to 30 the three arrow pairs.
        // The rest of the range belongs to the settings page and is hidden here.
        const bool shown = c <= 21 || (c >= 24 && c <= 30);
        m_partShown[c] = shown ? 1 : 0;
        SetPartVisible(c, shown);
        if (shown) {
            PlayAnim(0, false, c - 1, 1.0f);
        }
    }
    PlayAnim(3, false, RowPart(m_enemyRow), 1.0f);
    // The last row has no arrows; without this test the highlight would go to layouts 30 and 31,
    // beyond this page's arrows.
    if (m_enemyRow < kCreateRow) {
        PlayAnim(3, false, kFirstArrowPart + 2 * m_enemyRow, 1.0f);
        PlayAnim(3, false, kFirstArrowPart + 2 * m_enemyRow + 1, 1.0f);
    }
    std::fill(std::begin(m_waitParts), std::end(m_waitParts), 0);
    m_waitParts[2] = 1;
    m_texts[1] = Text(1, 419);
    m_texts[31] = Text(1, 421);
    m_texts[32] = Text(1, 422);
    m_texts[33] = Text(1, 423);
    m_texts[36] = Text(1, 424);
    OpenHowToEntry(m_enemyRow == kCreateRow ? 1109 : 1108);
}

// Works like OpenEnemyPage with five rows that all have arrows: parts 19 to 23 and 25 to 34 show,
// and part 24, the enemy page's last row, is hidden.
void CPauseMenuUI::OpenSettingPage() {
    m_page = kSettingPage;
    PlayAnim(7, false, 1, 1.0f);
    for (std::int32_t c = 19; c <= 34 && c <= m_partCount; ++c) {
        const bool shown = c != 24;
        m_partShown[c] = shown ? 1 : 0;
        SetPartVisible(c, shown);
        if (shown) {
            PlayAnim(0, false, c - 1, 1.0f);
        }
    }
    PlayAnim(3, false, RowPart(m_settingRow), 1.0f);
    PlayAnim(3, false, kFirstArrowPart + 2 * m_settingRow, 1.0f);
    PlayAnim(3, false, kFirstArrowPart + 2 * m_settingRow + 1, 1.0f);
    std::fill(std::begin(m_waitParts), std::end(m_waitParts), 0);
    m_waitParts[2] = 1;
    m_texts[1] = Text(1, 420);
    const std::int32_t entries[5] = {425, 437, 438, 426, 427};
    for (std::int32_t k = 0; k < 5; ++k) {
        m_texts[31 + k] = Text(1, entries[k]);
    }
    OpenHowToEntry(1110);
}

// Back to the main menu from a training page: the window comes back, the page's parts close.
void CPauseMenuUI::BackFromPage() {
    PlayAnim(0, false, 1, 1.0f);
    for (std::int32_t c = 19; c <= 34 && c <= m_partCount; ++c) {
        // The shown flags stay set while the closing animation runs. The rows' texts vanish
        // anyway, since AddTrainingLines prints nothing once m_page is kNoPage.
        if (m_partShown[c] != 0) {
            PlayAnim(6, false, c - 1, 1.0f);
        }
    }
    std::fill(std::begin(m_waitParts), std::end(m_waitParts), 0);
    m_waitParts[2] = 1;
    m_page = kNoPage;
    OpenHowToEntry(1106);
}

// Moves the highlight of the open page to `next`, with sound. Choosing the current row again does
// nothing, so a pointer resting on it neither restarts the animation nor repeats the sound.
void CPauseMenuUI::MoveRow(std::int32_t next) {
    std::int32_t& row = m_page == kEnemyPage ? m_enemyRow : m_settingRow;
    if (next == row) {
        return;
    }
    const auto highlight = [this](std::int32_t r, std::int32_t track) {
        PlayAnim(track, false, RowPart(r), 1.0f);
        if (m_page != kEnemyPage || r != kCreateRow) {
            PlayAnim(track, false, kFirstArrowPart + 2 * r, 1.0f);
            PlayAnim(track, false, kFirstArrowPart + 2 * r + 1, 1.0f);
        }
    };
    highlight(next, 3);
    highlight(row, 4);
    // The help line differs only between the last row and the others, so it changes just when the
    // move enters or leaves that row. `row` must still hold the old value here.
    if (m_page == kEnemyPage && (next == kCreateRow || row == kCreateRow)) {
        SetHowToEntry(next == kCreateRow ? 1109 : 1108);
    }
    row = next;
    PlayHudSound(kUiSeCursor, 0);
}

// Steps the current row's value by `d`, which is -1 or 1, wrapping at both ends. The enemy page's
// last row has no value and returns before the sound.
void CPauseMenuUI::ChangeValue(std::int32_t d) {
    if (m_page == kEnemyPage) {
        switch (m_enemyRow) {
        case 0: {
            const std::int32_t count = std::max(m_trainingHeader[2], 0);
            if (count > 0) {
                std::int32_t index = m_enemyIndex + d;
                // With 5 entries, a step down from 0 gives 4 and a step up from 4 gives 0. An
                // entry that is refused leaves the old enemy and count in place; an accepted one
                // resets the count to 1, as its highest count may be lower.
                index = index < 0 ? count - 1 : (index >= count ? 0 : index);
                if (index != m_enemyIndex && ReadEnemyEntry(index)) {
                    m_enemyCount = 1;
                }
            }
            break;
        }
        case 1:
            // The added 3 keeps the left side of the remainder from going negative: 0 - 1 + 3 = 2.
            m_enemyLevelIndex = (m_enemyLevelIndex + d + 3) % 3;
            break;
        case 2: {
            const std::int32_t most = std::max(m_enemyEntry[2], 1);
            m_enemyCount += d;
            // Wraps within 1 to `most`: with 4 allowed, 4 + 1 gives 1 and 1 - 1 gives 4.
            m_enemyCount = m_enemyCount < 1 ? most : (m_enemyCount > most ? 1 : m_enemyCount);
            break;
        }
        default:
            return;
        }
    } else if (m_page == kSettingPage) {
        if (m_settingRow == 0) {
            // A negative mode counts as 0, matching what AddTrainingLines shows for it, so a step
            // up gives 1 and a step down 2.
            m_controlMode = ((m_controlMode < 0 ? 0 : m_controlMode) + d + 3) % 3;
        } else {
            // Row 0 is the control mode, so switch n sits on row n + 1. A switch has two states,
            // so left and right both flip it.
            const int index = m_settingRow - 1;
            training::SetSwitch(index, !training::IsSwitch(index));
        }
    } else {
        return;
    }
    PlayHudSound(kUiSeCursor, 0);
}

// Returns 2 while the menu is busy or when circle is pressed, 1 when the enemy page is decided,
// and -1 otherwise. At most one move or change happens per call, with the pointer tested before
// the pad's directions.
std::int32_t CPauseMenuUI::ReadPageInput(const Vyxlib::CPad& pad) {
    if (m_busy != 0 || (pad.m_pressed & Vyxlib::kPadCircle) != 0) {
        return 2;
    }
    const bool enemies = m_page == kEnemyPage;
    const std::int32_t row = enemies ? m_enemyRow : m_settingRow;
    const std::int32_t rows = enemies ? kEnemyRows : kSettingRows;
    // The pointer: a click on the current row's arrow changes its value, on another row's moves there;
    // over a row moves there, a click on the current one decides.
    std::int32_t arrow = -1;
    if (HitTestPointerList(arrow, enemies ? kEnemyArrowAreas : kSettingArrowAreas, enemies ? 6 : 10, -1) &&
        arrow >= 0) {
        // Arrows are numbered in pairs by row: arrow 3 is row 1's right one, 3 / 2 = 1 and 3 % 2 =
        // 1.
        if (arrow / 2 == row) {
            const bool right = arrow % 2 == 1;
            ChangeValue(right ? 1 : -1);
            PlayAnim(5, false, kFirstArrowPart + arrow, 1.0f);
        } else {
            MoveRow(arrow / 2);
        }
        return -1;
    }
    std::int32_t hovered = row;
    const bool clicked = HitTestPointerList(hovered, enemies ? kEnemyRowAreas : kSettingRowAreas, rows, -1);
    // A hover that changes the row returns at once, so a click arriving with it selects the row
    // and does not decide yet.
    if (hovered != row && hovered >= 0 && hovered < rows) {
        MoveRow(hovered);
        return -1;
    }
    if (enemies && ((pad.m_pressed & Vyxlib::kPadCross) != 0 || clicked)) {
        return 1;
    }
    // On the enemy page's last row left and right are ignored, and the up and down test below
    // still runs.
    const bool arrows = !enemies || row < kCreateRow;
    if (arrows && (pad.m_repeat & (Vyxlib::kPadLeft | Vyxlib::kPadRight)) != 0) {
        const bool right = (pad.m_repeat & Vyxlib::kPadRight) != 0;
        ChangeValue(right ? 1 : -1);
        PlayAnim(5, false, kFirstArrowPart + 2 * row + (right ? 1 : 0), 1.0f);
        return -1;
    }
    if ((pad.m_repeat & Vyxlib::kPadUp) != 0) {
        // Adding rows - 1 steps back without going negative: from row 0 of 4, (0 + 3) % 4 = 3.
        MoveRow((row + rows - 1) % rows);
    } else if ((pad.m_repeat & Vyxlib::kPadDown) != 0) {
        MoveRow((row + 1) % rows);
    }
    return -1;
}

// Step 13 on the update worker: the enemy's characters load; true once they are there.
bool CPauseMenuUI::LoadEnemies() {
    const std::int32_t id = m_enemyEntry[0];
    // The first call only requests the loads and returns false; later calls poll. m_spawnPhase
    // must therefore be 0 when a new load begins, or nothing would be requested.
    if (m_spawnPhase == 0) {
        if (GetCommonUiCtrl().IsSetUp()) {
            GetCommonUiCtrl().StartLoading();
        }
        if (id >= 0 && id < kEnemyIdLimit) {
            if (!IsCharaSetLoaded(id)) {
                RequestCharaSet(id, 2);
            }
            // Enemy 95 also needs the set of character 94, so both are requested.
            if (id == 95 && !IsCharaSetLoaded(94)) {
                RequestCharaSet(94, 2);
            }
        }
        m_spawnPhase = 1;
        return false;
    }
    if (!UpdateCharaSetLoad()) {
        return false;
    }
    // Set only once the load has finished: StepSpawn makes nothing while m_spawnLeft is 0, so no
    // enemy appears before its character set is there.
    m_spawnLeft = id >= 0 && id < kEnemyIdLimit ? m_enemyCount : 0;
    if (GetCommonUiCtrl().IsSetUp()) {
        GetCommonUiCtrl().EndLoading();
    }
    // Makes the next StepSpawn remove the present enemies before it creates the first new one.
    m_killAll = 1;
    return true;
}

// Sync walk: every enemy goes first, then one new one at a time, 2.0 above the player. The scene's own
// sync builds what appeared, before the casts' hand-over; the next is asked for once it is built.
void CPauseMenuUI::StepSpawn() {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    // Removal takes a call of its own; the first new enemy is asked for on the next one.
    if (m_killAll != 0) {
        if (enemies != nullptr) {
            enemies->VanishAll(true);
        }
        m_killAll = 0;
        m_spawning = nullptr;
        return;
    }
    if (m_spawnLeft <= 0) {
        return;
    }
    // Without a controller or a player to place enemies by, the rest of the request is dropped
    // instead of staying pending.
    if (enemies == nullptr || m_view.player == nullptr) {
        m_spawnLeft = 0;
        m_spawning = nullptr;
        return;
    }
    if (m_spawning != nullptr) {
        // A build that never comes (its set-up refused) must not hold the next ones and the start
        // button back for good.
        if (m_spawning->bSetupDone == 0 && ++m_spawnWait < kSpawnWaitCap) {
            return;
        }
        if (m_spawning->bSetupDone == 0) {
            platform::os::DebugPrint("CPauseMenuUI: training enemy %d was not built; the next one comes\n",
                                     m_enemyEntry[0]);
        }
        m_spawning = nullptr;
        // Counted down when an enemy is built or given up, not when it is asked for, so
        // m_spawnLeft stays above 0 until the last one is settled.
        --m_spawnLeft;
        if (m_spawnLeft <= 0) {
            return;
        }
    }
    EnemyAppearRecord record;
    record.CharaId = m_enemyEntry[0];
    record.SubKind = m_enemyEntry[1];
    // Words 3 to 5 of the entry hold the three levels; the clamp keeps the index from reading past
    // them.
    record.Level = m_enemyEntry[3 + std::clamp(m_enemyLevelIndex, 0, 2)];
    (void)m_view.player->GetPos(&record.Pos);
    record.Pos.y += 2.0f;
    record.Dir = Vector4{0.0f, -1.57f, 0.0f, 0.0f};
    m_spawning = enemies->Appear(record, 11, false);
    m_spawnWait = 0;
    if (m_spawning == nullptr) {
        platform::os::DebugPrint("CPauseMenuUI: no room for training enemy %d\n", record.CharaId);
        // A refused enemy still uses up its place in the count, so a full controller ends the
        // sequence instead of being asked forever.
        --m_spawnLeft;
    }
}

void CPauseMenuUI::AddTrainingLines() {
    if (m_page == kNoPage) {
        return;
    }
    SetStyle(AddLine(1, m_texts[1]), 2, kWhite, 1.0f, 2, 2);
    const bool enemies = m_page == kEnemyPage;
    // Anchors 34 and 35 belong to the settings page. Their texts may still be set from an earlier
    // visit, so the enemy page stops after three rows and adds its last row through anchor 36.
    const std::int32_t rows = enemies ? 3 : 5;
    for (std::int32_t k = 0; k < rows; ++k) {
        SetStyle(AddLine(31 + k, m_texts[31 + k]), 0, kWhite, 1.0f, 0, 2);
    }
    char buffer[kPauseLineBytes];
    if (enemies) {
        SetStyle(AddLine(36, m_texts[36]), 0, kWhite, 1.0f, 0, 2);
        SetStyle(AddLine(37, Text(2, NameEntry(m_enemyEntry[0] + 4))), 0, kWhite, kValueScale, 2, 2);
        // The level texts run backwards: index 0 reads entry 430 and index 2 reads 428.
        SetStyle(AddLine(38, Text(1, 430 - std::clamp(m_enemyLevelIndex, 0, 2))), 0, kWhite, kValueScale,
                 2, 2);
        std::snprintf(buffer, sizeof(buffer), "%d", m_enemyCount);
        SetStyle(AddLine(39, buffer), 0, kWhite, kValueScale, 2, 2);
        return;
    }
    // A character under another kind of brain shows the first mode.
    SetStyle(AddLine(37, Text(1, 431 + std::clamp(m_controlMode, 0, 2))), 0, kWhite, kValueScale, 2, 2);
    for (std::int32_t k = 0; k < kTrainingSwitchCount; ++k) {
        // Switch k prints at anchor 38 + k, right behind the control mode's 37, matching the row
        // order ChangeValue uses.
        SetStyle(AddLine(38 + k, Text(1, training::IsSwitch(k) ? 434 : 435)), 0, kWhite, kValueScale, 2, 2);
    }
}
