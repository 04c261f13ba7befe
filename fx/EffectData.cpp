/*
 * Turns a raw "fx00" block into tables ready for use, in two passes: one that bounds the header's
 * table spans, and one that copies the records and checks the indices between them. A caller asks
 * SetupSize for the buffer size, then hands Setup a 32-byte aligned buffer; both go through the
 * same header reader and size sum, so they agree on the layout. During the record check, key and
 * placement indices in the copy are overwritten with pointers. The small lookups at the end work
 * on the finished tables and follow child and look chains by index. Placements are not copied, so
 * the source block has to stay loaded as long as the result is used.
 */
#include "fx/EffectData.h"

#include "platform/os/DebugLog.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Fx {
namespace {

// Rounds up to a multiple of 32: 0 stays 0, 80 becomes 96, 128 stays 128.
constexpr std::size_t Pad32(std::size_t n) { return (n + 31) & ~static_cast<std::size_t>(31); }

// Goes through memcpy so that the block needs no particular alignment for its header to be read.
template <typename T> T ReadAt(const std::uint8_t* bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// The count is 64-bit and signed: a negative 32-bit count from the file stays visible as negative,
// and a full unsigned 32-bit count still fits.
struct TableSpan {
    std::uint64_t offset = 0;
    std::int64_t count = 0;
};

struct Header {
    std::uint16_t word08 = 0;
    TableSpan effects, placements, emitters, motions, looks, keys;
};

// Ties a header span to its record size through a member pointer, so that one loop in ReadHeader
// can bound all the tables. A new table needs a row here, or its span goes unchecked.
struct TableDesc {
    const char* name;
    TableSpan Header::*span;
    std::size_t recordSize;
};

const TableDesc kTables[] = {
    {"effect records", &Header::effects, sizeof(fxEffectDef)},
    {"emitter placements", &Header::placements, sizeof(fxNodeEntry)},
    {"emitter records", &Header::emitters, sizeof(fxEmitterRecord)},
    {"motion definitions", &Header::motions, sizeof(fxEmitterDef)},
    {"look definitions", &Header::looks, sizeof(fxNodeDef)},
    {"keys", &Header::keys, sizeof(fxKey)},
};

// The size test also covers ReadHeader, which reads at fixed offsets without further checks; its
// last field, at 0x5c, ends exactly at byte 96.
bool IsFx00(const void* block, std::size_t size) {
    return block != nullptr && size >= kHeaderSize && std::memcmp(block, "fx00", 4) == 0;
}

// The header's tables, each checked to lie inside the block; `fileId` only names the file in the log.
bool ReadHeader(const std::uint8_t* bytes, std::size_t size, std::uint32_t fileId, bool log, Header* out) {
    Header h;
    h.word08 = ReadAt<std::uint16_t>(bytes, 0x08);
    h.effects = {ReadAt<std::uint64_t>(bytes, 0x10), ReadAt<std::int32_t>(bytes, 0x48)};
    // The placement count is read as unsigned, unlike the other five, so it can't trip the
    // negative test below; an oversized value is caught by the span test instead.
    h.placements = {ReadAt<std::uint64_t>(bytes, 0x18), ReadAt<std::uint32_t>(bytes, 0x4c)};
    h.emitters = {ReadAt<std::uint64_t>(bytes, 0x20), ReadAt<std::int32_t>(bytes, 0x50)};
    h.motions = {ReadAt<std::uint64_t>(bytes, 0x28), ReadAt<std::int32_t>(bytes, 0x54)};
    h.looks = {ReadAt<std::uint64_t>(bytes, 0x30), ReadAt<std::int32_t>(bytes, 0x58)};
    h.keys = {ReadAt<std::uint64_t>(bytes, 0x38), ReadAt<std::int32_t>(bytes, 0x5c)};
    for (const TableDesc& table : kTables) {
        // An empty table passes whatever its offset says, so nothing may read from the offset of a
        // table with count 0. For the others, testing the offset first keeps the subtraction from
        // wrapping. With 1000 bytes, offset 900 and 8-byte keys, 100 / 8 leaves room for 12
        // records; 13 are refused.
        const TableSpan& span = h.*table.span;
        if (span.count < 0) {
            if (log) {
                platform::os::DebugPrint("Fx::Setup: file %u: header field count of %s is %lld\n", fileId,
                                         table.name, static_cast<long long>(span.count));
            }
            return false;
        }
        // Divide, don't multiply: count x size can wrap.
        if (span.count > 0 && (span.offset > size ||
                               static_cast<std::uint64_t>(span.count) > (size - span.offset) / table.recordSize)) {
            if (log) {
                platform::os::DebugPrint("Fx::Setup: file %u: header field offset of %s: %lld records at 0x%llx "
                                         "pass the block's %zu bytes\n",
                                         fileId, table.name, static_cast<long long>(span.count),
                                         static_cast<unsigned long long>(span.offset), size);
            }
            return false;
        }
    }
    *out = h;
    return true;
}

bool ReadModelIds(const fxModelIdList* list, std::uint32_t fileId, bool log, std::int32_t* count) {
    *count = 0;
    // Having no list is valid and counts as zero ids, unlike a list too short to hold its count.
    if (list == nullptr || list->bytes == nullptr) {
        return true;
    }
    // Starting at -1 makes a list under 4 bytes fail on the sign test, before size - 4 could wrap
    // below. A 20-byte list can hold at most (20 - 4) / 4 = 4 ids.
    std::int32_t n = -1;
    if (list->size >= 4) {
        std::memcpy(&n, list->bytes, 4);
    }
    if (n < 0 || static_cast<std::size_t>(n) > (list->size - 4) / 4) {
        if (log) {
            platform::os::DebugPrint("Fx::Setup: file %u: model-id list field count %d passes its %zu bytes\n",
                                     fileId, n, list->size);
        }
        return false;
    }
    *count = n;
    return true;
}

// Must name the same tables, with the same padding, as the copies in Setup; a table added to only
// one of them would overrun the buffer or waste part of it. Placements are left out because they
// stay in the block. The counts have already been bounded by the real input sizes.
std::size_t SizeOf(const Header& h, std::int32_t modelIdCount) {
    return Pad32(static_cast<std::size_t>(h.effects.count) * sizeof(fxEffectDef)) +
           Pad32(static_cast<std::size_t>(h.emitters.count) * sizeof(fxEmitterRecord)) +
           Pad32(static_cast<std::size_t>(h.motions.count) * sizeof(fxEmitterDef)) +
           Pad32(static_cast<std::size_t>(h.looks.count) * sizeof(fxNodeDef)) +
           Pad32(static_cast<std::size_t>(h.keys.count) * sizeof(fxKey)) +
           Pad32(static_cast<std::size_t>(modelIdCount) * 4);
}

// Carries the table counts and file number for the record checks and the wording of their log
// lines. It keeps a reference to the set-up data, which must outlive it.
class CSetupCheck {
public:
    CSetupCheck(const fxSetupData& data, std::uint32_t fileId) : m_data(data), m_fileId(fileId) {}

    // The result is false in all cases, so a check can log and leave with a single return
    // statement.
    bool Fail(const char* table, std::int64_t record, const char* field, std::int64_t value,
              const char* what) const {
        platform::os::DebugPrint("Fx::Setup: file %u: %s %lld field %s: %lld %s\n", m_fileId, table,
                                 static_cast<long long>(record), field, static_cast<long long>(value), what);
        return false;
    }

    // A curve's keys inside the key pool; its index becomes a pointer into the copied keys.
    bool Curve(fxCurve& curve, const char* table, std::int64_t record, const char* field) const {
        if (curve.count < 0) {
            return Fail(table, record, field, curve.count, "is a negative key count");
        }
        // Comparing the start with the pool size first keeps keyCount - first from wrapping. In a
        // pool of 10 keys, a curve starting at 8 may have 2 keys; with 3 it is refused.
        const std::uint64_t first = curve.keyRef;
        const auto keyCount = static_cast<std::uint64_t>(m_data.keyCount);
        if (curve.count > 0 && (first > keyCount || static_cast<std::uint64_t>(curve.count) > keyCount - first)) {
            return Fail(table, record, field, static_cast<std::int64_t>(first), "names keys past the key pool");
        }
        // An empty curve gets 0, so Keys() yields null whatever index the file held. This must run
        // just once per curve, since a second pass would take the pointer for an index.
        curve.keyRef = curve.count > 0 ? reinterpret_cast<std::uintptr_t>(m_data.keys + first) : 0;
        return true;
    }

    // Takes 64-bit values so that the 16-, 32- and 64-bit index fields share one test without
    // being cut short. The valid range is 0 to count - 1.
    bool Index(std::int64_t value, std::int64_t count, const char* table, std::int64_t record,
               const char* field) const {
        if (value < 0 || value >= count) {
            return Fail(table, record, field, value, "is out of range");
        }
        return true;
    }

private:
    const fxSetupData& m_data;
    std::uint32_t m_fileId;
};

// Walks every chain once; a walk that meets its own path is a cycle. `next` gives -1 at a chain's end.
template <typename Next> std::int32_t FindCycle(std::int32_t count, Next next) {
    // Holds, per node, the start of the last walk that reached it. `next` must give a negative
    // value or an index below count, because its result indexes these vectors unchecked.
    std::vector<std::int32_t> walk(static_cast<std::size_t>(count), -1);
    std::vector<bool> done(static_cast<std::size_t>(count), false);
    for (std::int32_t start = 0; start < count; ++start) {
        std::int32_t at = start;
        while (at >= 0 && !done[static_cast<std::size_t>(at)]) {
            // Meeting this walk's own mark means the path has closed on itself. With 0 to 1, 1 to
            // 2 and 2 to 1, the walk from 0 marks all three and then finds 1 marked again, so 1 is
            // returned.
            if (walk[static_cast<std::size_t>(at)] == start) {
                return at;
            }
            walk[static_cast<std::size_t>(at)] = start;
            at = next(at);
        }
        // Goes over the same path again to close it, so later walks stop where they join it and
        // the total work stays linear in count. It ends because the walk above has just shown the
        // path to be free of cycles.
        for (at = start; at >= 0 && !done[static_cast<std::size_t>(at)]; at = next(at)) {
            done[static_cast<std::size_t>(at)] = true;
        }
    }
    return -1;
}

// Checks the copied tables and rewrites their references in place. The order matters: indices are
// proved in range before the cycle searches at the end follow them. On failure the tables are left
// partly converted, and Setup doesn't hand them out.
bool CheckRecords(fxSetupData& d, std::uint32_t fileId) {
    const CSetupCheck check(d, fileId);
    // A NaN or infinite key is refused here, so code reading a curve can rely on finite keys. The
    // logged value is a fixed 0, because the message prints integers.
    for (std::int32_t k = 0; k < d.keyCount; ++k) {
        if (!std::isfinite(d.keys[k].time) || !std::isfinite(d.keys[k].value)) {
            return check.Fail("key", k, "time/value", 0, "is not finite");
        }
    }
    for (std::int32_t i = 0; i < d.effectCount; ++i) {
        fxEffectDef& e = d.effects[i];
        if (e.placementCount < 0) {
            return check.Fail("effect record", i, "placement count", e.placementCount, "is negative");
        }
        if (e.placementCount > 0 && (e.placementRef > d.placementCount ||
                                     static_cast<std::uint64_t>(e.placementCount) > d.placementCount - e.placementRef)) {
            return check.Fail("effect record", i, "first placement", static_cast<std::int64_t>(e.placementRef),
                              "names placements past the table");
        }
        // An effect without placements gets the start of the table rather than its unchecked
        // index, so a loop over its zero placements never forms a stray pointer.
        e.placementRef = reinterpret_cast<std::uintptr_t>(d.placements + (e.placementCount > 0 ? e.placementRef : 0));
    }
    for (std::uint32_t i = 0; i < d.placementCount; ++i) {
        if (!check.Index(d.placements[i].emitterIndex, d.emitterCount, "emitter placement", i, "emitter record")) {
            return false;
        }
    }
    for (std::int32_t i = 0; i < d.emitterCount; ++i) {
        const fxEmitterRecord& r = d.emitters[i];
        if (r.particleCount < 0) {
            return check.Fail("emitter record", i, "particle count", r.particleCount, "is negative");
        }
        // The index is unsigned, so a negative number in the file appears as a huge one and fails
        // this single comparison.
        if (r.motionIndex >= static_cast<std::uint64_t>(d.motionCount)) {
            return check.Fail("emitter record", i, "motion definition", static_cast<std::int64_t>(r.motionIndex),
                              "is out of range");
        }
        if (r.lookIndex >= static_cast<std::uint64_t>(d.lookCount)) {
            return check.Fail("emitter record", i, "look definition", static_cast<std::int64_t>(r.lookIndex),
                              "is out of range");
        }
    }
    // Runs parallel to the `curves` array in the loop below; both must keep the same order, or the
    // log names the wrong curve.
    static const char* const kMotionCurves[] = {"orbit x", "orbit y", "orbit z", "rotation x", "rotation y",
                                                "rotation z", "scale x", "scale y", "scale z", "turbulence",
                                                "drag", "acceleration"};
    for (std::int32_t i = 0; i < d.motionCount; ++i) {
        fxEmitterDef& m = d.motions[i];
        fxCurve* curves[] = {&m.orbit[0],         &m.orbit[1],         &m.orbit[2],     &m.rotationCurve[0],
                             &m.rotationCurve[1], &m.rotationCurve[2], &m.scaleCurve[0], &m.scaleCurve[1],
                             &m.scaleCurve[2],    &m.turbulenceCurve,  &m.dragCurve,     &m.accelCurve};
        for (std::size_t c = 0; c < std::size(curves); ++c) {
            if (!check.Curve(*curves[c], "motion definition", i, kMotionCurves[c])) {
                return false;
            }
        }
        // Only -1 stands for no child; other negative values are refused as out of range.
        if (m.childIndex != -1 && !check.Index(m.childIndex, d.emitterCount, "motion definition", i, "child")) {
            return false;
        }
    }
    static const char* const kLookCurves[] = {"red",      "green",    "blue",      "alpha",
                                              "alpha factor", "u scroll", "v scroll", "second u scroll",
                                              "second v scroll", "outer radius", "outer height"};
    for (std::int32_t i = 0; i < d.lookCount; ++i) {
        fxNodeDef& n = d.looks[i];
        fxCurve* curves[] = {&n.red,     &n.green,   &n.blue,     &n.alpha,       &n.alphaFactor, &n.uScroll,
                             &n.vScroll, &n.u2Scroll, &n.v2Scroll, &n.outerRadius, &n.outerHeight};
        for (std::size_t c = 0; c < std::size(curves); ++c) {
            if (!check.Curve(*curves[c], "look definition", i, kLookCurves[c])) {
                return false;
            }
        }
        if (n.next != -1 && !check.Index(n.next, d.lookCount, "look definition", i, "next")) {
            return false;
        }
    }
    // Searched per emitter record, since the child index sits in the motion definition, which
    // several records can share. ChildIndex ends the chain at a record that names itself, so such
    // a record passes.
    const std::int32_t emitterCycle = FindCycle(d.emitterCount, [&](std::int32_t i) { return ChildIndex(d, i); });
    if (emitterCycle >= 0) {
        return check.Fail("emitter record", emitterCycle, "child chain", emitterCycle, "is part of a cycle");
    }
    // Here `next` is followed as it stands, so a look naming itself does count as a cycle, unlike
    // an emitter record.
    const std::int32_t lookCycle = FindCycle(d.lookCount, [&](std::int32_t i) { return d.looks[i].next; });
    if (lookCycle >= 0) {
        return check.Fail("look definition", lookCycle, "next", lookCycle, "is part of a cycle");
    }
    return true;
}

// Copies one table and moves the cursor on by the padded size, so with a 32-byte aligned buffer
// each table starts on a 32-byte boundary. An empty table leaves the cursor in place and its
// offset unread; the pointer returned for it isn't null, so callers must go by the count.
template <typename T> T* CopyTable(std::uint8_t*& cursor, const std::uint8_t* block, const TableSpan& span) {
    T* table = reinterpret_cast<T*>(cursor);
    const std::size_t bytes = static_cast<std::size_t>(span.count) * sizeof(T);
    if (bytes > 0) {
        std::memcpy(cursor, block + span.offset, bytes);
    }
    cursor += Pad32(bytes);
    return table;
}

} // namespace

// Runs the header checks with logging off, so a bad block just gives 0 here; Setup repeats the
// checks and reports the reason.
std::size_t SetupSize(const void* block, std::size_t size, const fxModelIdList* modelIds) {
    if (!IsFx00(block, size)) {
        return 0;
    }
    Header h;
    std::int32_t modelIdCount = 0;
    if (!ReadHeader(static_cast<const std::uint8_t*>(block), size, 0, false, &h) ||
        !ReadModelIds(modelIds, 0, false, &modelIdCount)) {
        return 0;
    }
    return SizeOf(h, modelIdCount);
}

bool Setup(const void* block, std::size_t size, void* dest, std::size_t destSize, const fxModelIdList* modelIds,
           std::uint32_t fileId, fxSetupData* out) {
    *out = fxSetupData{};
    if (!IsFx00(block, size)) {
        platform::os::DebugPrint("Fx::Setup: file %u: no \"fx00\" block (%zu bytes)\n", fileId, size);
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    Header h;
    std::int32_t modelIdCount = 0;
    if (!ReadHeader(bytes, size, fileId, true, &h) || !ReadModelIds(modelIds, fileId, true, &modelIdCount)) {
        return false;
    }
    // The size is worked out again from the header instead of relying on the caller having asked
    // SetupSize with the same model-id list.
    const std::size_t need = SizeOf(h, modelIdCount);
    if (dest == nullptr || destSize < need || reinterpret_cast<std::uintptr_t>(dest) % 32 != 0) {
        platform::os::DebugPrint("Fx::Setup: file %u: set-up buffer of %zu bytes for %zu\n", fileId, destSize,
                                 need);
        return false;
    }
    // Placements are used directly where they lie in the block, so their address has to suit
    // fxNodeEntry. The other tables reach aligned memory through memcpy and need no such test.
    if (h.placements.count > 0 && (reinterpret_cast<std::uintptr_t>(bytes) + h.placements.offset) %
                                          alignof(fxNodeEntry) != 0) {
        platform::os::DebugPrint("Fx::Setup: file %u: header field offset of emitter placements 0x%llx is not "
                                 "8-byte aligned\n",
                                 fileId, static_cast<unsigned long long>(h.placements.offset));
        return false;
    }
    // Filled as a local and assigned to `out` only after the record checks pass. A failure there
    // leaves `out` empty, though `dest` has already been written.
    fxSetupData d;
    auto* cursor = static_cast<std::uint8_t*>(dest);
    d.effects = CopyTable<fxEffectDef>(cursor, bytes, h.effects);
    d.effectCount = static_cast<std::int32_t>(h.effects.count);
    d.emitters = CopyTable<fxEmitterRecord>(cursor, bytes, h.emitters);
    d.emitterCount = static_cast<std::int32_t>(h.emitters.count);
    d.motions = CopyTable<fxEmitterDef>(cursor, bytes, h.motions);
    d.motionCount = static_cast<std::int32_t>(h.motions.count);
    d.looks = CopyTable<fxNodeDef>(cursor, bytes, h.looks);
    d.lookCount = static_cast<std::int32_t>(h.looks.count);
    d.keys = CopyTable<fxKey>(cursor, bytes, h.keys);
    d.keyCount = static_cast<std::int32_t>(h.keys.count);
    // The ids come last, at the cursor's final position, so it isn't advanced again. The copy
    // skips the 4-byte count at the head of the list.
    d.modelIds = reinterpret_cast<std::uint32_t*>(cursor);
    d.modelIdCount = modelIdCount;
    if (modelIdCount > 0) {
        std::memcpy(cursor, static_cast<const std::uint8_t*>(modelIds->bytes) + 4,
                    static_cast<std::size_t>(modelIdCount) * 4);
    }
    d.placements = h.placements.count > 0 ? reinterpret_cast<const fxNodeEntry*>(bytes + h.placements.offset)
                                          : nullptr;
    d.placementCount = static_cast<std::uint32_t>(h.placements.count);
    d.word08 = h.word08;
    if (!CheckRecords(d, fileId)) {
        return false;
    }
    *out = d;
    return true;
}

// A linear scan in table order, so when an id occurs twice the lower index wins.
std::int32_t FindEffect(const fxSetupData& data, std::uint32_t effectId) {
    for (std::int32_t i = 0; i < data.effectCount; ++i) {
        if (data.effects[i].id == effectId) {
            return i;
        }
    }
    return -1;
}

// The cycle search in CheckRecords also uses this, after the index checks but before chains are
// known to end. Besides a missing or out-of-range child, a record that is its own child gives -1.
std::int32_t ChildIndex(const fxSetupData& data, std::int32_t emitterIndex) {
    if (emitterIndex < 0 || emitterIndex >= data.emitterCount) {
        return -1;
    }
    const fxEmitterDef* motion = GetMotion(data, data.emitters[emitterIndex]);
    if (motion == nullptr || motion->childIndex < 0 || motion->childIndex >= data.emitterCount ||
        motion->childIndex == emitterIndex) {
        return -1;
    }
    return static_cast<std::int32_t>(motion->childIndex);
}

std::int32_t ChainLength(const fxSetupData& data, std::int32_t emitterIndex) {
    // Counts the starting record too: a chain 5, 2, 7 gives 3. If a chain did loop, counting would
    // stop at emitterCount + 1.
    std::int32_t length = 0;
    // The bound keeps a chain finite even in a set-up made without the cycle check.
    for (std::int32_t at = emitterIndex; at >= 0 && at < data.emitterCount && length <= data.emitterCount;
         at = ChildIndex(data, at)) {
        ++length;
    }
    return length;
}

// Needs a finished set-up, because Placements() reads the reference as a pointer. Placements
// sharing an emitter record are counted separately: two of them on a chain of 3 need 6 objects.
std::int32_t EmitterObjectCount(const fxSetupData& data, std::int32_t effectIndex) {
    if (effectIndex < 0 || effectIndex >= data.effectCount) {
        return 0;
    }
    const fxEffectDef& effect = data.effects[effectIndex];
    std::int32_t total = 0;
    for (std::int32_t p = 0; p < effect.placementCount; ++p) {
        total += ChainLength(data, effect.Placements()[p].emitterIndex);
    }
    return total;
}

// The range test gives null rather than an out-of-bounds address for a record that didn't come
// through Setup's checks.
const fxEmitterDef* GetMotion(const fxSetupData& data, const fxEmitterRecord& record) {
    return record.motionIndex < static_cast<std::uint64_t>(data.motionCount) ? &data.motions[record.motionIndex]
                                                                             : nullptr;
}

const fxNodeDef* GetLook(const fxSetupData& data, const fxEmitterRecord& record) {
    return record.lookIndex < static_cast<std::uint64_t>(data.lookCount) ? &data.looks[record.lookIndex] : nullptr;
}

// The -1 that ends a look chain fails the first test, so a loop over the looks can run until null.
const fxNodeDef* NextLook(const fxSetupData& data, const fxNodeDef& look) {
    return look.next >= 0 && look.next < data.lookCount ? &data.looks[look.next] : nullptr;
}

} // namespace Fx
