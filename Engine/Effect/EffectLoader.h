#pragma once
// Loads a scene's effect files through the resource layer and registers each as a data set of the
// scene's effect controller. Update side; the load manager's threads read and build the files.

#include "Engine/File/FileNameInfo.h"

#include <array>
#include <cstdint>

class CEffectCtrl;

// An effect file as the resource layer keeps its data: section 5 lists the "fx00" block and the
// optional swap model-id list; section 0 lists sub-blocks, the first of kind 1 carrying the models.
struct EffectFileView {
    const void* effectData = nullptr;
    std::uint64_t effectSize = 0;
    const void* swapList = nullptr; // present when section 5 has two entries or more
    std::uint64_t swapSize = 0;
    const void* modelList = nullptr; // the model sub-block's section 1 (entry 0 is skipped)
};

// False, with one log line naming the file, when the block or its section 5 is unusable; the parts
// that are missing or out of range are left empty (each logged).
bool ReadEffectFile(void* block, std::uint64_t size, std::int32_t fileId, EffectFileView* out);

// Where the loader's files come from: the load manager and the resource records unless a scene
// hands its own file services.
struct EffectLoaderFiles {
    void* context = nullptr;
    void (*requestLoad)(void* context, FileId id, std::int32_t category) = nullptr;
    bool (*isLoadEnd)(void* context) = nullptr;
    // The built file's bytes after the resource layer finished it; null when it was not built.
    void* (*getData)(void* context, FileId id, std::uint64_t* size) = nullptr;
    void (*freeData)(void* context, FileId id) = nullptr;
};
const EffectLoaderFiles& GetResourceEffectFiles();

class CEffectLoader {
public:
    static constexpr std::int32_t kLoadNum = 32; // EFFECT_LOAD_NUM
    static constexpr std::int32_t kCategory = 3;

    enum class State : std::int32_t { kIdle = 0, kLoading = 1, kCancelling = 2, kCreating = 3 };

    CEffectLoader() { Reset(); }
    virtual ~CEffectLoader() = default;

    void Reset();
    void SetController(CEffectCtrl* ctrl) { m_ctrl = ctrl; }
    void SetSwapFile(FileId id) { m_swapFile = id; }
    void SetFiles(const EffectLoaderFiles& files) { m_files = files; }
    // The 33rd file is refused (logged).
    void RequestLoad(FileId id);
    void RequestLoad(const FileId* ids, std::int32_t count);
    // Polled each frame; true once every requested file is registered (at once with none requested).
    bool IsLoaded();
    // Drops the created files: their data sets (and effects) first, then the resources.
    void Free();
    void FreeFile(FileId id);

    State GetState() const { return m_state; }
    std::int32_t GetRequestedCount() const { return m_requestedCount; }
    std::int32_t GetCreatedCount() const { return m_createdCount; }
    bool IsCreated(FileId id) const;

private:
    void CreateAfterLoad();
    void DropDataSet(FileId id);

    EffectLoaderFiles m_files = GetResourceEffectFiles();
    std::array<FileId, kLoadNum> m_requested{};
    std::int32_t m_requestedCount = 0;
    State m_state = State::kIdle;
    CEffectCtrl* m_ctrl = nullptr;
    FileId m_swapFile = -1;
    std::array<FileId, kLoadNum> m_created{};
    std::int32_t m_createdCount = 0;
};
