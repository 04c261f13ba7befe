/*
 * Builds the pointer areas of twenty screens in two passes and wraps them as a raw block. The
 * first pass gives the screens placeholder rows, and the second puts real menu layouts over some
 * of them, so the passes must keep this order.
 */
#include "tools/sampledata/SampleHitAreas.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/sampledata/SampleCharaSelect.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleHud.h"
#include "tools/sampledata/SampleMissionSelect.h"
#include "tools/sampledata/SampleOptionUi.h"
#include "tools/sampledata/SampleProfile.h"
#include "tools/sampledata/SampleSchoolUi.h"
#include "tools/sampledata/SampleTitleUi.h"

#include <algorithm>

namespace sampledata {

std::vector<std::uint8_t> SampleHitAreaBlock() {
    std::array<std::vector<datakit::PointerAreaSpec>, 20> screens;
    for (std::size_t s = 0; s < screens.size(); ++s) {
        const int count = datakit::PointerAreaCountOfScreen(static_cast<int>(s));
        // Rows down the middle of the layout, at most 20 to a column.
        for (int k = 0; k < count; ++k) {
            // With 20 or more areas the row pitch is 50, so k = 23 lands in column 1, row 3: x
            // 260, y 190, 160 by 45. A count of 0 skips the loop and leaves the list empty.
            const float column = static_cast<float>(k / 20), row = static_cast<float>(k % 20);
            const float height = 1000.0f / static_cast<float>(std::min(count, 20));
            screens[s].push_back(
                datakit::PointerRect(80.0f + 180.0f * column, 40.0f + height * row, 160.0f, height * 0.9f));
        }
    }
    AddTitleMenuHitAreas(screens[9], 350);
    screens[kSchoolSelectPointerScreen] = SchoolSelectHitAreas();
    AddHubMenuAreas(screens);
    AddPauseMenuAreas(screens);
    screens[6] = CharaSelectHitAreas();
    screens[13] = ProfileHitAreas();
    screens[10] = MissionSelectHitAreas();
    screens[kOptionPointerScreen] = OptionHitAreas();
    return datakit::RawBlock(datakit::PointerHitAreaSection(screens));
}

} // namespace sampledata
