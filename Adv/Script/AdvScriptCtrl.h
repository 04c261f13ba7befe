#pragma once
// The story script interpreter: runs one part of a compiled script frame by frame on the update
// worker. Commands are fetched in groups that end with a message; every command of a group runs each
// frame until all report done, then the next group is fetched, until the part's commands are used up or
// the player skips. It also answers the loader's questions about the part (characters, backgrounds,
// resource sets, glossary terms) and holds the eased value tracks of camera, base and lighting.

#include "Adv/Obj/AdvScriptQueries.h"
#include "Adv/Script/ScriptDataBank.h"
#include "Adv/Script/TermList.h"
#include "Adv/Script/ValueTrack.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CAdvCamera;
class CAdvFieldCtrl;
class CAdvPlayer;
class CAdvLayout;
class CAdvTarget;
class AdvModelCtrl;
class CAdvChara;
class CEffectCtrl;
class CGamePostEffect;
struct AdvCameraStream;
struct LogPage;

struct AdvScriptSetup {
    const void* script = nullptr;
    std::uint64_t scriptSize = 0;
    const void* messageData = nullptr; // one message-data section
    std::uint64_t messageSize = 0;
    const void* stageData = nullptr;
    std::uint64_t stageSize = 0;
    const void* tableData = nullptr;
    std::uint64_t tableSize = 0;
    const void* lookupData = nullptr;
    std::uint64_t lookupSize = 0;
    CAdvCamera* camera = nullptr;
    CAdvFieldCtrl* field = nullptr;
    CAdvPlayer* player = nullptr;
    CAdvLayout* layout = nullptr;
    CEffectCtrl* effect = nullptr;
    CAdvTarget* target = nullptr;
    AdvModelCtrl* models = nullptr;
    CGamePostEffect* postEffect = nullptr;
    std::int32_t reserved = 0;
    std::int32_t bank = 0;
};

struct AdvMessage {
    const char* text = nullptr;
    const char* key = nullptr;
};

struct AdvPartInfo {
    std::int32_t messageMode = 0;
    std::int32_t kind = 0;
    std::int16_t value = 0;
    std::int16_t sub = 0;
    std::int32_t extra = 0;
};

struct AdvEffectRecord {
    char effect[64];
    char bone[32];
    std::uint16_t screen;
    std::uint16_t loop;
};
static_assert(sizeof(AdvEffectRecord) == 100);

class CAdvScriptCtrl : public IAdvScriptQueries {
public:
    static constexpr std::int32_t kSlotCount = 128;
    static constexpr std::int32_t kDelayedCount = 8;
    static constexpr std::int32_t kAppearCount = 5;

    enum : std::uint32_t {
        kRunning = 0x0001,
        kLogOpen = 0x0002,
        kCommandsEnd = 0x0004,
        kSkipRequested = 0x0008,
        kNoSkip = 0x0010,
        kFetchNext = 0x0020,
        kSwapLoading = 0x0080,
        kSwapLoaded = 0x0100,
        kSwapDeploy = 0x0200,
        kEnded = 0x0400,
        kPreload = 0x0800,
    };

    struct CommandSlot {
        const sAdvCommand* command = nullptr;
        const sAdvCommand* follow = nullptr;
        std::int32_t index = -1;
        std::uint8_t active = 0;
        std::uint8_t state2 = 0;
        std::int32_t state = 0;
        float counter = 0.0f;
    };

    CAdvScriptCtrl();
    virtual ~CAdvScriptCtrl();
    CAdvScriptCtrl(const CAdvScriptCtrl&) = delete;
    CAdvScriptCtrl& operator=(const CAdvScriptCtrl&) = delete;

    void Setup(const AdvScriptSetup& setup);
    bool SelectPart();
    // The part whose key matches, as SelectPart picks it from the current story record.
    bool SelectPartBy(std::int32_t value, std::int32_t sub, std::int32_t kind);
    void Start();
    std::int32_t Update();
    void Free();
    void Reset();
    void Clear();

