#pragma once
// The sound lock: one recursive global lock that serialises record claims, bank flags and voice state
// across the update worker, the cast jobs and the main thread's pause and resume.

#include "Source_Dx11/System/Mutex.h"

namespace CDefSoundLock {
Vyxlib::CMutex& Get();
} // namespace CDefSoundLock
