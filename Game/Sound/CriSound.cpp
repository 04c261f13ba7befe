/*
 * Plays cues of loaded sound sheets through the platform kit and gives callers a record index as
 * the handle. Initialize builds the kit, its voice pools and three players, then LoadAcb fills a
 * sheet slot. Play and Play3D both end in Start, which finds a free record in the player's range,
 * checks the cue, sets up the kit player and stores the playback. UpdateFrame has to keep running,
 * because it frees the records of ended playbacks. Records, sheets and players share one state
 * block under a sound lock that nested calls enter again.
 */
#include "Game/Sound/CriSound.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Sound/SoundLock.h"
#include "Source_Dx11/System/HeapAllocator.h"
#include "platform/kit/Sound.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <atomic>
#include <cstring>

namespace CriLib {
namespace {

namespace kit = platform::kit;
using platform::os::DebugPrint;

// Marks a record as unused. Live tests playbackId against this value and nothing else, so the
// other fields of a free record mean nothing.
constexpr std::uint32_t kFree = 0xFFFFFFFFu;
constexpr std::int32_t kPlayers = 3;
// Indexed like the players, since FillPlayerConfig gives player n the pool n. The order has to
// match the two record tables below.
constexpr std::array<std::int32_t, kPlayers> kPoolVoices = {32, 12, 4};
// Record ranges by player: effects 12..47, voices 0..7, loops 8..11.
constexpr std::array<std::int32_t, kPlayers> kFirstRecord = {12, 0, 8};
// The end is exclusive. The three ranges do not overlap, so a handle also tells which player
// started it: 5 lies in 0..7 and is a voice, 20 lies in 12..47 and is an effect. GetEmptyHandle
// indexes the records with these bounds directly, so they have to stay within
// CSound::kRecordCount.
constexpr std::array<std::int32_t, kPlayers> kRecordEnd = {48, 8, 12};

// The settings outlive a Finalize: ResetState leaves them alone and only ResetConfig puts the
// defaults back. The work blocks belong to this state and are freed in Finalize once the kit has
// ended.
struct WrapperState {
    bool initialized = false; // bit 0 of the flag word
    CriSoundConfig settings;  // start values
    std::array<SoundPlaybackRecord, CSound::kRecordCount> records{};
    std::array<AcbManage, CSound::kSheetCount> sheets{};
    std::array<std::int32_t, kPlayers> players{-1, -1, -1};
    std::int32_t rack = -1;
    void* kitWork = nullptr;
    void* acfCopy = nullptr;
    void* acfWork = nullptr;
    void* dspWork = nullptr;
    // The focus levels last sent to the listener. Set3DListener compares against them to skip a
    // kit call when nothing has changed.
    float lastDistanceFocus = 0.0f;
    float lastDirectionFocus = 0.0f;
};

// Under the sound lock; the records are read by the update worker, the cast jobs and the main thread.
WrapperState g_sound;
// Works inside the heap block passed to Initialize. Each use takes MemoryCtrl's allocation lock,
// which is separate from the sound lock and is taken inside it.
Vyxlib::CHeapAllocator g_allocator;

// Returns a block aligned to 16 bytes, or null for a size of zero, so a caller with nothing to
// store gets no block to release.
void* Allocate(std::uint64_t size) {
    Vyxlib::CMutexGuard guard(MemoryCtrl::GetAllocLock());
    return size == 0 ? nullptr : reinterpret_cast<void*>(g_allocator.AllocAlign(16, size));
}

// Takes the pointer by reference and nulls it, so a second Release of the same field does nothing.
// The failure paths rely on this to release blocks that were never allocated.
void Release(void*& block) {
    if (block != nullptr) {
        Vyxlib::CMutexGuard guard(MemoryCtrl::GetAllocLock());
        g_allocator.Free(reinterpret_cast<std::uint64_t>(block));
        block = nullptr;
    }
}

// Forgets the kit objects without destroying them, so Finalize calls it after the kit has shut
// down.
void ResetState() {
    g_sound.initialized = false;
    g_sound.players = {-1, -1, -1};
    g_sound.rack = -1;
    g_sound.lastDistanceFocus = g_sound.lastDirectionFocus = 0.0f;
}

// soundId and lengthMs keep their old values. That does not disturb searches by id or sheet,
// because ForEachLive asks Live before it asks the match.
void ClearRecord(SoundPlaybackRecord& record) {
    record.playbackId = kFree;
    record.status = 3;
    record.volume = 1.0f;
}

// Overwrites the sheet slots without freeing their blocks, so whatever they own has to be released
// first, as Finalize does.
void CreateTables() {
    for (SoundPlaybackRecord& record : g_sound.records) {
        record = {kFree, 0xFFFFFFFFu, 3, 1.0f, 0};
    }
    for (AcbManage& sheet : g_sound.sheets) {
        sheet = AcbManage{};
    }
}

bool Live(const SoundPlaybackRecord& record) {
    return record.playbackId != kFree;
}

// Asks the kit for the state at this moment, while record.status is only as recent as Start or the
// last Update. The code below reads 1 as preparing, 2 as playing and 3 as ended.
std::int32_t Status(const SoundPlaybackRecord& record) {
    return static_cast<std::int32_t>(kit::SoundPlaybackGetStatus(record.playbackId));
}

bool Paused(const SoundPlaybackRecord& record) {
    return kit::SoundPlaybackIsPaused(record.playbackId);
}

// The result points into the shared table, so the caller has to hold the sound lock for as long as
// it uses it. If two sheets were loaded under one number, the lower slot answers.
AcbManage* FindSheet(std::int32_t sheetNo) {
    for (AcbManage& sheet : g_sound.sheets) {
        if ((sheet.flags & 1) != 0 && sheet.sheetNo == static_cast<std::uint32_t>(sheetNo)) {
            return &sheet;
        }
    }
    return nullptr;
}

// The first loaded sheet, in record order, that has the cue.
const AcbManage* FindCue(const char* cueName, std::int32_t* cue) {
    for (const AcbManage& sheet : g_sound.sheets) {
        if ((sheet.flags & 1) != 0) {
            if (const std::int32_t id = kit::SoundSheetCueIdByName(sheet.pAcb, cueName); id >= 0) {
                *cue = id;
                return &sheet;
            }
        }
    }
    return nullptr;
}

// Gives null for any handle outside the table, including the -1 of a failed play, so callers can
// pass such a handle on. It does not test whether the record is in use; that is left to the
// caller.
SoundPlaybackRecord* RecordOf(SoundHandle handle) {
    return handle >= 0 && handle < CSound::kRecordCount ? &g_sound.records[static_cast<std::size_t>(handle)]
                                                        : nullptr;
}

// Turns a player number into the kit's player. It yields -1 for an unknown number, and also before
// Initialize and after Finalize, when the slots themselves hold -1.
std::int32_t KitPlayer(std::int32_t player) {
    return player >= 0 && player < kPlayers ? g_sound.players[static_cast<std::size_t>(player)] : -1;
}

// Resume then stop, so that a paused playback does not linger.
void StopRecord(SoundPlaybackRecord& record) {
    // The record stays live after this. It is freed by the next Update that reads status 3, or at
    // once by ReleaseAcb, which clears it itself.
    kit::SoundPlaybackPause(record.playbackId, false);
    kit::SoundPlaybackStop(record.playbackId);
}

// Runs the action on each record that is in use and matches, and returns how many there were. The
// lock is held for the whole pass, so the action sees a playback id that no other thread can
// replace meanwhile.
template <typename Match, typename Action> std::int32_t ForEachLive(Match match, Action action) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    std::int32_t count = 0;
    for (SoundPlaybackRecord& record : g_sound.records) {
        if (Live(record) && match(record)) {
            action(record);
            ++count;
        }
    }
    return count;
}

auto SameId(SoundId id) {
    return
        [id](const SoundPlaybackRecord& record) { return record.soundId == static_cast<std::uint32_t>(id); };
}
// Compares bits 16 to 26 of the sound id. An id of 0x510005 gives 0x51, which is sheet 81. A sheet
// number above 2047 does not fit in these 11 bits and matches nothing.
auto SameSheet(std::int32_t sheetNo) {
    return [sheetNo](const SoundPlaybackRecord& record) {
        return ((record.soundId >> 16) & 0x7FF) == static_cast<std::uint32_t>(sheetNo);
    };
}
auto AnyRecord() {
    return [](const SoundPlaybackRecord&) { return true; };
}

// The common path of all plays. A failure at any step returns -1 and leaves the record free,
// because the record is written only after the kit has returned a playback.
SoundHandle Start(SoundId id, std::int32_t player, std::int32_t start, float volume, float a, float b,
                  const SoundVector* position, const SoundVector* velocity) {
    // Held from the search for a free record until the record is filled. GetEmptyHandle reserves
    // nothing, so without the lock two threads could receive the same handle. It takes the same
    // lock again, which therefore has to allow re-entry.
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (!g_sound.initialized || id < 0) {
        return -1;
    }
    const SoundHandle handle = CSound::GetEmptyHandle(id, player);
    if (handle < 0) {
        return -1;
    }
    // Undoes the packing of GetSoundId: 0x510005 is sheet 81, cue 5. Both the sheet and the cue
    // are checked before the player is touched.
    const AcbManage* sheet = FindSheet((id >> 16) & 0x7FF);
    const std::int32_t cue = id & 0x7FFF;
    if (sheet == nullptr || !kit::SoundSheetCueExists(sheet->pAcb, cue)) {
        return -1;
    }
    const std::int32_t p = KitPlayer(player);
    kit::SoundPlayerSetCue(p, sheet->pAcb, cue);
    const std::int32_t length = kit::SoundSheetCueLength(sheet->pAcb, cue);
    kit::SoundPlayerSetStartTime(p, 0);
    kit::SoundPlayerSetVolume(p, volume);
    // The kit player is shared by successive sounds and keeps its settings. A plain sound
    // therefore has to switch off the listener and the source that an earlier 3D sound may have
    // left on it.
    if (position == nullptr && velocity == nullptr) {
        kit::SoundPlayerSetPanType(p, kit::SoundPanType::kPlain);
        kit::SoundPlayerSetParameters(p, a, b);
        kit::SoundPlayerSetListener(p, false);
        kit::SoundPlayerSetSource(p, -1);
    }
    if (position != nullptr || velocity != nullptr) {
        // Source numbers equal record numbers, so each 3D sound has a source of its own. The reset
        // drops what the previous user of this record left there, which matters when only a
        // position or only a velocity is given.
        kit::SoundSourceReset(handle);
        if (position != nullptr) {
            kit::SoundSourceSetPosition(handle, {position->x, position->y, position->z});
        }
        if (velocity != nullptr) {
            kit::SoundSourceSetVelocity(handle, {velocity->x, velocity->y, velocity->z});
        }
        kit::SoundSourceSetCone(handle, 360.0f, 360.0f, 0.0f);
        kit::SoundSourceUpdate(handle);
        kit::SoundPlayerSetPanType(p, kit::SoundPanType::kPos3d);
        kit::SoundPlayerSetListener(p, true);
        kit::SoundPlayerSetSource(p, handle);
    }
    const kit::SoundPlaybackId playback = start != 0 ? kit::SoundPlayerStart(p) : kit::SoundPlayerPrepare(p);
    if (playback == kit::kSoundInvalidId) {
        // No playback: the record stays free and no handle to it is given out.
        return -1;
    }
    SoundPlaybackRecord& record = g_sound.records[static_cast<std::size_t>(handle)];
    // The volume and length are kept for later: GetHandleVolume answers from the record, and
    // PauseLoopByAcb picks loops by a negative length.
    record = {playback, static_cast<std::uint32_t>(id),
              static_cast<std::uint32_t>(kit::SoundPlaybackGetStatus(playback)), volume, length};
    return handle;
}

} // namespace

