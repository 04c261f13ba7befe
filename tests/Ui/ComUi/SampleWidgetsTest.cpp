// The widgets set up on the sample program's common-UI files as the boot builds them, each on the
// layout of its row: the parts, objects, joints and picture slots they look up are there and do what
// the widget asks of them.
#include "Ui/ComUi/ButtonUi.h"
#include "Ui/ComUi/SelectPanelUi.h"
#include "Ui/ComUi/VoiceCaption.h"
#include "Ui/ComUi/WidgetRules.h"
#include "Ui/CommonUiCtrl.h"

#include "AppMaterial/AppMaterial.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleMissionSelect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Builds the common-UI files before any widget exists, since a widget's SetUp takes its layout and
// models from them by file and index. Each test then makes its widgets through Widget and ends
// them with Exit.
class SampleWidgets : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const FileId id : {9227, 9250, 9255, 9258, 14352, 14369}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
    }
    // The widget built on its row's layout.
    template <typename W> std::unique_ptr<W> Widget(std::int32_t row, std::unique_ptr<W> widget) {
        // The row alone decides the layout, the model pack and the layout file. This overload
        // takes a widget already constructed, for classes whose constructor needs an argument,
        // such as CBigSelectPanelUi; the other one default-constructs it.
        const CommonUiLayout& layout = CommonUiLayoutOf(row);
        widget->Init();
        // A failed SetUp is reported with its row but does not stop the test, and the widget is
        // returned all the same.
        EXPECT_TRUE(widget->SetUp(layout.layout, layout.modelPack, layout.layoutFile, true)) << row;
        return widget;
    }
    template <typename W> std::unique_ptr<W> Widget(std::int32_t row) {
        return Widget(row, std::make_unique<W>());
    }
};

TEST_F(SampleWidgets, theTitledButtonsShowOrHideTheirTitleAndTheArrowsHaveNone) {
    for (const std::int32_t row : {kComUiButton1, kComUiButton2}) {
        auto button = Widget<CButtonUi>(row);
        // GetObjectIndex gives -1 for a name the part does not have. The arrows below rely on that
        // answer, while the buttons must get a real index before it is used for the mesh.
        const std::int32_t title = button->GetObjectIndex(1, "j_wdn_title_button_R");
        ASSERT_GE(title, 0) << row;
        // Hiding comes first, so the second pass also proves that SetUp brings back a title an
        // earlier SetUp had hidden.
        for (const std::uint8_t hide : {1, 0}) {
            ButtonUiParam param;
            param.hideTitle = hide;
            button->SetUp(param);
            EXPECT_EQ(button->IsMeshVisible(1, title), hide == 0) << row;
            button->ResetAllAnim();
        }
        button->Exit();
    }
    for (const std::int32_t row : {kComUiArrow1, kComUiArrow2}) {
        auto arrow = Widget<CArrowUi>(row);
        EXPECT_EQ(arrow->GetObjectIndex(1, "j_wdn_title_button_R"), -1) << row;
        // The same parameters go to a widget without a title object, and it must still become
        // active.
        arrow->SetUp(ButtonUiParam{});
        EXPECT_TRUE(arrow->IsActive()) << row;
        arrow->Exit();
    }
}

TEST_F(SampleWidgets, theDifficultyMarkerShowsItsMarkAndHangsThePromptOnItsJoint) {
    auto marker = Widget<CDiffUi>(kComUiDiff);
    // Declared after the marker it will hang on, the prompt is also destroyed before it.
    auto prompt = Widget<CPushButtonUi>(kComUiPushButton1);
    const std::int32_t joint = marker->GetJointIndexByName(1, "j_push_btn_bind");
    ASSERT_GE(joint, 0);
    PushButtonParam param;
    // One call does two things: it shows mesh 1 of the marker's part 1, and it attaches the prompt
    // to the joint found above by name. The attachment stores a pointer to the marker itself.
    marker->AttachPushButton(param, true, prompt.get());
    EXPECT_TRUE(marker->IsMeshVisible(1, 1));
    EXPECT_EQ(prompt->GetAttachment().target, marker.get());
    EXPECT_EQ(prompt->GetAttachment().joint, joint);
    EXPECT_TRUE(prompt->IsActive());
    // Hiding the mark needs no prompt, so null is passed here.
    marker->AttachPushButton(param, false, nullptr);
    EXPECT_FALSE(marker->IsMeshVisible(1, 1));
    prompt->Exit();
    marker->Exit();
}

