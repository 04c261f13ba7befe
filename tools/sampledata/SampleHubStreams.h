#pragma once
// The hub rooms' camera streams (files 14376 to 14379, one per school): fifteen KAZ camera motions in
// file order k, each meant for camera slot s(k) = 0, 13, 6, 11, 4, 9, 2, 12, 5, 8, 1, 14, 7, 10, 3.
// Slot 0 is a two-second opening that ends on entry 0's view, slots 1 to 7 one-second moves (slot k from
// entry k - 1's view to entry k's; slot 7 from entry 6's back round to entry 0's), slots 8 to 14 the
// two-second idle views of entries 0 to 6 that loop seamlessly. Beside them each file holds the school
// members' menu motions "sinobi_menu_pl_<word><pose>" (+ "_hd", "_hr", and the school's weapon names)
// for poses 00 to 02: a looping 60-frame movement of "koshi", each word's member at its own place along
// the hut's front.

#include "tools/datakit/BinBlockWriter.h"
#include "tools/sampledata/SampleCharacter.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datakit {
class FileNameTableWriter;
}

namespace sampledata {

inline constexpr std::int32_t kSampleHubStreamFiles[4] = {14376, 14377, 14378, 14379};
inline constexpr std::int32_t kSampleHubStreamCount = 15;
inline constexpr std::int32_t kSampleHubStreamSlot[kSampleHubStreamCount] = {0, 13, 6, 11, 4, 9,  2, 12,
                                                                             5, 8,  1, 14, 7, 10, 3};
inline constexpr std::uint16_t kSampleHubOpeningFrames = 120;
inline constexpr std::uint16_t kSampleHubMoveFrames = 60;
inline constexpr std::uint16_t kSampleHubViewFrames = 120;
inline constexpr std::uint32_t kSampleHubMenuPoses = 3;

// Where entry e (0..7; 7 shares 6's) is seen from, and the point looked at.
struct HubView {
    float eye[3];
    float target[3];
};
HubView SampleHubView(std::int32_t entry);

// The KAZ block (kind 4) of one school's fifteen streams, in file order, and the RUV block (kind 3) of
// its menu motions: the two sub-blocks of the school's file.
datakit::Bytes SampleHubStreamBlock(std::int32_t school);
datakit::Bytes SampleHubMenuMotionBlock(std::int32_t school);
std::vector<SampleFileBytes> SampleHubStreamFiles();

// Names and writes the four files below `gameData`; false (with a message) on failure.
bool WriteSampleHubStreams(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
