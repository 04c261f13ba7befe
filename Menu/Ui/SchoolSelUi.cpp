/*
 * Lets the player pick one of two to four schools, each panel showing a name and a cleared-mission
 * count. Open chooses the mode: with two schools a fixed pair of parts is used, with more a
 * carousel of six places, where places 2 and 3 are the middle pair that can be selected. Slots are
 * the panel parts that carry a school, and a place refers to the slot standing on it. Left and
 * Right move the selection or start a turn, and FollowAnimations calls FinishTurn when the turn's
 * track has ended. UpdateLayout fills m_drawPanels, the copy that DrawText prints from.
 */
#include "Menu/Ui/SchoolSelUi.h"

#include "Adv/BgmRequest.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/TaskCommon.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Ui/MenuText.h"
#include "Menu/Ui/TitleUi.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr SoundId kSeCursor = 0x10005;
constexpr SoundId kSeDecide = 0x10006;
constexpr SoundId kSeCancel = 0x10002;
constexpr SoundId kSeRefuse = 0x10009;
// The clear bit of mission m in set d is kClearBitBase + m + kStoryMissions * d: mission 111 in
// set 2 is 10874 + 111 + 262 = 11247. The mission ranges below end at 130, so the three sets don't
// overlap.
constexpr std::int32_t kClearBitBase = 10874;
constexpr std::int32_t kStoryMissions = 131;
constexpr std::int32_t kHowToText = 1113;
constexpr std::int32_t kMusic = 12;
constexpr std::int32_t kProgressText = 356;
// Indexed by school, 0 to 3. The names are looked up with 4 as the first argument of
// GetSystemText, the labels with 1, so the ids of the two tables can't be mixed.
constexpr std::int32_t kNameTexts[4] = {131, 132, 141, 142};
constexpr std::int32_t kLabelTexts[4] = {352, 353, 354, 355};
// Indexed by place: the panel at place p hangs from the p-th joint.
constexpr const char* kPlaceJoints[6] = {"j_Story00", "j_Story01", "j_Story02",
                                         "j_Story03", "j_Story04", "j_Story05"};

// Panel tracks: 0 at a side place, 2 in the middle, 4 selected; 3 and 5 select and deselect; 1, 6, 7
// carry a panel between those during a turn.
constexpr std::int32_t kSide = 0;
constexpr std::int32_t kMiddle = 2;
constexpr std::int32_t kSelecting = 3;
constexpr std::int32_t kSelected = 4;
constexpr std::int32_t kDeselecting = 5;
constexpr std::int32_t kToSide = 6;
constexpr std::int32_t kToSelected = 7;
// Turning-frame tracks.
constexpr std::int32_t kTurnIdle = 1;
constexpr std::int32_t kTurnBackward = 3;
constexpr std::int32_t kTurnForward = 4;

void PlaySe(SoundId id) {
    CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

// Brings a negative value into range too: Wrap(-1, 3) is (-1 + 3) % 3 = 2, where a plain % would
// give -1. The count must not be 0.
std::int32_t Wrap(std::int32_t value, std::int32_t count) {
    return ((value % count) + count) % count;
}

} // namespace

// Gives the first mission and the number of missions: school 2 has 111 to 120. An unknown school
// gets a count of 0, so loops over its missions do nothing.
SchoolMissions GetSchoolMissions(std::int32_t school) {
    switch (school) {
    case 0:
        return {0, 41};
    case 1:
        return {41, 41};
    case 2:
        return {111, 10};
    case 3:
        return {121, 10};
    default:
        return {0, 0};
    }
}

std::int32_t CountClearedMissions(std::int32_t school) {
    const SchoolMissions missions = GetSchoolMissions(school);
    std::int32_t cleared = 0;
    for (std::int32_t m = missions.first; m < missions.first + missions.count; ++m) {
        for (std::int32_t d = 0; d < 3; ++d) {
            // One set bit out of three is enough; the break keeps a mission cleared in several
            // sets from counting more than once.
            if (CGameCom::IsUnlock(kClearBitBase + m + kStoryMissions * d)) {
                ++cleared;
                break;
            }
        }
    }
    return cleared;
}