TEST_F(SampleWidgets, theLevelUpCallFindsItsNumberAndPlaysOnceAtItsPlace) {
    auto call = Widget<CLevelUpCall>(kComUiLevelUpCall);
    // Everything looked up here belongs to part 2, the number: two picture slots and one object. A
    // negative index would mean that the name is not in the sample model.
    EXPECT_GE(call->FindPictureSlot(2, "aui_tex_comb_num0"), 0);
    EXPECT_GE(call->FindPictureSlot(2, "aui_tex_comb_num1"), 0);
    EXPECT_GE(call->GetObjectIndex(2, "dani00"), 0);
    EXPECT_FALSE(call->IsPartVisible(2)) << "the number waits hidden";
    call->Show(3, {100.0f, 50.0f, 0.0f, 1.0f});
    EXPECT_TRUE(call->IsPartVisible(2));
    EXPECT_TRUE(call->IsActive());
    // The cap of 60 updates keeps a track that never ends from hanging the test. IsActive was
    // checked just before, so the loop cannot pass by ending before its first update.
    for (int k = 0; k < 60 && call->IsActive(); ++k) {
        call->Update(1.0f);
    }
    EXPECT_FALSE(call->IsActive()) << "the call hides when its track ends";
    call->Exit();
}

TEST_F(SampleWidgets, eachBigSelectPanelShowsItsOwnNumberOfChoicesAndMarks) {
    for (std::int32_t choices = 2; choices <= CBigSelectPanelUi::kMaxChoices; ++choices) {
        // The rows for the panel sizes follow each other, so two choices use kComUiBigSelect2
        // itself and three the row after it. The constructor gets the same number, and the two
        // must agree.
        auto panel = Widget(kComUiBigSelect2 + choices - 2, std::make_unique<CBigSelectPanelUi>(choices));
        // Each size has the full set of parts: the panel, then one part per possible choice, then
        // one mark per possible choice. The choices a size does not use are hidden, not missing.
        ASSERT_EQ(panel->GetPartCount(), 1 + 2 * CBigSelectPanelUi::kMaxChoices);
        panel->Open();
        for (std::int32_t c = 0; c < CBigSelectPanelUi::kMaxChoices; ++c) {
            // Choice c is c + 2 for IsPartVisible but c + 1 for GetPartInfo. With two choices,
            // parts 2 and 3 show and the later choices stay hidden.
            EXPECT_EQ(panel->IsPartVisible(c + 2), c < choices) << choices << " choices, choice " << c;
            EXPECT_EQ(panel->GetPartInfo(c + 1)->id, c);
        }
        // Two marks fit even the smallest panel. The first is off and the second on, so a shift by
        // one in the mark parts would show up.
        const bool marks[2] = {false, true};
        panel->ShowMarks(marks, 2);
        EXPECT_FALSE(panel->IsPartVisible(CBigSelectPanelUi::kMaxChoices + 2));
        EXPECT_TRUE(panel->IsPartVisible(CBigSelectPanelUi::kMaxChoices + 3));
        panel->Exit();
    }
}

TEST_F(SampleWidgets, theMessageListGrowsItsWindowByItsRowsAndHidesTheRest) {
    auto list = Widget<CMessageList>(kComUiMessageList);
    ASSERT_EQ(list->GetPartCount(), 14);
    EXPECT_GE(list->GetJointIndexByName(14, "j_scbr_g00"), 0) << "the scroll bar";
    CMessageList::ListRequest request;
    // Four rows make row 3 the last one when counting from zero, and that is the number
    // MessageListFrameScale takes below.
    request.rows = 4;
    request.title = "list";
    request.showPageRight = true;
    list->SetUpList(request);
    const std::int32_t frame = list->GetJointIndexByName(1, "joint_window_top");
    ASSERT_GE(frame, 0);
    // The window grows through one joint of part 1: the list must have picked the joint of this
    // name, and the scale is applied to its y.
    EXPECT_EQ(list->GetJointTransformJoint(1), frame);
    EXPECT_FLOAT_EQ(list->GetJointTransformScale(1).y, MessageListFrameScale(3));
    for (std::int32_t row = 1; row <= CMessageList::kRows; ++row) {
        // IsPartHidden takes the row number as it stands, 1 for the first row, whereas the joint
        // calls above use 1 for the window.
        EXPECT_EQ(list->IsPartHidden(row), row > 4) << "row " << row;
    }
    // The request asks for the right page part alone: 11 shows and 10 stays hidden.
    EXPECT_TRUE(list->IsPartHidden(10));
    EXPECT_FALSE(list->IsPartHidden(11));
    list->Exit();
}

