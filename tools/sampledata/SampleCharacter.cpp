// Character 0 ("pl00") of the sample data: the body of costume 0 and the face and hair models of both
// model sets, each a container of a model, its texture pack and (for the body) a texture-animation
// table, and the character's own and the common motion files.
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleGameTables.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/PylWriter.h"
#include "tools/datakit/RuvWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/datakit/WoxWriter.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace sampledata {
namespace {

using datakit::Bytes;

// Attributes of the character variant 639: position, skin, normal, tangents, colour, uv0.
constexpr std::uint16_t kCharacterAttributes = 0x2 | 0x400 | 0x4 | 0x8 | 0x80 | 0x10;

struct JointRow {
    const char* name;
    std::int32_t parent;
    float x, y, z;
};
// The skeleton of the sample bodies, rooted at "ido" (the root-motion joint).
// clang-format off
constexpr JointRow kSkeleton[] = {
    {"ido", -1, 0.0f, 0.0f, 0.0f},     {"koshi", 0, 0.0f, 1.0f, 0.0f},  {"mune", 1, 0.0f, 0.3f, 0.0f},
    {"kubi", 2, 0.0f, 0.3f, 0.0f},     {"atama", 3, 0.0f, 0.15f, 0.0f}, {"kata_l", 2, 0.2f, 0.25f, 0.0f},
    {"ude_l", 5, 0.25f, 0.0f, 0.0f},   {"te_l", 6, 0.25f, 0.0f, 0.0f},  {"kata_r", 2, -0.2f, 0.25f, 0.0f},
    {"ude_r", 8, -0.25f, 0.0f, 0.0f},  {"te_r", 9, -0.25f, 0.0f, 0.0f}, {"momo_l", 1, 0.1f, -0.1f, 0.0f},
    {"momo_r", 1, -0.1f, -0.1f, 0.0f},
    // The physics joints: the body frames, the bust and hips spring points, the knees under the thigh
    // capsules and six four-joint skirt strands round "hips" (joints 21 to 44).
    {"hips", 1, 0.0f, 0.0f, 0.0f}, {"thorax", 2, 0.0f, 0.0f, 0.0f}, {"hips_AS01", 13, 0.0f, 0.0f, 0.0f},
    {"bust_R00", 14, -0.1f, 0.1f, 0.12f}, {"bust_L00", 14, 0.1f, 0.1f, 0.12f}, {"uback", 14, 0.0f, 0.15f, -0.1f},
    {"hiza_l", 11, 0.0f, -0.45f, 0.0f}, {"hiza_r", 12, 0.0f, -0.45f, 0.0f}, {"skirt0_0", 13, 0.0f, 0.0f, 0.24f},
    {"skirt0_1", 21, 0.0f, -0.12f, 0.0f}, {"skirt0_2", 22, 0.0f, -0.12f, 0.0f}, {"skirt0_3", 23, 0.0f, -0.12f, 0.0f},
    {"skirt1_0", 13, 0.208f, 0.0f, 0.12f}, {"skirt1_1", 25, 0.0f, -0.12f, 0.0f}, {"skirt1_2", 26, 0.0f, -0.12f, 0.0f},
    {"skirt1_3", 27, 0.0f, -0.12f, 0.0f}, {"skirt2_0", 13, 0.208f, 0.0f, -0.12f}, {"skirt2_1", 29, 0.0f, -0.12f, 0.0f},
    {"skirt2_2", 30, 0.0f, -0.12f, 0.0f}, {"skirt2_3", 31, 0.0f, -0.12f, 0.0f}, {"skirt3_0", 13, 0.0f, 0.0f, -0.24f},
    {"skirt3_1", 33, 0.0f, -0.12f, 0.0f}, {"skirt3_2", 34, 0.0f, -0.12f, 0.0f}, {"skirt3_3", 35, 0.0f, -0.12f, 0.0f},
    {"skirt4_0", 13, -0.208f, 0.0f, -0.12f}, {"skirt4_1", 37, 0.0f, -0.12f, 0.0f}, {"skirt4_2", 38, 0.0f, -0.12f, 0.0f},
    {"skirt4_3", 39, 0.0f, -0.12f, 0.0f}, {"skirt5_0", 13, -0.208f, 0.0f, 0.12f}, {"skirt5_1", 41, 0.0f, -0.12f, 0.0f},
    {"skirt5_2", 42, 0.0f, -0.12f, 0.0f}, {"skirt5_3", 43, 0.0f, -0.12f, 0.0f},
    // The head the look turns (where "atama" is), with the eyes and the jaw the face takes over.
    {"head", 3, 0.0f, 0.15f, 0.0f}, {"eye_R", 45, -0.04f, 0.12f, 0.1f}, {"eye_L", 45, 0.04f, 0.12f, 0.1f},
    {"jaw", 45, 0.0f, 0.02f, 0.05f},
    // What a lying body bends to fit the ground: the lower back, the hips, the shoulders, and the
    // elbows and ankles it probes under.
    {"lback", 1, 0.0f, 0.1f, 0.0f}, {"groin_L", 1, 0.1f, -0.1f, 0.0f}, {"groin_R", 1, -0.1f, -0.1f, 0.0f},
    {"ankle_L", 19, 0.0f, -0.45f, 0.0f}, {"ankle_R", 20, 0.0f, -0.45f, 0.0f},
    {"clavicle_L", 2, 0.1f, 0.25f, 0.0f}, {"clavicle_R", 2, -0.1f, 0.25f, 0.0f},
    {"elbow_L", 5, 0.25f, 0.0f, 0.0f}, {"elbow_R", 8, -0.25f, 0.0f, 0.0f},
    // Where a costume layer hangs: at the hips' height, carried by the chest.
    {"offset", 2, 0.0f, -0.3f, 0.0f},
};
constexpr std::uint8_t kHeadJoint = 45;
constexpr std::uint8_t kUpperBackJoint = 18;
// Where the body's "head" stands in the body's model: the face and the hair hang there.
constexpr float kHeadHeight = 1.75f;
// clang-format on

std::vector<datakit::Gex2JointDesc> Skeleton(std::size_t count) {
    std::vector<datakit::Gex2JointDesc> joints;
    for (std::size_t i = 0; i < count; ++i) {
        const JointRow& row = kSkeleton[i];
        joints.push_back({row.name, {row.x, row.y, row.z}, row.parent, 0});
    }
    return joints;
}

// The first joints of the body, all at the origin: the skeleton of a part that hangs on the body's
// "head" (its model is built round the head).
std::vector<datakit::Gex2JointDesc> HeadSkeleton(std::size_t count) {
    std::vector<datakit::Gex2JointDesc> joints = Skeleton(count);
    for (datakit::Gex2JointDesc& joint : joints) {
        joint.offset = {0.0f, 0.0f, 0.0f};
    }
    return joints;
}

datakit::Gex2VertexDesc Vertex(float x, float y, float z, const std::array<float, 3>& normal, std::uint8_t joint,
                               std::uint8_t second = 0, std::uint8_t secondWeight = 0) {
    datakit::Gex2VertexDesc v;
    v.position = {x, y, z};
    v.weights = {static_cast<std::uint8_t>(255 - secondWeight), secondWeight, 0, 0};
    v.joints = {joint, second, 0, 0};
    v.normal = normal;
    v.uv[0] = {x + 0.5f, 1.0f - y * 0.5f};
    return v;
}

// A box between two heights round a vertical axis through (cx, cz), its faces along `ax`/`az` (a turn
// about y of x and z, which keeps the faces' winding); its vertices weighted to `low` at the bottom and
// shared with `high` on top.
struct BoxFrame {
    float cx = 0.0f, cz = 0.0f;
    float ax = 1.0f, az = 0.0f; // the box's x axis is (ax, -az) in x and z, its z axis (az, ax)
    float halfX = 0.0f, halfZ = 0.0f;
};
void AddBoxAt(datakit::Gex2ModelDesc& model, datakit::Gex2MeshDesc& mesh, const BoxFrame& f, float y0, float y1,
              std::uint8_t low, std::uint8_t high, std::uint8_t topWeight) {
    const auto base = static_cast<std::uint32_t>(model.vertices.size());
    for (int corner = 0; corner < 8; ++corner) {
        const float u = (corner & 1) != 0 ? f.halfX : -f.halfX;
        const float w = (corner & 2) != 0 ? f.halfZ : -f.halfZ;
        const float x = f.cx + u * f.ax + w * f.az;
        const float z = f.cz - u * f.az + w * f.ax;
        const bool top = (corner & 4) != 0;
        // A corner shared by three faces points out along their mean: the outline's hull grows round
        // the box instead of sliding off it.
        const float su = (corner & 1) != 0 ? 1.0f : -1.0f;
        const float sw = (corner & 2) != 0 ? 1.0f : -1.0f;
        const float sy = top ? 1.0f : -1.0f;
        const float kInvRoot3 = 0.57735027f;
        const std::array<float, 3> n{(su * f.ax + sw * f.az) * kInvRoot3, sy * kInvRoot3,
                                     (sw * f.ax - su * f.az) * kInvRoot3};
        model.vertices.push_back(top ? Vertex(x, y1, z, n, low, high, topWeight) : Vertex(x, y0, z, n, low));
    }
    static constexpr std::uint32_t kFaces[][4] = {{0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7},
                                                  {2, 0, 4, 6}, {4, 5, 7, 6}, {2, 3, 1, 0}};
    // Each face's corners run counter-clockwise seen from outside through the game's cameras: its front,
    // which the lit pass keeps and the outline's flipped pass culls, leaving the hull's far side behind.
    for (const auto& face : kFaces) {
        for (const std::uint32_t i : {face[0], face[2], face[1], face[0], face[3], face[2]}) {
            mesh.indices.push_back(base + i);
        }
    }
}

void AddBox(datakit::Gex2ModelDesc& model, datakit::Gex2MeshDesc& mesh, float y0, float y1, float half,
            std::uint8_t low, std::uint8_t high, std::uint8_t topWeight) {
    AddBoxAt(model, mesh, {0.0f, 0.0f, 1.0f, 0.0f, half, half}, y0, y1, low, high, topWeight);
}

// A chain of joints drawn as boxes between them: each box's top follows its upper joint and its bottom
// the one below, so the mesh bends where the physics moves the joints.
void AddJointStrip(datakit::Gex2ModelDesc& model, datakit::Gex2MeshDesc& mesh, const BoxFrame& frame,
                   const float* heights, const std::uint8_t* joints, std::size_t count) {
    for (std::size_t j = 0; j + 1 < count; ++j) {
        AddBoxAt(model, mesh, frame, heights[j + 1], heights[j], joints[j + 1], joints[j], 255);
    }
}

// The skirt: one panel a strand, facing out from "hips" where the strand hangs, skinned to its joints.
datakit::Gex2MeshDesc Skirt(datakit::Gex2ModelDesc& model) {
    datakit::Gex2MeshDesc skirt;
    constexpr std::uint8_t kFirstStrandJoint = 21;
    // "hips" under "koshi".
    const float hipsHeight = kSkeleton[1].y + kSkeleton[13].y;
    for (std::uint8_t k = 0; k < 6; ++k) {
        const JointRow& root = kSkeleton[kFirstStrandJoint + 4 * k];
        const float r = std::sqrt(root.x * root.x + root.z * root.z);
        // The panel's x axis runs round the hips, its z axis out from them.
        const BoxFrame frame{root.x, root.z, root.z / r, root.x / r, 0.13f, 0.015f};
        float heights[4];
        std::uint8_t joints[4];
        float y = hipsHeight;
        for (std::uint8_t j = 0; j < 4; ++j) {
            joints[j] = static_cast<std::uint8_t>(kFirstStrandJoint + 4 * k + j);
            y += kSkeleton[joints[j]].y;
            heights[j] = y;
        }
        AddJointStrip(model, skirt, frame, heights, joints, 4);
    }
    return skirt;
}

// The body "unicos00_00": a torso over "koshi" and "mune", a head, and a ribbon object that bobs and
// blinks; the material's two parameters scroll and fade.
datakit::Gex2ModelDesc Body() {
    datakit::Gex2ModelDesc model;
    model.attributes = kCharacterAttributes;
    model.frameCount = 60;
    model.joints = Skeleton(std::size(kSkeleton));
    datakit::Gex2MeshDesc torso;
    // The shoulders hang on "uback" (under "mune"), so a hit's sway turns them.
    AddBox(model, torso, 1.0f, 1.6f, 0.2f, 1, kUpperBackJoint, 128);
    AddBox(model, torso, 1.6f, 1.9f, 0.12f, 3, kHeadJoint, 255);
    datakit::Gex2MeshDesc ribbon;
    AddBox(model, ribbon, 1.9f, 2.0f, 0.05f, 4, 4, 0);
    model.meshes = {torso, ribbon, Skirt(model)};
    // The last of the pack's four images; the texture animation starts there.
    model.textureRefs = {{3, 0}};
    datakit::Gex2MaterialDesc material{"CSB0", 0, 1, {}};
    material.params.push_back({0.0f, {0.0f, 0.25f, 0.5f, 0.75f}, {}});
    material.params.push_back({0.0f, {1.0f, 0.5f}, {}});
    model.materials = {material};
    datakit::Gex2ObjectDesc body;
    // Tagged for the role: both show while the costume is intact, the ribbon only in action scenes.
    body.name = "body_NTRL";
    body.bindings = {{2, 0}, {3, 0}, {3, 2}};
    datakit::Gex2ObjectDesc bow;
    bow.name = "ribbon_NTRL_ACT";
    bow.transformKind = 2;
    bow.bindings = {{2, 0}, {3, 1}};
    for (int k = 0; k < 9; ++k) {
        bow.animated[static_cast<std::size_t>(k)].constant = k >= 6 ? 1.0f : 0.0f;
    }
    bow.animated[1].values = {0.0f, 0.02f, 0.04f, 0.02f};
    bow.animated[9].values = {1.0f, 1.0f, 0.0f, 1.0f};
    model.objects = {body, bow};
    return model;
}

// The face "pl00_face": keyed tracks, per-binding palettes of three joints, 32-bit indices.
datakit::Gex2ModelDesc Face() {
    datakit::Gex2ModelDesc model;
    model.attributes = kCharacterAttributes;
    model.version = 513;
    model.paletteMode = 1;
    model.index32 = true;
    model.joints = HeadSkeleton(5);
    for (const char* name : {"eye_R", "eye_L", "jaw"}) {
        model.joints.push_back({name, {0.0f, 0.1f, 0.1f}, 4, 0});
    }
    // The head stands just outside the body's own head box (half 0.12 up to 1.9), which hides it
    // otherwise.
    constexpr float kFaceHalf = 0.125f;
    datakit::Gex2MeshDesc head;
    AddBox(model, head, 1.75f - kHeadHeight, 1.95f - kHeadHeight, kFaceHalf, 1, 2, 255);
    // The eyes: a thin band round the head, which the blink hides.
    datakit::Gex2MeshDesc eyes;
    AddBox(model, eyes, 1.86f - kHeadHeight, 1.89f - kHeadHeight, kFaceHalf + 0.002f, 1, 2, 255);
    // The mouth: a dark bar just inside the front of the head, skinned to "jaw" alone (palette 1);
    // talking swings it out below the eyes.
    datakit::Gex2MeshDesc mouth;
    const std::size_t mouthFirst = model.vertices.size();
    AddBoxAt(model, mouth, {0.0f, kFaceHalf - 0.005f, 1.0f, 0.0f, 0.04f, 0.004f}, 1.77f - kHeadHeight,
             1.80f - kHeadHeight, 0, 0, 255);
    for (std::size_t v = mouthFirst; v < model.vertices.size(); ++v) {
        model.vertices[v].color = {0.2f, 0.05f, 0.05f, 1.0f};
    }
    model.meshes = {head, eyes, mouth};
    model.palettes = {{{2, 3, 4}}, {{7, 4, 4}}};
    model.textureRefs = {{0, 0}, {1, 0}};
    datakit::Gex2MaterialDesc material{"CSB0", 0, 1, {}};
    material.params.push_back({0.0f, {0.0f, 1.0f}, {0, 30}});
    model.materials = {material, {"CSB0", 1, 1, {}}};
    datakit::Gex2ObjectDesc face;
    face.name = "face";
    face.bindings = {{4, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}, {2, 1}, {3, 2}};
    model.objects = {face};
    return model;
}

// A model of one mesh, one material over the pack's first image and one object drawing the mesh.
void SetOneMesh(datakit::Gex2ModelDesc& model, const datakit::Gex2MeshDesc& mesh, const char* material,
                const char* object) {
    model.meshes = {mesh};
    model.textureRefs = {{0, 0}};
    model.materials = {{material, 0, 1, {}}};
    datakit::Gex2ObjectDesc drawn;
    drawn.name = object;
    drawn.bindings = {{2, 0}, {3, 0}};
    model.objects = {drawn};
}

// A costume layer: a band round its root, which hangs on the body's "offset" (the hips' height), shown
// while the costume is whole.
datakit::Gex2ModelDesc CostumeLayer() {
    datakit::Gex2ModelDesc model;
    model.attributes = kCharacterAttributes;
    model.joints = Skeleton(1);
    datakit::Gex2MeshDesc band;
    AddBox(model, band, -0.15f, 0.05f, 0.22f, 0, 0, 255);
    SetOneMesh(model, band, "CSB0", "layer_NTRL");
    return model;
}

// The hair "pl00_hair": a cap over the head and a five-joint tail hanging from "atama" behind it (the
// hair chain's bones).
datakit::Gex2ModelDesc Hair() {
    datakit::Gex2ModelDesc model;
    model.attributes = kCharacterAttributes;
    model.joints = HeadSkeleton(5);
    for (std::int32_t k = 0; k < kSampleHairTailJoints; ++k) {
        const bool first = k == 0;
        model.joints.push_back({"hair_tail" + std::to_string(k),
                                {0.0f, first ? 0.05f : -0.08f, first ? -0.14f : -0.02f},
                                first ? 4 : static_cast<std::int32_t>(model.joints.size()) - 1, 0});
    }
    datakit::Gex2MeshDesc hair;
    AddBox(model, hair, 1.9f - kHeadHeight, 2.05f - kHeadHeight, 0.13f, 4, 4, 0);
    // The tail: from under the cap down its joints, each box skinned to the joints at its ends.
    float heights[kSampleHairTailJoints + 1] = {1.9f - kHeadHeight};
    std::uint8_t joints[kSampleHairTailJoints + 1] = {4};
    float y = 0.0f;
    for (std::int32_t k = 0; k < kSampleHairTailJoints; ++k) {
        const datakit::Gex2JointDesc& joint = model.joints[static_cast<std::size_t>(5 + k)];
        y += joint.offset[1];
        heights[k + 1] = y;
        joints[k + 1] = static_cast<std::uint8_t>(5 + k);
    }
    const float tailZ = model.joints[5].offset[2];
    AddJointStrip(model, hair, {0.0f, tailZ, 1.0f, 0.0f, 0.035f, 0.035f}, heights, joints, std::size(joints));
    SetOneMesh(model, hair, "HRH0", "hair");
    return model;
}

Bytes Images(std::size_t count, std::uint8_t seed) {
    std::vector<Bytes> images;
    for (std::size_t i = 0; i < count; ++i) {
        datakit::DdsImage image;
        image.width = 8;
        image.height = 8;
        image.fill = static_cast<std::uint8_t>(seed + 40 * i);
        images.push_back(datakit::DdsBytes(image));
    }
    return datakit::TexturePack(images);
}

// The face's blink: the head always shown, the eyes (mesh 1) hidden on frames 54 to 57 of 60.
Bytes Blink() {
    std::vector<std::uint8_t> eyes(kSampleBlinkFrames, 0);
    for (std::uint32_t f = kSampleBlinkFirst; f < kSampleBlinkFirst + 4; ++f) {
        eyes[f] = 1;
    }
    return datakit::PylBytes({std::vector<std::uint8_t>(kSampleBlinkFrames, 0), eyes});
}

Bytes ModelContainer(const std::string& name, const datakit::Gex2ModelDesc& model, std::size_t images,
                     bool textureAnimation, const Bytes& visibility = {}) {
    std::vector<Bytes> blocks = {
        datakit::TypedBlock(Vyxlib::kBinGex2, {name}, {datakit::Gex2Bytes(model)}),
        datakit::PackBlock(Vyxlib::kBinTexturePack, {{{name}, Images(images, 30)}}),
    };
    if (textureAnimation) {
        // Slot 0 names the body's animated texture: its pattern byte is the first frame (the last image).
        blocks.push_back(datakit::WoxBlock({{{name}, {kSampleWoxId}, {{3, kSampleWoxId}, {0, 7}}}}));
    }
    if (!visibility.empty()) {
        blocks.push_back(datakit::TypedBlock(Vyxlib::kBinPyl, {name}, {visibility}));
    }
    return datakit::ContainerBlock(blocks);
}

datakit::RuvJointDesc MotionJoint(const char* name) {
    datakit::RuvJointDesc joint;
    joint.name = name;
    return joint;
}

// "walk": "ido" moves forward and turns a quarter over its 60 looping frames, one 4-byte key a frame.
datakit::RuvMotionDesc Walk() {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = datakit::kRuvKeys4;
    motion.translationScale = 256.0f;
    motion.frameCount = 60;
    motion.joints = {MotionJoint("ido"), MotionJoint("koshi")};
    for (std::uint16_t f = 0; f < 60; ++f) {
        const float t = static_cast<float>(f) / 59.0f;
        motion.joints[0].curves[2].keys.push_back({f, 2.0f * t});
        motion.joints[0].curves[4].keys.push_back({f, 1.5707964f * t});
        motion.joints[1].curves[3].keys.push_back({f, 0.1f * std::sin(t * 6.2831855f)});
    }
    return motion;
}

datakit::RuvMotionDesc Idle() {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = datakit::kRuvKeys8;
    motion.frameCount = 90;
    motion.joints = {MotionJoint("ido"), MotionJoint("mune")};
    motion.joints[1].curves[3].keys = {{0, 0.0f}, {45, 0.05f}, {89, 0.0f}};
    motion.joints[1].curves[6].keys = {{0, 1.0f}, {45, 1.02f}, {89, 1.0f}};
    return motion;
}

// "wave": the right arm rises linearly, holds, then drops at once. The front skirt strand and the
// right bust are keyed from frame 10 to 40 and held still from 15 to 20: the motion, not the physics,
// has them there.
datakit::RuvMotionDesc Wave() {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = datakit::kRuvKeys16;
    motion.frameCount = 40;
    motion.joints = {MotionJoint("ido"), MotionJoint("ude_r")};
    motion.joints[1].curves[5].keys = {{0, 0.0f, 2}, {10, 1.2f, 0}, {30, 1.2f, 2}, {31, 0.0f, 0}};
    for (const char* name : {"skirt0_0", "skirt0_1", "skirt0_2", "skirt0_3", "bust_R00"}) {
        datakit::RuvJointDesc held = MotionJoint(name);
        held.curves[0].keys = {{10, 0.0f}, {15, 0.01f}, {20, 0.01f}, {40, 0.0f}};
        held.curves[3].keys = {{10, 0.0f}, {15, 0.1f}, {20, 0.1f}, {40, 0.0f}};
        motion.joints.push_back(held);
    }
    return motion;
}

// "down": the body lies along the character's forward axis, turned about the hips and lowered (the
// keys add to the joint's offset) to just above the ground.
datakit::RuvMotionDesc Down() {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = datakit::kRuvKeys8;
    motion.frameCount = 60;
    motion.joints = {MotionJoint("ido"), MotionJoint("koshi")};
    motion.joints[1].curves[1].keys = {{0, kSampleDownHipHeight - 1.0f}, {59, kSampleDownHipHeight - 1.0f}};
    motion.joints[1].curves[3].keys = {{0, kSampleDownPitch}, {59, kSampleDownPitch}};
    return motion;
}

// Head act k on the face: the head's top nods a little further with each kind, so a test can tell
// them apart by the face's pose.
datakit::RuvMotionDesc HeadAct(std::int32_t k) {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = datakit::kRuvKeys8;
    motion.frameCount = 30;
    motion.joints = {MotionJoint("ido"), MotionJoint("atama")};
    const float nod = 0.05f * static_cast<float>(k + 1);
    motion.joints[1].curves[3].keys = {{0, nod}, {29, nod}};
    return motion;
}

// The face's layered motions (file 10310 + character), read in the face model's joint order: the
// eyes' layer and the base hold still, the mouth's layer swings "jaw" open and shut over its frames.
Bytes FaceMotions() {
    auto still = [] {
        datakit::RuvMotionDesc motion;
        motion.frameCount = kSampleMouthFrames;
        for (const datakit::Gex2JointDesc& joint : Face().joints) {
            motion.joints.push_back(MotionJoint(joint.name.c_str()));
        }
        return motion;
    };
    datakit::RuvMotionDesc mouth = still();
    datakit::RuvJointDesc& jaw = mouth.joints.back();
    const float half = static_cast<float>(kSampleMouthFrames) / 2.0f;
    for (std::uint16_t f = 0; f <= kSampleMouthFrames; ++f) {
        const float open = 1.0f - std::abs(static_cast<float>(f) - half) / half;
        jaw.curves[3].keys.push_back({f, -0.6f * open});
    }
    return datakit::ContainerBlock({datakit::TypedBlock(Vyxlib::kBinRuv, {"face_eyes", "face_mouth", "face_base"},
                                                        {datakit::RuvBytes(still()), datakit::RuvBytes(mouth),
                                                         datakit::RuvBytes(still())})});
}

std::string HeadActName(const char* prefix, std::int32_t k) {
    char name[32];
    std::snprintf(name, sizeof(name), "%s_headact_%02d", prefix, static_cast<int>(k));
    return name;
}

} // namespace

