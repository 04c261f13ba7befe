/*
 * Builds the sample data of the mission select screen: models, layouts, pictures, pointer areas
 * and texts. A layout part finds its model by name, so the names and joints given in the layout
 * functions must match those AddMissionSelectModels appends to the caller's pack. The models and
 * the pointer areas take their places from the same constants and from RowY and PlateY, which
 * keeps the areas over what is drawn. SampleMissionSelectBlock makes the layout and mission
 * picture files by id for WriteSampleMissionSelect; the tutorial pictures are returned as a block
 * of their own.
 */
#include "tools/sampledata/SampleMissionSelect.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;
using datakit::UiRootPose;

// Every part's motion: 0 open, 1 loop, 2 highlighted loop, 3 highlight in, 4 highlight out, 6 close.
constexpr std::uint16_t kFrames = 50;
// Positions are measured from the screen's centre with y up; MissionSelectHitAreas converts them
// to layout pixels.
constexpr float kChapterX = -700.0f, kChapterTop = 300.0f, kChapterStep = 86.0f;
constexpr float kInfoX = 430.0f;

// The height opens over frames 0 to 10 and closes from 40 on, so frame 5 and frame 45 both stand
// at half height. The sideways slide runs only between 20 and 40, where the height is full, so the
// two movements do not mix.
UiRootPose PartPose(std::uint16_t f) {
    UiRootPose pose;
    const float grow = f < 10 ? static_cast<float>(f) / 10.0f : f >= 40 ? static_cast<float>(50 - f) / 10.0f : 1.0f;
    pose.scale = {1.0f, grow};
    // Highlighted: a little to the right.
    if (f >= 20 && f < 30) {
        pose.translation[0] = 30.0f;
    } else if (f >= 30 && f < 35) {
        // Slides in from rest: frame 32 stands at 12 of the 30 units.
        pose.translation[0] = 30.0f * static_cast<float>(f - 30) / 5.0f;
    } else if (f >= 35 && f < 40) {
        // Starts at the full 30 units, where the highlighted loop holds the part, and comes back:
        // frame 37 stands at 18.
        pose.translation[0] = 30.0f * static_cast<float>(40 - f) / 5.0f;
    }
    return pose;
}

// The pair 35, 40 is the stretch in which PartPose slides a part back from its highlight; change
// the two together.
UiPartSpec Part(const std::string& name, std::initializer_list<const char*> anchors = {}) {
    return ListScreenPart(name, anchors, {35, 40});
}

// Gives the panel the fifty PartPose frames. A model with another motion must replace both its
// frame count and its pose afterwards, as the item marks do.
UiModelSpec Panel(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                  std::array<float, 4> colour, std::vector<datakit::UiJointSpec> joints) {
    return PosedPanel(name, centre, size, colour, std::move(joints), kFrames, PartPose);
}

// Row 0 lies one step below the heading, at 300 - 86 = 214, and row 6 at -302.
float RowY(std::int32_t r) {
    return kChapterTop - kChapterStep * static_cast<float>(r + 1);
}

// Slot 3 is the middle plate at height 0; lower slots lie above it and higher ones below, one step
// apart.
float PlateY(std::int32_t slot) {
    return kPlateStep * static_cast<float>(3 - slot);
}


// The carousel body carries the scrolling copies a plate's step: track 3 down (the previous mission
// comes to the middle), track 4 up.
constexpr std::uint16_t kBodyFrames = 43;
// Frame 0 is rest. Each run takes twenty frames from zero to a whole step: frame 11 is half a step
// down and frame 32 half a step up. Frame 22 is back at zero, so the upward run also starts from
// rest and not from where the downward one ended.
UiRootPose BodyPose(std::uint16_t f) {
    UiRootPose pose;
    if (f >= 1 && f <= 21) {
        pose.translation[1] = -kPlateStep * static_cast<float>(f - 1) / 20.0f;
    } else if (f >= 22 && f <= 42) {
        pose.translation[1] = kPlateStep * static_cast<float>(f - 22) / 20.0f;
    }
    return pose;
}

