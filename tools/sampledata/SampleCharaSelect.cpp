/*
 * Builds the character select of the sample: screen layouts, models, generated pictures, pointer
 * areas and texts. Layout parts and models meet by name, so a part such as csel_row needs a model
 * of the same name, and the frame ranges given to the parts have to fit the pose functions that
 * animate the models. AddCharaSelectModels puts most models into a pack the caller owns, while the
 * standing picture's model has a file to itself. SampleCharaSelectBlock turns a file id into its
 * bytes, and WriteSampleCharaSelect hands that function to the shared writer with the ids to
 * produce.
 */
#include "tools/sampledata/SampleCharaSelect.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/sampledata/SampleHubRoom.h"
#include "tools/sampledata/SampleProfile.h"
#include "tools/sampledata/SampleResult.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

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
// The level panel's level-up tracks run past frame 140, where the logo turns to the new level.
constexpr std::uint16_t kLevelUpFrames = 200;
// Positions here count from the screen's middle with y up. The panel is 110 high, so it spans -510
// to -400 and stays above the lower edge at -540.
constexpr float kPanelY = -455.0f;

// One pose curve serves all the tracks, each playing its own stretch of frames. Height grows over
// frames 0 to 10, holds, and shrinks again from 40 to 49; frame 45 gives 0.5. Moving a boundary
// here means moving the track ranges that play it.
UiRootPose PartPose(std::uint16_t f) {
    UiRootPose pose;
    const float grow = f < 10 ? static_cast<float>(f) / 10.0f : f >= 40 && f < 50 ? static_cast<float>(50 - f) / 10.0f
                                                                                    : 1.0f;
    pose.scale = {1.0f, grow};
    if (f >= 20 && f < 30) {
        pose.translation[0] = -24.0f; // the middle row stands out to the left
    }
    // The level-up: the part swells and settles back.
    if (f >= 50) {
        // Both axes swell together to 1.125 at frame 125, halfway through, and are back at 1 by
        // frame 200. This replaces the scale set above.
        const float t = static_cast<float>(f - 50) / 150.0f;
        const float s = 1.0f + 0.25f * (t < 0.5f ? t : 1.0f - t);
        pose.scale = {s, s};
    }
    return pose;
}

UiPartSpec Part(const std::string& name, std::initializer_list<const char*> anchors = {}) {
    // The range 50 to 200 is the level-up stretch of PartPose, so the two change together.
    return ListScreenPart(name, anchors, {50, 200});
}

UiModelSpec Panel(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                  std::array<float, 4> colour, std::vector<datakit::UiJointSpec> joints = {}) {
    // Panels get the long frame count because their level-up range runs to frame 200; with kFrames
    // the swelling would have no frames.
    return PosedPanel(name, centre, size, colour, std::move(joints), kLevelUpFrames, PartPose);
}

// Above the money, which the select shows where the room menu's stands.
constexpr float kListY = 110.0f;

float RowY(std::int32_t r) {
    // Row 3 is the middle one and sits at kListY; lower numbers lie higher. Row 0 is three steps
    // above it and row 6 three below. The models and the pointer areas both take their heights
    // from here.
    return kListY + kCharaRowStep * static_cast<float>(3 - r);
}


// The wheel body carries the scrolling copies in from one row away: track 3 from above (the previous
// character comes to the middle), track 4 from below.
constexpr std::uint16_t kBodyFrames = 43;
UiRootPose BodyPose(std::uint16_t f) {
    UiRootPose pose;
    // Frames 1 to 21 run from minus one row step to zero, so frame 11 stands at minus half a step;
    // frames 22 to 42 do the same from plus one step. The jump between 21 and 22 lies between two
    // tracks. Frame 0 has no offset.
    if (f >= 1 && f <= 21) {
        pose.translation[1] = -kCharaRowStep * (1.0f - static_cast<float>(f - 1) / 20.0f);
    } else if (f >= 22 && f <= 42) {
        pose.translation[1] = kCharaRowStep * (1.0f - static_cast<float>(f - 22) / 20.0f);
    }
    return pose;
}

