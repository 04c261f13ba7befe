/*
 * Runs the 2-D layouts around the hub room: a menu with the shown character's status, a money
 * panel, a background, a school seal, and two beach selectors. Setters and Update change the shown
 * values and start tracks. UpdateLayout projects joints to screen places and copies the values,
 * and DrawText prints from those copies, skipping what has no place. Layout indices, as PlayAnim
 * and GetPartTrack take them, are one below the cast part numbers that IsAnimPlaying,
 * SetPartVisible and the joint lookups take, hence the many + 1. In the ring, PadInput starts a
 * track and Update acts on the choice once that track has ended.
 */
#include "Menu/Ui/RoomMenuUi.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr FileId kFacePictures = 627;
constexpr FileId kSchoolPictures = 633;

constexpr const char* kTextObjectNames[CRoomMenuUiQVX::kTextObjectCount] = {
    "j_font_char",    "j_font_LV",     "j_font_EXP",        "j_font_HP",
    "j_font_ATK",     "j_font_DFP",    "j_font_changeINFO", "j_font_LVdata",
    "j_font_EXPdata", "j_font_HPdata", "j_font_ATKdata",    "j_font_DFPdata"};

// Characters with a second style whose name has its own entry.
bool HasStyleName(std::int32_t chara) {
    return chara == 11 || chara == 13 || chara == 17 || chara == 21;
}

// Copies the bytes instead of casting the pointer, because a field in a raw table row need not be
// aligned for its type.
std::int16_t ReadI16(const std::uint8_t* p) {
    std::int16_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// A level row: base vitality at +0, attack at +6, defence at +8, the experience the level needs at +24.
struct LevelRow {
    std::int32_t vitality = 0, attack = 0, defence = 0, need = 0;
};
// A missing record yields a row of zeros, so callers need no null check; a zero need in turn gives
// an empty gauge.
LevelRow ReadLevelRow(std::int32_t chara, std::int32_t level) {
    LevelRow row;
    if (const std::uint8_t* r = CGameCom::GetLevelRecord(chara, level); r != nullptr) {
        row.vitality = ReadI16(r);
        row.attack = ReadI16(r + 6);
        row.defence = ReadI16(r + 8);
        // Capped before the signed cast: 0x80000000 becomes 2147483647 and not a negative need.
        row.need = static_cast<std::int32_t>(std::min<std::uint32_t>(ReadU32(r + 24), 0x7FFFFFFF));
    }
    return row;
}

// Alignments of the font parameters: 0 left/top, 2 centre.
void Print(std::int32_t slot, const char* text, const float at[2], const float colour[4], std::int32_t alignH,
           std::int32_t alignV) {
    // An x of -100 or less means "no place", the value PlaceOf leaves when the joint or the part
    // is missing. Text whose joint is projected that far left is skipped as well.
    if (text == nullptr || text[0] == 0 || at[0] <= -100.0f || !Vyxlib::IsFontSlotDrawReady(slot)) {
        return;
    }
    // The slot has to be selected first, since the check below looks at the current font.
    Vyxlib::SelectFont(slot);
    if (Vyxlib::GetCurrentFont() == nullptr) {
        return;
    }
    Vyxlib::CFontParam param;
    // Fills the whole parameter block with defaults, so it has to come before the colour, scale,
    // alignment and place set below.
    InitFontParam(&param);
    Vyxlib::SetTextColor(param.m_Color, colour[0], colour[1], colour[2], colour[3]);
    param.m_fScaleX = param.m_fScaleY = 1.0f;
    param.m_iAlignH = alignH;
    param.m_iAlignV = alignV;
    param.m_fX = at[0];
    param.m_fY = at[1];
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::FontPrintParam(text, &param, &device);
}

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The projected place of joint `joint` of cast part c, (-100, -100) without one.
void PlaceOf(CUiBase& ui, std::int32_t c, std::int32_t joint, std::array<float, 2>& out) {
    // Set before the test, so a place from an earlier frame can't survive once the joint or part
    // is gone.
    out = {-100.0f, -100.0f};
    if (joint >= 0 && ui.IsPartsCreated(c)) {
        ui.GetObjectScreenPos(c, joint, &out[0], &out[1]);
    }
}

// Turns a missing entry into an empty string, which Print drops and the "%s" formats accept.
const char* Text(std::int32_t table, std::int32_t entry) {
    const char* text = Vyxlib::GetSystemText(table, entry);
    return text != nullptr ? text : "";
}

} // namespace

