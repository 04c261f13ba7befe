#pragma once
// The hub's school select: hosts the school select part over the room and turns its answer into a
// request: another school leaves the hub for that school's story entry; the same school or a cancel
// goes back to the scene it came from.
//
// Threads: Update on the update worker, MainSync in the sync walk, Draw2D on the render worker.

#include "Menu/Scene/MenuBase.h"
#include "Menu/Ui/SchoolSelUi.h"

#include <cstdint>

class CMenuSchoolSelect : public CMenuBeachHosted {
public:
    std::int32_t Init() override;
    void Release() override {}
    void Enter() override;
    void Leave() override;
    std::int32_t Update() override;
    void MainSync() override;
    void Draw2D() override;

    std::int32_t GetState() const { return m_state; }
    CSchoolSelUiQVX& GetUi() { return m_ui; }

private:

    CSchoolSelUiQVX m_ui;
    std::int32_t m_state = 0;
    float m_timer = 0.0f;
    std::uint8_t m_uiLive = 0;
    std::uint8_t m_drawUiLive = 0; // draw side: the layout is set up and shown
};
