/*
 * Holds the physics tables that all characters share: the costume categories, the costume records
 * and one table of motion tracks that is lent out. RequestList starts the two list files,
 * WaitListLoad is polled until it binds them through BindLists, and only then does RequestData
 * know how many category files to ask for. Separately, SetBuffer must come before Lend, which
 * builds the track table on its first successful call and hands out the same one afterwards;
 * Return counts the loans back and DeleteBuffer drops the block. Everything is static and changed
 * without a lock, and Exit releases it all.
 */
#include "Game/Physics/StaticPhysicsData.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Physics/PhysicsAnimTrack.h"
#include "Game/Physics/PhysicsRecords.h"
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>

using platform::os::DebugPrint;

const std::uint8_t* CStaticPhysicsData::s_pListFile = nullptr;
// Owned here, in the physics region; the members are copied out of the list file, so no category
// points into it.
PhysCategory* CStaticPhysicsData::s_pCategory = nullptr;
std::int32_t CStaticPhysicsData::s_iCategoryNum = 0;
std::int32_t CStaticPhysicsData::s_iDefaultCategory = 0;
const std::uint8_t* CStaticPhysicsData::s_pParamFile = nullptr;
// These point into the loaded parameter file and hold only as long as it stays resident.
const std::uint8_t* CStaticPhysicsData::s_pParamTable[3] = {};
std::int32_t CStaticPhysicsData::s_iParamNum[3] = {};
// An index into the first table; -1 means there is no default record, and a request for it is
// answered with zeros.
std::int32_t CStaticPhysicsData::s_iDefaultParam = -1;
std::uint8_t* CStaticPhysicsData::s_pBuffer = nullptr;
PhysAnimInfo* CStaticPhysicsData::s_pLendTable = nullptr;
std::int32_t CStaticPhysicsData::s_iLendNum = 0;
std::int32_t CStaticPhysicsData::s_iLendCount = 0;
std::uint8_t CStaticPhysicsData::s_bBufferSet = 0;
std::uint8_t CStaticPhysicsData::s_bLendBuilt = 0;

