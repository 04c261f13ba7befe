// Any bytes as a placement file, as a stage file and as a path block, bound and then asked everything:
// nothing reads outside the bytes.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Placement/Path.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Placement/PlacementFile.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

namespace {

void AskPaths(CPath& path) {
    PathCursor cursor;
    const Vector4 origin{1.0f, 2.0f, 3.0f, 1.0f};
    path.FindNearest(&cursor, origin);
    for (std::int32_t p = -1; p <= path.GetPathNum() && p < 64; ++p) {
        float distance = 0.0f;
        path.FindNearestPoint(origin, p, &distance);
        const std::int32_t count = path.GetPointCount(p);
        for (std::int32_t i = -1; i <= count && i < 64; ++i) {
            for (float d : {-1.0e30f, -3.0f, 0.0f, 0.5f, 1.0e30f}) {
                path.Move(&cursor, {&path, p, i, 0.5f}, d);
                path.Evaluate(cursor);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::uint8_t> file(bytes, bytes + size);
    CPlacementData data;
    data.Bind(13397, file.data(), file.size());
    std::int16_t list[32];
    PlacementRecord record;
    for (std::int32_t c = -1; c <= CPlacementData::kCategoryCount; ++c) {
        data.CollectKinds(list, c);
        data.CountKinds(c);
        data.GetCategoryRecordNum(c);
        for (std::int32_t b = -1; b <= CPlacementData::kBlockCount; ++b) {
            data.GetKindNum(c, b);
            data.IsBlockAllDone(c, b);
            const std::int32_t count = data.GetRecordNum(c, b);
            const CDataCast* cast = data.GetCast(c, b);
            for (std::int32_t i = -1; cast != nullptr && i <= count; ++i) {
                cast->GetData(&record, i);
                data.SetRecordDone(b, i, 1);
                data.IsRecordDone(b, i);
            }
        }
    }
    data.Release();

    CPath path;
    path.SetData(file.data(), file.size());
    AskPaths(path);
    CPlacementFile stage;
    if (stage.Open(13722, file.data(), file.size())) {
        const PlacementBlockSpan block = stage.GetBlock(2, 0);
        if (block.data != nullptr && path.SetData(block.data, block.size)) {
            AskPaths(path);
        }
    }
    return 0;
}