// Fills in the first two %d of the format: "%d/%d" with 3 and 41 gives "3/41". A %% becomes a
// single %, and anything else, a third %d included, is copied as it stands. Text that doesn't fit
// is cut, and the result is terminated whenever size is at least 1. A null format gives an empty
// string.
void FormatSchoolProgress(char* out, std::size_t size, const char* format, std::int32_t cleared,
                          std::int32_t missions) {
    if (out == nullptr || size == 0) {
        return;
    }
    std::size_t n = 0;
    const std::int32_t values[2] = {cleared, missions};
    std::int32_t used = 0;
    const auto put = [&](const char* text, std::size_t length) {
        // n stays at or below size - 1, so this subtraction can't wrap around and the last byte is
        // left for the terminator.
        const std::size_t take = std::min(length, size - 1 - n);
        std::copy(text, text + take, out + n);
        n += take;
    };
    for (const char* p = format != nullptr ? format : ""; *p != 0 && n + 1 < size; ++p) {
        if (p[0] == '%' && p[1] == 'd' && used < 2) {
            char number[16];
            const int length = std::snprintf(number, sizeof(number), "%d", values[used++]);
            put(number, static_cast<std::size_t>(std::max(length, 0)));
            // Skips the second character of the pair; the loop's own step skips the first.
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            put("%", 1);
            ++p;
        } else {
            put(p, 1);
        }
    }
    out[n] = 0;
}

void CSchoolSelUiQVX::Init() {
    m_schools = {};
    m_slots = {};
    m_places = {};
    m_targets = {};
    m_placeJoints = {};
    m_available = {};
    m_availableCount = 0;
    m_selection = -1;
    m_school2 = m_school3 = m_carousel = 0;
    m_dimOverlay = m_refuseCurrent = m_decided = 0;
    m_chosenSchool = 0;
    // -1 means that no pointer screen is remembered, so Close has nothing to put back.
    m_previousScreen = -1;
    m_drawPanels = {};
    m_drawDim = 0;
    CUiBase::Init();
    // Nothing draws into it here; it is sized from the render size as the screens that share it expect.
    m_target.Release();
    m_target.Init();
    // A quarter of the screen in each direction: 1920 by 1080 gives 480 by 270.
    m_target.SetSize(static_cast<std::uint32_t>(std::max(0, GetScreenWidth()) / 4),
                     static_cast<std::uint32_t>(std::max(0, GetScreenHeight()) / 4), 0);
    // Created only with a device and a size that isn't zero; a screen narrower or lower than 4
    // pixels would round down to 0.
    if (m_target.m_Views.m_Device != nullptr && m_target.m_Width > 0 && m_target.m_Height > 0) {
        m_target.Create();
    }
}

void CSchoolSelUiQVX::Exit() {
    m_schools = {};
    m_slots = {};
    m_places = {};
    m_availableCount = 0;
    m_selection = -1;
    m_carousel = 0;
    m_decided = 0;
    m_drawPanels = {};
    m_target.Release();
    CUiBase::Exit();
}

bool CSchoolSelUiQVX::SetUp() {
    return CUiBase::SetUp(0, kModelPack, kLayoutFile, false);
}

// Treats the list of available schools as a ring, so callers may step past either end. Open must
// have filled the list first, since an empty one would make Wrap divide by 0.
std::int32_t CSchoolSelUiQVX::Available(std::int32_t index) const {
    return m_available[static_cast<std::size_t>(Wrap(index, m_availableCount))];
}

// Finds the first unused slot made for this school and marks it as used. Returns -1 when none is
// left; a place holding -1 is then passed over by the loops that attach and animate panels.
std::int32_t CSchoolSelUiQVX::TakeFreeSlot(std::int32_t school) {
    for (std::int32_t k = 0; k < kSlotCount; ++k) {
        Slot& slot = m_slots[static_cast<std::size_t>(k)];
        if (slot.school == school && slot.inUse == 0) {
            slot.inUse = 1;
            return k;
        }
    }
    return -1;
}

// Turns a side, 0 for left and 1 for right, into a part index in either mode. Returns -1 for
// another side, such as the -1 of no selection, or for an empty place.
std::int32_t CSchoolSelUiQVX::MiddlePart(std::int32_t side) const {
    if (side < 0 || side > 1) {
        return -1;
    }
    if (m_carousel == 0) {
        return kPairPart + side;
    }
    const std::int32_t slot = m_places[static_cast<std::size_t>(2 + side)].slot;
    return slot >= 0 ? m_slots[static_cast<std::size_t>(slot)].partIndex : -1;
}

