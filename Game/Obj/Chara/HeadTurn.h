#pragma once
// The head turn toward a look target, for the characters that act with their heads: the ten head-act
// values (m_headAct) and the turn put on the "head" joint's pose after each part's model update,
// advanced once per update however many parts run the callback.
#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

class CActCharacter;
class CBoneLookAt;

// Indices of the head-act values.
enum HeadActValue : int {
    kHeadCurX,
    kHeadCurY,
    kHeadMinX,
    kHeadMaxX,
    kHeadMaxY,
    kHeadMinY,
    kHeadConePos,
    kHeadConeNeg,
    kHeadFollow,
    kHeadRange,
};

// Clears the values (follow factor 1.0), then reads the character's row of the resident head-act table
// with its limits times `limitScale`; false (cleared values) without a row.
bool InitHeadActValues(float* h, std::int32_t charaId, float limitScale);

class CHeadTurn {
public:
    // The look target within `range` of the head, or null.
    using LookTarget = const CActCharacter* (*)(CActCharacter& self, float range);

    void Reset() { m_advanced = m_set = 0; }
    // Once per update, before the parts update.
    void BeginUpdate() { m_advanced = 0; }
    // The parts callback: turns `part`'s "head" by the values, advancing them toward the target once.
    void Step(CActCharacter& chara, float* h, std::int32_t part, LookTarget target);

private:
    std::uint8_t m_advanced = 0;
    std::uint8_t m_set = 0;
    Matrix44 m_pose;
    Matrix44 m_matrix;
};

// The world position of `part`'s "head" joint; the character's position (false) without one.
bool GetHeadJointPosition(const CActCharacter& chara, std::int32_t part, Vector4* out);
// True when the stage stands between the two points.
bool IsLookHiddenByStage(const Vector4& from, const Vector4& to);
// The nearest living character of the side the registry searches for `self`'s team, within `range` of
// `head` and in its sight; null when none.
CActCharacter* FindNearestLookable(const CActCharacter& self, const Vector4& head, float range);
// Sets up the eye look-at once: the reference "head" of `headPart`, the eyes of `eyePart`, limits 6.0,
// 6.0 and 4.5 degrees, looking at `target`.
void SetupEyeLookAt(CBoneLookAt& lookAt, CActCharacter& chara, std::int32_t headPart, std::int32_t eyePart,
                    const CActCharacter* target);
// Follows a new target; at none the eyes return to rest.
void StepEyeLookAt(CBoneLookAt& lookAt, const CActCharacter* target);
