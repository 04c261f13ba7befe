/*
 * Saves and loads the game and system data as one request at a time, with the file access in a job
 * thread. A request stores a step function and a first state in g_work; each UpdateRequest runs
 * that step, which moves the state on, starts the job and polls it. A step gives 0 while it goes
 * on, 2 for a failure or cancel and 1 at the end, so a 2 is followed by a 1 on the next call. The
 * job uses the save buffer while it runs, so new requests are refused until its handle is
 * released. MakeData must come first.
 */
#include "Game/Global/GameSave.h"

#include "Engine/File/FileNameInfo.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/IniFile.h"
#include "Source_Dx11/System/Thread.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using platform::os::DebugPrint;

namespace {

constexpr const char* kGameSaveName = "savedata.dat";
constexpr const char* kSystemSaveName = "sysdata.dat";

using StepFn = std::int32_t (*)();

enum class JobKind : std::int32_t { kGameSave, kSystemSave, kSystemLoad, kGameLoad };

// The state of the one current request. UpdateRequest clears only the mode, step and body at the
// end, while Clear and Exit replace the whole struct, so anything that has to outlive Clear must
// be carried over there by hand.
struct RequestWork {
    char title[64] = {};
    std::uint8_t summary[kSaveSummarySize] = {};
    StepFn step = nullptr;
    std::int32_t slot = 0;
    std::int32_t mode = kSaveModeNone;
    SaveState state = SaveState::kStart;
    std::uint32_t callerWord = 0;
    std::uint8_t callerByte = 0;
    bool selectEmpty = false;
    std::uint8_t* saveBuffer = nullptr;
    std::string folder;
    // Not owned: it points to the save image, the system work or the save buffer, and must stay
    // valid until StartSaveJob has copied it.
    const void* body = nullptr;
    std::int32_t bodySize = 0;
    // Stays readable after the request has ended; -1 until a first step has run.
    std::int32_t lastResult = -1;
};

// What the running job reads and writes: nothing else touches it until the job has ended.
struct Job {
    // Not negative from a successful start until PollJob or WaitJob releases it, even if the
    // thread has long ended. This is what marks the job slot as taken.
    std::int32_t handle = -1;
    JobKind kind = JobKind::kGameSave;
    std::int32_t slot = 0;
    std::uint8_t header[kSaveHeaderData] = {};
    // The release store in JobEntry pairs with the acquire load in PollJob, so that the result and
    // the loaded buffer are visible to the update side once it sees true.
    std::atomic<bool> done{false};
    std::int32_t result = 0;
    bool joined = false; // its thread already waited for (WaitJobEnd); the slot is free
};

RequestWork g_work;
Job g_job;
// Kept outside g_work so that Clear does not lose the chosen slot.
std::int32_t g_selectedSlot = 0;
ISaveSlotWidget* g_widget = nullptr;

// A save path inside the settings folder; false without a folder (saves never go to the working
// folder) or when the name does not fit.
bool SavePath(char out[256], const char* base, std::int32_t number) {
    if (g_work.folder.empty()) {
        DebugPrint("CGameSaveCtrl: no save folder, %s refused\n", base);
        out[0] = '\0';
        return false;
    }
    return CGameSaveCtrl::MakeFileName(out, base, number, g_work.folder.c_str());
}

// Also false when no path can be built, so without a save folder every save counts as missing.
bool SaveExists(const char* base, std::int32_t number) {
    char path[256];
    return SavePath(path, base, number) && CPcSaveSystem::Exists(path);
}

// Puts text such as "Mar 7" followed by the year at the start of the header, cut to kSaveDateSize.
// A month outside 1 to 12 gives an empty name instead of reading past the table.
void DateText(std::uint8_t* header) {
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const platform::os::LocalDateTime now = platform::os::LocalTime();
    const char* month = now.month >= 1 && now.month <= 12 ? kMonths[now.month - 1] : "";
    std::snprintf(reinterpret_cast<char*>(header), kSaveDateSize, "%s %d %d", month, now.day, now.year);
}

// Runs in the job thread and returns 1 or -1, because 0 means still running to PollJob. The body
// comes from the save buffer, where StartSaveJob has copied it. A system save carries no summary
// and writes 0xFFFFFFFF and 0 as its caller values.
std::int32_t RunSave(const char* base, std::int32_t number, bool withSummary) {
    char path[256];
    if (!SavePath(path, base, number) || g_work.bodySize < 1) {
        return -1;
    }
    std::memset(g_job.header, 0, sizeof(g_job.header));
    DateText(g_job.header);
    if (withSummary) {
        std::memcpy(g_job.header + kSaveSummaryOffset, g_work.summary, kSaveSummarySize);
        // Has to follow the copy, which would otherwise overwrite this byte with the last one of
        // the summary.
        g_job.header[kSaveSummaryOffset + kSaveSummarySize - 1] = 1;
    }
    SaveRequest request;
    request.path = path;
    request.body = g_work.saveBuffer;
    request.bodySize = g_work.bodySize;
    request.callerWord = withSummary ? g_work.callerWord : 0xFFFFFFFFu;
    request.callerByte = withSummary ? g_work.callerByte : 0;
    request.header = g_job.header;
    return CPcSaveSystem::Save(request) == 0 ? 1 : -1;
}

// Loads use their kind's body size, whatever the request said: the buffer holds one game save.
std::int32_t RunLoad(const char* base, std::int32_t number, std::uint32_t bodySize) {
    char path[256];
    if (!SavePath(path, base, number)) {
        return -1;
    }
    SaveReadRequest request;
    request.path = path;
    request.body = g_work.saveBuffer;
    request.bodySize = static_cast<std::int32_t>(bodySize);
    request.header = g_job.header;
    return CPcSaveSystem::Load(request) == 0 ? 1 : -1;
}

// Game saves are numbered from 1, so slot 0 goes to number 1, while the system save uses number 0
// with its own base name.
std::uint32_t JobEntry(void*) {
    std::int32_t result = -1;
    switch (g_job.kind) {
    case JobKind::kGameSave:
        result = RunSave(kGameSaveName, g_job.slot + 1, true);
        break;
    case JobKind::kSystemSave:
        result = RunSave(kSystemSaveName, 0, false);
        break;
    case JobKind::kSystemLoad:
        result = RunLoad(kSystemSaveName, 0, kSystemSaveBody);
        break;
    case JobKind::kGameLoad:
        result = RunLoad(kGameSaveName, g_job.slot + 1, kGameSaveBody);
        break;
    }
    g_job.result = result;
    // Has to come after the result is stored; the other way round PollJob could still read the -1
    // that StartJob put there.
    g_job.done.store(true, std::memory_order_release);
    return static_cast<std::uint32_t>(result);
}

// Everything the thread reads is set before it is created, since it may run at once. The slot is
// copied, so the job keeps its own.
bool StartJob(JobKind kind) {
    if (g_work.saveBuffer == nullptr) {
        DebugPrint("CGameSaveCtrl: no save buffer (MakeData not called)\n");
        return false;
    }
    g_job.kind = kind;
    g_job.slot = g_work.slot;
    // A true left over from the last job would make PollJob take the new one for finished.
    g_job.done.store(false, std::memory_order_relaxed);
    g_job.result = -1;
    g_job.joined = false;
    g_job.handle = CThread::Create(JobEntry, nullptr);
    // A negative handle also stands for no job, so a failed start needs no clean-up before the
    // next request.
    if (g_job.handle < 0) {
        DebugPrint("CGameSaveCtrl: the save job did not start\n");
        return false;
    }
    return true;
}

// 0 while the job runs; then its result (1 or -1), and the handle is free again.
std::int32_t PollJob() {
    // Polling without a job counts as a failure, which lets the step end instead of waiting for
    // ever.
    if (g_job.handle < 0) {
        return -1;
    }
    if (!g_job.done.load(std::memory_order_acquire)) {
        return 0;
    }
    // The flag is set just before the thread returns, so the thread itself is still waited for
    // before the handle is dropped, unless WaitJobEnd has already done that.
    if (!g_job.joined) {
        CThread::Wait(g_job.handle, 0, nullptr);
    }
    g_job.handle = -1;
    return g_job.result;
}

// Releases the handle without looking at the result, for Clear and Exit, which drop the request
// the job belonged to.
void WaitJob() {
    if (g_job.handle >= 0) {
        if (!g_job.joined) {
            CThread::Wait(g_job.handle, 0, nullptr);
        }
        g_job.handle = -1;
    }
}

// The body is copied into the save buffer before the job starts: the game keeps changing its work.
bool StartSaveJob(JobKind kind) {
    // The test for a size below 1 stands before the cast, so a negative size never reaches the
    // unsigned comparison. The upper limit keeps the copy inside the save buffer.
    if (g_work.saveBuffer == nullptr || g_work.body == nullptr || g_work.bodySize < 1 ||
        static_cast<std::uint32_t>(g_work.bodySize) > kSaveBufferSize) {
        DebugPrint("CGameSaveCtrl: nothing to save\n");
        return false;
    }
    std::memcpy(g_work.saveBuffer, g_work.body, static_cast<std::size_t>(g_work.bodySize));
    return StartJob(kind);
}

// The confirmation widget opens, then is waited for. 2 when cancelled, 0 otherwise.
std::int32_t StepConfirm(bool load) {
    // Without a widget the first call moves on to waiting and the second to kStart, so the request
    // proceeds as if it had been confirmed.
    if (g_work.state == SaveState::kOpenConfirm) {
        if (g_widget != nullptr) {
            g_widget->Open(load, g_work.selectEmpty);
        }
        g_work.state = SaveState::kWaitConfirm;
        return 0;
    }
    if (g_widget != nullptr && g_widget->IsRunning()) {
        return 0;
    }
    if (g_widget != nullptr && g_widget->IsCancelled()) {
        g_work.state = SaveState::kEnd;
        return 2;
    }
    g_work.state = SaveState::kStart;
    return 0;
}

// A save starts its job, then polls it until it ends. 2 when it failed;
// afterSuccess runs on the update worker once the file is in place.
std::int32_t StepSaveJob(JobKind kind, void (*afterSuccess)()) {
    if (g_work.state == SaveState::kStartJob) {
        // Set before the start so that a failure can still replace it with kEnd; later calls go
        // straight to the polling below.
        g_work.state = SaveState::kWaitJob;
        if (!StartSaveJob(kind)) {
            g_work.state = SaveState::kEnd;
            return 2;
        }
        return 0;
    }
    const std::int32_t r = PollJob();
    if (r == 0) {
        return 0;
    }
    // Success and failure both end here. The step function returns 1 for kEnd on the next call,
    // and that is what closes the request.
    g_work.state = SaveState::kEnd;
    if (r == -1) {
        return 2;
    }
    if (afterSuccess != nullptr) {
        afterSuccess();
    }
    return 0;
}

// A requested save enters at kOpenConfirm and an auto save at kStart, which leaves out the widget;
// from kStart on both take the same path.
std::int32_t StepGameSave() {
    switch (g_work.state) {
    case SaveState::kOpenConfirm:
    case SaveState::kWaitConfirm:
        return StepConfirm(false);
    case SaveState::kStart:
        // Read only after the confirmation has closed, so a slot selected while the widget was
        // open counts.
        g_work.slot = g_selectedSlot;
        g_work.state = SaveState::kStartJob;
        return 0;
    case SaveState::kStartJob:
    case SaveState::kWaitJob:
        return StepSaveJob(JobKind::kGameSave, nullptr);
    case SaveState::kEnd:
        return 1;
    default:
        return 0;
    }
}

std::int32_t StepSystemSave() {
    switch (g_work.state) {
    case SaveState::kStart:
        g_work.state = SaveState::kStartJob;
        return 0;
    case SaveState::kStartJob:
    case SaveState::kWaitJob:
        // The ini file is written only once the system save has succeeded; after a failed save it
        // is left alone.
        return StepSaveJob(JobKind::kSystemSave, IniFile::WriteIfChanged);
    case SaveState::kEnd:
        return 1;
    default:
        return 0;
    }
}

// A chosen slot (mode 1) that cannot be loaded fails; at boot (mode 3) a missing game save is normal
// and an unreadable one keeps the work as it is, so that the first check never overwrites a good
// system save.
std::int32_t GameLoadFailed(const char* what) {
    g_work.state = SaveState::kEnd;
    if (g_work.mode == kSaveModeGameLoad) {
        return 2;
    }
    if (what != nullptr) {
        DebugPrint("CGameSaveCtrl: the game save of slot %d %s; the game work stays\n", g_work.slot, what);
    }
    // With kEnd set, this 0 is followed by a 1, so a boot load without a usable game save finishes
    // like a successful one.
    return 0;
}

// Both load modes read the system save first and then the game save of the selected slot. Both
// files pass through the one save buffer, so the system data has to be handed over in
// kTakeSystemLoad before the game job overwrites it. A missing or unreadable system save ends the
// load with 2 before the game save is looked for.
std::int32_t StepLoad() {
    switch (g_work.state) {
    case SaveState::kOpenConfirm:
    case SaveState::kWaitConfirm:
        return StepConfirm(true);
    case SaveState::kStart:
        if (!SaveExists(kSystemSaveName, 0)) {
            g_work.state = SaveState::kEnd;
            return 2;
        }
        g_work.state = SaveState::kStartSystemLoad;
        return 0;
    case SaveState::kStartSystemLoad:
        g_work.state = SaveState::kWaitSystemLoad;
        if (!StartJob(JobKind::kSystemLoad)) {
            g_work.state = SaveState::kEnd;
            return 2;
        }
        return 0;
    case SaveState::kWaitSystemLoad: {
        const std::int32_t r = PollJob();
        if (r == 0) {
            return 0;
        }
        if (r == -1) {
            g_work.state = SaveState::kEnd;
            return 2;
        }
        g_work.state = SaveState::kTakeSystemLoad;
        return 0;
    }
    case SaveState::kTakeSystemLoad:
        CGameCom::AfterLoadSystemData(g_work.saveBuffer);
        g_work.state = SaveState::kFindGameSave;
        return 0;
    case SaveState::kFindGameSave:
        g_work.slot = g_selectedSlot;
        if (!SaveExists(kGameSaveName, g_work.slot + 1)) {
            // The system data has been taken over by now and stays in effect, whatever becomes of
            // the game save.
            return GameLoadFailed(nullptr);
        }
        g_work.state = SaveState::kStartGameLoad;
        return 0;
    case SaveState::kStartGameLoad:
        g_work.state = SaveState::kWaitGameLoad;
        if (!StartJob(JobKind::kGameLoad)) {
            return GameLoadFailed("could not be read");
        }
        return 0;
    case SaveState::kWaitGameLoad: {
        const std::int32_t r = PollJob();
        if (r == 0) {
            return 0;
        }
        if (r == -1) {
            return GameLoadFailed("could not be read");
        }
        g_work.state = SaveState::kTakeGameLoad;
        return 0;
    }
    // Reached only after PollJob has returned 1, so the job no longer writes to the buffer that is
    // read here.
    case SaveState::kTakeGameLoad:
        CGameCom::AfterLoadGameData(g_work.saveBuffer);
        g_work.state = SaveState::kEnd;
        return 0;
    case SaveState::kEnd:
        return 1;
    default:
        return 0;
    }
}

// Needs no job: one call checks the slots and returns 1 at the first existing file or 2 when there
// is none. After a 2 the next call returns 1 merely to close the request, so the first result
// other than 0 is the answer.
std::int32_t StepFindGameData() {
    if (g_work.state == SaveState::kEnd) {
        return 1;
    }
    if (g_work.state != SaveState::kStart && g_work.state != SaveState::kWaitJob) {
        return 0;
    }
    g_work.state = SaveState::kEnd;
    for (std::int32_t slot = 0; slot < kGameSaveSlots; ++slot) {
        if (SaveExists(kGameSaveName, slot + 1)) {
            return 1;
        }
    }
    return 2;
}

// False (logged) while a job runs: it still reads the request's buffers.
bool BeginRequest(std::int32_t mode, StepFn step, SaveState state) {
    // The handle is tested and not the done flag, so a job that has ended but was not polled still
    // blocks. A request without a job, such as one waiting at the widget, is replaced by the new
    // one.
    if (g_job.handle >= 0) {
        DebugPrint("CGameSaveCtrl: request %d refused, a save job is running\n", mode);
        return false;
    }
    g_work.mode = mode;
    g_work.step = step;
    g_work.state = state;
    return true;
}

// Lays out the summary as hours in bytes 0 and 1, minutes in 2 and 3, seconds in 4 to 7 and money
// from byte 8. For 3725 seconds that is 1 hour, 2 minutes and 3725 - (1 * 60 + 2) * 60 = 5
// seconds.
void SetSaveInfo(const GameWork& image) {
    // Play time past what the u16 hours hold, or not a number, shows as the most there is.
    constexpr float kMaxSeconds = 65535.0f * 3600.0f;
    float seconds = image.playSeconds;
    // Written as a negated test because not-a-number compares false with everything; it and
    // negative times both become 0.
    if (!(seconds >= 0.0f)) {
        seconds = 0.0f;
    }
    seconds = std::fmin(seconds, kMaxSeconds);
    const auto hours = static_cast<std::uint32_t>(seconds / 3600.0f);
    const auto minutes = static_cast<std::uint32_t>((seconds - static_cast<float>(hours) * 3600.0f) / 60.0f);
    const std::int64_t rest =
        static_cast<std::int64_t>(seconds) - (static_cast<std::int64_t>(hours) * 60 + minutes) * 60;
    const auto h16 = static_cast<std::uint16_t>(hours > 65535 ? 65535 : hours);
    const auto m16 = static_cast<std::uint16_t>(minutes);
    // Rounding in the float division can make the hours or minutes come out one too high, which
    // turns the rest negative; it is stored as 0 then.
    const auto s32 = static_cast<std::uint32_t>(rest < 0 ? 0 : rest);
    std::memset(g_work.summary, 0, sizeof(g_work.summary));
    std::memcpy(g_work.summary, &h16, 2);
    std::memcpy(g_work.summary + 2, &m16, 2);
    std::memcpy(g_work.summary + 4, &s32, 4);
    std::memcpy(g_work.summary + 8, &image.money, 4);
    g_work.callerWord = image.player;
    // The range test stands first, so a player number beyond the playable characters gives 0
    // without indexing charaFlags.
    g_work.callerByte =
        image.player < static_cast<std::uint32_t>(kPlayableCount) && image.charaFlags[image.player] != 0 ? 1
                                                                                                         : 0;
}

// The image is made when the request is placed and copied into the save buffer only when the job
// starts. Summary and body come from the same image, so the slot list agrees with the file. A
// refused request returns before it touches g_work, which the running job still reads.
void PrepareGameSave(SaveState state, bool selectEmpty) {
    if (!BeginRequest(kSaveModeGameSave, StepGameSave, state)) {
        return;
    }
    GameWork* image = CGameCom::MakeSaveImage();
    image->version = CFileNameInfo::GetDataVersion();
    g_work.body = image;
    g_work.bodySize = static_cast<std::int32_t>(kGameSaveBody);
    g_work.selectEmpty = selectEmpty;
    SetSaveInfo(*image);
}

// The body is the live system work and not an image, so changes made before the job starts are
// saved as well.
void PrepareSystemSave(std::int32_t mode) {
    if (!BeginRequest(mode, StepSystemSave, SaveState::kStart)) {
        return;
    }
    GetSystemWork().version = CFileNameInfo::GetDataVersion();
    g_work.body = &GetSystemWork();
    g_work.bodySize = static_cast<std::int32_t>(kSystemSaveBody);
}

} // namespace

