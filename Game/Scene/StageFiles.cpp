/*
 * Maps stage, cut-in, sound bank and route numbers to file ids by adding an offset chosen by the
 * number's range.
 */
#include "Game/Scene/StageFiles.h"

#include "Game/Cutin/CutinCast.h"

namespace {

// Stage numbers whose stage file sits in the second run of the first two ranges.
bool InStageFileRun(std::int32_t n) {
    return (n >= 27 && n <= 50) || (n >= 72 && n <= 73);
}

} // namespace

FileId StageFileA(std::int32_t n) {
    if (n < 0) {
        return -1;
    }
    if (n < 40) {
        return n + 9177;
    }
    return n <= 82 ? n + 14539 : n + 14546;
}

FileId StageFileB(std::int32_t n) {
    if (n < 0) {
        return -1;
    }
    if (n < 40) {
        return n + 14015;
    }
    return n <= 82 ? n + 14785 : n + 13972;
}

// Stages 27 to 50 form one unbroken run across the split at 40: 39 gives 14723 and 40 gives 14724.
// Outside the runs, 51 gives 14786, and 83 gives 13762, next after 13722 + 39.
FileId StageFileC(std::int32_t n) {
    if (n < 0) {
        return -1;
    }
    if (n < 40) {
        return InStageFileRun(n) ? n + 14684 : n + 13722;
    }
    if (n <= 82) {
        return InStageFileRun(n) ? n - 40 + 14724 : n - 40 + 14775;
    }
    return n + 13679;
}

FileId CutinSetFileId(std::int32_t set) {
    return GetCutinCastFileId(set);
}

FileId SoundBankFileId(std::int32_t bank) {
    return bank < 0 ? -1 : 10426 + bank;
}

FileId RouteGraphFileId(std::int32_t resourceId) {
    return resourceId < 0 ? -1 : resourceId + 10546;
}
