#pragma once

// The words of the lockstep kit that the rules use on every line.

#include "online/lockstep/core/Diagnostics.h"
#include "online/lockstep/core/FixedString.h"
#include "online/lockstep/core/FrameDictionary.h"
#include "online/lockstep/frame/Entity.h"
#include "online/lockstep/math/FixedBounds2.h"

#include <span>
#include <vector>

namespace Corvel::Simulation {

using Lockstep::Entity;
using Lockstep::Fixed;
using Lockstep::FixedBounds2;
using Lockstep::FixedString32;
using Lockstep::FixedString64;
using Lockstep::FixedVector2;
using Lockstep::FrameDictionary;
using Lockstep::FrameList;
using Lockstep::PlayerSlot;
using Lockstep::Require;
using namespace Lockstep::Literals;
using namespace Lockstep::FixedMath;
namespace SimulationLog = Lockstep::SimulationLog;

/// A polyline, or a polygon whose last point joins its first.
using PointList = std::vector<FixedVector2>;
using PointSpan = std::span<const FixedVector2>;

enum class MultiplayerGameMode : std::uint8_t { PaintBrawl = 0, TeamBattle = 1 };

constexpr std::string_view LoggedAs(MultiplayerGameMode mode) {
    return mode == MultiplayerGameMode::TeamBattle ? "TeamBattle" : "PaintBrawl";
}

} // namespace Corvel::Simulation