// The heading is part 0, which makes chapter row r part r + 1.
UiLayoutSpec ChapterLayout() {
    std::vector<UiPartSpec> parts = {Part("msel_heading", {"text"})};
    for (std::int32_t r = 0; r < 7; ++r) {
        parts.push_back(Part(NumberedName("msel_row", r), {"text"}));
    }
    return CentredScreenLayout(parts);
}

// The order of the parts matters: backdrop 0, frame 1, body 2, the standing plates 3 to 9 and
// their scrolling copies 10 to 16. The copies name the body by its index, so a part put in before
// it would hang them on the wrong parent.
UiLayoutSpec CarouselLayout() {
    std::vector<UiPartSpec> parts = {Part("msel_wheel_back"), Part("msel_wheel_frame")};
    UiPartSpec body;
    body.name = "msel_wheel_body";
    body.tracks[0] = {0, 1};
    body.tracks[1] = {0, 1};
    // These two spans are the downward and upward runs of BodyPose and must change with it.
    body.tracks[3] = {1, 21};
    body.tracks[4] = {22, 42};
    body.tracks[6] = {0, 1};
    body.kind = 3;
    parts.push_back(body);
    for (std::int32_t s = 0; s < 7; ++s) {
        parts.push_back(Part(NumberedName("msel_plate", s), {"text_title", "text_number"}));
    }
    for (std::int32_t s = 0; s < 7; ++s) {
        // A copy uses the same model name as its standing plate, so the pack needs only seven
        // plate models for the fourteen parts.
        UiPartSpec copy = Part(NumberedName("msel_plate", s), {"text_title", "text_number"});
        copy.parent = 2;
        // The joint is the one AddMissionSelectModels gives the body model; through it the copies
        // follow the body's movement.
        copy.attachJoint = "j_wheel";
        parts.push_back(copy);
    }
    return CentredScreenLayout(parts);
}

// The mission panel is part 0, the character panel 1, the item marks 2 to 6, the medal 7 and the
// clear mark 8.
UiLayoutSpec InfoLayout() {
    std::vector<UiPartSpec> parts = {Part("msel_info_mission", {"text_title", "text_sub"}),
                                     Part("msel_info_chara", {"text_name"})};
    for (std::int32_t i = 0; i < 5; ++i) {
        UiPartSpec mark = Part(NumberedName("msel_item", i));
        // Track 0 no item, 1 in the mission, 2 found.
        mark.tracks[0] = {0, 1};
        // Each of these tracks holds a single frame of ItemPose, so choosing a track chooses a
        // size: 0.35, 0.7 or full.
        mark.tracks[1] = {1, 2};
        mark.tracks[2] = {2, 3};
        mark.tracks[6] = {-1, -1};
        parts.push_back(mark);
    }
    parts.push_back(Part("msel_medal"));
    parts.push_back(Part("msel_clear"));
    return CentredScreenLayout(parts);
}

// The frame stands for an item's state and not for time, hence the jumps in size with nothing
// between them.
UiRootPose ItemPose(std::uint16_t f) {
    UiRootPose pose;
    const float s = f == 0 ? 0.35f : f == 1 ? 0.7f : 1.0f;
    pose.scale = {s, s};
    return pose;
}

// Each mission gets one flat colour worked out from its index, as the texel position is ignored.
// The remainder keeps each channel within 60 to 239, which fits a byte and stays off black;
// picture 1 comes out as 97, 131, 73.
Bytes PicturePack() {
    return SamplePicturePack("mission", 8, 8, kMissionPictureCount,
                             [](std::int32_t k, std::uint32_t, std::uint32_t, std::uint8_t* t) {
                                 t[0] = static_cast<std::uint8_t>(60 + (k * 37) % 180);
                                 t[1] = static_cast<std::uint8_t>(60 + (k * 71) % 180);
                                 t[2] = static_cast<std::uint8_t>(60 + (k * 13) % 180);
                             });
}

