#pragma once
// Where the censor mosaics of a fully broken costume sit on a body: anchor 0 on the left bust, 1 on the
// right bust, 2 on the hips, each at an offset in its joint's space. The busts' offset depends on the
// character and its form.
#include <cstdint>

inline constexpr std::int32_t kMosaicAnchorCount = 3;

inline const char* MosaicJoint(std::int32_t anchor) {
    constexpr const char* kJoints[kMosaicAnchorCount] = {"bust_L00", "bust_R00", "hips"};
    return anchor >= 0 && anchor < kMosaicAnchorCount ? kJoints[anchor] : "hips";
}

// Whether the character's bust anchors sit on the chest's centre in `form`: all but characters 8 and
// 40, and 18 in form 0; the ids outside 0..69 have no row (the side offsets).
inline bool IsCentredBustMosaic(std::int32_t chara, std::int32_t form) {
    if (chara < 0 || chara > 69 || chara == 8 || chara == 40) {
        return false;
    }
    return !(chara == 18 && form == 0);
}

inline void MosaicOffset(std::int32_t anchor, std::int32_t chara, std::int32_t form, float out[3]) {
    constexpr float kSide[kMosaicAnchorCount][3] = {{0.015f, -0.03f, 0.02f}, {-0.015f, -0.03f, 0.02f}, {0.0f, -0.1f, 0.0f}};
    const bool centred = anchor < 2 && IsCentredBustMosaic(chara, form);
    const std::int32_t a = anchor >= 0 && anchor < kMosaicAnchorCount ? anchor : 2;
    for (int i = 0; i < 3; ++i) {
        out[i] = centred ? (i == 2 ? 0.1f : 0.0f) : kSide[a][i];
    }
}
