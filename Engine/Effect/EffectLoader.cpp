/*
 * Takes effect files from a list of ids to data sets of the controller. RequestLoad only fills the
 * list while the loader is idle; repeated calls to IsLoaded then drive a state machine that sends
 * the requests, waits for them and hands the built files to CreateAfterLoad. That step splits each
 * file with ReadEffectFile, gathers its textures and models, and moves the id to the created list,
 * which Free and FreeFile work from. The controller and the swap file are read in the creating
 * step, so they must be set before it.
 */
#include "Engine/Effect/EffectLoader.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"

#include <vector>

using platform::os::DebugPrint;

namespace {

constexpr std::int32_t kPackageSection = 5;
constexpr std::int32_t kSubBlockSection = 0;
constexpr std::int32_t kModelKind = 1;

} // namespace

// The table is built once, on the first call. Its lambdas capture nothing, which lets them convert
// to plain function pointers, and they ignore the context argument.
const EffectLoaderFiles& GetResourceEffectFiles() {
    static const EffectLoaderFiles files = [] {
        EffectLoaderFiles f;
        f.requestLoad = [](void*, FileId id, std::int32_t category) { CLoadManager::RequestLoad(id, category); };
        f.isLoadEnd = [](void*) { return CLoadManager::IsLoadEnd(); };
        f.getData = [](void*, FileId id, std::uint64_t* size) -> void* {
            CResManager::RegisterData(id);
            return CResManager::IsBuilt(id) ? CResManager::GetData(id, size) : nullptr;
        };
        f.freeData = [](void*, FileId id) { CResManager::FreeData(id); };
        return f;
    }();
    return files;
}

// `out` is cleared first, so after a false return it holds no pointers from an earlier file. The
// pointers it gets lead into `block` and last no longer than the block does.
bool ReadEffectFile(void* block, std::uint64_t size, std::int32_t fileId, EffectFileView* out) {
    *out = EffectFileView{};
    if (block == nullptr || !Vyxlib::IsBinBlockValid(block, size)) {
        DebugPrint("CEffectLoader: file %d is no valid block (%llu bytes)\n", fileId,
                   static_cast<unsigned long long>(size));
        return false;
    }
    void* package = Vyxlib::GetBinBlock(block, kPackageSection);
    const std::int32_t entries = Vyxlib::GetBinListCount(package);
    if (package == nullptr || entries <= 0) {
        DebugPrint("CEffectLoader: file %d has no section 5 entries\n", fileId);
        return false;
    }
    out->effectData = Vyxlib::GetBinListEntry(package, 0);
    out->effectSize = Vyxlib::GetBinListEntrySize(package, 0);
    if (out->effectData == nullptr) {
        DebugPrint("CEffectLoader: file %d: section 5 holds no effect data\n", fileId);
    }
    if (entries >= 2) {
        out->swapList = Vyxlib::GetBinListEntry(package, 1);
        out->swapSize = Vyxlib::GetBinListEntrySize(package, 1);
    }
    void* subBlocks = Vyxlib::GetBinBlock(block, kSubBlockSection);
    // Models are optional: without a usable section 0 the file still counts as read, and the model
    // list stays null.
    if (subBlocks == nullptr || subBlocks == block) {
        return true;
    }
    const std::int32_t count = Vyxlib::GetBinListCount(subBlocks);
    // The search ends at the first model sub-block, so a second one is not read. A broken
    // sub-block is skipped and does not fail the file.
    for (std::int32_t i = 0; i < count; ++i) {
        void* sub = Vyxlib::GetBinListEntry(subBlocks, i);
        const std::uint32_t subSize = Vyxlib::GetBinListEntrySize(subBlocks, i);
        if (sub == nullptr || !Vyxlib::IsBinBlockValid(sub, subSize)) {
            DebugPrint("CEffectLoader: file %d: sub-block %d is no valid block\n", fileId, i);
            continue;
        }
        if (Vyxlib::GetBinBlockType(sub) == kModelKind) {
            // The constant serves twice here: 1 is the kind looked for and also the section that
            // holds the list.
            out->modelList = Vyxlib::GetBinBlock(sub, kModelKind);
            break;
        }
    }
    return true;
}

// Forgets both lists without freeing anything, so files still held have to go through Free first.
// The swap file is forgotten too and must be set again; the controller and the file services stay.
void CEffectLoader::Reset() {
    m_requestedCount = 0;
    m_createdCount = 0;
    m_swapFile = -1;
    m_state = State::kIdle;
    m_requested.fill(-1);
    m_created.fill(-1);
}

bool CEffectLoader::IsCreated(FileId id) const {
    for (std::int32_t i = 0; i < m_createdCount; ++i) {
        if (m_created[static_cast<std::size_t>(i)] == id) {
            return true;
        }
    }
    return false;
}

// A file that is already created or listed takes no second slot, so duplicates do not use up the
// 32 places.
void CEffectLoader::RequestLoad(FileId id) {
    if (!IsCreated(id)) {
        bool listed = false;
        for (std::int32_t i = 0; i < m_requestedCount; ++i) {
            listed = listed || m_requested[static_cast<std::size_t>(i)] == id;
        }
        if (!listed) {
            if (m_requestedCount >= kLoadNum) {
                DebugPrint("CEffectLoader::RequestLoad: file %d refused, %d files are listed\n", id, kLoadNum);
                return;
            }
            m_requested[static_cast<std::size_t>(m_requestedCount++)] = id;
        }
    }
    // While idle, IsLoaded will send the whole list later. In the other states that has already
    // happened, so a late id has to be sent here.
    if (m_state != State::kIdle) {
        m_files.requestLoad(m_files.context, id, kCategory);
    }
}

