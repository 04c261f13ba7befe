/*
 * Copies a compiled script into a work buffer supplied by the caller and builds an entry array and
 * pointer tables behind the copy, so that records are reached by index instead of by walking. The
 * caller asks GetWorkSize for the room and passes a buffer of that size to SetData;
 * GetPartWorkSize and SetPartData do the same for one part on its own. Both stages go through
 * CheckPart, which walks the three record lists by descriptor size. The bank owns no memory: its
 * pointers lead into the work buffer, which must stay in place while entries or strings are used.
 */
#include "Adv/Script/ScriptDataBank.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"

#include <cstring>

std::int32_t sAdvCommand::Int(std::int32_t i) const {
    return args[i];
}

float sAdvCommand::Float(std::int32_t i) const {
    // The argument word holds the float's bits, not a number to convert: 0x3F800000 reads as 1.0.
    // Copying the bytes avoids reading an int object through a float pointer.
    float value = 0.0f;
    std::memcpy(&value, &args[i], sizeof(value));
    return value;
}

namespace {

std::uint32_t Word(const std::uint8_t* base, std::uint64_t offset) {
    // The offset is not checked here; each caller has to prove first that four bytes remain.
    std::uint32_t value = 0;
    std::memcpy(&value, base + offset, sizeof(value));
    return value;
}

std::uint64_t Round(std::uint64_t value, std::uint64_t to) {
    // Rounds up: 33 to 16 gives 48, while 32 stays 32.
    return (value + to - 1) / to * to;
}

// CheckPart fills these only when a part passes as a whole, so after a refusal they still hold
// zeros.
struct PartCounts {
    std::uint32_t keys = 0;
    std::uint32_t markers = 0;
    std::uint32_t commands = 0;
};

// Returns false in every case so that a check can log and fail in one statement. Silent passes
// give log as false, which keeps a bad part from being reported more than once.
bool Refuse(bool log, const char* what, std::uint64_t value, std::uint64_t limit) {
    if (log) {
        platform::os::DebugPrint("CScriptDataBank::SetData: %s %llu outside %llu: part dropped\n", what,
                                 static_cast<unsigned long long>(value),
                                 static_cast<unsigned long long>(limit));
    }
    return false;
}

// The records are read in place as words: a record off a 4-byte boundary cannot be.
bool IsWordAligned(const std::uint8_t* at) {
    return reinterpret_cast<std::uintptr_t>(at) % 4 == 0;
}

// Walks one list of records sized by their first word; false when a record passes the part's end, lies
// off a word boundary or names a type outside its table.
template <typename SizeOf>
bool WalkList(const std::uint8_t* part, std::uint64_t size, std::uint32_t offset, std::uint32_t count,
              SizeOf sizeOf, const char* what, bool log, const std::uint8_t** out) {
    // Each record holds at least its first word.
    if (offset > size || count > (size - offset) / 4) {
        // Dividing the remaining bytes avoids an overflow that count * 4 could cause. With size
        // 100 and offset 40, at most 15 records can pass, which also bounds the loop below.
        return Refuse(log, what, count, size);
    }
    // Held in 64 bits so that adding a 32-bit record size cannot wrap past the end checks.
    std::uint64_t at = offset;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The count check above assumed records of one word; longer ones can still use up the part
        // before the count is reached.
        if (at + 4 > size) {
            return Refuse(log, what, at + 4, size);
        }
        if (!IsWordAligned(part + at)) {
            return Refuse(log, what, at, size);
        }
        const std::uint32_t recordSize = sizeOf(static_cast<std::int32_t>(Word(part, at)));
        // Size 0 means that no descriptor exists for the word. Going on would leave the walk on
        // the same spot, with no way to find the next record.
        if (recordSize == 0) {
            return Refuse(log, what, Word(part, at), 0);
        }
        // A command with three arguments takes 16 bytes, so at offset 88 of a 100-byte part it
        // would end at 104 and is refused.
        if (at + recordSize > size) {
            return Refuse(log, what, at + recordSize, size);
        }
        // Null on the counting passes. Otherwise the table needs room for count pointers, and a
        // refusal further on leaves it partly filled.
        if (out != nullptr) {
            out[i] = part + at;
        }
        at += recordSize;
    }
    return true;
}

