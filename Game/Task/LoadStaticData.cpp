#include "Game/Task/LoadStaticData.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/LocalizeFiles.h"
#include "Engine/File/ResManager.h"
#include "Engine/File/SystemTextFiles.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Trophy.h"
#include "Game/Obj/CObj/GimmickParameter.h"
#include "Game/Physics/StaticPhysicsData.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/SceneSwitch.h"
#include "Game/Task/SceneServices.h"
#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Io/File.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <atomic>
#include <cstdio>

namespace {

using platform::os::DebugPrint;

constexpr std::array<ResidentFile, 55> kResidentFiles = {{
    {14060, 0}, {9227, 0},  {14352, 0}, {9250, 0},  {623, 0},   {630, 0},   {9255, 1},  {627, 0},
    {14369, 0}, {9258, 1},  {9259, 0},  {14370, 0}, {14371, 0}, {14382, 0}, {14383, 0}, {14198, 0},
    {14200, 0}, {14199, 0}, {14201, 0}, {14202, 0}, {10546, 0}, {10547, 0}, {10548, 0}, {14205, 0},
    {14089, 0}, {9298, 0},  {14207, 0}, {14208, 0}, {14209, 0}, {14385, 0}, {14210, 0}, {14211, 0},
    {14061, 1}, {14081, 0}, {14082, 0}, {14083, 0}, {14084, 0}, {15712, 0}, {15713, 0}, {14384, 0},
    {14407, 0}, {14408, 0}, {14409, 0}, {15714, 0}, {16422, 0}, {16423, 0}, {14469, 0}, {14569, 0},
    {14570, 0}, {14571, 0}, {14572, 0}, {14411, 0}, {14573, 0}, {14574, 0}, {14386, 0},
}};

// The language-dependent common UI files, reloaded after a language change.
constexpr std::array<ResidentFile, 3> kLanguageFiles = {{{9255, 1}, {9258, 1}, {14061, 1}}};

// The sound configuration's start-up banks.
constexpr std::array<std::int32_t, 6> kStartBanks = {4, 8, 5, 6, 1, 117};

constexpr const char* kFontFolders[] = {
    "GameData/Localize/EN/system/font",  "GameData/Localize/FR/system/font",
    "GameData/Localize/KO/system/font",  "GameData/Localize/CH/system/font",
    "GameData/Localize/CH2/system/font", "GameData/system/font",
};
constexpr std::int32_t kKorean = 2;

std::atomic<int> g_bootExitCode{0};
// Written before the exit code is set, read after it is seen.
char g_bootFailureText[160] = {};

// A plain file read whole into a block from the tail of GAME_CPU (long-lived blocks stay off the low
// end).
class TailFile {
public:
    explicit TailFile(const char* path) {
        const std::int32_t slot = Vyxlib::FileOpen(path);
        if (slot < 0) {
            return;
        }
        m_opened = true;
        const std::int32_t size = Vyxlib::FileGetSize(slot);
        if (size > 0) {
            m_data = MemoryCtrl::AllocTail(MemoryRegion::kGameCpu, 16, static_cast<std::uint64_t>(size));
            if (m_data == nullptr) {
                DebugPrint("TLoadStaticData: no GAME_CPU block of %d bytes for %s\n", size, path);
            } else {
                Vyxlib::FileRead(slot, m_data, size, static_cast<std::uint64_t>(size));
                m_size = size;
            }
        }
        Vyxlib::FileClose(slot);
    }
    ~TailFile() { MemoryCtrl::Free(MemoryRegion::kGameCpu, m_data); }
    TailFile(const TailFile&) = delete;
    TailFile& operator=(const TailFile&) = delete;