Bytes SampleSwingCamera(std::uint16_t frames) {
    datakit::RuvMotionDesc desc;
    desc.frameCount = frames;
    desc.camera = datakit::KazCameraDesc{};
    desc.camera->values[0] = 16.0f / 9.0f;
    desc.joints.push_back({"camera", {}});
    desc.joints.push_back({"target", {}});
    for (std::uint16_t f = 0; f <= frames; f += 10) {
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        const float angle = -0.8f + 1.6f * t;
        desc.joints[0].curves[0].keys.push_back({f, 3.0f * std::sin(angle)});
        desc.joints[0].curves[1].keys.push_back({f, 1.6f});
        desc.joints[0].curves[2].keys.push_back({f, 3.0f * std::cos(angle)});
        desc.joints[1].curves[1].keys.push_back({f, 1.2f});
    }
    return datakit::RuvBytes(desc);
}

namespace {

Bytes Motions(const char* prefix) {
    std::vector<std::string> names = {"walk", "idle", "wave", "down"};
    std::vector<Bytes> motions = {datakit::RuvBytes(Walk()), datakit::RuvBytes(Idle()), datakit::RuvBytes(Wave()),
                                  datakit::RuvBytes(Down())};
    for (std::int32_t k = 0; k < kSampleHeadActs; ++k) {
        names.push_back(HeadActName(prefix, k));
        motions.push_back(datakit::RuvBytes(HeadAct(k)));
    }
    return datakit::ContainerBlock({datakit::TypedBlock(Vyxlib::kBinRuv, names, motions),
                                    datakit::TypedBlock(Vyxlib::kBinKaz, {kSampleTransformCamera}, {SampleSwingCamera(kSampleTransformCameraFrames)})});
}

// The face's visibility animations of the head acts: the eyes (mesh 1) shut while hurt (act 1).
Bytes FaceActs(const char* prefix) {
    std::vector<std::string> names;
    std::vector<Bytes> acts;
    for (std::int32_t k = 0; k < kSampleHeadActs; ++k) {
        names.push_back(HeadActName(prefix, k));
        acts.push_back(datakit::PylBytes({std::vector<std::uint8_t>(30, 0), std::vector<std::uint8_t>(30, k == 1 ? 1 : 0)}));
    }
    return datakit::TypedBlock(Vyxlib::kBinPyl, names, acts);
}

// A texture file: one pack whose images carry the names a material redirect looks up.
Bytes NamedTextures(const std::vector<std::string>& names, std::uint8_t seed) {
    return datakit::ContainerBlock({datakit::PackBlock(Vyxlib::kBinTexturePack, {{names, Images(names.size(), seed)}})});
}

std::string FileName(std::int32_t id) {
    char name[48];
    std::snprintf(name, sizeof(name), "chara/pl00/%05d.bin", id);
    return name;
}

} // namespace

