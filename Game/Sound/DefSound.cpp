/*
 * Runs the game's sound banks and character voices on top of CriLib::CSound. RequestLoadAcf asks
 * for the configuration, LoadAcfSt is polled until it starts the wrapper, and only then can banks
 * go through RequestBank, the loader and RegisterBank. A voice goes from character to bank,
 * through that character's voice table to a cue name, and then to the voice player with its
 * caption. Banks, tables and the current voice share g_unit under the sound lock. Locked methods
 * call other locked methods here, so that lock has to be re-entrant.
 */
#include "Game/Sound/DefSound.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Sound/SoundGameWork.h"
#include "Game/Sound/SoundLock.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/Io/File.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

using CriLib::CSound;
using platform::os::DebugPrint;

// 112 MiB, the upper bound for the sound heap; AllocSoundHeap settles for less.
constexpr std::uint64_t kSoundHeapSize = 0x7000000;
constexpr std::int32_t kBankCategory = 7;
constexpr std::int32_t kOtherBankCategory = 8;
constexpr std::int32_t kVoiceTableSection = 5;
// A voice table opens with 16-bit counts, one per voice. These 364 bytes have room for 182 of
// them, so kVoiceCount must not exceed that. The name records follow.
constexpr std::uint32_t kVoiceRecordsStart = 364;
constexpr std::uint32_t kVoiceRecordBytes = 32;
constexpr std::int32_t kVoicePlayer = 1;
constexpr std::int32_t kIdleVoice = 97;
constexpr const char* kLoudnessAisac = "LoudnessControlValue";
// Indexed by the preset number that SetBusPreset picks, so the order matters.
constexpr std::array<const char*, 3> kBusSendAisacs = {"BUS1SendValue", "BUS2SendValue", "BUS3SendValue"};
constexpr std::array<std::int32_t, 3> kGameCategories = {0, 1, 5};

SoundGameWorkHooks g_hooks;

struct VoiceTable {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
};

// State of the whole unit. A bank number doubles as the wrapper's sheet number, so the same index
// serves the flags here and the CSound calls.
struct SoundUnit {
    bool initialized = false;      // under the sound lock
    std::int32_t configState = -1; // -1 none, 0 requested, 1 requested after start
    void* heap = nullptr;          // SOUND_MEM block
    std::uint64_t heapSize = 0;
    // Set from the moment a bank is asked for until it is released or its load fails, so it stays
    // true beside registered and blocks a second request.
    std::array<bool, CDefSound::kBankCount> requested{}; // under the sound lock
    std::array<bool, CDefSound::kBankCount> registered{};
    // The bank of the current voice character, -1 for none. It can be current before it is
    // registered, so players test registered as well.
    std::int32_t voiceBank = -1;
    // A playback record index, not a unique ticket: once the voice is over, the same number can
    // come to mean another playback.
    SoundHandle voiceHandle = -1;
    std::array<VoiceTable, CDefSound::kVoiceTableCount> voiceTables{};
};

SoundUnit g_unit;

