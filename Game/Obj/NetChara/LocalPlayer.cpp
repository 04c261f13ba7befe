/*
 * Looks up player characters; a running network controller without a local body yields null, with
 * no fall back to the player controller.
 */
#include "Game/Obj/NetChara/LocalPlayer.h"

#include "Game/Obj/NetChara/NetCharaCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"

CActCharacter* GetLocalPlayerChara() {
    if (const CNetCharaCtrl* net = CNetCharaCtrl::GetInstance()) {
        return net->GetLocalChara();
    }
    return GetLocalPlayer();
}

CActCharacter* GetOnlineChara(int slot) {
    const CNetCharaCtrl* net = CNetCharaCtrl::GetInstance();
    return net != nullptr ? net->GetChara(slot) : nullptr;
}
