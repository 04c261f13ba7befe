#include "tools/sampledata/SampleStory.h"

#include "tools/datakit/AdvScriptWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"
#include "tools/sampledata/SampleSound.h"
#include "tools/sampledata/SampleStoryCast.h"
#include "tools/sampledata/SampleStoryScene.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include <cstdio>
#include <regex>
#include <string>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;

constexpr std::int32_t kMessageFile = 14061;
constexpr std::int32_t kStageFile = 14081;
constexpr std::int32_t kTableFile = 14082;
constexpr std::int32_t kLookupFile = 14083;
constexpr std::int32_t kBankFiles[4] = {14071, 14072, 14073, 14074};
constexpr std::int32_t kLayoutFile = 9246;
constexpr std::int32_t kLayoutPack = 14356;
constexpr std::int32_t kEffectLayoutFile = 9234;
// Demo picture 0's layout file (9268 + value) and the demo pictures' pack.
constexpr std::int32_t kDemoLayoutFile = 9268;
constexpr std::int32_t kDemoPack = 14340;
// The model pictures' pack: its texture "adv_bg000" is the picture's slot.
constexpr std::int32_t kModelIllustPack = 14341;
// Story files whose readers come with the story scene: plain placeholders until then.
constexpr std::int32_t kPlaceholders[] = {609};

datakit::AdvCompiled Compiled(std::int32_t school) {
    const datakit::AdvCompiled out =
        datakit::AdvCompileScript(school == 0 ? kSampleStorySchool0 : kSampleStorySchool1, 0);
    if (!out.error.empty()) {
        std::fprintf(stderr, "sampledata: story of school %d: %s\n", school, out.error.c_str());
    }
    return out;
}

Bytes MessageFile() {
    std::vector<Bytes> sections;
    for (std::int32_t school = 0; school < 2; ++school) {
        sections.push_back(datakit::AdvMessageDataBytes({Compiled(school).messages}));
    }
    sections.push_back(datakit::AdvMessageDataBytes({}));
    sections.push_back(datakit::AdvMessageDataBytes({}));
    AppendSampleTalkSubtitles(sections);
    return datakit::AdvDirectoryBytes(sections);
}

Bytes StageFile() {
    datakit::AdvStageSpec stage;
    stage.points = {{-1.0f, 0.0f, 0.0f, 0}, {1.0f, 0.0f, 0.0f, 1}, {0.4f, 0.0f, 0.8f, 2}};
    stage.cameras = {{0, 0, 0, 60}};
    stage.bases = {{0.0f, 0.0f, 0.0f, 0.0f}};
    // Record 1: a puff of smoke on a character's head.
    stage.effects = {{"rain_drops", "", true, false}, {"com_doron00", "head", false, false}};
    return datakit::AdvStageDataBytes(stage);
}

Bytes LookupFile() {
    // Block X: three tables at 12, 20 and 28. Pose 0 of the first two holds frame 0 and has no blink
    // (-1); mouth 0 rests on frame 0 and talks over the mouth layer's frames.
    datakit::ByteWriter x;
    x.U32(12);
    x.U32(20);
    x.U32(28);
    for (int table = 0; table < 2; ++table) {
        x.I16(0);
        x.I16(0);
        x.I16(-1);
        x.I16(0);
    }
    x.I16(0);
    x.I16(static_cast<std::int16_t>(kSampleMouthFrames));
    // Block Y: one expression (pose 0, mouth 0) for each character up to the senior, none past it.
    constexpr std::uint32_t kRows = kSampleStorySenior + 1;
    datakit::ByteWriter y;
    y.U32(kRows);
    y.U32(0);
    const std::uint32_t records = 8 + 8 * kRows;
    for (std::uint32_t row = 0; row < kRows; ++row) {
        y.U32(1);
        y.U32(records);
    }
    for (int i = 0; i < 6; ++i) {
        y.U16(0);
    }
    return datakit::AdvDirectoryBytes({x.Take(), y.Take()});
}