void CEffectLoader::RequestLoad(const FileId* ids, std::int32_t count) {
    for (std::int32_t i = 0; ids != nullptr && i < count; ++i) {
        RequestLoad(ids[i]);
    }
}

// Each call does the work of one state at most. A single file whose load has ended by the second
// call goes idle to loading, loading to creating, creating to idle, and the fourth call returns
// true.
bool CEffectLoader::IsLoaded() {
    if (m_requestedCount == 0) {
        return true;
    }
    switch (m_state) {
    case State::kIdle:
        for (std::int32_t i = 0; i < m_requestedCount; ++i) {
            m_files.requestLoad(m_files.context, m_requested[static_cast<std::size_t>(i)], kCategory);
        }
        m_state = State::kLoading;
        return false;
    case State::kLoading:
        if (m_files.isLoadEnd(m_files.context)) {
            m_state = State::kCreating;
        } else if (CLoadManager::IsDeployEnable() == 0 && CResManager::IsCacheFull()) {
            // With deployment off and the cache full the load is abandoned. Cancelling still leads
            // to the creating state, so files built before that point are registered.
            m_state = State::kCancelling;
        }
        return false;
    case State::kCancelling:
        if (CLoadManager::CancelRequest()) {
            CResManager::ClearCacheFull();
            m_state = State::kCreating;
        }
        return false;
    case State::kCreating:
        CreateAfterLoad();
        // The list is emptied whatever became of its files: one that failed is not retried and has
        // to be requested again.
        m_requestedCount = 0;
        m_state = State::kIdle;
        return false;
    }
    return false;
}

void CEffectLoader::CreateAfterLoad() {
    for (std::int32_t i = 0; i < m_requestedCount; ++i) {
        const FileId id = m_requested[static_cast<std::size_t>(i)];
        if (IsCreated(id)) {
            // A file that is created already keeps its data set and is not registered twice.
            continue;
        }
        std::uint64_t size = 0;
        void* data = m_files.getData(m_files.context, id, &size);
        if (data == nullptr) {
            // A cancelled or refused load: the scene runs without this file's effects.
            DebugPrint("CEffectLoader: file %d was not built, its effects are not registered\n", id);
            continue;
        }
        EffectFileView view;
        if (!ReadEffectFile(data, size, id, &view)) {
            continue;
        }
        const bool swaps = view.swapList != nullptr;
        EffectFileParts parts;
        parts.texture = CResManager::GetTextureNum(id) > 0 ? CResManager::GetTexture(id, 0) : nullptr;
        // The swap texture is looked up only for a file with a swap list, and only once the swap
        // file has a texture of its own.
        if (swaps && m_swapFile >= 0 && CResManager::GetTextureNum(m_swapFile) > 0) {
            parts.swapTexture = CResManager::GetTexture(m_swapFile, 0);
        }
        // parts.models points into this vector, so it is valid only until the end of this pass.
        // The pointer is taken after the last push_back, because growth can move the storage.
        std::vector<EffectFileParts::Model> models;
        if (view.modelList != nullptr) {
            const std::int32_t n = Vyxlib::GetBinListCount(view.modelList);
            void* list = const_cast<void*>(view.modelList);
            for (std::int32_t k = 1; k < n; ++k) {
                models.push_back({Vyxlib::GetBinListEntry(list, k), Vyxlib::GetBinListEntrySize(list, k)});
            }
            parts.models = models.data();
            parts.modelCount = static_cast<std::int32_t>(models.size());
        }
        // A negative result means no data set was made. The id then stays out of the created list,
        // and IsCreated keeps answering false for it.
        if (m_ctrl == nullptr ||
            m_ctrl->CreateEffectData(view.effectData, view.effectSize, id, swaps ? view.swapList : nullptr,
                                     view.swapSize, swaps ? m_swapFile : -1, parts) < 0) {
            continue;
        }
        if (m_createdCount < kLoadNum) {
            m_created[static_cast<std::size_t>(m_createdCount++)] = id;
        }
    }
}

void CEffectLoader::DropDataSet(FileId id) {
    if (m_ctrl != nullptr) {
        const std::int32_t set = m_ctrl->FindDataSet(id);
        if (set >= 0) {
            m_ctrl->ClearEffectData(set);
        }
    }
}

void CEffectLoader::Free() {
    for (std::int32_t i = 0; i < m_createdCount; ++i) {
        const FileId id = m_created[static_cast<std::size_t>(i)];
        // The data set was created from pointers into the file's data and textures, so it has to
        // go before the resource does.
        DropDataSet(id);
        m_files.freeData(m_files.context, id);
        m_created[static_cast<std::size_t>(i)] = -1;
    }
    m_createdCount = 0;
}

void CEffectLoader::FreeFile(FileId id) {
    for (std::int32_t i = 0; i < m_createdCount; ++i) {
        if (m_created[static_cast<std::size_t>(i)] != id) {
            continue;
        }
        DropDataSet(id);
        m_files.freeData(m_files.context, id);
        // Closes the gap so the used slots stay contiguous. Freeing 9 from {7, 9, 12} moves 12
        // into slot 1, sets slot 2 to -1 and leaves a count of 2.
        for (std::int32_t k = i + 1; k < m_createdCount; ++k) {
            m_created[static_cast<std::size_t>(k - 1)] = m_created[static_cast<std::size_t>(k)];
        }
        m_created[static_cast<std::size_t>(--m_createdCount)] = -1;
        return;
    }
}
