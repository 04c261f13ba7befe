/*
 * Builds the sample effect block, its five images with their names and packs, and the debris
 * model, all in memory and without input. Build goes through the effects in a fixed sequence: a
 * look and a motion are filled in, Emitter stores them and hands back an index, and Effect places
 * such indices under a name. SampleEffectData serialises the result and SampleEffectNames keeps
 * its names, so both follow one record order. Looks refer to images and models by number alone, so
 * reordering those lists changes what the effects draw.
 */
#include "tools/sampledata/SampleEffects.h"

#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/EffectDataWriter.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/TexturePackWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sampledata {
namespace {

using datakit::FxCurveDesc;
using datakit::FxEmitterDesc;
using datakit::FxLookDesc;
using datakit::FxMotionDesc;

// Width and height of each generated image in pixels, so one image takes 32 * 32 * 4 = 4096 bytes
// before the DDS header.
constexpr std::uint32_t kSize = 32;
constexpr float kPiF = 3.14159265f;

// Calls `texel` once per pixel with the pixel centre's position, scaled so that the image spans -1
// to 1 both ways, and takes back red, green, blue and alpha as 0 to 1.
datakit::Bytes Image(const std::function<std::array<float, 4>(float, float)>& texel) {
    std::vector<std::uint8_t> texels(kSize * kSize * 4);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            // The half pixel puts the sample at the centre: x = 0 gives -0.96875 and x = 31 gives
            // 0.96875, so the pattern is symmetric and a function sees neither 0 nor 1 exactly.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const auto c = texel(dx, dy);
            for (int k = 0; k < 4; ++k) {
                // The clamp has to come before the cast, since converting a float outside the
                // byte's range is undefined. The cast cuts off the fraction: 0.5 becomes 127, and
                // only a full 1.0 becomes 255.
                texels[(y * kSize + x) * 4 + static_cast<std::uint32_t>(k)] =
                    static_cast<std::uint8_t>(std::clamp(c[static_cast<std::size_t>(k)], 0.0f, 1.0f) * 255.0f);
            }
        }
    }
    return datakit::DdsFileBytes(datakit::RgbaDds(kSize, kSize, std::move(texels)));
}

// A fading look of one kind: colour over the life, alpha from 1 to 0.
FxLookDesc Look(std::uint8_t kind, std::int16_t texture, datakit::FxVec3 size, datakit::FxVec3 colour) {
    FxLookDesc look;
    look.kind = kind;
    look.texture = texture;
    look.size = size;
    // A caller that wants another blend overwrites it on the returned look, as the smoke, dust,
    // cloth and mosaic do.
    look.blend = 1; // additive by the source alpha
    look.blendVariant = 1;
    look.red = FxCurveDesc::Constant(colour[0]);
    look.green = FxCurveDesc::Constant(colour[1]);
    look.blue = FxCurveDesc::Constant(colour[2]);
    look.alpha = FxCurveDesc::Line(1.0f, 0.0f);
    return look;
}

// A short-lived motion with a slight random turn about z. Lives spread from 70 % of `life` up to
// `life`, so Burst(0.4f) gives 0.28 to 0.4 and the particles do not all vanish together. Drag has
// no spread, as its two ends are equal.
FxMotionDesc Burst(float life, float drag = 0.92f) {
    FxMotionDesc motion;
    motion.lifeMin = life * 0.7f;
    motion.lifeMax = life;
    motion.dragMin = motion.dragMax = drag;
    motion.angularMin = {0, 0, -0.1f};
    motion.angularMax = {0, 0, 0.1f};
    return motion;
}

