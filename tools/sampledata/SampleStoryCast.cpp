#include "tools/sampledata/SampleStoryCast.h"

#include "tools/datakit/AdvScriptWriter.h"

namespace sampledata {

std::vector<std::uint8_t> SampleStoryMotionTable() {
    // Archive entries: 0 walk (60 frames), 1 idle (90), 2 wave (40).
    const datakit::AdvMotionPhase idle{1, 8, 0, 89, 1, 0};
    const datakit::AdvMotionPhase wave{2, 6, 0, 39, 0, 1};
    const datakit::AdvMotionPhase walk{0, 6, 0, 59, 1, 0};
    return datakit::AdvTableDataBytes({idle, idle, idle, wave, wave, wave, walk, walk, walk});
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
    return WriteSampleFiles(gameData, names, SampleStoryCastFiles());
}

} // namespace sampledata
