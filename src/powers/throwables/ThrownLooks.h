#pragma once

#include "engine/math/Color.h"

namespace Corvel {

class Node;
class PowerKillerCollider;

/// What the thrown powers are made of: a ball that flies and lies on the ground, the blast it makes, the killer that
/// does the harm. Each is a unit across, for the power to scale.
namespace ThrownLooks {

struct Body {
    Node* Air = nullptr;
    Node* Jump = nullptr;
    Node* Ground = nullptr;
    /// The ball on the ground.
    Node* Ball = nullptr;
};

Body BuildBody(Node& root, Color color, float size);
/// A flash, sparks and a ring on the ground, of radius 1.
Node& BuildBlast(Node& parent, const char* name, Color color);
/// A killer of radius 1 on a node of its own under `parent`.
PowerKillerCollider& AddKiller(Node& parent, const char* name, bool sensesTrails);

constexpr Color Soot{0.16f, 0.16f, 0.2f, 1.f};
constexpr Color Flame{1.f, 0.5f, 0.12f, 1.f};
constexpr Color Ember{1.f, 0.25f, 0.08f, 1.f};
constexpr Color Eraser{0.92f, 0.92f, 0.98f, 1.f};

} // namespace ThrownLooks

} // namespace Corvel
