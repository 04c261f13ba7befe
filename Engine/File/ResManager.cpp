/*
 * Keeps one record per file id and takes it from raw bytes in the file cache to finished objects
 * in a category window. AllocWorkBuffer places the bytes, LoadEnd marks them read, RegisterData
 * sizes and builds the objects, and FreeData destroys them and clears the record. The cache and
 * the windows work alike: records form a ring in placement order, and a new block goes behind the
 * last one. FreeCache and CompactCategory close the gaps that releases leave. The rings change
 * under ringLock, while readers take no lock and rely on the atomic flags.
 */
#include "Engine/File/ResManager.h"

#include "Engine/File/CsvManager.h"
#include "Engine/File/ResBuilders.h"
#include "Engine/File/UnCompress.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/Graphic/Gex2/Wox.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/Mutex.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

using platform::os::DebugPrint;
using Link = sResWrk* sResWrk::*;

// Sizes the builder table, so kinds run from 0 to 8 and Block drops anything outside that range
// before it indexes.
constexpr std::int32_t kBlockKinds = 9;
// Slot size of one name table. Every address into a table array steps by this and not by sizeof,
// and the assertion stops the build if the class outgrows it. As a multiple of 16 it adds no
// padding in TakeCpu.
constexpr std::uint64_t kNameTableBytes = 48;
static_assert(sizeof(CCsvManager) <= kNameTableBytes);

// Rounds up to a multiple of step: Round(100, 256) is 256, Round(256, 256) stays 256 and 0 stays
// 0.
constexpr std::uint64_t Round(std::uint64_t value, std::uint64_t step) {
    return (value + step - 1) / step * step;
}

struct ResState {
    sResWrk* records = nullptr;
    // The CPU and GPU blocks that hold the category windows (from the memory regions).
    std::uint8_t* cpuBlock = nullptr;
    std::uint64_t cpuBlockSize = 0;
    std::uint8_t* gpuBlock = nullptr;
    std::uint64_t gpuBlockSize = 0;
    std::uint8_t* cacheBase = nullptr;
    std::uint64_t cacheSize = 0;
    // Head of the cache ring. Its m_cachePrev is the newest member, and the end of that member is
    // where the next file goes.
    sResWrk* cacheOldest = nullptr;
    // Ring heads per category. The CPU ring covers records with a CPU block, a data copy or both,
    // each linked once.
    std::array<sResWrk*, CResManager::kCategoryCount> cpuFirst{};
    std::array<sResWrk*, CResManager::kCategoryCount> gpuFirst{};
    std::array<bool, CResManager::kCategoryCount> compactBit{};
    // Raised when a file finds no room even after eviction. A finished build lowers it, because
    // the built file's bytes may then be evicted.
    std::atomic<bool> cacheFull{false};
    std::atomic<std::int32_t> maxRuv{0};
    // Guards the cache ring and the category rings with the blocks they place; the load thread, the
    // deploy thread and releasing callers all change them.
    Vyxlib::CMutex ringLock;
    // Allows one compaction at a time and is taken before ringLock.
    Vyxlib::CMutex compactLock;
    Vyxlib::CMutex unpackLock;
    std::array<CResBuilder, kBlockKinds> builders{};
    // Kept apart from the builders so that ObjectAt can still step through built files after
    // UnregisterBuilder has emptied the builder entry.
    std::array<std::uint32_t, kResObjectKinds> strides{};
};

ResState g_res;

// The object kind a block kind fills.
constexpr std::int32_t ObjectKindOf(std::int32_t blockKind) {
    switch (blockKind) {
    case Vyxlib::kBinGex2:
        return kResModels;
    case Vyxlib::kBinTexturePack:
    case Vyxlib::kBinTextureSet:
        return kResTextures;
    case Vyxlib::kBinRuv:
        return kResMotions;
    case Vyxlib::kBinKaz:
        return kResCameras;
    case Vyxlib::kBinPyl:
        return kResVisibility;
    case Vyxlib::kBinWox:
        return kResTexAnims;
    // Container and raw blocks end here too: they hold no objects of their own, so RegisterBuilder
    // ignores them.
    default:
        return -1;
    }
}

// Kinds whose section lists sub-blocks, each with its own name text and one object's data.
constexpr bool IsPackKind(std::int32_t kind) {
    // kBinTextureSet is left out although it fills the same object kind. It goes through Objects
    // and gets one name table for the whole set, while a pack gets one per sub-block.
    return kind == Vyxlib::kBinTexturePack || kind == Vyxlib::kBinWox;
}

// Categories 0 to 8 come from the fixed table, 9 to 113 are five groups of 21 parts with the same
// layout, and 114 onward use the tail table. Some windows overlap: 7 and 8 both start at CPU
// offset 0x7BB0000. Each category has its own ring and knows nothing of the others, so files in
// overlapping windows must not be resident together.
ResCategoryWindow MakeWindow(std::int32_t category) {
    struct Row {
        std::uint64_t cpuOffset, cpuSize, gpuOffset, gpuSize;
    };
    static constexpr Row kFixed[] = {
        {0x0, 0x8C0000, 0x0, 0x2000000},
        {0x8C0000, 0x800000, 0x2000000, 0x4000000},
        {0x10C0000, 0x1400000, 0x6000000, 0x4000000},
        {0x24C0000, 0xC00000, 0xA000000, 0x3000000},
        {0x30C0000, 0x2B0000, 0, 0},
        {0x3370000, 0x40000, 0, 0},
        {0x33B0000, 0x4800000, 0xD000000, 0x10000000},
        {0x7BB0000, 0x42800000, 0x1D000000, 0x14000000},
        {0x7BB0000, 0xEE00000, 0x1D000000, 0x4000000},
    };
    static constexpr Row kTail[] = {
        {0x169B0000, 0x200000, 0x30600000, 0x400000}, {0x16BB0000, 0x80000, 0x30A00000, 0x80000},
        {0x16C30000, 0x80000, 0x30A80000, 0x80000},   {0x16CB0000, 0x200000, 0x30B00000, 0x400000},
        {0x16EB0000, 0x80000, 0x30F00000, 0x80000},   {0x16F30000, 0x80000, 0x30F80000, 0x80000},
        {0x169B0000, 0x100000, 0x21000000, 0x800000}, {0x16AB0000, 0x100000, 0x21800000, 0x800000},
        {0x16BB0000, 0x100000, 0x22000000, 0x800000},
    };
    static constexpr Row kPart[] = {
        {0x0, 0x20000, 0x0, 0x800000},           {0x20000, 0x24000, 0x800000, 0x200000},
        {0x44000, 0x24000, 0xA00000, 0x200000},  {0x68000, 0x24000, 0xC00000, 0xD00000},
        {0x8C000, 0x24000, 0x1900000, 0xD00000}, {0xB0000, 0x8000, 0x2600000, 0x200000},
        {0xB8000, 0x8000, 0x2800000, 0x80000},   {0xC0000, 0x8000, 0x2880000, 0x200000},
        {0xC8000, 0x8000, 0x2A80000, 0x80000},
    };
    // An unknown category yields a window of size zero, in which nothing fits.
    if (category < 0 || category >= CResManager::kCategoryCount) {
        return {};
    }
    if (category < 9) {
        const Row& row = kFixed[category];
        return {row.cpuOffset, row.cpuSize, row.gpuOffset, row.gpuSize};
    }
    if (category >= 114) {
        const Row& row = kTail[category - 114];
        return {row.cpuOffset, row.cpuSize, row.gpuOffset, row.gpuSize};
    }
    // Category 32 gives 23 / 21 = group 1 and part 2. Its CPU offset is 0x169B0000 + 0x22C000 +
    // 0x44000 = 0x16C20000, and its GPU offset is 0x21000000 + 0x3290000 + 0xA00000 = 0x24C90000.
    const std::uint64_t group = static_cast<std::uint64_t>(category - 9) / 21;
    const std::int32_t part = (category - 9) % 21;
    Row row{};
    if (part < 9) {
        row = kPart[part];
    } else if (part <= 18) {
        // Parts 9 to 18 are ten equal slots. Part 12 has k = 3, so its CPU offset within the group
        // is 0xD0000 + 0x3C000 = 0x10C000.
        const auto k = static_cast<std::uint64_t>(part - 9);
        row = {0xD0000 + 0x14000 * k, 0x14000, 0x2B00000 + 0x78000 * k, 0x78000};
    } else if (part == 19) {
        row = {0x198000, 0x14000, 0x2FB0000, 0x2E0000};
    } else {
        row = {0x1AC000, 0x80000, 0x3290000, 0x80000};
    }
    return {0x169B0000 + 0x22C000 * group + row.cpuOffset, row.cpuSize,
            0x21000000 + 0x3290000 * group + row.gpuOffset, row.gpuSize};
}

