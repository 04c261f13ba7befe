/*
 * Answers a physics file id with bytes built on the spot: SamplePhysicsFile picks the case, the
 * helpers above it fill a spec, and the datakit writers turn that spec into a block.
 * SampleMemberPhysicsFiles lists the extra ids the set's members need. Both functions walk
 * kSampleSetMembers and derive ids by the same sums, so a change to one must be made in the other.
 */
#include "tools/sampledata/SamplePhysics.h"

#include "Source_Dx11/System/StrCrc.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleGameTables.h"
#include "tools/datakit/PhysicsDataWriter.h"

#include <string>

namespace sampledata {

namespace {

constexpr int kSkirtStrands = 6;
// An accessory's chain files: item mod 800 past these.
constexpr std::int32_t kAccessoryShakeFile = 11334;
constexpr std::int32_t kAccessoryCollisionFile = 12590;

// Nodes and capsules name a joint only by this CRC, so a name spelled differently here from the
// skeleton's gives another value.
std::uint32_t Hash(const std::string& name) {
    return StrCrc(name.c_str()).Value();
}

// Bust limits of a few hundredths, a soft spring that keeps most of its motion.
datakit::CostumeParamRecord BustRecord() {
    datakit::CostumeParamRecord r{};
    for (int side = 0; side < 2; ++side) {
        // Each side takes 15 floats: 0 to 9 are the limits, 10 to 13 damping and spring, and 14
        // stays at the zero set by the initialiser.
        float* half = r.data() + 15 * side;
        const float limits[10] = {-3.0f, 3.0f, -3.0f, 3.0f, -4.0f, 4.0f, -4.0f, 4.0f, -2.0f, 2.0f};
        for (int i = 0; i < 10; ++i) {
            half[i] = limits[i];
        }
        half[10] = half[12] = 0.8f; // damping
        half[11] = half[13] = 0.1f; // spring
    }
    return r;
}

datakit::ShakeSpec Skirt() {
    datakit::ShakeSpec s;
    for (datakit::ShakeParamSetSpec& set : s.types[0].sets) {
        set.mass = 1.0f;
        set.gravity = 1.0f;
        set.damping = 0.9f;
        set.follow = 0.1f;
        set.links[0] = {0, 0.8f, -1.0f, 1.0f, 0.0f};
        set.links[1] = {1, 0.5f, -0.1f, 0.1f, 1.0f};
    }
    for (int k = 0; k < kSkirtStrands; ++k) {
        std::vector<datakit::ShakeNodeSpec> strand;
        for (int j = 0; j < 4; ++j) {
            // Only the top joint of a strand carries the 1; names run from "skirt0_0" to
            // "skirt5_3".
            strand.push_back({Hash("skirt" + std::to_string(k) + "_" + std::to_string(j)),
                              static_cast<std::uint8_t>(j == 0 ? 1 : 0), 0, 0, 0, 0});
            if (j > 0) {
                s.links.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(j - 1),
                                   static_cast<std::int16_t>(k), static_cast<std::int16_t>(j), 0, 0, 0});
                // Neighbouring strands keep their spacing within a yielding band.
                s.links.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(j),
                                   static_cast<std::int16_t>((k + 1) % kSkirtStrands),
                                   static_cast<std::int16_t>(j), 1, 0, 1});
            }
        }
        s.strands.push_back(strand);
    }
    return s;
}

// Hair 0: the tail, integrated particles on the hair part that follow their bones by a fifth.
datakit::ShakeSpec HairTail() {
    datakit::ShakeSpec s;
    s.types[0].kind = 1;
    s.types[0].partKind = 2;
    for (datakit::ShakeParamSetSpec& set : s.types[0].sets) {
        set.mass = 1.0f;
        set.gravity = 1.0f;
        set.damping = 0.85f;
        set.follow = 0.2f;
        set.links[0] = {0, 0.9f, -1.0f, 1.0f, 0.0f};
    }
    std::vector<datakit::ShakeNodeSpec> strand;
    for (int j = 0; j < kSampleHairTailJoints; ++j) {
        strand.push_back({Hash("hair_tail" + std::to_string(j)), static_cast<std::uint8_t>(j == 0 ? 1 : 0), 0, 0, 0, 0});
        if (j > 0) {
            // Each joint links to the one before it, so five joints give four links. With no
            // neighbouring strand, only link setting 0 is filled.
            s.links.push_back({0, static_cast<std::int16_t>(j - 1), 0, static_cast<std::int16_t>(j), 0, 0, 0});
        }
    }
    s.strands.push_back(strand);
    return s;
}

