/*
 * Checks how a bank of shader parameter blocks is read, indexed and backed up. The tests build
 * small banks in memory whose blocks carry their own number, so the first byte copied out tells
 * which block was served. The backup tests work on the bank's current and saved values, and one
 * also watches a switch in the global render settings.
 */
#include "Engine/File/ShaderParamBinBank.h"
#include "Source_Dx11/Graphic/RenderSettings.h"

#include "tools/datakit/ByteWriter.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A bank whose block i is filled with the byte i.
std::vector<std::uint8_t> Bank(std::uint32_t stride, std::uint32_t blocks) {
    // The image is a 32-bit stride followed by the blocks, so Bank(400, 3) holds 4 + 1200 bytes.
    datakit::ByteWriter out;
    out.U32(stride);
    for (std::uint32_t i = 0; i < blocks; ++i) {
        std::vector<std::uint8_t> block(stride, static_cast<std::uint8_t>(i));
        out.Bytes(block.data(), block.size());
    }
    return out.Take();
}

std::uint8_t FirstByteOf(const CShaderParamBinBank& bank, std::int32_t index) {
    std::uint8_t block[CShaderParamBinBank::kBlockBytes];
    bank.GetShaderParam(index, block);
    return block[0];
}

// The bank holds 110 blocks, so block 104 exists in the data; it still reads as block 0 because
// 103 is the highest index accepted.
TEST(ShaderParamBinBank, indexesOutsideTheBankCopyBlockZero) {
    const auto data = Bank(400, 110);
    CShaderParamBinBank bank;
    ASSERT_TRUE(bank.SetData(data.data(), data.size()));
    EXPECT_EQ(FirstByteOf(bank, 103), 103);
    EXPECT_EQ(FirstByteOf(bank, 104), 0);
    EXPECT_EQ(FirstByteOf(bank, -1), 0);
    EXPECT_EQ(FirstByteOf(bank, 7), 7);
}

// Index 3 is within the accepted range but the data ends after block 2, so the fallback must also
// depend on the data size.
TEST(ShaderParamBinBank, blocksPastTheEndOfTheDataAreNeverRead) {
    const auto data = Bank(400, 3);
    CShaderParamBinBank bank;
    ASSERT_TRUE(bank.SetData(data.data(), data.size()));
    EXPECT_EQ(FirstByteOf(bank, 2), 2);
    EXPECT_EQ(FirstByteOf(bank, 3), 0);
    EXPECT_EQ(FirstByteOf(bank, 50), 0);
}

TEST(ShaderParamBinBank, strideSmallerThanABlockOrMissingBlockZeroIsRefused) {
    CShaderParamBinBank bank;
    const auto narrow = Bank(100, 10);
    EXPECT_FALSE(bank.SetData(narrow.data(), narrow.size()));
    const auto empty = Bank(400, 0);
    EXPECT_FALSE(bank.SetData(empty.data(), empty.size()));
    // Starting at 1 shows that a bank without data writes zeros rather than leaving the buffer
    // alone.
    std::uint8_t block[CShaderParamBinBank::kBlockBytes] = {1};
    bank.GetShaderParam(0, block);
    EXPECT_EQ(block[0], 0);
}

TEST(ShaderParamBinBank, paramIndexIsBasePlusTwiceTheValueBelowFifty) {
    // 0 + 2 * 3 = 6 and 1 + 2 * 49 = 99; a value of 50 is out of range and gives -1.
    EXPECT_EQ(CShaderParamBinBank::GetParamIndex(0, 3), 6);
    EXPECT_EQ(CShaderParamBinBank::GetParamIndex(1, 49), 99);
    EXPECT_EQ(CShaderParamBinBank::GetParamIndex(0, 50), -1);
}

TEST(ShaderParamBinBank, saveKeepsTheFirstBackupUntilCleared) {
    CShaderParamBinBank bank;
    bank.m_current[0] = 5;
    bank.SaveParam();
    bank.m_current[0] = 6;
    bank.SaveParam();
    EXPECT_EQ(bank.m_backup[0], 5);
    EXPECT_TRUE(bank.ClearSaved());
    EXPECT_FALSE(bank.ClearSaved());
    bank.SaveParam();
    EXPECT_EQ(bank.m_backup[0], 6);
}

TEST(ShaderParamBinBank, savingClearsTheParameterBankSwitchOnlyWhenItSaves) {
    Vyxlib::ResetRenderSettings();
    Vyxlib::GetRenderSettings().m_ParamBankFlag = 1;
    CShaderParamBinBank bank;
    bank.SaveParam();
    EXPECT_FALSE(IsParamBankFlag());
    // The switch is set again so that a second save which wrongly cleared it would be noticed.
    Vyxlib::GetRenderSettings().m_ParamBankFlag = 1;
    bank.SaveParam(); // already saved: nothing happens
    EXPECT_TRUE(IsParamBankFlag());
    Vyxlib::ResetRenderSettings();
}

} // namespace
