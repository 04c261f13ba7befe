#include "Menu/Ui/SchoolSelUi.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Menu/Ui/TitleUi.h"
#include "Source_Dx11/Io/Pad.h"

namespace {

constexpr SoundId kSeCursor = 0x10005;
constexpr SoundId kSeDecide = 0x10006;
constexpr SoundId kSeCancel = 0x10002;
constexpr SoundId kSeRefuse = 0x10009;
constexpr std::int32_t kClearBitBase = 10874;
constexpr std::int32_t kStoryMissions = 131;

void PlaySe(SoundId id) {
    CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

std::int32_t Wrap(std::int32_t value, std::int32_t count) {
    return ((value % count) + count) % count;
}

} // namespace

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
            if (CGameCom::IsUnlock(kClearBitBase + m + kStoryMissions * d)) {
                ++cleared;
                break;
            }
        }
    }
    return cleared;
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
    m_state = kHidden;
    // Call site for the UI layer: the quarter-size colour target (render width / 4, height / 4).
}

void CSchoolSelUiQVX::Exit() {
    Init();
}

void CSchoolSelUiQVX::SetUp() {
    // Call site for the UI layer: layout 0 of pack 9255 with layout file 14359.
}

std::int32_t CSchoolSelUiQVX::Available(std::int32_t index) const {
    return m_available[static_cast<std::size_t>(Wrap(index, m_availableCount))];
}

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

void CSchoolSelUiQVX::Open() {
    m_state = kOpening;
    m_selection = -1;
    m_school2 = CGameCom::IsUnlock(kSchool2Bit) ? 1 : 0;
    m_school3 = CGameCom::IsUnlock(kSchool3Bit) ? 1 : 0;
    m_availableCount = 0;
    m_available[static_cast<std::size_t>(m_availableCount++)] = 0;
    m_available[static_cast<std::size_t>(m_availableCount++)] = 1;
    if (m_school2 != 0) {
        m_available[static_cast<std::size_t>(m_availableCount++)] = 2;
    }
    if (m_school3 != 0) {
        m_available[static_cast<std::size_t>(m_availableCount++)] = 3;
    }
    m_carousel = m_availableCount > 2 ? 1 : 0;
    m_decided = 0;
    m_chosenSchool = 0;
    const std::int32_t records = m_carousel != 0 ? 4 : 2;
    for (std::int32_t s = 0; s < records; ++s) {
        m_schools[static_cast<std::size_t>(s)] = {s, GetSchoolMissions(s).count, CountClearedMissions(s)};
    }
    if (m_carousel != 0) {
        for (std::int32_t k = 0; k < kSlotCount; ++k) {
            m_slots[static_cast<std::size_t>(k)] = {k % 4, k + 3, k + 2, 27, 0, static_cast<std::int16_t>(k),
                                                    0};
        }
        // Place 2 first, then rightwards, then leftwards, as the slots are taken.
        for (const std::int32_t p : {2, 3, 4, 5, 1, 0}) {
            Place& place = m_places[static_cast<std::size_t>(p)];
            place.school = Available(p - 2);
            place.slot = TakeFreeSlot(place.school);
        }
    }
    // Call site for the UI layer: parts and arrows shown or hidden by the mode, the panel loops, the
    // how-to bar (table 0 entry 1113) and the background blur; RequestBgmChange(12).
    PlayRoomVoice(3);
}

void CSchoolSelUiQVX::StartLoop() {
    m_state = kWaiting;
}

void CSchoolSelUiQVX::Close() {
    m_state = kClosing;
    // Call site for the UI layer: track 6 on the frame, how-to bar 1 closes, the blur goes off.
}

std::int32_t CSchoolSelUiQVX::SelectedSchool() const {
    if (m_selection < 0 || m_selection > 1) {
        return -1;
    }
    return m_carousel != 0 ? m_places[static_cast<std::size_t>(2 + m_selection)].school : m_selection;
}

