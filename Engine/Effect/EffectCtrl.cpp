/*
 * Turns loaded effect files into data set records, starts pool effects from them and carries the
 * live ones through the frame. A request either starts at once through CreateEffect or waits in
 * the queue until Update drains it; both ways end in CreateLocked, which enters the effect in the
 * live table. Update then runs the matrix jobs, and Sync drops ended effects, runs the particle
 * steps and does the releases. m_live, m_handles and m_liveCount describe one table and have to
 * change together under m_lock. Several methods call others that take m_lock again, so the lock
 * must let its own thread re-enter.
 */
#include "Engine/Effect/EffectCtrl.h"

#include "Engine/Effect/EffectDrawState.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/StrCrc.h"
#include "fx/EffectMath.h"
#include "fx/Model.h"
#include "fx/ShaderDx11.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

using platform::os::DebugPrint;

namespace {
// Set and cleared by the owning scene on the update worker; read from the cast jobs too.
std::atomic<CEffectCtrl*> g_pEffectCtrl{nullptr};

// Data sets live as long as their scene: their blocks come from the game's region, taken at load only.
constexpr MemoryRegion kDataSetRegion = MemoryRegion::kGameCpu;

// Lets a unique_ptr give its block back to the region it came from; a plain delete[] would hand it
// to the wrong allocator.
struct RegionFree {
    void operator()(std::uint8_t* p) const { MemoryCtrl::Free(kDataSetRegion, p); }
};
using RegionBlock = std::unique_ptr<std::uint8_t[], RegionFree>;

// The file's models in one block: the count in its first u32, the model array, then the views the
// set-up record reads.
constexpr std::size_t kModelArrayOffset = alignof(Fx::fxModel) > 8 ? alignof(Fx::fxModel) : 8;
// The array offset is a multiple of the model's alignment, which helps only if the block itself
// starts on such a boundary, hence the same alignment here with 16 as the floor.
constexpr std::size_t kModelBlockAlign = alignof(Fx::fxModel) > 16 ? alignof(Fx::fxModel) : 16;
// Each model costs its own object plus one pointer slot in the view table behind the array.
constexpr std::size_t kModelBytes = sizeof(Fx::fxModel) + sizeof(Fx::fxModelBase*);
// The view table starts right after the last model, so the model size has to be a multiple of the
// pointer alignment or the table would be misaligned for some counts.
static_assert(sizeof(Fx::fxModel) % alignof(Fx::fxModelBase*) == 0);

Fx::fxModel* ModelArray(std::uint8_t* block) {
    return std::launder(reinterpret_cast<Fx::fxModel*>(block + kModelArrayOffset));
}

// `count` has to be the number the block was made with, since it decides where the models end and
// the views begin. With 3 models the views start at kModelArrayOffset + 3 * sizeof(fxModel).
Fx::fxModelBase** ModelViews(std::uint8_t* block, std::uint32_t count) {
    return std::launder(
        reinterpret_cast<Fx::fxModelBase**>(block + kModelArrayOffset + count * sizeof(Fx::fxModel)));
}

// Ends the models before their memory goes. The count is read from the block itself, so the block
// must carry a valid count before a ModelBlock takes it over.
struct ModelBlockFree {
    void operator()(std::uint8_t* block) const {
        std::uint32_t count = 0;
        std::memcpy(&count, block, sizeof count);
        std::destroy_n(ModelArray(block), count);
        MemoryCtrl::Free(kDataSetRegion, block);
    }
};
using ModelBlock = std::unique_ptr<std::uint8_t[], ModelBlockFree>;

// Null, with one line naming the file, when the count cannot be held or the region is full.
ModelBlock NewModelBlock(std::int32_t count, std::int32_t fileId) {
    // Leaves room for the offset and the 15 bytes of rounding, so that the size computed below
    // cannot wrap around to a small number.
    constexpr std::size_t kMaxCount = (SIZE_MAX - kModelArrayOffset - 15) / kModelBytes;
    if (count < 1 || static_cast<std::uint64_t>(count) > kMaxCount) {
        DebugPrint("CEffectCtrl::CreateEffectData: file %d: %d models refused\n", fileId, count);
        return nullptr;
    }
    const auto n = static_cast<std::uint32_t>(count);
    // Rounds up to a multiple of 16: 100 bytes become (100 + 15) & ~15 = 112.
    const std::size_t size = (kModelArrayOffset + n * kModelBytes + 15) & ~std::size_t{15};
    auto* block = static_cast<std::uint8_t*>(MemoryCtrl::AllocAlign(kDataSetRegion, kModelBlockAlign, size));
    if (block == nullptr) {
        DebugPrint("CEffectCtrl::CreateEffectData: file %d: no room in region %d for %d models (%zu bytes)\n",
                   fileId, static_cast<int>(kDataSetRegion), count, size);
        return nullptr;
    }
    // The count goes in and the models are constructed before ModelBlock owns the block, because
    // its deleter reads the one and destroys the others.
    std::memcpy(block, &n, sizeof n);
    std::uninitialized_default_construct_n(ModelArray(block), n);
    return ModelBlock(block);
}

// The length is capped at `capacity`, so a name that fills its array without a terminator is still
// hashed within bounds.
std::uint32_t NameId(const char* name, std::size_t capacity) {
    return CalcCrc(name, static_cast<std::uint32_t>(strnlen(name, capacity)));
}

// An id of 0 means the request goes by name; a non-zero id wins and the name is not looked at.
std::uint32_t RequestId(const EffectRequest& request) {
    return request.id != 0 ? request.id : NameId(request.name, sizeof request.name);
}

// The image number of a named texture in a file's name table, or -1 when the name isn't there. The
// buffer has one byte more than the longest copy and starts zeroed, so even a name of 64
// characters ends in a terminator.
std::int32_t ResourceTextureNumber(std::int32_t fileId, const char* name, std::size_t capacity) {
    char text[65] = {};
    std::memcpy(text, name, capacity < 64 ? capacity : 64);
    ResNameHit hit{};
    return CResManager::FindName(&hit, fileId, text) ? hit.m_entry : -1;
}

} // namespace

