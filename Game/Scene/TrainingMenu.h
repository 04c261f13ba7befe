#pragma once
// The training mode's option menu: two pages of settings over the stage, driven by the pad. Page 0 sets
// the options (enemy actions stopped, enemy health restored at once, the player's victory-cry mode and
// transformation state) and asks for a restart; page 1 chooses an enemy kind, its strength and a count
// and summons them at the player. Update worker only.

#include "Game/Scene/TrainingSwitch.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>


// What the summons ask of the stage: the summonable kinds and the enemy controller's appearance.
class ITrainingSummons {
public:
    virtual ~ITrainingSummons() = default;
    virtual std::int32_t GetKindCount() const = 0;
    // The kind's data can be found (false: the kind cannot be chosen).
    virtual bool HasKindData(std::int32_t kind) const = 0;
    virtual std::int32_t GetKindMax(std::int32_t kind) const = 0;
    virtual const char* GetKindName(std::int32_t kind) const = 0;
    virtual bool GetPlayerPosition(Vector4* out) const = 0;
    // Removes the enemies now present in states 1 to 4 or 11.
    virtual void RemoveEnemies() = 0;
    virtual void StartLoading() = 0;
    virtual void EndLoading() = 0;
    virtual void RequestKind(std::int32_t kind) = 0;
    virtual bool IsKindLoaded() const = 0;
    // One enemy at the position with the strength; true once it is placed.
    virtual bool AppearOne(std::int32_t kind, const Vector4& position, std::int32_t strength) = 0;
};

class TrainingMenu {
public:
    static constexpr std::int32_t kPageOptions = 0;
    static constexpr std::int32_t kPageSummon = 1;
    static constexpr std::int32_t kOptionRows = 6;
    static constexpr std::int32_t kSummonRows = 3;
    static constexpr std::int32_t kRowSummon = 0;
    static constexpr std::int32_t kRowTransform = 4;
    static constexpr std::int32_t kRowRestart = 5;
    static constexpr std::uint32_t kButtonBack = 0x80;
    static constexpr std::uint32_t kButtonDecide = 0x10;

    explicit TrainingMenu(ITrainingSummons* summons) : m_summons(summons) {}

    void Open();
    bool IsOpen() const { return m_open != 0; }
    // Once per frame while open: PAD_BUTTON words held and repeating this frame, pressed this frame.
    void Input(std::uint32_t held, std::uint32_t repeat, std::uint32_t pressed);
    // Once per frame: the summon steps.
    void UpdateSummon();
    // The text of a row of the current page, as the draw prints it.
    void FormatRow(std::int32_t row, char* out, std::uint32_t size) const;
    // Prints every row of the current page through `print` (row, text).
    template <typename Print> void Draw(Print print) const {
        char text[96];
        const std::int32_t rows = m_page == kPageOptions ? kOptionRows : kSummonRows;
        for (std::int32_t row = 0; row < rows; ++row) {
            FormatRow(row, text, sizeof(text));
            print(row, text);
        }
    }

    std::int32_t GetPage() const { return m_page; }
    std::int32_t GetRow() const { return m_row; }
    std::int32_t GetKind() const { return m_kind; }
    std::int32_t GetStrength() const { return m_strength; }
    std::int32_t GetCount() const { return m_count; }
    std::int32_t GetTransform() const { return m_transform; }
    std::int32_t GetSummonState() const { return m_summonState; }
    bool IsSummonRequested() const { return m_summonRequest != 0; }
    bool IsRestartRequested() const { return m_restartRequest != 0; }
    const Vector4& GetRequestPosition() const { return m_position; }

private:
    void ChangeValue(std::int32_t step);
    void Decide();

    ITrainingSummons* m_summons;
    std::int32_t m_open = 0;
    std::int32_t m_page = kPageOptions;
    std::int32_t m_row = 0;
    std::uint8_t m_summonRequest = 0;
    std::uint8_t m_restartRequest = 0;
    Vector4 m_position{};
    std::int32_t m_kind = 0;
    std::int32_t m_strength = 0;
    std::int32_t m_count = 1;
    std::int32_t m_transform = 0;
    std::int32_t m_summonState = -1;
    std::int32_t m_summoned = 0;
    std::uint32_t m_lastHeld = 0;
};
