// The character physics files, from written files broken at random (the first byte selects the format:
// category list, costume records, shake file, collision file): every count and offset is checked, so
// binding and reading them touches only the file's own bytes.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Physics/PhysicsData.h"
#include "Game/Physics/StaticPhysicsData.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "fuzz/FuzzPatch.h"
#include "tools/datakit/PhysicsDataWriter.h"

#include <cstdint>
#include <vector>

namespace {

// Builds one small valid file per format, lets the input damage a copy of it, and reads the copy
// back through that format's own reader. Formats 0 and 1 go through the static state of
// CStaticPhysicsData, so that state is cleared, bound, queried and freed within a single run.
// Formats 2 and 3 are parsed into a local block, which is walked only after the parser has
// accepted the file.
std::vector<std::uint8_t> Seed(int format) {
    switch (format) {
    case 0:
        return datakit::WritePhysicsCategoryList(1, {{0, {{0, 1}, {1, 3}}}, {1, {{0, 2}}}});
    case 1:
        return datakit::WriteCostumeParamFile(0, 2, 1, std::vector<datakit::CostumeParamRecord>(4));
    case 2: {
        datakit::ShakeSpec s;
        s.strands = {{{1, 1, 0, 0, 0, 0}, {2, 0, 1, 0, 0, 1}}, {{3, 1, 0, 0, 0, 0}}};
        s.links = {{0, 0, 0, 1, 1, 0, 0}, {0, 1, 1, 0, 0, 1, 2}};
        return datakit::WriteShakeData(s);
    }
    default:
        return datakit::WritePhysicsCollision({{0, 0, 1, 2, 5.0f, {}, {}, 0}, {3, 1, 4, 0, 2.0f, {}, {}, 1}});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A function-local static, so the set-up runs on the first input only, with the memory tracker
    // started ahead of MemoryCtrl.
    static const bool memory = [] {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        return true;
    }();
    static_cast<void>(memory);
    static const std::vector<std::uint8_t> seeds[4] = {Seed(0), Seed(1), Seed(2), Seed(3)};
    // The lowest bit is dropped before the choice: a first byte of 0 or 1 gives format 0, 6 gives
    // 3, and 8 wraps round to 0. An empty input takes format 0.
    const int format = size == 0 ? 0 : (data[0] >> 1) % 4;
    const std::vector<std::uint8_t> bytes = PatchedInput(seeds[format], data, size);
    if (format < 2) {
        CStaticPhysicsData::Clear();
        // One list is bound per run; the other is passed as null with size 0, so the queries below
        // also meet a missing list.
        CStaticPhysicsData::BindLists(format == 0 ? bytes.data() : nullptr, format == 0 ? bytes.size() : 0,
                                      format == 1 ? bytes.data() : nullptr, format == 1 ? bytes.size() : 0);
        float record[30];
        for (const std::int32_t id : {0, 1, 5, 39, 40, 43, 239, 240, 289, 290, -1, -290}) {
            CStaticPhysicsData::GetCategory(id);
            CStaticPhysicsData::GetCostumeParam(id, record);
        }
        CStaticPhysicsData::FreeCategories();
        return 0;
    }
    if (format == 2) {
        ShakeBlock block;
        // The counts that bound both loops come from the damaged file, so they are used only once
        // parsing has succeeded.
        if (ParseShakeData(bytes.data(), bytes.size(), 10889, &block)) {
            ShakeNodeView node;
            ShakeLinkView link;
            for (std::int32_t i = 0; i < block.nodeNum; ++i) {
                static_cast<void>(ReadShakeNode(block, i, &node));
            }
            for (std::int32_t i = 0; i < block.linkNum; ++i) {
                static_cast<void>(ReadShakeLink(block, i, &link));
            }
        }
        return 0;
    }
    CollisionBlock block;
    if (ParseCollisionData(bytes.data(), bytes.size(), 12134, &block)) {
        for (std::int32_t i = 0; i < block.count; ++i) {
            ReadCollisionRecord(block, i);
        }
    }
    return 0;
}