std::vector<SampleFileBytes> SampleCharacterFiles() {
    const Bytes body = ModelContainer("unicos00_00", Body(), 4, true);
    const Bytes face = ModelContainer("pl00_face", Face(), 2, false, Blink());
    const Bytes hair = ModelContainer("pl00_hair", Hair(), 1, false);
    const Bytes motions = Motions("pl00");
    const Bytes faceActs = FaceActs("pl00");
    std::vector<SampleFileBytes> files;
    for (const auto& [id, bytes] :
         std::vector<std::pair<std::int32_t, const Bytes*>>{{kSampleBodyFiles[0], &body},
                                                            {kSampleBodyFiles[1], &body},
                                                            {kSampleFaceFiles[0], &face},
                                                            {kSampleFaceFiles[1], &face},
                                                            {kSampleHairFiles[0], &hair},
                                                            {kSampleHairFiles[1], &hair},
                                                            {kSampleOwnMotionFile, &motions},
                                                            {kSampleCommonMotionFile, &motions},
                                                            {kSampleFaceActFile, &faceActs},
                                                            {kSampleCommonFaceActFile, &faceActs}}) {
        files.push_back({id, FileName(id), *bytes});
    }
    return files;
}

std::vector<SampleFileBytes> SampleCharacterFilesAs(std::int32_t chara, std::int32_t costume) {
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), chara >= 97 ? "npc%02d" : "pl%02d",
                  chara >= 97 ? chara - 97 : chara);
    const Bytes body = ModelContainer("unicos00_00", Body(), 4, true);
    const Bytes face = ModelContainer(std::string(prefix) + "_face", Face(), 2, false, Blink());
    const bool extra = chara >= 97;
    const std::int32_t faces[2] = {extra ? 1246 + chara : 992 + chara, extra ? 1245 + chara : 642 + chara};
    const std::int32_t bodies[2] = {2073 + costume, 1783 + costume};
    std::vector<SampleFileBytes> files;
    for (int set = 0; set < 2; ++set) {
        char name[48];
        std::snprintf(name, sizeof(name), "chara/%s/%05d.bin", prefix, bodies[set]);
        files.push_back({bodies[set], name, body});
        std::snprintf(name, sizeof(name), "chara/%s/%05d.bin", prefix, faces[set]);
        files.push_back({faces[set], name, face});
    }
    const std::int32_t motions = extra ? 10283 + chara : 10310 + chara;
    char name[48];
    std::snprintf(name, sizeof(name), "chara/%s/%05d.bin", prefix, motions);
    files.push_back({motions, name, FaceMotions()});
    return files;
}

