/*
 * Hands out random numbers from two kinds of source. Random, Random64 and the range functions draw
 * through CurrentGenerator from the generator in the selected slot; InitRandom seeds that
 * generator and installs it, so it has to run before those draws. Rand and StageRand instead step
 * two separate atomic states through NextRand, so draws on one never shift the other.
 */
#include "Source_Dx11/System/Random.h"

#include "Source_Dx11/Graphic/RenderStatics.h"
#include "platform/os/Clock.h"

#include <atomic>

namespace {

// Seeded with the default seed until the engine starts; no exit step.
constinit Vyxlib::CStaticSlot<Mt19937> globalGenerator("random generator", true);

// The states of the 15-bit linear congruential rand and the stage's stream, 1 until seeded.
std::atomic<std::uint32_t> randState{1};
std::atomic<std::uint32_t> stageRandState{1};

int NextRand(std::atomic<std::uint32_t>& state) {
    std::uint32_t was = state.load(std::memory_order_relaxed);
    std::uint32_t next = 0;
    do {
        // A failed exchange reloads was, so the step is computed again from the newest state and
        // two threads cannot take the same step. State 1 becomes 2745024, whose bits 16 to 30 give
        // 41.
        next = was * 214013u + 2531011u;
    } while (!state.compare_exchange_weak(was, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

MtBase* CurrentGenerator() {
    if (RandomSlotIndex < 0 || RandomSlotIndex >= kRandomSlotCount) {
        return nullptr;
    }
    return RandomSlots[RandomSlotIndex];
}

// low + r mod (max - low + 1), with a span that wraps to 0 meaning the whole range.
template <typename T> T InRange(T low, T max, T r) {
    // With low 5, max 7 and r 10 the span is 3 and the result 5 + 10 % 3 = 6.
    const T span = max - low + 1;
    return span == 0 ? low + r : low + r % span;
}

} // namespace

Vyxlib::CStaticSlotBase& RandomGeneratorStatic() {
    return globalGenerator;
}

MtBase* RandomSlots[kRandomSlotCount] = {};
std::int32_t RandomSlotIndex = 0;

void Mt19937::Seed(std::uint32_t seed) {
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Engine.seed(seed);
}

std::uint32_t Mt19937::GetU32() {
    const std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<std::uint32_t>(m_Engine());
}

std::uint64_t Mt19937::GetU64() {
    // GetU32 takes m_Lock itself, and a std::mutex must not be locked twice by one thread.
    return GetU32();
}

namespace Vyxlib {

std::uint32_t GetRandomTimeSeed() {
    const platform::os::LocalDateTime now = platform::os::LocalTime();
    // Doubled seconds stay below 256, so the three parts do not overlap: 13:45:30 gives 851968 +
    // 11520 + 60 = 863548.
    return (static_cast<std::uint32_t>(now.minute) << 8) + static_cast<std::uint32_t>(now.second) * 2 +
           (static_cast<std::uint32_t>(now.hour) << 16);
}

bool InitRandom() {
    globalGenerator.Get().Seed(GetRandomTimeSeed());
    RandomSlots[0] = &globalGenerator.Get();
    RandomSlotIndex = 0;
    return true;
}

std::uint32_t Random() {
    MtBase* generator = CurrentGenerator();
    return generator != nullptr ? generator->GetU32() : 0u;
}

std::uint64_t Random64() {
    MtBase* generator = CurrentGenerator();
    return generator != nullptr ? generator->GetU64() : 0u;
}

std::uint32_t RandomRange(std::int32_t min, std::uint32_t max) {
    MtBase* generator = CurrentGenerator();
    if (generator == nullptr) {
        return 0;
    }
    // A negative min wraps and the sum wraps back: -5 to 5 has span 11, and a draw of 13 gives the
    // bits of -3.
    return InRange(static_cast<std::uint32_t>(min), max, generator->GetU32());
}

std::uint64_t RandomRange64(std::uint64_t min, std::uint64_t max) {
    MtBase* generator = CurrentGenerator();
    if (generator == nullptr) {
        return 0;
    }
    return InRange(min, max, generator->GetU64());
}

float RandomRangeF(float min, float max) {
    MtBase* generator = CurrentGenerator();
    if (generator == nullptr) {
        return 0.0f;
    }
    const auto step = static_cast<float>(generator->GetU32() % 1000);
    return min + step * 0.001f * (max - min);
}

int Rand() {
    return NextRand(randState);
}

void SeedRand(std::uint32_t seed) {
    randState.store(seed, std::memory_order_relaxed);
}

int StageRand() {
    return NextRand(stageRandState);
}

void SeedStageRand(std::uint32_t seed) {
    stageRandState.store(seed, std::memory_order_relaxed);
}

} // namespace Vyxlib
