/*
 * Builds event commands as raw byte records and packs them behind tables of offsets. Each function
 * in the event namespace takes a zeroed record with its opcode from Record and fills in fields at
 * fixed byte positions, so bytes it does not touch stay zero. MissionEventBlock lays the records
 * out; the trigger functions reach it by first turning their triggers into cast records. The
 * command and message files are wrapped by InContainer, while the motion table is returned bare.
 */
#include "tools/datakit/MissionTriggerWriter.h"

#include "Adv/MissionEventFormat.h"
#include "tools/datakit/BinBlockWriter.h"

#include <algorithm>
#include <cstring>

namespace datakit {
namespace {

// Overwrites sizeof(T) bytes in the host's byte order. The argument's type decides the width, so
// flags and opcodes name uint16_t explicitly; a plain int would also overwrite the next field. The
// vector is not grown: the range must already lie inside it.
template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// The opcode indexes the size table, so it must have an entry there. A size of 22 is rounded up to
// 24, and 24 stays as it is.
EventCommand Record(eMissionEventOp op) {
    EventCommand c;
    // Records stay on word boundaries.
    c.bytes.assign((kEventRecordSize[op] + 3) & ~3u, 0);
    Put<std::uint16_t>(c.bytes, 0, op);
    return c;
}

// Copies at most one byte less than the field holds, so the zero left by Record ends the text;
// longer names are cut.
void PutName(EventCommand& c, const std::string& name) {
    std::memcpy(c.bytes.data() + kEventNameOffset, name.data(), std::min<std::size_t>(name.size(), kEventNameBytes - 1));
}

// Makes the bytes the single entry of a list and that list section 0 of a block.
std::vector<std::uint8_t> InContainer(std::vector<std::uint8_t> entry) {
    BinListWriter list;
    list.Add(std::move(entry));
    BinBlockWriter block;
    block.AddSection(0, list.Build());
    return block.Build();
}

} // namespace

namespace event {

// The four character ids lie together at bytes 8, 10, 12 and 14, so the fields end at byte 16.
EventCommand Cast(std::int16_t first, std::array<std::int16_t, 3> more) {
    EventCommand c = Record(kEventOpCast);
    Put(c.bytes, 8, first);
    for (std::size_t i = 0; i < 3; ++i) {
        Put(c.bytes, 10 + 2 * i, more[i]);
    }
    return c;
}

EventCommand Move(std::uint16_t mode, std::int16_t chara, float x, float y, float z, bool warp) {
    EventCommand c = Record(kEventOpMove);
    Put(c.bytes, 2, mode);
    Put(c.bytes, 4, chara);
    Put(c.bytes, 8, x);
    Put(c.bytes, 12, y);
    Put(c.bytes, 16, z);
    // The position ends at byte 20; bytes 20 and 21 stay zero and the flag follows at 22.
    Put<std::uint16_t>(c.bytes, 22, warp ? 1 : 0);
    return c;
}

EventCommand Turn(std::int16_t chara, float degrees) {
    EventCommand c = Record(kEventOpTurn);
    Put(c.bytes, 4, chara);
    Put(c.bytes, 8, degrees);
    return c;
}

EventCommand Motion(std::int16_t chara, std::uint16_t number) {
    EventCommand c = Record(kEventOpMotion);
    Put(c.bytes, 4, chara);
    Put(c.bytes, 8, number);
    return c;
}

EventCommand Show(std::uint16_t kind, std::int16_t chara, bool shown) {
    EventCommand c = Record(kEventOpShow);
    Put(c.bytes, 2, kind);
    Put(c.bytes, 4, chara);
    // The flag is at byte 10; bytes 8 and 9 stay zero.
    Put<std::uint16_t>(c.bytes, 10, shown ? 1 : 0);
    return c;
}

EventCommand Talk(std::uint16_t speaker, std::int32_t message) {
    EventCommand c = Record(kEventOpTalk);
    // The speaker takes the place that holds the character in the other records, but is unsigned.
    Put(c.bytes, 4, speaker);
    Put(c.bytes, 8, message);
    return c;
}

EventCommand Camera(std::uint16_t kind, std::int16_t chara, std::int16_t record, std::int16_t targetMode,
                    std::array<std::int16_t, 2> values, std::uint32_t flag, std::array<std::int16_t, 3> offset) {
    EventCommand c = Record(kEventOpCamera);
    Put(c.bytes, 2, kind);
    Put(c.bytes, 4, chara);
    Put(c.bytes, 8, record);
    Put(c.bytes, 10, targetMode);
    Put(c.bytes, 12, values[0]);
    Put(c.bytes, 14, values[1]);
    Put(c.bytes, 16, flag);
    for (std::size_t i = 0; i < 3; ++i) {
        // These offsets are 16-bit integers at 20, 22 and 24, unlike the floats of Effect.
        Put(c.bytes, 20 + 2 * i, offset[i]);
    }
    return c;
}

EventCommand Screen(std::uint32_t kind, float frames) {
    EventCommand c = Record(kEventOpScreen);
    // Here the kind is a 32-bit value at byte 8, not the 16-bit one at byte 2 that Show and Camera
    // write.
    Put(c.bytes, 8, kind);
    Put(c.bytes, 12, frames);
    return c;
}

EventCommand Effect(bool start, std::int16_t chara, const std::string& name, bool free, std::uint16_t joint,
                    bool keep, std::array<float, 3> offset) {
    EventCommand c = Record(kEventOpEffect);
    Put<std::uint16_t>(c.bytes, 2, start ? 1 : 0);
    Put(c.bytes, 4, chara);
    PutName(c, name);
    Put<std::uint16_t>(c.bytes, 40, free ? 1 : 0);
    Put(c.bytes, 42, joint);
    Put<std::uint16_t>(c.bytes, 44, keep ? 1 : 0);
    for (std::size_t i = 0; i < 3; ++i) {
        // Floats at 48, 52 and 56; bytes 46 and 47 stay zero so that they begin on a word
        // boundary.
        Put(c.bytes, 48 + 4 * i, offset[i]);
    }
    return c;
}

EventCommand Sound(const std::string& cue, std::int16_t kind) {
    EventCommand c = Record(kEventOpSound);
    PutName(c, cue);
    // Byte 40 comes after the name, where Effect keeps its free flag.
    Put(c.bytes, 40, kind);
    return c;
}

EventCommand Wait(float seconds) {
    EventCommand c = Record(kEventOpWait);
    // This time is in seconds, whereas Screen takes frames.
    Put(c.bytes, 8, seconds);
    return c;
}

EventCommand GroupEnd() {
    return Record(kEventOpGroupEnd);
}

} // namespace event

// Lays out a count and one offset per event, then for each event a count, one offset per command
// and the records. All offsets count from the start of the block. With two events, the first empty
// and the second holding one 16-byte command, the list starts at 12, its record at 20, and the
// block is 36 bytes long.
std::vector<std::uint8_t> MissionEventBlock(const std::vector<std::vector<EventCommand>>& events) {
    std::vector<std::uint8_t> bytes(4 + 4 * events.size(), 0);
    Put(bytes, 0, static_cast<std::uint32_t>(events.size()));
    for (std::size_t t = 0; t < events.size(); ++t) {
        const std::vector<EventCommand>& commands = events[t];
        // An empty event keeps its slot, so later events keep their index.
        if (commands.empty()) {
            continue;
        }
        const std::size_t list = bytes.size();
        Put(bytes, 4 + 4 * t, static_cast<std::uint32_t>(list));
        bytes.resize(list + 4 + 4 * commands.size(), 0);
        Put(bytes, list, static_cast<std::uint32_t>(commands.size()));
        for (std::size_t r = 0; r < commands.size(); ++r) {
            // Must come before the insert, while the size is still the position where this record
            // will start. Positions are kept as numbers because growing the vector can move its
            // storage.
            Put(bytes, list + 4 + 4 * r, static_cast<std::uint32_t>(bytes.size()));
            bytes.insert(bytes.end(), commands[r].bytes.begin(), commands[r].bytes.end());
        }
    }
    return bytes;
}

std::vector<std::uint8_t> MissionEventCommandFile(const std::vector<std::vector<EventCommand>>& events) {
    return InContainer(MissionEventBlock(events));
}

namespace {

std::vector<std::vector<EventCommand>> TriggerCommands(const std::vector<std::vector<TriggerRecord>>& triggers) {
    std::vector<std::vector<EventCommand>> events(triggers.size());
    for (std::size_t t = 0; t < triggers.size(); ++t) {
        for (const TriggerRecord& r : triggers[t]) {
            EventCommand c = event::Cast(-1, r.charas);
            // Sets the length to 16 bytes, just past the fourth id, whatever size the opcode table
            // gives a cast.
            c.bytes.resize(16, 0);
            // Replaces the cast opcode with the trigger's own kind, which is also 16 bits wide.
            Put(c.bytes, 0, r.kind);
            events[t].push_back(std::move(c));
        }
    }
    return events;
}

} // namespace

std::vector<std::uint8_t> MissionTriggerBlock(const std::vector<std::vector<TriggerRecord>>& triggers) {
    return MissionEventBlock(TriggerCommands(triggers));
}

std::vector<std::uint8_t> MissionEventFile(const std::vector<std::vector<TriggerRecord>>& triggers) {
    return MissionEventCommandFile(TriggerCommands(triggers));
}

std::vector<std::uint8_t> MissionEventMotionTable(const std::vector<EventMotionRecord>& records) {
    std::vector<std::uint8_t> bytes(4 + kEventMotionRecordSize * records.size(), 0);
    Put(bytes, 0, static_cast<std::uint32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The fields below reach byte 16 of the record, so the record size must be at least that;
        // bytes 6 and 7 stay zero.
        const std::size_t at = 4 + kEventMotionRecordSize * i;
        const EventMotionRecord& r = records[i];
        Put(bytes, at, r.motion);
        Put(bytes, at + 4, r.first);
        Put(bytes, at + 8, r.second);
        Put(bytes, at + 10, r.blend);
        Put(bytes, at + 12, r.loop);
        Put(bytes, at + 14, r.hold);
    }
    return bytes;
}

std::vector<std::uint8_t> MissionEventMessageFile(const std::vector<std::string>& messages) {
    std::vector<std::uint8_t> bytes(4 + 4 * messages.size(), 0);
    Put(bytes, 0, static_cast<std::uint32_t>(messages.size()));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        Put(bytes, 4 + 4 * i, static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), messages[i].begin(), messages[i].end());
        bytes.push_back(0);
        // Pads the text and its terminator to four bytes, so the next text starts aligned: "abc"
        // takes 4 bytes, "abcd" takes 8 and an empty text 4.
        bytes.resize((bytes.size() + 3) & ~std::size_t{3}, 0);
    }
    return InContainer(std::move(bytes));
}

} // namespace datakit