// Rows of the bank table: the wave bank's name, or null for none.
const char* BankName(std::int32_t bank) {
    // Built once on first use and kept for the program's life, so the returned pointers stay
    // valid. Rows left empty count as no bank.
    static const std::array<std::string, CDefSound::kBankCount> names = [] {
        std::array<std::string, CDefSound::kBankCount> n{};
        const char* fixed[] = {"comse",     "system", "kankyo", nullptr,  "bgm",
                               "bgm_vorne", "bgm_ev", "bgm_sv", "bgm_tu2"};
        for (int i = 0; i < 9; ++i) {
            // A std::string cannot be made from a null pointer, so the missing name is stored as
            // an empty one and turned back into null at the return.
            n[static_cast<std::size_t>(i)] = fixed[i] != nullptr ? fixed[i] : "";
        }
        char text[48];
        // Each of these characters has two rows, 75 apart: character 11 gets row 20 as "pl11" and
        // row 95 as "pl11_vstr_system". GetVoiceBankNo relies on the second group starting at 84.
        for (int c = 0; c <= 28; ++c) {
            std::snprintf(text, sizeof(text), "pl%02d", c);
            n[static_cast<std::size_t>(9 + c)] = text;
            std::snprintf(text, sizeof(text), "pl%02d_vstr_system", c);
            n[static_cast<std::size_t>(84 + c)] = text;
        }
        const std::pair<int, const char*> rows[] = {{38, "pl33"},
                                                    {39, "pl34"},
                                                    {40, "pl38"},
                                                    {41, "pl39"},
                                                    {42, "pl40"},
                                                    {43, "pl41"},
                                                    {44, "pl47"},
                                                    {45, "pl48"},
                                                    {46, "pl11b"},
                                                    {70, "ct02"},
                                                    {71, "ct03"},
                                                    {72, "ct04"},
                                                    {73, "ct09"},
                                                    {74, "ct12"},
                                                    {75, "ct13"},
                                                    {76, "ct17"},
                                                    {77, "ct23"},
                                                    {78, "adv"},
                                                    {79, "adv_se_vorne"},
                                                    {80, "adv_voice_vorne"},
                                                    {81, "vorne_tsuika_str_sefa"},
                                                    {82, "vorne_tsuika_str_torune"},
                                                    {113, "pl33_vstr_system"},
                                                    {114, "pl34_vstr_system"},
                                                    {115, "pl11b_vstr_system"},
                                                    {117, "na_message_vorne"}};
        for (const auto& [row, name] : rows) {
            n[static_cast<std::size_t>(row)] = name;
        }
        return n;
    }();
    return bank >= 0 && bank < CDefSound::kBankCount && !names[static_cast<std::size_t>(bank)].empty()
               ? names[static_cast<std::size_t>(bank)].c_str()
               : nullptr;
}

// Waits for the whole loader, not for one file. EnsureVoiceBank calls it with the sound lock held,
// so nothing the loader needs in order to finish may wait for that lock.
void WaitLoaderIdle() {
    while (!CLoadManager::IsLoadEnd()) {
        std::this_thread::yield();
    }
}

// Tries the largest size first and goes down 1 MiB at a time. The unsigned size cannot wrap, since
// each subtraction follows a test that at least 1 MiB is left. Below that the result is null with
// a size of 0.
void* AllocSoundHeap(std::uint64_t* size) {
    // The whole SOUND_MEM region; a smaller block when its heap cannot give all of it.
    for (std::uint64_t want = std::min(kSoundHeapSize, MemoryCtrl::GetRegionSize(MemoryRegion::kSoundMem));
         want >= (1u << 20); want -= (1u << 20)) {
        if (void* block = MemoryCtrl::AllocAlign(MemoryRegion::kSoundMem, 16, want)) {
            *size = want;
            return block;
        }
    }
    *size = 0;
    return nullptr;
}

std::int16_t VoiceCount(const VoiceTable& table, std::int32_t voiceNo) {
    std::int16_t count;
    // Copied bytewise because nothing guarantees that the table is aligned for 16-bit reads. The
    // caller has checked voiceNo and that the table exists.
    std::memcpy(&count, table.bytes + voiceNo * 2, 2);
    return count;
}

// A table is used only when its counts and records lie inside its entry and every name ends there.
bool CheckVoiceTable(std::int32_t chara, const std::uint8_t* bytes, std::uint32_t size) {
    if (size < kVoiceRecordsStart) {
        DebugPrint("CDefSound::SetupVoiceTable: character %d's table of %u bytes has no counts\n", chara,
                   size);
        return false;
    }
    // Summed in 64 bits so that large counts cannot wrap and slip under the limit below.
    std::uint64_t records = 0;
    for (std::int32_t v = 0; v < CDefSound::kVoiceCount; ++v) {
        std::int16_t count;
        std::memcpy(&count, bytes + v * 2, 2);
        if (count < 0) {
            DebugPrint("CDefSound::SetupVoiceTable: character %d voice %d has count %d\n", chara, v, count);
            return false;
        }
        records += static_cast<std::uint64_t>(count);
    }
    // Dividing the space left avoids overflow in a product. A table of 1004 bytes has (1004 - 364)
    // / 32 = 20 records at most, so counts adding up to 21 are refused.
    if (records > (size - kVoiceRecordsStart) / kVoiceRecordBytes) {
        DebugPrint("CDefSound::SetupVoiceTable: character %d's %llu records pass its %u bytes\n", chara,
                   static_cast<unsigned long long>(records), size);
        return false;
    }
    for (std::uint64_t r = 0; r < records; ++r) {
        // GetVoiceCueName hands out pointers straight into the records, so each name needs its
        // zero within its own 32 bytes or a reader would run into the next record.
        if (std::memchr(bytes + kVoiceRecordsStart + r * kVoiceRecordBytes, 0, kVoiceRecordBytes) ==
            nullptr) {
            DebugPrint("CDefSound::SetupVoiceTable: character %d record %llu has no end to its name\n", chara,
                       static_cast<unsigned long long>(r));
            return false;
        }
    }
    return true;
}

