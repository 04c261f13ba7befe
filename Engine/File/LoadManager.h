#pragma once
// The one road by which data files are read: requests by file id and residency category, a load thread
// that reads each file into the file cache and a deploy thread that builds it. Callers request a batch
// and poll IsLoadEnd once per frame.

#include <cstdint>

#include "Engine/File/FileNameInfo.h"

class CLoadManager {
public:
    static constexpr std::int32_t kLoadSlots = 256;
    static constexpr std::int32_t kDeploySlots = 256;

    static bool Init();
    static void Exit();
    static void RequestLoad(FileId id, std::int32_t category);
    static bool IsLoadEnd();
    static bool CancelRequest();
    static bool IsBusy();
    // Blocks until the load and deploy threads have nothing left they could do on their own: both
    // queues empty, reads waiting for cache room only the caller can make, builds switched off.
    // False when `timeoutMs` passed first.
    static bool WaitIdle(std::uint32_t timeoutMs);
    static void SetDeployEnable(std::uint8_t enable);
    static std::uint8_t IsDeployEnable();
    // The resident switch the story and the menu task write beside the deploy switch; a story's
    // character loader waits on a busy loader only while deploy is on or this is off.
    static void SetResidentSwitch(std::uint8_t on);
    static std::uint8_t GetResidentSwitch();

    // The request lock, for callers that queue several requests as one (the character resource sets).
    static void LockRequests();
    static void UnlockRequests();
};
