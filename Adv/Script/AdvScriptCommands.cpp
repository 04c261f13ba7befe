// The script's command handlers. Each returns 0 (done when it cleared the slot's active flag, else
// continuing without holding the group up), 2 (continuing, holding the group up this frame) or 1
// (done after a message or label failure).
#include "Adv/Layout/AdvLayout.h"
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvModelCtrl.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvTarget.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Adv/Script/CharaResourceTable.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/ScreenFade.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Sound/CriSound.h"
#include "GameRender/GamePostEffect.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/PadWork.h"
#include "platform/os/DebugLog.h"
#include "Ui/CommonUiCtrl.h"

#include <cstring>

namespace {

// Also the way out when a character or layout is missing, so such a command ends at once instead
// of staying active.
std::int32_t Done(CAdvScriptCtrl::CommandSlot& slot) {
    slot.active = 0;
    return 0;
}

// A cue name up to its first `cut` (the whole string without one).
void CueName(const char* s, const char* cut, char (&out)[64]) {
    // With cut "_", "abc_01" gives "abc". Names longer than 63 characters are shortened so the
    // terminator fits. The string must not be null.
    const char* end = std::strstr(s, cut);
    std::size_t n = end == nullptr ? std::strlen(s) : static_cast<std::size_t>(end - s);
    n = n < sizeof(out) - 1 ? n : sizeof(out) - 1;
    std::memcpy(out, s, n);
    out[n] = '\0';
}

// The first loaded sheet of a bank that holds the cue; its SoundId, -1 when none.
SoundId FindCueIn(std::int32_t bank, const char* name) {
    if (!CriLib::CSound::IsAcbLoaded(bank)) {
        return -1;
    }
    const std::int32_t cue = CriLib::CSound::GetCueIdInAcb(bank, name);
    // Bank in the upper half, cue in the low 15 bits: bank 78 with cue 5 gives 5111813. The mask
    // keeps the cue out of the bank's bits.
    return cue < 0 ? -1 : bank * 65536 + (cue & 0x7FFF);
}

} // namespace

std::int32_t CAdvScriptCtrl::FindVoiceCue(std::int32_t bank, const char* name) {
    return name != nullptr ? FindCueIn(bank, name) : -1;
}

void CAdvScriptCtrl::SplitMotion(std::int32_t value, std::int32_t* motion, std::int32_t* mode) {
    // The mode is packed into the number in steps of 150: 160 is motion 10 in mode 1, 310 is
    // motion 10 in mode 2. Values below 150 or from 450 up pass unchanged with mode 0.
    if (value >= 150 && value < 300) {
        *motion = value - 150;
        *mode = 1;
    } else if (value >= 300 && value < 450) {
        *motion = value - 300;
        *mode = 2;
    } else {
        *motion = value;
        *mode = 0;
    }
}

std::int32_t CAdvScriptCtrl::LightingSet(std::int32_t index) {
    // Indices 0 to 78 give sets 78 to 156, except that 47 gives 152, the set index 74 also gives.
    // Anything else gives -1.
    if (index < 0 || index > 78) {
        return -1;
    }
    return index == 47 ? 152 : 78 + index;
}

