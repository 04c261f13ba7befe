/*
 * Holds the character objects of a story part and fills them from a list or from the script. Init
 * allocates the objects, Setup assigns characters to the first m_count of them, and SetupPhysics
 * is then called until it returns true. After that RegistCasters enters the shown ones in the
 * current scene controller each frame. Reset empties the characters but keeps their memory for the
 * next Setup; Exit frees it.
 */
#include "Adv/Obj/AdvPlayer.h"

#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvScriptQueries.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"

#include <new>

CAdvPlayer::~CAdvPlayer() {
    Exit();
}

void CAdvPlayer::Init() {
    Exit();
    for (std::int32_t i = 0; i < kCharaCount; ++i) {
        // Each character has its own allocation, so a failure leaves one null slot and the rest
        // usable. Every loop over m_charas therefore tests for null.
        void* block = Vyxlib::MemoryAllocAlign(16, sizeof(CAdvChara), __FILE__, __func__, __LINE__);
        if (block == nullptr) {
            platform::os::DebugPrint("CAdvPlayer::Init: no memory for character %d: it stays away\n", i);
            continue;
        }
        m_charas[i] = new (block) CAdvChara();
        m_charas[i]->ResetData();
    }
}

void CAdvPlayer::Exit() {
    for (CAdvChara*& c : m_charas) {
        if (c == nullptr) {
            continue;
        }
        c->Exit();
        c->~CAdvChara();
        Vyxlib::MemoryFree(c);
        c = nullptr;
    }
    m_count = 0;
    m_script = nullptr;
    m_speaker = m_speakerVoice = -1;
}

void CAdvPlayer::Reset() {
    m_count = 0;
    for (CAdvChara* c : m_charas) {
        if (c != nullptr) {
            c->ClearCharacter();
        }
    }
}

// Slot i takes entry i of the list, even when an earlier slot is null, so m_count counts entries
// and not built characters. An explicit list wins over the script and is clamped: a count of 7
// gives 5, a negative one 0.
void CAdvPlayer::Setup(IAdvScriptQueries* script, const std::int32_t* ids, std::int32_t count) {
    m_script = script;
    std::int32_t chara[kCharaCount] = {-1, -1, -1, -1, -1};
    std::int32_t raw[kCharaCount] = {-1, -1, -1, -1, -1};
    std::int32_t n = 0;
    if (ids != nullptr) {
        n = count < 0 ? 0 : count > kCharaCount ? kCharaCount : count;
        for (std::int32_t i = 0; i < n; ++i) {
            chara[i] = ids[i];
        }
    } else if (script != nullptr && script->HasPart()) {
        n = script->CollectAppearCharas(chara, raw);
    }
    if (script != nullptr && script->HasPart()) {
        script->SeekCommand20();
    }
    for (std::int32_t i = 0; i < n; ++i) {
        CAdvChara* c = m_charas[i];
        if (c == nullptr) {
            continue;
        }
        AdvCharaCreate create;
        create.chara = chara[i];
        create.castNo = raw[i];
        create.script = script;
        if (script != nullptr) {
            // An explicit list leaves raw at -1, so the character id is used for the lookup
            // instead of the cast number. The call also fills create.form, so it must come before
            // CreateAfterLoad.
            create.resourceSet = script->GetCharaResourceSet(raw[i] < 0 ? chara[i] : raw[i], &create.form);
        }
        c->CreateAfterLoad(create);
        platform::os::DebugPrint("CAdvPlayer: character %d (cast %d) stands with %d parts\n", chara[i], raw[i],
                                 c->CountBuiltParts());
        c->SetRot(Vector4{0.0f, 0.0f, 0.0f, 0.0f});
        // Still hidden: the sync only brings the cast's visible flag in line.
        c->Sync();
    }
    m_count = n;
}

// Returns right after starting one character, which spreads the work over calls. If each is ready
// after its own call, three characters need three calls that return false and a fourth that
// returns true.
bool CAdvPlayer::SetupPhysics() {
    for (std::int32_t i = 0; i < m_count; ++i) {
        CAdvChara* c = m_charas[i];
        if (c != nullptr && !c->IsPhysicsReady()) {
            c->SetupPhysics();
            return false;
        }
    }
    return true;
}

void CAdvPlayer::RegistCasters() {
    CAdvShadowCtrl* ctrl = CAdvShadowCtrl::GetCurrent();
    if (ctrl == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < m_count; ++i) {
        CAdvChara* c = m_charas[i];
        if (c != nullptr && (c->GetFlags() & CAdvChara::kShown) != 0) {
            ctrl->RegistCaster(c);
        }
    }
}

CAdvChara* CAdvPlayer::FindChara(std::int32_t castNo) {
    for (std::int32_t i = 0; i < m_count; ++i) {
        CAdvChara* c = m_charas[i];
        if (c != nullptr && (c->GetFlags() & CAdvChara::kCreated) != 0 && c->GetCastNo() == castNo) {
            return c;
        }
    }
    return nullptr;
}

CAdvChara* CAdvPlayer::GetChara(std::int32_t i) {
    return i >= 0 && i < m_count ? m_charas[i] : nullptr;
}

bool CAdvPlayer::IsShown(std::int32_t castNo) {
    const CAdvChara* c = FindChara(castNo);
    return c != nullptr && (c->GetFlags() & CAdvChara::kShown) != 0;
}

void CAdvPlayer::SetSpeaker(std::int32_t castNo, std::int32_t voice) {
    m_speaker = castNo;
    m_speakerVoice = voice;
    for (std::int32_t i = 0; i < m_count; ++i) {
        CAdvChara* c = m_charas[i];
        if (c != nullptr && (c->GetFlags() & CAdvChara::kCreated) != 0) {
            // The first argument is true for everyone but the speaker. A number that matches no
            // created character therefore stops them all.
            c->SetTalk(c->GetCastNo() != castNo, voice);
        }
    }
}
