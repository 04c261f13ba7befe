#pragma once
// The character select's level panel: the level of the character under the cursor as a two-digit logo,
// whether the stock of experience units (10,000 points each) can raise it, and the level-up animation,
// during which the logo turns to the new level.
//
// Threads: the setters and Update run on the update worker; UpdateLayout (main thread, sync walk) hands
// the hint and the flags over; DrawText (render worker) reads only those copies.

#include "Ui/MenuFont.h"
#include "Ui/UiBase.h"

#include <cstddef>
#include <cstdint>

class CCharSelectCursorUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kFramePart = 0;
    static constexpr std::int32_t kHintPart = 1;
    static constexpr std::int32_t kTensPart = 2;
    static constexpr std::int32_t kUnitsPart = 3;
    static constexpr std::int32_t kKeyPart = 4;
    static constexpr std::int32_t kEffectPart = 5;
    static constexpr std::int32_t kLevelCap = 49;
    static constexpr std::uint32_t kUnitExperience = 10000;
    static constexpr std::uint32_t kExperienceCap = 99999999;
    static constexpr FileId kDigitFile = 628;
    static constexpr float kDigitSwitchFrame = 140.0f;
    static constexpr std::int32_t kTextNoLevelUp = 1013;
    static constexpr std::int32_t kTextMaxLevel = 1014;
    static constexpr std::int32_t kTextLevelUp = 1015;

    using CUiBase::SetUp;
    using CUiBase::Update;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void Close() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;

    void SetCharacter(std::int32_t chara, std::int32_t level);
    void UpdateHintText();
    // The logo's digits of level n; their pictures change at the next sync walk.
    void SetLevelDigits(std::int32_t n);
    void HideLevelDigits();
    void StartCharge();
    void CancelCharge();
    void StartLevelUp();

    bool CanLevelUp() const { return m_canLevelUp != 0; }
    bool IsMaxLevel() const { return m_maxLevel != 0; }
    bool IsLevelUpDone() const { return m_levelUpDone != 0; }
    std::int32_t GetUnitsNeeded() const { return m_unitsNeeded; }
    std::int32_t GetNewLevel() const { return m_newLevel; }
    // The digits the logo shows (-1 hidden) and the hint as the update side made it.
    std::int32_t GetTensShown() const { return m_tensShown; }
    std::int32_t GetUnitsShown() const { return m_unitsShown; }
    const char* GetHintText() const { return m_hintText; }
    std::int32_t GetHintTextId() const { return m_hintTextId; }

    // The stock units the next level of a character at `experience` needs to pass `levelEnd`; 0 when the
    // stock cannot reach it.
    static std::int32_t UnitsToLevelUp(std::uint32_t experience, std::uint32_t levelEnd, std::uint32_t stock);
    // The experience after a purchase of `units`: never past 99,999,999.
    static std::uint32_t PurchasedExperience(std::uint32_t experience, std::uint32_t units);

private:
    void BindLevelDigits(std::int32_t n);
    void ClearFields();
    // The level-row total that ends level `level` of the current character; false without a row.
    bool LevelEnd(std::int32_t level, std::uint32_t* total) const;

    std::int32_t m_chara = 0;
    std::int32_t m_level = 0;
    std::int32_t m_newLevel = 0;
    std::int32_t m_unitsNeeded = 0;
    std::uint8_t m_canLevelUp = 0;
    std::uint8_t m_maxLevel = 0;
    std::uint8_t m_levelUpDone = 0;
    std::uint8_t m_layoutReady = 0;
    std::uint8_t m_digitsSwitched = 0;
    std::int32_t m_tensShown = -1;
    std::int32_t m_unitsShown = -1;
    std::int32_t m_digitsWanted = -1; // the level SetLevelDigits asked for, bound at the next sync
    char m_hintText[64] = {};
    std::int32_t m_hintTextId = 0;
    std::uint8_t m_hintChanged = 0;
    // Draw side.
    MenuFont m_hint;
    std::uint8_t m_drawCanLevelUp = 0;
    std::uint8_t m_drawShown = 0;
    float m_hintAt[2] = {-100.0f, -100.0f};
    float m_keyAt[2] = {-100.0f, -100.0f};
    char m_drawKey[32] = {};
};
