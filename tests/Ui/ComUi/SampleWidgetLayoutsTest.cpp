// The sample program's layouts for the widgets that need more than a panel: every part finds its
// model, and the parts, anchors, joints and picture slots the widgets look up are there.
#include "tools/sampledata/SampleWidgetLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// googletest makes a new fixture object for each test, so the packs and layouts are filled afresh
// and the tests share nothing.
class SampleWidgetLayouts : public testing::Test {
protected:
    void SetUp() override {
        sampledata::AddWidgetLayouts(m_pack9250, m_pack9255, m_pack9258, m_layouts14352, m_layouts14369);
    }
    static const datakit::UiModelSpec* Model(const std::vector<datakit::UiModelSpec>& pack,
                                             const std::string& name) {
        // The first model of that name wins. The pointer returned points into the pack, so it
        // holds only while the vector is left unchanged.
        const auto it = std::find_if(pack.begin(), pack.end(), [&](const auto& m) { return m.name == name; });
        return it == pack.end() ? nullptr : &*it;
    }
    static bool HasJoint(const datakit::UiModelSpec& model, const std::string& name) {
        return std::any_of(model.joints.begin(), model.joints.end(),
                           [&](const auto& j) { return j.name == name; });
    }

    std::vector<datakit::UiModelSpec> m_pack9250, m_pack9255, m_pack9258;
    // The vectors are sized before AddWidgetLayouts gets them. The tests index this one up to 26
    // and the next up to 16, without a bounds check.
    std::vector<datakit::UiLayoutSpec> m_layouts14352 = std::vector<datakit::UiLayoutSpec>(28);
    std::vector<datakit::UiLayoutSpec> m_layouts14369 = std::vector<datakit::UiLayoutSpec>(17);
};

TEST_F(SampleWidgetLayouts, everyPartHasItsModelAndEveryAnchorItsJoint) {
    // Each row ties a layout to the pack its part names are looked up in, with the number of parts
    // expected. Layouts from m_layouts14369 use two packs: entry 16 goes with m_pack9255, entries
    // 5, 10 and 11 with m_pack9258.
    const struct {
        const std::vector<datakit::UiModelSpec>* pack;
        const datakit::UiLayoutSpec* layout;
        std::size_t parts;
    } layouts[] = {{&m_pack9250, &m_layouts14352[3], 7},   {&m_pack9250, &m_layouts14352[4], 2},
                   {&m_pack9250, &m_layouts14352[9], 1},   {&m_pack9250, &m_layouts14352[10], 1},
                   {&m_pack9250, &m_layouts14352[11], 1},  {&m_pack9250, &m_layouts14352[12], 1},
                   {&m_pack9250, &m_layouts14352[13], 1},  {&m_pack9250, &m_layouts14352[14], 1},
                   {&m_pack9250, &m_layouts14352[15], 9},  {&m_pack9250, &m_layouts14352[16], 9},
                   {&m_pack9250, &m_layouts14352[17], 9},  {&m_pack9250, &m_layouts14352[18], 14},
                   {&m_pack9250, &m_layouts14352[26], 12}, {&m_pack9258, &m_layouts14369[5], 1},
                   {&m_pack9258, &m_layouts14369[10], 7},  {&m_pack9258, &m_layouts14369[11], 2},
                   {&m_pack9255, &m_layouts14369[16], 11}};
    for (const auto& row : layouts) {
        // The count is exact, so a part added to or taken from a layout needs its row changed too.
        ASSERT_EQ(row.layout->parts.size(), row.parts);
        for (const datakit::UiPartSpec& part : row.layout->parts) {
            // Only the row's own pack is searched: a model of the right name in another pack does
            // not count.
            const datakit::UiModelSpec* model = Model(*row.pack, part.name);
            ASSERT_NE(model, nullptr) << part.name;
            for (const std::string& anchor : part.anchors) {
                // An empty anchor name passes without a joint; a name that is set must match a
                // joint of the part's own model.
                EXPECT_TRUE(anchor.empty() || HasJoint(*model, anchor)) << part.name << " " << anchor;
            }
        }
    }
}

TEST_F(SampleWidgetLayouts, theWidgetsFindWhatTheyLookUp) {
    const datakit::UiModelSpec* prompt = Model(m_pack9250, "cui_push_button");
    ASSERT_NE(prompt, nullptr);
    // The whole list is compared, so the order of the slots matters as well as their names.
    EXPECT_EQ(prompt->textureSlots, (std::vector<std::string>{"ic_maru_64", "ic_maru_64_efe"}));
    const datakit::UiModelSpec* page = Model(m_pack9258, "cui_tutorial");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->textureSlots.size(), 3u) << "the page's pictures go into slots 1 and 2";
    for (const datakit::UiPartSpec& part : m_layouts14369[10].parts) {
        // Parts with a negative id are not choices and need no mark. The others need at least five
        // objects for index 4 to exist.
        if (part.id >= 0) {
            EXPECT_GE(Model(m_pack9258, part.name)->objects.size(), 5u) << "object 4 is the choice's mark";
        }
    }
    // Part 0 is left out of the numbering. Part 1 must carry id 0 and part 10 id 9, so an id is
    // always one below its part's index here.
    for (std::size_t part = 1; part <= 10; ++part) {
        EXPECT_EQ(m_layouts14369[16].parts[part].id, static_cast<std::int32_t>(part) - 1)
            << "slot i has id i";
    }
    EXPECT_TRUE(HasJoint(*Model(m_pack9250, "cui_list_window"), "joint_window_top"));
    EXPECT_TRUE(HasJoint(*Model(m_pack9250, "cui_list_bar"), "j_scbr_g00"));
    EXPECT_TRUE(HasJoint(*Model(m_pack9250, "cui_list_description"), "j_wnd_03_top"));
    EXPECT_TRUE(HasJoint(*Model(m_pack9250, "cui_list_row0"), "joint_listbord_top"));
}

} // namespace
