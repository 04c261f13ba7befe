/*
 * Overrides the scale matrices of two joints of one part and flags each for use; a part without a
 * record, model or scale array is left alone.
 */
#include "Menu/Ui/ExperienceBars.h"

void ScaleExperienceBars(CUiBase& page, std::int32_t castPart, std::int32_t bar, std::int32_t gained, float gauge) {
    CastParts* rec = page.GetPartsRecord(castPart);
    if (rec == nullptr || rec->jointScale == nullptr || rec->model == nullptr) {
        return;
    }
    const std::int32_t joints[2] = {bar, gained};
    const float widths[2] = {gauge, 0.0f};
    for (std::size_t g = 0; g < 2; ++g) {
        if (joints[g] < 0 || joints[g] >= static_cast<std::int32_t>(rec->model->GetJointCount())) {
            continue;
        }
        // Only x is scaled: 0.5 halves the width, height stays.
        Matrix44 m = kIdentityMatrix;
        m.m[0][0] = widths[g];
        rec->jointScale[joints[g]] = m;
        page.SetPartsJointScaleFlag(castPart, joints[g], 1);
    }
}
