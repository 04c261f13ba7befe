#pragma once
// The item lottery: tables of (item kind, percentage) rows that a breakable object's drop draws from.
// A table image is a u32 table count, then per table a u32 row count and rows of two i32 (kind,
// percentage). Bound once on the update worker; drawn from the registry's serial pair step.

#include <cstdint>

// Borrows the image (null clears); false, with one log line, when a count passes its size.
bool SetLotteryTables(const void* data, std::uint64_t size);
// rand() % 100 against the table's percentages in order; -1 for an index outside the tables, an empty
// table or a draw past the last row.
std::int32_t DrawLotteryItem(std::int32_t table);