// A row of the wheel: text joints of the labels and values, the name's joint and the experience bars.
UiModelSpec RowModel(std::int32_t r) {
    const float x = kCharaListX, y = RowY(r);
    // The label, then the name after it; the values on the right of their labels.
    const std::vector<std::pair<const char*, std::array<float, 2>>> at = {
        {"text_name", {-90, 28}},       {"j_font_char", {-180, 28}},    {"j_font_LV", {150, 28}},
        {"j_font_EXP", {-180, 0}},      {"j_font_HP", {-180, -28}},     {"j_font_ATK", {-20, -28}},
        {"j_font_DFP", {140, -28}},     {"j_font_changeINFO", {300, 0}}, {"j_font_LVdata", {300, 28}},
        {"j_font_EXPdata", {20, 0}},    {"j_font_HPdata", {-30, -28}},  {"j_font_ATKdata", {120, -28}},
        {"j_font_DFPdata", {300, -28}}, {"j_EXP_top", {40, 0}},         {"j_getEXP_top", {40, 0}}};
    // The order of the joints counts, since the bars below name theirs by number with the root as
    // 0. A joint added before j_EXP_top would hang the bars on the wrong joints, so new ones
    // belong at the end.
    std::vector<datakit::UiJointSpec> joints;
    for (const auto& [name, offset] : at) {
        joints.push_back({name, {x + offset[0], y + offset[1], 0.0f}});
    }
    UiModelSpec row;
    row.name = NumberedName("csel_row", r);
    row.textureSlots = {"icon", "plain"};
    // The middle row, where the chosen character stands, is lighter and more opaque than the
    // others.
    const std::array<float, 4> colour =
        r == 3 ? std::array<float, 4>{0.24f, 0.32f, 0.55f, 0.95f} : std::array<float, 4>{0.12f, 0.16f, 0.28f, 0.9f};
    datakit::UiQuadObject panel{"panel", {x, y}, {700.0f, 92.0f}, colour};
    panel.textureSlot = 1;
    row.objects.push_back(panel);
    row.objects.push_back({"icon", {x - 290.0f, y}, {80.0f, 80.0f}, {1, 1, 1, 1}});
    // The bars hang on their joints (14 and 15 after the root) and grow from their left ends.
    datakit::UiQuadObject bar{"exp_bar", {x + 150.0f, y}, {220.0f, 8.0f}, {0.4f, 0.9f, 0.5f, 1.0f}, 14};
    // The bar is 220 wide about x + 150, so its left end is x + 40, just where its joint stands.
    // Scaling the joint in x therefore moves only the right end.
    bar.textureSlot = 1;
    datakit::UiQuadObject gained{"getexp_bar", {x + 150.0f, y - 10.0f}, {220.0f, 6.0f}, {0.9f, 0.8f, 0.3f, 1.0f}, 15};
    gained.textureSlot = 1;
    row.objects.push_back(bar);
    row.objects.push_back(gained);
    row.joints = std::move(joints);
    row.frames = kFrames;
    // Rows have 50 frames, so they use the opening, highlight and closing parts of PartPose but
    // not its level-up stretch.
    row.pose = PartPose;
    return row;
}

UiLayoutSpec ListLayout() {
    // The order fixes the part numbers: the frame is 0, the body 1, the resting rows 2 to 8 and
    // the scrolling copies 9 to 15.
    std::vector<UiPartSpec> parts = {Part("csel_list_frame")};
    UiPartSpec body;
    body.name = "csel_list_body";
    body.tracks[0] = {0, 1};
    body.tracks[1] = {0, 1};
    // These two ranges are the slides in BodyPose, frame for frame.
    body.tracks[3] = {1, 21};
    body.tracks[4] = {22, 42};
    body.tracks[6] = {0, 1};
    body.kind = 3;
    parts.push_back(body);
    // A row rests on track 4, a short loop here.
    const auto row = [](std::int32_t r) {
        UiPartSpec part = Part(NumberedName("csel_row", r), {"text_name"});
        // Set after Part has filled in the tracks, or it would be overwritten. From frame 10 up to
        // 20 PartPose gives full height and no shift to the left.
        part.tracks[4] = {10, 20};
        return part;
    };
    for (std::int32_t r = 0; r < 7; ++r) {
        parts.push_back(row(r));
    }
    for (std::int32_t r = 0; r < 7; ++r) {
        UiPartSpec copy = row(r);
        // Parent 1 is the body's place in this list, and j_wheel is the joint its model carries.
        // The copies thus move with BodyPose while the first seven rows stay put; a part inserted
        // before the body would break the link.
        copy.parent = 1;
        copy.attachJoint = "j_wheel";
        parts.push_back(copy);
    }
    return CentredScreenLayout(parts);
}