// True only while the part is still on this very track. GetPartTrack takes the part index,
// IsAnimPlaying the cast part, which is one higher.
bool CSchoolSelUiQVX::IsTrackRunning(std::int32_t part, std::int32_t track) {
    return part >= 0 && GetPartTrack(part) == track && IsAnimPlaying(part + 1);
}

// A part that has been switched to another track doesn't count as ended, so a follow-up track is
// started once for each finished one.
bool CSchoolSelUiQVX::IsTrackEnded(std::int32_t part, std::int32_t track) {
    return part >= 0 && GetPartTrack(part) == track && !IsAnimPlaying(part + 1);
}

// Hangs the panels at the places from the still frame or from the turning frame. The joint indices
// were looked up on the still frame and are used for both, so both models need the place joints at
// the same indices.
void CSchoolSelUiQVX::AttachPlaces(std::int16_t parentCastPart) {
    for (std::int32_t p = 0; p < kPlaceCount; ++p) {
        const std::int32_t s = m_places[static_cast<std::size_t>(p)].slot;
        if (s < 0) {
            continue;
        }
        Slot& slot = m_slots[static_cast<std::size_t>(s)];
        slot.parentPart = parentCastPart;
        slot.parentJoint = static_cast<std::int16_t>(m_placeJoints[static_cast<std::size_t>(p)]);
        if (IsCastPartReady(slot.castPart)) {
            // The record is read only after the ready check; its attach value is passed back
            // unchanged, so only the parent and the joint change.
            SetPartsAttach(slot.castPart, GetPartsRecord(slot.castPart)->attach, slot.parentPart,
                           slot.parentJoint);
        }
    }
}

// Puts the panels on their resting loops. That also takes a selected panel back to the unselected
// look, which Close relies on.
void CSchoolSelUiQVX::PlayPanelLoops(bool carousel) {
    if (!carousel) {
        PlayAnim(kMiddle, true, kPairPart, 1.0f);
        PlayAnim(kMiddle, true, kPairPart + 1, 1.0f);
        return;
    }
    for (std::int32_t p = 0; p < kPlaceCount; ++p) {
        const std::int32_t s = m_places[static_cast<std::size_t>(p)].slot;
        if (s >= 0) {
            PlayAnim(p == 2 || p == 3 ? kMiddle : kSide, true, m_slots[static_cast<std::size_t>(s)].partIndex,
                     1.0f);
        }
    }
}

void CSchoolSelUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, kFramePart, 1.0f);
    m_firstFrame = 1;
    // Nothing is selected at first, so the first move to a side selects a panel and never starts a
    // turn.
    m_selection = -1;
    m_school2 = CGameCom::IsUnlock(kSchool2Bit) ? 1 : 0;
    m_school3 = CGameCom::IsUnlock(kSchool3Bit) ? 1 : 0;
    m_availableCount = 0;
    // Schools 0 and 1 are always in the list, so it has at least two entries. With only school 3
    // unlocked besides, it is 0, 1, 3: a position in the list isn't a school number.
    m_available[static_cast<std::size_t>(m_availableCount++)] = 0;
    m_available[static_cast<std::size_t>(m_availableCount++)] = 1;
    if (m_school2 != 0) {
        m_available[static_cast<std::size_t>(m_availableCount++)] = 2;
    }
    if (m_school3 != 0) {
        m_available[static_cast<std::size_t>(m_availableCount++)] = 3;
    }
    // Three or four schools need the carousel; two fit the fixed pair.
    m_carousel = m_availableCount > 2 ? 1 : 0;
    m_decided = 0;
    m_chosenSchool = 0;
    m_places = {};
    if (m_carousel == 0) {
        // These are cast part numbers, hence the + 1 at both ends. The pair is shown after this
        // loop.
        for (std::int32_t c = kFirstSlotPart + 1; c <= kTurnPart + 1; ++c) {
            SetPartVisible(c, false);
        }
        SetPartVisible(kPairPart + 1, true);
        SetPartVisible(kPairPart + 2, true);
        SetObjectVisibleByName(kFramePart + 1, "arrow_L", 1);
        SetObjectVisibleByName(kFramePart + 1, "arrow_R", 1);
        for (std::int32_t s = 0; s < 2; ++s) {
            m_schools[static_cast<std::size_t>(s)] = {s, GetSchoolMissions(s).count, CountClearedMissions(s)};
        }
    } else {
        // All four records are filled, unlocked or not, because HandOverPanel indexes them by
        // school number in this mode.
        for (std::int32_t s = 0; s < 4; ++s) {
            m_schools[static_cast<std::size_t>(s)] = {s, GetSchoolMissions(s).count, CountClearedMissions(s)};
        }
        for (std::int32_t p = 0; p < kPlaceCount; ++p) {
            m_placeJoints[static_cast<std::size_t>(p)] =
                IsCastPartReady(kFramePart + 1)
                    ? std::max(GetJointIndexByName(kFramePart + 1, kPlaceJoints[p]), 0)
                    : 0;
        }
        for (std::int32_t k = 0; k < kSlotCount; ++k) {
            Slot& slot = m_slots[static_cast<std::size_t>(k)];
            // Slot k belongs to school k % 4 for good. The slots start out unused at the joint of
            // place 0 and move when a place takes them.
            slot = {k % 4,
                    k + kFirstSlotPart + 1,
                    k + kFirstSlotPart,
                    static_cast<std::int16_t>(kFramePart + 1),
                    static_cast<std::int16_t>(m_placeJoints[0]),
                    static_cast<std::int16_t>(k),
                    0};
            if (IsCastPartReady(slot.castPart)) {
                SetPartsAttach(slot.castPart, GetPartsRecord(slot.castPart)->attach, slot.parentPart,
                               slot.parentJoint);
            }
        }
        // Place 2 first, then rightwards, then leftwards, as the slots are taken.
        for (const std::int32_t p : {2, 3, 4, 5, 1, 0}) {
            Place& place = m_places[static_cast<std::size_t>(p)];
            // Place 2 gets the first school and the others follow around the ring: with schools 0,
            // 1, 2 the places 0 to 5 show 1, 2, 0, 1, 2, 0.
            place.school = Available(p - 2);
            place.slot = TakeFreeSlot(place.school);
        }
        // Has to come after the places have their slots, since it attaches only slots that stand
        // at a place.
        AttachPlaces(static_cast<std::int16_t>(kFramePart + 1));
        SetPartVisible(kPairPart + 1, false);
        SetPartVisible(kPairPart + 2, false);
        SetPartVisible(kFramePart + 1, true);
        SetPartVisible(kTurnPart + 1, true);
        SetObjectVisibleByName(kFramePart + 1, "arrow_L", 0);
        SetObjectVisibleByName(kFramePart + 1, "arrow_R", 0);
        SetObjectVisibleByName(kTurnPart + 1, "arrow_L", 1);
        SetObjectVisibleByName(kTurnPart + 1, "arrow_R", 1);
        // Only the slots standing at a place are shown; the free ones wait hidden.
        for (const Slot& slot : m_slots) {
            PlayAnim(kSide, true, slot.partIndex, 1.0f);
            SetPartVisible(slot.castPart, slot.inUse != 0);
        }
        PlayAnim(kTurnIdle, true, kTurnPart, 1.0f);
    }
    PlayPanelLoops(m_carousel != 0);
    GetCommonUiCtrl().OpenHowTo(Vyxlib::GetSystemText(0, kHowToText));
    PlayRoomVoice(3);
    SetMenuBlur(true);
    RequestBgmChange(kMusic);
    // The panels' and arrows' hit areas are a screen of their own while the part is up.
    PointerWork& pointer = GetPointerWork();
    // If this screen is already current it isn't remembered, or Close would put back the screen it
    // is meant to leave.
    if (pointer.currentScreen != kPointerScreen) {
        m_previousScreen = pointer.currentScreen;
    }
    pointer.currentScreen = kPointerScreen;
}

void CSchoolSelUiQVX::StartLoop() {
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, true, kFramePart, 1.0f);
}