namespace {

std::int32_t ReadI32(const std::uint8_t* p) {
    // Copied byte by byte because an offset read from a file need not be aligned for the type.
    std::int32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

std::int16_t ReadI16(const std::uint8_t* p) {
    std::int16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
}

struct Costume {
    std::uint32_t kind;
    std::uint32_t index;
    std::int32_t r;
};

Costume Reduce(std::int32_t id) {
    // Remainders 0 to 39 are kind 0 and the rest kind 1, counted again from zero: a remainder of
    // 52 becomes kind 1, index 12. The pair has the same form as a category's member entries.
    const std::int32_t r = id % CStaticPhysicsData::kCostumeKinds;
    return r >= 40 ? Costume{1, static_cast<std::uint32_t>(r - 40), r}
                   : Costume{0, static_cast<std::uint32_t>(r), r};
}

const std::uint8_t* Resident(FileId id, std::uint64_t* size) {
    *size = 0;
    // Data that is not built yet counts as absent, so a caller gets null and size 0.
    if ((CResManager::GetFlags(id) & kResBuilt) == 0) {
        return nullptr;
    }
    return static_cast<const std::uint8_t*>(CResManager::GetData(id, size));
}

} // namespace

// Only forgets, frees nothing: a buffer or category table still held at this point would be lost,
// so Exit has to come first when anything was loaded.
void CStaticPhysicsData::Clear() {
    s_pListFile = nullptr;
    s_pCategory = nullptr;
    s_iCategoryNum = 0;
    s_iDefaultCategory = 0;
    s_pParamFile = nullptr;
    for (int t = 0; t < 3; ++t) {
        s_pParamTable[t] = nullptr;
        s_iParamNum[t] = 0;
    }
    s_iDefaultParam = -1;
    s_pBuffer = nullptr;
    s_pLendTable = nullptr;
    s_iLendNum = 0;
    s_iLendCount = 0;
    s_bBufferSet = 0;
    s_bLendBuilt = 0;
}

void CStaticPhysicsData::RequestList() {
    std::uint64_t size = 0;
    // The list file answers for both: when it is resident neither file is requested.
    if (Resident(kListFile, &size) == nullptr) {
        CLoadManager::RequestLoad(kListFile, 0);
        CLoadManager::RequestLoad(kParamFile, 0);
    }
}

bool CStaticPhysicsData::WaitListLoad() {
    // Waits for the loader as a whole, not just for these two files. Once this has returned true
    // the polling should stop, because each further pass binds again and allocates a new category
    // table.
    if (!CLoadManager::IsLoadEnd()) {
        return false;
    }
    std::uint64_t listSize = 0;
    std::uint64_t paramSize = 0;
    const std::uint8_t* list = Resident(kListFile, &listSize);
    const std::uint8_t* param = Resident(kParamFile, &paramSize);
    BindLists(list, listSize, param, paramSize);
    DebugPrint("CategoryList Loaded\n");
    return true;
}

// The list starts with the default category and the entry count, four bytes each. An entry holds a
// value, a member count and the offset of the next entry, then its members at 8 bytes each. Damage
// costs as little as possible: a bad member count empties one entry, a bad offset ends the walk,
// and the tables stay usable.
void CStaticPhysicsData::BindLists(const std::uint8_t* list, std::uint64_t size, const std::uint8_t* param,
                                   std::uint64_t paramSize) {
    s_pListFile = list;
    std::int32_t count = 0;
    if (list == nullptr || size < 8) {
        DebugPrint("CStaticPhysicsData: file %d missing or short (%llu bytes): no categories\n", kListFile,
                   static_cast<unsigned long long>(size));
    } else {
        s_iDefaultCategory = ReadI32(list);
        count = ReadI32(list + 4);
        // An entry is at least 12 bytes: a count past that cannot be real.
        if (count < 0 || static_cast<std::uint64_t>(count) > (size - 8) / 12) {
            DebugPrint("CStaticPhysicsData: file %d count %d at 0x4 passes %llu bytes\n", kListFile, count,
                       static_cast<unsigned long long>(size));
            count = 0;
        }
    }
    if (count > 0) {
        s_pCategory = static_cast<PhysCategory*>(MemoryCtrl::AllocAlign(
            MemoryRegion::kPhysicsMem, 16, sizeof(PhysCategory) * static_cast<std::uint64_t>(count)));
        if (s_pCategory == nullptr) {
            DebugPrint("CStaticPhysicsData: no PHYSICS_MEM for %d categories\n", count);
            count = 0;
        }
    }
    s_iCategoryNum = count;
    std::uint64_t entry = 8;
    bool walking = true;
    for (std::int32_t k = 0; k < count; ++k) {
        PhysCategory& c = s_pCategory[k];
        // The block comes uninitialised. Entries behind a broken one are still reset, so that
        // lookups and FreeCategories find them empty and not filled with leftover bytes.
        c = PhysCategory{};
        if (!walking) {
            continue;
        }
        // The subtraction cannot wrap: a count above zero has already shown that the file holds at
        // least 20 bytes.
        if (entry > size - 12) {
            DebugPrint("CStaticPhysicsData: file %d entry %d at 0x%llx passes %llu bytes\n", kListFile, k,
                       static_cast<unsigned long long>(entry), static_cast<unsigned long long>(size));
            walking = false;
            continue;
        }
        c.m_iValue = ReadI32(list + entry);
        const std::int32_t members = ReadI32(list + entry + 4);
        const std::int32_t next = ReadI32(list + entry + 8);
        // The room left after this entry's 12 byte head, in members of 8 bytes. The check above
        // guarantees that the head itself fits.
        if (members < 0 || static_cast<std::uint64_t>(members) > (size - entry - 12) / 8) {
            DebugPrint("CStaticPhysicsData: file %d entry %d member count %d at 0x%llx passes the file\n",
                       kListFile, k, members, static_cast<unsigned long long>(entry + 4));
        } else if (members > 0) {
            c.m_pMember = static_cast<std::uint32_t(*)[2]>(MemoryCtrl::AllocAlign(
                MemoryRegion::kPhysicsMem, 16, 8 * static_cast<std::uint64_t>(members)));
            // The count is set only once the copy exists, so a failed allocation leaves a category
            // that matches no costume.
            if (c.m_pMember != nullptr) {
                std::memcpy(c.m_pMember, list + entry + 12, 8 * static_cast<std::size_t>(members));
                c.m_iMemberNum = members;
            }
        }
        // The next entry is counted from offset 8; one that does not move forward would loop.
        const std::uint64_t following = 8 + static_cast<std::uint64_t>(static_cast<std::uint32_t>(next));
        // An entry at 8 with two members takes 12 + 16 bytes and ends at 36, so its next offset is
        // 28. The last entry may hold anything here, as nothing follows it; that is why the
        // message is limited to earlier ones.
        if (next < 0 || following <= entry) {
            if (k + 1 < count) {
                DebugPrint("CStaticPhysicsData: file %d entry %d next offset %d at 0x%llx does not advance\n",
                           kListFile, k, next, static_cast<unsigned long long>(entry + 8));
            }
            walking = false;
        }
        entry = following;
    }
    // Checked after the walk so that the fallback GetCategory returns is an index into the table.
    if (count > 0 && (s_iDefaultCategory < 0 || s_iDefaultCategory >= count)) {
        DebugPrint("CStaticPhysicsData: file %d default category %d outside 0..%d: 0\n", kListFile,
                   s_iDefaultCategory, count - 1);
        s_iDefaultCategory = 0;
    }

    s_pParamFile = param;
    // From here on size means the parameter file's length.
    size = paramSize;
    if (param == nullptr || size < 8) {
        DebugPrint("CStaticPhysicsData: file %d missing or short: no costume records\n", kParamFile);
    } else {
        s_iDefaultParam = ReadI32(param);
        std::int32_t a = ReadI16(param + 4);
        std::int32_t b = ReadI16(param + 6);
        // Whole records after the 8 byte head; a partial one at the end is ignored.
        const std::uint64_t records = (size - 8) / kParamSize;
        if (a < 0 || b < 0 || static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b) > records) {
            DebugPrint("CStaticPhysicsData: file %d counts %d and %d at 0x4 pass %llu records\n", kParamFile,
                       a, b, static_cast<unsigned long long>(records));
            // The first table keeps what it claims as far as the file reaches and the second gets
            // what remains. With 50 records and counts of 40 and 30, b drops to 10 and the third
            // table is empty.
            a = a < 0 ? 0
                      : (static_cast<std::uint64_t>(a) > records ? static_cast<std::int32_t>(records) : a);
            b = b < 0 ? 0 : std::min<std::int32_t>(b, static_cast<std::int32_t>(records) - a);
        }
        s_iParamNum[0] = a;
        s_iParamNum[1] = b;
        // The third table has no count of its own in the file. With 100 records and counts of 40
        // and 50 it gets the last 10.
        s_iParamNum[2] = static_cast<std::int32_t>(records) - a - b;
        s_pParamTable[0] = param + 8;
        s_pParamTable[1] = param + 8 + static_cast<std::size_t>(a) * kParamSize;
        s_pParamTable[2] = param + 8 + static_cast<std::size_t>(a + b) * kParamSize;
        if (s_iDefaultParam < 0 || s_iDefaultParam >= a) {
            DebugPrint("CStaticPhysicsData: file %d default record %d outside table A (%d)\n", kParamFile,
                       s_iDefaultParam, a);
            s_iDefaultParam = -1;
        }
    }
}