    // Pre-scans of the selected part.
    std::int32_t CollectAppearCharas(std::int32_t* ids, std::int32_t* rawIds) override;
    std::int32_t CollectBackgrounds(std::int32_t* ids, std::int32_t capacity);
    std::int32_t GetCharaResourceSet(std::int32_t chara, std::int32_t* form) override;
    bool IsSpeaker(std::int32_t chara);
    bool IsAppearing(std::int32_t chara);
    bool IsListedChara(std::int32_t chara);
    bool IsVoiceOnlyChara(std::int32_t chara);
    std::int32_t GetScriptSoundBank() const override;
    bool IsCharaAbsent(std::int32_t chara);
    bool IsVoicePlaying() const;
    AdvPartInfo GetPartInfo() const { return m_info; }
    bool HasScript() const { return m_work != nullptr; }
    bool HasPart() const override { return m_part != nullptr; }
    std::int32_t GetPartIndex() const { return m_partIndex; }
    std::uint32_t GetFlags() const { return m_flags; }
    const TermList& GetTerms() const { return m_terms; }
    std::int32_t GetBank() const { return m_bank; }

    // Data queries on the bound data; null or 0 when the table is absent or the index out of range.
    const char* GetString(std::int32_t i) const;
    bool FindLabel(const char* label, AdvMessage* out) const;
    const char* GetMessageText(const char* label) const;
    const char* GetMessageKey(const char* label) const;
    // The point's id, -1 (and the position untouched) when the index is outside the stage data.
    std::int32_t GetPointPos(Vector4* out, std::int32_t i, bool raw) const override;
    bool GetCameraSetup(AdvCameraStream* out, std::int32_t i) const;
    bool GetBasePoint(Vector4* position, Vector4* rotation, std::int32_t i) const;
    const AdvEffectRecord* GetEffectRecord(std::int32_t i) const;
    const AdvMotionRecord* GetTableRecord(std::int32_t i) const override;
    const std::uint8_t* GetLookupRecord(std::int32_t id, std::int32_t k) const override;
    const std::uint8_t* GetLookupEntry(std::int32_t table, std::int32_t i) const override;

    // Searches over the part's commands from the scan cursor.
    const sAdvCommand* FindCommand(std::int32_t opcode, bool backwards, std::int32_t* index);
    const sAdvCommand* FindMessageCommand(std::int32_t n, std::int32_t* index);
    void SeekCommand20() override;
    void RequestCharaSwap();
    void CancelCharaSwap();

    // Test seams: the running group and the tracks.
    const CommandSlot& GetSlot(std::int32_t i) const { return m_slots[i]; }
    std::int32_t GetSlotCount() const { return m_slotCount; }
    std::int32_t GetDelayedCount() const { return m_delayedCount; }
    const ValueTrack& GetTrack(std::int32_t i) const { return m_tracks[i]; }
    const EaseSetting& GetEase() const { return m_ease; }
    std::int32_t GetProgramCounter() const { return m_pc; }
    std::int32_t GetVoiceId() const { return m_voiceId; }
    std::int32_t GetMusicHandle() const { return m_music; }

    // The message log's pages. OpenMessageLog: the message of `slot` and up to two before it; false
    // (nothing opens) when the part has no message up to it. StepMessageLog: the page a message before
    // (backwards) or after the top one; 2 paged, 1 nothing before, 3 nothing after (the log closes).
    // StepNovelMessage: the novel message before or after `index` as a one-entry page, opened (0) or
    // shown in place (2, with `show`); 1 or 3 as above.
    bool OpenMessageLog(const CommandSlot& slot);
    std::int32_t StepMessageLog(const CommandSlot& slot, std::int32_t top, bool backwards);
    std::int32_t StepNovelMessage(const CommandSlot& slot, std::int32_t index, bool backwards, bool show);
    // The page position a drag on the log's scroll bar asks for: `position` 0..1 along the bar over
    // `count` messages, three to a page.
    static std::int32_t LogDragPosition(float position, std::int32_t count);
    std::int32_t GetLogTop() const { return m_logTop; }
    std::int32_t GetLogCount() const { return m_logCount; }
    std::int32_t GetLogPos() const { return m_logPos; }
    std::int32_t GetNovelLogIndex() const { return m_novelLogIndex; }