// Checks the header and the three lists, and fills the pointer tables that are not null. The
// counts are written last, after all lists have passed.
bool CheckPart(const std::uint8_t* part, std::uint64_t size, PartCounts* counts, bool log,
               const std::uint8_t** keys, const std::uint8_t** markers, const std::uint8_t** commands) {
    if (part == nullptr || size < sizeof(sAdvPart)) {
        return Refuse(log, "part header", sizeof(sAdvPart), size);
    }
    if (!IsWordAligned(part)) {
        return Refuse(log, "part header's place", reinterpret_cast<std::uintptr_t>(part) % 4, 0);
    }
    sAdvPart h{};
    std::memcpy(&h, part, sizeof(h));
    // Only the start of the string table is tested here. Single entries and their strings are
    // checked in GetString, when they are asked for.
    if (h.stringOffset > size) {
        return Refuse(log, "string table", h.stringOffset, size);
    }
    if (!WalkList(part, size, h.keyOffset, h.keyCount,
                  [](std::int32_t type) { return CScriptDataBank::GetKeySize(type); }, "key list", log, keys)) {
        return false;
    }
    // With no markers the offset is not looked at, so it may hold anything. The key and command
    // offsets must lie within the part even when their lists are empty.
    if (h.markerCount > 0 &&
        !WalkList(part, size, h.markerOffset, h.markerCount,
                  [](std::int32_t kind) { return CScriptDataBank::GetMarkerSize(kind); }, "marker list", log,
                  markers)) {
        return false;
    }
    if (!WalkList(part, size, h.commandOffset, h.commandCount,
                  [](std::int32_t op) { return CScriptDataBank::GetCommandSize(op); }, "command list", log,
                  commands)) {
        return false;
    }
    counts->keys = h.keyCount;
    counts->markers = h.markerCount;
    counts->commands = h.commandCount;
    return true;
}

// The part directory of a script; null when the script is not a block that holds together.
const std::uint8_t* Directory(const void* script, std::uint64_t size) {
    if (script == nullptr || size < 1 || !Vyxlib::IsBinBlockValid(script, size)) {
        return nullptr;
    }
    return static_cast<const std::uint8_t*>(Vyxlib::GetBinBlock(const_cast<void*>(script), 0));
}

// Part j of a directory and the bytes it may use (its listed size, within the script).
const std::uint8_t* DirectoryPart(const std::uint8_t* dir, std::int32_t j, std::uint64_t* partSize) {
    void* list = const_cast<std::uint8_t*>(dir);
    *partSize = Vyxlib::GetBinListEntrySize(list, j);
    return static_cast<const std::uint8_t*>(Vyxlib::GetBinListEntry(list, j));
}

} // namespace

void CScriptDataBank::Clear() {
    // Only forgets the pointers; the work buffer stays with the caller.
    m_entries = nullptr;
    m_count = 0;
}

void CScriptDataBank::ClearData() {
    m_entries = nullptr;
    m_count = 0;
}

std::uint32_t CScriptDataBank::GetKeySize(std::int32_t type) {
    const AdvArgDesc* d = GetKeyDesc(type);
    // One word for the type and one per argument; a null descriptor gives 0, which WalkList takes
    // as a refusal.
    return d == nullptr ? 0 : 4 + 4 * d->count;
}

std::uint32_t CScriptDataBank::GetMarkerSize(std::int32_t kind) {
    const AdvArgDesc* d = GetMarkerDesc(kind);
    // A marker has two words ahead of its arguments, so three arguments make 20 bytes where a key
    // or command would take 16.
    return d == nullptr ? 0 : 8 + 4 * d->count;
}

std::uint32_t CScriptDataBank::GetCommandSize(std::int32_t opcode) {
    const AdvArgDesc* d = GetCommandDesc(opcode);
    return d == nullptr ? 0 : 4 + 4 * d->count;
}