// One file of each sort per category, numbered from its base. Before the lists are bound the count
// is zero and nothing is requested.
void CStaticPhysicsData::RequestData() {
    for (std::int32_t c = 0; c < s_iCategoryNum; ++c) {
        CLoadManager::RequestLoad(kShakeFileBase + c, 0);
        CLoadManager::RequestLoad(kCollFileBase + c, 0);
    }
}

bool CStaticPhysicsData::IsDataLoaded() {
    return CLoadManager::IsLoadEnd();
}

std::int32_t CStaticPhysicsData::GetCategory(std::int32_t costumeId) {
    const Costume costume = Reduce(costumeId);
    // The first match wins, so a costume listed under two categories belongs to the earlier one.
    for (std::int32_t k = 0; k < s_iCategoryNum; ++k) {
        const PhysCategory& c = s_pCategory[k];
        for (std::int32_t m = 0; m < c.m_iMemberNum; ++m) {
            if (c.m_pMember[m][0] == costume.kind && c.m_pMember[m][1] == costume.index) {
                return k;
            }
        }
    }
    return s_iDefaultCategory;
}

// out must have room for kParamSize bytes, which are written in either case.
void CStaticPhysicsData::GetDefaultCostumeParam(void* out) {
    if (s_iDefaultParam < 0 || s_pParamTable[0] == nullptr) {
        std::memset(out, 0, kParamSize);
        return;
    }
    std::memcpy(out, s_pParamTable[0] + static_cast<std::size_t>(s_iDefaultParam) * kParamSize, kParamSize);
}

void CStaticPhysicsData::GetCostumeParam(std::int32_t costumeId, void* out) {
    const std::int32_t r = costumeId % kCostumeKinds;
    // Remainders below 40 use the first table, 40 to 239 the second and the rest the third, each
    // indexed from its own start: 45 is record 5 of the second, 250 is record 10 of the third.
    const int table = r < 40 ? 0 : (r < 240 ? 1 : 2);
    const std::int32_t index = r - (table == 0 ? 0 : (table == 1 ? 40 : 240));
    // A negative id (a damaged dress) would index before the table.
    if (s_pParamTable[table] == nullptr || index < 0 || index >= s_iParamNum[table]) {
        DebugPrint("CStaticPhysicsData: file %d has no record %d of table %d (costume %d): default\n",
                   kParamFile, index, table, costumeId);
        GetDefaultCostumeParam(out);
        return;
    }
    std::memcpy(out, s_pParamTable[table] + static_cast<std::size_t>(index) * kParamSize, kParamSize);
}