    // The SoundId of a cue in a loaded voice sheet, -1 when the sheet or the cue is absent.
    static std::int32_t FindVoiceCue(std::int32_t bank, const char* name);

    // Lighting preset index -> scene parameter set (-1 outside 0..78).
    static std::int32_t LightingSet(std::int32_t index);
    // Motion command value -> motion and mode.
    static void SplitMotion(std::int32_t value, std::int32_t* motion, std::int32_t* mode);

private:
    using Handler = std::int32_t (CAdvScriptCtrl::*)(CommandSlot& slot);
    static const Handler s_handlers[kAdvOpcodeCount];

    void NextGroup();
    void ClearGroup();
    void UpdateDelayed();
    void UpdateTracks();
    void ApplyTracks(const bool running[kTrackCount]);
    void StepCharaSwap();
    void BindStage(const void* data, std::uint64_t size);
    void BindMessages(const void* data, std::uint64_t size);
    void BindLookup(const void* data, std::uint64_t size);
    void CollectTerms();
    void ApplyCostumes();
    void StartTrack(std::int32_t track);
    bool IsSkipInput() const;
    CAdvChara* Chara(std::int32_t castNo) const;
    std::int32_t CommandCount() const;
    const sAdvCommand* Command(std::int32_t i) const;
    const char* StringArg(const sAdvCommand* c, std::int32_t arg) const;
    std::int32_t TalkMessage(CommandSlot& slot);
    std::int32_t NovelMessage(CommandSlot& slot);
    void SetLighting(std::int32_t set);
    // Entry k of a log page from the message command at `index`; false when its label is not found.
    bool FillLogEntry(LogPage& page, std::int32_t k, std::int32_t index) const;
    std::int32_t NextMessageIndex(std::int32_t from, bool backwards) const;
    void UpdateLog(CommandSlot& slot, bool novel);
    std::int32_t ScreenAct(CommandSlot& slot, std::int32_t sub, std::int32_t value);

    std::int32_t CmdAppear(CommandSlot& slot);
    std::int32_t CmdHide(CommandSlot& slot);
    std::int32_t CmdFace(CommandSlot& slot);
    std::int32_t CmdMotion(CommandSlot& slot);
    std::int32_t CmdMotionWait(CommandSlot& slot);
    std::int32_t CmdTurn(CommandSlot& slot);
    std::int32_t CmdMove(CommandSlot& slot);
    std::int32_t CmdCosBreak(CommandSlot& slot);
    std::int32_t CmdForm(CommandSlot& slot);
    std::int32_t CmdAccessory(CommandSlot& slot);
    std::int32_t CmdModel(CommandSlot& slot);
    std::int32_t CmdMusic(CommandSlot& slot);
    std::int32_t CmdSound(CommandSlot& slot);
    std::int32_t CmdEffect(CommandSlot& slot);
    std::int32_t CmdScreen(CommandSlot& slot);
    std::int32_t CmdBackground(CommandSlot& slot);
    std::int32_t CmdLight(CommandSlot& slot);
    std::int32_t CmdBase(CommandSlot& slot);
    std::int32_t CmdCameraStream(CommandSlot& slot);
    std::int32_t CmdCameraPos(CommandSlot& slot);
    std::int32_t CmdCameraRot(CommandSlot& slot);
    std::int32_t CmdCameraFov(CommandSlot& slot);
    std::int32_t CmdEase(CommandSlot& slot);
    std::int32_t CmdCameraMode(CommandSlot& slot);
    std::int32_t CmdWaitTracks(CommandSlot& slot);
    std::int32_t CmdTextAlign(CommandSlot& slot);
    std::int32_t CmdTextMode(CommandSlot& slot);
    std::int32_t CmdWindow(CommandSlot& slot);
    std::int32_t CmdWait(CommandSlot& slot);
    std::int32_t CmdCameraWait(CommandSlot& slot);
    std::int32_t CmdMessage(CommandSlot& slot);
    std::int32_t CmdSwapList(CommandSlot& slot);
    std::int32_t CmdSwap(CommandSlot& slot);
    std::int32_t CmdCameraOffset(CommandSlot& slot);
    std::int32_t CmdChangeFace(CommandSlot& slot);
    std::int32_t CmdPreloadOn(CommandSlot& slot);
    std::int32_t CmdPreloadOff(CommandSlot& slot);
    std::int32_t CmdSpeakerName(CommandSlot& slot);

