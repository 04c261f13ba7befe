#pragma once
// What the story's characters, player and text ask of the running script: the part's characters, the
// stage points, the motion and lookup tables and the sound bank. The script control implements it and
// hands itself over at set-up.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

struct AdvMotionRecord {
    std::int32_t motion;
    std::int16_t blend;
    std::int16_t reserved;
    std::int16_t start;
    std::int16_t end;
    std::int16_t loop;
    std::uint16_t toIdle;
};
static_assert(sizeof(AdvMotionRecord) == 16);

class IAdvScriptQueries {
public:
    virtual ~IAdvScriptQueries() = default;
    // Pre-scans of the selected part.
    virtual std::int32_t CollectAppearCharas(std::int32_t* ids, std::int32_t* rawIds) = 0;
    virtual std::int32_t GetCharaResourceSet(std::int32_t chara, std::int32_t* form) = 0;
    virtual std::int32_t GetScriptSoundBank() const = 0;
    virtual bool HasPart() const = 0;
    // The point's id, -1 (and the position untouched) when the index is outside the stage data.
    virtual std::int32_t GetPointPos(Vector4* out, std::int32_t i, bool raw) const = 0;
    // Null when the table is absent or the index out of range.
    virtual const AdvMotionRecord* GetTableRecord(std::int32_t i) const = 0;
    virtual const std::uint8_t* GetLookupRecord(std::int32_t id, std::int32_t k) const = 0;
    virtual const std::uint8_t* GetLookupEntry(std::int32_t table, std::int32_t i) const = 0;
    virtual void SeekCommand20() = 0;
};
