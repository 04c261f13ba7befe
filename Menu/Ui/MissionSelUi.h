#pragma once
// The mission select's chapter list and its carousel of seven mission plates (the middle one selected).
// The scene feeds both and calls their per-frame operations.
//
// Threads: the setters and Update run on the update worker; UpdateLayout (main thread, sync walk) hands
// over what DrawText prints; DrawText runs on the render worker and reads only those copies.

#include "Ui/UiBase.h"

#include <array>
#include <cstdint>

class CChapterSelUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kRows = 7;
    static constexpr std::int32_t kTrackSelecting = 3;
    static constexpr std::int32_t kTrackDeselecting = 4;

    using CUiBase::Update;
    void Init() override;
    void Exit() override;
    void Open() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;

    // The heading kind (the school) and the seven row values (-1 empty, 0..8 label codes); null rows
    // leave every row 0.
    void SetChapters(std::int32_t kind, const std::int32_t* rows);
    void SelectRow(std::int32_t row);
    void DeselectRow(std::int32_t row);

    std::int32_t GetKind() const { return m_kind; }
    std::int32_t GetRow(std::int32_t row) const { return m_rows[static_cast<std::size_t>(row)]; }
    std::int32_t GetSelectedRow() const { return m_selectedRow; }
    // The table 4 entry of a heading kind and of a row value (-1 for an empty row).
    static std::int32_t HeadingText(std::int32_t kind);
    static std::int32_t RowText(std::int32_t value);
    // The colour a row is printed in: white when selected, else light blue; all light blue while opening.
    static void RowColour(bool selected, bool opening, float out[4]);

private:
    void ClearFields();
    void PlayRowTrack(std::int32_t row, std::int32_t track);

    std::int32_t m_kind = 0;
    std::array<std::int32_t, kRows> m_rows{};
    std::int32_t m_selectedRow = 0;
    // Draw side, written by UpdateLayout.
    std::array<std::int32_t, kRows> m_drawRows{};
    std::int32_t m_drawSelectedRow = 0;
};

class CMissionImgUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kPlates = 7;
    static constexpr std::int32_t kRecords = 14;
    static constexpr std::int32_t kFramePart = 1;
    static constexpr std::int32_t kBodyPart = 2;
    static constexpr std::int32_t kFirstPlatePart = 3;
    static constexpr std::int32_t kFirstCopyPart = 10;
    static constexpr std::int32_t kMiddlePlate = 3;
    static constexpr FileId kPictureFile = 624;
    static constexpr std::int32_t kPlatePictureSlot = 5;

    struct PlateRecord {
        const char* title = nullptr; // owned by the caller; null prints nothing
        std::int8_t chapter = -1;    // negative prints no number
        std::int8_t number = 0;
        std::uint8_t imageShown = 0;
        std::int32_t mission = -1;
    };

    using CUiBase::SetUp;
    using CUiBase::Update;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void ResetAllAnim() override;
    void Open() override;
    void StartLoop() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;

    void PlayLoops();
    // up: the selection moves to the previous mission. Null arrays leave every plate shown.
    void BeginScroll(bool up, const std::uint8_t* copyVisible, const std::uint8_t* restVisible);
    bool IsIdle() const { return m_scrolling == 0; }
    void SetPlateImage(std::int32_t slot, std::int32_t mission, bool shown);
    void SetPlateTitle(std::int32_t slot, const char* text);
    void SetPlateNumber(std::int32_t slot, std::int8_t chapter, std::int8_t number);
    void HidePlate(std::int32_t slot);

    const PlateRecord& GetRecord(std::int32_t slot) const { return m_records[static_cast<std::size_t>(slot)]; }
    bool IsPlateHidden(std::int32_t slot) const { return m_hidden[static_cast<std::size_t>(slot)] != 0; }
    // "%d - %d" of chapter + 1 and number + 1.
    static void FormatPlateNumber(char* out, std::size_t size, std::int32_t chapter, std::int32_t number);

private:
    void BindPlatePicture(std::int32_t slot);

    std::array<PlateRecord, kRecords> m_records{};
    std::uint8_t m_scrolling = 0;
    std::array<std::uint8_t, kRecords> m_hidden{};
    std::array<std::uint8_t, kPlates> m_copyVisible{};
    std::array<std::uint8_t, kPlates> m_restVisible{};
    // Draw side, written by UpdateLayout: what each printed plate shows and where.
    struct DrawPlate {
        std::uint8_t shown = 0;
        float title[2] = {};
        float number[2] = {};
        char titleText[kUiTextBytes] = {};
        std::uint8_t hasTitle = 0;
        std::int8_t chapter = -1;
        std::int8_t numberValue = 0;
    };
    std::array<DrawPlate, kPlates> m_drawPlates{};
    float m_drawAlpha = 0.0f;
};
