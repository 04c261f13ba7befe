/*
 * Tests how keyboard keys become pad buttons, stick values and key names. Press() sets the
 * scripted keys and runs one frame, after which the results are read through the same pad
 * functions that serve real pads. Two binding tables take part, a fixed default one and an
 * editable one, and SetCustomKeyBindings chooses which of them acts.
 */
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/Pad.h"
#include "platform/input/Dik.h"
#include "tests/Source_Dx11/Io/InputFixture.h"
#include "tests/support/NamedRows.h"

#include <cstring>
#include <gtest/gtest.h>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

using namespace platform::input;

class KeyboardFrames : public test::InputFixture {
protected:
    // Releases everything first, so the list is the complete set of keys held in the frame and
    // nothing carries over from an earlier call.
    void Press(std::initializer_list<std::uint8_t> keys) {
        m_source.ReleaseAllKeys();
        for (const std::uint8_t key : keys) {
            m_source.SetKeyDown(key, true);
        }
        Frame();
    }
};

struct KeyRow {
    const char* name;
    std::uint8_t key;
    std::uint32_t bit;
};

class DefaultKeyTest : public KeyboardFrames, public testing::WithParamInterface<KeyRow> {};

// The editable table must start out equal to the default one for the second half to pass. The
// whole held word is compared, so a key that also set another button would fail.
TEST_P(DefaultKeyTest, givesItsButtonInBothTables) {
    Press({GetParam().key});
    EXPECT_EQ(GetPadHeld(), GetParam().bit);
    SetCustomKeyBindings(true);
    Press({GetParam().key});
    EXPECT_EQ(GetPadHeld(), GetParam().bit);
}

const KeyRow kKeyRows[] = {
    {"H_select", kDikH, kPadSelect},
    {"Tab_start", kDikTab, kPadStart},
    {"Up", kDikUp, kPadUp},
    {"Right", kDikRight, kPadRight},
    {"Down", kDikDown, kPadDown},
    {"Left", kDikLeft, kPadLeft},
    {"Q_L1", kDikQ, kPadL1},
    {"R_R1", kDikR, kPadR1},
    {"X_L3", kDikX, kPadL3},
    {"keypad2_R3", kDikNumpad2, kPadR3},
    {"1_L2", kDik1, kPadL2},
    {"4_R2", kDik4, kPadR2},
    {"O_triangle", kDikO, kPadTriangle},
    {"L_circle", kDikL, kPadCircle},
    {"K_cross", kDikK, kPadCross},
    {"I_square", kDikI, kPadSquare},
};

INSTANTIATE_TEST_SUITE_P(Rows, DefaultKeyTest, testing::ValuesIn(kKeyRows),
                         [](const testing::TestParamInfo<KeyRow>& row) { return row.param.name; });

// Menu mode is in force at the start. Enter then acts as cross and Backspace as circle, and
// gameplay mode turns both off.
TEST_F(KeyboardFrames, enterAndBackspaceActOnlyInMenus) {
    Press({kDikReturn, kDikBack});
    EXPECT_EQ(GetPadHeld(), kPadCross | kPadCircle);
    SetGameplayInputMode(true);
    Press({kDikReturn, kDikBack});
    EXPECT_EQ(GetPadHeld(), 0u);
}

// When opposite keys are held, down wins instead of the two cancelling out: W with S gives byte
// 255, which reads as 1.0. The last press covers both sticks at once, A for the left one and the
// keypad for the right.
TEST_F(KeyboardFrames, wAndSTogetherGiveDownAndWAloneGivesUp) {
    Press({kDikW, kDikS});
    EXPECT_EQ(GetKeyboardStickBytes().leftY, 255);
    EXPECT_FLOAT_EQ(CAnalogPad().GetLeftY(), 1.0f);
    Press({kDikW});
    EXPECT_FLOAT_EQ(CAnalogPad().GetLeftY(), -1.0f);
    Press({kDikA, kDikNumpad6, kDikNumpad8});
    const CAnalogPad pad;
    EXPECT_FLOAT_EQ(pad.GetLeftX(), -1.0f);
    EXPECT_FLOAT_EQ(pad.GetRightX(), 1.0f);
    EXPECT_FLOAT_EQ(pad.GetRightY(), -1.0f);
}

