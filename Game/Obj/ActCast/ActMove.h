#pragma once
// An action cast's move from its position to its move target through its polygon touch checker: a
// horizontal sweep that slides along walls, a vertical probe that stands on floors, a head check for
// casts in the air. The cast fills an ActMoveBody view of itself, as it does an ActShapeCast for the
// pair tests, and sets its position from the point the move gives back.

#include "Engine/Touch/PolyTouch.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CChkPolyTch;

// Result bits of MoveCollision.
inline constexpr std::uint32_t kMoveStand = 1;       // a floor under the cast
inline constexpr std::uint32_t kMoveWall = 2;        // a wall was hit
inline constexpr std::uint32_t kMoveCeiling = 4;     // a ceiling was hit
inline constexpr std::uint32_t kMoveNone = 8;        // too short to move
inline constexpr std::uint32_t kMoveLowBlocked = 16; // the low probe met something in the sweep
inline constexpr std::uint32_t kMoveHighBlocked = 32;
inline constexpr std::uint32_t kMoveHighNearer = 64; // the high probe's hit well nearer than the low one's

// Every attribute but bit 9, as the per-frame move asks.
inline constexpr std::uint32_t kMoveMask = 0xFFFFFDFFu;

// Ground states of an action cast.
inline constexpr std::int32_t kGroundStand = 0;
inline constexpr std::int32_t kGroundAir = 1;
inline constexpr std::int32_t kGroundSecond = 2; // a subclass's second grounded state

// What a move reads of the cast.
struct ActMoveBody {
    CChkPolyTch* checker = nullptr;
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 up{0.0f, 1.0f, 0.0f, 0.0f}; // the cast's user vector
    float yaw = 0.0f;
    float radius = 0.5f; // hit radius of hit part 0
    float height = 1.0f;
    float frameTime = 1.0f;
    std::int32_t groundState = kGroundStand;
    bool drawable = true; // four sweep passes, else two
    bool touchField = true;
};

// Moves from body.position towards target; *point gets where the cast ends (the caller's SetPos).
// vertical (w zeroed in place) is the part of the move that gravity and jumps make, null for none.
// Takes one of the nine shared touch buffers, waiting while all are in use.
std::uint32_t MoveCollision(const ActMoveBody& body, const Vector4& target, Vector4* vertical,
                            TouchHit* contact, std::uint32_t mask, std::int32_t* floorAttribute,
                            Vector4* point);

// A line test of the cast's checker on a shared touch buffer, waiting for one to be free (any job).
bool ProbeLine(CChkPolyTch& checker, const Vector4& start, const Vector4& end, TouchHit* hit);

// Gravity on the fall channel: 0.011 per frame squared, falling at most 0.22 per frame.
inline constexpr float kGravity = 0.011f;
inline constexpr float kFallSpeedMax = -0.22f;
void ApplyGravity(Vector4& fall, float frameTime);
// A push or knock-back channel decays by its damping per frame; a channel too small to matter stops.
void DampChannel(Vector4& channel, float damping, float frameTime);
