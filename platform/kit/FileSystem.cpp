/*
 * Keeps every bind, loader and scripted fault in one static state behind a mutex, and has no
 * worker thread: work moves forward only inside status polls. Starting a bind or a load merely
 * records the request and a number of busy polls. The poll that finds this number used up then
 * checks the file or reads it, on the caller's own thread. Errors go to the callback after the
 * lock is released, since the mutex isn't recursive and a callback may call back into the kit.
 */
#include "platform/kit/FileSystem.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform::kit {

// Carries no data of its own; its address is the identity that binds are matched against.
struct FsBinder {
    int unused = 0;
};

// One request at a time, filled in by FsLoaderLoad and carried out by FsLoaderGetStatus.
struct FsLoader {
    FsLoaderStatus status = FsLoaderStatus::kStop;
    FsBinderHandle binder = nullptr;
    std::string path;
    std::string file; // the path resolved, kept between loads: streamed reads must not allocate
    std::int64_t offset = 0;
    std::int64_t size = 0;
    // The caller's memory, not owned. It must stay valid until a poll reports the end of the load
    // or the load is stopped.
    void* buffer = nullptr;
    std::int64_t bufferSize = 0;
    std::int64_t loaded = 0;
    // Polls still to be answered with kLoading before the read takes place.
    std::int32_t busyPolls = 0;
};

namespace {

// One entry of the bind table. It holds its place in whatever status, a failed one included, until
// it is unbound, its binder is destroyed or the library is finalised.
struct Bind {
    FsBinderHandle binder = nullptr;
    FsBindKind kind = FsBindKind::kFile;
    std::string path;
    FsBinderStatus status = FsBinderStatus::kNone;
    std::int32_t busyPolls = 0;
};

// The lock guards all members below it. Helpers that take a KitState by reference expect the
// caller to hold it.
struct KitState {
    std::mutex lock;
    bool initialized = false;
    FsConfig config;
    FsErrorCallback callback = nullptr;
    std::map<FsBindId, Bind> binds;
    // Counts on across finalise and initialise, so an id kept from an earlier session does not
    // soon name a new bind.
    FsBindId nextId = 1;
    std::filesystem::path root;
    // True while a ScopedFsScript lives; paths are then taken relative to root.
    bool scripted = false;
    std::map<std::string, FsFault> faults;
    FsFault defaultFault;
    // Every binder and loader lives here until destroyed, whatever memory its handle is kept in.
    std::vector<std::unique_ptr<FsBinder>> binders;
    std::vector<std::unique_ptr<FsLoader>> loaders;
};

// Built on first use, so other static objects can call the kit during their own construction.
KitState& State() {
    static KitState state;
    return state;
}

// Fixed part of the library's work, plus a small record per bind and loader.
constexpr std::int32_t kLibraryWorkBase = 4096;
// With the default FsConfig the sum is 4096 + 64 * 16 + 128 * 16 = 7168 bytes.
constexpr std::int32_t kPerBindWork = 64;
constexpr std::int32_t kPerLoaderWork = 128;
constexpr std::int32_t kBindWork = 32768;

// Matches the path text exactly, so "a/b" and "a/./b" are different keys. Returns a copy, which
// stays usable once the lock is dropped.
FsFault FaultOf(const KitState& state, const std::string& path) {
    const auto found = state.faults.find(path);
    return found != state.faults.end() ? found->second : state.defaultFault;
}

// An absolute path replaces the root altogether; that is how the path operator joins.
std::filesystem::path Resolve(const KitState& state, const std::string& path) {
    return state.scripted ? state.root / path : std::filesystem::path(path);
}

// The same into a kept string, which keeps its capacity from one load to the next.
void ResolveInto(const KitState& state, const std::string& path, std::string& out) {
    if (state.scripted) {
        out = Resolve(state, path).string();
    } else {
        // assign reuses the capacity already held, so repeating a load of the same path needs no
        // new memory here.
        out.assign(path);
    }
}

// Call it with the state unlocked; a null callback means that errors go unheard.
void Report(FsErrorCallback callback, FsError id, std::uintptr_t param1) {
    if (callback != nullptr) {
        callback(id, param1, 0);
    }
}

// Performs the read of a loader whose delay has run out; called with the state unlocked.
FsLoaderStatus ReadNow(FsLoader& loader, const std::string& file, const FsFault& fault,
                       FsErrorCallback callback) {
    // A scripted failure comes before the open, so the file needn't exist for it.
    if (fault.loadError) {
        Report(callback, FsError::kReadFailed, 0);
        return FsLoaderStatus::kError;
    }
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
        Report(callback, FsError::kFileNotFound, 0);
        return FsLoaderStatus::kError;
    }
    // The smallest limit wins, then the scripted shortfall comes off: size 100, buffer 80 and
    // shortBy 30 ask for 50 bytes. The floor of zero keeps a large shortBy from turning into a
    // huge unsigned count.
    std::int64_t want = loader.size < loader.bufferSize ? loader.size : loader.bufferSize;
    want -= fault.shortBy;
    if (want < 0) {
        want = 0;
    }
    std::size_t got = 0;
    if (std::fseek(stream, static_cast<long>(loader.offset), SEEK_SET) == 0 && want > 0) {
        got = std::fread(loader.buffer, 1, static_cast<std::size_t>(want), stream);
    }
    // Must be asked before fclose, which ends the stream's life. Reaching the end of the file is
    // not an error here.
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) {
        Report(callback, FsError::kReadFailed, 0);
        return FsLoaderStatus::kError;
    }
    // Set on success only; after an error it keeps the 0 that FsLoaderLoad stored.
    loader.loaded = static_cast<std::int64_t>(got);
    // A short read is reported but still completes, so callers compare the loaded size with what
    // they asked for. A buffer smaller than the size counts as short too.
    if (loader.loaded < loader.size) {
        Report(callback, FsError::kShortRead, static_cast<std::uintptr_t>(loader.loaded));
    }
    return FsLoaderStatus::kComplete;
}

