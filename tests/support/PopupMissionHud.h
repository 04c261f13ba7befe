#pragma once
// A mission HUD whose common pop-up is open while `open` holds.
#include "Game/Global/MissionCtrl.h"

class PopupMissionHud : public IMissionHud {
public:
    bool IsMessageIdle() const override { return true; }
    void StartMessage(std::int32_t) override {}
    void StopMessage() override {}
    bool IsPopupActive() const override { return open; }
    bool open = true;
};
