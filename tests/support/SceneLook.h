#pragma once
// Whether the update side's render settings hold a scene parameter set's look: the values a set
// writes that the start-up defaults and the other sets near it do not share.
#include "GameRender/SceneParam.h"
#include "Source_Dx11/Graphic/RenderSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scenelook {

inline testing::AssertionResult SettingsHoldSet(std::int32_t id) {
    SceneParam set{};
    CopySceneParam(&set, id);
    const auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f; };
    const struct {
        const char* name;
        bool same;
    } rows[] = {
        {"base luminance", near(GetBaseLuma(), set.m_BaseLuma)},
        {"contrast", near(GetContrast(), set.m_Contrast)},
        {"colour correction", IsColorCorrectEnable() == (set.m_ColorCorrectEnable != 0)},
        {"correction red", near(GetColorCorrectRed(), static_cast<float>(set.m_CorrectColor[0]) / 255.0f)},
        {"HSV correction", IsHsvCorrectEnable() == (set.m_HsvCorrectEnable != 0)},
        {"saturation", near(GetHsvSaturation(), static_cast<float>(set.m_Hsv[1]) / 255.0f)},
        {"glare", IsGlareEnable() == (set.m_GlareEnable != 0)},
        {"glare threshold", near(GetGlareThreshold(0), set.m_GlareThreshold)},
        {"depth of field", IsDofEnable() == (set.m_DofEnable != 0)},
        {"blur far", near(GetDofBlurFar(), set.m_Dof[3])},
        {"display filter", IsDisplayFilterEnable() == (set.m_DisplayFilterEnable != 0)},
    };
    for (const auto& row : rows) {
        if (!row.same) {
            return testing::AssertionFailure()
                   << "the settings' " << row.name << " is not set " << id << "'s";
        }
    }
    return testing::AssertionSuccess();
}

} // namespace scenelook
