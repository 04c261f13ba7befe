#pragma once
// The novel text engine: a page of UTF-8 text written over the screen character by character or line
// by line, with inline tags that play a voice, a sound, music or an effect, stop a cue, wait, set the
// alignment and the mode, and bracket markers where the page waits for the player. Its step runs in
// the story layout's sync (main thread); its draws read only the copy the sync takes at its end.

#include "Adv/Layout/AdvTerms.h"
#include "Adv/Script/TermList.h"

#include <cstdint>
#include <string>

class CEffectCtrl;
class IAdvScriptQueries;

class CNovelText {
public:
    static constexpr std::int32_t kShownBytes = 1152;
    static constexpr std::int32_t kLineBytes = 128;
    static constexpr std::int32_t kMaxTerms = 3;

    // Results of a step.
    enum : std::int32_t {
        kStepShown = 0,
        kStepMarker = 1,
        kStepWait = 2,
        kStepLine = 3,
        kStepEnd = 4,
        kStepVoice = 5
    };
    // States of the page's glossary list.
    enum : std::int16_t {
        kStatePageWait = 3,
        kStateTermList = 4,
        kStateTermShown = 5,
        kStateTermClosing = 6
    };

    // What the page needs of the layout: the page-wait icon and the auto icon.
    struct Host {
        virtual ~Host() = default;
        virtual void ShowPageIcon(std::int32_t kind, float x, float y) = 0;
        virtual void HidePageIcon() = 0;
        virtual void ShowAutoIcon(bool on) = 0;
        // The pixel width of a text and the line height of the novel font (0 without a font).
        virtual float TextWidth(const char* text) = 0;
        virtual float LineHeight() = 0;
        // Where `search` first lies in `text` printed at (x, y) with the alignment code (0 left, 1 right,
        // 2 centre) as the page prints it; false when it is not found or there is no font.
        virtual bool FindText(const char* text, const char* search, float x, float y, std::int32_t align,
                              float* outX, float* outY) = 0;
    };

    struct Input {
        std::uint32_t pressed = 0;
        std::uint32_t held = 0;
        std::uint32_t repeat = 0;
    };

    void SetUp(Host* host, CEffectCtrl* effect, IAdvScriptQueries* script);
    void Start(const char* text, const TermList* terms, std::uint64_t* flags);
    // One frame (flags: the layout's flag word).
    void Update(float frameFactor, const Input& input, std::uint64_t* flags);
    std::int32_t CharStep(bool skip, std::uint64_t* flags);
    std::int32_t LineStep(std::uint64_t* flags);
    // Runs every tag of `text` and erases it; skipping, only "f" acts (and "b", "t" with music).
    void RunTags(std::string& text, bool skip, bool music);
    void Clear(std::uint64_t* flags);
    void End(std::uint64_t* flags);
    void FadeOut(std::uint64_t* flags);
    bool IsWaiting() const;
    // Main thread, at the end of the sync: the draw side takes the page.
    void Publish(std::uint64_t flags);
    void Draw();
    void DrawBack();

    void SetBackAlpha(float a) { m_backAlpha = a; }
    void SetAlign(std::int32_t a) { m_align = a; }
    void SetMode(std::int32_t m) { m_mode = m; }
    std::int32_t GetAlign() const { return m_align; }
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetState() const { return m_state; }
    std::int32_t GetPos() const { return m_pos; }
    const std::string& GetShown() const { return m_shown; }
    const char* GetLine() const { return m_line; }
    float GetWait() const { return m_wait; }
    float GetAlpha() const { return m_alpha; }
    float GetAutoWait() const { return m_autoWait; }
    std::int32_t GetVoiceHandle() const { return m_voiceHandle; }
    std::int32_t GetBgmHandle() const { return m_bgmHandle; }
    std::int32_t GetLineCount() const { return m_lineCount; }
    float GetIconPos(std::int32_t kind, std::int32_t axis) const { return m_iconPos[kind][axis]; }
    std::int32_t GetTermFound() const { return m_termFound; }
    const AdvTermPos& GetTerm(std::int32_t i) const { return m_termPos[i]; }
    // Terms revealed so far (their end at most the page position).
    std::int32_t GetTermShown() const { return m_termShown; }
    std::int32_t GetTermCursor() const { return m_termCursor; }
    // Draw side.
    const char* GetDrawShown() const { return m_draw.shown; }
    std::int32_t GetDrawTermCount() const;

private:
    void Voice(const char* cue, std::int32_t mode);
    void Sound(const char* cue);
    void Music(const char* cue);
    void Effect(const char* name);
    void Format(const std::string& arg);
    void Act(char letter, const std::string& arg, bool skip, bool music);
    bool VoicePlaying() const;
    float LeftEdge() const;
    // The print's alignment code of the page's alignment (left 0, centre 2, right 1).
    std::int32_t PrintAlign() const;
    void Reveal(const char* bytes, std::size_t n);
    bool AdvanceRequested(const Input& input) const;
    // Sync walk (the fonts are idle then): finds each term in the page as the draw lays it out.
    void LocateTerms();
    // Sync walk: the revealed terms follow the shown text (a centred or right-aligned line moves as it
    // grows).
    void PlaceRevealedTerms();
    void StepTermList(const Input& input);
    void AutoToggle(const Input& input, std::uint64_t* flags);

    Host* m_host = nullptr;
    CEffectCtrl* m_effect = nullptr;
    IAdvScriptQueries* m_script = nullptr;
    float m_timer = 0.0f;
    float m_wait = 0.0f;
    std::int16_t m_state = 0;
    std::int16_t m_returnState = 0;
    std::int32_t m_pos = 0;
    std::int32_t m_length = 0;
    std::int32_t m_lineCount = 0;
    float m_alpha = 1.0f;
    float m_backAlpha = 0.0f;
    std::int32_t m_align = 0;
    std::int32_t m_mode = 0;
    std::int32_t m_speed = 1;
    const char* m_text = nullptr;
    std::string m_shown;
    char m_line[kLineBytes] = {};
    TermList m_terms;
    AdvTermPos m_termPos[kMaxTerms];
    std::uint32_t m_termOrder[kMaxTerms] = {};
    std::int32_t m_termFound = 0;
    std::int32_t m_termShown = 0;
    std::int16_t m_termCursor = 0;
    std::int16_t m_termChosen = -1;
    bool m_termsPending = false;
    std::size_t m_placedShownBytes = 0;
    float m_iconPos[2][2] = {};
    std::int32_t m_bgmHandle = -1;
    std::int32_t m_voiceHandle = -1;
    std::int32_t m_voiceId = -1;
    float m_autoWait = 60.0f;
    std::uint8_t m_voiceStarted = 0;
    bool m_loggedUnclosed = false;

    struct DrawCopy {
        char shown[kShownBytes] = {};
        char line[kLineBytes] = {};
        float alpha = 1.0f;
        float backAlpha = 0.0f;
        std::int32_t align = 0;
        std::int32_t mode = 0;
        std::int32_t state = 0;
        std::int32_t lineCount = 0;
        std::int32_t pos = 0;
        std::uint64_t flags = 0;
        AdvTermPos terms[kMaxTerms];
        char termText[kMaxTerms][64] = {};
        std::uint8_t read[kMaxTerms] = {};
        std::int32_t termCount = 0;
        std::int32_t selected = -1;
    } m_draw;
};
