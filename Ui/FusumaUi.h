#pragma once
// The common widgets that cover the screen between scenes or tell the player the program is busy: the
// two screen wipes, the sliding doors that shut while a scene loads, the loading indicator on them, the
// spinning star, the auto-save icon and the boss warning. Scenes reach them through the common UI
// controller.

#include "Ui/ComUiBase.h"

class CTipsMessageUi;

// A cover that holds for 15 frame units once its open animation has ended, then waits (covered).
class CWipe : public CComUiBase {
public:
    using CComUiBase::Update;
    void Update(float frameFactor) override;
    float GetHoldCounter() const { return m_hold; }

private:
    float m_hold = 0.0f;
};

// The sliding doors: open and close are guarded (a second request never restarts them).
class CFusumaUi : public CComUiBase {
public:
    using CComUiBase::Update;
    void Init() override;
    void Exit() override;
    void Update(float frameFactor) override;
    void Open() override;
    void Close() override;

    // The tips panel the doors close with them (the controller's, may be null).
    void SetTipsMessage(CTipsMessageUi* tips) { m_tips = tips; }
    float GetShutCounter() const { return m_counter; }

private:
    void ResetFields();

    std::int32_t m_value = -1;
    float m_counter = 0.0f; // frame units shut while no tips message shows
    CTipsMessageUi* m_tips = nullptr;
};

// The loading indicator: kind 0 shows the loading caption, any other kind the animation alone.
class CLoadingUi : public CComUiBase {
public:
    void Open() override;
    void Close() override;
    void DrawText() override;
    // Restarts only when hidden or forced: the stored kind, the open track, posed and synchronised at
    // once so the next draw shows its first pose.
    virtual void Start(std::uint8_t kind, bool force);

    std::uint8_t GetKind() const { return m_kind; }

private:
    void UpdateLayout() override;

    std::uint8_t m_kind = 0;
    std::uint8_t m_drawKind = 0;                      // draw side, taken in UpdateLayout
    float m_loadingX = -100.0f, m_loadingY = -100.0f; // draw side: anchor 0 of part 0
};

// Plain widgets: open animation, wait loop, close animation.
class CSyurikenUi : public CComUiBase {};
class CAutoSaveUi : public CComUiBase {};

// The warning shown on the shut doors before a boss's group comes in. The group waits on it until it
// is done: its open animation has played (at once without a layout; hidden is done too).
class CBossWarningUi : public CComUiBase {
public:
    bool IsDone() { return GetState() != kUiOpening; }
};
