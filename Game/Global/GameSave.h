#pragma once
// The save control: a scene posts one request at a time (game save, auto save, game load, system
// save, system load, system creation, search for game data) and steps it once per frame with
// UpdateRequest on the update worker. File work runs as a job on an engine thread and is polled, so
// the update worker never waits for a disk.

#include "Game/Global/PcSaveSystem.h"

#include <cstdint>

inline constexpr std::int32_t kGameSaveSlots = 10;
inline constexpr std::uint32_t kSaveBufferSize = kSaveHeaderBlock + kGameSaveBody;

// The save-slot confirmation widget, built by the UI layer; without one every confirmation closes
// at once without a cancel.
class ISaveSlotWidget {
public:
    virtual ~ISaveSlotWidget() = default;
    // load: the load screen, else the save screen; selectEmpty: an empty slot may be chosen.
    virtual void Open(bool load, bool selectEmpty) = 0;
    virtual bool IsRunning() = 0;
    // After it closed: true when the player backed out.
    virtual bool IsCancelled() = 0;
};

struct SaveSlotSummary {
    std::uint32_t date[7];   // year, month, day, hour, minute, second, zero
    std::uint8_t summary[8]; // u16 hours, u16 minutes, u32 seconds
    std::uint32_t money;
    bool valid;
};

enum SaveMode : std::int32_t {
    kSaveModeNone = -1,
    kSaveModeGameSave = 0,
    kSaveModeGameLoad = 1,
    kSaveModeSystemSave = 2,
    kSaveModeSystemLoad = 3,
    kSaveModeSystemCreate = 4,
    kSaveModeFindGameData = 6,
};

// The states a request's step routine walks; the numbers are the ones the save's logs and tests name.
enum class SaveState : std::int32_t {
    kStart = 0,       // take the slot (saves), look for the system save (loads), test the files (search)
    kOpenConfirm = 1, // the save-slot widget opens
    kWaitConfirm = 2, // until it closes
    kStartJob = 5,    // a save's file job starts
    kWaitJob = 6,     // until it ends
    kStartSystemLoad = 8,
    kWaitSystemLoad = 9,
    kTakeSystemLoad = 11, // the loaded system data goes into the system work
    kEnd = 14,
    kFindGameSave = 100,
    kStartGameLoad = 101,
    kWaitGameLoad = 102,
    kTakeGameLoad = 103, // the loaded game data goes into the game work
};

class CGameSaveCtrl {
public:
    virtual ~CGameSaveCtrl();

    // From the static loading: remembers the settings folder and takes the save buffer from the game
    // heap. Without a folder every save and load fails.
    static void MakeData();
    // Waits for a running job, forgets the slot and frees the buffer (the top controller's end).
    static void Exit();
    static void Clear();

    // -1 no request, 0 running, 1 done, 2 failed (once; the next call answers 1).
    static std::int32_t UpdateRequest();

    // A request while a job runs is refused (debug log): the job still reads the buffers.
    static void RequestGameSave(bool selectEmpty);
    static void RequestAutoSave();
    static void RequestGameLoad();
    static void RequestSystemSave();
    static void RequestSystemCreate();
    static void RequestSystemLoad();
    static void RequestFindGameData();

    // Deletes the game save of `slot` (0..9); -1 for another slot or a failed delete.
    static std::int32_t DeleteGameData(std::int32_t slot);
    static bool LoadSaveList(SaveSlotSummary out[kGameSaveSlots]);
    // kGameSaveSlots x kSaveHeaderData bytes; results[i] is each header's read result.
    static bool ReadHeaderList(std::uint8_t* list, std::int32_t results[kGameSaveSlots]);

    // Joins folder, base name without its extension, the number as "%03d" and the extension. False
    // (and an empty name) when it does not fit the 256 bytes.
    static bool MakeFileName(char out[256], const char* base, std::int32_t number, const char* folder);

    static std::int32_t GetLastResult();
    static std::int32_t GetMode();
    static SaveState GetState();
    static bool IsJobRunning();
    // Waits up to `timeoutMs` (at least 1) for the running job's thread to end; true when none runs any
    // more. The next UpdateRequest takes its result.
    static bool WaitJobEnd(std::uint32_t timeoutMs);

    // The slot the save-slot widget chose (0..9; others are ignored).
    static void SetSelectedSlot(std::int32_t slot);
    static std::int32_t GetSelectedSlot();
    static void SetSlotWidget(ISaveSlotWidget* widget);
    // The registered slot list, null without one (a finished request asks it whether it was cancelled).
    static ISaveSlotWidget* GetSlotWidget();
};
