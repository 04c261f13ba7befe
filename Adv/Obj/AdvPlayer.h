#pragma once
// The story character set: the five story characters of a part. It holds none yet (its characters
// come with their models); the script reaches characters only through FindChara.

#include <cstdint>

class CAdvChara;
class CAdvScriptCtrl;

class CAdvPlayer {
public:
    static constexpr std::int32_t kCharaCount = 5;

    virtual ~CAdvPlayer() = default;
    virtual void Init() {}
    virtual void Exit() {}
    virtual void Reset() {}
    virtual void Setup(CAdvScriptCtrl* script, const std::int32_t* ids, std::int32_t count);
    virtual bool SetupPhysics() { return true; }
    virtual void RegistCasters() {}
    // The first character in use whose cast number is `castNo`; null when none.
    virtual CAdvChara* FindChara(std::int32_t castNo);
    virtual CAdvChara* GetChara(std::int32_t i);
    virtual bool IsShown(std::int32_t castNo);
    virtual void SetSpeaker(std::int32_t castNo, std::int32_t voice);
    std::int32_t GetSpeaker() const { return m_speaker; }
    std::int32_t GetSpeakerVoice() const { return m_speakerVoice; }

private:
    std::int32_t m_speaker = -1;
    std::int32_t m_speakerVoice = -1;
};
