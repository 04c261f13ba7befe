#pragma once
// The story's 2-D layer: the talk window, the auto icons, the novel page-wait icon, the log's scroll
// bar, the screen wipes and effects and the illustration set, with the novel text engine's state and
// the operations the script commands call. Update worker: the parts and the talk window; main thread
// (Sync): the novel page's step and every hand-over to the draw side; render worker: Draw, DrawNovel,
// DrawNovelBack and DrawIllust, which read only what Sync handed over.

#include "Adv/Layout/AdvTalkWindow.h"
#include "Adv/Layout/AutoIcon.h"
#include "Adv/Layout/NovelText.h"
#include "Adv/Obj/AdvScreenPart.h"
#include "Adv/Script/TermList.h"

#include <cstdint>

class CEffectCtrl;
class IAdvScriptQueries;
class CAdvCamera;
class CAdvTarget;
class CAdvWipe;
class CAdvEffect;
class CAdvIllust;

struct AdvLayoutSetup {
    CEffectCtrl* effect = nullptr;
    CAdvCamera* camera = nullptr;
    CAdvTarget* follow = nullptr;
    IAdvScriptQueries* script = nullptr;
    std::int32_t demo[2] = {-1, -1};
};

// One page of the message log as the script hands it over. Talk: up to three messages, newest last;
// novel: texts[0] holds the history text with its tags and markers.
struct LogPage {
    static constexpr std::int32_t kTalkEntries = 3;
    std::int32_t total = 0;
    std::int16_t first = 0;
    std::int16_t count = 0;
    const char* texts[kTalkEntries] = {};
    const char* voices[kTalkEntries] = {};
    std::uint32_t speakers[kTalkEntries] = {};
    std::uint32_t nameOverrides[kTalkEntries] = {};
};

// What the log shows: built on the update worker, copied for the render worker in Sync.
struct AdvLogView {
    static constexpr std::int32_t kLines = 24;
    static constexpr std::int32_t kVoiceEntries = 16;
    struct Talk {
        char name[32];
        char text[384];
        char voice[128];
    };
    struct VoiceEntry {
        std::int16_t first;
        std::int16_t count;
        char cue[64];
    };
    Talk talk[LogPage::kTalkEntries];
    char lines[kLines][192];
    VoiceEntry voices[kVoiceEntries];
    std::int16_t entries;
    std::int16_t cursor;
    std::int32_t align;
    std::uint8_t novel;
};

class CAdvLayout : private CNovelText::Host {
public:
    static constexpr std::int32_t kPartCount = 20;
    static constexpr std::int32_t kWipeCount = 5;
    static constexpr std::int32_t kEffectCount = 10;
    static constexpr std::int32_t kTalkTextBytes = 1152;

    // Flag bits.
    enum : std::uint64_t {
        kNovelActive = 0x4,
        kLineShown = 0x8,
        kFadingOut = 0x10,
        kIconKind0 = 0x20,
        kIconKind1 = 0x40,
        kTextHidden = 0x80,
        kLogShown = 0x100,
        kPageFinished = 0x200,
        kPageFadedOut = 0x400,
        kBackdrop = 0x1000,
        kNovelAuto = 0x2000,
        kLogVoicePreparing = 0x4000,
        kLogVoiceStarted = 0x8000,
        kLogPastBottom = 0x10000,
        kLogPastTop = 0x20000,
    };
    // UpdateLogInput's answers.
    enum : std::int32_t { kLogNothing = 0, kLogUp = 1, kLogDown = 2, kLogClose = 3 };
    // Part indices; part i is active while flag bit 18 + i is set.
    enum : std::int32_t {
        kPartAutoIcon = 0,
        kPartNovelAutoIcon = 1,
        kPartTalkWindow = 2,
        kPartNovelIcon = 3,
        kPartScrollBar = 4,
        kPartWipe0 = 5,
        kPartEffect0 = 10,
    };
    static constexpr std::uint64_t PartBit(std::int32_t part) { return 1ull << (18 + part); }

    CAdvLayout();
    ~CAdvLayout() override;
    CAdvLayout(const CAdvLayout&) = delete;
    CAdvLayout& operator=(const CAdvLayout&) = delete;

    // False (logged) when the part block could not be had: the layout is inert.
    virtual bool Init();
    virtual void Exit();
    virtual void SetUp(const AdvLayoutSetup& setup);
    virtual void Update(float frameFactor);
    virtual void UpdateTalkAndEffects(float frameFactor);
    virtual void Sync();
    virtual void Draw(bool withText);
    virtual void DrawIllust();

    static void RequestFiles(bool resident);
    static void ReleaseFiles();

    // Wipes, effects and overlays.
    void StartWipe(std::int32_t i, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0);
    void PlayWipeOut();
    void CloseWipes();
    // True when no wipe runs, or a running wipe 0 to 3 waits, or wipe 4 covers the screen.
    bool IsWipeDone() const;
    CAdvWipe* GetWipe(std::int32_t i) const { return i >= 0 && i < kWipeCount ? m_wipes[i] : nullptr; }
    CAdvEffect* GetEffect(std::int32_t i) const {
        return i >= 0 && i < kEffectCount ? m_effects[i] : nullptr;
    }
    void StartPart(std::int32_t i, std::int32_t value);
    void StopEffect(std::int32_t i);
    void StopEffects(bool immediately);
    void SetOverlayVisible(bool visible);
    bool IsOverlayVisible() const { return m_overlayVisible != 0; }
    void StartAutoIcon(std::int32_t value);
    void StopAutoIcon();

