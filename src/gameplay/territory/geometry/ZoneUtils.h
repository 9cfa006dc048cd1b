#pragma once

// The polygon algorithms of zones, all in the namespace `ZoneUtils`.
#include "gameplay/territory/geometry/zone/ArenaClip.h"
#include "gameplay/territory/geometry/zone/ContourRepair.h"
#include "gameplay/territory/geometry/zone/LandingZone.h"
#include "gameplay/territory/geometry/zone/LoopOutlines.h"
#include "gameplay/territory/geometry/zone/PieceSelection.h"
#include "gameplay/territory/geometry/zone/ZoneMeasures.h"
