/*
 * Exercises the slot-based file functions of CFileIO on real files in a temporary folder. The slot
 * table is shared by the whole process, so the fixture initialises it before each test and closes
 * every slot afterwards. Test files hold a byte pattern that depends on position, which lets a
 * test tell from a single byte whether a read began at the right offset. Results are slot numbers
 * or 0 on success and -1 on failure, except for the polled read, where 0 means it is still
 * running.
 */
#include "Source_Dx11/Io/FileIO.h"

#include "tools/datakit/ByteWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

class FileIOTest : public testing::Test {
protected:
    void SetUp() override {
        // The random suffix makes it unlikely that two runs at the same time share a folder and
        // delete each other's files.
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_fileio_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root);
        CFileIO::Init();
    }
    void TearDown() override {
        // Slots are closed before the folder goes, because some platforms refuse to delete a file
        // that is still open.
        CFileIO::CloseAll();
        std::filesystem::remove_all(m_root);
    }
    std::string Write(const std::string& name, std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            // A period of 251 does not divide power-of-two block sizes, so a read that is off by
            // 256 or 512 bytes gives a different value. Offset 1000, for example, holds 1000 - 3 ×
            // 251 = 247.
            bytes[i] = static_cast<std::uint8_t>(i % 251);
        }
        datakit::WriteFileBytes(m_root / name, bytes);
        return (m_root / name).string();
    }

    std::filesystem::path m_root;
};

TEST_F(FileIOTest, ninthOpenFailsAndMissingPathsLeaveSlotsFree) {
    const std::string path = Write("a", 10);
    // The failed open comes first on purpose: the loop then expects slots 0 to 7, which would not
    // fit if the failure had used one up.
    EXPECT_EQ(CFileIO::Open((m_root / "none").c_str()), -1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(CFileIO::Open(path.c_str()), i);
    }
    EXPECT_EQ(CFileIO::Open(path.c_str()), -1);
    // Reading and writing share the one table, so eight open readers leave no slot for a writer.
    EXPECT_EQ(CFileIO::OpenWrite((m_root / "b").c_str()), -1);
}

TEST_F(FileIOTest, readOfAShortFileSucceedsAndReadExOfItFails) {
    const std::int32_t slot = CFileIO::Open(Write("short", 100).c_str());
    // The 0xEE fill marks bytes the read did not touch. The file ends at index 99, so index 100
    // must keep the fill although a whole block was asked for.
    std::vector<std::uint8_t> buffer(CFileIO::kHeaderBlock, 0xEE);
    EXPECT_EQ(CFileIO::GetSize(slot), 100);
    EXPECT_EQ(CFileIO::Read(slot, buffer.data(), buffer.size()), 0);
    EXPECT_EQ(buffer[99], 99);
    EXPECT_EQ(buffer[100], 0xEE);
    // A 100-byte file ends inside the header block, so there is no body to read.
    EXPECT_EQ(CFileIO::ReadEx(slot, buffer.data(), 10), -1);
}

TEST_F(FileIOTest, readExReadsTheBodyAfterTheHeaderBlock) {
    const std::int32_t slot = CFileIO::Open(Write("save", CFileIO::kHeaderBlock + 64).c_str());
    std::vector<std::uint8_t> body(64);
    EXPECT_EQ(CFileIO::ReadEx(slot, body.data(), 64), 0);
    EXPECT_EQ(body[0], CFileIO::kHeaderBlock % 251);
}

TEST_F(FileIOTest, writeThenReadAllRoundTrips) {
    const std::string path = (m_root / "w").string();
    const std::int32_t out = CFileIO::OpenWrite(path.c_str());
    ASSERT_GE(out, 0);
    EXPECT_EQ(CFileIO::GetSize(out), 0);
    const std::string text = "saved bytes";
    EXPECT_EQ(CFileIO::Write(out, text.data(), static_cast<std::uint32_t>(text.size())), 0);
    // The file is closed before it is opened for reading, and closing the same slot again fails
    // because it is already free.
    EXPECT_EQ(CFileIO::Close(out), 0);
    EXPECT_EQ(CFileIO::Close(out), -1);
    EXPECT_TRUE(CFileIO::Exists(path.c_str()));
    const std::int32_t in = CFileIO::Open(path.c_str());
    std::string back(text.size(), '\0');
    EXPECT_EQ(CFileIO::ReadAll(in, back.data(), back.size()), 0);
    EXPECT_EQ(back, text);
}

TEST_F(FileIOTest, shortWriteIsReportedAsFailure) {
    // On Linux this device opens normally but fails writes as if the disk were full, which gives a
    // repeatable write error.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const std::int32_t slot = CFileIO::OpenWrite("/dev/full");
    ASSERT_GE(slot, 0);
    const std::vector<char> bytes(4096, 'x');
    EXPECT_EQ(CFileIO::Write(slot, bytes.data(), static_cast<std::uint32_t>(bytes.size())), -1);
}

TEST_F(FileIOTest, slotsOutsideTheTableOrFreeReturnMinusOne) {
    char byte = 0;
    // -1 and 8 lie just outside the table. 0 lies inside it but is free, since this test opens
    // nothing.
    for (std::int32_t slot : {-1, 8, 0}) {
        EXPECT_EQ(CFileIO::GetSize(slot), -1);
        EXPECT_EQ(CFileIO::Read(slot, &byte, 1), -1);
        EXPECT_EQ(CFileIO::ReadEx(slot, &byte, 1), -1);
        EXPECT_EQ(CFileIO::ReadAll(slot, &byte, 1), -1);
        EXPECT_EQ(CFileIO::Write(slot, &byte, 1), -1);
        EXPECT_EQ(CFileIO::Close(slot), -1);
        EXPECT_EQ(CFileIO::ReadAsync(slot, &byte), -1);
    }
}

TEST_F(FileIOTest, asynchronousReadIsPolledUntilItEnds) {
    const std::int32_t slot = CFileIO::Open(Write("async", 5000).c_str());
    std::vector<std::uint8_t> buffer(200);
    // The first call starts the read of 200 bytes from offset 1000, and repeating it with the same
    // arguments polls it. It gives 0 while running and 1 once the data is in the buffer.
    std::int32_t result = CFileIO::ReadAtAsync(slot, buffer.data(), 200, 1000);
    // Bounded by time: an optimised build polls far faster than the worker reads.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (result == 0 && std::chrono::steady_clock::now() < until) {
        result = CFileIO::ReadAtAsync(slot, buffer.data(), 200, 1000);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer[0], 1000 % 251);
}

} // namespace
