/*
 * Keeps a local copy of the service's achievements and ties game variables to named statistics.
 * startService hands over the schema, and setup registers the callbacks and asks for the current
 * data; the reply arrives in OnUserStatsReceived, which fills g_table and makes room in
 * g_bindings. Until that reply, lookups by achievement number find nothing and the register
 * functions have no entry to fill, so both must wait for isLoaded. release drops the callbacks,
 * the table and the bindings together.
 */
#include "Source_Dx11/System/StatsCallback.h"

#include "platform/service/GameService.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace stw {
namespace {

namespace service = platform::service;

bool g_steamInitialized = false;
bool g_overlayActive = false;
std::int32_t g_achievementCount = -1;
bool g_tableBuilt = false;
std::vector<AchievementEntry> g_table;
std::vector<StatBinding> g_bindings;
std::unique_ptr<achieve::CStatsCallback> g_statsCallback;
std::string g_personaName;

// Registered for the whole run, before the service starts.
struct OverlayCallback {
    OverlayCallback() {
        service::RegisterCallback(service::CallbackKind::kOverlayActivated, [](const void* payload) {
            g_overlayActive = static_cast<const service::OverlayActivated*>(payload)->active != 0;
        });
    }
};
const OverlayCallback g_overlayCallback;

// A start that ended early leaves the service marked started; the process end shuts it down. The
// statistics callback goes first: the service's state is a function static that is destroyed before
// g_statsCallback, so a callback left for the process end would unregister from a destroyed map.
struct ShutdownAtExit {
    ShutdownAtExit() = default;
    ShutdownAtExit(const ShutdownAtExit&) = delete;
    ShutdownAtExit& operator=(const ShutdownAtExit&) = delete;
    ~ShutdownAtExit() {
        achieve::release();
        shutdown();
    }
};
// Defined after the file's other globals and so destroyed before them: release can still clear
// g_table and g_bindings while they exist.
const ShutdownAtExit g_shutdownAtExit;

template <std::size_t N> void CopyName(char (&field)[N], const std::string& name) {
    // Zeroing the field first and copying at most N - 1 bytes keeps the text terminated. A 31-byte
    // field holds 30 characters; a longer name is cut.
    std::memset(field, 0, N);
    std::memcpy(field, name.data(), std::min(name.size(), N - 1));
}

// Bounds check shared by the functions that take an achievement number; null means out of range or
// a table not built yet. The pointer goes into g_table, so it is invalid once the table grows or
// is cleared.
AchievementEntry* Entry(int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= g_table.size()) {
        return nullptr;
    }
    return &g_table[static_cast<std::size_t>(n)];
}

void OnUserStatsReceived(const service::UserStatsReceived& received) {
    if (received.gameId != service::GetAppId() || !service::IsRunning()) {
        return;
    }
    const std::uint32_t reported = service::GetNumAchievements();
    if (reported > 0) {
        g_achievementCount = static_cast<std::int32_t>(reported);
    }
    // The table is sized by the first callback; a later one that reports more achievements grows it,
    // so no entry is ever written past its end.
    if (g_table.size() < reported) {
        g_table.resize(reported, AchievementEntry{});
    }
    for (std::uint32_t i = 0; i < reported; ++i) {
        const std::string name = service::GetAchievementName(i);
        bool achieved = false;
        service::GetAchievement(name, &achieved);
        CopyName(g_table[i].name, name);
        // The service's answer replaces the local byte, including one that unlock or clear set
        // earlier.
        g_table[i].unlocked = achieved ? 1 : 0;
    }
    g_tableBuilt = true;
    // There is one binding entry per achievement. Growing keeps the bindings already made, and the
    // new entries have a null value, which marks them free.
    if (g_bindings.size() < g_table.size()) {
        g_bindings.resize(g_table.size(), StatBinding{});
    }
}

// The value pointer is untyped, so only the write and read pair stored with it knows whether it is
// an int32 or a float. A binding must keep the pair that matches its variable.
void WriteInt(const StatBinding& binding) {
    service::SetStat(binding.name, *static_cast<std::int32_t*>(binding.value));
}
void ReadInt(const StatBinding& binding) {
    service::GetStat(binding.name, static_cast<std::int32_t*>(binding.value));
}
void WriteFloat(const StatBinding& binding) {
    service::SetStat(binding.name, *static_cast<float*>(binding.value));
}
void ReadFloat(const StatBinding& binding) {
    service::GetStat(binding.name, static_cast<float*>(binding.value));
}

// Takes the first free entry; with none left, the registration is dropped without a report. The
// name must not be null. A null value leaves the entry free, and registering the same name twice
// uses two entries. The variable has to outlive the binding, because later reads and writes go
// straight through the pointer.
void Bind(const char* name, void* value, void (*write)(const StatBinding&),
          void (*read)(const StatBinding&)) {
    for (StatBinding& binding : g_bindings) {
        if (binding.value == nullptr) {
            CopyName(binding.name, name);
            binding.value = value;
            binding.write = write;
            binding.read = read;
            return;
        }
    }
}