    bool Opened() const { return m_opened; }
    std::int32_t Size() const { return m_size; }
    void* Data() const { return m_data; }

private:
    bool m_opened = false;
    void* m_data = nullptr;
    std::int32_t m_size = 0;
};

// The pages and the binary of each font slot, set up on the update worker; the render worker prints with
// them from the next sync walk. A file that does not open leaves its part of the slot unset.
void LoadFontSet(const char* task, std::int32_t language) {
    const char* folder = GetFontFolder(language);
    if (folder == nullptr) {
        DebugPrint("%s language %d has no fonts\n", task, language);
        return;
    }
    // Until the system work carries the language, the font step sets it.
    Vyxlib::SetFontLanguage(language);
    std::int32_t read = 0;
    for (std::int32_t n = 0; n < kFontCount; ++n) {
        Vyxlib::CFontUTF8_3D* font = Vyxlib::GetFontSlot(n);
        char path[160];
        std::snprintf(path, sizeof(path), "%s/fontImage_win_%02d.lds", folder, n);
        if (TailFile image(path); image.Opened()) {
            ++read;
            if (image.Size() > 0) {
                static_cast<void>(font->Construct(image.Data(), static_cast<std::uint64_t>(image.Size())));
            }
        }
        std::snprintf(path, sizeof(path), "%s/binary_win_%02d.bin", folder, n);
        if (TailFile metrics(path); metrics.Opened()) {
            ++read;
            const FontBinding binding = GetFontBinding(language, n);
            if (font->SetBinary(metrics.Data(), metrics.Size(), binding.verticalShift, binding.scale) &&
                binding.copySpaceToNbsp) {
                font->CopySpaceToNbsp();
            }
        }
        DebugPrint("%s font slot %d: %d pages, %d glyphs, line height %d\n", task, n,
                   font->m_pTexture->GetImageCount(), font->GetGlyphCount(), font->GetLineHeight());
    }
    DebugPrint("%s fonts of language %d from %s (%d of %d files)\n", task, language, folder, read,
               2 * kFontCount);
}

void RequestAll(std::span<const ResidentFile> files) {
    for (const ResidentFile& file : files) {
        CLoadManager::RequestLoad(file.id, file.category);
    }
}

struct BuiltCount {
    std::int32_t built = 0;   // built with their objects
    std::int32_t refused = 0; // flagged built, but the build refused the block
};

BuiltCount CountBuilt(std::span<const ResidentFile> files) {
    BuiltCount count;
    for (const ResidentFile& file : files) {
        if (CResManager::IsRefused(file.id)) {
            ++count.refused;
        } else if (CResManager::IsBuilt(file.id)) {
            ++count.built;
        }
    }
    return count;
}

// After a batch: the system texts are set up from it, the grading pack taken, the count logged.
void SetupAfterBatch(const char* step, std::span<const ResidentFile> files) {
    const bool texts = Vyxlib::SetupSystemText();
    GetAppActionEffect().SetGradingPack();
    const BuiltCount count = CountBuilt(files);
    DebugPrint("%s (%d of %zu built, %d refused), system texts %s\n", step, count.built, files.size(),
               count.refused, texts ? "set up" : "incomplete");
}

// Every later path is built from this table, so without it the boot cannot go on.
bool ReadFileNameTable() {
    const std::int32_t slot = Vyxlib::FileOpen(kFileNameTablePath);
    if (slot < 0) {
        return false;
    }
    const std::int32_t size = Vyxlib::FileGetSize(slot);
    void* table =
        size > 0 ? MemoryCtrl::Alloc(MemoryRegion::kResourceCpu, static_cast<std::uint64_t>(size)) : nullptr;
    if (table != nullptr) {
        Vyxlib::FileRead(slot, table, size, static_cast<std::uint64_t>(size));
    }
    Vyxlib::FileClose(slot);
    if (table == nullptr || !CFileNameInfo::SetTable(table, static_cast<std::uint32_t>(size))) {
        MemoryCtrl::Free(MemoryRegion::kResourceCpu, table);
        return false;
    }
    return true;
}

void StopBoot() {
    DebugPrint("TLoadStaticData: cannot read %s; the boot stops\n", kFileNameTablePath);
    // Said on standard error and in a message box too: a player without the debug log still learns why the
    // game ended.
    std::snprintf(g_bootFailureText, sizeof(g_bootFailureText),
                  "cannot read %s in the working directory; the game data is missing or damaged",
                  kFileNameTablePath);
    std::fprintf(stderr, "valkor: %s\n", g_bootFailureText);
    g_bootExitCode.store(1);
}

} // namespace

