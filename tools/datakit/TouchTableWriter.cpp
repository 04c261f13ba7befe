/*
 * Splits the entries into a name list and a block list in the same order, which alone ties each
 * name to its block.
 */
#include "tools/datakit/TouchTableWriter.h"

namespace datakit {

Bytes TouchTable(const std::vector<TouchTableEntry>& entries) {
    std::vector<std::string> names;
    std::vector<Bytes> blocks;
    for (const TouchTableEntry& entry : entries) {
        names.push_back(entry.name);
        blocks.push_back(entry.block);
    }
    return TypedBlock(5, names, blocks);
}

Bytes TouchTableFile(const std::vector<TouchTableEntry>& entries) {
    return ContainerBlock({TouchTable(entries)});
}

} // namespace datakit
