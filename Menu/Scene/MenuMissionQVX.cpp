/*
 * Runs a mission select screen as a numbered state machine in Update: load the layouts, build the
 * mission data, pick a chapter, pick a mission in a carousel, confirm, then leave after a short
 * wait. Data narrows step by step, from m_work.books to the list of chapter positions, to the flat
 * m_work.list, to the few slots the picture plates show. The list and the slots point into
 * m_work.books, so the books have to be built first and stay in place while either is in use. The
 * input methods change cursors and the state number, and the next Update acts on the new state.
 * MainSync then refreshes the layouts that Draw2D draws.
 */
#include "Menu/Scene/MenuMissionQVX.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Global/Trophy.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/TaskCommon.h"
#include "Menu/Scene/MenuBeachQVX.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Ui/CharaRing.h"
#include "Menu/Ui/TitleUi.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

constexpr std::int32_t kLoadCategory = 7;
constexpr std::int32_t kChapterLayout = 0;
constexpr std::int32_t kPictureLayout = 1;
constexpr std::int32_t kInfoLayout = 2;

// Per chapter: first mission, count, name base (table 4), subtitle, description and hint bases (table 5).
struct ChapterRow {
    std::int32_t first, count, name, subtitle, description, hint;
};
// The first index is a table row, not a book number: rows 0, 1 and 2 fill books 0, 1 and 4.
// Mission ids run 1 to 40, 42 to 81 and 82 to 110, so 41 belongs to no chapter. In the last row
// the hint base stays at 342, so missions with the same index share a hint.
constexpr ChapterRow kChapterRows[3][5] = {
    {{1, 8, 1, 1, 132, 262},
     {9, 8, 9, 9, 140, 270},
     {17, 8, 17, 17, 148, 278},
     {25, 8, 25, 25, 156, 286},
     {33, 8, 33, 33, 164, 294}},
    {{42, 8, 42, 42, 173, 302},
     {50, 8, 50, 50, 181, 310},
     {58, 8, 58, 58, 189, 318},
     {66, 8, 66, 66, 197, 326},
     {74, 8, 74, 74, 205, 334}},
    {{82, 6, 82, 82, 213, 342},
     {88, 6, 88, 88, 219, 342},
     {94, 6, 94, 94, 225, 342},
     {100, 6, 100, 100, 231, 342},
     {106, 5, 106, 106, 237, 342}},
};
// The position in this table is the training entry's index, and the value is its stage id. Index
// 1, for example, gives mission id 132, stage 23 and name text 1833.
constexpr std::int32_t kTrainingStageIds[CMenuMissionQVX::kTrainingStages] = {
    0, 23, 1, 2, 26, 21, 51, 52, 53, 3, 4, 54, 55, 56, 7, 8, 9, 10, 14, 15, 70, 17, 71, 18, 69};
// Follows directly after the last mission of book 3, which is 121 + 9 = 130.
constexpr std::int32_t kTrainingBase = 131;

// Unlock bits.
constexpr std::int32_t kUnlockedBase = 10612;
// The unlocked, played and cleared bases lie 131 apart, so each range holds mission ids 0 to 130.
// A training id of 131 or more would read a bit of the next range.
constexpr std::int32_t kPlayedBase = 10743;
constexpr std::int32_t kClearedBase = 10874;
constexpr std::int32_t kRewardBase = 14041;
// The reward bits end at 14240, just before kTutorialListBit, so an id of 200 would read the
// tutorial bit instead.
constexpr std::int32_t kRewardBits = 200;
constexpr std::int32_t kBook2Bit = 13456;
constexpr std::int32_t kBook3Bit = 15318;
constexpr std::int32_t kTutorialListBit = 14241;
constexpr std::int32_t kTutorialMissionBit = 14242;

// Texts.
constexpr std::int32_t kTextChapterHowTo = 1091;
// The ids below belong to different tables: the how-to, start and forced character texts are in
// table 0, the skip question in table 1, the training names in table 2 and the locked name in
// table 4.
constexpr std::int32_t kTextStartQuestion = 11;
constexpr std::int32_t kTextForcedChara = 60;
constexpr std::int32_t kTextSkipStory = 208;
constexpr std::int32_t kTextLockedName = 145;
constexpr std::int32_t kTextTrainingNames = 1810;

// Voices.
constexpr std::int32_t kVoiceMissionStart = 7;
constexpr std::int32_t kVoiceTrainingStart = 4;
constexpr std::int32_t kVoiceLoading = 8;

// Pointer areas of screen 10.
constexpr std::int32_t kAreaCentre = 357;
constexpr std::int32_t kAreaUp = 358;
constexpr std::int32_t kAreaDown = 359;
constexpr std::int32_t kAreaChapters = 360;
constexpr std::int32_t kAreaPrevChara = 367;
constexpr std::int32_t kAreaNextChara = 368;
constexpr std::int32_t kAreaDifficulty = 369;

constexpr std::int32_t kCharaSearchSteps = 50;

const char* Text(std::int32_t table, std::int32_t id) {
    return Vyxlib::GetSystemText(table, id);
}

// Covers the opening missions of books 0 and 1, but not 82, which opens the extra book. These
// missions have a fixed difficulty, so the difficulty button, the medal display and the start
// achievements all treat them apart.
bool IsFirstMission(std::int32_t id) {
    return id == 1 || id == 42;
}

// Takes a mission id. A training entry's stage id would give a wrong answer, since those start at
// 0.
bool IsTrainingId(std::int32_t id) {
    return id >= kTrainingBase && id < kTrainingBase + CMenuMissionQVX::kTrainingStages;
}

// Returns without waiting for the player. The caller moves to another state and polls AnswerOf
// there on the following frames.
void AskQuestion(const char* text) {
    const CMsgLayoutParam param;
    GetCommonUiCtrl().RequestMessage(param, text);
}

// The message window's answer once it has closed; a hub without the window counts the question declined.
bool AnswerOf(std::int32_t& answer) {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (!ui.IsSetUp()) {
        // Callers go on with the start for 0 alone, so 1 leads back to the carousel.
        answer = 1;
        return true;
    }
    // While the window is open the answer stays untouched, so callers test the return value before
    // they read it.
    if (ui.GetMessage()->IsActive()) {
        return false;
    }
    answer = ui.GetMessageResult();
    return true;
}

// A hub that is not set up counts as closed, otherwise states 16, 19 and 22 would wait forever for
// a window that cannot exist.
bool IsMessageClosed() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    return !ui.IsSetUp() || !ui.GetMessage()->IsActive();
}

void ShowLoading(bool on) {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (!ui.IsSetUp()) {
        return;
    }
    CComUiBase* loading = ui.GetWidget(kComUiLoading);
    if (on) {
        loading->Open();
    } else if (loading->IsActive()) {
        loading->Close();
    }
}

// Keeps the low eight bits and reads them as signed, so 255 becomes -1, the value
// SetupVisibleMissions takes as no rank, while 4 stays 4.
std::int8_t RankByte(std::int32_t value) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

} // namespace

