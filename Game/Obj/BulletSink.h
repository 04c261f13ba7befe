#pragma once
// Where the characters' shots go: the bullet control registers itself here while a stage runs. The
// blocks are filled by the shooting character; the control serialises its pool with its own lock.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CActCast;

// One shot of a volley.
struct BulletParam {
    std::uint32_t m_shotA = 0;
    std::uint32_t m_shotB = 0;
    float m_shotAngle[3] = {};
    float m_shotAngle2 = 0.0f;
    std::uint32_t m_life = 0;
    Vector4 m_dir;
    Vector4 m_pos;
    float m_speed = 0.0f;
    float m_shotScale = 1.0f;
    std::uint8_t m_bShotA = 0;
    std::uint8_t m_bShotB = 0;
    std::uint8_t m_bHasImpact = 0;
    std::uint8_t m_bShotC = 0;
    std::uint8_t m_bShotD = 0;
    std::uint8_t m_bLastShot = 0;
    float m_damage = 0.0f;
    float m_baseDamage = 0.0f;
    float m_attr[6] = {};
    std::uint32_t m_shotD = 0;
    std::uint32_t m_shotE = 0;
    std::uint8_t m_bShotE = 0;
    std::uint8_t m_bShotF = 0;
    std::uint8_t m_bShotG = 0;
    std::uint8_t m_bShotH = 0;
    std::uint32_t m_shotF = 0;
    Vector4 m_shotVec;
    std::uint32_t m_shotG = 0;
    std::uint32_t m_shotH = 0;
    std::uint32_t m_shotWords[8] = {};
    std::uint32_t m_shotI = 0;
    std::uint32_t m_shotJ = 0;
    float m_shotSize = 0.0f;
    float m_shotAngle3 = 0.0f;
    std::int32_t m_reactClass = 0;
    std::uint32_t m_heatGain[3] = {};
    std::int32_t m_count = 1; // bullets of the block
};

// What a shot does where it lands: 22 words (floats or counts by word), four flag bytes, a name and
// the heat gains.
struct BulletImpactParam {
    std::uint32_t m_word[22] = {};
    std::uint8_t m_flag[4] = {};
    char m_name[32] = {};
    std::uint32_t m_heatGain[3] = {};
};

// A single shot is dropped while this many bullets are live.
inline constexpr std::int32_t kBulletLimit = 270;

class IBulletSink {
public:
    virtual ~IBulletSink() = default;
    virtual std::int32_t CountLive() = 0;
    // Any thread.
    virtual void Shoot(const BulletParam& shot, CActCast* owner, const BulletImpactParam* impact) = 0;
    // A volley: the first shot and its follow-ups (offsets from it), `count` blocks in all.
    virtual void ShootAt(const BulletParam* shots, std::int32_t count, CActCast* owner,
                         const BulletImpactParam* impact) = 0;
};

void SetBulletSink(IBulletSink* sink);
IBulletSink* GetBulletSink();
