/*
 * Runs and draws the mission result screen, the point gauge screen and the medal, bonus and unlock
 * windows. Setters and Open prepare a screen's content. Update then steps it through opening,
 * waiting and closing, and WaitStep holds the work done while it stays open. UpdateLayout copies
 * the values and projected places into m_draw, and DrawText prints from that copy, so a value that
 * is not copied there does not reach the screen. Scrolling texts live in MenuFont printers, which
 * UpdateLayout fills and DrawText prints.
 */
#include "Menu/Ui/ResultUi.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/TaskCommon.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PictureIndex.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using platform::os::DebugPrint;

// Part numbers as SetPartVisible, SetPartPicture and IsPartsCreated take them. PlayAnim counts one
// lower: the stamp is part 8 here and is animated as 7, the mark is part 9 and is animated as 8.
constexpr std::int32_t kCastMain = 1;
constexpr std::int32_t kCastChara = 2;
constexpr std::int32_t kCastStamp = 8;
constexpr std::int32_t kCastMark = 9;
constexpr std::int32_t kClearWidth = 250;

// The order is the index DrawText uses: 0 to 4 and 5 to 9 are the two label columns, 10 to 12 the
// difficulty, time limit and clear condition, 13 to 17 the five records. A name put in the middle
// shifts all the later ones. The strings are looked up as spelled here, "diffculty" included.
constexpr const char* kJointNamesA[CResultUiQVX::kJointsA] = {
    "j_font_diffculty",  "j_font_timelimit", "j_font_clear",          "j_font_items",
    "j_font_rank",       "j_font_kill",      "j_font_combo",          "j_font_damage",
    "j_font_time",       "j_font_getexp",    "j_font_diffculty_data", "j_font_timelimit_data",
    "j_font_clear_data", "j_font_killDATA",  "j_font_comboDATA",      "j_font_damageDATA",
    "j_font_timeDATA",   "j_font_getexpDATA"};
// Entries 0 to 5 place the labels, 7 the level, and 8 to 11 the experience and the three level
// parameters, in the order of the values array in DrawText.
constexpr const char* kJointNamesB[CResultUiQVX::kJointsB] = {
    "j_font_char",    "j_font_LV",     "j_font_EXP",        "j_font_HP",
    "j_font_ATK",     "j_font_DFP",    "j_font_changeINFO", "j_font_LVdata",
    "j_font_EXPdata", "j_font_HPdata", "j_font_ATKdata",    "j_font_DFPdata"};
constexpr const char* kJointNamesC[CResultUiQVX::kJointsC] = {"j_EXP_top", "j_EXP_end", "j_getEXP_top",
                                                              "j_getEXP_end"};

// Sounds of the rank 0..4 and the character's voice for it.
constexpr SoundId kRankSounds[5] = {0x1001e, 0x1001d, 0x1001c, 0x1001b, 0x1001f};
constexpr std::int32_t kRankVoices[5] = {21, 20, 19, 18, 22};

constexpr float kGold[4] = {1.0f, 0.68f, 0.0f, 1.0f};
constexpr float kMint[4] = {0.51f, 0.81f, 0.73f, 1.0f};
constexpr float kPale[4] = {0.9f, 1.0f, 1.0f, 1.0f};
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// A joint of a cast part on screen; (-100, -100) without the joint.
UiAnchorPlace JointPlace(CUiBase& ui, std::int32_t castPart, std::int32_t joint) {
    // Without a joint the defaults of UiAnchorPlace are returned, so callers can lay out every
    // text without checking for -1.
    UiAnchorPlace place;
    if (joint >= 0 && ui.IsPartsCreated(castPart)) {
        ui.GetObjectScreenPos(castPart, joint, &place.x, &place.y);
        (void)ui.GetObjectScale(castPart, joint, &place.scaleX, &place.scaleY);
    }
    return place;
}

// Asks for the joint only once the part exists, so this must run after the base SetUp has created
// the parts. -1 stands for both "no part" and "no joint".
std::int32_t FindJoint(CUiBase& ui, std::int32_t castPart, const char* name) {
    return ui.IsPartsCreated(castPart) ? ui.GetJointIndexByName(castPart, name) : -1;
}

// A scale of 0 keeps the anchor's own scale on both axes; a positive one replaces both. The page's
// alpha multiplies the colour's alpha, so a fading page fades its texts too.
void Print(const char* text, const UiAnchorPlace& at, std::int32_t slot, const float colour[4],
           std::int32_t alignH, std::int32_t alignV, float alpha, float scale = 0.0f) {
    UiTextStyle style;
    style.slot = slot;
    std::copy(colour, colour + 3, style.colour);
    style.colour[3] = colour[3] * alpha;
    style.alignH = alignH;
    style.alignV = alignV;
    style.scaleX = scale > 0.0f ? scale : at.scaleX;
    style.scaleY = scale > 0.0f ? scale : at.scaleY;
    PrintAtAnchor(text, at, style);
}

// A negative entry gives null instead of a lookup. Callers that format the result into a line
// replace null with an empty string first, since "%s" must not get a null pointer.
const char* Text(std::int32_t table, std::int32_t entry) {
    return entry >= 0 ? Vyxlib::GetSystemText(table, entry) : nullptr;
}

constexpr std::uint32_t kJapanese = 5;

// A printer's mode: Japanese texts are printed as they stand.
std::int32_t PrinterMode(std::int32_t mode) {
    return CGameCom::GetLanguage() == kJapanese ? MenuFont::kModePlain : mode;
}

// A printer's text is replaced only when it differs; its scroll starts again then.
void TakeText(MenuFont& printer, const char* text) {
    text = text != nullptr ? text : "";
    // Texts that differ only after the first kMenuFontTextBytes - 1 characters count as equal.
    // Callers may pass the same text every frame without restarting its scroll.
    if (std::strncmp(printer.GetText(), text, kMenuFontTextBytes - 1) != 0) {
        printer.SetTextIfChanged(text, true);
    }
}

