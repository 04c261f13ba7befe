#pragma once
// Plays one movie file through the movie kit and shows its frames: each new frame is copied into three
// one-channel textures (Y, and U and V at half size) and drawn as a full-screen quad by "MV00", which
// turns them into colour. One owner makes every call, on one thread at a time (the movie task: its
// sync step on the main thread drives the player, its draw on the render worker copies and draws).

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/kit/Movie.h"

#include <array>
#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
}

// One plane: an engine texture taken from the movie-texture region.
class CMovieTexture {
public:
    // False (nothing held) when the region or the device refuses it.
    bool Create(std::uint32_t width, std::uint32_t height);
    void Destroy();

    Vyxlib::CTextureImage* m_texture = nullptr;
    std::uint32_t m_height = 0;
};

class CMovie {
public:
    enum State : std::int32_t {
        kStateNone = 0,
        kStatePreparing = 1,
        kStatePrepared = 2,
        kStatePlaying = 3,
        kStateEnded = 4,
        kStateStopping = 5,
        kStateStopped = 6,
        kStateStopFrame = 7,
    };
    // Longest file name the player takes; longer names are refused, never cut.
    static constexpr std::size_t kFileNameSize = 128;

    CMovie() = default;
    virtual ~CMovie();
    CMovie(const CMovie&) = delete;
    CMovie& operator=(const CMovie&) = delete;

    // Boot: error callback, allocator hooks (the movie region) and the library. ExitLibrary at shut-down.
    static void InitLibrary();
    static void ExitLibrary();

    bool Create();
    // False, with the player's status at error (7), for a name of kFileNameSize characters or more.
    bool SetFileName(const char* name);
    void SetStartFrame(std::uint32_t frame) { m_startFrame = frame; }
    void SetStopOffset(std::uint32_t frames) { m_stopOffset = frames; }
    bool Prepare();
    bool IsPrepared() const { return m_state == kStatePrepared; }
    bool IsPlaying() const { return m_state == kStatePlaying; }
    bool IsEnded() const { return m_state == kStateEnded; }
    bool IsEnd() const { return m_state == kStateStopped; }
    bool IsStopFrame() const { return m_state == kStateStopFrame; }
    bool Texture_Create();
    bool Start();
    void Stop();
    void Restart(std::uint32_t frame);
    // False, and nothing paused, until a frame has been drawn.
    bool Pause();
    void Resume();
    bool IsPaused() const { return m_pause != 0; }
    void RequestStop();
    // One step of the state machine; false on an error or once the stop frame is reached.
    bool Update();
    // Render worker: copies the newest due frame into the plane textures.
    bool UpdateTexture(const Vyxlib::CRenderDevice* device);
    // Render worker: the quad through "MV00" while playing with a frame copied.
    void Draw(const Vyxlib::CRenderDevice* device);
    bool Exit();
    void SetVolume(float volume);
    float GetVolume() const;

    std::int32_t GetFrameNo() const { return m_frameNo; }
    // Seconds played; 0 while the time unit is 0.
    float GetTime() const;
    std::int32_t GetState() const { return m_state; }
    platform::kit::MvStatus GetStatus() const { return m_status; }
    const platform::kit::MvHeader& GetHeader() const { return m_header; }
    const CMovieTexture& GetPlane(int plane) const { return m_planes[static_cast<std::size_t>(plane)]; }
    platform::kit::MvPlayerHandle GetPlayer() const { return m_player; }

    // Members the game never calls: a "2d00" draw of the embedded texture, a colour, the frame block,
    // the embedded texture's address, the texture-updated flag, a second pause word, the planes' pitch
    // factors and the draw-mode bits.
    void Draw2d(const Vyxlib::CRenderDevice* device);
    void SetColor(float r, float g, float b, float a);
    void SetFrameBlock(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m_frameBlock = {a, b, c}; }
    void ClearFrameBlock() { m_frameBlock = {}; }
    Vyxlib::CTextureImage* GetTexture() { return &m_texture; }
    bool IsTextureUpdated() const { return m_textureUpdated; }
    // The movie frame the planes hold; the clock's frame may be ahead of it on a slow machine.
    std::int32_t GetTextureFrameNo() const { return m_textureFrameNo; }
    void SetPauseHold() { m_pause = 2; }
    // Row step of a plane's copy in texture rows (1 = every row); a plane outside 0..2 is ignored.
    void SetPlanePitchFactor(int plane, std::uint32_t factor);
    // Modes 1, 2 and 3 keep the bit patterns 2, 4 and 0, any other mode 6; read back as bits 1 to 5.
    void SetDrawMode(std::int32_t mode);
    std::uint8_t GetDrawMode() const { return static_cast<std::uint8_t>((m_drawMode >> 1) & 0x1F); }

private:
    platform::kit::MvPlayerHandle m_player = nullptr;
    platform::kit::MvStatus m_status = platform::kit::MvStatus::kStop;
    platform::kit::MvHeader m_header;
    std::array<std::uint32_t, 3> m_frameBlock{};
    bool m_headerRead = false;
    std::int32_t m_frameNo = -1;
    std::uint64_t m_timeCount = 0;
    std::uint64_t m_timeUnit = 0;
    char m_fileName[kFileNameSize] = {};
    bool m_nameRefused = false;
    std::uint32_t m_startFrame = 0;
    std::uint32_t m_stopOffset = 0;
    std::uint32_t m_stopFrame = 0;
    std::int32_t m_state = kStateNone;
    std::int32_t m_pause = 0;
    Vyxlib::CTextureImage m_texture;
    std::array<CMovieTexture, 3> m_planes;
    std::array<std::uint32_t, 3> m_pitchFactor = {1, 1, 1};
    bool m_frameDrawn = false;
    bool m_textureUpdated = false;
    std::int32_t m_textureFrameNo = -1;
    std::array<Vyxlib::C2DVertex, 4> m_quad{};
    std::uint8_t m_drawMode = 0;
};
