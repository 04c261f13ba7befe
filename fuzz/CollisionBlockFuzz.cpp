// Any bytes as a collision block: bound, measured, built and asked fixed segment and sphere questions.
#include "Engine/Touch/PolyTouch.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Runs one block through a strict order: SetupData accepts the bytes, GetSizes tells how much
// derived memory they need, and BuildData fills it before the first query. A refusal at any step
// ends the run quietly. All queries share one link array and one hit record, which are not reset
// in between.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    // A copy of its own size, so reads past the block are caught.
    std::vector<std::uint8_t> block(data, data + size);
    CPolyTouch touch;
    if (!touch.SetupData(block.data(), block.size())) {
        return 0;
    }
    std::uint64_t derivedSize = 0;
    touch.GetSizes(nullptr, nullptr, &derivedSize);
    if (derivedSize > (1u << 20)) {
        return 0;
    }
    // Rounds the byte count up to whole 32-bit words: 5 bytes give (5 + 3) / 4 = 2 words.
    std::vector<std::uint32_t> derived((derivedSize + 3) / 4);
    if (!touch.BuildData(derived.data(), derivedSize)) {
        return 0;
    }
    // One more entry than there are polygons, so the array is not empty even at a count of zero.
    std::vector<TouchLink> links(static_cast<std::size_t>(touch.GetPolygonCount()) + 1, TouchLink{-1, 0.0f});
    TouchHit hit;
    const Vector4 points[] = {
        {0, 10, 0, 0}, {0, -10, 0, 0}, {5, 1, 5, 0}, {-3, 0.5f, 2, 0}, {1e6f, 0, -1e6f, 0}};
    for (const Vector4& a : points) {
        // Pairing the list with itself gives 25 segments, five of them with equal ends and so of
        // zero length.
        for (const Vector4& b : points) {
            touch.QuerySegment(links.data(), &hit, a, b, kTouchDefaultMask);
        }
        touch.QueryVolume(links.data(), &hit, a, 1.5f, kTouchDefaultMask);
        touch.QueryVolume(links.data(), &hit, a, 50.0f, 0x5u);
    }
    touch.CheckSegmentTree(&hit, points[0], points[1], kTouchDefaultMask);
    touch.CheckVolumeTree(&hit, points[2], 2.0f, kTouchDefaultMask);
    for (std::int32_t part = 0; part < touch.GetPartCount() && part < 64; ++part) {
        touch.SetPartEnable(part, part % 2 == 0);
        std::int32_t first = 0, end = 0;
        touch.GetPartPolygonRange(part, &first, &end);
    }
    touch.SetAttributeByName(2, "stone");
    touch.QuerySegment(links.data(), &hit, points[0], points[1], 0x4u);
    Vector4 corners[3], normal;
    for (std::int32_t object = 0; object < touch.GetObjectCount() && object < 64; ++object) {
        touch.GetTriangle(object, 0, corners, &normal);
    }
    return 0;
}