// Returns null for an id out of range and for any id before MakeBuffer or after Exit. The public
// accessors lean on this and answer with null, zero or false.
sResWrk* Record(FileId id) {
    if (g_res.records == nullptr || id < 0 || id >= CResManager::kRecordCount) {
        return nullptr;
    }
    return &g_res.records[id];
}

// Overwrites the ring links without unlinking, so the record must already be out of all three
// rings. The flags are stored last, so a reader that sees kResFree through an acquire load also
// sees the cleared fields. m_id is a real file id only from AllocWorkBuffer until FreeData.
void ClearRecord(sResWrk& record, std::int32_t id) {
    record.m_id = id;
    record.m_size = 0;
    record.m_category = -1;
    record.m_placement = 0;
    record.m_cacheData = nullptr;
    record.m_data = nullptr;
    record.m_dataSize = 0;
    for (std::int32_t k = 0; k < kResObjectKinds; ++k) {
        record.m_names[k] = nullptr;
        record.m_nameCounts[k] = 0;
        record.m_objects[k] = nullptr;
        record.m_counts[k] = 0;
    }
    record.m_type = 0;
    record.m_packed = 0;
    record.m_language = -1;
    record.m_fileSize = 0;
    record.m_cpuUsed = record.m_gpuUsed = record.m_cpuSize = record.m_gpuSize = 0;
    record.m_cpuBlock = record.m_gpuBlock = nullptr;
    record.m_cpuPrev = record.m_cpuNext = record.m_gpuPrev = record.m_gpuNext = nullptr;
    record.m_cachePrev = record.m_cacheNext = nullptr;
    record.m_flags.store(kResFree, std::memory_order_release);
}

// The links are passed as member pointers, so one routine serves the cache, CPU and GPU rings. The
// head stays where it is, and the new record becomes head->prev, the place where the allocators
// look for the last block.
void RingInsertLast(sResWrk*& first, sResWrk* record, Link prev, Link next) {
    if (first == nullptr) {
        first = record;
        record->*prev = record;
        record->*next = record;
        return;
    }
    sResWrk* last = first->*prev;
    record->*prev = last;
    record->*next = first;
    last->*next = record;
    first->*prev = record;
}

void RingRemove(sResWrk*& first, sResWrk* record, Link prev, Link next) {
    // A null link means the record is not in this ring. ReleaseBlocks can therefore try both
    // window rings without knowing which blocks the file had.
    if (record->*next == nullptr) {
        return;
    }
    if (record->*next == record) {
        first = nullptr;
    } else {
        (record->*prev)->*next = record->*next;
        (record->*next)->*prev = record->*prev;
        // When the head leaves, the next oldest member takes over, so the order of placement is
        // kept.
        if (first == record) {
            first = record->*next;
        }
    }
    record->*prev = nullptr;
    record->*next = nullptr;
}

// m_size was already rounded to 16 by AllocWorkBuffer, so the next file starts aligned.
std::uint8_t* CacheEnd(const sResWrk* record) {
    return record->m_cacheData + record->m_size;
}

// A record can own a CPU block and a data copy in the same window, and the later end counts. An
// m_cpuSize of 0x25 ends 0x30 past its start. The result is null when the record has neither.
std::uint8_t* CpuEnd(const sResWrk* record) {
    std::uint8_t* end = nullptr;
    if (record->m_cpuBlock != nullptr) {
        end = record->m_cpuBlock + Round(record->m_cpuSize, 16);
    }
    if (record->m_data != nullptr) {
        end = std::max(end, static_cast<std::uint8_t*>(record->m_data) + Round(record->m_dataSize, 16));
    }
    return end;
}

std::uint8_t* GpuEnd(const sResWrk* record) {
    return record->m_gpuBlock + Round(record->m_gpuSize, 256);
}

// Bytes that are read but not yet built must stay, because RegisterData builds from them. A built
// file or a cancelled request can give them up.
bool Evictable(std::uint32_t flags) {
    return (flags & (kResBuilt | kResCancelled)) != 0;
}

// kData is the plain copy of a file's bytes. It shares the CPU window and the CPU ring with kCpu.
enum class Place { kCpu, kGpu, kData };

// Places the record's CPU block, GPU block or data copy of `size` bytes: in its category window (linking
// the record into the window's ring) or from the heap without a category. The pointer and its size are
// stored under the ring lock, because the next placement in the window reads them. Null when it does
// not fit; nothing is linked then.
void* PlaceBlock(sResWrk& record, std::uint64_t size, Place what) {
    if (size == 0) {
        return nullptr;
    }
    const bool gpu = what == Place::kGpu;
    // Writes the record's fields only for a real address, so a failed heap allocation leaves the
    // record as it was.
    auto store = [&record, what, size](void* address) {
        if (address == nullptr) {
            return address;
        }
        if (what == Place::kCpu) {
            record.m_cpuBlock = static_cast<std::uint8_t*>(address);
            record.m_cpuSize = size;
        } else if (what == Place::kGpu) {
            record.m_gpuBlock = static_cast<std::uint8_t*>(address);
            record.m_gpuSize = size;
        } else {
            record.m_data = address;
            record.m_dataSize = size;
        }
        return address;
    };
    Vyxlib::CMutexGuard guard(g_res.ringLock);
    const std::int32_t category = record.m_category;
    // Without a category the block comes from the heap. ReleaseBlocks applies the same test to
    // decide between freeing and unlinking, so the category must stay the same while blocks are
    // placed.
    if (category < 0 || category >= CResManager::kCategoryCount) {
        return store(gpu ? MemoryCtrl::AllocAlign(MemoryRegion::kResourceVram, 256, Round(size, 256))
                         : MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, Round(size, 16)));
    }
    const ResCategoryWindow window = CResManager::GetCategoryWindow(category);
    const std::uint64_t offset = gpu ? window.m_gpuOffset : window.m_cpuOffset;
    // With a CPU block of 0x1000000 bytes, category 1 at offset 0x8C0000 keeps 0x740000 of its
    // 0x800000 bytes.
    const std::uint64_t blockSize = gpu ? g_res.gpuBlockSize : g_res.cpuBlockSize;
    // A block smaller than the table's (a reduced memory set-up) cuts the windows that pass its end.
    const std::uint64_t windowSize =
        offset >= blockSize ? 0 : std::min(gpu ? window.m_gpuSize : window.m_cpuSize, blockSize - offset);
    if (windowSize == 0) {
        return nullptr;
    }
    std::uint8_t* base = (gpu ? g_res.gpuBlock : g_res.cpuBlock) + offset;
    sResWrk*& first = gpu ? g_res.gpuFirst[static_cast<std::size_t>(category)]
                          : g_res.cpuFirst[static_cast<std::size_t>(category)];
    std::uint8_t* address = base;
    // A placement above zero is a fixed byte offset from the window's start. Zero does not mean
    // the start: it means behind the last member.
    if (record.m_placement > 0) {
        address = base + record.m_placement;
    } else if (first != nullptr) {
        // Looks at the end of the last member alone, so holes further down stay unused until
        // CompactCategory closes them. If this record is itself last, because its CPU block was
        // placed a moment ago, the data copy lands right behind that block.
        const sResWrk* last = first->*(gpu ? &sResWrk::m_gpuPrev : &sResWrk::m_cpuPrev);
        address = gpu ? GpuEnd(last) : CpuEnd(last);
    }
    const std::uint64_t rounded = Round(size, gpu ? 256 : 16);
    // The first test keeps the unsigned difference from wrapping when the address lies below the
    // window.
    if (address < base || static_cast<std::uint64_t>(address - base) + rounded > windowSize) {
        DebugPrint(
            "CResManager::AllocCategoryData: file %d needs 0x%llx bytes past the %s window of category %d\n",
            record.m_id, static_cast<unsigned long long>(rounded), gpu ? "GPU" : "CPU", category);
        return nullptr;
    }
    const Link prev = gpu ? &sResWrk::m_gpuPrev : &sResWrk::m_cpuPrev;
    const Link next = gpu ? &sResWrk::m_gpuNext : &sResWrk::m_cpuNext;
    // A record that already holds a CPU block is linked, and its data copy must not enter the ring
    // a second time.
    if (record.*next == nullptr) {
        RingInsertLast(first, &record, prev, next);
    }
    return store(address);
}

