/*
 * Constructs the shared mutex on first use, whatever the static-initialisation order.
 */
#include "Game/Sound/SoundLock.h"

Vyxlib::CMutex& CDefSoundLock::Get() {
    static Vyxlib::CMutex lock;
    return lock;
}