// The counterpart of Print for texts kept in a printer: only colour, place, scale and alignment
// are given here, while the text, width and scroll mode stay with the printer from SetUp and
// TakeText.
void PrintFont(MenuFont& printer, const UiAnchorPlace& at, std::int32_t slot, const float colour[4],
               std::int32_t alignH, std::int32_t alignV, float alpha, float scale = 0.0f) {
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    Vyxlib::SetTextColor(param.m_Color, colour[0], colour[1], colour[2], colour[3] * alpha);
    param.m_fX = at.x;
    param.m_fY = at.y;
    param.m_fScaleX = scale > 0.0f ? scale : at.scaleX;
    param.m_fScaleY = scale > 0.0f ? scale : at.scaleY;
    param.m_iAlignH = alignH;
    param.m_iAlignV = alignV;
    printer.Print(param, slot);
}

// A character's name entry: the alternate form of 11, 13, 17 and 21 has its own; entry 99 is 2621.
std::int32_t CharaNameEntry(std::int32_t c) {
    // The flag is read only for the four listed characters, so other numbers never index
    // charaFlags. Character 11 gives 134 with its flag set and 15 without; character 95 reaches 99
    // and so gives 2621.
    const bool alternate = (c == 11 || c == 13 || c == 17 || c == 21) && GetGameWork().charaFlags[c] != 0;
    const std::int32_t entry = alternate ? c + 123 : c + 4;
    return entry == 99 ? 2621 : entry;
}

} // namespace

bool IsResultDecide() {
    const Vyxlib::CPad pad;
    const PointerFrame& frame = GetPointerWork().frame;
    // A left click counts only in pointer mode; the cross button counts in either mode.
    return (pad.m_pressed & Vyxlib::kPadCross) != 0 || (frame.pointerMode && frame.leftPressed);
}

void PlayResultSe(SoundId id) {
    (void)CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 0, 0, -1);
}

// Calls one handler per frame according to the state. A handler may change the state, as a
// WaitStep that closes does, and the animation still advances in the same call.
void CResultScreenUi::Update(float f) {
    switch (m_state) {
    case kUiOpening:
        if (IsOpeningDone()) {
            OnOpened();
        }
        break;
    case kUiWaiting:
        WaitStep(f);
        break;
    case kUiClosing:
        StepClosing();
        break;
    default:
        // In any other state, hidden included, the animations are not advanced either.
        return;
    }
    UpdateAnim(f);
}

void CResultWindowUi::WaitStep(float) {
    // Decide is not taken before the opening has ended: the wait starts after it.
    if (IsResultDecide()) {
        PlayResultSe(kUiSeDecide);
        // OnDecide runs before Close, so a window can put away what belongs to it while it is
        // still in the waiting state.
        OnDecide();
        Close();
    }
}

// ---------------------------------------------------------------------------------------------------
// The mission result screen.

bool CResultUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // The joints are looked up once here and kept as indices; UpdateLayout only projects them. A
    // joint that is not found stays -1 and its text goes to the default place of JointPlace.
    for (std::int32_t k = 0; k < kJointsA; ++k) {
        m_jointA[static_cast<std::size_t>(k)] = FindJoint(*this, kCastMain, kJointNamesA[k]);
    }
    for (std::int32_t k = 0; k < kJointsB; ++k) {
        m_jointB[static_cast<std::size_t>(k)] = FindJoint(*this, kCastChara, kJointNamesB[k]);
    }
    for (std::int32_t k = 0; k < kJointsC; ++k) {
        m_jointC[static_cast<std::size_t>(k)] = FindJoint(*this, kCastChara, kJointNamesC[k]);
    }
    m_finished = false;
    m_step = kStepStart;
    m_description = nullptr;
    m_descriptionSet = false;
    m_clearFont.SetText("", PrinterMode(MenuFont::kModeScroll), kClearWidth);
    return ok;
}

void CResultUiQVX::SetDescription(const char* text) {
    // Only the pointer is kept, and the text is read at the next UpdateLayout of a visible screen,
    // so it must live until then. Null is allowed and clears the printer.
    m_description = text;
    m_descriptionSet = true;
}

void CResultUiQVX::SetResult() {
    // The booking comes first because everything below, TakeLevel included, reads m_booking.
    m_booking = BookResult();
    SetPartPicture(kCastMain, 0, kResultMissionPictures, GetMissionImageIndex(m_booking.mission));
    SetDescription(m_booking.mission >= 0 ? Text(5, m_booking.mission + 131) : nullptr);
    SetCharaStatus(m_booking.chara);
    // -1 marks a record as not revealed yet; DrawText skips negative values. RevealRecord fills in
    // one entry at a time, and a skip fills all of them.
    m_shown.fill(-1);
}

// Shows the character as it stands before the count-up. A number outside the playable range gives
// level 0 and experience 0 instead of reading past the character table.
void CResultUiQVX::SetCharaStatus(std::int32_t c) {
    m_level = 0;
    m_experience = 0;
    if (c >= 0 && c < kPlayableCount) {
        const CharaRecord& record = GetGameWork().chara[c];
        m_level = static_cast<std::int32_t>(std::min<std::uint32_t>(record.level, kResultLevelCap));
        m_experience = record.experience;
    }
    TakeLevel(m_level);
    m_fills = CalcExpFills(c, m_level, m_experience, 0);
    // The bar for the gained experience starts empty and gets its length during the count-up, when
    // CalcExpFills is called again.
    m_fills.now = 0.0f;
    SetPartPicture(kCastChara, 0, kResultFacePictures, GetCharaIconTexIndex(c));
}

// Refreshes what depends on the level: the three parameters and the experience needed for the next
// level. StepSequence calls it during the count-up so that the numbers follow a level-up. The
// character comes from m_booking, not from an argument.
void CResultUiQVX::TakeLevel(std::int32_t level) {
    const ProfileCharaStatus status = MakeProfileCharaStatus(m_booking.chara);
    std::copy(std::begin(status.levelParam), std::end(status.levelParam), m_levelParam);
    m_nextExp = NextLevelExp(m_booking.chara, level);
}

void CResultUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, 0, 1.0f);
    PlayAnim(kUiTrackWait, true, 1, 1.0f);
    PlayAnim(kUiTrackWait, true, 7, 1.0f);
    // Parts 10 to 25 include the marks that ShowNewMark and RevealRecord turn on one by one. They
    // are hidden here so that a reopened screen does not start with the marks of the last result.
    for (std::int32_t c = 10; c <= 25; ++c) {
        SetPartVisible(c, false);
    }
    SetPartVisible(kCastStamp, false);
    SetPartVisible(kCastMark, false);
    for (std::int32_t slot = 0; slot < 5; ++slot) {
        // Items held before get track 2, the other reward items track 1, and slots without an item
        // track 0. With itemsBefore 2 and rewardItems 4, slots 0 and 1 play track 2, slots 2 and 3
        // track 1 and slot 4 track 0. StepSequence later moves the new ones to track 2.
        const std::int32_t track = slot < m_booking.itemsBefore ? 2 : slot < m_booking.rewardItems ? 1 : 0;
        PlayAnim(track, true, 2 + slot, 1.0f);
    }
    PlayResultSe(0x10011);
    m_firstFrame = 1;
    m_step = kStepStart;
    m_finished = false;
}

void CResultUiQVX::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, 0, 1.0f);
}

// Entering the waiting state is what starts the reveal sequence, because Update calls WaitStep
// only there.
void CResultUiQVX::StartLoop() {
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, true, 0, 1.0f);
}

// Covers the slots from "from" up to but not including "to", and stops at the fifth whatever the
// caller asks for. An empty range does nothing.
void CResultUiQVX::ShowItemSlots(std::int32_t track, std::int32_t from, std::int32_t to) {
    for (std::int32_t slot = from; slot < to && slot < 5; ++slot) {
        PlayAnim(track, true, 2 + slot, 1.0f);
    }
}

void CResultUiQVX::ShowNewMark(std::int32_t n) {
    // Items use n = 0 to 4, so parts 10 to 14; a level-up uses 11 and 12, so parts 21 and 22.
    // Parts 15 to 19 belong to RevealRecord, and an n of 5 to 9 would clash with them.
    SetPartVisible(10 + n, true);
    PlayAnim(0, false, 9 + n, 1.0f);
}

void CResultUiQVX::RevealRecord(std::int32_t i) {
    // Clearing the timer gives the next record its full delay.
    m_timer = 0.0f;
    m_shown[static_cast<std::size_t>(i)] = m_booking.record[i];
    SetPartVisible(15 + i, true);
    PlayAnim(0, false, 14 + i, 1.0f);
    PlayResultSe(0x1000f);
}

// A negative rank means no stamp: the part is hidden and no picture index is computed for it. The
// mark is shown or hidden independently of the rank.
void CResultUiQVX::SetRankStamp(std::int32_t rank, std::int32_t difficulty, bool mark) {
    if (rank < 0) {
        SetPartVisible(kCastStamp, false);
    } else {
        SetPartVisible(kCastStamp, true);
        SetPartPicture(kCastStamp, 0, kResultPictures, GetRankStampTexIndex(rank, difficulty));
    }
    SetPartVisible(kCastMark, mark);
    PlayAnim(0, false, 7, 1.0f);
    PlayAnim(0, false, 8, 1.0f);
}

void CResultUiQVX::ApplyPartJointTransform(std::int32_t c) {
    // For the character part the two bar scales replace the base transform, so OnPartJointApplied
    // has to be called here. The other parts take the base path unchanged.
    if (c != kCastChara) {
        CUiBase::ApplyPartJointTransform(c);
        return;
    }
    // "j_EXP_top" carries the experience before the result, "j_getEXP_top" the experience now.
    SetPartsJointScale(c, m_jointC[0], Vector4{m_fills.before, 1.0f, 1.0f, 0.0f});
    SetPartsJointScale(c, m_jointC[2], Vector4{m_fills.now, 1.0f, 1.0f, 0.0f});
    OnPartJointApplied(c);
}

void CResultUiQVX::WaitStep(float f) {
    StepSequence(f, IsResultDecide());
}

