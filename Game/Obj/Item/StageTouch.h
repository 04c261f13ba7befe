#pragma once
// The stage field's collision as items and field objects take it: the ordinary field's three parts, or
// the virtual room's work, and the room's boxes as the second collision.

class CActCast;

void SetStageTouch(CActCast& cast);
