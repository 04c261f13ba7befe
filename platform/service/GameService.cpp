/*
 * Keeps achievements, statistics and a queue of callback events in one process-wide object guarded
 * by a single mutex. Init picks the store file and loads it, the setters change memory only, and
 * StoreStats writes everything back. Calls that cause an event queue it, and RunCallbacks later
 * hands it to the registered functions with the mutex released. The mutex is not recursive, so
 * code that holds it must not call another public function of the service.
 */
#include "platform/service/GameService.h"

#include "platform/os/DebugLog.h"
#include "platform/os/DurableFile.h"
#include "platform/os/Locale.h"
#include "platform/os/UserFolder.h"

#include <charconv>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>

namespace platform::service {
namespace {

constexpr std::uint64_t kLocalUserId = 0x0110000100000001ull;

// One queued event. Only the payload that matches kind carries data; the others stay at their
// defaults.
struct Pending {
    CallbackKind kind;
    UserStatsReceived received;
    UserStatsStored stored;
    OverlayActivated overlay;
};

struct Registered {
    CallbackKind kind;
    CallbackFunction function;
};

// While the service runs, the keys of achieved are exactly the schema's achievement names, so a
// lookup there also tells whether a name is valid. Statistics need no declaration and appear when
// first set or loaded. Registered callbacks and nextHandle outlive Shutdown and Init.
struct Service {
    std::mutex lock;
    bool running = false;
    int failStarts = 0;
    Schema schema;
    std::filesystem::path storeFile;
    std::map<std::string, bool> achieved;
    std::map<std::string, std::int32_t> intStats;
    std::map<std::string, float> floatStats;
    std::deque<Pending> queue;
    int overlayCloseCountdown = 0; // callback runs until the overlay closes itself
    std::map<int, Registered> callbacks;
    int nextHandle = 1;
    CallLog calls;
};

// Built on first use, so callbacks can be registered before Init.
Service& State() {
    static Service service;
    return service;
}

// Names go into "kind.name=value" lines.
bool UsableName(const std::string& name) {
    return !name.empty() && name.find_first_of("=\n\r") == std::string::npos;
}

// Lays the file's values over what is in memory, and a missing file changes nothing. Achievements
// missing from the map are skipped, so ApplySchema has to run first.
void LoadStore(Service& s) {
    std::ifstream in(s.storeFile);
    std::string line;
    while (std::getline(in, line)) {
        const auto dot = line.find('.');
        const auto equals = line.find('=');
        // The first dot ends the kind and the first equals sign ends the name: "float.speed=1.5"
        // splits into "float", "speed" and "1.5", and the dot inside the value does no harm. A
        // line whose equals sign comes before its dot is skipped.
        if (dot == std::string::npos || equals == std::string::npos || equals < dot) {
            continue;
        }
        const std::string kind = line.substr(0, dot);
        const std::string name = line.substr(dot + 1, equals - dot - 1);
        const std::string value = line.substr(equals + 1);
        if (kind == "ach") {
            if (s.achieved.contains(name)) {
                s.achieved[name] = value == "1";
            }
        } else if (kind == "int") {
            std::int32_t number = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc()) {
                s.intStats[name] = number;
            }
        } else if (kind == "float") {
            s.floatStats[name] = std::strtof(value.c_str(), nullptr);
        }
    }
}

// Through a durable replace: a kill or a full disk at any moment leaves the old store or the new one.
bool SaveStore(const Service& s) {
    std::ostringstream out;
    for (const auto& [name, unlocked] : s.achieved) {
        out << "ach." << name << '=' << (unlocked ? 1 : 0) << '\n';
    }
    for (const auto& [name, value] : s.intStats) {
        out << "int." << name << '=' << value << '\n';
    }
    for (const auto& [name, value] : s.floatStats) {
        out << "float." << name << '=' << static_cast<double>(value) << '\n';
    }
    const std::string text = out.str();
    return os::ReplaceFileDurably(s.storeFile, text.data(), text.size());
}

// Rebuilds the map from the new list: names in both lists keep their unlock, added names start
// locked and dropped names vanish. With A unlocked and a new list of A and B, the result is A true
// and B false.
void ApplySchema(Service& s, const Schema& schema) {
    s.schema = schema;
    std::map<std::string, bool> achieved;
    for (const std::string& name : schema.achievementNames) {
        achieved[name] = s.achieved.contains(name) && s.achieved[name];
    }
    s.achieved = std::move(achieved);
}

std::string LanguageFromLocale() {
    const auto locale = os::UserDefaultLocale();
    if (!locale) {
        return "english";
    }
    const std::string& code = locale->languageCode;
    if (code == "zh") {
        // Chinese is told apart by the code page, which the locale code sets to 950 for TW, HK and
        // MO; a plain "zh" is therefore "schinese".
        return locale->ansiCodePage == "950" ? "tchinese" : "schinese";
    }
    static const std::map<std::string, std::string> kNames = {
        {"ja", "japanese"}, {"ko", "koreana"},    {"fr", "french"},  {"de", "german"}, {"es", "spanish"},
        {"it", "italian"},  {"pt", "portuguese"}, {"ru", "russian"}, {"pl", "polish"}, {"en", "english"},
    };
    const auto found = kNames.find(code);
    return found == kNames.end() ? "english" : found->second;
}

} // namespace

