/*
 * Builds the cut-in and stage-intro data in memory and writes three files of it below the game
 * data folder. A flight is a plain function from progress 0..1 to an eye and a target point;
 * FlightBytes samples it into keys, so both flights share one encoder. The background comes from
 * small quad helpers. WriteSampleCutin pairs each file it writes with an entry in the caller's
 * name table, while stage 0's flight is handed out as bytes and not written here.
 */
#include "tools/sampledata/SampleCutin.h"

#include "tools/sampledata/SampleCharacter.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/ModelPackWriter.h"
#include "tools/datakit/RuvWriter.h"
#include "tools/datakit/SystemTextWriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sampledata {
namespace {

constexpr float kPi = 3.14159265f;

// Smooth in and out over the flight.
float Ease(float t) {
    // The slope is zero at both ends, so a flight starts and stops without a jerk. Ease(0.25) is
    // 0.0625 * 2.5 = 0.15625, and Ease(1) is 1.
    return t * t * (3.0f - 2.0f * t);
}

// The common flight at progress t: a quarter and a half turn round the stage's centre, coming down and
// in to the view from behind the start point.
void CommonFlight(float t, float eye[3], float target[3]) {
    const float s = Ease(t);
    // The angle runs from 135 to 270 degrees while the radius shrinks from 24 to 16, so t = 1 puts
    // the eye at (0, 6, -16). Stage0Flight repeats that point as kTo: change one and the other
    // must follow.
    const float angle = kPi * (0.75f + 0.75f * s);
    const float radius = 24.0f - 8.0f * s;
    eye[0] = radius * std::cos(angle);
    eye[1] = 14.0f - 8.0f * s;
    eye[2] = radius * std::sin(angle);
    target[0] = 0.0f;
    target[1] = 1.5f * (1.0f - t);
    target[2] = 0.0f;
}

// Stage 0's own flight: low along the water strip from the south towards the flag, then up and round
// to where the common flight ends, so play starts from the same view.
void Stage0Flight(float t, float eye[3], float target[3]) {
    static constexpr float kFrom[3] = {-15.0f, 1.5f, 17.0f};
    static constexpr float kVia[3] = {-13.0f, 3.0f, -6.0f};
    static constexpr float kTo[3] = {0.0f, 6.0f, -16.0f};
    static constexpr float kFlag[3] = {-15.0f, 3.5f, -16.0f};
    const float s = Ease(t);
    for (std::size_t i = 0; i < 3; ++i) {
        // A quadratic Bezier curve: it starts at kFrom, ends at kTo and is only pulled towards
        // kVia. At s = 0.5 the weights are 0.25, 0.5 and 0.25, giving an eye of (-10.25, 3.375,
        // -2.75).
        eye[i] = (1.0f - s) * (1.0f - s) * kFrom[i] + 2.0f * (1.0f - s) * s * kVia[i] + s * s * kTo[i];
        // The target slides from the flag to the origin, where CommonFlight's target ends too.
        target[i] = (1.0f - s) * kFlag[i];
    }
}

datakit::Bytes FlightBytes(void (*path)(float, float*, float*)) {
    datakit::RuvMotionDesc desc;
    desc.frameCount = kSampleIntroFrames;
    desc.camera = datakit::KazCameraDesc{};
    desc.camera->values[0] = 16.0f / 9.0f;
    // The order matters: the loop below fills joint 0 with the eye and joint 1 with the target.
    desc.joints.push_back({"camera", {}});
    desc.joints.push_back({"target", {}});
    // The end frame is included and 240 is a multiple of 4, so there are 61 keys and the last has
    // t = 1. A frame count that 4 does not divide would stop the keys short of the path's end.
    for (std::uint16_t f = 0; f <= kSampleIntroFrames; f += 4) {
        const float t = static_cast<float>(f) / static_cast<float>(kSampleIntroFrames);
        float eye[3];
        float target[3];
        path(t, eye, target);
        for (std::size_t i = 0; i < 3; ++i) {
            desc.joints[0].curves[i].keys.push_back({f, eye[i]});
            desc.joints[1].curves[i].keys.push_back({f, target[i]});
        }
    }
    return datakit::RuvBytes(desc);
}

// The table performance's body motion: the chest bows forward and straightens again.
datakit::Bytes TableBowBytes() {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = datakit::kRuvKeys8;
    motion.frameCount = kSampleTableCutinFrames;
    motion.joints.push_back({"ido", {}});
    motion.joints.push_back({"mune", {}});
    const std::uint16_t last = kSampleTableCutinFrames - 1;
    // Keys fall at frames 0, 59 and 119, as 119 / 2 rounds down. The joint ido gets no keys but
    // holds index 0, which makes mune index 1.
    motion.joints[1].curves[3].keys = {{0, 0.0f}, {static_cast<std::uint16_t>(last / 2), 0.6f}, {last, 0.0f}};
    return datakit::RuvBytes(motion);
}

// The backdrop's faces look inwards: the camera stands inside it.
std::vector<datakit::ModelQuad> InsideBox(float half, float height) {
    std::vector<datakit::ModelQuad> outward;
    datakit::AddBoxQuads(outward, {-half, -1.0f, -half}, {half, height, half});
    std::vector<datakit::ModelQuad> inward;
    for (const datakit::ModelQuad& q : outward) {
        // Taking the corners in reverse order flips the winding and so turns the face round.
        inward.push_back(datakit::Quad(q.corners[3], q.corners[2], q.corners[1], q.corners[0]));
    }
    return inward;
}

// Upright bands on a ring inside the box, facing the centre: they sweep past as the cut-in camera turns.
std::vector<datakit::ModelQuad> BandRing(float radius, float height, int bands) {
    std::vector<datakit::ModelQuad> quads;
    for (int i = 0; i < bands; ++i) {
        // Each band fills half its share of the circle: 24 bands start 15 degrees apart and are
        // 7.5 degrees wide. A count of 0 gives no quads.
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(bands);
        const float a1 = a0 + kPi / static_cast<float>(bands);
        const datakit::Point3 p0{radius * std::cos(a0), 0.0f, radius * std::sin(a0)};
        const datakit::Point3 p1{radius * std::cos(a1), 0.0f, radius * std::sin(a1)};
        quads.push_back(datakit::Quad(p0, {p0[0], height, p0[2]}, {p1[0], height, p1[2]}, p1));
    }
    return quads;
}

datakit::ModelPackPart BackgroundPart(const char* name, std::vector<datakit::ModelQuad> quads,
                                      std::array<std::uint8_t, 3> colour) {
    datakit::ModelPackPart part;
    part.name = name;
    part.quads = std::move(quads);
    part.colour = colour;
    return part;
}

} // namespace

