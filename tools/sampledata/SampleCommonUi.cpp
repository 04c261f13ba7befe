#include "tools/sampledata/SampleCommonUi.h"

#include "tools/sampledata/SampleCharaSelect.h"
#include "tools/sampledata/SampleProfile.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleHud.h"
#include "tools/sampledata/SampleOptionUi.h"
#include "tools/sampledata/SampleSchoolUi.h"
#include "tools/sampledata/SampleTitleUi.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include "Ui/ButtonGlyphs.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;
using datakit::UiRootPose;
using datakit::UiScreenLayout;

constexpr std::int32_t kBasePack = 9227;
constexpr std::int32_t kPack9250 = 9250, kPack9255 = 9255, kPack9258 = 9258;
constexpr std::int32_t kLayouts14352 = 14352, kLayouts14369 = 14369;
constexpr std::int32_t kLayoutCount14352 = 28;
constexpr std::int32_t kLayoutCount14369 = 18;
// The boss warning's layout in 14369.
constexpr std::int32_t kBossWarningLayout = 17;

constexpr std::uint16_t kFrames = datakit::kUiStandardMotionFrames;

UiPartSpec Tracked(const std::string& name, std::int32_t id, const char* anchor = "text") {
    return datakit::UiStandardPart(name, id, anchor);
}

// The doors: two halves that slide in from the sides, stay shut (the wait loop) and slide back out.
// Each is a wooden frame round paper panes, so a shut screen reads as doors and not as a blank field.
std::vector<datakit::UiQuadObject> DoorObjects(float sign) {
    const float x = sign * 480.0f;
    constexpr std::array<float, 4> kWood = {0.36f, 0.22f, 0.12f, 1.0f};
    constexpr std::array<float, 4> kPaper = {0.86f, 0.8f, 0.66f, 1.0f};
    constexpr float kFrame = 36.0f, kBar = 14.0f;
    std::vector<datakit::UiQuadObject> objects = {
        {"panel", {x, 0.0f}, {960.0f, 1080.0f}, kWood},
        {"paper", {x, 0.0f}, {960.0f - 2.0f * kFrame, 1080.0f - 2.0f * kFrame}, kPaper}};
    for (int column = 1; column < 4; ++column) {
        const float bx = x - 480.0f + 240.0f * static_cast<float>(column);
        objects.push_back({"bar_v" + std::to_string(column), {bx, 0.0f}, {kBar, 1080.0f}, kWood});
    }
    for (int row = 1; row < 5; ++row) {
        const float by = -540.0f + 216.0f * static_cast<float>(row);
        objects.push_back({"bar_h" + std::to_string(row), {x, by}, {960.0f, kBar}, kWood});
    }
    return objects;
}

void AddDoors(SampleUiFiles& ui) {
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        UiModelSpec door;
        door.name = side == 0 ? "cui_fusuma_l" : "cui_fusuma_r";
        door.objects = DoorObjects(sign);
        door.frames = kFrames;
        door.pose = [sign](std::uint16_t f) {
            UiRootPose pose;
            const float open = f < 10 ? 1.0f - static_cast<float>(f) / 10.0f : 0.0f;
            const float close = f >= 35 ? static_cast<float>(f - 35) / 10.0f : 0.0f;
            pose.translation[0] = sign * 960.0f * (open + close);
            return pose;
        };
        ui.pack9258.push_back(door);
    }
    ui.layouts14369[6] =
        UiScreenLayout({Tracked("cui_fusuma_l", -1, nullptr), Tracked("cui_fusuma_r", -1, nullptr)});
}

// The indicator on the shut doors: a dark plate under the white caption, and the busy mark beside it.
void AddLoading(SampleUiFiles& ui) {
    UiModelSpec loading = UiPanelModel("cui_loading", {640.0f, -470.0f}, {480.0f, 80.0f},
                                       {0.08f, 0.06f, 0.05f, 0.85f}, GrowPose);
    loading.objects.push_back({"mark", {820.0f, -470.0f}, {48.0f, 48.0f}, {0.95f, 0.75f, 0.3f, 1.0f}});
    loading.joints = {{"text", {430.0f, -470.0f, 0.0f}}};
    ui.pack9258.push_back(loading);
    ui.layouts14369[7] = UiScreenLayout({Tracked("cui_loading", -1)});
    UiModelSpec tips =
        UiPanelModel("cui_tips", {0.0f, -300.0f}, {1200.0f, 200.0f}, {0.1f, 0.1f, 0.1f, 0.9f}, GrowPose);
    tips.joints = {{"title", {0.0f, -240.0f, 0.0f}}, {"body", {0.0f, -320.0f, 0.0f}}};
    ui.pack9258.push_back(tips);
    UiPartSpec tipsPart = Tracked("cui_tips", -1, "title");
    tipsPart.anchors[1] = "body";
    ui.layouts14369[8] = UiScreenLayout({tipsPart});
}

