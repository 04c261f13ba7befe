#pragma once
// The scenes that close a finished route or chapter: the ending (scene 17, then the result), the
// arcade route's picture-and-music ending (its child, or scene 18 on its own) and the auto-save
// (scene 19, then the hub).

#include "Engine/File/FileNameInfo.h"
#include "Game/Sound/CriSound.h"
#include "Movie/Movie.h"
#include "Source_Dx11/System/Task.h"

#include <atomic>
#include <cstdint>

class CTaskEnding : public Vyxlib::CTask {
public:
    static constexpr std::uint32_t kMovie = 14391;

    std::uint32_t Init() override;
    std::uint32_t Update() override;
    // The child's end.
    std::uint32_t OnMessage(std::uint32_t message) override;

    std::int32_t GetStep() const { return m_step; }
    bool IsArcade() const { return m_arcade != 0; }

private:
    std::int32_t m_step = 0;
    std::uint32_t m_arcade = 0;
};

// The arcade ending's background picture by music number (mission id / 5); numbers outside the
// table's 0 to 33 show its first picture.
FileId ArcadeBackgroundFile(std::int32_t musicNumber);

// The arcade ending's timeline over the movie's playback time in whole seconds: the movie layer fades
// out after 10 s, a press may end it from then on, it fades back in at 180 s and ends at 185 s.
struct ArcadeTimeline {
    std::int32_t phase = 0; // 0 to 3
    float alpha = 1.0f;     // of the movie layer
};
enum class ArcadeCue { kNone, kSkip, kEnd };
ArcadeCue StepArcadeTimeline(ArcadeTimeline& timeline, std::int32_t seconds, float frameFactor,
                             bool skippable, bool pressed);

// Threads: Update (update worker) owns the steps, the music and the requests; StepMovie and the draw
// (render worker) own the movie player. Each hand-over field has one writer and is atomic where the
// other side reads it.
class CTaskArcadeEnding : public Vyxlib::CTask {
public:
    static constexpr std::uint32_t kMovie = 14392;
    static constexpr std::uint32_t kSkipButtons = 0x84;
    static constexpr float kSkipFadeFrames = 300.0f;

    // The render worker's movie states.
    enum MovieState : std::int32_t {
        kMovieIdle = 0,
        kMoviePreparing = 2,
        kMovieReady = 3, // textures made, waiting for the start
        kMoviePlaying = 5,
        kMovieStopping = 7,
        kMovieStopWait = 8,
        kMovieDone = 9, // stopped after playing, or never able to play
    };
    // The update worker's requests.
    enum MovieRequest : std::int32_t {
        kRequestNone = 0,
        kRequestPrepare = 1,
        kRequestStart = 4,
        kRequestStop = 6
    };

    ~CTaskArcadeEnding() override;

    std::uint32_t Init() override;
    std::uint32_t Update() override;
    // Render worker: the movie state step, then the background, the black cover and the movie.
    void Draw() override;
    std::uint32_t OnMessage(std::uint32_t message) override;
    // Render worker: steps the movie player as the update side requests.
    virtual void StepMovie();

    std::int32_t GetStep() const { return m_step; }
    std::int32_t GetPhase() const { return m_timeline.phase; }
    float GetMovieAlpha() const { return m_movieAlpha.load(std::memory_order_relaxed); }
    float GetVolume() const { return m_volume; }
    FileId GetBackground() const { return m_background; }
    std::int32_t GetMovieState() const { return m_movieState.load(std::memory_order_acquire); }
    bool IsBackgroundDrawn() const { return m_drawBackground.load(std::memory_order_relaxed); }

private:
    void RampVolume();

    CMovie m_movie;
    std::int32_t m_step = 0;
    SoundHandle m_music = -1;
    std::int32_t m_musicNumber = 0;
    float m_volume = 1.0f;
    bool m_skippable = true;
    FileId m_background = 272;
    ArcadeTimeline m_timeline;

    // Update worker writes, render worker reads.
    std::atomic<bool> m_drawBackground{false};
    std::atomic<float> m_movieAlpha{1.0f};
    std::atomic<std::int32_t> m_movieRequest{kRequestNone};
    // Render worker writes, update worker reads.
    std::atomic<std::int32_t> m_movieState{kMovieIdle};
    std::atomic<std::int32_t> m_movieSeconds{0};
    // Render worker only: the movie layer shows from its start, and its last frame stays after it stops.
    bool m_movieShown = false;
};

class CTaskAutoSave : public Vyxlib::CTask {
public:
    std::uint32_t Init() override;
    std::uint32_t Update() override;

    std::int32_t GetStep() const { return m_step; }
    bool IsFailureShown() const { return m_failureShown; }

private:
    std::int32_t m_step = 0;
    bool m_failureShown = false;
};
