// A 64-joint pose from a RUV motion in each key format, at integer and interpolated frames (the budget
// is 10 us a pose), and GEX2 vertex conversion of 100k character vertices.
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/RuvWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Times two library calls on input generated in memory. BM_RuvPose turns a generated motion
// description into bytes, loads them into a CRuv and evaluates one full pose per iteration.
// BM_Gex2ConvertVertices converts one large buffer of patterned bytes per iteration. Buffers are
// sized and filled before each loop, so the timed part is the library call and a little frame
// bookkeeping.
constexpr std::int32_t kJoints = 64;
constexpr std::uint16_t kFrames = 120;

// Every curve keyed every fourth frame, as exported motions are.
datakit::RuvMotionDesc Pose(std::int32_t format) {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = format;
    motion.translationScale = 256.0f;
    motion.frameCount = kFrames;
    for (std::int32_t j = 0; j < kJoints; ++j) {
        datakit::RuvJointDesc joint;
        joint.name = "joint" + std::to_string(j);
        for (std::size_t c = 0; c < 9; ++c) {
            // Keys fall on frames 0, 4, ... 116, so a curve has 30 keys and frames 117 to 119 lie
            // past the last one. Curves 6 to 8 stay within 0.01 of 1, the others swing within 0.3
            // of 0, shifted by the joint number.
            for (std::uint16_t f = 0; f < kFrames; f += 4) {
                const float v = c >= 6 ? 1.0f + 0.01f * std::sin(f * 0.1f) : 0.3f * std::sin(f * 0.05f + j);
                joint.curves[c].keys.push_back({f, v, 2});
            }
        }
        motion.joints.push_back(joint);
    }
    return motion;
}

struct alignas(16) Block {
    std::uint8_t bytes[16];
};

void BM_RuvPose(benchmark::State& state) {
    const auto format = static_cast<std::int32_t>(state.range(0));
    const bool interpolate = state.range(1) != 0;
    const std::vector<std::uint8_t> bytes = datakit::RuvBytes(Pose(format));
    // Dividing by 16 and adding one block rounds up: 100 bytes give 7 blocks, 160 give 11.
    std::vector<Block> copy(Vyxlib::CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
    Vyxlib::CRuv motion;
    std::vector<std::uint8_t> data = bytes;
    if (motion.SetData(data.data(), data.size(), copy.data()) != 0) {
        state.SkipWithError("motion refused");
        return;
    }
    std::vector<Vyxlib::RuvJointState> states(kJoints);
    std::vector<Matrix44> out(kJoints);
    motion.InitJointStates(states.data(), kJoints);
    float frame = 0.0f;
    for (auto _ : state) {
        motion.Evaluate(states.data(), out.data(), frame, interpolate);
        benchmark::DoNotOptimize(out.data());
        // Both steps are exact in a float. Interpolated runs alternate whole and half frames, 240
        // poses up to 119.5 before the wrap; the others take 120.
        frame += interpolate ? 0.5f : 1.0f;
        if (frame >= kFrames) {
            frame = 0.0f;
        }
    }
    state.SetItemsProcessed(state.iterations() * kJoints); // items: joints
    state.SetLabel(std::string(format == 0   ? "4-byte"
                               : format == 1 ? "8-byte"
                                             : "16-byte") +
                   (interpolate ? " interpolated" : " integer"));
}
BENCHMARK(BM_RuvPose)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_Gex2ConvertVertices(benchmark::State& state) {
    constexpr std::uint16_t kFlags = 0x2 | 0x400 | 0x4 | 0x8 | 0x80 | 0x10; // the character variant
    constexpr std::uint32_t kCount = 100000;
    const std::uint32_t fileStride = Vyxlib::Gex2FileStride(kFlags);
    std::vector<std::uint8_t> in(std::size_t{fileStride} * kCount);
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The cast keeps the low byte: index 0 gives 7, index 8 gives 255, index 9 wraps to 30.
        in[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    std::vector<std::uint8_t> out(std::size_t{Vyxlib::Gex2ConvertedStride(kFlags)} * kCount);
    for (auto _ : state) {
        Vyxlib::ConvertGex2Vertices(out.data(), in.data(), kCount, kFlags);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in.size())); // file bytes read
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Gex2ConvertVertices)->Unit(benchmark::kMillisecond);

} // namespace