// The boss warning: a red band with hazard stripes along its edges across the middle of the shut doors.
// It opens across a second (the group waits on that), then holds until the group comes in.
void AddBossWarning(SampleUiFiles& ui) {
    constexpr std::uint16_t kOpenEnd = 60, kWaitEnd = 70, kCloseEnd = 80;
    UiModelSpec band;
    band.name = "cui_boss_warning";
    band.objects = {{"band", {0.0f, 0.0f}, {1920.0f, 240.0f}, {0.45f, 0.02f, 0.02f, 0.92f}},
                    {"core", {0.0f, 0.0f}, {1920.0f, 150.0f}, {0.85f, 0.08f, 0.06f, 1.0f}}};
    for (int k = 0; k < 16; ++k) {
        const float x = -900.0f + 120.0f * static_cast<float>(k);
        for (const float y : {-105.0f, 105.0f}) {
            const std::string name = "stripe" + std::to_string(k) + (y < 0.0f ? "b" : "t");
            band.objects.push_back({name, {x, y}, {60.0f, 30.0f}, {0.98f, 0.8f, 0.1f, 1.0f}});
        }
    }
    band.frames = kCloseEnd;
    band.pose = [](std::uint16_t f) {
        UiRootPose pose;
        // The band sweeps in from the left, then stands; the close folds it to its middle line.
        const float in = f < 12 ? static_cast<float>(f) / 12.0f : 1.0f;
        pose.translation[0] = -1920.0f * (1.0f - in);
        constexpr float kCloseFrames = kCloseEnd - kWaitEnd;
        pose.scale[1] = f >= kWaitEnd ? static_cast<float>(kCloseEnd - f) / kCloseFrames : 1.0f;
        return pose;
    };
    ui.pack9258.push_back(band);
    UiPartSpec part = Tracked(band.name, -1, nullptr);
    part.tracks[0] = {0, kOpenEnd};
    part.tracks[1] = {kOpenEnd, kWaitEnd};
    part.tracks[2] = part.tracks[5] = {-1, -1};
    part.tracks[6] = {kWaitEnd, kCloseEnd};
    ui.layouts14369[static_cast<std::size_t>(kBossWarningLayout)] = UiScreenLayout({part});
}

