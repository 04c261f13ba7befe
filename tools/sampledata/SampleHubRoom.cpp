// The hub's generated rooms and room models. A room file is a container of the models (one per room
// part, named), one texture pack per model under the model's name, and the motions named as the parts
// they move; a room model file has the same form with one model.
#include "tools/sampledata/SampleHubRoom.h"
#include "tools/sampledata/SampleCharacter.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/RuvWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sampledata {
namespace {

using datakit::Bytes;

// Position, skin, normal, colour, uv0: the layout the character shader draws.
constexpr std::uint16_t kRoomAttributes = 0x2 | 0x400 | 0x4 | 0x8 | 0x80 | 0x10;

struct Rgb {
    std::uint8_t r, g, b;
};

// One part of a room: a box between two corners, skinned to joint 1 (at `pivot`) or to the root.
struct RoomPart {
    const char* name;
    std::array<float, 3> low;
    std::array<float, 3> high;
    Rgb colour;
    bool moves; // skinned to the moving joint at `pivot`
    std::array<float, 3> pivot;
};

datakit::Gex2VertexDesc Vertex(float x, float y, float z, std::uint8_t joint, const std::array<float, 3>& n) {
    datakit::Gex2VertexDesc v;
    v.position = {x, y, z};
    v.weights = {255, 0, 0, 0};
    v.joints = {joint, 0, 0, 0};
    v.normal = n;
    v.uv[0] = {0.5f, 0.5f};
    return v;
}

// A box with its own vertices on each face, so that each face keeps its normal.
void AddBox(datakit::Gex2ModelDesc& model, datakit::Gex2MeshDesc& mesh, const std::array<float, 3>& lo,
            const std::array<float, 3>& hi, std::uint8_t joint) {
    struct Face {
        std::array<float, 3> normal;
        std::array<std::array<int, 3>, 4> corners; // 0 low, 1 high per axis
    };
    static constexpr Face kFaces[] = {
        {{0, 0, -1}, {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}},
        {{0, 0, 1}, {{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}}},
        {{-1, 0, 0}, {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}}},
        {{1, 0, 0}, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}},
        {{0, 1, 0}, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}}},
        {{0, -1, 0}, {{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}},
    };
    for (const Face& face : kFaces) {
        const auto base = static_cast<std::uint32_t>(model.vertices.size());
        for (const auto& c : face.corners) {
            model.vertices.push_back(Vertex(c[0] != 0 ? hi[0] : lo[0], c[1] != 0 ? hi[1] : lo[1],
                                            c[2] != 0 ? hi[2] : lo[2], joint, face.normal));
        }
        for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh.indices.push_back(base + i);
        }
    }
}

datakit::Gex2ModelDesc PartModel(const RoomPart& part, std::uint16_t frames) {
    datakit::Gex2ModelDesc model;
    model.attributes = kRoomAttributes;
    model.frameCount = frames;
    model.joints.push_back({"root", {0.0f, 0.0f, 0.0f}, -1, 0});
    if (part.moves) {
        model.joints.push_back({std::string(part.name) + "_jt", part.pivot, 0, 0});
    }
    datakit::Gex2MeshDesc mesh;
    AddBox(model, mesh, part.low, part.high, part.moves ? 1 : 0);
    model.meshes = {mesh};
    model.textureRefs = {{0, 0}};
    model.materials = {{"CSB0", 0, 1, {}}};
    datakit::Gex2ObjectDesc object;
    object.name = part.name;
    object.bindings = {{2, 0}, {3, 0}};
    model.objects = {object};
    return model;
}

Bytes SolidPack(Rgb colour) {
    constexpr std::uint32_t kSize = 4;
    std::vector<std::uint8_t> texels;
    for (std::uint32_t i = 0; i < kSize * kSize; ++i) {
        texels.insert(texels.end(), {colour.r, colour.g, colour.b, 255});
    }
    return datakit::TexturePack({datakit::DdsFileBytes(datakit::RgbaDds(kSize, kSize, std::move(texels)))});
}

datakit::RuvJointDesc Joint(const std::string& name) {
    datakit::RuvJointDesc joint;
    joint.name = name;
    return joint;
}

// The moving joint turns about Y by `swing` radians either way over `frames` (a full sine period), and
// rises by `lift` at the half.
datakit::RuvMotionDesc SwingMotion(const std::string& joint, std::uint16_t frames, float swing, float lift) {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = datakit::kRuvKeys8;
    motion.frameCount = frames;
    motion.joints = {Joint("root"), Joint(joint)};
    for (std::uint16_t f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(frames - 1);
        motion.joints[1].curves[4].keys.push_back({f, swing * std::sin(t * 6.2831855f)});
        motion.joints[1].curves[1].keys.push_back({f, lift * std::sin(t * 3.1415927f)});
    }
    return motion;
}