// Brings the sound up in dependency order: heap, tables, kit, configuration, DSP work, streaming,
// pools, players. A call while it is already running returns at once and ignores its arguments.
void CSound::Initialize(const void* acfData, std::int64_t acfSize, void* heap, std::int64_t heapSize) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (g_sound.initialized) {
        return;
    }
    // This has to come before the first Allocate, since all the blocks below are cut from this
    // heap.
    if (heap != nullptr && heapSize > 0) {
        Vyxlib::CMutexGuard alloc(MemoryCtrl::GetAllocLock());
        g_allocator.SetBuffer(reinterpret_cast<std::uint64_t>(heap), static_cast<std::uint64_t>(heapSize));
    }
    CreateTables();
    if (acfData != nullptr && acfSize > 0) {
        // The data is copied into a block of our own, so the caller may free its buffer when this
        // returns. The copy is kept until Finalize, after the kit has let go of it.
        g_sound.acfCopy = Allocate(static_cast<std::uint64_t>(acfSize));
        if (g_sound.acfCopy != nullptr) {
            std::memcpy(g_sound.acfCopy, acfData, static_cast<std::size_t>(acfSize));
        }
    }
    kit::SoundConfig config;
    FillLibraryConfig(&config);
    const std::int64_t kitSize = kit::SoundCalcWorkSize(config);
    g_sound.kitWork = Allocate(static_cast<std::uint64_t>(kitSize));
    if (!kit::SoundInitialize(config, g_sound.kitWork, kitSize)) {
        DebugPrint("CSound::Initialize: the kit does not start (%lld bytes of work)\n",
                   static_cast<long long>(kitSize));
        // Both blocks go back and the initialized flag stays false, so plays are refused and
        // Initialize can be tried again.
        Release(g_sound.kitWork);
        Release(g_sound.acfCopy);
        return;
    }
    if (g_sound.acfCopy != nullptr) {
        const std::int64_t acfWork = kit::SoundAcfCalcWorkSize(g_sound.acfCopy, acfSize);
        g_sound.acfWork = acfWork > 0 ? Allocate(static_cast<std::uint64_t>(acfWork)) : nullptr;
        if (g_sound.acfWork == nullptr ||
            !kit::SoundRegisterAcf(g_sound.acfCopy, acfSize, g_sound.acfWork, acfWork)) {
            DebugPrint("CSound::Initialize: the configuration is refused; no categories or AISACs\n");
            // Only the work block is returned here. Start-up goes on, and sounds can still play
            // without the configuration.
            Release(g_sound.acfWork);
        }
    }
    // Each DSP setting's work, rounded down to 16 plus 16, in one block.
    std::uint64_t dspTotal = 0;
    // The rounding always leaves room beyond the requested size and keeps each part a multiple of
    // 16: 100 bytes become 96 + 16 = 112, and 96 bytes become 112 as well. The second loop has to
    // use the same formula, or the parts would run past the block.
    for (std::int32_t i = 0; i < kit::SoundGetDspSettingCount(); ++i) {
        dspTotal += (static_cast<std::uint64_t>(kit::SoundGetDspWorkSize(i)) & ~std::uint64_t{15}) + 16;
    }
    g_sound.dspWork = Allocate(dspTotal);
    auto* dsp = static_cast<std::uint8_t*>(g_sound.dspWork);
    // The loop is skipped when the block could not be allocated or when there are no settings, so
    // the kit is never handed an address based on null.
    for (std::int32_t i = 0; dsp != nullptr && i < kit::SoundGetDspSettingCount(); ++i) {
        const std::uint64_t size =
            (static_cast<std::uint64_t>(kit::SoundGetDspWorkSize(i)) & ~std::uint64_t{15}) + 16;
        kit::SoundSetDspWork(i, dsp, static_cast<std::int64_t>(size));
        dsp += size;
    }
    kit::SoundCreateStreamingManager(g_sound.settings.streams, 8LL * 48000 * 2 * 2);
    // The pools come before the players, because each player is created with the number of its
    // pool.
    for (std::int32_t n = 0; n < kPlayers; ++n) {
        CriVoicePoolConfig pool;
        FillVoicePoolConfig(n, &pool);
        kit::SoundCreateVoicePool(n, pool.voices, pool.maxChannels, pool.maxRate);
    }
    for (std::int32_t n = 0; n < kPlayers; ++n) {
        CriPlayerConfig player;
        FillPlayerConfig(n, &player);
        g_sound.players[static_cast<std::size_t>(n)] =
            kit::SoundPlayerCreate(player.pool, player.voicePriority);
    }
    // One source is prepared for each record, as Start uses the handle itself as the source
    // number.
    for (std::int32_t source = 0; source < g_sound.settings.records; ++source) {
        kit::SoundSourceReset(source);
    }
    g_sound.lastDistanceFocus = 0.0f;
    g_sound.lastDirectionFocus = 0.0f;
    g_sound.rack = kit::SoundCreateRack(8, 48000, 60);
    for (const std::int32_t player : g_sound.players) {
        kit::SoundPlayerUpdateAll(player);
    }
    // Set last, so Start and LoadAcb refuse work until the players and pools exist.
    g_sound.initialized = true;
}