TEST_F(SampleWidgets, theFilterPanelShowsTheRowsItIsOpenedWith) {
    auto panel = Widget<CFirterPanel>(kComUiFilterPanel);
    ASSERT_EQ(panel->GetPartCount(), 1 + CFirterPanel::kRows);
    panel->OpenPanel(1, 3, true);
    for (std::int32_t row = 1; row <= CFirterPanel::kRows; ++row) {
        // Row r is part r + 1, because part 1 is the panel behind the rows. Opened with three
        // rows, parts 2 to 4 show.
        EXPECT_EQ(panel->IsPartVisible(row + 1), row <= 3) << "row " << row;
    }
    EXPECT_EQ(panel->GetSelectId(), 1);
    panel->Exit();
}

// The tutorial page drawn on the GPU over the sample files, for the mission select's kinds (0, 2) and the
// profile pages' (1, 3): each frame shows its own picture of the kind (the frames sampled the page's
// plain white slot once, and a kind past the pack's pictures showed white).
TEST_F(SampleWidgets, theTutorialPageDrawsTheKindsTwoPicturesInItsFrames) {
    AppMaterial::Setup();
    // The tutorial pictures are a file of their own that SetUp does not build, so it must be there
    // before a page is set up and drawn.
    Build(sampledata::kTutorialPictureFile, sampledata::TutorialPicturePack());
    ReadBackTarget target;
    ASSERT_TRUE(target.Ok());
    std::vector<std::array<int, 3>> seen;
    for (const std::int32_t kind : {0, 2, 1, 3}) {
        SCOPED_TRACE(kind);
        auto page = Widget<CTutorialUiQVX>(kComUiTutorial);
        page->SetTutorial(kind, 0);
        page->Open();
        // Update moves the page's state on and UpdateLayout follows it in each round. The cap ends
        // the loop if the page never comes to wait, and the assertion after it reports that.
        for (int k = 0; k < 60 && page->GetState() != kUiWaiting; ++k) {
            page->Update(1.0f);
            page->UpdateLayout();
        }
        ASSERT_EQ(page->GetState(), kUiWaiting);
        page->UpdateLayout();
        // Over black, a frame that draws nothing is not taken for white, and two such frames are
        // equal and fail the comparison of left and right.
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const std::vector<std::uint8_t> pixels = target.Drawn(black, [&] { page->Draw(); });
        // The frames' middles: (-330, 60) and (330, 60) in layout units, y up.
        auto at = [&](int x, int y) {
            // Pixels lie row by row with four bytes each, and the fourth byte is left out of the
            // comparison.
            const std::size_t i =
                (static_cast<std::size_t>(y) * ReadBackTarget::kWidth + static_cast<std::size_t>(x)) * 4;
            return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
        };
        // The middles are 660 units and 66 pixels apart, so one pixel covers ten units and x = 0
        // falls on column 96: 96 - 33 = 63 and 96 + 33 = 129.
        const std::array<int, 3> left = at(63, 48), right = at(129, 48);
        for (const auto& [name, rgb] : {std::pair{"left", left}, std::pair{"right", right}}) {
            // White means all three channels above 240; one lower channel is enough to count as a
            // picture.
            EXPECT_FALSE(rgb[0] > 240 && rgb[1] > 240 && rgb[2] > 240) << name << " frame is plain white";
        }
        EXPECT_NE(left, right) << "both frames show one picture";
        page->Exit();
    }
    // The materials set up at the start of this test are taken down here, as the fixture's SetUp
    // does not deal with them.
    ClearMaterials();
    AppMaterial::Cleanup();
}

} // namespace
