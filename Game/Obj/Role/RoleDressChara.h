#pragma once
// The dressing room character's role: the story role unchanged, a type of its own so the room's
// characters are told apart from the story's.

#include "Game/Obj/Role/RoleAdvChara.h"

class CRoleDressChara : public CRoleAdvChara {};