// Collects the records in the writer and, beside them, the effect names in the order the effects
// are added. Add effects through Effect, not through Writer, or the names no longer line up with
// the records.
class CSampleEffects {
public:
    // An emitter with its own motion and look; returns the emitter record index.
    std::int16_t Emitter(FxEmitterDesc e, FxMotionDesc m, FxLookDesc l) {
        // The emitter points to its motion and look by the writer's indices, so these two are
        // stored first. Whatever `e` held in both fields is overwritten, which lets one emitter
        // description serve several calls.
        e.motion = static_cast<std::uint64_t>(m_writer.AddMotion(std::move(m)));
        e.look = static_cast<std::uint64_t>(m_writer.AddLook(std::move(l)));
        return static_cast<std::int16_t>(m_writer.AddEmitter(e));
    }
    // Places the emitters in the order given. `starts` runs parallel to `emitters` and may be
    // shorter: an emitter without an entry starts at frame 0. The name is kept as a bare pointer,
    // so it must outlive the builder; the callers pass string literals.
    void Effect(const char* name, std::vector<std::int16_t> emitters, std::vector<std::int16_t> starts = {}) {
        datakit::FxEffectDesc effect;
        effect.id = datakit::EffectIdOf(name);
        for (std::size_t i = 0; i < emitters.size(); ++i) {
            effect.placements.push_back(
                {.emitter = emitters[i], .startFrame = i < starts.size() ? starts[i] : std::int16_t{0}});
        }
        m_writer.AddEffect(std::move(effect));
        m_names.push_back(name);
    }
    datakit::EffectDataWriter& Writer() { return m_writer; }
    std::vector<const char*>& Names() { return m_names; }

private:
    datakit::EffectDataWriter m_writer;
    std::vector<const char*> m_names;
};

