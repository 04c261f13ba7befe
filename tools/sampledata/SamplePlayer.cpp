#include "tools/sampledata/SamplePlayer.h"

#include "tools/datakit/AccessoryMeshWriter.h"
#include "tools/sampledata/SampleCharacter.h"

#include <cstring>
#include <utility>

namespace sampledata {

namespace {

sMotionRecord Wave(float loopEnd) {
    sMotionRecord record;
    std::strncpy(record.part[0].motion, "wave", kMotionNameSize - 1);
    record.loopEnd = loopEnd;
    record.blend = 4.0f;
    return record;
}

// Event action n plays the scripted motion 442 + n; the break reaction (13, 46) motion 217.
constexpr std::int32_t kBreakReactionMotion = 217;
constexpr std::int32_t EventMotion(std::int32_t n) {
    return 442 + n;
}

} // namespace

void AddSamplePlayerMotions(datakit::AnimInfoFile& file) {
    file.motionSlots.push_back(kBreakReactionMotion);
    file.motions.push_back(Wave(40.0f));
    // Event 33 is a secret art, staged over 420 frames; 38 the pair finish on a defeated player body.
    for (const auto& [n, length] : {std::pair{7, 120.0f}, std::pair{8, 60.0f}, std::pair{17, 60.0f},
                                    std::pair{33, 420.0f}, std::pair{38, 90.0f}}) {
        file.secondSlots.push_back(EventMotion(n));
        file.seconds.push_back(Wave(length));
    }
    // The transformation's camera plays over its first 30 frames (of the 40 its body motion lasts);
    // window B lies past the motion.
    sEventCamera camera;
    std::strncpy(camera.camera, kSampleTransformCamera, kMotionNameSize - 1);
    camera.windowA[0] = 0.0f;
    camera.windowA[1] = kSampleTransformCameraWindow;
    camera.windowB[0] = 200.0f;
    camera.windowB[1] = 200.0f;
    // The pair finish holds the same swing camera over the whole of its motion, so the finish still
    // streams when it ends.
    sEventCamera finish;
    std::strncpy(finish.camera, kSampleTransformCamera, kMotionNameSize - 1);
    finish.windowA[0] = 0.0f;
    finish.windowA[1] = -1.0f;
    finish.windowB[0] = 200.0f;
    finish.windowB[1] = 200.0f;
    // By record: 7, 8, 17, 33, 38.
    file.secondCameras = {camera, {}, {}, {}, finish};
    file.varSlots.push_back(EventMotion(8));
    file.varCounts.push_back({});
    datakit::AnimInfoFile::MotionActionContent content;
    content.costumeEvents = {{1, 30.0f, 0}};
    file.varContent.push_back(content);
}

void AddSampleCommonEventRecords(datakit::AnimInfoFile& file) {
    // The common set's records of the transformation and the pair finish name no motion and no
    // camera: the event camera wants both records, the character's own one gives them.
    file.secondSlots.push_back(EventMotion(7));
    file.seconds.push_back(sMotionRecord{});
    file.secondSlots.push_back(EventMotion(38));
    file.seconds.push_back(sMotionRecord{});
}

std::optional<std::vector<std::uint8_t>> SamplePlayerTable(std::int32_t id) {
    if (id != 14386) {
        return std::nullopt;
    }
    // Character 0's first costume piece shows only its meshes 0 and 2; every other piece shows all.
    return datakit::BuildAccessoryMeshTable({{0, 0, {0, 2, -1, -1, -1, -1, -1, -1}}});
}

} // namespace sampledata