int RegisterCallback(CallbackKind kind, CallbackFunction function) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    // Handles count up from 1 and are not reused after an unregister, so an old handle cannot
    // remove a newer callback.
    const int handle = s.nextHandle++;
    s.callbacks[handle] = {kind, std::move(function)};
    return handle;
}

void UnregisterCallback(int handle) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    s.callbacks.erase(handle);
}

// The checks that can fail come before the first change to the service's data, so a refused start
// leaves earlier state as it was. A successful one discards unsaved values, queued events and the
// call log.
bool Init(const Schema& schema) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    if (s.failStarts > 0) {
        os::DebugPrint("GameService: start refused\n");
        return false;
    }
    const auto base = os::UserDataFolder();
    if (!base) {
        os::DebugPrint("GameService: no user data folder\n");
        return false;
    }
    const std::filesystem::path folder = *base / "game-service" / std::to_string(schema.appId);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        os::DebugPrint("GameService: cannot reach its store %s: %s\n", folder.c_str(),
                       error.message().c_str());
        return false;
    }
    s.storeFile = folder / "stats.txt";
    // A store write killed halfway leaves its temporary beside the store; the save folder's sweep
    // does not reach this folder.
    os::RemoveStaleTemporaries(folder);
    s.achieved.clear();
    s.intStats.clear();
    s.floatStats.clear();
    s.queue.clear();
    s.overlayCloseCountdown = 0;
    s.calls = {};
    // The order matters: the schema fills the map with locked names, then the store unlocks those
    // it lists.
    ApplySchema(s, schema);
    LoadStore(s);
    s.running = true;
    return true;
}

void Shutdown() {
    Service& s = State();
    std::lock_guard guard(s.lock);
    // Nothing is saved here; changes since the last StoreStats are lost at the next Init.
    s.running = false;
    s.queue.clear();
}

bool IsRunning() {
    Service& s = State();
    std::lock_guard guard(s.lock);
    return s.running;
}

