/*
 * Keeps a plain pointer to the device source, which it neither creates nor deletes, and retries an
 * acquire on it. Just an input-lost answer is repeated, up to four tries; a null source gives
 * kFailed at once.
 */
#include "Source_Dx11/Io/InputDevices.h"

namespace Vyxlib {
namespace {

constexpr int kAcquireAttempts = 4;

platform::input::Source* g_source = nullptr;

} // namespace

platform::input::Source* GetInputSource() {
    return g_source;
}

void SetInputSource(platform::input::Source* source) {
    g_source = source;
}

platform::input::AcquireResult ReacquireDevice(platform::input::Device device) {
    platform::input::AcquireResult result = platform::input::AcquireResult::kFailed;
    for (int attempt = 0; g_source != nullptr && attempt < kAcquireAttempts; ++attempt) {
        result = g_source->Acquire(device);
        if (result != platform::input::AcquireResult::kInputLost) {
            break;
        }
    }
    return result;
}

} // namespace Vyxlib