// Everything a 2-D story part is drawn with sits in one pack.
std::vector<UiModelSpec> LayoutModels() {
    std::vector<UiModelSpec> models;
    UiModelSpec window = UiPanelModel("adv_window", {0.0f, -390.0f}, {1640.0f, 250.0f}, {0.10f, 0.16f, 0.45f, 1.0f},
                                      GrowPose);
    // The push-button prompt hangs at the window's bottom right; the auto icon's quad stands at
    // (820, 480) of its own layout, and its joint moves it onto the window's top right (700, -300).
    window.joints = {{"text", {-780.0f, -300.0f, 0.0f}},
                     {"j_icon_auto", {-120.0f, -780.0f, 0.0f}},
                     {"j_advwdn_button", {760.0f, -480.0f, 0.0f}}};
    models.push_back(window);
    UiModelSpec plate = UiPanelModel("adv_name", {-640.0f, -235.0f}, {360.0f, 60.0f}, {0.55f, 0.25f, 0.12f, 1.0f},
                                     GrowPose);
    plate.joints = {{"text", {-800.0f, -218.0f, 0.0f}}};
    models.push_back(plate);
    models.push_back(UiPanelModel("adv_auto", {820.0f, 480.0f}, {140.0f, 48.0f}, {0.9f, 0.75f, 0.2f, 1.0f}));
    models.push_back(UiPanelModel("adv_novel_auto", {820.0f, 480.0f}, {140.0f, 48.0f}, {0.9f, 0.75f, 0.2f, 1.0f}));
    models.push_back(UiPanelModel("adv_wait_base", {0.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 0.0f, 0.0f, 0.0f}));
    models.push_back(UiPanelModel("adv_wait_more", {0.0f, 0.0f}, {28.0f, 28.0f}, {1.0f, 1.0f, 1.0f, 1.0f}));
    models.push_back(UiPanelModel("adv_wait_end", {0.0f, 0.0f}, {28.0f, 28.0f}, {1.0f, 0.8f, 0.3f, 1.0f}));
    models.push_back(UiPanelModel("adv_bar", {900.0f, 0.0f}, {20.0f, 720.0f}, {0.3f, 0.3f, 0.35f, 1.0f}));
    UiModelSpec knob = UiPanelModel("adv_bar_knob", {900.0f, 0.0f}, {20.0f, 120.0f}, {0.8f, 0.8f, 0.9f, 1.0f});
    knob.objects[0].name = "j_scbr_g00";
    models.push_back(knob);
    // The screen wipes: a dark sheet over the whole screen that grows in, holds and shrinks away.
    models.push_back(UiPanelModel("adv_wipe", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.02f, 0.02f, 0.06f, 1.0f},
                                  GrowPose));
    // The screen effects: a faint tint over the whole scene.
    models.push_back(UiPanelModel("adv_fx", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {0.9f, 0.85f, 0.7f, 0.25f},
                                  GrowPose));
    return models;
}

std::vector<UiLayoutSpec> Layouts() {
    auto part = [](const char* name, const char* anchor) { return datakit::UiStandardPart(name, -1, anchor); };
    return {
        datakit::UiScreenLayout({part("adv_auto", nullptr)}),
        datakit::UiScreenLayout({part("adv_novel_auto", nullptr)}),
        datakit::UiScreenLayout({part("adv_window", "text"), part("adv_name", "text")}),
        datakit::UiScreenLayout({part("adv_wait_base", nullptr), part("adv_wait_more", nullptr), part("adv_wait_end", nullptr)}),
        datakit::UiScreenLayout({part("adv_bar", nullptr), part("adv_bar_knob", nullptr)}),
        datakit::UiScreenLayout({part("adv_wipe", nullptr)}),
        datakit::UiScreenLayout({part("adv_wipe", nullptr)}),
        datakit::UiScreenLayout({part("adv_wipe", nullptr)}),
        datakit::UiScreenLayout({part("adv_wipe", nullptr)}),
        datakit::UiScreenLayout({part("adv_wipe", nullptr)}),
    };
}

// The effect layouts: 0 to 9 hold nothing of the scene's, effects 0 to 9 are layouts 10 to 19.
std::vector<UiLayoutSpec> EffectLayouts() {
    std::vector<UiLayoutSpec> layouts(10, datakit::UiScreenLayout({}));
    for (int i = 0; i < 10; ++i) {
        layouts.push_back(datakit::UiScreenLayout({datakit::UiStandardPart("adv_fx", -1, nullptr)}));
    }
    return layouts;
}

// Demo picture 0: an evening sky over a green hill, in a frame over the upper middle of the screen,
// growing in as it opens.
std::vector<UiModelSpec> DemoModels() {
    return {UiPanelModel("adv_demo_frame", {0.0f, 200.0f}, {1000.0f, 580.0f}, {0.92f, 0.88f, 0.80f, 1.0f}, GrowPose),
            UiPanelModel("adv_demo_sky", {0.0f, 250.0f}, {960.0f, 440.0f}, {0.95f, 0.45f, 0.20f, 1.0f}, GrowPose),
            UiPanelModel("adv_demo_hill", {0.0f, -20.0f}, {960.0f, 100.0f}, {0.20f, 0.45f, 0.25f, 1.0f}, GrowPose)};
}