CGameSaveCtrl::~CGameSaveCtrl() = default;

// Can be called again: the folder is read anew while an existing buffer is kept. With an empty
// folder SavePath refuses every path.
void CGameSaveCtrl::MakeData() {
    g_work.folder = IniFile::GetFolderPath();
    if (g_work.folder.empty()) {
        DebugPrint("CGameSaveCtrl: no settings folder, saves are off\n");
    }
    if (g_work.saveBuffer == nullptr) {
        g_work.saveBuffer =
            static_cast<std::uint8_t*>(MemoryCtrl::Alloc(MemoryRegion::kGameCpu, kSaveBufferSize));
    }
    if (g_work.saveBuffer == nullptr) {
        DebugPrint("CGameSaveCtrl: no memory for the save buffer\n");
    }
}

// The job has to end before the buffer it works on is freed. The reset also clears the pointer, so
// StartJob refuses until MakeData has run again.
void CGameSaveCtrl::Exit() {
    WaitJob();
    MemoryCtrl::Free(MemoryRegion::kGameCpu, g_work.saveBuffer);
    g_work = RequestWork{};
}

// Drops the request but carries the buffer and folder across the reset; without that the
// allocation would be lost and saving would stop until the next MakeData.
void CGameSaveCtrl::Clear() {
    WaitJob();
    std::uint8_t* buffer = g_work.saveBuffer;
    std::string folder = std::move(g_work.folder);
    g_work = RequestWork{};
    g_work.saveBuffer = buffer;
    g_work.folder = std::move(folder);
}

