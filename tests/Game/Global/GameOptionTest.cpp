/*
 * Checks how CGameCom turns options and live input into the device mode, the control type,
 * category volumes and key bindings. The input tests feed a fake source, run a frame, let the mode
 * be decided and read it back from Vyxlib. The sound tests go through hook structs, and the key
 * tests write assignments and then query them or the maps built from them. All of this is static
 * state shared by the whole process, so tests that install hooks put empty ones back, and each key
 * test calls ResetInputOptions before it reads an assignment.
 */
#include "Game/Global/GameCom.h"

#include "Game/Global/Progress.h"
#include "Game/Sound/SoundGameWork.h"
#include "Menu/Ui/OptionKeyconItem.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "platform/input/Dik.h"
#include "tests/Game/Global/GameFixture.h"
#include "tests/Source_Dx11/Io/InputFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using valkor::test::PrintTo;

using platform::input::XInputState;

class InputMode : public Vyxlib::test::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // The probes are static, so they go in after the base set-up and come out before the base
        // tear-down; otherwise they would stay installed for later tests.
        CGameCom::SetInputModeProbes({FindPressedPadKey, GetPressedMouseButton});
    }
    void TearDown() override {
        CGameCom::SetInputModeProbes({});
        InputFixture::TearDown();
    }
    // The frame runs before the mode decision, so a Step judges the input placed on the source
    // just before it and returns the mode that results.
    int Step() {
        Frame();
        CGameCom::UpdateInputMode();
        return Vyxlib::GetInputDeviceMode();
    }
};

TEST_F(InputMode, aPadButtonLeavesKeyboardModeAndTheMouseTakesItBack) {
    m_source.ConnectXInput(0);
    // Detection is requested after the pad is connected, and three frames pass before keyboard
    // mode is forced, so the first Step starts from a known mode with a pad present.
    Vyxlib::RequestPadRedetect();
    SetMouse(0, 0); // relative motion: at rest
    Frame(3);
    Vyxlib::SetInputDeviceMode(Vyxlib::kInputKeyboardMouse);
    EXPECT_EQ(Step(), Vyxlib::kInputKeyboardMouse); // nothing active: it stays

    XInputState pressed;
    pressed.buttons = platform::input::kXInputA;
    m_source.SetXInput(0, pressed);
    EXPECT_EQ(Step(), Vyxlib::kInputXInputPad);
    m_source.SetXInput(0, {});
    EXPECT_EQ(Step(), Vyxlib::kInputXInputPad); // idle pad: stays a pad

    SetMouse(40, 0);
    EXPECT_EQ(Step(), Vyxlib::kInputKeyboardMouse);
    SetMouse(0, 0);
    EXPECT_EQ(Step(), Vyxlib::kInputKeyboardMouse); // the mouse at rest: stays
}

TEST_F(InputMode, aKeyOfTheGlyphTableSwitchesToKeyboardAndAnIdleFrameWithoutXInputIsTheOtherPad) {
    SetMouse(0, 0);
    Frame(3);
    Vyxlib::SetInputDeviceMode(Vyxlib::kInputXInputPad);
    // Unlike the test above, nothing connects a pad here, so even the forced XInput mode falls to
    // the other pad on an idle frame.
    EXPECT_EQ(Step(), Vyxlib::kInputOtherPad); // no XInput pad was met
    m_source.SetKeyDown(platform::input::kDikW, true);
    EXPECT_EQ(Step(), Vyxlib::kInputKeyboardMouse);
}

