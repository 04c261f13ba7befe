#include "Engine/Touch/FieldTouch.h"