// Returns -1 when no request is set. Only a 1 closes the request; after a 2 the step stays in
// place and closes it on the next call, which also replaces the 2 that GetLastResult returns.
std::int32_t CGameSaveCtrl::UpdateRequest() {
    if (g_work.step == nullptr) {
        return -1;
    }
    const std::int32_t result = g_work.step();
    g_work.lastResult = result;
    if (result == 1) {
        g_work.mode = kSaveModeNone;
        g_work.step = nullptr;
        g_work.body = nullptr;
        g_work.bodySize = 0;
    }
    return result;
}

void CGameSaveCtrl::RequestGameSave(bool selectEmpty) {
    PrepareGameSave(SaveState::kOpenConfirm, selectEmpty);
}

void CGameSaveCtrl::RequestAutoSave() {
    PrepareGameSave(SaveState::kStart, false);
}

void CGameSaveCtrl::RequestGameLoad() {
    if (BeginRequest(kSaveModeGameLoad, StepLoad, SaveState::kOpenConfirm)) {
        g_work.body = g_work.saveBuffer;
        g_work.bodySize = static_cast<std::int32_t>(kGameSaveBody);
    }
}

void CGameSaveCtrl::RequestSystemSave() {
    PrepareSystemSave(kSaveModeSystemSave);
}

