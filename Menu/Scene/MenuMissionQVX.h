#pragma once
// The hub's mission select: the player picks a chapter, then a mission (or a training stage) on the
// carousel, a character and a difficulty, confirms, and the hub leaves for the stage. The catalogue is
// rebuilt from the game work at every entry: six books (the two story schools', the two extra schools',
// the extra missions and the training list) of chapters of entries.
//
// Threads: Update on the update worker, MainSync in the sync walk (the draw side takes what Update
// made), Draw2D on the render worker reading only what MainSync handed over.

#include "Menu/Scene/MenuBase.h"
#include "Menu/Ui/MissionInfoUi.h"
#include "Menu/Ui/MissionSelUi.h"

#include <array>
#include <cstdint>

// Entry flags.
inline constexpr std::uint16_t kMissionRewardMask = 0x001F;
inline constexpr std::uint16_t kMissionListed = 1u << 10;
inline constexpr std::uint16_t kMissionUnlocked = 1u << 11;
inline constexpr std::uint16_t kMissionPlayed = 1u << 12;
inline constexpr std::uint16_t kMissionTraining = 1u << 13;

struct MissionEntry {
    const char* name = nullptr;
    const char* subtitle = nullptr;
    const char* description = nullptr;
    const char* hint = nullptr;
    float timeLimit = 0.0f;
    std::int16_t missionId = 0;
    std::int16_t stageId = 0;
    std::uint16_t flags = 0;
    std::int8_t rank[3] = {-1, -1, -1};
    std::uint8_t clearedByAny[3] = {};
    std::uint8_t book = 0;
    std::uint8_t indexInChapter = 0;
    std::uint8_t kind = 0;

    std::int32_t RewardCount() const { return flags & kMissionRewardMask; }
    std::int32_t RewardsObtained() const { return (flags >> 5) & kMissionRewardMask; }
    bool IsUnlocked() const { return (flags & kMissionUnlocked) != 0; }
};

struct MissionChapter {
    std::array<MissionEntry, 32> entries{};
    const char* name = nullptr;
    std::uint16_t header = 0; // bit 0 open, bits 1..7 entry count

    bool IsOpen() const { return (header & 1u) != 0; }
    std::int32_t Count() const { return (header >> 1) & 0x7F; }
};

struct MissionBook {
    std::array<MissionChapter, 5> chapters{};
    std::uint16_t bookOpen = 0;
};

class CMenuMissionQVX : public CMenuBeachHosted {
public:
    static constexpr std::int32_t kBooks = 6;
    static constexpr std::int32_t kListCapacity = 128;
    static constexpr std::int32_t kSubChapterCapacity = 20;
    static constexpr std::int32_t kRosterSize = 35;
    static constexpr std::int32_t kVisible = 7;
    static constexpr std::int32_t kTrainingStages = 25;
    static constexpr std::int32_t kChapterExtra = 5;
    static constexpr std::int32_t kChapterTraining = 6;
    static constexpr std::int32_t kChapterBook2 = 7;
    static constexpr std::int32_t kChapterBook3 = 8;
    static constexpr FileId kPictureFile = 624;
    static constexpr FileId kLayoutFile = 14354;
    static constexpr FileId kModelPack = 9255;
    static constexpr FileId kMissionData = 14198;
    static constexpr std::int32_t kPointerScreen = 10;

    struct VisibleSlot {
        const MissionEntry* entry = nullptr;
        std::uint8_t book = 0;
        std::uint8_t index = 0;
        std::uint8_t unlocked = 0;
    };
    struct ListItem {
        const MissionEntry* entry = nullptr;
        std::int32_t chapter = 0;
    };

    std::int32_t Init() override;
    void Release() override;
    void Enter() override;
    void Leave() override;
    std::int32_t Update() override;
    void MainSync() override;
    void Draw2D() override;

    // The steps, public for the tests that drive them on a synthetic game work.
    void BuildMissionBooks();
    void SetupChapterList(std::int32_t school);
    void SetupMissionList(std::int32_t school, std::int32_t chapterId, std::int32_t position);
    // -1 places the initial cursor; any other value keeps the cursor and refills the window.
    void SetupVisibleMissions(std::int32_t cursor);
    void SetMissionPictures(std::int32_t bank);
    // Which of the seven carousel slots a list of `count` items shows with the cursor at `cursor`.
    static void ShortListVisibility(std::int32_t count, std::int32_t cursor, std::uint8_t out[kVisible]);
    void SetMissionInfo(const MissionEntry& entry, std::int32_t difficulty);
    static std::int32_t GetHowToTextId(const MissionEntry* entry, std::int32_t chara, bool training);
    // One frame of the lists' input (states 5 and 11), from the pad words given.
    void ChapterInput(std::uint32_t pressed, std::uint32_t moves);
    void MissionInput(std::uint32_t pressed, std::uint32_t moves);