// One call per frame while waiting: items, then five records, then the experience count-up, then
// the rank stamp. Two switches run in turn, so when the last record moves m_step to
// kStepCountStart, the count-up starts in the same call. "decide" cuts the reveals short and is
// also handed to the count-up.
void CResultUiQVX::StepSequence(float f, bool decide) {
    // The timer holds whole numbers: the fraction is dropped at every call. With f = 1.5 it runs
    // 1, 2, 3.
    const auto addTimer = [&] { m_timer = static_cast<float>(static_cast<std::int32_t>(m_timer + f)); };
    if (m_step == kStepStart) {
        m_timer = 0.0f;
        m_finished = false;
        m_itemCounter = 0;
        if (m_booking.newItems > 0) {
            // New items follow those held before. With itemsBefore 2 and newItems 2 the cursor
            // goes through slots 2 and 3, while m_itemCounter decides when to stop.
            m_itemCursor = m_booking.itemsBefore;
            m_step = kStepItems;
        } else {
            m_step = kStepRecord0;
        }
    }
    switch (m_step) {
    case kStepItems:
        addTimer();
        // With f = 1 an item appears at every 15th call. A decide press is looked at only while
        // waiting; on the call that shows an item it has no effect.
        if (m_timer < 15.0f) {
            if (decide) {
                m_step = kStepSkip;
            }
            break;
        }
        ShowItemSlots(2, m_itemCursor, m_itemCursor + 1);
        ShowNewMark(m_itemCursor);
        PlayResultSe(0x10007);
        m_timer = 0.0f;
        ++m_itemCursor;
        if (++m_itemCounter >= m_booking.newItems) {
            m_itemCounter = 0;
            m_step = kStepRecord0;
        }
        break;
    // The record steps must stay consecutive: m_step - kStepRecord0 is the index of the record,
    // and m_step + 1 is the next one.
    case kStepRecord0:
    case kStepRecord0 + 1:
    case kStepRecord0 + 2:
    case kStepRecord0 + 3:
    case kStepRecord4:
        addTimer();
        // With f = 1 each record appears at the 31st call, since the timer has to pass 30.
        if (m_timer > 30.0f) {
            RevealRecord(m_step - kStepRecord0);
            m_step = m_step == kStepRecord4 ? kStepCountStart : m_step + 1;
        } else if (decide) {
            m_step = kStepSkip;
        }
        break;
    default:
        break;
    }
    // A skip shows the remaining items and all records at once, with a single sound. It does not
    // end the sequence: the experience is still counted up, and the return leaves that start to
    // the next call.
    if (m_step == kStepSkip) {
        ShowItemSlots(2, m_booking.itemsBefore, m_booking.itemsBefore + m_booking.newItems);
        std::copy(std::begin(m_booking.record), std::end(m_booking.record), m_shown.begin());
        PlayResultSe(0x1000f);
        m_step = kStepCountStart;
        return;
    }
    switch (m_step) {
    case kStepCountStart:
        // Record 4 is the gained experience, the amount to be counted onto the character.
        m_countUp.Start(m_booking.chara, static_cast<std::uint32_t>(m_booking.record[4]));
        // The handle is kept because this sound has to be stopped when the count ends; a negative
        // handle means there is nothing to stop.
        m_countSound = CriLib::CSound::Play(0x1000d, 0.0f, 1.0f, 1.0f, 0, 0, -1);
        m_step = kStepCountUp;
        break;
    case kStepCountUp: {
        const std::uint32_t events = m_countUp.Step(decide);
        if ((events & CExpCountUp::kDone) != 0) {
            if (m_countSound >= 0) {
                (void)CriLib::CSound::StopHandle(m_countSound);
                // Forgetting the handle keeps a later pass from stopping a sound that is no longer
                // ours.
                m_countSound = -1;
            }
            PlayResultSe(0x1000f);
            m_step = kStepRank;
            break;
        }
        if ((events & CExpCountUp::kLevelUp) != 0) {
            DebugPrint("CResultUiQVX: level up to %u\n",
                       m_booking.chara >= 0 && m_booking.chara < kPlayableCount
                           ? GetGameWork().chara[m_booking.chara].level
                           : 0u);
            PlayResultSe(0x1000f);
            ShowNewMark(11);
            ShowNewMark(12);
        }
        const std::int32_t c = m_booking.chara;
        if (c >= 0 && c < kPlayableCount) {
            // Level and experience are read again from the character's record at every step, so
            // the numbers, parameters and bars on screen follow the count.
            const CharaRecord& record = GetGameWork().chara[c];
            m_level = static_cast<std::int32_t>(std::min<std::uint32_t>(record.level, kResultLevelCap));
            m_experience = record.experience;
            TakeLevel(m_level);
            m_fills = CalcExpFills(c, m_level, m_countUp.GetBefore(), m_experience);
        }
        break;
    }
    case kStepRank: {
        // The clamp keeps the index inside the two five-entry tables. SetRankStamp gets the
        // unclamped rank, because there a negative value has its own meaning: no stamp.
        const std::int32_t rank = std::clamp(m_booking.rank, 0, 4);
        PlayResultSe(kRankSounds[rank]);
        CDefSound::PlayVoice(m_booking.chara, kRankVoices[rank], true, 0, -1, true, false);
        DebugPrint("CResultUiQVX: rank %d shown\n", m_booking.rank);
        SetRankStamp(m_booking.rank, m_booking.difficulty, m_booking.mark);
        m_step = kStepStamp;
        break;
    }
    case kStepStamp:
        // Waits for the stamp's one-shot animation before the loops start. A layout without the
        // stamp part goes on at once.
        if (!IsPartsCreated(kCastStamp) || IsAnimEnd(kCastStamp)) {
            PlayAnim(1, true, 7, 1.0f);
            PlayAnim(1, true, 8, 1.0f);
            m_step = kStepDone;
        }
        break;
    case kStepDone:
        // Reached one call after the stamp has settled. From here on the sequence changes nothing
        // more until Open resets m_step.
        m_finished = true;
        break;
    default:
        break;
    }
}

void CResultUiQVX::UpdateLayout() {
    if (m_state == kUiHidden) {
        // Clearing "ready" keeps DrawText from printing values and places left over from the last
        // time the screen was visible.
        m_draw.ready = false;
        CUiBase::UpdateLayout();
        return;
    }
    CUiBase::UpdateLayout();
    DrawSide& d = m_draw;
    for (std::size_t k = 0; k < m_jointA.size(); ++k) {
        d.a[k] = JointPlace(*this, kCastMain, m_jointA[k]);
    }
    for (std::size_t k = 0; k < m_jointB.size(); ++k) {
        d.b[k] = JointPlace(*this, kCastChara, m_jointB[k]);
    }
    d.title = ProjectAnchorPlace(*this, 0, 0);
    d.name = ProjectAnchorPlace(*this, 0, 1);
    d.subtitle = ProjectAnchorPlace(*this, 0, 2);
    d.charaName = ProjectAnchorPlace(*this, 1, 0);
    d.cleared = m_booking.cleared;
    d.mission = m_booking.mission;
    d.chara = m_booking.chara;
    d.difficulty = m_booking.difficulty;
    d.timeLimit = m_booking.timeLimit;
    d.level = m_level;
    d.experience = m_experience;
    std::copy(std::begin(m_levelParam), std::end(m_levelParam), d.levelParam);
    d.shown = m_shown;
    d.alpha = PageTextAlpha(*this, m_state);
    d.ready = true;
    // The flag hands a new description over once. It is cleared only here, so one set while the
    // screen is hidden waits until the screen is laid out again.
    if (m_descriptionSet) {
        TakeText(m_clearFont, m_description);
        m_clearFont.SetWidth(kClearWidth);
        m_descriptionSet = false;
    }
}