std::int32_t CStaticPhysicsData::GetCostumeIndex(std::int32_t costumeId) {
    const std::int32_t r = costumeId % kCostumeKinds;
    // The first 40 costumes have an index each; all later ones share 40.
    return r < 40 ? r : 40;
}

void CStaticPhysicsData::SetBuffer() {
    // A second call keeps the block and any table already built in it.
    if (s_pBuffer != nullptr) {
        return;
    }
    s_pBuffer = static_cast<std::uint8_t*>(MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, kBufferSize));
    if (s_pBuffer == nullptr) {
        DebugPrint("CStaticPhysicsData::SetBuffer: no GAME_CPU block of %llu bytes\n",
                   static_cast<unsigned long long>(kBufferSize));
        return;
    }
    s_iLendCount = 0;
    s_bLendBuilt = 0;
    s_bBufferSet = 1;
}

namespace {

using phys::Round16;

// Bytes of one motion's track slots and key arrays.
std::uint64_t TrackBytes(const Vyxlib::CRuv& motion, std::uint8_t variant) {
    const std::int32_t channels = motion.GetJointCount();
    std::uint64_t bytes = Round16(sizeof(PhysAnimTrack) * static_cast<std::uint64_t>(channels));
    for (std::int32_t ch = 0; ch < channels && variant == 0; ++ch) {
        bytes += phys::HeldKeyBytes(motion, ch);
    }
    return bytes;
}

} // namespace

PhysAnimInfo* CStaticPhysicsData::Lend(const std::int32_t* motionIndices, std::int32_t count, std::uint8_t variant,
                                       std::int32_t* outCount, CParticlePhysics* /*physics*/) {
    if (outCount != nullptr) {
        *outCount = 0;
    }
    // Once built, the table is handed out whatever motions or variant the caller names; a
    // different set needs DeleteBuffer and SetBuffer first.
    if (s_bLendBuilt != 0) {
        if (outCount != nullptr) {
            *outCount = s_iLendNum;
        }
        ++s_iLendCount;
        return s_pLendTable;
    }
    if (s_pBuffer == nullptr) {
        DebugPrint("Error!! CStaticPhysicsData::Lend Please Call SetBuffer\n");
        return nullptr;
    }
    if (count < 0 || (count > 0 && motionIndices == nullptr)) {
        count = 0;
    }
    const FileId archive = variant == 0 ? kStoryMotionArchive : kDressMotionArchive;
    const bool resident = (CResManager::GetFlags(archive) & kResBuilt) != 0;
    const std::int32_t motions = resident ? CResManager::GetRuvNum(archive) : 0;
    const auto motionOf = [&](std::int32_t i) -> const Vyxlib::CRuv* {
        const std::int32_t index = motionIndices[i];
        // An index outside the archive, or an archive that is not resident, gives null. The entry
        // then stays empty but keeps its place, so entry i still answers to motionIndices[i].
        return index >= 0 && index < motions ? CResManager::GetRuv(archive, index) : nullptr;
    };
    // Sized before anything is carved: a table past the buffer's end is refused whole.
    std::uint64_t need = Round16(sizeof(PhysAnimInfo) * static_cast<std::uint64_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (const Vyxlib::CRuv* motion = motionOf(i); motion != nullptr) {
            need += TrackBytes(*motion, variant);
        }
    }
    // A refusal leaves the buffer and the loan count untouched, so a later call with fewer motions
    // can still succeed.
    if (need > kBufferSize) {
        DebugPrint("SizeOver!! CStaticPhysicsData::Lend (%llu of %llu bytes)\n", static_cast<unsigned long long>(need),
                   static_cast<unsigned long long>(kBufferSize));
        return nullptr;
    }
    s_pLendTable = reinterpret_cast<PhysAnimInfo*>(s_pBuffer);
    s_iLendNum = count;
    // The entries lie at the front of the buffer; each motion's slots, and for variant 0 its keys,
    // follow from at onward.
    std::uint8_t* at = s_pBuffer + Round16(sizeof(PhysAnimInfo) * static_cast<std::uint64_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        PhysAnimInfo& entry = s_pLendTable[i];
        entry = PhysAnimInfo{};
        const Vyxlib::CRuv* motion = motionOf(i);
        if (motion == nullptr) {
            continue;
        }
        entry.m_pMotion = motion;
        const std::int32_t channels = motion->GetJointCount();
        // Counts all channels, not just the filled slots, so readers must expect blank slots at
        // the end.
        entry.m_iTrackNum = channels;
        entry.m_pTrack = reinterpret_cast<PhysAnimTrack*>(at);
        for (std::int32_t t = 0; t < channels; ++t) {
            entry.m_pTrack[t] = PhysAnimTrack{};
        }
        at += Round16(sizeof(PhysAnimTrack) * static_cast<std::uint64_t>(channels));
        std::int32_t stored = 0;
        for (std::int32_t ch = 0; ch < channels; ++ch) {
            const std::int32_t keys = motion->GetMaxKeyCount(ch);
            if (keys == 0) {
                continue;
            }
            // Channels without keys are skipped and the others packed to the front: with keys in
            // channels 0, 2 and 4 of 5, slots 0 to 2 are filled and 3 and 4 stay blank.
            PhysAnimTrack& track = entry.m_pTrack[stored++];
            phys::FillTrackRange(track, *motion, ch, true);
            if (variant != 0) {
                // No keys are stored for this variant; the last frame is raised to the motion's
                // frame count where the channel ends sooner.
                track.m_iLastFrame = static_cast<std::int16_t>(
                    std::max<std::int32_t>(track.m_iLastFrame, motion->GetFrameCount()));
                continue;
            }
            phys::CountTrackKeys(track, *motion, ch);
            phys::FillTrackKeys(track, *motion, ch, at);
        }
    }
    if (outCount != nullptr) {
        *outCount = count;
    }
    s_bLendBuilt = 1;
    // The first loan counts like any other, so each successful Lend needs one Return.
    ++s_iLendCount;
    return s_pLendTable;
}