void CGameSaveCtrl::RequestSystemCreate() {
    PrepareSystemSave(kSaveModeSystemCreate);
}

void CGameSaveCtrl::RequestSystemLoad() {
    if (BeginRequest(kSaveModeSystemLoad, StepLoad, SaveState::kStart)) {
        g_work.body = &GetSystemWork();
        g_work.bodySize = static_cast<std::int32_t>(kSystemSaveBody);
    }
}

void CGameSaveCtrl::RequestFindGameData() {
    BeginRequest(kSaveModeFindGameData, StepFindGameData, SaveState::kStart);
}

// Deletes on the calling thread, apart from the request and its states. A slot out of range or a
// path that cannot be built gives -1.
std::int32_t CGameSaveCtrl::DeleteGameData(std::int32_t slot) {
    char path[256];
    // The slot list deletes the slot under its cursor, not the slot of the last request.
    if (slot < 0 || slot >= kGameSaveSlots || !SavePath(path, kGameSaveName, slot + 1)) {
        return -1;
    }
    return CPcSaveSystem::Delete(path);
}

// SavePath leaves an empty string when it fails, so such a slot still takes its place in the
// names, and the results stay in step with the slot numbers.
bool CGameSaveCtrl::ReadHeaderList(std::uint8_t* list, std::int32_t results[kGameSaveSlots]) {
    char paths[kGameSaveSlots][256];
    const char* names[kGameSaveSlots];
    for (std::int32_t slot = 0; slot < kGameSaveSlots; ++slot) {
        SavePath(paths[slot], kGameSaveName, slot + 1);
        names[slot] = paths[slot];
    }
    return CPcSaveSystem::LoadList(names, kGameSaveSlots, list, results) == 0;
}