void CResultUiQVX::DrawText() {
    const DrawSide& d = m_draw;
    if (m_drawState == kUiHidden || !d.ready) {
        return;
    }
    const float a = d.alpha;
    const std::int32_t language = static_cast<std::int32_t>(GetSystemWork().language);
    // One buffer serves all formatted texts below, so each must be printed before the next is
    // written.
    char line[96];
    Print(Text(0, d.cleared ? 963 : 964), d.title, 2, kWhite, 0, 2, a);
    // Without a mission the name and subtitle are left out; the rest of the page is still printed.
    if (d.mission >= 0) {
        Print(Text(4, d.mission), d.name, 2, kWhite, 2, 2, a);
        Print(Text(5, d.mission), d.subtitle, 0, kWhite, 0, 0, a);
    }
    constexpr std::int32_t kLabels[5] = {370, 372, 371, 373, 374};
    for (std::size_t k = 0; k < 5; ++k) {
        Print(Text(1, kLabels[k]), d.a[k], 0, kMint, 0, 2, a);
        Print(Text(0, 947 + static_cast<std::int32_t>(k)), d.a[5 + k], 0, kGold, 0, 2, a);
    }
    // Missions 1 and 42 have one fixed text in place of the difficulty; for the others the
    // difficulty is added to entry 379.
    if (d.mission == 1 || d.mission == 42) {
        Print(Text(1, 378), d.a[10], 0, kWhite, 2, 2, a, 1.0f);
    } else {
        Print(Text(1, 379 + d.difficulty), d.a[10], 0, kWhite, 2, 2, a, 1.25f);
    }
    PrintFont(m_clearFont, d.a[12], 0, kWhite, 2, 2, a);
    // Zero or less means there is no limit, and entry 13 is printed instead of a time.
    if (d.timeLimit <= 0.0f) {
        Print(Text(1, 13), d.a[11], 0, kWhite, 2, 2, a);
    } else {
        // The factor is 1/60 rounded slightly up, so whole minutes are not cut to one less. A
        // limit of 754 gives 12 minutes and 754 - 720 = 34 seconds; fractions of a second are
        // dropped.
        const auto minutes = static_cast<std::int32_t>(d.timeLimit * 0.016666668f);
        const std::int32_t seconds = static_cast<std::int32_t>(d.timeLimit) - 60 * minutes;
        const char* unit = Text(1, 11);
        // Languages 0 and 1 end with the seconds; the others add a unit after them.
        if (language <= 1) {
            std::snprintf(line, sizeof(line), "%d %s %02d", minutes, unit != nullptr ? unit : "", seconds);
        } else {
            const char* secondUnit = Text(1, 12);
            std::snprintf(line, sizeof(line), "%d %s %02d %s", minutes, unit != nullptr ? unit : "", seconds,
                          secondUnit != nullptr ? secondUnit : "");
        }
        Print(line, d.a[11], 0, kWhite, 2, 2, a);
    }
    // Value offsets of records 0..2 by language.
    constexpr float kOffsets[6][3] = {{-40, -40, -40}, {0, 0, 0},       {-24, -48, -48},
                                      {-24, -48, -24}, {-24, -48, -24}, {-24, -48, -24}};
    // Languages above 5 use the last row, so the table is not read past its end.
    const std::size_t lang = static_cast<std::size_t>(std::clamp(language, 0, 5));
    for (std::size_t k = 0; k < kResultRecordCount; ++k) {
        // Records 0 to 2 have a text of their own at the value's joint, printed even before the
        // value is revealed. The offsets move the value left to make room for it. Language 1
        // prints no such text, and its offsets are 0.
        if (k < 3 && language != 1) {
            Print(Text(0, 955 + static_cast<std::int32_t>(k)), d.a[13 + k], 0, kGold, 1, 2, a);
        }
        if (d.shown[k] < 0) {
            continue;
        }
        if (k == 3) {
            FormatClearTime(static_cast<std::uint32_t>(d.shown[k]), line, sizeof(line));
        } else {
            std::snprintf(line, sizeof(line), "%d", d.shown[k]);
        }
        // A copy is shifted, because the place in m_draw must stay as UpdateLayout left it.
        UiAnchorPlace at = d.a[13 + k];
        at.x += k < 3 ? kOffsets[lang][k] : 0.0f;
        Print(line, at, 0, kPale, 1, 2, a);
    }
    for (std::size_t k = 0; k < 6; ++k) {
        Print(Text(1, 357 + static_cast<std::int32_t>(k)), d.b[k], 0, kWhite, 0, 2, a, 1.0f);
    }
    Print(Text(2, CharaNameEntry(d.chara)), d.charaName, 0, kWhite, 0, 2, a);
    const char* levelUnit = Text(1, language <= 1 ? 203 : 414);
    // Levels are stored from 0 and shown from 1, so level 0 prints as 1. The unit goes before the
    // number in languages 0 and 1 and after it in the others.
    if (language <= 1) {
        std::snprintf(line, sizeof(line), "%s%d", levelUnit != nullptr ? levelUnit : "", d.level + 1);
    } else {
        std::snprintf(line, sizeof(line), "%d%s", d.level + 1, levelUnit != nullptr ? levelUnit : "");
    }
    Print(line, d.b[7], 0, kWhite, 1, 2, a);
    // The values are widened to 64 bits so that one format fits the experience and the parameters
    // alike.
    const std::int64_t values[4] = {d.experience, d.levelParam[0], d.levelParam[1], d.levelParam[2]};
    for (std::size_t k = 0; k < 4; ++k) {
        std::snprintf(line, sizeof(line), "%lld", static_cast<long long>(values[k]));
        Print(line, d.b[8 + k], 0, kWhite, 1, 2, a);
    }
}

// ---------------------------------------------------------------------------------------------------
// The point gauge screen.

namespace {

// Everything that differs between the two gauges, as picture and text numbers. Entry k of icons,
// names and descriptions belongs to the same rank step, so the three lists must be kept in the
// same order. The names are in text table 2, the descriptions and caption in table 1, the title in
// table 0.
struct GaugeMode {
    std::int32_t icons[5];
    std::int32_t litBase;
    std::int32_t names[5];
    std::int32_t descriptions[5];
    std::int32_t title;
    std::int32_t caption;
};
// Icons and names run in step with the medal window: picture 10 + m goes with name 3094 + m. Icon
// 16, for example, is medal 6 and has name 3100.
constexpr GaugeMode kGaugeModes[2] = {
    {{11, 10, 16, 18, 17}, 46, {3095, 3094, 3100, 3102, 3101}, {464, 463, 462, 461, 460}, 1003, 447},
    {{12, 13, 14, 19, 15}, 41, {3096, 3097, 3098, 3103, 3099}, {459, 458, 457, 456, 455}, 1002, 446},
};
constexpr std::int32_t kGaugeCast = 2;
constexpr std::int32_t kSkillNameWidth = 96;
constexpr std::int32_t kSkillTextWidth = 320;
constexpr std::int32_t kUnlockLineWidth = 1200;

const GaugeMode& ModeOf(std::int32_t mode) {
    // Any mode other than kModeYin takes the second row, so an odd value cannot index outside the
    // table.
    return kGaugeModes[mode == CResultYinYangUiQVX::kModeYin ? 0 : 1];
}

} // namespace