std::uint8_t CScriptDataBank::GetArgKind(std::int32_t type) {
    return type >= 0 && type < 48 ? AdvArgKindTable[type] : 0;
}

const AdvArgDesc* CScriptDataBank::GetKeyDesc(std::int32_t type) {
    // Type 0 is the one key type with a descriptor, so a key of another type makes its part fail.
    return type == 0 ? &AdvKeyDescTable[0] : nullptr;
}

const AdvArgDesc* CScriptDataBank::GetMarkerDesc(std::int32_t kind) {
    return kind >= 0 && kind < 4 ? &AdvMarkerDescTable[kind] : nullptr;
}

const AdvArgDesc* CScriptDataBank::GetCommandDesc(std::int32_t opcode) {
    return opcode >= 0 && opcode < kAdvOpcodeCount ? &AdvCommandDescTable[opcode] : nullptr;
}

std::uint64_t CScriptDataBank::GetWorkSize(const void* script, std::uint64_t size) {
    const std::uint8_t* dir = Directory(script, size);
    if (dir == nullptr) {
        return 0;
    }
    const std::int32_t parts = Vyxlib::GetBinListCount(dir);
    // The buffer holds the script copy rounded up to 16, one entry per part, then the pointer
    // tables. A 1000-byte script with three parts takes 1008 bytes plus three entries before its
    // tables. SetData lays the buffer out in the same order.
    std::uint64_t work = Round(size, 16) + sizeof(ScriptPartEntry) * static_cast<std::uint64_t>(parts);
    for (std::int32_t j = 0; j < parts; ++j) {
        std::uint64_t partSize = 0;
        const std::uint8_t* part = DirectoryPart(dir, j, &partSize);
        PartCounts c;
        // A refused part adds no table room but keeps its entry, so part numbers do not shift.
        if (CheckPart(part, partSize, &c, false, nullptr, nullptr, nullptr)) {
            work += sizeof(void*) * (static_cast<std::uint64_t>(c.keys) + c.markers + c.commands);
        }
    }
    return work;
}

namespace {

// Binds one checked part whose bytes lie in the work buffer; `tables` is where its pointer tables go.
std::uint8_t* BindPart(const std::uint8_t* part, std::uint64_t partSize, ScriptPartEntry* entry,
                       std::uint8_t* tables) {
    *entry = ScriptPartEntry{};
    // The entry has just been zeroed, so returning early leaves its header null, the sign by which
    // GetEntry knows an unbound part.
    PartCounts c;
    if (!CheckPart(part, partSize, &c, false, nullptr, nullptr, nullptr)) {
        // Repeats the failed check only to log the reason.
        CheckPart(part, partSize, &c, true, nullptr, nullptr, nullptr);
        return tables;
    }
    // The three tables lie back to back: with 1 key, 2 markers and 5 commands they start at
    // pointers 0, 1 and 3, and the next part's tables start at pointer 8.
    auto* keys = reinterpret_cast<const std::uint8_t**>(tables);
    auto* markers = keys + c.keys;
    auto* commands = markers + c.markers;
    CheckPart(part, partSize, &c, false, keys, markers, commands);
    entry->header = reinterpret_cast<const sAdvPart*>(part);
    entry->keys = reinterpret_cast<const sAdvPartKey* const*>(keys);
    entry->markers = c.markers > 0 ? reinterpret_cast<const sAdvMarker* const*>(markers) : nullptr;
    entry->commands = reinterpret_cast<const sAdvCommand* const*>(commands);
    entry->size = static_cast<std::uint32_t>(partSize);
    return reinterpret_cast<std::uint8_t*>(commands + c.commands);
}

} // namespace