struct ControlRow {
    const char* name;
    std::int32_t before, set, after;
};
// Setting 2 over 1 must replace the old value, not add to it, while 3 and -1 are unknown values
// that keep what was stored.
const ControlRow kControlRows[] = {
    {"threeLeavesItUnchanged", 1, 3, 1},
    {"twoAfterOneLeavesOnlyBitEleven", 1, 2, 2},
    {"zeroClears", 2, 0, 0},
    {"negativeLeavesItUnchanged", 2, -1, 2},
};
class ControlType : public testing::TestWithParam<ControlRow> {};
TEST_P(ControlType, storesOnlyTheValuesItKnows) {
    // The control type sits in bits 10 to 12 (mask 0x1C00). 0x120D8 has those three clear and the
    // neighbouring bit 13 set, so a write that spills over shows in the masked comparison below.
    GetGameWork().optionFlags = 0x120D8;
    CGameCom::SetControlType(GetParam().before);
    CGameCom::SetControlType(GetParam().set);
    EXPECT_EQ(CGameCom::GetControlType(), GetParam().after);
    EXPECT_EQ(GetGameWork().optionFlags & ~(7u << 10), 0x120D8u);
    EXPECT_EQ(CGameCom::IsControlTypeOne(), GetParam().after == 1);
}
INSTANTIATE_TEST_SUITE_P(Rows, ControlType, testing::ValuesIn(kControlRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The hook lambdas capture nothing, so the volumes they receive are recorded here.
std::map<std::int32_t, float> g_volumes;

TEST(SoundOptions, aScaleSetsBothCategoriesOfItsPairFromTheirStartDefaults) {
    GameSoundHooks hooks;
    hooks.getCategoryVolume = [](std::int32_t category) { return category == 47 ? 0.8f : 0.6f; };
    hooks.setCategoryVolume = [](std::int32_t category, float volume) { g_volumes[category] = volume; };
    CGameCom::SetSoundHooks(hooks);
    CGameCom::SetupSoundDefaults();
    EXPECT_FLOAT_EQ(g_volumes[47], 0.8f);
    // Emptied so that the size check counts only what the next scale writes. The scale multiplies
    // the defaults: 0.6 * 0.5 = 0.3 for category 5 and 0.8 * 0.5 = 0.4 for 47.
    g_volumes.clear();
    CGameCom::SetSoundVolume(2, 0.5f);
    EXPECT_EQ(g_volumes.size(), 2u);
    EXPECT_FLOAT_EQ(g_volumes[5], 0.3f);
    EXPECT_FLOAT_EQ(g_volumes[47], 0.4f);
    CGameCom::SetSoundVolume(0, 1.0f);
    EXPECT_FLOAT_EQ(g_volumes[68], 0.6f); // music's companion shares its default
    CGameCom::SetSoundHooks({});
}

TEST(SoundOptions, bindingTheSoundLayerKeepsTheCategoryHooksItFound) {
    GameSoundHooks hooks;
    hooks.setCategoryVolume = [](std::int32_t, float) {};
    CGameCom::SetSoundHooks(hooks);
    // Binding must fill in its own hooks, such as the voice player, without replacing the struct;
    // the setter installed above would be null otherwise.
    CGameCom::BindSoundLayer();
    EXPECT_NE(CGameCom::GetSoundHooks().playVoiceByName, nullptr);
    EXPECT_NE(CGameCom::GetSoundHooks().setCategoryVolume, nullptr);
    CGameCom::SetSoundHooks({});
}

class BoundSoundLayer : public valkor::test::GameWorkFixture {
protected:
    // Both hook sets are dropped before the base tear-down releases the static tables and the
    // memory.
    void TearDown() override {
        SetSoundGameWorkHooks({});
        CGameCom::SetSoundHooks({});
        valkor::test::GameWorkFixture::TearDown();
    }
};

TEST_F(BoundSoundLayer, roomMusicAndTheAlternateFormReadTheGameWork) {
    NewGameFromTitle();
    CGameCom::BindSoundLayer();
    const SoundGameWorkHooks& hooks = GetSoundGameWorkHooks();
    ASSERT_NE(hooks.missionClearNum, nullptr);
    ASSERT_NE(hooks.alternateForm, nullptr);
    CGameCom::SetMissionClearBit(0, 41, 2);
    CGameCom::SetMissionClearBit(0, 81, 0);
    EXPECT_EQ(hooks.missionClearNum(1), 2);
    EXPECT_EQ(hooks.missionClearNum(0), 0);
    EXPECT_EQ(hooks.missionClearNum(7), 0) << "no group 7";
    EXPECT_FALSE(hooks.alternateForm(true));
    // The alternate form takes both this flag and a true argument: the call before the flag is set
    // and the one passing false both answer no.
    GetGameWork().charaFlags[11] = 1;
    EXPECT_TRUE(hooks.alternateForm(true));
    EXPECT_FALSE(hooks.alternateForm(false));
}

TEST(KeyAssignments, areReadAndWrittenByButtonDeviceAndSet) {
    CGameCom::ResetInputOptions();
    EXPECT_EQ(CGameCom::GetKeyAssign(8, 0, 0), 200u);
    EXPECT_EQ(CGameCom::GetKeyAssign(8, 1, 1), 24u);
    EXPECT_EQ(CGameCom::GetKeyAssign(24, 0, 0), 0u);
    EXPECT_EQ(CGameCom::GetKeyAssign(0, 2, 0), 0u);
    CGameCom::SetKeyAssign(3, 44, 0, 1);
    // The key was written to set 1 only, yet it is found: this lookup covers both sets, unlike the
    // slot lookups tested below.
    EXPECT_EQ(CGameCom::FindAssignedButton(44, 0), 3);
    EXPECT_FALSE(CGameCom::IsKeyAssigned(24, 1));
    EXPECT_EQ(CGameCom::FindAssignedButton(13, 1), 12);
    EXPECT_EQ(CGameCom::FindMouseButtonOf(12), 1);
    EXPECT_EQ(CGameCom::FindMouseButtonOf(3), -1);
}

TEST(KeyAssignments, savedPadValuesOutsideThePadsInputsBindNothing) {
    CGameCom::ResetInputOptions();
    // The value is far beyond any pad input, so building the map has to give kPhysNone instead of
    // using it as an index.
    GetGameWork().padAssign[0][15] = 0xFFFFFFFF;
    CGameCom::BuildPadMap();
    EXPECT_EQ(Vyxlib::GetPadBinding(Vyxlib::kBindCross, 0), Vyxlib::kPhysNone);
    CGameCom::ResetInputOptions();
}

TEST(KeyAssignments, slotLookupsSearchThePrimaryTableOnly) {
    CGameCom::ResetInputOptions();
    EXPECT_EQ(CGameCom::FindKeyboardSlot(platform::input::kDikW), 0);
    EXPECT_EQ(CGameCom::FindKeyboardSlot(platform::input::kDikK), 15);
    // 0 marks an empty assignment, so a plain search could wrongly return the first unbound
    // button.
    EXPECT_EQ(CGameCom::FindKeyboardSlot(0), -1) << "no key is no slot";
    CGameCom::SetKeyAssign(2, platform::input::kDikG, 0, 1);
    EXPECT_EQ(CGameCom::FindKeyboardSlot(platform::input::kDikG), -1) << "only the secondary table holds it";
    EXPECT_EQ(CGameCom::FindAssignedButton(platform::input::kDikG, 0), 2);
    EXPECT_EQ(CGameCom::FindPadSlot(12), 15);
    EXPECT_EQ(CGameCom::FindPadSlot(24), -1) << "the empty code";
    EXPECT_EQ(CGameCom::FindPadSlot(99), -1);
    CGameCom::ResetInputOptions();
}

// The button texts read the assignments on the render worker: a remap reaches them in the sync walk,
// not while the update rebuilds the maps.
TEST(KeyAssignments, theButtonTextsSeeARemapOnlyAfterTheSyncWalk) {
    Vyxlib::SetInputDeviceMode(Vyxlib::kInputKeyboardMouse);
    CGameCom::ResetInputOptions();
    CGameCom::SyncButtonAssignments();
    int action = -1;
    // Takes the first action that has a glyph under the default keys, so the test depends on no
    // particular action.
    for (int a = 0; a < Vyxlib::kButtonActionCount && action < 0; ++a) {
        if (Vyxlib::GetButtonIconText(a) != nullptr) {
            action = a;
        }
    }
    ASSERT_GE(action, 0) << "a default key with a glyph";
    const char* before = Vyxlib::GetButtonIconText(action);
    for (int b = 0; b < kLogicalButtons; ++b) {
        GetGameWork().keyAssign[0][b] = 0;
    }
    CGameCom::BuildKeyboardMap();
    // Compares pointers, not characters: the text must be the very one handed out before the
    // remap.
    EXPECT_EQ(Vyxlib::GetButtonIconText(action), before) << "the draw copy waits for the walk";
    CGameCom::SyncButtonAssignments();
    EXPECT_EQ(Vyxlib::GetButtonIconText(action), nullptr);
    CGameCom::ResetInputOptions();
    // A second walk is needed, since the reset alone would leave the draw copy without keys for
    // later tests.
    CGameCom::SyncButtonAssignments();
    Vyxlib::SetInputDeviceMode(Vyxlib::kInputXInputPad);
}

} // namespace