// Each call builds the whole set anew with the same content. An emitter must exist before an
// effect or a parent motion can use its index, so the order of the calls matters.
CSampleEffects Build() {
    CSampleEffects fx;
    // Shared by several effects below, so a change here shows in both hits and in the menu's item
    // get.
    const FxEmitterDesc sphere{.particleCount = 24, .perEmission = 65535, .shape = 1,
                               .positionMin = {0.0f, 0.0f, 0.0f}, .positionMax = {0.1f, 1.0f, 0.0f},
                               .velocityMin = {0.08f, 0, 0}, .velocityMax = {0.2f, 0, 0}};
    // A small hit: sparks, streaks and shards thrown from the point of the hit.
    const std::int16_t sparks = fx.Emitter(sphere, Burst(0.4f), Look(1, kFxTexGlow, {0.3f, 0.3f, 0}, {1, 0.9f, 0.5f}));
    FxLookDesc streak = Look(5, kFxTexStreak, {0.05f, 0.4f, 0}, {1, 0.8f, 0.4f});
    const std::int16_t streaks = fx.Emitter(sphere, Burst(0.3f), streak);
    FxMotionDesc shardMotion = Burst(0.5f);
    // This motion also drives the explosion's debris further down, so tuning the shards changes
    // that effect too.
    shardMotion.gravity = 2.0f;
    shardMotion.angularMin = {-0.2f, -0.2f, -0.2f};
    shardMotion.angularMax = {0.2f, 0.2f, 0.2f};
    const std::int16_t shards = fx.Emitter({.particleCount = 8, .perEmission = 65535, .shape = 1,
                                            .positionMax = {0.0f, 1.0f, 0.0f},
                                            .velocityMin = {0.05f, 0, 0}, .velocityMax = {0.12f, 0, 0}},
                                           shardMotion, Look(8, -1, {0.08f, 0.08f, 0.1f}, {1, 1, 0.8f}));
    fx.Effect("com_hit_slash_small", {sparks, streaks, shards});

    // A heavy hit: a flash, a ground ring, a facing ring, quads and turned billboards.
    FxLookDesc flash = Look(2, kFxTexGlow, {1.2f, 1.2f, 0}, {1, 1, 0.8f});
    const std::int16_t flashes = fx.Emitter({.particleCount = 1, .perEmission = 65535}, Burst(0.25f), flash);
    FxLookDesc ring = Look(6, kFxTexBand, {1, 1, 1}, {1, 0.7f, 0.3f});
    ring.u2Scroll = FxCurveDesc::Line(0.2f, 1.5f);
    ring.outerRadius = FxCurveDesc::Line(0.5f, 2.0f);
    const std::int16_t rings = fx.Emitter({.particleCount = 1, .perEmission = 65535}, Burst(0.5f), ring);
    // Copied only after the ring's scroll and radius curves are set, so the facing ring inherits
    // them and differs in its kind. Emitter takes its look by value, so `ring` is still whole
    // here.
    FxLookDesc facing = ring;
    facing.kind = 7;
    const std::int16_t facingRings = fx.Emitter({.particleCount = 1, .perEmission = 65535}, Burst(0.4f), facing);
    const std::int16_t quads = fx.Emitter(sphere, Burst(0.5f), Look(0, kFxTexGlow, {0.2f, 0.2f, 1}, {1, 0.6f, 0.2f}));
    const std::int16_t turned = fx.Emitter(sphere, Burst(0.5f), Look(16, kFxTexGlow, {0.25f, 0.25f, 1}, {1, 0.5f, 0.1f}));
    fx.Effect("com_hit_blow_large", {flashes, rings, facingRings, quads, turned});

    // The vanish smoke: soft billboards rising, and a distortion quad.
    FxMotionDesc rise = Burst(1.0f, 0.97f);
    // Gravity counts downwards while velocity's y counts upwards: a negative gravity with a
    // positive y lifts the smoke, and the waterfall uses the opposite signs of both.
    rise.gravity = -1.0f;
    FxLookDesc smoke = Look(2, kFxTexGlow, {0.6f, 0.6f, 0}, {0.8f, 0.8f, 0.9f});
    // Additive blending can only brighten what lies behind, so the smoke leaves the mode that Look
    // sets.
    smoke.blend = 0;
    smoke.blendVariant = 1;
    smoke.soft = 1;
    const std::int16_t puffs = fx.Emitter({.particleCount = 16, .interval = 2, .perEmission = 2, .endFrame = 20,
                                           .fadeLength = 20, .positionMin = {0.4f, 0.2f, 0.4f},
                                           .velocityMin = {-0.01f, 0.02f, -0.01f}, .velocityMax = {0.01f, 0.04f, 0.01f}},
                                          rise, smoke);
    FxLookDesc wobble = Look(14, kFxTexNormal, {0.8f, 0.8f, 1}, {1, 1, 1});
    wobble.texture2 = kFxTexGlow;
    wobble.orientation = 1;
    wobble.outerRadius = FxCurveDesc::Constant(0.02f);
    const std::int16_t wobbles = fx.Emitter({.particleCount = 1, .perEmission = 65535}, Burst(0.6f), wobble);
    fx.Effect("com_doron00", {puffs, wobbles});
    // The secret art's teleport, impacts and winds: the same quick wobble.
    for (const char* art : {"com_telepo00", "com_hisyo_impact", "com_hisyo_wind00", "com_hisyo_wind01", "com_hisyo_cross"}) {
        // No new emitter is made: these five effects and com_doron00 share one record, so editing
        // the wobble changes all six.
        fx.Effect(art, {wobbles});
    }

    // The weapon trail: a ribbon left by the moving blade, and its facing twin.
    FxMotionDesc still;
    // Starts from the default motion instead of Burst, so it gets neither the random turn nor the
    // spread of lives: each piece of the ribbon lasts the same 0.25.
    still.lifeMin = still.lifeMax = 0.25f;
    still.motionMode = 1;
    const FxEmitterDesc trailEmitter{.particleCount = 16, .perEmission = 1};
    const std::int16_t ribbon = fx.Emitter(trailEmitter, still, Look(18, kFxTexBand, {0.2f, 0.2f, 0.2f}, {0.7f, 0.8f, 1}));
    const std::int16_t facingRibbon =
        fx.Emitter(trailEmitter, still, Look(19, kFxTexBand, {0.1f, 0.1f, 0.1f}, {0.9f, 0.9f, 1}));
    fx.Effect("com_trail00", {ribbon, facingRibbon});

    // An explosion: model debris, a rising spiral, rays and a flare.
    FxLookDesc debris = Look(4, 0, {0.3f, 0.3f, 0.3f}, {1, 0.6f, 0.3f});
    debris.corner = -2;
    // Must equal the number of objects that SampleEffectModels puts into the model, which is 2.
    debris.objectCount = kSampleShardObjects;
    // For this kind the look's `texture` is a model index counted from 0, so the image goes into
    // the second slot and keeps its own numbering from 1.
    debris.texture2 = kFxTexGlow;
    const std::int16_t debrisEmitter = fx.Emitter(
        {.particleCount = 6, .perEmission = 65535, .shape = 1, .positionMax = {0.2f, 0.5f, 0},
         .velocityMin = {0.05f, 0, 0}, .velocityMax = {0.1f, 0, 0}},
        shardMotion, debris);
    FxLookDesc spiral = Look(11, kFxTexBand, {0.02f, 0.01f, 3.0f}, {1, 0.5f, 0.1f});
    spiral.u2Scroll = FxCurveDesc::Constant(0.3f);
    spiral.v2Scroll = FxCurveDesc::Line(0.5f, 1.0f);
    spiral.cellU = 1.5f;
    spiral.cellV = 0.2f;
    const std::int16_t spirals = fx.Emitter({.particleCount = 1, .perEmission = 65535}, Burst(0.8f), spiral);
    FxLookDesc ray = Look(13, -1, {0.15f, 2.0f, 0}, {1, 0.8f, 0.5f});
    const std::int16_t rays = fx.Emitter({.particleCount = 8, .perEmission = 65535, .positionMin = {1, 1, 1}},
                                         Burst(0.5f), ray);
    FxMotionDesc flareMotion = Burst(0.6f);
    // Equal ends make this a fixed quarter turn about x; the slight spin about z from Burst stays.
    flareMotion.rotationMin = flareMotion.rotationMax = {-kPiF / 2.0f, 0, 0};
    const std::int16_t flares = fx.Emitter({.particleCount = 1, .perEmission = 65535}, flareMotion,
                                           Look(10, kFxTexGlow, {0.8f, 1.0f, 0.8f}, {1, 0.9f, 0.7f}));
    // The start frames match the emitters by position, so only the rays, third in the list, wait
    // until frame 2.
    fx.Effect("com_explosion01", {debrisEmitter, spirals, rays, flares}, {0, 0, 2, 0});

    // The mosaic of a hidden figure: a distortion billboard.
    FxLookDesc mosaic = Look(12, kFxTexNormal, {1.0f, 1.5f, 0}, {1, 1, 1});
    mosaic.blend = 5;
    mosaic.outerRadius = FxCurveDesc::Constant(0.03f);
    FxMotionDesc forever;
    forever.lifeMode = 1;
    const std::int16_t mosaics = fx.Emitter({.particleCount = 1, .perEmission = 65535}, forever, mosaic);
    fx.Effect("com_mosaic", {mosaics});

    // The menu's item get: a burst of glows; the fire tips chain a child spark from each flame.
    const std::int16_t gets = fx.Emitter(sphere, Burst(0.5f), Look(1, kFxTexGlow, {0.2f, 0.2f, 0}, {1, 1, 0.4f}));
    fx.Effect("menu_get00", {gets});
    FxMotionDesc flame = Burst(0.6f, 0.98f);
    flame.gravity = -0.5f;
    flame.childStart = 0.5f;
    flame.childEnd = 0.5f;
    flame.childVelocity = 0.5f;
    // Added before the flame because the flame's motion needs its index. No effect places this
    // emitter, so it is reached only through `child`.
    const std::int16_t tipChild =
        fx.Emitter({.particleCount = 32, .perEmission = 1}, Burst(0.3f), Look(1, kFxTexGlow, {0.05f, 0.05f, 0}, {1, 0.8f, 0.3f}));
    flame.child = tipChild;
    const std::int16_t tips = fx.Emitter({.particleCount = 12, .interval = 4, .perEmission = 1,
                                          .positionMin = {0.1f, 0, 0.1f}, .velocityMin = {0, 0.01f, 0},
                                          .velocityMax = {0, 0.02f, 0}},
                                         flame, Look(2, kFxTexGlow, {0.15f, 0.2f, 0}, {1, 0.5f, 0.1f}));
    fx.Effect("menu_fire_tips00", {tips});

    // The dust of a landing: a few soft puffs that spread low over the ground.
    FxMotionDesc settle = Burst(0.8f, 0.9f);
    FxLookDesc dust = Look(2, kFxTexGlow, {0.4f, 0.4f, 0}, {0.7f, 0.65f, 0.55f});
    dust.blend = 0;
    dust.soft = 1;
    const std::int16_t dustPuffs = fx.Emitter({.particleCount = 8, .perEmission = 8, .positionMin = {0.3f, 0.05f, 0.3f},
                                               .velocityMin = {-0.03f, 0.005f, -0.03f},
                                               .velocityMax = {0.03f, 0.01f, 0.03f}},
                                              settle, dust);
    fx.Effect("com_smoke01", {dustPuffs});

    // A background fire: flames rising without end from a small bed, with a glow.
    FxMotionDesc lick = Burst(0.7f, 0.97f);
    lick.gravity = -1.5f;
    const std::int16_t flames = fx.Emitter({.particleCount = 24, .interval = 3, .perEmission = 2,
                                            .positionMin = {0.3f, 0.0f, 0.3f}, .velocityMin = {0, 0.02f, 0},
                                            .velocityMax = {0, 0.04f, 0}},
                                           lick, Look(2, kFxTexGlow, {0.5f, 0.7f, 0}, {1, 0.45f, 0.1f}));
    fx.Effect("bg_fire", {flames});

    // The zone marker: pale blue glows rising without end from the spot where a boss group can come.
    FxMotionDesc markRise = Burst(1.2f, 0.99f);
    markRise.gravity = -0.4f;
    const std::int16_t marks = fx.Emitter({.particleCount = 16, .interval = 4, .perEmission = 1,
                                           .positionMin = {0.4f, 0.0f, 0.4f}, .velocityMin = {0, 0.01f, 0},
                                           .velocityMax = {0, 0.02f, 0}},
                                          markRise, Look(1, kFxTexGlow, {0.25f, 0.25f, 0}, {0.4f, 0.8f, 1.0f}));
    fx.Effect("com_hzk_marker00", {marks});

    // Rain round the camera: thin pale streaks falling through a box above and ahead of the eye.
    FxMotionDesc fall = Burst(0.9f, 1.0f);
    // Takes out the turn that Burst adds, which would tilt the long thin streaks out of the
    // vertical.
    fall.angularMin = fall.angularMax = {0, 0, 0};
    const std::int16_t drops = fx.Emitter({.particleCount = 160, .interval = 1, .perEmission = 6,
                                           .positionMin = {-8.0f, 1.0f, -6.0f}, .positionMax = {8.0f, 7.0f, 6.0f},
                                           .velocityMin = {0, -0.3f, 0}, .velocityMax = {0, -0.2f, 0}},
                                          fall, Look(2, kFxTexGlow, {0.08f, 0.7f, 0}, {0.75f, 0.82f, 1.0f}));
    fx.Effect("bg_rain", {drops});

    // A waterfall: a sheet of spray pouring from a lip and falling under its weight.
    FxMotionDesc pour = Burst(1.2f, 0.99f);
    pour.gravity = 1.2f;
    const std::int16_t spray = fx.Emitter({.particleCount = 48, .interval = 1, .perEmission = 2,
                                           .positionMin = {-1.5f, 4.0f, 0.0f}, .positionMax = {1.5f, 4.0f, 0.2f},
                                           .velocityMin = {0, -0.05f, 0.01f}, .velocityMax = {0, -0.02f, 0.03f}},
                                          pour, Look(2, kFxTexGlow, {0.4f, 0.6f, 0}, {0.7f, 0.85f, 1.0f}));
    fx.Effect("bg_waterfall", {spray});

    // A torn costume: scraps of cloth thrown out and tumbling down, in the effect's own scrap until a
    // costume's cloth replaces it.
    FxMotionDesc scrapFall = Burst(0.9f, 0.95f);
    scrapFall.gravity = 1.0f;
    scrapFall.angularMin = {-0.3f, -0.3f, -0.3f};
    scrapFall.angularMax = {0.3f, 0.3f, 0.3f};
    // The white colour leaves the texture's own shades as they are, also when a costume's cloth
    // takes its place.
    FxLookDesc scrap = Look(0, kFxTexCloth, {0.12f, 0.09f, 1}, {1, 1, 1});
    scrap.blend = 0;
    const std::int16_t scraps = fx.Emitter({.particleCount = 12, .perEmission = 65535, .shape = 1,
                                            .positionMax = {0.1f, 0.3f, 0.0f},
                                            .velocityMin = {0.04f, 0.02f, 0}, .velocityMax = {0.1f, 0.05f, 0}},
                                           scrapFall, scrap);
    fx.Effect("com_cloth_frag00", {scraps});
    // Two separate effect records, each with its own name, over the same emitter.
    fx.Effect("com_cloth_frag3", {scraps});
    return fx;
}

} // namespace