// In a window the space is not returned anywhere: unlinking is enough, since the allocator looks
// at ring members only. The block pointers stay set until ClearRecord, so this has to run before
// it, while m_category is still known.
void ReleaseBlocks(sResWrk& record) {
    if (record.m_category >= 0 && record.m_category < CResManager::kCategoryCount) {
        Vyxlib::CMutexGuard guard(g_res.ringLock);
        const auto category = static_cast<std::size_t>(record.m_category);
        RingRemove(g_res.cpuFirst[category], &record, &sResWrk::m_cpuPrev, &sResWrk::m_cpuNext);
        RingRemove(g_res.gpuFirst[category], &record, &sResWrk::m_gpuPrev, &sResWrk::m_gpuNext);
        return;
    }
    MemoryCtrl::Free(MemoryRegion::kResourceCpu, record.m_data);
    MemoryCtrl::Free(MemoryRegion::kResourceCpu, record.m_cpuBlock);
    MemoryCtrl::Free(MemoryRegion::kResourceVram, record.m_gpuBlock);
}

// Walks a block once to size it (`sizing`) or to build its objects into the record's blocks.
class BlockBuild {
public:
    BlockBuild(sResWrk& record, bool sizing) : m_record(record), m_sizing(sizing) {}

    // Totals of the sizing walk, with each piece rounded before it is added: 48 and 100 CPU bytes
    // make 48 + 112 = 160. The build must ask for the same pieces, or it runs out of the block
    // placed from these totals.
    std::uint64_t m_cpu = 0;
    std::uint64_t m_gpu = 0;
    std::uint64_t m_data = 0;

    // Picks the path for a block by its kind. Kinds without a registered builder are passed over
    // without failing the file. A container inside a container is ignored, so the recursion goes
    // one level deep at most.
    void Block(std::uint8_t* block, std::uint64_t size, bool nested) {
        const std::int32_t kind = Vyxlib::GetBinBlockType(block);
        if (kind < 0 || kind >= kBlockKinds) {
            return;
        }
        if (kind == Vyxlib::kBinContainer) {
            if (!nested) {
                Container(block);
            }
            return;
        }
        if (kind == Vyxlib::kBinRaw) {
            // Standalone: the first entry of the first section; inside a container: the whole sub-block.
            if (nested) {
                Raw(block, size);
            } else {
                auto* list =
                    static_cast<std::uint8_t*>(Vyxlib::GetBinBlock(block, Vyxlib::GetBinBlockId(block, 0)));
                Raw(static_cast<std::uint8_t*>(Vyxlib::GetBinListEntry(list, 0)),
                    Vyxlib::GetBinListEntrySize(list, 0));
            }
            return;
        }
        const CResBuilder& builder = g_res.builders[static_cast<std::size_t>(kind)];
        if (builder.m_construct == nullptr) {
            return;
        }
        auto* list = static_cast<std::uint8_t*>(Vyxlib::GetBinBlock(block, kind));
        if (list == nullptr || Vyxlib::GetBinListCount(list) <= 0 || list == block) {
            return;
        }
        if (IsPackKind(kind)) {
            Packs(kind, builder, list);
        } else {
            Objects(kind, builder, list);
        }
    }

private:
    // In the sizing walk this adds up and returns null, and in the build it hands out the next
    // piece of the CPU block. Callers must therefore read null as normal while sizing and as no
    // room while building. The limit also matters for a rebuild, which reuses a block of an
    // earlier size.
    void* TakeCpu(std::uint64_t size) {
        const std::uint64_t rounded = Round(size, 16);
        if (m_sizing) {
            m_cpu += rounded;
            return nullptr;
        }
        if (m_record.m_cpuBlock == nullptr || m_record.m_cpuUsed + rounded > m_record.m_cpuSize) {
            return nullptr;
        }
        void* address = m_record.m_cpuBlock + m_record.m_cpuUsed;
        m_record.m_cpuUsed += rounded;
        return address;
    }

    // Works like TakeCpu in steps of 256 bytes, and a request for zero bytes returns null in the
    // build as well.
    void* TakeGpu(std::uint64_t size) {
        const std::uint64_t rounded = Round(size, 256);
        if (m_sizing) {
            m_gpu += rounded;
            return nullptr;
        }
        if (size == 0 || m_record.m_gpuBlock == nullptr ||
            m_record.m_gpuUsed + rounded > m_record.m_gpuSize) {
            return nullptr;
        }
        void* address = m_record.m_gpuBlock + m_record.m_gpuUsed;
        m_record.m_gpuUsed += rounded;
        return address;
    }

    void Container(std::uint8_t* block) {
        auto* list = static_cast<std::uint8_t*>(Vyxlib::GetBinBlock(block, 0));
        if (list == nullptr || list == block) {
            return;
        }
        const std::int32_t count = Vyxlib::GetBinListCount(list);
        for (std::int32_t i = 0; i < count; ++i) {
            auto* sub = static_cast<std::uint8_t*>(Vyxlib::GetBinListEntry(list, i));
            const std::uint32_t subSize = Vyxlib::GetBinListEntrySize(list, i);
            // A damaged or empty entry is skipped, and the other entries of the container are
            // still built.
            if (sub == nullptr || !Vyxlib::IsBinBlockValid(sub, subSize) ||
                Vyxlib::GetBinBlockCount(sub) == 0) {
                continue;
            }
            Block(sub, subSize, true);
        }
    }

    void Raw(const std::uint8_t* bytes, std::uint64_t size) {
        if (bytes == nullptr || size == 0 || m_rawSeen) {
            return;
        }
        // A record has one data copy, so the first raw block found in a walk wins and later ones
        // are ignored.
        m_rawSeen = true;
        if (m_sizing) {
            m_data = size;
            return;
        }
        // After a compaction the copy already has its place and is refilled there, since
        // DestructData cleared it. A copy of another size is left unfilled.
        if (m_record.m_data == nullptr) {
            PlaceBlock(m_record, size, Place::kData);
        }
        if (m_record.m_data != nullptr && m_record.m_dataSize == size) {
            std::memcpy(m_record.m_data, bytes, size);
        }
    }

    // One name table array and one object array per kind and record: a second block of a kind that a
    // container already built is skipped.
    bool HasKind(std::int32_t objectKind) const {
        // Nothing is set during the sizing walk, so a kind that occurs twice is counted twice
        // there but built once. The block is then larger than needed, not smaller.
        return m_record.m_names[objectKind] != nullptr || m_record.m_objects[objectKind] != nullptr;
    }

    void* TakeNameTables(std::int32_t objectKind, std::int32_t count) {
        void* tables = TakeCpu(kNameTableBytes * static_cast<std::uint64_t>(count));
        if (tables == nullptr) {
            return nullptr;
        }
        m_record.m_names[objectKind] = static_cast<CCsvManager*>(tables);
        // The record counts in 16 bits, which is why Objects and Packs turn away more than
        // INT16_MAX entries first.
        m_record.m_nameCounts[objectKind] = static_cast<std::int16_t>(count);
        return tables;
    }

    static void SetNames(void* tables, std::int32_t index, void* text, std::uint32_t size) {
        // The table is constructed even when there is no text, because DestructData runs Exit and
        // the destructor on every slot that m_nameCounts covers.
        auto* table =
            new (static_cast<std::uint8_t*>(tables) + kNameTableBytes * static_cast<std::uint64_t>(index))
                CCsvManager();
        if (text != nullptr) {
            table->SetData(static_cast<const char*>(text), size);
        }
    }

    // Takes all objects of a kind as one array and initialises every element before any is filled.
    // DestructData can then destroy the whole array, including elements whose data was absent or
    // refused. The array is rounded as a whole, so neighbours lie exactly m_objectSize apart, as
    // ObjectAt expects.
    std::uint8_t* TakeObjects(std::int32_t objectKind, const CResBuilder& builder, std::int32_t count) {
        auto* objects = static_cast<std::uint8_t*>(
            TakeCpu(static_cast<std::uint64_t>(builder.m_objectSize) * static_cast<std::uint64_t>(count)));
        if (objects == nullptr) {
            return nullptr;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            if (builder.m_init != nullptr) {
                builder.m_init(objects + static_cast<std::uint64_t>(builder.m_objectSize) *
                                             static_cast<std::uint64_t>(i));
            }
        }
        m_record.m_objects[objectKind] = objects;
        m_record.m_counts[objectKind] = static_cast<std::int16_t>(count);
        return objects;
    }