void FollowSelectTracks(CUiBase& ui, std::int32_t first, std::int32_t count) {
    for (std::int32_t k = first; k < first + count; ++k) {
        const std::int32_t track = ui.GetPartTrack(k);
        // The track is asked by layout index and the animation by cast part, k + 1. Starting the
        // loop changes the part's track, so the condition fails in the next frame and the loop
        // isn't restarted over and over.
        if ((track == kUiTrackSelect || track == kUiTrackDeselect) && !ui.IsAnimPlaying(k + 1)) {
            ui.PlayAnim(track == kUiTrackSelect ? kUiTrackSelected : kUiTrackWait, true, k, 1.0f);
        }
    }
}

float RoomMenuGaugeRatio(std::int32_t level, std::int32_t experience, std::int32_t levelNeed,
                         std::int32_t nextNeed) {
    // The last test also keeps the divisor below positive. Experience at or past the next need
    // gives an empty bar, not a full one.
    if (level >= CRoomMenuUiQVX::kLevelCap || nextNeed <= 0 || experience >= nextNeed ||
        nextNeed <= levelNeed) {
        return 0.0f;
    }
    // With needs 100 and 300 and experience 150 this is 50 / 200 = 0.25. Experience below the
    // level's own need goes negative and is clamped to 0.
    const float ratio = static_cast<float>(experience - levelNeed) / static_cast<float>(nextNeed - levelNeed);
    return std::clamp(ratio, 0.0f, 1.0f);
}

void FormatMenuNumber(char* out, std::size_t size, std::int32_t value, const char* unit,
                      std::uint32_t language) {
    // Passing a null pointer to "%s" is undefined, so a missing unit prints as nothing.
    if (unit == nullptr) {
        unit = "";
    }
    if (language <= 1) {
        std::snprintf(out, size, "%s%d", unit, value);
    } else {
        std::snprintf(out, size, "%d%s", value, unit);
    }
}

void FormatMenuMoney(char* out, std::size_t size, std::uint32_t money, const char* unit) {
    // The cap is applied while the value is still unsigned: 4,000,000,000 prints as 99999999,
    // where a plain cast to int would turn negative.
    std::snprintf(out, size, "%s%d", unit != nullptr ? unit : "",
                  static_cast<std::int32_t>(std::min(money, kMenuMoneyMax)));
}

// A count of 0, which SetFace passes when the pack isn't built, rejects every index. The failure
// is logged at each call.
std::int32_t RoomMenuFacePicture(std::int32_t chara, std::int32_t pictureCount) {
    const std::int32_t picture = CGameCom::GetFacePictureIndex(chara);
    if (picture < 0 || picture >= pictureCount) {
        platform::os::DebugPrint("CRoomMenuUiQVX: character %d's face picture %d is not among the %d of "
                                 "texture pack %d: no face shown\n",
                                 chara, picture, pictureCount, kFacePictures);
        return -1;
    }
    return picture;
}

BeachRing RotateBeachRing(BeachRing ring, std::int32_t direction) {
    // Directions other than 1 and 2 leave the ring as it is; RotateIcons(0) uses this to bind the
    // icons again without a turn.
    const std::int32_t step = direction == 1 ? -1 : direction == 2 ? 1 : 0;
    // C++ gives a negative remainder for a negative value, so 7 is added before the second one: -1
    // becomes 6, and 7 becomes 0.
    const auto wrap = [](std::int32_t v) { return ((v % 7) + 7) % 7; };
    ring.ringIndex = wrap(ring.ringIndex + step);
    ring.highlight = wrap(ring.highlight + step);
    return ring;
}

