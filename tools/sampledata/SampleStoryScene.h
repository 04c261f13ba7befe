#pragma once
// The story scene's sample files: the story camera motions (file 10306), two KAZ streams in the
// target's frame around the two speakers of school 0's chapter (stage points (-1, 0, 0) and (1, 0, 0)).
// Stream 0 swings in 60 frames from a wide view of both to a nearer one; stream 1 is a 120-frame view
// that drifts sideways and back and loops seamlessly.

#include "tools/datakit/BinBlockWriter.h"
#include "tools/sampledata/SampleCharacter.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datakit {
class FileNameTableWriter;
}

namespace sampledata {

inline constexpr std::int32_t kSampleStoryCameraFile = 10306;
inline constexpr std::uint16_t kSampleStoryStreamFrames[2] = {60, 120};

// Eye and look-at point of stream `stream` at progress t (0..1 over its frames).
struct StoryShot {
    float eye[3];
    float target[3];
};
StoryShot SampleStoryShot(std::int32_t stream, float t);

std::vector<SampleFileBytes> SampleStorySceneFiles();
bool WriteSampleStoryScene(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
