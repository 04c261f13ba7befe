/*
 * Carries the system texts' files through request, setup and release. The language is read from
 * CFileNameInfo only at the request and remembered with the texts; setup and release go by the
 * remembered one, so they name the same file even if the setting changes in between.
 */
#include "Engine/File/SystemTextFiles.h"

#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Io/SystemText.h"
#include "platform/os/DebugLog.h"

#include <cstdint>
#include <span>

namespace Vyxlib {

void RequestSystemText() {
    const std::int32_t language = CFileNameInfo::GetLanguage();
    const FileId file = LanguageTextFile(language);
    if (file < 0) {
        platform::os::DebugPrint("RequestSystemText: language %d has no text file\n", language);
    } else {
        CLoadManager::RequestLoad(file, kSystemTextCategory);
    }
    // Requested even when the language has no file of its own.
    CLoadManager::RequestLoad(kCommonTextFile, kSystemTextCategory);
    SetSystemTextLanguage(language);
}

bool SetupSystemText() {
    const auto fileBytes = [](FileId id) {
        std::uint64_t size = 0;
        const void* data = id < 0 ? nullptr : CResManager::GetData(id, &size);
        // A negative id or a file without data becomes an empty span, so the setup call below sees
        // one form of "absent".
        return data == nullptr ? std::span<const std::uint8_t>()
                               : std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), size);
    };
    const std::int32_t language = GetSystemTextWork().language;
    return SetupSystemTextData(language, fileBytes(LanguageTextFile(language)), fileBytes(kCommonTextFile));
}

void ReleaseSystemText() {
    // Looked up before the clearing, which may reset the remembered language. The texts are then
    // cleared before the files behind them are freed.
    const FileId file = LanguageTextFile(GetSystemTextWork().language);
    ClearSystemText();
    if (file >= 0) {
        CResManager::FreeData(file);
    }
    CResManager::FreeData(kCommonTextFile);
}

} // namespace Vyxlib
