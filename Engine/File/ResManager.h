#pragma once
// One record per file id: whether the file is read and built, where its bytes are, and the typed objects
// built from it. Files are read into one file cache; building copies what must stay into blocks placed in
// a residency category's window or taken from a heap region, after which the cached bytes may go.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Engine/File/FileNameInfo.h"

class CCsvManager;
namespace Vyxlib {
class CGex2;
class CTexture;
class CRuv;
class CKaz;
} // namespace Vyxlib
class CPyl;
class CWox;

enum ResFlag : std::uint32_t {
    kResFree = 0x1,
    kResRead = 0x2,
    kResBuilt = 0x4,
    kResRebuild = 0x20,
    kResCancelled = 0x80,
    kResDeployPending = 0x400,
    kResRequeued = 0x800,
    // Built, but the build refused the block (damaged, or no room): its objects are missing.
    kResRefused = 0x1000,
};

// The kinds of typed objects a record can hold, in record order.
enum ResObjectKind : std::int32_t {
    kResModels = 0,
    kResTextures = 1,
    kResMotions = 2,
    kResCameras = 3,
    kResVisibility = 4,
    kResTexAnims = 5,
    kResObjectKinds = 6,
};

struct sResWrk {
    std::int32_t m_id;
    std::uint32_t m_size; // cache block size (file size rounded up to 16)
    std::int32_t m_category;
    std::uint32_t m_placement;
    std::atomic<std::uint32_t> m_flags;
    std::uint8_t* m_cacheData;
    void* m_data;
    std::uint64_t m_dataSize;
    CCsvManager*
        m_names[kResObjectKinds]; // name tables of each kind (an array for textures and texture animations)
    std::int16_t m_nameCounts[kResObjectKinds]; // tables in each of those arrays
    std::uint8_t* m_objects[kResObjectKinds];   // typed object arrays
    std::int16_t m_counts[kResObjectKinds];
    std::uint16_t m_type;
    std::uint16_t m_packed;
    // The language the file was read in (its path's folder), -1 for a file every language shares.
    std::int32_t m_language;
    std::uint64_t m_fileSize; // bytes of the file as read
    std::uint64_t m_cpuUsed;
    std::uint64_t m_gpuUsed;
    std::uint64_t m_cpuSize;
    std::uint64_t m_gpuSize;
    std::uint8_t* m_cpuBlock;
    std::uint8_t* m_gpuBlock;
    sResWrk* m_cpuPrev;
    sResWrk* m_cpuNext;
    sResWrk* m_gpuPrev;
    sResWrk* m_gpuNext;
    sResWrk* m_cachePrev;
    sResWrk* m_cacheNext;
};

// How the objects of one block kind are made; registered by the subsystem that owns the objects.
struct CResBuilder {
    std::uint32_t m_objectSize = 0;
    // Makes an empty object in place (every object of the array gets this before any is set up).
    void (*m_init)(void* object) = nullptr;
    // CPU and GPU bytes one object needs beside itself; `data` holds `size` bytes of the entry.
    void (*m_calcSize)(const void* data, std::uint32_t size, std::uint64_t* cpu,
                       std::uint64_t* gpu) = nullptr;
    void (*m_construct)(void* object, void* data, std::uint32_t size, void* cpu, void* gpu) = nullptr;
    // Destroys an object without freeing it; may be null.
    void (*m_destruct)(void* object) = nullptr;
};

struct ResCategoryWindow {
    std::uint64_t m_cpuOffset;
    std::uint64_t m_cpuSize;
    std::uint64_t m_gpuOffset;
    std::uint64_t m_gpuSize; // 0: no GPU window
};

struct ResNameHit {
    std::int32_t m_table;
    std::int32_t m_entry;
};

class CResManager {
public:
    static constexpr std::int32_t kRecordCount = CFileNameInfo::kRecordCount;
    static constexpr std::int32_t kCategoryCount = 123;
    static constexpr std::uint64_t kCacheSize = 0x3F400000;
    static constexpr std::uint64_t kCpuBlockSize = 0x4A3B0000;
    static constexpr std::uint64_t kGpuBlockSize = 0x31000000;

    // The window of category 0..122 (zero sizes for any other value).
    static ResCategoryWindow GetCategoryWindow(std::int32_t category);

