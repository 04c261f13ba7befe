// The room menu on the sample layout, face pack and level tables: each sample character shows a face
// picture of its own, and a level table that names no picture of the pack leaves the face undrawn until a
// character with one is shown.
#include "Menu/Ui/RoomMenuUi.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "tests/Ui/UiFixture.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleGameTables.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleHubRoom.h"

#include <set>
#include <vector>

namespace {

constexpr FileId kFacePack = 627;
constexpr std::int32_t kFaceCastPart = CRoomMenuUiQVX::kFacePart + 1;

class RoomMenuLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        CGameCom::InitGameWork();
        for (const FileId id : {9227, 9255}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
        Build(sampledata::kHubMenuLayoutFile,
              *sampledata::SampleHubMenuBlock(sampledata::kHubMenuLayoutFile));
        Build(kFacePack, sampledata::SampleFacePack());
        BindGrowth(*sampledata::SampleGameTable(14408));
        m_menu.Init();
        ASSERT_TRUE(m_menu.SetUp(0, 9255, sampledata::kHubMenuLayoutFile, false));
        m_faceSlot = m_menu.FindPictureSlot(kFaceCastPart, "face");
        ASSERT_GE(m_faceSlot, 0);
    }
    void TearDown() override {
        m_menu.Exit();
        CGameCom::ResetStaticTables();
        CGameCom::InitGameWork();
        UiFixture::TearDown();
    }
    void BindGrowth(std::vector<std::uint8_t> growth) {
        m_growth = std::move(growth);
        CGameCom::BindStaticTable(14408, m_growth.data(), m_growth.size());
    }
    std::int32_t PictureCount() { return CResManager::GetTexture(kFacePack, 0)->GetImageCount(); }
    const CastTexSwap& FaceSwap() {
        return m_menu.GetPartsRecord(kFaceCastPart)->texSwaps[static_cast<std::size_t>(m_faceSlot)];
    }
    // The face part's picture after a frame (its sync walk binds it): -1 while the part is not drawn.
    std::int32_t ShownFace() {
        m_menu.UpdateLayout();
        m_menu.Update(1.0f);
        if (!m_menu.IsPartVisible(kFaceCastPart)) {
            return -1;
        }
        EXPECT_EQ(FaceSwap().m_FileId, kFacePack);
        return FaceSwap().m_Slot;
    }

    CRoomMenuUiQVX m_menu;
    std::int32_t m_faceSlot = -1;
    std::vector<std::uint8_t> m_growth;
};

TEST_F(RoomMenuLayout, everySampleCharacterShowsAFaceOfItsOwn) {
    std::vector<std::int32_t> charas = {0};
    for (const std::int32_t member : sampledata::kSampleMembers) {
        if (member < 70) {
            charas.push_back(member);
        }
    }
    m_menu.Open();
    std::set<std::int32_t> faces;
    for (const std::int32_t chara : charas) {
        m_menu.SetChara(chara);
        const std::int32_t face = ShownFace();
        EXPECT_GE(face, 0) << "character " << chara;
        EXPECT_LT(face, PictureCount()) << "character " << chara;
        faces.insert(face);
    }
    EXPECT_EQ(faces.size(), charas.size()) << "one face a character";
}

TEST_F(RoomMenuLayout, aFaceOutsideThePackIsNotDrawnUntilAGoodOneComes) {
    // Character 1's level table names the picture one past the pack's last.
    datakit::BinBlockWriter block;
    for (std::int32_t c = 0; c < 2; ++c) {
        datakit::ByteWriter section;
        section.I32(c == 1 ? PictureCount() : 3);
        section.Zeros(128 + 49 * 28);
        block.AddSection(c, section.Take());
    }
    BindGrowth(block.Build());
    m_menu.Open();
    m_menu.SetChara(0);
    EXPECT_EQ(ShownFace(), 3);
    m_menu.SetChara(1);
    EXPECT_EQ(ShownFace(), -1);
    EXPECT_EQ(ShownFace(), -1) << "the menu's animation does not show it again";
    m_menu.SetFace(0);
    EXPECT_EQ(ShownFace(), 3);
}

} // namespace
