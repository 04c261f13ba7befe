#pragma once
// The profile's combo list page: one character's three combo rows in one of three styles, each a line of
// up to nine square steps with a triangle step under each column, read from the move-list data (file
// 14409). Unlocked steps show the device's button glyph, locked ones a box with the value that opens
// them; connectors, marks, hold and rapid-press parts dress the steps. Left and right switch the style.
//
// Every part group has a fixed number of parts in the layout: a list that needs more shows what fits
// and says so once. A style the data does not name (or names outside its section, or too short) is an
// empty page.
//
// Threads: SetData, the list build, Update and PadInput run on the update worker; every part's
// visibility goes through a queue that UpdateLayout (main thread, sync walk) applies, and that also
// hands the present flags and the text places to Draw and DrawText (render worker).

#include "Menu/Ui/UiText.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstdint>

class CProfileCombo : public CUiBase {
public:
    static constexpr std::int32_t kRows = 3;
    static constexpr std::int32_t kColumns = 9;
    static constexpr std::int32_t kEntries = 18;
    static constexpr std::int32_t kSlots = kRows * kEntries;
    static constexpr std::int32_t kJoints = 66;
    static constexpr std::int32_t kQueueSize = 400;
    static constexpr std::int32_t kEntryBytes = 32;
    static constexpr std::int32_t kRecordBytes = kEntries * kEntryBytes;
    // Cast parts.
    static constexpr std::int32_t kListPart = 2;
    static constexpr std::int32_t kLeftArrow = 3;
    static constexpr std::int32_t kRightArrow = 4;
    static constexpr std::int32_t kFirstDressPart = 5;
    static constexpr std::int32_t kLastDressPart = 150;
    static constexpr std::int32_t kFirstHold = 111;
    static constexpr std::int32_t kFirstBox = 131;
    static constexpr std::int32_t kFirstRapid = 141;
    static constexpr std::int32_t kHitAreaFirst = 468;

    // The part groups, each a run of cast parts.
    enum Group : std::int32_t {
        kLink0,
        kLink1,
        kLink2,
        kLink3,
        kSquareGlyph,
        kTriangleGlyph,
        kMark,
        kHold,
        kBox,
        kRapid,
        kGroupCount
    };
    static std::int32_t GroupFirst(std::int32_t group);
    static std::int32_t GroupSize(std::int32_t group);
    // The help-text action whose glyph a step slot prints: square for the first nine of an entry row,
    // triangle for the rest.
    static std::int32_t GlyphAction(std::int32_t slot);

    // One step entry as the page reads it; kinds and targets outside their ranges read as no link.
    struct Step {
        std::int32_t button = -1;
        std::uint8_t mark = 0;
        std::uint8_t hold = 0;
        std::uint8_t rapid = 0;
        std::uint8_t unlock = 0;
        std::int32_t kind[2] = {-1, -1};
        std::int32_t target[2] = {-1, -1};
    };
    // `bad` counts the fields that were out of range.
    static Step ReadStep(const std::uint8_t* entry, std::int32_t* bad = nullptr);

    void Init() override;
    void Exit() override;
    using CUiBase::Update;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void UpdateAnim(float frameFactor) override;
    void Draw() override;
    void Open() override;
    bool PadInput() override;
    void OnOpenEnd() override;
    void DrawText() override;

    virtual void SetUpParts();
    virtual void UpdateDefault();
    virtual void SetDataAndOpen(std::uint32_t chara, std::uint8_t level, std::uint8_t firstRank,
                                std::uint8_t secondRank, std::int32_t style, std::uint8_t noSwitch);
    virtual void SetCharaPicture(std::int32_t chara);
    virtual void ChangeStyle(std::int32_t style);
    virtual void BuildList(std::int32_t chara, std::int32_t style);
    virtual bool PlaceStep(std::int32_t row, std::int32_t style, std::int32_t index, const std::uint8_t* entry,
                           const std::uint8_t* next);
    virtual void PlaceLinks(std::int32_t row, std::int32_t index, const std::uint8_t* entry, std::int32_t cap);
    virtual bool CalcLinkShape(std::int32_t kind, std::int32_t target, std::int32_t source, float* rotation,
                               float* offset);
    virtual const std::uint8_t* GetComboRecord(std::int32_t chara, std::int32_t style, std::int32_t row);
    virtual const std::uint8_t* GetStyleData(std::int32_t chara, std::int32_t style);
    virtual bool IsStepLinked(const std::uint8_t* half, std::int32_t target, std::int32_t style);

