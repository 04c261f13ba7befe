#pragma once
// The enemy controller's dance spots as the festival dancers see them. A spot's leader writes its frame
// and action from its own job; the others read the record as the leader left it in the last frame (the
// controller latches it in the sync walk), so a follower never reads a half-written record. An
// attack-hit interrupts a spot from the pair step.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

// What a dancer reads of its spot.
struct ZakoDanceSpot {
    std::uint8_t active = 0;
    std::uint8_t interrupted = 0;
    float leaderFrame = 0.0f;
    std::int32_t leaderKind = 0;
    std::int32_t leaderNumber = 0;
    float ringRadius = 0.0f;
    std::uint8_t halved = 0;
};

// A reserved place: the spot, the ring's centre, where the dancer stands, its place in the ring (0 the
// leader) and the dancer's own addition to the ring radius; index -1 when no spot is free.
struct ZakoDanceGrant {
    std::int32_t index = -1;
    Vector4 centre;
    Vector4 position;
    std::int32_t slot = -1;
    float radius = 0.0f;
    std::uint32_t kind = 0; // 255: the spot dances
};

inline constexpr std::int32_t kDanceTemplateSolo = 1;
inline constexpr std::uint32_t kDanceSpotDances = 255;

class IZakoDanceSpots {
public:
    virtual ~IZakoDanceSpots() = default;
    // The spot template of the dancer being placed: its kind (1 a solo dancer) and position.
    virtual std::int32_t GetTemplateKind() const = 0;
    virtual Vector4 GetTemplatePosition() const = 0;
    // Any job, under the controller's lock.
    virtual ZakoDanceGrant Reserve(const Vector4& at) = 0;
    // The spot as its leader left it last frame; false for an index the controller does not hold.
    virtual bool Read(std::int32_t index, ZakoDanceSpot* out) const = 0;
    // The leader's job: this frame's record.
    virtual void WriteLeader(std::int32_t index, float frame, std::int32_t kind, std::int32_t number) = 0;
    // Any job.
    virtual void Interrupt(std::int32_t index) = 0;
    virtual void Release(std::int32_t index) = 0;
};

void SetZakoDanceSpots(IZakoDanceSpots* spots);
IZakoDanceSpots* GetZakoDanceSpots();
