/*
 * The constructor starts the engine headless, then makes each requested file in memory, copies it
 * into a cache buffer and registers it under its id; no file is read from disk here. The
 * destructor frees the files before the systems that hold them. A failed start, an id that no
 * source makes or a refused buffer clears the ok flag for good.
 */
#include "bench/SampleUiEngine.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace bench {

SampleUiEngine::SampleUiEngine(std::vector<FileId> files, std::initializer_list<Source> sources)
    : m_files(std::move(files)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    SetScreenModeValue(kScreenWindowed);
    SetResolutionIndex(4);
    m_ok = m_sdl.Ok() && Vyxlib::InitSystem() && CResManager::MakeBuffer(64ull << 20);
    for (const FileId id : m_files) {
        std::optional<std::vector<std::uint8_t>> bytes;
        for (const Source source : sources) {
            if (!bytes.has_value()) {
                bytes = source(id);
            }
        }
        // Once the flag is down no further buffer is requested, so the remaining files are passed
        // over.
        void* cache = m_ok && bytes.has_value()
                          ? CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(bytes->size()), -1, 0, 0)
                          : nullptr;
        if (cache == nullptr) {
            m_ok = false;
            continue;
        }
        std::memcpy(cache, bytes->data(), bytes->size());
        CResManager::LoadEnd(id);
        CResManager::RegisterData(id);
    }
}

SampleUiEngine::~SampleUiEngine() {
    for (const FileId id : m_files) {
        CResManager::FreeData(id);
    }
    CResManager::Exit();
    Vyxlib::ExitSystem();
    MemoryCtrl::Exit();
    Vyxlib::ExitMemoryTrack();
}

} // namespace bench