// The model picture: one screen-sized panel whose texture slot is the picture's.
UiModelSpec ModelIllustModel() {
    UiModelSpec picture = UiPanelModel("adv_bg000", {0.0f, 0.0f}, {1920.0f, 1080.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    picture.textureSlots = {"adv_bg000"};
    return picture;
}

std::vector<UiLayoutSpec> DemoLayouts() {
    auto part = [](const char* name) { return datakit::UiStandardPart(name, -1, nullptr); };
    return {datakit::UiScreenLayout({part("adv_demo_frame"), part("adv_demo_sky"), part("adv_demo_hill")})};
}

// The voice cues the scripts name: each message's key, and the novel pages' voice tags.
std::vector<SampleBankCue> VoiceCues() {
    std::vector<SampleBankCue> cues;
    for (std::int32_t school = 0; school < 2; ++school) {
        for (const datakit::AdvMessageSpec& m : Compiled(school).messages) {
            // The spoken line is the text without its tags and markers.
            const std::string plain =
                std::regex_replace(std::regex_replace(m.text, std::regex("<[^>]*>|\\[[^\\]]*\\]"), " "),
                                   std::regex("[\"'\\n]"), " ");
            cues.push_back({m.key, SampleBankCue::kSpoken, plain});
        }
    }
    return cues;
}

bool Write(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names, std::int32_t id,
           const Bytes& bytes) {
    char name[48];
    std::snprintf(name, sizeof(name), "adv/%05d.bin", id);
    names.Add(id, {name, 0, 255, 0});
    if (!datakit::WriteFileBytes(gameData / name, bytes)) {
        std::fprintf(stderr, "sampledata: cannot write story file %d\n", id);
        return false;
    }
    return true;
}

} // namespace

std::optional<Bytes> SampleStoryBlock(std::int32_t id) {
    switch (id) {
    case kMessageFile:
        return datakit::RawBlock(MessageFile());
    case kStageFile:
        return datakit::RawBlock(StageFile());
    case kTableFile:
        return datakit::RawBlock(SampleStoryMotionTable());
    case kLookupFile:
        return datakit::RawBlock(LookupFile());
    default:
        return std::nullopt;
    }
}

void AddSampleStoryTexts(datakit::SystemTextFileWriter& file) {
    // Speakers s are named by entry s + 4 of table 2, an override o by entry o + 110.
    file.Table(2).Set(4, "Aoi");
    file.Table(2).Set(9, "Ren");
    file.Table(2).Set(113, "Senior student");
    file.Table(2).Set(1655, "Narrator");
    // Glossary terms 1 (school 0's talk) and 2 (school 1's novel page).
    file.Table(4).Set(51, "dojo");
    file.Table(4).Set(52, "lantern");
    // The message log's button guide.
    file.Table(0).Set(1111, "\u2195 Scroll  <A> Voice  <BB> Close");
}

std::vector<SampleFileBytes> SampleStoryLayoutFiles() {
    return {{kLayoutFile, "", datakit::RawBlock(datakit::UiLayoutData(Layouts()))},
            {kLayoutPack, "", datakit::UiModelPack(LayoutModels())},
            {kEffectLayoutFile, "", datakit::RawBlock(datakit::UiLayoutData(EffectLayouts()))},
            {kDemoLayoutFile, "", datakit::RawBlock(datakit::UiLayoutData(DemoLayouts()))},
            {kDemoPack, "", datakit::UiModelPack(DemoModels())},
            {kModelIllustPack, "", datakit::UiModelPack({ModelIllustModel()})}};
}

bool WriteSampleStory(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    const Bytes banks[4] = {datakit::AdvDirectoryBytes({Compiled(0).script}),
                            datakit::AdvDirectoryBytes({Compiled(1).script}), datakit::AdvDirectoryBytes({}),
                            datakit::AdvDirectoryBytes({})};
    for (std::int32_t i = 0; i < 4; ++i) {
        if (!Write(gameData, names, kBankFiles[i], datakit::RawBlock(banks[i]))) {
            return false;
        }
    }
    for (const SampleFileBytes& file : SampleStoryLayoutFiles()) {
        if (!Write(gameData, names, file.id, file.bytes)) {
            return false;
        }
    }
    for (std::int32_t id : kPlaceholders) {
        if (!Write(gameData, names, id, datakit::RawBlock(datakit::ToBytes("story")))) {
            return false;
        }
    }
    if (!WriteSampleStoryScene(gameData, names) || !WriteSampleStoryCast(gameData, names)) {
        return false;
    }
    // Built a cue at a time: GCC 12 at -O3 warns falsely on lists of braced cue temporaries.
    std::vector<SampleBankCue> music;
    for (const char* cue : {"bgmstory", "bgmrain", "bgmnight"}) {
        music.emplace_back(SampleBankCue{cue, SampleBankCue::kMelody, {}});
    }
    std::vector<SampleBankCue> gate;
    gate.emplace_back(SampleBankCue{"se_gate", SampleBankCue::kTone, {}});
    return WriteSampleCueBank(gameData, names, 78, music) && WriteSampleCueBank(gameData, names, 79, gate) &&
           WriteSampleCueBank(gameData, names, 80, VoiceCues());
}

} // namespace sampledata
