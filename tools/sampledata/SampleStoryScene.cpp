/*
 * Samples two analytic camera paths into keyed streams and packs both into one container file.
 * SampleStoryShot is the single source of the path: StreamBytes calls it once per key, and it is
 * public, so other code can compute the same eye and target for a given progress.
 */
#include "tools/sampledata/SampleStoryScene.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/RuvWriter.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace sampledata {
namespace {

using datakit::Bytes;

constexpr float kPi = 3.14159265f;

// Eye and target keyed on every frame, so a stream shows the same path at any step.
Bytes StreamBytes(std::int32_t stream) {
    const std::uint16_t frames = kSampleStoryStreamFrames[stream];
    datakit::RuvMotionDesc desc;
    desc.frameCount = frames;
    desc.camera = datakit::KazCameraDesc{};
    desc.camera->values[0] = 16.0f / 9.0f;
    desc.camera->focalLength = 30.0f;
    desc.joints.push_back({"camera", {}});
    desc.joints.push_back({"target", {}});
    // Runs through `frames` itself, so stream 0 gets 61 keys (0 to 60) and the last one sits at
    // progress 1. Stopping earlier would cut off the end of the path.
    for (std::uint16_t f = 0; f <= frames; ++f) {
        const StoryShot shot = SampleStoryShot(stream, static_cast<float>(f) / static_cast<float>(frames));
        for (int i = 0; i < 3; ++i) {
            desc.joints[0].curves[static_cast<std::size_t>(i)].keys.push_back({f, shot.eye[i]});
            desc.joints[1].curves[static_cast<std::size_t>(i)].keys.push_back({f, shot.target[i]});
        }
    }
    return datakit::RuvBytes(desc);
}

} // namespace

// Stream 0 eases with a smoothstep, so it starts and stops without a jerk: halfway, s = 0.5 gives
// angle -0.3, distance 5 and height 1.9. Any other number gets the sideways path, whose whole sine
// period brings it back to its start.
StoryShot SampleStoryShot(std::int32_t stream, float t) {
    if (stream == 0) {
        const float s = t * t * (3.0f - 2.0f * t);
        const float angle = -0.5f + 0.4f * s;
        const float distance = 6.0f - 2.0f * s;
        return {{distance * std::sin(angle), 1.6f + 0.6f * (1.0f - s), distance * std::cos(angle)},
                {0.0f, 1.2f, 0.0f}};
    }
    return {{0.6f * std::sin(2.0f * kPi * t), 1.5f, 4.0f}, {0.0f, 1.2f, 0.0f}};
}

std::vector<SampleFileBytes> SampleStorySceneFiles() {
    std::vector<std::string> names;
    std::vector<Bytes> streams;
    for (std::int32_t k = 0; k < 2; ++k) {
        char name[24];
        std::snprintf(name, sizeof(name), "adv_cam_%02d", static_cast<int>(k));
        names.emplace_back(name);
        streams.push_back(StreamBytes(k));
    }
    // Names and streams are parallel lists: entry k of one belongs to entry k of the other.
    return {{kSampleStoryCameraFile, "adv/10306.bin",
             datakit::ContainerBlock({datakit::TypedBlock(Vyxlib::kBinKaz, names, streams)})}};
}

bool WriteSampleStoryScene(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    return WriteSampleFiles(gameData, names, SampleStorySceneFiles());
}

} // namespace sampledata
