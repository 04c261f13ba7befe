// The combo list page's list building on move lists the data kit writes: which steps are placed, which
// end their line, where marks and links go, how every part group keeps to its parts, how the style
// switch wraps, and how data that does not hold together gives an empty page or skipped fields.
#include "Menu/Ui/ProfileCombo.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Source_Dx11/Io/SystemText.h"
#include "tests/support/LogText.h"
#include "tools/datakit/ComboDataWriter.h"
#include "tools/datakit/SystemTextWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

using datakit::ComboStep;
using datakit::ComboStyle;

ComboStep Square(std::uint8_t unlock, std::int32_t kind = -1, std::int32_t target = -1) {
    ComboStep step;
    step.button = 0;
    step.unlock = unlock;
    step.link[0][0] = kind;
    step.link[0][1] = target;
    return step;
}

class ProfileCombo : public ::testing::Test {
protected:
    void SetUp() override { CGameCom::InitGameWork(); }
    void TearDown() override { m_page.Exit(); }

    // Character 0 with these styles; the page built on `style` at level index `level`.
    void Build(const std::vector<std::optional<ComboStyle>>& styles, std::int32_t style = 0, std::uint8_t level = 0,
               std::uint32_t chara = 0, std::uint8_t ranks = 0) {
        std::vector<std::optional<datakit::ComboChara>> charas(chara + 1);
        charas[chara] = datakit::ComboChara{styles};
        m_data = datakit::BuildComboData(charas);
        m_page.Init();
        m_page.SetComboData(m_data.data(), m_data.size());
        m_page.SetData(chara, level, ranks, ranks, style, 0);
    }
    // The cast parts the list asked to show (the hides of every dressing part come first).
    std::set<std::int32_t> Shown() const {
        std::set<std::int32_t> shown;
        for (std::int32_t k = 0; k < m_page.GetQueueCount(); ++k) {
            const auto& v = m_page.GetQueued(k);
            if (v.visible != 0) {
                shown.insert(v.part);
            } else {
                shown.erase(v.part);
            }
        }
        return shown;
    }

    CProfileCombo m_page;
    std::vector<std::uint8_t> m_data;
};

TEST_F(ProfileCombo, aLockedSquareWithLinksEndsItsLineAndOneWithoutDoesNot) {
    struct Case {
        const char* what;
        bool linked;
        bool thirdPlaced;
    };
    const Case cases[] = {{"linked", true, false}, {"unlinked", false, true}};
    for (const Case& c : cases) {
        ComboStyle style{};
        style[0][0] = Square(1, 1, 1);
        style[0][1] = c.linked ? Square(5, 1, 2) : Square(5);
        style[0][2] = Square(1);
        Build({style}, 0, 0);
        EXPECT_TRUE(m_page.IsPresent(0)) << c.what;
        EXPECT_FALSE(m_page.IsPresent(1)) << c.what << ": locked at level 1";
        EXPECT_EQ(m_page.GetUsed(CProfileCombo::kBox), 1) << c.what;
        EXPECT_EQ(m_page.IsPresent(2), c.thirdPlaced) << c.what;
        // The first step's link to the locked box is placed: only links past a blocked triangle are held.
        EXPECT_EQ(m_page.GetUsed(CProfileCombo::kLink1), 1) << c.what;
        m_page.Exit();
    }
}

TEST_F(ProfileCombo, markTwoShowsOnlyWhereTheNextSquareIsLockedAndNeverOnTheLastColumn) {
    ComboStyle style{};
    for (std::int32_t c = 0; c < 9; ++c) {
        style[0][static_cast<std::size_t>(c)] = Square(1);
        style[0][static_cast<std::size_t>(c)].mark = 2;
    }
    style[0][4].unlock = 9; // locked: column 3's mark shows, and the line goes on (no links)
    Build({style});
    EXPECT_EQ(m_page.GetUsed(CProfileCombo::kMark), 1);
    EXPECT_EQ(m_page.GetAttachedSlot(CProfileCombo::GroupFirst(CProfileCombo::kMark)), 3);
}

