#pragma once
// The school select: schools 0 and 1 always, 2 and 3 once unlocked, each with its cleared story
// missions out of its total. Two schools stand side by side; three or four sit on a six-place carousel
// whose middle pair are the choices, turned with left and right. The owner reads the decided flag and
// the chosen school once the part has closed.
//
// Threads: update worker; the draw (render worker) reads what the sync walk handed over.

#include <array>
#include <cstdint>

// Story missions of a school (category 0): first mission and count; a count of 0 outside 0 to 3.
struct SchoolMissions {
    std::int32_t first;
    std::int32_t count;
};
SchoolMissions GetSchoolMissions(std::int32_t school);
// Missions of the school with any of their three clear bits set.
std::int32_t CountClearedMissions(std::int32_t school);

class CSchoolSelUiQVX {
public:
    static constexpr std::int32_t kSlotCount = 24;
    static constexpr std::int32_t kPlaceCount = 6;
    static constexpr std::int32_t kSchool2Bit = 13456;
    static constexpr std::int32_t kSchool3Bit = 15318;
    static constexpr std::int32_t kPanelHitAreas = 464;
    static constexpr std::int32_t kArrowHitAreas = 466;

    struct SchoolRecord {
        std::int32_t school = 0;
        std::int32_t missions = 0;
        std::int32_t cleared = 0;
    };
    struct Slot {
        std::int32_t school = 0;
        std::int32_t castPart = 0;
        std::int32_t partIndex = 0;
        std::int16_t parentPart = 0;
        std::int16_t parentJoint = 0;
        std::int16_t number = 0;
        std::int16_t inUse = 0;
    };
    struct Place {
        std::int32_t school = 0;
        std::int32_t slot = -1;
    };

    void Init();
    void Exit();
    void SetUp();
    void Open();
    void StartLoop();
    void Close();
    void Update(float frameFactor);
    bool IsActive() const { return m_state != kHidden; }

    // The carousel's turn: the schools of the six places after it, the start and the end.
    void ComputeTargetSchools(bool backward);
    void StartTurn(bool backward);
    void FinishTurn(bool backward);

    // Owner's settings before Open.
    void SetDimOverlay(bool on) { m_dimOverlay = on ? 1 : 0; }
    void SetRefuseCurrent(bool on) { m_refuseCurrent = on ? 1 : 0; }
    void SetMode(std::int32_t mode) { m_mode = mode; }

    bool IsDecided() const { return m_decided != 0; }
    std::int32_t GetChosenSchool() const { return m_chosenSchool; }
    std::int32_t GetSelection() const { return m_selection; }
    bool IsCarousel() const { return m_carousel != 0; }
    std::int32_t GetAvailableCount() const { return m_availableCount; }
    const SchoolRecord& GetSchoolRecord(std::int32_t n) const {
        return m_schools[static_cast<std::size_t>(n & 3)];
    }
    const Place& GetPlace(std::int32_t p) const { return m_places[static_cast<std::size_t>(p)]; }
    const Slot& GetSlot(std::int32_t k) const { return m_slots[static_cast<std::size_t>(k)]; }
    // The school under the selection (-1 without one).
    std::int32_t SelectedSchool() const;

private:
    static constexpr std::int32_t kHidden = -1;
    static constexpr std::int32_t kOpening = 0;
    static constexpr std::int32_t kWaiting = 1;
    static constexpr std::int32_t kClosing = 3;

    std::int32_t TakeFreeSlot(std::int32_t school);
    std::int32_t Available(std::int32_t index) const;
    void Left();
    void Right();
    void Decide();
    void Cancel();
    void PlayRoomVoice(std::int32_t voice) const;

    std::array<SchoolRecord, 4> m_schools{};
    std::array<Slot, kSlotCount> m_slots{};
    std::array<Place, kPlaceCount> m_places{};
    std::array<std::int32_t, kPlaceCount> m_targets{};
    std::array<std::int32_t, kPlaceCount> m_placeJoints{};
    std::array<std::int32_t, 4> m_available{};
    std::int32_t m_availableCount = 0;
    std::int32_t m_selection = -1;
    std::uint8_t m_school2 = 0;
    std::uint8_t m_school3 = 0;
    std::uint8_t m_carousel = 0;
    std::uint8_t m_dimOverlay = 0;
    std::uint8_t m_refuseCurrent = 0;
    std::uint8_t m_decided = 0;
    std::int32_t m_chosenSchool = 0;
    std::int32_t m_mode = 0;
    std::int32_t m_state = kHidden;
};