std::vector<datakit::PhysCollisionSpec> Thighs() {
    return {{0, 0, Hash("momo_l"), Hash("hiza_l"), 9.0f, {}, {}, 0},
            {0, 0, Hash("momo_r"), Hash("hiza_r"), 9.0f, {}, {}, 0}};
}

} // namespace

std::vector<std::int32_t> SampleMemberPhysicsFiles() {
    std::vector<std::int32_t> ids;
    for (const std::int32_t c : kSampleSetMembers) {
        // Character 0's chains are among the resident files already.
        if (c != 0) {
            ids.insert(ids.end(), {kSampleHairShakeFile + c, kSampleHairCollisionFile + c,
                                   kSampleBustShakeFile + c, kSampleBustCollisionFile + c});
        }
        // Stands outside the test above, so character 0's accessory is listed too. A negative item
        // means none. Item 1605 would give 1605 % 800 = 5, hence files 11339 and 12595; items 800
        // apart share files, and their ids would then appear twice.
        if (const std::int32_t item = SampleDefaultItem(c); item >= 0) {
            ids.insert(ids.end(), {kAccessoryShakeFile + item % 800, kAccessoryCollisionFile + item % 800});
        }
    }
    return ids;
}

std::optional<std::vector<std::uint8_t>> SamplePhysicsFile(std::int32_t id) {
    if (id == 10886) {
        std::vector<datakit::PhysCategorySpec> categories(kSamplePhysicsCategories);
        for (std::int32_t c = 0; c < kSamplePhysicsCategories; ++c) {
            categories[static_cast<std::size_t>(c)].value = c;
        }
        // Categories 1 to 4 keep an empty member list.
        categories[0].members = {{0, 0}};
        return datakit::WritePhysicsCategoryList(0, categories);
    }
    if (id == 10888) {
        return datakit::WriteCostumeParamFile(0, 40, 200,
                                              std::vector<datakit::CostumeParamRecord>(290, BustRecord()));
    }
    if (id == 10889) {
        return datakit::WriteShakeData(Skirt());
    }
    if (id == 12134) {
        return datakit::WritePhysicsCollision(Thighs());
    }
    for (const std::int32_t c : kSampleSetMembers) {
        if (c != 0 && (id == kSampleHairShakeFile + c || id == kSampleHairCollisionFile + c ||
                       id == kSampleBustShakeFile + c || id == kSampleBustCollisionFile + c)) {
            // Taking c off leads back to character 0's file: for c = 3, 10897 becomes 10894 and
            // the second call returns the hair tail. This needs members below 150, since 10894 +
            // 150 is already the bust file 11044.
            return SamplePhysicsFile(id - c);
        }
        if (const std::int32_t item = SampleDefaultItem(c); item >= 0) {
            if (id == kAccessoryShakeFile + item % 800) {
                // An empty spec still yields a block, unlike the nullopt at the end, which means
                // the id is not handled here.
                return datakit::WriteShakeData({});
            }
            if (id == kAccessoryCollisionFile + item % 800) {
                return datakit::WritePhysicsCollision({});
            }
        }
    }
    if (id == kSampleHairShakeFile) {
        return datakit::WriteShakeData(HairTail());
    }
    if (id == kSampleHairCollisionFile) {
        // The head the tail falls round.
        return datakit::WritePhysicsCollision({{0, 1, Hash("atama"), 0, 14.0f, {}, {}, 0}});
    }
    if (id == kSampleBustShakeFile) {
        // Costume 0's bust chain: no strands, only its two spring points from the bust record.
        return datakit::WriteShakeData({});
    }
    if (id == kSampleBustCollisionFile) {
        return datakit::WritePhysicsCollision({});
    }
    // The chains of categories 1 to 4, ids 10890 to 10893, end just before the hair file 10894;
    // the collision ids 12135 to 12138 likewise stop before 12139. More categories would run into
    // the hair files, which are matched first.
    if (id > 10889 && id < 10889 + kSamplePhysicsCategories) {
        return datakit::WriteShakeData({});
    }
    if (id > 12134 && id < 12134 + kSamplePhysicsCategories) {
        return datakit::WritePhysicsCollision({});
    }
    return std::nullopt;
}

} // namespace sampledata
