#pragma once
// Achievements and statistics through the platform game service. The achievement table mirrors what
// the service reports; it is built and refreshed by the service's callbacks on the main thread while
// the frame workers wait, and game code on the update worker reads it and sets its unlock bytes.

#include <cstdint>

namespace stw {

struct AchievementEntry {
    char name[31]; // at most 30 characters and the terminator
    std::uint8_t unlocked;
};

struct StatBinding {
    char name[32];
    void* value; // the game's int32 or float; null = free entry
    void (*write)(const StatBinding& binding);
    void (*read)(const StatBinding& binding);
};

// Our own id for the game in the service's store.
inline constexpr std::uint32_t kAppId = 1;
inline constexpr int kAchievementCount = 51; // numbers 0..50

// Starts the service with the game's achievement list; false when it cannot start.
bool startService();
void shutdown();
bool isInitialized();
void setInitialized(bool initialized);
bool isOverlayActive();

std::int32_t friendCount();
std::uint64_t friendByIndex(std::int32_t index);
const char* friendPersonaName(std::uint64_t friendId);
std::uint64_t localUserId();
bool isLoggedOn();

namespace achieve {

// Owns the two statistics callbacks; destroying it frees the table and the stat bindings.
class CStatsCallback {
public:
    CStatsCallback();
    ~CStatsCallback();
    CStatsCallback(const CStatsCallback&) = delete;
    CStatsCallback& operator=(const CStatsCallback&) = delete;

private:
    int m_received;
    int m_stored;
};

bool setup();
bool isLoaded();
void unlock(int n);
std::uint8_t isUnlocked(int n);
void clear(int n);
void storeStats();
void release();
void setCount(int n);
std::int32_t count();
// The table's size; every access by achievement number is bounded by it.
int tableSize();
const AchievementEntry* entry(int n);
void registerIntStat(const char* name, std::int32_t* value);
void registerFloatStat(const char* name, float* value);
void writeStats();
void readStats();
void showOverlay();

} // namespace achieve
} // namespace stw
