#pragma once
// The game work under test: a file-name table that gives the program's data version, and small static
// tables built with the data kit (characters 0..4 with their default dresses, a handful of items).

#include "Engine/File/FileNameInfo.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/GameTableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace valkor::test {

inline constexpr std::uint32_t kProgramVersion = 0x10004;

// Character c wears costume c + 1 (form 1: c + 2), lingerie c and -1, hairstyle c, item 3 + c in slot 0.
inline datakit::CharaTableRecord DefaultCharaRecord(std::int16_t c) {
    datakit::CharaTableRecord record;
    record.words = {static_cast<std::int16_t>(c + 1), static_cast<std::int16_t>(c + 2), c, -1};
    record.items.fill(-1);
    record.attach.fill(2);
    record.items[0] = static_cast<std::int16_t>(3 + c);
    record.attach[0] = 0;
    record.hairstyles = {c, c, -1};
    return record;
}

class GameWorkFixture : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        InstallVersion(kProgramVersion);

        std::vector<datakit::ItemRecord> items(900);
        for (std::size_t n = 0; n < items.size(); ++n) {
            items[n].joint = static_cast<std::uint16_t>(n % 18);
        }
        items[7].link = 12; // obtained from the start
        items[9].attrA = 1; // kept in a slot after an empty one
        m_items = datakit::BuildItemTable(items);
        std::vector<datakit::CharaTableRecord> charas;
        for (std::int16_t c = 0; c < 70; ++c) {
            charas.push_back(DefaultCharaRecord(c));
        }
        m_charas = datakit::BuildCharaTable(charas, {});
        CGameCom::BindStaticTable(14382, m_items.data(), m_items.size());
        CGameCom::BindStaticTable(14383, m_charas.data(), m_charas.size());
    }
    void TearDown() override {
        CGameCom::ResetStaticTables();
        CFileNameInfo::Exit();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }

    static void InstallVersion(std::uint32_t version) {
        CFileNameInfo::Exit();
        datakit::FileNameTableWriter writer;
        writer.SetDataVersion(static_cast<std::int16_t>(version >> 16),
                              static_cast<std::int16_t>(version & 0xFFFF));
        const std::vector<std::uint8_t> bytes = writer.Build();
        void* block = MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, bytes.size());
        std::memcpy(block, bytes.data(), bytes.size());
        ASSERT_TRUE(CFileNameInfo::SetTable(block, static_cast<std::uint32_t>(bytes.size())));
    }

    // A new game as the title screen starts it.
    static void NewGameFromTitle() {
        CGameCom::InitGameWork();
        CGameCom::ApplyContentSet();
        CGameCom::SetupStaticDefaults();
    }

    std::vector<std::uint8_t> m_items;
    std::vector<std::uint8_t> m_charas;
};

} // namespace valkor::test