    // Sizes one object's extra memory and, in the build, constructs the object with it. An object
    // that needs 100 CPU and 300 GPU bytes takes 112 and 512. A size of zero passes null to
    // m_construct, which is not a failure. If a needed piece does not fit, the object stays as
    // m_init left it.
    void One(const CResBuilder& builder, std::uint8_t* object, void* data, std::uint32_t size) {
        std::uint64_t cpu = 0;
        std::uint64_t gpu = 0;
        if (builder.m_calcSize != nullptr) {
            builder.m_calcSize(data, size, &cpu, &gpu);
        }
        void* cpuAddress = cpu > 0 ? TakeCpu(cpu) : nullptr;
        void* gpuAddress = gpu > 0 ? TakeGpu(gpu) : nullptr;
        if (m_sizing || (cpu > 0 && cpuAddress == nullptr) || (gpu > 0 && gpuAddress == nullptr)) {
            return;
        }
        builder.m_construct(object, data, size, cpuAddress, gpuAddress);
    }

    // Entry 0 names the objects; entries 1 .. m-1 are the objects.
    void Objects(std::int32_t kind, const CResBuilder& builder, std::uint8_t* list) {
        const std::int32_t objectKind = ObjectKindOf(kind);
        // Entry 0 is the name text, so a list of five entries holds four objects.
        const std::int32_t count = Vyxlib::GetBinListCount(list) - 1;
        if (HasKind(objectKind) || count > INT16_MAX) {
            return;
        }
        void* tables = TakeNameTables(objectKind, 1);
        std::uint8_t* objects = TakeObjects(objectKind, builder, count);
        // Both are null by design in the sizing walk, and only in the build does null mean that
        // the block was too small.
        if (!m_sizing && (tables == nullptr || objects == nullptr)) {
            return;
        }
        if (tables != nullptr) {
            SetNames(tables, 0, Vyxlib::GetBinListEntry(list, 0), Vyxlib::GetBinListEntrySize(list, 0));
        }
        for (std::int32_t i = 0; i < count; ++i) {
            void* entry = Vyxlib::GetBinListEntry(list, i + 1);
            // An absent entry leaves its slot in the initial state, so the objects behind it keep
            // their positions.
            if (entry != nullptr) {
                One(builder,
                    objects == nullptr ? nullptr
                                       : objects + static_cast<std::uint64_t>(builder.m_objectSize) *
                                                       static_cast<std::uint64_t>(i),
                    entry, Vyxlib::GetBinListEntrySize(list, i + 1));
            }
        }
    }

    // Each entry is a sub-block whose section 0 holds a name text and one object's data.
    void Packs(std::int32_t kind, const CResBuilder& builder, std::uint8_t* list) {
        const std::int32_t objectKind = ObjectKindOf(kind);
        const std::int32_t count = Vyxlib::GetBinListCount(list);
        if (HasKind(objectKind) || count > INT16_MAX) {
            return;
        }
        // One name table per sub-block, so the table number FindNameIn reports for a pack is also
        // the number of the texture.
        void* tables = TakeNameTables(objectKind, count);
        std::uint8_t* objects = TakeObjects(objectKind, builder, count);
        if (!m_sizing && (tables == nullptr || objects == nullptr)) {
            return;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            auto* sub = static_cast<std::uint8_t*>(Vyxlib::GetBinListEntry(list, i));
            const std::uint32_t subSize = Vyxlib::GetBinListEntrySize(list, i);
            void* inner = nullptr;
            if (sub != nullptr && Vyxlib::IsBinBlockValid(sub, subSize)) {
                inner = Vyxlib::GetBinBlock(sub, 0);
                inner = inner == sub ? nullptr : inner;
            }
            if (tables != nullptr) {
                SetNames(tables, i, Vyxlib::GetBinListEntry(inner, 0), Vyxlib::GetBinListEntrySize(inner, 0));
            }
            void* data = Vyxlib::GetBinListEntry(inner, 1);
            // A sub-block without object data still has its name table and an initialised object,
            // which keeps tables and objects in step.
            if (data != nullptr) {
                One(builder,
                    objects == nullptr ? nullptr
                                       : objects + static_cast<std::uint64_t>(builder.m_objectSize) *
                                                       static_cast<std::uint64_t>(i),
                    data, Vyxlib::GetBinListEntrySize(inner, 1));
            }
        }
    }

    sResWrk& m_record;
    bool m_sizing;
    bool m_rawSeen = false;
};

// False when the block is refused (nothing or not all of it built); the reason is on the log.
bool BuildBlockFile(sResWrk& record, std::uint8_t* bytes, std::uint64_t size) {
    // Must come before the walks, which read kinds, lists and entry sizes straight from these
    // bytes.
    if (!Vyxlib::IsBinBlockValid(bytes, size)) {
        DebugPrint("CResManager::RegisterData: file %d is not a valid block\n", record.m_id);
        return false;
    }
    // The whole file is measured first because a record gets a single CPU block and a single GPU
    // block, each placed in one piece.
    BlockBuild sizing(record, true);
    sizing.Block(bytes, size, false);
    // Sizing fills nothing, but it walked the kinds: start the build from clean arrays.
    for (std::int32_t k = 0; k < kResObjectKinds; ++k) {
        record.m_names[k] = nullptr;
        record.m_nameCounts[k] = 0;
        record.m_objects[k] = nullptr;
        record.m_counts[k] = 0;
    }
    // A rebuild after compaction reuses the moved blocks.
    if (sizing.m_cpu > 0 && record.m_cpuBlock == nullptr) {
        PlaceBlock(record, sizing.m_cpu, Place::kCpu);
    }
    if (sizing.m_gpu > 0 && record.m_gpuBlock == nullptr) {
        PlaceBlock(record, sizing.m_gpu, Place::kGpu);
    }
    // The build takes its pieces from the start of the blocks, also when they were filled before.
    record.m_cpuUsed = 0;
    record.m_gpuUsed = 0;
    if ((sizing.m_cpu > 0 && record.m_cpuBlock == nullptr) ||
        (sizing.m_gpu > 0 && record.m_gpuBlock == nullptr)) {
        DebugPrint("CResManager::RegisterData: no room for the blocks of file %d; nothing built\n",
                   record.m_id);
        return false;
    }
    BlockBuild build(record, false);
    build.Block(bytes, size, false);
    return true;
}

bool BuildPlainFile(sResWrk& record, const std::uint8_t* bytes, std::uint64_t size) {
    if (record.m_data == nullptr) {
        PlaceBlock(record, size, Place::kData);
    }
    // An empty file gets no block, since PlaceBlock returns null for size zero, yet it counts as
    // built. A file with bytes is refused when no copy could be placed or when an earlier copy has
    // another size.
    if (record.m_data == nullptr || record.m_dataSize != size) {
        if (size > 0) {
            DebugPrint("CResManager::RegisterData: no room for the data of file %d\n", record.m_id);
            return false;
        }
        return true;
    }
    std::memcpy(record.m_data, bytes, size);
    return true;
}

