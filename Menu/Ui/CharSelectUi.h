#pragma once
// The character select's background, the standing picture of the character under the cursor (with its
// own picture loads) and the wheel of seven rows with each character's level, experience and stats.
// The room menu owns them with the level panel and drives all four from its input.
//
// Threads: the setters, UpdateLoad and Update run on the update worker; UpdateLayout (main thread, sync
// walk) hands over what Draw and DrawText read on the render worker.

#include "Ui/UiBase.h"

#include <array>
#include <cstdint>

// The base draws only while the part is active, which is all the background needs.
class CCharSelectBgUiQVX : public CUiBase {};

class CCharStandUiQVX : public CUiBase {
public:
    static constexpr FileId kStandFile = 568;
    static constexpr FileId kSecondFile = 517;
    static constexpr FileId kEmblemFile = 629;
    static constexpr std::int32_t kCharaCount = 40;
    static constexpr std::int32_t kLoadCategory = 7;

    using CUiBase::SetUp;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void ResetAllAnim() override;
    void Open() override;
    void Close() override;
    void OnCloseEnd() override;
    void UpdateLayout() override;
    void Draw() override;

    // Ignored while a load runs.
    void RequestChara(std::int32_t chara);
    bool IsLoading() const { return m_loadState > 0; }
    // Once a frame before Update: a request waits for the part to be hidden, then swaps the pictures.
    void UpdateLoad();
    // Frees the pictures of every character that has them loaded.
    static void ReleasePictures();

    void SetShownChara(std::int32_t chara) { m_shownChara = chara; }
    std::int32_t GetShownChara() const { return m_shownChara; }
    std::int32_t GetRequestedChara() const { return m_requestedChara; }
    std::int32_t GetLoadState() const { return m_loadState; }
    bool IsRequested() const { return m_requested != 0; }
    void ClearRequest() { m_requested = 0; }
    bool IsLoaded() const { return m_loaded != 0; }
    bool IsPictureReady() const { return m_pictureReady != 0; }

private:
    // Sync walk: the pictures of the character Open asked for into the part's slots.
    void BindPictures();

    std::int32_t m_shownChara = 0;
    std::int32_t m_requestedChara = 0;
    std::int32_t m_loadState = 0;
    std::uint8_t m_requested = 0;
    std::uint8_t m_loaded = 0;
    std::uint8_t m_pictureReady = 0;
    std::uint8_t m_drawPictureReady = 0; // draw side
    std::int32_t m_pictureChara = 0;      // the pictures Open asked for, bound at the next sync
    std::uint8_t m_picturePending = 0;
};

class CCharSelectListUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kRows = 7;
    static constexpr std::int32_t kRecords = 14;
    static constexpr std::int32_t kMiddleRow = 3;
    static constexpr std::int32_t kBodyPart = 1;
    static constexpr std::int32_t kFirstRowPart = 2;
    static constexpr std::int32_t kFirstCopyPart = 9;
    static constexpr std::int32_t kTextJoints = 12;
    static constexpr std::int32_t kLevelCap = 49;
    static constexpr FileId kIconFile = 627;

    struct Anchor {
        float x = -100.0f, y = -100.0f, scaleX = 1.0f, scaleY = 1.0f;
    };
    struct Row {
        std::array<Anchor, kTextJoints> anchors{};
        std::int32_t chara = -1;
        std::int32_t level = 0;
        std::int32_t experience = 0;
        std::int32_t vitality = 0, attack = 0, defence = 0;
        std::int32_t levelEnd = 0;
        float gauge = 0.0f;
    };

    using CUiBase::SetUp;
    using CUiBase::Update;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void Close() override;
    void StartLoop() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void OnPartJointApplied(std::int32_t castPart) override;
    void DrawText() override;

    void SetRowChara(std::int32_t row, std::int32_t chara);
    void ComputeRowStats(std::int32_t row);
    void RefreshRows(bool icons);
    // The row's icon follows its character and variant at the next sync walk (the render worker may be
    // drawing the row now).
    void RefreshRowIcon(std::int32_t row);
    // up: the cursor moves to the previous character of the ring.
    void Scroll(bool up);
    void SetCurrentChara(std::int32_t chara) { m_currentChara = chara; }

    const Row& GetRow(std::int32_t row) const { return m_rows[static_cast<std::size_t>(row)]; }
    bool IsScrolling() const { return m_scrolling != 0; }
    bool IsScrollFinished() const { return m_scrollFinished != 0; }
    std::int32_t GetTextJoint(std::int32_t k) const { return m_textJoints[static_cast<std::size_t>(k)]; }
    // The level as a row prints it: "%s%d" (prefix, level + 1) in languages 0 and 1, else "%d%s".
    static void FormatLevel(char* out, std::size_t size, std::int32_t level, std::uint32_t language,
                            const char* prefix, const char* suffix);

private:
    void ClearFields();
    void RestRows();

    std::array<Row, kRecords> m_rows{};
    std::array<std::uint8_t, kRecords> m_iconPending{};
    std::array<std::int32_t, kTextJoints> m_textJoints{};
    std::array<std::int32_t, 2> m_gaugeJoints{};
    std::int32_t m_currentChara = 0;
    std::uint8_t m_anchorsReady = 0;
    std::uint8_t m_scrolling = 0;
    std::uint8_t m_scrollFinished = 0;
    // Draw side, written by UpdateLayout.
    struct DrawRow {
        std::int32_t chara = -1;
        std::int32_t level = 0, experience = 0, vitality = 0, attack = 0, defence = 0;
        std::uint8_t alternate = 0;
        Anchor name{};
        std::array<Anchor, kTextJoints> anchors{};
    };
    std::array<DrawRow, kRows> m_drawRows{};
    std::int32_t m_drawCurrent = 0;
    std::uint8_t m_drawShown = 0;
};