// From the opening ring {4, 0}, joints 0..6 get parts 7, 8, 9, 3, 4, 5, 6. Joint 3 holds the
// highlighted icon, as (ringIndex + 3) % 7 equals highlight, and a turn moves both indices by the
// same step.
std::int32_t BeachRingIconPart(const BeachRing& ring, std::int32_t k) {
    return CBeachMenuUi::kFirstIconPart + (ring.ringIndex + k) % CBeachMenuUi::kIconCount;
}

// --- room menu ---

bool CRoomMenuUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    // Cleared before the base set-up, so a failed or repeated set-up leaves no joint indices of an
    // earlier model.
    m_textObjects.fill(-1);
    m_gaugeObjects[0] = m_gaugeObjects[1] = -1;
    if (!CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts)) {
        return false;
    }
    const std::int32_t c = kStatusPart + 1;
    if (IsPartsCreated(c)) {
        for (std::int32_t k = 0; k < kTextObjectCount; ++k) {
            m_textObjects[static_cast<std::size_t>(k)] = GetJointIndexByName(c, kTextObjectNames[k]);
        }
        m_gaugeObjects[0] = GetJointIndexByName(c, "j_EXP_top");
        m_gaugeObjects[1] = GetJointIndexByName(c, "j_getEXP_top");
    }
    return true;
}

// Steps the states itself instead of calling the base Update. Each handled state goes on to
// UpdateAnim, while any other state returns and leaves the animations still.
void CRoomMenuUiQVX::Update(float f) {
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
        break;
    case kUiWaiting:
        // Runs before UpdateAnim, so a select track that ends in this frame gets its loop in the
        // next one.
        FollowSelectTracks(*this, 1, kItemCount);
        break;
    case kUiClosing:
        if (StepClosing()) {
            m_closing = 0;
        }
        break;
    default:
        return;
    }
    UpdateAnim(f);
}

void CRoomMenuUiQVX::ApplyPartJointTransform(std::int32_t c) {
    // The base transform comes first and the gauge scales are set on top of it.
    CUiBase::ApplyPartJointTransform(c);
    if (c != kStatusPart + 1 || !IsPartsCreated(c)) {
        return;
    }
    // The gauge grows along x with the ratio; the gained-experience bar stays empty.
    const float scales[2] = {m_gauge, 0.0f};
    for (int g = 0; g < 2; ++g) {
        if (m_gaugeObjects[g] >= 0) {
            SetPartsJointScale(c, m_gaugeObjects[g], {scales[g], 1.0f, 1.0f, 1.0f});
        }
    }
}

// Items 0..7 are layout parts 1..8; other values are ignored. This starts the one-shot track, and
// FollowSelectTracks goes on with the loop while the menu is waiting.
void CRoomMenuUiQVX::SelectItem(std::int32_t item) {
    if (item >= 0 && item < kItemCount) {
        PlayAnim(kUiTrackSelect, false, item + 1, 1.0f);
    }
}

void CRoomMenuUiQVX::DeselectItem(std::int32_t item) {
    if (item >= 0 && item < kItemCount) {
        PlayAnim(kUiTrackDeselect, false, item + 1, 1.0f);
    }
}

void CRoomMenuUiQVX::SetChara(std::int32_t chara) {
    m_chara = chara;
    // Everything is reset before the range check, so an unplayable character shows zeros and an
    // empty gauge, not the previous character's values. The face is left as it was in that case.
    m_level = m_experience = m_vitality = m_attack = m_defence = m_nextNeed = 0;
    m_gauge = 0.0f;
    if (chara < 0 || chara >= kPlayableCount) {
        return;
    }
    const CharaRecord& record = GetGameWork().chara[chara];
    // Levels count from 0 and are held at 49, which DrawText shows as 50.
    m_level = static_cast<std::int32_t>(std::min<std::uint32_t>(record.level, kLevelCap));
    m_experience = static_cast<std::int32_t>(std::min<std::uint32_t>(record.experience, kMenuMoneyMax));
    const LevelRow row = ReadLevelRow(chara, m_level);
    m_vitality = row.vitality;
    m_attack = row.attack;
    m_defence = row.defence;
    // Without a next row the need stays 0, and RoomMenuGaugeRatio answers that with an empty
    // gauge.
    m_nextNeed = m_level + 1 < kLevelCap ? ReadLevelRow(chara, m_level + 1).need : 0;
    m_gauge = RoomMenuGaugeRatio(m_level, m_experience, row.need, m_nextNeed);
    // The render worker may be drawing the old face now: the picture changes in the sync walk.
    m_faceWanted = chara;
}