// The tutorial pages' pictures, 96 x 64 (the page's frames are 3:2): simple sketches of what each page
// explains, drawn as filled boxes on the page's dark blue.
struct Sketch {
    static constexpr std::uint32_t kWidth = 96, kHeight = 64;
    // Filled with 255 so that the alpha stays opaque: Box writes only the three colour bytes of a
    // texel.
    std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(kWidth * kHeight * 4, 255);
    Sketch() { Box(0, 0, kWidth, kHeight, {24, 28, 52}); }
    // Cuts the box off at the right and bottom edges, and draws nothing if it starts beyond them.
    // A later box covers an earlier one, so backgrounds have to be drawn first.
    void Box(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
             std::array<std::uint8_t, 3> rgb) {
        for (std::uint32_t j = y; j < std::min(y + h, kHeight); ++j) {
            for (std::uint32_t i = x; i < std::min(x + w, kWidth); ++i) {
                std::copy(rgb.begin(), rgb.end(), texels.begin() + (j * kWidth + i) * 4);
            }
        }
    }
};
constexpr std::array<std::uint8_t, 3> kRowColour{50, 66, 110}, kLitColour{120, 170, 240},
    kPlateColour{70, 80, 120}, kTextColour{200, 200, 210};

// Three chapter rows, the middle one lit, and the up and down marks beside them.
Sketch ChapterRows() {
    Sketch sketch;
    for (std::uint32_t r = 0; r < 3; ++r) {
        sketch.Box(10, 10 + r * 16, 50, 11, r == 1 ? kLitColour : kRowColour);
    }
    // Each mark is a triangle of five lines, 1 to 9 texels wide. The upper one has its tip at row
    // 14 and widens downwards to row 18; the lower one mirrors it, with its tip at row 50 and its
    // base at row 46.
    for (std::uint32_t k = 0; k < 5; ++k) {
        sketch.Box(74 - k, 14 + k, 1 + 2 * k, 1, kTextColour);
        sketch.Box(74 - k, 50 - k, 1 + 2 * k, 1, kTextColour);
    }
    return sketch;
}

// The lit chapter opening into its missions.
Sketch ChapterOpened() {
    Sketch sketch;
    sketch.Box(6, 26, 34, 11, kLitColour);
    sketch.Box(44, 30, 10, 3, kTextColour);
    // The four plates start at rows 8, 21, 34 and 47, four texels apart, and end at 56, inside the
    // picture.
    for (std::uint32_t r = 0; r < 4; ++r) {
        sketch.Box(60, 8 + r * 13, 30, 9, kPlateColour);
    }
    return sketch;
}

// A sketch of nothing but boxes: x, y, width, height and colour each.
struct SketchBox {
    std::uint32_t x, y, w, h;
    std::array<std::uint8_t, 3> rgb;
};
Sketch Boxes(std::initializer_list<SketchBox> boxes) {
    Sketch sketch;
    for (const SketchBox& b : boxes) {
        sketch.Box(b.x, b.y, b.w, b.h, b.rgb);
    }
    return sketch;
}

// The carousel: plates above and below the larger middle one.
Sketch MissionPlates() {
    return Boxes({{20, 4, 44, 10, kPlateColour}, {14, 20, 56, 22, kLitColour}, {20, 48, 44, 10, kPlateColour}});
}

// The information panel: the title, three lines and the fighter beside them.
Sketch MissionPanel() {
    Sketch sketch;
    sketch.Box(8, 8, 80, 48, kRowColour);
    sketch.Box(14, 14, 44, 6, kLitColour);
    for (std::uint32_t r = 0; r < 3; ++r) {
        sketch.Box(14, 26 + r * 9, 40, 4, kTextColour);
    }
    sketch.Box(68, 22, 10, 10, kTextColour);
    sketch.Box(66, 33, 14, 18, kTextColour);
    return sketch;
}

