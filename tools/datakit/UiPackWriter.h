#pragma once
// Writes UI model packs: one small model per layout part (flat quads, one per named object, on a root
// joint with named anchor joints), its texture set with named slots, and its motion, whose frames are
// the part's animation tracks. The pack is the container the resource layer builds into models,
// texture sets and motions found by name.

#include "tools/datakit/UiLayoutWriter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

struct UiQuadObject {
    std::string name;
    std::array<float, 2> centre{}; // layout units about the part's root (x right, y up)
    std::array<float, 2> size{100.0f, 50.0f};
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t joint = 0; // the joint its corners hang on (0 the root)
    std::uint16_t textureSlot = 0; // the model's texture slot it samples
    // The joint its right-hand corners hang on instead (-1: `joint`): a bar that stretches as that
    // joint moves.
    std::int32_t rightJoint = -1;
    // Texture coordinates at the left-top corner (u, v), then at the right-bottom one: a range below
    // 0..1 leaves room for a UV offset to slide the picture (a gauge), a reversed u runs it leftwards.
    std::array<float, 4> uv{0.0f, 0.0f, 1.0f, 1.0f};
};

// A slot's own picture: `width` texels by 8 rows, RGBA rows top first (a gauge wants more than 8 across).
struct UiSlotImage {
    std::uint32_t width = 8;
    std::vector<std::uint8_t> rgba;
};

struct UiJointSpec {
    std::string name;
    std::array<float, 3> offset{}; // from the parent
    std::int32_t parent = 0;       // model joint index: 0 the root, k + 1 the k-th joint listed
};

// The root's pose at a frame: translation x, y, z and scale x, y.
struct UiRootPose {
    std::array<float, 3> translation{};
    std::array<float, 2> scale{1.0f, 1.0f};
};

struct UiModelSpec {
    std::string name; // of the model, its texture set and its motion
    std::vector<UiQuadObject> objects;
    std::vector<UiJointSpec> joints; // below the root ("root", joint 0)
    std::vector<std::string> textureSlots{"tex"};
    std::array<std::uint8_t, 4> texel{255, 255, 255, 255}; // each slot's 8 x 8 image
    std::vector<std::uint8_t> image;                       // 8 x 8 RGBA rows top first; empty: `texel`
    std::vector<UiSlotImage> slotImages;                   // per slot; missing or empty: `image`
    std::uint16_t frames = 0;                              // motion length; 0 = no motion
    std::function<UiRootPose(std::uint16_t frame)> pose;   // null: the rest pose every frame
};

// The frames of the standard tracks in a UiStandardMotionFrames-long motion: open 0-10, wait 10-20 (a
// loop), selected 20-30, decide 30-35, close 35-45.
inline constexpr std::uint16_t kUiStandardMotionFrames = 45;
// A layout part with those tracks (kind 3), its text on `anchor` (none when null).
UiPartSpec UiStandardPart(const std::string& name, std::int32_t id, const char* anchor);

// The model of one part alone, for tests that set a model up directly.
Bytes UiQuadModel(const UiModelSpec& ui);
// The pack: models, texture sets and motions (parts without a motion leave it out).
Bytes UiModelPack(const std::vector<UiModelSpec>& models);

} // namespace datakit
