#include "tools/sampledata/SampleHubStreams.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/RuvWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace sampledata {
namespace {

using datakit::Bytes;

constexpr float kPi = 3.14159265f;

// Eye and look-at point of a stream at frame f of n.
struct Shot {
    float eye[3];
    float target[3];
};

// An eased move from one view to another.
Shot Between(const HubView& from, const HubView& to, float t) {
    const float s = t * t * (3.0f - 2.0f * t);
    Shot shot{};
    for (int i = 0; i < 3; ++i) {
        shot.eye[i] = from.eye[i] + (to.eye[i] - from.eye[i]) * s;
        shot.target[i] = from.target[i] + (to.target[i] - from.target[i]) * s;
    }
    return shot;
}

// The opening starts high over the sea behind the room.
constexpr HubView kOpeningStart = {{0.0f, 7.0f, 14.0f}, {0.0f, 0.5f, -6.0f}};

// A fifteen-stream slot's shot at progress t (0..1 over its frames).
Shot SlotShot(std::int32_t slot, float t) {
    if (slot == 0) {
        return Between(kOpeningStart, SampleHubView(0), t);
    }
    if (slot <= 7) {
        // Slot 7 joins entry 6's view (entry 7 has none) and entry 0's.
        return slot == 7 ? Between(SampleHubView(6), SampleHubView(0), t)
                         : Between(SampleHubView(slot - 1), SampleHubView(slot), t);
    }
    // An idle view breathes: the eye drifts sideways and back over the loop.
    const HubView view = SampleHubView(slot - 8);
    Shot shot{};
    for (int i = 0; i < 3; ++i) {
        shot.eye[i] = view.eye[i];
        shot.target[i] = view.target[i];
    }
    shot.eye[0] += 0.25f * std::sin(2.0f * kPi * t);
    shot.eye[1] += 0.08f * std::sin(4.0f * kPi * t);
    return shot;
}

std::uint16_t SlotFrames(std::int32_t slot) {
    return slot == 0 ? kSampleHubOpeningFrames : slot <= 7 ? kSampleHubMoveFrames : kSampleHubViewFrames;
}

// Eye and target keyed on every frame, so a stream shows the same path at any step.
Bytes StreamBytes(std::int32_t slot, std::int32_t school) {
    const std::uint16_t frames = SlotFrames(slot);
    datakit::RuvMotionDesc desc;
    desc.frameCount = frames;
    desc.camera = datakit::KazCameraDesc{};
    desc.camera->values[0] = 16.0f / 9.0f;
    desc.camera->focalLength = 32.0f + 2.0f * static_cast<float>(school);
    desc.joints.push_back({"camera", {}});
    desc.joints.push_back({"target", {}});
    for (std::uint16_t f = 0; f <= frames; ++f) {
        const Shot shot = SlotShot(slot, static_cast<float>(f) / static_cast<float>(frames));
        for (int i = 0; i < 3; ++i) {
            desc.joints[0].curves[static_cast<std::size_t>(i)].keys.push_back({f, shot.eye[i]});
            desc.joints[1].curves[static_cast<std::size_t>(i)].keys.push_back({f, shot.target[i]});
        }
    }
    return datakit::RuvBytes(desc);
}

std::string StreamName(std::int32_t k) {
    char name[24];
    std::snprintf(name, sizeof(name), "menu_cam_%02d", static_cast<int>(k));
    return name;
}

// The menu words of the eight entries (the same eight in every school) and each school's weapon names.
constexpr const char* kMenuWords[8] = {"ninmu",  "kiroku", "kouisitu", "siryou",
                                       "settei", "meibo",  "tuika",    "koubai"};
struct WeaponName {
    const char* word;
    const char* suffix;
};
const std::vector<WeaponName> kWeaponNames[4] = {
    {{"koubai", "_wp00"}},
    {{"settei", "_wp01"}, {"koubai", "_wp00"}},
    {{"meibo", "_wp02"}},
    {{"kouisitu", "_wp01"}, {"siryou", "_wp00"}},
};

// The room menu entry each menu word stands for (the destination its member is posed for).
constexpr std::int32_t kMenuWordEntries[8] = {0, 5, 1, 2, 6, 4, 7, 3};

// A looping pose of the hips over 60 frames: pose 0 sways, 1 nods, 2 turns. The member of menu word
// `spot` stands in front of the hut where the view of the word's entry looks (SampleHubView's target),
// so the school's members stand apart and in sight.
Bytes MenuMotionBytes(std::uint32_t pose, std::size_t spot) {
    datakit::RuvMotionDesc motion;
    motion.frameCount = 60;
    motion.joints.push_back({"koshi", {}});
    const HubView view = SampleHubView(kMenuWordEntries[spot < 8 ? spot : 0]);
    const float x = spot < 8 && kMenuWordEntries[spot] == 7 ? view.target[0] + 2.0f : view.target[0];
    motion.joints[0].curves[0].keys = {{0, x}};
    // The hips keep the sample character's height above "ido": a curve without keys would read 0.
    motion.joints[0].curves[1].keys = {{0, 1.0f}};
    motion.joints[0].curves[2].keys = {{0, view.target[2]}};
    const std::size_t curve = pose == 0 ? 5 : pose == 1 ? 3 : 4;
    for (std::uint16_t f = 0; f <= 60; f += 5) {
        const float t = static_cast<float>(f) / 60.0f;
        motion.joints[0].curves[curve].keys.push_back({f, 0.08f * std::sin(2.0f * kPi * t)});
    }
    return datakit::RuvBytes(motion);
}

std::string MenuMotionName(const char* word, std::uint32_t pose, const char* suffix) {
    char name[64];
    std::snprintf(name, sizeof(name), "sinobi_menu_pl_%s%02u%s", word, static_cast<unsigned>(pose), suffix);
    return name;
}

} // namespace

