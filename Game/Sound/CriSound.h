#pragma once
// CriLib::CSound: the game's one road to the sound kit. It owns the kit's configuration, a table of
// loaded cue sheets, three players and 48 playback records, and hands callers a SoundId (sheet << 16 |
// cue) and a SoundHandle (record index). Players: 0 sound effects (records 12..47), 1 voices (0..7),
// 2 loops and music (8..11). The kit plays starts beyond a pool's voices as virtual voices, so it is the
// record ranges here that refuse a 37th effect, a 9th voice or a 5th loop.

#include <cstdint>

namespace platform::kit {
struct SoundSheetState;
struct SoundConfig;
} // namespace platform::kit

using SoundId = std::int32_t;
using SoundHandle = std::int32_t;

namespace CriLib {

struct CriSoundConfig {
    std::int32_t kitSwitch0 = 0;
    std::int32_t serverRate = 0; // 1: the kit's server at 30 Hz
    std::int32_t kitSwitch1 = 1;
    std::int32_t voiceLimit = 48;
    std::int32_t records = 48; // playback records and 3-D sources
    std::int32_t unused = 12;
    std::int32_t outputChannels = 6;
    std::int32_t sheets = 32;
    std::int32_t streams = 12;
    std::int32_t listeners = 1;
};

struct SoundPlaybackRecord {
    std::uint32_t playbackId; // all ones: free
    std::uint32_t soundId;
    std::uint32_t status; // 1 preparing, 2 playing, 3 removed / free
    float volume;
    std::int32_t lengthMs; // negative for a looping cue
};
static_assert(sizeof(SoundPlaybackRecord) == 20);

struct AcbManage {
    void* pMemory = nullptr; // the kit's work memory for the sheet
    void* pData = nullptr;   // our copy of the sheet
    platform::kit::SoundSheetState* pAcb = nullptr;
    std::uint32_t sheetNo = 0xFFFFFFFFu;
    std::uint32_t flags = 0; // bit 0 in use
};

struct SoundVector {
    float x, y, z;
};

// The records the wrapper hands the kit at initialisation, filled from the settings block.
struct CriVoicePoolConfig {
    std::int32_t voices = 0;
    std::int32_t maxChannels = 0;
    std::int32_t maxRate = 0;
};
struct CriPlayerConfig {
    std::int32_t pool = 0;
    std::int32_t voicePriority = 0;
};

// One global AISAC of the configuration.
struct CriAisacInfo {
    const char* name = nullptr;
    std::int32_t controlId = -1;
};

class CSound {
public:
    static constexpr std::int32_t kRecordCount = 48;
    static constexpr std::int32_t kSheetCount = 32;
    static constexpr std::int32_t kLoopAisacControl = 15;

    // Life and frame.
    static void Initialize(const void* acfData, std::int64_t acfSize, void* heap, std::int64_t heapSize);
    static void Finalize();
    static bool IsInitialized();
    static void PreInitialize();
    // Update worker, after the kit's server tick: records take the kit's status; removed ones free.
    static void Update();
    // The kit's server tick and Update, while initialised (the update worker's sound step).
    static void UpdateFrame();

    // Cue sheets.
    static std::int32_t LoadAcb(std::int32_t sheetNo, const void* data, std::int64_t size,
                                const char* awbPath);
    static std::int32_t ReleaseAcb(std::int32_t sheetNo);
    static SoundId GetSoundId(const char* cueName);
    static bool IsAcbLoaded(std::int32_t sheetNo);
    static std::int32_t GetCueNum(std::int32_t sheetNo);
    static const char* GetCueName(std::int32_t sheetNo, std::int32_t index);
    static std::int32_t GetCueInfo(std::int32_t sheetNo, std::int32_t index);
    static std::int32_t GetCueIdInAcb(std::int32_t sheetNo, const char* cueName);
    static std::int32_t GetCueLength(SoundId id);
    static std::int32_t GetCuePriority(const char* cueName);
    static std::int32_t GetAcbIndex(std::int32_t sheetNo);
    // The first free cue-sheet record, -1 when all 32 are in use.
    static std::int32_t GetEmptyAcbIndex();
    // The cue id and sheet number of the first loaded sheet that has the cue; false (both -1) when none.
    static bool GetCueIdAndAcb(const char* cueName, std::int32_t* cueId, std::int32_t* sheetNo);
    // -255 when that sheet is not loaded or lacks the cue.
    static std::int32_t GetCuePriorityInAcb(std::int32_t sheetNo, const char* cueName);

