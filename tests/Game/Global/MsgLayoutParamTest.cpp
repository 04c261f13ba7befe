// The message layout's defaults and its answer labels from the system texts loaded at construction.
#include "Game/Global/MsgLayoutParam.h"

#include "Engine/File/SystemTextFiles.h"
#include "Source_Dx11/Io/SystemText.h"
#include "tools/datakit/SystemTextWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each test builds its param after SetUp has loaded the texts, since the labels are fetched during
// construction.
class MsgLayoutDefaults : public testing::Test {
protected:
    void SetUp() override {
        datakit::SystemTextFileWriter language(datakit::kLanguageTextTableCount);
        language.Table(0).Set(38, "Oui");
        // Forty bytes are more than a label keeps, so this text makes the cut visible: 31 of them
        // remain.
        language.Table(0).Set(41, std::string(40, 'n'));
        m_language = language.Build();
        m_common = datakit::SystemTextFileWriter(datakit::kCommonTextTableCount).Build();
        static_cast<void>(Vyxlib::SetupSystemTextData(1, m_language, m_common));
    }
    void TearDown() override { Vyxlib::ReleaseSystemText(); }

    // The buffers are members so that they outlive SetUp; they are freed after TearDown has
    // released the texts set up from them.
    std::vector<std::uint8_t> m_language;
    std::vector<std::uint8_t> m_common;
};

TEST_F(MsgLayoutDefaults, openAKindTwoWindowWithTwoAnswersOverADimmedScreen) {
    const CMsgLayoutParam param;
    EXPECT_EQ(param.m_iKind, 2);
    EXPECT_EQ(param.m_iChoice, 2);
    EXPECT_EQ(param.m_bDim, 1);
    EXPECT_EQ(param.m_fDim, 0.75f);
    EXPECT_EQ(param.m_TextColor[3], 1.0f);
    EXPECT_EQ(param.m_TextEdgeColor[0], 0.0f);
    EXPECT_EQ(param.m_TextShadowColor[3], 0.5f);
    EXPECT_EQ(param.m_bTextEdge, 1);
    EXPECT_EQ(param.m_Answer[0].m_iValue, 1);
    EXPECT_EQ(param.m_Answer[1].m_iValue, 0);
    EXPECT_EQ(param.m_Answer[1].m_iFontSlot, 0);
    EXPECT_EQ(param.m_Answer[1].m_ShadowColor[1], 0.25f);
}

TEST_F(MsgLayoutDefaults, takeTheLabelsFromTheTextsAndCutALongOneToThirtyOneBytes) {
    const CMsgLayoutParam param;
    EXPECT_STREQ(param.m_Answer[0].m_Label, "Oui");
    // A length of 31 also shows that the cut label is still terminated, since strlen would
    // otherwise run on into the next bytes.
    EXPECT_EQ(std::strlen(param.m_Answer[1].m_Label), 31u);
    EXPECT_EQ(std::string(param.m_Answer[1].m_Label), std::string(31, 'n'));
    // A plain value: copied whole.
    CMsgLayoutParam copy = param;
    // The write goes to the copy while the source is checked, and the copy's label must still read
    // as text.
    copy.m_bDim = 0;
    EXPECT_EQ(param.m_bDim, 1);
    EXPECT_STREQ(copy.m_Answer[0].m_Label, "Oui");
}

} // namespace
