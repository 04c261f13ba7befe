#pragma once
// The story's dialogue window: a name plate and a text box. It reveals a message character by
// character, waits at its end with a push-button prompt, toggles auto mode, skips while X is held and
// lists the message's glossary terms. Update worker: the state machine; main thread (sync): the texts
// and term records handed to the draw side; render worker: the draw, which reads only those copies.

#include "Adv/Layout/AdvTerms.h"
#include "Adv/Script/TermList.h"
#include "Ui/UiBase.h"

#include <cstdint>

class CAutoIcon;
class CPushButtonUi;

class CAdvTalkWindow : public CUiBase {
public:
    static constexpr std::int32_t kMaxTerms = 3;
    enum : std::uint16_t {
        kRevealing = 0,
        kTermList = 1,
        kTermShown = 2,
        kTermClosing = 3,
        kPageEnd = 4,
        kPromptClosing = 5,
        kFinished = 6,
    };

    using TermPos = AdvTermPos;

    using CUiBase::SetText;

    CAdvTalkWindow();
    ~CAdvTalkWindow() override;

    void Init() override;
    void Exit() override;
    void UpdateLayout() override;
    void UpdateAnim(float frameFactor) override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Draw() override;
    void ResetAllAnim() override;
    void DrawText() override;

    void SetText(const char* text, const char* name, bool open, std::int32_t voice, const TermList* terms);
    void SetNameOnly(std::int32_t speaker, const char* name);
    void Hide();
    // Reveals one character (or all); true when nothing was left.
    bool AdvanceChar(bool all);
    bool IsBusy() const;
    void SetVoice(std::int32_t voice);
    bool IsWait() const { return m_state == kUiWaiting; }
    bool IsEnd() const { return m_talkState == kFinished; }
    // The icon hangs at the window's "j_icon_auto" joint.
    void SetAutoIcon(CAutoIcon* icon);
    void SetShown(bool shown) { m_shown = shown ? 1 : 0; }
    bool IsShown() const { return m_shown != 0; }
    void LocateTerms();
    // Sync walk: the found terms take their places in the message as the draw lays it out.
    void PlaceTerms();
    bool PickTerm();
    bool IsAdvance(bool countAuto, float frameFactor);
    bool IsSkip() const;
    void ShowTerm();
    void CheckAutoToggle(std::uint32_t pressed);
    void SetInputLock(bool lock) { m_inputLock = lock ? 1 : 0; }

    std::uint16_t GetTalkState() const { return m_talkState; }
    std::int32_t GetShownBytes() const { return m_shownBytes; }
    bool IsAuto() const { return m_auto != 0; }
    float GetAutoWait() const { return m_autoWait; }
    std::int32_t GetTermFound() const { return m_termFound; }
    const TermPos& GetTerm(std::int32_t i) const { return m_termPos[i]; }
    // Draw side: the terms printed over the text as of the last sync (an end past the revealed bytes
    // is not printed).
    std::int32_t GetDrawTermCount() const;
    const char* GetName() const { return m_name; }

private:
    void StepState(float frameFactor);
    void UpdatePrompts();

    std::uint16_t m_talkState = kRevealing;
    std::uint16_t m_returnState = kRevealing;
    const char* m_text = nullptr;
    const char* m_name = nullptr;
    std::int32_t m_textLength = 0;
    float m_charTimer = 0.0f;
    std::int32_t m_shownBytes = 0;
    std::int32_t m_textLayout = 1;
    std::int32_t m_autoJoint = -1;
    std::int32_t m_voice = -1;
    std::int32_t m_buttonObject = -1;
    TermList m_terms;
    TermPos m_termPos[kMaxTerms];
    std::uint32_t m_termOrder[kMaxTerms] = {};
    std::int32_t m_termFound = 0;
    std::int16_t m_termCursor = 0;
    std::int16_t m_termChosen = -1;
    float m_textPos[2] = {-100.0f, -100.0f};
    float m_namePos[2] = {-100.0f, -100.0f};
    float m_autoWait = 60.0f;
    std::uint8_t m_hasTerms = 0;
    std::uint8_t m_termsPlaced = 1;
    std::uint8_t m_nameOnly = 0;
    std::uint8_t m_auto = 0;
    std::uint8_t m_shown = 0;
    std::uint8_t m_inputLock = 0;
    CAutoIcon* m_autoIcon = nullptr;
    CPushButtonUi* m_prompt = nullptr;

    // Draw side, copied in UpdateLayout.
    struct DrawCopy {
        char name[128] = {};
        TermPos terms[kMaxTerms];
        std::uint8_t read[kMaxTerms] = {};
        std::int32_t termCount = 0;
        std::int32_t selected = -1;
        std::int32_t shownBytes = 0;
        std::uint8_t nameOnly = 0;
        std::uint8_t shown = 0;
        float textPos[2] = {};
        float namePos[2] = {};
        char termText[kMaxTerms][64] = {};
    } m_draw;
};
