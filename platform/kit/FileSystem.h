#pragma once
// The file-system kit: binders that resolve names below the data root and loaders that read bound
// files into caller memory. Every operation is started and then polled for its status, like the
// middleware this stands in for. Tests script per-file delays and faults with ScopedFsScript.

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::kit {

struct FsConfig {
    std::int32_t threadModel = 0;
    std::int32_t binders = 16;
    std::int32_t loaders = 16;
    std::int32_t groupLoaders = 2;
    std::int32_t stdioHandles = 16;
    std::int32_t installers = 0;
    std::int32_t binds = 16;
    std::int32_t openFiles = 16;
    std::int32_t pathLength = 256;
};

enum class FsBinderStatus : std::int32_t {
    kNone = 0,
    kAnalyze = 1,
    kComplete = 2,
    kUnbind = 3,
    kRemoved = 4,
    kInvalid = 5,
    kError = 6,
};

enum class FsLoaderStatus : std::int32_t {
    kStop = 0,
    kLoading = 1,
    kComplete = 2,
    kError = 3,
};

// Kinds of bind: a loose file, or a packed archive (not supported by this kit: such binds end in kError).
enum class FsBindKind : std::int32_t { kFile = 0, kArchive = 1 };

// Error ids handed to the error callback.
enum class FsError : std::uint32_t {
    kNone = 0,
    kFileNotFound = 1,
    kReadFailed = 2,
    kShortRead = 3,
    kArchiveUnsupported = 4,
    kBadArgument = 5,
    kNoResource = 6,
};

struct FsBinder;
struct FsLoader;
using FsBinderHandle = FsBinder*;
using FsLoaderHandle = FsLoader*;
using FsBindId = std::uint32_t;
using FsErrorCallback = void (*)(FsError id, std::uintptr_t param1, std::uintptr_t param2);

// Library: the work it needs, and set-up inside caller memory of at least that size.
std::int32_t FsCalcWorkSize(const FsConfig& config);
bool FsInitializeLibrary(const FsConfig& config, void* work, std::int32_t workSize);
void FsFinalizeLibrary();
bool FsIsLibraryInitialized();

void FsSetErrorCallback(FsErrorCallback callback);
const char* FsGetErrorMessage(FsError id);

// Binders. A bind needs a caller-lent work area of FsGetBindWorkSize bytes.
FsBinderHandle FsBinderCreate();
void FsBinderDestroy(FsBinderHandle binder);
std::int32_t FsGetBindWorkSize(FsBindKind kind);
// Starts a bind; false (and no id) when the arguments are bad or every bind is in use.
bool FsBinderBind(FsBinderHandle binder, FsBindKind kind, const char* path, void* work, std::int32_t workSize,
                  FsBindId* outId);
FsBinderStatus FsBinderGetStatus(FsBindId id);
// Ends a bind at once; its status reads kRemoved afterwards.
bool FsBinderUnbind(FsBindId id);
// Size of a file under a completed bind of the binder, -1 when unknown.
std::int64_t FsBinderGetFileSize(FsBinderHandle binder, const char* path);

// Loaders: one read at a time each.
FsLoaderHandle FsLoaderCreate();
void FsLoaderDestroy(FsLoaderHandle loader);
bool FsLoaderLoad(FsLoaderHandle loader, FsBinderHandle binder, const char* path, std::int64_t offset,
                  std::int64_t size, void* buffer, std::int64_t bufferSize);
FsLoaderStatus FsLoaderGetStatus(FsLoaderHandle loader);
// Bytes delivered by the last completed load.
std::int64_t FsLoaderGetLoadedSize(FsLoaderHandle loader);
// Abandons a load in progress; the loader stops.
void FsLoaderStop(FsLoaderHandle loader);

// Number of binds currently held (for leak checks).
std::int32_t FsActiveBindCount();

// Scripted behaviour of one file, keyed by its path as passed to the kit.
struct FsFault {
    std::int32_t bindBusyPolls = 0; // status polls that still report kAnalyze
    bool bindError = false;         // the bind ends in kError
    std::int32_t loadBusyPolls = 0; // status polls that still report kLoading
    bool loadError = false;         // the load ends in kError
    std::int64_t shortBy = 0;       // the load delivers this many bytes fewer than asked
};

// Sets the folder that paths are resolved against (the working directory otherwise) and the
// faults of named files, for the life of the guard.
class ScopedFsScript {
public:
    explicit ScopedFsScript(std::filesystem::path root);
    ~ScopedFsScript();
    ScopedFsScript(const ScopedFsScript&) = delete;
    ScopedFsScript& operator=(const ScopedFsScript&) = delete;

    void SetFault(const std::string& path, const FsFault& fault);
    // Every file not named in SetFault gets this one.
    void SetDefaultFault(const FsFault& fault);
};

} // namespace platform::kit