TEST_F(ProfileCombo, everyPartGroupKeepsToItsPartsAndSaysSoOnce) {
    ComboStyle style{};
    for (auto& record : style) {
        for (std::int32_t c = 0; c < 9; ++c) {
            // Unlinked locked squares do not end their lines: 27 boxes asked for, 10 there.
            record[static_cast<std::size_t>(c)] = Square(9);
            record[static_cast<std::size_t>(9 + c)].button = 1;
            record[static_cast<std::size_t>(9 + c)].mark = 1;
            record[static_cast<std::size_t>(9 + c)].hold = 1;
        }
    }
    // Only the first triangle of a row is placed unlinked: link every triangle from the square line's
    // first step by a triangle of its own row (open, so the links count).
    for (std::int32_t r = 0; r < 3; ++r) {
        for (std::int32_t c = 1; c < 9; ++c) {
            style[static_cast<std::size_t>(r)][static_cast<std::size_t>(9 + c - 1)].link[0][0] = 3;
            style[static_cast<std::size_t>(r)][static_cast<std::size_t>(9 + c - 1)].link[0][1] = 18 * r + 9 + c;
        }
    }
    valkor::test::LogText log;
    Build({style});
    EXPECT_EQ(m_page.GetUsed(CProfileCombo::kBox), 10);
    EXPECT_EQ(m_page.GetUsed(CProfileCombo::kTriangleGlyph), 20);
    EXPECT_EQ(m_page.GetUsed(CProfileCombo::kMark), 15);
    EXPECT_EQ(m_page.GetUsed(CProfileCombo::kHold), 20);
    EXPECT_EQ(m_page.GetUsed(CProfileCombo::kLink3), 10);
    // Nothing ran past its group: every shown part is a dressing part or an arrow.
    for (const std::int32_t part : Shown()) {
        EXPECT_TRUE(part >= 3 && part <= CProfileCombo::kLastDressPart) << part;
    }
    EXPECT_EQ(log.Count("locked box parts: the rest are not shown"), 1) << log.Text();
    EXPECT_EQ(log.Count("mark parts: the rest are not shown"), 1) << log.Text();
}

TEST_F(ProfileCombo, aListBuiltThroughSetDataHidesEveryPartOnceAndLeavesTheQueueRoom) {
    ComboStyle style{};
    style[0][0] = Square(1, 1, 1);
    style[0][1] = Square(1);
    Build({style});
    std::vector<int> hides(CProfileCombo::kLastDressPart + 1, 0);
    for (std::int32_t k = 0; k < m_page.GetQueueCount(); ++k) {
        const auto& v = m_page.GetQueued(k);
        if (v.visible == 0 && k < 146) {
            ++hides[static_cast<std::size_t>(v.part)];
        }
    }
    for (std::int32_t part = 5; part <= CProfileCombo::kLastDressPart; ++part) {
        EXPECT_EQ(hides[static_cast<std::size_t>(part)], 1) << part;
    }
    // The hides, two glyphs shown and hidden, one link, the two arrows.
    EXPECT_EQ(m_page.GetQueueCount(), 146 + 4 + 1 + 2);
    EXPECT_EQ(Shown().count(CProfileCombo::kLeftArrow), 1u);
}

TEST_F(ProfileCombo, theStyleValueIsTheLevelOrARankAndSomeCharactersKeepStyleOne) {
    ComboStyle style{};
    style[0][0] = Square(3);
    // Level index 1 opens value 2 only; ranks of 3 open value 3.
    Build({style, style, style}, 0, 1, 0, 3);
    EXPECT_FALSE(m_page.IsPresent(0));
    EXPECT_EQ(m_page.GetStyleValue(0), 2);
    EXPECT_EQ(m_page.GetStyleValue(1), 3);
    EXPECT_EQ(m_page.GetStyleValue(3), 0);
    m_page.Exit();
    Build({style, style, style}, 5, 0, 0, 3);
    EXPECT_EQ(m_page.GetStyle(), 2) << "clamped";
    EXPECT_TRUE(m_page.IsPresent(0));
    EXPECT_TRUE(m_page.IsSwitchAllowed());
    for (const std::uint32_t chara : {20u, 27u, 29u, 30u, 31u, 32u}) {
        m_page.Exit();
        Build({style, style, style}, 0, 0, chara, 3);
        EXPECT_EQ(m_page.GetStyle(), 1) << chara;
        EXPECT_FALSE(m_page.IsSwitchAllowed()) << chara;
        EXPECT_EQ(Shown().count(CProfileCombo::kLeftArrow), 0u) << chara;
    }
}