// Tests the built flag with acquire before it reads counts and pointers. This pairs with the
// release at the end of RegisterData, so a reader without the lock does not meet a half-built
// array. With a stride of 0x60, object 2 lies 0xC0 bytes in. The caller's T must be the type the
// kind's builder creates.
template <typename T> T* ObjectAt(FileId id, std::int32_t kind, std::int32_t n) {
    const sResWrk* record = Record(id);
    if (record == nullptr || (record->m_flags.load(std::memory_order_acquire) & kResBuilt) == 0 || n < 0 ||
        n >= record->m_counts[kind] || record->m_objects[kind] == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<T*>(record->m_objects[kind] +
                                static_cast<std::uint64_t>(g_res.strides[static_cast<std::size_t>(kind)]) *
                                    static_cast<std::uint64_t>(n));
}

// Uses the same built test as ObjectAt. Slots are 48 bytes, so table 3 starts 144 bytes in.
const CCsvManager* NameTable(FileId id, std::int32_t kind, std::int32_t table) {
    const sResWrk* record = Record(id);
    if (record == nullptr || (record->m_flags.load(std::memory_order_acquire) & kResBuilt) == 0 ||
        table < 0 || table >= record->m_nameCounts[kind] || record->m_names[kind] == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const CCsvManager*>(reinterpret_cast<const std::uint8_t*>(record->m_names[kind]) +
                                                kNameTableBytes * static_cast<std::uint64_t>(table));
}

// Searches table 0, which covers the whole file for kinds built by Objects. Texture packs have a
// table per sub-block and are searched through FindName.
std::int32_t IndexIn(FileId id, std::int32_t kind, const char* name) {
    const CCsvManager* table = NameTable(id, kind, 0);
    return table == nullptr ? -1 : table->GetIndex(name);
}

bool NameOf(char* buffer, std::uint32_t length, FileId id, std::int32_t kind, std::int32_t n) {
    const CCsvManager* table = NameTable(id, kind, 0);
    const char* name = table == nullptr ? nullptr : table->GetString(n);
    if (name == nullptr || buffer == nullptr || length == 0) {
        return false;
    }
    // strncpy writes no terminator when the name fills the buffer, so the last byte is set by
    // hand. With a length of 8, "background" becomes "backgro".
    std::strncpy(buffer, name, length);
    buffer[length - 1] = '\0';
    return true;
}

} // namespace

ResCategoryWindow CResManager::GetCategoryWindow(std::int32_t category) {
    return MakeWindow(category);
}

// A second call tears the first set-up down. The result is false when the cache or one of the
// blocks is absent, but the record table exists by then: IsReady already answers true, and Exit is
// still needed to free the table.
bool CResManager::MakeBuffer(std::uint64_t cacheSize) {
    if (g_res.records != nullptr) {
        Exit();
    }
    void* table = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, sizeof(sResWrk) * kRecordCount);
    if (table == nullptr) {
        DebugPrint("CResManager::MakeBuffer: no record table\n");
        return false;
    }
    g_res.records = static_cast<sResWrk*>(table);
    // The engine's kinds; the game registers its own (and tests theirs) after this.
    Vyxlib::RegisterEngineBuilders();
    for (std::int32_t id = 0; id < kRecordCount; ++id) {
        // The table is raw memory, so each record is constructed in place before its atomic flags
        // are stored to.
        ClearRecord(*new (&g_res.records[id]) sResWrk, -1);
    }
    // The memory regions hand out the blocks cleared; releases clear what they free.
    g_res.cacheBase = static_cast<std::uint8_t*>(MemoryCtrl::GetCacheBase());
    // The cache may be smaller than the caller asked for, and GetCacheSize tells the size in
    // force.
    g_res.cacheSize = g_res.cacheBase == nullptr ? 0 : std::min(cacheSize, MemoryCtrl::GetCacheSize());
    g_res.cpuBlock = static_cast<std::uint8_t*>(MemoryCtrl::GetCpuBlockBase());
    g_res.cpuBlockSize = g_res.cpuBlock == nullptr ? 0 : MemoryCtrl::GetCpuBlockSize();
    g_res.gpuBlock = static_cast<std::uint8_t*>(MemoryCtrl::GetGpuBlockBase());
    g_res.gpuBlockSize = g_res.gpuBlock == nullptr ? 0 : MemoryCtrl::GetGpuBlockSize();
    g_res.cacheOldest = nullptr;
    g_res.cpuFirst.fill(nullptr);
    g_res.gpuFirst.fill(nullptr);
    g_res.compactBit.fill(true);
    g_res.cacheFull = false;
    g_res.maxRuv = 0;
    return g_res.cacheBase != nullptr && g_res.cpuBlock != nullptr && g_res.gpuBlock != nullptr;
}

// FreeData goes first, while the records and the builders' destructors can still be reached; only
// then are the records destroyed and their table freed. The load and deploy threads must be
// finished with the records before this runs.
void CResManager::Exit() {
    if (g_res.records == nullptr) {
        return;
    }
    for (FileId id = 0; id < kRecordCount; ++id) {
        FreeData(id);
    }
    for (FileId id = 0; id < kRecordCount; ++id) {
        g_res.records[id].~sResWrk();
    }
    MemoryCtrl::Free(MemoryRegion::kGameCpu, g_res.records);
    g_res.records = nullptr;
    g_res.cpuBlock = nullptr;
    g_res.cpuBlockSize = 0;
    g_res.gpuBlock = nullptr;
    g_res.gpuBlockSize = 0;
    g_res.cacheBase = nullptr;
    g_res.cacheSize = 0;
    g_res.cacheOldest = nullptr;
}

bool CResManager::IsReady() {
    return g_res.records != nullptr;
}

void CResManager::RegisterBuilder(std::int32_t kind, const CResBuilder& builder) {
    const std::int32_t objectKind = ObjectKindOf(kind);
    if (objectKind < 0) {
        return;
    }
    g_res.builders[static_cast<std::size_t>(kind)] = builder;
    // The stride belongs to the object kind. A new builder with another object size would shift
    // every index in files already built, so register before loading.
    g_res.strides[static_cast<std::size_t>(objectKind)] = builder.m_objectSize;
}

// Free the files of this kind beforehand: DestructData finds the destructor through this table and
// passes over the objects once the entry is empty.
void CResManager::UnregisterBuilder(std::int32_t kind) {
    if (ObjectKindOf(kind) >= 0) {
        g_res.builders[static_cast<std::size_t>(kind)] = {};
    }
}

void* CResManager::AllocWorkBuffer(FileId id, std::uint32_t size, std::int32_t category, std::uint8_t type,
                                   std::uint32_t placement) {
    sResWrk* record = Record(id);
    if (record == nullptr || g_res.cacheBase == nullptr) {
        return nullptr;
    }
    Vyxlib::CMutexGuard guard(g_res.ringLock);
    // A record that still has cached bytes keeps its buffer and its old fields, and the new size,
    // category and placement are not applied.
    if (record->m_cacheData != nullptr) {
        return record->m_cacheData;
    }
    // Rounds to 16 with a minimum of 16, so 100 becomes 112 and an empty file still gets a place
    // of its own.
    const std::uint64_t rounded = std::max<std::uint64_t>(Round(size, 16), 16);
    // Evaluated afresh each time, because FreeCache can remove or move the newest member.
    auto candidate = [] {
        return g_res.cacheOldest == nullptr ? g_res.cacheBase : CacheEnd(g_res.cacheOldest->m_cachePrev);
    };
    if (static_cast<std::uint64_t>(candidate() - g_res.cacheBase) + rounded > g_res.cacheSize) {
        FreeCache(rounded);
        if (static_cast<std::uint64_t>(candidate() - g_res.cacheBase) + rounded > g_res.cacheSize) {
            // Tells the loader to wait: retrying helps once another file has been built or freed.
            g_res.cacheFull = true;
            DebugPrint("CResManager::AllocWorkBuffer: cache full for file %d (0x%llx bytes)\n", id,
                       static_cast<unsigned long long>(rounded));
            return nullptr;
        }
    }
    std::uint8_t* address = candidate();
    std::memset(address, 0, rounded);
    // Set before the lock is released, together with m_size below, since the next placement
    // computes its address from both.
    record->m_cacheData = address;
    RingInsertLast(g_res.cacheOldest, record, &sResWrk::m_cachePrev, &sResWrk::m_cacheNext);
    record->m_id = id;
    record->m_size = static_cast<std::uint32_t>(rounded);
    // The exact length goes to the builders, while m_size is the rounded room in the cache: 100
    // against 112.
    record->m_fileSize = size;
    record->m_type = type;
    record->m_category = category;
    record->m_placement = placement;
    // Remembers the language of the path as it is now, so that a later change of language can be
    // noticed.
    record->m_language = CFileNameInfo::GetPathLanguage(id);
    DebugPrint("0x%lx / %.3f MiB\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address)),
               static_cast<double>(address - g_res.cacheBase) / (1024.0 * 1024.0));
    return address;
}