// Call it from the sync walk, as UpdateLayout does, because it changes a picture the render worker
// may be drawing.
void CRoomMenuUiQVX::SetFace(std::int32_t chara) {
    const std::int32_t c = kFacePart + 1;
    const Vyxlib::CTexture* pack =
        CResManager::IsBuilt(kFacePictures) ? CResManager::GetTexture(kFacePictures, 0) : nullptr;
    const std::int32_t picture = RoomMenuFacePicture(chara, pack != nullptr ? pack->GetImageCount() : 0);
    // The old flag is kept so that the part is made visible again only when it was hidden here for
    // want of a face. Otherwise its visibility is left alone.
    const bool wasMissing = m_faceMissing;
    // A picture past the pack would bind nothing and show whatever the slot held last.
    m_faceMissing = picture < 0;
    if (m_faceMissing) {
        SetPartVisible(c, false);
        return;
    }
    SetPartPicture(c, FindPictureSlot(c, "face"), kFacePictures, picture);
    if (wasMissing) {
        SetPartVisible(c, true);
    }
}

// Takes the layout index, so it compares with kFacePart itself, where SetFace uses the cast part
// kFacePart + 1.
bool CRoomMenuUiQVX::IsPartHidden(std::int32_t layoutIndex) {
    return layoutIndex == kFacePart && m_faceMissing;
}

// The emblem is a picture slot of the same part as the face, so it disappears too while the face
// is missing.
void CRoomMenuUiQVX::SetSchool(std::int32_t school) {
    const std::int32_t c = kFacePart + 1;
    SetPartPicture(c, FindPictureSlot(c, "emblem"), kSchoolPictures, school);
}

void CRoomMenuUiQVX::UpdateLayout() {
    if (m_faceWanted >= 0) {
        SetFace(m_faceWanted);
        // Marks the request as served, so the picture is bound once for each SetChara and not at
        // every sync.
        m_faceWanted = -1;
    }
    for (std::int32_t k = 0; k < kTextObjectCount; ++k) {
        PlaceOf(*this, kStatusPart + 1, m_textObjects[static_cast<std::size_t>(k)],
                m_textPos[static_cast<std::size_t>(k)]);
    }
    for (std::int32_t item = 0; item < kItemCount; ++item) {
        // An item without part info gets joint -1, so PlaceOf puts it at -100 and its label isn't
        // printed.
        const UiPartInfo* part = GetPartInfo(item + 1);
        PlaceOf(*this, item + 2, part != nullptr ? part->anchors[0] : -1,
                m_itemPos[static_cast<std::size_t>(item)]);
    }
    // Copied as one block at the sync point, so DrawText never mixes the values of two characters
    // when SetChara runs during a draw.
    m_drawShown = {m_chara, m_level, m_experience, m_vitality, m_attack, m_defence, CGameCom::GetLanguage(),
                   false};
    CUiBase::UpdateLayout();
}

