#pragma once
// The smoke puff ("com_doron00") that bodies appear and leave in.

#include "Source_Dx11/System/Vector4.h"

// Queued with the active effect controller; nothing without one.
void RequestDoronSmoke(const Vector4& position, float scale);
