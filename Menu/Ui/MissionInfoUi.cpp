/*
 * Shows one mission and one character as a set of text lines pinned to named joints of two model
 * parts. SetUp resolves the joint names to indices once; the setters then only store values and
 * string pointers. On each visible layout pass UpdateLayout turns the joints into screen points
 * and BuildLines rebuilds the whole line list, which DrawText prints. The title and subtitle
 * pointers are read again on each such pass, so their strings must stay alive while they are set.
 * The clear text takes its own path through m_clearFont, because it may scroll and must keep its
 * position between passes.
 */
#include "Menu/Ui/MissionInfoUi.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Scene/StageIntro.h"
#include "Menu/Ui/ExperienceBars.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/PictureIndex.h"

#include <cstdio>
#include <cstring>

namespace {

// The index here is the anchor number used throughout. The first kMissionAnchors names are looked
// up on the mission part and the rest on the character part, so a name can't move across that
// border without changing the count.
constexpr const char* kFontJointNames[CMissionInfoUiQVX::kAnchors] = {
    "j_font_diffculty",  "j_font_diffculty_button",  "j_font_timelimit",  "j_font_clear",
    "j_font_items",      "j_font_rank",              "j_font_diffculty_data", "j_font_timelimit_data",
    "j_font_clear_data", "j_font_char",              "j_font_LV",         "j_font_EXP",
    "j_font_HP",         "j_font_ATK",               "j_font_DFP",        "j_font_changeINFO_button",
    "j_font_changeINFO", "j_font_LVdata",            "j_font_EXPdata",    "j_font_HPdata",
    "j_font_ATKdata",    "j_font_DFPdata"};
// Entries 0 and 2 are the ones OnPartJointApplied scales.
constexpr const char* kGaugeJointNames[4] = {"j_EXP_top", "j_EXP_end", "j_getEXP_top", "j_getEXP_end"};
constexpr std::int32_t kMissionAnchors = 9;

// These values must match the order of kFontJointNames. The gaps, 10 to 14 and 19 to 21, are
// reached by counting on from kAtChara and kAtExpData.
enum : std::int32_t {
    kAtDifficulty,
    kAtDifficultyButton,
    kAtTimeLimit,
    kAtClear,
    kAtItems,
    kAtRank,
    kAtDifficultyData,
    kAtTimeLimitData,
    kAtClearData,
    kAtChara,
    kAtChangeButton = 15,
    kAtChange = 16,
    kAtLevelData = 17,
    kAtExpData = 18,
};

constexpr float kLabelColour[4] = {0.51f, 0.81f, 0.73f, 1.0f};
constexpr std::int32_t kClearWidth = 250;
constexpr std::uint32_t kJapanese = 5;

// A missing entry becomes a non-null string, so the result can go straight into a %s format.
const char* Text(std::int32_t table, std::int32_t id) {
    const char* text = Vyxlib::GetSystemText(table, id);
    return text != nullptr ? text : "";
}

} // namespace

void CMissionInfoUiQVX::FormatTimeLimit(char* out, std::size_t size, float seconds, std::uint32_t language,
                                        const char* minutes, const char* secondsWord, const char* none) {
    if (seconds <= 0.0f) {
        std::snprintf(out, size, "%s", none);
        return;
    }
    FormatMinutesSeconds(out, size, seconds, language, minutes, secondsWord);
}

std::int32_t CMissionInfoUiQVX::ItemTrack(std::int32_t mark, std::int32_t inMission, std::int32_t found) {
    // Found is tested first. With 3 in the mission and 1 found, mark 0 gives 2, marks 1 and 2 give
    // 1, and marks 3 and 4 give 0.
    return mark < found ? 2 : mark < inMission ? 1 : 0;
}

std::int32_t CMissionInfoUiQVX::NameText(std::int32_t chara, bool alternate) {
    // The alternate name needs both the request and a character that has a style byte: character 2
    // gives entry 125 then, otherwise 6. Entry 99, reached by character 95, is redirected to 2621.
    const std::int32_t entry = alternate && CGameCom::HasCharaStyleByte(chara) ? chara + 123 : chara + 4;
    return entry == 99 ? 2621 : entry;
}

