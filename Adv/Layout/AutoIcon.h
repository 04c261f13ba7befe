#pragma once
// The small icons of the story layout: the auto-mode icons of the talk window and the novel page, the
// novel page-wait icon, and the message log's scroll bar.

#include "Ui/ComUi/ButtonUi.h"
#include "Ui/UiBase.h"

#include <cstdint>

class CAutoIcon : public CUiBase {
public:
    virtual bool SetUpIcon(std::int32_t layout);
    virtual void Start();
    void Draw() override;
    // Where the icon hangs (no target: where its own layout puts it).
    void Attach(const UiAttachment& attachment) { m_attach = attachment; }
    void UpdateMatrix() override;

private:
    UiAttachment m_attach;
};

class CNovelAutoIcon : public CAutoIcon {};

class CNovelIcon : public CUiBase {
public:
    bool SetUpIcon();
    // Kind 0 more text follows, 1 end of page; x and y in the 1920 x 1080 screen.
    void Start(std::int32_t kind, float x, float y);
    void Hide() { m_kind = -1; }
    void SetDraw(bool draw) { m_drawOn = draw ? 1 : 0; }
    // Sync walk: whether Draw shows the icon until the next walk, since the update side starts, hides
    // and mutes it while the render worker draws.
    void PublishDraw() { m_drawnShown = m_kind >= 0 && m_drawOn != 0 ? 1 : 0; }
    bool IsShownOnDraw() const { return m_drawnShown != 0; }
    void UpdateAnim(float frameFactor) override;
    void Draw() override;
    std::int32_t GetKind() const { return m_kind; }
    // The layout-space position of a screen point.
    static Vector4 ScreenToLayout(float x, float y);

private:
    std::int32_t m_kind = -1;
    std::uint8_t m_drawOn = 0;
    std::uint8_t m_drawnShown = 0;
};

class CNovelScrollBar : public CUiBase {
public:
    bool SetUpBar();
    void Start() { StartLoop(); }
    void SetRange(std::int32_t total, std::int32_t first, std::int32_t visible);
    void Draw() override;

private:
    std::int32_t m_knobObject = -1;
};
