#pragma once
// Small rules shared by the characters, items, gimmicks and the dormant modes: the frame-crossing
// test of every timed window, the range overlap, the vitality ratio and one-shot effects at a point.

#include "Game/Obj/OverlapRange.h"
#include "Source_Dx11/System/Vector4.h"

class CActCharacter;

// True when a step from `min` to `max` crosses `v`: a standing step only on `v` itself, a backward
// step never, otherwise `v` in [min, max).
inline bool IsInFrameRange(float min, float max, float v) {
    if (min == max) {
        return v == min; // no division for a standing step
    }
    if (min > max) {
        return false;
    }
    const float u = (v - min) / (max - min);
    return u >= 0.0f && u < 1.0f;
}

// Two closed ranges given by their ends in either order overlap or touch.
inline bool IsRangeOverlap(float a0, float a1, float b0, float b1) {
    return IsOverlapRange(a0, a1, b0, b1);
}

// Vitality over maximum vitality; 0 without a character or a maximum.
float GetLifeRate(const CActCharacter* character);

// A one-shot world effect at a position, colour and scale 1; false without an effect controller
// or when it refuses the request.
bool PlayEffectAtPos(const char* name, const Vector4& position);

// The smoke puff "com_doron00" at a position with a scale per axis.
bool PlaySmokeScaled(const Vector4& position, const Vector4& scale);