// Asks the wrapper rather than the registered flag, so it also sees sheets that LoadAcbFile loaded
// without touching the flags.
bool BankInWrapper(std::int32_t bank) {
    return CSound::IsAcbLoaded(bank);
}

// Loads a bank whose file is in memory into the wrapper; true when it is registered.
bool RegisterOne(std::int32_t bank) {
    const FileId file = CDefSound::kBankFileBase + static_cast<FileId>(bank);
    std::uint64_t size = 0;
    void* data = CResManager::GetData(file, &size);
    // Missing data counts as a failed load: the request is dropped, and the bank has to be asked
    // for again.
    if (data == nullptr || size == 0) {
        g_unit.requested[static_cast<std::size_t>(bank)] = false;
        return false;
    }
    const std::int32_t index =
        CSound::LoadAcb(bank, data, static_cast<std::int64_t>(size), CDefSound::GetWaveBankPath(bank));
    // The wrapper keeps its own copy of the sheet, so the file's memory can go at once, whether or
    // not the sheet was accepted.
    CResManager::FreeData(file);
    if (index < 0) {
        // A refused sheet (LoadAcb logged why) stays unregistered and may be asked for again.
        g_unit.requested[static_cast<std::size_t>(bank)] = false;
        return false;
    }
    g_unit.registered[static_cast<std::size_t>(bank)] = true;
    return true;
}

void PlayVoiceCue(const char* cueName) {
    // The handle of the previous voice is overwritten, so callers deal with a voice still sounding
    // before they come here.
    g_unit.voiceHandle = CSound::PlayByName(cueName, 1.0f, kVoicePlayer);
    CDefSound::ShowVoiceCaption(cueName);
}

// Steps 2 and 3 of a voice: the bank of the character (alternate form for 11) is made current and, when
// it is not in memory yet, loaded on the calling thread.
std::int32_t EnsureVoiceBank(std::int32_t chara, bool altForm, bool otherCategory) {
    std::int32_t bank = CDefSound::GetVoiceBankNo(chara);
    // Character 11 normally gets bank 84 + 11 = 95; when the hook confirms the alternate form it
    // gets 115, "pl11b_vstr_system".
    if (chara == 11 && g_hooks.alternateForm != nullptr && g_hooks.alternateForm(altForm)) {
        bank = 115;
    }
    // Only a change to an unregistered bank loads here. A bank that SetVoiceChara has already made
    // current is not waited for; until RegisterBank takes it, the callers' test of registered ends
    // the call without a sound.
    if (bank != g_unit.voiceBank && !g_unit.registered[static_cast<std::size_t>(bank)]) {
        if (g_unit.voiceBank >= 0) {
            // The old voice bank goes first, which frees its sheet record; the wrapper has only 32
            // of them for all banks.
            CDefSound::ReleaseBank(g_unit.voiceBank);
        }
        CDefSound::RequestBank(bank, otherCategory);
        WaitLoaderIdle();
        CDefSound::RegisterBank();
    }
    // Becomes current even when the load failed, which is why callers test registered on the
    // returned bank before playing.
    g_unit.voiceBank = bank;
    return bank;
}

} // namespace

void SetSoundGameWorkHooks(const SoundGameWorkHooks& hooks) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    g_hooks = hooks;
}

const SoundGameWorkHooks& GetSoundGameWorkHooks() {
    return g_hooks;
}

