/*
 * Turns a changing value into ticks by comparing whole hundredths between calls.
 */
#include "appservices/audio/AudioTickingController.h"

#include "appservices/audio/AudioManager.h"

#include <cmath>

namespace Corvel {

void AudioTickingController::UpdateValue(float value) {
    // Going from 0.105 to 0.355 changes 10 to 35 and plays one tick, as there is at most one for
    // each call. A falling value ticks too, and a first value that floors to 0 is silent because
    // the stored hundredth starts at 0.
    const auto hundredth = static_cast<int>(std::floor(value * 100.f));
    if (std::exchange(_lastHundredth, hundredth) != hundredth) {
        ServiceController::Get<AudioManager>()->Play(_soundName);
    }
}

} // namespace Corvel