    bool IsTrainingSelected() const;
    std::int32_t GetState() const { return m_work.state; }
    std::int32_t GetSchool() const { return m_work.school; }
    void SetState(std::int32_t state) { m_work.state = state; }
    const MissionBook& GetBook(std::int32_t b) const { return m_work.books[static_cast<std::size_t>(b)]; }
    std::int32_t GetChapterCount() const { return m_work.chapterCount; }
    std::int32_t GetChapterId(std::int32_t k) const { return m_work.chapterIds[static_cast<std::size_t>(k)]; }
    std::int32_t GetChapterCursor() const { return m_work.chapterCursor; }
    void SetChapterCursor(std::int32_t k) { m_work.chapterCursor = k; }
    std::int32_t GetExtraPosition() const { return m_work.extraPosition; }
    std::int32_t GetListCount() const { return m_work.listCount; }
    const ListItem& GetListItem(std::int32_t k) const { return m_work.list[static_cast<std::size_t>(k)]; }
    std::int32_t GetSubChapterCount() const { return m_work.subChapterCount; }
    std::int32_t GetMissionCursor() const { return m_work.missionCursor; }
    const VisibleSlot& GetVisible(std::int32_t slot) const { return m_work.visible[static_cast<std::size_t>(slot)]; }
    std::int32_t GetChara() const { return m_work.chara; }
    void SetChara(std::int32_t chara) { m_work.chara = chara; }
    std::int32_t GetDifficulty() const { return m_work.difficulty; }
    std::int32_t GetSkipStory() const { return m_work.skipStory; }
    std::int32_t GetRewardTotal() const { return m_work.rewardTotal; }
    std::int32_t GetRewardObtained() const { return m_work.rewardObtained; }
    std::int32_t GetTrainingStage() const { return m_work.trainingStage; }
    const std::uint8_t* GetCarouselShown() const { return m_carouselShown.data(); }
    CChapterSelUiQVX& GetChapterUi() { return m_chapterUi; }
    CMissionImgUiQVX& GetPictureUi() { return m_pictureUi; }
    CMissionInfoUiQVX& GetInfoUi() { return m_infoUi; }
    bool IsUiLive() const { return m_uiLive != 0; }

private:
    struct Work {
        std::int32_t state = 0;
        std::int32_t school = 0;
        std::int32_t chapterCursor = 0;
        std::int32_t chapterCount = 0;
        std::array<std::int32_t, 7> chapterIds{};
        std::int32_t missionCursor = 0;
        std::int32_t trainingFlag = 0;
        std::int32_t chara = 0;
        std::int32_t difficulty = 0;
        std::int32_t skipStory = 0;
        std::int32_t trainingStage = 0;
        float timer = 0.0f;
        std::array<VisibleSlot, kVisible> visible{};
        std::int32_t rewardTotal = 0;
        std::int32_t rewardObtained = 0;
        std::array<MissionBook, kBooks> books{};
        std::array<ListItem, kListCapacity> list{};
        std::int32_t listCount = 0;
        std::array<std::int32_t, kSubChapterCapacity> subChapterStarts{};
        std::int32_t subChapterCount = 0;
        std::int32_t extraPosition = 0;
        std::int32_t chapterListSize = 0;
        std::array<std::int8_t, kRosterSize> roster{};
        std::uint8_t infoDirty = 0;
    };

    void ClearWork();
    void InitUis();
    void ExitUis();
    void FillEntry(MissionEntry& entry, std::int32_t m, std::int32_t book, std::int32_t index,
                   const std::int32_t texts[4]);
    void AddListItem(const MissionEntry& entry, std::int32_t chapter);
    void MoveCursor(std::int32_t next, bool up);
    void JumpChapter(bool forward);
    void ChangeChara(bool forward);
    void RefreshHowTo();
    void StartCheck();
    void UnlockStartAchievements(std::int32_t missionId);
    void OpenTutorials();
    const MissionEntry* Selected() const;
    std::int32_t SchoolCondition() const;

    CChapterSelUiQVX m_chapterUi;
    CMissionImgUiQVX m_pictureUi;
    CMissionInfoUiQVX m_infoUi;
    Work m_work;
    std::array<std::uint8_t, kVisible> m_carouselShown{};
    std::int32_t m_previousScreen = -1;
    std::uint8_t m_uiLive = 0;
    // Draw side, written in MainSync.
    std::uint8_t m_drawUiLive = 0;
};