// One registered effect file: its copied tables, its models and the views the library reads.
struct CEffectCtrl::DataSet {
    // Holds pointers into this same record (swapIds, textureHolder), and effects keep its address
    // as their data set, so a record in use must stay where it is.
    fxAppDataSet app;
    const void* effectData = nullptr; // non-null: the record is in use
    std::int32_t fileId = -1;
    std::int32_t swapFile = -1;
    RegionBlock setup;
    ModelBlock models;
    // At most 512 ids; CreateEffectData refuses a longer list before it copies.
    std::uint32_t swapIds[512] = {};
    Vyxlib::CTextureBase* textureHolder = nullptr; // what the set-up record reaches the textures through
};

CEffectCtrl::CEffectCtrl()
    : m_heap(std::make_unique<CEffectHeap>()), m_dataSets(std::make_unique<DataSet[]>(kDataSetCount)),
      m_pool(std::make_unique<CEffect[]>(kMaxEffects)), m_draw(std::make_unique<DrawState>()),
      m_random(std::make_unique<Fx::CFxRandom>(2026)) {
    // CreateLocked resolves swap texture names through this pointer; while it is null, named swaps
    // are dropped and the effect starts without them.
    m_textureNames = ResourceTextureNumber;
    for (Entry& e : m_queue) {
        InitEffectParam(&e.request, 0);
    }
    for (std::int32_t i = 0; i < kMaxEffects; ++i) {
        m_pool[static_cast<std::size_t>(i)].SetPoolIndex(i);
    }
    // -1 marks a table position without an effect and is also what a failed creation returns;
    // issued handles count up from the serial that Init sets to 1.
    m_handles.fill(-1);
}

CEffectCtrl::~CEffectCtrl() {
    CEffectCtrl* self = this;
    // Clears the global only if it still names this controller; another one that has become
    // current in the meantime stays in place.
    g_pEffectCtrl.compare_exchange_strong(self, nullptr);
    // The pool's nodes end before the heap block they live in.
    m_pool.reset();
    // With the pool gone, this takes the branch that resets the records without looking for
    // effects that use them.
    ClearEffectData();
    if (m_ownedHeapBlock != nullptr) {
        ::operator delete[](m_ownedHeapBlock, std::align_val_t(16));
        m_ownedHeapBlock = nullptr;
    }
}

CEffectCtrl* CEffectCtrl::GetActive() {
    // Acquire pairs with the release stores in MakeCurrent and Init, so a thread that gets the
    // pointer also sees what was written before it was published.
    return g_pEffectCtrl.load(std::memory_order_acquire);
}

void CEffectCtrl::MakeCurrent() {
    g_pEffectCtrl.store(this, std::memory_order_release);
}

// Brings the controller to an empty state. The pool is reset before the data sets go, so no effect
// still reads their tables, and the pointer is published last so that a reader finds the tables
// already set up.
void CEffectCtrl::Init() {
    {
        Vyxlib::CMutexGuard guard(m_lock);
        m_live.fill(nullptr);
        m_handles.fill(-1);
        m_liveCount = 0;
        m_drawList.fill(nullptr);
        m_drawCount = 0;
        m_nextSerial = 1;
        m_drawnThisFrame = 0;
        m_sceneCaptured = 0;
        for (Entry& e : m_queue) {
            e.pending = 0;
        }
        m_queueCount = 0;
        m_groups[0] = m_groups[1] = m_groups[2] = 1;
        m_show = 1;
        for (std::int32_t i = 0; i < kMaxEffects; ++i) {
            CEffect& effect = m_pool[static_cast<std::size_t>(i)];
            effect.Init(&m_draw->screenCamera);
            effect.SetPoolIndex(i);
        }
    }
    ClearEffectData();
    InitDrawState();
    g_pEffectCtrl.store(this, std::memory_order_release);
}