// Takes everything down in reverse. It asks the kit itself whether it runs, not the flag, so it
// still cleans up after PreInitialize has cleared the flag.
void CSound::Finalize() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (!kit::SoundIsInitialized()) {
        g_sound.initialized = false;
        return;
    }
    kit::SoundDestroyRack(g_sound.rack);
    kit::SoundDestroyVoicePools();
    // Sheets are released while the kit still runs, and each one before the memory it was loaded
    // into.
    for (AcbManage& sheet : g_sound.sheets) {
        if ((sheet.flags & 1) != 0) {
            kit::SoundSheetRelease(sheet.pAcb);
            Release(sheet.pMemory);
            Release(sheet.pData);
        }
    }
    kit::SoundDestroyStreamingManager();
    kit::SoundUnregisterAcf();
    kit::SoundFinalize();
    // These blocks were handed to the kit, so they may go back only after SoundFinalize.
    Release(g_sound.dspWork);
    Release(g_sound.acfWork);
    Release(g_sound.acfCopy);
    Release(g_sound.kitWork);
    // Handles that callers still hold now point at free records, so stopping or pausing them does
    // nothing and returns 0.
    CreateTables();
    ResetState();
}

bool CSound::IsInitialized() {
    return g_sound.initialized;
}

// Clears the flag alone. It frees nothing and does not touch the kit.
void CSound::PreInitialize() {
    g_sound.initialized = false;
}