void CDefSound::ShowVoiceCaption(const char* cueName) {
    if (g_hooks.showVoiceCaption == nullptr || cueName == nullptr) {
        return;
    }
    const char* caption = Vyxlib::ParseVoiceCueName(cueName);
    // A cue name that yields no caption, or just "*", plays without text.
    if (caption != nullptr && std::strcmp(caption, "*") != 0) {
        g_hooks.showVoiceCaption(cueName, caption);
    }
}

void CDefSound::Init() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // Once the wrapper runs, a fresh unit would lose the heap pointer and the bank flags, so a
    // repeated call changes nothing. The flag is set only in LoadAcfSt, so Init belongs before
    // RequestLoadAcf, which allocates the heap.
    if (g_unit.initialized) {
        return;
    }
    g_unit = SoundUnit{};
}

void CDefSound::Exit() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // The order matters: the hooks go first because they lead into the wrapper, then the wrapper
    // shuts down, and only then is the heap it was given freed. This clears the hooks bound by the
    // game work too.
    CGameCom::SetSoundHooks({});
    CSound::Finalize();
    MemoryCtrl::Free(MemoryRegion::kSoundMem, g_unit.heap);
    g_unit = SoundUnit{};
}

void CDefSound::RequestLoadAcf() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // A running wrapper keeps its configuration; the call is only noted and nothing is loaded.
    if (g_unit.initialized) {
        g_unit.configState = 1;
        return;
    }
    // A repeated call before the start reuses the block it already has.
    if (g_unit.heap == nullptr) {
        g_unit.heap = AllocSoundHeap(&g_unit.heapSize);
        if (g_unit.heap == nullptr) {
            DebugPrint("CDefSound::RequestLoadAcf: no sound heap in SOUND_MEM\n");
        }
    }
    CLoadManager::RequestLoad(kConfigFile, 0);
    g_unit.configState = 0;
}

// Poll this after RequestLoadAcf. It returns false while the loader is busy with anything, and
// otherwise starts the wrapper and returns true.
bool CDefSound::LoadAcfSt() {
    if (!CLoadManager::IsLoadEnd()) {
        return false;
    }
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    std::uint64_t size = 0;
    const void* acf = CResManager::GetData(kConfigFile, &size);
    CSound::Initialize(acf, static_cast<std::int64_t>(size), g_unit.heap,
                       static_cast<std::int64_t>(g_unit.heapSize));
    g_unit.initialized = true;
    // The game work's option layer reads and sets category volumes through these; its other hooks (voice
    // lines, volume scales) are bound by the game work itself and kept.
    GameSoundHooks hooks = CGameCom::GetSoundHooks();
    hooks.getCategoryVolume = [](std::int32_t category) {
        const float volume = CSound::GetCategoryVolume(category);
        return volume < 0.0f ? 1.0f : volume; // a category the configuration lacks
    };
    hooks.setCategoryVolume = CSound::SetCategoryVolume;
    CGameCom::SetSoundHooks(hooks);
    // Has to follow Initialize, since it looks up an AISAC by name in the configuration just
    // loaded.
    ResetCategoryVolume();
    return true;
}

void CDefSound::Update() {
    CSound::UpdateFrame();
}

// Call after LoadAcfSt: the option layer reaches the category volumes through the hooks bound
// there.
void CDefSound::SetupCategoryVolumes() {
    // The option layer keeps the configuration's defaults and sets default × stored scale per pair.
    CGameCom::SetupSoundDefaults();
    CGameCom::ApplySoundVolume();
}

// Only queues the file; the bank can play after the load has ended and RegisterBank has run.
// Numbers out of range, sheets already in the wrapper and requests still standing are ignored, so
// repeated calls cost no second load.
void CDefSound::RequestBank(std::int32_t bank, bool otherCategory) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (bank < 0 || bank >= kBankCount || BankInWrapper(bank) ||
        g_unit.requested[static_cast<std::size_t>(bank)]) {
        return;
    }
    CLoadManager::RequestLoad(kBankFileBase + static_cast<FileId>(bank),
                              otherCategory ? kOtherBankCategory : kBankCategory);
    g_unit.requested[static_cast<std::size_t>(bank)] = true;
}

