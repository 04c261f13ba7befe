#pragma once
// A character's bone look-at record: up to two bones of one model part, the angles applied to them and
// their limits. Nothing in the game turns it on, so it stays inactive; Apply takes back whatever
// adjustment it holds.

#include <cstdint>

class CCast;

struct BoneLookAtBone {
    std::int32_t joint = -1;
    float angleA = 0.0f; // degrees applied
    float angleB = 0.0f;
    float rateA = 0.0f; // -1..1
    float rateB = 0.0f;
};

class CBoneLookAt {
public:
    void Init();
    // The applied angles undone on the bone part's joints and cleared; the target forgotten.
    void Apply();
    bool IsActive() const { return m_mode != -1; }
    // Every field zero (the record of a released character).
    void Clear();

    std::int32_t m_mode = -1;
    CCast* m_pCast = nullptr;
    std::int32_t m_refPart = -1;
    std::int32_t m_refJoint = 0;
    std::int32_t m_bonePart = -1;
    BoneLookAtBone m_bone[2];
    float m_limitAPos = 6.0f;
    float m_limitANeg = 6.0f;
    float m_limitB = 4.5f;
    const CCast* m_pTarget = nullptr;
    std::uint8_t m_bSingleBone = 1;
    std::uint8_t m_bSmooth = 0;
    std::uint8_t m_bSnap = 0;
};