std::int32_t CStaticPhysicsData::Return() {
    // Stops at zero, so a surplus Return does no harm. Nothing is freed here: the caller learns
    // from the result how many loans are left.
    if (s_iLendCount > 0) {
        --s_iLendCount;
    }
    return s_iLendCount;
}

// The loan count is not consulted, so each borrower must be done with the table first: its tracks
// and keys lie inside this block. The count itself is reset by the next SetBuffer.
void CStaticPhysicsData::DeleteBuffer() {
    if (s_pBuffer == nullptr) {
        return;
    }
    MemoryCtrl::Free(MemoryRegion::kGameCpu, s_pBuffer);
    s_iLendNum = 0;
    s_pBuffer = nullptr;
    s_pLendTable = nullptr;
    s_bLendBuilt = 0;
    s_bBufferSet = 0;
}

void CStaticPhysicsData::FreeCategories() {
    for (std::int32_t k = 0; k < s_iCategoryNum; ++k) {
        // The member arrays go first because their pointers are stored in the table freed after
        // the loop.
        MemoryCtrl::Free(MemoryRegion::kPhysicsMem, s_pCategory[k].m_pMember);
    }
    MemoryCtrl::Free(MemoryRegion::kPhysicsMem, s_pCategory);
    s_pCategory = nullptr;
    s_iCategoryNum = 0;
}

void CStaticPhysicsData::Exit() {
    // Saved because FreeCategories zeroes the count, which is still needed to release the files of
    // each category.
    const std::int32_t categories = s_iCategoryNum;
    FreeCategories();
    if (s_pBuffer != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, s_pBuffer);
        s_pBuffer = nullptr;
        s_bBufferSet = 0;
        s_pLendTable = nullptr;
        s_iLendNum = 0;
        s_iLendCount = 0;
    }
    // Category files are requested only from a bound list, so without one there are none to
    // release.
    if (s_pListFile != nullptr) {
        for (std::int32_t k = 0; k < categories; ++k) {
            CResManager::FreeData(kShakeFileBase + k);
            CResManager::FreeData(kCollFileBase + k);
        }
    }
    std::uint64_t size = 0;
    // Checked again through the resource manager, so a file that never finished loading is not
    // released.
    if (Resident(kParamFile, &size) != nullptr) {
        CResManager::FreeData(kParamFile);
    }
    if (Resident(kListFile, &size) != nullptr) {
        CResManager::FreeData(kListFile);
    }
    s_pListFile = nullptr;
    s_pCategory = nullptr;
    s_iCategoryNum = 0;
    s_pParamFile = nullptr;
    for (int t = 0; t < 3; ++t) {
        // The records went with the file, so these must not outlive it; with the first table null,
        // a request for the default record is answered with zeros.
        s_pParamTable[t] = nullptr;
        s_iParamNum[t] = 0;
    }
    s_bLendBuilt = 0;
}
