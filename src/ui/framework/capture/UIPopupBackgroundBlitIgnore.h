#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// Keeps its node out of the pictures behind popups.
class UIPopupBackgroundBlitIgnore final : public Component {};

} // namespace Corvel