// Each entry of out is cleared first and filled only when the list was read and its own result is
// 0, so callers can go through all slots even after a false.
bool CGameSaveCtrl::LoadSaveList(SaveSlotSummary out[kGameSaveSlots]) {
    // Shared by all calls, so two threads must not be in here at the same time.
    static std::uint8_t list[kGameSaveSlots * kSaveHeaderData];
    std::int32_t results[kGameSaveSlots];
    const bool read = ReadHeaderList(list, results);
    for (std::int32_t slot = 0; slot < kGameSaveSlots; ++slot) {
        const std::uint8_t* entry = list + static_cast<std::size_t>(slot) * kSaveHeaderData;
        SaveInfo info;
        // Copied instead of cast, because the list is a plain byte array that promises no
        // alignment for SaveInfo.
        std::memcpy(&info, entry + kSaveInfoOffset, sizeof(info));
        SaveSlotSummary& s = out[slot];
        s = {};
        if (!read || results[slot] != 0) {
            continue;
        }
        const std::uint32_t date[7] = {info.year,   info.month,  info.day, info.hour,
                                       info.minute, info.second, 0};
        std::memcpy(s.date, date, sizeof(date));
        std::memcpy(s.summary, entry + kSaveSummaryOffset, sizeof(s.summary));
        // Money lies 8 bytes into the summary, where SetSaveInfo puts it; both places have to
        // change together.
        std::memcpy(&s.money, entry + kSaveSummaryOffset + 8, sizeof(s.money));
        s.valid = info.used != 0;
    }
    return read;
}