// Unpublishes first, then takes things down in order of dependence: effects, data sets, heap, draw
// state.
void CEffectCtrl::Exit() {
    CEffectCtrl* self = this;
    g_pEffectCtrl.compare_exchange_strong(self, nullptr);
    Vyxlib::CMutexGuard guard(m_lock);
    // Live effects end here with the heap they were carved from: nothing may draw them after.
    for (std::int32_t i = 0; i < kMaxEffects; ++i) {
        m_pool[static_cast<std::size_t>(i)].Init(&m_draw->screenCamera);
    }
    m_live.fill(nullptr);
    m_handles.fill(-1);
    m_liveCount = 0;
    m_drawCount = 0;
    m_queueCount = 0;
    ClearEffectData();
    // The heap lets go of its block before the block is deleted.
    m_heap->Init(nullptr, 0);
    if (m_ownedHeapBlock != nullptr) {
        ::operator delete[](m_ownedHeapBlock, std::align_val_t(16));
        m_ownedHeapBlock = nullptr;
    }
    ExitDrawState();
}

// Gives the effect heap its memory. A size of 0 means kHeapSize; a null block makes the controller
// allocate its own, 16-byte aligned. A block passed in stays the caller's to free and has to
// outlive its use by the heap, since only m_ownedHeapBlock is deleted here.
void CEffectCtrl::SetupBuffer(void* block, std::uint32_t size) {
    const std::uint32_t bytes = size != 0 ? size : kHeapSize;
    Vyxlib::CMutexGuard guard(m_lock);
    if (m_ownedHeapBlock != nullptr) {
        ::operator delete[](m_ownedHeapBlock, std::align_val_t(16));
        m_ownedHeapBlock = nullptr;
    }
    if (block == nullptr) {
        m_ownedHeapBlock = new (std::align_val_t(16)) std::uint8_t[bytes];
        block = m_ownedHeapBlock;
    }
    m_heap->Init(block, bytes);
}

// ---- data sets