    // Talk window.
    void SetTalk(const char* text, std::int32_t speaker, std::int32_t voice, bool absent,
                 const TermList* terms);
    void SetTalkName(std::int32_t speaker);
    void SetTalkTerms(const TermList& terms) { m_talkTerms = terms; }
    void HideTalk();
    void ClearTalk();
    void SetTalkVisible(bool value, bool toWindow);
    bool IsTalkEnd() const;
    bool IsTalkShown(bool askWindow) const;
    bool IsTalkWaiting() const;
    void SetNameOverride(std::int32_t speaker, std::int32_t value);
    // The system text the plate shows for a speaker (null: no name).
    const char* TalkName(std::int32_t speaker, bool nameOnly) const;
    static std::int32_t TalkNameEntry(std::int32_t speaker, std::int32_t override, bool nameOnly);
    CAdvTalkWindow* GetTalkWindow() { return m_talkWindow; }

    // Novel page.
    void StartNovel(const char* text, const TermList* terms);
    void ClearNovel();
    void EndNovel();
    void FadeOutNovel();
    bool IsNovelWaiting() const;
    void DrawNovel();
    void DrawNovelBack();
    CNovelText& GetNovel() { return m_novel; }
    const CNovelText& GetNovel() const { return m_novel; }
    std::int32_t GetNovelVoiceHandle() const { return m_novel.GetVoiceHandle(); }

    // The message log over the dimmed scene (update worker; DrawLog on the render worker).
    virtual void OpenLog(const LogPage& page);
    virtual void UpdateLogPage(const LogPage& page);
    // kLogNothing, kLogUp (scrolled past the top), kLogDown (past the bottom) or kLogClose.
    std::int32_t UpdateLogInput();
    void CloseLog();
    void StartScrollBar();
    void DrawLog();
    const AdvLogView& GetLog() const { return m_log; }
    const AdvLogView& GetDrawLog() const { return m_drawLog; }
    std::int32_t GetLogVoice() const { return m_logVoice; }
    // The system text entry that names a speaker in the log (-1: no name).
    static std::int32_t LogNameEntry(std::int32_t speaker, std::int32_t override);
    // The common shuriken widget shown while the text is hidden or the log is open.
    static void SetSyuriken(bool open);
    // Stops every playback of the story voice sheets 80 to 83.
    static void StopStoryVoices();

    // Illustrations (their pictures come with the story scene).
    void StartIllust(std::int32_t kind, std::int32_t value, bool flat);
    void StopIllust();
    std::int32_t GetIllust() const { return m_illust; }
    CAdvIllust* GetIllustSet() const { return m_illustSet; }

    std::uint64_t GetFlags() const { return m_flags; }
    bool IsFlag(std::uint64_t bits) const { return (m_flags & bits) != 0; }
    CNovelIcon* GetNovelIcon() { return m_novelIcon; }
    void SetFlag(std::uint64_t bits) { m_flags |= bits; }
    void ClearFlag(std::uint64_t bits) { m_flags &= ~bits; }
    bool IsPartActive(std::int32_t part) const { return (m_flags & PartBit(part)) != 0; }
    // Draw side: the flags of the last sync.
    std::uint64_t GetDrawFlags() const { return m_drawFlags; }
    bool IsInert() const { return m_talkWindow == nullptr; }

private:
    void SetPartActive(std::int32_t part, bool on);
    void BuildTalkLog(const LogPage& page);
    void BuildNovelLog(const LogPage& page);
    void SetLogRange(const LogPage& page);
    void ShowPageIcon(std::int32_t kind, float x, float y) override;
    void HidePageIcon() override;
    void ShowAutoIcon(bool on) override;
    float TextWidth(const char* text) override;
    float LineHeight() override;
    bool FindText(const char* text, const char* search, float x, float y, std::int32_t align, float* outX,
                  float* outY) override;

    std::uint64_t m_flags = 0;
    std::uint64_t m_drawFlags = 0;
    CEffectCtrl* m_effectCtrl = nullptr;
    IAdvScriptQueries* m_script = nullptr;
    CAutoIcon* m_autoIcon = nullptr;
    CAutoIcon* m_talkAutoIcon = nullptr;
    CNovelAutoIcon* m_novelAutoIcon = nullptr;
    CAdvTalkWindow* m_talkWindow = nullptr;
    CNovelIcon* m_novelIcon = nullptr;
    CNovelScrollBar* m_scrollBar = nullptr;
    CAdvIllust* m_illustSet = nullptr;
    CUiBase* m_parts[kPartCount] = {};
    CAdvWipe* m_wipes[kWipeCount] = {};
    CAdvEffect* m_effects[kEffectCount] = {};
    std::uint8_t m_overlayVisible = 1;
    std::int32_t m_illust = -1;
    std::int32_t m_nameOverride[106] = {};
    char m_talkText[kTalkTextBytes] = {};
    TermList m_talkTerms;
    CNovelText m_novel;
    AdvLogView m_log = {};
    AdvLogView m_drawLog = {};
    std::int32_t m_logVoice = -1;
    std::int32_t m_logAlign = 0;
    std::int32_t m_logMode = 0;
};
