#include "tools/sampledata/SampleSchoolUi.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;
using datakit::UiRootPose;

constexpr std::int32_t kLayoutFile = 14359;
constexpr std::int32_t kDemoPack = 9260;
constexpr std::int32_t kDemoLayoutFile = 14372;
constexpr std::int32_t kSlots = 24;

// The six places from left to right; the outer two stand just off the screen.
constexpr float kPlaceX[6] = {-1200.0f, -720.0f, -240.0f, 240.0f, 720.0f, 1200.0f};
constexpr float kPlaceY = 20.0f;
constexpr float kPanelWidth = 360.0f, kPanelHeight = 460.0f;
constexpr float kArrowX = 900.0f;
constexpr float kArrowWidth = 60.0f, kArrowHeight = 120.0f;

// Panel scale at a side place, in the middle and selected.
constexpr float kSide = 0.7f, kMiddle = 0.85f, kSelected = 1.0f;
// The panel motion: eight 10-frame tracks. 0 side, 2 middle and 4 selected hold; 1 side to middle,
// 3 select, 5 deselect, 6 middle to side, 7 side to selected.
constexpr std::uint16_t kPanelFrames = 80;
constexpr float kPanelScaleAt[9] = {kSide,     kSide,   kMiddle, kMiddle,  kSelected,
                                    kSelected, kMiddle, kSide,   kSelected};

UiRootPose PanelPose(std::uint16_t f) {
    const std::size_t track = std::min<std::size_t>(f / 10, 7);
    const float t = static_cast<float>(f - 10 * track) / 10.0f;
    const float s = kPanelScaleAt[track] + (kPanelScaleAt[track + 1] - kPanelScaleAt[track]) * t;
    UiRootPose pose;
    pose.scale = {s, s};
    return pose;
}

// The frame rises in from below the screen while opening and sinks away while closing (the standard
// tracks). It slides rather than shrinks: the panels hang on its joints, and their texts must leave
// with them instead of gathering at the frame's centre.
constexpr float kFrameTravel = 1100.0f;
UiRootPose FramePose(std::uint16_t f) {
    const float away = f < 10    ? static_cast<float>(10 - f) / 10.0f
                       : f >= 35 ? static_cast<float>(f - 35) / 10.0f
                                 : 0.0f;
    UiRootPose pose;
    pose.translation[1] = -kFrameTravel * away;
    return pose;
}

// The turning frame slides one place: idle 0-10, backward (to the right) 10-30, forward 31-51.
constexpr std::uint16_t kTurnFrames = 51;
UiRootPose TurnPose(std::uint16_t f) {
    const float step = kPlaceX[3] - kPlaceX[2];
    UiRootPose pose;
    if (f > 10 && f <= 30) {
        pose.translation[0] = step * static_cast<float>(f - 10) / 20.0f;
    } else if (f > 31) {
        pose.translation[0] = -step * static_cast<float>(f - 31) / 20.0f;
    }
    return pose;
}

constexpr std::array<std::array<float, 4>, 4> kSchoolColours = {{{0.55f, 0.12f, 0.18f, 1.0f},
                                                                 {0.14f, 0.24f, 0.58f, 1.0f},
                                                                 {0.12f, 0.46f, 0.28f, 1.0f},
                                                                 {0.62f, 0.42f, 0.08f, 1.0f}}};

// A panel about (x, 0): the body, a darker band under the name, the school's marks and the three text
// joints. Only the middle pair prints its texts, so the marks (one for school 0, two for school 1 ...)
// tell the side panels apart.
UiModelSpec Panel(const std::string& name, float x, std::size_t school) {
    const std::array<float, 4>& colour = kSchoolColours[school];
    UiModelSpec model;
    model.name = name;
    const std::array<float, 4> band = {colour[0] * 0.5f, colour[1] * 0.5f, colour[2] * 0.5f, 1.0f};
    model.objects = {{"panel", {x, 0.0f}, {kPanelWidth, kPanelHeight}, colour},
                     {"band", {x, 160.0f}, {kPanelWidth - 20.0f, 80.0f}, band}};
    constexpr float kMark = 30.0f, kMarkStep = 48.0f;
    const float first = x - kMarkStep * static_cast<float>(school) / 2.0f;
    for (std::size_t m = 0; m <= school; ++m) {
        model.objects.push_back({"mark" + std::to_string(m),
                                 {first + kMarkStep * static_cast<float>(m), -200.0f},
                                 {kMark, kMark},
                                 {0.95f, 0.92f, 0.8f, 1.0f}});
    }
    model.joints = {{"text_name", {x, 160.0f, 0.0f}},
                    {"text_progress", {x, -40.0f, 0.0f}},
                    {"text_label", {x, -120.0f, 0.0f}}};
    model.frames = kPanelFrames;
    model.pose = PanelPose;
    return model;
}

UiModelSpec PlaceFrame(const std::string& name, std::uint16_t frames, UiRootPose (*pose)(std::uint16_t)) {
    UiModelSpec model;
    model.name = name;
    const std::array<float, 4> arrow = {0.95f, 0.95f, 1.0f, 1.0f};
    model.objects = {{"arrow_L", {-kArrowX, kPlaceY}, {kArrowWidth, kArrowHeight}, arrow},
                     {"arrow_R", {kArrowX, kPlaceY}, {kArrowWidth, kArrowHeight}, arrow}};
    for (int p = 0; p < 6; ++p) {
        char joint[16];
        std::snprintf(joint, sizeof(joint), "j_Story%02d", p);
        model.joints.push_back({joint, {kPlaceX[p], kPlaceY, 0.0f}});
    }
    model.frames = frames;
    model.pose = pose;
    return model;
}