std::int32_t CEffectCtrl::CreateEffectData(const void* effectData, std::uint64_t size, std::int32_t fileId,
                                           const void* swapList, std::uint64_t swapSize, std::int32_t swapFile,
                                           const EffectFileParts& parts) {
    Vyxlib::CMutexGuard guard(m_lock);
    std::int32_t index = -1;
    // Takes the lowest free record, so an index is used again after its data set was released.
    for (std::int32_t i = 0; i < kDataSetCount; ++i) {
        if (m_dataSets[static_cast<std::size_t>(i)].effectData == nullptr) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        DebugPrint("CEffectCtrl::CreateEffectData: file %d refused, all %d data sets are in use\n", fileId,
                   kDataSetCount);
        return -1;
    }
    DataSet& d = m_dataSets[static_cast<std::size_t>(index)];
    // Starts from defaults, so nothing of a previous file remains when a part of this one is
    // missing or refused.
    d = DataSet{};
    d.fileId = fileId;
    d.app.texture = parts.texture;
    // A file without usable effect data still takes its record: a data set with no effects.
    static const std::uint8_t kEmpty[1] = {0};
    // A non-null effectData is what marks the record as taken, so a file without data needs some
    // address here; kEmpty is never parsed, as the set-up below tests the parameter instead.
    d.effectData = effectData != nullptr ? effectData : kEmpty;
    Fx::fxModelIdList ids;
    Fx::fxModelIdList* idList = nullptr;
    // The list is a 32-bit count followed by that many 32-bit ids. A refused list leaves idList
    // null, and the file is then set up without it.
    if (swapList != nullptr) {
        std::int32_t n = -1;
        if (swapSize >= 4) {
            std::memcpy(&n, swapList, 4);
        }
        // With fewer than 4 bytes n stays -1, and the first test ends the condition before
        // swapSize - 4 could wrap. A list of 20 bytes has room for (20 - 4) / 4 = 4 ids, so a
        // count of 5 is refused.
        if (n < 0 || n > 512 || static_cast<std::uint64_t>(n) > (swapSize - 4) / 4) {
            DebugPrint("CEffectCtrl::CreateEffectData: file %d: swap list of %d values refused (%llu bytes)\n",
                       fileId, n, static_cast<unsigned long long>(swapSize));
        } else {
            std::memcpy(d.swapIds, static_cast<const std::uint8_t*>(swapList) + 4, static_cast<std::size_t>(n) * 4);
            d.app.swapIds = d.swapIds;
            d.app.swapCount = n;
            d.app.swapTexture = parts.swapTexture;
            d.swapFile = swapFile;
            ids.bytes = swapList;
            // Covers the count word and the accepted ids only, not bytes that may follow them.
            ids.size = 4 + static_cast<std::size_t>(n) * 4;
            idList = &ids;
        }
    }
    if (effectData != nullptr) {
        // The size query and the set-up get the same data and the same idList, so that the block
        // fits what Setup writes.
        const std::size_t setupSize = Fx::SetupSize(effectData, size, idList);
        if (setupSize > 0) {
            // Rounds up to whole 32-byte units to go with the 32-byte alignment: 100 bytes become
            // 128.
            const std::size_t rounded = (setupSize + 31) & ~std::size_t{31};
            d.setup.reset(static_cast<std::uint8_t*>(MemoryCtrl::AllocAlign(kDataSetRegion, 32, rounded)));
            if (d.setup == nullptr) {
                DebugPrint("CEffectCtrl::CreateEffectData: file %d: no room in region %d for its %zu-byte "
                           "set-up, no effects\n",
                           fileId, static_cast<int>(kDataSetRegion), rounded);
            } else if (!Fx::Setup(effectData, size, d.setup.get(), rounded, idList,
                                  static_cast<std::uint32_t>(fileId), &d.app.set.tables)) {
                // Empties the tables after a failed set-up, so that later searches don't use what
                // it may have left there.
                d.app.set.tables = Fx::fxSetupData{};
            }
        } else {
            DebugPrint("CEffectCtrl::CreateEffectData: file %d has no usable fx00 block\n", fileId);
        }
    }
    for (std::int32_t i = 0; i < d.app.set.tables.effectCount; ++i) {
        // Only ever raised: the largest placement count of the effects registered so far. Sync
        // reserves that much in the pool's nodes.
        m_placementsWanted = std::max<std::int32_t>(m_placementsWanted, d.app.set.tables.effects[i].placementCount);
    }
    d.textureHolder = d.app.texture;
    // The set-up record takes an array of texture pointers; the address of the single holder
    // serves as an array of one.
    d.app.set.textures = &d.textureHolder;
    // Looks count texture numbers from 1 (0 also takes the first image): numbers 0..images are in range.
    d.app.set.textureCount = d.textureHolder != nullptr ? d.textureHolder->GetImageCount() + 1 : 0;
    if (parts.modelCount > 0) {
        d.models = NewModelBlock(parts.modelCount, fileId);
    }
    // Null both when the file has no models and when the block was refused; the record then keeps
    // its default model fields and the file still registers.
    if (d.models != nullptr) {
        Fx::fxModel* models = ModelArray(d.models.get());
        Fx::fxModelBase** views = ModelViews(d.models.get(), static_cast<std::uint32_t>(parts.modelCount));
        for (std::int32_t i = 0; i < parts.modelCount; ++i) {
            Fx::fxModel& model = models[i];
            model.Init();
            const EffectFileParts::Model& image = parts.models[i];
            // A model without data or with refused data stays in its place, merely initialised, so
            // the indices of the models after it don't shift.
            if (image.data != nullptr && !model.SetUp(image.data, image.size)) {
                DebugPrint("CEffectCtrl::CreateEffectData: file %d: model %d refused\n", fileId, i);
            }
            views[i] = &model;
        }
        d.app.set.models = views;
        d.app.set.modelCount = parts.modelCount;
    }
    d.app.registered = 1;
    ++m_dataSetCount;
    return index;
}

// Ends a record's effects and frees its blocks. Callers hold m_lock and pass an index in range; a
// free record is left alone, which keeps m_dataSetCount right when it is released twice.
void CEffectCtrl::ReleaseDataSet(std::int32_t index) {
    DataSet& d = m_dataSets[static_cast<std::size_t>(index)];
    if (d.effectData == nullptr) {
        return;
    }
    // Effects of the set end now: their node reads its tables.
    for (std::int32_t i = 0; i < kMaxEffects; ++i) {
        CEffect& e = m_pool[static_cast<std::size_t>(i)];
        // Effects are matched by the address of the record's `app`. The in-use test also catches
        // one that has ended but is still in the live table until the next Sync.
        if (e.GetDataSet() == &d.app && (e.IsActive() || e.IsInUse())) {
            e.Stop(true);
            e.Release();
            e.Init(&m_draw->screenCamera);
            for (std::int32_t p = 0; p < kMaxEffects; ++p) {
                if (m_live[static_cast<std::size_t>(p)] == &e) {
                    m_live[static_cast<std::size_t>(p)] = nullptr;
                    m_handles[static_cast<std::size_t>(p)] = -1;
                    --m_liveCount;
                }
            }
            // The entry becomes null and m_drawCount stays, so a walk over the draw list has to
            // expect gaps.
            for (std::int32_t k = 0; k < m_drawCount; ++k) {
                if (m_drawList[static_cast<std::size_t>(k)] == &e) {
                    m_drawList[static_cast<std::size_t>(k)] = nullptr;
                }
            }
        }
    }
    // Assigning a fresh record runs the deleters of the set-up and model blocks and clears
    // effectData, which frees the slot. It has to come after the effects above have ended.
    d = DataSet{};
    --m_dataSetCount;
}

