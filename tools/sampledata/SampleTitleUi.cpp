#include "tools/sampledata/SampleTitleUi.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"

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

// Fades nothing itself (the texts follow the tracks); slides up a little while opening.
UiRootPose RisePose(std::uint16_t f) {
    UiRootPose pose;
    pose.translation[1] = f < 10 ? -4.0f * static_cast<float>(10 - f) : 0.0f;
    return pose;
}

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
    warning.anchors[1] = "text_upper";
    warning.anchors[2] = "text_lower";
    return {ScreenLayout({copyRight}), ScreenLayout({warning})};
}

} // namespace

std::optional<Bytes> SampleTitleUiBlock(std::int32_t id) {
    switch (id) {
    case kNoticePack:
        return datakit::UiModelPack(NoticeModels());
    case kNoticeLayouts:
        return datakit::RawBlock(datakit::UiLayoutData(NoticeLayouts()));
    default:
        return std::nullopt;
    }
}

bool WriteSampleTitleUi(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    for (const std::int32_t id : {kNoticePack, kNoticeLayouts}) {
        char name[48];
        std::snprintf(name, sizeof(name), "system/ui/%05d.bin", id);
        const std::optional<Bytes> bytes = SampleTitleUiBlock(id);
        if (!bytes.has_value() || !names.Add(id, {name, 0, 255, 0}) ||
            !datakit::WriteFileBytes(gameData / name, *bytes)) {
            std::fprintf(stderr, "sampledata: cannot write layout file %d\n", id);
            return false;
        }
    }
    return true;
}

} // namespace sampledata
