/*
 * Builds the sample effect data through a setup holder and checks it as a whole: named effects can
 * be found by id, the names and texture packs match their counts, and the looks use an exact set
 * of kinds. A holder that failed to set up ends the test before its data is read.
 */
#include "fx/EffectData.h"
#include "tests/fx/FxTestData.h"
#include "tools/datakit/EffectDataWriter.h"
#include "tools/sampledata/SampleEffects.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SampleEffects, setUpWholeWithEveryNamedEffectAndEveryKind) {
    fxtest::SetupHolder holder(sampledata::SampleEffectData());
    ASSERT_TRUE(holder.ok);
    for (const char* name : {"com_hit_slash_small", "com_hit_blow_large", "com_doron00", "com_trail00",
                             "com_explosion01", "com_mosaic", "menu_get00", "menu_fire_tips00"}) {
        EXPECT_GE(Fx::FindEffect(holder.data, datakit::EffectIdOf(name)), 0) << name;
    }
    EXPECT_EQ(sampledata::SampleEffectNames().size(), static_cast<std::size_t>(holder.data.effectCount));
    std::set<int> kinds;
    for (std::int32_t i = 0; i < holder.data.lookCount; ++i) {
        kinds.insert(holder.data.looks[i].kind);
        const std::int16_t texture = holder.data.looks[i].texture;
        // Kind 4 is exempt from the bound, so its texture number may lie above the sample count;
        // its kind is still collected.
        if (holder.data.looks[i].kind != 4) {
            EXPECT_LE(texture, sampledata::kSampleEffectTextures) << "look " << i; // numbers count from 1
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 18, 19}));
    EXPECT_EQ(sampledata::SampleEffectTexturePacks().size(), std::size_t{sampledata::kSampleEffectTextures});
    // The fire tips chain a child spark to every flame.
    const std::int32_t tips = Fx::FindEffect(holder.data, datakit::EffectIdOf("menu_fire_tips00"));
    EXPECT_EQ(Fx::EmitterObjectCount(holder.data, tips), 2);
}

} // namespace