// Frees the records of ended playbacks and so makes room for new ones. A handle is a plain index
// without a generation count: once record 3 is freed here, the next voice may be given handle 3
// again, and an old copy of that handle then refers to the new sound.
void CSound::Update() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    for (SoundPlaybackRecord& record : g_sound.records) {
        if (!Live(record)) {
            continue;
        }
        record.status = static_cast<std::uint32_t>(Status(record));
        if (record.status == 3) {
            ClearRecord(record);
        }
    }
}

void CSound::UpdateFrame() {
    if (!g_sound.initialized) {
        return;
    }
    // The server runs first, so Update reads the states of this frame and an ended sound gives its
    // record back without a frame's delay.
    kit::SoundExecuteServer();
    Update();
}

// Copies the sheet data into memory of its own and loads it into the first free slot. On success
// it returns the slot index, not the sheet number; -1 means not running, bad input, no free slot,
// no memory or a refused sheet.
std::int32_t CSound::LoadAcb(std::int32_t sheetNo, const void* data, std::int64_t size, const char* awbPath) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (!g_sound.initialized || data == nullptr || size <= 0) {
        return -1;
    }
    std::int32_t index = -1;
    for (std::int32_t i = 0; i < kSheetCount; ++i) {
        if ((g_sound.sheets[static_cast<std::size_t>(i)].flags & 1) == 0) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        return -1;
    }
    AcbManage& sheet = g_sound.sheets[static_cast<std::size_t>(index)];
    sheet.pData = Allocate(static_cast<std::uint64_t>(size));
    if (sheet.pData == nullptr) {
        return -1;
    }
    std::memcpy(sheet.pData, data, static_cast<std::size_t>(size));
    const std::int64_t work = kit::SoundSheetCalcWorkSize(sheet.pData, size);
    // A work size of zero or less means that the kit cannot use the data. It then leads through a
    // null block to the common failure path below.
    sheet.pMemory = work > 0 ? Allocate(static_cast<std::uint64_t>(work)) : nullptr;
    sheet.pAcb = sheet.pMemory != nullptr
                     ? kit::SoundSheetLoad(sheet.pData, size, awbPath, sheet.pMemory, work)
                     : nullptr;
    if (sheet.pAcb == nullptr) {
        DebugPrint("CSound::LoadAcb: sheet %d (%lld bytes) is refused\n", sheetNo,
                   static_cast<long long>(size));
        // The slot's loaded bit was never set, so the slot counts as free again. Release accepts
        // the null work block.
        Release(sheet.pMemory);
        Release(sheet.pData);
        return -1;
    }
    sheet.sheetNo = static_cast<std::uint32_t>(sheetNo);
    // The bit is set only when the slot is complete, because FindSheet and FindCue take it as
    // proof that pAcb can be used.
    sheet.flags |= 1;
    return index;
}

// Returns the sheet number it was given, or -1 if no such sheet is loaded.
std::int32_t CSound::ReleaseAcb(std::int32_t sheetNo) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    AcbManage* sheet = FindSheet(sheetNo);
    if (sheet == nullptr) {
        return -1;
    }
    // Its playbacks stop and the kit returns once the output no longer reads the sheet's waves.
    for (SoundPlaybackRecord& record : g_sound.records) {
        if (Live(record) && SameSheet(sheetNo)(record)) {
            StopRecord(record);
            // Cleared at once and not left to Update, because the cue these records name goes away
            // with the sheet. A sheet loaded later under the same number would otherwise seem to
            // own them.
            ClearRecord(record);
        }
    }
    kit::SoundSheetRelease(sheet->pAcb);
    Release(sheet->pMemory);
    Release(sheet->pData);
    *sheet = AcbManage{};
    return sheetNo;
}

// Packs the sheet number into bits 16 to 26 and the cue id below them. Sheet 81 with cue 5 gives
// 0x510000 + 5 = 0x510005. Eleven sheet bits keep the result positive, which leaves -1 free to
// mean that no loaded sheet has the name.
SoundId CSound::GetSoundId(const char* cueName) {
    std::int32_t cue = -1;
    std::int32_t sheetNo = -1;
    if (!GetCueIdAndAcb(cueName, &cue, &sheetNo)) {
        return -1;
    }
    return static_cast<SoundId>((static_cast<std::uint32_t>(sheetNo) & 0x7FF) << 16 |
                                static_cast<std::uint32_t>(cue));
}

// Either output may be null. Those given are written even when the cue is not found, and then hold
// -1.
bool CSound::GetCueIdAndAcb(const char* cueName, std::int32_t* cueId, std::int32_t* sheetNo) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    std::int32_t cue = -1;
    const AcbManage* sheet = FindCue(cueName, &cue);
    if (cueId != nullptr) {
        *cueId = cue;
    }
    if (sheetNo != nullptr) {
        *sheetNo = sheet != nullptr ? static_cast<std::int32_t>(sheet->sheetNo) : -1;
    }
    return sheet != nullptr;
}

bool CSound::IsAcbLoaded(std::int32_t sheetNo) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return FindSheet(sheetNo) != nullptr;
}

