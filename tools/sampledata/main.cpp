// sampledata OUTPUT_FOLDER: writes OUTPUT_FOLDER/GameData/.
#include "tools/sampledata/SampleData.h"

#include <cstdio>

// Runs WriteSampleData on the one given folder, keeping status 2 for a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sampledata OUTPUT_FOLDER\n");
        return 2;
    }
    // Shells read zero as success, so true becomes 0.
    return sampledata::WriteSampleData(argv[1]) ? 0 : 1;
}