// Models, their packs under their names, and the motions of the moving parts under the part's name.
Bytes PartsFile(const std::vector<RoomPart>& parts, std::uint16_t frames, float swing, float lift) {
    std::vector<std::string> names;
    std::vector<Bytes> models;
    std::vector<datakit::PackEntry> packs;
    std::vector<std::string> motionNames;
    std::vector<Bytes> motions;
    for (const RoomPart& part : parts) {
        names.emplace_back(part.name);
        models.push_back(datakit::Gex2Bytes(PartModel(part, frames)));
        packs.push_back({{part.name}, SolidPack(part.colour)});
        if (part.moves) {
            motionNames.emplace_back(part.name);
            motions.push_back(
                datakit::RuvBytes(SwingMotion(std::string(part.name) + "_jt", frames, swing, lift)));
        }
    }
    std::vector<Bytes> blocks = {datakit::TypedBlock(Vyxlib::kBinGex2, names, models),
                                 datakit::PackBlock(Vyxlib::kBinTexturePack, packs)};
    if (!motions.empty()) {
        blocks.push_back(datakit::TypedBlock(Vyxlib::kBinRuv, motionNames, motions));
    }
    return datakit::ContainerBlock(blocks);
}

// The ground and hut of each school.
constexpr Rgb kGround[4] = {{214, 196, 142}, {190, 200, 150}, {226, 210, 170}, {200, 180, 160}};
constexpr Rgb kHut[4] = {{150, 90, 50}, {90, 110, 150}, {160, 60, 60}, {70, 130, 90}};

std::string FileName(const char* folder, std::int32_t id) {
    char name[48];
    std::snprintf(name, sizeof(name), "%s/%05d.bin", folder, id);
    return name;
}

} // namespace

Bytes SampleRoomFile(std::int32_t school) {
    const auto s = static_cast<std::size_t>(school >= 0 && school <= 3 ? school : 0);
    const std::vector<RoomPart> parts = {
        {"room_ground", {-20.0f, -0.2f, -20.0f}, {20.0f, 0.0f, 20.0f}, kGround[s], false, {}},
        {"room_hut", {-7.0f, 0.0f, -9.0f}, {-3.0f, 2.6f, -6.0f}, kHut[s], false, {}},
        {"room_sea_o", {-20.0f, -0.1f, -20.0f}, {20.0f, 0.05f, -12.0f}, {40, 110, 190}, false, {}},
        {"room_glass_a", {3.0f, 0.0f, -8.0f}, {5.0f, 1.8f, -7.8f}, {200, 230, 240}, false, {}},
        {"room_flag", {4.0f, 2.2f, -3.05f}, {5.8f, 3.2f, -2.95f}, {230, 40, 40}, true, {4.0f, 0.0f, -3.0f}},
        {"room_pole", {3.9f, 0.0f, -3.1f}, {4.1f, 3.4f, -2.9f}, {235, 235, 235}, false, {}},
    };
    return PartsFile(parts, kSampleFlagFrames, kSampleFlagSwing, 0.0f);
}

Bytes SampleRoomModelFile(std::int32_t kind) {
    // A float, a gull, a boat and a buoy: each bobs and turns over the 121 frames.
    static constexpr RoomPart kModels[4] = {
        {"beach_float",
         {-1.5f, 0.0f, -11.5f},
         {-0.5f, 0.4f, -10.5f},
         {250, 200, 40},
         true,
         {-1.0f, 0.0f, -11.0f}},
        {"beach_gull",
         {1.0f, 4.0f, -10.2f},
         {1.8f, 4.2f, -9.8f},
         {245, 245, 245},
         true,
         {1.4f, 0.0f, -10.0f}},
        {"beach_boat",
         {-9.0f, 0.0f, -15.0f},
         {-6.0f, 0.8f, -13.5f},
         {120, 70, 40},
         true,
         {-7.5f, 0.0f, -14.0f}},
        {"beach_buoy", {7.0f, 0.0f, -13.5f}, {7.6f, 0.9f, -12.9f}, {240, 90, 20}, true, {7.3f, 0.0f, -13.2f}},
    };
    const RoomPart& part = kModels[kind >= 0 && kind <= 3 ? kind : 0];
    return PartsFile({part}, kSampleRoomModelFrames, 0.5f, 0.6f);
}

bool WriteSampleHubRoom(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (std::int32_t school = 0; school < 4; ++school) {
        files.emplace_back(FileName("menu/room", kSampleRoomFiles[school]), SampleRoomFile(school));
    }
    for (std::int32_t kind = 0; kind < 4; ++kind) {
        files.emplace_back(FileName("menu/room", kSampleRoomModelFiles[kind]), SampleRoomModelFile(kind));
    }
    // The members of schools 0 and 2 stand in character 0's body and face (97 in costume 239).
    for (const std::int32_t chara : kSampleMembers) {
        for (SampleFileBytes& file : SampleCharacterFilesAs(chara, chara == 97 ? 239 : chara)) {
            if (!names.Add(file.id, {file.name, 0, 255, 0}) ||
                !datakit::WriteFileBytes(gameData / file.name, file.bytes)) {
                std::fprintf(stderr, "sampledata: cannot write %s\n", file.name.c_str());
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::int32_t id = i < 4 ? kSampleRoomFiles[i] : kSampleRoomModelFiles[i - 4];
        if (!names.Add(id, {files[i].first, 0, 255, 0}) ||
            !datakit::WriteFileBytes(gameData / files[i].first, files[i].second)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", files[i].first.c_str());
            return false;
        }
    }
    return true;
}

} // namespace sampledata
