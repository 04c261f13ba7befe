/*
 * Builds the sample UI models and the layouts that show them, then writes sample files and
 * pictures. A builder such as ListBoard appends its models to a pack and returns a layout whose
 * parts carry the same names as those models, so a name has to change in both places. Rows that
 * can be chosen get ids from 0 up, and other parts get -1. AddWidgetLayouts runs the builders and
 * stores their results at fixed indices. GrowPose and ListRowPose animate the rows over the same
 * frame ranges that WidgetPart puts on the tracks.
 */
#include "tools/sampledata/SampleWidgetLayouts.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstdio>
#include <string>

namespace sampledata {
namespace {

using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;
using datakit::UiRootPose;
using datakit::UiScreenLayout;

// The length UiPanelModel gives its models. GrowPose and the tracks in WidgetPart use literal
// frame numbers, so a change to the standard length has to be carried into both.
constexpr std::uint16_t kFrames = datakit::kUiStandardMotionFrames;
// The standard selected loop, and how far a selected row stands out to the right of its column.
constexpr std::uint16_t kSelectedTrack[2] = {20, 30};
// In layout units, and small enough for the select frames: a SelectPanels row reaches 300 right of
// the centre, so 348 when shifted, inside the frame's edge at 350. BigSelectPanel's rows reach 448
// against 450.
constexpr float kSelectedShift = 48.0f;

// The standard tracks, the selection moves 3 and 4 and the select panels' cursor 10.
UiPartSpec WidgetPart(const std::string& name, std::int32_t id, std::initializer_list<const char*> anchors) {
    UiPartSpec part = datakit::UiStandardPart(name, id, nullptr);
    std::size_t a = 0;
    // Anchors fill from index 0 in list order. The list has to fit part.anchors; the longest one
    // passed here has three names.
    for (const char* anchor : anchors) {
        part.anchors[a++] = anchor;
    }
    // These overwrite whatever the standard part holds in the same places. Tracks 3 and 10 cover
    // exactly the frames of kSelectedTrack, so a row posed by ListRowPose stays shifted through
    // both. On track 4 the shift appears only at its end frame, 20.
    part.tracks[3] = {20, 30};
    part.tracks[4] = {10, 20};
    part.tracks[10] = {20, 30};
    return part;
}

// Two and three choices: a frame and its choice rows, each row with five objects (the fifth is the
// mark the panel shows when it opens).
UiLayoutSpec SelectPanels(std::vector<UiModelSpec>& pack) {
    std::vector<UiPartSpec> parts;
    const int choices[2] = {2, 3};
    for (int variant = 0; variant < 2; ++variant) {
        const std::string frame = "cui_select" + std::to_string(variant) + "_frame";
        // The height is 110 for each choice plus 60 of border: 280 for two choices, 390 for three.
        pack.push_back(UiPanelModel(frame, {0.0f, 0.0f},
                                    {700.0f, 110.0f * static_cast<float>(choices[variant]) + 60.0f},
                                    {0.08f, 0.1f, 0.2f, 0.9f}));
        parts.push_back(WidgetPart(frame, -1, {}));
        for (int c = 0; c < choices[variant]; ++c) {
            const std::string name = "cui_select" + std::to_string(variant) + "_choice" + std::to_string(c);
            // Centres the column on y 0 whatever the count: two choices land at 55 and -55, three
            // at 110, 0 and -110. Rows are 90 high, which leaves 20 between them.
            const float y = 55.0f * static_cast<float>(choices[variant] - 1) - 110.0f * static_cast<float>(c);
            UiModelSpec row =
                UiPanelModel(name, {0.0f, y}, {600.0f, 90.0f}, {0.25f, 0.3f, 0.45f, 1.0f}, ListRowPose);
            // Starts at 1 because UiPanelModel has already made object 0, the "panel". The marks
            // use the same coordinates as the row's centre, not offsets from it, so they need y as
            // well.
            for (int o = 1; o < 5; ++o) {
                row.objects.push_back({"mark" + std::to_string(o), {-270.0f, y}, {20.0f, 20.0f}});
            }
            pack.push_back(row);
            // Ids restart at 0 in each variant while parts run on: the first frame is part 0 with
            // rows 1 and 2, the second frame is part 3 with rows 4 to 6.
            parts.push_back(WidgetPart(name, c, {"text"}));
        }
    }
    return UiScreenLayout(parts);
}

UiLayoutSpec TutorialPage(std::vector<UiModelSpec>& pack) {
    UiModelSpec page =
        UiPanelModel("cui_tutorial", {0.0f, 0.0f}, {1400.0f, 800.0f}, {0.05f, 0.05f, 0.1f, 0.95f});
    // The last number of each picture matches the place of its name in textureSlots below, counted
    // from 0, so reordering the slots means changing these numbers too.
    page.objects.push_back({"picture1", {-330.0f, 60.0f}, {600.0f, 400.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0, 1});
    page.objects.push_back({"picture2", {330.0f, 60.0f}, {600.0f, 400.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0, 2});
    // Assigning, not appending, drops the "text" joint that UiPanelModel made. The three names are
    // the anchors given to the part below and must stay the same as those.
    page.joints = {{"title", {-660.0f, 350.0f, 0.0f}},
                   {"body", {0.0f, -230.0f, 0.0f}},
                   {"close", {660.0f, -350.0f, 0.0f}}};
    page.textureSlots = {"tex", "picture1", "picture2"};
    pack.push_back(page);
    return UiScreenLayout({WidgetPart("cui_tutorial", -1, {"title", "body", "close"})});
}

UiLayoutSpec PushButton(std::vector<UiModelSpec>& pack) {
    UiModelSpec prompt =
        UiPanelModel("cui_push_button", {0.0f, 0.0f}, {64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    prompt.objects.push_back({"panel_Icon_L", {0.0f, 0.0f}, {72.0f, 72.0f}});
    prompt.textureSlots = {"ic_maru_64", "ic_maru_64_efe"};
    pack.push_back(prompt);
    return UiScreenLayout({WidgetPart("cui_push_button", -1, {})});
}

UiLayoutSpec Wallpaper(std::vector<UiModelSpec>& pack) {
    // Both kinds cover the full 1920 x 1080 screen from the same centre and differ only in name
    // and shade. They are two parts of one layout, with kind 0 first.
    pack.push_back(
        UiPanelModel("cui_kabegami0", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.12f, 0.1f, 0.16f, 1.0f}));
    pack.push_back(
        UiPanelModel("cui_kabegami1", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.16f, 0.12f, 0.08f, 1.0f}));
    return UiScreenLayout({WidgetPart("cui_kabegami0", -1, {}), WidgetPart("cui_kabegami1", -1, {})});
}

// The list board: the titled window, nine rows, the scroll bar and the description window.
UiLayoutSpec ListBoard(std::vector<UiModelSpec>& pack) {
    std::vector<UiPartSpec> parts;
    UiModelSpec window =
        UiPanelModel("cui_list_window", {-500.0f, 380.0f}, {600.0f, 80.0f}, {0.1f, 0.1f, 0.2f, 0.9f});
    window.joints.push_back({"joint_window_top", {-500.0f, 380.0f, 0.0f}});
    pack.push_back(window);
    parts.push_back(WidgetPart("cui_list_window", -1, {"text"}));
    for (int row = 0; row < 9; ++row) {
        const std::string name = "cui_list_row" + std::to_string(row);
        // Row centres run from 300 down to -260 in steps of 70. At 60 high, the column reaches
        // from 330 to -290.
        UiModelSpec model = UiPanelModel(name, {-500.0f, 300.0f - 70.0f * static_cast<float>(row)},
                                         {560.0f, 60.0f}, {0.2f, 0.25f, 0.35f, 1.0f}, ListRowPose);
        // This joint repeats the row's centre, so a change to the spacing above has to be made
        // here too.
        model.joints.push_back(
            {"joint_listbord_top", {-500.0f, 300.0f - 70.0f * static_cast<float>(row), 0.0f}});
        pack.push_back(model);
        parts.push_back(WidgetPart(name, row, {"text"}));
    }
    // Centre 20 and height 620 make the bar span 330 to -290, exactly the height of the nine rows.
    // Its joint sits on the top edge, at 330.
    UiModelSpec bar =
        UiPanelModel("cui_list_bar", {-200.0f, 20.0f}, {16.0f, 620.0f}, {0.6f, 0.6f, 0.7f, 1.0f});
    bar.joints.push_back({"j_scbr_g00", {-200.0f, 330.0f, 0.0f}});
    pack.push_back(bar);
    parts.push_back(WidgetPart("cui_list_bar", -1, {}));
    UiModelSpec description =
        UiPanelModel("cui_list_description", {200.0f, -380.0f}, {800.0f, 120.0f}, {0.1f, 0.1f, 0.2f, 0.9f});
    description.joints.push_back({"j_wnd_03_top", {200.0f, -380.0f, 0.0f}});
    pack.push_back(description);
    parts.push_back(WidgetPart("cui_list_description", -1, {"text"}));
    return UiScreenLayout(parts);
}

// The save-slot list: the header with the title, play time and progress lines, and ten slots (ids 0
// to 9 on parts 1 to 10), each with its label and date.
UiLayoutSpec SaveList(std::vector<UiModelSpec>& pack) {
    UiModelSpec header =
        UiPanelModel("cui_save_header", {0.0f, 0.0f}, {1400.0f, 860.0f}, {0.05f, 0.05f, 0.1f, 0.9f});
    // Replaces the default "text" joint, since the part anchors its three lines by these names
    // instead.
    header.joints = {{"title", {0.0f, 390.0f, 0.0f}},
                     {"time", {-640.0f, -350.0f, 0.0f}},
                     {"progress", {-640.0f, -395.0f, 0.0f}}};
    pack.push_back(header);
    // The header has to be the first part: it is what puts slot n on part n + 1.
    std::vector<UiPartSpec> parts{WidgetPart("cui_save_header", -1, {"title", "time", "progress"})};
    for (int slot = 0; slot < 10; ++slot) {
        const std::string name = "cui_save_row" + std::to_string(slot);
        // Slot 0 is centred at 320 and slot 9 at -238. The last row ends at -266, clear of the
        // header's time line at -350.
        const float y = 320.0f - 62.0f * static_cast<float>(slot);
        UiModelSpec row =
            UiPanelModel(name, {0.0f, y}, {1200.0f, 56.0f}, {0.3f, 0.3f, 0.4f, 1.0f}, ListRowPose);
        // Both joints take the row's y, because joint positions are not relative to the panel.
        // They replace "text", which this part does not anchor.
        row.joints = {{"label", {-560.0f, y, 0.0f}}, {"date", {200.0f, y, 0.0f}}};
        pack.push_back(row);
        parts.push_back(WidgetPart(name, slot, {"label", "date"}));
    }
    return UiScreenLayout(parts);
}

// The titled button (its title on object "j_wdn_title_button_R") and the arrow, both drawn about the
// joint they are attached to; the two buttons and the two arrows differ in shade and side.
UiLayoutSpec Button(std::vector<UiModelSpec>& pack, int which) {
    const std::string name = "cui_button" + std::to_string(which);
    UiModelSpec button =
        UiPanelModel(name, {0.0f, 0.0f}, {240.0f, 64.0f},
                     which == 0 ? std::array{0.7f, 0.5f, 0.2f, 1.0f} : std::array{0.3f, 0.5f, 0.7f, 1.0f});
    // Spans x 122 to 178, so it begins just past the plate's right edge at 120.
    button.objects.push_back({"j_wdn_title_button_R", {150.0f, 0.0f}, {56.0f, 48.0f}});
    pack.push_back(button);
    return UiScreenLayout({WidgetPart(name, -1, {"text"})});
}

UiLayoutSpec Arrow(std::vector<UiModelSpec>& pack, int which) {
    const std::string name = "cui_arrow" + std::to_string(which);
    // Mirrors the tip: arrow 0 has it on the left, arrow 1 on the right. It covers 24 to 40 from
    // the centre, starting where the 48-wide panel ends.
    const float side = which == 0 ? -1.0f : 1.0f;
    UiModelSpec arrow = UiPanelModel(name, {0.0f, 0.0f}, {48.0f, 48.0f}, {0.9f, 0.9f, 0.9f, 1.0f});
    arrow.objects.push_back({"tip", {side * 32.0f, 0.0f}, {16.0f, 24.0f}});
    pack.push_back(arrow);
    return UiScreenLayout({WidgetPart(name, -1, {})});
}

// The difficulty marker: its plate, the mark behind the attached prompt (object 1) and the prompt's
// joint.
UiLayoutSpec DifficultyMarker(std::vector<UiModelSpec>& pack) {
    UiModelSpec marker = UiPanelModel("cui_diff", {0.0f, 0.0f}, {360.0f, 80.0f}, {0.2f, 0.15f, 0.3f, 0.9f});
    // Pushed straight after the "panel" object so that it becomes object 1. The joint below shares
    // its position, which keeps the attached prompt over the mark.
    marker.objects.push_back({"mark", {150.0f, 0.0f}, {48.0f, 48.0f}});
    marker.joints.push_back({"j_push_btn_bind", {150.0f, 0.0f, 0.0f}});
    pack.push_back(marker);
    return UiScreenLayout({WidgetPart("cui_diff", -1, {"text"})});
}

// The level-up call: the call plate and, on the second part, the number's two picture slots and its
// "dani00" mark.
UiLayoutSpec LevelUpCall(std::vector<UiModelSpec>& pack) {
    pack.push_back(UiPanelModel("cui_levelup", {0.0f, 0.0f}, {320.0f, 80.0f}, {0.8f, 0.7f, 0.2f, 1.0f}));
    UiModelSpec number =
        UiPanelModel("cui_levelup_num", {0.0f, -70.0f}, {120.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    number.objects.push_back({"dani00", {80.0f, -70.0f}, {40.0f, 40.0f}});
    number.textureSlots = {"aui_tex_comb_num0", "aui_tex_comb_num1"};
    pack.push_back(number);
    return UiScreenLayout({WidgetPart("cui_levelup", -1, {}), WidgetPart("cui_levelup_num", -1, {})});
}

// A column of `rows` rows (ids 0 up) below a titled frame; `top` is the first row's centre.
void ListRows(std::vector<UiModelSpec>& pack, std::vector<UiPartSpec>& parts, const std::string& prefix,
              int rows, float top, float x, std::array<float, 2> size) {
    // The step is the row height plus a gap of 10, so height 60 gives 70 and nine rows from 300
    // end at -260. Models and parts are appended in the same order after whatever the caller has
    // already added.
    for (int row = 0; row < rows; ++row) {
        const std::string name = prefix + std::to_string(row);
        pack.push_back(UiPanelModel(name, {x, top - (size[1] + 10.0f) * static_cast<float>(row)}, size,
                                    {0.2f, 0.25f, 0.35f, 1.0f}, ListRowPose));
        parts.push_back(WidgetPart(name, row, {"text"}));
    }
}

// The message list: the window (its frame on "joint_window_top"), nine rows, the two page buttons, the
// window's foot and the scroll bar.
UiLayoutSpec MessageList(std::vector<UiModelSpec>& pack) {
    std::vector<UiPartSpec> parts;
    UiModelSpec window =
        UiPanelModel("cui_msglist_window", {0.0f, 380.0f}, {900.0f, 80.0f}, {0.1f, 0.1f, 0.2f, 0.9f});
    // At 420 the joint lies on the top edge of the 80-high window centred at 380. It is pushed
    // after "text", which makes it the second joint, the one the number 2 below refers to.
    window.joints.push_back({"joint_window_top", {0.0f, 420.0f, 0.0f}});
    window.objects[0].joint = 2; // the frame grows on "joint_window_top"
    pack.push_back(window);
    parts.push_back(WidgetPart("cui_msglist_window", -1, {"text"}));
    ListRows(pack, parts, "cui_msglist_row", 9, 300.0f, 0.0f, {820.0f, 60.0f});
    const char* pages[2] = {"cui_msglist_page_l", "cui_msglist_page_r"};
    for (int side = 0; side < 2; ++side) {
        // The buttons stand outside the window: their inner edges are at 470 from the centre and
        // the window ends at 450.
        pack.push_back(UiPanelModel(pages[side], {(side == 0 ? -1.0f : 1.0f) * 500.0f, 0.0f}, {60.0f, 120.0f},
                                    {0.6f, 0.6f, 0.7f, 1.0f}));
        parts.push_back(WidgetPart(pages[side], -1, {}));
    }
    pack.push_back(
        UiPanelModel("cui_msglist_foot", {0.0f, -350.0f}, {900.0f, 30.0f}, {0.1f, 0.1f, 0.2f, 0.9f}));
    parts.push_back(WidgetPart("cui_msglist_foot", -1, {}));
    // Covers 330 to -290 like the list board's bar, because ListRows places these nine rows at the
    // same heights.
    UiModelSpec bar =
        UiPanelModel("cui_msglist_bar", {440.0f, 20.0f}, {16.0f, 620.0f}, {0.6f, 0.6f, 0.7f, 1.0f});
    bar.joints.push_back({"j_scbr_g00", {440.0f, 330.0f, 0.0f}});
    pack.push_back(bar);
    parts.push_back(WidgetPart("cui_msglist_bar", -1, {}));
    return UiScreenLayout(parts);
}

// A big select panel of `choices` choices: the frame, four choice rows (ids 0 to 3; the panel hides
// those past its count) and a mark beside each.
UiLayoutSpec BigSelectPanel(std::vector<UiModelSpec>& pack, int choices) {
    const std::string prefix = "cui_bigselect" + std::to_string(choices);
    std::vector<UiPartSpec> parts;
    pack.push_back(UiPanelModel(prefix + "_frame", {0.0f, 0.0f},
                                {900.0f, 150.0f * static_cast<float>(choices) + 80.0f},
                                {0.08f, 0.1f, 0.2f, 0.9f}));
    parts.push_back(WidgetPart(prefix + "_frame", -1, {"text"}));
    // Centres only the choices in use. With two, the rows lie at 75 and -75, and the two spare
    // ones at -225 and -375, below the frame's bottom edge at -190.
    const float top = 75.0f * static_cast<float>(choices - 1);
    ListRows(pack, parts, prefix + "_choice", 4, top, 0.0f, {800.0f, 140.0f});
    for (int mark = 0; mark < 4; ++mark) {
        const std::string name = prefix + "_mark" + std::to_string(mark);
        // The step of 150 has to equal the one ListRows works out from the row size, 140 + 10, or
        // the marks drift away from their rows.
        pack.push_back(UiPanelModel(name, {360.0f, top - 150.0f * static_cast<float>(mark)}, {40.0f, 40.0f},
                                    {1.0f, 0.85f, 0.2f, 1.0f}));
        parts.push_back(WidgetPart(name, -1, {}));
    }
    return UiScreenLayout(parts);
}

// The filter panel: the frame and six rows (ids 0 to 5).
UiLayoutSpec FilterPanel(std::vector<UiModelSpec>& pack) {
    std::vector<UiPartSpec> parts;
    pack.push_back(
        UiPanelModel("cui_filter_frame", {600.0f, 0.0f}, {420.0f, 520.0f}, {0.08f, 0.1f, 0.2f, 0.9f}));
    parts.push_back(WidgetPart("cui_filter_frame", -1, {"text"}));
    ListRows(pack, parts, "cui_filter_row", 6, 200.0f, 600.0f, {380.0f, 60.0f});
    return UiScreenLayout(parts);
}

} // namespace

// Scale climbs from 0 at frame 0 to 1 at frame 10, holds through 35, then falls to 0 at 45; frames
// 5 and 40 both give 0.5. Past 45 the result is negative, so 45 is the last usable frame.
UiRootPose GrowPose(std::uint16_t f) {
    UiRootPose pose;
    const float s = f < 10    ? static_cast<float>(f) / 10.0f
                    : f >= 35 ? static_cast<float>(45 - f) / 10.0f
                              : 1.0f;
    pose.scale = {s, s};
    return pose;
}

UiRootPose ListRowPose(std::uint16_t f) {
    UiRootPose pose = GrowPose(f);
    // Both ends count, so frames 20 and 30 are shifted and 19 and 31 are not. The range lies
    // inside GrowPose's full-size stretch, so the row moves without changing size.
    if (f >= kSelectedTrack[0] && f <= kSelectedTrack[1]) {
        pose.translation[0] = kSelectedShift;
    }
    return pose;
}

UiModelSpec UiPanelModel(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                         std::array<float, 4> colour, std::function<UiRootPose(std::uint16_t)> pose) {
    UiModelSpec model;
    model.name = name;
    model.objects = {{"panel", centre, size, colour}};
    // The joint is a copy of the centre taken here, so code that later moves the panel has to move
    // the joint as well.
    model.joints = {{"text", {centre[0], centre[1], 0.0f}}};
    model.frames = kFrames;
    model.pose = std::move(pose);
    return model;
}

// Layout entries are overwritten in place while models are appended to the packs, so a second call
// would add the same models again.
void AddWidgetLayouts(std::vector<UiModelSpec>& pack9250, std::vector<UiModelSpec>& pack9255,
                      std::vector<UiModelSpec>& pack9258, std::vector<UiLayoutSpec>& layouts14352,
                      std::vector<UiLayoutSpec>& layouts14369) {
    // The highest index written below is 26, hence the test. A shorter list is left alone as a
    // whole, and pack9250 then gets no models either.
    if (layouts14352.size() > 26) {
        layouts14352[3] = FilterPanel(pack9250);
        layouts14352[4] = LevelUpCall(pack9250);
        for (int which = 0; which < 2; ++which) {
            layouts14352[static_cast<std::size_t>(9 + which)] = Button(pack9250, which);
            layouts14352[static_cast<std::size_t>(11 + which)] = Arrow(pack9250, which);
        }
        layouts14352[13] = DifficultyMarker(pack9250);
        layouts14352[14] = PushButton(pack9250);
        for (int choices = 2; choices <= 4; ++choices) {
            // Panels of 2, 3 and 4 choices go to indices 15, 16 and 17.
            layouts14352[static_cast<std::size_t>(13 + choices)] = BigSelectPanel(pack9250, choices);
        }
        layouts14352[18] = MessageList(pack9250);
        layouts14352[26] = ListBoard(pack9250);
    }
    // Same rule, with 16 as the highest index. The save list is the one layout here whose models
    // go to pack9255 instead of pack9258.
    if (layouts14369.size() > 16) {
        layouts14369[5] = TutorialPage(pack9258);
        layouts14369[10] = SelectPanels(pack9258);
        layouts14369[11] = Wallpaper(pack9258);
        layouts14369[16] = SaveList(pack9255);
    }
}

bool WriteSampleUiFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names,
                        std::initializer_list<std::int32_t> ids, SampleUiSource source, const char* what) {
    // The explicit vector selects the other overload. Passing the braced list on as it is would
    // call this function again without end.
    return WriteSampleUiFiles(gameData, names, std::vector<std::int32_t>(ids), source, what);
}

bool WriteSampleUiFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names,
                        const std::vector<std::int32_t>& ids, SampleUiSource source, const char* what) {
    for (const std::int32_t id : ids) {
        char name[48];
        // Pads the id to five digits: 9250 becomes system/ui/09250.bin.
        std::snprintf(name, sizeof(name), "system/ui/%05d.bin", id);
        const std::optional<std::vector<std::uint8_t>> bytes = source(id);
        // The tests run left to right and stop at the first failure, so an id without bytes never
        // reaches the name table. A failed write comes after its name was added, and files written
        // for earlier ids stay on disk.
        if (!bytes.has_value() || !names.Add(id, {name, 0, 255, 0}) ||
            !datakit::WriteFileBytes(gameData / name, *bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s %d\n", what, id);
            return false;
        }
    }
    return true;
}

UiLayoutSpec CentredScreenLayout(std::vector<UiPartSpec> parts) {
    UiLayoutSpec layout;
    // The order is left, right, top, bottom; the top being the larger value is what makes y point
    // up.
    layout.rect = {-960.0f, 960.0f, 540.0f, -540.0f};
    layout.parts = std::move(parts);
    return layout;
}

UiPartSpec ListScreenPart(const std::string& name, std::initializer_list<const char*> anchors,
                          std::array<std::int16_t, 2> out) {
    // Starts from an empty part, not the standard one WidgetPart uses, so track 5 and those above
    // 6 keep their defaults.
    UiPartSpec part;
    part.name = name;
    std::size_t a = 0;
    for (const char* anchor : anchors) {
        part.anchors[a++] = anchor;
    }
    part.tracks[0] = {0, 10};
    part.tracks[1] = {10, 20};
    part.tracks[2] = {20, 30};
    part.tracks[3] = {30, 35};
    part.tracks[4] = out;
    part.tracks[6] = {40, 50};
    part.kind = 3;
    return part;
}

UiModelSpec PosedPanel(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                       std::array<float, 4> colour, std::vector<datakit::UiJointSpec> joints, std::uint16_t frames,
                       std::function<datakit::UiRootPose(std::uint16_t)> pose) {
    UiModelSpec model;
    model.name = name;
    model.objects = {{"panel", centre, size, colour}};
    model.joints = std::move(joints);
    model.frames = frames;
    model.pose = std::move(pose);
    return model;
}

std::string NumberedName(const char* base, std::int32_t k) {
    return std::string(base) + std::to_string(k);
}

std::vector<std::uint8_t> SamplePicture(std::uint32_t width, std::uint32_t height, const SampleTexel& texel) {
    // Starting at 255 lets a callback write only the colour bytes and stay opaque, or skip a texel
    // and leave it white. The cast comes first so that the product is not worked out in 32 bits.
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Hands over a pointer to four bytes, row by row. At width 16, texel (3, 2) starts at
            // byte (2 * 16 + 3) * 4 = 140.
            texel(x, y, &texels[(static_cast<std::size_t>(y) * width + x) * 4]);
        }
    }
    return datakit::DdsFileBytes(datakit::RgbaDds(width, height, std::move(texels)));
}

std::vector<std::uint8_t> SamplePicturePack(
    const std::string& base, std::uint32_t width, std::uint32_t height, std::int32_t count,
    const std::function<void(std::int32_t k, std::uint32_t x, std::uint32_t y, std::uint8_t* rgba)>& texel) {
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> images;
    // Names and images grow together, so entry k of one belongs to entry k of the other. The
    // lambda holds k by reference, which is fine because SamplePicture has finished with it before
    // k changes.
    for (std::int32_t k = 0; k < count; ++k) {
        names.push_back(NumberedName(base.c_str(), k));
        images.push_back(
            SamplePicture(width, height, [&](std::uint32_t x, std::uint32_t y, std::uint8_t* t) { texel(k, x, y, t); }));
    }
    return datakit::PackBlock(Vyxlib::kBinTexturePack, {{names, datakit::TexturePack(images)}});
}

// Tests the texel against the boxes of the digit's segments and stops at the first hit, so
// overlapping boxes do no harm.
bool SevenSegmentLit(std::int32_t digit, std::uint32_t x, std::uint32_t y) {
    // Segments a..g of each digit, and each segment's box (x0, y0, x1, y1).
    static constexpr std::uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    static constexpr std::uint32_t kBoxes[7][4] = {{3, 1, 13, 3},   {12, 2, 14, 12}, {12, 12, 14, 22},
                                                   {3, 21, 13, 23}, {2, 12, 4, 22},  {2, 2, 4, 12},
                                                   {3, 11, 13, 13}};
    // Has to come before the loop, where digit is used as an index. A value outside 0 to 9 simply
    // draws as blank.
    if (digit < 0 || digit > 9) {
        return false;
    }
    for (std::size_t s = 0; s < 7; ++s) {
        const std::uint32_t* b = kBoxes[s];
        // Bit s of the digit's entry switches box s, so both tables must keep the same segment
        // order. The upper bounds are excluded: the box {3, 1, 13, 3} covers x 3 to 12 and y 1 to
        // 2.
        if (((kSegments[digit] >> s) & 1u) != 0 && x >= b[0] && x < b[2] && y >= b[1] && y < b[3]) {
            return true;
        }
    }
    return false;
}

} // namespace sampledata
