/*
 * Builds the result screens' sample data in memory: panel models, the layouts that place them,
 * simple pictures and system texts. Models creates the models and their joints; ResultLayouts and
 * WindowLayouts refer to them by name, so a rename has to be made on both sides. A part's place in
 * its layout is its number, as is a picture's place in its pack and a layout's in its file, so the
 * order of the pushes is part of the data. SampleResultPack serves the model pack and the full
 * picture pack, SampleResultBlock the files that WriteSampleResult writes.
 */
#include "tools/sampledata/SampleResult.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleMissionSelect.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include "Source_Dx11/Io/BinBlock.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace sampledata {
namespace {

using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;

// Red, green, blue and alpha from 0 to 1. Of the three, kSlot is the opaque one.
constexpr std::array<float, 4> kPanel{0.05f, 0.08f, 0.16f, 0.88f};
constexpr std::array<float, 4> kSlot{0.25f, 0.3f, 0.45f, 1.0f};
constexpr std::array<float, 4> kLight{0.95f, 0.8f, 0.3f, 0.9f};

// Models slices this list by position into blocks of 5, 5, 3 and 5, so a name put in or taken out
// shifts the later blocks, and the offsets and counts there must follow.
const char* const kResultJointsA[] = {"j_font_diffculty",  "j_font_timelimit",      "j_font_clear",
                                      "j_font_items",      "j_font_rank",           "j_font_kill",
                                      "j_font_combo",      "j_font_damage",         "j_font_time",
                                      "j_font_getexp",     "j_font_diffculty_data", "j_font_timelimit_data",
                                      "j_font_clear_data", "j_font_killDATA",       "j_font_comboDATA",
                                      "j_font_damageDATA", "j_font_timeDATA",       "j_font_getexpDATA"};
// Sliced into seven labels and five values. The values start one row lower than the labels, at
// j_font_LV, since j_font_char and j_font_changeINFO have no value joint.
const char* const kResultJointsB[] = {"j_font_char",       "j_font_LV",      "j_font_EXP",
                                      "j_font_HP",         "j_font_ATK",     "j_font_DFP",
                                      "j_font_changeINFO", "j_font_LVdata",  "j_font_EXPdata",
                                      "j_font_HPdata",     "j_font_ATKdata", "j_font_DFPdata"};
// Laid out as one column of twelve, the labels first and then their values.
const char* const kBonusJoints[] = {"j_font_clearBonus",      "j_font_killBonus",     "j_font_comboBonus",
                                    "j_font_damageBonus",     "j_font_timeBonus",     "j_font_rankBonus",
                                    "j_font_clearBonusDATA",  "j_font_killBonusDATA", "j_font_comboBonusDATA",
                                    "j_font_damageBonusDATA", "j_font_timeBonusDATA", "j_font_rankBonusDATA"};

UiModelSpec Panel(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                  std::array<float, 4> colour) {
    return UiPanelModel(name, centre, size, colour, GrowPose);
}

// Anchors are joint names of the part's model. Those a caller leaves out are null, because
// std::array zeroes the rest of a short list.
UiPartSpec Part(const std::string& name, std::array<const char*, 3> anchors = {nullptr, nullptr, nullptr}) {
    UiPartSpec part = datakit::UiStandardPart(name, -1, anchors[0]);
    for (std::size_t k = 1; k < 3; ++k) {
        // A null slot becomes an empty string, so a part can skip one in the middle: the medal
        // window names slots 0 and 2 only.
        part.anchors[k] = anchors[k] != nullptr ? anchors[k] : "";
    }
    part.tracks[3] = {0, 10};
    return part;
}

UiLayoutSpec Screen(std::vector<UiPartSpec> parts) {
    UiLayoutSpec layout;
    // Left, right, top, bottom: an area of 1920 by 1080 with the origin in its middle and y
    // growing upwards. The positions in Models are in these units.
    layout.rect = {-960.0f, 960.0f, 540.0f, -540.0f};
    layout.parts = std::move(parts);
    return layout;
}

// A column of named joints from (x, top) down, `step` apart.
void AddColumn(UiModelSpec& model, const char* const* names, std::size_t count, float x, float top,
               float step) {
    // y falls as k rises: five names from 250 at step 50 stand at 250, 200, 150, 100 and 50. The
    // array must hold at least `count` names from the pointer passed in.
    for (std::size_t k = 0; k < count; ++k) {
        model.joints.push_back({names[k], {x, top - step * static_cast<float>(k), 0.0f}});
    }
}

std::vector<UiModelSpec> Models() {
    std::vector<UiModelSpec> models;
    UiModelSpec main = Panel("res_main", {-300.0f, 60.0f}, {1180.0f, 820.0f}, kPanel);
    main.joints.push_back({"t_title", {-860.0f, 430.0f, 0.0f}});
    main.joints.push_back({"t_name", {-300.0f, 370.0f, 0.0f}});
    main.joints.push_back({"t_sub", {-840.0f, 320.0f, 0.0f}});
    // The upper block has five labels but three values (x -450): the items row at 100 and the rank
    // row at 50 are filled by the item slots and the stamp instead.
    AddColumn(main, kResultJointsA, 5, -840.0f, 250.0f, 50.0f);
    // The five record labels, at -60 down to -260. Their values at x 200 and the res_record bands
    // use the same heights, so the three must move together.
    AddColumn(main, kResultJointsA + 5, 5, -840.0f, -60.0f, 50.0f);
    AddColumn(main, kResultJointsA + 10, 3, -450.0f, 250.0f, 50.0f);
    AddColumn(main, kResultJointsA + 13, 5, 200.0f, -60.0f, 50.0f);
    models.push_back(main);
    UiModelSpec chara = Panel("res_chara", {620.0f, 60.0f}, {560.0f, 820.0f}, kPanel);
    chara.joints.push_back({"t_chara", {400.0f, 400.0f, 0.0f}});
    AddColumn(chara, kResultJointsB, 7, 380.0f, 100.0f, 50.0f);
    AddColumn(chara, kResultJointsB + 7, 5, 860.0f, 50.0f, 50.0f);
    // The experience bars hang on their gauge joints, which the screen scales along x by the fills:
    // the experience now behind, the experience before the result in front.
    for (const char* joint : {"j_EXP_top", "j_EXP_end", "j_getEXP_top", "j_getEXP_end"}) {
        // The bars are 400 wide about x 580 and so run from 380 to 780: the _top joints sit on
        // their left edge, the _end joints on their right. Scaling about 380 keeps the left end
        // still, so a fill of 0.5 leaves 380 to 580.
        const bool top = std::string(joint).ends_with("_top");
        chara.joints.push_back({joint, {top ? 380.0f : 780.0f, -260.0f, 0.0f}});
    }
    // Finds the index of the joint a bar hangs on. Index 0 is the root, so the joint at position k
    // counts as k + 1, and an unknown name falls back to the root. The list is read at the call,
    // so the gauge joints have to be pushed before the bars.
    const auto jointOf = [&chara](const char* name) {
        for (std::size_t k = 0; k < chara.joints.size(); ++k) {
            if (chara.joints[k].name == name) {
                return static_cast<std::int32_t>(k + 1); // below the root
            }
        }
        return 0;
    };
    // The character's face (texture slot 0, where the screen puts it) above the status rows; the panel
    // and the bars sample the unset slot 1 and keep their own colours.
    chara.textureSlots = {"face", "plain"};
    // The front object is the panel's own rectangle, made by Panel.
    chara.objects.front().textureSlot = 1;
    chara.objects.push_back({"face", {620.0f, 260.0f}, {220.0f, 220.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    // Track, experience now and experience before share one rectangle, so their order decides what
    // stays visible. With fills of 0.7 and 0.4 the front bar covers 380 to 540 and the one behind
    // it shows from 540 to 660.
    chara.objects.push_back(
        {"exp_track", {580.0f, -260.0f}, {400.0f, 18.0f}, {0.02f, 0.03f, 0.06f, 1.0f}, 0, 1});
    chara.objects.push_back({"getexp_bar",
                             {580.0f, -260.0f},
                             {400.0f, 18.0f},
                             {1.0f, 0.6f, 0.1f, 1.0f},
                             jointOf("j_getEXP_top"),
                             1});
    chara.objects.push_back(
        {"exp_bar", {580.0f, -260.0f}, {400.0f, 18.0f}, {0.3f, 0.6f, 1.0f, 1.0f}, jointOf("j_EXP_top"), 1});
    models.push_back(chara);
    // The five item slots along the items row, each with its new-item light on its corner.
    for (int k = 0; k < 5; ++k) {
        // Centres at -420, -300, -180, -60 and 60 give slots of 100 with gaps of 20. The light, 40
        // to the right and 15 up, straddles the slot's top right corner.
        const float x = -420.0f + 120.0f * static_cast<float>(k);
        models.push_back(Panel("res_item" + std::to_string(k), {x, 100.0f}, {100.0f, 40.0f}, kSlot));
        models.push_back(
            Panel("res_item_light" + std::to_string(k), {x + 40.0f, 115.0f}, {24.0f, 24.0f}, kLight));
    }
    // The rank stamp at the end of the rank row, clear of the records and the character panel's bars,
    // and the mark beside it.
    models.push_back(Panel("res_stamp", {190.0f, 45.0f}, {150.0f, 150.0f}, {1.0f, 1.0f, 1.0f, 1.0f}));
    models.push_back(Panel("res_mark", {300.0f, 95.0f}, {50.0f, 50.0f}, kLight));
    // A faint band behind each of the five records as it is revealed.
    for (int k = 0; k < 5; ++k) {
        models.push_back(Panel("res_record" + std::to_string(k),
                               {-300.0f, -60.0f - 50.0f * static_cast<float>(k)}, {1160.0f, 40.0f},
                               {kLight[0], kLight[1], kLight[2], 0.18f}));
    }
    // The level-up lights beside the level and experience rows.
    models.push_back(Panel("res_levelup0", {660.0f, 50.0f}, {60.0f, 30.0f}, kLight));
    models.push_back(Panel("res_levelup1", {660.0f, 0.0f}, {60.0f, 30.0f}, kLight));

    // Black at 45 percent over the whole screen area; it comes first in each window layout.
    UiModelSpec back = Panel("res_win_back", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.0f, 0.0f, 0.0f, 0.45f});
    models.push_back(back);
    UiModelSpec medal = Panel("res_medal", {0.0f, 0.0f}, {760.0f, 460.0f}, kPanel);
    // Both name joints stand at one point: t_name is the anchor WindowLayouts gives the part,
    // while j_font_chrName is there to be looked up by name.
    medal.joints = {{"t_name", {0.0f, 150.0f, 0.0f}},
                    {"j_font_chrName", {0.0f, 150.0f, 0.0f}},
                    {"j_font_getInfo", {0.0f, 80.0f, 0.0f}},
                    {"t_desc", {0.0f, -20.0f, 0.0f}}};
    models.push_back(medal);
    UiModelSpec bonus = Panel("res_bonus", {0.0f, 0.0f}, {900.0f, 520.0f}, kPanel);
    // Assigned before AddColumn appends. The other way round, the assignment would drop the twelve
    // bonus rows.
    bonus.joints = {{"t_title", {0.0f, 180.0f, 0.0f}}, {"t_total", {0.0f, -183.0f, 0.0f}}};
    // Rows from 120 down to -100, which leaves t_total at -183 clear below them.
    AddColumn(bonus, kBonusJoints, 12, -300.0f, 120.0f, 20.0f);
    // The money's grade picture (bronze, silver, gold) in slot 3, where the window puts it.
    bonus.objects.push_back({"grade", {0.0f, -20.0f}, {160.0f, 160.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0, 3});
    // Four names, so that index 3, which the grade object samples, exists.
    bonus.textureSlots = {"tex", "tex1", "tex2", "grade"};
    models.push_back(bonus);
    // A faint glow over the grade picture (the window's light parts).
    models.push_back(Panel("res_bonus_glow", {0.0f, -20.0f}, {200.0f, 200.0f}, {1.0f, 0.9f, 0.5f, 0.12f}));
    UiModelSpec list = Panel("res_unlock", {0.0f, 0.0f}, {1200.0f, 760.0f}, kPanel);
    list.joints = {{"t_head", {0.0f, 320.0f, 0.0f}}};
    for (int k = 0; k < 10; ++k) {
        char name[24];
        // Two digits, j_font_itemNAME00 to j_font_itemNAME09, in rows from 240 down to -264. A
        // name takes 17 characters and its terminator, which fits the 24 bytes.
        std::snprintf(name, sizeof(name), "j_font_itemNAME%02d", k);
        list.joints.push_back({name, {0.0f, 240.0f - 56.0f * static_cast<float>(k), 0.0f}});
    }
    models.push_back(list);
    UiModelSpec gauge = Panel("res_gauge", {0.0f, 200.0f}, {1300.0f, 300.0f}, kPanel);
    // Both bars run from -600 to 600, and j_gauge_00 below marks their left end at the same
    // height.
    gauge.objects.push_back({"gauge", {0.0f, 200.0f}, {1200.0f, 40.0f}, {0.3f, 0.8f, 0.6f, 1.0f}});
    gauge.objects.push_back({"gauge_eff", {0.0f, 200.0f}, {1200.0f, 40.0f}, {0.6f, 1.0f, 0.8f, 0.5f}});
    gauge.joints = {{"t_title", {0.0f, 320.0f, 0.0f}},
                    {"t_caption", {-600.0f, 120.0f, 0.0f}},
                    {"j_gauge_00", {-600.0f, 200.0f, 0.0f}}};
    models.push_back(gauge);
    // The five skills in rows below the gauge: the icon, its name and its description.
    for (int k = 0; k < 5; ++k) {
        // Rows at -20, -110, -200, -290 and -380. Each icon model has its own t_name and t_desc,
        // so WindowLayouts can give the same two anchors to all five parts.
        const float y = -20.0f - 90.0f * static_cast<float>(k);
        UiModelSpec icon = Panel("res_icon" + std::to_string(k), {-560.0f, y}, {80.0f, 80.0f}, kSlot);
        icon.objects.push_back({"icon", {-560.0f, y}, {64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
        icon.joints = {{"t_name", {-500.0f, y, 0.0f}}, {"t_desc", {-300.0f, y, 0.0f}}};
        models.push_back(icon);
    }
    return models;
}

std::vector<UiLayoutSpec> ResultLayouts() {
    // The push order gives the part numbers: 0 main panel, 1 character, 2 to 6 item slots, 7
    // stamp, 8 mark, 9 to 13 item lights, 14 to 18 record bands. A part put in between moves all
    // the later numbers.
    std::vector<UiPartSpec> parts = {Part("res_main", {"t_title", "t_name", "t_sub"}),
                                     Part("res_chara", {"t_chara"})};
    for (int k = 0; k < 5; ++k) {
        parts.push_back(Part("res_item" + std::to_string(k)));
    }
    parts.push_back(Part("res_stamp"));
    parts.push_back(Part("res_mark"));
    for (int k = 0; k < 5; ++k) {
        parts.push_back(Part("res_item_light" + std::to_string(k)));
    }
    for (int k = 0; k < 5; ++k) {
        parts.push_back(Part("res_record" + std::to_string(k)));
    }
    // Part 19 is never shown; the level-up lights are 20 and 21.
    parts.push_back(Part("res_mark"));
    parts.push_back(Part("res_levelup0"));
    parts.push_back(Part("res_levelup1"));
    return {Screen(parts)};
}

std::vector<UiLayoutSpec> WindowLayouts() {
    std::vector<UiLayoutSpec> layouts;
    layouts.push_back(Screen({Part("res_win_back"), Part("res_medal", {"t_name", nullptr, "t_desc"})}));
    // The glow model is used three times at one position, as parts 2, 3 and 4.
    layouts.push_back(Screen({Part("res_win_back"), Part("res_bonus", {"t_title", "t_total"}),
                              Part("res_bonus_glow"), Part("res_bonus_glow"), Part("res_bonus_glow")}));
    layouts.push_back(Screen({Part("res_win_back"), Part("res_unlock", {"t_head"})}));
    std::vector<UiPartSpec> gauge = {Part("res_win_back"), Part("res_gauge", {"t_title", "t_caption"})};
    for (int k = 0; k < 5; ++k) {
        // The icons become parts 2 to 6, after the backdrop and the gauge.
        gauge.push_back(Part("res_icon" + std::to_string(k), {"t_name", "t_desc"}));
    }
    layouts.push_back(Screen(gauge));
    return layouts;
}

using Rgb = std::array<std::uint8_t, 3>;

// The colour of picture k of pack 628 (digits 0-9 are seven-segment pictures): medals 10-19, money grades 20-22, the no-rank stamp
// 27 and the rank stamps 28 + rank + 4 x difficulty, the yin gauge 40, the lit yang and yin ranks 41-45
// and 46-50, the unlit ranks 51-55.
Rgb ResultPictureColour(std::int32_t k) {
    constexpr Rgb kGrades[3] = {{{205, 127, 50}}, {{200, 200, 210}}, {{255, 215, 0}}};
    constexpr Rgb kRanks[4] = {{{70, 110, 230}}, {{60, 190, 90}}, {{240, 150, 40}}, {{230, 50, 50}}};
    // ResultPicturePack draws 0 to 9 as digits and doesn't ask for their colour, so this serves
    // the medals: from (200, 150, 60) at 10 to (245, 222, 60) at 19, within a byte throughout.
    if (k < 20) {
        return {static_cast<std::uint8_t>(200 + 5 * (k - 10)), static_cast<std::uint8_t>(150 + 8 * (k - 10)),
                60};
    }
    if (k < 23) {
        return kGrades[k - 20];
    }
    if (k == 27) {
        return {90, 90, 90};
    }
    if (k >= 28 && k < 40) {
        // The offset from 28 splits into rank (remainder by 4) and difficulty (quotient). Picture
        // 37 has offset 9, so rank 1 and difficulty 2: (60, 190, 90) lifted by 50 gives (110, 240,
        // 140).
        const Rgb rank = kRanks[(k - 28) % 4];
        const std::int32_t lift = 25 * ((k - 28) / 4);
        // Clamped before the cast: the red of picture 38 comes to 240 + 50 = 290, which would wrap
        // to 34 in a byte.
        const auto up = [lift](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(255, v + lift)); };
        return {up(rank[0]), up(rank[1]), up(rank[2])};
    }
    if (k == 40) {
        return {120, 60, 160};
    }
    if (k >= 41 && k < 46) {
        return {255, 230, 90};
    }
    if (k >= 46 && k < 51) {
        return {190, 120, 255};
    }
    // Reached by the unlit ranks and also by 23 to 26, which no branch above takes.
    return {40, 40, 50};
}

constexpr std::int32_t kResultPictureFile = 628;
// Pictures 0 to 55, ending with the last unlit rank.
constexpr std::int32_t kResultPictureCount = 56;
// The screens load pack 610 as well; nothing of the result binds its pictures, so one stands in it.
constexpr std::int32_t kResultPicturesAFile = 610;

std::vector<std::uint8_t> ResultPicturePack(std::int32_t count) {
    constexpr std::uint32_t kSize = 8;
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> images;
    for (std::int32_t k = 0; k < count; ++k) {
        // Named ahead of the branch, so that names and images stay in step when a digit skips the
        // rest of the loop.
        names.push_back("result" + std::to_string(k));
        if (k < 10) {
            // The digits, lit segments on clear: the result's numbers and the level panel print with them.
            images.push_back(SamplePicture(16, 24, [k](std::uint32_t x, std::uint32_t y, std::uint8_t* t) {
                // Just the alpha is set here: the segments stand out by opacity, not by colour.
                t[3] = SevenSegmentLit(k, x, y) ? 255 : 0;
            }));
            continue;
        }
        const Rgb colour = ResultPictureColour(k);
        // Filled with 255 so that each texel's alpha, which the three-byte copy below leaves
        // alone, stays opaque.
        std::vector<std::uint8_t> texels(kSize * kSize * 4, 255);
        for (std::size_t t = 0; t < kSize * kSize; ++t) {
            std::copy(colour.begin(), colour.end(), texels.begin() + static_cast<std::ptrdiff_t>(t * 4));
        }
        images.push_back(datakit::DdsFileBytes(datakit::RgbaDds(kSize, kSize, std::move(texels))));
    }
    return datakit::PackBlock(Vyxlib::kBinTexturePack, {{names, datakit::TexturePack(images)}});
}

} // namespace

std::optional<std::vector<std::uint8_t>> SampleResultPack(std::int32_t id) {
    if (id == kResultPictureFile) {
        return ResultPicturePack(kResultPictureCount);
    }
    if (id != kResultModelPackFile) {
        return std::nullopt;
    }
    // A local vector, so the models added here don't reach the specs the common UI block is built
    // from.
    std::vector<UiModelSpec> pack = SampleUiFileSpecs().pack9255;
    AddMissionSelectModels(pack);
    // The temporary list lives until the loop ends, so its models can be moved out.
    for (UiModelSpec& model : Models()) {
        pack.push_back(std::move(model));
    }
    return datakit::UiModelPack(pack);
}

std::optional<std::vector<std::uint8_t>> SampleResultBlock(std::int32_t id) {
    switch (id) {
    case kResultLayoutFile:
        return datakit::RawBlock(datakit::UiLayoutData(ResultLayouts()));
    case kResultWindowLayoutFile:
        return datakit::RawBlock(datakit::UiLayoutData(WindowLayouts()));
    case kResultPicturesAFile:
        // A count of 1 leaves just the picture of the digit 0.
        return ResultPicturePack(1);
    default:
        return std::nullopt;
    }
}

void AddSampleResultTexts(datakit::SystemTextFileWriter& file) {
    datakit::SystemTextTableWriter& system = file.Table(0);
    const char* records[5] = {"Defeated", "Best combo", "Damage taken", "Clear time", "Experience"};
    for (int k = 0; k < 5; ++k) {
        system.Set(947 + k, records[k]);
    }
    system.Set(955, "");
    system.Set(956, " hits");
    system.Set(957, "");
    system.Set(958, "On to the next mission");
    system.Set(960, "Try the mission again");
    system.Set(962, "Back to the room");
    system.Set(963, "Mission cleared");
    system.Set(964, "Mission failed");
    const char* skills[10] = {"Iron stance", "Quiet step", "Swift draw", "Twin strike", "Deep focus",
                              "Hard guard",  "Long reach", "Rising cut", "Still mind",  "Storm rush"};
    for (int n = 0; n < 10; ++n) {
        // One skill fills four texts at the same offset. "Twin strike" (n = 3) is the name at 984
        // and at 3097 of table 2, the sentence at 995 and the description at 458 of table 1.
        system.Set(981 + n, skills[n]);
        system.Set(992 + n, std::string(skills[n]) + " can now be used in battle.");
        file.Table(2).Set(3094 + n, skills[n]);
        file.Table(1).Set(455 + n,
                          "What " + std::string(skills[n]) + " does in a fight, in a few plain words.");
    }
    system.Set(1002, "Yang points");
    system.Set(1003, "Yin points");
    system.Set(1004, "A new skill");
    system.Set(1012, "Bonus");
    const char* categories[] = {
        "New fighters", "New partners", "New costumes", "New hairstyles", "New accessories", "New colours",
        "New stages",   "New music",    "New voices",   "New pictures",   "New movies",      "New profiles",
        "New stories",  "New ranks",    "New titles",   "New items",      "New missions"};
    // There are 29 numbers for 17 headings: 1016 to 1032 take them in order and 1033 starts again
    // with "New fighters".
    for (int k = 1016; k <= 1044; ++k) {
        system.Set(k, categories[static_cast<std::size_t>(k - 1016) % std::size(categories)]);
    }
    // Has to follow the loop, which gives 1044 the heading at 28 % 17 = 11, "New profiles"; the
    // later text stands.
    system.Set(1044, "New missions");
    for (int k = 1045; k <= 1056; ++k) {
        system.Set(k, "New:");
    }
    system.Set(1095, "A: next");
    system.Set(1096, "Up/Down: choose   A: decide");
    datakit::SystemTextTableWriter& menu = file.Table(1);
    menu.Set(398, "Money earned  G ");
    menu.Set(446, "Points of the bright way");
    menu.Set(447, "Points of the dark way");
}

void AddSampleUnlockNames(datakit::SystemTextFileWriter& file) {
    const char* colours[10] = {"Crimson", "Indigo", "Ivory", "Jade", "Amber",
                               "Slate",   "Rose",   "Ash",   "Gold", "Night"};
    const char* garments[6] = {"summer uniform", "winter uniform", "training gear",
                               "festival robe",  "travel coat",    "formal dress"};
    datakit::SystemTextTableWriter& names = file.Table(2);
    // Costume rows 720-1009 and 140-429 share names 158-447.
    for (int k = 0; k < 290; ++k) {
        // The colour changes with each name and the garment every ten, so k = 37 gives "Ash
        // festival robe" at 195. After 60 names the pairs repeat.
        names.Set(158 + k, std::string(colours[k % 10]) + " " + garments[(k / 10) % 6]);
    }
    for (int k = 0; k < 50; ++k) {
        names.Set(2377 + k, "Snapshot " + std::to_string(k + 1));
    }
    const char* places[8] = {"Harbour", "Bamboo grove", "Rooftop", "Shrine steps",
                             "Old gym", "Riverbank",    "Library", "Night market"};
    // The first eight places go without a number and the second round starts at 2. Text 3176 is k
    // = 43: place 43 % 8 = 3 and number 43 / 8 + 1 = 6, "Shrine steps 6". The range ends at 3257,
    // right before the accessories.
    for (int k = 0; k < 125; ++k) {
        names.Set(3133 + k, std::string(places[k % 8]) + (k >= 8 ? " " + std::to_string(k / 8 + 1) : ""));
    }
    const char* accessories[7] = {"Ribbon", "Hairpin", "Glasses", "Scarf", "Earrings", "Wristband", "Mask"};
    // Numbered like the places, but in rounds of seven: text 3311 is k = 53, "Earrings 8".
    for (int k = 0; k < 63; ++k) {
        names.Set(3258 + k,
                  std::string(accessories[k % 7]) + (k >= 7 ? " " + std::to_string(k / 7 + 1) : ""));
    }
    const char* items[10] = {"Jade charm",  "Iron fan",    "Silk cord", "Bronze bell", "Paper crane",
                             "Lacquer box", "Cedar token", "Moon seal", "Ink stone",   "Star pendant"};
    // Rounds of ten, from "Jade charm" at 0 to "Star pendant 20" at 199.
    for (int k = 0; k < 200; ++k) {
        file.Table(8).Set(k, std::string(items[k % 10]) + (k >= 10 ? " " + std::to_string(k / 10 + 1) : ""));
    }
    // Numbered from 1, so 82 is "Open bout 1" and 110 is "Open bout 29".
    for (int m = 82; m <= 110; ++m) {
        file.Table(4).Set(m, "Open bout " + std::to_string(m - 81));
    }
}

bool WriteSampleResult(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    // Packs 9255 and 628 are not in this list: SampleResultBlock answers none for them, and
    // SampleResultPack builds them.
    return WriteSampleUiFiles(gameData, names,
                              {kResultLayoutFile, kResultWindowLayoutFile, kResultPicturesAFile},
                              &SampleResultBlock, "result file");
}

} // namespace sampledata
