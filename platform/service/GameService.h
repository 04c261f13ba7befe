#pragma once
// The platform game service: start and shut-down, per-frame callbacks, user statistics and
// achievements, the overlay flag and the interface language. Statistics and unlocks are kept in a
// file below the user's data folder, so they survive a restart. Callbacks are queued by the calls
// that cause them and delivered by RunCallbacks on the thread that calls it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::service {

struct Schema {
    std::uint32_t appId = 0;
    std::vector<std::string> achievementNames;
};

enum class CallbackKind : std::uint8_t {
    kUserStatsReceived, // payload UserStatsReceived
    kUserStatsStored,   // payload UserStatsStored
    kOverlayActivated,  // payload OverlayActivated
};

struct UserStatsReceived {
    std::uint64_t gameId = 0;
    std::int32_t result = 0; // 1 = ok
    std::uint64_t userId = 0;
};

struct UserStatsStored {
    std::uint64_t gameId = 0;
    std::int32_t result = 0;
};

struct OverlayActivated {
    std::uint8_t active = 0;
};

using CallbackFunction = std::function<void(const void* payload)>;

// Registered callbacks live until unregistered; they may be registered before the service starts.
int RegisterCallback(CallbackKind kind, CallbackFunction function);
void UnregisterCallback(int handle);

// Fails when the service's store below the user's data folder cannot be reached.
bool Init(const Schema& schema);
void Shutdown();
bool IsRunning();
void RunCallbacks();

std::uint32_t GetAppId();
// The interface language the user chose for the game ("english", "french", "japanese", ...): the
// VALKOR_GAME_LANGUAGE setting when given, else derived from the environment's locale.
std::string GetCurrentGameLanguage();

// User statistics; every call fails (false / 0) while the service is not running.
bool RequestCurrentStats();
std::uint32_t GetNumAchievements();
std::string GetAchievementName(std::uint32_t index); // empty when out of range
bool GetAchievement(const std::string& name, bool* achieved);
bool SetAchievement(const std::string& name);
bool ClearAchievement(const std::string& name);
bool StoreStats();
bool SetStat(const std::string& name, std::int32_t value);
bool SetStat(const std::string& name, float value);
bool GetStat(const std::string& name, std::int32_t* value);
bool GetStat(const std::string& name, float* value);

// There is no overlay user interface: it is reported shown, and closed again at the next callback run.
void ActivateGameOverlay(const std::string& dialog);

// Friends and user.
std::int32_t GetFriendCount();
std::uint64_t GetFriendByIndex(std::int32_t index); // 0 (the empty id) when out of range
std::string GetFriendPersonaName(std::uint64_t friendId);
std::uint64_t GetLocalUserId();
bool IsLoggedOn();

// Test hooks.
class ScopedStartFailure {
public:
    ScopedStartFailure();
    ~ScopedStartFailure();
    ScopedStartFailure(const ScopedStartFailure&) = delete;
    ScopedStartFailure& operator=(const ScopedStartFailure&) = delete;
};

struct CallLog {
    int setAchievement = 0;
    int clearAchievement = 0;
    int storeStats = 0;
    int overlayDialogs = 0;
    std::string lastOverlayDialog;
};
const CallLog& Calls();
// Queues a statistics callback as the service would send it (another game's id, for instance).
void QueueUserStatsReceived(const UserStatsReceived& payload);
// Changes the schema the running service reports (a later, larger achievement list).
void ReplaceSchema(const Schema& schema);
// Opens or closes the overlay as a user would.
void ScriptOverlay(bool shown);

} // namespace platform::service