// The profile's combo list: three rows of button squares joined by their links.
Sketch ComboRows() {
    Sketch sketch;
    for (std::uint32_t r = 0; r < 3; ++r) {
        sketch.Box(6, 6 + r * 19, 84, 15, kRowColour);
        // Row r holds r + 1 buttons, so the combos grow from one button to three.
        for (std::uint32_t c = 0; c < 1 + r; ++c) {
            sketch.Box(12 + c * 18, 10 + r * 19, 7, 7, kTextColour);
            // The link starts where its square ends and is 11 long, which with the square's 7
            // makes the step of 18: it just reaches the next square.
            sketch.Box(19 + c * 18, 13 + r * 19, 11, 1, kLitColour);
        }
    }
    return sketch;
}

// One step of a combo: the button square, its link and the level it opens at.
Sketch ComboStep() {
    return Boxes({{16, 22, 20, 20, kTextColour}, {36, 31, 20, 3, kLitColour}, {58, 24, 24, 16, kPlateColour}});
}

// The yin-yang page's two totals: each a gauge filled part-way and its five marks.
Sketch YinYangTotals() {
    Sketch sketch;
    for (std::uint32_t side = 0; side < 2; ++side) {
        const std::uint32_t x = 6 + side * 45;
        sketch.Box(x, 14, 39, 30, kRowColour);
        sketch.Box(x + 3, 32, 33, 5, kPlateColour);
        // Drawn over the empty gauge: 8 of its 33 texels are filled on the left side and 26 on the
        // right.
        sketch.Box(x + 3, 32, 8 + side * 18, 5, kLitColour);
        for (std::uint32_t m = 0; m < 5; ++m) {
            // One mark is lit on the left and four on the right, in keeping with the shorter and
            // the longer gauge.
            sketch.Box(x + 12 + m * 5, 20, 3, 3, m < 1 + side * 3 ? kTextColour : kPlateColour);
        }
    }
    sketch.Box(46, 8, 4, 48, kTextColour); // the line between yang and yin
    return sketch;
}

// The medals under the totals, lit up to each rank.
Sketch YinYangMedals() {
    Sketch sketch;
    for (std::uint32_t side = 0; side < 2; ++side) {
        for (std::uint32_t m = 0; m < 4; ++m) {
            sketch.Box(8 + side * 44, 6 + m * 14, 36, 11, kRowColour);
            // The left column has two medals lit and the right one three, so that the sides
            // differ.
            sketch.Box(10 + side * 44, 8 + m * 14, 7, 7, m < 2 + side ? kLitColour : kPlateColour);
        }
    }
    sketch.Box(40, 24, 16, 16, kLitColour); // a medal picked out between the columns
    return sketch;
}

} // namespace

// The pictures are stored in pairs with the second of each pair first: kind 0 shows picture 1, the
// chapter rows, and then picture 0, the opened chapter. The array's order is therefore part of the
// data and must not be sorted into reading order.
datakit::Bytes TutorialPicturePack() {
    // Kind k shows pictures 2k + 1 and 2k: the mission select's kinds 0 and 2, the profile pages' 1 and 3.
    const Sketch pictures[8] = {ChapterOpened(), ChapterRows(),  ComboStep(),     ComboRows(),
                                MissionPanel(),  MissionPlates(), YinYangMedals(), YinYangTotals()};
    std::vector<std::string> names;
    std::vector<Bytes> images;
    for (std::int32_t k = 0; k < 8; ++k) {
        names.push_back(NumberedName("tutorial", k));
        images.push_back(
            datakit::DdsFileBytes(datakit::RgbaDds(Sketch::kWidth, Sketch::kHeight, pictures[k].texels)));
    }
    return datakit::PackBlock(Vyxlib::kBinTexturePack, {{names, datakit::TexturePack(images)}});
}

