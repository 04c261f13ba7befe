/*
 * Turns a stage id into a placement file id by adding an offset per range: stage 131 gives 13547.
 */
#include "Game/Placement/PlacementFileId.h"

FileId PlacementFileId(std::int32_t stageId) {
    if (stageId < 0) {
        return -1;
    }
    if (stageId <= 130) {
        return stageId + 13397;
    }
    if (stageId <= 480) {
        return stageId + 13416;
    }
    if (stageId <= 496) {
        return stageId + 15196;
    }
    if (stageId <= 512) {
        return stageId + 15195;
    }
    // These stages use the same file as stage 0.
    if (stageId <= 562 || (stageId >= 608 && stageId <= 657)) {
        return 13397;
    }
    return -1;
}
