#pragma once
// The school select: schools 0 and 1 always, 2 and 3 once unlocked, each with its cleared story
// missions out of its total. Two schools stand side by side; three or four sit on a six-place carousel
// whose middle pair are the choices, turned with left and right. The owner reads the decided flag and
// the chosen school once the part has closed.
//
// Threads: Update runs on the update worker; UpdateLayout (main thread, sync walk) hands the panels'
// texts, their places and the dim flag over; Draw and DrawText (render worker) read only those copies.

#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Resolve.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Story missions of a school (category 0): first mission and count; a count of 0 outside 0 to 3.
struct SchoolMissions {
    std::int32_t first;
    std::int32_t count;
};
SchoolMissions GetSchoolMissions(std::int32_t school);
// Missions of the school with any of their three clear bits set.
std::int32_t CountClearedMissions(std::int32_t school);
// The progress line: the text's first two "%d" take the cleared and the mission count, "%%" is one
// "%", anything else is copied as it stands (the format comes from a data file). Always terminated.
void FormatSchoolProgress(char* out, std::size_t size, const char* format, std::int32_t cleared,
                          std::int32_t missions);

class CSchoolSelUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kSlotCount = 24;
    static constexpr std::int32_t kPlaceCount = 6;
    static constexpr std::int32_t kSchool2Bit = 13456;
    static constexpr std::int32_t kSchool3Bit = 15318;
    static constexpr std::int32_t kPanelHitAreas = 464;
    static constexpr std::int32_t kArrowHitAreas = 466;
    static constexpr std::int32_t kPointerScreen = 12;
    static constexpr FileId kModelPack = 9255;
    static constexpr FileId kLayoutFile = 14359;
    // Layout parts: the two panels of the pair, the first carousel slot, the frame, the turning frame.
    static constexpr std::int32_t kPairPart = 0;
    static constexpr std::int32_t kFirstSlotPart = 2;
    static constexpr std::int32_t kFramePart = 26;
    static constexpr std::int32_t kTurnPart = 27;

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

    using CUiBase::SetUp;
    using CUiBase::Update;
    void Init() override;
    void Exit() override;
    // Layout 0 of the layout file on the resident pack; false (logged by the base) when it is missing.
    bool SetUp();
    void Open() override;
    void StartLoop() override;
    void Close() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    // While shown: the menu blur, the dim overlay when the owner asked for it, then the layout.
    void Draw() override;
    void DrawText() override;

    // The carousel's turn: the schools of the six places after it, the start and the end.
    void ComputeTargetSchools(bool backward);
    void StartTurn(bool backward);
    void FinishTurn(bool backward);
    void PlayPanelLoops(bool carousel);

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
    const Vyxlib::CColorRenderTarget& GetTarget() const { return m_target; }
    // What the last sync walk handed over: panel n's progress line (empty when it is not drawn).
    const char* GetDrawProgress(std::int32_t n) const {
        return m_drawPanels[static_cast<std::size_t>(n & 1)].progress;
    }

private:
    // A panel as the draw side prints it.
    struct DrawPanel {
        std::int32_t school = -1; // -1 not drawn
        std::array<std::array<float, 2>, 3> at{};
        char progress[kUiTextBytes] = {};
    };

    std::int32_t TakeFreeSlot(std::int32_t school);
    std::int32_t Available(std::int32_t index) const;
    // Layout part of the left (0) or right (1) middle panel.
    std::int32_t MiddlePart(std::int32_t side) const;
    bool IsTrackRunning(std::int32_t part, std::int32_t track);
    bool IsTrackEnded(std::int32_t part, std::int32_t track);
    void AttachPlaces(std::int16_t parentCastPart);
    void Select(std::int32_t side);
    void FollowAnimations();
    void PadAndPointer();
    void Left();
    void Right();
    void Decide();
    void Cancel();
    void PlayRoomVoice(std::int32_t voice) const;
    void HandOverPanel(DrawPanel& panel, std::int32_t part, std::int32_t school);

    Vyxlib::CResolve m_resolve;
    Vyxlib::CColorRenderTarget m_target;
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
    std::int32_t m_previousScreen = -1; // the pointer screen before Open
    // Draw side, written by UpdateLayout.
    std::array<DrawPanel, 2> m_drawPanels{};
    std::uint8_t m_drawDim = 0;
};