    // Takes the record table from GAME_CPU and the cache and window blocks from the memory regions
    // (started before); `cacheSize` bounds how much of the file cache is used.
    static bool MakeBuffer(std::uint64_t cacheSize = kCacheSize);
    static void Exit();
    static bool IsReady();

    static void RegisterBuilder(std::int32_t kind, const CResBuilder& builder);
    static void UnregisterBuilder(std::int32_t kind);

    static void* AllocWorkBuffer(FileId id, std::uint32_t size, std::int32_t category, std::uint8_t type,
                                 std::uint32_t placement);
    // Gives back the cache block of a read that failed or was abandoned (the record was never read).
    static void DropWorkBuffer(FileId id);
    static std::uint64_t GetCacheSize();
    static void LoadEnd(FileId id);
    static void RegisterData(FileId id);
    static void FreeData(FileId id);
    static void FreeCache(std::uint64_t size);
    static void CompactCategory(std::int32_t category);
    static void Compact();
    static void ClearFlag(FileId id, std::uint32_t bits);
    static void SetFlag(FileId id, std::uint32_t bits);
    static void DestructData(FileId id);
    static void ClearCacheFull();
    static bool IsCacheFull();

    // Sets the category of a record that is queued again.
    static void SetCategory(FileId id, std::int32_t category);
    static std::uint32_t GetFlags(FileId id);
    static bool IsBuilt(FileId id);
    // The file the calling thread is building (inside RegisterData), -1 otherwise: for builders' log lines.
    static FileId GetBuildingFile();
    // Built flag set although the build refused the file's block.
    static bool IsRefused(FileId id);
    static const sResWrk* GetRecord(FileId id);

    static void* GetData(FileId id, std::uint64_t* outSize);
    static void* GetCacheData(FileId id);
    static Vyxlib::CGex2* GetGex2(FileId id, std::int32_t n);
    static Vyxlib::CTexture* GetTexture(FileId id, std::int32_t n);
    static Vyxlib::CRuv* GetRuv(FileId id, std::int32_t n);
    static Vyxlib::CKaz* GetKaz(FileId id, std::int32_t n);
    static CPyl* GetPyl(FileId id, std::int32_t n);
    static CWox* GetWox(FileId id, std::int32_t n);
    static std::int32_t GetGex2Num(FileId id);
    static std::int32_t GetTextureNum(FileId id);
    static std::int32_t GetRuvNum(FileId id);
    static std::int32_t GetKazNum(FileId id);
    static std::int32_t GetPylNum(FileId id);
    static std::int32_t GetWoxNum(FileId id);
    static std::int32_t GetGex2Index(FileId id, const char* name);
    static std::int32_t GetRuvIndex(FileId id, const char* name);
    static std::int32_t GetKazIndex(FileId id, const char* name);
    static std::int32_t GetPylIndex(FileId id, const char* name);
    static bool GetGex2Name(char* buffer, std::uint32_t length, FileId id, std::int32_t n);
    static bool GetRuvName(char* buffer, std::uint32_t length, FileId id, std::int32_t n);
    static bool GetKazName(char* buffer, std::uint32_t length, FileId id, std::int32_t n);
    static bool GetTextureName(char* buffer, std::uint32_t length, FileId id, std::int32_t n);
    static bool FindName(ResNameHit* out, FileId id, const char* name);
    static bool FindNameIn(ResNameHit* out, FileId id, std::int32_t table, const char* name);
    // The image count of texture n (0 when the file is not built or n is out of range).
    static std::uint32_t GetTextureInfo(FileId id, std::int32_t n);
    // Entry `entry` of texture-animation table `table`: its pattern byte (255 when absent), its value (0),
    // and whether the table's id list holds that value.
    static std::uint32_t GetWoxByte(FileId id, std::int32_t table, std::int32_t entry);
    static std::uint32_t GetWoxValue(FileId id, std::int32_t table, std::int32_t entry);
    static bool HasWoxValue(FileId id, std::int32_t table, std::int32_t entry);
    // The first table whose id list holds `value`, and the value's position in it; false when none does.
    static bool FindWoxId(FileId id, std::uint32_t value, std::int32_t* outTable, std::int32_t* outEntry);
    static std::int32_t GetMaxRuv();
    // Motion builders raise the motion maximum to the count word of each motion they build.
    static void RaiseMaxRuv(std::int32_t count);
};
