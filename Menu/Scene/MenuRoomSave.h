#pragma once
// The room's save slots: a two-item menu (save, load) over the room; the slot list is the common save
// list the save control drives. A load that succeeds leaves the hub for the loaded school's story
// entry; cancel goes back to the scene it came from.
//
// Threads: Update on the update worker, MainSync in the sync walk, Draw2D on the render worker.

#include "Menu/Scene/MenuBase.h"
#include "Menu/Ui/SaveLoadTopUi.h"

#include <cstdint>

class CMenuRoomSave : public CMenuBeachHosted {
public:
    static constexpr std::int32_t kPointerScreen = 4;
    static constexpr std::int32_t kHitAreaFirst = 135;

    std::int32_t Init() override;
    void Release() override;
    void Enter() override;
    void Leave() override;
    std::int32_t Update() override;
    void MainSync() override;
    void Draw2D() override;

    std::int32_t GetState() const { return m_state; }
    CSaveLoadTopUiQVX& GetTopUi() { return m_top; }

private:
    void ClearWork();
    void Input();
    // The end of a save or load request: the how-to line back, and a failure told (a cancel is not).
    bool PollRequest(std::int32_t& result);

    CSaveLoadTopUiQVX m_top;
    std::int32_t m_state = 0;
    std::uint8_t m_uiLive = 0;
    std::uint8_t m_drawUiLive = 0;
    std::uint8_t m_failureShown = 0; // the failure message is open
};