// Returns an id for text table 0. Characters 11, 13, 17 and 21 have help texts of their own and
// the rest share one: 13 gives 1138 in training and 1123 otherwise, while 12 gives 1136 or 1092.
std::int32_t CMenuMissionQVX::GetHowToTextId(const MissionEntry*, std::int32_t chara, bool training) {
    switch (chara) {
    case 11:
        return training ? 1137 : 1122;
    case 13:
        return training ? 1138 : 1123;
    case 17:
        return training ? 1139 : 1124;
    case 21:
        return training ? 1140 : 1125;
    default:
        return training ? 1136 : 1092;
    }
}

// The books, the list that points into them and the state number all live in m_work, so they are
// reset together. The chapter ids need -1 afterwards because 0 is a real chapter.
void CMenuMissionQVX::ClearWork() {
    m_work = Work{};
    m_work.chapterIds.fill(-1);
    m_carouselShown.fill(0);
}

void CMenuMissionQVX::InitUis() {
    m_chapterUi.Init();
    m_pictureUi.Init();
    m_infoUi.Init();
}

void CMenuMissionQVX::ExitUis() {
    m_chapterUi.Exit();
    m_pictureUi.Exit();
    m_infoUi.Exit();
}

// Leaves the screen dormant with m_uiLive at 0. Enter switches it on and starts the state machine.
std::int32_t CMenuMissionQVX::Init() {
    ClearWork();
    SetBeachScene(nullptr);
    m_target = 0;
    m_command = 0;
    m_show3D = 1;
    m_uiLive = 0;
    InitUis();
    return 0;
}

void CMenuMissionQVX::Release() {
    ExitUis();
    ClearWork();
    SetBeachScene(nullptr);
}

// Resets everything again, so each visit starts at state 0 and reads the unlock bits anew.
void CMenuMissionQVX::Enter() {
    ClearWork();
    InitUis();
    m_work.state = 0;
    m_uiLive = 1;
    m_show3D = 1;
    UpdateBeach();
    PointerWork& pointer = GetPointerWork();
    // The old screen is saved only when it differs from this one. Otherwise a repeated Enter would
    // store this screen as the one to go back to.
    if (pointer.currentScreen != kPointerScreen) {
        m_previousScreen = pointer.currentScreen;
        pointer.currentScreen = kPointerScreen;
    }
}

// Counterpart of Enter. The layouts are shut down before the files they were set up from are
// freed, and state 0 requests those files again on the next visit.
void CMenuMissionQVX::Leave() {
    ExitUis();
    ClearWork();
    m_uiLive = 0;
    m_drawUiLive = 0;
    CResManager::FreeData(kPictureFile);
    CResManager::FreeData(kLayoutFile);
    // A value of -1 means nothing was saved, so the pointer screen is restored at most once for
    // each save.
    if (m_previousScreen >= 0) {
        GetPointerWork().currentScreen = m_previousScreen;
        m_previousScreen = -1;
    }
}

// --- books and lists ---

void CMenuMissionQVX::FillEntry(MissionEntry& entry, std::int32_t m, std::int32_t book, std::int32_t index,
                                const std::int32_t texts[4]) {
    // Starts from an empty entry so that no flag of an earlier build survives. A negative text
    // index leaves that text null, which the books of schools 2 and 3 use for their missing hints.
    entry = MissionEntry{};
    entry.missionId = static_cast<std::int16_t>(m);
    // Holds just the mission id for these entries. StartCheck asks the mission's record for the
    // stage, and only training entries carry their stage in this field.
    entry.stageId = static_cast<std::int16_t>(m);
    entry.flags = kMissionListed;
    if (CGameCom::IsUnlock(kUnlockedBase + m)) {
        entry.flags |= kMissionUnlocked;
    }
    if (CGameCom::IsUnlock(kPlayedBase + m)) {
        entry.flags |= kMissionPlayed;
    }
    entry.name = texts[0] >= 0 ? Text(4, texts[0]) : nullptr;
    entry.subtitle = texts[1] >= 0 ? Text(5, texts[1]) : nullptr;
    entry.description = texts[2] >= 0 ? Text(5, texts[2]) : nullptr;
    entry.hint = texts[3] >= 0 ? Text(5, texts[3]) : nullptr;
    std::int32_t infoCount = 0;
    const MissionInfo* info = CMissionCtrl::GetInfo(0, m, &infoCount);
    if (info != nullptr && infoCount > 0 && m >= 0 && m < kCategory0Missions) {
        // Reward ids outside 0..199 name no reward.
        const std::int32_t ids[3] = {info->collection[0], info->collection[1], info->collection3};
        std::uint16_t count = 0;
        std::uint16_t obtained = 0;
        for (const std::int32_t id : ids) {
            if (id < 0 || id >= kRewardBits) {
                continue;
            }
            ++count;
            if (CGameCom::IsUnlock(kRewardBase + id)) {
                ++obtained;
            }
        }
        // Both numbers are at most 3, so the count takes bits 0 and 1 and the obtained number bits
        // 5 and 6. Three rewards with two obtained add 3 + (2 << 5) = 67 to the flags. An id named
        // twice counts twice.
        entry.flags = static_cast<std::uint16_t>(entry.flags | count | (obtained << 5));
        entry.timeLimit = info->timeLimit;
    }
    entry.book = static_cast<std::uint8_t>(book);
    entry.indexInChapter = static_cast<std::uint8_t>(index);
    // Other methods test this for 5 to recognise training.
    entry.kind = static_cast<std::uint8_t>(book);
    for (std::int32_t d = 0; d < kDifficulties; ++d) {
        entry.rank[d] = RankByte(CGameCom::GetGlobalMissionBest(0, m, d));
        entry.clearedByAny[d] = CGameCom::GetMissionMarkAny(m, d) != 0 ? 1 : 0;
    }
}