void CRoomMenuUiQVX::DrawText() {
    // Tests the draw side's state, not m_state, which the update worker may be changing at the
    // same time.
    if (m_drawState == kUiHidden) {
        return;
    }
    for (std::int32_t item = 0; item < kItemCount; ++item) {
        // The first seven labels are consecutive, entries 343..349 of table 1; the eighth comes
        // from table 0.
        const char* label = item < 7 ? Text(1, 343 + item) : Text(0, 1202);
        Print(0, label, m_itemPos[static_cast<std::size_t>(item)].data(), kWhite, 0, 2);
    }
    for (std::int32_t k = 0; k < 6; ++k) {
        Print(0, Text(1, 357 + k), m_textPos[static_cast<std::size_t>(k)].data(), kWhite, 0, 2);
    }
    const Shown& s = m_drawShown;
    if (s.chara < 0) {
        return;
    }
    std::int32_t nameEntry = s.chara + 4;
    if (HasStyleName(s.chara) && s.styleSwitch) {
        nameEntry = s.chara + 123;
    }
    // Character 95 lands on entry 99 (95 + 4), and its name is taken from entry 2621 instead.
    if (nameEntry == 99) {
        nameEntry = 2621;
    }
    Print(0, Text(2, nameEntry), m_textPos[6].data(), kWhite, 0, 2);
    char line[64];
    // The stored level counts from 0, so 1 is added for display. The unit text differs with its
    // position: entry 203 stands before the number in languages 0 and 1, entry 413 after it in the
    // others.
    FormatMenuNumber(line, sizeof(line), s.level + 1, Text(1, s.language <= 1 ? 203 : 413), s.language);
    Print(0, line, m_textPos[7].data(), kWhite, 0, 2);
    const std::int32_t values[4] = {s.experience, s.vitality, s.attack, s.defence};
    for (int v = 0; v < 4; ++v) {
        std::snprintf(line, sizeof(line), "%d", values[v]);
        Print(0, line, m_textPos[static_cast<std::size_t>(8 + v)].data(), kWhite, 0, 2);
    }
}

// --- money ---

bool CRoomMenuMonayUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                                bool drawSideTexts) {
    // Places found on an earlier model don't count; DrawText prints nothing until UpdateLayout has
    // projected the new ones.
    m_placed = 0;
    return CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
}

void CRoomMenuMonayUiQVX::Update(float f) {
    if (IsActive()) {
        CUiBase::Update(f);
    }
}

void CRoomMenuMonayUiQVX::UpdateLayout() {
    // While the panel is inactive the last places are kept and m_placed stays set, but the money
    // and the count below are still refreshed.
    if (IsActive() && IsPartsCreated(1)) {
        const UiPartInfo* part = GetPartInfo(0);
        // The first anchor carries the money, the second the collect count.
        for (int k = 0; k < 2; ++k) {
            std::array<float, 2> at{};
            PlaceOf(*this, 1, part != nullptr ? part->anchors[k] : -1, at);
            m_pos[k][0] = at[0];
            m_pos[k][1] = at[1];
        }
        m_placed = 1;
    }
    m_drawPlaced = m_placed;
    const GameWork& work = GetGameWork();
    m_drawMoney = work.money;
    m_drawCollect = work.collectCount;
    m_drawLanguage = CGameCom::GetLanguage();
    CUiBase::UpdateLayout();
}

void CRoomMenuMonayUiQVX::DrawText() {
    if (m_drawState == kUiHidden || m_drawPlaced == 0) {
        return;
    }
    char line[64];
    FormatMenuMoney(line, sizeof(line), m_drawMoney, Text(1, 396));
    Print(0, line, m_pos[0], kWhite, 0, 2);
    // Unlike the money, the count has no unit in languages 0 and 1; in the others the unit follows
    // the number.
    if (m_drawLanguage <= 1) {
        std::snprintf(line, sizeof(line), "%d", static_cast<std::int32_t>(m_drawCollect));
    } else {
        std::snprintf(line, sizeof(line), "%d%s", static_cast<std::int32_t>(m_drawCollect), Text(1, 350));
    }
    Print(0, line, m_pos[1], kWhite, 0, 2);
}

// --- background and seal ---

void CRoomMenuBgUiQVX::Update(float f) {
    if (IsActive()) {
        CUiBase::Update(f);
    }
}

void CRoomMenuBgUiQVX::Draw() {
    if (m_drawState == kUiHidden) {
        return;
    }
    // The 2-D state of the renderer is the base draw's own on this platform: nothing to switch.
    CUiBase::Draw();
}

void CRoomSchoolSealQVX::Update(float f) {
    if (IsActive()) {
        CUiBase::Update(f);
    }
}

// The school number is used directly as the picture index in the pack, so it has to be one of its
// pictures.
void CRoomSchoolSealQVX::SetSchool(std::int32_t school) {
    m_school = school;
    SetPartPicture(kSealPart, FindPictureSlot(kSealPart, "emblem"), kSchoolPictures, school);
}

// --- the icon ring ---

