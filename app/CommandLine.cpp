/*
 * Copies the process arguments into one static table of fixed-size slots, which the getters then
 * read; calling it again starts the table over.
 */
#include "app/CommandLine.h"

#include "Source_Dx11/Io/TextConvert.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

struct CommandLine {
    int count = 0;
    char args[kMaxCommandLineArgs][kCommandLineArgSize] = {};
};

CommandLine g_commandLine;

} // namespace

void GetCommandLineArgs(int argc, const char* const* argv) {
    g_commandLine.count = 0;
    for (int i = 0; i < argc && i < kMaxCommandLineArgs; ++i) {
        char* slot = g_commandLine.args[i];
        std::memset(slot, 0, kCommandLineArgSize);
        // One byte stays for the terminator; an argument that does not convert is kept empty.
        if (Vyxlib::ConvertUtf8ToAnsi(slot, kCommandLineArgSize - 1, argv[i], std::strlen(argv[i])) != 0) {
            platform::os::DebugPrint("GetCommandLineArgs: argument %d does not fit its slot\n", i);
            std::memset(slot, 0, kCommandLineArgSize);
        }
        // A failed argument is counted too, so slot i stays argv[i]: if argv[1] does not convert,
        // argument 1 reads as empty and argument 2 keeps its index.
        ++g_commandLine.count;
    }
}

int GetCommandLineArgCount() {
    return g_commandLine.count;
}

const char* GetCommandLineArg(int index) {
    return index >= 0 && index < g_commandLine.count ? g_commandLine.args[index] : "";
}
