#pragma once

namespace Corvel {

/// The floor under a drawn frame on this machine: the milliseconds of a frame of `layers` quads that each cover the
/// whole screen in a plain, half-transparent colour, one draw each, read back as the measured frames are. Drawn on the
/// surface as it stands, with nothing else in the scene.
double BareLayersFrameMilliseconds(int layers);

} // namespace Corvel
