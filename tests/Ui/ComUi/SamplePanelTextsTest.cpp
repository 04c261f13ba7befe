// The sample program's guide lines and save list on the real widgets: every text is printed inside
// the panel it belongs to, with room for the text on the side its widget's alignment runs it to, and
// the guide bar stands clear of the save list it reports on.
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/ComUi/SaveUi.h"
#include "Ui/CommonUiCtrl.h"

#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

struct Rect {
    float left, top, right, bottom;
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool Overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

class SamplePanelTexts : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const FileId id : {9227, 9250, 9255, 9258, 14352, 14369}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
    }
    template <typename W> std::unique_ptr<W> Widget(const CommonUiLayout& layout) {
        auto widget = std::make_unique<W>();
        widget->Init();
        EXPECT_TRUE(widget->SetUp(layout.layout, layout.modelPack, layout.layoutFile, true));
        return widget;
    }
    // Updates and syncs until the widget waits; the guide bar places its text from the sync before.
    static void Settle(CUiBase& widget) {
        for (int k = 0; k < 60 && widget.GetState() != kUiWaiting; ++k) {
            widget.Update(1.0f);
            widget.UpdateLayout();
        }
        ASSERT_EQ(widget.GetState(), kUiWaiting);
        widget.UpdateLayout();
    }
    // The first quad of the part's sample model where the part stands now, in layout space (y down).
    static Rect PanelRect(CUiBase& widget, const CommonUiLayout& layout, std::int32_t part) {
        const sampledata::SampleUiFiles& files = sampledata::SampleUiFileSpecs();
        const auto& layouts =
            layout.layoutFile == kComUiLayouts14352 ? files.layouts14352 : files.layouts14369;
        const std::string& name =
            layouts.at(static_cast<std::size_t>(layout.layout)).parts.at(static_cast<std::size_t>(part)).name;
        const datakit::UiModelSpec* model = nullptr;
        for (const auto* pack : {&files.pack9250, &files.pack9255, &files.pack9258}) {
            for (const datakit::UiModelSpec& m : *pack) {
                model = m.name == name ? &m : model;
            }
        }
        EXPECT_NE(model, nullptr) << name;
        if (model == nullptr) {
            return {};
        }
        float x = 0.0f, y = 0.0f, sx = 1.0f, sy = 1.0f;
        widget.GetObjectScreenPos(part + 1, 0, &x, &y);
        widget.GetObjectScale(part + 1, 0, &sx, &sy);
        const datakit::UiQuadObject& quad = model->objects.at(0);
        return {
            x + (quad.centre[0] - quad.size[0] / 2.0f) * sx, y - (quad.centre[1] + quad.size[1] / 2.0f) * sy,
            x + (quad.centre[0] + quad.size[0] / 2.0f) * sx, y - (quad.centre[1] - quad.size[1] / 2.0f) * sy};
    }
};

// Room a guide text takes: the sample's longest guide line, and the help line's scroll width.
constexpr float kGuideRoom = 900.0f;
constexpr float kMargin = 48.0f;

TEST_F(SamplePanelTexts, theGuideBarsPrintRightAlignedInsideTheirBoxes) {
    for (const std::int32_t row : {kComUiHowTo1, kComUiHowTo2}) {
        auto bar = Widget<CHowToPanel>(CommonUiLayoutOf(row));
        bar->ResetLines(nullptr, true);
        bar->SetText(0, 0, "guide", false);
        Settle(*bar);
        const Rect box = PanelRect(*bar, CommonUiLayoutOf(row), 0);
        // English is printed 64 to the right of the anchor, and ends there.
        EXPECT_TRUE(box.Contains(bar->GetTextX(), bar->GetTextY())) << row;
        EXPECT_LE(bar->GetTextX(), box.right - 8.0f) << row;
        EXPECT_GE(bar->GetTextX() - box.left, kGuideRoom) << row;
        bar->Exit();
    }
}

TEST_F(SamplePanelTexts, theHelpLineAndTheWindowTitleStartAtTheLeftOfTheirBoxes) {
    const CommonUiLayout& helpLayout = CommonUiLayoutOf(kComUiHelpText);
    auto help = Widget<CHelpText>(helpLayout);
    help->SetHelp("help");
    Settle(*help);
    const ComUiTextPos helpAt = ProjectPartAnchor(*help, 0, 0);
    const Rect helpBox = PanelRect(*help, helpLayout, 0);
    EXPECT_TRUE(helpBox.Contains(helpAt.x, helpAt.y));
    EXPECT_LE(helpAt.x - helpBox.left, kMargin);
    EXPECT_GE(helpBox.right - helpAt.x, static_cast<float>(CHelpText::kHelpWidth));
    help->Exit();

    const CommonUiLayout& titleLayout = CommonUiLayoutOf(kComUiWindowTitle);
    auto title = Widget<CWindowTitle>(titleLayout);
    title->SetTitleId(0);
    title->Open();
    Settle(*title);
    const ComUiTextPos titleAt = ProjectPartAnchor(*title, 0, 0);
    const Rect titleBox = PanelRect(*title, titleLayout, 0);
    EXPECT_TRUE(titleBox.Contains(titleAt.x, titleAt.y));
    EXPECT_LE(titleAt.x - titleBox.left, kMargin);
    // Printed at its anchor's scale with font slot 1: a title a player reads, inside its box.
    float sx = 0.0f, sy = 0.0f;
    title->GetTextPartScale(1, 0, &sx, &sy);
    const float height = sy * static_cast<float>(sampledata::kSampleFontLineHeights[1]);
    EXPECT_GE(height, 36.0f);
    EXPECT_LE(height, titleBox.bottom - titleBox.top);
    title->Exit();
}

TEST_F(SamplePanelTexts, theSaveListsTextsLieInTheirPanelsAndTheGuideBarStandsClearOfIt) {
    auto list = Widget<CSaveUI>(CommonUiSaveLayout());
    std::array<SaveSlotInfo, kGameSaveSlots> slots{};
    slots[1].used = 1;
    list->StartWithSlots(kSaveModeSave, false, slots);
    Settle(*list);
    const Rect header = PanelRect(*list, CommonUiSaveLayout(), 0);
    for (std::int32_t anchor = 0; anchor < 3; ++anchor) {
        const ComUiTextPos at = ProjectPartAnchor(*list, 0, anchor);
        EXPECT_TRUE(header.Contains(at.x, at.y)) << "header text " << anchor;
    }
    for (std::int32_t slot = 0; slot < kGameSaveSlots; ++slot) {
        const Rect row = PanelRect(*list, CommonUiSaveLayout(), slot + 1);
        EXPECT_TRUE(header.Contains(row.left, row.top) && header.Contains(row.right, row.bottom)) << slot;
        for (std::int32_t anchor = 0; anchor < 2; ++anchor) {
            const ComUiTextPos at = ProjectPartAnchor(*list, slot + 1, anchor);
            EXPECT_TRUE(row.Contains(at.x, at.y)) << "slot " << slot << " text " << anchor;
        }
    }
    // The bar tells what the list is doing while it is open: it must not cover the list.
    auto bar = Widget<CHowToPanel>(CommonUiLayoutOf(kComUiHowTo1));
    bar->ResetLines(nullptr, true);
    Settle(*bar);
    EXPECT_FALSE(PanelRect(*bar, CommonUiLayoutOf(kComUiHowTo1), 0).Overlaps(header));
    bar->Exit();
    list->Exit();
}

} // namespace