std::int32_t CSound::GetCueNum(std::int32_t sheetNo) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const AcbManage* sheet = FindSheet(sheetNo);
    return sheet != nullptr ? kit::SoundSheetCueCount(sheet->pAcb) : 0;
}

const char* CSound::GetCueName(std::int32_t sheetNo, std::int32_t index) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const AcbManage* sheet = FindSheet(sheetNo);
    return sheet != nullptr ? kit::SoundSheetCueName(sheet->pAcb, index) : nullptr;
}

// Turns a position in the sheet's cue list into the cue's id. The two need not be equal, and sound
// ids are built from the id.
std::int32_t CSound::GetCueInfo(std::int32_t sheetNo, std::int32_t index) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const AcbManage* sheet = FindSheet(sheetNo);
    return sheet != nullptr ? kit::SoundSheetCueIdByIndex(sheet->pAcb, index) : -1;
}

std::int32_t CSound::GetCueIdInAcb(std::int32_t sheetNo, const char* cueName) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const AcbManage* sheet = FindSheet(sheetNo);
    return sheet != nullptr ? kit::SoundSheetCueIdByName(sheet->pAcb, cueName) : -1;
}

// The kit's length for the cue, in the same terms as lengthMs in a record. A negative id or an
// unloaded sheet also gives a negative value, so the result alone does not prove that a cue loops.
std::int32_t CSound::GetCueLength(SoundId id) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const AcbManage* sheet = id >= 0 ? FindSheet((id >> 16) & 0x7FF) : nullptr;
    return sheet != nullptr ? kit::SoundSheetCueLength(sheet->pAcb, id & 0x7FFF) : -1;
}

// Searches all loaded sheets for the name. -255 stands for a cue that was not found.
std::int32_t CSound::GetCuePriority(const char* cueName) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    std::int32_t cue = -1;
    const AcbManage* sheet = FindCue(cueName, &cue);
    return sheet != nullptr ? kit::SoundSheetCuePriority(sheet->pAcb, cue) : -255;
}

std::int32_t CSound::GetCuePriorityInAcb(std::int32_t sheetNo, const char* cueName) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const AcbManage* sheet = FindSheet(sheetNo);
    const std::int32_t cue = sheet != nullptr ? kit::SoundSheetCueIdByName(sheet->pAcb, cueName) : -1;
    return cue >= 0 ? kit::SoundSheetCuePriority(sheet->pAcb, cue) : -255;
}

std::int32_t CSound::GetEmptyAcbIndex() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    for (std::size_t i = 0; i < g_sound.sheets.size(); ++i) {
        if ((g_sound.sheets[i].flags & 1) == 0) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// The slot number is the distance of the found sheet from the start of the table, the same number
// LoadAcb returned for it.
std::int32_t CSound::GetAcbIndex(std::int32_t sheetNo) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const AcbManage* sheet = FindSheet(sheetNo);
    return sheet != nullptr ? static_cast<std::int32_t>(sheet - g_sound.sheets.data()) : -1;
}

// A start of 0 only prepares the sound, anything else starts it. The unnamed last argument has no
// effect.
SoundHandle CSound::Play(SoundId id, float a, float b, float volume, std::int32_t start, std::int32_t player,
                         std::int32_t) {
    return Start(id, player, start, volume, a, b, nullptr, nullptr);
}

SoundHandle CSound::Play3D(SoundId id, const SoundVector* position, const SoundVector* velocity, std::int32_t,
                           float volume, std::int32_t start, std::int32_t, std::int32_t,
                           std::int32_t player) {
    if (position == nullptr && velocity == nullptr) {
        // With neither vector Start would take its plain branch, so the origin is put in to keep
        // the sound positional. If only a velocity is given, the position stays as the source
        // reset left it.
        static const SoundVector kOrigin{0.0f, 0.0f, 0.0f};
        position = &kOrigin;
    }
    return Start(id, player, start, volume, 0.0f, 1.0f, position, velocity);
}

// Scans only the range of the given player, and no running sound is pushed out to make room. With
// records 0 to 7 in use a new voice gets -1, even if effect records are free. The record is not
// reserved, so the caller has to hold the lock until it has filled it.
SoundHandle CSound::GetEmptyHandle(SoundId, std::int32_t player) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (player < 0 || player >= kPlayers) {
        return -1;
    }
    for (std::int32_t i = kFirstRecord[static_cast<std::size_t>(player)];
         i < kRecordEnd[static_cast<std::size_t>(player)]; ++i) {
        if (!Live(g_sound.records[static_cast<std::size_t>(i)])) {
            return i;
        }
    }
    return -1;
}

SoundHandle CSound::PlayDefault(SoundId id, float volume, std::int32_t player) {
    return Play(id, 0.0f, 1.0f, volume, 1, player, -1);
}

SoundHandle CSound::PrepareDefault(SoundId id, float volume, std::int32_t player) {
    return Play(id, 0.0f, 1.0f, volume, 0, player, -1);
}

SoundHandle CSound::PlayByName(const char* cueName, float volume, std::int32_t player) {
    const SoundId id = GetSoundId(cueName);
    return id < 0 ? -1 : Play(id, 0.0f, 1.0f, volume, 1, player, -1);
}

// Fixed to player 1, so the sound takes one of the voice records 0 to 7.
SoundHandle CSound::PrepareByName(const char* cueName, float volume) {
    const SoundId id = GetSoundId(cueName);
    return id < 0 ? -1 : Play(id, 0.0f, 1.0f, volume, 0, 1, -1);
}

SoundHandle CSound::PlayOnRack(SoundId id, float volume, std::int32_t player) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    kit::SoundPlayerSetRack(KitPlayer(0), g_sound.rack);
    const SoundHandle handle = Play(id, 0.0f, 1.0f, volume, 1, player, -1);
    kit::SoundPlayerSetRack(KitPlayer(0), 0);
    return handle;
}

