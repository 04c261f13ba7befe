/*
 * Builds the story's cast data in memory and hands it to the shared sample-file writer. The motion
 * table selects entries of the motion archive by number, while the cast files supply that archive
 * by copying the sample character's own motion bytes. Props are generated from box corners alone,
 * one single-part model pack each.
 */
#include "tools/sampledata/SampleStoryCast.h"

#include "tools/datakit/AdvScriptWriter.h"
#include "tools/datakit/ModelPackWriter.h"

#include <array>
#include <cstdio>

namespace sampledata {

std::vector<std::uint8_t> SampleStoryMotionTable() {
    // Archive entries: 0 walk (60 frames), 1 idle (90), 2 wave (40).
    const datakit::AdvMotionPhase idle{1, 8, 0, 89, 1, 0};
    // The last frame is inclusive, so each range ends one below the entry's length: 40 frames give
    // 0 to 39.
    const datakit::AdvMotionPhase wave{2, 6, 0, 39, 0, 1};
    const datakit::AdvMotionPhase walk{0, 6, 0, 59, 1, 0};
    // Motion n owns records 3n to 3n + 2, so wave (1) takes 3 to 5. This order follows the
    // header's motion numbers, not the archive's entry order.
    return datakit::AdvTableDataBytes({idle, idle, idle, wave, wave, wave, walk, walk, walk});
}

std::vector<SampleFileBytes> SampleStoryPropFiles() {
    // A staff, and two face accessories: small boxes in the props' own colours.
    struct Prop {
        const char* model;
        datakit::Point3 low, high;
        std::array<std::uint8_t, 3> colour;
    };
    const Prop props[3] = {{"pl11_weapon02", {-0.02f, -0.6f, -0.02f}, {0.02f, 0.6f, 0.02f}, {150, 90, 40}},
                           {"acce_face12_00", {-0.08f, 0.0f, 0.08f}, {0.08f, 0.03f, 0.1f}, {30, 30, 160}},
                           {"acce_face17_00", {-0.05f, 0.1f, -0.05f}, {0.05f, 0.14f, 0.05f}, {200, 40, 40}}};
    std::vector<SampleFileBytes> files;
    for (std::int32_t i = 0; i < 3; ++i) {
        datakit::ModelPackPart part;
        part.name = props[i].model;
        part.colour = props[i].colour;
        datakit::AddBoxQuads(part.quads, props[i].low, props[i].high);
        char name[32];
        // The number is padded to five digits: i = 0 gives adv/09348.bin.
        std::snprintf(name, sizeof(name), "adv/%05d.bin", static_cast<int>(kSampleStoryPropFile + i));
        files.push_back({kSampleStoryPropFile + i, name, datakit::ModelPackFile({part}, {60, 0.0f, 0.0f})});
    }
    return files;
}

std::vector<SampleFileBytes> SampleStoryCastFiles() {
    std::vector<SampleFileBytes> files = SampleCharacterFilesAs(kSampleStorySenior, kSampleStorySenior);
    std::vector<SampleFileBytes> motions = SampleFighterFilesAs(kSampleStorySenior, kSampleStorySenior);
    files.insert(files.end(), motions.begin(), motions.end());
    // The shared archive is the sample character's own motion file under the story's number.
    for (const SampleFileBytes& f : SampleCharacterFiles()) {
        if (f.id == kSampleOwnMotionFile) {
            files.push_back({kSampleStoryMotionFile, "adv/10305.bin", f.bytes});
        }
    }
    return files;
}

bool WriteSampleStoryCast(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    // Props are attempted only once the cast files have been written.
    return WriteSampleFiles(gameData, names, SampleStoryCastFiles()) &&
           WriteSampleFiles(gameData, names, SampleStoryPropFiles());
}

} // namespace sampledata