    void SetData(std::uint32_t chara, std::uint8_t level, std::uint8_t firstRank, std::uint8_t secondRank,
                 std::int32_t style, std::uint8_t noSwitch);
    std::int32_t GetStyleValue(std::int32_t style) const;
    void RequestPartsVisible(std::int32_t castPart, bool visible);
    void ApplyPartsVisible();
    void ClearPartsVisible() { m_queueCount = 0; }
    void SetCurrentPage(bool on) { m_currentPage = on ? 1 : 0; }
    void CloseAndLeave();
    // The move-list data the page reads (the resident file 14409); null for none.
    void SetComboData(const void* data, std::uint64_t size);

    // Read by the owner and tests.
    struct Visibility {
        std::int32_t part;
        std::uint8_t visible;
    };
    std::int32_t GetChara() const { return m_chara; }
    std::int32_t GetStyle() const { return m_style; }
    bool IsSwitchAllowed() const { return m_switchAllowed != 0; }
    bool IsCurrentPage() const { return m_currentPage != 0; }
    bool IsPresent(std::int32_t slot) const { return m_present[static_cast<std::size_t>(slot)] != 0; }
    std::int32_t GetUsed(std::int32_t group) const { return m_used[static_cast<std::size_t>(group)]; }
    std::int32_t GetQueueCount() const { return m_queueCount; }
    const Visibility& GetQueued(std::int32_t k) const { return m_queue[static_cast<std::size_t>(k)]; }
    // Where a part was attached: the slot whose joint holds it, -1 when it was not placed.
    std::int32_t GetAttachedSlot(std::int32_t castPart) const;
    std::int32_t GetJoint(std::int32_t k) const { return m_joints[static_cast<std::size_t>(k)]; }

private:
    struct Pos {
        float x = -100.0f, y = -100.0f;
    };
    std::int32_t TakePart(std::int32_t group);
    void Attach(std::int32_t castPart, std::int32_t slot);
    void ProjectGroup(std::int32_t first, std::int32_t count, Pos* out, std::int32_t joint);

    std::array<Pos, 10> m_boxPos{};
    std::array<Pos, 20> m_holdPos{};
    std::array<Pos, 10> m_rapidPos{};
    std::int32_t m_chara = 0;
    std::array<std::int32_t, 3> m_styleValue{};
    std::int32_t m_style = 0;
    std::array<std::int32_t, kJoints> m_joints{};
    std::array<std::int32_t, kGroupCount> m_used{};
    std::array<Pos, 4> m_titlePos{};
    std::uint8_t m_switchAllowed = 0;
    std::array<std::uint8_t, kSlots> m_present{};
    std::uint8_t m_currentPage = 0;
    std::array<Visibility, kQueueSize> m_queue{};
    std::int32_t m_queueCount = 0;
    std::uint8_t m_setUpDone = 0;

    const void* m_data = nullptr;
    std::uint64_t m_dataSize = 0;
    std::uint32_t m_overflowLogged = 0; // a bit per group, this build
    std::int32_t m_dropped = 0;         // queue records dropped since the last sync
    std::array<std::int16_t, kLastDressPart + 1> m_attachedSlot{};
    // Draw side, taken at each sync.
    std::array<std::uint8_t, kSlots> m_drawPresent{};
    std::array<UiAnchorPlace, kSlots> m_slotPlace{};
    std::array<std::uint8_t, 40> m_drawShownText{}; // boxes, holds, rapid presses shown
    std::int32_t m_drawStyle = 0;
    std::uint8_t m_drawCurrentPage = 0;
};