void CMissionInfoUiQVX::ClearFields() {
    m_anchors = {};
    // -1 stands for a joint that was not found; UpdateLayout and ScaleExperienceBars both skip it.
    m_fontJoints.fill(-1);
    m_gaugeJoints.fill(-1);
    m_chara = m_level = m_experience = 0;
    m_vitality = m_attack = m_defence = m_levelEnd = 0;
    m_gauge = 0.0f;
    m_itemsInMission = m_itemsFound = 0;
    m_title = m_subtitle = m_clearText = nullptr;
    m_difficulty = 0;
    m_timeLimit = 0.0f;
    m_anchorsReady = 0;
    m_selectable = 0;
}

bool CMissionInfoUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // This wipes whatever the setters stored, so they must be called after SetUp. The joint
    // lookups below run even if the base failed; parts that are not ready simply get -1.
    ClearFields();
    for (std::int32_t k = 0; k < kAnchors; ++k) {
        // The part constants count from 0, as PlayAnim and GetPartInfo take them. The joint,
        // visibility, picture and readiness calls take a number one higher, hence the + 1 here and
        // elsewhere.
        const std::int32_t part = (k < kMissionAnchors ? kMissionPart : kCharaPart) + 1;
        m_fontJoints[static_cast<std::size_t>(k)] =
            IsCastPartReady(part) ? GetJointIndexByName(part, kFontJointNames[k]) : -1;
    }
    for (std::size_t k = 0; k < m_gaugeJoints.size(); ++k) {
        m_gaugeJoints[k] = IsCastPartReady(kCharaPart + 1) ? GetJointIndexByName(kCharaPart + 1, kGaugeJointNames[k])
                                                            : -1;
    }
    // Language 5 prints the clear text plainly; the others use the scrolling mode with the same
    // width.
    m_clearFont.SetText("", CGameCom::GetLanguage() == kJapanese ? MenuFont::kModePlain : MenuFont::kModeScroll,
                        kClearWidth);
    return ok;
}

void CMissionInfoUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, kMissionPart, 1.0f);
    PlayAnim(kUiTrackWait, true, kCharaPart, 1.0f);
    PlayAnim(kUiTrackWait, true, kMedalPart, 1.0f);
    // The item marks take their tracks from the counts stored now, so SetItems has to come before
    // Open, or ShowItems must be called again after it.
    ShowItems();
    m_firstFrame = 1;
}

void CMissionInfoUiQVX::StartLoop() {
    m_state = kUiWaiting;
    // The character part is not restarted, as its waiting loop has been running since Open.
    PlayAnim(kUiTrackWait, true, kMissionPart, 1.0f);
    PlayAnim(kUiTrackWait, true, kMedalPart, 1.0f);
}

void CMissionInfoUiQVX::Close() {
    m_state = kUiClosing;
    // Only the mission part plays a closing track; Update hides the panel once that track ends.
    PlayAnim(kUiTrackClose, false, kMissionPart, 1.0f);
}

void CMissionInfoUiQVX::OnPartJointApplied(std::int32_t castPart) {
    // The hook receives the higher-by-one part number; parts other than the character's have no
    // gauge joints to scale.
    if (castPart == kCharaPart + 1 && IsCastPartReady(castPart)) {
        ScaleExperienceBars(*this, castPart, m_gaugeJoints[0], m_gaugeJoints[2], m_gauge);
    }
}

void CMissionInfoUiQVX::Update(float frameFactor) {
    if (m_state == kUiHidden) {
        return;
    }
    switch (m_state) {
    case kUiOpening:
        // Animation advances before the end test, so the frame that finishes the opening track
        // also starts the loop, with no idle frame between them.
        UpdateAnim(frameFactor);
        if (!IsAnimPlaying(kMissionPart + 1)) {
            StartLoop();
        }
        break;
    case kUiClosing:
        UpdateAnim(frameFactor);
        if (!IsAnimPlaying(kMissionPart + 1)) {
            m_state = kUiHidden;
        }
        break;
    default:
        UpdateAnim(frameFactor);
        break;
    }
}

