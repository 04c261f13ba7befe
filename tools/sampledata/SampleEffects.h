#pragma once
// The sample effect data: one "fx00" block with the effects the game asks for by name, every particle
// kind among them, and the small generated textures their looks index. The effect files that carry
// them are put together by the effect loader's sample data.

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// Texture numbers of the sample effect textures as the game counts them: number n is image n - 1 of
// the effect file's texture array (0 also takes the first).
inline constexpr std::int16_t kFxTexGlow = 1;
inline constexpr std::int16_t kFxTexStreak = 2;
inline constexpr std::int16_t kFxTexBand = 3;
inline constexpr std::int16_t kFxTexNormal = 4;
// The cloth fragments' own scrap, the texture a torn costume's cloth replaces ("test_frag00").
inline constexpr std::int16_t kFxTexCloth = 5;
inline constexpr std::int32_t kSampleEffectTextures = 5;
inline constexpr std::int32_t kSampleEffectModels = 1;
inline constexpr std::int16_t kSampleShardObjects = 2;

// "com_hit_slash_small", "com_hit_blow_large", "com_doron00", "com_trail00" (the weapon trail),
// "com_explosion01", "com_mosaic", "menu_get00", "menu_fire_tips00", "com_smoke01" (landing dust) and
// "bg_fire" (a background fire of the stage), "com_hzk_marker00" (the zone marker), "bg_rain" (the weather round the camera), "bg_waterfall" and
// the torn costume's "com_cloth_frag00" and "com_cloth_frag3".
std::vector<std::uint8_t> SampleEffectData();
// The effect names of SampleEffectData, in its record order.
const std::vector<const char*>& SampleEffectNames();
// The images (DDS files: glow, streak, band, normal map, cloth scrap), 32 x 32 RGBA each, in number order.
std::vector<std::vector<std::uint8_t>> SampleEffectTextureImages();
const std::vector<std::string>& SampleEffectTextureNames();
// The effect models (GEX2 images) the model kind's looks index from 0: the debris shards.
std::vector<std::vector<std::uint8_t>> SampleEffectModels();
// One texture pack per image, in number order.
std::vector<std::vector<std::uint8_t>> SampleEffectTexturePacks();

} // namespace sampledata
