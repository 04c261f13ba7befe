/*
 * Generates the hub menus' models, layouts, emblem and face pictures, texts and pointer areas from
 * one set of position constants. Layout parts refer to models by name and to text joints by anchor
 * name, so AddHubMenuModels and HubMenuLayouts must change together. The pointer areas reuse the
 * same centres and sizes as the models, which keeps clicks aligned with what is drawn.
 * SampleHubMenuBlock turns an id into file bytes, and WriteSampleHubMenu hands it to the shared
 * writer; the faces and models are built by separate functions for other callers.
 */
#include "tools/sampledata/SampleHubMenu.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/sampledata/SampleHubRoom.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include <cstdio>
#include <string>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;
using datakit::UiRootPose;

// Shared length of the models' motions; the frame limits in ItemPose and FadePose (10, 20, 35, 45)
// are written for this standard timeline.
constexpr std::uint16_t kFrames = datakit::kUiStandardMotionFrames;

// Layout space: origin at the screen centre, y up, 1920 x 1080.
constexpr float kItemX = -700.0f, kItemTop = 300.0f, kItemStep = 80.0f;
constexpr float kSaveItemY[2] = {50.0f, -50.0f};
constexpr std::array<float, 2> kItemSize{360.0f, 64.0f};
constexpr std::array<float, 2> kSaveItemSize{440.0f, 80.0f};

// Slides in from the left while opening, out while closing; a selected entry stands a little to the right.
UiRootPose ItemPose(std::uint16_t f) {
    // The x offset by frame: 0 gives -400, 9 gives -40, 10 to 19 rest at 0, 20 to 34 stand at 30,
    // 35 is back at 0 and 44 reaches -360.
    UiRootPose pose;
    if (f < 10) {
        pose.translation[0] = -40.0f * static_cast<float>(10 - f);
    } else if (f >= 35) {
        pose.translation[0] = -40.0f * static_cast<float>(f - 35);
    } else if (f >= 20 && f < 35) {
        pose.translation[0] = 30.0f;
    }
    return pose;
}

UiRootPose FadePose(std::uint16_t f) {
    UiRootPose pose;
    // Opens and closes by vertical scale, not by colour: frame 5 gives 0.5, frames 10 to 34 give
    // 1, frame 40 gives 0.5 again and frame 45 gives 0.
    const float s = f < 10    ? static_cast<float>(f) / 10.0f
                    : f >= 35 ? static_cast<float>(45 - f) / 10.0f
                              : 1.0f;
    pose.scale = {1.0f, s};
    return pose;
}

UiModelSpec Model(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                  std::array<float, 4> colour, UiRootPose (*pose)(std::uint16_t)) {
    UiModelSpec model;
    model.name = name;
    model.objects = {{"panel", centre, size, colour}};
    // The text joint sits 24 units inside the panel's left edge at mid height: a hub entry centred
    // at x -700 and 360 wide gets its text at -856. Callers that need other text positions replace
    // or extend this list afterwards.
    model.joints = {{"text", {centre[0] - size[0] * 0.5f + 24.0f, centre[1], 0.0f}}};
    model.frames = kFrames;
    model.pose = pose;
    return model;
}

// A part with the standard tracks, and select (3) and deselect (4) as one-shot moves into and out of the
// selected pose.
UiPartSpec Item(const std::string& name, std::int32_t id, const char* anchor) {
    UiPartSpec part = datakit::UiStandardPart(name, id, anchor);
    // These frame numbers belong to ItemPose: 20 and 30 both lie in its selected range, while 10
    // is in its resting range. Moving the limits there means changing these tracks too.
    part.tracks[3] = {20, 30};
    part.tracks[4] = {10, 20};
    return part;
}

UiLayoutSpec Layout(std::vector<UiPartSpec> parts) {
    UiLayoutSpec layout;
    // Left, right, top, bottom of the 1920 x 1080 space, with top above bottom because y points
    // up.
    layout.rect = {-960.0f, 960.0f, 540.0f, -540.0f};
    layout.parts = std::move(parts);
    return layout;
}

