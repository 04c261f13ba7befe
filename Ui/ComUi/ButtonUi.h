#pragma once
// Small buttons that follow a joint of another cast on screen: the push-button prompt (the pad glyph of
// the current device, flashing when pressed), the titled button, the arrow button and the difficulty
// marker. Requests and Update run on the update worker; the attachment is applied in the cast's matrix
// update.

#include "Ui/ComUiBase.h"

// A joint of a part of another cast (cast part numbering of that cast); no target: not attached.
struct UiAttachment {
    CCast* target = nullptr;
    std::int32_t part = -1;
    std::int32_t joint = -1;
};

// The prompt's request: the glyph, the attachment, the decide sound's type.
struct PushButtonParam {
    std::int32_t glyph = 0;
    CCast* target = nullptr;
    std::int32_t part = -1;
    std::int32_t joint = -1;
    std::int32_t type = 0;
};

// The button's request: its kind, the attachment and whether the title button is hidden.
struct ButtonUiParam {
    std::int32_t kind = 0;
    CCast* target = nullptr;
    std::int32_t part = -1;
    std::int32_t joint = -1;
    std::uint8_t hideTitle = 0;
};

// Every part of `widget` placed at the joint of the attachment (then the widget's own world matrix).
void ApplyUiAttachment(CCast& widget, const UiAttachment& attachment);

class CPushButtonUi : public CComUiBase {
public:
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void UpdateLayout() override;
    // Render worker: only while the visible flag was set at the last sync.
    void Draw() override;
    void ResetAllAnim() override;
    bool IsCloseAfterDecide() override { return m_decided != 0; }
    void UpdateMatrix() override;

    void Request(const PushButtonParam& param);
    void SetGlyph(std::int32_t glyph);
    void Decide();
    void SetVisibleFlag(bool visible) { m_visible = visible ? 1 : 0; }

    std::int32_t GetGlyph() const { return m_glyph; }
    std::int32_t GetType() const { return m_type; }
    bool IsDecided() const { return m_decided != 0; }
    bool IsVisibleFlag() const { return m_visible != 0; }
    const UiAttachment& GetAttachment() const { return m_attach; }
    // The pictures the glyph put in the two slots (-1 before any).
    std::int32_t GetButtonPicture() const { return m_shownButton; }
    std::int32_t GetEffectPicture() const { return m_shownEffect; }

private:
    UiAttachment m_attach;
    std::int32_t m_buttonPicture = -1; // texture slot "ic_maru_64" of the first part
    std::int32_t m_effectPicture = -1; // texture slot "ic_maru_64_efe"
    std::int32_t m_shownButton = -1;
    std::int32_t m_shownEffect = -1;
    std::int32_t m_glyph = 0;
    std::int32_t m_type = 0;
    std::uint8_t m_decided = 0;
    std::uint8_t m_visible = 0;
    std::uint8_t m_drawVisible = 0; // draw side, taken in UpdateLayout
};

class CButtonUi : public CComUiBase {
public:
    using CComUiBase::Update;
    using CUiBase::SetUp;
    // Opens the button (when it is not active) at the request's attachment.
    virtual void SetUp(const ButtonUiParam& param);
    void PlayDecide() override;
    void Update(float frameFactor) override;
    void OnCloseEnd() override;
    void UpdateMatrix() override;

    const UiAttachment& GetAttachment() const { return m_attach; }

protected:
    void OpenAttached(const ButtonUiParam& param, bool titleButton);

    UiAttachment m_attach;
};

// The arrow: a button without the title button.
class CArrowUi : public CButtonUi {
public:
    using CUiBase::SetUp;
    void SetUp(const ButtonUiParam& param) override;
};

class CDiffUi : public CComUiBase {
public:
    using CComUiBase::Update;
    void PlayDecide() override;
    void Update(float frameFactor) override;
    // With `show`, object 1 of the first part is shown and a prompt is attached to "j_push_btn_bind".
    void AttachPushButton(PushButtonParam& param, bool show, CPushButtonUi* prompt);
};
