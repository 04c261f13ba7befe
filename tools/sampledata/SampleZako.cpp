#include "tools/sampledata/SampleZako.h"

#include "tools/datakit/ActionDataWriter.h"
#include "tools/sampledata/SampleAI.h"
#include "tools/sampledata/SampleCharaAction.h"
#include "tools/sampledata/SampleEnemies.h"

#include <cstdio>
#include <string>

namespace sampledata {
namespace {

constexpr std::int32_t kParamFileBase = 13918;

// The kind's name in its texture names: kinds 82 and 83 have a first and a second pair ("a", "b").
std::string KindName(std::int32_t kind) {
    const std::int32_t n = kind - 70;
    char name[32];
    std::snprintf(name, sizeof name, "zako%02d%s", n, kind == 82 || kind == 83 ? "a" : "");
    return name;
}

std::vector<std::string> BodyTextures(const std::string& name, std::int32_t kind) {
    std::vector<std::string> textures{name + "_00_EE", name + "_01_EE"};
    if (kind == kSampleRideKind) {
        for (int colour = 2; colour <= 4; ++colour) {
            textures.push_back(name + "_0" + std::to_string(colour) + "_EE");
        }
    }
    textures.push_back("cloth_fragment");
    textures.push_back("cloth_fragment_01");
    return textures;
}

constexpr std::int32_t kRideWeaponSlots = 253; // five weapon motions, then the self-destruction's
constexpr std::int32_t kRideAttackRecords = 12;
// The motions of actions (13, 57), (13, 58) and (13, 59).
constexpr std::int32_t kRidePoseSlots[3] = {173, 174, 175};
constexpr std::int32_t kRideSelfDestruction = 11;

// The fighters' table with records up to the self-destruction: 2..6 the five kinds' weapons, each on a
// motion of its own; the others swing as the heavy attack.
datakit::ActionTableFile RideActions() {
    datakit::ActionTableFile file = SampleFighterActions();
    const datakit::ActionTableFile::AttackContent heavy = file.attacks[2];
    while (file.attacks.size() < kRideAttackRecords) {
        file.attacks.push_back(heavy);
    }
    for (std::int32_t k = 0; k < 5; ++k) {
        file.attacks[static_cast<std::size_t>(2 + k)].variants[0].motion = kRideWeaponSlots + k;
    }
    file.attacks[kRideSelfDestruction].variants[0].motion = kRideWeaponSlots + 5;
    return file;
}

datakit::AnimInfoFile RideMotionSet() {
    datakit::AnimInfoFile file = SampleOwnMotionSet(kSampleRideKind);
    // Each weapon motion smokes and sounds its shot from frame 4 until the motion ends.
    datakit::AnimInfoFile::MotionActionContent weapon;
    sMotionAttachEffect smoke;
    smoke.frame = 4.0f;
    smoke.end = -1.0f;
    smoke.part = 0;
    std::snprintf(smoke.name, sizeof(smoke.name), "com_smoke01");
    weapon.attachEffects = {smoke};
    sMotionSound shot;
    shot.frame = 4.0f;
    shot.end = -1.0f;
    std::snprintf(shot.cue, sizeof(shot.cue), "%s", kSampleRideWeaponCue);
    weapon.sounds = {shot};
    for (std::int32_t k = 0; k < 5; ++k) {
        file.motionSlots.push_back(kRideWeaponSlots + k);
        file.motions.push_back(SampleMotionRecord(kSampleRideWeaponMotions[k], 0.0f, 36.0f));
        file.varSlots.push_back(kRideWeaponSlots + k);
        file.varCounts.push_back({});
        file.varContent.push_back(weapon);
    }
    file.motionSlots.push_back(kRideWeaponSlots + 5);
    file.motions.push_back(SampleMotionRecord("wave", 0.0f, 40.0f));
    // The poses of category 13: the waiting sway (58, looping) and the rise out of it (59), which ends in
    // the stand once a rider is on or the hostile ride starts to fight.
    for (const std::int32_t slot : kRidePoseSlots) {
        file.motionSlots.push_back(slot);
        file.motions.push_back(SampleMotionRecord("sway", 0.0f, slot == kRidePoseSlots[1] ? 40.0f : 20.0f));
    }
    return file;
}

} // namespace

std::vector<SampleFileBytes> SampleZakoFiles() {
    std::vector<SampleFileBytes> files;
    const auto add = [&](std::int32_t id, datakit::Bytes bytes) {
        files.push_back({id, EnemyFileName(id), std::move(bytes)});
    };
    std::uint8_t seed = 160;
    for (const std::int32_t kind : kSampleZakoKinds) {
        const std::string name = KindName(kind);
        add(9080 + kind, ZakoBodyFile(name.c_str(), kSampleKind70Meshes, 1.6f, BodyTextures(name, kind), seed));
        add(9053 + kind, ZakoBodyFile(name.c_str(), kSampleKind70Meshes, 1.6f, {name + "_00_EE"}, seed + 5));
        seed = static_cast<std::uint8_t>(seed + 17);
        std::vector<std::string> motions{"sway"};
        if (kind == kSampleRideKind) {
            motions.insert(motions.end(), std::begin(kSampleRideWeaponMotions), std::end(kSampleRideWeaponMotions));
        }
        add(kSampleEnemyMotionBase + kind, ZakoMotionFile(motions));
    }
    // The group enemy's set also asks for the motion file 10303.
    add(10303, ZakoMotionFile({"sway"}));
    // The group enemy's second pair (its cloth fragments' textures when its owner has not transformed).
    add(9175, ZakoBodyFile("zako12b", 3, 2.0f, BodyTextures("zako12b", 82), 40));
    add(9148, ZakoBodyFile("zako12b", 3, 2.0f, {"zako12b_00_EE", "cloth_fragment", "cloth_fragment_01"}, 50));
    return files;
}

std::vector<SampleActionFile> SampleZakoActionFiles() {
    std::vector<SampleActionFile> files;
    for (const std::int32_t kind : kSampleZakoKinds) {
        const bool ride = kind == kSampleRideKind;
        files.push_back({10741 + kind, datakit::BuildAnimInfoFile(ride ? RideMotionSet() : SampleOwnMotionSet(kind))});
        files.push_back({10766 + kind, datakit::BuildActionTableFile(ride ? RideActions() : SampleFighterActions())});
        files.push_back({10791 + kind, SampleAIFile(kind)});
        if (!ride) {
            files.push_back({kParamFileBase + kind,
                             datakit::BuildCharaParamRecord(SampleCommonEnemyParams(0.15f, 0.25f))});
        }
    }
    // The ride's record, a fighter's (its guard gauge keeps it standing under hits), and its parameter block.
    std::vector<std::uint8_t> file = datakit::BuildCharaParamRecord(SampleFighterParams(false, 1.0f, 0.25f));
    datakit::RideParamContent ride;
    ride.hoverSeconds = 10;
    ride.rideSeconds = 60;
    ride.coolDown = {30, 45, 60, 90, 120};
    ride.hoverThrust = 0.02f;
    ride.riseSpeedMax = 0.1f;
    const std::vector<std::uint8_t> block = datakit::BuildRideParamBlock(ride);
    file.insert(file.end(), block.begin(), block.end());
    files.push_back({kParamFileBase + kSampleRideKind, file});
    return files;
}

} // namespace sampledata
