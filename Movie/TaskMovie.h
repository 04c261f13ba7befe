#pragma once
// Scene 23: one movie full screen over a background colour, with optional fades and skip, and for a
// story movie the step to the story's next record. The phase machine runs in the task's sync step on
// the main thread (where the pad, the fades and the scene switch may be touched); the render worker
// only copies the newest frame and draws it, as the sync step handed over.

#include "Movie/Movie.h"
#include "Source_Dx11/System/Task.h"

#include <cstdint>
#include <span>

struct MovieVolumeRow {
    std::uint32_t fileId;
    float volume;
};
std::span<const MovieVolumeRow> MovieVolumeTable();
// Red, green, blue of a background colour index (0 black, 1 white, 2 red); black outside the table.
std::array<float, 3> MovieColor(std::uint32_t index);

// One record of the story list: kinds 0 to 4 story scenes, 5 and 6 the mission, 7 a story movie.
struct StoryRecord {
    std::uint16_t kind;
    std::uint16_t param;
};

// Where the story goes after a story movie whose record is `index`.
struct StoryExit {
    std::int32_t nextScene = -1;
    std::int32_t storyIndex = 0;
    bool clearHandOver = false; // the play work's four hand-over pointers
    bool chainMovie = false;    // record kind 7: the next movie, from movieId
    std::uint32_t movieId = 0;
    bool missionRequest = false; // scene 12: no training request, special mode 0
};
StoryExit ChooseStoryExit(std::span<const StoryRecord> records, std::int32_t index);

class CTaskMovie : public Vyxlib::CTask {
public:
    static constexpr float kFadeInStep = 1.0f / 70.0f;
    static constexpr float kFadeOutStep = 1.0f / 30.0f;
    static constexpr std::uint32_t kStart = 0x4000;
    static constexpr std::uint32_t kChainedMovieBase = 14386;

    CTaskMovie(std::uint32_t movieId, std::uint8_t skippable, std::uint8_t fadeIn, std::uint32_t colourIndex,
               std::uint8_t skipFade, std::uint8_t storyMode);
    // By volume-table row: skippable, no fade-in, colour 1, not story (nothing constructs it so).
    explicit CTaskMovie(std::int32_t volumeRow);
    ~CTaskMovie() override;

    std::uint32_t Init() override;
    // Update worker: reads the phase and the movie's state only.
    std::uint32_t Update() override;
    // Main thread, in the sync walk: the phase machine.
    void Sync() override;
    // Render worker: the background, the frame copy and the movie quad, as the sync step set them.
    void Draw() override;

    std::int32_t GetPhase() const { return m_phase; }
    float GetVolume() const { return m_volume; }
    const CMovie& GetMovie() const { return m_movie; }

private:
    bool SkipPressed() const;
    void StoryExitStep();

    std::uint32_t m_movieId;
    std::int32_t m_volumeRow = -1;
    float m_volume = 1.0f;
    std::uint8_t m_skippable;
    std::uint8_t m_fadeIn;
    std::uint8_t m_skipFade;
    std::uint8_t m_storyMode;
    std::uint32_t m_colourIndex;
    std::int32_t m_phase = 0;  // sync step writes; the update reads, and writes 5 at the end
    bool m_drawing = false;    // sync step writes, the draw reads
    bool m_copyFrames = false; // sync step writes, the draw reads: phase 2 copies new frames
    CMovie m_movie;
};
