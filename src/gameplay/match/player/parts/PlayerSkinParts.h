#pragma once

#include <memory>

namespace Corvel {

struct AnimatorController;
struct ParticleEffect;

/// What the bodies of every offline mode share.
namespace PlayerSkinParts {

/// The node that the skin hangs from, which the hops move.
inline constexpr const char* SkinNode = "Skin";

/// Idle, and the hops of a medium loop ("ZoneMed"), a big loop ("ZoneBig") and a victory ("Win").
const std::shared_ptr<const AnimatorController>& Animations();
/// The crumbs that a player kicks up inside another's zone.
ParticleEffect ZoneCrumbs();

} // namespace PlayerSkinParts
} // namespace Corvel
