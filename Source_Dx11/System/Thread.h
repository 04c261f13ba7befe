#pragma once
// The table of 64 engine threads that every worker of the program is started from.

#include "Source_Dx11/System/EventFlag.h"

#include <cstdint>

class CThread {
public:
    using Entry = std::uint32_t (*)(void* argument);

    static constexpr int kSlotCount = 64;

    // Starts a thread on entry(argument). Returns its slot, or -1 when no slot is free or the thread
    // cannot be started. Safe to call from several threads at once.
    static int Create(Entry entry, void* argument);

    // -1: the slot is not in use. 0: the timeout ran out, the thread still runs and keeps its slot.
    // 1: the thread has ended, its exit code is stored in exitCode (when given) and the slot is free.
    // A timeout of 0 waits without limit. One thread at a time waits for a given slot.
    static int Wait(int slot, std::uint32_t timeoutMs, std::uint32_t* exitCode);

    static bool IsUsed(int slot);
    static void ResetCursor();

    // One table entry; its layout is private to the table.
    struct Slot;

private:
    static void ThreadEntry(Slot* slot);
};