std::span<const ResidentFile> GetResidentFiles() {
    return kResidentFiles;
}

const char* GetFontFolder(std::int32_t language) {
    return language >= 0 && language < static_cast<std::int32_t>(std::size(kFontFolders))
               ? kFontFolders[language]
               : nullptr;
}

FontBinding GetFontBinding(std::int32_t language, std::int32_t font) {
    if (language == kKorean) {
        return {-2.0f, font == 0 ? 0.75f : 1.0f, false};
    }
    return {0.0f, 1.0f, language == 0 || language == 1};
}

int GetBootExitCode() {
    return g_bootExitCode.load();
}

const char* GetBootFailureText() {
    return g_bootExitCode.load() != 0 ? g_bootFailureText : "";
}

void ResetBootExitCode() {
    g_bootExitCode.store(0);
    g_bootFailureText[0] = '\0';
}

TLoadStaticData::TLoadStaticData() : m_startNanoseconds(platform::os::MonotonicNanoseconds()) {}

std::uint32_t TLoadStaticData::First() {
    switch (m_step) {
    case 0:
        LoadFontSet("TLoadStaticData: step 0", CFileNameInfo::GetLanguage());
        m_sync = 1;
        ++m_step;
        return 0;
    case 1:
        SetupAchievement();
        DebugPrint("TLoadStaticData: step 1 statistics requested\n");
        ++m_step;
        return 0;
    case 2:
        if (!stw::achieve::isReady()) {
            return 0;
        }
        DebugPrint("TLoadStaticData: step 2 achievements %s\n",
                   IsAchievementReady() ? "ready" : "not available, going on without them");
        ++m_step;
        return 0;
    case 3:
        DebugPrint("TLoadStaticData: step 3 file-name table next\n");
        m_step = 4;
        return 0;
    case 4:
        if (!ReadFileNameTable()) {
            StopBoot();
            return Vyxlib::kTaskEnd;
        }
        DebugPrint("TLoadStaticData: step 4 file-name table read (data version 0x%08x)\n",
                   CFileNameInfo::GetDataVersion());
        m_step = 6;
        [[fallthrough]];
    case 6:
        Vyxlib::RequestSystemText();
        RequestAll(kResidentFiles);
        DebugPrint("TLoadStaticData: step 6 %zu resident files requested\n", kResidentFiles.size());
        ++m_step;
        [[fallthrough]];
    case 7:
        if (!CLoadManager::IsLoadEnd()) {
            return 0;
        }
        SetupAfterBatch("TLoadStaticData: step 7 resident files loaded", kResidentFiles);
        // Only here: it puts every dress and preset back to the defaults, which a language reload must not.
        CGameCom::SetupStaticData();
        CDefSound::SetupVoiceTable();
        CGameSaveCtrl::MakeData();
        CMissionCtrl::BindMissionData();
        CMissionCtrl::SetMission(0);
        CGimmickParameter::Init(); // copies its tables and lets the file go
        (void)SetUpCommonUi(); // logs a refusal; the widgets then stay hidden
        ++m_step;
        return 0;
    case 8:
        CStaticPhysicsData::Clear();
        CStaticPhysicsData::RequestList();
        DebugPrint("TLoadStaticData: step 8 physics lists requested\n");
        ++m_step;
        [[fallthrough]];
    case 9:
        if (!CStaticPhysicsData::WaitListLoad()) {
            return 0;
        }
        DebugPrint("TLoadStaticData: step 9 physics lists loaded (%d categories)\n",
                   CStaticPhysicsData::GetCategoryNum());
        ++m_step;
        return 0;
    case 10:
        CStaticPhysicsData::RequestData();
        DebugPrint("TLoadStaticData: step 10 physics data requested\n");
        ++m_step;
        [[fallthrough]];
    case 11:
        if (!CStaticPhysicsData::IsDataLoaded()) {
            return 0;
        }
        DebugPrint("TLoadStaticData: step 11 physics data loaded\n");
        ++m_step;
        return 0;
    case 12:
        CDefSound::RequestLoadAcf();
        for (const std::int32_t bank : kStartBanks) {
            CDefSound::RequestBank(bank, false);
        }
        DebugPrint("TLoadStaticData: step 12 sound configuration and %zu banks requested\n",
                   kStartBanks.size());
        ++m_step;
        [[fallthrough]];
    case 13:
        if (!CDefSound::LoadAcfSt()) {
            return 0;
        }
        CDefSound::RegisterBank();
        CDefSound::SetupCategoryVolumes();
        InitMovieLibrary();
        DebugPrint("TLoadStaticData: step 13 sound configuration loaded, %d banks registered, movie library "
                   "started\n",
                   CDefSound::GetRegisteredBankCount());
        ++m_step;
        return 0;
    case 14:
        CResManager::FreeCache(CResManager::kCacheSize);
        SetNextScene(2);
        DebugPrint("TLoadStaticData: step 14 scene 2 requested after %.3f s\n",
                   static_cast<double>(platform::os::MonotonicNanoseconds() - m_startNanoseconds) * 1e-9);
        return EndAndNotifyParent(this, 0);
    default:
        return 0;
    }
}