UiModelSpec PictureModel(const std::string& name, const char* slot, std::array<float, 2> centre) {
    UiModelSpec model = Model(name, centre, {160.0f, 160.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, FadePose);
    // The slot name is what ties the panel to its picture, \"face\" or \"emblem\" for the two
    // callers.
    model.textureSlots = {slot};
    return model;
}

// Four emblems: a disc on a dark square, one colour a school.
Bytes EmblemPack() {
    static constexpr std::array<std::array<std::uint8_t, 3>, 4> kColours = {
        {{220, 60, 60}, {60, 120, 220}, {80, 200, 90}, {230, 200, 60}}};
    return SamplePicturePack("emblem", 32, 32, 4, [](std::int32_t school, std::uint32_t x, std::uint32_t y, std::uint8_t* t) {
        // 15.5 is the middle of pixels 0 to 31, so the disc is symmetric. In row 15, pixel 3 is
        // inside the radius of 13 and pixel 2 is outside.
        const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
        const bool disc = dx * dx + dy * dy < 13.0f * 13.0f;
        for (std::size_t c = 0; c < 3; ++c) {
            t[c] = disc ? kColours[static_cast<std::size_t>(school)][c] : 30;
        }
        t[3] = 255;
    });
}

std::array<float, 2> ItemCentre(int k) {
    // Entries 0 to 7 run from y 300 down to -260; the step of 80 against a height of 64 leaves
    // gaps of 16 between them.
    return {kItemX, kItemTop - kItemStep * static_cast<float>(k)};
}

// The first of each character's three pictures (its portrait variants) in 627, as the menus index the
// pack; characters 20, 22..24 and 27..32 have none of their own and show character 0's.
constexpr std::array<std::int32_t, 35> kFaceBase = {0,  3,  6,  9,  12, 15, 18, 21, 24, 27, 30, 33,
                                                    39, 42, 45, 48, 51, 54, 57, 60, 0,  63, 0,  0,
                                                    0,  66, 69, 0,  0,  0,  0,  0,  0,  72, 75};
// The highest base, 75, plus its three variants gives 78; a new base above 75 needs this raised so
// that SampleFacePack draws its pictures.
constexpr std::int32_t kFacePictures = 78;

// The character a picture of 627 belongs to, and which of its three variants it is.
std::int32_t FaceOwner(std::int32_t picture, std::int32_t* variant) {
    // Searches from the last character down, so the first base not above the picture is the
    // closest one. Counting down inside the condition lets the unsigned index stop at 0 without
    // wrapping in the body.
    for (std::size_t c = kFaceBase.size(); c-- > 0;) {
        // A zero base marks a borrowed portrait except for character 0 itself, so those entries
        // are skipped; otherwise picture 5 would go to character 32. Picture 64 passes over bases
        // 75, 72, 69 and 66 and stops at character 21 (base 63), variant 1.
        if (kFaceBase[c] <= picture && (c == 0 || kFaceBase[c] != 0)) {
            *variant = picture - kFaceBase[c];
            return static_cast<std::int32_t>(c);
        }
    }
    *variant = 0;
    // Reached only for a negative picture, since character 0's base accepts everything from 0 up.
    return 0;
}

} // namespace

// The status panel: its twelve text joints in two columns and the experience gauge, whose bar grows
// from the left end of "j_EXP_top".
UiModelSpec SampleStatusPanelModel(const std::string& name, std::array<float, 2> centre, const char* nameJoint) {
    UiModelSpec model;
    model.name = name;
    const float x = centre[0], y = centre[1];
    // The closing 13 and 14 are the one-based places of \"j_EXP_top\" and \"j_getEXP_top\" in the
    // joint list, behind six labels and six values. Adding or removing a joint ahead of those two
    // means renumbering here.
    model.objects = {{"panel", {x, y}, {520.0f, 380.0f}, {0.05f, 0.1f, 0.2f, 0.85f}},
                     {"gauge_back", {x, y - 150.0f}, {440.0f, 16.0f}, {0.2f, 0.2f, 0.25f, 1.0f}},
                     {"gauge", {x, y - 150.0f}, {440.0f, 16.0f}, {0.3f, 0.9f, 0.4f, 1.0f}, 13},
                     {"gauge_get", {x, y - 150.0f}, {440.0f, 16.0f}, {1.0f, 0.8f, 0.2f, 1.0f}, 14}};
    const char* labels[6] = {"j_font_char", "j_font_LV",  "j_font_EXP",
                             "j_font_HP",   "j_font_ATK", "j_font_DFP"};
    const char* values[6] = {nameJoint, "j_font_LVdata", "j_font_EXPdata", "j_font_HPdata", "j_font_ATKdata",
                             "j_font_DFPdata"};
    for (int k = 0; k < 6; ++k) {
        // Rows go from y + 150 down to y - 100 in steps of 50, which leaves the next step, y -
        // 150, for the gauge.
        const float row = y + 150.0f - 50.0f * static_cast<float>(k);
        model.joints.push_back({labels[k], {x - 230.0f, row, 0.0f}});
    }
    for (int k = 0; k < 6; ++k) {
        const float row = y + 150.0f - 50.0f * static_cast<float>(k);
        // The name and the values in the right column, beside their labels.
        model.joints.push_back({values[k], {x + 40.0f, row, 0.0f}});
    }
    // Half the gauge's width of 440 is 220, so both joints stand exactly on its left end; a change
    // to the width must be carried over here.
    model.joints.push_back({"j_EXP_top", {x - 220.0f, y - 150.0f, 0.0f}});
    model.joints.push_back({"j_getEXP_top", {x - 220.0f, y - 150.0f, 0.0f}});
    model.frames = kFrames;
    model.pose = FadePose;
    return model;
}