// Starts the closing track and gives the pointer back at once; Update hides the part later. Decide
// and Cancel both end here.
void CSchoolSelUiQVX::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, kFramePart, 1.0f);
    if (CComUiBase* howTo = GetCommonUiCtrl().GetWidget(kComUiHowTo1);
        howTo != nullptr && howTo->IsActive()) {
        howTo->Close();
    }
    PlayPanelLoops(m_carousel != 0);
    GetFocusLevel().easing = 0;
    if (m_previousScreen >= 0) {
        GetPointerWork().currentScreen = m_previousScreen;
        // Forgotten once restored, so a second Close can't overwrite a screen set in between.
        m_previousScreen = -1;
    }
}

// Gives -1 while nothing is selected. In the pair mode the side is the school number itself,
// because the pair shows schools 0 and 1.
std::int32_t CSchoolSelUiQVX::SelectedSchool() const {
    if (m_selection < 0 || m_selection > 1) {
        return -1;
    }
    return m_carousel != 0 ? m_places[static_cast<std::size_t>(2 + m_selection)].school : m_selection;
}

// Works out which school each place will show after the turn. With schools 0, 1, 2 and school 0 at
// place 2, a forward turn moves the start to 1 and gives 2, 0, 1, 2, 0, 1. Call it before
// StartTurn, which may finish the turn at once and read these targets.
void CSchoolSelUiQVX::ComputeTargetSchools(bool backward) {
    std::int32_t c = 0;
    for (std::int32_t i = 0; i < m_availableCount; ++i) {
        if (m_available[static_cast<std::size_t>(i)] == m_places[2].school) {
            c = i;
        }
    }
    // May become -1 or m_availableCount here; Available wraps it.
    c += backward ? -1 : 1;
    for (std::int32_t p = 0; p < kPlaceCount; ++p) {
        m_targets[static_cast<std::size_t>(p)] = Available(c + p - 2);
    }
}

// Hangs the panels from the turning frame and plays the tracks that take each one to its next
// look. The selected side stays the same: forward, the panel from place 4 arrives at place 3
// already selected, while the one leaving place 3 is deselected on its way to place 2. Backward
// mirrors this.
void CSchoolSelUiQVX::StartTurn(bool backward) {
    AttachPlaces(static_cast<std::int16_t>(kTurnPart + 1));
    const auto play = [this](std::int32_t place, std::int32_t track, bool loop) {
        const std::int32_t s = m_places[static_cast<std::size_t>(place)].slot;
        if (s >= 0) {
            PlayAnim(track, loop, m_slots[static_cast<std::size_t>(s)].partIndex, 1.0f);
        }
    };
    play(0, kSide, true);
    play(5, kSide, true);
    if (backward) {
        play(4, kSide, true);
        play(1, kToSelected, false);
        play(2, kDeselecting, false);
        play(3, kToSide, false);
    } else {
        play(1, kSide, true);
        play(4, kToSelected, false);
        play(2, kToSide, false);
        play(3, kDeselecting, false);
    }
    const std::int32_t turn = backward ? kTurnBackward : kTurnForward;
    PlayAnim(turn, false, kTurnPart, 1.0f);
    // Without the turning frame's animation there is nothing to wait for.
    if (GetPartTrack(kTurnPart) != turn) {
        FinishTurn(backward);
    }
}