// The message window: part 0 the frame (its corners on "joint_window_top", which the text grows) and
// the body, parts 1 and 2 the yes and no buttons, part 3 the single button.
void AddMessageWindow(SampleUiFiles& ui) {
    UiModelSpec window;
    window.name = "cui_msg_window";
    // The body's three anchors: left and right at the top, and the centre.
    window.joints = {{"joint_window_top", {0.0f, 0.0f, 0.0f}},
                     {"text_l", {-270.0f, 90.0f, 0.0f}},
                     {"text_r", {270.0f, 90.0f, 0.0f}},
                     {"text", {0.0f, 30.0f, 0.0f}}};
    window.objects = {{"panel", {0.0f, 0.0f}, {600.0f, 240.0f}, {0.1f, 0.15f, 0.45f, 1.0f}, 1}};
    window.frames = kFrames;
    window.pose = GrowPose;
    ui.pack9258.push_back(window);
    const char* buttons[3] = {"cui_msg_yes", "cui_msg_no", "cui_msg_one"};
    const float xs[3] = {-140.0f, 140.0f, 0.0f};
    for (int b = 0; b < 3; ++b) {
        UiModelSpec button;
        button.name = buttons[b];
        // The plate is drawn plain; only the icon takes the glyph picture. It is dark: the labels are
        // white with a black edge and a grey shadow, which a pale plate doubles to the eye.
        button.objects = {
            {"panel", {xs[b], -80.0f}, {200.0f, 50.0f}, {0.2f, 0.24f, 0.4f, 1.0f}},
            {"panel_Icon_L", {xs[b] - 70.0f, -80.0f}, {40.0f, 40.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0, 1}};
        button.joints = {{"text", {xs[b] + 15.0f, -80.0f, 0.0f}}};
        button.textureSlots = {"tex", "ic_maru_64"};
        button.frames = kFrames;
        button.pose = GrowPose;
        ui.pack9258.push_back(button);
    }
    UiPartSpec body = Tracked("cui_msg_window", -1, "text_l");
    body.anchors[1] = "text_r";
    body.anchors[2] = "text";
    ui.layouts14369[9] = UiScreenLayout(
        {body, Tracked("cui_msg_yes", -1), Tracked("cui_msg_no", -1), Tracked("cui_msg_one", -1)});
}

// The window title at the top left, the guide bars at the top right and the help line along the
// bottom. Each box and its text anchor come from one rectangle, so the text starts and ends inside it
// whatever the alignment its widget prints with.
struct GuideBox {
    std::array<float, 2> centre;
    std::array<float, 2> size;
};
constexpr GuideBox kTitleBox = {{-640.0f, 488.0f}, {560.0f, 72.0f}};
constexpr GuideBox kHowToBox = {{330.0f, 496.0f}, {1140.0f, 56.0f}};
constexpr GuideBox kHelpBox = {{0.0f, -480.0f}, {1400.0f, 50.0f}};
constexpr float kGuideMargin = 24.0f;
// The guide bar prints right-aligned, moved this far right for English and French.
constexpr float kGuideLatinShift = 64.0f;
// The window title prints at its anchor's scale: the part's root stands at this scale and the model is
// drawn at its inverse, so the box keeps its size and the title is printed twice the font's size.
constexpr float kTitleScale = 2.0f;

UiModelSpec GuideModel(const std::string& name, const GuideBox& box, float anchorX, float scale) {
    const std::array<float, 2> centre = {box.centre[0] / scale, box.centre[1] / scale};
    const std::array<float, 2> size = {box.size[0] / scale, box.size[1] / scale};
    UiModelSpec model = UiPanelModel(name, centre, size, {0.2f, 0.3f, 0.25f, 0.9f}, [scale](std::uint16_t f) {
        UiRootPose pose = GrowPose(f);
        pose.scale = {pose.scale[0] * scale, pose.scale[1] * scale};
        return pose;
    });
    model.joints = {{"text", {anchorX / scale, centre[1], 0.0f}}};
    return model;
}

float LeftOf(const GuideBox& box) {
    return box.centre[0] - box.size[0] / 2.0f + kGuideMargin;
}

void AddGuideLines(SampleUiFiles& ui) {
    const float howToAnchor =
        kHowToBox.centre[0] + kHowToBox.size[0] / 2.0f - kGuideMargin - kGuideLatinShift;
    const struct {
        std::int32_t layout;
        UiModelSpec model;
    } lines[] = {{1, GuideModel("cui_window_title", kTitleBox, LeftOf(kTitleBox), kTitleScale)},
                 {2, GuideModel("cui_howto1", kHowToBox, howToAnchor, 1.0f)},
                 {3, GuideModel("cui_howto2", kHowToBox, howToAnchor, 1.0f)},
                 {4, GuideModel("cui_help", kHelpBox, LeftOf(kHelpBox), 1.0f)}};
    for (const auto& line : lines) {
        ui.pack9258.push_back(line.model);
        ui.layouts14369[static_cast<std::size_t>(line.layout)] =
            UiScreenLayout({Tracked(line.model.name, -1)});
    }
}

SampleUiFiles MakeUiFiles() {
    SampleUiFiles ui;
    ui.layouts14352.resize(kLayoutCount14352);
    ui.layouts14369.resize(kLayoutCount14369);
    // Every other layout: one plain panel with a text anchor, until its widget asks for more.
    for (std::int32_t k = 0; k < kLayoutCount14352; ++k) {
        const std::string name = "cui_a" + std::to_string(k);
        const bool wipe = k == 21 || k == 22;
        ui.pack9250.push_back(
            wipe ? UiPanelModel(name, {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, GrowPose)
                 : UiPanelModel(name, {0.0f, -400.0f + 20.0f * static_cast<float>(k % 8)}, {400.0f, 50.0f},
                                {0.2f, 0.25f, 0.3f, 0.9f}, GrowPose));
        ui.layouts14352[static_cast<std::size_t>(k)] = UiScreenLayout({Tracked(name, -1)});
    }
    for (std::int32_t k = 0; k < kLayoutCount14369; ++k) {
        if ((k >= 1 && k <= 4) || k == kBossWarningLayout) {
            continue; // the guide lines and the warning, below
        }
        const std::string name = "cui_b" + std::to_string(k);
        UiModelSpec panel =
            UiPanelModel(name, {0.0f, 420.0f}, {600.0f, 60.0f}, {0.2f, 0.3f, 0.25f, 0.9f}, GrowPose);
        (k == 12 ? ui.pack9255 : ui.pack9258).push_back(panel);
        ui.layouts14369[static_cast<std::size_t>(k)] = UiScreenLayout({Tracked(name, -1)});
    }
    AddGuideLines(ui);
    AddDoors(ui);
    AddLoading(ui);
    AddMessageWindow(ui);
    AddBossWarning(ui);
    AddWidgetLayouts(ui.pack9250, ui.pack9255, ui.pack9258, ui.layouts14352, ui.layouts14369);
    AddTitleInformationModels(ui.pack9255);
    AddSchoolSelectModels(ui.pack9255);
    AddHubMenuModels(ui.pack9255);
    AddCharaSelectModels(ui.pack9255);
    AddPauseMenuModels(ui.pack9255);
    AddProfileModels(ui.pack9255);
    AddOptionModels(ui.pack9258);
    return ui;
}

// The resident base pack: the root model every layout hangs its root parts on.
Bytes BasePack() {
    UiModelSpec base;
    base.name = "cui_base";
    base.objects = {};
    base.joints = {{"center", {0.0f, 0.0f, 0.0f}}};
    base.frames = kFrames;
    return datakit::UiModelPack({base});
}

} // namespace

const SampleUiFiles& SampleUiFileSpecs() {
    static const SampleUiFiles files = MakeUiFiles();
    return files;
}

std::optional<Bytes> SampleCommonUiBlock(std::int32_t id) {
    switch (id) {
    case kBasePack:
        return BasePack();
    case kPack9250:
        return datakit::UiModelPack(SampleUiFileSpecs().pack9250);
    case kPack9255:
        return datakit::UiModelPack(SampleUiFileSpecs().pack9255);
    case kPack9258:
        return datakit::UiModelPack(SampleUiFileSpecs().pack9258);
    case kLayouts14352:
        return datakit::RawBlock(datakit::UiLayoutData(SampleUiFileSpecs().layouts14352));
    case kLayouts14369:
        return datakit::RawBlock(datakit::UiLayoutData(SampleUiFileSpecs().layouts14369));
    default:
        return std::nullopt;
    }
}

std::optional<Bytes> SampleCommonUiLanguageBlock(std::int32_t id, const std::string& code) {
    if (id != kPack9258) {
        return std::nullopt;
    }
    std::vector<UiModelSpec> pack = SampleUiFileSpecs().pack9258;
    pack.push_back(
        UiPanelModel(kSampleLanguagePlate + code, {0.0f, 0.0f}, {8.0f, 8.0f}, {0.0f, 0.0f, 0.0f, 0.0f}));
    return datakit::UiModelPack(pack);
}

// The button glyphs: one 32 x 32 picture each. The decide glyphs are a green disc and the cancel glyphs
// a red cross, so two answer buttons never look alike; the keyboard's pair sits in a key cap; the
// others are rings whose shade tells them apart.
void AddButtonGlyphs(std::vector<std::string>& names, std::vector<Bytes>& images) {
    constexpr std::uint32_t kSize = 32;
    for (int g = 0; g < kButtonGlyphCount; ++g) {
        // Glyph 1 (and its mapped pictures 27 and 29) is the decide button, 0 the cancel button.
        const bool decide = g == 1 || g == 13 || g == 27 || g == 29;
        const bool cancel = g == 0 || g == 12 || g == 26 || g == 28;
        const bool key = g == 28 || g == 29;
        std::vector<std::uint8_t> texels(kSize * kSize * 4, 0);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float edge = std::max(std::fabs(dx), std::fabs(dy));
                std::uint8_t* t = &texels[(y * kSize + x) * 4];
                const bool cap = key && edge > 13.0f && edge < 15.5f;
                const float inner = key ? 0.7f : 1.0f;
                bool ink = false;
                if (decide) {
                    ink = r < 11.0f * inner;
                    t[0] = 40, t[1] = 210, t[2] = 80;
                } else if (cancel) {
                    ink = std::fabs(std::fabs(dx) - std::fabs(dy)) < 3.5f && edge < 12.0f * inner;
                    t[0] = 230, t[1] = 60, t[2] = 50;
                } else {
                    ink = r < 15.0f && r > 9.0f;
                    t[0] = static_cast<std::uint8_t>(40 + 7 * g);
                    t[1] = 200;
                    t[2] = static_cast<std::uint8_t>(255 - 7 * g);
                }
                if (cap) {
                    t[0] = t[1] = t[2] = 235;
                }
                t[3] = ink || cap ? 255 : 0;
            }
        }
        names.emplace_back(kButtonGlyphNames[static_cast<std::size_t>(g)]);
        images.push_back(datakit::DdsFileBytes(datakit::RgbaDds(kSize, kSize, std::move(texels))));
    }
}

} // namespace sampledata
