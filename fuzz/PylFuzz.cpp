// Any bytes as a PYL visibility animation: measured, set up, sampled and applied to a mesh mask.
#include "Game/Obj/Pyl.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    std::vector<std::uint8_t> block(data, data + size);
    const std::uint64_t bytes = CPyl::CalcSize(block.data(), block.size());
    if (bytes == 0 || bytes > (1u << 22)) {
        return 0;
    }
    std::vector<std::uint64_t> memory((bytes + 7) / 8);
    CPyl pyl;
    if (!pyl.SetData(block.data(), block.size(), memory.data())) {
        return 0;
    }
    CPylInstance instance;
    instance.SetAnimation(&pyl);
    instance.SetRange(0.0f, -1.0f);
    instance.m_Loop = 1;
    instance.Play();
    std::uint8_t mask[64] = {};
    for (int step = 0; step < 4; ++step) {
        instance.Update(7.5f);
        instance.Apply(mask, 64);
    }
    return 0;
}
