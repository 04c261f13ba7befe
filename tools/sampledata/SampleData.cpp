#include "tools/sampledata/SampleData.h"

#include "tools/datakit/FileNameTableWriter.h"

#include <cstdio>

namespace sampledata {

bool WriteSampleData(const std::filesystem::path& root) {
    const std::filesystem::path gameData = root / "GameData";

    datakit::FileNameTableWriter names;
    names.SetDataVersion(1, 0);
    const std::filesystem::path tablePath = gameData / "Fnames" / "filename.bin";
    if (!names.WriteFile(tablePath)) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", tablePath.c_str());
        return false;
    }
    return true;
}

} // namespace sampledata