std::vector<SampleFileBytes> SampleFighterFilesAs(std::int32_t chara, std::int32_t hairstyle) {
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "pl%02d", chara);
    const Bytes hair = ModelContainer(std::string(prefix) + "_hair", Hair(), 1, false);
    std::vector<SampleFileBytes> files;
    for (const auto& [id, bytes] : std::vector<std::pair<std::int32_t, Bytes>>{
             {kSampleHairFiles[0] + hairstyle, hair},
             {kSampleHairFiles[1] + hairstyle, hair},
             {kSampleOwnMotionFile + chara, Motions(prefix)},
             {kSampleFaceActFile + chara, FaceActs(prefix)}}) {
        char name[48];
        std::snprintf(name, sizeof(name), "chara/%s/%05d.bin", prefix, id);
        files.push_back({id, name, bytes});
    }
    return files;
}

std::vector<SampleFileBytes> SampleMemberSetFiles(std::int32_t chara) {
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "pl%02d", chara);
    std::vector<SampleFileBytes> files;
    const auto add = [&files, &prefix](std::int32_t id, Bytes bytes) {
        char name[48];
        std::snprintf(name, sizeof(name), "chara/%s/%05d.bin", prefix, id);
        files.push_back({id, name, std::move(bytes)});
    };
    // Its own hairstyle and colour 0 give the hair model of its own number.
    if (chara != 0) {
        for (SampleFileBytes& file : SampleFighterFilesAs(chara, chara)) {
            files.push_back(std::move(file));
        }
    }
    // The members carry no weapon, wear nothing under the costume that shows and no accessory model: those
    // files hold their textures alone, so no part is built and the player's work area keeps its room.
    const Bytes weapon = NamedTextures({std::string(prefix) + "_wep00_EE"}, 60);
    add(1344 + chara, weapon);
    add(1414 + chara, weapon);
    // The saved dress's skin 0 of the character.
    const std::string face = std::string(prefix) + "_face00";
    const Bytes skin = NamedTextures({"skin00_EE", "skin00_outline_EE", face + "_EE", face + "_outline_EE"}, 90);
    add(9362 + 10 * chara, skin);
    add(9363 + 10 * chara, skin);
    // Its costume is its own number; both forms wear its default lingerie.
    const std::int32_t lingerie = SampleDefaultLingerie(chara);
    const Bytes inner = chara == kSampleFormChara ? ModelContainer("layer00", CostumeLayer(), 1, false)
                                                  : NamedTextures({"swim_blend00_EE"}, 120);
    add(4883 + lingerie, inner);
    add(5003 + lingerie, inner);
    const std::int32_t texture = SampleLingerieGroup(chara) * 20 + lingerie % 20;
    const Bytes bra =
        NamedTextures({"bura00_00_EE", "bura00_00_nml_EE", "bura00_00_outline_EE", "wetbura00_EE"}, 150);
    add(4683 + texture, bra);
    add(4783 + texture, bra);
    add(10207 + chara, Motions(prefix));
    if (const std::int32_t item = SampleDefaultItem(chara); item >= 0 && item < 4000) {
        add(5123 + item, NamedTextures({"acc" + std::to_string(item) + "_EE"}, 200));
    }
    return files;
}

