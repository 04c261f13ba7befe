#pragma once
// The local player's character: the network controller's local slot while that controller runs,
// else the player controller's first character; null when neither exists.

class CActCharacter;

CActCharacter* GetLocalPlayerChara();
// Online character slot i (0..9); null while the network controller does not run.
CActCharacter* GetOnlineChara(int slot);
