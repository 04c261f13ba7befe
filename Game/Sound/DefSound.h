#pragma once
// CDefSound: the game's sound unit over CriLib::CSound. It owns the sound heap, loads the sound
// configuration at boot, keeps the 132 sound banks (bank n is the cue sheet of file 10426 + n with the
// wave bank of its table row), plays character voices from the voice tables of file 14407, sets the
// category and bus settings, and chooses the menu rooms' music.
//
// Bank flags, voice state and room state are taken under the sound lock: the update worker, the cast
// jobs and the main thread's pause all reach them.

#include "Game/Sound/CriSound.h"
#include "Game/Sound/SoundGameWork.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// One character's sound-effect record, owned by the character object: its character number and its last
// sound effect (id, common flag, cue priority), with the alternate-form and variant flags that pick the
// bank.
struct CharaSeState {
    std::int32_t chara = -1;
    SoundId lastSe = -1;
    std::uint8_t common = 0;
    std::uint8_t altForm = 0;
    std::uint8_t variant = 0;
    std::int32_t priority = 0;
};

// What the stage music asks of the running stage; each may be left empty (no boss, no override).
struct StageSoundHooks {
    // The phase 0..3 of a live enemy of kind 95; -1 when there is none.
    std::int32_t (*bossPhase)() = nullptr;
};
void SetStageSoundHooks(const StageSoundHooks& hooks);

class CDefSound {
public:
    static constexpr std::int32_t kBankCount = 132;
    static constexpr std::int32_t kVoiceTableCount = 71;
    static constexpr std::int32_t kVoiceCount = 182;
    static constexpr std::uint32_t kConfigFile = 10425;
    static constexpr std::uint32_t kBankFileBase = 10426;
    static constexpr std::uint32_t kVoiceTableFile = 14407;
    static constexpr std::uint32_t kRoomTableFile = 10548;

    // Life.
    static void Init();
    static void Exit();
    static void RequestLoadAcf();
    static bool LoadAcfSt();
    static void Update();
    // Category volumes from the stored options: default volume × option scale (boot step 13).
    static void SetupCategoryVolumes();

    // Banks.
    static void RequestBank(std::int32_t bank, bool otherCategory);
    static void RegisterBank();
    static void ReleaseBank(std::int32_t bank);
    static void StopSoundExcept(std::initializer_list<std::int32_t> keep);
    static void PauseLoopAll();
    static void PauseBgmExcept(std::int32_t bank);
    static void ResumeAllSound();
    static bool LoadAcbFile(std::int32_t bank, const char* fileName, const char* awbPath);
    static bool IsBankRequested(std::int32_t bank);
    static bool IsBankRegistered(std::int32_t bank);
    // Whether the bank's sheet is loaded or its file asked for; and the mark of a file another loader
    // asked for, so that RegisterBank takes it once it has arrived.
    static bool IsBankHeld(std::int32_t bank);
    static void MarkBankRequested(std::int32_t bank);
    static std::int32_t GetRegisteredBankCount();
    // "GameData/sound/<name>.awb" of the bank's row, or null for a bank without a wave bank.
    static const char* GetWaveBankPath(std::int32_t bank);

    // Voices.
    static void SetupVoiceTable();
    static std::int32_t GetVoiceBankNo(std::int32_t chara);
    static void PlayVoice(std::int32_t chara, std::int32_t voiceNo, bool interrupt, std::int32_t,
                          std::int32_t variation, bool altForm, bool otherCategory);
    static void PlayVoiceCurrent(std::int32_t voiceNo, bool interrupt);
    static std::int32_t PlayVoice27(std::int32_t voiceNo);
    static void PlayVoiceByName(std::int32_t chara, const char* cueName);
    // The voice cue's subtitle on the caption widget (nothing for a cue without one, or no widget).
    static void ShowVoiceCaption(const char* cueName);
    static std::int32_t PlayIdleVoice(float* timer, float interval);
    static float GetIdleVoiceInterval() { return 10800.0f; }
    static bool IsPlayVoice();
    static void StopVoice();
    static void SetVoiceChara(std::int32_t chara, bool altForm, bool otherCategory);
    static std::int32_t GetCurrentVoiceBank();
    static SoundHandle GetCurrentVoiceHandle();
    // The cue name of variation `variation` of voice `voiceNo` of a character, null when none.
    static const char* GetVoiceCueName(std::int32_t chara, std::int32_t voiceNo, std::int32_t variation);

