// Kept apart from the other shared rules so that linking them does not pull in the character.
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/ObjUtil.h"

float GetLifeRate(const CActCharacter* character) {
    return character == nullptr ? 0.0f : character->GetLifeRate();
}