// Run this once the loader is idle. A requested bank whose data cannot be had loses its request in
// RegisterOne, so a call made too early can drop it.
void CDefSound::RegisterBank() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    for (std::int32_t bank = 0; bank < kBankCount; ++bank) {
        if (g_unit.requested[static_cast<std::size_t>(bank)] &&
            !g_unit.registered[static_cast<std::size_t>(bank)]) {
            RegisterOne(bank);
        }
    }
}

void CDefSound::ReleaseBank(std::int32_t bank) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // A bank that is requested but not yet in the wrapper is left as it is, with its request
    // standing.
    if (bank < 0 || bank >= kBankCount || !BankInWrapper(bank)) {
        return;
    }
    CSound::ReleaseAcb(bank);
    g_unit.requested[static_cast<std::size_t>(bank)] = false;
    g_unit.registered[static_cast<std::size_t>(bank)] = false;
}

void CDefSound::StopSoundExcept(std::initializer_list<std::int32_t> keep) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // Covers the bank table up to its last named row, 117. With keep = {4, 5}, sheets 0 to 3 and 6
    // to 117 are stopped.
    for (std::int32_t sheet = 0; sheet <= 117; ++sheet) {
        if (std::find(keep.begin(), keep.end(), sheet) == keep.end()) {
            CSound::StopByAcb(sheet);
        }
    }
}

void CDefSound::PauseLoopAll() {
    // No sheet has number -1, so nothing is spared beyond the fixed exceptions.
    PauseBgmExcept(-1);
}

// Pauses loops in sheets 0 to 77 but passes over 4 to 8, the "bgm" rows, whatever the argument;
// bank names one more sheet to spare. With bank 2, the loops of 0, 1, 3 and 9 to 77 are paused.
void CDefSound::PauseBgmExcept(std::int32_t bank) {
    for (std::int32_t sheet = 0; sheet <= 77; ++sheet) {
        if ((sheet >= 4 && sheet <= 8) || sheet == bank) {
            continue;
        }
        CSound::PauseLoopByAcb(sheet);
    }
}

void CDefSound::ResumeAllSound() {
    // Resumes everything in the wrapper, not just the loops that PauseBgmExcept paused.
    CSound::ResumeAll();
}

// Reads and registers a sheet on the calling thread, without the loader. The requested and
// registered flags stay untouched, so IsBankHeld sees such a bank while IsBankRegistered does not.
// A sheet already loaded counts as success and the file is not opened.
bool CDefSound::LoadAcbFile(std::int32_t bank, const char* fileName, const char* awbPath) {
    if (CSound::IsAcbLoaded(bank)) {
        return true;
    }
    const std::int32_t slot = Vyxlib::FileOpen(fileName);
    if (slot < 0) {
        return false;
    }
    const std::int32_t size = Vyxlib::FileGetSize(slot);
    void* block =
        size > 0 ? MemoryCtrl::Alloc(MemoryRegion::kGameCpu, static_cast<std::uint64_t>(size)) : nullptr;
    bool loaded = false;
    if (block != nullptr) {
        Vyxlib::FileRead(slot, block, size, static_cast<std::uint64_t>(size));
        loaded = CSound::LoadAcb(bank, block, size, awbPath) >= 0;
        // The wrapper has its own copy by now, so this block is only needed for the length of the
        // call.
        MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
    }
    Vyxlib::FileClose(slot);
    return loaded;
}

bool CDefSound::IsBankRequested(std::int32_t bank) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return bank >= 0 && bank < kBankCount && g_unit.requested[static_cast<std::size_t>(bank)];
}

bool CDefSound::IsBankRegistered(std::int32_t bank) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return bank >= 0 && bank < kBankCount && g_unit.registered[static_cast<std::size_t>(bank)];
}

// True from the request onwards, and also for sheets loaded through LoadAcbFile.
bool CDefSound::IsBankHeld(std::int32_t bank) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return bank >= 0 && bank < kBankCount &&
           (BankInWrapper(bank) || g_unit.requested[static_cast<std::size_t>(bank)]);
}