datakit::PointerAreaSpec SampleAreaAround(std::array<float, 2> centre, std::array<float, 2> size) {
    // Moves the origin from the screen centre to the top left and flips y. Hub entry 0, centred at
    // (-700, 300) and 360 by 64, becomes x = 960 - 700 - 180 = 80 and y = 540 - 300 - 32 = 208.
    return datakit::PointerRect(960.0f + centre[0] - size[0] * 0.5f, 540.0f - centre[1] - size[1] * 0.5f,
                                size[0], size[1]);
}

std::array<float, 2> SampleHubItemCentre(std::int32_t k) {
    return ItemCentre(k);
}

std::int32_t SampleFacePicture(std::int32_t chara) {
    // Ids outside the table get picture 0 as well, the same result as a character with a borrowed
    // portrait: 21 gives 63, while 22, -1 and 35 give 0.
    return chara >= 0 && chara < static_cast<std::int32_t>(kFaceBase.size()) ? kFaceBase[static_cast<std::size_t>(chara)]
                                                                            : 0;
}

std::array<std::uint8_t, 3> SampleFaceColour(std::int32_t face) {
    // Far-apart hues, bright enough to stand out from the room and the menu panels; the variants are
    // darker.
    constexpr std::uint8_t kColours[11][3] = {
        {200, 60, 160}, {60, 170, 230}, {240, 140, 40}, {120, 90, 220},  {40, 200, 170}, {230, 80, 80},
        {170, 220, 50}, {250, 210, 60}, {90, 140, 250}, {240, 110, 190}, {100, 230, 120}};
    std::int32_t variant = 0;
    const std::int32_t owner = FaceOwner(face, &variant);
    // The palette repeats after eleven characters, so characters 0 and 11 share a colour.
    const std::uint8_t* colour = kColours[static_cast<std::size_t>(owner) % 11];
    // Variant 0 keeps the full colour, 1 three quarters and 2 half, rounded down. Face 4 is
    // character 1's variant 1, so {60, 170, 230} becomes {45, 127, 172}.
    const auto shade = [variant](std::uint8_t c) { return static_cast<std::uint8_t>(c * (4 - variant) / 4); };
    return {shade(colour[0]), shade(colour[1]), shade(colour[2])};
}

Bytes SampleFacePack() {
    constexpr std::uint32_t kSize = 32;
    constexpr std::uint8_t kSkin[3] = {235, 195, 160};
    std::vector<std::string> names;
    std::vector<Bytes> images;
    for (std::int32_t face = 0; face < kFacePictures; ++face) {
        const std::array<std::uint8_t, 3> colour = SampleFaceColour(face);
        // Filling with 255 also sets the alpha, which the loops below leave alone as they write
        // just the three colour channels.
        std::vector<std::uint8_t> texels(kSize * kSize * 4, 255);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                const bool skin = dx * dx + dy * dy < 11.0f * 11.0f;
                // Two 3 x 3 squares mirrored about x = 15.5. They lie inside the skin disc, so the
                // eye test has to come before the skin test when the colour is chosen.
                const bool eye = y >= 11 && y <= 13 && ((x >= 10 && x <= 12) || (x >= 19 && x <= 21));
                std::uint8_t* t = &texels[(y * kSize + x) * 4];
                for (std::size_t c = 0; c < 3; ++c) {
                    t[c] = eye ? 20 : skin ? kSkin[c] : colour[c];
                }
            }
        }
        // Names and images are appended in step, so entry n of both lists is picture n, the index
        // that SampleFacePicture returns.
        names.push_back("face" + std::to_string(face));
        images.push_back(datakit::DdsFileBytes(datakit::RgbaDds(kSize, kSize, std::move(texels))));
    }
    return datakit::PackBlock(Vyxlib::kBinTexturePack, {{names, datakit::TexturePack(images)}});
}