void CMissionInfoUiQVX::SetCharacter(std::int32_t chara) {
    m_chara = chara;
    m_level = m_experience = m_vitality = m_attack = m_defence = m_levelEnd = 0;
    m_gauge = 0.0f;
    SetPartPicture(kCharaPart + 1, 0, kPortraitFile, GetCharaIconTexIndex(chara));
    // A hostile save (a character past the table, a level past the rows) shows zeros and an empty gauge.
    if (chara < 0 || chara >= kPlayableCount) {
        return;
    }
    const std::uint32_t level = CGameCom::GetLevel(chara);
    // Dropping the top bit keeps the value non-negative once it is signed.
    m_experience = static_cast<std::int32_t>(CGameCom::GetExperience(chara) & 0x7FFFFFFFu);
    if (level > static_cast<std::uint32_t>(kLevelCap)) {
        return;
    }
    m_level = static_cast<std::int32_t>(level);
    const std::uint8_t* row = CGameCom::GetLevelRecord(chara, m_level);
    if (row == nullptr) {
        return;
    }
    // A level row starts with three 16-bit values, vitality, attack and defence, and holds at byte
    // 24 the 32-bit experience total that ends the level. They are copied out because a byte
    // pointer promises no alignment.
    std::int16_t values[3];
    std::memcpy(values, row, sizeof(values));
    m_vitality = values[0];
    m_attack = values[1];
    m_defence = values[2];
    std::uint32_t next = 0;
    std::memcpy(&next, row + 24, sizeof(next));
    m_levelEnd = static_cast<std::int32_t>(next & 0x7FFFFFFFu);
    // The last level has nothing to fill towards, so its gauge stays 0. Level 0 starts from 0
    // experience; later levels start where the row before them ends.
    if (m_level < kLevelCap) {
        std::uint32_t previous = 0;
        if (m_level > 0) {
            if (const std::uint8_t* before = CGameCom::GetLevelRecord(chara, m_level - 1); before != nullptr) {
                std::memcpy(&previous, before + 24, sizeof(previous));
            }
        }
        const auto exp = static_cast<std::uint32_t>(m_experience);
        // The subtraction is unsigned, so exp must be above previous or it would wrap, and equal
        // bounds would divide by zero. With previous 1000, next 3000 and exp 1500 the gauge is 500
        // / 2000 = 0.25. Experience beyond next is held at a full bar.
        if (next > 0 && exp > previous && next != previous) {
            m_gauge = static_cast<float>(exp - previous) / static_cast<float>(next - previous);
            m_gauge = m_gauge >= 1.0f ? 1.0f : m_gauge;
        }
    }
}

void CMissionInfoUiQVX::SetRankMedal(std::int8_t rank, std::int32_t difficulty, bool mark) {
    if (rank < 0) {
        // No medal, no clear mark beside it either: a mark alone would read as a clear.
        SetPartVisible(kMedalPart + 1, false);
        SetPartVisible(kClearMarkPart + 1, false);
        return;
    }
    // Shown again explicitly, since an earlier mission without a rank may have hidden it.
    SetPartVisible(kMedalPart + 1, true);
    SetPartPicture(kMedalPart + 1, 0, kMedalFile, GetRankStampTexIndex(rank, difficulty));
    SetPartVisible(kClearMarkPart + 1, mark);
}

void CMissionInfoUiQVX::ShowItems() {
    for (std::int32_t i = 0; i < kItemMarks; ++i) {
        // ItemTrack's result is itself the number of the looping track to play.
        PlayAnim(ItemTrack(i, m_itemsInMission, m_itemsFound), true, kFirstItemPart + i, 1.0f);
    }
}

void CMissionInfoUiQVX::SetClearText(const char* text) {
    // Only the pointer is kept; the string must still be valid when the next visible UpdateLayout
    // hands it to the font.
    m_clearText = text;
    m_clearChanged = 1;
}