// Gives back the buffer of a read that did not complete. Once kResRead or kResBuilt is set the
// bytes are left alone, and FreeCache or FreeData disposes of them.
void CResManager::DropWorkBuffer(FileId id) {
    sResWrk* record = Record(id);
    if (record == nullptr) {
        return;
    }
    Vyxlib::CMutexGuard guard(g_res.ringLock);
    if ((record->m_flags.load(std::memory_order_acquire) & (kResRead | kResBuilt)) != 0 ||
        record->m_cacheData == nullptr) {
        return;
    }
    RingRemove(g_res.cacheOldest, record, &sResWrk::m_cachePrev, &sResWrk::m_cacheNext);
    std::memset(record->m_cacheData, 0, record->m_size);
    record->m_cacheData = nullptr;
}

std::uint64_t CResManager::GetCacheSize() {
    return g_res.cacheSize;
}

void CResManager::LoadEnd(FileId id) {
    sResWrk* record = Record(id);
    if (record == nullptr) {
        return;
    }
    // Resets m_packed, so RegisterData takes the unpacked path unless the field is set again after
    // this call.
    record->m_packed = 0;
    record->m_flags.fetch_and(~(kResFree | kResCancelled | kResRequeued), std::memory_order_acq_rel);
    // Publishes the cached bytes: RegisterData loads the flags with acquire and then reads what
    // the load thread wrote.
    record->m_flags.fetch_or(kResRead | kResDeployPending, std::memory_order_acq_rel);
}

namespace {

// Type 0 is parsed as a block with objects, and every other type is copied as plain data.
bool BuildFile(sResWrk& record, std::uint8_t* bytes, std::uint64_t size) {
    return record.m_type == 0 ? BuildBlockFile(record, bytes, size) : BuildPlainFile(record, bytes, size);
}

// Packed images are unpacked into a RESOURCE_CPU block for the build, one at a time.
bool BuildPackedFile(sResWrk& record) {
    // Held through the build, so there is at most one unpacked image in the heap at a time.
    Vyxlib::CMutexGuard guard(g_res.unpackLock);
    const std::int32_t unpackedSize = CUnCompress::GetSize(record.m_cacheData, record.m_fileSize);
    // A negative size counts as zero, which skips the allocation and ends in the failure branch.
    const auto size = static_cast<std::uint64_t>(unpackedSize < 0 ? 0 : unpackedSize);
    void* unpacked = size > 0 ? MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, size) : nullptr;
    bool built = false;
    if (unpacked == nullptr ||
        CUnCompress::ReqestLZSS(record.m_cacheData, record.m_fileSize, unpacked, size) < 0) {
        DebugPrint("CResManager::RegisterData: packed file %d did not unpack\n", record.m_id);
    } else {
        built = BuildFile(record, static_cast<std::uint8_t*>(unpacked), size);
    }
    MemoryCtrl::Free(MemoryRegion::kResourceCpu, unpacked);
    return built;
}

} // namespace

namespace {
// One value per thread, because the deploy thread and a compacting caller may build different
// files at the same time. It is -1 outside a build.
thread_local FileId t_buildingFile = -1;
} // namespace

FileId CResManager::GetBuildingFile() {
    return t_buildingFile;
}

// Builds a file from its cached bytes and marks it built, even when the build fails. A refused
// file also gets kResBuilt, so that callers polling IsBuilt do not wait forever, and kResRefused
// tells the two outcomes apart. Nothing happens for a file that is already built, not yet read or
// without cached bytes.
void CResManager::RegisterData(FileId id) {
    sResWrk* record = Record(id);
    if (record == nullptr) {
        return;
    }
    const std::uint32_t flags = record->m_flags.load(std::memory_order_acquire);
    if ((flags & kResBuilt) != 0 || (flags & kResRead) == 0 || record->m_cacheData == nullptr) {
        return;
    }
    t_buildingFile = id;
    const bool built = record->m_packed != 0 ? BuildPackedFile(*record)
                                             : BuildFile(*record, record->m_cacheData, record->m_fileSize);
    t_buildingFile = -1;
    // The bytes of this file can be evicted from now on, so a read waiting for room may try again.
    g_res.cacheFull = false;
    record->m_flags.fetch_and(~(kResDeployPending | kResRequeued | kResCancelled | kResRefused),
                              std::memory_order_acq_rel);
    if (!built) {
        record->m_flags.fetch_or(kResRefused, std::memory_order_acq_rel);
    }
    // Published last: readers that see the built flag see every object of the file.
    record->m_flags.fetch_or(kResBuilt, std::memory_order_release);
}

// Destroys the objects but leaves the blocks placed and linked, which lets CompactCategory move
// them and build again. The built flag goes first, so new lookups return null before the objects
// are gone. Callers hold ringLock.
void CResManager::DestructData(FileId id) {
    sResWrk* record = Record(id);
    if (record == nullptr) {
        return;
    }
    record->m_flags.fetch_and(~(kResBuilt | kResRefused), std::memory_order_acq_rel);
    for (std::int32_t kind = 0; kind < kResObjectKinds; ++kind) {
        std::int32_t blockKind = -1;
        for (std::int32_t k = 1; k < kBlockKinds; ++k) {
            // Texture packs and sets share an object kind, so two builders can match. The higher
            // block kind wins, which works because both destroy the same type.
            if (ObjectKindOf(k) == kind &&
                g_res.builders[static_cast<std::size_t>(k)].m_destruct != nullptr) {
                blockKind = k;
            }
        }
        if (blockKind >= 0 && record->m_objects[kind] != nullptr) {
            const CResBuilder& builder = g_res.builders[static_cast<std::size_t>(blockKind)];
            for (std::int32_t i = 0; i < record->m_counts[kind]; ++i) {
                builder.m_destruct(record->m_objects[kind] +
                                   static_cast<std::uint64_t>(builder.m_objectSize) *
                                       static_cast<std::uint64_t>(i));
            }
        }
        for (std::int32_t t = 0; t < record->m_nameCounts[kind]; ++t) {
            auto* table =
                reinterpret_cast<CCsvManager*>(reinterpret_cast<std::uint8_t*>(record->m_names[kind]) +
                                               kNameTableBytes * static_cast<std::uint64_t>(t));
            table->Exit();
            table->~CCsvManager();
        }
        record->m_names[kind] = nullptr;
        record->m_nameCounts[kind] = 0;
        record->m_objects[kind] = nullptr;
        record->m_counts[kind] = 0;
    }
    if (record->m_cpuBlock != nullptr) {
        // Clearing here means the next build in this block starts from zeroed memory, as a first
        // build does.
        std::memset(record->m_cpuBlock, 0, record->m_cpuSize);
    }
    if (record->m_gpuBlock != nullptr) {
        std::memset(record->m_gpuBlock, 0, record->m_gpuSize);
    }
    if (record->m_data != nullptr) {
        std::memset(record->m_data, 0, record->m_dataSize);
    }
    record->m_cpuUsed = 0;
    record->m_gpuUsed = 0;
}

// Releases a built file and leaves any other untouched. The order matters: the objects are
// destroyed while their blocks are still theirs, ReleaseBlocks needs the category, and ClearRecord
// wipes category and links, so it comes last. Pointers handed out by the accessors are dead
// afterwards.
void CResManager::FreeData(FileId id) {
    sResWrk* record = Record(id);
    if (record == nullptr || (record->m_flags.load(std::memory_order_acquire) & kResBuilt) == 0) {
        return;
    }
    Vyxlib::CMutexGuard guard(g_res.ringLock);
    // Two callers may release one file at once: only the first finds it built.
    if ((record->m_flags.load(std::memory_order_acquire) & kResBuilt) == 0) {
        return;
    }
    DestructData(id);
    ReleaseBlocks(*record);
    RingRemove(g_res.cacheOldest, record, &sResWrk::m_cachePrev, &sResWrk::m_cacheNext);
    ClearRecord(*record, 0);
}

namespace {

// Built and cancelled members slide down to follow the previous member; members still waiting to be
// built keep their place.
void CompactCache() {
    if (g_res.cacheOldest == nullptr) {
        return;
    }
    std::uint8_t* expected = g_res.cacheBase;
    sResWrk* member = g_res.cacheOldest;
    do {
        // A waiting member stays put because a read or build may be using the address
        // AllocWorkBuffer returned. A built member of 0x80 bytes at 0x300, behind one that ends at
        // 0x100, moves down to 0x100.
        if (Evictable(member->m_flags.load(std::memory_order_acquire)) && member->m_cacheData > expected) {
            std::memmove(expected, member->m_cacheData, member->m_size);
            member->m_cacheData = expected;
        }
        // Taking the larger end steps over members that stayed: behind one occupying 0x400 to
        // 0x500, the next may not go below 0x500.
        expected = std::max(expected, CacheEnd(member));
        member = member->m_cacheNext;
    } while (member != g_res.cacheOldest);
}

// The size must already be rounded, as AllocWorkBuffer does, or the answer can differ from the
// test made there.
bool BumpFits(std::uint64_t size) {
    const std::uint8_t* candidate =
        g_res.cacheOldest == nullptr ? g_res.cacheBase : CacheEnd(g_res.cacheOldest->m_cachePrev);
    return static_cast<std::uint64_t>(candidate - g_res.cacheBase) + size <= g_res.cacheSize;
}

} // namespace