SoundHandle CSound::Play3DByName(const char* cueName, const SoundVector* position, float volume) {
    const SoundId id = GetSoundId(cueName);
    return id < 0 ? -1 : Play3D(id, position, nullptr, 0, volume, 1, 0, 0, 0);
}

// Returns how many playbacks were told to stop. Their records are still in use until Update sees
// them ended, so they do not make room for a new sound at once.
std::int32_t CSound::StopById(SoundId id) {
    return ForEachLive(SameId(id), StopRecord);
}

std::int32_t CSound::PauseById(SoundId id) {
    return ForEachLive(SameId(id),
                       [](SoundPlaybackRecord& r) { kit::SoundPlaybackPause(r.playbackId, true); });
}

std::int32_t CSound::ResumeById(SoundId id) {
    return ForEachLive(SameId(id),
                       [](SoundPlaybackRecord& r) { kit::SoundPlaybackPause(r.playbackId, false); });
}

// True only if each playback of the id reads as playing, and also true when there is none. Callers
// that need a running sound should ask IsPlay, which wants at least one that is not paused.
bool CSound::IsReadyById(SoundId id) {
    bool ready = true;
    ForEachLive(SameId(id), [&](SoundPlaybackRecord& r) { ready = ready && Status(r) == 2; });
    return ready;
}

bool CSound::IsPlay(SoundId id) {
    bool playing = false;
    ForEachLive(SameId(id),
                [&](SoundPlaybackRecord& r) { playing = playing || (Status(r) == 2 && !Paused(r)); });
    return playing;
}

// By name the result has three cases: -1 for a name no loaded sheet has, 0 for a known cue that is
// not in use, and otherwise the number of playbacks reached. The pause and resume versions answer
// the same way.
std::int32_t CSound::StopByName(const char* cueName) {
    const SoundId id = GetSoundId(cueName);
    return id < 0 ? -1 : StopById(id);
}
std::int32_t CSound::PauseByName(const char* cueName) {
    const SoundId id = GetSoundId(cueName);
    return id < 0 ? -1 : PauseById(id);
}
std::int32_t CSound::ResumeByName(const char* cueName) {
    const SoundId id = GetSoundId(cueName);
    return id < 0 ? -1 : ResumeById(id);
}
bool CSound::IsReadyByName(const char* cueName) {
    const SoundId id = GetSoundId(cueName);
    return id >= 0 && IsReadyById(id);
}
bool CSound::IsPlayByName(const char* cueName) {
    const SoundId id = GetSoundId(cueName);
    return id >= 0 && IsPlay(id);
}

std::int32_t CSound::StopByAcb(std::int32_t sheetNo) {
    return ForEachLive(SameSheet(sheetNo), StopRecord);
}

std::int32_t CSound::PauseByAcb(std::int32_t sheetNo) {
    return ForEachLive(SameSheet(sheetNo),
                       [](SoundPlaybackRecord& r) { kit::SoundPlaybackPause(r.playbackId, true); });
}

// Pauses the playbacks of a sheet that have no end of their own and lets the others run out. It
// uses the length that Start stored, so the sheet is not asked again.
std::int32_t CSound::PauseLoopByAcb(std::int32_t sheetNo) {
    const auto loops = [sheetNo](const SoundPlaybackRecord& r) {
        return SameSheet(sheetNo)(r) && r.lengthMs < 0;
    };
    return ForEachLive(loops, [](SoundPlaybackRecord& r) { kit::SoundPlaybackPause(r.playbackId, true); });
}

std::int32_t CSound::StopAll() {
    return ForEachLive(AnyRecord(), StopRecord);
}

std::int32_t CSound::PauseAll() {
    return ForEachLive(AnyRecord(),
                       [](SoundPlaybackRecord& r) { kit::SoundPlaybackPause(r.playbackId, true); });
}

// No record notes who paused it, so this also resumes sounds that were paused one by one before
// PauseAll.
std::int32_t CSound::ResumeAll() {
    return ForEachLive(AnyRecord(),
                       [](SoundPlaybackRecord& r) { kit::SoundPlaybackPause(r.playbackId, false); });
}

std::int32_t CSound::StopHandle(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    SoundPlaybackRecord* record = RecordOf(handle);
    if (record == nullptr || !Live(*record)) {
        return 0;
    }
    StopRecord(*record);
    return 1;
}

std::int32_t CSound::PauseHandle(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    SoundPlaybackRecord* record = RecordOf(handle);
    if (record == nullptr || !Live(*record)) {
        return 0;
    }
    kit::SoundPlaybackPause(record->playbackId, true);
    return 1;
}

std::int32_t CSound::ResumeHandle(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    SoundPlaybackRecord* record = RecordOf(handle);
    if (record == nullptr || !Live(*record)) {
        return 0;
    }
    kit::SoundPlaybackPause(record->playbackId, false);
    return 1;
}

// A free record counts as ready, so a caller waiting on a sound that has already ended does not
// wait forever. A handle outside the table is never ready.
bool CSound::IsHandleReady(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    return record != nullptr && (!Live(*record) || Status(*record) == 2);
}

bool CSound::IsHandlePrep(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    return record != nullptr && Live(*record) && Status(*record) == 1 && !Paused(*record);
}

bool CSound::IsHandlePlaying(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    return record != nullptr && Live(*record) && Status(*record) == 2 && !Paused(*record);
}

// Unlike IsHandlePlaying this also holds for paused and preparing sounds. It asks the kit, so it
// turns false as soon as the playback ends, even before Update frees the record.
bool CSound::IsHandleLive(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    return record != nullptr && Live(*record) && Status(*record) != 3;
}