std::int32_t CAdvScriptCtrl::CmdAppear(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        c->SetShow(true);
        // Passes a time of zero and ends without watching the walk flags, unlike CmdMotionWait.
        c->MoveToPoint(0, slot.command->Int(1), 0.0f);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdHide(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        c->SetShow(false);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdFace(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        // Script times are doubled for the character calls, so 10 is passed as 20; CmdWait doubles
        // its count in the same way.
        c->SetFace(slot.command->Int(1), 2.0f * static_cast<float>(slot.command->Int(2)));
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdMotion(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        std::int32_t motion = 0;
        std::int32_t mode = 0;
        SplitMotion(slot.command->Int(1), &motion, &mode);
        c->SetMotion(motion, 2.0f * static_cast<float>(slot.command->Int(2)), mode);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdMotionWait(CommandSlot& slot) {
    CAdvChara* c = Chara(slot.command->Int(0));
    if (c == nullptr) {
        return Done(slot);
    }
    // The state lets the move start once; later calls just watch the flags. The flags are read in
    // the starting call too, so a move that raises neither ends there. Until then 0 is returned
    // with the slot active, which lets the rest of the group go on.
    if (slot.state == 0) {
        c->MoveToPoint(0, slot.command->Int(1), 2.0f * static_cast<float>(slot.command->Int(2)));
        slot.state = 1;
    }
    if ((c->GetFlags() & (CAdvChara::kWalking | CAdvChara::kMoving)) == 0) {
        return Done(slot);
    }
    return 0;
}

std::int32_t CAdvScriptCtrl::CmdTurn(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        float yaw = static_cast<float>(slot.command->Int(1)) * 0.017453292f;
        if (m_target != nullptr) {
            // The script's yaw is relative to the scene's base. While the base track runs, its end
            // yaw is used instead of the target's present one: 45 on a base ending at 90 degrees
            // turns to 135.
            yaw += m_tracks[kTrackBase].IsRunning() ? m_ends.baseEnd[3] * 0.017453292f : m_target->GetYaw();
        }
        // The two times are passed in the reverse of their script order.
        c->Turn(yaw, 2.0f * static_cast<float>(slot.command->Int(3)),
                2.0f * static_cast<float>(slot.command->Int(2)));
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdMove(CommandSlot& slot) {
    CAdvChara* c = Chara(slot.command->Int(0));
    if (c == nullptr) {
        return Done(slot);
    }
    // Without this step each call would start the move afresh.
    if (slot.state == 0) {
        c->MoveToPos(slot.command->Float(1), slot.command->Float(2), slot.command->Float(3),
                     2.0f * static_cast<float>(slot.command->Int(4)));
        slot.state = 1;
    }
    if ((c->GetFlags() & (CAdvChara::kWalking | CAdvChara::kMoving)) == 0) {
        return Done(slot);
    }
    return 0;
}

std::int32_t CAdvScriptCtrl::CmdCosBreak(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        c->SetCosBreak(slot.command->Int(1));
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdForm(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        c->SetForm(slot.command->Int(1) > 0 ? 1 : 0);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdAccessory(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        // The flag is inverted: 0 shows the accessory, anything else hides it.
        c->ShowAccessory(slot.command->Int(1), slot.command->Int(2) == 0);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdChangeFace(CommandSlot& slot) {
    if (CAdvChara* c = Chara(slot.command->Int(0))) {
        c->SetChangeFace(slot.command->Int(1) != 0);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdModel(CommandSlot& slot) {
    if (m_models != nullptr) {
        // A nonzero third argument clears the holder, and so does a character that is not found.
        CAdvChara* holder = slot.command->Int(2) != 0 ? nullptr : Chara(slot.command->Int(0));
        m_models->SetHolder(slot.command->Int(1), holder);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdMusic(CommandSlot& slot) {
    const char* s = StringArg(slot.command, 0);
    const std::int32_t mode = slot.command->Int(1);
    switch (mode) {
    case 0: {
        // The old music stops before the new name is looked up, so an absent string or an unknown
        // cue leaves no music playing.
        if (m_music >= 0) {
            CriLib::CSound::StopHandle(m_music);
        }
        m_music = -1;
        if (s == nullptr) {
            break;
        }
        char name[64];
        // Cuts at the first single underscore, while CmdSound cuts at a double one and so keeps
        // single underscores in its names.
        CueName(s, "_", name);
        const SoundId id = CriLib::CSound::GetSoundId(name);
        if (id >= 0) {
            m_music = CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 2, -1);
        } else {
            platform::os::DebugPrint("CAdvScriptCtrl::CmdMusic: Not Found CueName [ %s ]\n", name);
        }
        break;
    }
    case 1:
        if (m_music >= 0) {
            CriLib::CSound::StopHandle(m_music);
        }
        m_music = -1;
        break;
    case 2:
        // The handle is kept, as mode 3 resumes through it.
        if (m_music >= 0) {
            CriLib::CSound::PauseHandle(m_music);
        }
        break;
    case 3:
        if (m_music >= 0) {
            CriLib::CSound::ResumeHandle(m_music);
        }
        break;
    default:
        break;
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdSound(CommandSlot& slot) {
    const char* s = StringArg(slot.command, 0);
    if (s == nullptr) {
        return Done(slot);
    }
    char name[64];
    CueName(s, "__", name);
    SoundId id = -1;
    // The order decides which sheet wins when several hold the same cue name.
    for (std::int32_t bank : {78, 79, 2, 4}) {
        id = FindCueIn(bank, name);
        if (id >= 0) {
            break;
        }
    }
    if (id < 0) {
        platform::os::DebugPrint("Not Found CueName [ %s ]\n", name);
        return Done(slot);
    }
    // No handle is kept for sounds, so stopping goes by the cue's id. Other modes do nothing.
    if (slot.command->Int(1) == 0) {
        CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
    } else if (slot.command->Int(1) == 1) {
        CriLib::CSound::StopById(id);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdEffect(CommandSlot& slot) {
    const AdvEffectRecord* e = GetEffectRecord(slot.command->Int(0));
    if (e == nullptr || m_effect == nullptr) {
        return Done(slot);
    }
    EffectRequest request;
    std::memcpy(request.name, e->effect, sizeof(request.name) - 1);
    const std::int32_t mode = slot.command->Int(1);
    // Both stop modes leave before the request is filled in: one needs just the name, the other
    // nothing from the record.
    if (mode == 1) {
        m_effect->StopEffectByName(request.name);
        return Done(slot);
    }
    if (mode == 2) {
        m_effect->StopAllEffect(true);
        return Done(slot);
    }
    if (mode != 0) {
        return Done(slot);
    }
    const std::uint32_t kind = e->screen != 0 ? 2u : 1u;
    // The loop flag and the placement are written after this call, over whatever it puts there.
    InitEffectParam(&request, kind);
    request.loop = e->loop != 0 ? 1 : 0;
    if (kind == 2) {
        request.position[0] = 960.0f;
        request.position[1] = 540.0f;
    } else if (CAdvChara* c = Chara(slot.command->Int(3))) {
        // One byte longer than the record's field, so a bone name that fills the field still ends
        // in a zero.
        char bone[sizeof(e->bone) + 1] = {};
        std::memcpy(bone, e->bone, sizeof(e->bone));
        const std::int32_t part = c->GetBodyPart();
        // An empty bone name takes joint 0, and a name the part lacks falls back to 0 below.
        const std::int32_t joint = bone[0] != '\0' ? c->GetJointIndexByName(part, bone) : 0;
        request.owner = c;
        request.part = part;
        request.joint = joint >= 0 ? joint : 0;
        request.follow = 1;
    }
    // At the limit the effect is skipped and the command still ends.
    if (m_effect->GetLiveCount() < CEffectCtrl::kMaxEffects) {
        m_effect->CreateEffect(request);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdScreen(CommandSlot& slot) {
    const std::int32_t sub = slot.command->Int(0);
    const std::int32_t v = slot.command->Int(1);
    // Subs 16 to 29 are queued on their first call. The list holds the slot's address, not a copy,
    // so the slot must stay in place until the delayed act has run. With a full list the act is
    // dropped and the script goes on.
    const bool delayed = sub >= 16 && sub <= 29;
    if (delayed && slot.state == 0) {
        // Acts after v x 2 frames, from the delayed list.
        if (m_delayedCount < kDelayedCount) {
            m_delayed[m_delayedCount++] = &slot;
        } else {
            platform::os::DebugPrint("CAdvScriptCtrl::CmdScreen: more than %d delayed commands: sub %d "
                                     "dropped\n",
                                     kDelayedCount, sub);
        }
        return Done(slot);
    }
    return ScreenAct(slot, sub, v);
}

std::int32_t CAdvScriptCtrl::ScreenAct(CommandSlot& slot, std::int32_t sub, std::int32_t v) {
    // Passed on as it is, without the doubling that character times get.
    const float frames = static_cast<float>(v);
    switch (sub) {
    case 0:
        if (m_camera != nullptr) {
            m_camera->Shake(frames);
        }
        break;
    case 1:
    case 3:
        ScreenFade::RaiseFade(0, frames, 1.0f, sub == 3 ? 1 : 0, true);
        break;
    case 2:
    case 4:
        ScreenFade::LowerFade(0, frames, 0.0f, sub == 4 ? 1 : 0, true);
        break;
    case 5:
        // A length of 0 or 1 starts nothing.
        if (v > 1) {
            ScreenFade::StartZoomAfterimage(frames, 0.3f, 1.1f, 5);
        }
        break;
    case 6:
        if (v > 1) {
            ScreenFade::StartStillImage(frames);
        }
        break;
    case 7:
        GetCommonUiCtrl().OpenWipe2();
        break;
    case 8:
        GetCommonUiCtrl().OpenWipe();
        break;
    case 9:
    case 10:
    case 11:
        if (m_layout != nullptr) {
            // Subs 9 to 11 are wipes 0 to 2. Sub 12 lies between, so 13 and 14 subtract 10 to give
            // wipes 3 and 4.
            m_layout->StartWipe(sub - 9);
        }
        break;
    case 12:
        if (m_layout != nullptr) {
            m_layout->PlayWipeOut();
        }
        break;
    case 13:
    case 14:
        if (m_layout != nullptr) {
            m_layout->StartWipe(sub - 10);
        }
        break;
    case 15:
        if (m_layout == nullptr) {
            break;
        }
        // The one sub that can hold the group up: it returns 2 until the layout's wipe is done,
        // then closes the layout's wipes, and the common ones if they cover.
        if (m_layout->IsWipeDone()) {
            m_layout->CloseWipes();
            if (GetCommonUiCtrl().IsWipeCovering()) {
                GetCommonUiCtrl().CloseWipeAll();
            }
            break;
        }
        return 2;
    // Subs 16 and 17 start parts 0 and 1, 18 to 20 start part 2 in variants 0 to 2, and 21 to 25
    // start parts 3 to 7. The last two are crossed: 26 starts part 9 and 27 part 8, and 28 and 29
    // stop them in that order.
    case 16:
    case 17:
        if (m_layout != nullptr) {
            m_layout->StartPart(sub - 16, 0);
        }
        break;
    case 18:
    case 19:
    case 20:
        if (m_layout != nullptr) {
            m_layout->StartPart(2, sub - 18);
        }
        break;
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        if (m_layout != nullptr) {
            m_layout->StartPart(sub - 18, 0);
        }
        break;
    case 26:
        if (m_layout != nullptr) {
            m_layout->StartPart(9, 0);
        }
        break;
    case 27:
        if (m_layout != nullptr) {
            m_layout->StartPart(8, 0);
        }
        break;
    case 28:
    case 29:
        if (m_layout != nullptr) {
            m_layout->StopEffect(sub == 28 ? 9 : 8);
        }
        break;
    case 30:
        if (m_layout != nullptr) {
            m_layout->StopEffects(false);
        }
        break;
    case 31:
        if (m_camera != nullptr) {
            m_camera->StopShake();
        }
        break;
    case 32:
    case 33:
        if (m_layout != nullptr) {
            m_layout->SetOverlayVisible(sub == 33);
        }
        break;
    default:
        break;
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdBackground(CommandSlot& slot) {
    const std::int32_t id = slot.command->Int(0);
    const bool show = slot.command->Int(1) == 0;
    // The id picks the kind of background: 415 is field 4, 385 is illustration 4 of kind 2, and
    // ids below 381 are illustrations of kind 1. Kind 2 ignores the show flag.
    if (id >= 411) {
        if (m_field != nullptr) {
            // Showing a field hides the others first; hiding touches just the named one.
            if (show) {
                m_field->HideAll();
            }
            m_field->ShowField(id - 411, show);
        }
    } else if (id >= 381) {
        if (m_layout != nullptr) {
            m_layout->StartIllust(2, id - 381, false);
        }
    } else if (m_layout != nullptr) {
        if (!show) {
            m_layout->StopIllust();
        } else {
            m_layout->StartIllust(1, id, m_info.messageMode == 1);
        }
    }
    return Done(slot);
}

void CAdvScriptCtrl::SetLighting(std::int32_t set) {
    if (m_postEffect == nullptr) {
        return;
    }
    // A change still running is finished and its track cleared before anything else, even when the
    // set is negative.
    if (m_tracks[kTrackLighting].IsRunning()) {
        m_postEffect->FinishChange();
        m_tracks[kTrackLighting] = {};
    }
    if (set < 0) {
        return;
    }
    // With an ease length set the change runs over time under its track; with 0 it applies in this
    // call.
    if (m_ease.frames != 0) {
        m_postEffect->ChangeParamSet(set);
        StartTrack(kTrackLighting);
    } else {
        m_postEffect->ApplyParamSet(set);
    }
}

std::int32_t CAdvScriptCtrl::CmdLight(CommandSlot& slot) {
    const std::int32_t index = slot.command->Int(0);
    const std::int32_t set = LightingSet(index);
    if (set < 0) {
        platform::os::DebugPrint("CAdvScriptCtrl::CmdLight: lighting %d outside 0-78: ignored\n", index);
    }
    // Also called with -1, which still brings a running change to its end.
    SetLighting(set);
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdCameraStream(CommandSlot& slot) {
    AdvCameraStream stream{};
    // Without a setup for the index the camera keeps what it was doing. The command does not wait
    // for the stream; CmdCameraWait does that.
    if (m_camera != nullptr && GetCameraSetup(&stream, slot.command->Int(0))) {
        m_camera->StartCamStream(m_target, stream);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdTextAlign(CommandSlot& slot) {
    if (m_layout != nullptr) {
        const std::int32_t a = slot.command->Int(0);
        m_layout->GetNovel().SetAlign(a == 1 || a == 2 ? a : 0);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdTextMode(CommandSlot& slot) {
    if (m_layout != nullptr) {
        m_layout->GetNovel().SetMode(slot.command->Int(0) == 1 ? 1 : 0);
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdWindow(CommandSlot& slot) {
    if (m_layout == nullptr) {
        return Done(slot);
    }
    const bool novel = m_info.messageMode == 1;
    // The first call acts and holds the group; the end is looked for from the next call on.
    if (slot.state == 0) {
        slot.state = 1;
        switch (slot.command->Int(0)) {
        case 0:
            if (novel) {
                m_layout->ClearNovel();
            } else {
                m_layout->HideTalk();
            }
            break;
        case 1:
            if (novel) {
                m_layout->FadeOutNovel();
            } else {
                m_layout->HideTalk();
            }
            break;
        default:
            break;
        }
        return 2;
    }
    if (novel) {
        // A page that is no longer active counts as finished too, which covers a window command
        // given with no page up.
        if (m_layout->IsFlag(CAdvLayout::kPageFadedOut) || !m_layout->IsFlag(CAdvLayout::kNovelActive)) {
            return Done(slot);
        }
        return 2;
    }
    if (!m_layout->IsPartActive(CAdvLayout::kPartTalkWindow)) {
        return Done(slot);
    }
    // Unlike a novel page, a closing talk window does not hold the group up.
    return 0;
}

std::int32_t CAdvScriptCtrl::CmdWait(CommandSlot& slot) {
    // Counts before it compares: for 3 the limit is 6, so five calls hold the group and the sixth
    // ends it. With 0 the first call ends it.
    slot.counter += 1.0f;
    if (2.0f * static_cast<float>(slot.command->Int(0)) > slot.counter) {
        return 2;
    }
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdCameraWait(CommandSlot& slot) {
    if (m_camera == nullptr || m_camera->IsCamStreamEnd()) {
        return Done(slot);
    }
    return 2;
}

std::int32_t CAdvScriptCtrl::CmdMessage(CommandSlot& slot) {
    if (m_info.messageMode == 0) {
        return TalkMessage(slot);
    }
    if (m_info.messageMode == 1) {
        return NovelMessage(slot);
    }
    return Done(slot);
}

// State 0 finds the text and voice. State 1 with state2 at 0 waits for the voice, and with state2
// at 1 the window is up and input is read. State 2 waits for a replayed voice, then goes back to
// 1. Each of these steps returns 0, so the slot stays active until the talk ends and 1 is
// returned.
std::int32_t CAdvScriptCtrl::TalkMessage(CommandSlot& slot) {
    if (m_layout == nullptr) {
        return Done(slot);
    }
    const std::int32_t bank = GetScriptSoundBank();
    const std::int32_t speaker = slot.command->Int(0);
    if (slot.state == 0) {
        // Cuts off what still plays from the script's bank, so two lines do not overlap.
        if (bank >= 0) {
            CriLib::CSound::StopByAcb(bank);
        }
        m_voiceId = -1;
        m_voiceHandle = -1;
        const char* label = StringArg(slot.command, 1);
        AdvMessage m;
        if (label == nullptr || !FindLabel(label, &m)) {
            platform::os::DebugPrint("NotFound LabelName [ %s ]\n", label != nullptr ? label : "");
            slot.active = 0;
            return 1;
        }
        // Kept in the controller because a voiced line hands its text to the window in a later
        // call, when m is gone.
        m_messageText = m.text;
        const SoundId id = bank >= 0 ? FindCueIn(bank, m.key) : -1;
        platform::os::DebugPrint("CAdvScriptCtrl: message %s, voice %d\n", label, id);
        slot.state = 1;
        if (id >= 0) {
            m_voiceId = id;
            m_voiceHandle = CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 0, 0, -1);
            slot.state2 = 0;
        } else {
            platform::os::DebugPrint("KeyName NotFound [ %s ]\n", m.key);
            // Nothing to wait for: the text goes up in this call with voice handle -1.
            slot.state2 = 1;
            m_layout->SetTalk(m_messageText, speaker, -1, IsCharaAbsent(speaker), &m_terms);
            if (m_player != nullptr) {
                m_player->SetSpeaker(speaker, -1);
            }
        }
        return 0;
    }
    if (slot.state == 1 && slot.state2 == 0) {
        // The text is held back until the voice is ready, so both start in the same call.
        if (!CriLib::CSound::IsReadyById(m_voiceId)) {
            return 0;
        }
        CriLib::CSound::ResumeById(m_voiceId);
        slot.state2 = 1;
        m_layout->SetTalk(m_messageText, speaker, m_voiceHandle, IsCharaAbsent(speaker), &m_terms);
        if (m_player != nullptr) {
            // Only the mouth is left out; the window has already been given the voice handle.
            if (m_noLipSync != 0) {
                m_player->SetSpeaker(-1, -1);
            } else {
                m_player->SetSpeaker(speaker, m_voiceHandle);
            }
        }
        return 0;
    }
    if (slot.state == 2) {
        if (!CriLib::CSound::IsReadyById(m_voiceId)) {
            return 0;
        }
        CriLib::CSound::ResumeById(m_voiceId);
        // A replay swaps the window's voice and lifts the input lock set when it was asked for;
        // the text is not set again.
        m_layout->GetTalkWindow()->SetVoice(m_voiceHandle);
        m_layout->GetTalkWindow()->SetInputLock(false);
        if (m_player != nullptr && m_voiceHandle >= 0) {
            m_player->SetSpeaker(m_noLipSync != 0 ? -1 : speaker, m_noLipSync != 0 ? -1 : m_voiceHandle);
        }
        slot.state = 1;
        return 0;
    }
    // While the log is open it takes the whole call, so the window's buttons below have no effect.
    if ((m_flags & kLogOpen) != 0) {
        UpdateLog(slot, false);
        return 0;
    }
    const Vyxlib::CPad pad(0);
    CAdvTalkWindow* window = m_layout->GetTalkWindow();
    if ((pad.m_pressed & Vyxlib::kPadCircle) != 0 && window != nullptr) {
        // B hides the window while it waits, and shows it again.
        if (m_layout->IsTalkWaiting()) {
            window->SetShown(false);
        } else if (m_layout->IsTalkShown(false)) {
            window->SetShown(true);
        }
    } else if ((pad.m_pressed & Vyxlib::kPadUp) != 0 && m_layout->IsTalkWaiting() && OpenMessageLog(slot)) {
        m_flags |= kLogOpen;
        m_layout->SetTalkVisible(false, false);
        return 0;
    }
    if (!m_layout->IsTalkEnd()) {
        // R1 replays the line, just for a voiced message whose window stands at the end of its
        // page. Input stays locked until state 2 finds the new voice ready.
        if ((pad.m_pressed & Vyxlib::kPadR1) != 0 && m_voiceId >= 0 && window != nullptr &&
            window->GetTalkState() == CAdvTalkWindow::kPageEnd) {
            window->SetInputLock(true);
            CriLib::CSound::StopById(m_voiceId);
            m_voiceHandle = CriLib::CSound::Play(m_voiceId, 0.0f, 1.0f, 1.0f, 0, 0, -1);
            slot.state = 2;
        }
        return 0;
    }
    slot.active = 0;
    return 1;
}

std::int32_t CAdvScriptCtrl::NovelMessage(CommandSlot& slot) {
    if (m_layout == nullptr) {
        return Done(slot);
    }
    if (slot.state == 0) {
        const char* label = StringArg(slot.command, 1);
        AdvMessage m;
        if (label == nullptr || !FindLabel(label, &m)) {
            platform::os::DebugPrint("NotFound LabelName [ %s ]\n", label != nullptr ? label : "");
            slot.active = 0;
            return 1;
        }
        m_messageText = m.text;
        m_layout->StartNovel(m.text, &m_terms);
        slot.state = 1;
        return 0;
    }
    if ((m_flags & kLogOpen) != 0) {
        UpdateLog(slot, true);
        return 0;
    }
    // In text mode 1 neither the log nor the hiding of the page is offered.
    if (m_layout->GetNovel().GetMode() != 1 && m_layout->IsNovelWaiting()) {
        const Vyxlib::CPad pad(0);
        // A hidden page must be shown again before the log can open. The flag is set just when the
        // step returns 0.
        if ((pad.m_pressed & Vyxlib::kPadUp) != 0 && !m_layout->IsFlag(CAdvLayout::kTextHidden)) {
            if (StepNovelMessage(slot, slot.index, true, false) == 0) {
                m_flags |= kLogOpen;
            }
        } else if ((pad.m_pressed & Vyxlib::kPadCircle) != 0) {
            // B hides the page and shows it again.
            const bool hide = !m_layout->IsFlag(CAdvLayout::kTextHidden);
            if (hide) {
                m_layout->SetFlag(CAdvLayout::kTextHidden);
            } else {
                m_layout->ClearFlag(CAdvLayout::kTextHidden);
            }
            CAdvLayout::SetSyuriken(hide);
        }
    }
    // Ends with 0 through Done, where a finished talk message returns 1.
    if (m_layout->IsFlag(CAdvLayout::kPageFinished)) {
        return Done(slot);
    }
    return 0;
}

std::int32_t CAdvScriptCtrl::CmdSwapList(CommandSlot& slot) {
    for (std::int32_t k = 0; k < kAppearCount; ++k) {
        const std::int32_t id = slot.command->Int(k);
        // Ids outside 0 to 69 become -1, an empty place that the swap does not count.
        m_listed[k] = id >= 0 && id <= 69 ? id : -1;
    }
    RequestCharaSwap();
    return Done(slot);
}

// Exchanges the characters over many calls, one state at a time, holding the group until the last.
// It hides them, resets the player, waits for the load that is under way, frees the characters
// named in the command, deploys those from CmdSwapList, sets them up and then their physics. The
// order matters: the player lets go of the old characters before their resources are freed.
std::int32_t CAdvScriptCtrl::CmdSwap(CommandSlot& slot) {
    switch (slot.state) {
    case 0:
        GetCommonUiCtrl().StartLoading();
        for (std::int32_t i = 0; m_player != nullptr && i < CAdvPlayer::kCharaCount; ++i) {
            if (CAdvChara* c = m_player->GetChara(i)) {
                c->SetShow(false);
            }
        }
        slot.counter = 0.0f;
        // Set for the whole swap and cleared in the last state.
        m_flags |= kNoSkip;
        slot.state = 1;
        return 2;
    case 1:
        slot.counter += 1.0f;
        // The reset comes on the fifteenth call in this state, well after the characters were
        // hidden.
        if (slot.counter >= 15.0f) {
            if (m_player != nullptr) {
                m_player->Reset();
            }
            slot.state = 2;
        }
        return 2;
    case 2:
        // With no load under way there is nothing to wait for, so that passes as well.
        if ((m_flags & kSwapLoaded) != 0 || (m_flags & kSwapLoading) == 0) {
            slot.state = 3;
        }
        return 2;
    case 3:
        for (std::int32_t k = 0; k < kAppearCount; ++k) {
            // These are the command's own ids, not the m_listed ones that Setup receives later;
            // negative places are skipped.
            if (slot.command->Int(k) >= 0) {
                GetCharaResourceTable().Free(slot.command->Int(k), 2);
            }
        }
        RequestCharaSwap();
        m_flags |= kSwapDeploy;
        slot.state = 4;
        return 2;
    case 4:
        if ((m_flags & kSwapLoaded) != 0 || (m_flags & kSwapLoading) == 0) {
            slot.state = 5;
        }
        return 2;
    case 5: {
        // Counts the filled places, while Setup gets the whole list with its gaps.
        std::int32_t count = 0;
        for (std::int32_t id : m_listed) {
            count += id >= 0 ? 1 : 0;
        }
        if (m_player != nullptr) {
            m_player->Setup(this, m_listed, count);
        }
        slot.state = 6;
        return 2;
    }
    case 6:
        // Called again on each update until it reports true.
        if (m_player == nullptr || m_player->SetupPhysics()) {
            slot.state = 7;
        }
        return 2;
    default:
        m_flags &= ~kNoSkip;
        ++m_resourceLayer;
        GetCommonUiCtrl().EndLoading();
        return Done(slot);
    }
}

std::int32_t CAdvScriptCtrl::CmdPreloadOn(CommandSlot& slot) {
    m_flags |= kPreload;
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdPreloadOff(CommandSlot& slot) {
    m_flags &= ~kPreload;
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdSpeakerName(CommandSlot& slot) {
    const std::int32_t speaker = slot.command->Int(0);
    // Speakers outside 0 to 105 are ignored and the command still ends.
    if (m_layout != nullptr && speaker >= 0 && speaker <= 105) {
        m_layout->SetNameOverride(speaker, slot.command->Int(1));
    }
    return Done(slot);
}
