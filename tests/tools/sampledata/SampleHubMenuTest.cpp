// The hub's sample layouts: the school seal is drawn with the room, before the menus over it.
#include "tools/sampledata/SampleHubMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using datakit::UiModelSpec;
using datakit::UiQuadObject;

bool Overlap(const UiQuadObject& a, const UiQuadObject& b) {
    return std::abs(a.centre[0] - b.centre[0]) * 2.0f < a.size[0] + b.size[0] &&
           std::abs(a.centre[1] - b.centre[1]) * 2.0f < a.size[1] + b.size[1];
}

TEST(SampleHubMenu, theMenusOverTheRoomLeaveTheSealUncovered) {
    std::vector<UiModelSpec> models;
    sampledata::AddHubMenuModels(models);
    auto model = [&models](const std::string& name) -> const UiModelSpec& {
        for (const UiModelSpec& m : models) {
            if (m.name == name) {
                return m;
            }
        }
        ADD_FAILURE() << "no model " << name;
        return models.front();
    };
    const std::vector<datakit::UiLayoutSpec> layouts = sampledata::HubMenuLayouts();
    const UiQuadObject& seal = model(layouts.at(5).parts.at(0).name).objects.at(0);
    // Layout 1, the background, is drawn before the seal.
    for (const std::size_t layout : {0u, 2u, 3u, 4u}) {
        for (const datakit::UiPartSpec& part : layouts[layout].parts) {
            for (const UiQuadObject& object : model(part.name).objects) {
                EXPECT_FALSE(Overlap(seal, object))
                    << "layout " << layout << ": " << object.name << " of " << part.name;
            }
        }
    }
}

} // namespace
