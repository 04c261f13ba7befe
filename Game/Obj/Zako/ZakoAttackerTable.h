#pragma once
// The enemy controller's attacker table as the common enemies see it: per enemy kind 15 entries, each
// held under one target with a count of holders. The controller implements it under its own lock and
// publishes it while it runs; with none published an attacking enemy holds no entry.

#include <cstdint>

class CActCast;

inline constexpr std::int32_t kZakoAttackerEntries = 15;

class IZakoAttackerTable {
public:
    virtual ~IZakoAttackerTable() = default;
    // Any cast job: an entry of `charaId`'s table under `target` (the same target's entry counted up,
    // else the first free one); -1 when every entry serves another target.
    virtual std::int32_t Join(std::int32_t charaId, const CActCast* target) = 0;
    // Any cast job: one holder fewer; the entry is free at 0.
    virtual void Leave(std::int32_t charaId, std::int32_t entry) = 0;
};

void SetZakoAttackerTable(IZakoAttackerTable* table);
IZakoAttackerTable* GetZakoAttackerTable();
