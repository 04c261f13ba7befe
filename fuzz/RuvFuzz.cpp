// RUV motions, from written motions broken at random: SetData refuses them or relocates a copy whose
// every address stays inside it, and evaluating every joint at frames inside and past the motion reads
// only the copy.
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "fuzz/FuzzPatch.h"
#include "tools/datakit/RuvWriter.h"

#include <cstdint>
#include <vector>

namespace {

// Nine curves are dealt out by c % 2, so joint 0 gets the even ones and joint 1 the odd ones. The
// last two keys hold the same value, 2.0, and the keys stop at frame 12 of 20.
std::vector<std::uint8_t> Seed(std::int32_t format) {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = format;
    motion.translationScale = 64.0f;
    motion.frameCount = 20;
    motion.joints = {{"ido", {}}, {"koshi", {}}};
    for (std::size_t c = 0; c < 9; ++c) {
        motion.joints[c % 2].curves[c].keys = {{0, 1.0f, 2}, {5, 2.0f, 3}, {12, 2.0f, 0}};
    }
    // The loop gave curve 4 to joint 0, so on joint 1 this end frame belongs to a curve without
    // keys.
    motion.joints[1].curves[4].endFrame = 8;
    return datakit::RuvBytes(motion);
}

struct alignas(16) Block {
    std::uint8_t bytes[16];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> seeds[3] = {Seed(0), Seed(1), Seed(2)};
    // The size test comes first because an empty input has no data[0]. A first byte of 5 picks
    // seed 2.
    std::vector<std::uint8_t> bytes = PatchedInput(seeds[size == 0 ? 0 : data[0] % 3], data, size);
    const std::uint64_t copySize = Vyxlib::CRuv::CalcDataSize(bytes.data(), bytes.size());
    // A broken count can ask for a huge copy, so anything above 16 MiB is dropped before the
    // allocation.
    if (copySize > (16u << 20)) {
        return 0;
    }
    // Division plus one covers any remainder and is at least one block: 33 bytes give 3 blocks, 0
    // bytes give 1.
    std::vector<Block> copy(copySize / 16 + 1);
    Vyxlib::CRuv motion;
    if (motion.SetData(bytes.data(), bytes.size(), copy.data()) != 0) {
        return 0;
    }
    const std::int32_t joints = motion.GetJointCount();
    std::vector<Vyxlib::RuvJointState> states(static_cast<std::size_t>(joints) + 1);
    std::vector<Matrix44> out(static_cast<std::size_t>(joints) + 1);
    motion.InitJointStates(states.data(), joints);
    // Both evaluations share the joint states, and the last frame steps back from 400 to 2.
    for (const float frame : {0.0f, 3.5f, 7.0f, 19.25f, 400.0f, 2.0f}) {
        motion.Evaluate(states.data(), out.data(), frame, true);
        motion.EvaluateOrdered(states.data(), out.data(), frame, false, false);
    }
    // Starts one below the first joint and ends one past the last, so both out-of-range sides are
    // asked.
    for (std::int32_t j = -1; j <= joints; ++j) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        motion.GetMaxKeyCount(j);
        motion.GetKeyFrameRange(j, &a, &b, false);
        motion.CountHeldKeys(j, &a, &b);
        motion.FindHeldSpan(j, &a, &b, true);
    }
    return 0;
}
