#pragma once
// The sample fighters' combat records: character 0's three-hit ground combo (hits on "hand_R", the
// third a launcher), its air attack with a shot, a hold window, and the linked combo lists of the
// ground and air situations; enemy kind 70's single attack.
#include "tools/datakit/ActionDataWriter.h"

namespace sampledata {

// Fills the combo lists and the attacks' hit, shape, hold, shot and heat records of `file` (whose
// first three attacks are the ground attacks); `player` adds character 0's air attack, `stepIn` the
// ground chain's step after its target.
void AddSampleCombat(datakit::ActionTableFile& file, bool player, bool stepIn = true);

} // namespace sampledata
