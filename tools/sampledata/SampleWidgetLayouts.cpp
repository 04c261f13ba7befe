#include "tools/sampledata/SampleWidgetLayouts.h"

#include <string>

namespace sampledata {
namespace {

using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;

constexpr std::uint16_t kFrames = datakit::kUiStandardMotionFrames;

// The standard tracks, the selection moves 3 and 4 and the select panels' cursor 10.
UiPartSpec WidgetPart(const std::string& name, std::int32_t id, std::initializer_list<const char*> anchors) {
    UiPartSpec part = datakit::UiStandardPart(name, id, nullptr);
    std::size_t a = 0;
    for (const char* anchor : anchors) {
        part.anchors[a++] = anchor;
    }
    part.tracks[3] = {20, 30};
    part.tracks[4] = {10, 20};
    part.tracks[10] = {20, 30};
    return part;
}

UiModelSpec WidgetModel(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                        std::array<float, 4> colour) {
    UiModelSpec model;
    model.name = name;
    model.objects = {{"panel", centre, size, colour}};
    model.joints = {{"text", {centre[0], centre[1], 0.0f}}};
    model.frames = kFrames;
    return model;
}

UiLayoutSpec ScreenLayout(std::vector<UiPartSpec> parts) {
    UiLayoutSpec layout;
    layout.projection = 1;
    layout.eye = {0.0f, 0.0f, 100.0f};
    layout.target = {0.0f, 0.0f, 0.0f};
    // World origin at the screen centre, y up, one unit a layout pixel.
    layout.rect = {-960.0f, 960.0f, 540.0f, -540.0f};
    layout.parts = std::move(parts);
    return layout;
}

// Two and three choices: a frame and its choice rows, each row with five objects (the fifth is the
// mark the panel shows when it opens).
UiLayoutSpec SelectPanels(std::vector<UiModelSpec>& pack) {
    std::vector<UiPartSpec> parts;
    const int choices[2] = {2, 3};
    for (int variant = 0; variant < 2; ++variant) {
        const std::string frame = "cui_select" + std::to_string(variant) + "_frame";
        pack.push_back(WidgetModel(frame, {0.0f, 0.0f},
                                   {700.0f, 110.0f * static_cast<float>(choices[variant]) + 60.0f},
                                   {0.08f, 0.1f, 0.2f, 0.9f}));
        parts.push_back(WidgetPart(frame, -1, {}));
        for (int c = 0; c < choices[variant]; ++c) {
            const std::string name = "cui_select" + std::to_string(variant) + "_choice" + std::to_string(c);
            const float y = 55.0f * static_cast<float>(choices[variant] - 1) - 110.0f * static_cast<float>(c);
            UiModelSpec row = WidgetModel(name, {0.0f, y}, {600.0f, 90.0f}, {0.25f, 0.3f, 0.45f, 1.0f});
            for (int o = 1; o < 5; ++o) {
                row.objects.push_back({"mark" + std::to_string(o), {-270.0f, y}, {20.0f, 20.0f}});
            }
            pack.push_back(row);
            parts.push_back(WidgetPart(name, c, {"text"}));
        }
    }
    return ScreenLayout(parts);
}

UiLayoutSpec TutorialPage(std::vector<UiModelSpec>& pack) {
    UiModelSpec page =
        WidgetModel("cui_tutorial", {0.0f, 0.0f}, {1400.0f, 800.0f}, {0.05f, 0.05f, 0.1f, 0.95f});
    page.objects.push_back({"picture1", {-330.0f, 60.0f}, {600.0f, 400.0f}});
    page.objects.push_back({"picture2", {330.0f, 60.0f}, {600.0f, 400.0f}});
    page.joints = {{"title", {-660.0f, 350.0f, 0.0f}},
                   {"body", {0.0f, -230.0f, 0.0f}},
                   {"close", {660.0f, -350.0f, 0.0f}}};
    page.textureSlots = {"tex", "picture1", "picture2"};
    pack.push_back(page);
    return ScreenLayout({WidgetPart("cui_tutorial", -1, {"title", "body", "close"})});
}

UiLayoutSpec PushButton(std::vector<UiModelSpec>& pack) {
    UiModelSpec prompt =
        WidgetModel("cui_push_button", {0.0f, 0.0f}, {64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    prompt.objects.push_back({"panel_Icon_L", {0.0f, 0.0f}, {72.0f, 72.0f}});
    prompt.textureSlots = {"ic_maru_64", "ic_maru_64_efe"};
    pack.push_back(prompt);
    return ScreenLayout({WidgetPart("cui_push_button", -1, {})});
}

UiLayoutSpec Wallpaper(std::vector<UiModelSpec>& pack) {
    pack.push_back(
        WidgetModel("cui_kabegami0", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.12f, 0.1f, 0.16f, 1.0f}));
    pack.push_back(
        WidgetModel("cui_kabegami1", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.16f, 0.12f, 0.08f, 1.0f}));
    return ScreenLayout({WidgetPart("cui_kabegami0", -1, {}), WidgetPart("cui_kabegami1", -1, {})});
}

// The list board: the titled window, nine rows, the scroll bar and the description window.
UiLayoutSpec ListBoard(std::vector<UiModelSpec>& pack) {
    std::vector<UiPartSpec> parts;
    UiModelSpec window =
        WidgetModel("cui_list_window", {-500.0f, 380.0f}, {600.0f, 80.0f}, {0.1f, 0.1f, 0.2f, 0.9f});
    window.joints.push_back({"joint_window_top", {-500.0f, 380.0f, 0.0f}});
    pack.push_back(window);
    parts.push_back(WidgetPart("cui_list_window", -1, {"text"}));
    for (int row = 0; row < 9; ++row) {
        const std::string name = "cui_list_row" + std::to_string(row);
        UiModelSpec model = WidgetModel(name, {-500.0f, 300.0f - 70.0f * static_cast<float>(row)},
                                        {560.0f, 60.0f}, {0.2f, 0.25f, 0.35f, 1.0f});
        model.joints.push_back(
            {"joint_listbord_top", {-500.0f, 300.0f - 70.0f * static_cast<float>(row), 0.0f}});
        pack.push_back(model);
        parts.push_back(WidgetPart(name, row, {"text"}));
    }
    UiModelSpec bar =
        WidgetModel("cui_list_bar", {-200.0f, 20.0f}, {16.0f, 620.0f}, {0.6f, 0.6f, 0.7f, 1.0f});
    bar.joints.push_back({"j_scbr_g00", {-200.0f, 330.0f, 0.0f}});
    pack.push_back(bar);
    parts.push_back(WidgetPart("cui_list_bar", -1, {}));
    UiModelSpec description =
        WidgetModel("cui_list_description", {200.0f, -380.0f}, {800.0f, 120.0f}, {0.1f, 0.1f, 0.2f, 0.9f});
    description.joints.push_back({"j_wnd_03_top", {200.0f, -380.0f, 0.0f}});
    pack.push_back(description);
    parts.push_back(WidgetPart("cui_list_description", -1, {"text"}));
    return ScreenLayout(parts);
}

// The save-slot list: the header with the title, play time and progress lines, and ten slots (ids 0
// to 9 on parts 1 to 10), each with its label and date.
UiLayoutSpec SaveList(std::vector<UiModelSpec>& pack) {
    UiModelSpec header =
        WidgetModel("cui_save_header", {0.0f, 0.0f}, {1400.0f, 860.0f}, {0.05f, 0.05f, 0.1f, 0.9f});
    header.joints = {{"title", {0.0f, 390.0f, 0.0f}},
                     {"time", {-640.0f, -350.0f, 0.0f}},
                     {"progress", {-640.0f, -395.0f, 0.0f}}};
    pack.push_back(header);
    std::vector<UiPartSpec> parts{WidgetPart("cui_save_header", -1, {"title", "time", "progress"})};
    for (int slot = 0; slot < 10; ++slot) {
        const std::string name = "cui_save_row" + std::to_string(slot);
        const float y = 320.0f - 62.0f * static_cast<float>(slot);
        UiModelSpec row = WidgetModel(name, {0.0f, y}, {1200.0f, 56.0f}, {0.3f, 0.3f, 0.4f, 1.0f});
        row.joints = {{"label", {-560.0f, y, 0.0f}}, {"date", {200.0f, y, 0.0f}}};
        pack.push_back(row);
        parts.push_back(WidgetPart(name, slot, {"label", "date"}));
    }
    return ScreenLayout(parts);
}

} // namespace

void AddWidgetLayouts(std::vector<UiModelSpec>& pack9250, std::vector<UiModelSpec>& pack9255,
                      std::vector<UiModelSpec>& pack9258, std::vector<UiLayoutSpec>& layouts14352,
                      std::vector<UiLayoutSpec>& layouts14369) {
    if (layouts14352.size() > 26) {
        layouts14352[14] = PushButton(pack9250);
        layouts14352[26] = ListBoard(pack9250);
    }
    if (layouts14369.size() > 16) {
        layouts14369[5] = TutorialPage(pack9258);
        layouts14369[10] = SelectPanels(pack9258);
        layouts14369[11] = Wallpaper(pack9258);
        layouts14369[16] = SaveList(pack9255);
    }
}

} // namespace sampledata