// Adds to the pack and leaves what it already holds in place. Positions are absolute on the
// screen, joints included, so moving a panel means moving its joints by the same amount; most are
// written as offsets from the panel's centre for that reason.
void AddMissionSelectModels(std::vector<UiModelSpec>& pack9255) {
    const std::array<float, 4> heading = {0.18f, 0.22f, 0.36f, 0.92f};
    const std::array<float, 4> row = {0.10f, 0.16f, 0.30f, 0.88f};
    pack9255.push_back(Panel("msel_heading", {kChapterX, kChapterTop}, {460.0f, 70.0f}, heading,
                             {{"text", {kChapterX - 230.0f, kChapterTop, 0.0f}}}));
    for (std::int32_t r = 0; r < 7; ++r) {
        // The text joint lies 210 left of the centre of a row 460 wide, which leaves a margin of
        // 20 inside the left edge.
        pack9255.push_back(Panel(NumberedName("msel_row", r), {kChapterX, RowY(r)}, {460.0f, 66.0f}, row,
                                 {{"text", {kChapterX - 210.0f, RowY(r), 0.0f}}}));
    }
    // The carousel: a backdrop, a frame round the middle plate, the moving body and the plates.
    pack9255.push_back(Panel("msel_wheel_back", {kCarouselX, 0.0f}, {500.0f, 940.0f}, {0.05f, 0.07f, 0.12f, 0.8f}, {}));
    pack9255.push_back(Panel("msel_wheel_frame", {kCarouselX, 0.0f}, {470.0f, 126.0f}, {0.95f, 0.80f, 0.30f, 1.0f}, {}));
    // The body has no objects and draws nothing itself; it exists to move its one joint, on which
    // the scrolling plates hang.
    UiModelSpec body;
    body.name = "msel_wheel_body";
    body.joints = {{"j_wheel", {0.0f, 0.0f, 0.0f}}};
    body.frames = kBodyFrames;
    body.pose = BodyPose;
    pack9255.push_back(body);
    for (std::int32_t s = 0; s < 7; ++s) {
        const float y = PlateY(s);
        // The middle plate is given a brighter colour, as it is the one inside the frame.
        UiModelSpec plate = Panel(NumberedName("msel_plate", s), {kCarouselX, y}, {440.0f, 110.0f},
                                  s == 3 ? std::array<float, 4>{0.22f, 0.30f, 0.52f, 1.0f}
                                         : std::array<float, 4>{0.14f, 0.18f, 0.30f, 1.0f},
                                  {{"text_title", {kCarouselX + 40.0f, y - 10.0f, 0.0f}},
                                   {"text_number", {kCarouselX - 160.0f, y + 30.0f, 0.0f}}});
        // The plate's picture samples the texture slot the carousel binds the mission's picture to.
        plate.textureSlots = {"tex", "tex1", "tex2", "tex3", "tex4", "picture"};
        datakit::UiQuadObject picture{"picture", {kCarouselX - 160.0f, y - 12.0f}, {90.0f, 60.0f}, {1, 1, 1, 1}};
        // Slot 5 is the sixth name in the list above, "picture"; the names before it are there to
        // put it at that index.
        picture.textureSlot = 5;
        plate.objects.push_back(picture);
        plate.objects.push_back({"newIcon", {kCarouselX + 190.0f, y + 34.0f}, {40.0f, 24.0f}, {1.0f, 0.3f, 0.2f, 1.0f}});
        pack9255.push_back(plate);
    }
    // The information panel: the mission above, the character below.
    const float mx = kInfoX, my = 180.0f, cy = -260.0f;
    std::vector<datakit::UiJointSpec> missionJoints = {{"text_title", {mx, my + 170.0f, 0.0f}},
                                                       {"text_sub", {mx - 320.0f, my + 120.0f, 0.0f}}};
    // This list and the offsets below run in step, so an entry added to one needs its partner in
    // the other and a new count in the loop. Entry 3, j_font_clear, has the offset -320, -40 and
    // lands at 110, 140.
    const char* missionNames[9] = {"j_font_diffculty",      "j_font_diffculty_button", "j_font_timelimit",
                                   "j_font_clear",          "j_font_items",            "j_font_rank",
                                   "j_font_diffculty_data", "j_font_timelimit_data",   "j_font_clear_data"};
    const float missionAt[9][2] = {{-320, 60},  {320, 60},  {-320, 10}, {-320, -40}, {-320, -110},
                                   {120, -110}, {-40, 60},  {-40, 10},  {40, -40}};
    for (std::size_t k = 0; k < 9; ++k) {
        missionJoints.push_back({missionNames[k], {mx + missionAt[k][0], my + missionAt[k][1], 0.0f}});
    }
    pack9255.push_back(Panel("msel_info_mission", {mx, my}, {700.0f, 400.0f}, {0.08f, 0.10f, 0.18f, 0.92f},
                             missionJoints));
    // The order of these joints is fixed by the experience bar, which names its joint by number.
    // Counting from the root as 0, text_name is 1, the thirteen below are 2 to 14 and j_EXP_top is
    // 15; a joint added before that one shifts the number.
    std::vector<datakit::UiJointSpec> charaJoints = {{"text_name", {mx - 130.0f, cy + 110.0f, 0.0f}}};
    const char* charaNames[13] = {"j_font_char",     "j_font_LV",      "j_font_EXP",    "j_font_HP",
                                  "j_font_ATK",      "j_font_DFP",     "j_font_changeINFO_button",
                                  "j_font_changeINFO", "j_font_LVdata", "j_font_EXPdata", "j_font_HPdata",
                                  "j_font_ATKdata",  "j_font_DFPdata"};
    const float charaAt[13][2] = {{-130, 140}, {-130, 70}, {-130, 30}, {-130, -10}, {-130, -50}, {-130, -90},
                                  {320, -140}, {150, -140}, {320, 70}, {320, 30},  {320, -10}, {320, -50},
                                  {320, -90}};
    for (std::size_t k = 0; k < 13; ++k) {
        charaJoints.push_back({charaNames[k], {mx + charaAt[k][0], cy + charaAt[k][1], 0.0f}});
    }
    const float barLeft = mx - 130.0f, barY = cy + 10.0f;
    // The top and end joints lie 450 apart, the width of the bar's quad, and the second pair marks
    // the same span for the experience gained.
    charaJoints.push_back({"j_EXP_top", {barLeft, barY, 0.0f}});
    charaJoints.push_back({"j_EXP_end", {barLeft + 450.0f, barY, 0.0f}});
    charaJoints.push_back({"j_getEXP_top", {barLeft, barY, 0.0f}});
    charaJoints.push_back({"j_getEXP_end", {barLeft + 450.0f, barY, 0.0f}});
    UiModelSpec chara = Panel("msel_info_chara", {mx, cy}, {700.0f, 330.0f}, {0.08f, 0.12f, 0.14f, 0.92f},
                              charaJoints);
    chara.objects.push_back({"portrait", {mx - 250.0f, cy + 40.0f}, {160.0f, 160.0f}, {1, 1, 1, 1}});
    // The bar hangs on j_EXP_top (joint 15 after the root) and grows from its left end.
    chara.objects.push_back({"exp_bar", {barLeft + 225.0f, barY}, {450.0f, 10.0f}, {0.4f, 0.9f, 0.5f, 1.0f}, 15});
    pack9255.push_back(chara);
    for (std::int32_t i = 0; i < 5; ++i) {
        // The marks stand 60 apart and are 44 wide, at x 230 to 470, which leaves the right of the
        // line to the medal and the clear mark.
        UiModelSpec mark = Panel(NumberedName("msel_item", i), {mx - 200.0f + 60.0f * static_cast<float>(i), my - 110.0f},
                                 {44.0f, 44.0f}, {0.95f, 0.75f, 0.25f, 1.0f}, {});
        // Replaces the fifty frames Panel set: ItemPose has three sizes, and the mark's tracks in
        // InfoLayout count on exactly these frames.
        mark.frames = 3;
        mark.pose = ItemPose;
        pack9255.push_back(mark);
    }
    pack9255.push_back(Panel("msel_medal", {mx + 230.0f, my - 110.0f}, {70.0f, 70.0f}, {0.8f, 0.8f, 0.9f, 1.0f}, {}));
    pack9255.push_back(Panel("msel_clear", {mx + 300.0f, my - 110.0f}, {50.0f, 50.0f}, {0.3f, 0.9f, 0.4f, 1.0f}, {}));
}