void CBeachMenuUi::Init() {
    CUiBase::Init();
    m_decided = -1;
    m_inputOn = 1;
    m_hidden = 0;
    m_decidedWithY = 0;
}

void CBeachMenuUi::Exit() {
    CUiBase::Exit();
    m_ring = {};
    m_decided = -1;
    // With m_inputOn at 0, PadInput answers nothing but START until Init or Open turns input on
    // again.
    m_hidden = m_inputOn = m_decidedWithY = 0;
}

void CBeachMenuUi::PlayAll(std::int32_t track, bool loop) {
    PlayAnim(track, loop, -1, 1.0f);
}

// True also needs the part to be still on that track, so an ended animation counts until another
// track replaces it.
bool CBeachMenuUi::IsTrackEnded(std::int32_t k, std::int32_t track) {
    return GetPartTrack(k) == track && !IsAnimPlaying(k + 1);
}

void CBeachMenuUi::Open() {
    m_ring = {4, 0};
    m_decided = -1;
    m_inputOn = 1;
    // Has to precede the open track, because RotateIcons resets the icons' animations.
    RotateIcons(0);
    m_state = kUiOpening;
    m_firstFrame = 1;
    PlayAll(kUiTrackOpen, false);
}

void CBeachMenuUi::Close() {
    m_state = kUiClosing;
    PlayAll(kUiTrackClose, false);
}

void CBeachMenuUi::StartLoop() {
    m_state = kUiWaiting;
    PlayAll(kUiTrackWait, true);
    // Comes after the plain loop, which was started on all parts and would otherwise replace the
    // highlighted icon's selected loop.
    PlayAnim(kUiTrackSelected, true, m_ring.highlight + 2, 1.0f);
}

void CBeachMenuUi::RotateIcons(std::int32_t direction) {
    m_ring = RotateBeachRing(m_ring, direction);
    for (std::int32_t k = 0; k < kIconCount; ++k) {
        ResetAnim(kFirstIconPart + k);
    }
    // The ring has already turned at this point; only the binding needs part 1, whose joints carry
    // the icons.
    if (!IsPartsCreated(1)) {
        return;
    }
    char joint[16];
    for (std::int32_t k = 0; k < kIconCount; ++k) {
        const std::int32_t part = BeachRingIconPart(m_ring, k);
        std::snprintf(joint, sizeof(joint), "j_bch_icn%02d", k);
        SetPartVisible(part + 1, true);
        SetPartsAttach(part + 1, 1, 1, static_cast<std::int16_t>(GetJointIndexByName(1, joint)));
    }
}

// Starts tracks and sets flags but doesn't turn the ring for left or right. Update does that when
// part 0's turn track has ended. True means the input was used.
bool CBeachMenuUi::PadInput() {
    const Vyxlib::CPad pad(0);
    // Handled before the m_inputOn test, so START still hides and shows the ring after a decision.
    if ((pad.m_pressed & Vyxlib::kPadStart) != 0) {
        m_hidden = m_hidden != 0 ? 0 : 1;
        if (m_hidden != 0) {
            PlayAll(kUiTrackClose, false);
        } else {
            m_state = kUiOpening;
            PlayAll(kUiTrackOpen, false);
        }
        return true;
    }
    // Part 0 leaves its wait track while it opens, closes or turns, so a second turn can't start
    // before the first has ended.
    if (m_inputOn == 0 || GetPartTrack(0) != kUiTrackWait) {
        return false;
    }
    const std::int32_t highlighted = m_ring.highlight + 2;
    // The repeat bits let a held button keep turning. Right plays the deselect track on part 0,
    // which Update reads as direction 2, one step forward; left plays the select track, one step
    // back.
    if ((pad.m_repeat & (Vyxlib::kPadRight | Vyxlib::kPadR1)) != 0) {
        PlayAnim(kUiTrackWait, true, highlighted, 1.0f);
        PlayAnim(kUiTrackDeselect, false, 0, 1.0f);
        return true;
    }
    if ((pad.m_repeat & (Vyxlib::kPadLeft | Vyxlib::kPadL1)) != 0) {
        PlayAnim(kUiTrackWait, true, highlighted, 1.0f);
        PlayAnim(kUiTrackSelect, false, 0, 1.0f);
        return true;
    }
    if ((pad.m_pressed & (Vyxlib::kPadCross | Vyxlib::kPadTriangle)) != 0) {
        PlayAnim(kUiTrackDecide, false, highlighted, 1.0f);
        RequestUiSe(kUiSeDecide);
        // Locks further choices while the decide track plays. Update sets m_decided when it ends,
        // so the chosen icon is known some frames after the press.
        m_inputOn = 0;
        m_decidedWithY = (pad.m_pressed & Vyxlib::kPadTriangle) != 0 ? 1 : 0;
        return true;
    }
    if ((pad.m_pressed & Vyxlib::kPadCircle) != 0) {
        // -2 reports a cancel at once, without waiting for an animation; -1 means nothing is
        // decided yet and 0..6 is the decided icon.
        m_decided = -2;
        RequestUiSe(kUiSeCancel);
        return true;
    }
    if ((pad.m_pressed & Vyxlib::kPadSquare) != 0) {
        // Returns to the opening arrangement. The icons are bound again before StartLoop, since
        // the binding resets their animations.
        m_ring = {4, 0};
        RotateIcons(0);
        StartLoop();
        RequestUiSe(kUiSeCancel);
        return true;
    }
    return false;
}