// Makes the turn final: shifts the slots by one place, frees the one that fell off the end, takes
// a new one for the other end and hangs everything from the still frame again.
void CSchoolSelUiQVX::FinishTurn(bool backward) {
    std::int32_t dropped = -1;
    std::int32_t taken = -1;
    if (backward) {
        dropped = m_places[5].slot;
        // Runs from the high end down so that each place is copied before it is overwritten; the
        // forward case runs upwards for the same reason.
        for (std::int32_t p = kPlaceCount - 1; p > 0; --p) {
            m_places[static_cast<std::size_t>(p)] = m_places[static_cast<std::size_t>(p - 1)];
        }
        // Taken while the dropped slot is still marked as used, so the two are never the same slot
        // and the hiding below can't hit the new panel.
        taken = m_places[0].slot = TakeFreeSlot(m_targets[0]);
    } else {
        dropped = m_places[0].slot;
        for (std::int32_t p = 0; p < kPlaceCount - 1; ++p) {
            m_places[static_cast<std::size_t>(p)] = m_places[static_cast<std::size_t>(p + 1)];
        }
        taken = m_places[5].slot = TakeFreeSlot(m_targets[5]);
    }
    for (std::int32_t p = 0; p < kPlaceCount; ++p) {
        // The shifted places already carry the right school; this gives the newly filled end place
        // its own.
        m_places[static_cast<std::size_t>(p)].school = m_targets[static_cast<std::size_t>(p)];
    }
    if (dropped >= 0) {
        Slot& slot = m_slots[static_cast<std::size_t>(dropped)];
        slot.inUse = 0;
        slot.parentPart = static_cast<std::int16_t>(kFramePart + 1);
        slot.parentJoint = static_cast<std::int16_t>(m_placeJoints[0]);
        if (IsCastPartReady(slot.castPart)) {
            SetPartsAttach(slot.castPart, GetPartsRecord(slot.castPart)->attach, slot.parentPart,
                           slot.parentJoint);
        }
        PlayAnim(kSide, true, slot.partIndex, 1.0f);
        SetPartVisible(slot.castPart, false);
    }
    if (taken >= 0) {
        SetPartVisible(m_slots[static_cast<std::size_t>(taken)].castPart, true);
    }
    // Done before FollowAnimations returns the turning frame to its idle track; panels still
    // attached to it would be carried back along with it.
    AttachPlaces(static_cast<std::int16_t>(kFramePart + 1));
    for (const std::int32_t p : {0, 5, 1, 4}) {
        const std::int32_t s = m_places[static_cast<std::size_t>(p)].slot;
        if (s >= 0) {
            PlayAnim(kSide, true, m_slots[static_cast<std::size_t>(s)].partIndex, 1.0f);
        }
    }
    for (std::int32_t side = 0; side < 2; ++side) {
        // The track that brought a panel here ran only once; this gives the selected side its
        // selected loop and the other the plain one.
        PlayAnim(side == m_selection ? kSelected : kMiddle, true, MiddlePart(side), 1.0f);
    }
}

void CSchoolSelUiQVX::PlayRoomVoice(std::int32_t voice) const {
    PlayMenuVoice(GetGameWork().sysVoiceChara, voice);
}

// Selects a middle panel without a sound; Left and Right add it. FollowAnimations later turns the
// select track into the selected loop.
void CSchoolSelUiQVX::Select(std::int32_t side) {
    m_selection = side;
    if (const std::int32_t part = MiddlePart(side); part >= 0) {
        PlayAnim(kSelecting, false, part, 1.0f);
    }
    // Only a panel that is really in the selected loop is deselected, so the first selection
    // leaves the other panel alone.
    if (const std::int32_t other = MiddlePart(1 - side); other >= 0 && GetPartTrack(other) == kSelected) {
        PlayAnim(kDeselecting, false, other, 1.0f);
    }
}

void CSchoolSelUiQVX::Left() {
    // A turn starts only when the left panel is already selected; otherwise the press just selects
    // it. With two schools there is no turn, so a further press does nothing.
    if (m_carousel != 0 && m_selection == 0) {
        ComputeTargetSchools(true);
        StartTurn(true);
        PlaySe(kSeCursor);
    } else if (m_selection != 0) {
        Select(0);
        PlaySe(kSeCursor);
    }
}

void CSchoolSelUiQVX::Right() {
    // The mirror of Left: the turn starts only from the right panel, and with nothing selected the
    // right one is chosen.
    if (m_carousel != 0 && m_selection == 1) {
        ComputeTargetSchools(false);
        StartTurn(false);
        PlaySe(kSeCursor);
    } else if (m_selection != 1) {
        Select(1);
        PlaySe(kSeCursor);
    }
}

void CSchoolSelUiQVX::Decide() {
    const std::int32_t school = SelectedSchool();
    // Refuses when nothing is selected, and also for the current school if m_refuseCurrent is set.
    // The menu then stays open.
    if (school < 0 || (m_refuseCurrent != 0 && school == GetGameWork().school)) {
        PlaySe(kSeRefuse);
        return;
    }
    // Tells a decision from a cancel, as both close the menu; m_chosenSchool can't do that, since
    // its reset value 0 is also a school.
    m_decided = 1;
    m_chosenSchool = school;
    PlayRoomVoice(94);
    PlaySe(kSeDecide);
    Close();
}