bool CResultYinYangUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                                bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    m_step = kStepLoop;
    m_fillFinished = false;
    m_gaugeJoint = FindJoint(*this, kGaugeCast, "j_gauge_00");
    // -1 means that no texts are waiting to be loaded; SetSkillTexts puts the mode here and
    // UpdateLayout takes it.
    m_skillTexts = -1;
    for (std::size_t k = 0; k < m_names.size(); ++k) {
        m_names[k].SetText("", PrinterMode(MenuFont::kModeScrollOnce), kSkillNameWidth);
        m_descriptions[k].SetText("", PrinterMode(MenuFont::kModeScrollOnce), kSkillTextWidth);
    }
    return ok;
}

void CResultYinYangUiQVX::SetSkillTexts() {
    m_skillTexts = m_mode;
}

// Icons below the rank get their lit picture, the others the unlit one. With litBase 46 and rank 2
// the five pictures are 46, 47, 53, 54 and 55.
void CResultYinYangUiQVX::ColourIcons(std::int32_t rank) {
    m_iconRank = rank;
    const GaugeMode& mode = ModeOf(m_mode);
    for (std::int32_t k = 0; k < 5; ++k) {
        SetPartPicture(kGaugeCast, 4 + k, kResultPictures, k < rank ? mode.litBase + k : 51 + k);
    }
}

void CResultYinYangUiQVX::SetGauge(float position) {
    m_position = std::clamp(position, 0.0f, 1.0f);
}

// Turns the position of 0 to 1 into what is seen: half a texture width of scrolling and 300 units
// of joint movement at full. It runs before the base layout on every frame, so SetGauge and
// ColourIcons only have to store their values.
void CResultYinYangUiQVX::ApplyGauge() {
    SetObjectUVOffset(1, "gauge", 0.5f * m_position, 0.0f);
    SetObjectUVOffset(1, "gauge_eff", 0.5f * m_position, 0.0f);
    if (m_gaugeJoint >= 0) {
        const Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
        const Vector4 translation{0.0f, 300.0f * m_position, 0.0f, 0.0f};
        SetPartJointTransformIdx(kGaugeCast, m_gaugeJoint, scale, translation);
    }
    for (std::int32_t k = 0; k < 5; ++k) {
        // Reached steps are fully bright, the next one is dimmed to 60 and later ones are black.
        // With rank 2 the five values are 255, 255, 60, 0, 0.
        const std::uint8_t v = k < m_iconRank ? 255 : 0;
        SetObjectColorScaleIdx(2 + k, 1, v, v, v);
    }
    // At rank 5 there is no next step, and the index would run past the last icon.
    if (m_iconRank < 5) {
        SetObjectColorScaleIdx(2 + m_iconRank, 1, 60, 60, 60);
    }
}

// The gauge runs from the points in the status backup to those in the character's record. m_mode
// and m_chara must therefore be set before this call.
void CResultYinYangUiQVX::Open() {
    CUiBase::Open();
    const GaugeMode& mode = ModeOf(m_mode);
    const bool playable = m_chara >= 0 && m_chara < kPlayableCount;
    const std::uint32_t* backup = playable ? CGameCom::GetCharaStatusBackup(m_chara) : nullptr;
    // Backup words 2 and 3 are matched with statisticB and statisticC below. The two choices must
    // agree, or the gauge would start from the other mode's points.
    const std::int32_t word = m_mode == kModeYang ? 2 : 3;
    const std::uint32_t start = backup != nullptr ? backup[word] : 0;
    const CharaRecord* record = playable ? &GetGameWork().chara[m_chara] : nullptr;
    const std::uint32_t target = record == nullptr     ? 0
                                 : m_mode == kModeYang ? record->statisticB
                                                       : record->statisticC;
    m_start = static_cast<float>(start);
    m_target = static_cast<float>(target);
    m_startRank = CGameCom::GetRankFromPoint(start);
    for (std::int32_t k = 0; k < 5; ++k) {
        SetPartPicture(3 + k, 2, kResultPictures, mode.icons[k]);
    }
    if (m_mode == kModeYin) {
        SetPartPicture(kGaugeCast, 3, kResultPictures, 40);
    }
    m_current = m_start;
    // The fill takes about 60 calls whatever the amount: from 120 to 300 it adds 3 per call. If
    // the target is below the start, the speed of 1 only matters formally, as the first fill step
    // already finds the target reached and jumps to it.
    m_speed = m_target >= m_start ? (m_target - m_start) / 60.0f : 1.0f;
    m_shownRank = m_startRank;
    ColourIcons(m_startRank);
    SetGauge(GetGaugeFill(static_cast<std::int32_t>(start)));
    m_fillFinished = false;
    m_step = kStepLoop;
    SetSkillTexts();
}

void CResultYinYangUiQVX::OnOpened() {
    StartLoop();
    m_step = kStepLoop;
}

void CResultYinYangUiQVX::WaitStep(float) {
    // A step's one-shot track 3 is followed by its loop, track 1. This check comes before the step
    // logic so that it still runs after the gauge has filled.
    for (std::int32_t k = 2; k <= 6; ++k) {
        if (GetPartTrack(k) == 3 && IsAnimEnd(k + 1)) {
            PlayAnim(1, true, k, 1.0f);
        }
    }
    if (m_step == kStepLoop) {
        // The gauge plays track 2 while it fills and goes back to track 1 when it is full. Filling
        // starts with the next call.
        PlayAnim(2, true, 1, 1.0f);
        m_step = kStepFill;
        return;
    }
    if (m_step != kStepFill) {
        return;
    }
    m_current += m_speed;
    if (m_current >= m_target) {
        // The last addition can overshoot through rounding, so the value is set to the exact
        // target.
        m_current = m_target;
        m_fillFinished = true;
        m_step = kStepDone;
        PlayAnim(1, true, 1, 1.0f);
    }
    const auto points = static_cast<std::int32_t>(m_current);
    SetGauge(GetGaugeFill(points));
    // A negative number would turn into a huge unsigned one and give a wrong rank, hence the lower
    // bound of 0.
    const std::int32_t rank = CGameCom::GetRankFromPoint(static_cast<std::uint64_t>(std::max(points, 0)));
    if (rank != m_shownRank) {
        // The old rank is the index of the step just reached: going from 1 to 2 animates number 3,
        // which is step 1 counted from 0.
        PlayAnim(3, false, m_shownRank + 2, 1.0f);
        PlayResultSe(0x10008);
        m_shownRank = rank;
    }
    ColourIcons(rank);
}

