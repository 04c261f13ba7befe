#include "tools/sampledata/SampleFlag.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/ModelPackWriter.h"

#include <cstdio>

namespace sampledata {
namespace {

// Joint 1 the pole's foot, 2 its top, 3 the cloth's root below the top; 4..11 the cloth's bones,
// each a segment further out.
constexpr float kPoleHeight = 1.6f;
constexpr float kClothDrop = 0.1f;
constexpr float kSegment = 0.12f;
constexpr float kClothHeight = 0.45f;
constexpr std::int32_t kClothRoot = 3;

datakit::Bytes FlagFile() {
    datakit::ModelPackPart part;
    part.name = "flag";
    part.colour = {220, 40, 40};
    part.chain = {{0.0f, 0.0f, 0.0f}, {0.0f, kPoleHeight, 0.0f}, {0.0f, -kClothDrop, 0.0f}};
    for (std::int32_t k = 0; k < kFlagJoints - 1 - kClothRoot; ++k) {
        part.chain.push_back({kSegment, 0.0f, 0.0f});
    }
    datakit::AddBoxQuads(part.quads, {-0.03f, 0.0f, -0.03f}, {0.03f, kPoleHeight, 0.03f});
    for (auto& quad : part.quads) {
        quad.joint = 1;
    }
    // Segment k hangs from the pole top and follows bone k + 1 of the cloth, both faces.
    const float top = kPoleHeight - kClothDrop;
    for (std::int32_t k = 0; k < kFlagJoints - 1 - kClothRoot; ++k) {
        const float x0 = static_cast<float>(k) * kSegment;
        const float x1 = x0 + kSegment;
        const auto joint = static_cast<std::int16_t>(kClothRoot + 1 + k);
        datakit::ModelQuad front = datakit::Quad({x0, top - kClothHeight, 0.0f}, {x1, top - kClothHeight, 0.0f},
                                                 {x1, top, 0.0f}, {x0, top, 0.0f});
        datakit::ModelQuad back = datakit::Quad({x1, top - kClothHeight, 0.0f}, {x0, top - kClothHeight, 0.0f},
                                                {x0, top, 0.0f}, {x1, top, 0.0f});
        front.joint = back.joint = joint;
        part.quads.push_back(front);
        part.quads.push_back(back);
    }
    // The counter's marks: one box a step up the pole each.
    for (std::int32_t m = 0; m < kFlagCounterMeshes; ++m) {
        std::vector<datakit::ModelQuad> mark;
        const float y = 0.3f + 0.2f * static_cast<float>(m);
        datakit::AddBoxQuads(mark, {-0.08f, y, -0.08f}, {0.08f, y + 0.1f, 0.08f});
        for (auto& quad : mark) {
            quad.joint = 1;
        }
        part.moreObjects.push_back(mark);
    }
    return datakit::ModelPackFile({part}, {});
}

} // namespace

bool WriteSampleFlag(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    const char* name = "object/flag.bin";
    names.Add(kFlagModelFile, {name, 0, 255, 0});
    if (!datakit::WriteFileBytes(gameData / name, FlagFile())) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", (gameData / name).c_str());
        return false;
    }
    return true;
}

} // namespace sampledata
