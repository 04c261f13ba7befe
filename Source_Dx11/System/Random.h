#pragma once
// The engine's random numbers: an MT19937 generator reached through a table of generator slots and a
// current-slot index, and the one wrapper through which code reaches the C library's rand.
//
// Draws come from the update worker and the cast jobs at the same time, so every generator here is
// locked: each Mt19937 has its own mutex and the C-rand state advances atomically. A sequence stays
// reproducible only when one thread draws it.

#include <cstdint>
#include <mutex>
#include <random>

// A generator the slot table can hold.
class MtBase {
public:
    virtual void Seed(std::uint32_t seed) = 0;
    virtual std::uint32_t GetU32() = 0;
    // The next 32-bit output widened; it does not combine two outputs.
    virtual std::uint64_t GetU64() = 0;

protected:
    ~MtBase() = default;
};

// MT19937, output for output the standard library's mt19937.
class Mt19937 final : public MtBase {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489;

    explicit Mt19937(std::uint32_t seed = kDefaultSeed) : m_Engine(seed) {}
    void Seed(std::uint32_t seed) override;
    std::uint32_t GetU32() override;
    std::uint64_t GetU64() override;

private:
    std::mutex m_Lock;
    std::mt19937 m_Engine;
};

inline constexpr int kRandomSlotCount = 11;

// Only slot 0 is filled, by Vyxlib::InitRandom; an empty current slot makes every draw give 0.
extern MtBase* RandomSlots[kRandomSlotCount];
extern std::int32_t RandomSlotIndex;

namespace Vyxlib {

// (hour << 16) + (minute << 8) + second x 2 of the local time: the seed of both generators at start.
std::uint32_t GetRandomTimeSeed();

// Seeds the global generator from the local time and makes it the current slot 0. Returns true.
bool InitRandom();

// Draws from the current slot; each gives 0 while the slot is empty.
std::uint32_t Random();
std::uint64_t Random64();
// min + r mod (max - min + 1) in unsigned 32-bit arithmetic; a span that wraps to 0 gives min + r.
std::uint32_t RandomRange(std::int32_t min, std::uint32_t max);
std::uint64_t RandomRange64(std::uint64_t min, std::uint64_t max);
// One of 1,000 evenly spaced values from min up to min + 0.999 x (max - min); never max itself.
float RandomRangeF(float min, float max);

// The C library's rand: 0..kRandMax, the range its callers scale by.
inline constexpr int kRandMax = 32767;
int Rand();
void SeedRand(std::uint32_t seed);

// The stage's own stream of the same rand, for the draws that decide the fight (where a group comes
// in, a knock-back, a shake of the camera the stick is read against): seeded at each stage's start
// and drawn by the update side, so one pad script plays one fight. The loads, the render worker, the
// sound and the effects draw the engine's rand meanwhile and no longer move it on.
int StageRand();
void SeedStageRand(std::uint32_t seed);

} // namespace Vyxlib
