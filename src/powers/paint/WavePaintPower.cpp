/*
 * Works out the timing of powers that paint in even waves.
 */
#include "powers/paint/WavePaintPower.h"

#include "characters/CharacterController.h"
#include "powers/core/PowersController.h"

#include <limits>

namespace Corvel {

// Three waves over 6 seconds have two gaps, so the result is 3 and not 2. A single wave gets
// infinity, which a running timer never reaches.
float WavePaint::Interval(float duration, int waves) {
    return waves > 1 ? duration / static_cast<float>(waves - 1) : std::numeric_limits<float>::infinity();
}

float WavePaint::ActiveDuration(const PowerBase& power) {
    const Handle<CharacterController>& character = power.Character();
    return character && character->PowerController() ? character->PowerController()->ActivePowerDuration() : 0.f;
}

} // namespace Corvel
