/*
 * Answers for one resident file id with a freshly built head-act table, sharing two row values,
 * one for the fighters and one for the enemies, among the character ids.
 */
#include "tools/sampledata/SampleFace.h"

#include "Game/Global/HeadActTable.h"
#include "tools/datakit/HeadActTableWriter.h"
#include "tools/sampledata/SampleCharacter.h"

namespace sampledata {

std::optional<std::vector<std::uint8_t>> SampleFaceTable(std::int32_t id) {
    // An id of some other file is no error: it gives an empty optional, not an empty block.
    if (id != kHeadActTableFile) {
        return std::nullopt;
    }
    // Turn limits come in mirrored pairs, the second pair at half: 90 gives -90, 90, 45, -45. The
    // halving is integer division, so an odd limit loses its fraction.
    const HeadActRow fighter{-kSampleHeadTurnLimit, kSampleHeadTurnLimit, kSampleHeadTurnLimit / 2,
                             -kSampleHeadTurnLimit / 2, kSampleHeadCone, kSampleHeadCone,
                             kSampleHeadFollowFrames, kSampleHeadLookRange};
    // The enemies' rows are read in degrees by their own head act.
    const HeadActRow enemy{-30, 30, 20, -20, 70, 70, 8, 800};
    return datakit::BuildHeadActTable({{0, fighter},
                                       {kSampleStartChara, fighter},
                                       {70, enemy},
                                       {78, enemy},
                                       {82, enemy},
                                       {83, enemy},
                                       {85, enemy},
                                       {89, enemy},
                                       {94, enemy}});
}

} // namespace sampledata
