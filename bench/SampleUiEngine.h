#pragma once
// The engine as the UI benchmarks need it: an offscreen window and device at 1280 x 720, the game heap,
// and the resource cache holding sample files as if the loader had brought them in.

#include "Engine/File/FileNameInfo.h"
#include "platform/window/SdlSystem.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace bench {

class SampleUiEngine {
public:
    // A file's bytes, none when the source does not make that file.
    using Source = std::optional<std::vector<std::uint8_t>> (*)(std::int32_t id);

    // Each file is taken from the first source that makes it.
    SampleUiEngine(std::initializer_list<FileId> files, std::initializer_list<Source> sources)
        : SampleUiEngine(std::vector<FileId>(files), sources) {}
    SampleUiEngine(std::vector<FileId> files, std::initializer_list<Source> sources);
    ~SampleUiEngine();
    SampleUiEngine(const SampleUiEngine&) = delete;
    SampleUiEngine& operator=(const SampleUiEngine&) = delete;

    // The engine started and every file was made and registered.
    bool Ok() const { return m_ok; }

private:
    platform::window::SdlSystem m_sdl;
    std::vector<FileId> m_files;
    bool m_ok = false;
};

} // namespace bench