// The temporary builder lives until the end of the full expression, so the reference from Writer
// stays valid while the bytes are made.
std::vector<std::uint8_t> SampleEffectData() { return Build().Writer().Build(); }

// Runs Build once, on the first call, and keeps a copy of the names. The pointers stay good after
// the builder is gone because they point to string literals.
const std::vector<const char*>& SampleEffectNames() {
    static const std::vector<const char*> names = Build().Names();
    return names;
}

// The order is fixed by the kFxTex numbers: the first image is number 1. A new image belongs at
// the end, with its name in SampleEffectTextureNames and the count in the header raised.
std::vector<std::vector<std::uint8_t>> SampleEffectTextureImages() {
    std::vector<datakit::Bytes> images;
    // A round glow. The max is needed in the corners, where the distance is about 1.37: a negative
    // base with the power 1.5 would give NaN. Halfway out, 0.5 to the power 1.5 is about 0.354,
    // stored as 90.
    images.push_back(Image([](float x, float y) {
        const float a = std::pow(std::max(0.0f, 1.0f - std::sqrt(x * x + y * y)), 1.5f);
        return std::array<float, 4>{1, 1, 1, a};
    }));
    // Fades to nothing at the left and right edges but only to half at the top and bottom, which
    // leaves an upright streak.
    images.push_back(Image([](float x, float y) {
        return std::array<float, 4>{1, 1, 1, (1.0f - std::abs(x)) * (1.0f - std::abs(y) * 0.5f)};
    }));
    // Alpha depends on y alone, so the band has no seam when it repeats along x.
    images.push_back(Image([](float, float y) {
        return std::array<float, 4>{1, 1, 1, 1.0f - std::abs(y)};
    }));
    // Waves in red and green stand in for a bumpy surface: red is about 0.5 at the centre, 1 near
    // x = 0.26 and 0 near x = -0.26. Blue and alpha stay full.
    images.push_back(Image([](float x, float y) {
        return std::array<float, 4>{0.5f + 0.5f * std::sin(x * 6.0f), 0.5f + 0.5f * std::sin(y * 6.0f), 1, 1};
    }));
    // A pale scrap with a woven cross-hatch and a ragged edge.
    images.push_back(Image([](float x, float y) {
        // The weave swings between 0.7 and 1.0.
        const float weave = 0.85f + 0.15f * std::sin(x * 40.0f) * std::sin(y * 40.0f);
        // Alpha is either 1 or 0, with no soft rim. The sine moves the side limit between 0.7 and
        // 1.0 from row to row, which makes the sides ragged, while top and bottom are cut straight
        // at 0.8.
        const float edge = std::abs(x) + 0.15f * std::sin(y * 9.0f) < 0.85f && std::abs(y) < 0.8f ? 1.0f : 0.0f;
        return std::array<float, 4>{weave, weave, weave * 0.95f, edge};
    }));
    return images;
}