void CSchoolSelUiQVX::Cancel() {
    PlayRoomVoice(95);
    PlaySe(kSeCancel);
    Close();
}

// Moves each part whose one-time track has ended on to the matching loop. Update runs it before
// the input: a panel left on its finished select track wouldn't count as selected, and Select
// wouldn't deselect it.
void CSchoolSelUiQVX::FollowAnimations() {
    if (m_carousel == 0) {
        for (std::int32_t part = kPairPart; part < kPairPart + 2; ++part) {
            if (IsTrackEnded(part, kSelecting)) {
                PlayAnim(kSelected, true, part, 1.0f);
            } else if (IsTrackEnded(part, kDeselecting)) {
                PlayAnim(kMiddle, true, part, 1.0f);
            }
        }
        return;
    }
    if (IsTrackEnded(kTurnPart, kTurnBackward)) {
        // The places are settled before the idle track starts, and the loop below then sees the
        // new ones.
        FinishTurn(true);
        PlayAnim(kTurnIdle, true, kTurnPart, 1.0f);
    } else if (IsTrackEnded(kTurnPart, kTurnForward)) {
        FinishTurn(false);
        PlayAnim(kTurnIdle, true, kTurnPart, 1.0f);
    }
    for (const Place& place : m_places) {
        if (place.slot < 0) {
            continue;
        }
        const std::int32_t part = m_slots[static_cast<std::size_t>(place.slot)].partIndex;
        if (IsTrackEnded(part, 1) || IsTrackEnded(part, kDeselecting)) {
            PlayAnim(kMiddle, true, part, 1.0f);
        } else if (IsTrackEnded(part, kSelecting) || IsTrackEnded(part, kToSelected)) {
            PlayAnim(kSelected, true, part, 1.0f);
        } else if (IsTrackEnded(part, kToSide)) {
            PlayAnim(kSide, true, part, 1.0f);
        }
    }
}

// Takes at most one action per call, with panels before arrows and arrows before the pad.
void CSchoolSelUiQVX::PadAndPointer() {
    // Input waits for a running turn and for the middle pair's select and deselect.
    if (IsTrackRunning(kTurnPart, kTurnBackward) || IsTrackRunning(kTurnPart, kTurnForward)) {
        return;
    }
    for (std::int32_t side = 0; side < 2; ++side) {
        const std::int32_t part = MiddlePart(side);
        if (IsTrackRunning(part, kSelecting) || IsTrackRunning(part, kDeselecting)) {
            return;
        }
    }
    std::int32_t panel = m_selection;
    // The index goes in as the current selection, so an unchanged value means that same panel. A
    // hit on the selected panel decides, a hit on the other one only selects it.
    if (HitTestPointerList(panel, kPanelHitAreas, 2, -1)) {
        if (panel == m_selection) {
            Decide();
        } else if (panel >= 0 && panel <= 1) {
            Select(panel);
        }
        return;
    }
    // No hit, but the index has moved to the other panel. As that panel isn't the selected one,
    // Left or Right only changes the selection here and never turns the carousel.
    if (panel != m_selection && panel >= 0 && panel <= 1) {
        panel == 0 ? Left() : Right();
        return;
    }
    if (m_carousel != 0) {
        std::int32_t arrow = -1;
        if (HitTestPointerList(arrow, kArrowHitAreas, 2, -1) && arrow >= 0) {
            arrow == 0 ? Left() : Right();
            return;
        }
    }
    const Vyxlib::CPad pad;
    const Vyxlib::CAnalogPad stick;
    // Held directions repeat, but decide and cancel below look at new presses only, so holding a
    // button doesn't trigger them again. Left wins if several are down.
    const std::uint32_t moves = pad.m_pressed | pad.m_repeat | stick.GetDirPressed(0) | stick.GetDirRepeat(0);
    if ((moves & Vyxlib::kPadLeft) != 0) {
        Left();
    } else if ((moves & Vyxlib::kPadRight) != 0) {
        Right();
    } else if ((pad.m_pressed & Vyxlib::kPadCross) != 0) {
        Decide();
    } else if ((pad.m_pressed & Vyxlib::kPadCircle) != 0) {
        Cancel();
    }
}