    // Playing.
    static SoundHandle Play(SoundId id, float a, float b, float volume, std::int32_t start,
                            std::int32_t player, std::int32_t option);
    static SoundHandle Play3D(SoundId id, const SoundVector* position, const SoundVector* velocity,
                              std::int32_t, float volume, std::int32_t start, std::int32_t, std::int32_t,
                              std::int32_t player);
    static SoundHandle GetEmptyHandle(SoundId id, std::int32_t player);
    static SoundHandle PlayDefault(SoundId id, float volume, std::int32_t player);
    static SoundHandle PrepareDefault(SoundId id, float volume, std::int32_t player);
    static SoundHandle PlayByName(const char* cueName, float volume, std::int32_t player);
    static SoundHandle PrepareByName(const char* cueName, float volume);
    static SoundHandle PlayOnRack(SoundId id, float volume, std::int32_t player);
    static SoundHandle Play3DByName(const char* cueName, const SoundVector* position, float volume);

    // By SoundId: the count of live records touched.
    static std::int32_t StopById(SoundId id);
    static std::int32_t PauseById(SoundId id);
    static std::int32_t ResumeById(SoundId id);
    static bool IsReadyById(SoundId id);
    static bool IsPlay(SoundId id);
    static std::int32_t StopByName(const char* cueName);
    static std::int32_t PauseByName(const char* cueName);
    static std::int32_t ResumeByName(const char* cueName);
    static bool IsReadyByName(const char* cueName);
    static bool IsPlayByName(const char* cueName);

    // By sheet and all.
    static std::int32_t StopByAcb(std::int32_t sheetNo);
    static std::int32_t PauseByAcb(std::int32_t sheetNo);
    static std::int32_t PauseLoopByAcb(std::int32_t sheetNo);
    static std::int32_t StopAll();
    static std::int32_t PauseAll();
    static std::int32_t ResumeAll();

    // By handle.
    static std::int32_t StopHandle(SoundHandle handle);
    static std::int32_t PauseHandle(SoundHandle handle);
    static std::int32_t ResumeHandle(SoundHandle handle);
    static bool IsHandleReady(SoundHandle handle);
    static bool IsHandlePrep(SoundHandle handle);
    static bool IsHandlePlaying(SoundHandle handle); // live, playing and not paused
    static bool IsHandleLive(SoundHandle handle);
    static void SetHandleVolume(SoundHandle handle, float volume, float fallbackPan);
    static float GetHandleVolume(SoundHandle handle);
    static SoundId GetHandleSoundId(SoundHandle handle);
    static void Set3DSource(SoundHandle handle, const SoundVector* position, const SoundVector* velocity);

    // AISACs and categories.
    static void SetAisacById(std::int32_t controlId, float value, std::int32_t player);
    static void SetAisacByName(const char* controlName, float value, std::int32_t player);
    static void SetLoopAisac(SoundHandle handle, float value);
    static void SetHandleAisacByName(SoundHandle handle, const char* controlName, float value,
                                     std::int32_t player);
    static void AttachAisac(std::int32_t player, std::int32_t globalNumber, float value);
    static void AttachAisacByName(std::int32_t player, const char* name, float value);
    static void DetachAisac(std::int32_t player, std::int32_t globalNumber);
    static void DetachAisacByName(std::int32_t player, const char* name);
    static void DetachAisacAll(std::int32_t player);
    static const char* GetAttachedAisacName(std::int32_t player, std::int32_t index);
    static bool IsAttachedAisac(std::int32_t player, const char* name);
    static void SetCategoryBusVolume(std::int32_t category, std::int32_t aisacNo, float value);
    static void ResetCategoryBus(std::int32_t category, std::int32_t aisacNo);
    static void ResetCategoryAisacAll(std::int32_t category);
    static const char* GetBusSetting(std::int32_t aisacNo);
    static std::uint32_t GetGlobalAisacId(const char* name);
    static void SetCategoryVolume(std::int32_t category, float volume);
    static float GetCategoryVolume(std::int32_t category);
    static std::int32_t GetUsedVoiceNum();
    static const char* GetAisacControlName(std::int32_t controlId);
    // The name of the index-th global AISAC attached to the category, null when there is none.
    static const char* GetCategoryAisacName(std::int32_t category, std::int32_t index);
    // The configuration's global AISAC number `index`; false when the configuration has none.
    static bool GetAcfAisacInfo(std::int32_t index, CriAisacInfo* info);

    // Settings block and the kit's records made from it.
    static CriSoundConfig& GetConfig();
    static void ResetConfig(); // the start values again
    static void FillLibraryConfig(platform::kit::SoundConfig* config);
    static void FillVoicePoolConfig(std::int32_t pool, CriVoicePoolConfig* config);
    static void FillPlayerConfig(std::int32_t player, CriPlayerConfig* config);
    // The kit's work for the library as the settings block configures it.
    static std::int64_t CalcWorkSize();

    // 3-D listener.
    static void Set3DListener(const SoundVector* position, const SoundVector* front,
                              const SoundVector* focusPoint, float distanceFocusLevel,
                              float directionFocusLevel);

    // A copy of one record (tests and the debug views); a free record for an index out of range.
    static SoundPlaybackRecord GetRecord(SoundHandle handle);
    static std::uint32_t GetKitPlayback(SoundHandle handle);
};

} // namespace CriLib
