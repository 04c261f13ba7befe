#pragma once
// The story character set: the five characters of a story part, built after the part's files are
// loaded from the characters its script makes appear; hidden until the appear command shows them.

#include <cstdint>

class CAdvChara;
class IAdvScriptQueries;

class CAdvPlayer {
public:
    static constexpr std::int32_t kCharaCount = 5;

    CAdvPlayer() = default;
    virtual ~CAdvPlayer();
    CAdvPlayer(const CAdvPlayer&) = delete;
    CAdvPlayer& operator=(const CAdvPlayer&) = delete;

    // Takes the five characters from the engine heap; one that cannot be had is left out (logged).
    virtual void Init();
    virtual void Exit();
    // Empties every character for a swap (a new Setup follows).
    virtual void Reset();
    // Builds the part's characters: the explicit list (`ids`, `count` of them; raw cast numbers -1), or,
    // with none, the script's appearing characters.
    virtual void Setup(IAdvScriptQueries* script, const std::int32_t* ids, std::int32_t count);
    // One character's physics a call; true once every created character has its physics.
    virtual bool SetupPhysics();
    // Update worker, before the cast round: the shown characters join the current scene controller.
    virtual void RegistCasters();
    // The first character in use whose cast number is `castNo`; null when none.
    virtual CAdvChara* FindChara(std::int32_t castNo);
    virtual CAdvChara* GetChara(std::int32_t i);
    virtual bool IsShown(std::int32_t castNo);
    // The speaker starts its mouth flap, every other created character stops.
    virtual void SetSpeaker(std::int32_t castNo, std::int32_t voice);
    std::int32_t GetSpeaker() const { return m_speaker; }
    std::int32_t GetSpeakerVoice() const { return m_speakerVoice; }
    std::int32_t GetCount() const { return m_count; }

private:
    IAdvScriptQueries* m_script = nullptr;
    CAdvChara* m_charas[kCharaCount] = {};
    std::int32_t m_count = 0;
    std::int32_t m_speaker = -1;
    std::int32_t m_speakerVoice = -1;
};
