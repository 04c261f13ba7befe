#pragma once
// The physics data every character shares for the whole run: the costume category list (10886), the
// costume bust parameter records (10888), the per-category shake and collision files, and the lend
// buffer that the story and the dressing room build one anim-info table in for all their characters.
// Update worker only (loader steps, scene start and end, character set-up).

#include <cstdint>

class CParticlePhysics;
struct PhysAnimInfo;

struct PhysCategory {
    std::int32_t m_iValue = 0;
    std::int32_t m_iMemberNum = 0;
    std::uint32_t (*m_pMember)[2] = nullptr; // {costume kind, index}
};

class CStaticPhysicsData {
public:
    static constexpr std::int32_t kListFile = 10886;
    static constexpr std::int32_t kParamFile = 10888;
    static constexpr std::int32_t kShakeFileBase = 10889;
    static constexpr std::int32_t kCollFileBase = 12134;
    static constexpr std::uint64_t kBufferSize = 0x8A0000;
    static constexpr std::int32_t kParamSize = 120;
    static constexpr std::int32_t kCostumeKinds = 290;

    static void Clear();
    static void RequestList();
    // False while the loader is busy; then builds the category table and binds the parameter tables.
    static bool WaitListLoad();
    // Builds the category table from a category list image and binds the parameter tables of a
    // parameter file image (either may be null); every count and offset is checked against its size.
    static void BindLists(const std::uint8_t* list, std::uint64_t listSize, const std::uint8_t* param,
                          std::uint64_t paramSize);
    // The category table's blocks, without releasing any file.
    static void FreeCategories();
    static void RequestData();
    static bool IsDataLoaded();

    // The category of the costume; the list's default for a costume no category lists.
    static std::int32_t GetCategory(std::int32_t costumeId);
    static std::int32_t GetCategoryNum() { return s_iCategoryNum; }
    // The costume's 120-byte bust record; the default record for one the file lacks, zeros without one.
    static void GetCostumeParam(std::int32_t costumeId, void* out);
    // Record `index` of table A (the header's default index when -1); zeros when the table lacks it.
    static void GetDefaultCostumeParam(void* out);
    static std::int32_t GetCostumeIndex(std::int32_t costumeId);

    static constexpr std::int32_t kStoryMotionArchive = 10305;
    static constexpr std::int32_t kDressMotionArchive = 10309;

    static void SetBuffer();
    // The shared anim-info table, built in the lend buffer from the first borrower's motion list (motion
    // indices of archive 10305 for variant 0, 10309 for variant 1); later borrowers get the same table.
    // Null and a count of 0 (logged) without a buffer or when the table would not fit it.
    static PhysAnimInfo* Lend(const std::int32_t* motionIndices, std::int32_t count, std::uint8_t variant,
                              std::int32_t* outCount, CParticlePhysics* physics);
    static std::int32_t Return();
    static void DeleteBuffer();
    static bool IsBufferSet() { return s_bBufferSet != 0; }
    static std::int32_t GetLendCount() { return s_iLendCount; }
    static void Exit();

private:
    static const std::uint8_t* s_pListFile;
    static PhysCategory* s_pCategory;
    static std::int32_t s_iCategoryNum;
    static std::int32_t s_iDefaultCategory;
    static const std::uint8_t* s_pParamFile;
    static const std::uint8_t* s_pParamTable[3];
    static std::int32_t s_iParamNum[3];
    static std::int32_t s_iDefaultParam;
    static std::uint8_t* s_pBuffer;
    static PhysAnimInfo* s_pLendTable;
    static std::int32_t s_iLendNum;
    static std::int32_t s_iLendCount;
    static std::uint8_t s_bBufferSet;
    static std::uint8_t s_bLendBuilt;
};