// Returns a single model, at the index 0 that the debris look names. Both shapes share its one
// vertex list.
std::vector<std::vector<std::uint8_t>> SampleEffectModels() {
    // The explosion's debris: a wedge and a flat splinter, one object each, drawn by the particle's frame.
    datakit::Gex2ModelDesc model;
    model.attributes = 0x2 | 0x4 | 0x10 | 0x80;
    const auto vertex = [&](std::array<float, 3> p, std::array<float, 2> uv) {
        datakit::Gex2VertexDesc v;
        v.position = p;
        // The normal is the direction from the origin to the vertex, which gives soft shading
        // without face normals. A vertex at the origin would divide by zero.
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        v.normal = {p[0] / length, p[1] / length, p[2] / length};
        v.uv[0] = uv;
        model.vertices.push_back(v);
        // The index counts through the whole model, not the mesh: the wedge gets 0 to 3 and the
        // splinter 4 to 6.
        return static_cast<std::uint32_t>(model.vertices.size() - 1);
    };
    datakit::Gex2MeshDesc wedge;
    const std::uint32_t a = vertex({0.0f, 1.0f, 0.0f}, {0.5f, 0.0f});
    const std::uint32_t b = vertex({-0.8f, -0.5f, 0.5f}, {0.0f, 1.0f});
    const std::uint32_t c = vertex({0.8f, -0.5f, 0.5f}, {1.0f, 1.0f});
    const std::uint32_t d = vertex({0.0f, -0.5f, -0.9f}, {0.5f, 0.5f});
    // A closed body of four triangles, all wound counter-clockwise seen from outside; each edge is
    // run once in either direction. Turning one triangle round would break that.
    wedge.indices = {a, b, c, a, c, d, a, d, b, b, d, c};
    datakit::Gex2MeshDesc splinter;
    const std::uint32_t e = vertex({-0.2f, 1.2f, 0.05f}, {0.5f, 0.0f});
    const std::uint32_t f = vertex({-0.4f, -1.0f, 0.05f}, {0.0f, 1.0f});
    const std::uint32_t g = vertex({0.5f, -0.6f, -0.05f}, {1.0f, 1.0f});
    splinter.indices = {e, f, g, e, g, f}; // both faces: it tumbles
    model.meshes = {wedge, splinter};
    model.materials = {{"3d00", 0, 0, {}}};
    // Object k binds mesh k, so this order must follow that of `model.meshes`: 0 is the wedge, 1
    // the splinter.
    for (std::uint16_t k = 0; k < 2; ++k) {
        datakit::Gex2ObjectDesc object;
        object.name = k == 0 ? "shard_wedge" : "shard_splinter";
        object.flags = 0;
        object.bindings = {{2, 0}, {3, k}};
        model.objects.push_back(object);
    }
    return {datakit::Gex2Bytes(model)};
}

// Runs parallel to SampleEffectTextureImages: entry i names image i, which the looks call number i
// + 1.
const std::vector<std::string>& SampleEffectTextureNames() {
    static const std::vector<std::string> names = {"fx_glow", "fx_streak", "fx_band", "fx_normal", "test_frag00"};
    return names;
}

std::vector<std::vector<std::uint8_t>> SampleEffectTexturePacks() {
    std::vector<std::vector<std::uint8_t>> packs;
    // The loop keeps the returned temporary alive until it ends, so the references to its images
    // stay valid. Each image gets a pack of its own, so pack i holds image i.
    for (auto& image : SampleEffectTextureImages()) {
        packs.push_back(datakit::TexturePack({image}));
    }
    return packs;
}

} // namespace sampledata
