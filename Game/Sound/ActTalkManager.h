#pragma once
// CActTalkManager: the spoken exchanges of a mission. A talk is a list of voice lines from the talk bank,
// each with its subtitle in the HUD's talk window, while music and sound effects are ducked to 0.7. The
// action scene owns one, sets it up at scene start, activates a talk type at story moments, runs it every
// frame on the update worker and tears it down at the end.
//
// The talk files are outside input: every offset, count and name is checked against its block; a bad
// set is skipped and a bad line shows nothing for 30 frame units, each with a log line naming the file
// and sub-section.

#include "Game/Sound/CriSound.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// Whether a cut-in shows outside its closing states (8 to 10): the talk and the stage's ambience wait
// while one does.
bool IsCutinHoldingSound();

class CActTalkManager {
public:
    static constexpr std::uint32_t kSubtitleFile = 14061;
    static constexpr std::uint32_t kTalkSetFile = 14084;
    static constexpr std::uint32_t kModeTalkFile1 = 15712;
    static constexpr std::uint32_t kModeTalkFile2 = 15713;
    static constexpr std::uint32_t kSpeakerFileBase = 14216;
    static constexpr std::int32_t kSpeakerCount = 35;
    static constexpr std::int32_t kPieceBytes = 255;
    static constexpr float kDuckLevel = 0.7f;
    static constexpr float kNoVoiceTime = 30.0f;
    static constexpr float kAfterVoiceTime = 60.0f;

    enum Flag : std::uint32_t {
        kFlagSetUp = 0x1,
        kFlagTalking = 0x2,
        kFlagPaused = 0x4,
        kFlagHalted = 0x8,
        kFlagModeUsed = 0x20,
    };

    CActTalkManager() = default;
    virtual ~CActTalkManager() = default;
    CActTalkManager(const CActTalkManager&) = delete;

    void Reset();
    void Init(std::int32_t chara, bool restart, const void* owner);
    void InitMission(std::int32_t kind, std::int32_t level, const void* owner);
    void InitMode(std::int32_t mode, std::int32_t key, const void* owner);
    void RequestResource();
    void ReleaseResource();
    bool Activate(std::int32_t type);
    // Update worker, every frame of play (frameStep: frame units of this frame).
    void Update(float frameStep);
    void Update();
    void Pause();
    void ResumeDucked(bool restart);
    void Stop(bool keepWindow);
    void Exit();
    void ResetVolume();

    bool IsTalking() const { return (m_flags & kFlagTalking) != 0; }
    bool IsPaused() const { return (m_flags & kFlagPaused) != 0; }
    bool HasTalk() const;
    std::uint32_t GetFlags() const { return m_flags; }
    void SetHalted(bool halted);
    std::int32_t GetStep() const { return m_step; }
    std::int32_t GetBank() const { return m_bank; }
    std::int32_t GetLevel() const { return m_level; }
    std::int32_t GetLineIndex() const { return m_lineIndex; }
    std::int32_t GetLineCount() const { return m_lineCount; }
    float GetVolume(std::int32_t group) const { return m_current[group & 1]; }
    SoundHandle GetLineHandle() const { return m_handle; }
    std::int32_t GetPieceCount() const { return m_pieceCount; }
    const char* GetPiece(std::int32_t i) const { return m_pieces[i % 3]; }
    // The break times of the current line's subtitle, in milliseconds of its voice.
    float GetBreakTime(std::int32_t i) const { return m_breaks[i & 1]; }
    // The speakers RequestResource asks for: the count and each number.
    std::int32_t GetSpeakerCount() const { return m_speakerCount; }
    std::int32_t GetSpeaker(std::int32_t i) const { return m_speakers[i % 5]; }

    // The talk-active byte: a talk plays and is not paused (read from any thread).
    static bool IsTalkActive() { return s_talkActive.load(std::memory_order_acquire) != 0; }

    // The talk bank of a mission number: 111..120 bank 81, from 121 bank 82, else 117.
    static std::int32_t TalkBankOf(std::int32_t mission);
    // Splits a subtitle at its newlines into at most three pieces (the rest stays in the third), each cut
    // to 255 bytes on a character boundary; the break positions are the newlines' byte offsets. Returns
    // the piece count.
    static std::int32_t SplitSubtitle(const char* text, char (*pieces)[kPieceBytes + 1], std::int32_t* breaks,
                                      std::int32_t* breakCount);

private:
    // Reset's clear.
    CActTalkManager& operator=(const CActTalkManager&) = default;

    struct Group {
        const std::uint8_t* lines = nullptr;
        std::uint32_t count = 0;
    };
    struct Subtitles {
        const std::uint8_t* table = nullptr;
        std::uint64_t size = 0;
        std::uint32_t groupCount = 0;
        std::uint32_t file = 0;
        std::int32_t sub = 0;
    };

    bool BindSubtitles(std::int32_t sub);
    bool BindTalkSet(std::uint32_t file, std::int32_t sub, std::int32_t level);
    void BindLevel(std::int32_t level);
    void ApplyVolumes();
    void TakeOptionLevels(bool duckNow);
    void StopLine();
    void CloseWindow(bool keepClosing);
    void PauseLogic();
    void StepLine(float frameStep);
    void StartLine();
    void ShowLine();
    const char* FindSubtitle(const std::uint8_t* line, const char** cue) const;
    void SetActive(bool on);

    std::int32_t m_step = 0;
    std::int32_t m_type = 0;
    std::int32_t m_mode = 0;
    Subtitles m_subtitles;
    // The talk set and its checked group block of the current level.
    const std::uint8_t* m_set = nullptr;
    std::uint64_t m_setSize = 0;
    std::uint32_t m_setFile = 0;
    std::int32_t m_setSub = 0;
    std::int32_t m_missionKind = -1;
    Group m_groups[3];
    const std::uint8_t* m_lines = nullptr;
    std::int32_t m_lineIndex = 0;
    std::int32_t m_lineCount = 0;
    std::int32_t m_level = 0;
    SoundId m_soundId = -1;
    SoundHandle m_handle = -1;
    float m_timer = 0.0f;
    float m_lineTime = 0.0f; // frame units a voice without length is held
    bool m_hasVoice = false;
    float m_breaks[2] = {};
    std::int32_t m_breakCount = -1;
    std::int32_t m_pieceCount = 0;
    std::int32_t m_piece = 0;
    char m_pieces[3][kPieceBytes + 1] = {};
    std::int32_t m_speaker = 0;
    float m_saved[2] = {1.0f, 1.0f};
    float m_current[2] = {1.0f, 1.0f};
    float m_volumeStep[2] = {};
    const void* m_owner = nullptr;
    std::int32_t m_bank = 117;
    std::uint32_t m_flags = 0;
    bool m_pausedByCutin = false;
    bool m_pausedByMenu = false;
    std::int32_t m_speakers[5] = {};
    std::int32_t m_speakerCount = 0;

    static std::atomic<std::uint8_t> s_talkActive;
};