    void* m_work = nullptr;
    CScriptDataBank m_bank0;
    const ScriptPartEntry* m_part = nullptr;
    std::int32_t m_partIndex = -1;

    // Message data of the bank's section, with its byte count.
    const std::uint8_t* m_messages = nullptr;
    std::uint64_t m_messageSize = 0;
    std::int32_t m_groupCount = 0;

    // Stage data tables with their record counts (from the block's bounds).
    const std::uint8_t* m_points = nullptr;
    std::int32_t m_pointCount = 0;
    const std::uint8_t* m_cameraSetups = nullptr;
    std::int32_t m_cameraCount = 0;
    const std::uint8_t* m_basePoints = nullptr;
    std::int32_t m_baseCount = 0;
    const std::uint8_t* m_effects = nullptr;
    std::int32_t m_effectCount = 0;
    std::int32_t m_currentBase = -1;

    const AdvMotionRecord* m_table = nullptr;
    std::int32_t m_tableCount = 0;

    const std::uint8_t* m_lookup = nullptr;
    std::uint64_t m_lookupSize = 0;
    std::uint32_t m_lookupX = 0;
    std::uint32_t m_lookupY = 0;
    std::int32_t m_firstRows = 0;
    std::int32_t m_secondRows = 0;

    std::int32_t m_voiceId = -1;
    std::int32_t m_voiceHandle = -1;
    const char* m_messageText = nullptr;
    std::int32_t m_music = -1;

    std::int32_t m_pc = 0;
    std::int32_t m_scan = 0;
    std::int32_t m_messageCount = 0;
    std::int32_t m_novelLogIndex = -1;
    std::int32_t m_logCount = 0;
    std::int32_t m_logTop = -1;
    std::int32_t m_logLast = -1;
    std::int32_t m_logPos = 0;

    AdvPartInfo m_info;
    TermList m_terms;

    std::int32_t m_swapStep = 0;
    std::int32_t m_listed[kAppearCount] = {-1, -1, -1, -1, -1};
    std::int32_t m_appear[kAppearCount] = {-1, -1, -1, -1, -1};
    std::int32_t m_resourceLayer = 1;

    std::int32_t m_slotCount = 0;
    CommandSlot m_slots[kSlotCount];
    std::int32_t m_delayedCount = 0;
    CommandSlot* m_delayed[kDelayedCount] = {};

    CAdvCamera* m_camera = nullptr;
    CAdvFieldCtrl* m_field = nullptr;
    CAdvPlayer* m_player = nullptr;
    CAdvLayout* m_layout = nullptr;
    CEffectCtrl* m_effect = nullptr;
    CAdvTarget* m_target = nullptr;
    AdvModelCtrl* m_models = nullptr;
    CGamePostEffect* m_postEffect = nullptr;

    EaseSetting m_ease;
    ValueTrack m_tracks[kTrackCount];
    TrackEnds m_ends;
    std::int32_t m_cameraMode = 0;

    std::int32_t m_bank = 0;
    std::uint8_t m_noLipSync = 0;
    std::uint32_t m_flags = 0;
};
