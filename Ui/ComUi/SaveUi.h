#pragma once
// The save and load screen: the ten game-save slots with their dates, and for the slot under the cursor
// its play time and progress. The save system's flows open it through ISaveSlotWidget, wait until it
// has closed and take the chosen slot (the save system's selected slot). A slot's data can be deleted
// after a yes/no question in the message window.
//
// Requests, Update and input on the update worker; UpdateLayout on the main thread; Draw on the render
// worker, from the draw-side copy UpdateLayout takes.

#include "Game/Global/GameSave.h"
#include "Ui/ComUi/ComUiText.h"
#include "Ui/ComUi/SaveSlots.h"
#include "Ui/ComUiBase.h"
#include "Ui/PointerWork.h"

#include <array>

// The message window as the list uses it for its delete question (bound by the controller; without it
// no question is asked and nothing is deleted).
struct SaveUiQuestion {
    void (*ask)(const char* text) = nullptr;
    bool (*isActive)() = nullptr;
    // 0 yes, 1 no, -1 none yet.
    std::int32_t (*answer)() = nullptr;
};

class CSaveUI;

// What the save system waits on.
class CSaveSlotWidget final : public ISaveSlotWidget {
public:
    explicit CSaveSlotWidget(CSaveUI& list) : m_list(list) {}
    void Open(bool load, bool selectEmpty) override;
    bool IsRunning() override;
    bool IsCancelled() override;

private:
    CSaveUI& m_list;
};

class CSaveUI : public CComUiBase {
public:
    static constexpr std::int32_t kItems = 23;
    static constexpr std::int32_t kPointerScreen = 19;
    static constexpr std::int32_t kFirstArea = 514;

    CSaveUI() : m_slotWidget(*this) {}

    // Also makes the list the save system's slot widget (Exit takes it back).
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Exit() override;
    void PlayDecide() override;
    // Closing (decided, cancelled or the last loadable slot deleted) gives the pointer screen back.
    void Close() override;
    std::int32_t GetInitSelectId() override { return GetSelectId(); }
    bool IsCloseAfterDecide() override { return true; }
    bool PadInput() override;
    void UpdateLayout() override;
    void DrawText() override;

    // mode kSaveModeSave or kSaveModeLoad; the slot records come from the save system's list.
    void Start(std::int32_t mode, bool selectEmpty);
    // The same over records the caller read.
    void StartWithSlots(std::int32_t mode, bool selectEmpty,
                        const std::array<SaveSlotInfo, kGameSaveSlots>& slots);
    bool IsBusy() const { return m_busy != 0; }
    bool IsConfirming() const { return m_confirming != 0; }
    // The program's last chosen slot is the save system's selected slot.
    static void SetLastSlot(std::int32_t slot) { CGameSaveCtrl::SetSelectedSlot(slot); }
    static std::int32_t GetLastSlot() { return CGameSaveCtrl::GetSelectedSlot(); }
    bool HasAnyData() const;
    std::int32_t GetMode() const { return m_mode; }
    const SaveSlotInfo& GetSlot(std::int32_t slot) const { return m_slots[static_cast<std::size_t>(slot)]; }

    static void SetQuestion(const SaveUiQuestion& question);

    ISaveSlotWidget& GetSlotWidget() { return m_slotWidget; }

private:
    void DeleteSlot();

    std::array<SaveSlotInfo, kGameSaveSlots> m_slots{};
    std::int32_t m_mode = kSaveModeSave;
    std::uint8_t m_busy = 0;
    std::uint8_t m_confirming = 0;
    std::int32_t m_initialSlot = -1;
    CPointerScreenSwitch m_pointerScreen;
    CSaveSlotWidget m_slotWidget;

    // Draw side, taken in UpdateLayout.
    struct DrawSide {
        std::array<SaveSlotInfo, kGameSaveSlots> slots{};
        std::int32_t mode = kSaveModeSave;
        std::int32_t selected = -1;
        std::array<ComUiTextPos, kItems> items{};
    };
    DrawSide m_draw;
};
