#pragma once
// CEnvSoundCtrl: the stage's ambient sounds from bank 2. The sounds stand on the stage as the area
// events' kind-16 points; a positional one may follow a chain of points (the points of one sound
// number), its source sliding along the chain to the spot nearest the camera. Four sounds at most; the
// mission phase's ambience field left 0 adds the default ambience. Update worker, except Pause and Resume
// (with the game's pause).

#include "Game/Sound/CriSound.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

// One kind-16 point of the area events: its 9th, 10th and 11th parameters and its position.
struct EnvSoundPoint {
    std::uint16_t sound = 0;
    std::uint16_t positional = 0;
    std::uint16_t chain = 0;
    Vector4 position{};
};

class CEnvSoundCtrl {
public:
    static constexpr std::int32_t kEntryCount = 4;
    static constexpr std::int32_t kPointCap = 64;
    static constexpr std::int32_t kBank = 2;
    static constexpr SoundId kDefaultAmbience = 0x20067;

    struct Entry {
        SoundHandle handle = -1;
        std::uint32_t key = 0;
        std::uint32_t positional = 0;
        std::uint32_t chain = 0;
    };

    CEnvSoundCtrl() = default;
    virtual ~CEnvSoundCtrl() = default;
    CEnvSoundCtrl(const CEnvSoundCtrl&) = delete;
    CEnvSoundCtrl& operator=(const CEnvSoundCtrl&) = delete;

    // Copies the stage's points (at most 64) and starts their sounds.
    void Setup(const EnvSoundPoint* points, std::int32_t count);
    void Update();
    void Pause();
    void Resume();
    void Reset();

    std::int32_t GetFreeEntry() const;
    bool IsPlayingKey(std::uint32_t key) const;
    const Entry& GetEntry(std::int32_t i) const { return m_entries[i & 3]; }

    static SoundId SoundIdOf(std::uint32_t sound) { return 0x20000 | ((sound + 102) & 0x7FFF); }
    // The point of a chain nearest to `at` and, in `neighbour`, the chain point beside it on the side of
    // the nearer segment (-1 for none); -1 when the chain has no point.
    std::int32_t FindNearestPoint(const Vector4& at, std::uint32_t sound, std::int32_t* neighbour) const;
    // The source of a chained sound for a listener at `at`; false when its segment has no length.
    bool ChainSource(const Vector4& at, std::uint32_t sound, Vector4* out) const;

private:
    std::int32_t m_pointCount = 0;
    EnvSoundPoint m_points[kPointCap];
    Entry m_entries[kEntryCount];
};
