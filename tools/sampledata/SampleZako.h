#pragma once
// The common enemies beyond kinds 70 and 83: the scout (72), the gimmick carrier (78), the group enemy (82),
// the festival dancer (85), the ride (89) and the tentacle (94). Each wears kind 70's panels and sway under its own
// file ids and texture names, fights with the sample fighters' actions and AI rules, and has its own
// parameter record; the ride's table adds the weapon attacks of its five kinds and its self-destruction.

#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleGameTables.h"

#include <cstdint>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kSampleZakoKinds[6] = {72, 78, 82, 85, 89, 94};
inline constexpr std::int32_t kSampleRideKind = 89;
// The ride's weapon motions, for ride kinds 0..4 (attack records 2..6).
inline constexpr const char* kSampleRideWeaponMotions[5] = {"zk19_atk_02", "zk19_atk_03", "zk19_atk_04",
                                                            "zk19_atk_05", "zk19_atk_06"};
// The weapons' shot, a sound of the common bank.
inline constexpr const char* kSampleRideWeaponCue = "se_com_hit_00";

// Their bodies (with the group enemy's second pair) and motion files.
std::vector<SampleFileBytes> SampleZakoFiles();
// Their motion sets, action tables, AI rules and parameter records (the ride's block after its record).
std::vector<SampleActionFile> SampleZakoActionFiles();

} // namespace sampledata