TEST_F(ProfileCombo, aBlockedTriangleHoldsBackOnlyTheLinksPastItsOwnSlotInEveryRow) {
    for (std::size_t row : {0u, 1u, 2u}) {
        const auto r = static_cast<std::int32_t>(row);
        ComboStyle style{};
        // Column 0's triangle is locked with a link (it blocks at slot 18r + 9); square 0 links along its
        // line (below the cap) and down to a later triangle (past it).
        style[row][9].button = 1;
        style[row][9].unlock = 9;
        style[row][9].link[0][0] = 1;
        style[row][9].link[0][1] = 18 * r + 10;
        style[row][0] = Square(1, 1, 18 * r + 1);
        style[row][0].link[1][0] = 0;
        style[row][0].link[1][1] = 18 * r + 11;
        style[row][1] = Square(1);
        Build({style});
        EXPECT_EQ(m_page.GetUsed(CProfileCombo::kLink1), 1) << row;
        EXPECT_EQ(m_page.GetUsed(CProfileCombo::kLink0), 0) << row;
        EXPECT_TRUE(m_page.IsPresent(18 * r + 1)) << row;
        m_page.Exit();
    }
}

TEST_F(ProfileCombo, linkShapesFollowTheColumnsBetweenTheirSteps) {
    struct Case {
        std::int32_t kind, target, source;
        bool shaped;
        float rotation, offset;
    };
    const Case cases[] = {
        {0, 9, 0, true, -1.5707964f, 0.95f * 40.0f - 222.0f}, {0, 10, 0, true, -0.7330383f, 1.6f * 40.0f - 222.0f},
        {0, 11, 0, true, -0.3926991f, 1.732f * 40.0f - 222.0f}, {0, 13, 0, true, 0.0f, 4.0f * 40.0f - 222.0f},
        {0, 3, 0, true, 0.0f, 3.0f * 40.0f - 222.0f},          {1, 2, 0, true, 0.0f, 70.0f},
        {2, 1, 0, true, 0.0f, -50.0f},                         {3, 1, 0, false, 0.0f, 0.0f},
        {1, 0, 2, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float rotation = 9.0f, offset = 9.0f;
        EXPECT_EQ(m_page.CalcLinkShape(c.kind, c.target, c.source, &rotation, &offset), c.shaped) << c.kind << c.target;
        if (c.shaped) {
            EXPECT_FLOAT_EQ(rotation, c.rotation) << c.kind << " " << c.target;
            EXPECT_NEAR(offset, c.offset, 1e-4f) << c.kind << " " << c.target;
        }
    }
}

TEST_F(ProfileCombo, dataThatDoesNotHoldTogetherGivesAnEmptyPageOrSkipsItsFieldsWithALine) {
    ComboStyle style{};
    style[0][0] = Square(1, 9, 1); // a link kind past 3
    style[0][1] = Square(1, 1, 60); // a target past slot 53
    style[0][2].button = 7;         // neither square nor triangle: an empty entry
    style[0][3] = Square(1);
    valkor::test::LogText log;
    Build({style});
    EXPECT_TRUE(m_page.IsPresent(0));
    EXPECT_TRUE(m_page.IsPresent(1));
    EXPECT_FALSE(m_page.IsPresent(2));
    EXPECT_TRUE(m_page.IsPresent(3));
    EXPECT_EQ(m_page.GetUsed(CProfileCombo::kLink1), 0);
    EXPECT_TRUE(log.Has("file 14409: character 0 style 0 has 3 step fields out of range")) << log.Text();
    // A style the data does not name, a character past the table, no data at all: empty pages.
    struct Empty {
        std::int32_t style;
        std::uint32_t chara;
        bool data;
    };
    for (const Empty& e : {Empty{1, 0, true}, Empty{0, 90, true}, Empty{0, 0, false}}) {
        m_page.Exit();
        m_page.Init();
        m_page.SetComboData(e.data ? m_data.data() : nullptr, m_data.size());
        m_page.SetData(e.chara, 0, 0, 0, e.style, 0);
        for (std::int32_t slot = 0; slot < CProfileCombo::kSlots; ++slot) {
            EXPECT_FALSE(m_page.IsPresent(slot)) << slot;
        }
        EXPECT_EQ(m_page.GetUsed(CProfileCombo::kBox), 0);
    }
    EXPECT_TRUE(log.Has("names no combos for character 90 style 0: an empty page")) << log.Text();
}

TEST_F(ProfileCombo, aStyleCutShortIsRefusedWithoutReadingPastIt) {
    ComboStyle style{};
    style[0][0] = Square(1);
    Build({style});
    // The data's last bytes are the style's records: cut them short, keeping the block's own sizes by
    // naming an offset near the section's end instead.
    std::uint64_t rest = 0;
    const std::uint8_t* records = CGameCom::FindComboStyle(m_data.data(), m_data.size(), 0, 0, &rest);
    ASSERT_NE(records, nullptr);
    ASSERT_GE(rest, 3u * 576u);
    // Word 5 of the style table lies 3 x 576 + the table before the records; find it by its value.
    const auto at = static_cast<std::size_t>(records - m_data.data());
    bool patched = false;
    for (std::size_t w = 0; w + 4 <= at; w += 4) {
        std::uint32_t offset;
        std::memcpy(&offset, m_data.data() + w, 4);
        const std::size_t tableStart = w - 20;
        if (w >= 20 && tableStart + offset == at) {
            const std::uint32_t late = offset + static_cast<std::uint32_t>(rest) - 100;
            std::memcpy(m_data.data() + w, &late, 4);
            patched = true;
            break;
        }
    }
    ASSERT_TRUE(patched);
    valkor::test::LogText log;
    m_page.Exit();
    m_page.Init();
    m_page.SetComboData(m_data.data(), m_data.size());
    m_page.SetData(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(m_page.IsPresent(0));
    EXPECT_TRUE(log.Has("has 100 bytes of its 1728")) << log.Text();
}

// Each step prints the glyph of the button it stands for on the default pad bindings: square steps
// the X button's, triangle steps the Y button's (not Y and B).
TEST(ProfileComboGlyphs, squareAndTriangleStepsPrintTheirOwnButtons) {
    const std::vector<std::uint8_t> language =
        datakit::SystemTextFileWriter(datakit::kLanguageTextTableCount).Build();
    const std::vector<std::uint8_t> common = datakit::SystemTextFileWriter(datakit::kCommonTextTableCount).Build();
    ASSERT_TRUE(Vyxlib::SetupSystemTextData(0, language, common));
    CGameCom::ResetInputOptions();
    CGameCom::SyncButtonAssignments();
    Vyxlib::SetInputDeviceMode(Vyxlib::kInputXInputPad);
    const std::string square = Vyxlib::GetButtonText(2, Vyxlib::kInputXInputPad);
    const std::string triangle = Vyxlib::GetButtonText(3, Vyxlib::kInputXInputPad);
    ASSERT_EQ(square, "\u32FE");
    ASSERT_EQ(triangle, "\u3280");
    struct Case {
        std::int32_t slot;
        const std::string& glyph;
    };
    // The first and last square and triangle slot of each row.
    for (const Case& c : {Case{0, square}, Case{8, square}, Case{9, triangle}, Case{17, triangle},
                          Case{18, square}, Case{27, triangle}, Case{44, square}, Case{53, triangle}}) {
        const char* printed = Vyxlib::GetButtonIconText(CProfileCombo::GlyphAction(c.slot));
        ASSERT_NE(printed, nullptr) << c.slot;
        EXPECT_EQ(printed, c.glyph) << c.slot;
    }
    Vyxlib::ClearSystemText();
}

} // namespace
