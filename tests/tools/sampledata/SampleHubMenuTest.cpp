// The hub's sample layouts: the school seal is drawn with the room, before the menus over it.
#include "tools/sampledata/SampleHubMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using datakit::UiModelSpec;
using datakit::UiQuadObject;

// Sizes are full widths and heights, so the doubled centre distance is compared with their sum.
// Both axes must overlap, and touching edges do not count: widths 10 and 6 with centres 8 apart
// give 16 < 16, which is false.
bool Overlap(const UiQuadObject& a, const UiQuadObject& b) {
    return std::abs(a.centre[0] - b.centre[0]) * 2.0f < a.size[0] + b.size[0] &&
           std::abs(a.centre[1] - b.centre[1]) * 2.0f < a.size[1] + b.size[1];
}

TEST(SampleHubMenu, theMenusOverTheRoomLeaveTheSealUncovered) {
    std::vector<UiModelSpec> models;
    sampledata::AddHubMenuModels(models);
    // Returns a reference into models, so the list must not grow while a result is in use.
    auto model = [&models](const std::string& name) -> const UiModelSpec& {
        for (const UiModelSpec& m : models) {
            if (m.name == name) {
                return m;
            }
        }
        ADD_FAILURE() << "no model " << name;
        // ADD_FAILURE does not leave the lambda, so some valid reference is still needed; this
        // relies on the list not being empty.
        return models.front();
    };
    const std::vector<datakit::UiLayoutSpec> layouts = sampledata::HubMenuLayouts();
    // The seal is the first object of layout 5's first part; at() throws if any of these is
    // absent.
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

// Every text anchor of the hub's menus stands on one of its part's panels, so the part's text is
// printed on what it belongs to.
TEST(SampleHubMenu, everyTextAnchorStandsOnItsPartsPanel) {
    std::vector<UiModelSpec> models;
    sampledata::AddHubMenuModels(models);
    const std::vector<datakit::UiLayoutSpec> layouts = sampledata::HubMenuLayouts();
    int anchors = 0;
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        for (const datakit::UiPartSpec& part : layouts[l].parts) {
            const auto model = std::find_if(models.begin(), models.end(),
                                            [&](const UiModelSpec& m) { return m.name == part.name; });
            // Stops the test before the end iterator could be dereferenced below.
            ASSERT_NE(model, models.end()) << part.name;
            for (const std::string& anchor : part.anchors) {
                // An empty name marks a slot without an anchor, and there is no joint to look up.
                if (anchor.empty()) {
                    continue;
                }
                const auto joint =
                    std::find_if(model->joints.begin(), model->joints.end(),
                                 [&](const datakit::UiJointSpec& j) { return j.name == anchor; });
                ASSERT_NE(joint, model->joints.end()) << part.name << " " << anchor;
                // One panel under the joint is enough, and its edge counts as inside: with a
                // centre at 100 and a width of 40, a joint at 120 gives 40 <= 40.
                const bool onPanel =
                    std::any_of(model->objects.begin(), model->objects.end(), [&](const UiQuadObject& o) {
                        return std::abs(joint->offset[0] - o.centre[0]) * 2.0f <= o.size[0] &&
                               std::abs(joint->offset[1] - o.centre[1]) * 2.0f <= o.size[1];
                    });
                EXPECT_TRUE(onPanel) << "layout " << l << ": " << anchor << " of " << part.name;
                ++anchors;
            }
        }
    }
    // Keeps the test from passing with hardly anything checked, as it would if the layouts lost
    // their anchors.
    EXPECT_GT(anchors, 10);
}

} // namespace