void CResManager::FreeCache(std::uint64_t size) {
    // AllocWorkBuffer calls in with this lock held, so this relies on CMutex letting its owner
    // lock it again.
    Vyxlib::CMutexGuard guard(g_res.ringLock);
    // Evicts the oldest evictable member and compacts until `size` bytes fit at the bump end: space
    // freed below a member that cannot move is not usable by the bump, so freed bytes alone do not say
    // that the request fits.
    while (g_res.cacheOldest != nullptr && !BumpFits(size)) {
        sResWrk* victim = nullptr;
        sResWrk* member = g_res.cacheOldest;
        // Starts at the head, so the first evictable member found is the oldest one.
        do {
            if (Evictable(member->m_flags.load(std::memory_order_acquire))) {
                victim = member;
            }
            member = member->m_cacheNext;
        } while (victim == nullptr && member != g_res.cacheOldest);
        // All members left are waiting for their read or build. The caller has to test the room
        // again, since this function reports nothing.
        if (victim == nullptr) {
            return;
        }
        std::memset(victim->m_cacheData, 0, victim->m_size);
        victim->m_cacheData = nullptr;
        // A built victim keeps its objects and its built flag. Without cached bytes it can no
        // longer be rebuilt, so CompactCategory leaves it where it is.
        victim->m_flags.fetch_and(~kResRead, std::memory_order_acq_rel);
        RingRemove(g_res.cacheOldest, victim, &sResWrk::m_cachePrev, &sResWrk::m_cacheNext);
        CompactCache();
    }
}

// Slides the blocks of one category together in three steps: CPU blocks and data copies, then GPU
// blocks, then the rebuilds. The objects hold addresses inside their blocks, so they are destroyed
// and built again from the cached bytes. Files whose bytes were evicted stay in place, and the
// rest close up around them. Object pointers into this category must be fetched again afterwards.
void CResManager::CompactCategory(std::int32_t category) {
    if (category < 0 || category >= kCategoryCount || g_res.records == nullptr) {
        return;
    }
    Vyxlib::CMutexGuard compactGuard(g_res.compactLock);
    Vyxlib::CMutexGuard ringGuard(g_res.ringLock);
    const auto c = static_cast<std::size_t>(category);
    if (g_res.cpuFirst[c] == nullptr || !g_res.compactBit[c]) {
        return;
    }
    const ResCategoryWindow window = GetCategoryWindow(category);
    std::uint8_t* cpuBase = g_res.cpuBlock + window.m_cpuOffset;
    std::uint8_t* gpuBase = g_res.gpuBlock + window.m_gpuOffset;
    auto cached = [](const sResWrk* r) { return r->m_cacheData != nullptr; };

    std::uint8_t* expected = cpuBase;
    sResWrk* member = g_res.cpuFirst[c];
    do {
        // When a freed member of 0x200 bytes led the window, the next one sits at base + 0x200
        // while expected is still base, so it moves.
        const bool cpuOff = member->m_cpuBlock != nullptr && member->m_cpuBlock != expected;
        if (cached(member) && (cpuOff || (member->m_cpuBlock == nullptr && member->m_data != nullptr &&
                                          member->m_data != expected))) {
            DestructData(member->m_id);
            if (member->m_cpuBlock != nullptr) {
                std::memmove(expected, member->m_cpuBlock, Round(member->m_cpuSize, 16));
                member->m_cpuBlock = expected;
                expected += Round(member->m_cpuSize, 16);
            }
            if (member->m_data != nullptr) {
                // The copy follows the CPU block, in the order PlaceBlock laid them out.
                std::memmove(expected, member->m_data, Round(member->m_dataSize, 16));
                member->m_data = expected;
                expected += Round(member->m_dataSize, 16);
            }
            // The rebuild is put off until the GPU blocks have moved too, since it stores final
            // addresses of both kinds.
            member->m_flags.fetch_or(kResRebuild, std::memory_order_acq_rel);
        } else {
            // A member that stays put moves the target past its own end.
            expected = std::max(expected, CpuEnd(member));
        }
        member = member->m_cpuNext;
    } while (member != g_res.cpuFirst[c]);

    if (g_res.gpuFirst[c] != nullptr) {
        expected = gpuBase;
        member = g_res.gpuFirst[c];
        do {
            if (cached(member) && member->m_gpuBlock != expected) {
                // A file already moved in the CPU step has been destroyed there and must not be
                // destroyed twice.
                if ((member->m_flags.load(std::memory_order_acquire) & kResRebuild) == 0) {
                    DestructData(member->m_id);
                    member->m_flags.fetch_or(kResRebuild, std::memory_order_acq_rel);
                }
                std::memmove(expected, member->m_gpuBlock, Round(member->m_gpuSize, 256));
                member->m_gpuBlock = expected;
            }
            expected = std::max(expected, GpuEnd(member));
            member = member->m_gpuNext;
        } while (member != g_res.gpuFirst[c]);
    }

    // A file built with GPU bytes also holds CPU bytes for its name tables, so walking the CPU
    // ring finds it as well.
    member = g_res.cpuFirst[c];
    do {
        if ((member->m_flags.load(std::memory_order_acquire) & kResRebuild) != 0 && cached(member)) {
            member->m_flags.fetch_and(~kResRebuild, std::memory_order_acq_rel);
            // DestructData lowered the built flag, so RegisterData accepts the file again and
            // reuses the moved blocks.
            RegisterData(member->m_id);
        }
        member = member->m_cpuNext;
    } while (member != g_res.cpuFirst[c]);
}

// The locks are taken per category, so loading can go on between two categories.
void CResManager::Compact() {
    for (std::int32_t category = 0; category < kCategoryCount; ++category) {
        CompactCategory(category);
    }
}

void CResManager::ClearFlag(FileId id, std::uint32_t bits) {
    if (sResWrk* record = Record(id)) {
        record->m_flags.fetch_and(~bits, std::memory_order_acq_rel);
    }
}

void CResManager::SetFlag(FileId id, std::uint32_t bits) {
    if (sResWrk* record = Record(id)) {
        record->m_flags.fetch_or(bits, std::memory_order_acq_rel);
    }
}

// Meant for records without placed blocks. The category decides which ring ReleaseBlocks unlinks
// from and whether it frees heap memory, so changing it later would point the release at the wrong
// place.
void CResManager::SetCategory(FileId id, std::int32_t category) {
    if (sResWrk* record = Record(id)) {
        Vyxlib::CMutexGuard guard(g_res.ringLock); // placements read it
        record->m_category = category;
    }
}

std::uint32_t CResManager::GetFlags(FileId id) {
    const sResWrk* record = Record(id);
    return record == nullptr ? 0 : record->m_flags.load(std::memory_order_acquire);
}

bool CResManager::IsBuilt(FileId id) {
    return (GetFlags(id) & kResBuilt) != 0;
}

bool CResManager::IsRefused(FileId id) {
    // Both bits are required because RegisterData sets the refusal shortly before it publishes the
    // file as built.
    return (GetFlags(id) & (kResBuilt | kResRefused)) == (kResBuilt | kResRefused);
}

// Takes no lock. Test kResBuilt with acquire before using the fields, as IsStale does in the
// language reload.
const sResWrk* CResManager::GetRecord(FileId id) {
    return Record(id);
}

void CResManager::ClearCacheFull() {
    g_res.cacheFull = false;
}

bool CResManager::IsCacheFull() {
    return g_res.cacheFull;
}

