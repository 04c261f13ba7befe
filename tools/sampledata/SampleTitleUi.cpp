/*
 * Generates the boot notice and title screens as pairs of a model pack and a layout file. Models
 * define boxes, joints and a pose per frame; layouts refer to those models and joints by name and
 * split the same frames into tracks, so names and frame ranges must agree on both sides.
 * SampleTitleUiBlock picks the block for a file number and serves as the callback when the files
 * are written. The information panel is split: its layout is built here with the title's, but its
 * models are appended to a pack the caller owns. Hit areas are computed separately and repeat the
 * menu entry's position and size.
 */
#include "tools/sampledata/SampleTitleUi.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include "Menu/Ui/TitleMenuPlaces.h"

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

constexpr std::int32_t kNoticePack = 9256;
constexpr std::int32_t kNoticeLayouts = 14366;
constexpr std::int32_t kTitlePack = 9254;
constexpr std::int32_t kTitleLayouts = 14363;

// Fades nothing itself (the texts follow the tracks); slides up a little while opening.
UiRootPose RisePose(std::uint16_t f) {
    UiRootPose pose;
    // Starts 40 pixels low, is 20 low at frame 5 and rests from frame 10. Without the cut at 10
    // the factor would change sign and the model would keep rising.
    pose.translation[1] = f < 10 ? -4.0f * static_cast<float>(10 - f) : 0.0f;
    return pose;
}

// Gives every layout here the same 1920 by 1080 space, which is why model positions can be read
// directly as pixels from the centre.
UiLayoutSpec ScreenLayout(std::vector<UiPartSpec> parts) {
    UiLayoutSpec layout;
    // World origin at the screen centre, y up, one unit a layout pixel.
    layout.rect = {-960.0f, 960.0f, 540.0f, -540.0f};
    layout.parts = std::move(parts);
    return layout;
}

// A dark band with two text joints, the upper line above the lower.
UiModelSpec NoticeBand(const std::string& name, const char* upper, const char* lower,
                       std::array<float, 4> colour) {
    UiModelSpec model;
    model.name = name;
    model.objects = {{"panel", {0.0f, 0.0f}, {1500.0f, 300.0f}, colour}};
    model.joints = {{upper, {0.0f, 50.0f, 0.0f}}, {lower, {0.0f, -50.0f, 0.0f}}};
    model.frames = datakit::kUiStandardMotionFrames;
    model.pose = RisePose;
    return model;
}

std::vector<UiModelSpec> NoticeModels() {
    return {NoticeBand("title_copyright", "font_text_64", "font_text_48", {0.08f, 0.08f, 0.1f, 1.0f}),
            NoticeBand("title_warning", "text_upper", "text_lower", {0.05f, 0.07f, 0.16f, 1.0f})};
}

std::vector<UiLayoutSpec> NoticeLayouts() {
    UiPartSpec copyRight = datakit::UiStandardPart("title_copyright", -1, nullptr);
    UiPartSpec warning = datakit::UiStandardPart("title_warning", -1, nullptr);
    // These strings must match the joint names NoticeModels gives the warning band; the first page
    // leaves its anchors as the standard part sets them.
    warning.anchors[1] = "text_upper";
    warning.anchors[2] = "text_lower";
    return {ScreenLayout({copyRight}), ScreenLayout({warning})};
}

// The logo's opening runs past frame 300, where the title's menu comes in, and then loops gently.
constexpr std::int16_t kLogoOpenEnd = 360, kLogoWaitEnd = 420, kLogoCloseEnd = 440;