bool CScriptDataBank::SetData(const void* script, std::uint64_t size, void* work) {
    // Cleared first, so that a failed call leaves an empty bank and not the previous script.
    Clear();
    if (script == nullptr || work == nullptr || size < 1) {
        return false;
    }
    // A script that does not hold together had no work size: nothing is written.
    if (Directory(script, size) == nullptr) {
        platform::os::DebugPrint("CScriptDataBank::SetData: the script's part directory does not hold "
                                 "together: no parts\n");
        // True here means that the arguments were usable, not that parts were bound: the count
        // stays 0.
        return true;
    }
    auto* base = static_cast<std::uint8_t*>(work);
    std::memcpy(base, script, size);
    // The directory is looked up again in the copy, so that part pointers are taken from the work
    // buffer and not from the caller's script.
    const std::uint8_t* dir = Directory(base, size);
    const std::int32_t parts = Vyxlib::GetBinListCount(dir);
    auto* entries = reinterpret_cast<ScriptPartEntry*>(base + Round(size, 16));
    std::uint8_t* tables = reinterpret_cast<std::uint8_t*>(entries + parts);
    for (std::int32_t j = 0; j < parts; ++j) {
        std::uint64_t partSize = 0;
        const std::uint8_t* part = DirectoryPart(dir, j, &partSize);
        tables = BindPart(part, partSize, &entries[j], tables);
    }
    m_entries = entries;
    m_count = parts;
    return true;
}

std::uint64_t CScriptDataBank::GetPartWorkSize(const void* part, std::uint64_t size) {
    PartCounts c;
    const std::uint64_t base = Round(size, 16) + sizeof(ScriptPartEntry);
    if (!CheckPart(static_cast<const std::uint8_t*>(part), size, &c, false, nullptr, nullptr, nullptr)) {
        // A refused part still needs room for its copy and its entry, since SetPartData writes
        // both.
        return base;
    }
    return base + sizeof(void*) * (static_cast<std::uint64_t>(c.keys) + c.markers + c.commands);
}

bool CScriptDataBank::SetPartData(const void* part, std::uint64_t size, void* work) {
    Clear();
    if (part == nullptr || work == nullptr || size < 1) {
        return false;
    }
    auto* base = static_cast<std::uint8_t*>(work);
    std::memcpy(base, part, size);
    auto* entry = reinterpret_cast<ScriptPartEntry*>(base + Round(size, 16));
    // The result is not passed on: a refused part still gives true and a count of 1, and
    // GetEntry(0) then returns null.
    BindPart(base, size, entry, reinterpret_cast<std::uint8_t*>(entry + 1));
    m_entries = entry;
    m_count = 1;
    return true;
}

const ScriptPartEntry* CScriptDataBank::GetEntry(std::int32_t i) const {
    if (i < 0 || i >= m_count || m_entries[i].header == nullptr) {
        return nullptr;
    }
    return &m_entries[i];
}

const char* CScriptDataBank::GetString(const ScriptPartEntry* entry, std::int32_t k) {
    if (entry == nullptr || entry->header == nullptr || k < 0) {
        return nullptr;
    }
    const auto* part = reinterpret_cast<const std::uint8_t*>(entry->header);
    // The table holds 4-byte offsets counted from the part's start. With the table at 200, string
    // 3 has its offset at 212. The sum is made in 64 bits, so a large k cannot wrap.
    const std::uint64_t at = entry->header->stringOffset + 4ull * static_cast<std::uint32_t>(k);
    if (at + 4 > entry->size) {
        return nullptr;
    }
    const std::uint32_t offset = Word(part, at);
    // Finding the terminating zero inside the part lets callers use the result as a plain C
    // string.
    if (offset >= entry->size ||
        std::memchr(part + offset, 0, entry->size - offset) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(part + offset);
}

ScriptBankChoice ChooseScriptBank(std::int32_t missionId) {
    if (missionId < 41) {
        // Negative missions fall back to script 0 of the first file.
        return {0, 14071, missionId < 0 ? 0 : missionId, 0, 0, 80};
    }
    if (missionId < 82) {
        // The script index restarts with each later file: mission 45 reads script 4 of 14072.
        return {1, 14072, missionId - 41, 1, 41, 80};
    }
    if (missionId < 111) {
        // Missions 82 to 110 go back to the first file with their number unshifted, so mission 90
        // reads script 90. They name no sound bank.
        return {2, 14071, missionId, 0, 0, -1};
    }
    if (missionId < 121) {
        return {3, 14073, missionId - 111, 2, 111, 81};
    }
    return {4, 14074, missionId - 121, 3, 121, 82};
}