    // Categories and buses.
    static void ResetCategoryVolume();
    static void SetBusPreset(std::int32_t stage);
    static void SetBusSend(std::int32_t bus);

    static bool IsPlaySound(SoundHandle handle);
    static void StopSound(SoundHandle handle);

    // Menu-room music.
    static void RequestBGM(std::int32_t scene);
    static void StopRoomBGM();
    static SoundId GetRoomBgmID(std::int32_t scene);
    static SoundHandle GetRoomBgmHandle();
    static void GetBgmName(std::int32_t chara, char* dst, bool alt);

    // Stage music. Music set: the option's control type, 0..2 (others read as 0).
    static constexpr SoundId kBossLoop = 0x5003E;
    static constexpr SoundId kBossFinal = 0x5003F;
    static constexpr SoundId kSpecialModeBgm = 0x50018;
    static SoundId GetStageBgmId(std::int32_t musicNo, std::int32_t chara, std::int32_t stage,
                                 bool transformed, bool preferTheme, bool* found);
    static SoundHandle PlayAisacLoop();
    static SoundHandle PlayAisacLoopHalf();
    // Every frame of the action scene: the boss loop's blend by the boss's phase; the handle to keep.
    static SoundHandle UpdateAisacLoop(SoundHandle handle, float frameStep);

    // Sound effects of the stage: 24 slots (at most six copies of one id), 16 positional requests and a
    // 32-entry queue. Every operation holds the sound lock; the cast jobs call them.
    static constexpr std::int32_t kSeSlotCount = 24;
    static constexpr std::int32_t kSeCopyLimit = 6;
    static constexpr std::int32_t kPosSeCount = 16;
    static constexpr std::int32_t kSeQueueCount = 32;
    static constexpr std::int32_t kCharaSeNoCount = 204;
    static constexpr std::int32_t kCharaSeBankRows = 97;
    static SoundHandle PlaySeAt(SoundId id, std::uint32_t kind, const CriLib::SoundVector* position,
                                const CriLib::SoundVector* velocity);
    // Nothing past 70 units from the camera of the last Update3DSound.
    static SoundHandle PlaySeNear(SoundId id, std::uint32_t kind, const CriLib::SoundVector* position,
                                  const CriLib::SoundVector* velocity);
    static std::int32_t RequestPosSe(SoundId id, std::int32_t, const CriLib::SoundVector* position,
                                     const CriLib::SoundVector* velocity);
    // Update worker, every frame of the stage: positional requests, slot ages, the listener.
    static void Update3DSound();
    static void UpdateSeQueue();
    static std::int32_t AddSeQueue(std::uint32_t operation, SoundId id);
    static void ClearSeTables();
    static SoundHandle PlayCharaSe(CharaSeState* record, std::int32_t seNo,
                                   const CriLib::SoundVector* position, const CriLib::SoundVector* velocity);
    static SoundHandle PlayCharaSeRandom(CharaSeState* record, std::int32_t group, std::int32_t kind,
                                         std::int32_t, const CriLib::SoundVector* position,
                                         const CriLib::SoundVector* velocity);
    static std::int32_t GetCharaSeCount(const CharaSeState* record, std::int32_t group, std::int32_t kind);
    static void StopCharaSe(const CharaSeState* record);
    // The cue name of a character's sound effect ("pl00_act_c_00003"); false when seNo or the character has
    // none.
    static bool GetCharaSeName(const CharaSeState& record, std::int32_t seNo, char* dst, std::size_t size);
    // The bank of a character's sound effect by the record's flags; 0 for none.
    static std::int32_t GetCharaSeBank(const CharaSeState& record, std::int32_t seNo);
    // Queries of the tables (tests and the debug views).
    static std::int32_t GetSeSlotCount();
    static std::int32_t CountSeSlots(SoundId id);
    static std::int32_t GetPosSeLiveCount();
};