void CEffectCtrl::ClearEffectData(std::int32_t index) {
    if (index < 0 || index >= kDataSetCount) {
        return;
    }
    Vyxlib::CMutexGuard guard(m_lock);
    ReleaseDataSet(index);
}

void CEffectCtrl::ClearEffectData() {
    Vyxlib::CMutexGuard guard(m_lock);
    for (std::int32_t i = 0; i < kDataSetCount; ++i) {
        // The destructor calls this after it has dropped the pool; there are no effects left to
        // end then, and ReleaseDataSet would index a null array.
        if (m_pool != nullptr) {
            ReleaseDataSet(i);
        } else {
            m_dataSets[static_cast<std::size_t>(i)] = DataSet{};
        }
    }
    // The branch without a pool doesn't count down, so the count is set here for both.
    m_dataSetCount = 0;
}

// If one file was registered twice, the lowest index is found. Returns -1 when no record in use
// carries the file id.
std::int32_t CEffectCtrl::FindDataSet(std::int32_t fileId) const {
    for (std::int32_t i = 0; i < kDataSetCount; ++i) {
        const DataSet& d = m_dataSets[static_cast<std::size_t>(i)];
        if (d.effectData != nullptr && d.fileId == fileId) {
            return i;
        }
    }
    return -1;
}

const fxAppDataSet* CEffectCtrl::GetDataSet(std::int32_t index) const {
    if (index < 0 || index >= kDataSetCount || m_dataSets[static_cast<std::size_t>(index)].effectData == nullptr) {
        return nullptr;
    }
    return &m_dataSets[static_cast<std::size_t>(index)].app;
}

// Finds the data set that holds effect `id`. With `wanted` at -1 the records in use are tried in
// index order and the first hit wins; otherwise only record `wanted` is searched and the loop ends
// in its first real pass. effectIndex is written on success only.
std::int32_t CEffectCtrl::SearchDataSet(std::uint32_t id, std::int32_t wanted, std::int32_t* effectIndex) const {
    std::int32_t remaining = m_dataSetCount;
    for (std::int32_t i = 0; i < kDataSetCount && remaining > 0; ++i) {
        const DataSet& record = m_dataSets[static_cast<std::size_t>(i)];
        if (record.effectData == nullptr) {
            continue;
        }
        // Counts the records in use that were visited, so the scan stops after the last one
        // instead of running over the free tail.
        --remaining;
        const std::int32_t at = wanted != -1 ? wanted : i;
        if (at < 0 || at >= kDataSetCount) {
            return -1;
        }
        const DataSet& searched = m_dataSets[static_cast<std::size_t>(at)];
        const std::int32_t found =
            searched.effectData != nullptr ? Fx::FindEffect(searched.app.set.tables, id) : -1;
        if (found >= 0) {
            *effectIndex = found;
            return at;
        }
        if (wanted != -1) {
            return -1;
        }
    }
    return -1;
}

bool CEffectCtrl::HasEffectData(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    Vyxlib::CMutexGuard guard(m_lock);
    std::int32_t effect = -1;
    return SearchDataSet(NameId(name, 64), -1, &effect) >= 0;
}

// ---- creation

EffectHandle CEffectCtrl::CreateEffect(const EffectRequest& request) {
    Vyxlib::CMutexGuard guard(m_lock);
    return CreateLocked(request);
}