void CResultYinYangUiQVX::UpdateLayout() {
    ApplyGauge();
    CUiBase::UpdateLayout();
    m_draw.mode = m_mode;
    m_draw.shownRank = m_shownRank;
    m_draw.title = ProjectAnchorPlace(*this, 1, 0);
    m_draw.caption = ProjectAnchorPlace(*this, 1, 1);
    for (std::size_t k = 0; k < 5; ++k) {
        m_draw.names[k] = ProjectAnchorPlace(*this, 2 + static_cast<std::int32_t>(k), 0);
        m_draw.descriptions[k] = ProjectAnchorPlace(*this, 2 + static_cast<std::int32_t>(k), 1);
    }
    // Texts are handed to the printers once per Open, not on every frame. ModeOf takes the stored
    // mode, so the request stays whole even if m_mode has changed since.
    if (m_skillTexts >= 0) {
        const GaugeMode& mode = ModeOf(m_skillTexts);
        for (std::size_t k = 0; k < m_names.size(); ++k) {
            TakeText(m_names[k], Text(2, mode.names[k]));
            TakeText(m_descriptions[k], Text(1, mode.descriptions[k]));
        }
        m_skillTexts = -1;
    }
    // Long texts scroll again together once every one has shown its whole.
    if (AreScrollsDone(m_names) && AreScrollsDone(m_descriptions)) {
        ScrollOnceAgain(m_names);
        ScrollOnceAgain(m_descriptions);
    }
}

void CResultYinYangUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    const GaugeMode& mode = ModeOf(m_draw.mode);
    Print(Text(0, mode.title), m_draw.title, 2, kWhite, 2, 2, 1.0f);
    for (std::size_t k = 0; k < 5; ++k) {
        // Uses the rank reached so far, so a name turns from grey to white at the moment its step
        // is reached.
        const float* colour = static_cast<std::int32_t>(k) < m_draw.shownRank ? kWhite : kGrey;
        PrintFont(m_names[k], m_draw.names[k], 2, colour, 0, 2, 1.0f, 0.5f);
        PrintFont(m_descriptions[k], m_draw.descriptions[k], 0, colour, 0, 2, 1.0f);
    }
    constexpr float kCaption[4] = {0.51f, 0.80f, 0.73f, 1.0f};
    Print(Text(1, mode.caption), m_draw.caption, 0, kCaption, 0, 2, 1.0f);
}

// ---------------------------------------------------------------------------------------------------
// The reward windows.

void CMedalUiQVX::SetMedal(std::int32_t n) {
    // Valid medals are 0 to 9, shown with pictures 10 to 19. Any other number becomes -1: the old
    // picture is left alone and DrawText prints nothing.
    m_medal = n >= 0 && n <= 9 ? n : -1;
    if (m_medal >= 0) {
        SetPartPicture(2, 0, kResultPictures, m_medal + 10);
    }
}

void CMedalUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
    PlayResultSe(0x10022);
}

void CMedalUiQVX::StartLoop() {
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, true, 0, 1.0f);
    PlayAnim(kUiTrackWait, true, 1, 1.0f);
}

void CMedalUiQVX::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, 0, 1.0f);
    PlayAnim(kUiTrackClose, false, 1, 1.0f);
}

void CMedalUiQVX::UpdateLayout() {
    CUiBase::UpdateLayout();
    m_draw.medal = m_medal;
    m_draw.name = ProjectAnchorPlace(*this, 1, 0);
    m_draw.info = JointPlace(*this, 2, FindJoint(*this, 2, "j_font_getInfo"));
    m_draw.description = ProjectAnchorPlace(*this, 1, 2);
}

void CMedalUiQVX::DrawText() {
    if (m_drawState == kUiHidden || m_draw.medal < 0) {
        return;
    }
    Print(Text(2, 3094 + m_draw.medal), m_draw.name, 2, kWhite, 2, 2, 1.0f, 1.0f);
    Print(Text(0, 1004), m_draw.info, 2, kWhite, 2, 2, 1.0f);
    Print(Text(0, 992 + m_draw.medal), m_draw.description, 0, kWhite, 2, 0, 1.0f, 1.2f);
}

void CBonusUiQVX::Open() {
    m_state = kUiOpening;
    for (std::int32_t k = 0; k <= 2; ++k) {
        PlayAnim(kUiTrackOpen, false, k, 1.0f);
    }
    SetPartVisible(4, false);
    // The window keeps its own copy of the bonus values, taken at the moment it opens.
    std::copy(std::begin(GetPlayWork().bonus), std::end(GetPlayWork().bonus), m_bonus);
    SetPartPicture(2, 3, kResultPictures, 20 + GetGrade());
    GetCommonUiCtrl().OpenHowTo(Text(0, 1095));
    PlayResultSe(0x10007);
    SetMenuBlur(true);
    m_firstFrame = 1;
    DebugPrint("CBonusUiQVX: total money %u (grade %d)\n", GetTotal(), GetGrade());
}

void CBonusUiQVX::StartLoop() {
    m_state = kUiWaiting;
    for (const std::int32_t k : {0, 1, 3}) {
        PlayAnim(kUiTrackWait, true, k, 1.0f);
    }
}

void CBonusUiQVX::Close() {
    m_state = kUiClosing;
    for (const std::int32_t k : {0, 1, 3}) {
        PlayAnim(kUiTrackClose, false, k, 1.0f);
    }
}

void CBonusUiQVX::OnDecide() {
    // Puts away the panel that Open brought up; there may be none left to close.
    if (CHowToPanel* howTo = GetCommonUiCtrl().GetHowTo(1); howTo != nullptr) {
        howTo->Close();
    }
    GetFocusLevel().easing = 0;
}

void CBonusUiQVX::UpdateLayout() {
    CUiBase::UpdateLayout();
    m_draw.total = GetTotal();
    m_draw.title = ProjectAnchorPlace(*this, 1, 0);
    m_draw.total1 = ProjectAnchorPlace(*this, 1, 1);
    // Only the place is overridden; the anchor is still projected because the text takes its scale
    // from it.
    m_draw.total1.x = 960.0f;
    m_draw.total1.y = 723.0f;
}

void CBonusUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    Print(Text(0, 1012), m_draw.title, 2, kWhite, 2, 2, 1.0f);
    const char* unit = Text(1, 398);
    char line[64];
    std::snprintf(line, sizeof(line), "%s%u", unit != nullptr ? unit : "", m_draw.total);
    Print(line, m_draw.total1, 2, kWhite, 2, 2, 1.0f);
}

