/*
 * Builds blank info records and packs missions into one block of raw record arrays. The index is
 * reserved first and patched as each mission is written, because the positions are known only
 * then. Offsets count from the start of the block.
 */
#include "tools/datakit/MissionBlockWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <cstring>

namespace datakit {

MissionInfo BlankMissionInfo() {
    MissionInfo info;
    // Fields not set below stay zero.
    std::memset(&info, 0, sizeof(info));
    info.chapter = -1;
    for (std::int16_t& v : info.byDifficulty) {
        v = -1;
    }
    info.stage = -1;
    info.value18 = -1;
    // The three kinds do not use -1 as their blank value: clearKind is 1, failKind 3 and openKind
    // 2.
    info.clearKind = 1;
    info.clearParam[0] = info.clearParam[1] = -1;
    info.failKind = 3;
    info.openKind = 2;
    info.openValue = -1;
    info.chara[0] = info.chara[1] = info.chara[2] = -1;
    info.rewardKind = -1;
    info.rewardId = -1;
    info.value64 = -1;
    info.missionValue76 = info.targetId = info.value80 = -1;
    info.costumeKind82 = info.missionValue84 = info.costumeKind86 = -1;
    info.value88 = -1;
    info.collection[0] = info.collection[1] = -1;
    info.collection3 = -1;
    return info;
}

std::vector<std::uint8_t> MissionBlock(const std::vector<MissionData>& missions) {
    ByteWriter out;
    out.I16(static_cast<std::int16_t>(missions.size()));
    // Pads the 16-bit count to four bytes, so the index starts at byte 4.
    out.Zeros(2);
    const std::size_t indexStart = out.Size();
    out.Zeros(missions.size() * sizeof(MissionIndexRecord));
    for (std::size_t m = 0; m < missions.size(); ++m) {
        const MissionData& mission = missions[m];
        // Only the start of a mission's info is aligned; flow and story follow directly.
        out.AlignTo(4);
        const std::size_t info = out.Size();
        // The structs are copied as they lie in memory, so their layout is the file's layout and a
        // changed field changes the format.
        out.Bytes(mission.info.data(), mission.info.size() * sizeof(MissionInfo));
        const std::size_t flow = out.Size();
        out.Bytes(mission.flow.data(), mission.flow.size() * sizeof(MissionFlowRecord));
        const std::size_t story = out.Size();
        out.Bytes(mission.story.data(), mission.story.size() * sizeof(MissionStoryRecord));
        const std::size_t at = indexStart + m * sizeof(MissionIndexRecord);
        // Three offsets, then three counts in the same order. An empty list still gets an offset,
        // the same as that of whatever follows it, so only its count tells that it is empty.
        out.PatchU32(at + 0, static_cast<std::uint32_t>(info));
        out.PatchU32(at + 4, static_cast<std::uint32_t>(flow));
        out.PatchU32(at + 8, static_cast<std::uint32_t>(story));
        out.PatchU32(at + 12, static_cast<std::uint32_t>(mission.info.size()));
        out.PatchU32(at + 16, static_cast<std::uint32_t>(mission.flow.size()));
        out.PatchU32(at + 20, static_cast<std::uint32_t>(mission.story.size()));
    }
    return out.Take();
}

} // namespace datakit