// Starts an effect on a free pool slot; the caller holds m_lock. The live table is written only
// after Start has succeeded, so a return of -1 leaves the table and the serial as they were.
EffectHandle CEffectCtrl::CreateLocked(const EffectRequest& request) {
    const std::uint32_t id = RequestId(request);
    CEffect* effect = nullptr;
    for (std::int32_t i = 0; i < kMaxEffects; ++i) {
        CEffect& e = m_pool[static_cast<std::size_t>(i)];
        // An ended effect stays marked in use until Sync removes its table entry. Without the
        // second test it could be started again while the old entry still pointed to it, and would
        // then be listed twice.
        if (!e.IsActive() && !e.IsInUse()) {
            effect = &e;
            break;
        }
    }
    if (effect == nullptr) {
        return -1;
    }
    std::int32_t effectIndex = -1;
    const std::int32_t set = SearchDataSet(id, request.dataSet, &effectIndex);
    if (set < 0) {
        return -1;
    }
    // The table position is searched separately from the pool slot; the two indices need not
    // agree.
    DataSet& data = m_dataSets[static_cast<std::size_t>(set)];
    effect->SetDataSet(&data.app, m_heap.get());
    std::int32_t position = -1;
    for (std::int32_t i = 0; i < kMaxEffects; ++i) {
        if (m_live[static_cast<std::size_t>(i)] == nullptr) {
            position = i;
            break;
        }
    }
    if (position < 0) {
        return -1;
    }
    fxTextureSwap swaps[2];
    std::int32_t swapCount = 0;
    // A swap that names no texture is passed over, and one whose name is unknown is logged and
    // dropped; neither keeps the effect from starting.
    for (const EffectTextureSwap& swap : request.swap) {
        if (swap.textures == nullptr || swap.name[0] == '\0') {
            continue;
        }
        const std::int32_t number =
            m_textureNames != nullptr ? m_textureNames(data.fileId, swap.name, sizeof swap.name) : -1;
        if (number < 0) {
            DebugPrint("CEffectCtrl::CreateEffect: swap texture \"%.32s\" is in no name table of file %d\n", swap.name,
                       data.fileId);
            continue;
        }
        swaps[swapCount++] = {number, swap.textures,
                              swap.index};
    }
    if (!effect->Start(request, swapCount > 0 ? swaps : nullptr, swapCount)) {
        return -1;
    }
    // The shift binds tighter than the xor: draws of 1 and 2 give (1 << 16) ^ 2 = 0x10002. The
    // draws come from the shared generator, so they need the lock that is held here.
    effect->Random().Seed(static_cast<std::uint32_t>(m_random->Next()) << 16 ^
                          static_cast<std::uint32_t>(m_random->Next()));
    effect->SetInUse(true);
    m_live[static_cast<std::size_t>(position)] = effect;
    // The handle is a serial number and not a position, so after a position has been reused the
    // old handle no longer matches the new effect there.
    const auto handle = static_cast<EffectHandle>(m_nextSerial++);
    m_handles[static_cast<std::size_t>(position)] = handle;
    ++m_liveCount;
    return handle;
}

// Stores a copy for the next DrainQueue; false means the queue is full and the request is lost
// unless the caller repeats it. A request accepted here may still fail to start later.
bool CEffectCtrl::RequestEffect(const EffectRequest& request) {
    Vyxlib::CMutexGuard guard(m_lock);
    if (m_queueCount >= kQueueLength) {
        return false;
    }
    Entry& entry = m_queue[static_cast<std::size_t>(m_queueCount)];
    entry.request = request;
    entry.pending = 1;
    ++m_queueCount;
    return true;
}

std::int32_t CEffectCtrl::GetQueueCount() {
    Vyxlib::CMutexGuard guard(m_lock);
    return m_queueCount;
}

bool CEffectCtrl::GetQueued(std::int32_t index, EffectRequest* out) {
    Vyxlib::CMutexGuard guard(m_lock);
    if (index < 0 || index >= m_queueCount) {
        return false;
    }
    *out = m_queue[static_cast<std::size_t>(index)].request;
    return true;
}

void CEffectCtrl::DrainQueue() {
    // The pending requests are taken out under the lock: one queued meanwhile waits for the next frame.
    std::int32_t count = 0;
    {
        Vyxlib::CMutexGuard guard(m_lock);
        count = m_queueCount;
        for (std::int32_t i = 0; i < count; ++i) {
            m_drain[static_cast<std::size_t>(i)] = m_queue[static_cast<std::size_t>(i)];
            m_queue[static_cast<std::size_t>(i)].pending = 0;
        }
        m_queueCount = 0;
    }
    // Requests for the same effect are gathered and thinned out: the first two start, then those
    // at every third count. Of seven equal requests, counted 0 to 6, numbers 0, 1, 3 and 6 start.
    for (std::int32_t a = 0; a < count; ++a) {
        Entry& first = m_drain[static_cast<std::size_t>(a)];
        if (first.pending == 0) {
            continue;
        }
        std::int32_t k = 0;
        for (std::int32_t b = a; b < count; ++b) {
            Entry& e = m_drain[static_cast<std::size_t>(b)];
            if (e.pending == 0) {
                continue;
            }
            // By name, the whole array is compared, so bytes behind the terminator have to match
            // too.
            const bool same = first.request.id != 0
                                  ? e.request.id == first.request.id
                                  : std::memcmp(e.request.name, first.request.name, sizeof e.request.name) == 0;
            if (!same) {
                continue;
            }
            e.pending = 0;
            if ((k <= 1 || k % 3 == 0) && m_liveCount < kMaxEffects) {
                (void)CreateEffect(e.request);
            }
            // Counts skipped requests as well; counting just the started ones would change the
            // thinning.
            ++k;
        }
    }
}

