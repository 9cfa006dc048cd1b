#pragma once

#include "appservices/haptics/HapticGroups.h"

#include <string_view>

namespace Corvel {

namespace UIFeedback {

/// A haptic with a sound, if one is named. It is silent on the loading screen, where neither service exists yet.
void Play(HapticGroups haptic, std::string_view sound = {});

} // namespace UIFeedback

} // namespace Corvel