// Takes the lock itself, unlike Drop. The vector holds pointers, so its growth never moves an
// object and handles stay valid.
template <typename Object> Object* Adopt(std::vector<std::unique_ptr<Object>>& owned) {
    std::lock_guard guard(State().lock);
    owned.push_back(std::make_unique<Object>());
    return owned.back().get();
}

// The caller holds the lock. A null or unknown handle matches nothing and is ignored.
template <typename Object> void Drop(std::vector<std::unique_ptr<Object>>& owned, Object* object) {
    std::erase_if(owned, [object](const std::unique_ptr<Object>& held) { return held.get() == object; });
}

} // namespace

// Takes no lock, which lets FsInitializeLibrary call it while holding the state's. Zero or
// negative counts give -1.
std::int32_t FsCalcWorkSize(const FsConfig& config) {
    if (config.binds <= 0 || config.loaders <= 0 || config.binders <= 0) {
        return -1;
    }
    return kLibraryWorkBase + kPerBindWork * config.binds + kPerLoaderWork * config.loaders;
}

bool FsInitializeLibrary(const FsConfig& config, void* work, std::int32_t workSize) {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    const std::int32_t need = FsCalcWorkSize(config);
    // A second call fails until FsFinalizeLibrary has run. The work area is tested for presence
    // and size; the bookkeeping itself lives in KitState.
    if (state.initialized || work == nullptr || need < 0 || workSize < need) {
        return false;
    }
    state.config = config;
    state.binds.clear();
    state.initialized = true;
    return true;
}

// Drops all binds, so their ids read kRemoved from here on. Binders, loaders and the error
// callback stay as they are.
void FsFinalizeLibrary() {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    state.binds.clear();
    state.initialized = false;
}

bool FsIsLibraryInitialized() {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    return state.initialized;
}

void FsSetErrorCallback(FsErrorCallback callback) {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    state.callback = callback;
}

const char* FsGetErrorMessage(FsError id) {
    switch (id) {
    case FsError::kNone:
        return "no error";
    case FsError::kFileNotFound:
        return "file not found";
    case FsError::kReadFailed:
        return "read failed";
    case FsError::kShortRead:
        return "file ended before the requested size";
    case FsError::kArchiveUnsupported:
        return "archive binds are not supported";
    case FsError::kBadArgument:
        return "bad argument";
    case FsError::kNoResource:
        return "no free bind";
    }
    return "unknown error";
}