UiLayoutSpec CursorLayout() {
    // The hint and the key each have an anchor called text, matching the joint of that name in
    // their models.
    return CentredScreenLayout({Part("csel_panel_frame"), Part("csel_panel_hint", {"text"}), Part("csel_digit_tens"),
                         Part("csel_digit_units"), Part("csel_panel_key", {"text"}), Part("csel_panel_effect")});
}

UiModelSpec StandModel() {
    UiModelSpec stand;
    stand.name = "csel_stand";
    stand.textureSlots = {"plain", "stand", "emblem", "second"};
    datakit::UiQuadObject frame{"frame", {kStandX, 40.0f}, {500.0f, 840.0f}, {0.08f, 0.08f, 0.12f, 0.85f}};
    // The picture covers 420 by 720 about y 60, the same area that CharaSelectHitAreas splits in
    // two, so a change of size or place belongs in both.
    datakit::UiQuadObject picture{"stand", {kStandX, 60.0f}, {420.0f, 720.0f}, {1, 1, 1, 1}};
    picture.textureSlot = 1;
    // The emblem overlaps the picture's upper left corner and the name plate its lower edge; both
    // stay within the frame.
    datakit::UiQuadObject emblem{"emblem", {kStandX - 170.0f, 380.0f}, {110.0f, 110.0f}, {1, 1, 1, 1}};
    emblem.textureSlot = 2;
    datakit::UiQuadObject second{"second", {kStandX + 110.0f, -330.0f}, {240.0f, 80.0f}, {1, 1, 1, 1}};
    second.textureSlot = 3;
    stand.objects = {frame, picture, emblem, second};
    stand.frames = kFrames;
    stand.pose = GrowPose;
    return stand;
}

// A figure: a head disc over a body, on a clear ground, in the variant's colour.
Bytes StandPack(std::int32_t chara) {
    return SamplePicturePack("stand", 32, 64, 3, [chara](std::int32_t v, std::uint32_t x, std::uint32_t y, std::uint8_t* t) {
        const std::array<std::uint8_t, 3> colour = SampleStandColour(chara, v);
        const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 12.0f;
        // The head covers texel rows 5 to 19 and the body rows 22 to 61, which leaves a clear gap
        // as the neck.
        const bool head = dx * dx + dy * dy < 8.0f * 8.0f;
        const bool body = y >= 22 && y < 62 && x >= 6 && x < 26;
        for (std::size_t c = 0; c < 3; ++c) {
            // The head has the same pale tone for everyone. Clear texels take the figure's colour
            // too, so filtering along the body's edge mixes in no foreign colour.
            t[c] = head ? static_cast<std::uint8_t>(c == 2 ? 195 : 235) : colour[c];
        }
        t[3] = head || body ? 255 : 0;
    });
}

// A name plate band in the character's first colour.
Bytes SecondPack(std::int32_t chara) {
    return SamplePicturePack("plate", 16, 8, 1, [chara](std::int32_t, std::uint32_t, std::uint32_t y, std::uint8_t* t) {
        const std::array<std::uint8_t, 3> colour = SampleStandColour(chara, 0);
        for (std::size_t c = 0; c < 3; ++c) {
            // The first and last rows form a light border. Alpha isn't touched here and stays as
            // SamplePicturePack prepared it.
            t[c] = y == 0 || y == 7 ? 250 : colour[c];
        }
    });
}

// Seven group emblems: a ring in the group's colour.
Bytes EmblemPack() {
    // Static storage lets the lambda read the table without capturing it. The picture count passed
    // below must match the number of rows, since k indexes them directly.
    static constexpr std::uint8_t kColours[7][3] = {{220, 60, 60}, {60, 120, 220}, {80, 200, 90}, {230, 200, 60},
                                             {180, 90, 220}, {60, 200, 200}, {230, 130, 60}};
    return SamplePicturePack("group", 16, 16, 7, [](std::int32_t k, std::uint32_t x, std::uint32_t y, std::uint8_t* t) {
        const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
        const float d = dx * dx + dy * dy;
        for (std::size_t c = 0; c < 3; ++c) {
            t[c] = kColours[k][c];
        }
        // Squared distances avoid a root. Texel (8, 8) gives 0.5 and falls in the hole, (13, 8)
        // gives 30.5 and lies on the ring, and the corners are outside it.
        t[3] = d < 7.5f * 7.5f && d > 4.0f * 4.0f ? 255 : 0;
    });
}

