#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// The bursts that the widgets of the match's screen share. Each lies in the middle of its parent, flies about `reach`
/// units, and waits to be played.
namespace HudEffects {

Handle<ParticleImage> Sparks(Node& parent, const Color& color, float reach, int count = 10);
Handle<ParticleImage> Drops(Node& parent, float reach, int count);
Handle<ParticleImage> Shockwave(Node& parent, const Color& color, float reach);
/// Turns slowly, and fades within `seconds`.
Handle<ParticleImage> Rays(Node& parent, const Color& color, float reach, float seconds);
/// Gives the node's graphic a band of light that crosses it once each time it is played.
void AddShine(Node& node);
/// For a glyph effect: colours the white face of a letter, and leaves its outline and shadow alone.
void PaintLetter(std::span<CanvasVertex> quad, const Color& color);

} // namespace HudEffects

} // namespace Corvel