void RunCallbacks() {
    Service& s = State();
    // Called every frame and most frames have nothing due: the lists below (an empty deque allocates)
    // are made only when something is.
    {
        std::lock_guard guard(s.lock);
        if (!s.running) {
            return;
        }
        // The close event is queued before the empty check below, so it goes out in the same run
        // that brings the countdown to zero.
        if (s.overlayCloseCountdown > 0 && --s.overlayCloseCountdown == 0) {
            s.queue.push_back({CallbackKind::kOverlayActivated, {}, {}, {0}});
        }
        if (s.queue.empty()) {
            return;
        }
    }
    std::deque<Pending> due;
    std::vector<Registered> targets;
    {
        std::lock_guard guard(s.lock);
        // Taking the whole queue means an event queued by a callback waits for the next run
        // instead of extending this one.
        due.swap(s.queue);
        for (const auto& [handle, registered] : s.callbacks) {
            // The functions are copied, so registering or unregistering inside a callback takes
            // effect from the next run.
            targets.push_back(registered);
        }
    }
    // Callbacks run without the service's lock, so they may call the service.
    for (const Pending& pending : due) {
        // The pointer leads into the local list and is valid only during the call; a callback must
        // copy what it wants to keep.
        const void* payload =
            pending.kind == CallbackKind::kUserStatsReceived ? static_cast<const void*>(&pending.received)
            : pending.kind == CallbackKind::kUserStatsStored ? static_cast<const void*>(&pending.stored)
                                                             : static_cast<const void*>(&pending.overlay);
        for (const Registered& target : targets) {
            if (target.kind == pending.kind) {
                target.function(payload);
            }
        }
    }
}

std::uint32_t GetAppId() {
    Service& s = State();
    std::lock_guard guard(s.lock);
    // The schema stays in memory after Shutdown, so the running flag decides the answer.
    return s.running ? s.schema.appId : 0;
}

std::string GetCurrentGameLanguage() {
    // IsRunning takes and releases the mutex itself, so it must not be held here.
    if (!IsRunning()) {
        return {};
    }
    // The setting is returned as given, without a check against the known language names.
    if (const char* chosen = std::getenv("VALKOR_GAME_LANGUAGE"); chosen != nullptr && chosen[0] != '\0') {
        return chosen;
    }
    return LanguageFromLocale();
}

bool RequestCurrentStats() {
    Service& s = State();
    std::lock_guard guard(s.lock);
    if (!s.running) {
        return false;
    }
    // The values were already loaded by Init, so nothing is read here; only the answer is queued,
    // with result 1, for the next RunCallbacks.
    s.queue.push_back({CallbackKind::kUserStatsReceived, {s.schema.appId, 1, kLocalUserId}, {}, {}});
    return true;
}

std::uint32_t GetNumAchievements() {
    Service& s = State();
    std::lock_guard guard(s.lock);
    return s.running ? static_cast<std::uint32_t>(s.schema.achievementNames.size()) : 0;
}

std::string GetAchievementName(std::uint32_t index) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    if (!s.running || index >= s.schema.achievementNames.size()) {
        return {};
    }
    return s.schema.achievementNames[index];
}

bool GetAchievement(const std::string& name, bool* achieved) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    const auto found = s.achieved.find(name);
    // On failure the caller's variable is left untouched.
    if (!s.running || found == s.achieved.end()) {
        return false;
    }
    *achieved = found->second;
    return true;
}

namespace {

// Shared by set and clear; the member pointer picks which call counter to raise. Unknown names are
// not counted, but repeating an unlock is. The change stays in memory until StoreStats.
bool MarkAchievement(const std::string& name, bool value, int CallLog::*counter) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    const auto found = s.achieved.find(name);
    if (!s.running || found == s.achieved.end()) {
        return false;
    }
    ++(s.calls.*counter);
    found->second = value;
    return true;
}

// The member pointer selects the integer or the float map. The two are separate, so one name can
// hold a value in each.
template <typename Value>
bool SetStatIn(std::map<std::string, Value> Service::*stats, const std::string& name, Value value) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    if (!s.running || !UsableName(name)) {
        return false;
    }
    (s.*stats)[name] = value;
    return true;
}

