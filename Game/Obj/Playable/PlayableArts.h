#pragma once
// The secret arts' effect showers and special-hit marks, and the rules the player's arts and charge
// share.
#include <cstdint>
#include <initializer_list>

inline constexpr int kArtMarkMax = 32;

// Up to 32 action-time marks, ended by the first negative one.
struct ArtMarks {
    ArtMarks(std::initializer_list<float> marks);
    ArtMarks(const float (&marks)[18]);
    float at[kArtMarkMax];
};

// An effect started at each of its marks on the body's "ido": offset, rotation (degrees), scale on
// all axes, and a random spread of the offset (0 none).
struct ArtEffectRecord {
    const char* name;
    float offset[3];
    float scale;
    float spread;
    ArtMarks marks;
    float rotation[3] = {};
};

// Art (15, 33)'s showers, and the special-hit marks of arts (15, 33) and (15, 34).
extern const ArtEffectRecord kArtEffectsA[5];
extern const ArtMarks kArtHitsA;
extern const ArtMarks kArtHitsB;

// A mark crossed by a clock that went from `previous` to `current`: both on it, or it lies in
// [previous, current).
bool IsMarkCrossed(float previous, float current, float mark);
// The charge's multipliers of attack power and of moving and turning, by its level.
float ChargeAttackRate(bool charging, float gauge);
float ChargeMoveRate(bool charging, float gauge);