datakit::Bytes SampleCutinBackgroundFile() {
    // Must stay above the ring radius of 110, or the walls would cut off the bands.
    constexpr float kHalf = 150.0f;
    constexpr float kHeight = 120.0f;
    return datakit::ModelPackFile(
        {BackgroundPart("ct_bg_team_wall", InsideBox(kHalf, kHeight), {40, 60, 150}),
         BackgroundPart("ct_bg_team_band", BandRing(110.0f, kHeight, 24), {150, 200, 255}),
         BackgroundPart("ct_bg_stage_wall", InsideBox(kHalf, kHeight), {255, 255, 255}),
         BackgroundPart("ct_bg_stage_band", BandRing(110.0f, kHeight, 24), {120, 120, 120})},
        {});
}

datakit::Bytes SampleTableCutinFile() {
    return datakit::ContainerBlock(
        {datakit::TypedBlock(Vyxlib::kBinRuv, {"ct_table00_chara"}, {TableBowBytes()}),
         datakit::TypedBlock(Vyxlib::kBinKaz, {"ct_table00_cam"}, {SampleSwingCamera(kSampleTableCutinCameraFrames)})});
}

datakit::Bytes SampleIntroBlock() {
    return datakit::TypedBlock(Vyxlib::kBinKaz, {"st_intro_common"}, {FlightBytes(CommonFlight)});
}

datakit::Bytes SampleStage0Flight() {
    return FlightBytes(Stage0Flight);
}

// LanguageTexts calls this after putting a placeholder at entry 0 of each table; the title at
// table 4, entry 0 relies on that order to replace it.
void AddSampleIntroTexts(datakit::SystemTextFileWriter& file) {
    file.Table(4).Set(0, "Courtyard drill");
    file.Table(5).Set(131, "Bring down every opponent before the time runs out.");
    file.Table(0).Set(1270, "<A>: start");
    file.Table(0).Set(1271, "The fight starts at once.");
    file.Table(0).Set(1272, "Mission briefing");
    file.Table(0).Set(1273, "<A>: skip the flight");
    file.Table(0).Set(1274, "<LB> + <RB>: transform");
}

bool WriteSampleCutin(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    const std::string name = "stage/st_intro_common.bin";
    // The entry is added first, and if that fails the file is not written. A failure returns at
    // once and leaves earlier files and entries in place.
    if (!names.Add(kSampleIntroFile, {name, 0, 255, 0}) ||
        !datakit::WriteFileBytes(gameData / name, SampleIntroBlock())) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", name.c_str());
        return false;
    }
    const std::string background = "cutin/ct_bg.bin";
    if (!names.Add(kSampleCutinBackgroundFile, {background, 0, 255, 0}) ||
        !datakit::WriteFileBytes(gameData / background, SampleCutinBackgroundFile())) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", background.c_str());
        return false;
    }
    const std::string table = "cutin/ct_table00.bin";
    if (!names.Add(kSampleTableCutinFile, {table, 0, 255, 0}) ||
        !datakit::WriteFileBytes(gameData / table, SampleTableCutinFile())) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", table.c_str());
        return false;
    }
    return true;
}

} // namespace sampledata
