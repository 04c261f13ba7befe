#pragma once
// The names of the pad-button pictures of the common button texture set (file 623), by glyph index.
// Entries 4 and 6 (and their "_efe" twins) are stored in Shift-JIS: each dot is the two bytes 0x81 0x45,
// and pictures are found by the name hash of those bytes. Header-only: the sample-data writer names the
// pictures with the same table.

#include <array>

inline constexpr int kButtonGlyphCount = 30;

inline constexpr std::array<const char*, kButtonGlyphCount> kButtonGlyphNames = {
    "ic_maru_64",
    "ic_batu_64",
    "ic_sankaku_64",
    "ic_sikaku_64",
    "ic_\x81\x45\x81\x45_64",
    "ic_r1_64",
    "ic_\x81\x45\x81\x45_64",
    "ic_r2_64",
    "ic_select_64",
    "ic_start_64",
    "ic_sticl_64",
    "ic_sticr_64",
    "ic_maru_64_efe",
    "ic_batu_64_efe",
    "ic_sankaku_64_efe",
    "ic_sikaku_64_efe",
    "ic_\x81\x45\x81\x45_64_efe",
    "ic_r1_64_efe",
    "ic_\x81\x45\x81\x45_64_efe",
    "ic_r2_64_efe",
    "ic_select_64_efe",
    "ic_start_64_efe",
    "ic_sticl_64_efe",
    "ic_sticr_64_efe",
    "ic_jouge_64",
    "ic_sayuu_64",
    "cui_xb_00",
    "cui_xb_01",
    "cui_button48",
    "cui_button47",
};