// The digits 0..9 as seven segments, white on clear.
// The sample's characters that have standing pictures: character 0 and the beach members below 40.
std::vector<std::int32_t> StandCharas() {
    // Both the lookup by id and the list of files to write use this, so a character added here
    // gets its pictures in both.
    std::vector<std::int32_t> charas = {0};
    for (const std::int32_t member : kSampleMembers) {
        if (member < 40) {
            charas.push_back(member);
        }
    }
    return charas;
}

} // namespace

std::array<std::uint8_t, 3> SampleStandColour(std::int32_t chara, std::int32_t variant) {
    // Each channel ends up in 60 to 229, and unsigned sums keep the remainders from going
    // negative. Character 0 has base 40: variant 0 gives (100, 180, 170) and variant 1 (160, 180,
    // 60). Green ignores the variant, so a character's looks share it.
    const auto base = static_cast<std::uint32_t>(chara * 53 + 40);
    const auto shade = static_cast<std::uint32_t>(variant * 60);
    return {static_cast<std::uint8_t>(60 + (base + shade) % 170), static_cast<std::uint8_t>(60 + (base * 3) % 170),
            static_cast<std::uint8_t>(60 + (base * 7 + shade) % 170)};
}

// Appends to the caller's pack and leaves what is already there. The names must stay those used by
// ListLayout, CursorLayout and the background layout.
void AddCharaSelectModels(std::vector<UiModelSpec>& pack9255) {
    pack9255.push_back(Panel("csel_bg", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.02f, 0.03f, 0.06f, 0.55f}));
    pack9255.push_back(Panel("csel_list_frame", {kCharaListX, kListY}, {760.0f, 720.0f}, {0.05f, 0.07f, 0.12f, 0.8f}));
    // The body has no quads of its own; it exists to carry the joint the row copies hang on.
    UiModelSpec body;
    body.name = "csel_list_body";
    body.joints = {{"j_wheel", {0.0f, 0.0f, 0.0f}}};
    body.frames = kBodyFrames;
    body.pose = BodyPose;
    pack9255.push_back(body);
    for (std::int32_t r = 0; r < 7; ++r) {
        pack9255.push_back(RowModel(r));
    }
    const float x = kStandX;
    pack9255.push_back(Panel("csel_panel_frame", {x, kPanelY}, {700.0f, 110.0f}, {0.06f, 0.1f, 0.16f, 0.9f}));
    UiModelSpec hint = Panel("csel_panel_hint", {x + 60.0f, kPanelY - 30.0f}, {560.0f, 36.0f},
                             {0.1f, 0.14f, 0.22f, 0.9f}, {{"text", {x + 320.0f, kPanelY - 30.0f, 0.0f}}});
    // The logo is a second object of the hint's model rather than a part, so it follows the hint's
    // pose.
    hint.objects.push_back({"LvLogo", {x - 300.0f, kPanelY + 22.0f}, {70.0f, 40.0f}, {0.95f, 0.8f, 0.3f, 1.0f}});
    pack9255.push_back(hint);
    pack9255.push_back(Panel("csel_digit_tens", {x - 230.0f, kPanelY + 22.0f}, {40.0f, 60.0f}, {1, 1, 1, 1}));
    pack9255.push_back(Panel("csel_digit_units", {x - 186.0f, kPanelY + 22.0f}, {40.0f, 60.0f}, {1, 1, 1, 1}));
    pack9255.push_back(Panel("csel_panel_key", {x + 280.0f, kPanelY + 22.0f}, {90.0f, 44.0f},
                             {0.2f, 0.35f, 0.6f, 1.0f}, {{"text", {x + 280.0f, kPanelY + 22.0f, 0.0f}}}));
    // The glow is centred midway between the two digits, at (-230 - 186) / 2 = -208 from the
    // panel's middle.
    pack9255.push_back(Panel("csel_panel_effect", {x - 208.0f, kPanelY + 22.0f}, {160.0f, 100.0f},
                             {1.0f, 0.9f, 0.5f, 0.6f}));
}