// ---- lookups and stops

CEffect* CEffectCtrl::GetEffect(EffectHandle handle) {
    Vyxlib::CMutexGuard guard(m_lock);
    std::int32_t seen = 0;
    // Stops once the counted number of live effects has been seen, so m_liveCount must match the
    // non-null entries or the scan would end too early.
    for (std::int32_t i = 0; i < kMaxEffects && seen < m_liveCount; ++i) {
        CEffect* e = m_live[static_cast<std::size_t>(i)];
        if (e == nullptr) {
            continue;
        }
        if (m_handles[static_cast<std::size_t>(i)] == handle) {
            return e;
        }
        ++seen;
    }
    return nullptr;
}

CEffect* CEffectCtrl::SearchEffect(EffectHandle handle) {
    CEffectCtrl* ctrl = GetActive();
    return ctrl != nullptr ? ctrl->GetEffect(handle) : nullptr;
}

bool CEffectCtrl::IsEffectActive(EffectHandle handle) {
    Vyxlib::CMutexGuard guard(m_lock);
    CEffect* e = GetEffect(handle);
    return e != nullptr && e->IsActive();
}

bool CEffectCtrl::IsOwnerEffect(const CCast* owner, const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    const std::uint32_t id = NameId(name, 64);
    Vyxlib::CMutexGuard guard(m_lock);
    bool found = false;
    // A null owner matches effects that have no owner.
    ForLive([&](CEffect& e) { found = found || (e.IsActive() && e.GetOwner() == owner && e.GetId() == id); });
    return found;
}

void CEffectCtrl::StopEffect(EffectHandle handle, bool immediate) {
    Vyxlib::CMutexGuard guard(m_lock);
    if (CEffect* e = GetEffect(handle)) {
        e->Stop(immediate);
    }
}

void CEffectCtrl::StopEffectByName(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    const std::uint32_t id = NameId(name, 64);
    Vyxlib::CMutexGuard guard(m_lock);
    ForLive([&](CEffect& e) {
        if (e.GetId() == id) {
            e.Stop(false);
        }
    });
}

// The first argument is ignored: this stops the live effects of group 2, whichever layer is
// passed.
void CEffectCtrl::StopLayerEffect(std::int32_t, bool immediate) {
    Vyxlib::CMutexGuard guard(m_lock);
    ForLive([&](CEffect& e) {
        if (e.GetGroup() == 2) {
            e.Stop(immediate);
        }
    });
}

// Effects that are no longer in group `from` are left alone, as are unknown handles and ended
// effects, so a list with stale handles does no more than skip them.
void CEffectCtrl::MoveGroup(const EffectHandle* handles, std::int32_t count, std::int32_t from,
                            std::int32_t to) {
    Vyxlib::CMutexGuard guard(m_lock);
    for (std::int32_t i = 0; i < count; ++i) {
        CEffect* e = GetEffect(handles[i]);
        if (e != nullptr && e->IsActive() && e->GetGroup() == from) {
            e->SetGroup(to);
        }
    }
}

void CEffectCtrl::StopAllEffect(bool immediate) {
    Vyxlib::CMutexGuard guard(m_lock);
    ForLive([&](CEffect& e) { e.Stop(immediate); });
}

void CEffectCtrl::SetEffectVisible(EffectHandle handle, bool shown) {
    Vyxlib::CMutexGuard guard(m_lock);
    if (CEffect* e = GetEffect(handle)) {
        e->SetShow(shown);
    }
}

void CEffectCtrl::SetEffectLoop(EffectHandle handle, bool loop) {
    Vyxlib::CMutexGuard guard(m_lock);
    if (CEffect* e = GetEffect(handle)) {
        e->SetLoop(loop);
    }
}

void CEffectCtrl::ClearLayer(std::uint32_t bits) {
    Vyxlib::CMutexGuard guard(m_lock);
    ForLive([&](CEffect& e) { e.ClearLayer(bits); });
}

// Groups are numbered 0 to 2, all on after Init; other numbers are ignored.
void CEffectCtrl::SetGroupEnable(std::int32_t group, bool on) {
    if (group >= 0 && group < 3) {
        m_groups[group] = on ? 1 : 0;
    }
}

