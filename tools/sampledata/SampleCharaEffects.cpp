#include "tools/sampledata/SampleCharaEffects.h"

#include "Game/Obj/Chara/LeanTable.h"
#include "tools/datakit/AttachEffectTableWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/GameTableWriter.h"

#include <cstdio>

namespace sampledata {

namespace {

AttachEffectRecord Record(const char* name, const char* joint, std::int32_t trigger, float up) {
    AttachEffectRecord r;
    std::snprintf(r.name, sizeof(r.name), "%s", name);
    std::snprintf(r.joint, sizeof(r.joint), "%s", joint);
    r.trigger = trigger;
    r.offset[1] = up;
    return r;
}

} // namespace

std::optional<std::vector<std::uint8_t>> SampleCharaEffectTable(std::int32_t id) {
    if (id == kLeanTableFile) {
        // Character 0 leans 12 degrees into turns, fully after 20 frames.
        datakit::ByteWriter rows;
        rows.I32(12);
        rows.I32(20);
        rows.I32(50);
        return datakit::BuildSmallTable(1, rows.Take());
    }
    if (id != kAttachEffectTableFile) {
        return std::nullopt;
    }
    // Character 0 carries a trail on its hips while it stands (trigger 0) and smoke while transformed (2).
    return datakit::BuildAttachEffectTable(
        {{Record("com_trail00", "hips", 0, 10.0f), Record("com_doron00", "hips", 2, 0.0f)}});
}

} // namespace sampledata
