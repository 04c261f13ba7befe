#pragma once
// The file-name table: file id -> name, type code, group and parameter, and the path of a file for the
// current interface language.

#include "Source_Dx11/Io/FileId.h"

#include <cstdint>

class CFileNameInfo {
public:
    static constexpr std::int32_t kRecordCount = 16427;

    // Takes the loaded table (a RESOURCE_CPU block). A table whose header, records or names do not fit
    // its size is refused with a debug-log line and not kept; the caller still owns it then.
    static bool SetTable(void* table, std::uint32_t size);
    static bool HasTable();

    static char* GetFilePath(FileId id, char* buffer, std::uint32_t size);
    static char* GetRelativePath(FileId id, char* buffer, std::uint32_t size);
    // The language whose folder the file's path takes now; -1 for a name every language shares.
    static std::int32_t GetPathLanguage(FileId id);
    static std::uint8_t GetFileType(FileId id);
    static std::int32_t GetFileGroup(FileId id);
    static std::int32_t GetFileParam(FileId id);
    static std::uint32_t GetDataVersion();
    // The name as stored in the table (markers included); "" for an id outside the table.
    static const char* GetFileName(FileId id);

    // Returns the table's block to RESOURCE_CPU and forgets it.
    static void Exit();
    static void PrintLoadedFiles();

    // The interface language (0 English .. 4 second Chinese set; other values have no folder).
    // A language marked missing (its folder is not in the game data) reads English instead.
    static void SetLanguage(std::int32_t language);
    static void SetMissingLanguages(std::uint32_t mask);
    static std::int32_t GetLanguage();
    // The language's folder below GameData/Localize/ ("EN"), null for a language without one.
    static const char* GetLanguageFolder(std::int32_t language);
};