template <typename Value>
bool GetStatFrom(std::map<std::string, Value> Service::*stats, const std::string& name, Value* value) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    if (!s.running || !UsableName(name)) {
        return false;
    }
    // A statistic that was never set reads as zero and still counts as success; the lookup does
    // not add it to the map.
    const auto found = (s.*stats).find(name);
    *value = found == (s.*stats).end() ? Value{} : found->second;
    return true;
}

} // namespace

bool SetAchievement(const std::string& name) {
    return MarkAchievement(name, true, &CallLog::setAchievement);
}
bool ClearAchievement(const std::string& name) {
    return MarkAchievement(name, false, &CallLog::clearAchievement);
}

// The file is written with the mutex held, so other service calls wait for the disk. A failed
// write still queues the event, with result 0, and the values stay in memory for another try.
bool StoreStats() {
    Service& s = State();
    std::lock_guard guard(s.lock);
    if (!s.running) {
        return false;
    }
    ++s.calls.storeStats;
    const bool saved = SaveStore(s);
    if (!saved) {
        os::DebugPrint("GameService: cannot write %s\n", s.storeFile.c_str());
    }
    s.queue.push_back({CallbackKind::kUserStatsStored, {}, {s.schema.appId, saved ? 1 : 0}, {}});
    return saved;
}

bool SetStat(const std::string& name, std::int32_t value) {
    return SetStatIn(&Service::intStats, name, value);
}
bool SetStat(const std::string& name, float value) {
    return SetStatIn(&Service::floatStats, name, value);
}
bool GetStat(const std::string& name, std::int32_t* value) {
    return GetStatFrom(&Service::intStats, name, value);
}
bool GetStat(const std::string& name, float* value) {
    return GetStatFrom(&Service::floatStats, name, value);
}

void ActivateGameOverlay(const std::string& dialog) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    if (!s.running) {
        return;
    }
    ++s.calls.overlayDialogs;
    s.calls.lastOverlayDialog = dialog;
    s.queue.push_back({CallbackKind::kOverlayActivated, {}, {}, {1}});
    // The first RunCallbacks lowers this to 1 and delivers the open event; the second reaches 0
    // and delivers the close. Another call in between starts the count again.
    s.overlayCloseCountdown = 2;
}

std::int32_t GetFriendCount() {
    return 0;
}
std::uint64_t GetFriendByIndex(std::int32_t) {
    return 0;
}
std::string GetFriendPersonaName(std::uint64_t) {
    return {};
}
std::uint64_t GetLocalUserId() {
    return IsRunning() ? kLocalUserId : 0;
}
bool IsLoggedOn() {
    return IsRunning();
}

// A counter instead of a flag lets guards nest: starts work again only when the last one is gone.
// Init alone looks at it, so a service already running is not affected.
ScopedStartFailure::ScopedStartFailure() {
    std::lock_guard guard(State().lock);
    ++State().failStarts;
}

ScopedStartFailure::~ScopedStartFailure() {
    std::lock_guard guard(State().lock);
    --State().failStarts;
}

// Refers to the live counters, not to a snapshot; they move with later calls and are reset by a
// successful Init.
const CallLog& Calls() {
    return State().calls;
}

// Accepted while the service is stopped too, but RunCallbacks then delivers nothing and the next
// successful Init clears the queue.
void QueueUserStatsReceived(const UserStatsReceived& payload) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    s.queue.push_back({CallbackKind::kUserStatsReceived, payload, {}, {}});
}

void ReplaceSchema(const Schema& schema) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    ApplySchema(s, schema);
    // Reading the store again gives an added achievement the unlock saved for it earlier. Stored
    // values also replace the ones in memory.
    LoadStore(s);
}

// Starts no countdown and leaves the call log alone, so an overlay opened this way does not close
// by itself.
void ScriptOverlay(bool shown) {
    Service& s = State();
    std::lock_guard guard(s.lock);
    s.queue.push_back({CallbackKind::kOverlayActivated, {}, {}, {static_cast<std::uint8_t>(shown ? 1 : 0)}});
}

} // namespace platform::service
