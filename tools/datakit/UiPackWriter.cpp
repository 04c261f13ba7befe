/*
 * Turns each UI model spec into a quad model, a texture pack and, if it has frames, a motion, and
 * collects them in one container. Models and texture packs run in parallel by index, while motions
 * skip models without frames and carry the model's name instead. Model and motion both list the
 * joints as root first, then ui.joints in order, so ui.joints[k] is joint k + 1 in either.
 */
#include "tools/datakit/UiPackWriter.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/RuvWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <algorithm>

namespace datakit {
namespace {

// Position, skin, normal, colour and one texture coordinate: the skinned unlit UI row of shaders.
constexpr std::uint16_t kUiAttributes = 0x2 | 0x400 | 0x4 | 0x80 | 0x10;

// Yields exactly one image per texture slot, so image k belongs to slot k. A slot's own image is
// used only if it is 8 pixels high and its data fits its width: 16 wide needs 512 bytes. Otherwise
// the slot gets an 8 x 8 texture, from the shared image if that is exactly 256 bytes, else from
// the single texel repeated.
Bytes SlotImages(const UiModelSpec& ui) {
    std::vector<Bytes> images;
    for (std::size_t k = 0; k < ui.textureSlots.size(); ++k) {
        if (k < ui.slotImages.size() && ui.slotImages[k].width > 0 &&
            ui.slotImages[k].rgba.size() == std::size_t{ui.slotImages[k].width} * 8 * 4) {
            images.push_back(DdsFileBytes(RgbaDds(ui.slotImages[k].width, 8, ui.slotImages[k].rgba)));
            continue;
        }
        std::vector<std::uint8_t> texels(8 * 8 * 4);
        for (std::size_t t = 0; t < texels.size(); ++t) {
            texels[t] = ui.image.size() == texels.size() ? ui.image[t] : ui.texel[t % 4];
        }
        images.push_back(DdsFileBytes(RgbaDds(8, 8, std::move(texels))));
    }
    return TexturePack(images);
}

RuvMotionDesc Motion(const UiModelSpec& ui) {
    RuvMotionDesc motion;
    motion.keyFormat = kRuvKeys16;
    motion.frameCount = ui.frames;
    RuvJointDesc root;
    root.name = "root";
    // The last frame is included, so 30 frames give 31 keys per curve. Without a pose function
    // each key holds the default pose.
    for (std::uint16_t f = 0; f <= ui.frames; ++f) {
        const UiRootPose pose = ui.pose ? ui.pose(f) : UiRootPose{};
        for (int c = 0; c < 3; ++c) {
            root.curves[static_cast<std::size_t>(c)].keys.push_back(
                {f, pose.translation[static_cast<std::size_t>(c)], 2});
        }
        root.curves[6].keys.push_back({f, pose.scale[0], 2});
        root.curves[7].keys.push_back({f, pose.scale[1], 2});
        root.curves[8].keys.push_back({f, 1.0f, 2});
    }
    motion.joints.push_back(root);
    for (const UiJointSpec& joint : ui.joints) {
        // Only the root is animated; the other joints are listed without keys.
        motion.joints.push_back({joint.name, {}});
    }
    return motion;
}

} // namespace

UiPartSpec UiStandardPart(const std::string& name, std::int32_t id, const char* anchor) {
    UiPartSpec part;
    part.name = name;
    part.id = id;
    part.anchors[0] = anchor != nullptr ? anchor : "";
    // The ranges follow one another in a single motion, each starting on the frame where the one
    // before ends. Tracks 3, 4 and 7 to 13 keep the {-1, -1} from Untracked().
    part.tracks[0] = {0, 10};
    part.tracks[1] = {10, 20};
    part.tracks[2] = {20, 30};
    part.tracks[5] = {30, 35};
    part.tracks[6] = {35, static_cast<std::int16_t>(kUiStandardMotionFrames)};
    part.kind = 3;
    return part;
}

Bytes UiQuadModel(const UiModelSpec& ui) {
    Gex2ModelDesc model;
    model.attributes = kUiAttributes;
    model.joints.push_back({"root", {0.0f, 0.0f, 0.0f}, -1});
    for (const UiJointSpec& joint : ui.joints) {
        model.joints.push_back({joint.name, joint.offset, joint.parent});
    }
    // One material a texture slot the objects sample.
    std::uint16_t slots = 1;
    // The count is the highest slot used plus one, and at least one, so material k always stands
    // for slot k: objects on slots 0 and 2 give three materials.
    for (const UiQuadObject& q : ui.objects) {
        slots = std::max<std::uint16_t>(slots, static_cast<std::uint16_t>(q.textureSlot + 1));
    }
    for (std::uint16_t k = 0; k < slots; ++k) {
        model.textureRefs.push_back({k, 0});
        model.materials.push_back({"UI00", k, 1, {}});
    }
    for (std::size_t o = 0; o < ui.objects.size(); ++o) {
        const UiQuadObject& q = ui.objects[o];
        const auto first = static_cast<std::uint32_t>(model.vertices.size());
        for (int i = 0; i < 4; ++i) {
            Gex2VertexDesc v;
            // Bit 0 of i picks the right side and bit 1 the bottom, giving top left, top right,
            // bottom left, bottom right. A centre x of 10 and a width of 4 put the sides at 8 and
            // 12.
            const float sx = (i & 1) != 0 ? 0.5f : -0.5f, sy = (i & 2) != 0 ? -0.5f : 0.5f;
            v.position = {q.centre[0] + sx * q.size[0], q.centre[1] + sy * q.size[1], 0.0f};
            v.weights = {255, 0, 0, 0};
            // The right corners can hang on a joint of their own, so the quad stretches when the
            // two joints move apart. A negative rightJoint leaves all four corners on q.joint.
            const std::int32_t hung = (i & 1) != 0 && q.rightJoint >= 0 ? q.rightJoint : q.joint;
            v.joints = {static_cast<std::uint8_t>(hung), 0, 0, 0};
            v.normal = {0.0f, 0.0f, 1.0f};
            v.color = q.color;
            v.uv[0] = {(i & 1) != 0 ? q.uv[2] : q.uv[0], (i & 2) != 0 ? q.uv[3] : q.uv[1]};
            model.vertices.push_back(v);
        }
        // Counter-clockwise as seen from the UI camera (which looks down -z).
        model.meshes.push_back({{first, first + 2, first + 1, first + 1, first + 2, first + 3}});
        Gex2ObjectDesc object;
        object.name = q.name;
        object.flags = 0;
        // Each pass adds one mesh and one object, so o is also the index of this object's mesh,
        // just as textureSlot is the index of its material.
        object.bindings = {{2, q.textureSlot}, {3, static_cast<std::uint16_t>(o)}};
        model.objects.push_back(object);
    }
    return Gex2Bytes(model);
}

Bytes UiModelPack(const std::vector<UiModelSpec>& models) {
    std::vector<std::string> names, motionNames;
    std::vector<Bytes> gex2, motions;
    std::vector<PackEntry> textures;
    for (const UiModelSpec& ui : models) {
        names.push_back(ui.name);
        gex2.push_back(UiQuadModel(ui));
        textures.push_back({ui.textureSlots, SlotImages(ui)});
        if (ui.frames > 0) {
            motionNames.push_back(ui.name);
            motions.push_back(RuvBytes(Motion(ui)));
        }
    }
    std::vector<Bytes> blocks = {TypedBlock(Vyxlib::kBinGex2, names, gex2),
                                 PackBlock(Vyxlib::kBinTexturePack, textures)};
    // With no motion at all the container holds just the model and texture blocks.
    if (!motions.empty()) {
        blocks.push_back(TypedBlock(Vyxlib::kBinRuv, motionNames, motions));
    }
    return ContainerBlock(blocks);
}

} // namespace datakit
