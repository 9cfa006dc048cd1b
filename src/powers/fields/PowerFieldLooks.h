#pragma once

#include "engine/math/Color.h"
#include "engine/object/Object.h"

namespace Corvel {

class LineRendererVFX;
class Node;
class PlayerVfxInstanceView;
class PowerFieldView;

/// The templates of the field powers that have no look of their own: a glowing ring on the ground over a pale disc,
/// with particles of the family, a unit across before the field scales it to its radius.
namespace PowerFieldLooks {

struct Look {
    const char* Name = "PowerField";
    Color Tint = Colors::White;
    /// "particles/spark", "particles/dot"...
    const char* Particle = "particles/spark";
    /// A field that follows its owner while open; one that does not stays where it opened.
    bool FollowsOwner = true;
};

Ref<PowerFieldView> Build(Node& parent, const Look& look);

Ref<PowerFieldView> Freezing(Node& parent);
Ref<PowerFieldView> Electric(Node& parent);
Ref<PowerFieldView> TeslaTower(Node& parent);
Ref<PowerFieldView> Disruptor(Node& parent);
Ref<PowerFieldView> CoinDropWave(Node& parent);

/// On a player caught by a field: frost round its feet, or electric sparks.
Ref<PlayerVfxInstanceView> Frost(Node& parent);
Ref<PlayerVfxInstanceView> Shocked(Node& parent);

/// A flickering bolt between a tesla tower and a player it holds.
Ref<LineRendererVFX> ElectricArc(Node& parent);

/// Registers the templates above under their keys ("Powers/FreezingField"...).
void Register();

} // namespace PowerFieldLooks

} // namespace Corvel