// Gives the plain copy made for raw blocks and plain files. A built file that holds just objects
// returns null and size 0, so null does not mean the file is unfinished.
void* CResManager::GetData(FileId id, std::uint64_t* outSize) {
    const sResWrk* record = Record(id);
    const bool built =
        record != nullptr && (record->m_flags.load(std::memory_order_acquire) & kResBuilt) != 0;
    if (outSize != nullptr) {
        *outSize = built ? record->m_dataSize : 0;
    }
    return built ? record->m_data : nullptr;
}

// Can be null for a built file whose bytes were evicted. Do not keep the pointer: placing another
// file may evict these bytes or slide them down.
void* CResManager::GetCacheData(FileId id) {
    const sResWrk* record = Record(id);
    return record == nullptr || (record->m_flags.load(std::memory_order_acquire) & kResBuilt) == 0
               ? nullptr
               : record->m_cacheData;
}

// This and the accessors below return null until the file is built. The pointer holds until the
// file is freed or its category compacted.
Vyxlib::CGex2* CResManager::GetGex2(FileId id, std::int32_t n) {
    return ObjectAt<Vyxlib::CGex2>(id, kResModels, n);
}
Vyxlib::CTexture* CResManager::GetTexture(FileId id, std::int32_t n) {
    return ObjectAt<Vyxlib::CTexture>(id, kResTextures, n);
}
Vyxlib::CRuv* CResManager::GetRuv(FileId id, std::int32_t n) {
    return ObjectAt<Vyxlib::CRuv>(id, kResMotions, n);
}
Vyxlib::CKaz* CResManager::GetKaz(FileId id, std::int32_t n) {
    return ObjectAt<Vyxlib::CKaz>(id, kResCameras, n);
}
CPyl* CResManager::GetPyl(FileId id, std::int32_t n) {
    return ObjectAt<CPyl>(id, kResVisibility, n);
}
CWox* CResManager::GetWox(FileId id, std::int32_t n) {
    return ObjectAt<CWox>(id, kResTexAnims, n);
}

namespace {
// Does not test the built flag, and the counts are set before the objects are filled. Check
// IsBuilt first if the number has to mean usable objects.
std::int32_t CountOf(FileId id, std::int32_t kind) {
    const sResWrk* record = Record(id);
    return record == nullptr ? 0 : record->m_counts[kind];
}
} // namespace

std::int32_t CResManager::GetGex2Num(FileId id) {
    return CountOf(id, kResModels);
}
std::int32_t CResManager::GetTextureNum(FileId id) {
    return CountOf(id, kResTextures);
}
std::int32_t CResManager::GetRuvNum(FileId id) {
    return CountOf(id, kResMotions);
}
std::int32_t CResManager::GetKazNum(FileId id) {
    return CountOf(id, kResCameras);
}
std::int32_t CResManager::GetPylNum(FileId id) {
    return CountOf(id, kResVisibility);
}
std::uint32_t CResManager::GetTextureInfo(FileId id, std::int32_t n) {
    // The value returned is the image count of texture n.
    Vyxlib::CTexture* texture = GetTexture(id, n);
    return texture == nullptr ? 0 : static_cast<std::uint32_t>(texture->GetImageCount());
}

std::uint32_t CResManager::GetWoxByte(FileId id, std::int32_t table, std::int32_t entry) {
    const CWox* wox = GetWox(id, table);
    // An absent table reads as 255 here but as 0 in GetWoxValue, so callers must not treat the two
    // alike.
    return wox == nullptr ? 255u : wox->GetSlotByte(entry);
}

std::uint32_t CResManager::GetWoxValue(FileId id, std::int32_t table, std::int32_t entry) {
    const CWox* wox = GetWox(id, table);
    return wox == nullptr ? 0u : wox->GetSlotValue(entry);
}

// True when the slot exists and its value is also among the ids of the same table. The range is
// tested before the slot is read.
bool CResManager::HasWoxValue(FileId id, std::int32_t table, std::int32_t entry) {
    const CWox* wox = GetWox(id, table);
    return wox != nullptr && entry >= 0 && entry < wox->GetSlotCount() &&
           wox->HasId(wox->GetSlotValue(entry));
}

bool CResManager::FindWoxId(FileId id, std::uint32_t value, std::int32_t* outTable, std::int32_t* outEntry) {
    for (std::int32_t table = 0; table < GetWoxNum(id); ++table) {
        const CWox* wox = GetWox(id, table);
        // 0xFFFFFFFF stands for not found, for an absent table as well as for an unknown id. The
        // first table with a hit wins, and on failure the outputs stay unchanged.
        const std::uint32_t position = wox == nullptr ? 0xFFFFFFFFu : wox->FindId(value);
        if (position != 0xFFFFFFFFu) {
            if (outTable != nullptr) {
                *outTable = table;
            }
            if (outEntry != nullptr) {
                *outEntry = static_cast<std::int32_t>(position);
            }
            return true;
        }
    }
    return false;
}

std::int32_t CResManager::GetWoxNum(FileId id) {
    return CountOf(id, kResTexAnims);
}

std::int32_t CResManager::GetGex2Index(FileId id, const char* name) {
    return IndexIn(id, kResModels, name);
}
std::int32_t CResManager::GetRuvIndex(FileId id, const char* name) {
    return IndexIn(id, kResMotions, name);
}
std::int32_t CResManager::GetKazIndex(FileId id, const char* name) {
    return IndexIn(id, kResCameras, name);
}
std::int32_t CResManager::GetPylIndex(FileId id, const char* name) {
    return IndexIn(id, kResVisibility, name);
}

bool CResManager::GetGex2Name(char* buffer, std::uint32_t length, FileId id, std::int32_t n) {
    return NameOf(buffer, length, id, kResModels, n);
}
bool CResManager::GetRuvName(char* buffer, std::uint32_t length, FileId id, std::int32_t n) {
    return NameOf(buffer, length, id, kResMotions, n);
}
bool CResManager::GetKazName(char* buffer, std::uint32_t length, FileId id, std::int32_t n) {
    return NameOf(buffer, length, id, kResCameras, n);
}
bool CResManager::GetTextureName(char* buffer, std::uint32_t length, FileId id, std::int32_t n) {
    return NameOf(buffer, length, id, kResTextures, n);
}

// Searches one table, and leaves out untouched when the name is not there.
bool CResManager::FindNameIn(ResNameHit* out, FileId id, std::int32_t table, const char* name) {
    const CCsvManager* names = NameTable(id, kResTextures, table);
    const std::int32_t entry = names == nullptr ? -1 : names->GetIndex(name);
    if (entry < 0) {
        return false;
    }
    if (out != nullptr) {
        *out = {table, entry};
    }
    return true;
}

// Tables are searched in order and the first match wins when a name occurs twice. A name at entry
// 4 of table 1 gives {1, 4}.
bool CResManager::FindName(ResNameHit* out, FileId id, const char* name) {
    const sResWrk* record = Record(id);
    const std::int32_t tables = record == nullptr ? 0 : record->m_nameCounts[kResTextures];
    for (std::int32_t table = 0; table < tables; ++table) {
        if (FindNameIn(out, id, table, name)) {
            return true;
        }
    }
    return false;
}

std::int32_t CResManager::GetMaxRuv() {
    return g_res.maxRuv.load(std::memory_order_relaxed);
}

// Raises the maximum without a lock. With 40 stored and 52 offered, a thread that stores 60 in
// between makes the exchange fail and reload current, and the loop ends with 60 kept. Relaxed
// order is enough, as no other data is published through this number. MakeBuffer sets it back to
// 0.
void CResManager::RaiseMaxRuv(std::int32_t count) {
    std::int32_t current = g_res.maxRuv.load(std::memory_order_relaxed);
    while (count > current &&
           !g_res.maxRuv.compare_exchange_weak(current, count, std::memory_order_relaxed)) {
    }
}

// Lists the manager's read records by their table names, so it lives beside the records.
void CFileNameInfo::PrintLoadedFiles() {
    for (FileId id = 0; id < kRecordCount; ++id) {
        const sResWrk* record = CResManager::GetRecord(id);
        // Eviction removes kResRead, so a built file whose cached bytes were dropped is not
        // listed.
        if (record == nullptr || (record->m_flags.load(std::memory_order_acquire) & kResRead) == 0) {
            continue;
        }
        char path[128] = {};
        GetRelativePath(id, path, sizeof(path));
        platform::os::DebugPrint(
            "[ %4d ][ %2d ]Regist[ %d ]---%s - 0x%lx\n", id, record->m_category, record->m_type, path,
            static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(record->m_data)));
    }
}