// The game's name in 5 x 7 block letters.
constexpr const char* kLogoGlyphs[6][7] = {
    {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."},  // V
    {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"},  // A
    {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"},  // L
    {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"},  // K
    {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},  // O
    {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}}; // R

// Grows from the centre over its first 90 frames, then drifts up a little until the opening ends.
UiRootPose LogoPose(std::uint16_t f) {
    // Scale runs from 0.2 through 0.6 at frame 45 to 1 at frame 90. The upward drift is 10 pixels
    // at frame 180 and stays at 20 from frame 360, so the pose is constant over the wait range and
    // its loop shows no jump.
    UiRootPose pose;
    const float grow = std::min(static_cast<float>(f) / 90.0f, 1.0f);
    pose.scale = {0.2f + 0.8f * grow, 0.2f + 0.8f * grow};
    const float drift = std::min(static_cast<float>(f), static_cast<float>(kLogoOpenEnd));
    pose.translation[1] = 20.0f * drift / static_cast<float>(kLogoOpenEnd);
    // Frame 420 still shows the logo; from 421 on it is scaled to nothing, so closing is a cut
    // rather than a fade.
    if (f > kLogoWaitEnd) {
        pose.scale = {0.0f, 0.0f};
    }
    return pose;
}

UiModelSpec LogoModel() {
    UiModelSpec model;
    model.name = "title_logo";
    constexpr float kCell = 26.0f, kLetter = 6.0f * kCell, kTop = 240.0f;
    // A letter takes five cells plus one of spacing, 156 pixels. The spacing after the last letter
    // is taken off: 6 * 156 - 26 = 910, so the first column stands at -455.
    const float left = -0.5f * (6.0f * kLetter - kCell);
    model.objects.push_back(
        {"band", {0.0f, kTop - 3.0f * kCell}, {1100.0f, 260.0f}, {0.06f, 0.1f, 0.24f, 1.0f}});
    for (std::size_t g = 0; g < 6; ++g) {
        for (std::size_t row = 0; row < 7; ++row) {
            for (std::size_t col = 0; col < 5; ++col) {
                // Each X becomes a box of its own, 23 pixels wide on a 26 pixel grid, which leaves
                // thin gaps between the cells.
                if (kLogoGlyphs[g][row][col] != 'X') {
                    continue;
                }
                const float x = left + kLetter * static_cast<float>(g) + kCell * static_cast<float>(col);
                const float y = kTop - kCell * static_cast<float>(row);
                model.objects.push_back(
                    {"cell", {x, y}, {kCell - 3.0f, kCell - 3.0f}, {0.95f, 0.8f, 0.3f, 1.0f}});
            }
        }
    }
    // Eight cells below the top row is y = 32, exactly the band's lower edge (centre 162, half
    // height 130).
    model.objects.push_back(
        {"rule", {0.0f, kTop - 8.0f * kCell}, {900.0f, 6.0f}, {0.55f, 0.75f, 1.0f, 1.0f}});
    model.frames = static_cast<std::uint16_t>(kLogoCloseEnd);
    model.pose = LogoPose;
    return model;
}

// Menu entries: open 0-10, wait 10-20, highlighted 20-30, highlight in 30-35 and out 35-40, close 40-50.
// A highlighted entry stands out to the right.
constexpr std::int16_t kEntryFrames = 50;
// Information rows use this pose too, so a change here moves both. The entry slides in from 300
// pixels left, and the highlight ramps meet the held offset: frame 33 gives 14.4, frame 35 gives
// 24, frame 39 gives 4.8. From frame 40 it is hidden at once. The ranges must stay in step with
// EntryTracks.
UiRootPose EntryPose(std::uint16_t f) {
    UiRootPose pose;
    if (f < 10) {
        pose.translation[0] = -30.0f * static_cast<float>(10 - f);
    } else if (f >= 20 && f < 30) {
        pose.translation[0] = 24.0f;
    } else if (f >= 30 && f < 35) {
        pose.translation[0] = 24.0f * static_cast<float>(f - 30) / 5.0f;
    } else if (f >= 35 && f < 40) {
        pose.translation[0] = 24.0f * static_cast<float>(40 - f) / 5.0f;
    } else if (f >= 40) {
        pose.scale = {0.0f, 0.0f};
    }
    return pose;
}

UiModelSpec EntryModel() {
    UiModelSpec model;
    model.name = "title_menu_entry";
    // The entry hangs on its own joint so that the menu can move it, text and all.
    model.joints = {{"j_root_csl00", {0.0f, -200.0f, 0.0f}}};
    // Corners are placed about the root and follow the joint's moves from there.
    model.objects = {{"bar", {0.0f, -200.0f}, {440.0f, 42.0f}, {0.1f, 0.16f, 0.34f, 1.0f}, 1},
                     {"edge", {-226.0f, -200.0f}, {8.0f, 42.0f}, {0.55f, 0.75f, 1.0f, 1.0f}, 1}};
    model.frames = static_cast<std::uint16_t>(kEntryFrames);
    model.pose = EntryPose;
    return model;
}

UiModelSpec VersionModel() {
    UiModelSpec model;
    model.name = "title_version";
    model.joints = {{"text_version", {800.0f, -500.0f, 0.0f}}};
    model.frames = datakit::kUiStandardMotionFrames;
    return model;
}

// Replaces just the listed tracks and leaves the others as the given part had them. The track
// number is used as an index without a check, so it must lie within the part's track array.
UiPartSpec Tracks(UiPartSpec part, std::initializer_list<std::array<std::int16_t, 3>> tracks) {
    for (const auto& [track, start, end] : tracks) {
        part.tracks[static_cast<std::size_t>(track)] = {start, end};
    }
    return part;
}

// These are the same boundaries EntryPose branches on; moving one without the other would play the
// wrong pose for a state.
UiPartSpec EntryTracks(UiPartSpec part) {
    return Tracks(
        part,
        {{0, 0, 10}, {1, 10, 20}, {2, 20, 30}, {3, 30, 35}, {4, 35, 40}, {5, -1, -1}, {6, 40, kEntryFrames}});
}

// Declared ahead because TitleLayouts places this layout in its list before the definition further
// down.
UiLayoutSpec InfoLayout();

std::vector<UiLayoutSpec> TitleLayouts() {
    UiPartSpec logo = datakit::UiStandardPart("title_logo", -1, nullptr);
    logo = Tracks(logo, {{0, 0, kLogoOpenEnd},
                         {1, kLogoOpenEnd, kLogoWaitEnd},
                         {2, -1, -1},
                         {5, -1, -1},
                         {6, kLogoWaitEnd, kLogoCloseEnd}});
    std::vector<UiPartSpec> entries;
    // All four entries share one model and so the same joint position; nothing in the layout
    // spreads them apart.
    for (int k = 0; k < 4; ++k) {
        UiPartSpec entry = datakit::UiStandardPart("title_menu_entry", -1, nullptr);
        entry.anchors[1] = "j_root_csl00";
        entries.push_back(EntryTracks(entry));
    }
    UiPartSpec version = datakit::UiStandardPart("title_version", -1, nullptr);
    version.anchors[1] = "text_version";
    // The position in this list is the layout number. The empty layout 2 has no parts but keeps
    // the information panel at 3 and the version at 4.
    return {ScreenLayout({logo}), ScreenLayout(entries), ScreenLayout({}), InfoLayout(),
            ScreenLayout({version})};
}

// The information panel (layout 3, models in the common pack 9255): a frame with the scroll bar's two
// joints and fifteen row joints, fifteen rows hung on them, and the body text area.
constexpr float kInfoRowStep = 44.0f;

UiModelSpec InfoFrameModel() {
    UiModelSpec model;
    model.name = "title_info_frame";
    model.objects = {{"frame", {0.0f, 0.0f}, {1500.0f, 760.0f}, {0.04f, 0.06f, 0.14f, 1.0f}},
                     {"scbar", {-720.0f, 0.0f}, {10.0f, 638.0f}, {0.2f, 0.25f, 0.4f, 1.0f}},
                     {"scbar_top", {-720.0f, 319.0f}, {14.0f, 14.0f}, {0.55f, 0.75f, 1.0f, 1.0f}, 1},
                     {"scbar_end", {-720.0f, -319.0f}, {14.0f, 14.0f}, {0.55f, 0.75f, 1.0f, 1.0f}, 2}};
    // Both joints start at the origin although the handles are drawn at y = 319 and -319: a handle
    // moves by its joint's offset, so zero leaves it at its end of the bar.
    model.joints = {{"j_scbar_top", {0.0f, 0.0f, 0.0f}}, {"j_scbar_end", {0.0f, 0.0f, 0.0f}}};
    for (int row = 0; row < 15; ++row) {
        char name[16];
        std::snprintf(name, sizeof(name), "j_row%02d", row);
        // Rows run evenly about the centre: row 0 at 308, row 7 at 0, row 14 at -308. With boxes
        // 38 high, the step of 44 leaves 6 pixels between them.
        model.joints.push_back({name, {-400.0f, 308.0f - kInfoRowStep * static_cast<float>(row), 0.0f}});
    }
    model.frames = datakit::kUiStandardMotionFrames;
    model.pose = RisePose;
    return model;
}

UiModelSpec InfoRowModel() {
    UiModelSpec model;
    model.name = "title_info_row";
    // Hung at x = -400, a row covers -700 to -100. Highlighted it shifts by 24 and ends at -76,
    // still clear of the body area, which begins at -50.
    model.objects = {{"row", {0.0f, 0.0f}, {600.0f, 38.0f}, {0.1f, 0.16f, 0.34f, 1.0f}}};
    model.joints = {{"text_title", {-280.0f, 0.0f, 0.0f}}};
    model.frames = static_cast<std::uint16_t>(kEntryFrames);
    model.pose = EntryPose;
    return model;
}

UiModelSpec InfoBodyModel() {
    UiModelSpec model;
    model.name = "title_info_body";
    model.objects = {{"body", {330.0f, 0.0f}, {760.0f, 660.0f}, {0.07f, 0.1f, 0.22f, 1.0f}}};
    // The body text starts 20 pixels inside the area's left edge and 30 below its top edge.
    model.joints = {{"text_none", {0.0f, 0.0f, 0.0f}}, {"text_body", {-30.0f, 300.0f, 0.0f}}};
    model.frames = datakit::kUiStandardMotionFrames;
    model.pose = RisePose;
    return model;
}

// Part order matters: the frame must stay part 0, because the rows name it as their parent by that
// index. The rows follow as parts 1 to 15 and the body as part 16.
UiLayoutSpec InfoLayout() {
    std::vector<UiPartSpec> parts = {datakit::UiStandardPart("title_info_frame", -1, nullptr)};
    for (int row = 0; row < 15; ++row) {
        UiPartSpec part = datakit::UiStandardPart("title_info_row", -1, nullptr);
        part.parent = 0;
        char joint[16];
        // Must produce the same names as InfoFrameModel, for example j_row03 for row 3, or the row
        // has no joint of that name to hang on.
        std::snprintf(joint, sizeof(joint), "j_row%02d", row);
        part.attachJoint = joint;
        part.anchors[1] = "text_title";
        parts.push_back(EntryTracks(part));
    }
    // The body has no parent set here; it keeps level with the frame because both models use
    // RisePose.
    UiPartSpec body = datakit::UiStandardPart("title_info_body", -1, nullptr);
    body.anchors[2] = "text_body";
    parts.push_back(body);
    return ScreenLayout(parts);
}

std::vector<UiModelSpec> TitleModels() {
    return {LogoModel(), EntryModel(), VersionModel()};
}

} // namespace

// Appends at the end, so models already in the pack keep their positions.
void AddTitleInformationModels(std::vector<UiModelSpec>& commonPack) {
    commonPack.push_back(InfoFrameModel());
    commonPack.push_back(InfoRowModel());
    commonPack.push_back(InfoBodyModel());
}

// Menus of three and of two entries have separate areas, since an entry's height depends on the
// count as well as the slot. Each rectangle repeats the bar of EntryModel, 440 by 42, at its
// resting place without the highlight's shift.
void AddTitleMenuHitAreas(std::vector<datakit::PointerAreaSpec>& screen9, std::int32_t firstArea) {
    // Layout space is y down from the top; the entries' joint stands 200 below the screen centre.
    const auto place = [&](std::int32_t area, std::int32_t count, std::int32_t slot) {
        // An area below `firstArea` gives a negative difference, which turns into a huge unsigned
        // value; the size check then skips it just like one past the end of the list.
        const auto k = static_cast<std::size_t>(area - firstArea);
        if (k < screen9.size()) {
            // Flips the axis: the joint's 200 below the centre becomes 740 from the top, and an
            // upward offset is subtracted. With offset 0 the rectangle starts at (740, 719).
            const float y = 540.0f + 200.0f - TitleMenuJointOffsetY(count, slot);
            screen9[k] = datakit::PointerRect(960.0f - 220.0f, y - 21.0f, 440.0f, 42.0f);
        }
    };
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        place(kTitleThreeEntryAreas[static_cast<std::size_t>(slot)], 3, slot);
    }
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        place(kTitleTwoEntryAreas[static_cast<std::size_t>(slot)], 2, slot);
    }
}

// Packs and layouts are encoded differently: layout data is wrapped as a raw block, while a model
// pack is returned as built.
std::optional<Bytes> SampleTitleUiBlock(std::int32_t id) {
    switch (id) {
    case kNoticePack:
        return datakit::UiModelPack(NoticeModels());
    case kNoticeLayouts:
        return datakit::RawBlock(datakit::UiLayoutData(NoticeLayouts()));
    case kTitlePack:
        return datakit::UiModelPack(TitleModels());
    case kTitleLayouts:
        return datakit::RawBlock(datakit::UiLayoutData(TitleLayouts()));
    default:
        return std::nullopt;
    }
}

bool WriteSampleTitleUi(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    // Each number listed here needs its case in SampleTitleUiBlock, which yields no block for
    // others.
    return WriteSampleUiFiles(gameData, names, {kNoticePack, kNoticeLayouts, kTitlePack, kTitleLayouts},
                              &SampleTitleUiBlock, "layout file");
}

} // namespace sampledata