// Puts the number as three digits before the extension: folder "saves", base "savedata.dat" and
// number 1 give "saves/savedata001.dat". The limit of 999 keeps the width fixed. On failure, also
// when the path with its terminator exceeds 256 bytes, out is an empty string and not a cut-off
// path.
bool CGameSaveCtrl::MakeFileName(char out[256], const char* base, std::int32_t number, const char* folder) {
    out[0] = '\0';
    if (base == nullptr || number < 0 || number > 999) {
        return false;
    }
    const char* dot = std::strrchr(base, '.');
    const int stem = dot != nullptr ? static_cast<int>(dot - base) : static_cast<int>(std::strlen(base));
    const char* extension = dot != nullptr ? dot : "";
    const bool withFolder = folder != nullptr && folder[0] != '\0';
    // withFolder is tested first, as the index of the last character would lie before the start of
    // an empty folder.
    const bool slash = withFolder && folder[std::strlen(folder) - 1] != '/';
    const int n = std::snprintf(out, 256, "%s%s%.*s%03d%s", withFolder ? folder : "", slash ? "/" : "", stem,
                                base, number, extension);
    if (n < 0 || n >= 256) {
        out[0] = '\0';
        return false;
    }
    return true;
}

std::int32_t CGameSaveCtrl::GetLastResult() {
    return g_work.lastResult;
}

