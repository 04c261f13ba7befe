#pragma once
// The input layer: starts and ends the devices and merges keyboard, mouse and pad into the pad state
// once per frame (on the update worker, after the update walk).

namespace Vyxlib {

// 0, or -1 when no input source can be opened (the devices then stay absent).
int InitInput();
void ExitInput();
// The per-frame update; always 0.
int UpdateInput();

// While blocked the update gives no input. The window procedure blocks on deactivation and focus loss.
void SetInputBlocked(bool blocked);
bool IsInputBlocked();

// The keyboard's, mouse's and pad's gameplay bindings together; the action scenes switch it on while
// the player controls a character.
void SetGameplayInputMode(bool on);
bool GetGameplayInputMode();

// Whether the mouse's stick bytes feed the stick axes the keyboard leaves centred.
void SetMouseStickEnabled(bool enabled);
bool GetMouseStickEnabled();

} // namespace Vyxlib