void CBeachMenuUi::Update(float f) {
    if (m_state == kUiHidden) {
        return;
    }
    const std::int32_t highlighted = m_ring.highlight + 2;
    if (IsTrackEnded(highlighted, kUiTrackDecide)) {
        m_decided = m_ring.highlight;
    }
    const Vyxlib::CPad pad(0);
    constexpr std::uint32_t kDirections = 0x0002 | 0x0008 | 0x0100 | 0x0200;
    const bool held = (pad.m_held & kDirections) != 0;
    if (IsTrackEnded(0, kUiTrackSelect) || IsTrackEnded(0, kUiTrackDeselect)) {
        // Reads part 0's track, so it has to run before the next line puts that part back on its
        // wait track.
        RotateIcons(GetPartTrack(0) == kUiTrackSelect ? 1 : 2);
        PlayAnim(kUiTrackWait, true, 0, 1.0f);
        // While a direction is held the new icon isn't lit, as another turn may follow. The branch
        // below lights it once the button is released.
        if (!held) {
            // Uses m_ring.highlight afresh, because the local highlighted still names the icon
            // from before the turn.
            PlayAnim(kUiTrackSelected, true, m_ring.highlight + 2, 1.0f);
        }
    } else if (m_state == kUiWaiting && GetPartTrack(0) == kUiTrackWait && !held) {
        const std::int32_t track = GetPartTrack(highlighted);
        // The decide track is spared, or the selected loop would cut it off and the decision would
        // never be reported.
        if (track != kUiTrackSelected && track != kUiTrackDecide) {
            PlayAnim(kUiTrackSelected, true, highlighted, 1.0f);
        }
    }
    CUiBase::Update(f);
}

// --- the small selector ---

void CBeachMenuUiQVX::Init() {
    CUiBase::Init();
    m_value = -1;
    m_entry = -1;
}

void CBeachMenuUiQVX::Exit() {
    CUiBase::Exit();
    m_value = 0;
    m_entry = 0;
}

void CBeachMenuUiQVX::Open() {
    CUiBase::Open();
    // Hidden again after the base open, so an entry appears only through a SelectEntry made after
    // Open.
    HideEntries();
}

void CBeachMenuUiQVX::Close() {
    CUiBase::Close();
    HideEntries();
}

// Shows one entry without hiding those shown earlier; HideEntries has to run first when a single
// entry should be visible.
void CBeachMenuUiQVX::SelectEntry(std::int32_t entry) {
    m_entry = static_cast<std::int8_t>(entry);
    SetPartVisible(entry + 2 + 1, true);
    PlayAnim(kUiTrackSelect, false, entry + 1, 1.0f);
}

void CBeachMenuUiQVX::HideEntries() {
    for (std::int32_t k = 2; k <= 8; ++k) {
        SetPartVisible(k + 1, false);
    }
}