void CSchoolSelUiQVX::ComputeTargetSchools(bool backward) {
    std::int32_t c = 0;
    for (std::int32_t i = 0; i < m_availableCount; ++i) {
        if (m_available[static_cast<std::size_t>(i)] == m_places[2].school) {
            c = i;
        }
    }
    c += backward ? -1 : 1;
    for (std::int32_t p = 0; p < kPlaceCount; ++p) {
        m_targets[static_cast<std::size_t>(p)] = Available(c + p - 2);
    }
}

void CSchoolSelUiQVX::StartTurn(bool) {
    // Call site for the UI layer: the places' slots attach to the turning frame and play their turn
    // tracks; the turning frame plays track 3 (backward) or 4 (forward).
}

void CSchoolSelUiQVX::FinishTurn(bool backward) {
    std::int32_t dropped = -1;
    if (backward) {
        dropped = m_places[5].slot;
        for (std::int32_t p = kPlaceCount - 1; p > 0; --p) {
            m_places[static_cast<std::size_t>(p)] = m_places[static_cast<std::size_t>(p - 1)];
        }
        m_places[0].slot = TakeFreeSlot(m_targets[0]);
    } else {
        dropped = m_places[0].slot;
        for (std::int32_t p = 0; p < kPlaceCount - 1; ++p) {
            m_places[static_cast<std::size_t>(p)] = m_places[static_cast<std::size_t>(p + 1)];
        }
        m_places[5].slot = TakeFreeSlot(m_targets[5]);
    }
    for (std::int32_t p = 0; p < kPlaceCount; ++p) {
        m_places[static_cast<std::size_t>(p)].school = m_targets[static_cast<std::size_t>(p)];
    }
    if (dropped >= 0) {
        m_slots[static_cast<std::size_t>(dropped)].inUse = 0;
    }
}

void CSchoolSelUiQVX::PlayRoomVoice(std::int32_t voice) const {
    PlayMenuVoice(GetGameWork().sysVoiceChara, voice);
}

void CSchoolSelUiQVX::Left() {
    if (m_carousel != 0 && m_selection == 0) {
        ComputeTargetSchools(true);
        StartTurn(true);
        // Call site for the UI layer: the turn ends when the turning frame's track has ended.
        FinishTurn(true);
        PlaySe(kSeCursor);
    } else if (m_selection != 0) {
        m_selection = 0;
        PlaySe(kSeCursor);
    }
}

void CSchoolSelUiQVX::Right() {
    if (m_carousel != 0 && m_selection == 1) {
        ComputeTargetSchools(false);
        StartTurn(false);
        FinishTurn(false);
        PlaySe(kSeCursor);
    } else if (m_selection != 1) {
        m_selection = 1;
        PlaySe(kSeCursor);
    }
}

void CSchoolSelUiQVX::Decide() {
    const std::int32_t school = SelectedSchool();
    if (school < 0 || (m_refuseCurrent != 0 && school == GetGameWork().school)) {
        PlaySe(kSeRefuse);
        return;
    }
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

void CSchoolSelUiQVX::Update(float) {
    switch (m_state) {
    case kOpening:
        // Call site for the UI layer: StartLoop once the frame's opening animation has ended.
        StartLoop();
        break;
    case kWaiting: {
        const Vyxlib::CPad pad;
        const Vyxlib::CAnalogPad stick;
        const std::uint32_t moves =
            pad.m_pressed | pad.m_repeat | stick.GetDirPressed(0) | stick.GetDirRepeat(0);
        // Call site for the UI layer: the pointer on panels 464-465 and arrows 466-467.
        if ((moves & Vyxlib::kPadLeft) != 0) {
            Left();
        } else if ((moves & Vyxlib::kPadRight) != 0) {
            Right();
        } else if ((pad.m_pressed & Vyxlib::kPadCross) != 0) {
            Decide();
        } else if ((pad.m_pressed & Vyxlib::kPadCircle) != 0) {
            Cancel();
        }
        break;
    }
    case kClosing:
        // The part stays until the decide or cancel voice has finished.
        if (!CDefSound::IsPlayVoice()) {
            m_state = kHidden;
        }
        break;
    default:
        break;
    }
}
