/*
 * Plays the talk lines of an action stage: subtitles in the HUD's talk window, voice cues, and two
 * sound volumes lowered meanwhile. An Init call binds a subtitle table and a talk set,
 * RequestResource loads the speakers' files, and Activate picks one group of lines. Update then
 * first settles pauses for cut-ins and menus and afterwards advances a small step machine that
 * fades down, plays line after line and fades back up. The bound tables are pointers into loaded
 * files, so those files must stay loaded while a talk is in use.
 */
#include "Game/Sound/ActTalkManager.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/ActionHud.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/kit/Sound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>

namespace {

using CriLib::CSound;
using platform::os::DebugPrint;

constexpr std::int32_t kVoicePlayer = 1;
constexpr std::int32_t kSpeakerCategory = 7;
// One level holds three 16-byte group entries, one per talk type; five levels make up the 240-byte
// head of a talk set.
constexpr std::uint64_t kGroupBlockBytes = 3 * 16;
constexpr std::uint64_t kTalkSetHead = 5 * kGroupBlockBytes;
// A line starts with its 16-byte name, and its speaker number follows at byte 16.
constexpr std::uint64_t kLineBytes = 32;
// A subtitle record keeps its number at byte 8, its text offset at byte 12 and its cue name from
// byte 32.
constexpr std::uint64_t kSubtitleRecordBytes = 48;
constexpr std::size_t kLineNameBytes = 16;
constexpr std::size_t kCueNameBytes = 16;
// Indexed by m_mode: 0 for character and mission talks, 1 and 2 for the two modes.
constexpr std::uint32_t kSubtitleSubs[3] = {6, 7, 8};

// Copies the bytes instead of casting the pointer, so the file data needs no alignment.
std::uint32_t Word(const std::uint8_t* at) {
    std::uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

// Sub-section `sub` of a talk file, null (with a log line) when the file, its block or the entry is
// missing.
const std::uint8_t* SubSection(std::uint32_t file, std::int32_t sub, std::uint64_t* size) {
    // The caller's size is written only on success; on a null return it keeps its old value.
    std::uint64_t fileSize = 0;
    void* block = CResManager::GetData(file, &fileSize);
    if (block == nullptr) {
        DebugPrint("CActTalkManager: file %u is not loaded\n", file);
        return nullptr;
    }
    if (!Vyxlib::IsBinBlockValid(block, fileSize)) {
        DebugPrint("CActTalkManager: file %u is not a sectioned block\n", file);
        return nullptr;
    }
    void* list = Vyxlib::GetBinBlock(block, 0);
    // The index is checked against the list's own count, so a sub-section number worked out from a
    // key or mission kind may be out of range.
    if (list == nullptr || sub < 0 || sub >= Vyxlib::GetBinListCount(list)) {
        DebugPrint("CActTalkManager: file %u has no sub-section %d\n", file, sub);
        return nullptr;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(Vyxlib::GetBinListEntry(list, sub));
    if (bytes == nullptr) {
        DebugPrint("CActTalkManager: file %u sub-section %d is empty\n", file, sub);
        return nullptr;
    }
    *size = Vyxlib::GetBinListEntrySize(list, sub);
    return bytes;
}

// Decimal digits of a name; -1 when one is not a digit.
std::int32_t Digits(const char* name, std::size_t from, std::size_t count) {
    std::int32_t value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return -1;
        }
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

// The length of a UTF-8 text cut to `limit` bytes without splitting a character.
std::size_t CutAt(const char* text, std::size_t length, std::size_t limit) {
    if (length <= limit) {
        return length;
    }
    // Steps back while the first byte left out is a UTF-8 continuation byte. With bytes 61 62 63
    // C3 A9 and a limit of 4, byte 4 is A9, so the cut moves to 3 and the two-byte character is
    // dropped whole.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

} // namespace

// Static, so Reset does not touch it; it has to be lowered separately through SetActive.
std::atomic<std::uint8_t> CActTalkManager::s_talkActive{0};

// Missions 111 to 120 use bank 81, those from 121 use 82, and lower numbers use 117.
std::int32_t CActTalkManager::TalkBankOf(std::int32_t mission) {
    if (mission >= 111 && mission <= 120) {
        return 81;
    }
    return mission >= 121 ? 82 : 117;
}

// Splits at the first two newlines and records their byte offsets in the whole text. "ab\ncd"
// gives the pieces "ab" and "cd", one break at 2, and returns 2. The caller provides room for
// three pieces and two breaks.
std::int32_t CActTalkManager::SplitSubtitle(const char* text, char (*pieces)[kPieceBytes + 1],
                                            std::int32_t* breaks, std::int32_t* breakCount) {
    const std::size_t length = std::strlen(text);
    std::size_t start = 0;
    std::int32_t count = 0;
    *breakCount = 0;
    while (count < 3) {
        // The third piece does not look for a newline, so it takes all the remaining text, later
        // newlines included.
        const char* newline = count < 2 ? std::strchr(text + start, '\n') : nullptr;
        const std::size_t end = newline != nullptr ? static_cast<std::size_t>(newline - text) : length;
        // Shortening a piece does not move the break, which stays at the newline's real offset.
        const std::size_t n = CutAt(text + start, end - start, kPieceBytes);
        std::memcpy(pieces[count], text + start, n);
        pieces[count][n] = '\0';
        ++count;
        if (newline == nullptr) {
            break;
        }
        breaks[(*breakCount)++] = static_cast<std::int32_t>(end);
        start = end + 1;
    }
    return count;
}

void CActTalkManager::Reset() {
    *this = CActTalkManager{};
}

bool CActTalkManager::BindSubtitles(std::int32_t sub) {
    // Cleared first, so a failed bind leaves no table instead of the previous one.
    m_subtitles = Subtitles{};
    std::uint64_t size = 0;
    const std::uint8_t* table = SubSection(kSubtitleFile, sub, &size);
    if (table == nullptr) {
        return false;
    }
    if (size < 8) {
        DebugPrint("CActTalkManager: file %u sub-section %d holds no subtitle header\n", kSubtitleFile, sub);
        return false;
    }
    const std::uint32_t groups = Word(table + 4);
    // Dividing the remaining bytes avoids an overflow in the multiplication. A 40-byte table has
    // room for (40 - 8) / 8 = 4 group entries.
    if (groups > (size - 8) / 8) {
        DebugPrint("CActTalkManager: file %u sub-section %d names %u groups past its %llu bytes\n",
                   kSubtitleFile, sub, groups, static_cast<unsigned long long>(size));
        return false;
    }
    m_subtitles = {table, size, groups, kSubtitleFile, sub};
    return true;
}

// Drops the old set and its groups before looking up the new one, so after a failure Activate
// finds no set and refuses.
bool CActTalkManager::BindTalkSet(std::uint32_t file, std::int32_t sub, std::int32_t level) {
    m_set = nullptr;
    m_setSize = 0;
    for (Group& g : m_groups) {
        g = Group{};
    }
    std::uint64_t size = 0;
    const std::uint8_t* set = SubSection(file, sub, &size);
    if (set == nullptr) {
        return false;
    }
    // BindLevel reads group entries without checking each one, which relies on the whole head
    // being present.
    if (size < kTalkSetHead) {
        DebugPrint("CActTalkManager: file %u sub-section %d is a talk set of %llu bytes\n", file, sub,
                   static_cast<unsigned long long>(size));
        return false;
    }
    m_set = set;
    m_setSize = size;
    m_setFile = file;
    m_setSub = sub;
    BindLevel(level);
    return true;
}

// Limits the level to 0..4 and binds its three groups. A group whose lines do not fit stays empty
// while the others still bind.
void CActTalkManager::BindLevel(std::int32_t level) {
    m_level = std::clamp(level, 0, 4);
    for (std::int32_t type = 0; type < 3; ++type) {
        Group& group = m_groups[type];
        group = Group{};
        if (m_set == nullptr) {
            continue;
        }
        // Level 2, type 1 lies at 2 * 48 + 16 = 112 bytes into the set.
        const std::uint8_t* at = m_set + static_cast<std::uint64_t>(m_level) * kGroupBlockBytes + 16u * type;
        const std::uint64_t offset = Word(at);
        const std::uint64_t count = Word(at + 4);
        // The offset is tested first, so the unsigned subtraction cannot wrap around.
        if (offset > m_setSize || count > (m_setSize - offset) / kLineBytes) {
            DebugPrint(
                "CActTalkManager: file %u sub-section %d level %d type %d: %llu lines at %llu pass the set\n",
                m_setFile, m_setSub, m_level, type, static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(offset));
            continue;
        }
        group = {m_set + offset, static_cast<std::uint32_t>(count)};
    }
}

// Binds the talk set of one character. Its position in the key list of sub-section 2 selects the
// set: position 4 means sub-section 7.
void CActTalkManager::Init(std::int32_t chara, bool restart, const void* owner) {
    m_owner = owner;
    m_bank = TalkBankOf(sMsnWrk.missionId[0]);
    m_mode = 0;
    m_missionKind = -1;
    BindSubtitles(static_cast<std::int32_t>(kSubtitleSubs[0]));
    std::uint64_t size = 0;
    const std::uint8_t* keys = SubSection(kTalkSetFile, 2, &size);
    // A list that is not made of whole 4-byte keys is ignored, which ends the same way as an
    // unknown character.
    if (keys != nullptr && size % 4 != 0) {
        DebugPrint("CActTalkManager: file %u sub-section 2 holds a key list of %llu bytes\n", kTalkSetFile,
                   static_cast<unsigned long long>(size));
        keys = nullptr;
    }
    std::int32_t key = -1;
    for (std::uint64_t i = 0; keys != nullptr && i < size / 4; ++i) {
        if (static_cast<std::int32_t>(Word(keys + 4 * i)) == chara) {
            // The search goes on after a match, so the last of several equal keys wins.
            key = static_cast<std::int32_t>(i);
        }
    }
    if (key < 0) {
        // For an unknown character the set-up flag is not raised here, though the owner, bank,
        // mode and subtitles have already changed.
        return;
    }
    // Each call without restart moves one level up and stays at the last: 0, 1, 2, 3, 4, 4.
    m_level = restart ? 0 : std::min(m_level + 1, 4);
    BindTalkSet(kTalkSetFile, 3 + key, m_level);
    m_flags = (m_flags | kFlagSetUp) & ~kFlagModeUsed;
}

void CActTalkManager::InitMission(std::int32_t kind, std::int32_t level, const void* owner) {
    if (kind < 0 || kind > 26) {
        return;
    }
    m_owner = owner;
    m_bank = TalkBankOf(sMsnWrk.missionId[0]);
    m_mode = 0;
    m_missionKind = kind;
    BindSubtitles(static_cast<std::int32_t>(kSubtitleSubs[0]));
    BindTalkSet(kTalkSetFile, 2 + kind, level);
    // Clearing kFlagModeUsed here allows one more activation should a mode talk follow.
    m_flags = (m_flags | kFlagSetUp) & ~kFlagModeUsed;
}

// Binds one of the two mode talks, which have their own files and use level 0.
void CActTalkManager::InitMode(std::int32_t mode, std::int32_t key, const void* owner) {
    if (mode != 1 && mode != 2) {
        return;
    }
    m_owner = owner;
    m_bank = TalkBankOf(sMsnWrk.missionId[0]);
    m_mode = mode;
    m_missionKind = -1;
    BindSubtitles(static_cast<std::int32_t>(kSubtitleSubs[mode]));
    // A negative key changes the subtitles and mode but leaves the bound talk set alone.
    if (key >= 0) {
        BindTalkSet(mode == 1 ? kModeTalkFile1 : kModeTalkFile2, 2 + key, 0);
    }
    m_flags = (m_flags | kFlagSetUp) & ~kFlagModeUsed;
}

// Collects up to five different speakers from the bound groups and requests their files. The list
// restarts from zero, so call ReleaseResource before asking again, or the earlier files are no
// longer tracked.
void CActTalkManager::RequestResource() {
    m_speakerCount = 0;
    // Activate always plays group 0 in a mode talk, so the other groups' speakers are not needed.
    const std::int32_t types = m_mode != 0 ? 1 : 3;
    for (std::int32_t type = 0; type < types; ++type) {
        const Group& group = m_groups[type];
        for (std::uint32_t i = 0; i < group.count; ++i) {
            const auto speaker = static_cast<std::int32_t>(Word(group.lines + i * kLineBytes + 16));
            // Checked before use because the number is added to a file id below.
            if (speaker < 0 || speaker >= kSpeakerCount) {
                DebugPrint(
                    "CActTalkManager::RequestResource: speaker %d of file %u sub-section %d is skipped\n",
                    speaker, m_setFile, m_setSub);
                continue;
            }
            if (std::find(m_speakers, m_speakers + m_speakerCount, speaker) != m_speakers + m_speakerCount) {
                continue;
            }
            if (m_speakerCount == 5) {
                DebugPrint("CActTalkManager::RequestResource: a sixth speaker %d is skipped\n", speaker);
                continue;
            }
            m_speakers[m_speakerCount++] = speaker;
        }
    }
    for (std::int32_t i = 0; i < m_speakerCount; ++i) {
        CLoadManager::RequestLoad(kSpeakerFileBase + static_cast<std::uint32_t>(m_speakers[i]),
                                  kSpeakerCategory);
    }
}

void CActTalkManager::ReleaseResource() {
    for (std::int32_t i = 0; i < m_speakerCount; ++i) {
        CResManager::FreeData(kSpeakerFileBase + static_cast<std::uint32_t>(m_speakers[i]));
    }
    // With the count at zero, a second call frees nothing twice.
    m_speakerCount = 0;
}

bool CActTalkManager::HasTalk() const {
    // Group 0 is not consulted; types 1 and 2 must both have lines.
    return m_set != nullptr && m_groups[1].count > 0 && m_groups[2].count > 0;
}

void CActTalkManager::SetHalted(bool halted) {
    // Halting stops only the step machine in Update; pause handling keeps running, and volumes and
    // voice are left as they are.
    m_flags = halted ? (m_flags | kFlagHalted) : (m_flags & ~kFlagHalted);
}

void CActTalkManager::SetActive(bool on) {
    s_talkActive.store(on ? 1 : 0, std::memory_order_release);
}

// Reads both option levels afresh. The fade step is a thirtieth of the saved level, so 0.9 moves
// by 0.03 on each update, whatever the frame step.
void CActTalkManager::TakeOptionLevels(bool duckNow) {
    for (std::int32_t k = 0; k < 2; ++k) {
        m_saved[k] = CGameCom::GetVolumeScale(k);
        // Taking the smaller value keeps an option already below the duck level from being raised.
        m_current[k] = duckNow ? std::min(m_saved[k], kDuckLevel) : m_saved[k];
        m_volumeStep[k] = m_saved[k] / 30.0f;
    }
}

void CActTalkManager::ResetVolume() {
    TakeOptionLevels(false);
}

void CActTalkManager::ApplyVolumes() {
    for (std::int32_t k = 0; k < 2; ++k) {
        CGameCom::SetSoundVolume(k, m_current[k]);
    }
}

// Starts a talk of type 0 to 2 and reports whether it did. A running talk is not interrupted. An
// empty group is accepted and simply runs through steps 0, 1 and 7 to its end.
bool CActTalkManager::Activate(std::int32_t type) {
    if (IsTalking() || (m_flags & kFlagSetUp) == 0) {
        return false;
    }
    if (m_mode != 0) {
        // A mode talk plays once per Init call; types 0 and 1 both lead to group 0.
        if ((type != 0 && type != 1) || (m_flags & kFlagModeUsed) != 0) {
            return false;
        }
        type = 0;
    }
    if (m_set == nullptr || type < 0 || type > 2) {
        return false;
    }
    if (m_mode != 0) {
        // Marked only after the set and type checks, so a refused call does not use up the single
        // play.
        m_flags |= kFlagModeUsed;
    }
    m_type = type;
    m_lines = m_groups[type].lines;
    m_lineCount = static_cast<std::int32_t>(m_groups[type].count);
    m_lineIndex = 0;
    m_step = 0;
    TakeOptionLevels(false);
    m_flags |= kFlagTalking;
    m_pausedByCutin = false;
    m_pausedByMenu = false;
    SetActive(true);
    return true;
}

void CActTalkManager::StopLine() {
    if (m_handle >= 0) {
        CSound::StopHandle(m_handle);
    }
    // The step machine reads a negative handle as a line whose voice is over.
    m_handle = -1;
    m_soundId = -1;
}

// With keepClosing, a window already on its way out is left to finish instead of being closed
// again.
void CActTalkManager::CloseWindow(bool keepClosing) {
    IActionHud& hud = GetActionHud();
    if (!hud.IsTalkWindowActive()) {
        return;
    }
    if (keepClosing && hud.IsTalkWindowClosing()) {
        return;
    }
    hud.CloseTalkWindow();
}

// Puts the option levels back for the duration of the pause. m_current keeps the level the fade
// had reached, which ResumeDucked applies again.
void CActTalkManager::Pause() {
    if (!IsTalking()) {
        return;
    }
    for (std::int32_t k = 0; k < 2; ++k) {
        CGameCom::SetSoundVolume(k, m_saved[k]);
    }
    if (m_handle >= 0) {
        CSound::PauseHandle(m_handle);
    }
    m_flags |= kFlagPaused;
    SetActive(false);
}

void CActTalkManager::ResumeDucked(bool restart) {
    if (restart) {
        // Reads the options again and starts at the duck level at once, without a fade.
        TakeOptionLevels(true);
    }
    ApplyVolumes();
    if (m_handle >= 0) {
        CSound::ResumeHandle(m_handle);
    }
    m_flags &= ~kFlagPaused;
    // Both reasons are dropped together, so a single resume ends the pause whichever of them began
    // it.
    m_pausedByCutin = false;
    m_pausedByMenu = false;
    SetActive(true);
}

// Ends the talk at once but keeps the bound set, so Activate can start another; the step and line
// index are reset there.
void CActTalkManager::Stop(bool keepWindow) {
    m_flags &= ~(kFlagTalking | kFlagPaused);
    SetActive(false);
    // The talk's own bank: missions from 111 talk from banks 81 and 82.
    StopLine();
    CSound::StopByAcb(m_bank);
    CloseWindow(keepWindow);
}

void CActTalkManager::Exit() {
    // Read before Reset wipes the flags; m_bank and m_saved are likewise used up before that call.
    const bool talking = IsTalking();
    // The line stops before anything resumes it, and the active byte falls last.
    StopLine();
    if (talking) {
        CSound::StopByAcb(m_bank);
        // Done only for a running talk, because m_saved is filled when a talk is activated.
        for (std::int32_t k = 0; k < 2; ++k) {
            CGameCom::SetSoundVolume(k, m_saved[k]);
        }
    }
    Reset();
    SetActive(false);
}

bool IsCutinHoldingSound() {
    const CutinField* cutins = CutinField::GetActive();
    const std::int32_t cutin = cutins != nullptr ? cutins->GetShowingId() : -1;
    // Cut-ins 8, 9 and 10 let a talk go on; other non-negative ids hold it, and -1 means none is
    // showing.
    return cutin >= 0 && (cutin < 8 || cutin > 10);
}

// Pauses the talk for a cut-in or the pause menu and remembers which of them applies, so a pause
// is lifted only by the end of a reason noted here.
void CActTalkManager::PauseLogic() {
    const bool cutinRunning = IsCutinHoldingSound();
    IActionHud& hud = GetActionHud();
    const bool menuOpen = hud.IsPauseMenuOpen();
    if (cutinRunning) {
        if (!IsPaused()) {
            Pause();
        }
        // Also noted when the talk was already paused by the menu, so the two reasons can overlap.
        m_pausedByCutin = m_pausedByCutin || IsPaused();
    } else if (m_pausedByCutin && IsPaused() && !menuOpen) {
        // Not reached while the menu is open, so the end of a cut-in cannot start sound behind it.
        // The levels held before the pause are reused.
        ResumeDucked(false);
    }
    if (menuOpen) {
        if (!IsPaused()) {
            Pause();
        }
        m_pausedByMenu = m_pausedByMenu || IsPaused();
    } else if (m_pausedByMenu && IsPaused() && hud.IsTalkAllowed()) {
        // Rereading the options picks up a volume changed while the menu was open.
        ResumeDucked(true);
    }
    if (!hud.IsTalkAllowed() && m_handle >= 0) {
        // The talk itself goes on: StepLine meets the negative handle and moves past the line.
        StopLine();
    }
}

// Finds a line's text through the numbers in its name. Characters 2-3 give the group and 8-12 the
// record, so "ab07xxxx00012" means record 12 of group 7. The returned text and cue point into the
// subtitle file and are not copies.
const char* CActTalkManager::FindSubtitle(const std::uint8_t* line, const char** cue) const {
    *cue = nullptr;
    // One byte longer than the field and zero-filled, so a name that uses all 16 bytes still ends.
    char name[kLineNameBytes + 1] = {};
    std::memcpy(name, line, kLineNameBytes);
    const std::size_t length = std::strlen(name);
    const std::int32_t group = length >= 13 ? Digits(name, 2, 2) : -1;
    const std::int32_t number = length >= 13 ? Digits(name, 8, 5) : -1;
    const Subtitles& s = m_subtitles;
    if (group < 0 || number < 0) {
        DebugPrint("CActTalkManager: line \"%s\" of file %u sub-section %d names no group and record\n", name,
                   m_setFile, m_setSub);
        return nullptr;
    }
    if (s.table == nullptr) {
        DebugPrint("CActTalkManager: line \"%s\" has no subtitle table\n", name);
        return nullptr;
    }
    if (static_cast<std::uint32_t>(group) >= s.groupCount) {
        DebugPrint("CActTalkManager: line \"%s\": file %u sub-section %d has no group %d\n", name, s.file,
                   s.sub, group);
        return nullptr;
    }
    // Group entries follow the 8-byte header, each a record count and then an offset: group 7 is
    // at 8 + 8 * 7 = 64.
    const std::uint8_t* index = s.table + 8 + 8u * static_cast<std::uint32_t>(group);
    const std::uint64_t count = Word(index);
    const std::uint64_t offset = Word(index + 4);
    if (offset > s.size || count > (s.size - offset) / kSubtitleRecordBytes) {
        DebugPrint("CActTalkManager: file %u sub-section %d group %d: %llu records at %llu pass the table\n",
                   s.file, s.sub, group, static_cast<unsigned long long>(count),
                   static_cast<unsigned long long>(offset));
        return nullptr;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* record = s.table + offset + i * kSubtitleRecordBytes;
        if (Word(record + 8) != static_cast<std::uint32_t>(number)) {
            continue;
        }
        const std::uint64_t text = Word(record + 12);
        // Requires the terminator inside the table, so the later strlen and strchr calls cannot
        // run past it.
        if (text >= s.size || std::memchr(s.table + text, 0, s.size - text) == nullptr) {
            DebugPrint("CActTalkManager: file %u sub-section %d record %d: its text passes the table\n",
                       s.file, s.sub, number);
            return nullptr;
        }
        const auto* cueName = reinterpret_cast<const char*>(record + 32);
        // A cue name without an end costs the line its voice only; the text is still returned.
        if (std::memchr(cueName, 0, kCueNameBytes) == nullptr) {
            DebugPrint("CActTalkManager: file %u sub-section %d record %d: its cue name has no end\n", s.file,
                       s.sub, number);
        } else if (cueName[0] != '\0') {
            *cue = cueName;
        }
        return reinterpret_cast<const char*>(s.table + text);
    }
    DebugPrint("CActTalkManager: line \"%s\": file %u sub-section %d has no record %d\n", name, s.file, s.sub,
               number);
    return nullptr;
}

// Prepares the line at m_lineIndex, which step 1 has checked against m_lineCount: text, pieces,
// voice and the times at which the text changes.
void CActTalkManager::StartLine() {
    const std::uint8_t* line = m_lines + static_cast<std::uint64_t>(m_lineIndex) * kLineBytes;
    m_speaker = static_cast<std::int32_t>(Word(line + 16));
    const char* cue = nullptr;
    const char* text = FindSubtitle(line, &cue);
    m_hasVoice = false;
    m_soundId = -1;
    m_handle = -1;
    m_pieceCount = 0;
    m_breakCount = -1;
    if (text == nullptr) {
        // No subtitle: the line holds its place for 30 frame units.
        m_pieces[0][0] = '\0';
        m_timer = 0.0f;
        // Skips ShowLine, so no text is set; step 4 waits out kNoVoiceTime and moves on.
        m_step = 4;
        return;
    }
    std::int32_t breaks[2] = {};
    std::int32_t breakCount = 0;
    m_pieceCount = SplitSubtitle(text, m_pieces, breaks, &breakCount);
    const std::size_t length = std::strlen(text);
    m_breakCount = breakCount;
    const std::int32_t cueId = cue != nullptr ? CSound::GetCueIdInAcb(m_bank, cue) : -1;
    if (cueId >= 0) {
        // The bank fills the upper 16 bits and the cue the lower: bank 81 with cue 5 gives
        // 0x510005.
        m_soundId = (m_bank << 16) | cueId;
        m_handle = CSound::Play(m_soundId, 0.0f, 1.0f, 1.0f, 0, kVoicePlayer, -1);
    }
    m_hasVoice = m_handle >= 0;
    const std::int32_t cueLength = m_hasVoice ? CSound::GetCueLength(m_soundId) : 0;
    m_lineTime = 0.0f;
    if (m_hasVoice && cueLength <= 0) {
        DebugPrint(
            "CActTalkManager: cue \"%s\" of bank %d has no length; its line stops after %d frame units\n",
            cue, m_bank, 30 * m_pieceCount);
        // Without a known length the line runs on m_timer, one kNoVoiceTime for each piece. A
        // positive m_lineTime is what tells step 4 to use that clock.
        m_lineTime = kNoVoiceTime * static_cast<float>(m_pieceCount);
    }
    for (std::int32_t i = 0; i < breakCount; ++i) {
        // Spreads the breaks over the voice by byte position: a newline at byte 10 of 40 in a 4000
        // ms cue falls at 1000 ms. With no length they come at multiples of kNoVoiceTime, in the
        // units of m_timer.
        m_breaks[i] =
            cueLength > 0 && length > 0
                ? static_cast<float>(cueLength) * static_cast<float>(breaks[i]) / static_cast<float>(length)
                : kNoVoiceTime * static_cast<float>(i + 1);
    }
    // Only a voiced line has to wait for its sound to become ready.
    m_step = m_hasVoice ? 2 : 3;
}

// Shows the first piece and lets the voice run in the same update, so text and sound begin
// together.
void CActTalkManager::ShowLine() {
    GetActionHud().SetTalkSpeaker(m_speaker, m_pieces[0]);
    m_piece = 0;
    if (m_handle >= 0) {
        CSound::ResumeHandle(m_handle);
    }
    m_timer = 0.0f;
    m_step = 4;
}

// Performs one step per call: 0 fades down, 1 picks a line, 2 waits for the voice, 3 shows it, 4
// plays it, 5 lingers, 6 waits for the window, 7 fades up and ends.
void CActTalkManager::StepLine(float frameStep) {
    IActionHud& hud = GetActionHud();
    switch (m_step) {
    case 0: {
        // With no lines to play the fade is skipped and the volumes stay where they are.
        if (m_lineIndex >= m_lineCount) {
            m_step = 1;
            break;
        }
        bool changed = false;
        for (std::int32_t k = 0; k < 2; ++k) {
            if (m_current[k] > kDuckLevel) {
                const float next = m_current[k] - m_volumeStep[k];
                // Snaps to the exact duck level when close, so rounding cannot add a further tiny
                // step.
                m_current[k] = next < kDuckLevel + 1e-4f ? kDuckLevel : next;
                CGameCom::SetSoundVolume(k, m_current[k]);
                changed = true;
            }
        }
        // Goes on only after an update in which neither volume moved.
        if (!changed) {
            m_step = 1;
        }
        break;
    }
    case 1:
        if (m_lineIndex >= m_lineCount) {
            m_step = 7;
        } else {
            StartLine();
        }
        break;
    case 2:
        // A handle that died before becoming ready also passes, so the talk cannot get stuck here.
        if (m_handle < 0 || CSound::IsHandleReady(m_handle) || !CSound::IsHandleLive(m_handle)) {
            m_step = 3;
        }
        break;
    case 3:
        ShowLine();
        break;
    case 4: {
        m_timer += frameStep;
        bool done = false;
        if (m_hasVoice) {
            const bool timed = m_lineTime > 0.0f;
            // The clock must match the unit of m_breaks: frame units for a timed line, otherwise
            // the playback time in milliseconds.
            const float now = timed ? m_timer
                                    : static_cast<float>(platform::kit::SoundPlaybackGetTimeMs(
                                          CSound::GetKitPlayback(m_handle)));
            // At most one piece is advanced per update, in order.
            if (m_breakCount > 0 && m_piece < m_breakCount && now >= m_breaks[m_piece]) {
                ++m_piece;
                hud.SetTalkText(m_pieces[m_piece]);
            }
            done = m_handle < 0 || !CSound::IsHandleLive(m_handle) || (timed && m_timer >= m_lineTime);
            if (done && timed) {
                // A timed line can run out while its sound is still live, so the sound is stopped
                // before the handle is forgotten below.
                StopLine();
            }
        } else {
            done = m_timer >= kNoVoiceTime;
        }
        if (done) {
            m_soundId = -1;
            m_handle = -1;
            // Step 5 counts its own delay from zero with the same timer.
            m_timer = 0.0f;
            if (m_hasVoice) {
                m_step = 5;
            } else {
                // Without a voice there is no extra delay; the window closes right away.
                CloseWindow(false);
                m_step = 6;
            }
        }
        break;
    }
    case 5:
        m_timer += frameStep;
        if (m_timer >= kAfterVoiceTime) {
            CloseWindow(false);
            m_step = 6;
        }
        break;
    case 6:
        // The next line waits until the window has really gone, not just begun to close.
        if (!hud.IsTalkWindowActive()) {
            ++m_lineIndex;
            m_step = 1;
        }
        break;
    case 7: {
        bool changed = false;
        for (std::int32_t k = 0; k < 2; ++k) {
            if (m_current[k] < m_saved[k]) {
                // Limited to the saved level, so the fade ends exactly on the option value.
                m_current[k] = std::min(m_current[k] + m_volumeStep[k], m_saved[k]);
                CGameCom::SetSoundVolume(k, m_current[k]);
                changed = true;
            }
        }
        // Reached when both volumes are back at their saved levels; only then does the talk stop
        // counting as active.
        if (!changed) {
            m_flags &= ~(kFlagTalking | kFlagPaused);
            SetActive(false);
            StopLine();
            CSound::StopByAcb(m_bank);
            CloseWindow(false);
        }
        break;
    }
    default:
        break;
    }
}

void CActTalkManager::Update(float frameStep) {
    // Nothing runs, not even the pause handling, unless a talk is both set up and started.
    if ((m_flags & kFlagSetUp) == 0 || !IsTalking()) {
        return;
    }
    // Has to run before the flag test, also during a pause, because it is what lifts the pause
    // again.
    PauseLogic();
    if ((m_flags & (kFlagPaused | kFlagHalted)) != 0) {
        return;
    }
    StepLine(frameStep);
}

void CActTalkManager::Update() {
    Update(Vyxlib::GetGameTime().frameFactorCopy);
}
