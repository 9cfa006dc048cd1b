#pragma once

#include "powers/core/AutoRunProximityTrigger.h"
#include "powers/core/AutoTrigger.h"
#include "powers/core/DoubleTapTrigger.h"
#include "powers/core/ReleaseTrigger.h"