HubView SampleHubView(std::int32_t entry) {
    // The entries stand in a row along the hut's front; each is seen from a little in front and above.
    const std::int32_t e = entry < 0 ? 0 : entry > 6 ? 6 : entry;
    const float x = -6.0f + 2.0f * static_cast<float>(e);
    return {{x * 0.8f, 1.8f, 1.5f}, {x, 1.0f, -5.0f}};
}

Bytes SampleHubStreamBlock(std::int32_t school) {
    std::vector<std::string> names;
    std::vector<Bytes> streams;
    for (std::int32_t k = 0; k < kSampleHubStreamCount; ++k) {
        names.push_back(StreamName(k));
        streams.push_back(StreamBytes(kSampleHubStreamSlot[k], school));
    }
    return datakit::TypedBlock(Vyxlib::kBinKaz, names, streams);
}

Bytes SampleHubMenuMotionBlock(std::int32_t school) {
    std::vector<std::string> names;
    std::vector<Bytes> motions;
    const auto s = static_cast<std::size_t>(school >= 0 && school <= 3 ? school : 0);
    for (std::uint32_t pose = 0; pose < kSampleHubMenuPoses; ++pose) {
        for (std::size_t w = 0; w < std::size(kMenuWords); ++w) {
            for (const char* suffix : {"", "_hd", "_hr"}) {
                names.push_back(MenuMotionName(kMenuWords[w], pose, suffix));
                motions.push_back(MenuMotionBytes(pose, w));
            }
        }
        for (const WeaponName& weapon : kWeaponNames[s]) {
            const auto* word = std::find_if(std::begin(kMenuWords), std::end(kMenuWords),
                                            [&](const char* w) { return std::strcmp(w, weapon.word) == 0; });
            names.push_back(MenuMotionName(weapon.word, pose, weapon.suffix));
            motions.push_back(MenuMotionBytes(pose, static_cast<std::size_t>(word - std::begin(kMenuWords))));
        }
    }
    return datakit::TypedBlock(Vyxlib::kBinRuv, names, motions);
}

std::vector<SampleFileBytes> SampleHubStreamFiles() {
    std::vector<SampleFileBytes> files;
    for (std::int32_t school = 0; school < 4; ++school) {
        char name[40];
        std::snprintf(name, sizeof(name), "menu/room/%05d.bin",
                      static_cast<int>(kSampleHubStreamFiles[school]));
        files.push_back(
            {kSampleHubStreamFiles[school], name,
             datakit::ContainerBlock({SampleHubStreamBlock(school), SampleHubMenuMotionBlock(school)})});
    }
    return files;
}

bool WriteSampleHubStreams(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    for (const SampleFileBytes& file : SampleHubStreamFiles()) {
        if (!names.Add(file.id, {file.name, 0, 255, 0}) ||
            !datakit::WriteFileBytes(gameData / file.name, file.bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", file.name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace sampledata