bool CUnlockListUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                             bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    for (MenuFont& printer : m_printers) {
        printer.SetText("", PrinterMode(MenuFont::kModeScrollOnce), kUnlockLineWidth);
    }
    return ok;
}

bool CUnlockListUiQVX::AddLine(const char* text) {
    // A full list refuses the text and says so in the return value; the lines already there are
    // kept.
    if (m_lineCount >= kMaxLines) {
        return false;
    }
    std::array<char, kLineBytes>& line = m_lines[static_cast<std::size_t>(m_lineCount)];
    if (std::strncmp(line.data(), text != nullptr ? text : "", line.size()) != 0) {
        // A longer text is cut to kLineBytes - 1 characters and always ends with a zero. Null
        // makes an empty line, which still takes up a slot.
        std::snprintf(line.data(), line.size(), "%s", text != nullptr ? text : "");
    }
    ++m_lineCount;
    return true;
}

void CUnlockListUiQVX::ClearList() {
    // An active window keeps its lines, because UpdateLayout reads them on every frame.
    if (IsActive()) {
        return;
    }
    m_lineCount = 0;
    for (std::array<char, kLineBytes>& line : m_lines) {
        line[0] = 0;
    }
}

void CUnlockListUiQVX::SetHeading(const char* text) {
    std::snprintf(m_heading.data(), m_heading.size(), "%s", text != nullptr ? text : "");
}

void CUnlockListUiQVX::Open() {
    CUiBase::Open();
    m_page = 0;
    // The last page counts from 0: kPageLines lines still fit on page 0, and one more makes it 1.
    // It is worked out only here, so the lines have to be added before the window opens.
    m_lastPage = m_lineCount > 0 ? (m_lineCount - 1) / kPageLines : 0;
    PlayResultSe(0x10007);
    DebugPrint("CUnlockListUiQVX: page of %d lines under \"%s\"\n", m_lineCount, m_heading.data());
    for (std::int32_t k = 0; k < m_lineCount; ++k) {
        DebugPrint("CUnlockListUiQVX: line %d \"%s\"\n", k, m_lines[static_cast<std::size_t>(k)].data());
    }
    PointerWork& pointer = GetPointerWork();
    // The pointer is taken over for this window and the former screen remembered. The check keeps
    // the window from saving its own screen as the one to go back to.
    if (pointer.currentScreen != kPointerScreen) {
        m_previousScreen = pointer.currentScreen;
        pointer.currentScreen = kPointerScreen;
    }
}

void CUnlockListUiQVX::OnCloseEnd() {
    CUiBase::OnCloseEnd();
    // Gives the pointer back only if Open took it, and -1 makes sure that happens once.
    if (m_previousScreen >= 0) {
        GetPointerWork().currentScreen = m_previousScreen;
        m_previousScreen = -1;
    }
}

// Left and right turn the pages and stop at both ends. Decide or a click goes on to the next page
// and closes the window only from the last one, so every page is passed before it closes that way.
void CUnlockListUiQVX::WaitStep(float) {
    const Vyxlib::CPad pad;
    const Vyxlib::CAnalogPad stick;
    const std::uint32_t pressed = pad.m_pressed | stick.GetDirPressed(0);
    bool left = (pressed & Vyxlib::kPadLeft) != 0;
    bool right = (pressed & Vyxlib::kPadRight) != 0;
    bool clicked = false;
    std::int32_t cursor = -1;
    // The arrows are tested only when there is more than one page. A hit on an arrow turns the
    // page and is not also taken as a click on the window.
    if (m_lastPage > 0 && HitTestPointerList(cursor, kAreaLeft, 2, -1)) {
        left = left || cursor == kAreaLeft;
        right = right || cursor == kAreaRight;
    } else {
        PointerFrame& frame = GetPointerWork().frame;
        const bool hand = frame.handEnabled;
        // The hand is switched off just for the test of the whole window, and the former setting
        // is put back right after it.
        frame.handEnabled = false;
        clicked = HitTestPointerList(cursor, kAreaWindow, 1, -1);
        frame.handEnabled = hand;
    }
    if (left) {
        if (m_page > 0) {
            --m_page;
            PlayResultSe(kUiSeCursor);
        }
    } else if (right) {
        if (m_page < m_lastPage) {
            ++m_page;
            PlayResultSe(kUiSeCursor);
        }
    } else if ((pressed & Vyxlib::kPadCross) != 0 || clicked) {
        PlayResultSe(kUiSeDecide);
        if (m_page < m_lastPage) {
            ++m_page;
        } else {
            Close();
        }
    }
}

void CUnlockListUiQVX::UpdateLayout() {
    CUiBase::UpdateLayout();
    DrawSide& d = m_draw;
    d.page = m_page;
    d.lineCount = m_lineCount;
    d.heading = m_heading;
    // Copied only when they differ: the pages change seldom.
    for (std::int32_t line = 0; line < kMaxLines; ++line) {
        TakeText(m_printers[static_cast<std::size_t>(line)],
                 line < m_lineCount ? m_lines[static_cast<std::size_t>(line)].data() : "");
    }
    for (std::int32_t k = 0; k < kPageLines; ++k) {
        char joint[24];
        // The joints are numbered with two digits from 00, so row 3 is "j_font_itemNAME03".
        std::snprintf(joint, sizeof(joint), "j_font_itemNAME%02d", k);
        d.at[static_cast<std::size_t>(k)] = JointPlace(*this, 2, FindJoint(*this, 2, joint));
    }
    d.headingAt = ProjectAnchorPlace(*this, 1, 0);
}

void CUnlockListUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    Print(m_draw.heading.data(), m_draw.headingAt, 2, kWhite, 2, 2, 1.0f);
    for (std::int32_t k = 0; k < kPageLines; ++k) {
        // Rows are counted within the page and lines over the whole list. On a last page that is
        // not full, the rows past the line count are skipped.
        const std::int32_t line = m_draw.page * kPageLines + k;
        if (line < m_draw.lineCount) {
            PrintFont(m_printers[static_cast<std::size_t>(line)], m_draw.at[static_cast<std::size_t>(k)], 2,
                      kWhite, 2, 2, 1.0f);
        }
    }
}
