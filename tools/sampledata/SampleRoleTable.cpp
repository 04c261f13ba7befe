/*
 * Builds a role table of two rows, hand_R and hand_L, with -1 in all eight trailing values.
 */
#include "tools/sampledata/SampleRoleTable.h"

#include "tools/datakit/RoleTableWriter.h"

namespace sampledata {

std::vector<std::uint8_t> SampleRoleTable() {
    return datakit::BuildRoleTable({{0, 0, "hand_R", 1, {-1, -1, -1, -1, -1, -1, -1, -1}},
                                    {0, 1, "hand_L", 1, {-1, -1, -1, -1, -1, -1, -1, -1}}});
}

} // namespace sampledata
