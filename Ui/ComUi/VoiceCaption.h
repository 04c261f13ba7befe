#pragma once
// The subtitle of a spoken line, shown while its voice plays (three captions on three layouts); the
// tutorial page (two pictures, a title, a description and the close prompt) shown until the close
// button; and the level-up call, set up but opened by no request.
//
// Requests and Update on the update worker; UpdateLayout on the main thread takes the draw side's
// copy of what DrawText prints; Draw on the render worker.

#include "Ui/ComUi/ComUiText.h"
#include "Ui/ComUi/WidgetRules.h"
#include "Ui/ComUiBase.h"

class CVoiceCaption : public CComUiBase {
public:
    static constexpr std::size_t kTextBytes = 512;

    using CComUiBase::Update;
    void Init() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void ResetAllAnim() override;
    void DrawText() override;

    // Render worker: a quad over the layout-space rectangle with the four corner colours (no caller).
    virtual void DrawBox(float x, float y, float width, float height, const float color1[4],
                         const float color2[4], const float color3[4], const float color4[4]);
    virtual bool IsInFront() { return m_inFront != 0; }
    virtual void SetInFront(bool inFront) { m_inFront = inFront ? 1 : 0; }
    // Shows `text` (copied, at most 511 bytes) until the voice of `cueName` has played; a null text
    // hides the caption.
    virtual void SetVoiceCaption(const char* text, const char* cueName, std::uint8_t flagA,
                                 std::uint8_t flagB, float level);
    // Shows `text` after `delay` for `duration` frame units (no caller).
    virtual void SetTimedCaption(const char* text, const char* cueName, float delay, float duration,
                                 std::uint8_t flagB, float level);

    bool HasText() const { return m_textSet; }
    const char* GetText() const { return m_text; }
    const CCaptionTimer& GetTimer() const { return m_timer; }

private:
    void ClearOwn();
    // The text and the values both kinds of caption keep; false (and hidden) for a null text.
    bool TakeCaption(const char* text, std::uint8_t flagB, float level);

    char m_text[kTextBytes] = {};
    bool m_textSet = false;
    CCaptionTimer m_timer;
    float m_level = 0.0f;
    std::uint8_t m_flagA = 0;
    std::uint8_t m_flagB = 0;
    std::uint8_t m_inFront = 0;
    std::uint8_t m_visible = 0;

    // Draw side, taken in UpdateLayout.
    char m_drawText[kTextBytes] = {};
    bool m_drawShown = false;
    ComUiTextPos m_drawPos;
};

// The sound layer's caption hook shows each voice line on the caption that `*mode` picks (1 the second,
// 2 the third, any other the first). The captions and the mode must outlive the binding.
void BindVoiceCaptions(CVoiceCaption* first, CVoiceCaption* second, CVoiceCaption* third,
                       const std::int32_t* mode);
void UnbindVoiceCaptions();
CVoiceCaption* PickVoiceCaption(CVoiceCaption* first, CVoiceCaption* second, CVoiceCaption* third,
                                std::int32_t mode);
// The weight every caller gives a caption.
inline constexpr float kCaptionLevel = 0.8f;
// A lone "*" stands for a line without a caption.
bool IsSkippedCaption(const char* text);
// The caption `mode` picks shows `text` while the voice of `cueName` plays.
void ShowVoiceCaption(CVoiceCaption* const (&captions)[3], std::int32_t mode, const char* text,
                      const char* cueName);

class CTutorialUiQVX : public CComUiBase {
public:
    using CComUiBase::Update;
    void Init() override;
    void Exit() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;

    // The page's pictures into texture slots 1 and 2 of the first part.
    void SetTutorial(std::int32_t kind, std::int32_t mode);
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetKind() const { return m_kind; }

private:
    std::int32_t m_mode = -1;
    std::int32_t m_kind = 0;
    // Draw side, taken in UpdateLayout.
    std::int32_t m_drawMode = -1;
    std::int32_t m_drawKind = 0;
    ComUiTextPos m_drawPos[3];
};

class CLevelUpCall : public CComUiBase {
public:
    using CComUiBase::Update;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Update(float frameFactor) override;
    // Plays the call once at `position` with `value`.
    void Show(std::int32_t value, const Vector4& position);
    std::int32_t GetValue() const { return m_value; }

private:
    std::int32_t m_numberPicture[2] = {-1, -1};
    std::int32_t m_markObject = -1;
    std::int32_t m_value = 0;
    Vector4 m_position{};
};
