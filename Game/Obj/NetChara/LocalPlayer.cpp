#include "Game/Obj/NetChara/LocalPlayer.h"

#include "Game/Obj/Playable/ActPlayable.h"

CActCharacter* GetLocalPlayerChara() {
    return GetLocalPlayer();
}

CActCharacter* GetOnlineChara(int /*slot*/) {
    return nullptr;
}