std::uint32_t TReLoadStaticData::First() {
    switch (m_step) {
    case 0:
        // The render worker may still draw from the texts, fonts and common UI: the sync walk frees them,
        // after a language reload a scene asked for has ended.
        if (m_sync == 0 && CLocalizeFiles::IsIdle()) {
            m_sync = 1;
            DebugPrint("TReLoadStaticData: step 0 language files are freed in the sync walk\n");
        }
        return 0;
    case 1:
        LoadFontSet("TReLoadStaticData: step 1", CFileNameInfo::GetLanguage());
        m_sync = 1;
        m_step = 2;
        return 0;
    case 2:
        DebugPrint("TReLoadStaticData: step 2 texts and common UI next\n");
        m_step = 3;
        return 0;
    case 3:
        Vyxlib::RequestSystemText();
        RequestAll(kLanguageFiles);
        DebugPrint("TReLoadStaticData: step 3 language files requested\n");
        m_step = 4;
        [[fallthrough]];
    case 4:
        if (!CLoadManager::IsLoadEnd() || !CLocalizeFiles::IsIdle()) {
            return 0;
        }
        SetupAfterBatch("TReLoadStaticData: step 4 language files loaded", kLanguageFiles);
        (void)SetUpCommonUi();
        m_step = 5;
        return 0;
    case 5:
        CResManager::FreeCache(CResManager::kCacheSize);
        SetNextScene(13);
        DebugPrint("TReLoadStaticData: step 5 scene 13 requested\n");
        return EndAndNotifyParent(this, 0);
    default:
        return 0;
    }
}

void TLoadStaticData::Sync() {
    Vyxlib::SyncFontSlots();
    m_sync = 0;
}

void TReLoadStaticData::Sync() {
    if (m_step == 2) {
        Vyxlib::SyncFontSlots();
        m_sync = 0;
        return;
    }
    if (m_step != 0) {
        return;
    }
    // The widgets draw from the language packs: they go first, while the render worker waits; then the
    // files read in another language go and are requested again (the ones already in this language stay).
    ExitCommonUi();
    ReloadLocalizeFiles();
    CLocalizeFiles::Sync();
    Vyxlib::ReleaseSystemText();
    Vyxlib::ReleaseFonts();
    CResManager::FreeCache(CResManager::kCacheSize);
    DebugPrint("TReLoadStaticData: language files freed\n");
    m_sync = 0;
    m_step = 1;
}
