// Any bytes split three ways: the field objects' parameter file, a placement file (its objects and
// items) and the stage's object-table file, through the set-ups and 30 frames of the objects and items:
// nothing reads outside the bytes, no object or item appears from a refused record.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Scene/ActionStageSeams.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Plays the stage's file loader without any disk: a load counts as ended the moment it is asked
// for, and whatever FileId is requested gets the same fuzz bytes.
class FuzzFiles : public IStageFiles {
public:
    void RequestLoad(FileId, std::int32_t) override {}
    bool IsLoadEnd() override { return true; }
    void FreeData(FileId) override {}
    // An empty table gives null with size 0. Otherwise the pointer leads into the vector, so the
    // table must not change while a reader still holds it.
    const std::uint8_t* GetData(FileId, std::uint64_t* size) override {
        *size = table.size();
        return table.empty() ? nullptr : table.data();
    }
    std::vector<std::uint8_t> table;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    RegisterPhysicsBehaviors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    // The first four bytes are two 16-bit lengths, each clamped to what is left, and the table
    // takes the remainder. With 10 bytes after them and lengths 6 and 9, the parts are 6, 4 and 0
    // bytes.
    std::uint16_t cut[2];
    std::memcpy(cut, bytes, 4);
    bytes += 4;
    size -= 4;
    const std::size_t a = std::min<std::size_t>(cut[0], size);
    const std::size_t b = std::min<std::size_t>(cut[1], size - a);
    // Each part gets its own allocation, so a read past its end cannot land unnoticed in the next
    // part.
    std::vector<std::uint8_t> param(bytes, bytes + a);
    std::vector<std::uint8_t> placementFile(bytes + a, bytes + a + b);
    FuzzFiles files;
    files.table.assign(bytes + a + b, bytes + size);

    CGimmickParameter::Reset();
    CGimmickParameter::Init(param.data(), param.size());
    CItemCtrl items;
    items.Init();
    CGimmickCtrl gimmick;
    gimmick.SetStageFiles(&files);
    gimmick.Reset();
    gimmick.SetStage(0);
    gimmick.LoadObjectTable(-1);
    CPlacementData placement;
    placement.Bind(1, placementFile.data(), placementFile.size());
    gimmick.SetupPlacementObjects(placement, true);
    items.SetupPlacementItems(placement);
    for (int frame = 0; frame < 30; ++frame) {
        items.Update();
        gimmick.Update();
        for (std::int32_t i = 0; i < CFieldObjCtrl::kSlotCount; ++i) {
            // The slot's object is fetched whether or not it is in use, so the active test has to
            // come before both updates.
            CBreakableObject* object = gimmick.Objects().GetObject(i);
            if (object->IsObjActive()) {
                object->Update(0, 1.0f, nullptr);
                object->UpdateMove();
            }
        }
        for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
            CItem& item = items.GetItem(i);
            if (item.IsActive()) {
                item.Update(0, 1.0f, nullptr);
                item.UpdateMove();
            }
        }
        gimmick.Sync();
    }
    placement.Release();
    gimmick.Exit();
    items.Exit();
    // The parameter table is static and outlives this call while param does not, so it is reset
    // here as well as before Init.
    CGimmickParameter::Reset();
    return 0;
}