// Sets the flag without asking the loader, for a file that gets into memory another way. The next
// RegisterBank then tries to take it.
void CDefSound::MarkBankRequested(std::int32_t bank) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (bank >= 0 && bank < kBankCount) {
        g_unit.requested[static_cast<std::size_t>(bank)] = true;
    }
}

std::int32_t CDefSound::GetRegisteredBankCount() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return static_cast<std::int32_t>(std::count(g_unit.registered.begin(), g_unit.registered.end(), true));
}

// Bank 95 gives "GameData/sound/pl11_vstr_system.awb"; a row without a name, such as 3, gives
// null. The strings are built once, so the pointers stay valid.
const char* CDefSound::GetWaveBankPath(std::int32_t bank) {
    static const std::array<std::string, kBankCount> paths = [] {
        std::array<std::string, kBankCount> p{};
        for (std::int32_t b = 0; b < kBankCount; ++b) {
            if (const char* name = BankName(b)) {
                p[static_cast<std::size_t>(b)] = std::string("GameData/sound/") + name + ".awb";
            }
        }
        return p;
    }();
    return bank >= 0 && bank < kBankCount && !paths[static_cast<std::size_t>(bank)].empty()
               ? paths[static_cast<std::size_t>(bank)].c_str()
               : nullptr;
}

void CDefSound::SetupVoiceTable() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // Cleared first, so that a failed setup leaves no pointers to an earlier file.
    g_unit.voiceTables = {};
    std::uint64_t size = 0;
    void* block = CResManager::GetData(kVoiceTableFile, &size);
    if (block == nullptr) {
        return;
    }
    if (!Vyxlib::IsBinBlockValid(block, size)) {
        DebugPrint("CDefSound::SetupVoiceTable: file %u is not a sectioned block\n", kVoiceTableFile);
        return;
    }
    void* list = Vyxlib::GetBinBlock(block, kVoiceTableSection);
    if (list == nullptr) {
        DebugPrint("CDefSound::SetupVoiceTable: file %u has no section %d\n", kVoiceTableFile,
                   kVoiceTableSection);
        return;
    }
    const std::int32_t count = std::min(Vyxlib::GetBinListCount(list), kVoiceTableCount);
    std::int32_t tables = 0;
    for (std::int32_t chara = 0; chara < count; ++chara) {
        auto* bytes = static_cast<const std::uint8_t*>(Vyxlib::GetBinListEntry(list, chara));
        const std::uint32_t entrySize = Vyxlib::GetBinListEntrySize(list, chara);
        // A table that fails the check leaves its slot empty, which silences that character's
        // table voices and no others. The slots point into the file's data instead of copying it,
        // so that data must outlive them.
        if (bytes != nullptr && CheckVoiceTable(chara, bytes, entrySize)) {
            g_unit.voiceTables[static_cast<std::size_t>(chara)] = {bytes, entrySize};
            ++tables;
        }
    }
    DebugPrint("CDefSound::SetupVoiceTable: %d voice tables\n", tables);
}

std::int32_t CDefSound::GetVoiceBankNo(std::int32_t chara) {
    // Characters 29 to 32 and 35 fall on rows the bank table gives to others; kept as the table has it.
    if (chara == 33) {
        return 113;
    }
    if (chara == 34) {
        return 114;
    }
    if (chara == 35) {
        return 115;
    }
    // Character 0 gives 84 and 28 gives 112. Anything outside 0 to 35 falls back to bank 84, so
    // the result is always a valid row.
    return chara >= 0 && chara <= 35 ? 84 + chara : 84;
}

