// The interpreter's queries on the bound data files: message labels, stage points, camera set-ups,
// base points, effect records, the motion table and the face lookup. Every offset and index read from
// the files is checked against their bytes; counts without a field come from the tables' bounds.
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Copies through memcpy so the offset needs no alignment, and reads in the machine's own byte
// order. There is no range check here: callers make sure that offset + 4 stays inside the data
// first.
std::uint32_t Word(const std::uint8_t* base, std::uint64_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, base + offset, sizeof(value));
    return value;
}

// A decimal field of a label, as atoi reads the cut-out text.
std::int32_t LabelNumber(const char* label, std::size_t from, std::size_t count) {
    // Eight zeroed bytes keep the copy terminated for atoi as long as count is at most 7. The
    // label must also reach from + count characters, which FindLabel ensures with its minimum
    // length: its last field ends at 8 + 5 = 13.
    char digits[8] = {};
    std::memcpy(digits, label + from, count);
    return std::atoi(digits);
}

} // namespace

// Checks the header of the message data and keeps a pointer into it without copying, so the block
// must outlive the binding. The members are cleared first, so each early return leaves the state
// that FindLabel treats as having no messages.
void CAdvScriptCtrl::BindMessages(const void* data, std::uint64_t size) {
    m_messages = nullptr;
    m_messageSize = 0;
    m_groupCount = 0;
    if (data == nullptr) {
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (size < 8) {
        platform::os::DebugPrint("CAdvScriptCtrl::Setup: message data of %llu bytes: no messages\n",
                                 static_cast<unsigned long long>(size));
        return;
    }
    const std::int32_t groups = static_cast<std::int32_t>(Word(bytes, 4));
    // Every group takes an 8-byte pair (record count, record offset) after the 8-byte header.
    // Dividing the remaining size avoids an overflowing product: 40 bytes leave room for (40 - 8)
    // / 8 = 4 groups. A count with its top bit set turns negative in the cast and is refused too.
    if (groups < 0 || static_cast<std::uint64_t>(groups) > (size - 8) / 8) {
        platform::os::DebugPrint("CAdvScriptCtrl::Setup: message data: group count %d past its %llu bytes: "
                                 "no messages\n",
                                 groups, static_cast<unsigned long long>(size));
        return;
    }
    m_messages = bytes;
    m_messageSize = size;
    m_groupCount = groups;
}

// Resolves a label by position: characters 2-3 give the group, characters 8-12 the message number.
// "xx03xxxx00012" thus looks for number 12 in group 3. The group's records are then searched in
// order and the first match decides the result.
bool CAdvScriptCtrl::FindLabel(const char* label, AdvMessage* out) const {
    if (label == nullptr || m_messages == nullptr) {
        return false;
    }
    if (std::strlen(label) < 13) {
        platform::os::DebugPrint("CAdvScriptCtrl::FindLabel: label \"%s\" is shorter than 13 characters\n", label);
        return false;
    }
    const std::int32_t group = LabelNumber(label, 2, 2);
    const std::int32_t number = LabelNumber(label, 8, 5);
    // atoi yields 0 for text without digits and accepts a sign, so a two-character field can come
    // out as -1. Both ends of the range therefore need the test before the group's pair is read.
    if (group < 0 || group >= m_groupCount) {
        return false;
    }
    const std::uint32_t count = Word(m_messages, 8 + 8ull * static_cast<std::uint32_t>(group));
    const std::uint64_t records = Word(m_messages, 12 + 8ull * static_cast<std::uint32_t>(group));
    // The offset is tested first so that the subtraction cannot wrap. With 1000 bytes and records
    // at 100, at most 900 / 48 = 18 records are accepted, which keeps each read in the loop below
    // inside the data.
    if (records > m_messageSize || count > (m_messageSize - records) / 48) {
        platform::os::DebugPrint("CAdvScriptCtrl::FindLabel: message group %d (%u records at %llu) passes the "
                                 "message data\n",
                                 group, count, static_cast<unsigned long long>(records));
        return false;
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint8_t* record = m_messages + records + 48ull * k;
        if (static_cast<std::int32_t>(Word(record, 8)) != number) {
            continue;
        }
        const std::uint32_t text = Word(record, 12);
        // The text offset counts from the start of the message data, while the key sits in the
        // last 16 bytes of the 48-byte record. Both must hold a terminator within their bounds,
        // because callers receive them as plain C strings. A failure ends the search without
        // trying later records of the same number.
        if (text >= m_messageSize || std::memchr(m_messages + text, 0, m_messageSize - text) == nullptr ||
            std::memchr(record + 32, 0, 16) == nullptr) {
            platform::os::DebugPrint("CAdvScriptCtrl::FindLabel: message %s has an unended text or key\n", label);
            return false;
        }
        // A null out turns the call into a mere existence test. The pointers handed out refer to
        // the bound data and stay good only as long as that data does.
        if (out != nullptr) {
            out->text = reinterpret_cast<const char*>(m_messages + text);
            out->key = reinterpret_cast<const char*>(record + 32);
        }
        return true;
    }
    return false;
}

// Null covers every way FindLabel can fail: no data bound, a short label, an unknown number or a
// damaged record.
const char* CAdvScriptCtrl::GetMessageText(const char* label) const {
    AdvMessage m;
    return FindLabel(label, &m) ? m.text : nullptr;
}

const char* CAdvScriptCtrl::GetMessageKey(const char* label) const {
    AdvMessage m;
    return FindLabel(label, &m) ? m.key : nullptr;
}

// Splits the stage data into four tables whose offsets stand at bytes 8 to 23. Tables are
// addressed in place, so the block must stay in memory while bound. One bad offset empties its own
// table and leaves the others usable.
void CAdvScriptCtrl::BindStage(const void* data, std::uint64_t size) {
    m_points = m_cameraSetups = m_basePoints = m_effects = nullptr;
    m_pointCount = m_cameraCount = m_baseCount = m_effectCount = 0;
    if (data == nullptr) {
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (size < 24) {
        platform::os::DebugPrint("CAdvScriptCtrl::Setup: stage data of %llu bytes: no stage\n",
                                 static_cast<unsigned long long>(size));
        return;
    }
    std::uint64_t offsets[4];
    for (int i = 0; i < 4; ++i) {
        offsets[i] = Word(bytes, 8 + 4ull * static_cast<unsigned>(i));
        if (offsets[i] > size) {
            platform::os::DebugPrint("CAdvScriptCtrl::Setup: stage table %d at %llu past the %llu bytes: none\n",
                                     i, static_cast<unsigned long long>(offsets[i]),
                                     static_cast<unsigned long long>(size));
            // An offset equal to the size makes the extent 0, hence a record count of 0, and it
            // cannot shorten another table because it is not below the block's end.
            offsets[i] = size;
        } else if ((reinterpret_cast<std::uintptr_t>(bytes) + offsets[i]) % 4 != 0) {
            // Its records are read in place, as floats and 16-bit words.
            platform::os::DebugPrint("CAdvScriptCtrl::Setup: stage table %d at %llu is off a word boundary: none\n",
                                     i, static_cast<unsigned long long>(offsets[i]));
            offsets[i] = size;
        }
    }
    // A table runs to the nearest table after it, or to the block's end.
    auto extent = [&](int i) {
        std::uint64_t end = size;
        for (int j = 0; j < 4; ++j) {
            if (offsets[j] > offsets[i] && offsets[j] < end) {
                end = offsets[j];
            }
        }
        return end - offsets[i];
    };
    m_points = bytes + offsets[0];
    m_pointCount = static_cast<std::int32_t>(extent(0) / 16);
    m_cameraSetups = bytes + offsets[1];
    m_cameraCount = static_cast<std::int32_t>(extent(1) / 16);
    m_basePoints = bytes + offsets[2];
    // Base points have a count field in the header, a signed 16-bit value at byte 4. It is still
    // limited by what fits in the table, and a negative count becomes 0 without a log line.
    std::int16_t bases = 0;
    std::memcpy(&bases, bytes + 4, 2);
    const std::int32_t fit = static_cast<std::int32_t>(extent(2) / 16);
    if (bases > fit) {
        platform::os::DebugPrint("CAdvScriptCtrl::Setup: %d base points, %d fit: clamped\n", bases, fit);
    }
    m_baseCount = std::clamp<std::int32_t>(bases, 0, fit);
    m_effects = bytes + offsets[3];
    m_effectCount = static_cast<std::int32_t>(extent(3) / 100);
}

// A record is three floats followed by a 16-bit id at byte 12. Unless raw is set, the position is
// taken as relative to the current base point and converted to stage space; out is written only
// for a valid index and must not be null then.
std::int32_t CAdvScriptCtrl::GetPointPos(Vector4* out, std::int32_t i, bool raw) const {
    if (i < 0 || i >= m_pointCount) {
        platform::os::DebugPrint("CAdvScriptCtrl::GetPointPos: point %d outside the %d of the stage\n", i,
                                 m_pointCount);
        return -1;
    }
    const std::uint8_t* p = m_points + 16ll * i;
    float xyz[3];
    std::memcpy(xyz, p, sizeof(xyz));
    std::int16_t id = 0;
    std::memcpy(&id, p + 12, 2);
    Vector4 pos{xyz[0], xyz[1], xyz[2], 1.0f};
    // BindStage leaves m_currentBase alone, so the index is tested against the table bound now.
    // When it is out of range, the point keeps its stored coordinates.
    if (!raw && m_currentBase >= 0 && m_currentBase < m_baseCount) {
        Vector4 base;
        Vector4 rot;
        GetBasePoint(&base, &rot, m_currentBase);
        const float c = std::cos(rot.y);
        const float s = std::sin(rot.y);
        // Rotates around the y axis, then adds the base position. With a base at (10, 0, 5) turned
        // by 90 degrees, c is about 0 and s is 1, so the point (1, 0, 0) lands at (10, 0, 4).
        pos = Vector4{pos.x * c + pos.z * s + base.x, pos.y + base.y, pos.z * c - pos.x * s + base.z, 1.0f};
    }
    *out = pos;
    return id;
}

bool CAdvScriptCtrl::GetCameraSetup(AdvCameraStream* out, std::int32_t i) const {
    if (i < 0 || i >= m_cameraCount) {
        platform::os::DebugPrint("CAdvScriptCtrl::GetCameraSetup: set-up %d outside the %d of the stage\n", i,
                                 m_cameraCount);
        return false;
    }
    // Records lie 16 bytes apart but the copy length is that of AdvCameraStream, so that type must
    // not grow past 16 bytes or the last record would be read beyond its table.
    std::memcpy(out, m_cameraSetups + 16ll * i, sizeof(*out));
    return true;
}

// The fourth float is a turn around y in degrees, returned in radians: 90 becomes about 1.5708. An
// index outside the table returns false without logging and leaves both outputs untouched.
bool CAdvScriptCtrl::GetBasePoint(Vector4* position, Vector4* rotation, std::int32_t i) const {
    if (i < 0 || i >= m_baseCount) {
        return false;
    }
    float v[4];
    std::memcpy(v, m_basePoints + 16ll * i, sizeof(v));
    *position = Vector4{v[0], v[1], v[2], 1.0f};
    *rotation = Vector4{0.0f, v[3] * 0.017453292f, 0.0f, 0.0f};
    return true;
}

const AdvEffectRecord* CAdvScriptCtrl::GetEffectRecord(std::int32_t i) const {
    if (i < 0 || i >= m_effectCount) {
        platform::os::DebugPrint("CAdvScriptCtrl::GetEffectRecord: record %d outside the %d of the stage\n", i,
                                 m_effectCount);
        return nullptr;
    }
    const auto* record = reinterpret_cast<const AdvEffectRecord*>(m_effects + 100ll * i);
    // The names are fixed arrays of 64 and 32 bytes, so a full one could lack its terminator.
    // Refusing such a record lets callers use both names as C strings.
    if (std::memchr(record->effect, 0, sizeof(record->effect)) == nullptr ||
        std::memchr(record->bone, 0, sizeof(record->bone)) == nullptr) {
        platform::os::DebugPrint("CAdvScriptCtrl::GetEffectRecord: record %d has an unended name\n", i);
        return nullptr;
    }
    return record;
}

const AdvMotionRecord* CAdvScriptCtrl::GetTableRecord(std::int32_t i) const {
    return m_table != nullptr && i >= 0 && i < m_tableCount ? &m_table[i] : nullptr;
}

// Locates blocks X and Y and stores their positions as offsets from the start of the data.
// m_lookup is set only after all checks pass, so a rejected block makes both lookup getters return
// null.
void CAdvScriptCtrl::BindLookup(const void* data, std::uint64_t size) {
    m_lookup = nullptr;
    m_lookupSize = 0;
    m_firstRows = m_secondRows = 0;
    if (data == nullptr) {
        return;
    }
    // Section 0 of the block lists block X and block Y.
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::uint8_t* section = nullptr;
    if (Vyxlib::IsBinBlockValid(data, size)) {
        section = static_cast<const std::uint8_t*>(Vyxlib::GetBinBlock(const_cast<void*>(data), 0));
    }
    if (section == nullptr || Vyxlib::GetBinListCount(section) < 2) {
        platform::os::DebugPrint("CAdvScriptCtrl::BindMessageData: the face lookup does not hold together\n");
        return;
    }
    // The list's offsets count from the section, whereas the getters index from the start of the
    // data, so the section's own position is added.
    const std::uint64_t base = static_cast<std::uint64_t>(section - bytes);
    const std::uint64_t x = base + Word(section, 20);
    const std::uint64_t y = base + Word(section, 24);
    // Block X must hold the three 4-byte table offsets GetLookupEntry reads, and block Y its two
    // row counts.
    if (x + 12 > size || y + 8 > size) {
        platform::os::DebugPrint("CAdvScriptCtrl::BindMessageData: face lookup blocks past the data\n");
        return;
    }
    const std::int32_t first = static_cast<std::int32_t>(Word(bytes, y));
    const std::int32_t second = static_cast<std::int32_t>(Word(bytes, y + 4));
    // Each row has an 8-byte pair (record count, offset) after the two counts. Checking all pairs
    // here lets GetLookupRecord read any valid row's pair without a further size test.
    if (first < 0 || second < 0 ||
        static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(second) > (size - y - 8) / 8) {
        platform::os::DebugPrint("CAdvScriptCtrl::BindMessageData: face rows %d + %d past the data\n", first,
                                 second);
        return;
    }
    m_lookup = bytes;
    m_lookupSize = size;
    m_lookupX = static_cast<std::uint32_t>(x);
    m_lookupY = static_cast<std::uint32_t>(y);
    m_firstRows = first;
    m_secondRows = second;
}

const std::uint8_t* CAdvScriptCtrl::GetLookupRecord(std::int32_t id, std::int32_t k) const {
    if (m_lookup == nullptr || id < 0 || k < 0) {
        return nullptr;
    }
    // Ids below m_firstRows are rows themselves; the second set begins at id 97. With 40 first
    // rows, id 5 is row 5, id 97 is row 40 and id 100 is row 43.
    const std::int32_t row = id < m_firstRows ? id : id - 97 + m_firstRows;
    // Catches ids in the gap between the two sets. With 40 first rows, id 60 would map to 60 - 97
    // + 40 = 3 and wrongly return the data of row 3.
    if (row < m_firstRows && id >= m_firstRows) {
        return nullptr;
    }
    if (row < 0 || row >= m_firstRows + m_secondRows) {
        return nullptr;
    }
    const std::uint64_t pair = m_lookupY + 8 + 8ull * static_cast<std::uint32_t>(row);
    const std::uint32_t count = Word(m_lookup, pair);
    // A row's offset counts from block Y and its records are 12 bytes each. The sum is made in 64
    // bits, and nothing is read at the result before k and the end of the data have been checked.
    const std::uint64_t at = m_lookupY + static_cast<std::uint64_t>(Word(m_lookup, pair + 4)) +
                             12ull * static_cast<std::uint32_t>(k);
    if (static_cast<std::uint32_t>(k) >= count || at + 12 > m_lookupSize) {
        return nullptr;
    }
    return m_lookup + at;
}

// Entry size depends on the table: entry 3 lies 24 bytes into tables 0 and 1, but 12 bytes into
// table 2. The table offsets count from block X. The end of the data is the only upper limit
// tested, so a non-null result does not prove that i belongs to that table.
const std::uint8_t* CAdvScriptCtrl::GetLookupEntry(std::int32_t table, std::int32_t i) const {
    if (m_lookup == nullptr || table < 0 || table > 2 || i < 0) {
        return nullptr;
    }
    const std::uint64_t entrySize = table == 2 ? 4 : 8;
    const std::uint64_t at = m_lookupX + static_cast<std::uint64_t>(Word(m_lookup, m_lookupX + 4ull * table)) +
                             entrySize * static_cast<std::uint32_t>(i);
    return at + entrySize <= m_lookupSize ? m_lookup + at : nullptr;
}
