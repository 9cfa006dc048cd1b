#pragma once

#include "engine/render/Bitmap.h"

namespace Corvel::Simulation {

class Frame;

/// The arena from above, with its zones, trails and players in the colours of their teams.
Bitmap DrawFrame(const Frame& frame, int size);

/// Saves a picture of the frame into the folder that CORVEL_GALLERY names, if it names one.
void SaveToGallery(const Frame& frame, std::string_view name);

} // namespace Corvel::Simulation
