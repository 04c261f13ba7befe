#pragma once
// The trigger table of the mission-event file (entry 0 of section 0 of its block container): it holds a u32
// count and that many u32 offsets (from the block's start, 0 = none), one per trigger index; each names a
// list (u32 count, then u32 record offsets from the block's start); a record's first i16 is its kind and i16
// fields at bytes 10, 12 and 14 name up to three characters. Every value is checked against the block.

#include <cstdint>

inline constexpr std::int32_t kTriggerCharaCount = 3;
inline constexpr std::int32_t kTriggerRecordSize = 16;
inline constexpr std::int32_t kTriggerCharaLimit = 102;

// The characters of the first kind-0 record of trigger `index` of the file's bytes: their count, the
// ids in `out`. 0 for "no trigger" (a bad value logs the file and the
// fault).
std::int32_t ReadTriggerCharas(const std::uint8_t* file, std::uint64_t size, std::int32_t index,
                               std::int32_t out[kTriggerCharaCount]);
// The table's entry (section 0, entry 0) of the file's bytes and its size; null (logged) when the file is
// not a block container holding one.
const std::uint8_t* MissionEventBlock(const std::uint8_t* file, std::uint64_t size, std::uint64_t* blockSize);
// Trigger `index`'s list in the block: its offset and record count, each record offset readable; false
// for none (a list that passes the block logs).
bool MissionEventList(const std::uint8_t* block, std::uint64_t size, std::int32_t index, std::uint32_t* listOffset,
                      std::uint32_t* count);
// The same on block 0 itself.
std::int32_t ReadTriggerBlock(const std::uint8_t* block, std::uint64_t size, std::int32_t index,
                              std::int32_t out[kTriggerCharaCount]);
