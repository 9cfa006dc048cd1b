#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class ZoneManager;

/// Brings the path graph and the bots' plans up to date after the menus.
namespace PathfindingResumeHelper {

void ResumeAfterMatchStart(const Handle<ZoneManager>& zoneManager);

} // namespace PathfindingResumeHelper
} // namespace Corvel