bool WriteSampleCharacter(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    const Bytes extraHair = ModelContainer("npc00_hair", Hair(), 1, false);
    std::vector<SampleFileBytes> extras;
    for (const std::int32_t id : kSampleExtraHairFiles) {
        char name[48];
        std::snprintf(name, sizeof(name), "chara/npc00/%05d.bin", id);
        extras.push_back({id, name, extraHair});
    }
    if (!WriteSampleFiles(gameData, names, SampleCharacterFiles()) || !WriteSampleFiles(gameData, names, extras)) {
        return false;
    }
    for (const std::int32_t chara : kSampleSetMembers) {
        if (!WriteSampleFiles(gameData, names, SampleMemberSetFiles(chara))) {
            return false;
        }
    }
    return WriteSampleFiles(gameData, names, SampleMemberSetFiles(kSampleFormChara)) &&
           WriteSampleFiles(gameData, names, SampleCharacterFilesAs(kSampleFormChara, kSampleFormChara));
}

bool WriteSampleFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names,
                      const std::vector<SampleFileBytes>& files) {
    for (const SampleFileBytes& file : files) {
        if (!names.Add(file.id, {file.name, 0, 255, 0}) ||
            !datakit::WriteFileBytes(gameData / file.name, file.bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", file.name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace sampledata
