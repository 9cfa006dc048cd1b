#pragma once

#include "engine/math/Color.h"
#include "engine/object/Object.h"
#include "engine/particles/ParticleEffect.h"

namespace Corvel {
class MeshRenderer;
class Node;
} // namespace Corvel

/// The pieces that towers are built from. All towers share the meshes, so that like pieces are drawn as one.
namespace Corvel::TowerModel {

inline constexpr float Height = 2.7f;

/// The foot, the hoops and the funnel.
Handle<MeshRenderer> AddFrame(Node& parent);
/// The round tank inside the frame.
Handle<MeshRenderer> AddTank(Node& parent, Color color);
/// A bobbing pointer above the funnel.
Handle<MeshRenderer> AddArrow(Node& parent);

// Flat on the ground.
Handle<MeshRenderer> AddShadow(Node& parent);
/// A ring of marks that point inward.
Handle<MeshRenderer> AddChevrons(Node& parent);
/// How large a disc shows on the screen: a small one, a few dozen pixels across, has fewer sides.
enum class DiscSize { Large, Small };
Handle<MeshRenderer> AddDisc(Node& parent, float radius, Color color, DiscSize size = DiscSize::Large);

/// A ring of particles that is thrown outward once, when it is played.
ParticleEffect Burst(std::string sprite, Color color);

} // namespace Corvel::TowerModel