void CSound::SetHandleVolume(SoundHandle handle, float volume, float fallbackPan) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    SoundPlaybackRecord* record = RecordOf(handle);
    if (record == nullptr || !Live(*record)) {
        return;
    }
    float pan = fallbackPan;
    kit::SoundPlaybackGetPan(record->playbackId, &pan);
    (void)pan; // the kit derives the pan from the playback's own settings
    // The volume reaches the playback by way of a kit player and stays set there. The next Start
    // is not affected, as it sets its own volume first.
    kit::SoundPlayerSetVolume(KitPlayer(0), volume);
    kit::SoundPlayerUpdate(KitPlayer(0), record->playbackId);
    record->volume = volume;
}

// Returns the volume last set through this class, without category or duck levels. A free record
// gives 0, the same as a silent one.
float CSound::GetHandleVolume(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    return record != nullptr && Live(*record) ? record->volume : 0.0f;
}

SoundId CSound::GetHandleSoundId(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    return record != nullptr && Live(*record) ? static_cast<SoundId>(record->soundId) : -1;
}

// The handle is the source number that Start used. A null vector is not sent, and with both null
// nothing happens.
void CSound::Set3DSource(SoundHandle handle, const SoundVector* position, const SoundVector* velocity) {
    if (handle < 0 || handle >= kRecordCount || (position == nullptr && velocity == nullptr)) {
        return;
    }
    if (position != nullptr) {
        kit::SoundSourceSetPosition(handle, {position->x, position->y, position->z});
    }
    if (velocity != nullptr) {
        kit::SoundSourceSetVelocity(handle, {velocity->x, velocity->y, velocity->z});
    }
    kit::SoundSourceUpdate(handle);
}

void CSound::SetAisacById(std::int32_t controlId, float value, std::int32_t player) {
    kit::SoundPlayerSetAisacById(KitPlayer(player), controlId, value);
    // Hands the new value on to the player's playbacks. SetHandleAisacByName updates just one of
    // them.
    kit::SoundPlayerUpdateAll(KitPlayer(player));
}

void CSound::SetAisacByName(const char* controlName, float value, std::int32_t player) {
    kit::SoundPlayerSetAisacByName(KitPlayer(player), controlName, value);
    kit::SoundPlayerUpdateAll(KitPlayer(player));
}

// Meant for handles 8 to 11, the records of player 2. The value is set on that player even when
// the handle is not in use; only the update of the playback depends on it.
void CSound::SetLoopAisac(SoundHandle handle, float value) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    kit::SoundPlayerSetAisacById(KitPlayer(2), kLoopAisacControl, value);
    if (record != nullptr && Live(*record)) {
        kit::SoundPlayerUpdate(KitPlayer(2), record->playbackId);
    }
}

void CSound::SetHandleAisacByName(SoundHandle handle, const char* controlName, float value,
                                  std::int32_t player) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    kit::SoundPlayerSetAisacByName(KitPlayer(player), controlName, value);
    if (record != nullptr && Live(*record)) {
        kit::SoundPlayerUpdate(KitPlayer(player), record->playbackId);
    }
}

// The value is set only if the attach succeeded. The control id is looked up from the global AISAC
// number, since the two are different numberings.
void CSound::AttachAisac(std::int32_t player, std::int32_t globalNumber, float value) {
    if (kit::SoundPlayerAttachAisac(KitPlayer(player), globalNumber)) {
        kit::SoundPlayerSetAisacById(KitPlayer(player), kit::SoundGetGlobalAisacControlId(globalNumber),
                                     value);
    }
    kit::SoundPlayerUpdateAll(KitPlayer(player));
}

void CSound::AttachAisacByName(std::int32_t player, const char* name, float value) {
    AttachAisac(player, kit::SoundGetGlobalAisacNumberByName(name), value);
}

void CSound::DetachAisac(std::int32_t player, std::int32_t globalNumber) {
    kit::SoundPlayerDetachAisac(KitPlayer(player), globalNumber);
    kit::SoundPlayerUpdateAll(KitPlayer(player));
}

void CSound::DetachAisacByName(std::int32_t player, const char* name) {
    DetachAisac(player, kit::SoundGetGlobalAisacNumberByName(name));
}

void CSound::DetachAisacAll(std::int32_t player) {
    kit::SoundPlayerDetachAllAisacs(KitPlayer(player));
    kit::SoundPlayerUpdateAll(KitPlayer(player));
}

const char* CSound::GetAttachedAisacName(std::int32_t player, std::int32_t index) {
    return kit::SoundGetGlobalAisacName(kit::SoundPlayerGetAttachedAisac(KitPlayer(player), index));
}

bool CSound::IsAttachedAisac(std::int32_t player, const char* name) {
    const std::int32_t number = kit::SoundGetGlobalAisacNumberByName(name);
    // An unknown name gives a negative number, which ends the loop before its first pass and
    // returns false.
    for (std::int32_t i = 0; number >= 0 && i < kit::SoundPlayerGetAttachedAisacCount(KitPlayer(player));
         ++i) {
        if (kit::SoundPlayerGetAttachedAisac(KitPlayer(player), i) == number) {
            return true;
        }
    }
    return false;
}

void CSound::SetCategoryBusVolume(std::int32_t category, std::int32_t aisacNo, float value) {
    if (aisacNo < 0) {
        return;
    }
    // Attached first, so that the control value has an AISAC to act on.
    kit::SoundCategoryAttachAisac(category, aisacNo);
    kit::SoundCategorySetAisacControl(category, aisacNo, value);
}

void CSound::ResetCategoryBus(std::int32_t category, std::int32_t aisacNo) {
    // Brought back to zero while it is still attached, the reverse of the order in
    // SetCategoryBusVolume.
    kit::SoundCategorySetAisacControl(category, aisacNo, 0.0f);
    kit::SoundCategoryDetachAisac(category, aisacNo);
}

// Zeroes each control first and detaches them together at the end. Detaching inside the loop would
// change the list that the index runs over.
void CSound::ResetCategoryAisacAll(std::int32_t category) {
    for (std::int32_t i = 0; i < kit::SoundCategoryGetAttachedAisacCount(category); ++i) {
        kit::SoundCategorySetAisacControl(category, kit::SoundCategoryGetAttachedAisac(category, i), 0.0f);
    }
    kit::SoundCategoryDetachAllAisacs(category);
}