FsBinderHandle FsBinderCreate() {
    return Adopt(State().binders);
}

void FsBinderDestroy(FsBinderHandle binder) {
    if (binder == nullptr) {
        return;
    }
    KitState& state = State();
    {
        std::lock_guard guard(state.lock);
        // The binds go together with the binder: a later binder could be allocated at the same
        // address and would otherwise inherit them.
        std::erase_if(state.binds, [binder](const auto& entry) { return entry.second.binder == binder; });
        Drop(state.binders, binder);
    }
}

// An archive needs twice the area of a loose file, 65536 bytes against 32768.
std::int32_t FsGetBindWorkSize(FsBindKind kind) {
    return kind == FsBindKind::kFile ? kBindWork : kBindWork * 2;
}

// Touches no file. A missing one shows up later, as kError from FsBinderGetStatus.
bool FsBinderBind(FsBinderHandle binder, FsBindKind kind, const char* path, void* work, std::int32_t workSize,
                  FsBindId* outId) {
    KitState& state = State();
    FsErrorCallback callback = nullptr;
    {
        std::lock_guard guard(state.lock);
        callback = state.callback;
        const bool usable = state.initialized && binder != nullptr && path != nullptr && work != nullptr &&
                            outId != nullptr && workSize >= FsGetBindWorkSize(kind);
        // Completed and failed binds count against the limit as well, until they are unbound.
        if (usable && static_cast<std::int32_t>(state.binds.size()) < state.config.binds) {
            const FsFault fault = FaultOf(state, path);
            // The busy count is fixed now, while bindError is looked up when the analysis ends; a
            // fault set in between changes only the latter.
            Bind bind{binder, kind, path, FsBinderStatus::kAnalyze, fault.bindBusyPolls};
            const FsBindId id = state.nextId++;
            state.binds.emplace(id, std::move(bind));
            *outId = id;
            return true;
        }
    }
    // Only a null path is reported as kBadArgument; every other refusal, a full table included, is
    // kNoResource.
    Report(callback, path == nullptr ? FsError::kBadArgument : FsError::kNoResource, 0);
    return false;
}

// Each call is one step of the analysis. With bindBusyPolls at 2, two calls return kAnalyze and
// the third checks the file and settles the status.
FsBinderStatus FsBinderGetStatus(FsBindId id) {
    KitState& state = State();
    FsErrorCallback callback = nullptr;
    FsError error = FsError::kNone;
    FsBinderStatus result = FsBinderStatus::kRemoved;
    {
        std::lock_guard guard(state.lock);
        const auto found = state.binds.find(id);
        if (found == state.binds.end()) {
            return FsBinderStatus::kRemoved;
        }
        Bind& bind = found->second;
        if (bind.status == FsBinderStatus::kAnalyze) {
            if (bind.busyPolls > 0) {
                --bind.busyPolls;
                return FsBinderStatus::kAnalyze;
            }
            // With an error code the check doesn't throw on a file-system error; it returns false
            // and the bind ends as not found.
            std::error_code code;
            const FsFault fault = FaultOf(state, bind.path);
            if (bind.kind == FsBindKind::kArchive) {
                bind.status = FsBinderStatus::kError;
                error = FsError::kArchiveUnsupported;
            } else if (fault.bindError ||
                       !std::filesystem::is_regular_file(Resolve(state, bind.path), code)) {
                bind.status = FsBinderStatus::kError;
                error = FsError::kFileNotFound;
            } else {
                bind.status = FsBinderStatus::kComplete;
            }
        }
        result = bind.status;
        callback = state.callback;
    }
    // Happens once per bind, because the next poll no longer finds kAnalyze. The bind's id is
    // passed as param1.
    if (error != FsError::kNone) {
        Report(callback, error, id);
    }
    return result;
}

bool FsBinderUnbind(FsBindId id) {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    return state.binds.erase(id) != 0;
}