void CEffectCtrl::DetachOwner(const CCast* owner) {
    // Effects without an owner hold null too, so a null argument would otherwise match all of
    // them.
    if (owner == nullptr) {
        return;
    }
    Vyxlib::CMutexGuard guard(m_lock);
    // Goes over the whole pool and not the live table, so that no slot keeps a pointer to the
    // leaving cast, whether or not it is listed.
    for (std::int32_t i = 0; i < kMaxEffects; ++i) {
        CEffect& e = m_pool[static_cast<std::size_t>(i)];
        if (e.GetOwner() == owner) {
            e.DetachOwner();
        }
    }
}

// ---- frame

void CEffectCtrl::Update(float frameStep) {
    // Kept for the jobs, which get only the controller and an item number; Sync uses the same step
    // for its particle round.
    m_frameStep = frameStep;
    // Draining first puts the effects started now into the live table before the matrix pass
    // collects it.
    DrainQueue();
    UpdateEffects();
}

void CEffectCtrl::UpdateEffects() {
    // Each job touches only its own effect's matrix; all have ended when this returns.
    std::int32_t count = 0;
    {
        // The lock covers the collecting only and is released before the jobs run.
        Vyxlib::CMutexGuard guard(m_lock);
        ForLive([&](CEffect& e) {
            if (e.IsActive()) {
                m_updateList[static_cast<std::size_t>(count++)] = &e;
            }
        });
    }
    if (count == 0) {
        return;
    }
    // Captures nothing, since the controller arrives through `argument`; the item number selects
    // the effect in m_updateList.
    auto job = [](void* argument, std::int32_t item) {
        auto* self = static_cast<CEffectCtrl*>(argument);
        self->m_updateList[static_cast<std::size_t>(item)]->Update(self->m_frameStep);
    };
    // Without a job runner the same function is called here in a plain loop.
    if (m_jobs.run != nullptr) {
        m_jobs.run(m_jobs.context, job, this, count);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        job(this, i);
    }
}

void CEffectCtrl::Sync() {
    Vyxlib::CMutexGuard guard(m_lock);
    // Here, with the render worker idle, no drawn effect's placements move.
    if (m_placementsWanted > m_placementsReserved) {
        for (std::int32_t i = 0; i < kMaxEffects; ++i) {
            m_pool[static_cast<std::size_t>(i)].GetNode().placements.reserve(
                static_cast<std::size_t>(m_placementsWanted));
        }
        m_placementsReserved = m_placementsWanted;
    }
    std::int32_t count = 0;
    std::int32_t seen = 0;
    // The count is copied because the loop lowers m_liveCount. With three live effects of which
    // the first has ended, a test against the falling count would stop after two and miss the
    // third.
    const std::int32_t live = m_liveCount;
    for (std::int32_t i = 0; i < kMaxEffects && seen < live; ++i) {
        CEffect* e = m_live[static_cast<std::size_t>(i)];
        if (e == nullptr) {
            continue;
        }
        ++seen;
        // Tested before the steps below, so an effect that ends during this Sync keeps its table
        // entry and handle until the next one.
        if (!e->IsActive()) {
            e->SetInUse(false);
            m_live[static_cast<std::size_t>(i)] = nullptr;
            m_handles[static_cast<std::size_t>(i)] = -1;
            --m_liveCount;
            continue;
        }
        // The list is shared with UpdateEffects, so the two passes must not overlap.
        m_updateList[static_cast<std::size_t>(count++)] = e;
    }
    // The particle steps as one round of jobs (each on its own node and random stream); the releases
    // give blocks back to the shared heap, so they follow in the walk's order.
    auto job = [](void* argument, std::int32_t item) {
        auto* self = static_cast<CEffectCtrl*>(argument);
        CEffect* e = self->m_updateList[static_cast<std::size_t>(item)];
        e->SyncStep(Fx::fxStepContext{self->m_frameStep, &e->Random()});
    };
    // m_lock stays held during this round, unlike in UpdateEffects: a job on another thread that
    // waited for it would never finish. A single effect is stepped directly, without the job
    // runner.
    if (m_jobs.run != nullptr && count > 1) {
        m_jobs.run(m_jobs.context, job, this, count);
    } else {
        for (std::int32_t i = 0; i < count; ++i) {
            job(this, i);
        }
    }
    for (std::int32_t i = 0; i < count; ++i) {
        m_updateList[static_cast<std::size_t>(i)]->SyncRelease();
    }
    m_sceneCaptured = 0;
    m_drawnThisFrame = 0;
}

// The variant belongs to the Fx library and not to a controller, so a change applies to whatever
// reads it from then on.
void CEffectCtrl::SetShaderSetB() { Fx::fxShaderVariant.store(1); }
void CEffectCtrl::SetShaderSetA() { Fx::fxShaderVariant.store(0); }
