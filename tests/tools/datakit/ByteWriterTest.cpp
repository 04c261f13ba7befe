/*
 * Checks the writer's byte order, padding and in-place patching against literal bytes.
 */
#include "tools/datakit/ByteWriter.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace datakit {
namespace {

TEST(ByteWriter, writesLittleEndianAndPatchesInPlace) {
    ByteWriter out;
    out.U16(0x1234);
    out.U32(0xA1B2C3D4u);
    out.I16(-2);
    out.CString("ab");
    out.AlignTo(4);
    // Offset 2 is where the U32 began, so its four bytes change and the length stays 12 (11
    // written, one of padding).
    out.PatchU32(2, 0x01020304u);
    const std::vector<std::uint8_t> expected = {0x34, 0x12, 0x04, 0x03, 0x02, 0x01,
                                                0xFE, 0xFF, 'a',  'b',  0,    0};
    EXPECT_EQ(out.Data(), expected);
}

TEST(ByteWriter, patchPastTheEndThrows) {
    ByteWriter out;
    out.U16(0);
    EXPECT_THROW(out.PatchU32(0, 1), std::out_of_range);
}

} // namespace
} // namespace datakit
