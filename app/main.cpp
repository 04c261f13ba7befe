// The program takes no command-line options; the arguments are kept, not interpreted.
#include "app/AppMain.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    GetCommandLineArgs(argc, argv);
    EndAtOnceOnExitWhileRunning();
    return AppMain();
}
