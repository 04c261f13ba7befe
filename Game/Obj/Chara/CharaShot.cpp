// Attack shots of the fighting character.

#include "Game/Obj/Chara/ActCharacter.h"

void CActCharacter::ShootAttack(std::int32_t, float) {}
