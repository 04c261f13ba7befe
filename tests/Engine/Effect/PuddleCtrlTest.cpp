// Puddles: requests within 75 units of the eye, the spread to full size, the drift, the fade and the
// ground file's wet texture.
#include "Engine/Effect/PuddleCtrl.h"

#include "Source_Dx11/Graphic/Texture.h"

#include <gtest/gtest.h>

namespace {

// Only its address matters: the lookup hands it out as the wet texture.
Vyxlib::CTextureBase g_wet;

// Knows a single file, 9180, which is what ground 3 leads to. The index is set to 2 even when the
// file is not found, so the return value and the null texture are what tell a miss.
bool FoundWet(std::int32_t file, Vyxlib::CTextureBase** texture, std::int32_t* index) {
    *texture = file == 9177 + 3 ? &g_wet : nullptr;
    *index = 2;
    return *texture != nullptr;
}

TEST(Puddles, onlyRequestsWithin75UnitsOfTheEyeAreTaken) {
    CPuddleCtrl puddles;
    puddles.Create(3, FoundWet);
    EXPECT_TRUE(puddles.HasTexture());
    EXPECT_EQ(puddles.GetTextureIndex(), 2);
    // Both requests share the eye's x, so their distances are 74.9 and exactly 75.0, and the limit
    // itself is refused. Measured from the origin, the near one would be about 75.6 away and fail
    // too.
    const Vector4 eye{10.0f, 0.0f, 0.0f, 1.0f};
    PuddleRequest near;
    near.position = {10.0f, 0.0f, 74.9f, 1.0f};
    PuddleRequest far;
    far.position = {10.0f, 0.0f, 75.0f, 1.0f};
    EXPECT_TRUE(puddles.Request(near, eye));
    EXPECT_FALSE(puddles.Request(far, eye));
    // An accepted request becomes a living puddle only at the next update.
    puddles.Update(1.0f);
    EXPECT_EQ(puddles.AliveCount(), 1);
}

TEST(Puddles, aPuddleSpreadsDriftsForItsLifeThenFadesAway) {
    CPuddleCtrl puddles;
    puddles.Create(3, FoundWet);
    PuddleRequest r;
    r.position = {0.0f, 0.0f, 0.0f, 1.0f};
    r.velocity = {0.01f, 0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(puddles.Request(r, {}));
    puddles.Update(1.0f); // spawns
    // A reference into the controller's slot, so the checks below see each update's result without
    // fetching it again.
    const CPuddle& p = puddles.Puddle(0);
    EXPECT_FLOAT_EQ(p.spread, 0.5f);
    EXPECT_FLOAT_EQ(p.strength, 0.15f);
    EXPECT_FLOAT_EQ(p.life, 60.0f);
    EXPECT_GE(p.sizeFactor.x, 0.8f);
    EXPECT_LE(p.sizeFactor.x, 1.2f);
    for (int i = 0; i < 7; ++i) {
        puddles.Update(1.0f);
    }
    EXPECT_FLOAT_EQ(p.spread, 1.0f) << "0.5 + 7 x 0.075 reaches full size";
    // Seven updates at the starting 0.01 would give 0.07; going beyond that shows the speed
    // growing.
    EXPECT_GT(p.position.x, 0.07f) << "it drifts ever faster";
    // Starts at 7 to count the updates already run since the spawn. The total should be 60 + 60 =
    // 120, with one frame either way allowed.
    int frames = 7;
    for (; frames < 400 && p.alive != 0; ++frames) {
        puddles.Update(1.0f);
    }
    EXPECT_GE(frames, 60 + 59) << "60 frames of life, then 60 of fading";
    EXPECT_LE(frames, 60 + 61);
    EXPECT_EQ(puddles.AliveCount(), 0);
}

TEST(Puddles, aGroundFileWithoutWetTextureLeavesThemUntextured) {
    CPuddleCtrl puddles;
    puddles.Create(50, FoundWet);
    EXPECT_FALSE(puddles.HasTexture());
    // The offset depends on the ground number: 50 gives 14589 and 90 gives 14636, while 3 above
    // gives 9180.
    EXPECT_EQ(CPuddleCtrl::GroundFile(50), 50 + 14539);
    EXPECT_EQ(CPuddleCtrl::GroundFile(90), 90 + 14546);
}

} // namespace
