#pragma once
// Writes a stage's touch table: a block whose section 5 lists the CSV names of its parts ("touch_yuka"
// floor, "touch_kabe" wall, ...) as entry 0 and one collision block per name after it.

#include "tools/datakit/BinBlockWriter.h"

#include <string>
#include <vector>

namespace datakit {

struct TouchTableEntry {
    std::string name;
    Bytes block;
};

Bytes TouchTable(const std::vector<TouchTableEntry>& entries);
// The table as a data file: inside a container, so the resource layer keeps the whole table as the data.
Bytes TouchTableFile(const std::vector<TouchTableEntry>& entries);

} // namespace datakit
