// The hub's generated rooms and room models. A room file is a container of the models (one per room
// part, named), one texture pack per model under the model's name, and the motions named as the parts
// they move; a room model file has the same form with one model.
#include "tools/sampledata/SampleHubRoom.h"
#include "tools/sampledata/SampleCharacter.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/ModelPackWriter.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace sampledata {
namespace {

using datakit::Bytes;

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

Bytes PartsFile(const std::vector<RoomPart>& parts, std::uint16_t frames, float swing, float lift) {
    std::vector<datakit::ModelPackPart> pack;
    for (const RoomPart& part : parts) {
        datakit::ModelPackPart out;
        out.name = part.name;
        datakit::AddBoxQuads(out.quads, part.low, part.high);
        out.colour = {part.colour.r, part.colour.g, part.colour.b};
        out.moves = part.moves;
        out.pivot = part.pivot;
        pack.push_back(std::move(out));
    }
    return datakit::ModelPackFile(pack, {frames, swing, lift});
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
