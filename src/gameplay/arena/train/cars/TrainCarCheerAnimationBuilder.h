#pragma once

namespace Corvel {

class Node;
class Tween;

/// Writes a car's celebrations into a sequence, as moves of its animated container.
namespace TrainCarCheerAnimationBuilder {

/// A hop and a spin.
void BuildKillCheer(const Tween& sequence, Node& container);
/// Two high bounces.
void BuildPumpPulse(const Tween& sequence, Node& container);
/// A quicker hop and spin.
void BuildPumpFinish(const Tween& sequence, Node& container);

} // namespace TrainCarCheerAnimationBuilder

} // namespace Corvel