service::Schema GameSchema() {
    service::Schema schema;
    schema.appId = kAppId;
    for (int i = 0; i < kAchievementCount; ++i) {
        char name[16];
        // Two digits with a leading zero: number 7 becomes ACH_07 and the last one ACH_50.
        std::snprintf(name, sizeof name, "ACH_%02d", i);
        schema.achievementNames.emplace_back(name);
    }
    return schema;
}

} // namespace

bool startService() {
    return service::Init(GameSchema());
}

void shutdown() {
    if (g_steamInitialized) {
        // Cleared before the call, so the second shutdown at process end does nothing.
        g_steamInitialized = false;
        service::Shutdown();
    }
}

bool isInitialized() {
    return g_steamInitialized;
}
// startService does not set this flag. The caller has to, or shutdown will skip the service.
void setInitialized(bool initialized) {
    g_steamInitialized = initialized;
}
bool isOverlayActive() {
    return g_overlayActive;
}

std::int32_t friendCount() {
    return service::GetFriendCount();
}
std::uint64_t friendByIndex(std::int32_t index) {
    return index < 0 ? 0 : service::GetFriendByIndex(index);
}
const char* friendPersonaName(std::uint64_t friendId) {
    // The returned pointer refers to this one shared string, so it holds only until the next call;
    // copy the name before asking for another friend's.
    g_personaName = service::GetFriendPersonaName(friendId);
    return g_personaName.c_str();
}
std::uint64_t localUserId() {
    return service::GetLocalUserId();
}
bool isLoggedOn() {
    return service::IsLoggedOn();
}

namespace achieve {

CStatsCallback::CStatsCallback()
    : m_received(service::RegisterCallback(service::CallbackKind::kUserStatsReceived,
                                           [](const void* payload) {
                                               OnUserStatsReceived(
                                                   *static_cast<const service::UserStatsReceived*>(payload));
                                           })),
      m_stored(service::RegisterCallback(service::CallbackKind::kUserStatsStored,
                                         [](const void*) { service::GetAppId(); })) {}

CStatsCallback::~CStatsCallback() {
    // Both callbacks go before the table is cleared, so no reply can fill it again afterwards.
    service::UnregisterCallback(m_received);
    service::UnregisterCallback(m_stored);
    g_table.clear();
    g_bindings.clear();
    g_tableBuilt = false;
}

bool setup() {
    // The callbacks are registered before the request, so its reply finds them. On a second call
    // the new object is built first and the old one then destroyed, which empties the table and
    // bindings; stats must be registered again after the next reply.
    g_statsCallback = std::make_unique<CStatsCallback>();
    return service::RequestCurrentStats();
}

bool isLoaded() {
    return g_tableBuilt;
}

void unlock(int n) {
    AchievementEntry* entry = Entry(n);
    if (entry == nullptr || entry->unlocked != 0) {
        return;
    }
    // Set at once, so isUnlocked is right without waiting for a callback and a repeated unlock
    // sends nothing more.
    entry->unlocked = 1;
    service::SetAchievement(entry->name);
    service::StoreStats();
}

std::uint8_t isUnlocked(int n) {
    const AchievementEntry* entry = Entry(n);
    return entry == nullptr ? 0 : entry->unlocked;
}

void clear(int n) {
    AchievementEntry* entry = Entry(n);
    if (entry == nullptr) {
        return;
    }
    service::ClearAchievement(entry->name);
    entry->unlocked = 0;
    service::StoreStats();
}

void storeStats() {
    service::StoreStats();
}
void release() {
    g_statsCallback.reset();
}

void setCount(int n) {
    // Zero and negative counts are ignored. This changes only what count returns, which is -1
    // until a count is known; the table keeps its size.
    if (n > 0) {
        g_achievementCount = n;
    }
}

std::int32_t count() {
    return g_achievementCount;
}
int tableSize() {
    return static_cast<int>(g_table.size());
}
const AchievementEntry* entry(int n) {
    return Entry(n);
}

void registerIntStat(const char* name, std::int32_t* value) {
    Bind(name, value, WriteInt, ReadInt);
}
void registerFloatStat(const char* name, float* value) {
    Bind(name, value, WriteFloat, ReadFloat);
}

// Hands the current variables to the service without calling StoreStats; storeStats is the
// separate step for that.
void writeStats() {
    for (const StatBinding& binding : g_bindings) {
        if (binding.value != nullptr) {
            binding.write(binding);
        }
    }
}

// The opposite direction of writeStats: the bound game variables are the destination here.
void readStats() {
    for (const StatBinding& binding : g_bindings) {
        if (binding.value != nullptr) {
            binding.read(binding);
        }
    }
}

void showOverlay() {
    service::ActivateGameOverlay("Achievements");
}

} // namespace achieve
} // namespace stw