// Takes a snapshot of the unlock bits and texts for the whole visit. State 2 calls it before
// SetupChapterList, and a bit that changes later does not show until the screen is entered again.
void CMenuMissionQVX::BuildMissionBooks() {
    // The index is the place in the display order and the value is the character id. ChangeChara
    // steps along this order and refuses negative ids.
    for (std::int32_t k = 0; k < kRosterSize; ++k) {
        m_work.roster[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(CGameCom::MapCharaOrder(k));
    }
    m_work.books = {};
    m_work.rewardTotal = 0;
    // The story books 0 and 1 and the extra book 4.
    const std::int32_t rowBooks[3] = {0, 1, 4};
    for (std::int32_t r = 0; r < 3; ++r) {
        MissionBook& book = m_work.books[static_cast<std::size_t>(rowBooks[r])];
        book.bookOpen = 1;
        for (std::int32_t c = 0; c < 5; ++c) {
            const ChapterRow& row = kChapterRows[r][c];
            MissionChapter& chapter = book.chapters[static_cast<std::size_t>(c)];
            // Packs the mission count above bit 0, which marks the chapter as open. Eight missions
            // give 16, and the first unlocked one turns that into 17.
            chapter.header = static_cast<std::uint16_t>(row.count << 1);
            chapter.name = Text(4, 136 + c);
            for (std::int32_t i = 0; i < row.count; ++i) {
                // In book 0, chapter 1, index 2 this gives mission 11 with name 11, subtitle 11,
                // description 142 and hint 272.
                const std::int32_t texts[4] = {row.name + i, row.subtitle + i, row.description + i, row.hint + i};
                MissionEntry& entry = chapter.entries[static_cast<std::size_t>(i)];
                FillEntry(entry, row.first + i, rowBooks[r], i, texts);
                if (entry.IsUnlocked()) {
                    // One unlocked mission is enough to open the whole chapter.
                    chapter.header |= 1u;
                }
            }
        }
    }
    // The extra schools' books, each one chapter of ten whose first mission is always open.
    const std::int32_t extraBits[2] = {kBook2Bit, kBook3Bit};
    for (std::int32_t b = 2; b <= 3; ++b) {
        // A locked school's book keeps bookOpen at 0, and SetupChapterList then adds no chapter
        // for it.
        if (!CGameCom::IsUnlock(extraBits[b - 2])) {
            continue;
        }
        const std::int32_t first = b == 2 ? 111 : 121;
        MissionBook& book = m_work.books[static_cast<std::size_t>(b)];
        book.bookOpen = 1;
        MissionChapter& chapter = book.chapters[0];
        chapter.header = static_cast<std::uint16_t>((10 << 1) | 1);
        chapter.name = Text(4, 141);
        for (std::int32_t i = 0; i < 10; ++i) {
            // Mission 125, for example, is index 4 of book 3 and takes description 256. The -1
            // leaves the hint null.
            const std::int32_t texts[4] = {first + i, first + i, (b == 2 ? 242 : 252) + i, -1};
            MissionEntry& entry = chapter.entries[static_cast<std::size_t>(i)];
            FillEntry(entry, first + i, b, i, texts);
            if (i == 0) {
                // The header above declares the chapter open whatever the unlock bits say, so one
                // mission has to be playable or its list could come out empty.
                entry.flags |= kMissionUnlocked;
            }
        }
    }
    // The training list.
    MissionBook& training = m_work.books[5];
    training.bookOpen = 1;
    MissionChapter& list = training.chapters[0];
    list.header = static_cast<std::uint16_t>((kTrainingStages << 1) | 1);
    for (std::int32_t i = 0; i < kTrainingStages; ++i) {
        MissionEntry& entry = list.entries[static_cast<std::size_t>(i)];
        // Filled by hand rather than by FillEntry, because training ids lie beyond the per-mission
        // bit ranges. The entries count as unlocked and played from the start.
        entry = MissionEntry{};
        entry.missionId = static_cast<std::int16_t>(kTrainingBase + i);
        entry.stageId = static_cast<std::int16_t>(kTrainingStageIds[i]);
        entry.flags = kMissionListed | kMissionUnlocked | kMissionPlayed;
        entry.name = Text(2, kTextTrainingNames + kTrainingStageIds[i]);
        // The same value SetMissionInfo passes for a locked mission, which has no limit to show.
        entry.timeLimit = -1.0f;
        entry.book = 5;
        entry.indexInChapter = static_cast<std::uint8_t>(i);
        entry.kind = 5;
    }
    // Leaves out book 5, since training entries carry no rewards. Locked missions of an open
    // chapter are counted but those of a closed chapter are not, so the total grows as chapters
    // open.
    for (std::int32_t b = 0; b <= 4; ++b) {
        const MissionBook& book = m_work.books[static_cast<std::size_t>(b)];
        if (book.bookOpen == 0) {
            continue;
        }
        for (const MissionChapter& chapter : book.chapters) {
            if (!chapter.IsOpen()) {
                continue;
            }
            for (std::int32_t i = 0; i < chapter.Count(); ++i) {
                const MissionEntry& entry = chapter.entries[static_cast<std::size_t>(i)];
                if ((entry.flags & kMissionListed) != 0) {
                    m_work.rewardTotal += entry.RewardCount();
                }
            }
        }
    }
    m_work.rewardObtained = CGameCom::CountObtainedRewards();
}

// Builds the rows in display order: the school's open chapters, one row for the extra book, then
// training. With chapters 0 and 1 and any extra chapter open, the rows are 0, 1, kChapterExtra and
// kChapterTraining, and extraPosition is 2. Cursors and list tags elsewhere are positions in this
// list, not chapter ids.
void CMenuMissionQVX::SetupChapterList(std::int32_t school) {
    m_work.school = school;
    m_work.chapterIds.fill(-1);
    std::int32_t n = 0;
    const auto add = [this, &n](std::int32_t id) { m_work.chapterIds[static_cast<std::size_t>(n++)] = id; };
    if (school == 2 || school == 3) {
        const MissionBook& book = m_work.books[static_cast<std::size_t>(school)];
        if (book.bookOpen != 0 && book.chapters[0].IsOpen()) {
            add(school == 2 ? kChapterBook2 : kChapterBook3);
        }
    } else {
        // Any school other than 1, 2 and 3 falls back to book 0.
        const MissionBook& book = m_work.books[school == 1 ? 1 : 0];
        for (std::int32_t c = 0; c < 5; ++c) {
            if (book.chapters[static_cast<std::size_t>(c)].IsOpen()) {
                add(c);
            }
        }
    }
    for (const MissionChapter& chapter : m_work.books[4].chapters) {
        // The extra book's chapters share a single row, so the first open one settles it.
        if (chapter.IsOpen()) {
            m_work.extraPosition = n;
            add(kChapterExtra);
            break;
        }
    }
    // Added without a condition, so the list has at least one row.
    add(kChapterTraining);
    m_work.chapterCount = m_work.chapterListSize = n;
}

// Stores the entry's address, so the entry must be an element of m_work.books and not a temporary.
// Entries beyond the capacity are dropped silently.
void CMenuMissionQVX::AddListItem(const MissionEntry& entry, std::int32_t chapter) {
    if (m_work.listCount >= kListCapacity) {
        return;
    }
    m_work.list[static_cast<std::size_t>(m_work.listCount++)] = {&entry, chapter};
}

// For a story chapter the list takes in all open chapters of the book, so the player can scroll
// from one into the next, and chapterId merely selects the kind of list. Each item's tag is a row
// in the chapter list, which MoveCursor uses to keep the selected row in step.
void CMenuMissionQVX::SetupMissionList(std::int32_t school, std::int32_t chapterId, std::int32_t position) {
    m_work.list = {};
    m_work.listCount = 0;
    m_work.subChapterCount = 0;
    const auto addUnlocked = [this](const MissionChapter& chapter, std::int32_t tag) {
        for (std::int32_t i = 0; i < chapter.Count(); ++i) {
            const MissionEntry& entry = chapter.entries[static_cast<std::size_t>(i)];
            // Locked missions are skipped, so positions in the list can differ from
            // indexInChapter.
            if (entry.IsUnlocked()) {
                AddListItem(entry, tag);
            }
        }
    };
    if (chapterId >= 0 && chapterId <= 4) {
        const MissionBook& book = m_work.books[school == 1 ? 1 : 0];
        for (std::int32_t c = 0; c < 5; ++c) {
            const MissionChapter& chapter = book.chapters[static_cast<std::size_t>(c)];
            if (!chapter.IsOpen()) {
                continue;
            }
            // Tagged with the chapter's place in the chapter list.
            std::int32_t tag = c;
            // If only chapters 0 and 2 are open, chapter 2 stands in row 1 and its missions get
            // tag 1.
            for (std::int32_t k = 0; k < m_work.chapterCount; ++k) {
                if (m_work.chapterIds[static_cast<std::size_t>(k)] == c) {
                    tag = k;
                }
            }
            addUnlocked(chapter, tag);
        }
    } else if (chapterId == kChapterExtra) {
        for (const MissionChapter& chapter : m_work.books[4].chapters) {
            if (!chapter.IsOpen()) {
                continue;
            }
            if (m_work.subChapterCount < kSubChapterCapacity) {
                // All extra chapters share one tag, so these start indexes are the one thing that
                // tells them apart. JumpChapter relies on them being in ascending order.
                m_work.subChapterStarts[static_cast<std::size_t>(m_work.subChapterCount++)] = m_work.listCount;
            }
            addUnlocked(chapter, position);
        }
        m_work.extraPosition = position;
    } else if (chapterId == kChapterTraining) {
        const MissionChapter& chapter = m_work.books[5].chapters[0];
        for (std::int32_t i = 0; i < kTrainingStages; ++i) {
            AddListItem(chapter.entries[static_cast<std::size_t>(i)], position);
        }
    } else if (chapterId == kChapterBook2 || chapterId == kChapterBook3) {
        const MissionBook& book = m_work.books[chapterId == kChapterBook2 ? 2 : 3];
        if (book.bookOpen != 0) {
            // The school's own chapter is added first in SetupChapterList, so its row is 0.
            addUnlocked(book.chapters[0], 0);
        }
    }
}

// Fills the slots around the cursor, with the selected mission in slot 3. A negative cursor asks
// the method to choose the starting mission itself, while any other value must be below listCount.
void CMenuMissionQVX::SetupVisibleMissions(std::int32_t cursor) {
    const std::int32_t n = m_work.listCount;
    m_work.visible = {};
    if (n <= 0) {
        m_work.missionCursor = 0;
        return;
    }
    if (cursor < 0) {
        cursor = 0;
        // Finds the first mission of the selected chapter row, or stays at 0 if the list has none.
        for (std::int32_t k = 0; k < n; ++k) {
            if (m_work.list[static_cast<std::size_t>(k)].chapter == m_work.chapterCursor) {
                cursor = k;
                break;
            }
        }
        const MissionEntry* first = m_work.list[static_cast<std::size_t>(cursor)].entry;
        // Training entries are never given ranks, so that list opens on its first entry.
        if (first->kind != 5) {
            // The first entry not yet ranked (a rank of 4 counts as none), else the chapter's first.
            const std::int32_t chapter = m_work.list[static_cast<std::size_t>(cursor)].chapter;
            for (std::int32_t k = cursor; k < n && m_work.list[static_cast<std::size_t>(k)].chapter == chapter; ++k) {
                const MissionEntry* e = m_work.list[static_cast<std::size_t>(k)].entry;
                bool unranked = true;
                for (const std::int8_t r : e->rank) {
                    // Every difficulty has to be without a rank: -1, 4, -1 counts as unranked,
                    // while -1, 2, -1 does not.
                    unranked = unranked && (r == -1 || r == 4);
                }
                if (unranked) {
                    cursor = k;
                    break;
                }
            }
        }
    }
    m_work.missionCursor = cursor;
    for (std::int32_t s = 0; s < kVisible; ++s) {
        // Adding n before the second remainder handles the negative result C++ gives for a
        // negative operand. With five missions and the cursor at 0, slot 0 computes -3, then 2, so
        // it shows mission 2. Short lists repeat missions across the slots.
        const std::int32_t k = (((cursor + s - 3) % n) + n) % n;
        const MissionEntry* e = m_work.list[static_cast<std::size_t>(k)].entry;
        m_work.visible[static_cast<std::size_t>(s)] = {e, e->book, e->indexInChapter,
                                                       static_cast<std::uint8_t>(e->IsUnlocked() ? 1 : 0)};
    }
}

// Hides the repeats that SetupVisibleMissions leaves in lists of one to three missions. A count of
// 0 hides every slot, and 4 or more shows them all.
void CMenuMissionQVX::ShortListVisibility(std::int32_t count, std::int32_t cursor, std::uint8_t out[kVisible]) {
    for (std::int32_t s = 0; s < kVisible; ++s) {
        out[s] = count >= 4 ? 1 : 0;
    }
    const auto show = [out](std::int32_t a, std::int32_t b) {
        for (std::int32_t s = a; s <= b; ++s) {
            out[s] = 1;
        }
    };
    switch (count) {
    case 1:
        show(3, 3);
        break;
    case 2:
        // The selected plate stays in slot 3, so the other mission is shown above it in slot 2 or
        // below it in slot 4.
        cursor == 1 ? show(2, 3) : show(3, 4);
        break;
    case 3:
        // With the cursor at 0, 1 or 2, missions 0 to 2 lie in slots 3 to 5, 2 to 4 or 1 to 3.
        cursor == 1 ? show(2, 4) : cursor == 2 ? show(1, 3) : show(3, 5);
        break;
    default:
        break;
    }
}

void CMenuMissionQVX::SetMissionPictures(std::int32_t bank) {
    for (std::int32_t s = 0; s < kVisible; ++s) {
        const VisibleSlot& slot = m_work.visible[static_cast<std::size_t>(s)];
        // Bank 0 uses the first kVisible plate records and bank 1 the next kVisible. MoveCursor
        // puts the outgoing plates in bank 1 and the incoming ones in bank 0.
        const std::int32_t record = s + kVisible * bank;
        const bool unlocked = slot.unlocked != 0;
        m_pictureUi.SetPlateImage(record, slot.entry != nullptr ? slot.entry->missionId : -1, unlocked);
        m_pictureUi.SetPlateTitle(record, slot.entry == nullptr ? nullptr
                                          : unlocked        ? slot.entry->name
                                                            : Text(4, kTextLockedName));
        // Book 0 is a real book, so an empty slot passes -1.
        m_pictureUi.SetPlateNumber(record, static_cast<std::int8_t>(slot.entry != nullptr ? slot.book : -1),
                                   static_cast<std::int8_t>(slot.index));
    }
}

// Fills the panel from one entry. A locked mission hides its name, rewards and medal, and shows
// its hint where the description would stand.
void CMenuMissionQVX::SetMissionInfo(const MissionEntry& entry, std::int32_t difficulty) {
    const bool training = entry.kind == 5;
    if (!entry.IsUnlocked()) {
        m_infoUi.SetTitle(Text(4, kTextLockedName));
        m_infoUi.SetSubtitle(Text(4, kTextLockedName));
        m_infoUi.SetClearText(entry.hint);
        m_infoUi.SetTimeLimit(-1.0f);
        m_infoUi.SetItems(0, 0);
        m_infoUi.SetRankMedal(-1, difficulty, false);
        m_infoUi.SetPartVisible(CMissionInfoUiQVX::kClearMarkPart + 1, false);
        m_infoUi.SetDifficultySelectable(true);
    } else {
        m_infoUi.SetTitle(entry.name);
        m_infoUi.SetSubtitle(entry.subtitle);
        m_infoUi.SetTimeLimit(entry.timeLimit);
        m_infoUi.SetClearText(entry.description);
        m_infoUi.SetItems(entry.RewardCount(), entry.RewardsObtained());
        // The first missions show their difficulty-0 medal; they and training take no difficulty.
        const bool fixed = IsFirstMission(entry.missionId) || training;
        const std::int32_t shown = IsFirstMission(entry.missionId) ? 0 : difficulty;
        // Keeps the index inside the three-element rank data. A difficulty outside 0 to 2 reads
        // the values of difficulty 0.
        const std::size_t d = static_cast<std::size_t>(shown >= 0 && shown <= 2 ? shown : 0);
        m_infoUi.SetRankMedal(entry.rank[d], shown, entry.clearedByAny[d] != 0);
        m_infoUi.SetDifficultySelectable(!fixed);
    }
    m_infoUi.SetDifficulty(difficulty);
    m_infoUi.ShowItems();
    // A provisional value: MissionInput sets it again when the player presses cross or triangle.
    m_work.skipStory = (entry.flags & kMissionPlayed) != 0 ? 1 : 0;
}

bool CMenuMissionQVX::IsTrainingSelected() const {
    const MissionEntry* entry = Selected();
    return entry != nullptr && IsTrainingId(entry->missionId);
}

// Gives null for an empty list or a cursor outside it, so callers test the result before using it.
const MissionEntry* CMenuMissionQVX::Selected() const {
    return m_work.missionCursor >= 0 && m_work.missionCursor < m_work.listCount
               ? m_work.list[static_cast<std::size_t>(m_work.missionCursor)].entry
               : nullptr;
}

// Needs no null test on the selection, because GetHowToTextId decides by character and training
// alone.
void CMenuMissionQVX::RefreshHowTo() {
    GetCommonUiCtrl().SetHowTo(Text(0, GetHowToTextId(Selected(), m_work.chara, IsTrainingSelected())));
}

// --- input ---

void CMenuMissionQVX::ChapterInput(std::uint32_t pressed, std::uint32_t moves) {
    const std::int32_t count = m_work.chapterCount;
    if (count <= 0) {
        return;
    }
    std::int32_t pointed = m_work.chapterCursor;
    // A hit on the row already selected acts as cross, while a hit on another row just moves the
    // cursor. Choosing a new row with the pointer therefore takes two hits.
    if (HitTestPointerList(pointed, kAreaChapters, count, -1)) {
        if (pointed == m_work.chapterCursor) {
            pressed |= Vyxlib::kPadCross;
        }
    }
    // The pointer's row is used only if it is a valid one, and a direction from the pad then takes
    // precedence. With four rows, up from row 0 gives (0 + 4 - 1) % 4 = 3.
    std::int32_t next = pointed >= 0 && pointed < count ? pointed : m_work.chapterCursor;
    if ((moves & Vyxlib::kPadUp) != 0) {
        next = (m_work.chapterCursor + count - 1) % count;
    } else if ((moves & Vyxlib::kPadDown) != 0) {
        next = (m_work.chapterCursor + 1) % count;
    }
    // A move ends the handling for this frame, so a button pressed at the same moment cannot
    // confirm a row the player has only just reached.
    if (next != m_work.chapterCursor) {
        RequestUiSe(kUiSeCursor);
        m_chapterUi.SelectRow(next);
        m_chapterUi.DeselectRow(m_work.chapterCursor);
        m_work.chapterCursor = next;
        return;
    }
    if ((pressed & Vyxlib::kPadCircle) != 0) {
        RequestUiSe(kUiSeCancel);
        m_work.state = 6;
    } else if ((pressed & Vyxlib::kPadCross) != 0) {
        RequestUiSe(kUiSeDecide);
        m_work.trainingStage = 0;
        m_work.state = 9;
    }
}

// The value of next must already lie in 0 to n - 1; callers wrap it first. Moving to the current
// mission does nothing and makes no sound.
void CMenuMissionQVX::MoveCursor(std::int32_t next, bool up) {
    const std::int32_t n = m_work.listCount;
    if (next == m_work.missionCursor || n <= 0) {
        return;
    }
    // The panel is not refreshed here. MissionInput does it once the scroll has finished, so fast
    // scrolling does not rebuild the panel at every step.
    m_work.infoDirty = 1;
    std::uint8_t before[kVisible];
    ShortListVisibility(n, m_work.missionCursor, before);
    // The order matters: bank 1 takes the old plates while m_work.visible still holds them,
    // SetupVisibleMissions then replaces the slots, and bank 0 takes the new ones. The visibility
    // before the move is likewise read with the old cursor.
    SetMissionPictures(1);
    SetupVisibleMissions(next);
    SetMissionPictures(0);
    ShortListVisibility(n, next, m_carouselShown.data());
    m_pictureUi.BeginScroll(up, before, m_carouselShown.data());
    RequestUiSe(kUiSeCursor);
    const std::int32_t chapter = m_work.list[static_cast<std::size_t>(next)].chapter;
    // Scrolling past a chapter's end moves the highlighted row too, which is why list tags are
    // chapter list positions.
    if (chapter != m_work.chapterCursor) {
        m_chapterUi.DeselectRow(m_work.chapterCursor);
        m_chapterUi.SelectRow(chapter);
        m_work.chapterCursor = chapter;
    }
}

void CMenuMissionQVX::JumpChapter(bool forward) {
    const std::int32_t n = m_work.listCount;
    const std::int32_t cursor = m_work.missionCursor;
    // Reads the list without a check, so the list must not be empty. MissionInput calls this with
    // more than three missions.
    const std::int32_t here = m_work.list[static_cast<std::size_t>(cursor)].chapter;
    // Inside the extra book, its sub-chapters first.
    if (here == m_work.extraPosition && m_work.subChapterCount > 1 &&
        m_work.chapterIds[static_cast<std::size_t>(here)] == kChapterExtra) {
        std::int32_t target = -1;
        // Forward stops at the first start beyond the cursor, and backward keeps the last start
        // before it. With starts 0, 6 and 12 and the cursor at 8, forward gives 12 and backward 6.
        // From 6 itself, backward gives 0.
        for (std::int32_t k = 0; k < m_work.subChapterCount; ++k) {
            const std::int32_t start = m_work.subChapterStarts[static_cast<std::size_t>(k)];
            if (forward ? (start > cursor && target < 0) : start < cursor) {
                target = start;
            }
        }
        if (target >= 0) {
            MoveCursor(target, !forward);
            return;
        }
    }
    const std::int32_t positions = m_work.chapterCount;
    // The last step comes back to the current chapter, so a list with a single chapter still
    // jumps, to that chapter's first mission.
    for (std::int32_t step = 1; step <= positions; ++step) {
        const std::int32_t position = (((here + (forward ? step : -step)) % positions) + positions) % positions;
        std::int32_t first = -1;
        std::int32_t last = -1;
        for (std::int32_t k = 0; k < n; ++k) {
            if (m_work.list[static_cast<std::size_t>(k)].chapter == position) {
                first = first < 0 ? k : first;
                last = k;
            }
        }
        // Rows without missions in the current list, such as training while a story book is shown,
        // are passed over.
        if (first < 0) {
            continue;
        }
        std::int32_t target = first;
        // Going backward into the extra book lands on its last sub-chapter. This also makes a
        // backward jump from the book's very start wrap round to that sub-chapter.
        if (!forward && position == m_work.extraPosition && m_work.subChapterCount > 0) {
            target = m_work.subChapterStarts[static_cast<std::size_t>(m_work.subChapterCount - 1)];
        }
        (void)last;
        MoveCursor(target, !forward);
        return;
    }
}

// Changes m_work.chara alone. The game's current character is written in state 14 or 17, and state
// 9 reads it back, so a pick is dropped when the player returns to the chapters without starting.
void CMenuMissionQVX::ChangeChara(bool forward) {
    std::int32_t position = 0;
    // A character missing from the roster is treated as standing at place 0.
    for (std::int32_t k = 0; k < kRosterSize; ++k) {
        if (m_work.roster[static_cast<std::size_t>(k)] == m_work.chara) {
            position = k;
            break;
        }
    }
    // The character id itself serves as the unlock bit that decides whether a roster slot may be
    // chosen.
    const std::int32_t found = NextRingSlot(m_work.roster.data(), kRosterSize, position, forward, kCharaSearchSteps,
                                            [](std::int32_t id) { return CGameCom::IsUnlock(id); });
    const std::int32_t id = m_work.roster[static_cast<std::size_t>(found)];
    // If the search ends where it began or on a negative id, the character stays as it is.
    if (found != position && id >= 0) {
        m_work.chara = id;
    }
    m_infoUi.SetCharacter(m_work.chara);
    RefreshHowTo();
    RequestUiSe(kUiSeCursor);
}

// Checks the selection and prepares the play settings, then hands over to the question states: 17
// for training, 14 for missions. An entry that is not both listed and unlocked gives the error
// sound and changes nothing.
void CMenuMissionQVX::StartCheck() {
    const MissionEntry* entry = Selected();
    if (entry == nullptr || (entry->flags & (kMissionListed | kMissionUnlocked)) != (kMissionListed | kMissionUnlocked)) {
        RequestUiSe(kUiSeError);
        return;
    }
    RequestUiSe(kUiSeDecide);
    if (entry->kind == 5) {
        m_work.trainingStage = entry->stageId;
        m_work.trainingFlag = (entry->flags & kMissionTraining) != 0 ? 1 : 0;
        m_work.state = 17;
        return;
    }
    PlayWork& play = GetPlayWork();
    if (entry->missionId >= 0) {
        // Has to come before the stage query below, which is not told the mission's id.
        CMissionCtrl::SetMission(entry->missionId);
        // The stage the mission plays on comes from its record, as a training entry's comes from the list.
        play.stageId = CMissionCtrl::GetInfoStageID(0);
    }
    if (IsFirstMission(entry->missionId)) {
        // The difficulty stored next is not the player's pick. The flag records that, and state 9
        // then starts the selector at 0 instead of reading the stored value back.
        play.difficultyFixed = 1;
        GetGameWork().difficulty = 1;
    } else {
        play.difficultyFixed = 0;
        GetGameWork().difficulty = static_cast<std::uint32_t>(m_work.difficulty);
    }
    m_work.state = 14;
}

void CMenuMissionQVX::MissionInput(std::uint32_t pressed, std::uint32_t moves) {
    // Input is ignored while the plates scroll, so a second move cannot overwrite the banks in the
    // middle of an animation.
    if (!m_pictureUi.IsIdle()) {
        return;
    }
    const MissionEntry* entry = Selected();
    if (m_work.infoDirty != 0 && entry != nullptr) {
        m_work.infoDirty = 0;
        SetMissionInfo(*entry, m_work.difficulty);
        RefreshHowTo();
    }
    const std::int32_t n = m_work.listCount;
    const std::int32_t cursor = m_work.missionCursor;
    // The pointer areas map onto the pad's buttons.
    if (IsPointerClicked(kAreaCentre)) {
        pressed |= Vyxlib::kPadCross;
    }
    // With two missions only one neighbour is on screen, so the area above works from the second
    // mission and the area below from the first. With three, the checks on the cursor further down
    // stop a move past either end.
    if ((n > 2 || (n == 2 && cursor == 1)) && IsPointerClicked(kAreaUp)) {
        moves |= Vyxlib::kPadUp;
    }
    if ((n > 2 || (n == 2 && cursor == 0)) && IsPointerClicked(kAreaDown)) {
        moves |= Vyxlib::kPadDown;
    }
    if (IsPointerClicked(kAreaPrevChara)) {
        pressed |= Vyxlib::kPadL1;
    }
    if (IsPointerClicked(kAreaNextChara)) {
        pressed |= Vyxlib::kPadR1;
    }
    // For missions without a choice of difficulty the pointer area does nothing, whereas the
    // square button on the pad gives the error sound.
    if (entry != nullptr && !IsFirstMission(entry->missionId) && !IsTrainingId(entry->missionId) &&
        IsPointerClicked(kAreaDifficulty)) {
        pressed |= Vyxlib::kPadSquare;
    }
    if (Vyxlib::IsMouseMiddleClicked()) {
        pressed |= Vyxlib::kPadTriangle;
    }
    // With nothing to select, going back is the one action left.
    if (n <= 0 || entry == nullptr) {
        if ((pressed & Vyxlib::kPadCircle) != 0) {
            RequestUiSe(kUiSeCancel);
            m_work.state = 12;
        }
        return;
    }
    // Shorter lists are shown without repeats, so they have a real top and bottom and do not wrap.
    const bool wraps = n >= 4;
    // One action is handled per frame, and directions come before buttons: cross pressed together
    // with down only moves the cursor.
    if ((moves & Vyxlib::kPadUp) != 0) {
        if (cursor > 0 || wraps) {
            MoveCursor((cursor + n - 1) % n, true);
        }
    } else if ((moves & Vyxlib::kPadDown) != 0) {
        if (cursor < n - 1 || wraps) {
            MoveCursor((cursor + 1) % n, false);
        }
    } else if ((moves & Vyxlib::kPadLeft) != 0) {
        if (n > 3) {
            JumpChapter(false);
        }
    } else if ((moves & Vyxlib::kPadRight) != 0) {
        if (n > 3) {
            JumpChapter(true);
        }
    } else if ((pressed & Vyxlib::kPadL1) != 0) {
        ChangeChara(false);
    } else if ((pressed & Vyxlib::kPadR1) != 0) {
        ChangeChara(true);
    } else if ((pressed & Vyxlib::kPadCross) != 0) {
        // Replaces the value SetMissionInfo left. Cross starts with the story, while triangle asks
        // to skip it.
        m_work.skipStory = 0;
        StartCheck();
    } else if ((pressed & Vyxlib::kPadCircle) != 0) {
        RequestUiSe(kUiSeCancel);
        m_work.state = 12;
    } else if ((pressed & Vyxlib::kPadTriangle) != 0) {
        if ((entry->flags & kMissionListed) != 0 && entry->IsUnlocked() && entry->kind != 5) {
            m_work.skipStory = 1;
            StartCheck();
        } else {
            RequestUiSe(kUiSeError);
        }
    } else if ((pressed & Vyxlib::kPadSquare) != 0) {
        if (IsFirstMission(entry->missionId) || entry->kind == 5) {
            RequestUiSe(kUiSeError);
            return;
        }
        // Cycles 0, 1, 2 and back to 0. The medal is updated directly, and a locked mission keeps
        // its empty one.
        m_work.difficulty = (m_work.difficulty + 1) % 3;
        m_infoUi.SetDifficulty(m_work.difficulty);
        if (entry->IsUnlocked()) {
            const auto d = static_cast<std::size_t>(m_work.difficulty);
            m_infoUi.SetRankMedal(entry->rank[d], m_work.difficulty, entry->clearedByAny[d] != 0);
        }
        RequestUiSe(kUiSeCursor);
    } else if ((pressed & Vyxlib::kPadStart) != 0) {
        // Flips the style byte between 0 and 1 for characters that have one. For the others just
        // the sound and the help text refresh happen.
        if (CGameCom::HasCharaStyleByte(m_work.chara)) {
            CGameCom::SetCharaStyleByte(m_work.chara, CGameCom::GetCharaStyleByte(m_work.chara) != 0 ? 0 : 1);
        }
        RequestUiSe(kUiSeCursor);
        RefreshHowTo();
    }
}

// --- states ---

std::int32_t CMenuMissionQVX::SchoolCondition() const {
    // Schools 0 and 1 need their first mission, 1 or 42, to be cleared before the mission tutorial
    // appears. The other schools have no such condition.
    switch (m_work.school) {
    case 0:
        return CGameCom::IsUnlock(kClearedBase + 1) ? 1 : 0;
    case 1:
        return CGameCom::IsUnlock(kClearedBase + 42) ? 1 : 0;
    default:
        return 1;
    }
}

// Opens at most one tutorial per call and sets its bit at once, so each is shown a single time.
// State 4 waits for it to close, and with nothing left to show the screen goes straight to chapter
// input.
void CMenuMissionQVX::OpenTutorials() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (!CGameCom::IsUnlock(kTutorialListBit)) {
        CGameCom::SetUnlock(kTutorialListBit, true);
        ui.OpenTutorial(0, 0);
        m_work.state = 4;
    } else if (!CGameCom::IsUnlock(kTutorialMissionBit) && SchoolCondition() != 0) {
        CGameCom::SetUnlock(kTutorialMissionBit, true);
        ui.OpenTutorial(2, 0);
        m_work.state = 4;
    } else {
        m_work.state = 5;
    }
}