void AddHubMenuModels(std::vector<UiModelSpec>& pack) {
    pack.push_back(
        Model("hub_menu_frame", {kItemX, 20.0f}, {420.0f, 740.0f}, {0.04f, 0.06f, 0.12f, 0.8f}, FadePose));
    for (int k = 0; k < 8; ++k) {
        UiModelSpec item = Model("hub_menu_item" + std::to_string(k), ItemCentre(k), kItemSize,
                                 {0.2f, 0.35f, 0.6f, 1.0f}, ItemPose);
        // The pause menu's entries stand on these models too and look their text joint up by this name.
        item.joints.push_back({"j_font_csl01", item.joints.front().offset});
        // The entry now has two joints at the same spot: \"text\", which the hub layout anchors
        // to, and the pause menu's name for it.
        pack.push_back(item);
    }
    pack.push_back(PictureModel("hub_menu_face", "face", {840.0f, 330.0f}));
    pack.push_back(SampleStatusPanelModel("hub_menu_status", {650.0f, 40.0f}, "j_font_changeINFO"));
    pack.push_back(
        Model("hub_bg_band", {0.0f, 500.0f}, {1920.0f, 80.0f}, {0.02f, 0.03f, 0.08f, 0.75f}, FadePose));
    pack.push_back(Model("hub_select_bg", {0.0f, 0.0f}, {600.0f, 60.0f}, {0.2f, 0.2f, 0.2f, 0.8f}, FadePose));
    UiModelSpec money =
        Model("hub_money", {650.0f, -300.0f}, {520.0f, 120.0f}, {0.06f, 0.1f, 0.1f, 0.85f}, FadePose);
    // Replaces the single default joint with two lines, 25 above and below the panel's centre at y
    // -300; HubMenuLayouts anchors to both names.
    money.joints = {{"text", {420.0f, -275.0f, 0.0f}}, {"text2", {420.0f, -325.0f, 0.0f}}};
    pack.push_back(money);
    pack.push_back(
        Model("hub_save_frame", {0.0f, 0.0f}, {560.0f, 280.0f}, {0.04f, 0.06f, 0.12f, 0.85f}, FadePose));
    for (int k = 0; k < 2; ++k) {
        UiModelSpec item = Model("hub_save_item" + std::to_string(k), {0.0f, kSaveItemY[k]}, kSaveItemSize,
                                 {0.2f, 0.35f, 0.6f, 1.0f}, ItemPose);
        // Centres the text joint on the button instead of keeping it near the left edge.
        item.joints = {{"text", {0.0f, kSaveItemY[k], 0.0f}}};
        pack.push_back(item);
    }
    // Left of the face picture: the menus are drawn after the room's seal and would cover it.
    pack.push_back(PictureModel("hub_seal", "emblem", {650.0f, 400.0f}));
}

std::vector<UiLayoutSpec> HubMenuLayouts() {
    // The position in this list is the layout's number in the file, so entries must not be
    // reordered; a new one goes at the end with the size raised.
    std::vector<UiLayoutSpec> layouts(6);
    std::vector<UiPartSpec> menu = {datakit::UiStandardPart("hub_menu_frame", -1, nullptr)};
    for (int k = 0; k < 8; ++k) {
        // The part id equals the entry number k, which is also its place in screen 1's pointer
        // list; parts that are not entries take -1.
        menu.push_back(Item("hub_menu_item" + std::to_string(k), k, "text"));
    }
    menu.push_back(datakit::UiStandardPart("hub_menu_face", -1, nullptr));
    menu.push_back(datakit::UiStandardPart("hub_menu_status", -1, nullptr));
    layouts[0] = Layout(menu);
    layouts[1] = Layout({datakit::UiStandardPart("hub_bg_band", -1, nullptr)});
    layouts[2] = Layout({datakit::UiStandardPart("hub_select_bg", -1, "text")});
    UiPartSpec money = datakit::UiStandardPart("hub_money", -1, "text");
    money.anchors[1] = "text2";
    layouts[3] = Layout({money});
    layouts[4] = Layout({datakit::UiStandardPart("hub_save_frame", -1, nullptr),
                         Item("hub_save_item0", 0, "text"), Item("hub_save_item1", 1, "text")});
    layouts[5] = Layout({datakit::UiStandardPart("hub_seal", -1, nullptr)});
    return layouts;
}