// The order of the list numbers the layouts: 0 the chapters, 1 the carousel, 2 the information
// panel.
std::optional<Bytes> SampleMissionSelectBlock(std::int32_t id) {
    switch (id) {
    case kMissionSelectLayoutFile:
        return datakit::RawBlock(datakit::UiLayoutData({ChapterLayout(), CarouselLayout(), InfoLayout()}));
    case kMissionPictureFile:
        return PicturePack();
    default:
        return std::nullopt;
    }
}

std::vector<datakit::PointerAreaSpec> MissionSelectHitAreas() {
    // Layout pixels have their origin at the top left, y down.
    const auto about = [](float x, float y, float width, float height) {
        // Turns a centre with y up into a top left corner with y down on a 1920 x 1080 layout.
        // Chapter row 0, centred at -700, 214 and 460 x 66 in size, gets its corner at 30, 293.
        return datakit::PointerRect(960.0f + x - width / 2.0f, 540.0f - y - height / 2.0f, width, height);
    };
    // An area's index is its meaning, so the order has to hold: 0 the middle plate, 1 the one
    // above it, 2 the one below, 3 to 9 the chapter rows, 10 to 12 the information panel's.
    std::vector<datakit::PointerAreaSpec> areas = {about(kCarouselX, PlateY(3), 440.0f, 110.0f),
                                                   about(kCarouselX, PlateY(2), 440.0f, 110.0f),
                                                   about(kCarouselX, PlateY(4), 440.0f, 110.0f)};
    for (std::int32_t r = 0; r < 7; ++r) {
        areas.push_back(about(kChapterX, RowY(r), 460.0f, 66.0f));
    }
    // This area and the next lie just under the character panel, whose lower edge is at -425, near
    // its left and right ends.
    areas.push_back(about(kInfoX - 300.0f, -460.0f, 80.0f, 40.0f));
    areas.push_back(about(kInfoX + 300.0f, -460.0f, 80.0f, 40.0f));
    // Covers the difficulty's value: the joint j_font_diffculty_data lies at the same point, 390,
    // 240.
    areas.push_back(about(kInfoX - 40.0f, 240.0f, 200.0f, 40.0f));
    return areas;
}

