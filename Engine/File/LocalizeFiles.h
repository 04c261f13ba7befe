#pragma once
// Language-dependent files read in another language than the current one are freed and read again in
// the current one. Widgets hold pointers into the packs they draw from, so nothing is freed while the
// render worker draws: a request is carried out in the sync walk, and whatever outlives a scene and
// draws from such a file (the common UI, the hub's room layouts) registers as a holder that lets go of
// it first and takes it up again once the new files are built. A scene's own widgets are exited before
// the scene asks for the reload. Files already in the current language are left alone, so the many
// callers cost nothing while the language stays.

#include "Engine/File/FileNameInfo.h"

#include <cstdint>

// Any thread; the work runs at the next CLocalizeFiles::Sync.
void ReloadLocalizeFiles();

class ILocalizeFileHolder {
public:
    virtual ~ILocalizeFileHolder() = default;
    // Sync walk: drops every pointer into the language-dependent files.
    virtual void ReleaseLocalizeFiles() = 0;
    // Sync walk, once the files read again are built (or failed): set up again from them.
    virtual void RestoreLocalizeFiles() = 0;
};

class CLocalizeFiles {
public:
    static constexpr std::int32_t kMaxHolders = 8;
    static constexpr std::int32_t kMaxFiles = 64;

    // False (logged) when the table is full.
    static bool AddHolder(ILocalizeFileHolder* holder);
    static void RemoveHolder(ILocalizeFileHolder* holder);

    // The sync walk, once a frame: starts a requested pass (holders released, stale files freed and
    // requested again) or ends the running one when its files are in (holders restored).
    static void Sync();
    // No request waiting and no pass running.
    static bool IsIdle();
    // The files of the last pass, for the log and tests.
    static std::int32_t GetLastPassCount();
};
