// Any bytes as a stage field's four collision parts (each a u32 length, then its bytes): set up as the
// stage does, then asked the checker's line questions and each part's segment and sphere questions.
// The seed is the sample stage's floor, wall, switch and water; odd first bytes patch it.
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "fuzz/FuzzPatch.h"
#include "tools/sampledata/SampleStage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<std::uint8_t> Seed() {
    std::vector<std::uint8_t> out;
    for (const datakit::Bytes& part : {sampledata::StageFloorBlock(), sampledata::StageWallBlock(),
                                       sampledata::StageSwitchBlock(), sampledata::StageWaterBlock()}) {
        const auto size = static_cast<std::uint32_t>(part.size());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&size);
        out.insert(out.end(), bytes, bytes + 4);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

bool Start() {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::SetSizeShift(6);
    MemoryCtrl::Init();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = Start();
    static const std::vector<std::uint8_t> seed = Seed();
    (void)started;
    if (size > (1u << 20)) {
        return 0;
    }
    const std::vector<std::uint8_t> input = PatchedInput(seed, data, size);
    // Each part in a copy of its own size, so reads past it are caught.
    std::vector<std::uint8_t> parts[kFieldPartCount];
    FieldTouchBlock blocks[kFieldPartCount];
    std::size_t at = 0;
    for (std::int32_t p = 0; p < kFieldPartCount && at + 4 <= input.size(); ++p) {
        std::uint32_t length = 0;
        std::memcpy(&length, input.data() + at, 4);
        at += 4;
        const std::size_t take = std::min<std::size_t>(length, input.size() - at);
        parts[p].assign(input.begin() + static_cast<std::ptrdiff_t>(at),
                        input.begin() + static_cast<std::ptrdiff_t>(at + take));
        at += take;
        if (!parts[p].empty()) {
            blocks[p] = {parts[p].data(), parts[p].size()};
        }
    }
    CFieldTouch touch;
    if (!touch.Setup(blocks)) {
        return 0;
    }
    const Vector4 points[] = {{0, 10, 0, 0}, {0, -10, 0, 0}, {15, 1, 15, 0}, {-3, 0.5f, 2, 0}, {1e6f, 0, -1e6f, 0}};
    std::vector<TouchLink> links;
    TouchHit hit;
    for (const Vector4& a : points) {
        for (const Vector4& b : points) {
            touch.GetChecker().CheckLine1(a, b, &hit, kTouchDefaultMask);
            touch.GetChecker().CheckLine23(a, b, &hit, kTouchDefaultMask);
            touch.GetChecker().CheckLine3(a, b, &hit, kTouchDefaultMask);
        }
    }
    for (std::int32_t p = 0; p < kFieldPartCount; ++p) {
        CPolyTouch* part = touch.GetPart(p);
        if (part == nullptr) {
            continue;
        }
        links.assign(static_cast<std::size_t>(part->GetPolygonCount()) + 1, TouchLink{-1, 0.0f});
        part->QuerySegment(links.data(), &hit, points[0], points[1], kTouchDefaultMask);
        part->QueryVolume(links.data(), &hit, points[2], 2.0f, kTouchDefaultMask);
    }
    touch.Release();
    return 0;
}