void CSchoolSelUiQVX::Update(float frameFactor) {
    if (m_state == kUiHidden) {
        return;
    }
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(kFramePart + 1)) {
            StartLoop();
        }
        break;
    case kUiWaiting:
        FollowAnimations();
        PadAndPointer();
        break;
    case kUiClosing:
        // The part stays until the decide or cancel voice has finished.
        if (!CDefSound::IsPlayVoice() && !IsAnimPlaying(kFramePart + 1)) {
            m_state = kUiHidden;
        }
        break;
    default:
        break;
    }
    // Runs after the input, so a track started in this call is already advanced by it.
    UpdateAnim(frameFactor);
}

// Collects what DrawText needs for one panel. The school is set to -1 first, so each early return
// leaves the panel without text.
void CSchoolSelUiQVX::HandOverPanel(DrawPanel& panel, std::int32_t part, std::int32_t school) {
    panel.school = -1;
    panel.progress[0] = 0;
    const UiPartInfo* info = GetPartInfo(part);
    if (info == nullptr || school < 0 || school > 3 || !IsCastPartReady(part + 1)) {
        return;
    }
    panel.school = school;
    for (std::size_t a = 0; a < panel.at.size(); ++a) {
        panel.at[a] = {-100.0f, -100.0f};
        if (info->anchors[a] >= 0) {
            GetObjectScreenPos(part + 1, info->anchors[a], &panel.at[a][0], &panel.at[a][1]);
        }
    }
    const SchoolRecord& record =
        m_schools[static_cast<std::size_t>(m_carousel != 0 ? school : part - kPairPart)];
    FormatSchoolProgress(panel.progress, sizeof(panel.progress), Vyxlib::GetSystemText(1, kProgressText),
                         record.cleared, record.missions);
}

void CSchoolSelUiQVX::UpdateLayout() {
    m_drawDim = m_dimOverlay;
    // Still true when the turn's track has ended but hasn't been replaced, so the text stays away
    // until the places are settled.
    const bool turning = GetPartTrack(kTurnPart) == kTurnBackward || GetPartTrack(kTurnPart) == kTurnForward;
    for (std::int32_t side = 0; side < 2; ++side) {
        DrawPanel& panel = m_drawPanels[static_cast<std::size_t>(side)];
        const bool shown = m_state != kUiHidden && (m_carousel == 0 || !turning);
        const std::int32_t school = m_carousel != 0 ? m_places[static_cast<std::size_t>(2 + side)].school
                                                    : m_schools[static_cast<std::size_t>(side)].school;
        // A part of -1 empties the panel, which hides both texts during a turn.
        HandOverPanel(panel, shown ? MiddlePart(side) : -1, school);
    }
    CUiBase::UpdateLayout();
}

void CSchoolSelUiQVX::Draw() {
    if (m_drawState == kUiHidden) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    DrawMenuBlur(0, &device);
    // Drawn over the blur and under the panels, so it darkens only the background.
    if (m_drawDim != 0) {
        BootScreen::DrawColour(0.0f, 0.0f, 0.2f, 0.7f, &device);
    }
    CUiBase::Draw();
}

void CSchoolSelUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    constexpr float kCyan[4] = {0.0f, 0.98f, 1.0f, 1.0f};
    for (const DrawPanel& panel : m_drawPanels) {
        // Panels emptied by HandOverPanel are left out; the others hold a school from 0 to 3,
        // which keeps the text tables in range.
        if (panel.school < 0) {
            continue;
        }
        const auto s = static_cast<std::size_t>(panel.school);
        // The three anchors are, in order, the places of the name, the progress and the label.
        PrintMenuText(2, Vyxlib::GetSystemText(4, kNameTexts[s]), panel.at[0][0], panel.at[0][1], kWhite, 2);
        PrintMenuText(0, panel.progress, panel.at[1][0], panel.at[1][1], kCyan, 2);
        PrintMenuText(0, Vyxlib::GetSystemText(1, kLabelTexts[s]), panel.at[2][0], panel.at[2][1], kWhite, 0);
    }
}
