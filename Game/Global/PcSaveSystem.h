#pragma once
// Save files: a fixed 32,768-byte header block and a body of one size per kind (the game work for a
// game save, the system work for the system save). Files are written by a durable replace and read
// only when their size is exactly that of a save this layer writes.

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t kSaveHeaderBlock = 32768;
// The part of the header block that carries data (the rest is zero).
inline constexpr std::uint32_t kSaveHeaderData = 9256;
inline constexpr std::uint32_t kSaveDateSize = 1024;
inline constexpr std::uint32_t kSaveSummaryOffset = 1024;
inline constexpr std::uint32_t kSaveSummarySize = 512;
inline constexpr std::uint32_t kSaveInfoOffset = 9216;
inline constexpr std::uint32_t kGameSaveBody = 0x100000;
inline constexpr std::uint32_t kSystemSaveBody = 4096;
inline constexpr std::uint32_t kGameSaveFileSize = kSaveHeaderBlock + kGameSaveBody;
inline constexpr std::uint32_t kSystemSaveFileSize = kSaveHeaderBlock + kSystemSaveBody;

#pragma pack(push, 1)
struct SaveInfo {
    std::uint32_t bodySize;
    std::uint8_t used;
    std::uint8_t callerByte;
    std::uint8_t zero0[2];
    std::uint32_t year;
    std::uint32_t month; // 1..12
    std::uint32_t day;
    std::uint32_t hour;
    std::uint32_t minute;
    std::uint32_t second;
    std::uint32_t bodyCrc; // CalcCrc of the body; 0 in files written before it was kept
    std::uint32_t callerWord;
};
#pragma pack(pop)
static_assert(sizeof(SaveInfo) == 40);
static_assert(offsetof(SaveInfo, bodyCrc) == 32);
static_assert(kSaveInfoOffset + sizeof(SaveInfo) == kSaveHeaderData);

struct SaveRequest {
    const char* path = nullptr;
    const void* body = nullptr;
    std::int32_t bodySize = 0;
    std::uint32_t callerWord = 0;
    std::uint8_t callerByte = 0;
    std::uint8_t* header = nullptr; // kSaveHeaderData bytes, may be null
};

struct SaveReadRequest {
    const char* path = nullptr;
    void* body = nullptr;
    std::int32_t bodySize = 0;      // the kind's body size: the file must hold exactly this much
    std::uint8_t* header = nullptr; // kSaveHeaderData bytes, may be null
    std::uint8_t flags = 0;         // bit 0: header only
};

inline constexpr std::uint8_t kReadHeaderOnly = 1;

class CPcSaveSystem {
public:
    // 0, or -1 when the block cannot be allocated or any step of the replace fails (the old file
    // then stays whole).
    static std::int32_t Save(SaveRequest& request);
    // 0, or -1 (with a debug-log line) for a missing file, a header that does not name the file (its
    // body size is not a save's, not the file's, or for a whole read not the kind's), a body whose
    // check does not match, or a short read. The slot list and the load judge a header alike. On -1
    // the body is left as it was.
    static std::int32_t Load(SaveReadRequest& request);
    static std::int32_t Delete(const char* path);
    // Header-only reads of each path into successive kSaveHeaderData-byte entries; each result is
    // stored in results[i]. -1 for a count below 1.
    static std::int32_t LoadList(const char* const* paths, std::int32_t count, std::uint8_t* list,
                                 std::int32_t* results);
    static void MakeSaveInfo(SaveInfo& info, const SaveRequest& request);
    static bool Exists(const char* path);
};