std::optional<Bytes> SampleCharaSelectBlock(std::int32_t id) {
    if (id == kCharaSelectLayoutFile) {
        // Layout 3 is not a screen of the select: the background stands in for it.
        const UiLayoutSpec background = CentredScreenLayout({Part("csel_bg")});
        const UiLayoutSpec stand = CentredScreenLayout({datakit::UiStandardPart("csel_stand", -1, nullptr)});
        // A layout's number is its place in this vector, so the list is 1, the cursor 2 and the
        // stand 4. The five are in place before the profile's layouts are added.
        std::vector<UiLayoutSpec> layouts = {background, ListLayout(), CursorLayout(), background, stand};
        AddProfileLayouts(layouts, stand);
        return datakit::RawBlock(datakit::UiLayoutData(layouts));
    }
    if (id == kStandPackFile) {
        return datakit::UiModelPack({StandModel()});
    }
    if (id == kEmblemPictureFile) {
        return EmblemPack();
    }
    if (id == kLevelDigitFile) {
        return SampleResultPack(id); // one pack 628: the result's pictures, digits first
    }
    // Picture ids are a base plus the character's number. Should the two id ranges ever meet, the
    // standing picture would win, as it is tested first. Ids outside the select give nullopt.
    for (const std::int32_t chara : StandCharas()) {
        if (id == kStandPictureFile + chara) {
            return StandPack(chara);
        }
        if (id == kStandSecondFile + chara) {
            return SecondPack(chara);
        }
    }
    return std::nullopt;
}

std::vector<datakit::PointerAreaSpec> CharaSelectHitAreas() {
    // Layout pixels have their origin at the top left, y down.
    const auto about = [](float x, float y, float width, float height) {
        // Turns a centre with y up into a top left corner with y down: for the stand's y of 60 and
        // height of 720 the top is 540 - 60 - 360 = 120.
        return datakit::PointerRect(960.0f + x - width / 2.0f, 540.0f - y - height / 2.0f, width, height);
    };
    std::vector<datakit::PointerAreaSpec> areas;
    // The areas come in a set order: the rows just above and below the middle, then the top and
    // bottom rows, then the stand's halves. Rows 1, 3 and 5 have no area.
    for (const std::int32_t row : {2, 4, 0, 6}) {
        areas.push_back(about(kCharaListX, RowY(row), 700.0f, 92.0f));
    }
    // The halves meet at kStandX, each 210 wide, and together cover the standing picture exactly.
    areas.push_back(about(kStandX - 105.0f, 60.0f, 210.0f, 720.0f));
    areas.push_back(about(kStandX + 105.0f, 60.0f, 210.0f, 720.0f));
    return areas;
}

void AddSampleCharaSelectTexts(datakit::SystemTextFileWriter& file) {
    datakit::SystemTextTableWriter& system = file.Table(0);
    system.Set(1013, "Not enough experience stock to level up.");
    system.Set(1014, "This fighter is at the top level.");
    system.Set(1015, "Hold X: level up with %d stock");
    system.Set(1097, "Up/Down: fighter   Left/Right: look   X: level up   A: choose   B: back");
    system.Set(1117, "Up/Down: fighter   X: level up   A: choose   B: back");
    // Ids 1118 to 1121 all get the same line.
    for (std::int32_t k = 0; k < 4; ++k) {
        system.Set(1118 + k, "Up/Down: fighter   START: style   X: level up   A: choose   B: back");
    }
    file.Table(1).Set(363, "Name");
}

bool WriteSampleCharaSelect(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    // Each id listed here has to be one SampleCharaSelectBlock answers. The level digits are
    // answered there too but are not written from this list.
    std::vector<std::int32_t> ids = {kCharaSelectLayoutFile, kStandPackFile, kEmblemPictureFile};
    for (const std::int32_t chara : StandCharas()) {
        ids.push_back(kStandPictureFile + chara);
        ids.push_back(kStandSecondFile + chara);
    }
    return WriteSampleUiFiles(gameData, names, ids, &SampleCharaSelectBlock, "character select file");
}

} // namespace sampledata