UiLayoutSpec ScreenLayout(std::vector<UiPartSpec> parts) {
    UiLayoutSpec layout;
    // World origin at the screen centre, y up, one unit a layout pixel.
    layout.rect = {-960.0f, 960.0f, 540.0f, -540.0f};
    layout.parts = std::move(parts);
    return layout;
}

UiPartSpec PanelPart(const std::string& name) {
    UiPartSpec part;
    part.name = name;
    part.anchors = {"text_name", "text_progress", "text_label"};
    for (std::size_t t = 0; t < 8; ++t) {
        part.tracks[t] = {static_cast<std::int16_t>(10 * t), static_cast<std::int16_t>(10 * t + 10)};
    }
    part.kind = 3;
    return part;
}

UiLayoutSpec SchoolSelectLayout() {
    std::vector<UiPartSpec> parts = {PanelPart("school_pair_0"), PanelPart("school_pair_1")};
    for (int k = 0; k < kSlots; ++k) {
        UiPartSpec slot = PanelPart("school_panel_" + std::to_string(k % 4));
        slot.parent = 26;
        slot.attachJoint = "j_Story00";
        parts.push_back(slot);
    }
    UiPartSpec frame;
    frame.name = "school_frame";
    frame.tracks[0] = {0, 10};
    frame.tracks[1] = {10, 20};
    frame.tracks[6] = {35, static_cast<std::int16_t>(datakit::kUiStandardMotionFrames)};
    frame.kind = 3;
    UiPartSpec turn;
    turn.name = "school_turn";
    turn.tracks[1] = {0, 10};
    turn.tracks[3] = {10, 30};
    turn.tracks[4] = {31, static_cast<std::int16_t>(kTurnFrames)};
    turn.kind = 3;
    parts.push_back(frame);
    parts.push_back(turn);
    return ScreenLayout(parts);
}

// The start demo of a school is its part's close track: the emblem grows in, holds, then rises away.
constexpr std::uint16_t kDemoFrames = 180;
UiRootPose DemoPose(std::uint16_t f) {
    UiRootPose pose;
    const float grow = std::min(1.0f, 0.3f + 0.7f * static_cast<float>(f) / 30.0f);
    pose.scale = {grow, grow};
    if (f > 150) {
        const float t = static_cast<float>(f - 150) / 30.0f;
        pose.translation[1] = 700.0f * t;
    }
    return pose;
}

std::vector<UiModelSpec> DemoModels() {
    std::vector<UiModelSpec> models;
    for (std::size_t s = 0; s < kSchoolColours.size(); ++s) {
        const std::array<float, 4>& colour = kSchoolColours[s];
        UiModelSpec model;
        model.name = "demo_school_" + std::to_string(s);
        model.objects = {{"stripe",
                          {0.0f, 0.0f},
                          {1920.0f, 160.0f},
                          {colour[0] * 0.5f, colour[1] * 0.5f, colour[2] * 0.5f, 1.0f}},
                         {"emblem", {0.0f, 0.0f}, {560.0f, 560.0f}, colour}};
        model.frames = kDemoFrames;
        model.pose = DemoPose;
        models.push_back(model);
    }
    return models;
}

UiLayoutSpec DemoLayout() {
    std::vector<UiPartSpec> parts;
    for (int s = 0; s < 4; ++s) {
        UiPartSpec part;
        part.name = "demo_school_" + std::to_string(s);
        part.tracks[6] = {0, static_cast<std::int16_t>(kDemoFrames)};
        part.kind = 3;
        parts.push_back(part);
    }
    return ScreenLayout(parts);
}

datakit::PointerAreaSpec AreaAbout(float x, float y, float width, float height) {
    // Layout pixels have their origin at the top left, y down.
    return datakit::PointerRect(960.0f + x - width / 2.0f, 540.0f - y - height / 2.0f, width, height);
}

} // namespace

void AddSchoolSelectModels(std::vector<UiModelSpec>& pack9255) {
    // The pair's panels stand where the carousel's middle pair stands, so one set of areas serves both.
    pack9255.push_back(Panel("school_pair_0", kPlaceX[2], 0));
    pack9255.push_back(Panel("school_pair_1", kPlaceX[3], 1));
    for (std::size_t s = 0; s < kSchoolColours.size(); ++s) {
        pack9255.push_back(Panel("school_panel_" + std::to_string(s), 0.0f, s));
    }
    pack9255.push_back(PlaceFrame("school_frame", datakit::kUiStandardMotionFrames, FramePose));
    pack9255.push_back(PlaceFrame("school_turn", kTurnFrames, TurnPose));
}

std::optional<Bytes> SampleSchoolUiBlock(std::int32_t id) {
    switch (id) {
    case kLayoutFile:
        return datakit::RawBlock(datakit::UiLayoutData({SchoolSelectLayout()}));
    case kDemoPack:
        return datakit::UiModelPack(DemoModels());
    case kDemoLayoutFile:
        return datakit::RawBlock(datakit::UiLayoutData({DemoLayout()}));
    default:
        return std::nullopt;
    }
}

std::vector<datakit::PointerAreaSpec> SchoolSelectHitAreas() {
    return {AreaAbout(kPlaceX[2], kPlaceY, kPanelWidth, kPanelHeight),
            AreaAbout(kPlaceX[3], kPlaceY, kPanelWidth, kPanelHeight),
            AreaAbout(-kArrowX, kPlaceY, kArrowWidth, kArrowHeight),
            AreaAbout(kArrowX, kPlaceY, kArrowWidth, kArrowHeight)};
}

bool WriteSampleSchoolUi(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    return WriteSampleUiFiles(gameData, names, {kLayoutFile, kDemoPack, kDemoLayoutFile},
                              &SampleSchoolUiBlock, "school screen file");
}

} // namespace sampledata