CMissionInfoUiQVX::DrawLine* CMissionInfoUiQVX::AddLine(const char* text, const Anchor& at, std::int32_t font,
                                                        std::int32_t alignH) {
    // Null comes back for a null text or a full list, so callers that adjust the style must test
    // the result.
    if (m_drawLineCount >= m_drawLines.size() || text == nullptr) {
        return nullptr;
    }
    DrawLine& line = m_drawLines[m_drawLineCount++];
    // The entries are reused on each pass; without this reset a line would inherit the colour or
    // scale of the one that held the slot before. The text is copied, cut at 127 characters, which
    // lets BuildLines reuse one buffer for many lines.
    line = DrawLine{};
    std::snprintf(line.text, sizeof(line.text), "%s", text);
    line.place.x = at.x;
    line.place.y = at.y;
    line.style.slot = font;
    line.style.alignH = alignH;
    return &line;
}

void CMissionInfoUiQVX::BuildLines() {
    // With a title, a subtitle and a selectable difficulty the code below adds exactly 24 lines,
    // which is kMaxLines. One more line needs a larger limit, or the last one, the defence value,
    // is dropped.
    m_drawLineCount = 0;
    const auto anchor = [this](std::int32_t k) { return m_anchors[static_cast<std::size_t>(k)]; };
    // Finds a part's own text anchor. Without the part or the anchor the place keeps its default
    // of -100, -100.
    const auto textJoint = [this](std::int32_t part, std::int32_t which) {
        Anchor at;
        const UiPartInfo* info = GetPartInfo(part);
        if (info != nullptr && info->anchors[which] >= 0) {
            GetObjectScreenPos(part + 1, info->anchors[which], &at.x, &at.y);
        }
        return at;
    };
    const std::uint32_t language = CGameCom::GetLanguage();
    if (m_title != nullptr) {
        if (DrawLine* line = AddLine(m_title, textJoint(kMissionPart, 0), 2, 2)) {
            line->style.alignV = 2;
        }
    }
    const std::int32_t labels[5][2] = {
        {kAtDifficulty, 370}, {kAtTimeLimit, 372}, {kAtClear, 371}, {kAtItems, 373}, {kAtRank, 374}};
    for (const auto& label : labels) {
        if (DrawLine* line = AddLine(Text(1, label[1]), anchor(label[0]), 0, 0)) {
            std::memcpy(line->style.colour, kLabelColour, sizeof(kLabelColour));
        }
    }
    char buffer[128];
    if (m_selectable != 0) {
        Vyxlib::ReplaceButtonTag(Text(1, 375), buffer, sizeof(buffer), false);
        if (DrawLine* line = AddLine(buffer, anchor(kAtDifficultyButton), 0, 1)) {
            line->style.scaleX = line->style.scaleY = 0.75f;
        }
    }
    if (m_subtitle != nullptr) {
        if (DrawLine* line = AddLine(m_subtitle, textJoint(kMissionPart, 1), 0, 0)) {
            line->style.alignV = 0;
        }
    }
    // Anything outside 0 to 2 counts as 0, which keeps the text id below within 379 to 381. A
    // mission with a fixed difficulty shows text 378 at normal size instead.
    const std::int32_t difficulty = m_difficulty >= 0 && m_difficulty <= 2 ? m_difficulty : 0;
    if (DrawLine* line = AddLine(Text(1, m_selectable != 0 ? 379 + difficulty : 378), anchor(kAtDifficultyData), 0, 2)) {
        line->style.scaleX = line->style.scaleY = m_selectable != 0 ? 1.25f : 1.0f;
    }
    FormatTimeLimit(buffer, 64, m_timeLimit, language, Text(1, 11), Text(1, 12), Text(1, 13));
    AddLine(buffer, anchor(kAtTimeLimitData), 0, 2);
    // Texts 357 to 362 go to anchors 9 to 14: the character heading and the five labels that
    // follow it in kFontJointNames.
    for (std::int32_t k = 0; k < 6; ++k) {
        AddLine(Text(1, 357 + k), anchor(kAtChara + k), 0, 0);
    }
    AddLine(Text(1, 364), anchor(kAtChange), 0, 1);
    Vyxlib::ReplaceButtonTag(Text(1, 365), buffer, sizeof(buffer), false);
    if (DrawLine* line = AddLine(buffer, anchor(kAtChangeButton), 0, 1)) {
        line->style.scaleX = line->style.scaleY = 1.3f;
        line->place.x -= language >= 2 && language <= 4 ? 24.0f : 0.0f;
    }
    const bool alternate = CGameCom::GetCharaStyleByte(m_chara) != 0;
    AddLine(Text(2, NameText(m_chara, alternate)), textJoint(kCharaPart, 0), 0, 0);
    // Languages 0 and 1 put the word before the number, the others after it. Levels are stored
    // from 0, so a stored 49 is shown as 50.
    if (language == 0 || language == 1) {
        std::snprintf(buffer, sizeof(buffer), "%s%d", Text(1, 203), m_level + 1);
    } else {
        std::snprintf(buffer, sizeof(buffer), "%d%s", m_level + 1, Text(1, 414));
    }
    AddLine(buffer, anchor(kAtLevelData), 0, 1);
    // Same order as anchors 18 to 21, so the loop can count on from kAtExpData.
    const std::int32_t values[4] = {m_experience, m_vitality, m_attack, m_defence};
    for (std::int32_t k = 0; k < 4; ++k) {
        std::snprintf(buffer, sizeof(buffer), "%d", values[k]);
        AddLine(buffer, anchor(kAtExpData + k), 0, 1);
    }
}