std::int32_t CGameSaveCtrl::GetMode() {
    return g_work.mode;
}

SaveState CGameSaveCtrl::GetState() {
    return g_work.state;
}

// Remains true after the thread has ended, until a poll or WaitJob releases the handle.
bool CGameSaveCtrl::IsJobRunning() {
    return g_job.handle >= 0;
}

// Waits for the thread but keeps the handle, so the request still collects its result through
// PollJob. The joined flag prevents a second wait on the same thread. False means the wait did not
// succeed in time, and the call can be repeated.
bool CGameSaveCtrl::WaitJobEnd(std::uint32_t timeoutMs) {
    if (g_job.handle < 0 || g_job.joined) {
        return true;
    }
    g_job.joined = CThread::Wait(g_job.handle, timeoutMs, nullptr) == 1;
    return g_job.joined;
}

// A slot out of range leaves the old choice, so g_selectedSlot stays valid for the steps that use
// it without a check.
void CGameSaveCtrl::SetSelectedSlot(std::int32_t slot) {
    if (slot >= 0 && slot < kGameSaveSlots) {
        g_selectedSlot = slot;
    }
}

std::int32_t CGameSaveCtrl::GetSelectedSlot() {
    return g_selectedSlot;
}

// The pointer is not owned: the widget has to live until another one or null is set. With null,
// confirmations pass without asking.
void CGameSaveCtrl::SetSlotWidget(ISaveSlotWidget* widget) {
    g_widget = widget;
}

ISaveSlotWidget* CGameSaveCtrl::GetSlotWidget() {
    return g_widget;
}
