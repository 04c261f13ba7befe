#pragma once
// The two tasks that stay beside every scene task once the start-up loader is done: CTaskCommon
// (drawn last) carries the play-time counter and steps, hands over and draws the screen fades and the
// focus level;
// CTaskCommonBack (drawn first) the background layouts and the radial-blur decay.

#include "Engine/Effect/ForcusResolve.h"
#include "Game/Global/PlayTime.h"
#include "Source_Dx11/System/Task.h"

#include <cstdint>

class CTaskCommon : public Vyxlib::CTask {
public:
    std::uint32_t Init() override;
    std::uint32_t Update() override;
    void Sync() override;
    void Draw() override;
};

class CTaskCommonBack : public Vyxlib::CTask {
public:
    CTaskCommonBack() { m_sync = 1; }
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
    void Sync() override;
    void Draw() override;
};

// The update side of the focus blur record; the screens write it.
FocusLevel& GetFocusLevel();
void ResetFocusLevel();
// A screen's blur behind its menu eases in (or back out) to no detail over `frames`; `owner` tags the
// screen, or the point of its draw, that shows it.
void SetMenuBlur(bool on, std::int32_t owner = 0, std::uint32_t frames = 30);
// Render worker: the blurred copy of the screen, while the last synced record carries `owner`.
void DrawMenuBlur(std::int32_t owner, Vyxlib::CRenderDevice* device);

void StepFocusLevel(FocusLevel& focus);