void CMissionInfoUiQVX::UpdateLayout() {
    const bool active = m_state != kUiHidden;
    if (active) {
        CUiBase::UpdateLayout();
        for (std::int32_t k = 0; k < kAnchors; ++k) {
            const std::int32_t joint = m_fontJoints[static_cast<std::size_t>(k)];
            Anchor& at = m_anchors[static_cast<std::size_t>(k)];
            // Back to the off-screen default first, so a missing joint keeps no old position.
            at = Anchor{};
            if (joint >= 0) {
                GetObjectScreenPos((k < kMissionAnchors ? kMissionPart : kCharaPart) + 1, joint, &at.x, &at.y);
            }
        }
        m_anchorsReady = 1;
        BuildLines();
        // Setting the same text again keeps the copy but restarts the scroll; between settings it runs on.
        if (m_clearChanged != 0) {
            m_clearFont.SetTextIfChanged(m_clearText != nullptr ? m_clearText : "", true);
            m_clearFont.SetWidth(kClearWidth);
            m_clearChanged = 0;
        }
        m_clearAt = m_anchors[kAtClearData];
        m_drawClear = m_clearText != nullptr ? 1 : 0;
    }
    // No text in the open animation's first 3 frames.
    const bool early = GetPartTrack(kMissionPart) == kUiTrackOpen && GetAnimFrame(kMissionPart + 1) < 3.0f &&
                       IsCastPartReady(kMissionPart + 1);
    // Worked out even while hidden: the lines are then left as they were, and this flag is what
    // stops DrawText from printing them.
    m_drawShown = active && m_anchorsReady != 0 && !early ? 1 : 0;
}

void CMissionInfoUiQVX::DrawText() {
    if (m_drawShown == 0) {
        return;
    }
    for (std::size_t k = 0; k < m_drawLineCount; ++k) {
        PrintAtAnchor(m_drawLines[k].text, m_drawLines[k].place, m_drawLines[k].style);
    }
    if (m_drawClear != 0) {
        // The font object holds the scroll state, so this text is printed through it rather than
        // as a DrawLine.
        Vyxlib::CFontParam param;
        InitFontParam(&param);
        param.m_fX = m_clearAt.x;
        param.m_fY = m_clearAt.y;
        param.m_fScaleX = param.m_fScaleY = 1.0f;
        param.m_Color[0] = param.m_Color[1] = param.m_Color[2] = param.m_Color[3] = 1.0f;
        param.m_iAlignH = 2;
        param.m_iAlignV = 2;
        m_clearFont.Print(param, 0);
    }
}