// The path must equal the text given to FsBinderBind, and that bind must have been polled to
// kComplete first.
std::int64_t FsBinderGetFileSize(FsBinderHandle binder, const char* path) {
    if (binder == nullptr || path == nullptr) {
        return -1;
    }
    KitState& state = State();
    std::filesystem::path file;
    {
        std::lock_guard guard(state.lock);
        bool bound = false;
        for (const auto& [id, bind] : state.binds) {
            bound = bound ||
                    (bind.binder == binder && bind.path == path && bind.status == FsBinderStatus::kComplete);
        }
        if (!bound) {
            return -1;
        }
        // Resolved under the lock, because root may change; the disk is queried after the lock is
        // gone.
        file = Resolve(state, path);
    }
    std::error_code code;
    const auto size = std::filesystem::file_size(file, code);
    return code ? -1 : static_cast<std::int64_t>(size);
}

FsLoaderHandle FsLoaderCreate() {
    return Adopt(State().loaders);
}

void FsLoaderDestroy(FsLoaderHandle loader) {
    std::lock_guard guard(State().lock);
    Drop(State().loaders, loader);
}

// Only records the request. A loader that is still loading is refused, so stop it or poll it to
// its end first. A null buffer is accepted for a load of zero bytes.
bool FsLoaderLoad(FsLoaderHandle loader, FsBinderHandle binder, const char* path, std::int64_t offset,
                  std::int64_t size, void* buffer, std::int64_t bufferSize) {
    if (loader == nullptr || binder == nullptr || path == nullptr || offset < 0 || size < 0 ||
        bufferSize < 0 || (buffer == nullptr && size > 0) || loader->status == FsLoaderStatus::kLoading) {
        return false;
    }
    KitState& state = State();
    std::lock_guard guard(state.lock);
    loader->status = FsLoaderStatus::kLoading;
    loader->binder = binder;
    loader->path = path;
    loader->offset = offset;
    loader->size = size;
    loader->buffer = buffer;
    loader->bufferSize = bufferSize;
    // Cleared at the start, so that a failed load doesn't show the byte count of the one before.
    loader->loaded = 0;
    loader->busyPolls = FaultOf(state, loader->path).loadBusyPolls;
    return true;
}

// The poll after the last busy one does the whole read before it returns, so it may block for as
// long as the disk takes.
FsLoaderStatus FsLoaderGetStatus(FsLoaderHandle loader) {
    if (loader == nullptr) {
        return FsLoaderStatus::kError;
    }
    // A settled status is returned as it is; the file is read once per load.
    if (loader->status != FsLoaderStatus::kLoading) {
        return loader->status;
    }
    KitState& state = State();
    FsFault fault;
    FsErrorCallback callback = nullptr;
    {
        std::lock_guard guard(state.lock);
        if (loader->busyPolls > 0) {
            --loader->busyPolls;
            return FsLoaderStatus::kLoading;
        }
        // Everything the read needs from the shared state is taken here, so that neither the disk
        // nor the callback is waited for under the lock.
        ResolveInto(state, loader->path, loader->file);
        fault = FaultOf(state, loader->path);
        callback = state.callback;
    }
    loader->status = ReadNow(*loader, loader->file, fault, callback);
    return loader->status;
}

std::int64_t FsLoaderGetLoadedSize(FsLoaderHandle loader) {
    return loader == nullptr ? 0 : loader->loaded;
}

// No read can be left running between polls, so changing the status is enough to cancel.
void FsLoaderStop(FsLoaderHandle loader) {
    if (loader != nullptr) {
        loader->status = FsLoaderStatus::kStop;
    }
}

std::int32_t FsActiveBindCount() {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    return static_cast<std::int32_t>(state.binds.size());
}

// Starts from a clean slate and saves nothing of an earlier script. Guards therefore don't nest:
// the inner one's end switches scripting off for the outer one too.
ScopedFsScript::ScopedFsScript(std::filesystem::path root) {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    state.root = std::move(root);
    state.scripted = true;
    state.faults.clear();
    state.defaultFault = {};
}

ScopedFsScript::~ScopedFsScript() {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    state.root.clear();
    state.scripted = false;
    state.faults.clear();
    state.defaultFault = {};
}

// Replaces any earlier fault of that path. Requests already started keep the busy count they took.
void ScopedFsScript::SetFault(const std::string& path, const FsFault& fault) {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    state.faults[path] = fault;
}

void ScopedFsScript::SetDefaultFault(const FsFault& fault) {
    KitState& state = State();
    std::lock_guard guard(state.lock);
    state.defaultFault = fault;
}

} // namespace platform::kit