const char* CDefSound::GetVoiceCueName(std::int32_t chara, std::int32_t voiceNo, std::int32_t variation) {
    if (chara < 0 || chara >= kVoiceTableCount || voiceNo < 0 || voiceNo >= kVoiceCount) {
        return nullptr;
    }
    const VoiceTable& table = g_unit.voiceTables[static_cast<std::size_t>(chara)];
    if (table.bytes == nullptr) {
        return nullptr;
    }
    const std::int32_t count = VoiceCount(table, voiceNo);
    if (count <= 0) {
        return nullptr;
    }
    // Records lie in voice order, so the counts of the earlier voices add up to this voice's first
    // record. With counts 2, 3 and 1, voice 2 starts at record 5, at byte 364 + 5 * 32 = 524.
    std::uint32_t first = 0;
    for (std::int32_t v = 0; v < voiceNo; ++v) {
        first += static_cast<std::uint32_t>(VoiceCount(table, v));
    }
    // A negative variation means a random pick among the voice's records; one past the end falls
    // back to the first. With 3 records, -1 gives 0 to 2 and 3 gives 0.
    if (variation < 0) {
        variation = static_cast<std::int32_t>(Vyxlib::Random() % static_cast<std::uint32_t>(count));
    } else if (variation >= count) {
        variation = 0;
    }
    const char* name =
        reinterpret_cast<const char*>(table.bytes + kVoiceRecordsStart +
                                      (first + static_cast<std::uint32_t>(variation)) * kVoiceRecordBytes);
    // Points into the table itself, so it is good only while the voice table file stays in memory.
    // An empty record counts as no cue.
    return name[0] != '\0' ? name : nullptr;
}

// The unnamed parameter is ignored. The bank is settled before the playing voice is looked at, so
// even a call that gives way to that voice has made its character's bank current.
void CDefSound::PlayVoice(std::int32_t chara, std::int32_t voiceNo, bool interrupt, std::int32_t,
                          std::int32_t variation, bool altForm, bool otherCategory) {
    if (chara < 0 || chara > 69 || voiceNo < 0 || voiceNo >= kVoiceCount) {
        return;
    }
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const std::int32_t bank = EnsureVoiceBank(chara, altForm, otherCategory);
    if (!g_unit.registered[static_cast<std::size_t>(bank)]) {
        return;
    }
    const VoiceTable& table = g_unit.voiceTables[static_cast<std::size_t>(chara)];
    // Tested before the current voice is touched, so a request for a voice without records does
    // not cut off the one playing.
    if (table.bytes == nullptr || VoiceCount(table, voiceNo) <= 0) {
        return;
    }
    if (CSound::IsHandlePlaying(g_unit.voiceHandle)) {
        if (!interrupt) {
            return;
        }
        CSound::StopHandle(g_unit.voiceHandle);
    }
    if (const char* cue = GetVoiceCueName(chara, voiceNo, variation)) {
        PlayVoiceCue(cue);
    }
}

void CDefSound::PlayVoiceCurrent(std::int32_t voiceNo, bool interrupt) {
    // Variation -1 asks for a random record.
    PlayVoice(CGameCom::GetSysVoiceChara(), voiceNo, interrupt, 0, -1, false, false);
}

// The result is 1 whether or not a voice could be played.
std::int32_t CDefSound::PlayVoice27(std::int32_t voiceNo) {
    PlayVoice(27, voiceNo, true, 0, -1, false, false);
    return 1;
}

// Skips the voice table, so the cue need not be listed there, and has no interrupt choice: the
// current voice is stopped whenever its record is live, a wider test than the one in PlayVoice.
void CDefSound::PlayVoiceByName(std::int32_t chara, const char* cueName) {
    if (chara < 0 || chara > 69 || cueName == nullptr || cueName[0] == '\0') {
        return;
    }
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const std::int32_t bank = EnsureVoiceBank(chara, false, false);
    if (!g_unit.registered[static_cast<std::size_t>(bank)]) {
        return;
    }
    if (CSound::IsHandleLive(g_unit.voiceHandle)) {
        CSound::StopHandle(g_unit.voiceHandle);
    }
    PlayVoiceCue(cueName);
}

// The timer is tested before this frame's time is added. With an interval of 300, a timer at 300
// asks for the voice, drops to 0 and leaves holding one frame's step. The result 1 says that the
// interval ran out, not that a voice was heard.
std::int32_t CDefSound::PlayIdleVoice(float* timer, float interval) {
    if (timer == nullptr) {
        return 0;
    }
    std::int32_t played = 0;
    if (*timer >= interval) {
        PlayVoiceCurrent(kIdleVoice, true);
        *timer = 0.0f;
        played = 1;
    }
    *timer += Vyxlib::GetGameTime().frameFactorCopy;
    return played;
}