std::optional<Bytes> SampleHubMenuBlock(std::int32_t id) {
    switch (id) {
    case kHubMenuLayoutFile:
        return datakit::RawBlock(datakit::UiLayoutData(HubMenuLayouts()));
    case kHubEmblemFile:
        return EmblemPack();
    // The face pack's id, 627, ends up here too, because SampleFacePack is called directly.
    default:
        return std::nullopt;
    }
}

void AddHubMenuAreas(std::array<std::vector<datakit::PointerAreaSpec>, 20>& screens) {
    // Clearing first drops rows an earlier step put here, such as SampleHitAreaBlock's
    // placeholders; otherwise the entries would be appended behind them and their numbers would no
    // longer match the part ids.
    screens[1].clear();
    for (int k = 0; k < 8; ++k) {
        screens[1].push_back(SampleAreaAround(ItemCentre(k), kItemSize));
    }
    screens[4].clear();
    for (int k = 0; k < 2; ++k) {
        screens[4].push_back(SampleAreaAround({0.0f, kSaveItemY[k]}, kSaveItemSize));
    }
}

void AddSampleHubMenuTexts(datakit::SystemTextFileWriter& file) {
    datakit::SystemTextTableWriter& system = file.Table(0);
    system.Set(64, "Save your progress and go back to the title?");
    system.Set(888, "Pick the next mission of your school.");
    system.Set(889, "Change clothes and look in the mirror.");
    system.Set(890, "Look back over what you have seen and heard.");
    system.Set(1224, "Spend your money on new things.");
    system.Set(892, "Follow another school's story.");
    system.Set(893, "Keep your progress, or pick up an earlier one.");
    system.Set(894, "Sound, screen and controls.");
    system.Set(1225, "Close the game.");
    system.Set(1087, "\u2195: choose   <A>: go   <BB>: title");
    system.Set(1089, "\u2195: choose   <A>: go   <BB>: back");
    datakit::SystemTextTableWriter& menu = file.Table(1);
    const char* items[7] = {"Missions", "Dressing Room", "Memories", "Shop",
                            "Schools",  "Save / Load",   "Options"};
    for (int k = 0; k < 7; ++k) {
        // Fills 343 to 349. An eighth string would land on 350, which is set further down to
        // another text.
        menu.Set(343 + k, items[k]);
    }
    const char* labels[6] = {"Name", "Level", "Exp.", "Vitality", "Attack", "Defence"};
    for (int k = 0; k < 6; ++k) {
        // Fills 357 to 362 in the same order as the label rows of SampleStatusPanelModel.
        menu.Set(357 + k, labels[k]);
    }
    menu.Set(14, "Save");
    menu.Set(15, "Load");
    menu.Set(203, "Lv.");
    // 413 is both the pause status's level label and the level's suffix in the languages that put the
    // number first.
    menu.Set(413, "Lv");
    menu.Set(396, "G ");
    menu.Set(350, " found");
    datakit::SystemTextTableWriter& names = file.Table(2);
    // The window titles of the room (title 0) and of the save slots (title 8).
    names.Set(3120, "Room");
    names.Set(3125, "Save / Load");
    const char* charas[5] = {"Aya", "Bea", "Cleo", "Dana", "Eri"};
    for (int c = 0; c < 30; ++c) {
        // Character c's name is text c + 4, so the loop covers 4 to 33: text 4 is \"Aya\", and
        // text 9 is \"Student 5\".
        names.Set(c + 4, c < 5 ? std::string(charas[c]) : "Student " + std::to_string(c));
    }
}

bool WriteSampleHubMenu(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    // An id added to this list also needs a case in SampleHubMenuBlock, which supplies the bytes.
    return WriteSampleUiFiles(gameData, names, {kHubMenuLayoutFile, kHubEmblemFile}, &SampleHubMenuBlock,
                              "hub menu file");
}

} // namespace sampledata
