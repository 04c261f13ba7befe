#pragma once
// The program's arguments as the entry keeps them: at most 256, each in the ANSI code page in a
// 1024-byte slot. The program takes no options; nothing reads them.

#include <cstddef>

inline constexpr int kMaxCommandLineArgs = 256;
inline constexpr std::size_t kCommandLineArgSize = 1024;

void GetCommandLineArgs(int argc, const char* const* argv);
int GetCommandLineArgCount();
// Empty for an index outside the kept arguments.
const char* GetCommandLineArg(int index);
