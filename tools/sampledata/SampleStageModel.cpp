#include "tools/sampledata/SampleStageModel.h"

#include "tools/sampledata/SampleCutin.h"

#include "tools/datakit/ModelPackWriter.h"

#include <vector>

namespace sampledata {
namespace {

using datakit::Point3;
using datakit::Quad;

constexpr float kHalf = 20.0f;
constexpr float kPitLow = 14.0f;
constexpr float kPitHigh = 16.0f;
constexpr float kPitDepth = -2.0f;

datakit::ModelPackPart Part(const char* name, std::array<std::uint8_t, 3> colour) {
    datakit::ModelPackPart part;
    part.name = name;
    part.colour = colour;
    return part;
}

} // namespace

datakit::Bytes StageModelFile() {
    // Checker cells over the floor, two parts of two colours, the pit's cell left open.
    datakit::ModelPackPart light = Part("st000_floor", {196, 186, 160});
    datakit::ModelPackPart dark = Part("st000_floor_b", {140, 132, 112});
    const int cells = static_cast<int>(2.0f * kHalf / kStageFloorCell);
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            const float x0 = -kHalf + kStageFloorCell * static_cast<float>(ix);
            const float z0 = -kHalf + kStageFloorCell * static_cast<float>(iz);
            const float x1 = x0 + kStageFloorCell;
            const float z1 = z0 + kStageFloorCell;
            if (x0 == kPitLow && z0 == kPitLow) {
                continue;
            }
            ((ix + iz) % 2 == 0 ? light : dark)
                .quads.push_back(Quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}));
        }
    }
    // The pit's four sides face into it; its bottom faces up.
    datakit::ModelPackPart pit = Part("st000_pit", {60, 52, 44});
    const float lo = kPitLow;
    const float hi = kPitHigh;
    const float d = kPitDepth;
    pit.quads = {Quad({lo, d, lo}, {lo, d, hi}, {hi, d, hi}, {hi, d, lo}),
                 Quad({lo, 0, lo}, {lo, d, lo}, {hi, d, lo}, {hi, 0, lo}),
                 Quad({hi, 0, hi}, {hi, d, hi}, {lo, d, hi}, {lo, 0, hi}),
                 Quad({lo, 0, hi}, {lo, d, hi}, {lo, d, lo}, {lo, 0, lo}),
                 Quad({hi, 0, lo}, {hi, d, lo}, {hi, d, hi}, {hi, 0, hi})};
    // The ramp's slope and its two sides.
    datakit::ModelPackPart ramp = Part("st000_ramp", {176, 120, 76});
    ramp.quads = {Quad({10, 0, -5}, {10, 0, 5}, {20, 2, 5}, {20, 2, -5}),
                  Quad({10, 0, -5}, {20, 2, -5}, {20, 0, -5}, {20, 0, -5}),
                  Quad({10, 0, 5}, {20, 0, 5}, {20, 2, 5}, {20, 2, 5})};
    // The walls stand just outside the floor's edges, 3 high.
    datakit::ModelPackPart walls = Part("st000_wall", {118, 110, 102});
    const float t = 0.5f;
    datakit::AddBoxQuads(walls.quads, {kHalf, 0, -kHalf - t}, {kHalf + t, 3, kHalf + t});
    datakit::AddBoxQuads(walls.quads, {-kHalf - t, 0, -kHalf - t}, {-kHalf, 3, kHalf + t});
    datakit::AddBoxQuads(walls.quads, {-kHalf, 0, kHalf}, {kHalf, 3, kHalf + t});
    datakit::AddBoxQuads(walls.quads, {-kHalf, 0, -kHalf - t}, {kHalf, 3, -kHalf});
    // The water strip, drawn just above the floor in the second pass.
    datakit::ModelPackPart water = Part("st000_water_o", {52, 112, 190});
    water.quads = {Quad({-kHalf, 0.05f, -kHalf}, {-kHalf, 0.05f, kHalf}, {-10, 0.05f, kHalf}, {-10, 0.05f, -kHalf})};
    // A flag waving on its pole in the far corner.
    datakit::ModelPackPart pole = Part("st000_pole", {235, 235, 235});
    datakit::AddBoxQuads(pole.quads, {-16.1f, 0, -16.1f}, {-15.9f, 5, -15.9f});
    datakit::ModelPackPart flag = Part("st000_flag", {220, 40, 40});
    datakit::AddBoxQuads(flag.quads, {-15.9f, 3.8f, -16.05f}, {-13.6f, 4.9f, -15.95f});
    flag.moves = true;
    flag.pivot = {-16.0f, 0.0f, -16.0f};
    // A backdrop far behind the north wall; it never moves with the field.
    datakit::ModelPackPart sky = Part("st000_sky_s", {122, 170, 222});
    sky.quads = {Quad({80, 0, -60}, {80, 45, -60}, {-80, 45, -60}, {-80, 0, -60})};
    return datakit::ModelPackFile({light, dark, pit, ramp, walls, water, pole, flag, sky}, {60, 0.6f, 0.0f},
                                  {{kSampleStage0FlightName, SampleStage0Flight()}});
}

} // namespace sampledata