const char* CSound::GetBusSetting(std::int32_t aisacNo) {
    return kit::SoundGetGlobalAisacName(aisacNo);
}

// An unknown name gives 0xFFFF and not a negative number, so callers have to test for that value.
std::uint32_t CSound::GetGlobalAisacId(const char* name) {
    const std::int32_t number = kit::SoundGetGlobalAisacNumberByName(name);
    return number < 0 ? 0xFFFFu : static_cast<std::uint32_t>(number);
}

void CSound::SetCategoryVolume(std::int32_t category, float volume) {
    kit::SoundCategorySetVolume(category, volume);
}

float CSound::GetCategoryVolume(std::int32_t category) {
    return kit::SoundCategoryGetVolume(category);
}

const char* CSound::GetAisacControlName(std::int32_t controlId) {
    return kit::SoundGetAisacControlName(controlId);
}

const char* CSound::GetCategoryAisacName(std::int32_t category, std::int32_t index) {
    if (index < 0 || index >= kit::SoundCategoryGetAttachedAisacCount(category)) {
        return nullptr;
    }
    return kit::SoundGetGlobalAisacName(kit::SoundCategoryGetAttachedAisac(category, index));
}

bool CSound::GetAcfAisacInfo(std::int32_t index, CriAisacInfo* info) {
    const char* name = kit::SoundGetGlobalAisacName(index);
    if (name == nullptr || info == nullptr) {
        return false;
    }
    *info = {name, kit::SoundGetGlobalAisacControlId(index)};
    return true;
}

// A reference to the settings themselves. The kit, pools and sources are built from them in
// Initialize, so changes have to be made before it to take effect.
CriSoundConfig& CSound::GetConfig() {
    return g_sound.settings;
}

void CSound::ResetConfig() {
    g_sound.settings = CriSoundConfig{};
}

void CSound::FillLibraryConfig(kit::SoundConfig* config) {
    if (config == nullptr) {
        return;
    }
    const CriSoundConfig& settings = g_sound.settings;
    *config = kit::SoundConfig{};
    // Only the value 1 selects 30 updates a second; any other value gives 60.
    config->serverFrequency = settings.serverRate == 1 ? 30 : 60;
    config->voiceLimit = settings.voiceLimit;
    config->outputChannels = settings.outputChannels;
    config->maxStreams = settings.streams;
    config->maxSources = settings.records;
}

// An unknown pool number gets zero voices but is otherwise filled in, so the output is defined for
// any number.
void CSound::FillVoicePoolConfig(std::int32_t pool, CriVoicePoolConfig* config) {
    if (config == nullptr) {
        return;
    }
    const bool known = pool >= 0 && pool < kPlayers;
    *config = {known ? kPoolVoices[static_cast<std::size_t>(pool)] : 0, g_sound.settings.outputChannels,
               48000};
}

// Player n draws on pool n with a voice priority of 64 * n, so effects get 0, voices 64 and loops
// 128.
void CSound::FillPlayerConfig(std::int32_t player, CriPlayerConfig* config) {
    if (config != nullptr) {
        *config = {player, 64 * player};
    }
}

// Covers the kit's own work only. The heap for Initialize has to be larger, as the configuration,
// the DSP work and all sheets are allocated from it too.
std::int64_t CSound::CalcWorkSize() {
    kit::SoundConfig config;
    FillLibraryConfig(&config);
    return kit::SoundCalcWorkSize(config);
}

std::int32_t CSound::GetUsedVoiceNum() {
    std::int32_t used = 0;
    for (std::int32_t pool = 0; pool < kPlayers; ++pool) {
        used += kit::SoundGetVoicesInUse(pool);
    }
    return used;
}

// Null vectors are not sent, so a caller can update one part alone. The up direction is fixed to
// +Y.
void CSound::Set3DListener(const SoundVector* position, const SoundVector* front,
                           const SoundVector* focusPoint, float distanceFocusLevel,
                           float directionFocusLevel) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    bool changed = false;
    if (position != nullptr) {
        kit::SoundListenerSetPosition({position->x, position->y, position->z});
        changed = true;
    }
    if (front != nullptr) {
        kit::SoundListenerSetOrientation({front->x, front->y, front->z}, {0.0f, 1.0f, 0.0f});
        changed = true;
    }
    if (focusPoint != nullptr) {
        kit::SoundListenerSetFocusPoint({focusPoint->x, focusPoint->y, focusPoint->z});
        changed = true;
    }
    // The remembered level starts at 0, so a first call with 0 sends nothing. The remembered value
    // has to change together with the kit's, or later changes would be missed.
    if (distanceFocusLevel != g_sound.lastDistanceFocus) {
        kit::SoundListenerSetDistanceFocus(distanceFocusLevel);
        g_sound.lastDistanceFocus = distanceFocusLevel;
        changed = true;
    }
    if (directionFocusLevel != g_sound.lastDirectionFocus) {
        kit::SoundListenerSetDirectionFocus(directionFocusLevel);
        g_sound.lastDirectionFocus = directionFocusLevel;
        changed = true;
    }
    if (changed) {
        kit::SoundListenerUpdate();
    }
}

// Returns a copy, so the caller can read it without the lock, but it does not follow later
// changes. A handle outside the table gives the same contents as a record that was never used.
SoundPlaybackRecord CSound::GetRecord(SoundHandle handle) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const SoundPlaybackRecord* record = RecordOf(handle);
    return record != nullptr ? *record : SoundPlaybackRecord{kFree, 0xFFFFFFFFu, 3, 1.0f, 0};
}

std::uint32_t CSound::GetKitPlayback(SoundHandle handle) {
    return GetRecord(handle).playbackId;
}

} // namespace CriLib