bool CDefSound::IsPlayVoice() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // A voice that has just been started may still be preparing, so that state counts as playing
    // too.
    return CSound::IsHandlePlaying(g_unit.voiceHandle) || CSound::IsHandlePrep(g_unit.voiceHandle);
}

void CDefSound::StopVoice() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (CSound::IsHandlePlaying(g_unit.voiceHandle) || CSound::IsHandlePrep(g_unit.voiceHandle)) {
        CSound::StopHandle(g_unit.voiceHandle);
    }
    // Forgotten even when nothing was stopped, because the record it names can be used again by a
    // later voice.
    g_unit.voiceHandle = -1;
}

// Switches the voice bank ahead of time without waiting, unlike EnsureVoiceBank. The bank still
// needs RegisterBank after its load before its voices play.
void CDefSound::SetVoiceChara(std::int32_t chara, bool altForm, bool otherCategory) {
    if (chara < 0 || chara > 34) {
        return;
    }
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    std::int32_t bank = GetVoiceBankNo(chara);
    if (chara == 11 && g_hooks.alternateForm != nullptr && g_hooks.alternateForm(altForm)) {
        bank = 115;
    }
    // Already current, so neither released nor requested again.
    if (bank == g_unit.voiceBank) {
        return;
    }
    if (g_unit.voiceBank >= 0) {
        ReleaseBank(g_unit.voiceBank);
    }
    RequestBank(bank, otherCategory);
    g_unit.voiceBank = bank;
}

std::int32_t CDefSound::GetCurrentVoiceBank() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return g_unit.voiceBank;
}

SoundHandle CDefSound::GetCurrentVoiceHandle() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return g_unit.voiceHandle;
}

// Takes every attached AISAC off the three game categories, then puts the loudness one back at 0.
// 0xFFFF means that the configuration has no AISAC of that name, and the step is skipped.
void CDefSound::ResetCategoryVolume() {
    const std::uint32_t loudness = CSound::GetGlobalAisacId(kLoudnessAisac);
    for (const std::int32_t category : kGameCategories) {
        CSound::ResetCategoryAisacAll(category);
        if (loudness != 0xFFFFu) {
            CSound::SetCategoryBusVolume(category, static_cast<std::int32_t>(loudness), 0.0f);
        }
    }
}

void CDefSound::SetBusPreset(std::int32_t stage) {
    if (stage < 0 || stage >= 40) {
        return;
    }
    // Stage 2 picks preset 2, "BUS3SendValue"; stages 5 and 6 pick 1, "BUS2SendValue"; stage 22
    // picks 0, "BUS1SendValue". Other stages up to 39 go back to the reset state, while a number
    // out of range changes nothing.
    const std::int32_t preset = stage == 2 ? 2 : (stage == 5 || stage == 6) ? 1 : stage == 22 ? 0 : -1;
    if (preset < 0) {
        ResetCategoryVolume();
        return;
    }
    const std::uint32_t aisac = CSound::GetGlobalAisacId(kBusSendAisacs[static_cast<std::size_t>(preset)]);
    for (const std::int32_t category : {1, 5}) {
        // A name that was not found is passed on as -1, not as 0xFFFF.
        CSound::SetCategoryBusVolume(category, aisac == 0xFFFFu ? -1 : static_cast<std::int32_t>(aisac),
                                     1.0f);
    }
}

void CDefSound::SetBusSend(std::int32_t bus) {
    // Comes before the range check, so a bus outside 0 to 2 serves to switch the sends off.
    ResetCategoryVolume();
    if (bus < 0 || bus > 2) {
        return;
    }
    for (const std::int32_t category : {1, 5}) {
        // Picks the AISAC by number instead of by name: buses 0 to 2 are numbers 2 to 4, so this
        // depends on their order in the configuration.
        CSound::SetCategoryBusVolume(category, 2 + bus, 1.0f);
    }
}

bool CDefSound::IsPlaySound(SoundHandle handle) {
    return CSound::IsHandlePlaying(handle);
}

void CDefSound::StopSound(SoundHandle handle) {
    CSound::StopHandle(handle);
}
