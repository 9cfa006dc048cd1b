#pragma once

#include "powers/core/OutsideTerritoryPowersCharger.h"
#include "powers/core/TerritoryPowersCharger.h"
#include "powers/core/TimePowersCharger.h"
