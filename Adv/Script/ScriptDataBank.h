#pragma once
// The compiled story script: a multi-section block whose section 0 lists the parts; each part a header
// with its key, marker and command lists and a string table. The data bank binds a copy of the script
// into a work buffer so that every record is reached through a pointer table. Scripts come from data
// files: every count and offset is checked against the script's bytes while binding, and a part that
// does not hold together is left unbound (logged) while the other parts stay usable.

#include "Adv/Script/AdvOpcodeTable.h"

#include <cstdint>

struct sAdvPart {
    std::uint32_t reserved;
    std::uint32_t keyCount;
    std::uint32_t markerCount;
    std::uint32_t commandCount;
    std::uint32_t stringOffset;
    std::uint32_t keyOffset;
    std::uint32_t markerOffset;
    std::uint32_t commandOffset;
};
static_assert(sizeof(sAdvPart) == 32);

struct sAdvPartKey {
    std::int32_t type;
    std::int32_t args[5]; // story value, sub number, message mode, part kind, spare
};
static_assert(sizeof(sAdvPartKey) == 24);

struct sAdvMarker {
    std::int32_t reserved;
    std::int32_t kind;
};
static_assert(sizeof(sAdvMarker) == 8);

struct sAdvCommand {
    std::int32_t opcode;
    std::int32_t args[1]; // as many as the opcode's descriptor gives

    std::int32_t Int(std::int32_t i) const;
    float Float(std::int32_t i) const;
};

struct ScriptPartEntry {
    const sAdvPart* header;
    const sAdvPartKey* const* keys;
    const sAdvMarker* const* markers; // null without markers
    const sAdvCommand* const* commands;
    // Bound from a checked part: the part's bytes, for the string table.
    std::uint32_t size;
};

class CScriptDataBank {
public:
    CScriptDataBank() = default;
    virtual ~CScriptDataBank() = default;
    virtual void Clear();
    virtual void ClearData();

    static std::uint64_t GetWorkSize(const void* script, std::uint64_t size);
    bool SetData(const void* script, std::uint64_t size, void* work);
    static std::uint64_t GetPartWorkSize(const void* part, std::uint64_t size);
    bool SetPartData(const void* part, std::uint64_t size, void* work);

    const ScriptPartEntry* GetEntry(std::int32_t i) const;
    std::int32_t GetCount() const { return m_count; }

    static std::uint32_t GetKeySize(std::int32_t type);
    static std::uint32_t GetMarkerSize(std::int32_t kind);
    // 0 for an opcode outside the table.
    static std::uint32_t GetCommandSize(std::int32_t opcode);
    static std::uint8_t GetArgKind(std::int32_t type);
    static const AdvArgDesc* GetKeyDesc(std::int32_t type);
    static const AdvArgDesc* GetMarkerDesc(std::int32_t kind);
    static const AdvArgDesc* GetCommandDesc(std::int32_t opcode);

    // String k of a bound part; null when k is outside its table or the string is not ended in the part.
    static const char* GetString(const ScriptPartEntry* entry, std::int32_t k);

private:
    ScriptPartEntry* m_entries = nullptr;
    std::int32_t m_count = 0;
};

// Which bank, script and message section a mission reads.
struct ScriptBankChoice {
    std::int32_t bank;
    std::int32_t file;
    std::int32_t script;
    std::int32_t messageSection;
    std::int32_t valueBase;
    std::int32_t soundBank; // -1 none
};
ScriptBankChoice ChooseScriptBank(std::int32_t missionId);
inline constexpr std::int32_t kAdvScriptBankFiles[4] = {14071, 14072, 14073, 14074};