// Fills entries by number in several tables of the caller's file. The numbers are what ties a text
// to its place, and a mission's texts are spread over two tables: its title in table 4, its place
// and goal in table 5.
void AddSampleMissionSelectTexts(datakit::SystemTextFileWriter& file) {
    datakit::SystemTextTableWriter& system = file.Table(0);
    system.Set(11, "Start this mission?");
    system.Set(60, "This mission is played by its own fighter. Start it?");
    system.Set(1091, "\u2195: chapter   <A>: choose   <BB>: back");
    system.Set(1092, "\u2195: mission   <LB>/<RB>: fighter   <X>: difficulty   <A>: start   <BB>: back");
    system.Set(1136, "\u2195: stage   <LB>/<RB>: fighter   <A>: start   <BB>: back");
    // Fills two runs of four with the same help lines, 1122 to 1125 for missions and 1137 to 1140
    // for stages.
    for (std::int32_t k = 0; k < 4; ++k) {
        system.Set(1122 + k, "\u2195: mission   <LB>/<RB>: fighter   <ST>: style   <A>: start   <BB>: back");
        system.Set(1137 + k, "\u2195: stage   <LB>/<RB>: fighter   <ST>: style   <A>: start   <BB>: back");
    }
    datakit::SystemTextTableWriter& menu = file.Table(1);
    menu.Set(11, "min");
    menu.Set(12, "s");
    menu.Set(13, "No limit");
    menu.Set(208, "Skip the story you have already seen?");
    menu.Set(364, "Fighter");
    menu.Set(365, "LB / RB");
    const char* labels[5] = {"Difficulty", "Clear", "Time limit", "Items", "Rank"};
    for (std::int32_t k = 0; k < 5; ++k) {
        menu.Set(370 + k, labels[k]);
    }
    menu.Set(375, "X: change");
    menu.Set(378, "Fixed");
    menu.Set(379, "Easy");
    menu.Set(380, "Normal");
    menu.Set(381, "Hard");
    menu.Set(414, "");
    datakit::SystemTextTableWriter& missions = file.Table(4);
    missions.Set(133, "Special missions");
    missions.Set(134, "Extra missions");
    missions.Set(135, "Training");
    for (std::int32_t c = 0; c < 5; ++c) {
        missions.Set(136 + c, "Chapter " + std::to_string(c + 1));
    }
    missions.Set(145, "? ? ?");
    datakit::SystemTextTableWriter& lines = file.Table(5);
    // A mission's title and place share one number, while its goal lies 131 further on: mission
    // 111 has its goal at 242, mission 121 at 252.
    for (std::int32_t i = 0; i < 10; ++i) {
        missions.Set(111 + i, "Cinder trial " + std::to_string(i + 1));
        missions.Set(121 + i, "Duskmoor trial " + std::to_string(i + 1));
        lines.Set(111 + i, "The hall's own ground");
        lines.Set(121 + i, "The institute's yard");
        lines.Set(242 + i, "Bring down every opponent before the time runs out.");
        lines.Set(252 + i, "Bring down every opponent before the time runs out.");
    }
    // School 2's third mission is the boss's.
    missions.Set(113, "The serpent's lair");
    // Entries 113 and 244 are the loop's for i = 2, set once more here, so these lines have to
    // stay after the loop.
    lines.Set(113, "The hall's deep cellar");
    lines.Set(244, "Bring down the serpent before the time runs out.");
    // The eight academy missions follow the same spacing, with goals at 132 to 139, and add a line
    // for a locked mission at 262 to 269, right after the goals that end at 261.
    for (std::int32_t i = 0; i < 8; ++i) {
        missions.Set(1 + i, "Ashford trial " + std::to_string(i + 1));
        lines.Set(1 + i, "The academy's courtyard");
        lines.Set(132 + i, "Bring down every opponent before the time runs out.");
        lines.Set(262 + i, "Clear the mission before it to open this one.");
    }
    file.Table(2).Set(1810, "Free training");
    datakit::SystemTextTableWriter& tutorials = file.Table(3);
    // A page's title is at 301 plus its kind and its text 15 further on, with the kinds counted as
    // in TutorialPicturePack: 0 and 2 here, 1 and 3 below for the profile.
    tutorials.Set(301, "Chapters");
    tutorials.Set(
        316, "\u2195 moves along the chapters of your school's story; <A> opens one and shows its missions.");
    tutorials.Set(303, "Missions");
    tutorials.Set(318,
                  "\u2195 picks a mission, <LB>/<RB> the fighter and <X> the difficulty; <A> starts it.");
    // The profile pages' first visit from the room.
    tutorials.Set(302, "Combo list");
    tutorials.Set(317, "Each row is a combo: its buttons in order, each opening at the level shown.");
    tutorials.Set(304, "Yin and yang");
    tutorials.Set(319, "Fights earn yang and yin points; each fifth of a gauge lights a mark and a medal.");
}

// The ids listed must be ones SampleMissionSelectBlock knows, as it returns nothing for others.
bool WriteSampleMissionSelect(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    return WriteSampleUiFiles(gameData, names, {kMissionSelectLayoutFile, kMissionPictureFile},
                              &SampleMissionSelectBlock, "mission select file");
}

} // namespace sampledata
