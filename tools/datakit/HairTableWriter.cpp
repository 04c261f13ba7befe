/*
 * Flattens the style and highlight descriptions into small headers followed by fixed-size rows,
 * filling whatever the caller left out with zeros.
 */
#include "tools/datakit/HairTableWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

Bytes HairStyleTableBytes(const std::vector<std::vector<std::uint8_t>>& styles) {
    // The first style sets the length for all rows: shorter ones are padded with zeros, longer
    // ones are cut.
    const std::size_t row = styles.empty() ? 0 : styles[0].size();
    ByteWriter out;
    out.U16(static_cast<std::uint16_t>(styles.size()));
    out.U16(static_cast<std::uint16_t>(row));
    for (const std::vector<std::uint8_t>& style : styles) {
        for (std::size_t m = 0; m < row; ++m) {
            out.U8(m < style.size() ? style[m] : 0);
        }
    }
    return out.Take();
}

Bytes HairHighlightTableBytes(const HairHighlightDesc& desc) {
    ByteWriter out;
    out.U8(desc.colours);
    out.U8(desc.variants);
    out.U8(desc.entryBytes);
    out.U8(0);
    const std::size_t count = std::size_t{desc.colours} * desc.variants;
    for (std::size_t e = 0; e < count; ++e) {
        for (std::size_t b = 0; b < desc.entryBytes; ++b) {
            // An entry size of 8 gives six parameter bytes and two zeros; a size of 4 drops the
            // last two parameters.
            out.U8(e < desc.entries.size() && b < 6 ? desc.entries[e][b] : 0);
        }
    }
    return out.Take();
}

} // namespace datakit