TEST_F(KeyboardFrames, theEditableTableActsOnlyWithCustomBindings) {
    // The edit succeeds while custom bindings are off but has no effect yet, so Space gives
    // nothing. Once they are on, J works from second place in the list, and the default key K
    // stops working.
    ASSERT_TRUE(CInputKeyboard::SetInputDikData(kBindCross, {kDikSpace, kDikJ, 0, 0}));
    Press({kDikSpace});
    EXPECT_EQ(GetPadHeld(), 0u);
    SetCustomKeyBindings(true);
    Press({kDikJ});
    EXPECT_EQ(GetPadHeld(), kPadCross);
    Press({kDikK});
    EXPECT_EQ(GetPadHeld(), 0u);
}

TEST_F(KeyboardFrames, editableTableAccessRefusesEntriesOutsideTheTable) {
    // Entries run from 0 to 23, so 24 and -1 are the nearest values on either side.
    EXPECT_FALSE(CInputKeyboard::SetInputDikData(24, {kDikA}));
    EXPECT_FALSE(CInputKeyboard::SetInputDikData(-1, {kDikA}));
    KeyCodes codes;
    EXPECT_FALSE(GetInputDikData(24, codes));
    const int entries[] = {kBindUp, kBindDown};
    const KeyCodes lists[] = {{kDikE}, {kDikC}};
    // This overload takes entries and key lists in parallel: entries[0] gets lists[0], so up
    // becomes E and down becomes C.
    EXPECT_TRUE(CInputKeyboard::SetInputDikData(entries, lists));
    ASSERT_TRUE(GetInputDikData(kBindDown, codes));
    EXPECT_EQ(codes[0], kDikC);
    // The copy is taken before the reset, so putting it back must restore E for up.
    KeyBindingTable table = GetKeyBindings();
    ResetKeyBindings();
    EXPECT_EQ(GetKeyBindings(), GetDefaultKeyBindings());
    SetKeyBindings(table);
    ASSERT_TRUE(GetInputDikData(kBindUp, codes));
    EXPECT_EQ(codes[0], kDikE);
}

TEST_F(KeyboardFrames, aLostKeyboardIsReacquiredAndGivesNothingThatFrame) {
    m_source.SetKeyDown(kDikK, true);
    Frame();
    ASSERT_EQ(GetPadHeld(), kPadCross);
    m_source.QueueReadResults(Device::kKeyboard, {ReadResult::kInputLost});
    Frame();
    EXPECT_EQ(GetPadHeld(), 0u);
    // A failed read clears the key states too, so no key seems stuck while the device is away. On
    // the next frame K counts as newly pressed.
    EXPECT_FALSE(IsKeyDown(kDikK));
    Frame();
    EXPECT_EQ(GetPadPressed(), kPadCross);
}

struct NameRow {
    std::uint32_t code;
    const char* name;
};

class KeyNameTest : public testing::TestWithParam<NameRow> {};

TEST_P(KeyNameTest, takesTheFirstRowWithTheCode) {
    EXPECT_STREQ(GetKeyName(GetParam().code), GetParam().name);
}

// Codes without a name, 0 among them, give the same placeholder text. The escaped names spell out
// exact bytes, so the comparison does not depend on the encoding this source is saved in.
INSTANTIATE_TEST_SUITE_P(Rows, KeyNameTest,
                         testing::Values(NameRow{kDikEscape, "DIK_ESCAPE"}, NameRow{kDik0, "DIK_0"},
                                         NameRow{kDikBack, "KEY BackSpace"}, NameRow{kDikReturn, "KEY Enter"},
                                         NameRow{kDikRControl, "DIK_RCONTROL"},
                                         NameRow{kDikMultiply, "DIK_MULTIPLY"},
                                         NameRow{kDikSubtract, "\x83\x65\x83\x93\x83\x4C\x81\x5B -"},
                                         NameRow{kDikAdd, "\x83\x65\x83\x93\x83\x4C\x81\x5B +"},
                                         NameRow{kDikUp, "KEY \x81\xAA"}, NameRow{kDikDelete, "DIK_DELETE"},
                                         NameRow{kDikLWin, "-NO_KEY_MAP-"}, NameRow{0, "-NO_KEY_MAP-"}));

} // namespace
} // namespace Vyxlib