// Runs when the player confirms a start, not when a mission is cleared. Difficulties 0, 1 and 2
// lead to ids 31, 32 and 33.
void CMenuMissionQVX::UnlockStartAchievements(std::int32_t missionId) {
    if (IsFirstMission(missionId)) {
        return;
    }
    const std::int32_t difficulty =
        GetPlayWork().difficultyFixed != 0 ? 0 : static_cast<std::int32_t>(GetGameWork().difficulty);
    if (difficulty == 0) {
        UnlockTrophyChecked(31);
        return;
    }
    const std::int32_t id = difficulty == 1 ? 32 : difficulty == 2 ? 33 : -1;
    // Readiness is tested before the bit is set. Otherwise a start made too early would mark the
    // achievement as done and it would never be requested again.
    if (id >= 0 && IsAchievementReady() && !CGameCom::IsUnlock(kTrophyUnlockBase + id)) {
        CGameCom::SetUnlock(kTrophyUnlockBase + id, true);
        (void)UnlockAchievement(id);
    }
}

// Runs one state per frame and returns 1 once the screen is finished, in state 8 or 26. By then
// m_command holds what comes next.
std::int32_t CMenuMissionQVX::Update() {
    const float f = BootScreen::FrameFactor();
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    const Vyxlib::CPad pad(0);
    const Vyxlib::CAnalogPad stick(0);
    // Combines new presses and repeats of the pad and the stick, so a held direction keeps
    // scrolling. Buttons are read from m_pressed alone, so a held cross does not confirm again and
    // again.
    const std::uint32_t moves = pad.m_pressed | pad.m_repeat | stick.GetDirPressed(0) | stick.GetDirRepeat(0);
    std::int32_t answer = -1;
    std::int32_t result = 0;
    switch (m_work.state) {
    case 0:
        CLoadManager::RequestLoad(kPictureFile, kLoadCategory);
        CLoadManager::RequestLoad(kLayoutFile, kLoadCategory);
        ShowLoading(true);
        m_work.state = 1;
        break;
    case 1:
        // The layouts are set up from the requested file, so this waits until loading has ended.
        if (!CLoadManager::IsLoadEnd()) {
            break;
        }
        m_chapterUi.SetUp(kChapterLayout, kModelPack, kLayoutFile, false);
        m_pictureUi.SetUp(kPictureLayout, kModelPack, kLayoutFile, false);
        m_infoUi.SetUp(kInfoLayout, kModelPack, kLayoutFile, false);
        m_work.state = 2;
        break;
    case 2:
        BuildMissionBooks();
        // Depends on the books built on the line before, and it also sets m_work.school and
        // chapterIds, which SetChapters uses below.
        SetupChapterList(GetGameWork().school);
        ShowLoading(false);
        ui.OpenHowTo(Text(0, kTextChapterHowTo));
        m_chapterUi.SetChapters(m_work.school, m_work.chapterIds.data());
        m_chapterUi.Open();
        SetMenuBlur(true);
        platform::os::DebugPrint("CMenuMissionQVX: school %d, %d chapters\n", m_work.school, m_work.chapterCount);
        m_work.state = 3;
        break;
    case 3:
        // Row selection and tutorials wait until the opening animation has finished.
        if (m_chapterUi.IsState(kUiWaiting)) {
            m_chapterUi.SelectRow(m_work.chapterCursor);
            OpenTutorials();
        }
        break;
    case 4:
        if (!ui.IsTutorialClosed()) {
            break;
        }
        // Schools 2 and 3 get the mission tutorial directly after the list tutorial. Its bit is
        // now set, so the next time a tutorial closes the state moves on to 5.
        if ((m_work.school == 2 || m_work.school == 3) && !CGameCom::IsUnlock(kTutorialMissionBit)) {
            CGameCom::SetUnlock(kTutorialMissionBit, true);
            ui.OpenTutorial(2, 0);
        } else {
            m_work.state = 5;
        }
        break;
    case 5:
        ChapterInput(pad.m_pressed, moves);
        break;
    case 6:
        m_chapterUi.Close();
        CloseCommonWidget(kComUiHowTo1);
        SetMenuBlur(false);
        m_work.state = 7;
        break;
    case 7:
        if (m_chapterUi.IsState(kUiHidden)) {
            // Stops updating and drawing the layouts for the short wait that follows.
            m_uiLive = 0;
            m_work.timer = 0.0f;
            m_work.state = 8;
        }
        break;
    case 8:
        m_work.timer += f;
        // The timer grows by the frame factor, so at a factor of 1 the wait lasts eleven frames.
        if (m_work.timer > 10.0f) {
            m_target = m_prevScene;
            m_command = MENU_COMMAND_CHANGE;
            result = 1;
        }
        break;
    case 9: {
        PlayWork& play = GetPlayWork();
        const auto last = static_cast<std::int32_t>(GetGameWork().difficulty);
        // Proposes the difficulty last used, but falls back to 0 if that was a fixed one or lies
        // outside 0 to 2.
        m_work.difficulty = play.difficultyFixed != 0 || last < 0 || last > 2 ? 0 : last;
        const std::int32_t id = m_work.chapterIds[static_cast<std::size_t>(m_work.chapterCursor)];
        // The calls below build on each other: the list comes first, then the slots and cursor
        // taken from it, then the panel and plates that show them.
        SetupMissionList(m_work.school, id, m_work.chapterCursor);
        m_pictureUi.ResetAllAnim();
        SetupVisibleMissions(-1);
        m_work.chara = GetGameWork().currentChara;
        m_infoUi.SetCharacter(m_work.chara);
        if (const MissionEntry* entry = Selected(); entry != nullptr) {
            SetMissionInfo(*entry, m_work.difficulty);
        }
        SetMissionPictures(0);
        // Both banks start with the same plates, so bank 1 holds nothing left over from an earlier
        // chapter.
        SetMissionPictures(1);
        ShortListVisibility(m_work.listCount, m_work.missionCursor, m_carouselShown.data());
        for (std::int32_t s = 0; s < kVisible; ++s) {
            // Hides the slots in which a short list would repeat its missions.
            if (m_carouselShown[static_cast<std::size_t>(s)] == 0) {
                m_pictureUi.HidePlate(s);
            }
        }
        m_pictureUi.Open();
        m_infoUi.Open();
        RefreshHowTo();
        platform::os::DebugPrint("CMenuMissionQVX: chapter %d, %d missions, cursor on mission %d\n", id,
                                 m_work.listCount, Selected() != nullptr ? Selected()->missionId : -1);
        m_work.state = 10;
        break;
    }
    case 10:
        if (m_pictureUi.IsState(kUiWaiting)) {
            m_work.state = 11;
        }
        break;
    case 11:
        MissionInput(pad.m_pressed, moves);
        break;
    case 12:
        m_pictureUi.Close();
        m_infoUi.Close();
        m_work.state = 13;
        break;
    case 13:
        // Both layouts must be hidden before chapter input resumes, because state 9 resets and
        // reopens them.
        if (m_pictureUi.IsState(kUiHidden) && m_infoUi.IsState(kUiHidden)) {
            ui.SetHowTo(Text(0, kTextChapterHowTo));
            m_work.state = 5;
        }
        break;
    case 14: {
        // The character picked in the carousel becomes the game's current one before the question,
        // so it stays set even if the player declines.
        GetGameWork().currentChara = m_work.chara;
        const MissionEntry* entry = Selected();
        std::int32_t count = 0;
        const MissionInfo* info = entry != nullptr ? CMissionCtrl::GetInfo(0, entry->missionId, &count) : nullptr;
        // True when the mission names a character of its own other than the selected one. A
        // negative id names none.
        const bool forced = info != nullptr && count > 0 && info->chara[0] >= 0 && info->chara[0] != m_work.chara;
        const bool cleared = entry != nullptr && CMissionCtrl::IsMissionClear(entry->missionId);
        // The skip question takes precedence over the forced character notice, and it needs a
        // mission that has been cleared. Triangle on an uncleared mission gets one of the other
        // two texts.
        AskQuestion(m_work.skipStory != 0 && cleared ? Text(1, kTextSkipStory)
                    : forced                         ? Text(0, kTextForcedChara)
                                                     : Text(0, kTextStartQuestion));
        m_work.state = 15;
        break;
    }
    case 15:
        if (!AnswerOf(answer)) {
            break;
        }
        if (answer != 0) {
            m_work.state = 16;
            break;
        }
        if (const MissionEntry* entry = Selected(); entry != nullptr) {
            CMissionCtrl::SetMissionChara();
            CGameCom::SetupPlayParty();
            // The skip choice is handed on just for a mission that was cleared before.
            if (CMissionCtrl::IsMissionClear(entry->missionId)) {
                GetPlayWork().skipStory = static_cast<std::uint8_t>(m_work.skipStory);
            }
            m_command = MENU_COMMAND_MISSION;
            PlayMenuVoice(m_work.chara, kVoiceMissionStart);
            UnlockStartAchievements(entry->missionId);
            platform::os::DebugPrint("CMenuMissionQVX: mission %d, character %d, difficulty %d\n",
                                     entry->missionId, m_work.chara, m_work.difficulty);
        }
        m_work.state = 22;
        break;
    case 16:
    case 19:
        if (IsMessageClosed()) {
            m_work.state = 11;
        }
        break;
    case 17: {
        GetGameWork().currentChara = m_work.chara;
        PlayWork& play = GetPlayWork();
        // Training needs no mission record, since StartCheck already took the stage from the
        // entry.
        play.stageId = m_work.trainingStage;
        AskQuestion(Text(0, kTextStartQuestion));
        m_work.state = 18;
        break;
    }
    case 18:
        if (!AnswerOf(answer)) {
            break;
        }
        if (answer != 0) {
            m_work.state = 19;
            break;
        }
        m_command = MENU_COMMAND_TRAINING;
        PlayMenuVoice(m_work.chara, kVoiceTrainingStart);
        UnlockTrophyChecked(34);
        m_work.state = 22;
        break;
    case 22:
        // Waits for the start voice to finish, so that the loading voice does not talk over it.
        if (IsMessageClosed() && !CDefSound::IsPlayVoice()) {
            ui.StartLoading();
            PlayMenuVoice(GetGameWork().sysVoiceChara, kVoiceLoading);
            GetPlayWork().eventFlags[0] |= 1u;
            m_work.state = 23;
        }
        break;
    case 23:
        if (!CDefSound::IsPlayVoice()) {
            m_work.state = 25;
        }
        break;
    case 25:
        // The layouts and the 3D scene stay on until the loading transition reports ready, so the
        // picture does not vanish early.
        if (ui.IsFusumaReady()) {
            m_uiLive = 0;
            m_show3D = 0;
            m_work.timer = 0.0f;
            m_work.state = 26;
        }
        break;
    case 26:
        m_work.timer += f;
        if (m_work.timer > 10.0f) {
            // m_command was set in state 15 or 18, when the player confirmed.
            result = 1;
        }
        break;
    default:
        break;
    }
    // Comes after the switch, so a layout opened or closed by a state is already updated in the
    // same frame, and one switched off there is skipped.
    if (m_uiLive != 0) {
        m_chapterUi.Update(f);
        m_pictureUi.Update(f);
        m_infoUi.Update(f);
    }
    UpdateBeach();
    return result;
}

void CMenuMissionQVX::MainSync() {
    // The layouts are set up in state 1's Update: drawn only after it.
    const bool shown = m_uiLive != 0 && m_work.state > 1;
    if (shown) {
        m_chapterUi.UpdateLayout();
        m_pictureUi.UpdateLayout();
        m_infoUi.UpdateLayout();
    }
    // Draw2D reads this value instead of m_uiLive, so it draws nothing that was not refreshed here
    // first.
    m_drawUiLive = shown ? 1 : 0;
    // The cast gives null when no scene is set or when it is of another type, and the call is then
    // skipped.
    if (auto* beach = dynamic_cast<CMenuBeachQVX*>(GetBeachScene()); beach != nullptr) {
        beach->HostMainSync();
    }
}

void CMenuMissionQVX::Draw2D() {
    Vyxlib::CImmediateRenderDevice device;
    // Drawn first so that it lies beneath the layouts, and drawn whether or not they are live.
    DrawMenuBlur(0, &device);
    if (m_drawUiLive != 0) {
        m_chapterUi.Draw();
        m_pictureUi.Draw();
        m_infoUi.Draw();
    }
}
